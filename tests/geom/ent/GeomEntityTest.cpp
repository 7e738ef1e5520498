// The entity base chain: defaults, points, extents, moving, elevation, identity, copies, drawing.

#include <gtest/gtest.h>

#include <array>

#include "EntTestUtil.h"
#include "GeomColor.h"
#include "GeomMatrix3d.h"
#include "GeomObjId.h"
#include "GeomMeasure.h"
#include "GeomNote.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "RecordingWorld.h"
#include "StateGuard.h"

namespace {

// Sets the four identity-comparison switches and puts them back afterwards. Only these: a copy
// of the whole settings record does not carry every field back.
class CompareSwitches
{
public:
    // The field addresses are fetched before the body runs, which needs them to save each value
    // and then overwrite it.
    explicit CompareSwitches(int bOn) : m_pFields(fields())
    {
        for (size_t i = 0; i < m_pFields.size(); ++i) {
            m_original[i] = *m_pFields[i];
            *m_pFields[i] = bOn;
        }
    }
    // Runs also when a failed ASSERT leaves the test early, so changed switches do not leak into
    // later tests. Values a test sets by hand in between are overwritten too.
    ~CompareSwitches()
    {
        for (size_t i = 0; i < m_pFields.size(); ++i) *m_pFields[i] = m_original[i];
    }
    CompareSwitches(const CompareSwitches&) = delete;
    CompareSwitches& operator=(const CompareSwitches&) = delete;

private:
    // The pointers lead into the shared settings object itself. A further switch needs an entry
    // here and a larger size in the return type and in both arrays.
    static std::array<int*, 4> fields()
    {
        CGeomSetting* p = CGeomSetting::GetSetting();
        return {&p->m_bCompareZone, &p->m_bCompareSysNumber, &p->m_bCompareSpecInstructions,
                &p->m_bCompareSpecification};
    }
    std::array<int*, 4> m_pFields;
    std::array<int, 4> m_original;
};

// Three sizes go into scope 1 and two identifying values into scope 0. Adding a name that is
// already there replaces its value, which the identity test below relies on to change single
// values.
void fillVars(CGeomEntity& e)
{
    e.getVars(1)->AddVariable(CGeomVariable(L"Width", 12.0));
    e.getVars(1)->AddVariable(CGeomVariable(L"Airflow", 400.0));
    e.getVars(1)->AddVariable(CGeomVariable(L"Gauge", L"G26"));
    e.getVars(0)->AddVariable(CGeomVariable(L"Floor", L"Level 2"));
    e.getVars(0)->AddVariable(CGeomVariable(L"Zone", L"A"));
}

}  // namespace

TEST(GeomEntity, DefaultEntity)
{
    CGeomEntity e;
    EXPECT_TRUE(e.isDrawEmpty());
    // The qualified call runs the drawable's own version, past the entity's override.
    EXPECT_TRUE(e.CGeomEntDraw::isDrawEmpty());
    // The corners start with recognisable values, so the checks show that a failed call leaves
    // them untouched.
    CGeomPoint3d lo(7, 7, 7), hi(8, 8, 8);
    EXPECT_FALSE(e.getGeomExtents(lo, hi));
    expectNear(CGeomPoint3d(7, 7, 7), lo);
    expectNear(CGeomPoint3d(8, 8, 8), hi);
    EXPECT_EQ(kObjectBase, e.getType());
    expectNear(CGeomPoint3d::kOrigin, e.pointHold());
    EXPECT_EQ(0, e.m_bErased);
    EXPECT_EQ(0u, e.m_dwKind);
    EXPECT_EQ(0, e.m_nDrawType);
    EXPECT_EQ(nullptr, e.getView());
    EXPECT_EQ(nullptr, e.getImage());
    EXPECT_EQ(nullptr, e.getWire());
    EXPECT_EQ(nullptr, e.getBody());
    ASSERT_NE(nullptr, e.getVars(1));
    EXPECT_NE(e.getVars(1), e.getVars(0));
    // An index such as 7 is no error: it gives the same scope as 0.
    EXPECT_EQ(e.getVars(0), e.getVars(7));
    EXPECT_NE(nullptr, e.getList());

    // A wire alone makes the drawable non-empty, but not the entity, which draws its mesh only.
    const CGeomWire w = entWire(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0));
    e.setWire(&w);
    EXPECT_FALSE(e.CGeomEntDraw::isDrawEmpty());
    EXPECT_TRUE(e.isDrawEmpty());
}

