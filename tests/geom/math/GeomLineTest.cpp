#include "GeomFunc3d.h"
#include "GeomLineCross.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

const double kTol = 1e-6;

enum Kind
{
    kLine,
    kSeg,
    kRay
};

std::unique_ptr<CGeomLine3d> make(Kind k, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    switch (k) {
        case kSeg:
            return std::make_unique<CGeomLineSeg3d>(a, b);
        case kRay:
            return std::make_unique<CGeomRay3d>(a, b);
        default:
            return std::make_unique<CGeomLine3d>(a, b);
    }
}

}  // namespace

TEST(GeomLine, IntersectWithTable)
{
    struct Case
    {
        const char* name;
        Kind k1;
        CGeomPoint3d a1, b1;
        Kind k2;
        CGeomPoint3d a2, b2;
        bool meet;
        CGeomPoint3d at;
    } const cases[] = {
        {"collinear segments sharing an end",
         kSeg,
         {0, 0, 0},
         {2, 0, 0},
         kSeg,
         {2, 0, 0},
         {5, 0, 0},
         true,
         {2, 0, 0}},
        {"collinear segments sharing a start",
         kSeg,
         {3, 3, 3},
         {1, 1, 1},
         kSeg,
         {3, 3, 3},
         {5, 5, 5},
         true,
         {3, 3, 3}},
        {"collinear overlapping segments", kSeg, {0, 0, 0}, {3, 0, 0}, kSeg, {1, 0, 0}, {5, 0, 0}, false, {}},
        {"collinear overlapping lines", kLine, {0, 0, 0}, {3, 0, 0}, kLine, {1, 0, 0}, {5, 0, 0}, false, {}},
        {"crossing segments", kSeg, {0, 0, 0}, {4, 4, 0}, kSeg, {0, 4, 0}, {4, 0, 0}, true, {2, 2, 0}},
        {"crossing in a tilted plane",
         kSeg,
         {0, 0, 0},
         {2, 2, 2},
         kSeg,
         {2, 0, 2},
         {0, 2, 0},
         true,
         {1, 1, 1}},
        {"segment short of the crossing", kSeg, {0, 0, 0}, {1, 1, 0}, kLine, {0, 4, 0}, {4, 0, 0}, false, {}},
        {"segments whose lines cross beyond one",
         kSeg,
         {0, 0, 0},
         {1, 1, 0},
         kSeg,
         {0, 4, 0},
         {4, 0, 0},
         false,
         {}},
        {"segment against a ray pointing away",
         kSeg,
         {0, 4, 0},
         {4, 0, 0},
         kRay,
         {0, 0, 0},
         {-1, -1, 0},
         false,
         {}},
        {"segment against a ray pointing at it",
         kSeg,
         {0, 4, 0},
         {4, 0, 0},
         kRay,
         {0, 0, 0},
         {1, 1, 0},
         true,
         {2, 2, 0}},
        {"the same as lines", kLine, {0, 0, 0}, {1, 1, 0}, kLine, {0, 4, 0}, {4, 0, 0}, true, {2, 2, 0}},
        {"line against the segment's end side",
         kLine,
         {0, 4, 0},
         {4, 0, 0},
         kSeg,
         {0, 0, 0},
         {1, 1, 0},
         false,
         {}},
        {"ray crossing ahead", kRay, {0, 0, 0}, {1, 1, 0}, kLine, {0, 4, 0}, {4, 0, 0}, true, {2, 2, 0}},
        {"ray crossing behind", kRay, {0, 0, 0}, {-1, -1, 0}, kLine, {0, 4, 0}, {4, 0, 0}, false, {}},
        {"parallel lines", kLine, {0, 0, 0}, {1, 0, 0}, kLine, {0, 1, 0}, {1, 1, 0}, false, {}},
        {"skew lines", kLine, {0, 0, 0}, {1, 0, 0}, kLine, {0, 0, 1}, {0, 1, 1}, false, {}},
        {"crossing at the other's start",
         kLine,
         {-1, 0, 0},
         {1, 0, 0},
         kLine,
         {0, 0, 0},
         {0, 3, 0},
         true,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l1 = make(c.k1, c.a1, c.b1);
        const auto l2 = make(c.k2, c.a2, c.b2);
        CGeomPoint3d out;
        ASSERT_EQ(c.meet, l1->intersectWith(*l2, out, kTol));
        if (c.meet) expectNear(c.at, out);
        // The crossing for lines of known kinds answers the same, to the bit, asking each kind's
        // own isOn.
        if (c.k1 == kSeg && c.k2 != kLine) {
            const CGeomLineSeg3d seg(c.a1, c.b1);
            CGeomPoint3d typed;
            const bool bTyped = c.k2 == kSeg ? lineCrossing(seg, CGeomLineSeg3d(c.a2, c.b2), typed, kTol)
                                             : lineCrossing(seg, CGeomRay3d(c.a2, c.b2), typed, kTol);
            EXPECT_EQ(c.meet, bTyped);
            if (c.meet) {
                EXPECT_TRUE(typed.x == out.x && typed.y == out.y && typed.z == out.z);
            }
        }
    }
}

TEST(GeomLine, IsOn)
{
    const CGeomLine3d line(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0));
    EXPECT_TRUE(line.isOn(CGeomPoint3d(1e6, 1e6, 0), kTol));  // far along the line
    EXPECT_TRUE(line.isOn(CGeomPoint3d(-5, -5, 0), kTol));
    EXPECT_TRUE(line.isOn(CGeomPoint3d(0, 0, 1e-7), kTol));  // near the start, any direction
    EXPECT_FALSE(line.isOn(CGeomPoint3d(0, 0.001, 0), kTol));
    // A degenerate line holds only its start.
    const CGeomLine3d dot(CGeomPoint3d(1, 1, 1), CGeomPoint3d(1, 1, 1));
    EXPECT_FALSE(dot.isOn(CGeomPoint3d(2, 1, 1), kTol));
    EXPECT_TRUE(dot.isOn(CGeomPoint3d(1, 1, 1), kTol));

    const CGeomLineSeg3d seg(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0));
    EXPECT_TRUE(seg.isOn(CGeomPoint3d(1, 0, 0), kTol));
    EXPECT_TRUE(seg.isOn(CGeomPoint3d(2, 0, 0), kTol));
    EXPECT_FALSE(seg.isOn(CGeomPoint3d(2.01, 0, 0), kTol));
    EXPECT_FALSE(seg.isOn(CGeomPoint3d(-0.01, 0, 0), kTol));

    const CGeomRay3d ray(CGeomPoint3d(0, 0, 0), CGeomVector3d(2, 0, 0));
    EXPECT_TRUE(ray.isOn(CGeomPoint3d(50, 0, 0), kTol));
    EXPECT_FALSE(ray.isOn(CGeomPoint3d(-0.01, 0, 0), kTol));
}

