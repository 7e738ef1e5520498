// Host curves: line, circle, arc and polyline; and the 2D solid.
#include <array>
#include <cmath>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/entities.h"
#include "host/services.h"

using zhost::angle0;
using zhost::finite;
using zhost::kPi;
using zhost::ocsToWorld;
using zhost::Piece;
using zhost::usableNormal;
using zhost::worldToOcs;

namespace {

// The order of the list becomes the grip's index, which a grip edit later hands back:
// AcDbLine::subMoveGripPointsAt counts on start, middle, end being 0, 1, 2.
void appendGrips(AcGePoint3dArray& pts, std::initializer_list<AcGePoint3d> list)
{
    for (const AcGePoint3d& p : list) pts.append(p);
}

// How far from their vertex the edges of two wide segments may meet: past it (segments that nearly
// turn back) each ends square instead.
const double kMitreLimit = 10.0;

// A straight piece's edge on one side (+1 left of it about the normal, -1 right), from its start to
// its end, at the half widths it has there.
struct Edge
{
    AcGePoint3d from, to;
};
Edge edgeOf(const Piece& p, const std::pair<double, double>& half, const AcGeVector3d& normal, double side)
{
    // The normal crossed with the piece's direction points left. With normal Z, a piece from (0,0)
    // to (10,0) and half widths 1 and 2, side +1 gives the edge (0,1) to (10,2) and side -1 gives
    // (0,-1) to (10,-2). A piece of length 0 has no direction, so drawBands leaves those out.
    const AcGeVector3d left = normal.crossProduct(p.b - p.a).normal() * side;
    return {p.a + left * half.first, p.b + left * half.second};
}

// Appends p unless it is the last point already.
void appendPoint(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p)
{
    if (pts.empty() || !pts.back().isEqualTo(p, AcGeTol())) pts.push_back(p);
}

// Where the edge of one straight piece meets the next's about their vertex: the two lines' crossing,
// where they cross near enough to mitre; else the first edge's end and the second's start.
void appendJoint(std::vector<AcGePoint3d>& pts, const Edge& in, const Edge& out, const AcGePoint3d& vertex,
                 const AcGeVector3d& normal, double limit)
{
    const AcGeVector3d d1 = in.to - in.from, d2 = out.to - out.from;
    // Twice the signed area the two directions span, seen along the normal; it is 0 for parallel
    // edges, which have no single crossing.
    const double den = d1.crossProduct(d2).dotProduct(normal);
    // Scaled by both lengths, the test is on the sine of the angle between the edges, so it means
    // the same for tiny and for huge pieces. It also keeps the division below away from 0.
    if (std::fabs(den) > 1e-9 * d1.length() * d2.length()) {
        // Solves for the crossing along the first edge. Half width 1, turning left at (10,0): the
        // edges run (0,1) to (10,1) and (9,0) to (9,10), den is 100, the numerator 90, so the
        // crossing lies 0.9 along, at (9,1).
        const AcGePoint3d x = in.from + d1 * ((out.from - in.from).crossProduct(d2).dotProduct(normal) / den);
        if (x.distanceTo(vertex) <= limit) {
            appendPoint(pts, x);
            return;
        }
    }
    // Both ends go in, so the outline has a straight cut between them. Where the edges are
    // parallel and already touch, the two points are one and appendPoint keeps a single copy.
    appendPoint(pts, in.to);
    appendPoint(pts, out.from);
}

// The outline of a run of straight pieces (one after another, none of length 0), on both sides: one
// side forward, the other back. A run that closes on itself (cyclic) gives both its loops, the
// second the other way round, so that what lies inside the inner one stays empty.
std::vector<AcGePoint3d> runOutline(const std::vector<const Piece*>& run,
                                    const std::vector<std::pair<double, double>>& half,
                                    const AcGeVector3d& normal, bool cyclic)
{
    std::vector<AcGePoint3d> sides[2];
    const size_t n = run.size();
    for (int k = 0; k < 2; ++k) {
        std::vector<AcGePoint3d>& pts = sides[k];
        const double side = k == 0 ? 1.0 : -1.0;
        // An open run has no joint at its first vertex, so its square end comes from the first
        // edge itself; the matching far end is added after the loop.
        if (!cyclic) appendPoint(pts, edgeOf(*run[0], half[0], normal, side).from);
        // A cyclic run starts at piece 0, whose joint is with the last piece; an open one starts
        // at piece 1, the first that has a piece before it.
        for (size_t i = cyclic ? 0 : 1; i < n; ++i) {
            // Adding n before taking 1 away keeps the unsigned index from wrapping below 0: with n
            // = 4, piece 0 gets 3.
            const size_t before = (i + n - 1) % n;
            // The wider of the two half widths at the vertex sets the limit. At half width 1 on
            // both pieces a right-angled corner reaches 1.41 from the vertex, well within 10; with
            // equal widths only an inside angle under about 11.5 degrees goes past it.
            const double limit = kMitreLimit * std::max(half[before].second, half[i].first);
            appendJoint(pts, edgeOf(*run[before], half[before], normal, side),
                        edgeOf(*run[i], half[i], normal, side), run[i]->a, normal, limit);
        }
        if (!cyclic) appendPoint(pts, edgeOf(*run[n - 1], half[n - 1], normal, side).to);
    }
    std::vector<AcGePoint3d> outline = sides[0];
    if (cyclic) {
        // Closes the first loop, then steps across to the second, which the reversed insert below
        // walks from its last point back to its first. The polygon's own closing edge goes back
        // over the same step, so the bridge between the loops encloses no area. A square ring
        // gives 4 + 2 + 4 = 10 points.
        outline.push_back(sides[0].front());
        outline.push_back(sides[1].front());
    }
    outline.insert(outline.end(), sides[1].rbegin(), sides[1].rend());
    // Where the run starts at width 0 both sides begin at the same point, which would otherwise
    // stand at the front and the back of the outline.
    if (!cyclic && outline.size() > 1 && outline.back().isEqualTo(outline.front(), AcGeTol()))
        outline.pop_back();
    return outline;
}

// The outline of an arc's band: its outer side forward, its inner side back, the half width going
// from the start's to the end's along the sweep, in the chords the pictures draw the arc with.
std::vector<AcGePoint3d> arcOutline(const Piece& p, const std::pair<double, double>& half)
{
    // The number of chords sets the points: 4 chords give 5 on the outer side and 5 on the inner,
    // 10 in all.
    const int chords = zhost::chordsOf(p.sweep);
    std::vector<AcGePoint3d> outer, inner;
    for (int i = 0; i <= chords; ++i) {
        // The half width changes evenly with the angle: from 1 to 3, it is 2 halfway round.
        const double t = double(i) / chords, h = half.first + (half.second - half.first) * t;
        // The unit vector from the centre to the arc at this angle; p.at takes the angle measured
        // from the arc's start. The division needs a radius other than 0.
        const AcGeVector3d radial = (p.at(p.sweep * t) - p.c) / p.r;
        outer.push_back(p.c + radial * (p.r + h));
        // A band wider than the arc's radius would put its inner side beyond the centre and turn
        // it inside out; it stops at the centre instead, which makes a sector.
        inner.push_back(p.c + radial * std::max(p.r - h, 0.0));
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return outer;
}

// Draws a wide polyline's pieces as filled bands of their half widths (from each piece's start to
// its end): each run of straight pieces as one outline, mitred where two meet (round the whole of a
// closed polyline of straight pieces alone), each arc on its own. False, drawing nothing, where an
// outline leaves the numbers a picture can hold.
bool drawBands(AcGiWorldDraw* pWd, const std::vector<Piece>& pieces,
               const std::vector<std::pair<double, double>>& halfWidths, const AcGeVector3d& normal,
               bool closed)
{
    // A closed polyline is walked from an arc, where it has one, so that no run goes round its end.
    const size_t n = pieces.size();
    // With pieces line, line, arc, line in a closed polyline, first becomes 2 and the walk goes 2,
    // 3, 0, 1. Pieces 3, 0 and 1 then form one run, and the vertex where the polyline closes is
    // mitred like the others.
    size_t first = 0;
    while (closed && first < n && !pieces[first].arc) ++first;
    // Reaching n means a closed polyline without an arc: the single run goes all the way round and
    // has no ends.
    const bool cyclic = closed && first == n;
    if (first == n) first = 0;
    std::vector<std::vector<AcGePoint3d>> outlines;
    // Points into pieces, which stays unchanged for the whole call, so the addresses hold until
    // the outlines are made.
    std::vector<const Piece*> run;
    std::vector<std::pair<double, double>> runHalf;
    // Turns the run gathered so far into an outline and empties both lists together, since
    // runOutline reads the half widths by the same index as the pieces. An empty run, as between
    // two arcs, adds nothing.
    auto endRun = [&](bool cyclicRun) {
        if (!run.empty()) outlines.push_back(runOutline(run, runHalf, normal, cyclicRun));
        run.clear();
        runHalf.clear();
    };
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (first + k) % n;
        const Piece& p = pieces[i];
        if (p.arc) {
            // An arc ends the run before it; as more pieces may follow, that run is always an open
            // one.
            endRun(false);
            outlines.push_back(arcOutline(p, halfWidths[i]));
        } else if (!p.a.isEqualTo(p.b)) {
            // A piece whose ends coincide has no direction for edgeOf and is passed over without
            // ending the run, so its neighbours are still mitred with each other.
            run.push_back(&p);
            runHalf.push_back(halfWidths[i]);
        }
    }
    // Closes the last run. One lone piece cannot be joined to itself, so it is drawn with two
    // square ends even when the polyline is closed.
    endRun(cyclic && run.size() > 1);
    // All outlines are checked before the first is drawn, so that a false return leaves nothing
    // half drawn and the caller can draw plain lines instead.
    for (const std::vector<AcGePoint3d>& outline : outlines)
        for (const AcGePoint3d& p : outline)
            if (!finite(p)) return false;
    AcGiSubEntityTraits& t = pWd->subEntityTraits();
    // The traits are shared with whatever is drawn next, so the fill type found here is put back
    // after the polygons.
    const AcGiFillType old = t.fillType();
    t.setFillType(kAcGiFillAlways);
    for (std::vector<AcGePoint3d>& outline : outlines)
        if (outline.size() > 1) pWd->geometry().polygon(Adesk::UInt32(outline.size()), outline.data());
    t.setFillType(old);
    return true;
}

}  // namespace

