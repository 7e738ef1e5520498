// The product's block reference whose block holds a reference to that block again (the product's
// own or the host's): what the reference works out from its block, its snaps and the block turned
// into lines take the block once, without the reference inside it. A chain of the product's
// references deeper than the host follows is taken down to that depth, at once. Blocks that insert
// blocks several times, nested, are taken up to a walk's budget.

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "EntityFixture.h"
#include "GeomEntBlock.h"
#include "VrexBlockRef.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/polyface.h"

namespace {

CVrexBlockRef* ProductReference(AcDbObjectId blockId, const AcGePoint3d& position)
{
    CVrexBlockRef* pRef = new CVrexBlockRef();
    pRef->setBlockTableRecord(blockId);
    pRef->setPosition(position);
    pRef->setGeometry();
    return pRef;
}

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
    // Blocks named the prefix and 0 to 63, each holding what fnPart makes of its number and, but the
    // last, two of the host's references to the next, at the origin and 2 up.
    std::vector<AcDbObjectId> addBlocksInsertingTheNextTwice(const wchar_t* szPrefix,
                                                             const std::function<AcDbEntity*(int)>& fnPart)
    {
        const int n = 64;
        std::vector<AcDbObjectId> blocks;
        for (int k = 0; k < n; ++k) blocks.push_back(addBlock((szPrefix + std::to_wstring(k)).c_str()));
        for (int k = 0; k < n; ++k) {
            append(blocks[size_t(k)], fnPart(k));
            for (int i = 0; k + 1 < n && i < 2; ++i)
                append(blocks[size_t(k)],
                       new AcDbBlockReference(AcGePoint3d(0, 2 * i, 0), blocks[size_t(k) + 1]));
        }
        return blocks;
    }
    // What the product's reference to the block turns into with the bound, given up to the caller.
    std::vector<std::unique_ptr<AcRxObject>> LinesOf(AcDbObjectId blockId, size_t nMaxSegments)
    {
        CVrexBlockRef* pRef = ProductReference(blockId, AcGePoint3d::kOrigin);
        addEntity(pRef);
        AcDbVoidPtrArray aLines;
        pRef->ExplodeToLine(aLines, nMaxSegments);
        pRef->close();
        std::vector<std::unique_ptr<AcRxObject>> lines;
        for (int i = 0; i < aLines.length(); ++i) lines.emplace_back(static_cast<AcRxObject*>(aLines[i]));
        return lines;
    }
};

// While it lives, a walk through references takes at most 100 segments out of blocks (the host's
// test hook).
class CSmallWalkBudget
{
public:
    CSmallWalkBudget() { setenv("ZHOST_BLOCK_BUDGET", "100", 1); }
    ~CSmallWalkBudget() { unsetenv("ZHOST_BLOCK_BUDGET"); }
    CSmallWalkBudget(const CSmallWalkBudget&) = delete;
    CSmallWalkBudget& operator=(const CSmallWalkBudget&) = delete;
};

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

// Blocks "D0" to "D63", each holding a line across x = its number and, but the last, two references
// to the next (the product's or the host's), the first at the origin: with a walk's budget of 100
// (the host's test hook) the product's reference to D0 is drawn down the first references from D0
// to D33, 3 segments a block (102 taken), and no further. Measured and snapped to, it gives what it
// draws, or less where the copies of the product's references a walk makes work out their own
// blocks within its budget. (Each took 2^64 steps; the snaps explode a block at every level.)
TEST_F(VrexBlockRefNestingTest, ReferencesInsertingTheNextTwiceAreTakenUpToTheBudget)
{
    const int n = 64, drawn = 34;
    const CSmallWalkBudget budget;
    for (bool bProductInside : {true, false}) {
        SCOPED_TRACE(bProductInside ? "the product's references inside" : "the host's references inside");
        std::vector<AcDbObjectId> blocks;
        for (int k = 0; k < n; ++k)
            blocks.push_back(addBlock(((bProductInside ? L"D" : L"H") + std::to_wstring(k)).c_str()));
        for (int k = 0; k < n; ++k) {
            append(blocks[size_t(k)], new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k, 1, 0)));
            for (int i = 0; k + 1 < n && i < 2; ++i) {
                const AcGePoint3d at(0, 2 * i, 0);
                append(blocks[size_t(k)], bProductInside ? ProductReference(blocks[size_t(k) + 1], at)
                                                         : new AcDbBlockReference(at, blocks[size_t(k) + 1]));
            }
        }
        CVrexBlockRef* pRef = ProductReference(blocks[0], AcGePoint3d::kOrigin);
        addEntity(pRef);

        HostWorldDraw wd;
        pRef->worldDraw(&wd);
        ASSERT_EQ(size_t(drawn), wd.recording().primitives().size());
        for (int k = 0; k < drawn; ++k)
            EXPECT_TRUE(wd.recording().primitives()[size_t(k)].points[0].isEqualTo(AcGePoint3d(k, 0, 0)))
                << k;
        const CGeomEntBlock* pBlock = pRef->getGeometry();
        ASSERT_NE(nullptr, pBlock);
        ASSERT_NE(nullptr, pBlock->getWire());
        AcDbExtents extents;
        ASSERT_EQ(Acad::eOk, pRef->getGeomExtents(extents));
        AcGePoint3dArray middles;
        AcDbIntArray ids;
        ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(),
                                                  AcGeMatrix3d::kIdentity, middles, ids));
        pRef->close();
        // The lines from D0 on; the host's references are copied without working anything out: all
        // that is drawn.
        const int measured = int(extents.maxPoint().x) + 1;
        EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(measured - 1, 1, 0)));
        if (bProductInside) {
            EXPECT_LE(measured, drawn);
            EXPECT_LE(middles.length(), drawn);
        } else {
            EXPECT_EQ(drawn, measured);
            EXPECT_EQ(drawn, middles.length());
        }
        ASSERT_GE(middles.length(), 1);
        for (int k = 0; k < middles.length(); ++k)
            EXPECT_TRUE(middles[k].isEqualTo(AcGePoint3d(k, 0.5, 0))) << k;
    }
}