TEST(GeomEntity, AddPointMergesWithinTolerance)
{
    CGeomEntity e;
    // The result is the index of the point in the list, whether it was just added or already
    // there.
    EXPECT_EQ(0, e.addPoint(CGeomPoint3d(1, 1, 1)));
    EXPECT_EQ(1, e.addPoint(CGeomPoint3d(2, 2, 2)));
    // Off by 5e-7 in x and z, this lies within 1e-6 of the first point, so index 0 is returned and
    // nothing is added.
    EXPECT_EQ(0, e.addPoint(CGeomPoint3d(1 + 5e-7, 1, 1 - 5e-7)));
    EXPECT_EQ(2, e.m_aPoints.length());
    // 2e-6 is beyond the tolerance of the first point, so a third point is appended at index 2.
    EXPECT_EQ(2, e.addPoint(CGeomPoint3d(1 + 2e-6, 1, 1)));
    EXPECT_EQ(3, e.m_aPoints.length());
}

TEST(GeomEntity, ExtentsJoinMeshAndWire)
{
    CGeomEntity e;
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    CGeomPoint3d lo, hi;
    ASSERT_TRUE(e.getGeomExtents(lo, hi));
    expectNear(CGeomPoint3d(1, 1, 1), hi);

    const CGeomWire w = entWire(CGeomPoint3d(-1, 2, 0), CGeomPoint3d(5, 3, 2));
    e.setWire(&w);
    ASSERT_TRUE(e.getGeomExtents(lo, hi));
    // Each axis is joined separately: x and the upper corner come from the wire, while the lower y
    // of 0 comes from the mesh, as the wire starts at y = 2.
    expectNear(CGeomPoint3d(-1, 0, 0), lo);
    expectNear(CGeomPoint3d(5, 3, 2), hi);

    // The wire alone.
    e.m_pShell->clear();
    ASSERT_TRUE(e.getGeomExtents(lo, hi));
    // The lower y is now 2, so the cleared mesh adds neither its old box nor the origin.
    expectNear(CGeomPoint3d(-1, 2, 0), lo);
}

TEST(GeomEntity, MovingDropsTheViewButNeverMovesTheBody)
{
    CGeomEntity e;
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    e.addPoint(CGeomPoint3d(1, 0, 0));
    addOptionalParts(e);

    // The identity, also within the tolerance, keeps the view.
    e.transformBy(CGeomMatrix3d::kIdentity);
    EXPECT_NE(nullptr, e.getView());
    CGeomMatrix3d nearly;
    // A shift of 5e-7 is below the tolerance and counts as the identity, so the view survives it.
    nearly.setToTranslation(CGeomVector3d(5e-7, 0, 0));
    e.transformBy(nearly);
    EXPECT_NE(nullptr, e.getView());

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    e.transformBy(m);
    // A real move removes the view instead of transforming it, so callers must not hold on to the
    // pointer from getView across transformBy.
    EXPECT_EQ(nullptr, e.getView());
    // The origin of the box mesh is its centre, at z = 0.5 before the move of 10.
    EXPECT_NEAR(10.5, e.m_pShell->m_ptOrigin.z, 1e-6);
    EXPECT_NEAR(10.0, e.m_aPoints[0].z, 1e-6);
    EXPECT_NEAR(10.0, e.getWire()->m_aItems[0]->GetStart().z, 1e-6);
    EXPECT_NEAR(10.0, e.getImage()->m_ptOrigin.z, 1e-6);
    ASSERT_NE(nullptr, e.getBody());
    // The path ended at z = 10 from the start, as entBody builds it. Had the body moved with the
    // rest, this would be 20.
    expectNear(CGeomPoint3d(0, 0, 10), e.getBody()->m_aSolids[0]->m_aPath[0]->GetFinish());
}

