// The stand-in's drawing contexts: every primitive is recorded with the traits in force.
#include <algorithm>
#include <cmath>
#include <limits>

#include "EntityGeom.h"
#include "HostInternal.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// Plays the host's side of a drawing pass: an entity draws through a context, and what it draws is
// stored in a recording instead of being shown. A context joins the current traits, a stack of
// model transforms and the recording; a geometry object places each shape with the transform,
// copies the traits and appends the primitive. An entity is drawn in the world pass first and in
// the viewport pass if it asks for that. Block references put their own traits in force for
// entities set ByBlock, and must release them in reverse order.
const double kPi = 3.14159265358979323846;

// Holds the traits as the entity sets them. ByBlock values stay unresolved in t and are replaced
// on a copy by drawn(), so what the getters return is what was set.
class TraitsImpl : public AcGiSubEntityTraits
{
public:
    HostGiTraits t;
    const zhost::TraitsInForce* pReference = nullptr;  // the innermost reference drawing its block

    // The traits a primitive is drawn with: those set ByBlock the reference's in force, as a host
    // draws what an entity sets while a reference draws it; outside any reference, as set.
    void drawn(HostGiTraits& d) const
    {
        if (!pReference) return;
        if (d.trueColor.isByBlock()) {
            d.trueColor = pReference->byBlockColor;
            // The index is derived again from the new colour, so that the two forms of the colour
            // agree in the copy.
            d.color = d.trueColor.colorIndex();
        }
        if (d.lineWeight == AcDb::kLnWtByBlock) d.lineWeight = pReference->byBlockLineWeight;
        // The linetype is recognized by the name of its record, since it is held as an id and not
        // as a special value.
        if (zhost::isRecordNamed(d.linetype, L"BYBLOCK")) d.linetype = pReference->byBlockLinetype;
    }
    void setColor(Adesk::UInt16 color) override
    {
        // A higher index is ignored and the colour set before stays in force.
        if (color > 256) return;
        t.color = color;
        // Both forms are written by either setter, so a reader may use the index or the colour.
        t.trueColor.setColorIndex(color);
    }
    Adesk::UInt16 color() const override { return t.color; }
    void setTrueColor(const AcCmEntityColor& color) override
    {
        t.trueColor = color;
        t.color = color.colorIndex();
    }
    AcCmEntityColor trueColor() const override { return t.trueColor; }
    void setLayer(AcDbObjectId id) override { t.layer = id; }
    AcDbObjectId layerId() const override { return t.layer; }
    void setLineType(AcDbObjectId id) override { t.linetype = id; }
    AcDbObjectId lineTypeId() const override { return t.linetype; }
    void setLineTypeScale(double s) override
    {
        // Zero, negative, infinite and NaN scales are dropped, and the last valid one stays.
        if (s > 0.0 && std::isfinite(s)) t.linetypeScale = s;
    }
    double lineTypeScale() const override { return t.linetypeScale; }
    void setLineWeight(AcDb::LineWeight w) override { t.lineWeight = w; }
    AcDb::LineWeight lineWeight() const override { return t.lineWeight; }
    void setFillType(AcGiFillType f) override { t.fillType = f; }
    AcGiFillType fillType() const override { return t.fillType; }
    void setSelectionMarker(Adesk::LongPtr m) override { t.marker = m; }
    // Open while an entity draws pieces its linetype's pattern runs along from one to the next
    // (zhost::LinetypeRun), with the count drawn so far.
    bool run = false;
    // Set back to 0 when a run opens, and read by add() to tell the first piece from those that
    // follow.
    size_t runDrawn = 0;
};

bool finite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A unit vector perpendicular to n along v, or a perpendicular of n when v has none.
AcGeVector3d inPlane(const AcGeVector3d& v, const AcGeVector3d& n)
{
    // n has to be of unit length, or the part along it is not fully removed. With n = (0, 0, 1),
    // (1, 0, 5) becomes (1, 0, 0).
    AcGeVector3d d = v - n * v.dotProduct(n);
    if (d.isZeroLength()) d = n.perpVector();
    return d.normal();
}

}  // namespace

// The state one pass records with.
class HostGiContext
{
public:
    // A null recording makes the context create and own one. A recording passed in stays the
    // caller's and has to outlive the context, which keeps the bare pointer.
    HostGiContext(HostGiRecording* pRec, const HostViewport* pViewport) : mpViewport(pViewport)
    {
        if (!pRec) {
            mOwn.reset(new HostGiRecording);
            pRec = mOwn.get();
        }
        mpRec = pRec;
    }
    HostGiRecording& recording() { return *mpRec; }
    TraitsImpl traits;
    // The geometry refers back to this context, so it is created once the context exists and is
    // owned here.
    std::unique_ptr<AcGiGeometry> geometry;

