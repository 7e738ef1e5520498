// The damper adapter: its parts in order, moved handles, the label placed around the duct, and
// a label that cannot be placed.

#include "EntityFixture.h"
#include "GeomAccDamper.h"
#include "GeomEntDuct.h"
#include "GeomPlace.h"
#include "GeomVariable.h"
#include "VrexGeomDamper.h"
#include "host/gi.h"

namespace {

// Draws a damper through CVrexGeomDamper into a recording context and checks which primitives come
// out, in what order and at what place. The fixture keeps a damper and a duct that are not linked
// at first. The label tests set up the text handle, append the damper to the duct, and then work
// with the duct's own element instead of m_damper. The tests without a label pass m_damper
// directly.
class VrexGeomDamperTest : public CEntityFixture
{
protected:
    VrexGeomDamperTest()
    {
        m_damper.m_strName = L"FD";
        m_damper.m_vXDir = CGeomVector3d(1, 0, 0);
        m_damper.m_vZDir = CGeomVector3d(0, 1, 0);
    }
    // A text handle on side 0 with its label, aligned at its start and baseline.
    CGeomPlace* textHandle(const CGeomVector3d& vOffset)
    {
        CGeomAccDamperHandle& handle = m_damper.m_pHandles[0];
        handle.setType(kDamperHandleText);
        handle.m_vars.AddVariable(CGeomVariable(L"Contents", L"FD"));
        handle.m_vecOffset = vOffset;
        // The rule belongs to the handle of m_damper. After an append to the duct, a test must ask
        // the duct's element for its rule again.
        CGeomPlace* pRule = handle.getTextInfo();
        // With alignment at the start and baseline, the label's recorded point is its insertion
        // point itself, so tests can expect the bare offset without adding a text width or height.
        pRule->m_posMain.m_nAlignH = 1;
        pRule->m_posMain.m_nAlignV = 2;
        return pRule;
    }
    int count(const HostGiRecording& rec, HostGiPrimitive::Kind kind) const { return rec.count(kind); }

    CGeomAccDamper m_damper;
    CGeomEntDuct m_duct;
};

TEST_F(VrexGeomDamperTest, HandlesOfTypeZeroLeaveFiveMeshes)
{
    HostWorldDraw wd;
    EXPECT_EQ(1, CVrexGeomDamper(&m_damper, &m_duct).worldDraw(&wd));
    EXPECT_EQ(5, wd.recording().count(HostGiPrimitive::kShell));
    // The total equals the shell count, so the untouched handles add no primitive of another kind
    // either.
    EXPECT_EQ(5u, wd.recording().primitives().size());

    HostWorldDraw none;
    // A null damper still returns 1 and records nothing, and commonDraw must accept a null
    // context.
    EXPECT_EQ(1, CVrexGeomDamper(nullptr, &m_duct).worldDraw(&none));
    CVrexGeomDamper(&m_damper, &m_duct).commonDraw(nullptr);
    EXPECT_TRUE(none.recording().primitives().empty());
}

TEST_F(VrexGeomDamperTest, AMeshHandleIsDrawnMovedByItsOffset)
{
    CGeomAccDamperHandle& handle = m_damper.m_pHandles[1];
    handle.setType(kDamperHandleBox);
    handle.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), 1.0);
    // The offset is kept apart from the box points and is added only when the handle is drawn.
    handle.m_vecOffset = CGeomVector3d(0, 0, 7);
    HostWorldDraw wd;
    CVrexGeomDamper(&m_damper, &m_duct).commonDraw(&wd);
    const auto& prims = wd.recording().primitives();
    ASSERT_EQ(6u, prims.size());
    // The order: damper, frame, shaft, extension 0, extension 1, handle 1.
    const HostGiPrimitive& moved = prims[5];
    // With no points the loop below would leave fMinZ at 1e9 and the comparison would say little
    // about the cause.
    ASSERT_FALSE(moved.points.empty());
    double fMinZ = 1e9;
    for (const AcGePoint3d& pt : moved.points) fMinZ = std::min(fMinZ, pt.z);
    double fOwnMinZ = 1e9;
    for (int i = 0; i < handle.m_aPoints.length(); ++i) fOwnMinZ = std::min(fOwnMinZ, handle.m_aPoints[i].z);
    // Both minima are measured, so the test does not depend on where createBox puts its corners. A
    // lowest stored z of 0 would have to be drawn at 7.
    EXPECT_DOUBLE_EQ(fOwnMinZ + 7.0, fMinZ);
    EXPECT_EQ(0, handle.m_ptOrigin.z);  // the handle itself stays
}