TEST(GeomEntity, ElevationIsInInchesOfTheInsertionPoint)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomEntity e;
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 2, 2));
    // Assigning the origin directly leaves the mesh points where they are, so the box still starts
    // at z = 0 while the insertion point is at 50.8.
    e.m_pShell->m_ptOrigin = CGeomPoint3d(3, 4, 50.8);
    // 50.8 mm are 2 inches. Top and bottom give the same answer although the box has a height,
    // because both look at the insertion point.
    EXPECT_NEAR(2.0, e.GetElevation(kElevationTop), 1e-12);
    EXPECT_NEAR(2.0, e.GetElevation(kElevationBottom), 1e-12);

    // Setting the top or the bottom changes nothing; of the three kinds used here, the centre
    // alone moves the entity.
    e.SetElevation(kElevationTop, 10);
    e.SetElevation(kElevationBottom, 10);
    expectNear(CGeomPoint3d(3, 4, 50.8), e.pointHold());

    // 10 inches are 254 mm, so the insertion point rises by 203.2 mm, and x and y stay.
    e.SetElevation(kElevationCentre, 10);
    expectNear(CGeomPoint3d(3, 4, 254), e.pointHold(), 1e-9);
    EXPECT_NEAR(10.0, e.GetElevation(kElevationCentre), 1e-12);
    // The whole mesh moved along.
    CGeomPoint3d lo, hi;
    e.m_pShell->MinMaxBox(lo, hi);
    EXPECT_NEAR(254 - 50.8, lo.z, 1e-9);

    // The same call now works in feet: 24 inches put the insertion point at z = 2.
    CGeomMeasure::PushLength(VrexDb::kLengthFeet);
    e.SetElevation(kElevationCentre, 24);
    EXPECT_NEAR(2.0, e.pointHold().z, 1e-12);
}