    const AcGeMatrix3d& model() const { return mModels.empty() ? AcGeMatrix3d::kIdentity : mModels.back(); }
    // The new transform is multiplied on the right, so it acts before those already pushed. The
    // stack holds finished products: placing a point takes one multiplication whatever the depth,
    // and a pop has nothing to undo.
    void push(const AcGeMatrix3d& m) { mModels.push_back(model() * m); }
    bool pop()
    {
        // An unmatched pop changes nothing and reports false.
        if (mModels.empty()) return false;
        mModels.pop_back();
        return true;
    }
    AcGePoint3d point(const AcGePoint3d& p) const { return model() * p; }
    void points(HostGiPrimitive& p, Adesk::UInt32 n, const AcGePoint3d* pts) const
    {
        // Without an array the primitive is still recorded, with no points, whatever the count
        // says.
        if (!pts) return;
        p.points.reserve(n);
        for (Adesk::UInt32 i = 0; i < n; ++i) p.points.push_back(point(pts[i]));
    }
    AcGeVector3d vector(const AcGeVector3d& v) const { return model() * v; }
    // A length has no direction, so the largest of the three axis scales is used.
    double length(double d) const { return d * model().scale(); }

    // Starts a primitive with what is in force at this moment. Traits set later do not reach it,
    // because it holds a copy.
    HostGiPrimitive start(HostGiPrimitive::Kind kind) const
    {
        HostGiPrimitive p;
        p.kind = kind;
        p.traits = traits.t;
        // ByBlock is resolved in the primitive's copy, never in traits.t, so the same setting can
        // resolve differently under another reference.
        traits.drawn(p.traits);
        p.viewportPass = mpViewport != nullptr;
        // The view is read for each primitive, so a camera moved between two of them shows in the
        // second. In a world pass the matrix stays as constructed.
        if (mpViewport) mpViewport->getWorldToEyeTransform(p.worldToEye);
        return p;
    }
    Adesk::Boolean add(HostGiPrimitive&& p)
    {
        // Within a run, a new piece marks the one before it as continued, as it is then known not
        // to be the last. With three pieces the first two are marked. The first marks nothing, or
        // the pattern would join with whatever was drawn before the run.
        if (traits.run && traits.runDrawn++ > 0 && !mpRec->primitives().empty())
            mpRec->primitives().back().linetypeGoesOn = true;
        mpRec->primitives().push_back(std::move(p));
        // Drawing calls answer kFalse whether a shape was recorded or dropped for bad numbers, so
        // the result does not tell a caller which happened.
        return Adesk::kFalse;
    }

private:
    std::unique_ptr<HostGiRecording> mOwn;
    HostGiRecording* mpRec;
    const HostViewport* mpViewport;
    // Empty means no transform is in force, and model() then answers the identity.
    std::vector<AcGeMatrix3d> mModels;  // cumulative, innermost last
};

