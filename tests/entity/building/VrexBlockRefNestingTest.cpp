// The product's block reference whose block holds a reference to that block again (the product's
// own or the host's): what the reference works out from its block, its snaps and the block turned
// into lines take the block once, without the reference inside it. A chain of the product's
// references deeper than the host follows is taken down to that depth, at once.

#include <memory>
#include <vector>

#include "EntityFixture.h"
#include "GeomEntBlock.h"
#include "VrexBlockRef.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

class VrexBlockRefNestingTest : public CEntityFixture
{
protected:
    AcDbObjectId addBlock(const wchar_t* szName)
    {
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, m_pDb->getBlockTable(pTable, AcDb::kForWrite));
        AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
        pBlock->setName(szName);
        AcDbObjectId id;
        EXPECT_EQ(Acad::eOk, pTable->add(id, pBlock));
        pBlock->close();
        pTable->close();
        return id;
    }
    void append(AcDbObjectId blockId, AcDbEntity* pEntity)
    {
        AcDbBlockTableRecord* pBlock = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pBlock, blockId, AcDb::kForWrite));
        EXPECT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pEntity));
        pEntity->close();
        pBlock->close();
    }
};

CVrexBlockRef* ProductReference(AcDbObjectId blockId, const AcGePoint3d& position)
{
    CVrexBlockRef* pRef = new CVrexBlockRef();
    pRef->setBlockTableRecord(blockId);
    pRef->setPosition(position);
    pRef->setGeometry();
    return pRef;
}

}  // namespace

TEST_F(VrexBlockRefNestingTest, BlockHoldingAReferenceToItselfIsTakenOnceWithoutIt)
{
    for (bool bProductInside : {true, false}) {
        SCOPED_TRACE(bProductInside ? "the product's reference inside" : "the host's reference inside");
        const AcDbObjectId blockId = addBlock(bProductInside ? L"FCU-1" : L"Plain");
        append(blockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
        append(blockId, bProductInside ? ProductReference(blockId, AcGePoint3d(100, 0, 0))
                                       : new AcDbBlockReference(AcGePoint3d(100, 0, 0), blockId));
        CVrexBlockRef* pRef = ProductReference(blockId, AcGePoint3d(0, 50, 0));
        addEntity(pRef);

        HostWorldDraw wd;
        pRef->worldDraw(&wd);
        EXPECT_EQ(1u, wd.recording().primitives().size());

        // The outline is the line's box, placed.
        const CGeomEntBlock* pBlock = pRef->getGeometry();
        ASSERT_NE(nullptr, pBlock);
        ASSERT_NE(nullptr, pBlock->getWire());
        AcDbExtents extents;
        ASSERT_EQ(Acad::eOk, pRef->getGeomExtents(extents));
        EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, 50, 0)));
        EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(10, 50, 0)));

        // The line's middle; nothing from the reference inside.
        AcGePoint3dArray middles;
        AcDbIntArray ids;
        ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(),
                                                  AcGeMatrix3d::kIdentity, middles, ids));
        EXPECT_EQ(1, middles.length());
        EXPECT_TRUE(middles.length() > 0 && middles[0].isEqualTo(AcGePoint3d(5, 50, 0)));

        AcDbVoidPtrArray aLines;
        pRef->ExplodeToLine(aLines);
        std::vector<std::unique_ptr<AcRxObject>> lines;
        for (int i = 0; i < aLines.length(); ++i) lines.emplace_back(static_cast<AcRxObject*>(aLines[i]));
        ASSERT_EQ(1u, lines.size());
        const AcDbLine* pLine = AcDbLine::cast(lines[0].get());
        ASSERT_NE(nullptr, pLine);
        EXPECT_TRUE(pLine->endPoint().isEqualTo(AcGePoint3d(10, 50, 0)));
        pRef->close();
    }
}

// Blocks "C0", "C1", ...: each holds a line across x = its number and the product's reference to
// the next; the model space a reference to the first. Every walk gives the lines of the blocks the
// host follows and no more; what the reference works out of its block copies the references inside
// once each (it took longer than any test may as soon as a dozen were nested).
TEST_F(VrexBlockRefNestingTest, ChainOfProductReferencesIsTakenDownToTheDeepestNesting)
{
    const int n = zhost::kMaxBlockNesting + 6, deepest = zhost::kMaxBlockNesting;
    std::vector<AcDbObjectId> blocks;
    for (int k = 0; k < n; ++k) blocks.push_back(addBlock((L"C" + std::to_wstring(k)).c_str()));
    for (int k = 0; k < n; ++k) {
        append(blocks[size_t(k)], new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k, 1, 0)));
        if (k + 1 < n)
            append(blocks[size_t(k)], ProductReference(blocks[size_t(k) + 1], AcGePoint3d::kOrigin));
    }
    CVrexBlockRef* pRef = ProductReference(blocks[0], AcGePoint3d::kOrigin);
    addEntity(pRef);

    HostWorldDraw wd;
    pRef->worldDraw(&wd);
    EXPECT_EQ(size_t(deepest), wd.recording().primitives().size());
    const CGeomEntBlock* pBlock = pRef->getGeometry();
    ASSERT_NE(nullptr, pBlock);
    ASSERT_NE(nullptr, pBlock->getWire());
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, pRef->getGeomExtents(extents));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(deepest - 1, 1, 0)));
    AcGePoint3dArray middles;
    AcDbIntArray ids;
    ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(),
                                              AcGeMatrix3d::kIdentity, middles, ids));
    EXPECT_EQ(deepest, middles.length());
    AcDbVoidPtrArray aLines;
    pRef->ExplodeToLine(aLines);
    EXPECT_EQ(deepest, aLines.length());
    for (int i = 0; i < aLines.length(); ++i) delete static_cast<AcRxObject*>(aLines[i]);
    pRef->close();
}