TEST(GeomEntity, IdentityOfSizesAndIdentifyingValues)
{
    CompareSwitches switches(0);
    CGeomEntity a;
    CGeomEntity b;
    fillVars(a);
    fillVars(b);
    EXPECT_EQ(1, a.IsIdentical(&b));
    EXPECT_EQ(0, a.IsIdentical(nullptr));

    // "Airflow" is no property of the piece; Zone counts only when the settings say so.
    b.getVars(1)->AddVariable(CGeomVariable(L"AIRFLOW", 900.0));
    b.getVars(0)->AddVariable(CGeomVariable(L"Zone", L"B"));
    EXPECT_EQ(1, a.IsIdentical(&b));
    CGeomSetting::GetSetting()->m_bCompareZone = 1;
    EXPECT_EQ(0, a.IsIdentical(&b));
    CGeomSetting::GetSetting()->m_bCompareZone = 0;

    // Floor always counts, as text ignoring case; a missing value is the empty text.
    b.getVars(0)->AddVariable(CGeomVariable(L"Floor", L"LEVEL 2"));
    EXPECT_EQ(1, a.IsIdentical(&b));
    b.getVars(0)->AddVariable(CGeomVariable(L"Floor", L"Level 3"));
    EXPECT_EQ(0, a.IsIdentical(&b));
    // Without the variable, b counts as having an empty floor, which differs from "Level 2" in a.
    // Once a holds an empty text as well, the two match again.
    b.getVars(0)->DelVariable(L"Floor");
    EXPECT_EQ(0, a.IsIdentical(&b));
    a.getVars(0)->AddVariable(CGeomVariable(L"Floor", L""));
    EXPECT_EQ(1, a.IsIdentical(&b));

    // Sizes: within 1e-6, strings ignoring case; the counts include "Airflow".
    b.getVars(1)->AddVariable(CGeomVariable(L"Width", 12.0 + 5e-7));
    b.getVars(1)->AddVariable(CGeomVariable(L"Gauge", L"g26"));
    EXPECT_EQ(1, a.IsIdentical(&b));
    b.getVars(1)->AddVariable(CGeomVariable(L"Width", 12.1));
    EXPECT_EQ(0, a.IsIdentical(&b));
    b.getVars(1)->AddVariable(CGeomVariable(L"Width", 12.0));
    // One name goes and another comes, so the count stays at three and the difference has to be
    // found by name.
    b.getVars(1)->DelVariable(L"Gauge");
    b.getVars(1)->AddVariable(CGeomVariable(L"Length", L"G26"));
    EXPECT_EQ(0, a.IsIdentical(&b));  // same count, but "Gauge" is missing
    b.getVars(1)->DelVariable(L"Length");
    b.getVars(1)->AddVariable(CGeomVariable(L"Gauge", L"G26"));
    // Brings b to four sizes against three in a. The name merely begins like the one that is left
    // out of the comparison.
    b.getVars(1)->AddVariable(CGeomVariable(L"AirFlow2", 1.0));
    EXPECT_EQ(0, a.IsIdentical(&b));
    b.getVars(1)->DelVariable(L"AirFlow2");
    // Leaves a with two sizes and b with three.
    a.getVars(1)->DelVariable(L"Airflow");
    EXPECT_EQ(0, a.IsIdentical(&b));  // one more variable, even though it is "Airflow"

    // Pattern and type.
    CGeomEntity c;
    fillVars(c);
    CGeomEntity d;
    fillVars(d);
    // A difference in the last byte is enough, so the whole pattern is compared.
    d.m_Id.Data4[7] = 1;
    EXPECT_EQ(0, c.IsIdentical(&d));
    CTestEntity t;
    fillVars(t);
    // The variables are equal here; the types differ, kObjectBase against kObjectWall.
    EXPECT_EQ(0, c.IsIdentical(&t));
    // The kind word, the mesh and the draw type do not count.
    CGeomEntity f;
    fillVars(f);
    f.m_dwKind = 5;
    f.m_nDrawType = 2;
    *f.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    EXPECT_EQ(1, c.IsIdentical(&f));
}

TEST(GeomEntity, OtherIdentifyingValuesFollowTheirSwitches)
{
    // The first four names have a switch each. "Location" has none and counts whatever the
    // settings say.
    for (const wchar_t* name : {L"Zone", L"SysNumber", L"SpecInstructions", L"Specification", L"Location"}) {
        CGeomEntity a;
        CGeomEntity b;
        a.getVars(0)->AddVariable(CGeomVariable(name, L"one"));
        b.getVars(0)->AddVariable(CGeomVariable(name, L"two"));
        const bool bAlways = CString(name) == L"Location";
        {
            // The inner block ends this guard before the next one starts, so the next one saves
            // the original values and not the zeros.
            CompareSwitches off(0);
            EXPECT_EQ(bAlways ? 0 : 1, a.IsIdentical(&b)) << CString(name).GetString();
        }
        CompareSwitches on(1);
        EXPECT_EQ(0, a.IsIdentical(&b));
    }
}