namespace {

// The primitives, shared by the world and the viewport geometry.
template <class Base>
class GeomImpl : public Base
{
public:
    explicit GeomImpl(HostGiContext* pCtx) : c(*pCtx) {}

    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) const override
    {
        if (!finite(center) || !std::isfinite(radius)) return Adesk::kFalse;
        const AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
        const double scale = planeScale(n);
        // The transform turns this circle into an ellipse, which no circle primitive can hold, so
        // it is stored as chords instead.
        if (scale < 0.0)
            return ellipse(center, std::fabs(radius), n, n.perpVector().normal(), 2.0 * kPi, true);
        HostGiPrimitive p = c.start(HostGiPrimitive::kCircle);
        p.center = c.point(center);
        p.radius = std::fabs(radius) * scale;
        // Centre, radius and normal are stored already transformed, so a reader of the recording
        // needs no model matrix.
        p.normal = c.vector(n).normal();
        p.startVector = p.normal.perpVector().normal();
        p.sweep = 2.0 * kPi;
        return c.add(std::move(p));
    }
    Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) const override
    {
        AcGePoint3d center;
        AcGeVector3d normal;
        // Points on one line have no circle, and a closed polyline through them is recorded
        // instead.
        if (!circumCircle(p1, p2, p3, center, normal)) return polyline3(p1, p2, p3, false);
        return circle(center, (p1 - center).length(), normal);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, double sweepAngle,
                               AcGiArcType arcType) const override
    {
        if (!finite(center) || !std::isfinite(radius) || !std::isfinite(sweepAngle)) return Adesk::kFalse;
        AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
        // The start direction is brought into the arc's plane, since the rotations below turn it
        // about n.
        AcGeVector3d s = inPlane(startVector, n);
        const double scale = planeScale(n);
        if (scale < 0.0)
            return ellipse(center, std::fabs(radius), n, s, sweepAngle, arcType != kAcGiArcSimple, arcType);
        HostGiPrimitive p = c.start(HostGiPrimitive::kArc);
        p.center = c.point(center);
        p.radius = std::fabs(radius) * scale;
        // The sweep is stored as given. Under a mirror it is the normal that turns over, which
        // keeps the arc running through the right points.
        p.normal = turnedNormal(n, s);
        p.startVector = c.vector(s).normal();
        p.sweep = sweepAngle;
        p.arcType = arcType;
        AcGeVector3d e = s;
        e.rotateBy(sweepAngle, n);
        AcGeVector3d m = s;
        m.rotateBy(sweepAngle / 2, n);
        p.points = {c.point(center + s * radius), c.point(center + m * radius), c.point(center + e * radius)};
        return c.add(std::move(p));
    }
    Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end,
                               AcGiArcType arcType) const override
    {
        AcGePoint3d center;
        AcGeVector3d normal;
        if (!circumCircle(start, point, end, center, normal)) return polyline3(start, point, end, true);
        AcGeVector3d s = (start - center).normal(), e = (end - center).normal();
        double sweep = std::atan2(normal.dotProduct(s.crossProduct(e)), s.dotProduct(e));
        // The normal comes from the order of the points, so the way from start through point to
        // end is the positive one; a negative angle means more than half a turn.
        if (sweep <= 0.0) sweep += 2.0 * kPi;
        const double scale = planeScale(normal);
        if (scale < 0.0)
            return ellipse(center, (start - center).length(), normal, s, sweep, arcType != kAcGiArcSimple,
                           arcType);
        HostGiPrimitive p = c.start(HostGiPrimitive::kArc);
        p.center = c.point(center);
        p.radius = (start - center).length() * scale;
        p.normal = turnedNormal(normal, s);
        p.startVector = c.vector(s).normal();
        p.sweep = sweep;
        p.arcType = arcType;
        // The three given points are stored as they are, transformed, and not computed again from
        // the centre and sweep.
        p.points = {c.point(start), c.point(point), c.point(end)};
        return c.add(std::move(p));
    }
    Adesk::Boolean polyline(Adesk::UInt32 n, const AcGePoint3d* pts, const AcGeVector3d* pNormal,
                            Adesk::LongPtr marker) const override
    {
        HostGiPrimitive p = c.start(HostGiPrimitive::kPolyline);
        c.points(p, n, pts);
        // hasNormal tells a given normal from the default z axis. The vector keeps the length the
        // transform gives it.
        if (pNormal) {
            p.hasNormal = true;
            p.normal = c.vector(*pNormal);
        }
        p.baseMarker = marker;
        return c.add(std::move(p));
    }
    Adesk::Boolean polygon(Adesk::UInt32 n, const AcGePoint3d* pts) const override
    {
        HostGiPrimitive p = c.start(HostGiPrimitive::kPolygon);
        c.points(p, n, pts);
        return c.add(std::move(p));
    }
    Adesk::Boolean shell(Adesk::Int32 nbVertex, const AcGePoint3d* pts, Adesk::Int32 faceListSize,
                         const Adesk::Int32* pFaces, const AcGiEdgeData*, const AcGiFaceData*,
                         const AcGiVertexData*, const resbuf*, bool) const override
    {
        // Vertices and the face list are recorded; the edge, face and vertex data and the
        // remaining arguments are ignored. The list is copied without reading its face counts or
        // indices.
        HostGiPrimitive p = c.start(HostGiPrimitive::kShell);
        if (nbVertex > 0) c.points(p, Adesk::UInt32(nbVertex), pts);
        if (pFaces && faceListSize > 0) p.faces.assign(pFaces, pFaces + faceListSize);
        return c.add(std::move(p));
    }
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double oblique,
                        const ACHAR* pMsg) const override
    {
        AcGiTextStyle style;
        style.setTextSize(height);
        style.setXScale(width);
        style.setObliquingAngle(oblique);
        // A length of -1 takes the whole string, and kFalse has the codes in it replaced by their
        // signs, so this form is never raw.
        return text(position, normal, direction, pMsg, -1, Adesk::kFalse, style);
    }
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, const ACHAR* pMsg, Adesk::Int32 length,
                        Adesk::Boolean raw, const AcGiTextStyle& style) const override
    {
        if (!finite(position)) return Adesk::kFalse;
        HostGiPrimitive p = c.start(HostGiPrimitive::kText);
        std::wstring s = pMsg ? pMsg : L"";
        // The cut comes before the codes are replaced, so length counts the characters as passed
        // in. A length beyond the end is harmless.
        if (length >= 0 && size_t(length) < s.size()) s.resize(size_t(length));
        if (!raw) s = zhost::withCodeSigns(s);  // a text not raw shows its codes' signs, as the host's does
        AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
        AcGeVector3d d = inPlane(direction, n);
        p.points = {c.point(position)};
        p.normal = c.vector(n).normal();
        p.direction = c.vector(d).normal();
        p.text = s;
        p.height = c.length(style.textSize());
        p.widthFactor = style.xScale();
        p.oblique = style.obliquingAngle();
        // The width is measured on the text after its codes are replaced, in the style's units,
        // and then scaled like the height.
        p.width = c.length(style.extents(s.c_str(), false, -1, true).x);
        // The style hands over an allocated name, which is copied into the primitive and then
        // released here.
        ACHAR* face = nullptr;
        bool bold, italic;
        int charset, pitch;
        style.font(face, bold, italic, charset, pitch);
        p.typeface = face ? face : L"";
        delete[] face;
        p.fontFile = style.fileName();
        return c.add(std::move(p));
    }
    Adesk::Boolean image(const AcGiImageBGRA32& img, const AcGePoint3d& position, const AcGeVector3d& u,
                         const AcGeVector3d& v, AcGiGeometry::TransparencyMode mode) const override
    {
        HostGiPrimitive p = c.start(HostGiPrimitive::kImage);
        p.points = {c.point(position)};
        p.u = c.vector(u);
        p.v = c.vector(v);
        p.transparency = int(mode);
        // Both sides are widened before the multiplication, so a large picture does not overflow a
        // 32-bit product.
        const size_t n = size_t(img.width()) * size_t(img.height());
        // At most 67108864 pixels are copied, which 8192 by 8192 just meets. For a larger or empty
        // picture the primitive keeps its place and vectors but has a size of zero and no pixels.
        if (img.image() && n > 0 && n <= (size_t(1) << 26)) {  // a picture, not a wild size
            p.imageWidth = img.width();
            p.imageHeight = img.height();
            p.pixels.assign(img.image(), img.image() + n);
        }
        return c.add(std::move(p));
    }
    Adesk::Boolean pushModelTransform(const AcGeMatrix3d& m) override
    {
        c.push(m);
        return Adesk::kTrue;
    }
    Adesk::Boolean popModelTransform() override { return c.pop(); }

