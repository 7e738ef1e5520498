// The mark: the children each kind builds from "MarkSize", the records of every version, and the
// children following the mark when it moves and draws.

#include "EntityFixture.h"
#include "GeomPoint2d.h"
#include "GeomShell.h"
#include "GripList.h"
#include "OldRecord.h"
#include "VrexMark.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/solid3d.h"

namespace {

class VrexMarkTest : public CEntityFixture
{};

void Place(CVrexMark& mark, int nKind, double fSize, const CGeomPoint3d& pt = CGeomPoint3d(10, 20, 0))
{
    CGeomEntMark* pMark = mark.setGeom();
    pMark->m_nKind = nKind;
    pMark->m_pShell->m_ptOrigin = pt;
    pMark->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pMark->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    mark.AddPropDouble(CGeomEntMark::g_szMarkSize, fSize);
    mark.RecalcLayout();
}

AcGePoint3d Middle(const AcDbEntity* pEntity)
{
    AcDbExtents extents;
    EXPECT_EQ(Acad::eOk, pEntity->getGeomExtents(extents));
    return extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2;
}

}  // namespace

TEST_F(VrexMarkTest, EachKindBuildsItsChildrenFromTheMarkSize)
{
    const struct
    {
        int nKind;
        const wchar_t* szOperation;  // of the one solid; null for the point mark
        std::vector<double> values;
    } cases[] = {
        {0, L"createSphere", {4}},
        {1, L"createSphere", {4}},
        {7, L"createSphere", {4}},  // an unknown kind is a collision mark
        {2, L"createPyramid", {2, 16, 4, 4}},
        {3, L"createPyramid", {2, 16, 4, 4}},
        {4, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        CVrexMark mark;
        Place(mark, c.nKind, 8);
        if (c.szOperation != nullptr) {
            ASSERT_EQ(1, mark.childCount());
            const AcDb3dSolid* pSolid = AcDb3dSolid::cast(mark.child(0));
            ASSERT_NE(nullptr, pSolid);
            ASSERT_EQ(1u, pSolid->recipe().size());
            EXPECT_EQ(c.szOperation, pSolid->recipe()[0].operation);
            EXPECT_EQ(c.values, pSolid->recipe()[0].values);
            // Built about the origin, then carried to the insertion point.
            EXPECT_TRUE(Middle(pSolid).isEqualTo(AcGePoint3d(10, 20, 0)));
            continue;
        }
        ASSERT_EQ(2, mark.childCount());
        const AcDbHatch* pHatch = AcDbHatch::cast(mark.child(0));
        const AcDbCircle* pCircle = AcDbCircle::cast(mark.child(1));
        ASSERT_NE(nullptr, pHatch);
        ASSERT_NE(nullptr, pCircle);
        EXPECT_TRUE(pHatch->isSolidFill());
        ASSERT_EQ(1, pHatch->numLoops());
        EXPECT_EQ(AcDbHatch::kDefault, pHatch->loopTypeAt(0));
        EXPECT_DOUBLE_EQ(4, pCircle->radius());
        EXPECT_TRUE(pCircle->center().isEqualTo(AcGePoint3d(10, 20, 0)));
        // The first and the third quarter are filled: the fill reaches (r, r) and (-r, -r) only.
        AcDbExtents fill;
        ASSERT_EQ(Acad::eOk, pHatch->getGeomExtents(fill));
        EXPECT_TRUE(fill.minPoint().isEqualTo(AcGePoint3d(6, 16, 0)));
        EXPECT_TRUE(fill.maxPoint().isEqualTo(AcGePoint3d(14, 24, 0)));
        AcGePoint2dArray loop;
        ASSERT_EQ(Acad::eOk, pHatch->getLoopPointsAt(0, loop));
        for (int i = 0; i < loop.length(); ++i) EXPECT_GE(loop[i].x * loop[i].y, -1e-9);
    }
}

TEST_F(VrexMarkTest, ChildrenFollowTheMarkAndDrawInItsColour)
{
    CVrexMark mark;
    Place(mark, 2, 8);
    mark.setColorIndex(3);
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(5, 0, 0));
    ASSERT_EQ(Acad::eOk, mark.transformBy(move));
    EXPECT_TRUE(Middle(mark.child(0)).isEqualTo(AcGePoint3d(15, 20, 0)));
    EXPECT_TRUE(mark.getGeom()->m_pShell->m_ptOrigin.isEqualTo(CGeomPoint3d(15, 20, 0), 1e-9));

    HostGiRecording recording;
    HostWorldDraw draw(&recording);
    EXPECT_TRUE(mark.worldDraw(&draw));
    EXPECT_FALSE(recording.primitives().empty());
    EXPECT_EQ(3, mark.child(0)->colorIndex());

    // A copy has no children until its layout.
    CVrexMark copy(mark);
    EXPECT_EQ(0, copy.childCount());
    EXPECT_EQ(nullptr, copy.getGeom());
}