// --- curve ------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbCurve)
ZHOST_VIEWPORT_AS_WORLD(AcDbCurve)
AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;
Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const
{
    param = 0.0;
    return Acad::eOk;
}
// A curve that does not define its own end has none: the error passes through getEndPoint, which
// then never asks for a point. The start, by contrast, defaults to parameter 0.
Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const
{
    param = 0.0;
    return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const
{
    return Acad::eNotApplicable;
}
// Goes through the parameter functions, so a derived curve that defines getStartParam and
// getPointAtParam gets its start point from here. A failure of either is returned as it is.
Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const
{
    double t = 0;
    Acad::ErrorStatus es = getStartParam(t);
    return es == Acad::eOk ? getPointAtParam(t, point) : es;
}
Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const
{
    double t = 0;
    Acad::ErrorStatus es = getEndParam(t);
    return es == Acad::eOk ? getPointAtParam(t, point) : es;
}
// Works on the curve's pieces alone, so one routine serves straight and curved geometry. The
// answer is eOk whether or not a snap point was found; the caller has to look at snapPoints.
Acad::ErrorStatus AcDbCurve::subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker, const AcGePoint3d& pick,
                                               const AcGePoint3d& last, const AcGeMatrix3d& view,
                                               AcGePoint3dArray& snapPoints, AcDbIntArray&) const
{
    assertReadEnabled();
    std::vector<Piece> pieces;
    zhost::piecesOf(this, pieces);
    zhost::snapPieces(pieces, mode, pick, last, view, snapPoints);
    return Acad::eOk;
}
// Gathers the box from the curve's pieces: both ends of a straight one, sampled points of an arc.
// AcDbCircle has an exact formula of its own.
Acad::ErrorStatus AcDbCurve::subGetGeomExtents(AcDbExtents& extents) const
{
    std::vector<Piece> pieces;
    zhost::piecesOf(this, pieces);
    AcDbExtents e;
    for (const Piece& p : pieces) {
        if (!p.arc) {
            e.addPoint(p.a);
            e.addPoint(p.b);
            continue;
        }
        // One step per degree or finer, and at least 4: a sweep of 90 degrees takes about 90
        // steps, one of 2 degrees takes 4. Between two samples a degree apart the arc bulges out
        // by less than 0.00004 of its radius, which is how far the box may fall short.
        int n = std::max(4, int(std::ceil(p.sweep / (kPi / 180))));
        for (int i = 0; i <= n; ++i) e.addPoint(p.at(p.sweep * i / n));
    }
    // A curve without pieces has no box; the caller's extents are then left as they were.
    if (e.isEmpty()) return Acad::eNotApplicable;
    extents = e;
    return Acad::eOk;
}