TEST(GeomLine, TheRayDownZAnswersAsTheRayItStandsFor)
{
    // Starts on and off the axes, with a negative zero, far out (where one below z is z itself)
    // and not finite; points along the ray's line above and below the start, within and beyond
    // the tolerance of it, just beside the line, and not finite; tolerances zero, usual, large
    // and not a number. The ray answers as CGeomRay3d(p, -z) for every pair, and a crossing
    // with it is the same to the bit.
    const double fInf = std::numeric_limits<double>::infinity(), fNaN = std::nan("");
    const CGeomPoint3d starts[] = {
        {0, 0, 0},        {3, -2, 5},   {-0.0, -0.0, -0.0}, {1e3, 2e3, 4e16},
        {1e3, 2e3, -7.5}, {fInf, 0, 0}, {0, 0, fNaN},       {1e-300, -1e-300, 1e-300}};
    const double offsets[] = {0.0, 5e-7, -5e-7, 2e-6, -2e-6, 1.0, -1.0, -1e9, 1e9, fInf, -fInf, fNaN};
    const double tols[] = {kTol, 0.0, 1e-3, 10.0, fNaN};
    for (const CGeomPoint3d& a : starts) {
        const CGeomRay3d ray(a, -CGeomVector3d::kZAxis);
        const CGeomRayDownZ down(a);
        EXPECT_TRUE(std::memcmp(&ray.m_ptEnd, &down.m_ptEnd, sizeof(CGeomPoint3d)) == 0);
        for (double tol : tols) {
            for (double dz : offsets) {
                for (double dxy : {0.0, 1e-9, -1e-7}) {
                    const CGeomPoint3d p(a.x + dxy, a.y, a.z + dz);
                    SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << "," << a.z << " dz " << dz
                                                      << " dxy " << dxy << " tol " << tol);
                    EXPECT_EQ(ray.isOn(p, tol), down.isOn(p, tol));
                }
            }
        }
        const CGeomLineSeg3d segs[] = {
            CGeomLineSeg3d(CGeomPoint3d(a.x - 1, a.y, a.z - 3), CGeomPoint3d(a.x + 1, a.y, a.z - 1)),
            CGeomLineSeg3d(CGeomPoint3d(a.x - 1, a.y - 2, a.z + 3), CGeomPoint3d(a.x + 1, a.y + 2, a.z + 1)),
            CGeomLineSeg3d(CGeomPoint3d(a.x, a.y, a.z - 2), CGeomPoint3d(a.x + 1, a.y, a.z - 2))};
        for (const CGeomLineSeg3d& seg : segs) {
            CGeomPoint3d x1, x2;
            const bool b1 = lineCrossing(seg, ray, x1, kTol), b2 = lineCrossing(seg, down, x2, kTol);
            EXPECT_EQ(b1, b2);
            if (b1 && b2) {
                EXPECT_TRUE(std::memcmp(&x1, &x2, sizeof(CGeomPoint3d)) == 0);
            }
        }
    }
}