protected:
    HostGiContext& c;

private:
    // The factor by which the model transform scales the circles of the plane of the normal, which
    // it keeps circles; -1 where unequal scales make them ellipses.
    double planeScale(const AcGeVector3d& n) const
    {
        // Two perpendicular unit vectors of the plane are transformed and compared. For normal z
        // under a scale of 2 in x and y, x is (1, 0, 0) and its image (2, 0, 0), so the factor is
        // 2.
        const AcGeVector3d x = n.perpVector().normal(), mx = c.vector(x);
        return zhost::keepsCircles(mx, c.vector(n.crossProduct(x))) ? mx.length() : -1.0;
    }
    // The normal an arc of the plane from the start runs counter-clockwise about once transformed:
    // the transformed normal, which a mirror turns over.
    AcGeVector3d turnedNormal(const AcGeVector3d& n, const AcGeVector3d& s) const
    {
        // Crosses the images of the start and of the direction a quarter turn on. Under a mirror
        // in x, s = (1, 0, 0) becomes (-1, 0, 0) and (0, 1, 0) stays, so the normal z becomes -z.
        const AcGeVector3d turned = c.vector(s).crossProduct(c.vector(n.crossProduct(s)));
        return turned.isZeroLength() ? c.vector(n).normal() : turned.normal();
    }
    // An arc (a whole circle at a sweep of two pi) that unequal scales of the model transform make an
    // elliptic one: the points of its chords, placed, as a polygon where it is closed and filled, else
    // as a polyline (a sector's through the centre).
    Adesk::Boolean ellipse(const AcGePoint3d& center, double radius, const AcGeVector3d& n,
                           const AcGeVector3d& s, double sweep, bool closed,
                           AcGiArcType arcType = kAcGiArcSimple) const
    {
        const int chords = zhost::chordsOf(sweep);
        std::vector<AcGePoint3d> pts;
        // Room for the chords' ends, one more than the chords, and for a sector's centre and a
        // closing point.
        pts.reserve(size_t(chords) + 3);
        for (int i = 0; i <= chords; ++i) {
            AcGeVector3d r = s;
            r.rotateBy(sweep * i / chords, n);
            // The points are still in model coordinates here; c.points places them below, so the
            // transform is applied once and after the round shape is laid out.
            pts.push_back(center + r * radius);
        }
        if (arcType == kAcGiArcSector) pts.push_back(center);
        // Fill counts for closed shapes alone, so a simple arc stays a line even when the fill is
        // on.
        const bool filled = closed && c.traits.t.fillType == kAcGiFillAlways;
        // An outline needs its first point again to close. A full turn already ends where it
        // began, within tolerance, and a second copy is avoided; a filled shape is a polygon and
        // needs none.
        if (closed && !filled && !pts.back().isEqualTo(pts.front())) pts.push_back(pts.front());
        HostGiPrimitive p = c.start(filled ? HostGiPrimitive::kPolygon : HostGiPrimitive::kPolyline);
        c.points(p, Adesk::UInt32(pts.size()), pts.data());
        return c.add(std::move(p));
    }
    // Three points that lie on no circle are drawn as a polyline.
    Adesk::Boolean polyline3(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d,
                             bool open) const
    {
        // The fourth point repeats the first and is passed on for a circle, which closes; an arc
        // stays open at its end.
        AcGePoint3d pts[4] = {a, b, d, a};
        return polyline(open ? 3 : 4, pts, nullptr, -1);
    }
    static bool circumCircle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d,
                             AcGePoint3d& center, AcGeVector3d& normal)
    {
        AcGeVector3d ab = b - a, ad = d - a;
        AcGeVector3d n = ab.crossProduct(ad);
        double nn = n.lengthSqrd();
        // The length of n is twice the triangle's area, so points too close to one line fail. The
        // comparison is negated so that a NaN fails too. center and normal are left unset then.
        if (!(nn > 1e-24) || !std::isfinite(nn)) return false;
        // The centre of the circle through three points, in their plane.
        AcGeVector3d toCenter =
            (n.crossProduct(ab) * ad.lengthSqrd() + ad.crossProduct(n) * ab.lengthSqrd()) / (2.0 * nn);
        center = a + toCenter;
        // Points from a towards b and d by the right-hand rule, so the points run
        // counter-clockwise about it; the three-point arc relies on that for its sweep.
        normal = n.normal();
        return true;
    }
};

class WorldGeomImpl : public GeomImpl<AcGiWorldGeometry>
{
public:
    using GeomImpl::GeomImpl;
    void setExtents(AcGePoint3d* pts) const override
    {
        // Reads two points, the corners of the box, and places them with the model transform. A
        // later call replaces the box.
        if (pts) c.recording().setExtents(c.point(pts[0]), c.point(pts[1]));
    }
};