// --- line -------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbLine)
ZHOST_DEFINE_FILING(AcDbLine, AcDbCurve)
AcDbLine::AcDbLine() : mNormal(AcGeVector3d::kZAxis) {}
AcDbLine::AcDbLine(const AcGePoint3d& s, const AcGePoint3d& e)
    : mStart(s), mEnd(e), mNormal(AcGeVector3d::kZAxis)
{}
AcDbLine::~AcDbLine() = default;
bool AcDbLine::fileFields(ZHostFields& f)
{
    return f.finitePoint(10, mStart) && f.finitePoint(11, mEnd) && f.normalOr(210, mNormal);
}
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p)
{
    return zhost::assign(this, mStart, p, finite(p));
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p)
{
    return zhost::assign(this, mEnd, p, finite(p));
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n)
{
    return zhost::assign(this, mNormal, n.normal(), usableNormal(n));
}
// A line's parameter is the distance from its start, so it runs from 0 to the length, not to 1.
Acad::ErrorStatus AcDbLine::getEndParam(double& param) const
{
    param = mStart.distanceTo(mEnd);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getPointAtParam(double t, AcGePoint3d& point) const
{
    double len = mStart.distanceTo(mEnd);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. The
    // small margin lets in an end parameter that rounding has pushed slightly over.
    if (!(t >= -1e-10 && t <= len + 1e-10)) return Acad::eInvalidInput;
    // On a line of length 10, parameter 2.5 gives the point a quarter of the way along. A line of
    // length 0 would divide by 0 and gives its start.
    point = len > 0 ? mStart + (mEnd - mStart) * (t / len) : mStart;
    return Acad::eOk;
}
Adesk::Boolean AcDbLine::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGePoint3d pts[2] = {mStart, mEnd};
    pWd->geometry().polyline(2, pts);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mStart.transformBy(m);
    mEnd.transformBy(m);
    AcGeVector3d n = (m * mNormal);
    // A matrix that flattens the normal to nothing leaves the old one in place, so that mNormal
    // stays a unit vector.
    if (!n.isZeroLength()) mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    appendGrips(pts, {mStart, mStart + (mEnd - mStart) * 0.5, mEnd});
    return Acad::eOk;
}
// Indices are those of subGetGripPoints: the ends move alone, and the middle grip carries the
// whole line with it. Other indices change nothing.
Acad::ErrorStatus AcDbLine::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0) mStart += offset;
        if (indices[i] == 2) mEnd += offset;
        if (indices[i] == 1) mStart += offset, mEnd += offset;
    }
    return Acad::eOk;
}