TEST(GeomLine, ClosestPointAndDistanceThroughTheVirtualTable)
{
    const CGeomPoint3d a(0, 0, 0), b(1, 0, 0);
    const CGeomLineSeg3d seg(a, b);
    const CGeomRay3d ray(a, b);
    const CGeomLine3d line(a, b);
    const CGeomLine3d& segAsLine = seg;
    const CGeomLine3d& rayAsLine = ray;

    expectNear(CGeomPoint3d(4, 0, 0), line.closestPointTo(CGeomPoint3d(4, 4, 0), kTol));
    expectNear(b, segAsLine.closestPointTo(CGeomPoint3d(4, 4, 0), kTol));
    expectNear(a, segAsLine.closestPointTo(CGeomPoint3d(-3, 1, 0), kTol));
    expectNear(CGeomPoint3d(0.5, 0, 0), segAsLine.closestPointTo(CGeomPoint3d(0.5, 7, 0), kTol));
    expectNear(a, rayAsLine.closestPointTo(CGeomPoint3d(-3, 1, 0), kTol));
    expectNear(CGeomPoint3d(9, 0, 0), rayAsLine.closestPointTo(CGeomPoint3d(9, 1, 0), kTol));

    // The foot lies outside the segment: distance to the nearer end.
    EXPECT_NEAR(5.0, segAsLine.distanceTo(CGeomPoint3d(4, 4, 0), kTol), 1e-12);
    EXPECT_NEAR(4.0, line.distanceTo(CGeomPoint3d(4, 4, 0), kTol), 1e-12);
    EXPECT_NEAR(5.0, rayAsLine.distanceTo(CGeomPoint3d(-3, 4, 0), kTol), 1e-12);
}