TEST(GeomEntity, ClearKeepsViewImagePatternAndKind)
{
    CGeomEntity e;
    fillVars(e);
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    e.addPoint(CGeomPoint3d(1, 2, 3));
    addOptionalParts(e);
    CGeomVarListItem list(L"Sizes");
    e.getList()->AddVariable(list);
    e.m_Id.Data1 = 42;
    e.m_dwKind = 0x4000;
    e.m_nDrawType = 3;

    // The wire and the body lose their contents but the objects stay, so after clear a null check
    // does not tell whether there is anything in them; isEmpty does.
    e.clear();
    EXPECT_TRUE(e.m_pShell->isEmpty());
    EXPECT_EQ(0, e.m_aPoints.length());
    EXPECT_EQ(0, e.getVars(1)->Size());
    EXPECT_EQ(0, e.getVars(0)->Size());
    EXPECT_EQ(0, e.getList()->Size());
    ASSERT_NE(nullptr, e.getWire());
    EXPECT_TRUE(e.getWire()->isEmpty());
    ASSERT_NE(nullptr, e.getBody());
    EXPECT_TRUE(e.getBody()->isEmpty());
    EXPECT_NE(nullptr, e.getView());
    EXPECT_NE(nullptr, e.getImage());
    EXPECT_EQ(42u, e.m_Id.Data1);
    EXPECT_EQ(0x4000u, e.m_dwKind);
    EXPECT_EQ(3, e.m_nDrawType);
}

TEST(GeomEntity, CopiesAreDeepAndCopyChecksTheClass)
{
    CTestEntity a;
    fillVars(a);
    *a.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    const CGeomViewPort v = entView();
    a.setView(&v);
    const CGeomImage img = entImage();
    a.setImage(&img);
    a.m_bErased = 1;
    a.m_dwKind = 9;
    a.m_fOwn = 2.5;
    a.m_pId->m_nValue = 77;

    // clone is called on the entity's own class, so the type and the field m_fOwn come along, as
    // do the removal mark and the id number.
    CGeomEntity* pClone = a.clone();
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(kObjectWall, pClone->getType());
    EXPECT_EQ(2.5, static_cast<CTestEntity*>(pClone)->m_fOwn);
    EXPECT_NE(a.getView(), pClone->getView());
    EXPECT_EQ(1, pClone->m_bErased);
    EXPECT_EQ(77, pClone->m_pId->m_nValue);
    // Emptying the original afterwards shows that the clone has variables of its own.
    a.getVars(1)->clear();
    EXPECT_EQ(3, pClone->getVars(1)->Size());
    // The clone belongs to the caller.
    delete pClone;

    // A class's copy takes nothing from an entity of another class.
    CTestEntity t;
    CGeomEntity base;
    fillVars(base);
    // Handed over through a volatile pointer: an optimiser that sees the base object whole warns
    // (-Warray-bounds) about the cast copy makes only for an entity of the same class.
    CGeomEntity* volatile pBase = &base;
    t.copy(pBase);
    EXPECT_EQ(0, t.getVars(1)->Size());
    t.copy(nullptr);
    // The class matches this time, so everything is taken over. The sizes of a were cleared above,
    // so t receives just the two identifying values that are counted further down.
    t.copy(&a);
    EXPECT_EQ(2.5, t.m_fOwn);
    EXPECT_EQ(9u, t.m_dwKind);

    // The cast answers only an entity of the class's type.
    EXPECT_EQ(&t, CTestEntity::cast(static_cast<CGeomEntity*>(&t)));
    EXPECT_EQ(&t, CTestEntity::cast(static_cast<const CGeomEntity*>(&t)));
    EXPECT_EQ(nullptr, CTestEntity::cast(pBase));
    EXPECT_EQ(nullptr, CTestEntity::cast(static_cast<CGeomEntity*>(nullptr)));

    // Assigned to itself, an entity keeps its owned parts and its own fields.
    const CTestEntity& same = t;
    // Self-assignment must not release the view or the image before copying from it, as source and
    // target are the same object.
    t = same;
    t.copy(&same);
    EXPECT_EQ(2.5, t.m_fOwn);
    ASSERT_NE(nullptr, t.getView());
    EXPECT_EQ(1, t.getView()->m_bActive);
    ASSERT_NE(nullptr, t.getImage());
    EXPECT_EQ(2, t.getImage()->m_nPixelWidth);
    EXPECT_EQ(2, t.getVars(0)->Size());

    // The base takes the common part from any entity.
    CGeomEntity common;
    // The common part, the removal mark included, comes from an entity of another class, but the
    // type stays that of the target.
    common.copy(&a);
    EXPECT_EQ(9u, common.m_dwKind);
    EXPECT_NE(nullptr, common.getView());
    EXPECT_EQ(1, common.m_bErased);
    EXPECT_EQ(kObjectBase, common.getType());

    // Setting a part to itself keeps it.
    common.setView(common.getView());
    ASSERT_NE(nullptr, common.getView());
    EXPECT_EQ(1, common.getView()->m_bActive);
    common.setImage(common.getImage());
    ASSERT_NE(nullptr, common.getImage());
    EXPECT_EQ(2, common.getImage()->m_nPixelWidth);
    common.setWire(nullptr);
    EXPECT_EQ(nullptr, common.getWire());

    // The full representations of the base.
    CGeomShell shell = entBox(CGeomPoint3d(5, 5, 5), CGeomPoint3d(6, 6, 6));
    // The shell passed in is replaced, not added to: 8 points and not 16, with the lower corner at
    // the origin instead of (5,5,5).
    t.CreateFullShell(shell);
    EXPECT_EQ(8, shell.m_aPoints.length());
    CGeomPoint3d lo, hi;
    shell.MinMaxBox(lo, hi);
    expectNear(CGeomPoint3d(0, 0, 0), lo);
    CGeomWire wire = entWire(CGeomPoint3d(0, 0, 0), CGeomPoint3d(9, 9, 9));
    t.CreateFullWire(wire);
    EXPECT_EQ(1, wire.m_aItems.length());  // no wire of its own: left as it was
    const CGeomWire own = entWire(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0));
    t.setWire(&own);
    // With a wire of its own the entity replaces the content handed in, so one item remains and it
    // starts at (1,0,0).
    t.CreateFullWire(wire);
    ASSERT_EQ(1, wire.m_aItems.length());
    expectNear(CGeomPoint3d(1, 0, 0), wire.m_aItems[0]->GetStart());
}