TEST_F(VrexGeomDamperTest, ALabelIsPlacedAroundTheDuctAndMovedByTheOffset)
{
    textHandle(CGeomVector3d(0, 0, 5));
    // The rules find the damper in its fitting by name.
    m_duct.m_aDamper.append(m_damper);
    const CGeomAccDamper& damper = m_duct.m_aDamper[0];
    const CGeomPlace* pRule = damper.m_pHandles[0].getTextInfo();
    // A copy by value, taken before drawing. A second pointer to the rule would show any change on
    // both sides.
    const CGeomPlace before(*pRule);
    HostWorldDraw wd;
    CVrexGeomDamper(&damper, &m_duct).worldDraw(&wd);
    ASSERT_EQ(1, wd.recording().count(HostGiPrimitive::kText));
    EXPECT_EQ(5, wd.recording().count(HostGiPrimitive::kShell));
    // The assertion above has found exactly one text, so the loop is sure to set this pointer
    // before it is read.
    const HostGiPrimitive* pText = nullptr;
    for (const HostGiPrimitive& p : wd.recording().primitives())
        if (p.kind == HostGiPrimitive::kText) pText = &p;
    EXPECT_EQ(L"FD", pText->text);
    EXPECT_TRUE(pText->points[0].isEqualTo(AcGePoint3d(0, 0, 5)));
    // The handle's own rule is not changed by the placement.
    EXPECT_TRUE(pRule->m_ptOrigin.isEqualTo(before.m_ptOrigin, 1e-12));
    EXPECT_TRUE(pRule->m_vXDir.isEqualTo(before.m_vXDir, 1e-12));
}

TEST_F(VrexGeomDamperTest, ALabelThatCannotBePlacedIsSkippedOrKeptFlat)
{
    textHandle(CGeomVector3d(0, 0, 5));
    m_duct.m_aDamper.append(m_damper);
    const CGeomAccDamper& damper = m_duct.m_aDamper[0];
    // The pointer allows changes although the damper is const, so both draws below see what is
    // written through it.
    CGeomPlace* pRule = damper.m_pHandles[0].getTextInfo();
    // A reference along the view Z vanishes in a plan view.
    pRule->m_vecRef.m_nKind = kPlaceVectorWorldZ;
    HostWorldDraw skipped;
    CVrexGeomDamper(&damper, &m_duct).worldDraw(&skipped);
    // While m_bKeep is not set by the test, a failed placement drops the label alone and the five
    // meshes are still drawn.
    EXPECT_EQ(0, skipped.recording().count(HostGiPrimitive::kText));
    EXPECT_EQ(5, skipped.recording().count(HostGiPrimitive::kShell));

    // The same failing rule now keeps its label: at the origin plus the offset, so (0, 0, 5),
    // running along X with Z as its normal.
    pRule->m_bKeep = 1;
    HostWorldDraw kept;
    CVrexGeomDamper(&damper, &m_duct).worldDraw(&kept);
    ASSERT_EQ(1, kept.recording().count(HostGiPrimitive::kText));
    for (const HostGiPrimitive& p : kept.recording().primitives()) {
        if (p.kind != HostGiPrimitive::kText) continue;
        EXPECT_TRUE(p.points[0].isEqualTo(AcGePoint3d(0, 0, 5)));
        EXPECT_TRUE(p.direction.isEqualTo(AcGeVector3d(1, 0, 0)));
        EXPECT_TRUE(p.normal.isEqualTo(AcGeVector3d(0, 0, 1)));
    }

    // No damper or no duct places nothing.
    CGeomText text;
    // moveText gets a copy, so these calls cannot disturb the rule held by the duct's damper.
    CGeomPlace rule(*pRule);
    EXPECT_EQ(0, CVrexGeomDamper(&m_damper, nullptr).moveText(text, rule));
    EXPECT_EQ(0, CVrexGeomDamper(nullptr, &m_duct).moveText(text, rule));
}

}  // namespace