// --- circle and arc -----------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbCircle)
ZHOST_DEFINE_FILING(AcDbCircle, AcDbCurve)
AcDbCircle::AcDbCircle() : mNormal(AcGeVector3d::kZAxis), mRadius(0.0) {}
// The centre comes in world coordinates but is kept in the normal's own frame, so mNormal has to
// be settled before the body converts it. An unusable normal becomes Z; a negative or NaN radius
// fails the comparison and becomes 0.
AcDbCircle::AcDbCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r)
    : mNormal(usableNormal(n) ? n.normal() : AcGeVector3d::kZAxis), mRadius(r >= 0.0 ? r : 0.0)
{
    mCenter = worldToOcs(c, mNormal);
}
AcDbCircle::~AcDbCircle() = default;
bool AcDbCircle::fileFields(ZHostFields& f)
{
    return f.finitePoint(10, mCenter) && f.finite(40, mRadius) && mRadius >= 0.0 && f.normalOr(210, mNormal);
}
AcGePoint3d AcDbCircle::center() const
{
    return ocsToWorld(mCenter, mNormal);
}
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p)
{
    return zhost::assign(this, mCenter, worldToOcs(p, mNormal), finite(p));
}
Acad::ErrorStatus AcDbCircle::setRadius(double r)
{
    return zhost::assign(this, mRadius, r, (r >= 0.0) && std::isfinite(r));
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n)
{
    // Read before the normal changes: mCenter only has a meaning together with mNormal. Converting
    // the same world point back under the new normal turns the circle about its centre instead of
    // swinging it round the world's origin.
    const AcGePoint3d c = center();
    const Acad::ErrorStatus es = zhost::assign(this, mNormal, n.normal(), usableNormal(n));
    if (es == Acad::eOk) mCenter = worldToOcs(c, mNormal);
    return es;
}
Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const
{
    param = 2 * kPi;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getPointAtParam(double t, AcGePoint3d& point) const
{
    // Any finite angle is good, as a circle repeats itself; 2.5 turns gives the same point as half
    // a turn.
    if (!std::isfinite(t)) return Acad::eInvalidInput;
    AcGeVector3d v = zhost::ocsX(mNormal);
    v.rotateBy(t, mNormal);
    point = center() + v * mRadius;
    return Acad::eOk;
}
Adesk::Boolean AcDbCircle::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (pWd) pWd->geometry().circle(center(), mRadius, mNormal);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d x = m * zhost::ocsX(mNormal);
    // The images of the plane's two axes show whether the result is still a circle. The test comes
    // before anything is written, so a refused matrix leaves the circle untouched.
    if (!zhost::keepsCircles(x, m * zhost::ocsY(mNormal))) return Acad::eNotApplicable;
    assertWriteEnabled();
    // The centre goes to world coordinates and through the matrix while mNormal is still the old
    // one; only then may the normal change and the centre be stored in the new frame.
    const AcGePoint3d c = m * center();
    AcGeVector3d n = m * mNormal;
    if (!n.isZeroLength()) mNormal = n.normal();
    mCenter = worldToOcs(c, mNormal);
    // The length of the transformed axis is the scale within the plane: a matrix that doubles
    // sizes gives 2, and a radius of 5 becomes 10.
    mRadius *= x.length();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subGetGeomExtents(AcDbExtents& e) const
{
    // The circle's box in world coordinates: per axis, r * sqrt(1 - n_i^2).
    AcGeVector3d d;
    for (unsigned i = 0; i < 3; ++i) {
        double s = 1.0 - mNormal[i] * mNormal[i];
        // Rounding can make a component's square slightly more than 1, hence the guard before the
        // root. For normal Z the half sizes are r, r and 0: a flat box.
        d[i] = mRadius * std::sqrt(s > 0.0 ? s : 0.0);
    }
    const AcGePoint3d c = center();
    e = AcDbExtents(c - d, c + d);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    AcGeVector3d x = zhost::ocsX(mNormal) * mRadius, y = zhost::ocsY(mNormal) * mRadius;
    const AcGePoint3d c = center();
    // The centre first, then the four quarter points in the order of the plane's axes: +x, +y, -x,
    // -y.
    appendGrips(pts, {c, c + x, c + y, c - x, c - y});
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbArc)
ZHOST_DEFINE_FILING_SECTIONS(AcDbArc, AcDbCurve)
AcDbArc::AcDbArc() : mNormal(AcGeVector3d::kZAxis), mRadius(0.0), mStart(0.0), mEnd(0.0) {}
// As for the circle, the centre is converted only once the normal is known. An angle that is not
// finite becomes 0 here, where setStartAngle and setEndAngle would refuse it.
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double s, double e)
    : mNormal(usableNormal(n) ? n.normal() : AcGeVector3d::kZAxis),
      mRadius(r >= 0.0 ? r : 0.0),
      mStart(std::isfinite(s) ? s : 0.0),
      mEnd(std::isfinite(e) ? e : 0.0)
{
    mCenter = worldToOcs(c, mNormal);
}
AcDbArc::~AcDbArc() = default;
bool AcDbArc::fileFields(ZHostFields& f)
{
    // DXF gives an arc the circle's section and then its own, with the angles in degrees.
    const bool standard = f.standard();
    // The chain runs in the order of the fields, and the first failure stops it. The standard form
    // goes circle section, 10, 40, 210, arc section, 50, 51; otherwise a single arc section opens
    // the record and the second subclass call is skipped.
    return (standard ? f.subclass(L"AcDbCircle") : f.subclass(L"AcDbArc")) && f.finitePoint(10, mCenter) &&
           f.finite(40, mRadius) && mRadius >= 0.0 && f.normalOr(210, mNormal) &&
           (!standard || f.subclass(L"AcDbArc")) && f.angle(50, mStart) && f.angle(51, mEnd);
}
AcGePoint3d AcDbArc::center() const
{
    return ocsToWorld(mCenter, mNormal);
}
Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p)
{
    return zhost::assign(this, mCenter, worldToOcs(p, mNormal), finite(p));
}
Acad::ErrorStatus AcDbArc::setRadius(double r)
{
    return zhost::assign(this, mRadius, r, (r >= 0.0) && std::isfinite(r));
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n)
{
    // The world centre must be taken under the old normal, then stored again under the new one.
    // The two angles are left alone, and so are measured from the new plane's x axis.
    const AcGePoint3d c = center();
    const Acad::ErrorStatus es = zhost::assign(this, mNormal, n.normal(), usableNormal(n));
    if (es == Acad::eOk) mCenter = worldToOcs(c, mNormal);
    return es;
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a)
{
    return zhost::assign(this, mStart, a, std::isfinite(a));
}
Acad::ErrorStatus AcDbArc::setEndAngle(double a)
{
    return zhost::assign(this, mEnd, a, std::isfinite(a));
}
Acad::ErrorStatus AcDbArc::getStartParam(double& param) const
{
    param = mStart;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getEndParam(double& param) const
{
    // The end is unrolled to lie past the start: from 350 to 10 degrees the sweep is 20 and the
    // end parameter 370. Equal angles would give a sweep of 0 and stand for the full turn.
    double sweep = angle0(mEnd - mStart);
    param = mStart + (sweep > 0 ? sweep : 2 * kPi);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getPointAtParam(double t, AcGePoint3d& point) const
{
    double end = 0;
    getEndParam(end);
    // The range is that of the unrolled end, so an arc from 350 to 10 degrees takes 370 but not
    // 10.
    if (!(t >= mStart - 1e-10 && t <= end + 1e-10)) return Acad::eInvalidInput;
    AcGeVector3d v = zhost::ocsX(mNormal);
    v.rotateBy(t, mNormal);
    point = center() + v * mRadius;
    return Acad::eOk;
}
Adesk::Boolean AcDbArc::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGeVector3d s = zhost::ocsX(mNormal);
    s.rotateBy(mStart, mNormal);
    // Uses the same rule as getEndParam, equal angles meaning a full turn; the two have to agree,
    // or the picture and the parameters would part.
    double sweep = angle0(mEnd - mStart);
    pWd->geometry().circularArc(center(), mRadius, mNormal, s, sweep > 0 ? sweep : 2 * kPi);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d x = m * zhost::ocsX(mNormal);
    if (!zhost::keepsCircles(x, m * zhost::ocsY(mNormal))) return Acad::eNotApplicable;
    assertWriteEnabled();
    AcGeVector3d n;
    // A mirror turns the normal over (angleAfter), so that the arc runs from the image of its start.
    const double s = zhost::angleAfter(mStart, mNormal, m, n), e = zhost::angleAfter(mEnd, mNormal, m, n);
    // Angles and centre are all worked out against the old mNormal first; assigning it sooner
    // would make center() read the stored point in the wrong frame.
    const AcGePoint3d c = m * center();
    mNormal = n;
    mCenter = worldToOcs(c, mNormal);
    mStart = s;
    mEnd = e;
    mRadius *= x.length();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    double end = 0;
    getEndParam(end);
    AcGePoint3d a, m, b;
    getPointAtParam(mStart, a);
    // The unrolled end makes the average fall on the arc: 350 and 370 degrees give 360, where the
    // stored angles 350 and 10 would give 180, on the far side of the circle.
    getPointAtParam((mStart + end) / 2, m);
    getPointAtParam(end, b);
    appendGrips(pts, {a, m, b, center()});
    return Acad::eOk;
}

// --- polyline -------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbPolyline)
ZHOST_DEFINE_FILING(AcDbPolyline, AcDbCurve)
AcDbPolyline::AcDbPolyline()
    : mClosed(false),
      mOtherFlags(0),
      mConstantWidth(0.0),
      mWidthUnread(false),
      mElevation(0.0),
      mNormal(AcGeVector3d::kZAxis)
{}
// The number only reserves room; the polyline still starts with no vertices. A count of 4096 or
// more reserves nothing, so a wild number cannot claim a large block of memory.
AcDbPolyline::AcDbPolyline(unsigned int numVerts) : AcDbPolyline()
{
    if (numVerts < 4096) mVerts.reserve(numVerts);
}
AcDbPolyline::~AcDbPolyline() = default;
bool AcDbPolyline::fileFields(ZHostFields& f)
{
    // Closed is the first bit; the others (128, the linetype generated along the whole polyline, which
    // QGIS sets on every one) are kept as read.
    Adesk::Int16 flags = Adesk::Int16((mClosed ? 1 : 0) | mOtherFlags);
    // DXF gives the constant width beside the flags; the binary form after the vertices.
    bool ok = f.int16(70, flags) && (!f.dxf() || f.realOr(43, mConstantWidth, 0.0)) &&
              f.realOr(38, mElevation, 0.0) && f.normalOr(210, mNormal);
    if (!ok) return false;
    // The bits are split again after the call, which matters when reading: flags of 129 give a
    // closed polyline with 128 kept among the others.
    mClosed = (flags & 1) != 0;
    mOtherFlags = Adesk::Int16(flags & ~1);
    // Reading replaces the vertices; without this the ones read would be added after those already
    // there.
    if (f.reading()) mVerts.clear();
    // Runs once per vertex for reading and writing alike: writing starts from a copy of the
    // vertex, reading from an empty one that is then appended. A missing bulge or width reads as
    // 0, but the point is required.
    ok = f.list(90, int(mVerts.size()), [&](int i) {
        Vertex v = f.reading() ? Vertex{AcGePoint2d(), 0.0, 0.0, 0.0} : mVerts[size_t(i)];
        if (!f.point2d(10, v.pt) || !f.realOr(42, v.bulge, 0.0) || !f.realOr(40, v.startWidth, 0.0) ||
            !f.realOr(41, v.endWidth, 0.0))
            return false;
        if (f.reading()) mVerts.push_back(v);
        return std::isfinite(v.pt.x) && std::isfinite(v.pt.y);
    });
    if (f.reading()) mWidthUnread = false;
    // DXF has already had its constant width next to the flags; what follows is for the binary
    // form only.
    if (!ok || f.dxf()) return ok;
    // A record filed before the binary form kept the constant width has none (but among the items it
    // kept of its DXF file, which the drawing's read gives it).
    if (f.reading() && !f.more()) {
        mConstantWidth = 0.0;
        mWidthUnread = true;
        return true;
    }
    return f.finite(43, mConstantWidth);
}
// An index equal to the number of vertices appends. A point or bulge that is not finite is refused
// with the same status as a bad index, while a negative or non-finite width is simply taken as 0.
Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge,
                                            double startWidth, double endWidth)
{
    if (index > mVerts.size() || !std::isfinite(pt.x) || !std::isfinite(pt.y) || !std::isfinite(bulge))
        return Acad::eInvalidIndex;
    assertWriteEnabled();
    Vertex v{pt, bulge, startWidth >= 0 && std::isfinite(startWidth) ? startWidth : 0.0,
             endWidth >= 0 && std::isfinite(endWidth) ? endWidth : 0.0};
    mVerts.insert(mVerts.begin() + long(index), v);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index)
{
    if (index >= mVerts.size()) return Acad::eInvalidIndex;
    assertWriteEnabled();
    mVerts.erase(mVerts.begin() + long(index));
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const
{
    if (index >= mVerts.size()) return Acad::eInvalidIndex;
    pt = mVerts[index].pt;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const
{
    if (index >= mVerts.size()) return Acad::eInvalidIndex;
    // The vertex sits at height 0 in the plane's frame, since planeTransform already carries the
    // elevation in its origin. The 2D overload gives the plane's own coordinates instead.
    pt = planeTransform() * AcGePoint3d(mVerts[index].pt.x, mVerts[index].pt.y, 0.0);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const
{
    if (index >= mVerts.size()) return Acad::eInvalidIndex;
    bulge = mVerts[index].bulge;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    if (index >= mVerts.size() || !std::isfinite(bulge)) return Acad::eInvalidIndex;
    assertWriteEnabled();
    mVerts[index].bulge = bulge;
    return Acad::eOk;
}
void AcDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    mClosed = closed;
}
void AcDbPolyline::setElevation(double elevation)
{
    // With no status to return, a value that is not finite is dropped and the elevation stays as
    // it was.
    if (!std::isfinite(elevation)) return;
    assertWriteEnabled();
    mElevation = elevation;
}
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& n)
{
    // Unlike the circle, the vertices keep their plane coordinates and the elevation its value, so
    // the whole polyline turns in the world with its plane.
    return zhost::assign(this, mNormal, n.normal(), usableNormal(n));
}
// Takes plane coordinates to world ones, its origin being mElevation along the normal from the
// world's origin. With normal Z and elevation 5, vertex (2,3) lies at (2,3,5). It reads mNormal
// and mElevation at the time of the call, so the order of changes around it matters.
AcGeMatrix3d AcDbPolyline::planeTransform() const
{
    AcGeMatrix3d m;
    m.setCoordSystem(AcGePoint3d::kOrigin + mNormal * mElevation, zhost::ocsX(mNormal), zhost::ocsY(mNormal),
                     mNormal);
    return m;
}
Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const
{
    size_t n = mVerts.size();
    // One unit per segment: four vertices end at 4 when closed, at 3 when open. The inner test
    // keeps an empty polyline from wrapping below 0.
    param = double(mClosed ? n : (n ? n - 1 : 0));
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAtParam(double t, AcGePoint3d& point) const
{
    double end = 0;
    getEndParam(end);
    if (mVerts.empty() || !(t >= -1e-10 && t <= end + 1e-10)) return Acad::eInvalidInput;
    std::vector<Piece> pieces;
    zhost::piecesOf(this, pieces);
    // A lone vertex makes no piece but still has a point to give.
    if (pieces.empty()) return getPointAt(0, point);
    // The whole part picks the segment and the rest the place on it: 2.25 is a quarter of the way
    // along piece 2. At the very end of an open polyline of four vertices, 3 would pick a piece
    // that is not there, so k is held at 2 and f comes out as 1.
    size_t k = std::min(pieces.size() - 1, size_t(std::max(0.0, std::floor(t))));
    double f = std::min(1.0, std::max(0.0, t - double(k)));
    const Piece& p = pieces[k];
    // On an arc the fraction is of the sweep, on a straight piece of the length.
    point = p.arc ? p.at(p.sweep * f) : p.a + (p.b - p.a) * f;
    return Acad::eOk;
}
Adesk::Boolean AcDbPolyline::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    std::vector<Piece> pieces;
    zhost::piecesOf(this, pieces);
    // A constant width stands for every vertex's own, as the host and other readers take it.
    std::vector<std::pair<double, double>> halfWidths;
    bool wide = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Relies on piece i starting at vertex i, so a change to how piecesOf skips or orders
        // pieces would put widths on the wrong segments.
        const Vertex& v = mVerts[i];
        const double s = mConstantWidth != 0.0 ? mConstantWidth : v.startWidth,
                     e = mConstantWidth != 0.0 ? mConstantWidth : v.endWidth;
        halfWidths.emplace_back(std::max(s, 0.0) / 2, std::max(e, 0.0) / 2);
        wide = wide || s > 0.0 || e > 0.0;
    }
    // If the bands cannot be drawn, nothing has been sent yet and the drawing goes on below as
    // plain lines without width.
    if (wide && drawBands(pWd, pieces, halfWidths, mNormal, mClosed)) return Adesk::kTrue;
    // Straight runs as one polyline each, arcs on their own, the linetype's pattern running on from
    // one to the next across every vertex (a closed one's last included), bit 128 or not, as ezdxf
    // draws a polyline.
    const zhost::LinetypeRun pattern(pWd);
    std::vector<AcGePoint3d> run;
    auto flush = [&]() {
        // The run is cleared even when it is too short to draw, so that the next one never starts
        // from old points.
        if (run.size() > 1) pWd->geometry().polyline(Adesk::UInt32(run.size()), run.data());
        run.clear();
    };
    for (const Piece& p : pieces) {
        if (p.arc) {
            flush();
            pWd->geometry().circularArc(p.c, p.r, p.n, p.ref, p.sweep);
            continue;
        }
        // Only the first piece of a run gives its start; for the others it is the end of the piece
        // before.
        if (run.empty()) run.push_back(p.a);
        run.push_back(p.b);
    }
    flush();
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    // Vertices move in 3D; the plane follows the transformed normal.
    AcGeMatrix3d old = planeTransform();
    AcGeVector3d n = m * mNormal;
    if (n.isZeroLength()) return Acad::eInvalidInput;
    n.normalize();
    bool mirror = m.det() < 0.0;
    if (mirror) n.negate();
    std::vector<AcGePoint3d> world;
    // Each vertex goes to the world through the old plane, taken before the normal or the
    // elevation changes, and then through the matrix.
    for (const Vertex& v : mVerts) world.push_back(m * (old * AcGePoint3d(v.pt.x, v.pt.y, 0.0)));
    mNormal = n;
    // The plane's height along its new normal, which one point on it is enough to find: moving a
    // flat polyline up by 5 turns elevation 0 into 5. Without vertices the old plane's origin
    // serves as that point.
    mElevation = world.empty() ? (m * (old * AcGePoint3d::kOrigin)).asVector().dotProduct(n)
                               : world[0].asVector().dotProduct(n);
    // Must follow both assignments above, as planeTransform reads the new normal and elevation;
    // its inverse brings the world points back to plane coordinates.
    AcGeMatrix3d inv = planeTransform().inverse();
    const double s = m.scale();
    for (size_t i = 0; i < mVerts.size(); ++i) {
        AcGePoint3d p = inv * world[i];
        mVerts[i].pt.set(p.x, p.y);
        if (mirror) mVerts[i].bulge = -mVerts[i].bulge;
        // Widths are lengths and grow with the drawing, the constant one below included, so that
        // either way of giving the width keeps its proportion.
        mVerts[i].startWidth *= s;
        mVerts[i].endWidth *= s;
    }
    mConstantWidth *= s;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    for (unsigned i = 0; i < numVerts(); ++i) {
        AcGePoint3d p;
        getPointAt(i, p);
        pts.append(p);
    }
    return Acad::eOk;
}
// Makes a separate line or arc for each piece, appended to whatever the set holds already. They
// are created with new and passed out as bare pointers, so the caller has to add them to a drawing
// or delete them. Widths are not carried over.
Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& set) const
{
    std::vector<Piece> pieces;
    zhost::piecesOf(this, pieces);
    for (const Piece& p : pieces) {
        AcDbEntity* e = nullptr;
        if (p.arc) {
            AcGeVector3d x = zhost::ocsX(p.n), y = zhost::ocsY(p.n);
            // An AcDbArc wants its start as an angle from its plane's x axis, while a piece holds
            // a direction. A start direction along y gives a quarter turn, and with a sweep of
            // half a turn the arc ends at three quarters.
            double s = std::atan2(p.ref.dotProduct(y), p.ref.dotProduct(x));
            e = new AcDbArc(p.c, p.n, p.r, s, s + p.sweep);
        } else {
            e = new AcDbLine(p.a, p.b);
        }
        e->setPropertiesFrom(this);
        set.append(e);
    }
    return Acad::eOk;
}