class ViewportGeomImpl : public GeomImpl<AcGiViewportGeometry>
{
public:
    using GeomImpl::GeomImpl;
};

}  // namespace

// --- the interface classes ------------------------------------------------------

AcGiSubEntityTraits::AcGiSubEntityTraits() = default;
AcGiSubEntityTraits::~AcGiSubEntityTraits() = default;
AcGiGeometry::AcGiGeometry() = default;
AcGiGeometry::~AcGiGeometry() = default;
AcGiWorldGeometry::AcGiWorldGeometry() = default;
AcGiWorldGeometry::~AcGiWorldGeometry() = default;
AcGiViewportGeometry::AcGiViewportGeometry() = default;
AcGiViewportGeometry::~AcGiViewportGeometry() = default;
AcGiViewport::AcGiViewport() = default;
AcGiViewport::~AcGiViewport() = default;

ZHOST_RX_DEFINE_MEMBERS(AcGiCommonDraw)
ZHOST_RX_DEFINE_MEMBERS(AcGiWorldDraw)
ZHOST_RX_DEFINE_MEMBERS(AcGiViewportDraw)
AcGiCommonDraw::AcGiCommonDraw() = default;
AcGiCommonDraw::~AcGiCommonDraw() = default;
AcGiWorldDraw::AcGiWorldDraw() = default;
AcGiWorldDraw::~AcGiWorldDraw() = default;
AcGiViewportDraw::AcGiViewportDraw() = default;
AcGiViewportDraw::~AcGiViewportDraw() = default;

// --- records ----------------------------------------------------------------------

HostGiTraits::HostGiTraits()
    : color(256), linetypeScale(1.0), lineWeight(AcDb::kLnWtByLayer), fillType(kAcGiFillNever), marker(0)
{}

// Starts with neutral values, so the fields that a kind of primitive does not use read as zero,
// false or a plain axis.
HostGiPrimitive::HostGiPrimitive()
    : kind(kPolyline),
      viewportPass(false),
      radius(0.0),
      normal(AcGeVector3d::kZAxis),
      hasNormal(false),
      sweep(0.0),
      arcType(kAcGiArcSimple),
      baseMarker(-1),
      linetypeGoesOn(false),
      direction(AcGeVector3d::kXAxis),
      height(0.0),
      widthFactor(1.0),
      oblique(0.0),
      width(0.0),
      imageWidth(0),
      imageHeight(0),
      transparency(0)
{}

// Gives a primitive as a chain of points in the recording's coordinates. A circle or arc is cut
// into chords from its transformed centre, start vector and normal; text, shells and images give
// an empty list.
std::vector<AcGePoint3d> HostGiPrimitive::outline() const
{
    if (kind == kPolyline || kind == kPolygon) return points;
    // An arc without a positive radius still has its recorded points and gives those, while such a
    // circle gives nothing. The negated test takes a NaN radius the same way.
    if ((kind != kArc && kind != kCircle) || !(radius > 0.0))
        return kind == kArc ? points : std::vector<AcGePoint3d>();
    const int n = zhost::chordsOf(sweep);
    std::vector<AcGePoint3d> out;
    // Runs to n inclusive, because n chords have n + 1 ends. For a whole circle the last point
    // falls on the first again.
    for (int i = 0; i <= n; ++i) {
        AcGeVector3d r = startVector;
        r.rotateBy(sweep * i / n, normal);
        out.push_back(center + r * radius);
    }
    return out;
}

HostGiRecording::HostGiRecording() : mbExtents(false) {}
int HostGiRecording::count(HostGiPrimitive::Kind kind) const
{
    return int(std::count_if(mItems.begin(), mItems.end(),
                             [kind](const HostGiPrimitive& p) { return p.kind == kind; }));
}
void HostGiRecording::setExtents(const AcGePoint3d& a, const AcGePoint3d& b)
{
    mExtents = AcDbExtents(a, b);
    // Tells extents that were set from the empty default ones.
    mbExtents = true;
}
void HostGiRecording::clear()
{
    mItems.clear();
    mExtents = AcDbExtents();
    mbExtents = false;
}

// --- viewport -----------------------------------------------------------------------

HostViewport::HostViewport()
    : mLocation(0, 0, 1), mTarget(0, 0, 0), mUp(AcGeVector3d::kYAxis), mPixels(10.0, 10.0)
{
    // The matrices are derived from the camera and the getters just hand them out, so they have to
    // be computed before first use.
    updateView();
}
HostViewport::~HostViewport() = default;

