// Grilles and air devices: elevations by the neck's direction, the hold point the settings
// choose, neck snapping, outlines, copies and the records of every version.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "GeomEntGrill.h"
#include "GeomEntRDev.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

// A round neck of diameter 8 at p whose Z is z.
CGeomConnNeck neck(const CGeomPoint3d& p, const CGeomVector3d& z)
{
    // The test picks only Z; any X across it will do because the neck is round. The diameter of 8
    // gives the half height of 4 that the horizontal-neck tests add to or take from the neck's
    // centre.
    CGeomConnNeck n(CGeomAxis(p, z.perpVector(), z));
    n.m_nShape = kGeomNodeRound;
    n.m_fDimensionX = 8.0;
    n.m_fDimensionY = 8.0;
    return n;
}

// At z = 100: height 2, neck height 6, plenum height 10, the neck facing down below the box.
CGeomEntGrill grille(const CGeomVector3d& vNeckZ = -CGeomVector3d::kZAxis)
{
    // The shell's origin is the bottom of the box. The heights add up to 100 + 2 + 6 + 10 = 118
    // while the neck sits at 130, so an expected value shows whether it came from the summed
    // heights or from the neck itself.
    CGeomEntGrill g;
    g.m_pShell->m_ptOrigin = CGeomPoint3d(0, 0, 100);
    g.m_neck = neck(CGeomPoint3d(0, 0, 130), vNeckZ);
    g.m_fHeight = 2.0;
    g.m_fNeckHeight = 6.0;
    g.m_fPlenumHeight = 10.0;
    return g;
}

// A device has no plenum height. With its bottom at 100, a vertical neck gives a centre of 100 + 4
// = 104 and a top of 104 + 6 = 110. The neck origin at 130 again lies off both, so the two sources
// cannot be confused.
CGeomEntRDev device(const CGeomVector3d& vNeckZ = CGeomVector3d::kZAxis)
{
    CGeomEntRDev d;
    d.m_pShell->m_ptOrigin = CGeomPoint3d(0, 0, 100);
    d.m_neck = neck(CGeomPoint3d(0, 0, 130), vNeckZ);
    d.m_fHeight = 4.0;
    d.m_fNeckHeight = 6.0;
    return d;
}

// Sets the hold record of a type for one test.
class HoldGuard
{
public:
    // The guard is built from the record in the initializer list, before the body overwrites it,
    // so it holds the old values. nType indexes the settings array unchecked and must be a valid
    // object type.
    HoldGuard(int nType, int nVertical, int nLength, int nWidth)
        : m_guard(CGeomSetting::GetSetting()->m_aHold[nType])
    {
        tagHOLDSETTING& h = CGeomSetting::GetSetting()->m_aHold[nType];
        h.nVertical = nVertical;
        h.nLength = nLength;
        h.nWidth = nWidth;
    }

private:
    StateGuard<tagHOLDSETTING> m_guard;
};

// Adding a name that is already there must replace its value: the device's hold point test calls
// this twice on one entity and expects the second Length and Width to count.
void setVars(CGeomEntity& e, std::initializer_list<std::pair<const wchar_t*, double>> vars)
{
    for (const auto& v : vars) e.getVars(1)->AddVariable(CGeomVariable(v.first, v.second));
}

}  // namespace