// Blocks "L0" to "L63", each holding a line across x = its number and, but the last, two of the
// host's references to the next: turned into lines round after round with a bound of 100 segments,
// the product's reference to L0 explodes 34 blocks (3 segments each, a line or a reference one: 99
// given before the last) and nothing more: the lines of L0, of both L1, the four L2, the eight L3,
// the sixteen L4 and three L5. (It went on to 2^64.)
TEST_F(VrexBlockRefNestingTest, BlocksInsertingTheNextTwiceTurnIntoLinesUpToTheBound)
{
    const int n = 64;
    const CSmallWalkBudget budget;  // for what the reference works out of its block
    const std::vector<AcDbObjectId> blocks = addBlocksInsertingTheNextTwice(
        L"L", [](int k) { return new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k, 1, 0)); });
    const std::vector<std::unique_ptr<AcRxObject>> lines = LinesOf(blocks[0], 100);
    std::vector<int> atX(n, 0);
    for (const auto& pItem : lines) {
        const AcDbLine* pLine = AcDbLine::cast(pItem.get());
        ASSERT_NE(nullptr, pLine);
        const int x = int(pLine->startPoint().x);
        ASSERT_TRUE(x >= 0 && x < n) << x;
        ++atX[size_t(x)];
    }
    std::vector<int> expected(n, 0);
    const int levels[] = {1, 2, 4, 8, 16, 3};
    for (size_t k = 0; k < 6; ++k) expected[k] = levels[k];
    EXPECT_EQ(expected, atX);
}

// Blocks "M0" to "M63", each holding a mesh of 100 faces of four corners (400 lines) and, but the
// last, two of the host's references to the next: turned into lines with a bound of 100 segments,
// the product's reference to M0 explodes its block, whose mesh alone is past the bound, and nothing
// more: the mesh's 400 lines. (A mesh counted one, so that 34 blocks were exploded into 13,600
// lines, and under the host's own bound over a hundred million.)
TEST_F(VrexBlockRefNestingTest, BlocksOfMeshesTurnIntoLinesUpToTheBoundInSegments)
{
    const int faces = 100;
    const std::vector<AcDbObjectId> blocks = addBlocksInsertingTheNextTwice(L"M", [](int k) {
        AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
        for (const AcGePoint3d& pt :
             {AcGePoint3d(k, 0, 0), AcGePoint3d(k + 1, 0, 0), AcGePoint3d(k + 1, 1, 0), AcGePoint3d(k, 1, 0)})
            pMesh->appendVertex(new AcDbPolyFaceMeshVertex(pt));
        for (int i = 0; i < faces; ++i) pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 4));
        return pMesh;
    });
    const std::vector<std::unique_ptr<AcRxObject>> lines = LinesOf(blocks[0], 100);
    ASSERT_EQ(size_t(4 * faces), lines.size());
    for (const auto& pItem : lines) {
        const AcDbLine* pLine = AcDbLine::cast(pItem.get());
        ASSERT_NE(nullptr, pLine);
        EXPECT_TRUE(pLine->startPoint().x >= 0.0 && pLine->startPoint().x <= 1.0) << pLine->startPoint().x;
    }
}