// Either replaces the whole camera or leaves it alone: the members are written after the checks,
// so a refused call keeps the earlier view and its matrices.
void HostViewport::setCamera(const AcGePoint3d& location, const AcGePoint3d& target, const AcGeVector3d& up)
{
    if (!finite(location) || !finite(target)) return;
    AcGeVector3d v = location - target;
    // Location and target in one place give no view direction.
    if (v.isZeroLength()) return;
    v.normalize();
    // Takes from up its part along the view, which makes the two perpendicular, as updateView
    // needs for an orthogonal system.
    AcGeVector3d u = up - v * up.dotProduct(v);
    if (u.isZeroLength() || !std::isfinite(u.length())) {
        // An up vector along the view leaves nothing usable, so an axis replaces it. Looking down
        // z with up = z gives the y axis; looking along y takes x.
        AcGeVector3d y = v.isParallelTo(AcGeVector3d::kYAxis) ? AcGeVector3d::kXAxis : AcGeVector3d::kYAxis;
        u = y - v * y.dotProduct(v);
    }
    mLocation = location;
    mTarget = target;
    mUp = u.normal();
    updateView();
}
void HostViewport::updateView()
{
    // Up cross view gives the direction to the right: for the default camera y cross z is x, and
    // the eye system matches the world's.
    AcGeVector3d v = viewDir(), r = mUp.crossProduct(v);
    // The eye system has its origin at the target, not at the camera, with z pointing from the
    // target towards the camera.
    mWorldToEye = AcGeMatrix3d::alignCoordSys(mTarget, r, mUp, v, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                              AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    // The way back is built by swapping the two systems, so the pair has to be changed together.
    mEyeToWorld = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                              AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, mTarget, r, mUp, v);
}
void HostViewport::setPixelsPerUnit(double x, double y)
{
    // Both values must be positive and finite, or the earlier pair stays; one good value alone is
    // not taken.
    if (x > 0.0 && y > 0.0 && std::isfinite(x) && std::isfinite(y)) mPixels.set(x, y);
}
AcGeVector3d HostViewport::viewDir() const
{
    return (mLocation - mTarget).normal();
}
void HostViewport::getWorldToEyeTransform(AcGeMatrix3d& m) const
{
    m = mWorldToEye;
}
void HostViewport::getEyeToWorldTransform(AcGeMatrix3d& m) const
{
    m = mEyeToWorld;
}
void HostViewport::getModelToEyeTransform(AcGeMatrix3d& m) const
{
    getWorldToEyeTransform(m);
    // The model transform stands on the right and so acts first, then the view.
    m = m * mModel;
}
void HostViewport::getEyeToModelTransform(AcGeMatrix3d& m) const
{
    getModelToEyeTransform(m);
    m = m.inverse();
}
void HostViewport::getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& pixelArea, bool) const
{
    // The view has one density throughout, so the point asked about makes no difference.
    pixelArea = mPixels;
}

// --- contexts -------------------------------------------------------------------------

HostWorldDraw::HostWorldDraw(HostGiRecording* pRecording)
    : mpCtx(new HostGiContext(pRecording, nullptr)), mRegen(kAcGiStandardDisplay)
{
    // Done in the body because the geometry needs the finished context to refer to.
    mpCtx->geometry.reset(new WorldGeomImpl(mpCtx.get()));
}
HostWorldDraw::~HostWorldDraw() = default;
AcGiGeometry* HostWorldDraw::rawGeometry() const
{
    return mpCtx->geometry.get();
}
AcGiWorldGeometry& HostWorldDraw::geometry() const
{
    // The cast holds because the constructor puts a WorldGeomImpl there; replacing the geometry by
    // another kind would break it.
    return static_cast<AcGiWorldGeometry&>(*mpCtx->geometry);
}
AcGiSubEntityTraits& HostWorldDraw::subEntityTraits() const
{
    return mpCtx->traits;
}
HostGiRecording& HostWorldDraw::recording() const
{
    return mpCtx->recording();
}

// The context keeps the address of this object's own viewport, so camera changes made later are
// seen by primitives drawn after them. A viewport that is not null also marks the primitives as a
// viewport pass.
HostViewportDraw::HostViewportDraw(HostGiRecording* pRecording)
    : mpCtx(new HostGiContext(pRecording, &mViewport)), mRegen(kAcGiStandardDisplay)
{
    mpCtx->geometry.reset(new ViewportGeomImpl(mpCtx.get()));
}
HostViewportDraw::~HostViewportDraw() = default;
AcGiGeometry* HostViewportDraw::rawGeometry() const
{
    return mpCtx->geometry.get();
}
AcGiViewportGeometry& HostViewportDraw::geometry() const
{
    return static_cast<AcGiViewportGeometry&>(*mpCtx->geometry);
}
AcGiSubEntityTraits& HostViewportDraw::subEntityTraits() const
{
    return mpCtx->traits;
}
HostGiRecording& HostViewportDraw::recording() const
{
    return mpCtx->recording();
}

namespace {
// The host sets the traits from the entity before each pass.
void entityTraits(const AcDbEntity* pEnt, AcGiSubEntityTraits& t)
{
    // A colour given by its components is passed as a true colour; the other kinds, ByLayer and
    // ByBlock among them, go by index.
    AcCmColor c = pEnt->color();
    if (c.isByColor())
        t.setTrueColor(AcCmEntityColor(c.red(), c.green(), c.blue()));
    else
        t.setColor(c.colorIndex());
    t.setLayer(pEnt->layerId());
    t.setLineType(pEnt->linetypeId());
    t.setLineWeight(pEnt->lineWeight());
    t.setLineTypeScale(pEnt->linetypeScale());
    // Fill and marker do not come from the entity, so they are reset, or the values left by the
    // entity drawn before would carry over.
    t.setFillType(kAcGiFillNever);
    t.setSelectionMarker(0);
}
}  // namespace

