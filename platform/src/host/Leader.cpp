// Leaders, multileaders and multileader styles.
#include <cmath>
#include <cstdint>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/leader.h"

using zhost::finite;

namespace {

// A filled arrowhead with its tip at tip, pointing from 'from', of the given size.
AcDbSolid* arrowhead(const AcGePoint3d& tip, const AcGePoint3d& from, const AcGeVector3d& normal, double size)
{
    // The direction runs from the second point to the tip, and the base lies one size back along
    // it. With tip (0,0,0), from (10,0,0), a normal along z and size 0.18, d is (-1,0,0), base is
    // (0.18,0,0) and the two corners are (0.18,-0.03,0) and (0.18,0.03,0): the head is a third as
    // wide as it is long.
    AcGeVector3d d = tip - from;
    // Written as a negated comparison so that a size that is not a number gives null as well;
    // callers must test the result.
    if (d.isZeroLength() || !(size > 0.0)) return nullptr;
    d.normalize();
    AcGeVector3d side = normal.crossProduct(d).normal() * (size / 6);
    AcGePoint3d base = tip - d * size;
    // The solid belongs to the caller: pieces() passes it on in its list, the draws delete it once
    // drawn.
    return new AcDbSolid(tip, base + side, base - side);
}

// Serves reading and writing alike. It works on copies of the point and normal, so a failed item
// leaves the plane as it was.
bool filePlane(ZHostFields& f, AcGePlane& plane)
{
    AcGePoint3d o = plane.pointOnPlane();
    AcGeVector3d n = plane.normal();
    if (!f.finitePoint(10, o) || !f.unitVector(210, n)) return false;
    plane = AcGePlane(o, n);
    return true;
}

// Files a counted list of points in either direction. A read that fails part way leaves the points
// read so far in pts, so callers must pass the failure on.
bool filePoints(ZHostFields& f, int countCode, int code, std::vector<AcGePoint3d>& pts)
{
    if (f.reading()) pts.clear();
    // DXF's count of 76 is a 16-bit group: more vertices than it holds would not read back.
    if (!f.reading() && countCode == 76 && pts.size() > size_t(INT16_MAX)) return false;
    return f.list(countCode, int(pts.size()), [&](int i) {
        // On a read the list was just cleared and i indexes nothing yet; the point starts blank
        // and is appended once it has passed the check.
        AcGePoint3d p = f.reading() ? AcGePoint3d() : pts[size_t(i)];
        if (!f.finitePoint(code, p)) return false;
        if (f.reading()) pts.push_back(p);
        return true;
    });
}

}  // namespace