// With a vertical neck the elevations come from the stored heights, whichever way the neck points:
// top 100 + 2 + 6 + 10 = 118, centre 100 + 2 + 10 = 112. The centre leaves out the neck height. An
// unknown type reads as the bottom.
TEST(GeomEntGrill, ElevationWithAVerticalNeck)
{
    for (const CGeomVector3d& z : {-CGeomVector3d::kZAxis, CGeomVector3d::kZAxis}) {
        CGeomEntGrill g = grille(z);
        EXPECT_DOUBLE_EQ(118.0, g.GetElevation(kElevationTop));
        EXPECT_DOUBLE_EQ(112.0, g.GetElevation(kElevationCentre));
        EXPECT_DOUBLE_EQ(100.0, g.GetElevation(kElevationBottom));
        EXPECT_DOUBLE_EQ(100.0, g.GetElevation(static_cast<_ELEVATIONTYPE>(4)));

        // Setting is the inverse of reading: the origin becomes the wanted elevation less that
        // type's offset. Top 118 - 18 gives 100 and centre 42 - 12 gives 30.
        g.SetElevation(kElevationBottom, 50.0);
        EXPECT_DOUBLE_EQ(50.0, g.m_pShell->m_ptOrigin.z);
        EXPECT_DOUBLE_EQ(80.0, g.m_neck.m_ptOrigin.z);  // the neck moves along
        g.SetElevation(kElevationTop, 118.0);
        EXPECT_DOUBLE_EQ(100.0, g.m_pShell->m_ptOrigin.z);
        g.SetElevation(kElevationCentre, 42.0);
        EXPECT_DOUBLE_EQ(30.0, g.m_pShell->m_ptOrigin.z);
        // Reading an unknown type answers with the bottom, but setting one must move nothing, so
        // the origin stays at 30.
        g.SetElevation(static_cast<_ELEVATIONTYPE>(4), 42.0);
        EXPECT_DOUBLE_EQ(30.0, g.m_pShell->m_ptOrigin.z);
    }
    // Just outside the tolerance the neck no longer counts as vertical.
    const CGeomEntGrill tilted = grille(CGeomVector3d(1e-5, 0, -1).normal(1e-12));
    // 130 is the height of the neck's origin. Once the neck is not vertical the top is asked of
    // the neck, and the sum of heights, 118, no longer applies.
    EXPECT_DOUBLE_EQ(130.0, tilted.GetElevation(kElevationTop));
    const CGeomEntGrill within = grille(CGeomVector3d(1e-7, 0, -1).normal(1e-12));
    EXPECT_DOUBLE_EQ(118.0, within.GetElevation(kElevationTop));
}

TEST(GeomEntGrill, ElevationWithAHorizontalNeck)
{
    // Other tests expect an unscaled drawing, so the unit pushed below must not outlive this one.
    // The guard therefore comes before the push.
    MeasureGuard measure;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // Elevations are passed and returned in inches while coordinates are in drawing units, so
    // positions below are multiplied by this factor and expected elevations are not.
    const double s = CGeomMeasure::ScaleLength();
    CGeomEntGrill g = grille(CGeomVector3d::kXAxis);
    g.m_pShell->m_ptOrigin.z = 100.0 * s;
    // The neck's diameter is left at 8 without scaling because section sizes are in inches. The
    // top is therefore 110 + 4 = 114 whatever the drawing unit.
    g.m_neck.m_ptOrigin.z = 110.0 * s;
    EXPECT_NEAR(100.0, g.GetElevation(kElevationBottom), 1e-9);
    EXPECT_NEAR(114.0, g.GetElevation(kElevationTop), 1e-9);  // the neck's top: centre + diameter / 2
    EXPECT_NEAR(110.0, g.GetElevation(kElevationCentre), 1e-9);
    EXPECT_NEAR(110.0, g.GetElevation(static_cast<_ELEVATIONTYPE>(4)), 1e-9);  // the neck origin

    // The shift is the wanted top less the present one, 104 - 114 = -10 inches. It applies to the
    // whole grille, taking the box from 100 to 90 and the neck from 110 to 100.
    g.SetElevation(kElevationTop, 104.0);  // the neck's top down by 10
    EXPECT_NEAR(90.0 * s, g.m_pShell->m_ptOrigin.z, 1e-9);
    EXPECT_NEAR(100.0 * s, g.m_neck.m_ptOrigin.z, 1e-9);
    // The bottom is still the box's own origin when the neck is horizontal, so this sets the
    // origin directly and does not look at the neck's lower edge.
    g.SetElevation(kElevationBottom, 20.0);
    EXPECT_NEAR(20.0 * s, g.m_pShell->m_ptOrigin.z, 1e-9);
    // A type the neck cannot answer leaves the grille where it is.
    g.SetElevation(static_cast<_ELEVATIONTYPE>(4), 500.0);
    EXPECT_NEAR(20.0 * s, g.m_pShell->m_ptOrigin.z, 1e-9);
    // So does a neck of no shape for top and bottom.
    g.m_neck.m_nShape = 0;
    // Without a shape the section has no extent and gives no top to measure from, so there is no
    // difference to move by and the origin keeps its 20 inches.
    g.SetElevation(kElevationTop, 500.0);
    EXPECT_NEAR(20.0 * s, g.m_pShell->m_ptOrigin.z, 1e-9);
}