// Saves the traits a reference is drawn with and works out what ByBlock means inside its block,
// then makes itself the innermost reference. The plain members keep the traits as set, for
// restore(); the byBlock members hold them resolved.
zhost::TraitsInForce::TraitsInForce(AcGiSubEntityTraits& t)
    : color(t.trueColor()),
      layer(t.layerId()),
      linetype(t.lineTypeId()),
      lineWeight(t.lineWeight()),
      linetypeScale(t.lineTypeScale()),
      fillType(t.fillType()),
      mpHostTraits(nullptr),
      mpOuter(nullptr)
{
    // The reference's own traits as drawn, those ByBlock an outer reference's; ByLayer its layer's.
    HostGiTraits drawn;
    drawn.trueColor = color;
    drawn.lineWeight = lineWeight;
    drawn.linetype = linetype;
    TraitsImpl* pHost = dynamic_cast<TraitsImpl*>(&t);
    // Replaces values that are ByBlock themselves with those of the reference around this one.
    // With nested references, a ByBlock one inside a red one therefore passes on red.
    if (pHost) pHost->drawn(drawn);
    const AcDbLayerTableRecord* pLayer = layerOf(layer);
    // A colour ByLayer is settled now with the reference's layer, because an entity in the block
    // may stand on another layer. Without a layer record, index 7 is used.
    if (!drawn.trueColor.isByLayer())
        byBlockColor = drawn.trueColor;
    else if (pLayer)
        byBlockColor = pLayer->color().entityColor();
    else
        byBlockColor.setColorIndex(7);
    if (drawn.lineWeight != AcDb::kLnWtByLayer)
        byBlockLineWeight = drawn.lineWeight;
    else
        byBlockLineWeight = pLayer ? pLayer->lineWeight() : AcDb::kLnWtByLwDefault;
    // A null linetype is treated as ByLayer. If no layer record is found, the linetype stays as it
    // was drawn.
    const bool linetypeByLayer = drawn.linetype.isNull() || isRecordNamed(drawn.linetype, L"BYLAYER");
    byBlockLinetype = linetypeByLayer && pLayer ? pLayer->linetypeObjectId() : drawn.linetype;
    if (pHost) {
        mpHostTraits = pHost;
        // The link to the outer reference is saved and replaced last. Done earlier, drawn() above
        // would have read this object before its values were set.
        mpOuter = pHost->pReference;
        pHost->pReference = this;
    }
}

// Puts the outer reference back in force. Objects of this type have to end in reverse order of
// their creation, or the link would lead to one that is gone.
zhost::TraitsInForce::~TraitsInForce()
{
    // The pointer is null when the traits passed in were of another class, which were never
    // linked.
    if (mpHostTraits) static_cast<TraitsImpl*>(mpHostTraits)->pReference = mpOuter;
}

// Writes back the traits as set, ByBlock included, so that the reference can go on drawing after
// its block's entities have changed them. The selection marker is not among them.
void zhost::TraitsInForce::restore(AcGiSubEntityTraits& t) const
{
    t.setTrueColor(color);
    t.setLayer(layer);
    t.setLineType(linetype);
    t.setLineWeight(lineWeight);
    t.setLineTypeScale(linetypeScale);
    t.setFillType(fillType);
}

// Takes the layer apart from the entity, because an entity in a block may be shown on a layer
// other than its own. An invisible entity is hidden on any layer, and a layer without a record
// hides nothing.
bool zhost::shownOn(const AcDbEntity* pEnt, AcDbObjectId layer)
{
    if (!pEnt || pEnt->visibility() == AcDb::kInvisible) return false;
    const AcDbLayerTableRecord* pLayer = layerOf(layer);
    if (!pLayer) return true;
    // A reference on a layer that is off still shows what its block holds on other layers.
    return !pLayer->isFrozen() && (!pLayer->isOff() || AcDbBlockReference::cast(pEnt));
}

bool zhost::setBlockEntityTraits(const AcDbEntity* pEnt, const TraitsInForce& outer, AcGiSubEntityTraits& t)
{
    // An entity of a block on layer 0 stands on the reference's layer.
    AcDbObjectId layer = pEnt->layerId();
    if (!outer.layer.isNull() && isRecordNamed(layer, L"0")) layer = outer.layer;
    // Tested with the replaced layer and before the traits are touched, so a hidden entity leaves
    // t as it was.
    if (!shownOn(pEnt, layer)) return false;
    entityTraits(pEnt, t);
    // Has to follow entityTraits, which has just set the entity's own layer.
    t.setLayer(layer);
    return true;
}

// Runs the world pass, and the viewport pass if worldDraw did not return true. Visibility is not
// checked here. The result is that of worldDraw; the viewport pass does not change it.
Adesk::Boolean zhost::drawEntity(AcDbEntity* pEnt, HostWorldDraw& wd, HostViewportDraw& vd)
{
    if (!pEnt) return Adesk::kTrue;
    entityTraits(pEnt, wd.subEntityTraits());
    Adesk::Boolean done = pEnt->worldDraw(&wd);
    if (!done) {
        // The two contexts hold separate traits, so the entity's are set again for the second
        // pass.
        entityTraits(pEnt, vd.subEntityTraits());
        pEnt->viewportDraw(&vd);
    }
    return done;
}