TEST_F(VrexMarkTest, OldRecordsGiveTheIntSizeAsMarkSize)
{
    CVrexMark source;
    Source(source, {});
    for (int nVersion : {0, 1, 2, 3}) {
        SCOPED_TRACE(nVersion);
        CVrexMark read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexMark", nVersion, [&](CVrexFiler& f) {
                      f.set(CGeomPoint3d(7, 8, 9));
                      f.set(12);
                      if (nVersion >= 1)
                          for (int i = 0; i < 3; ++i) f.set(CGeomPoint2d(i, i));
                      if (nVersion >= 2) f.set(CString(L"old label"));
                      if (nVersion >= 3) {
                          // The old form: the host's id alone, without the flag byte.
                          for (int n : {41, 42}) {
                              AcDbObjectId id;
                              id.setFromOldId(n);
                              f.set(id);
                          }
                      }
                  }));
        EXPECT_DOUBLE_EQ(12.0, read.GetPropDouble(CGeomEntMark::g_szMarkSize));
        EXPECT_TRUE(read.getGeom()->m_pShell->m_ptOrigin.isEqualTo(CGeomPoint3d(7, 8, 9), 1e-9));
        EXPECT_EQ(0, read.getGeom()->m_nKind);
        ASSERT_EQ(1, read.childCount());
        const AcDb3dSolid* pSphere = AcDb3dSolid::cast(read.child(0));
        ASSERT_NE(nullptr, pSphere);
        EXPECT_EQ(std::vector<double>{6}, pSphere->recipe()[0].values);
        if (nVersion == 3) {
            EXPECT_EQ(41, read.getGeom()->m_id1.get());
            EXPECT_EQ(42, read.getGeom()->m_id2.get());
        }
    }
    // A record cut short is refused and builds nothing.
    CVrexMark cut;
    EXPECT_NE(Acad::eOk, ReadOld(cut, source, L"CVrexMark", 1, [](CVrexFiler& f) {
                  f.set(CGeomPoint3d(7, 8, 9));
                  f.set(12);
              }));
    EXPECT_EQ(0, cut.childCount());
}

TEST_F(VrexMarkTest, CurrentRecordRoundTripsRebuildsItsChildrenAndVersionSixFails)
{
    CVrexMark mark;
    Source(mark, {});
    Place(mark, 4, 6, CGeomPoint3d(1, 2, 3));
    NewestRoundTripsAndNextIsRefused(mark, L"CVrexMark", 5);
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, mark.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexMark read;
    ASSERT_EQ(Acad::eOk, read.dwgInFields(&dwg));
    EXPECT_EQ(2, read.childCount());
    // A size of 0 still gives its children, whatever the host made of them.
    CVrexMark empty;
    Place(empty, 0, 0);
    EXPECT_EQ(1, empty.childCount());
}

TEST_F(VrexMarkTest, OneGripAndSnapsAtTheInsertionPointAndTheNodes)
{
    CVrexMark mark;
    Place(mark, 4, 6);
    mark.setGeom()->m_aPoints.append(CGeomPoint3d(11, 21, 0));
    const std::vector<tagGRIP> grips = Grips(mark);
    ASSERT_EQ(1u, grips.size());
    EXPECT_EQ(1, grips[0].nType);
    EXPECT_TRUE(grips[0].pt.isEqualTo(CGeomPoint3d(10, 20, 0), 1e-9));
    for (auto mode : {AcDb::kOsModeEnd, AcDb::kOsModeNode}) {
        AcGePoint3dArray snaps;
        AcDbIntArray ids;
        ASSERT_EQ(Acad::eOk,
                  mark.getOsnapPoints(mode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, ids));
        ASSERT_EQ(1, snaps.length());
        EXPECT_TRUE(
            snaps[0].isEqualTo(mode == AcDb::kOsModeEnd ? AcGePoint3d(10, 20, 0) : AcGePoint3d(11, 21, 0)));
    }
    CVrexMark none;
    Grips(none, Acad::eNoGeometry);
}

TEST_F(VrexMarkTest, ThePaletteShowsTheSizeInDrawingUnits)
{
    // A 250 mm mark in a millimetre drawing is 250 across; the palette shows 250, whatever case
    // the row names it in, while a length of the size scope (internal inches) is shown in
    // millimetres as ever.
    m_pDb->setInsunits(AcDb::kUnitsMillimeters);
    CVrexMark* pMark = new CVrexMark();
    Place(*pMark, 4, 250);
    pMark->AddPropDouble(L"Width", 10);
    addEntity(pMark);
    tagVARDESCRIPTION rows[] = {DescriptionRow(L"MarkSize", kVarKindLength),
                                DescriptionRow(L"marksize", kVarKindLength),
                                DescriptionRow(L"Width", kVarKindLength)};
    const double aShown[] = {250, 250, 254};
    for (int i = 0; i < 3; ++i) {
        _variant_t value;
        ASSERT_EQ(1, pMark->GetDisplayPropValue(&rows[i], value)) << i;
        ASSERT_EQ(VT_R8, value.vt) << i;
        EXPECT_NEAR(aShown[i], value.dblVal, 1e-9) << i;
    }
    // The children are the size the palette shows.
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, pMark->child(0)->getGeomExtents(extents));
    EXPECT_NEAR(250, extents.maxPoint().x - extents.minPoint().x, 1e-6);
    pMark->close();
}