TEST(GeomEntity, Drawing)
{
    CGeomEntity e;
    *e.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    const CGeomWire w = entWire(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
    e.setWire(&w);
    e.m_pColor->setColor(0x0000FF);

    // The drawable draws mesh and wire in its colour.
    CRecordingWorld world;
    EXPECT_TRUE(e.CGeomEntDraw::worldDraw(&world));
    ASSERT_EQ(1u, world.setColorCalls().size());
    EXPECT_EQ(0x0000FFul, world.setColorCalls()[0]);
    EXPECT_EQ(1u, world.count(CRecordingWorld::kShell));
    EXPECT_EQ(1u, world.count(CRecordingWorld::kPolyline));
    // The colour that was set for drawing has been taken back, so it does not carry over to
    // whatever is drawn next.
    EXPECT_EQ(0u, world.colorDepth());

    // The entity draws its mesh only, and only in world-draw mode.
    CRecordingWorld world2;
    EXPECT_TRUE(e.worldDraw(&world2));
    // The entity's override sets no colour and passes over the wire, although both are there.
    EXPECT_TRUE(world2.setColorCalls().empty());
    EXPECT_EQ(1u, world2.count(CRecordingWorld::kShell));
    EXPECT_EQ(0u, world2.count(CRecordingWorld::kPolyline));
    CRecordingWorld perView;
    // Outside world-draw mode the entity draws nothing and answers false, the same answer as for a
    // null world.
    perView.setWorldDrawMode(false);
    EXPECT_FALSE(e.worldDraw(&perView));
    EXPECT_TRUE(perView.primitives().empty());
    EXPECT_FALSE(e.worldDraw(nullptr));
}