// Adds the visibility test to drawEntity. An entity that is null or not shown counts as done, with
// nothing recorded.
Adesk::Boolean hostRegenEntity(AcDbEntity* pEnt, HostWorldDraw& wd, HostViewportDraw& vd)
{
    if (!pEnt || !zhost::shownOn(pEnt, pEnt->layerId())) return Adesk::kTrue;
    return zhost::drawEntity(pEnt, wd, vd);
}

namespace {

// The geometry of a viewport pass seen as a world pass's.
class WorldOverViewportGeometry : public AcGiWorldGeometry
{
public:
    explicit WorldOverViewportGeometry(AcGiGeometry& g) : m(g) {}
    Adesk::Boolean circle(const AcGePoint3d& c, double r, const AcGeVector3d& n) const override
    {
        return m.circle(c, r, n);
    }
    Adesk::Boolean circle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d) const override
    {
        return m.circle(a, b, d);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& c, double r, const AcGeVector3d& n, const AcGeVector3d& s,
                               double sweep, AcGiArcType t) const override
    {
        return m.circularArc(c, r, n, s, sweep, t);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d,
                               AcGiArcType t) const override
    {
        return m.circularArc(a, b, d, t);
    }
    Adesk::Boolean polyline(Adesk::UInt32 n, const AcGePoint3d* p, const AcGeVector3d* pN,
                            Adesk::LongPtr marker) const override
    {
        return m.polyline(n, p, pN, marker);
    }
    Adesk::Boolean polygon(Adesk::UInt32 n, const AcGePoint3d* p) const override { return m.polygon(n, p); }
    Adesk::Boolean shell(Adesk::Int32 nv, const AcGePoint3d* v, Adesk::Int32 nf, const Adesk::Int32* f,
                         const AcGiEdgeData* e, const AcGiFaceData* fd, const AcGiVertexData* vd,
                         const resbuf* rb, bool normals) const override
    {
        return m.shell(nv, v, nf, f, e, fd, vd, rb, normals);
    }
    Adesk::Boolean text(const AcGePoint3d& p, const AcGeVector3d& n, const AcGeVector3d& d, double h,
                        double w, double o, const ACHAR* s) const override
    {
        return m.text(p, n, d, h, w, o, s);
    }
    Adesk::Boolean text(const AcGePoint3d& p, const AcGeVector3d& n, const AcGeVector3d& d, const ACHAR* s,
                        Adesk::Int32 len, Adesk::Boolean raw, const AcGiTextStyle& st) const override
    {
        return m.text(p, n, d, s, len, raw, st);
    }
    Adesk::Boolean image(const AcGiImageBGRA32& img, const AcGePoint3d& p, const AcGeVector3d& u,
                         const AcGeVector3d& v, TransparencyMode t) const override
    {
        return m.image(img, p, u, v, t);
    }
    Adesk::Boolean pushModelTransform(const AcGeMatrix3d& x) override { return m.pushModelTransform(x); }
    Adesk::Boolean popModelTransform() override { return m.popModelTransform(); }
    void setExtents(AcGePoint3d*) const override {}  // a viewport pass sets no extents

private:
    AcGiGeometry& m;
};

// Lets code written for a world pass draw in a viewport pass. Traits are handed through unchanged,
// so reference and linetype-run objects find the same TraitsImpl behind them, and shapes are
// recorded by the viewport's own geometry.
class WorldOverViewport : public AcGiWorldDraw
{
public:
    // Dereferences the raw geometry at once, so the caller checks it for null first, as
    // viewportAsWorld does.
    explicit WorldOverViewport(AcGiViewportDraw* pVd) : mpVd(pVd), mGeom(*pVd->rawGeometry()) {}
    AcGiGeometry* rawGeometry() const override { return &mGeom; }
    AcGiWorldGeometry& geometry() const override { return mGeom; }
    AcGiSubEntityTraits& subEntityTraits() const override { return mpVd->subEntityTraits(); }
    AcGiRegenType regenType() const override { return mpVd->regenType(); }

private:
    AcGiViewportDraw* mpVd;
    // Mutable because the const accessors above hand it out for changes, such as pushing a
    // transform.
    mutable WorldOverViewportGeometry mGeom;
};

}  // namespace

// Opens a run for as long as this object lives. With no drawing context, or traits of another
// class, the pointer stays null and the object does nothing.
zhost::LinetypeRun::LinetypeRun(AcGiCommonDraw* pDraw)
    : mpTraits(pDraw ? dynamic_cast<TraitsImpl*>(&pDraw->subEntityTraits()) : nullptr)
{
    if (!mpTraits) return;
    static_cast<TraitsImpl*>(mpTraits)->run = true;
    // Starts the count afresh, so that the first piece of this run is not joined to the primitive
    // recorded before it.
    static_cast<TraitsImpl*>(mpTraits)->runDrawn = 0;
}

zhost::LinetypeRun::~LinetypeRun()
{
    // Closes the run; the last piece stays unmarked, as no further piece came to continue it.
    if (mpTraits) static_cast<TraitsImpl*>(mpTraits)->run = false;
}

void zhost::viewportAsWorld(AcGiViewportDraw* pVd, const std::function<void(AcGiWorldDraw*)>& draw)
{
    if (!pVd || !pVd->rawGeometry()) return;
    // The adapter lives on the stack and is gone after the call, so draw must not keep the pointer
    // it is given.
    WorldOverViewport w(pVd);
    draw(&w);
}