TEST(GeomLine, SetDirectionLengthAndEquality)
{
    CGeomLineSeg3d s;
    s.set(CGeomPoint3d(1, 1, 1), CGeomVector3d(0, 3, 4));
    expectNear(CGeomPoint3d(1, 4, 5), s.m_ptEnd, 0.0);
    EXPECT_EQ(5.0, s.length());
    expectNear(CGeomPoint3d(0, 0.6, 0.8), CGeomPoint3d::kOrigin + s.direction());
    // Shorter than the tolerance: the direction is left as it is.
    const CGeomLine3d tiny(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1e-7, 0, 0));
    EXPECT_EQ(1e-7, tiny.direction().x);

    const CGeomLineSeg3d ab(CGeomPoint3d(1, 2, 3), CGeomPoint3d(4, 5, 6));
    const CGeomLineSeg3d ba(CGeomPoint3d(4, 5, 6), CGeomPoint3d(1, 2, 3 + 0.5e-6));
    EXPECT_TRUE(ab.isEqualTo(ba, kTol));
    EXPECT_FALSE(ab.isEqualTo(CGeomLineSeg3d(CGeomPoint3d(1, 2, 3), CGeomPoint3d(4, 5, 7)), kTol));

    // Parallel lines 10 apart are colinear: only directions are compared.
    const CGeomLine3d l1(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0));
    const CGeomLine3d l2(CGeomPoint3d(0, 10, 0), CGeomPoint3d(-7, 10, 0));
    EXPECT_TRUE(l1.isColinearTo(l2, kTol));
    EXPECT_FALSE(l1.isColinearTo(CGeomLine3d(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0)), kTol));
}

TEST(GeomLine, TransformAndPlaneCrossing)
{
    CGeomLineSeg3d s(CGeomPoint3d(0, 0, 1), CGeomPoint3d(0, 0, 3));
    CGeomLine3d& asLine = s;
    asLine.transformBy(CGeomMatrix3d::translation(CGeomVector3d(1, 1, -2)));
    expectNear(CGeomPoint3d(1, 1, -1), s.m_ptStart, 0.0);
    expectNear(CGeomPoint3d(1, 1, 1), s.m_ptEnd, 0.0);

    CGeomPoint3d out;
    EXPECT_TRUE(s.intersectWith(CGeomPlane::kXYPlane, out, kTol));
    expectNear(CGeomPoint3d(1, 1, 0), out);
    const CGeomPlane high(CGeomPoint3d(0, 0, 2), CGeomVector3d(0, 0, 1));
    EXPECT_FALSE(s.intersectWith(high, out, kTol));
    EXPECT_TRUE(CGeomLine3d(s).intersectWith(high, out, kTol));
    expectNear(CGeomPoint3d(1, 1, 2), out);
}

TEST(GeomLine, ProjectedIntersectionAlongADirection)
{
    // Skew lines that cross when seen from above.
    const CGeomLineSeg3d low(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0));
    const CGeomLineSeg3d high(CGeomPoint3d(0.5, -1, 5), CGeomPoint3d(0.5, 1, 5));
    CGeomPoint3d o1, o2;
    ASSERT_TRUE(low.projIntersectWith(high, CGeomVector3d(0, 0, 1), o1, o2, kTol));
    expectNear(CGeomPoint3d(0.5, 0, 0), o1);
    expectNear(CGeomPoint3d(0.5, 0, 5), o2);

    // Seen along (1, 1, 0) both project onto parallel lines.
    EXPECT_FALSE(CGeomLine3d(low).projIntersectWith(CGeomLine3d(high), CGeomVector3d(1, 1, 0), o1, o2, kTol));
    // A segment that does not reach the line of sight.
    const CGeomLineSeg3d shortHigh(CGeomPoint3d(0.5, 0.5, 5), CGeomPoint3d(0.5, 1, 5));
    EXPECT_FALSE(low.projIntersectWith(shortHigh, CGeomVector3d(0, 0, 1), o1, o2, kTol));
    EXPECT_TRUE(
        CGeomLine3d(low).projIntersectWith(CGeomLine3d(shortHigh), CGeomVector3d(0, 0, 1), o1, o2, kTol));
    expectNear(CGeomPoint3d(0.5, 0, 5), o2);
}