// --- leader -------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbLeader)
ZHOST_DEFINE_FILING(AcDbLeader, AcDbCurve)
AcDbLeader::AcDbLeader() : mArrow(true), mSpline(false)
{
    // Index 0 is ByBlock, which pieces() and subWorldDraw take to mean that the leader's own
    // colour stands.
    mDimclrd.setColorIndex(0);
}
AcDbLeader::~AcDbLeader() = default;
// DXF's layout: the style by name, the arrowhead and spline flags, the vertices after their count
// (76), the colour and the normal; the plane passes through the first vertex. The stand-in's own
// earlier layout, which the binary form keeps, gives the plane's point and normal first, the
// vertices after a count of 90 (and none of 76) and the style by handle.
bool AcDbLeader::fileFields(ZHostFields& f)
{
    // The colour travels as a signed 16-bit number in both layouts, and is put back into mDimclrd
    // after a read only.
    Adesk::Int16 color = Adesk::Int16(mDimclrd.colorIndex());
    // Its own layout gives the count of 90 in its section: one before the markers is none of its.
    const bool own = !f.standard() || (f.reading() && f.inSection(90) && !f.present(76));
    if (own) {
        if (!(filePlane(f, mPlane) && filePoints(f, 90, 10, mVertices) && f.id(340, mStyle) &&
              f.flag(71, mArrow) && f.flag(72, mSpline) && f.int16(77, color)))
            return false;
    } else {
        // The flags pass through integers here: on a read any number but 0 sets them.
        Adesk::Int16 arrow = mArrow ? 1 : 0, spline = mSpline ? 1 : 0;
        AcGeVector3d normal = mPlane.normal();
        if (!(f.named(3, 0, mStyle, &AcDbDatabase::dimStyleTableId, database()) && f.int16Or(71, arrow, 1) &&
              f.int16Or(72, spline, 0) && filePoints(f, 76, 10, mVertices) && f.int16Or(77, color, 0) &&
              f.normalOr(210, normal)))
            return false;
        // The plane can be rebuilt only now that the vertices are in, since it takes its point
        // from the first of them, or the origin when there are none.
        if (f.reading()) {
            mArrow = arrow != 0;
            mSpline = spline != 0;
            mPlane = AcGePlane(mVertices.empty() ? AcGePoint3d::kOrigin : mVertices.front(), normal);
        }
    }
    // A negative number, or an index the colour refuses, becomes 0 (ByBlock) instead of failing
    // the read of the whole leader.
    if (f.reading() && mDimclrd.setColorIndex(Adesk::UInt16(color < 0 ? 0 : color)) != Acad::eOk)
        mDimclrd.setColorIndex(0);
    return true;
}
void AcDbLeader::setPlane(const AcGePlane& plane)
{
    // There is no status to return, so a plane that cannot be used is dropped silently and the old
    // one stays. The test comes before assertWriteEnabled, so a refused call does not mark the
    // object as modified.
    if (!finite(plane.pointOnPlane()) || !zhost::usableNormal(plane.normal())) return;
    assertWriteEnabled();
    mPlane = plane;
}
Adesk::Boolean AcDbLeader::appendVertex(const AcGePoint3d& p)
{
    if (!finite(p)) return Adesk::kFalse;
    assertWriteEnabled();
    mVertices.push_back(p);
    return Adesk::kTrue;
}
void AcDbLeader::removeLastVertex()
{
    assertWriteEnabled();
    if (!mVertices.empty()) mVertices.pop_back();
}
// An index out of range gives the origin, which looks just like a vertex placed there; check
// against numVertices first.
AcGePoint3d AcDbLeader::vertexAt(int i) const
{
    return i >= 0 && i < numVertices() ? mVertices[size_t(i)] : AcGePoint3d();
}
Adesk::Boolean AcDbLeader::setVertexAt(int i, const AcGePoint3d& p)
{
    if (i < 0 || i >= numVertices() || !finite(p)) return Adesk::kFalse;
    assertWriteEnabled();
    mVertices[size_t(i)] = p;
    return Adesk::kTrue;
}
void AcDbLeader::setDimensionStyle(const AcDbHardPointerId& id)
{
    zhost::assign(this, mStyle, id, true);
}
void AcDbLeader::enableArrowHead()
{
    zhost::assign(this, mArrow, true, true);
}
void AcDbLeader::disableArrowHead()
{
    zhost::assign(this, mArrow, false, true);
}
void AcDbLeader::setToSplineLeader()
{
    zhost::assign(this, mSpline, true, true);
}
void AcDbLeader::setToStraightLeader()
{
    zhost::assign(this, mSpline, false, true);
}
void AcDbLeader::setDimclrd(const AcCmColor& c)
{
    zhost::assign(this, mDimclrd, c, true);
}
Acad::ErrorStatus AcDbLeader::getEndParam(double& param) const
{
    // One unit of parameter per segment: four vertices end at 3, a single one at 0. The test for
    // empty keeps the unsigned size() - 1 from wrapping round.
    param = mVertices.empty() ? 0.0 : double(mVertices.size() - 1);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::getPointAtParam(double t, AcGePoint3d& point) const
{
    double end = 0;
    getEndParam(end);
    // The negated range test refuses a parameter that is not a number too, which must not reach
    // the cast to size_t below.
    if (mVertices.empty() || !(t >= 0.0 && t <= end)) return Acad::eInvalidInput;
    // The whole part picks the segment and the rest the place along it: with three vertices, t =
    // 1.25 gives k = 1 and a point a quarter of the way from vertex 1 to vertex 2.
    size_t k = std::min(mVertices.size() - 1, size_t(t));
    // Only t at the very end gets here; there is no next vertex to interpolate towards.
    if (k + 1 >= mVertices.size()) {
        point = mVertices.back();
        return Acad::eOk;
    }
    point = mVertices[k] + (mVertices[k + 1] - mVertices[k]) * (t - double(k));
    return Acad::eOk;
}
// Makes new entities that belong to the caller. Three vertices with the arrowhead on give two
// lines and a solid; fewer than two vertices give nothing.
std::vector<AcDbEntity*> AcDbLeader::pieces() const
{
    std::vector<AcDbEntity*> out;
    for (size_t i = 1; i < mVertices.size(); ++i) out.push_back(new AcDbLine(mVertices[i - 1], mVertices[i]));
    if (mArrow && mVertices.size() > 1)
        if (AcDbSolid* p = arrowhead(mVertices[0], mVertices[1], mPlane.normal(), zhost::arrowSize(mStyle)))
            out.push_back(p);
    for (AcDbEntity* p : out) {
        // The leader's properties go first because they include its colour, which would otherwise
        // overwrite the leader line colour set next.
        p->setPropertiesFrom(this);
        if (!mDimclrd.isByBlock()) p->setColor(mDimclrd);
    }
    return out;
}
Adesk::Boolean AcDbLeader::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGiSubEntityTraits& t = pWd->subEntityTraits();
    // Kept so that the traits leave this draw with the colour they came with.
    const Adesk::UInt16 old = t.color();
    if (!mDimclrd.isByBlock()) t.setColor(mDimclrd.colorIndex());
    if (mVertices.size() > 1) pWd->geometry().polyline(Adesk::UInt32(mVertices.size()), mVertices.data());
    if (mArrow && mVertices.size() > 1)
        if (AcDbSolid* p = arrowhead(mVertices[0], mVertices[1], mPlane.normal(), zhost::arrowSize(mStyle))) {
            p->worldDraw(pWd);
            delete p;
        }
    t.setColor(old);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbLeader::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    for (AcGePoint3d& p : mVertices) p.transformBy(m);
    // A matrix that flattens the normal to nothing would leave no valid plane, so the old
    // direction is kept then.
    AcGeVector3d n = m * mPlane.normal();
    mPlane = AcGePlane(m * mPlane.pointOnPlane(), n.isZeroLength() ? mPlane.normal() : n);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    for (const AcGePoint3d& p : mVertices) pts.append(p);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::subExplode(AcDbVoidPtrArray& set) const
{
    // Ownership of the pieces passes to the caller through the array.
    for (AcDbEntity* p : pieces()) set.append(p);
    return Acad::eOk;
}

// --- multileader style ------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbMLeaderStyle)
ZHOST_DEFINE_FILING(AcDbMLeaderStyle, AcDbObject)
AcDbMLeaderStyle::AcDbMLeaderStyle() : mDogleg(0.36), mGap(0.09), mArrow(0.18) {}
AcDbMLeaderStyle::~AcDbMLeaderStyle() = default;
bool AcDbMLeaderStyle::fileFields(ZHostFields& f)
{
    bool ok = f.finite(43, mDogleg) && f.finite(42, mGap) && f.finite(44, mArrow);
    // The values are already in the members when this is checked, so a negative one read from a
    // file is stored but fails the object's read.
    return ok && mDogleg >= 0.0 && mGap >= 0.0 && mArrow >= 0.0;
}
Acad::ErrorStatus AcDbMLeaderStyle::setDoglegLength(double v)
{
    // The comparison alone turns away a value that is not a number but lets infinity through,
    // hence the second test.
    return zhost::assign(this, mDogleg, v, v >= 0.0 && std::isfinite(v));
}
Acad::ErrorStatus AcDbMLeaderStyle::setLandingGap(double v)
{
    return zhost::assign(this, mGap, v, v >= 0.0 && std::isfinite(v));
}
Acad::ErrorStatus AcDbMLeaderStyle::setArrowSize(double v)
{
    return zhost::assign(this, mArrow, v, v >= 0.0 && std::isfinite(v));
}

// --- multileader ----------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbMLeader)
ZHOST_VIEWPORT_AS_WORLD(AcDbMLeader)
ZHOST_DEFINE_FILING(AcDbMLeader, AcDbEntity)
AcDbMLeader::AcDbMLeader() = default;
AcDbMLeader::~AcDbMLeader() = default;
// The lists are nested: after the plane and style comes the count of lines (91), then for each
// line its dogleg direction (11), its own vertex count (90) and its points (10).
bool AcDbMLeader::fileFields(ZHostFields& f)
{
    if (!filePlane(f, mPlane) || !f.id(340, mStyle)) return false;
    if (f.reading()) mLines.clear();
    return f.list(91, int(mLines.size()), [&](int i) {
        // Each line is filed through a copy, and on a read joins mLines only when whole.
        Line line = f.reading() ? Line() : mLines[size_t(i)];
        if (!f.vector(11, line.dogleg) || !filePoints(f, 90, 10, line.vertices)) return false;
        // One test covers three components: an infinite or undefined one makes the sum so too, and
        // opposite infinities add up to not-a-number.
        if (!std::isfinite(line.dogleg.x + line.dogleg.y + line.dogleg.z)) return false;
        if (f.reading()) mLines.push_back(line);
        return true;
    });
}
Acad::ErrorStatus AcDbMLeader::setPlane(const AcGePlane& plane)
{
    return zhost::assign(this, mPlane, plane,
                         finite(plane.pointOnPlane()) && zhost::usableNormal(plane.normal()));
}
Acad::ErrorStatus AcDbMLeader::addLeaderLine(const AcGePoint3d& point, int& index)
{
    if (!finite(point)) return Acad::eInvalidInput;
    assertWriteEnabled();
    Line line;
    line.vertices.push_back(point);
    // The direction is taken from the plane as it is now; a later setPlane does not turn the
    // doglegs of lines already there.
    line.dogleg = zhost::ocsX(mPlane.normal());
    mLines.push_back(line);
    // The index is the line's position in mLines, which the other methods take; it is left
    // untouched when the point is refused.
    index = int(mLines.size()) - 1;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::addLastVertex(int index, const AcGePoint3d& point)
{
    if (index < 0 || index >= int(mLines.size())) return Acad::eInvalidIndex;
    if (!finite(point)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mLines[size_t(index)].vertices.push_back(point);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::numVertices(int index, int& num) const
{
    if (index < 0 || index >= int(mLines.size())) return Acad::eInvalidIndex;
    num = int(mLines[size_t(index)].vertices.size());
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::getVertex(int index, int vertex, AcGePoint3d& point) const
{
    if (index < 0 || index >= int(mLines.size())) return Acad::eInvalidIndex;
    const auto& v = mLines[size_t(index)].vertices;
    if (vertex < 0 || vertex >= int(v.size())) return Acad::eInvalidIndex;
    point = v[size_t(vertex)];
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::getLeaderLineIndexes(AcArray<int>& indexes) const
{
    // Appends to whatever the caller's array already holds; it is not emptied first.
    for (int i = 0; i < int(mLines.size()); ++i) indexes.append(i);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::setDoglegDirection(int index, const AcGeVector3d& v)
{
    if (index < 0 || index >= int(mLines.size())) return Acad::eInvalidIndex;
    // Kept at unit length because subWorldDraw multiplies it by the style's dogleg length: (0,3,0)
    // is stored as (0,1,0).
    return zhost::assign(this, mLines[size_t(index)].dogleg, v.normal(), zhost::usableNormal(v));
}
Acad::ErrorStatus AcDbMLeader::getDoglegDirection(int index, AcGeVector3d& v) const
{
    if (index < 0 || index >= int(mLines.size())) return Acad::eInvalidIndex;
    v = mLines[size_t(index)].dogleg;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::setMLeaderStyle(AcDbObjectId id)
{
    return zhost::assign(this, mStyle, id, true);
}
Adesk::Boolean AcDbMLeader::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcDbMLeaderStyle* pStyle = AcDbMLeaderStyle::cast(zhost::objectOf(mStyle.asOldId()));
    // Without a style of the right class the lengths fall back to 0.36 and 0.18, the same values a
    // new AcDbMLeaderStyle starts with; keep the two in step.
    const double dogleg = pStyle ? pStyle->doglegLength() : 0.36, arrow = pStyle ? pStyle->arrowSize() : 0.18;
    for (const Line& line : mLines) {
        // A copy, so that the dogleg's end is drawn without becoming a vertex of the line.
        std::vector<AcGePoint3d> pts = line.vertices;
        // A file can give a line with no vertices, and back() below needs at least one.
        if (pts.empty()) continue;
        // From a last vertex (5,2,0), direction (1,0,0) and length 0.36 the line runs on to
        // (5.36,2,0). For a line of one vertex this end is also the point the arrowhead is aimed
        // from.
        if (dogleg > 0.0) pts.push_back(pts.back() + line.dogleg * dogleg);
        if (pts.size() > 1) pWd->geometry().polyline(Adesk::UInt32(pts.size()), pts.data());
        if (pts.size() > 1)
            if (AcDbSolid* p = arrowhead(pts[0], pts[1], mPlane.normal(), arrow)) {
                p->worldDraw(pWd);
                delete p;
            }
    }
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbMLeader::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    for (Line& line : mLines) {
        for (AcGePoint3d& p : line.vertices) p.transformBy(m);
        AcGeVector3d d = m * line.dogleg;
        // Brought back to unit length, so scaling by 2 doubles the distances between vertices but
        // leaves the dogleg at the style's length. A direction the matrix flattens to nothing
        // keeps its old value.
        if (!d.isZeroLength()) line.dogleg = d.normal();
    }
    AcGeVector3d n = m * mPlane.normal();
    mPlane = AcGePlane(m * mPlane.pointOnPlane(), n.isZeroLength() ? mPlane.normal() : n);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMLeader::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    // The grips of all lines run on in one sequence, line after line; a dogleg's end has none, as
    // it is not stored.
    for (const Line& line : mLines)
        for (const AcGePoint3d& p : line.vertices) pts.append(p);
    return Acad::eOk;
}
