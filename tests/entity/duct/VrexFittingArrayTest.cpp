// The sample's duct fittings in a block that an array insert places in many cells: each cell takes
// of a walk's budget what its fittings draw (every edge of their meshes, hundreds), not one for each
// fitting, so that the array is drawn up to the budget and the read of the drawing says so.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "SampleBuild.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// The segments the pictures draw a recording with: a polyline's pieces, a polygon's sides, a
// circle's or an arc's chords, a shell's face edges and a text's characters; a primitive at least
// one, as work of its own.
unsigned long long DrawnSegments(const HostGiRecording& rec)
{
    unsigned long long n = 0;
    for (const HostGiPrimitive& p : rec.primitives()) {
        size_t nSegments = p.outline().size() > 1 ? p.outline().size() - 1 : 0;
        if (p.kind == HostGiPrimitive::kPolygon) {
            nSegments = p.points.size();
        } else if (p.kind == HostGiPrimitive::kShell) {
            for (size_t i = 0; i < p.faces.size(); i += size_t(std::abs(p.faces[i])) + 1)
                nSegments += size_t(std::abs(p.faces[i]));
        } else if (p.kind == HostGiPrimitive::kText) {
            nSegments = p.text.size();
        }
        n += std::max<size_t>(nSegments, 1);
    }
    return n;
}

// What the reference draws as the host regenerates it in the display, in segments.
unsigned long long SegmentsDrawnBy(AcDbBlockReference& ref, AcGiRegenType nRegen = kAcGiStandardDisplay)
{
    HostWorldDraw wd;
    HostViewportDraw vd(&wd.recording());
    wd.setRegenType(nRegen);
    vd.setRegenType(nRegen);
    hostRegenEntity(&ref, wd, vd);
    return DrawnSegments(wd.recording());
}

// While it lives, a walk through references takes at most the given segments out of blocks (the
// host's test hook).
class CWalkBudget
{
public:
    explicit CWalkBudget(unsigned long long n) { setenv("ZHOST_BLOCK_BUDGET", std::to_string(n).c_str(), 1); }
    ~CWalkBudget() { unsetenv("ZHOST_BLOCK_BUDGET"); }
    CWalkBudget(const CWalkBudget&) = delete;
    CWalkBudget& operator=(const CWalkBudget&) = delete;
};

class VrexFittingArrayTest : public CEntityFixture
{};

}  // namespace

// Block "F" holds the sample's fittings, which the standard display draws seen from above with
// tens of segments each; a cell takes what they draw in full (the hidden display: every edge of
// their faces). An array of 15 by 20 cells of it, under a budget of ten cells, draws cells until
// they have taken the budget, and the read says what the array's cells hold in all. (A fitting took
// one of the budget, so that all 300 cells were drawn without a word: a drawing of a few tens of
// kilobytes of 100 by 100 cells wrote pictures of 390 MB, and one of 1,000 by 1,000 would have
// drawn a million fittings.)
TEST_F(VrexFittingArrayTest, ArrayOfABlockOfFittingsIsDrawnUpToTheBudget)
{
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, m_pDb->getBlockTable(pTable, AcDb::kForWrite));
    AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(L"F");
    AcDbObjectId blockId;
    ASSERT_EQ(Acad::eOk, pTable->add(blockId, pBlock));
    pTable->close();
    std::vector<std::unique_ptr<AcDbEntity>> fittings = SampleObjectsOf(L"CVrexFitting");
    ASSERT_FALSE(fittings.empty());
    for (std::unique_ptr<AcDbEntity>& pFitting : fittings) {
        ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pFitting.get()));
        pFitting.release()->close();
    }
    pBlock->close();

    // What one cell draws: a plain insert of the block.
    AcDbBlockReference* pInsert = new AcDbBlockReference(AcGePoint3d::kOrigin, blockId);
    addEntity(pInsert);
    const unsigned long long cell = SegmentsDrawnBy(*pInsert),
                             whole = SegmentsDrawnBy(*pInsert, kAcGiHideOrShadeCommand);
    pInsert->close();
    ASSERT_GT(cell, 10 * fittings.size());
    ASSERT_GT(whole, cell);

    const Adesk::UInt16 rows = 15, columns = 20;
    AcDbMInsertBlock* pArray = new AcDbMInsertBlock;
    ASSERT_EQ(Acad::eOk, pArray->setBlockTableRecord(blockId));
    ASSERT_EQ(Acad::eOk, pArray->setRows(rows));
    ASSERT_EQ(Acad::eOk, pArray->setColumns(columns));
    ASSERT_EQ(Acad::eOk, pArray->setRowSpacing(10000));
    ASSERT_EQ(Acad::eOk, pArray->setColumnSpacing(10000));
    addEntity(pArray);
    const unsigned long long budget = 10 * whole;
    const CWalkBudget walkBudget(budget);
    EXPECT_EQ((budget / whole + 1) * cell, SegmentsDrawnBy(*pArray));
    pArray->close();

    // The read of the drawing: what the array's cells hold, against the budget.
    std::string bytes;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(m_pDb, ZHostDrawing::kDxf, bytes));
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report));
    const std::vector<std::wstring> said = {L"block \"F\" holds " + std::to_wstring(rows * columns * whole) +
                                            L" segments through the blocks it inserts: it is drawn up to " +
                                            std::to_wstring(budget) + L" of them; it is kept as read"};
    EXPECT_EQ(said, report.damaged);
}