// --- 2D solid -----------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbSolid)
ZHOST_VIEWPORT_AS_WORLD(AcDbSolid)
ZHOST_DEFINE_FILING_SECTIONS(AcDbSolid, AcDbEntity)
AcDbSolid::AcDbSolid() : mNormal(AcGeVector3d::kZAxis) {}
AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3)
    : mPts{p0, p1, p2, p3}, mNormal(AcGeVector3d::kZAxis)  // the world's frame: its points as given
{}
// A triangle is kept as four corners with the last one repeated, which is what subWorldDraw looks
// for.
AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2)
    : AcDbSolid(p0, p1, p2, p2)
{}
AcDbSolid::~AcDbSolid() = default;
bool AcDbSolid::fileFields(ZHostFields& f)
{
    // DXF gives a solid the trace's section; the stand-in wrote a section of the solid's own before,
    // which goes back as the trace's.
    const bool own = f.dxf() && f.reading() && !f.hasSection(L"AcDbTrace");
    if (!f.subclass(own ? L"AcDbSolid" : L"AcDbTrace")) return false;
    if (own) f.keepAs(L"AcDbTrace");
    return f.finitePoint(10, mPts[0]) && f.finitePoint(11, mPts[1]) && f.finitePoint(12, mPts[2]) &&
           f.finitePoint(13, mPts[3]) && f.normalOr(210, mNormal);
}
Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& p) const
{
    if (idx > 3) return Acad::eInvalidIndex;
    p = ocsToWorld(mPts[idx], mNormal);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& p)
{
    if (idx > 3) return Acad::eInvalidIndex;
    return zhost::assign(this, mPts[idx], worldToOcs(p, mNormal), finite(p));
}
Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& n)
{
    // The stored corners belong to the old normal's frame, so their world places are saved first
    // and converted back only if the new normal was accepted. The solid stays where it is in the
    // world.
    const std::array<AcGePoint3d, 4> corners = worldCorners();
    const Acad::ErrorStatus es = zhost::assign(this, mNormal, n.normal(), usableNormal(n));
    if (es == Acad::eOk)
        for (size_t i = 0; i < 4; ++i) mPts[i] = worldToOcs(corners[i], mNormal);
    return es;
}
std::array<AcGePoint3d, 4> AcDbSolid::worldCorners() const
{
    return {ocsToWorld(mPts[0], mNormal), ocsToWorld(mPts[1], mNormal), ocsToWorld(mPts[2], mNormal),
            ocsToWorld(mPts[3], mNormal)};
}
Adesk::Boolean AcDbSolid::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGiSubEntityTraits& t = pWd->subEntityTraits();
    AcGiFillType old = t.fillType();
    t.setFillType(kAcGiFillAlways);
    const std::array<AcGePoint3d, 4> p = worldCorners();
    const bool triangle = mPts[2].isEqualTo(mPts[3]);
    // Corners are stored in a zigzag, the last two swapped against the way round. For (0,0),
    // (1,0), (0,1), (1,1) the order 0, 1, 3, 2 walks the square's edge; taken as stored it would
    // cross itself like a bow tie.
    AcGePoint3d outline[4] = {p[0], p[1], p[3], p[2]};
    // With the last two corners the same, three points are enough, and the third slot takes corner
    // 2.
    if (triangle) outline[2] = p[2];
    pWd->geometry().polygon(triangle ? 3 : 4, outline);
    t.setFillType(old);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbSolid::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    // The corners are moved in world coordinates and stored again once the new normal is set, so
    // the result does not depend on how the old and new frames lie to each other.
    std::array<AcGePoint3d, 4> corners = worldCorners();
    for (AcGePoint3d& p : corners) p.transformBy(m);
    AcGeVector3d n = m * mNormal;
    if (!n.isZeroLength()) mNormal = n.normal();
    for (size_t i = 0; i < 4; ++i) mPts[i] = worldToOcs(corners[i], mNormal);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::subGetGeomExtents(AcDbExtents& e) const
{
    AcDbExtents out;
    for (const AcGePoint3d& p : worldCorners()) out.addPoint(p);
    e = out;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    // Grips follow the stored order of the corners, so grip i is the corner getPointAt gives for
    // i; a triangle gives its last point twice.
    for (const AcGePoint3d& p : worldCorners()) pts.append(p);
    return Acad::eOk;
}