TEST(GeomEntGrill, HoldPoint)
{
    MeasureGuard measure;
    CGeomEntGrill g = grille();
    g.m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // Horizontal offsets use the larger of the face and the plenum. The length takes the plenum's
    // 24 over 20 and the width takes the face's 16 over 12, so each side wins once.
    setVars(g, {{L"Height", 2},
                {L"NeckHeight", 6},
                {L"PlenumHeight", 10},
                {L"Length", 20},
                {L"PlenumLength", 24},
                {L"Width", 16},
                {L"PlenumWidth", 12}});
    // From the base (1, 2, 3), vertical 0 adds 18 for the top, 1 adds 12 for the centre and 2 adds
    // nothing. Length and width 0 step back by half the size, 1 stays and 2 steps forward: 1 - 12
    // = -11 and 2 + 8 = 10. Values outside 0 to 2 leave the base point unchanged, as the last row
    // checks.
    const struct
    {
        int nVertical, nLength, nWidth;
        CGeomPoint3d expected;
    } cases[] = {
        {0, 1, 1, CGeomPoint3d(1, 2, 21)},
        {1, 0, 2, CGeomPoint3d(-11, 10, 15)},
        {2, 2, 0, CGeomPoint3d(13, -6, 3)},
        {5, 7, 9, CGeomPoint3d(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nVertical << c.nLength << c.nWidth);
        // The guard lives for one pass of the loop, so the record is put back before the next row
        // saves and changes it.
        HoldGuard hold(kObjectGrill, c.nVertical, c.nLength, c.nWidth);
        expectNear(c.expected, g.pointHold(), 1e-9);
    }

    // A horizontal neck: the box's top or centre comes from the neck's section.
    CGeomEntGrill h = grille(CGeomVector3d::kXAxis);
    // The box's origin stays at 100 and the neck's centre is at 110 with a half diameter of 4, so
    // the top is 114 and the centre 110. This grille has no size variables, and the middle
    // settings for length and width need none.
    h.m_neck.m_ptOrigin.z = 110.0;
    {
        HoldGuard hold(kObjectGrill, 0, 1, 1);
        expectNear(CGeomPoint3d(0, 0, 114), h.pointHold(), 1e-9);
    }
    {
        HoldGuard hold(kObjectGrill, 1, 1, 1);
        expectNear(CGeomPoint3d(0, 0, 110), h.pointHold(), 1e-9);
    }
    h.m_neck.m_nShape = 0;
    {
        // With no shape the neck has no top to offer, and the hold point falls back to the height
        // of the box's origin, 100.
        HoldGuard hold(kObjectGrill, 0, 1, 1);
        expectNear(CGeomPoint3d(0, 0, 100), h.pointHold(), 1e-9);
    }

    // The vertical steps scale with the drawing; the half length and width do not.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // The centre offset of 12 inches becomes 12 * 25.4 = 304.8 units, giving z = 307.8, while x is
    // still 1 + 12 = 13.
    HoldGuard hold(kObjectGrill, 1, 2, 1);
    expectNear(CGeomPoint3d(13, 2, 3 + 12 * 25.4), g.pointHold(), 1e-9);
}

TEST(GeomEntGrill, SnapsAtTheNeckInEndModeOnly)
{
    CGeomEntGrill g = grille();
    CGeomEntRDev d = device();
    CGeomPoint3d pick;
    CGeomMatrix3d view;
    // Both objects write to this one array. The final count of two therefore also shows that a
    // snap call appends and does not clear what an earlier call found.
    AcMemArray<CGeomPoint3d> aPoints;
    g.getOsnapPoints(kGeomOsnapCen, pick, view, aPoints);
    d.getOsnapPoints(kGeomOsnapNode, pick, view, aPoints);
    // Centre and node modes must add nothing, even though the neck has an origin that could serve
    // for either.
    EXPECT_EQ(0, aPoints.length());
    g.getOsnapPoints(kGeomOsnapEnd, pick, view, aPoints);
    d.getOsnapPoints(kGeomOsnapEnd, pick, view, aPoints);
    ASSERT_EQ(2, aPoints.length());
    expectNear(CGeomPoint3d(0, 0, 130), aPoints[0]);
    expectNear(CGeomPoint3d(0, 0, 130), aPoints[1]);
}

TEST(GeomEntGrill, OutlinesCopyMoveAndClear)
{
    CGeomEntGrill g = grille();
    g.m_id = CGeomObjId(5);
    g.m_id.m_idSub = 6;
    g.m_fValue5 = 5.0;
    g.m_fValue6 = 6.0;
    // The box gives the neck a mesh to lose; without it the check for an empty neck after clear()
    // would pass even if clear() did nothing to the mesh.
    g.m_neck.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    g.m_neck.m_ptOrigin = CGeomPoint3d(0, 0, 130);  // the box set the frame as well
    AcMemArray<CGeomPoint3d> line;
    line.append(CGeomPoint3d(1, 0, 0));
    line.append(CGeomPoint3d(2, 0, 0));
    g.m_aOutline.append(line);
    // An empty outline is kept as an entry of its own, so the count must stay at two in copies.
    g.m_aOutline.append(AcMemArray<CGeomPoint3d>());

    // The clone comes back as a base pointer and belongs to the caller, who deletes it below. The
    // cast has to find the grille's class behind that pointer before the members can be compared.
    CGeomEntity* pClone = g.clone();
    const CGeomEntGrill* p = CGeomEntGrill::cast(pClone);
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(2, p->m_aOutline.length());
    ASSERT_EQ(2, p->m_aOutline[0].length());
    expectNear(CGeomPoint3d(2, 0, 0), p->m_aOutline[0][1]);
    EXPECT_EQ(6, p->m_id.m_idSub.get());
    EXPECT_EQ(6.0, p->m_fValue6);
    delete pClone;
    // A cast answers null for a null pointer as well as for an object of another class, so callers
    // may test its result alone.
    EXPECT_EQ(nullptr, CGeomEntGrill::cast(static_cast<CGeomEntity*>(nullptr)));
    CGeomEntRDev d;
    EXPECT_EQ(nullptr, CGeomEntGrill::cast(&d));
    EXPECT_EQ(nullptr, CGeomEntRDev::cast(&g));
    CGeomEntGrill other;
    // Copying from another class leaves the target as it is and does not fail; copying from a
    // grille afterwards brings both outlines over.
    other.copy(&d);
    EXPECT_EQ(0, other.m_aOutline.length());
    other.copy(&g);
    EXPECT_EQ(2, other.m_aOutline.length());

    CGeomMatrix3d m;
    // The outlines and the neck hold coordinates of their own, so the transform has to reach both:
    // z goes from 0 to 4 in the outline and from 130 to 134 at the neck.
    m.setToTranslation(CGeomVector3d(0, 0, 4));
    g.transformBy(m);
    expectNear(CGeomPoint3d(2, 0, 4), g.m_aOutline[0][1]);
    expectNear(CGeomPoint3d(0, 0, 134), g.m_neck.m_ptOrigin);

    g.clear();
    EXPECT_EQ(0, g.m_aOutline.length());
    EXPECT_TRUE(g.m_id.isNull());
    // The sub id is a separate value inside the id and has to be nulled along with it.
    EXPECT_TRUE(g.m_id.m_idSub.isNull());
    EXPECT_TRUE(g.m_neck.isEmpty());
    EXPECT_EQ(kGeomNodeRound, g.m_neck.m_nShape);  // only the mesh goes
    for (double f :
         {g.m_fNeckSize, g.m_fHeight, g.m_fNeckHeight, g.m_fPlenumHeight, g.m_fValue5, g.m_fValue6})
        EXPECT_EQ(0.0, f);
}

TEST(GeomEntGrill, RecordRoundTripAndFailures)
{
    CGeomEntGrill g = grille();
    g.m_id = CGeomObjId(5);
    g.m_id.m_idSub = 6;
    // The six sizes are filed as 1, 2, 6, 10, 5, 6. Neighbours differ, so exchanging two adjacent
    // fields on either side of the record would show.
    g.m_fNeckSize = 1.0;
    g.m_fValue5 = 5.0;
    g.m_fValue6 = 6.0;
    AcMemArray<CGeomPoint3d> line;
    line.append(CGeomPoint3d(1, 0, 0));
    line.append(CGeomPoint3d(2, 0, 0));
    g.m_aOutline.append(line);
    g.m_aOutline.append(AcMemArray<CGeomPoint3d>());

    CMemoryFiler f;
    ASSERT_EQ(1, g.SaveInternal(&f));
    // The first token is the record's version; new records are written as version 3, which holds
    // the sub id as well as the owner.
    EXPECT_EQ(FilerTok::Char(3).n, f.token(0).n);
    f.rewind();
    CGeomEntGrill back;
    back.m_aOutline.append(line);  // replaced
    ASSERT_EQ(1, back.OpenInternal(&f));
    // Reading must use up exactly what was written. A leftover token would put whatever is filed
    // next out of step.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(5, back.m_id.get());
    EXPECT_EQ(6, back.m_id.m_idSub.get());
    EXPECT_EQ(kGeomNodeRound, back.m_neck.m_nShape);
    expectNear(CGeomPoint3d(0, 0, 130), back.m_neck.m_ptOrigin);
    const double expected[] = {1, 2, 6, 10, 5, 6};
    const double got[] = {back.m_fNeckSize,     back.m_fHeight, back.m_fNeckHeight,
                          back.m_fPlenumHeight, back.m_fValue5, back.m_fValue6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], got[i]) << i;
    ASSERT_EQ(2, back.m_aOutline.length());
    ASSERT_EQ(2, back.m_aOutline[0].length());
    // The empty outline survives as a count of zero with no points after it.
    EXPECT_EQ(0, back.m_aOutline[1].length());
    expectNear(CGeomPoint3d(2, 0, 0), back.m_aOutline[0][1]);

    expectEveryWriteFailure([&](CMemoryFiler& w) { return g.SaveInternal(&w); });
    // Each call reads into a new grille, so nothing left by an earlier broken read can hide a
    // failure in this one.
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomEntGrill p;
        return p.OpenInternal(&r);
    });

    // Counts that a short cannot hold are not written at all.
    CGeomEntGrill many;
    AcMemArray<CGeomPoint3d> longLine;
    // 32768 is one more than the largest short, 32767. Cast to a short it would turn negative, and
    // a negative count reads as no outlines.
    for (int i = 0; i < 32768; ++i) longLine.append(CGeomPoint3d(i, 0, 0));
    many.m_aOutline.append(longLine);
    CMemoryFiler w;
    EXPECT_EQ(0, many.SaveInternal(&w));
    // No token at all means the counts are checked before the version is written, so a refused
    // save leaves no half record behind.
    EXPECT_EQ(0, w.tokenCount());
    // Dropping one point brings the line to exactly 32767, which still fits. The same filer is
    // used again because the refused save left it empty.
    many.m_aOutline[0].setLogicalLength(32767);
    EXPECT_EQ(1, many.SaveInternal(&w));
    CGeomEntGrill lines;
    // The same limit holds for the number of outlines. Empty ones are enough, since the count
    // alone must cause the refusal.
    for (int i = 0; i < 32768; ++i) lines.m_aOutline.append(AcMemArray<CGeomPoint3d>());
    CMemoryFiler w2;
    EXPECT_EQ(0, lines.SaveInternal(&w2));
    EXPECT_EQ(0, w2.tokenCount());

    // A negative count reads as no outlines.
    CMemoryFiler neg;
    // This builds a version 3 record by hand in filing order: version, neck, id with sub id, six
    // sizes, then the outline count. No points follow the negative count.
    neg.put(FilerTok::Char(3));
    ASSERT_TRUE(g.m_neck.Save(&neg));
    ASSERT_TRUE(g.m_id.Save(&neg));
    for (int i = 0; i < 6; ++i) neg.put(FilerTok::Double(0));
    neg.put(FilerTok::Short(-2));
    // The target starts as a copy with two outlines, so ending with none shows that the read
    // emptied the list.
    CGeomEntGrill n = g;
    ASSERT_EQ(1, n.OpenInternal(&neg));
    EXPECT_EQ(0, n.m_aOutline.length());
}