TEST(GeomLine, SegmentsApartNeverIntersect)
{
    // The box test may only turn away pairs that intersectWith would not join: pairs made to cross,
    // touch at an end, pass within the tolerance, or miss by a little, long and short, near the
    // origin and far from it, in every direction.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto vec = [&]() { return CGeomVector3d(unit(rng), unit(rng), unit(rng)); };
    int nApart = 0, nMet = 0;
    for (int i = 0; i < 20000; ++i) {
        const double fScale = std::pow(10.0, int(i % 7) - 1);      // 0.1 .. 100000 long
        const double fFar = (i % 3 == 0) ? 1e6 : 0.0;              // far from the origin
        const double fGap = std::pow(10.0, -int(i % 9)) * fScale;  // from the scale down to below tol
        const CGeomPoint3d a(fFar + unit(rng) * fScale, unit(rng) * fScale, unit(rng) * fScale);
        const CGeomPoint3d b = a + vec() * fScale;
        // The second segment crosses the first near a point of it, offset by the gap.
        const CGeomPoint3d mid = a + (b - a) * (unit(rng) * 0.6 + 0.5) + vec().normal(kTol) * fGap * (i % 2);
        const CGeomVector3d d = vec() * fScale;
        const CGeomLineSeg3d s1(a, b);
        const CGeomLineSeg3d s2 = (i % 5 == 0) ? CGeomLineSeg3d(b + vec() * kTol * 0.5, mid + d)
                                               : CGeomLineSeg3d(mid - d * unit(rng), mid + d);
        CGeomPoint3d x;
        const bool bMeet = s1.intersectWith(s2, x, kTol);
        const bool bApart = s1.isApartFrom(s2, kTol);
        EXPECT_FALSE(bApart && bMeet) << i;
        EXPECT_EQ(bApart, s2.isApartFrom(s1, kTol)) << i;
        nApart += bApart ? 1 : 0;
        nMet += bMeet ? 1 : 0;
    }
    // A segment along an axis has a flat box, yet a crossing a little off its line still meets it
    // (the tolerance bounds the sine of the angle, not the distance): long segments, small offsets.
    for (double fLength : {10.0, 1000.0, 100000.0}) {
        for (double fOff : {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
            const CGeomLineSeg3d s1(CGeomPoint3d(0, 0, 0), CGeomPoint3d(fLength, 0, 0));
            const CGeomLineSeg3d s2(CGeomPoint3d(fLength / 2, fOff, -1), CGeomPoint3d(fLength / 2, fOff, 1));
            CGeomPoint3d x;
            const bool bMeet = s1.intersectWith(s2, x, kTol);
            EXPECT_FALSE(s1.isApartFrom(s2, kTol) && bMeet) << fLength << " " << fOff;
            nMet += bMeet ? 1 : 0;
        }
    }
    // Both answers occur, so the test above says something.
    EXPECT_GT(nApart, 1000);
    EXPECT_GT(nMet, 1000);

    // Clearly apart; touching ends; not finite.
    const CGeomLineSeg3d s(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0));
    EXPECT_TRUE(s.isApartFrom(CGeomLineSeg3d(CGeomPoint3d(0, 1, 0), CGeomPoint3d(10, 1, 0)), kTol));
    EXPECT_FALSE(s.isApartFrom(CGeomLineSeg3d(CGeomPoint3d(10, 0, 0), CGeomPoint3d(20, 5, 0)), kTol));
    EXPECT_FALSE(
        s.isApartFrom(CGeomLineSeg3d(CGeomPoint3d(10 + 0.5 * kTol, 0, 0), CGeomPoint3d(20, 5, 0)), kTol));
    const double fNaN = std::nan("");
    EXPECT_FALSE(s.isApartFrom(CGeomLineSeg3d(CGeomPoint3d(fNaN, 5, 0), CGeomPoint3d(20, 5, 0)), kTol));
}