// Older records: the owner alone as an old reference or an id, and version 0 without the fifth
// and sixth sizes.
TEST(GeomEntGrill, OlderRecords)
{
    const CGeomConnNeck n = neck(CGeomPoint3d(0, 0, 7), CGeomVector3d::kZAxis);
    for (int nVersion = 0; nVersion <= 2; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler f;
        // The order is version, neck, owner, sizes and outlines. Versions 0 and 1 file the owner
        // as a host reference and version 2 as an id; none of the three carries a sub id.
        f.put(FilerTok::Char(static_cast<char>(nVersion)));
        ASSERT_TRUE(n.Save(&f));
        if (nVersion < 2)
            f.put(FilerTok::HostRef(5));
        else
            f.putObjId(CGeomObjId(5));
        const int nSizes = nVersion == 0 ? 4 : 6;
        // The sizes are numbered from 1 in filing order, so the fourth, the plenum height, reads
        // as 4 in each version, and the fifth and sixth read as 5 and 6 where present.
        for (int i = 0; i < nSizes; ++i) f.put(FilerTok::Double(i + 1));
        f.put(FilerTok::Short(1)).put(FilerTok::Short(1)).put(FilerTok::Point3d(1, 2, 3));
        f.rewind();

        CGeomEntGrill back;
        // The values set here are ones the record lacks. They must still be there afterwards: the
        // sub id 9 in each old version, and -1 for the last two sizes in version 0.
        back.m_id.m_idSub = 9;
        back.m_fValue5 = back.m_fValue6 = -1.0;
        ASSERT_EQ(1, back.OpenInternal(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(5, back.m_id.get());
        EXPECT_EQ(9, back.m_id.m_idSub.get());
        expectNear(CGeomPoint3d(0, 0, 7), back.m_neck.m_ptOrigin);
        EXPECT_EQ(4.0, back.m_fPlenumHeight);
        EXPECT_EQ(nVersion == 0 ? -1.0 : 5.0, back.m_fValue5);
        EXPECT_EQ(nVersion == 0 ? -1.0 : 6.0, back.m_fValue6);
        ASSERT_EQ(1, back.m_aOutline.length());
        expectNear(CGeomPoint3d(1, 2, 3), back.m_aOutline[0][0]);
        expectEveryReadFailure(f, [](CMemoryFiler& r) {
            CGeomEntGrill p;
            return p.OpenInternal(&r);
        });
    }
    // 4 is one past the newest version and -1 one before the oldest; both must make the read
    // return 0.
    for (char c : {char(4), char(-1)}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(c));
        ASSERT_TRUE(n.Save(&bad));
        CGeomEntGrill g;
        EXPECT_EQ(0, g.OpenInternal(&bad)) << int(c);
    }
}

TEST(GeomEntRDev, Elevation)
{
    CGeomEntRDev d = device();
    EXPECT_EQ(kObjectAirDevice, d.getType());
    EXPECT_DOUBLE_EQ(110.0, d.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(104.0, d.GetElevation(kElevationCentre));
    EXPECT_DOUBLE_EQ(100.0, d.GetElevation(kElevationBottom));
    // The offsets are 10 for the top and 4 for the centre, so the origin goes to 50 - 10 = 40 and
    // then to 50 - 4 = 46.
    d.SetElevation(kElevationTop, 50.0);
    EXPECT_DOUBLE_EQ(40.0, d.m_pShell->m_ptOrigin.z);
    d.SetElevation(kElevationCentre, 50.0);
    EXPECT_DOUBLE_EQ(46.0, d.m_pShell->m_ptOrigin.z);
    d.SetElevation(kElevationBottom, 50.0);
    EXPECT_DOUBLE_EQ(50.0, d.m_pShell->m_ptOrigin.z);
    d.SetElevation(static_cast<_ELEVATIONTYPE>(3), 0.0);
    EXPECT_DOUBLE_EQ(50.0, d.m_pShell->m_ptOrigin.z);

    // A horizontal neck answers for every type, bottom included, and moves the device by it.
    CGeomEntRDev h = device(CGeomVector3d::kYAxis);
    // The section reaches from 106 to 114 around its centre at 110. Unlike a grille, a device
    // takes its bottom from the neck here and not from the origin at 100.
    h.m_neck.m_ptOrigin.z = 110.0;
    EXPECT_DOUBLE_EQ(114.0, h.GetElevation(kElevationTop));
    EXPECT_DOUBLE_EQ(106.0, h.GetElevation(kElevationBottom));
    EXPECT_DOUBLE_EQ(110.0, h.GetElevation(static_cast<_ELEVATIONTYPE>(3)));
    // The lower edge moves from 106 to 96, so the whole device drops by 10 and its origin goes
    // from 100 to 90. An unknown type can be read, as the neck's origin, but not set.
    h.SetElevation(kElevationBottom, 96.0);
    EXPECT_DOUBLE_EQ(90.0, h.m_pShell->m_ptOrigin.z);
    h.SetElevation(static_cast<_ELEVATIONTYPE>(3), 0.0);
    EXPECT_DOUBLE_EQ(90.0, h.m_pShell->m_ptOrigin.z);
}

// A vertical neck off the insertion axis: the device moves straight up or down, never sideways.
TEST(GeomEntRDev, VerticalNeckOffAxisMovesOnlyInZ)
{
    CGeomEntRDev d = device(-CGeomVector3d::kZAxis);
    d.m_pShell->m_ptOrigin = CGeomPoint3d(10, 20, 100);
    // The neck stands 3 and 4 units to the side of the origin. A move computed from one point to
    // the other would carry that offset into x and y.
    d.m_neck.m_ptOrigin = CGeomPoint3d(13, 24, 130);
    for (int t = 0; t < 3; ++t) {
        d.SetElevation(static_cast<_ELEVATIONTYPE>(t), 60.0);
        // The device's own z is used as the expected z, so this compares x and y alone.
        expectNear(CGeomPoint3d(10, 20, d.m_pShell->m_ptOrigin.z), d.m_pShell->m_ptOrigin);
        EXPECT_DOUBLE_EQ(13.0, d.m_neck.m_ptOrigin.x);
        EXPECT_DOUBLE_EQ(24.0, d.m_neck.m_ptOrigin.y);
    }
    // The last type in the loop is the bottom, which puts the origin itself at 60.
    EXPECT_DOUBLE_EQ(60.0, d.m_pShell->m_ptOrigin.z);
}

TEST(GeomEntRDev, HoldPoint)
{
    CGeomEntRDev d = device(CGeomVector3d::kXAxis);  // the neck's direction does not matter
    d.m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // The length 24 and width 12 both exceed the diameter 10, so they set the offsets at first: x
    // = 1 - 12 and y = 2 + 6. The vertical centre adds the height alone, 4.
    setVars(d, {{L"Height", 4}, {L"NeckHeight", 6}, {L"Length", 24}, {L"Width", 12}, {L"Diameter", 10}});
    {
        HoldGuard hold(kObjectAirDevice, 1, 0, 2);
        expectNear(CGeomPoint3d(1 - 12, 2 + 6, 3 + 4), d.pointHold(), 1e-9);
    }
    {
        // The diameter where it is the larger.
        setVars(d, {{L"Length", 2}, {L"Width", 2}});
        // Half the diameter, 5, now outweighs half the length and width, 1. The top adds height
        // and neck height, 4 + 6 = 10.
        HoldGuard hold(kObjectAirDevice, 0, 2, 0);
        expectNear(CGeomPoint3d(1 + 5, 2 - 5, 3 + 10), d.pointHold(), 1e-9);
    }
    HoldGuard hold(kObjectAirDevice, 2, 1, 1);
    expectNear(CGeomPoint3d(1, 2, 3), d.pointHold(), 1e-9);
}

TEST(GeomEntRDev, CopiesClearAndRecords)
{
    CGeomEntRDev d = device();
    d.m_id = CGeomObjId(5);
    d.m_id.m_idSub = 6;
    d.m_fNeckSize = 3.0;
    CGeomEntity* pClone = d.clone();
    const CGeomEntRDev* p = CGeomEntRDev::cast(pClone);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(6, p->m_id.m_idSub.get());
    EXPECT_EQ(3.0, p->m_fNeckSize);
    expectNear(CGeomPoint3d(0, 0, 130), p->m_neck.m_ptOrigin);
    delete pClone;

    CMemoryFiler f;
    ASSERT_EQ(1, d.SaveInternal(&f));
    // Devices count their record versions apart from grilles: 2 is the newest here, while a grille
    // writes 3.
    EXPECT_EQ(FilerTok::Char(2).n, f.token(0).n);
    f.rewind();
    CGeomEntRDev back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(6, back.m_id.m_idSub.get());
    EXPECT_EQ(3.0, back.m_fNeckSize);
    EXPECT_EQ(4.0, back.m_fHeight);
    EXPECT_EQ(6.0, back.m_fNeckHeight);
    expectEveryWriteFailure([&](CMemoryFiler& w) { return d.SaveInternal(&w); });
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomEntRDev o;
        return o.OpenInternal(&r);
    });

    for (int nVersion = 0; nVersion <= 1; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler old;
        // An old device record is version, neck, owner and three sizes, with no outlines. The
        // owner is a host reference in version 0 and an id in version 1, and the neck height is
        // the third size.
        old.put(FilerTok::Char(static_cast<char>(nVersion)));
        ASSERT_TRUE(d.m_neck.Save(&old));
        if (nVersion == 0)
            old.put(FilerTok::HostRef(7));
        else
            old.putObjId(CGeomObjId(7));
        old.put(FilerTok::Double(1)).put(FilerTok::Double(2)).put(FilerTok::Double(3));
        old.rewind();
        CGeomEntRDev o;
        // Neither old version files a sub id, so the one already in the target must stay.
        o.m_id.m_idSub = 9;
        ASSERT_EQ(1, o.OpenInternal(&old));
        EXPECT_TRUE(old.atEnd());
        EXPECT_EQ(7, o.m_id.get());
        EXPECT_EQ(9, o.m_id.m_idSub.get());
        EXPECT_EQ(3.0, o.m_fNeckHeight);
    }
    CMemoryFiler bad;
    // Version 3 is known to grilles but lies one past the newest device version, so the read must
    // return 0.
    bad.put(FilerTok::Char(3));
    ASSERT_TRUE(d.m_neck.Save(&bad));
    EXPECT_EQ(0, back.OpenInternal(&bad));

    d.clear();
    EXPECT_TRUE(d.m_id.isNull());
    EXPECT_TRUE(d.m_id.m_idSub.isNull());
    EXPECT_EQ(0.0, d.m_fHeight);
    EXPECT_EQ(0.0, d.m_fNeckHeight);
    EXPECT_EQ(0.0, d.m_fNeckSize);
}
