// Entities as pieces: snaps, intersections and extents of curves.
#include "EntityGeom.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Fields.h"
#include "HostInternal.h"
#include "host/entities.h"
#include "host/filer.h"

namespace zhost {

// The dimension style's values a dimension's overrides or a style's kept items give, each where it
// is one a style may hold (ZHostKept::dimensionValues).
struct DimensionValues
{
    // An empty member means the value was not given, so dimensionLook can fall through from the
    // overrides to the style and then to a default. A value given as 0 or false stays set and
    // still overrides.
    std::optional<double> scale, factor, textHeight, arrowSize, rounding;
    std::optional<int> places, zeros;
    std::optional<wchar_t> separator;
    std::optional<std::wstring> post;
    std::optional<bool> tolerance, limits;
    std::optional<double> plus, minus, stackFactor;
    std::optional<int> stackPlaces, stackZeros;
};

namespace {
// Centres closer than this count as the same in arcArc. The point tests below write their 1e-9
// out, so a change here does not move them.
const double kTol = 1e-9;

double clamp01(double t)
{
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}
// The angle of p about an arc, from its reference, in [0, 2 pi).
double angleOn(const Piece& arc, const AcGePoint3d& p)
{
    // The frame is ref and n x ref, both in the arc's plane, so any height of p above that plane
    // drops out of the two dot products.
    AcGeVector3d d = p - arc.c, y = arc.n.crossProduct(arc.ref);
    return angle0(std::atan2(d.dotProduct(y), d.dotProduct(arc.ref)));
}
// Looks at the angle alone, not at the distance from the centre, so callers pass points they have
// already put on the circle.
bool inSweep(const Piece& arc, const AcGePoint3d& p)
{
    if (arc.full) return true;
    double t = angleOn(arc, p);
    // The second test takes a point a hair before the start: an angle of -1e-13 comes back from
    // angleOn as just under 2 pi, far beyond the sweep.
    return t <= arc.sweep + 1e-12 || t >= 2 * kPi - 1e-12;
}
// Finds the crossings as parameters t along s, 0 at s.a and 1 at s.b, then filters them. extS
// takes s as an endless line and extA takes the arc as its whole circle.
void segArc(const Piece& s, bool extS, const Piece& arc, bool extA, AcGePoint3dArray& out)
{
    AcGeVector3d d = s.b - s.a;
    double da = (s.a - arc.c).dotProduct(arc.n), db = (s.b - arc.c).dotProduct(arc.n);
    std::vector<double> ts;
    if (std::fabs(da) < 1e-9 && std::fabs(db) < 1e-9) {  // in the arc's plane: a quadratic
        AcGeVector3d f = s.a - arc.c;
        double A = d.dotProduct(d), B = 2 * f.dotProduct(d), C = f.dotProduct(f) - arc.r * arc.r;
        // A segment of no length has A = 0, which would be divided by below.
        if (A <= 0.0) return;
        double disc = B * B - 4 * A * C;
        if (disc < -1e-12) return;
        // A tangent line can come out a little below zero by rounding, so it is taken as zero and
        // gives one root. From (-2,1) to (2,1) on a unit circle at the origin: A = 16, B = -16, C
        // = 4, disc = 0, t = 0.5, the point (0,1).
        disc = disc < 0 ? 0 : std::sqrt(disc);
        ts.push_back((-B - disc) / (2 * A));
        if (disc > 0) ts.push_back((-B + disc) / (2 * A));
    } else if (std::fabs(da - db) > 1e-15) {  // through the plane at one point
        // The signed heights of the ends over the plane give the parameter of height zero: da = 2
        // and db = -1 meet it at t = 2/3. A segment parallel to the plane but off it has da equal
        // to db and gives nothing.
        double t = da / (da - db);
        AcGePoint3d p = s.a + d * t;
        // The plane is met at one point, which counts only if it lies on the circle itself.
        if (std::fabs((p - arc.c).length() - arc.r) < 1e-9) ts.push_back(t);
    }
    for (double t : ts) {
        if (!extS && (t < -1e-12 || t > 1 + 1e-12)) continue;
        AcGePoint3d p = s.a + d * t;
        if (extA || inSweep(arc, p)) addUnique(out, p);
    }
}
// Solves for the closest points of the two endless lines, s along p and t along q, then keeps them
// if they lie on the pieces and coincide. Segments that overlap on one line give no point.
void segSeg(const Piece& p, bool extP, const Piece& q, bool extQ, AcGePoint3dArray& out)
{
    AcGeVector3d u = p.b - p.a, v = q.b - q.a, w = p.a - q.a;
    double a = u.dotProduct(u), b = u.dotProduct(v), c = v.dotProduct(v), d = u.dotProduct(w),
           e = v.dotProduct(w), den = a * c - b * b;
    // den is a * c times the squared sine of the angle between the lines, so comparing it with a *
    // c makes the parallel test independent of the lengths.
    if (a <= 0.0 || c <= 0.0 || den <= 1e-12 * a * c) return;  // parallel or a point
    double s = (b * e - c * d) / den, t = (a * e - b * d) / den;
    if (!extP && (s < -1e-12 || s > 1 + 1e-12)) return;
    if (!extQ && (t < -1e-12 || t > 1 + 1e-12)) return;
    AcGePoint3d x = p.a + u * s, y = q.a + v * t;
    // Lines in space may pass without touching, so the two closest points must agree within a
    // tolerance that grows with the longer segment (a and c are squared lengths). The point kept
    // is halfway between them.
    if (x.distanceTo(y) <= 1e-9 * std::max(1.0, std::sqrt(std::max(a, c)))) addUnique(out, x + (y - x) * 0.5);
}
void arcArc(const Piece& p, bool extP, const Piece& q, bool extQ, AcGePoint3dArray& out)
{
    // Coplanar circles only.
    if (!p.n.isParallelTo(q.n) || std::fabs((q.c - p.c).dotProduct(p.n)) > 1e-9) return;
    AcGeVector3d d = q.c - p.c;
    double dist = d.length();
    // Nothing for circles about one centre, equal ones included, for circles too far apart, and
    // for one inside the other. Past this line dist is not zero and can be divided by.
    if (dist < kTol || dist > p.r + q.r + 1e-12 || dist < std::fabs(p.r - q.r) - 1e-12) return;
    // a runs from p's centre along the line of centres to the chord the circles share, and h is
    // half that chord. Radii 5 and 5 with centres 6 apart give a = 3 and h = 4. Circles that just
    // touch give h = 0 and one point.
    double a = (p.r * p.r - q.r * q.r + dist * dist) / (2 * dist);
    double h2 = p.r * p.r - a * a, h = h2 > 0 ? std::sqrt(h2) : 0.0;
    AcGeVector3d ux = d / dist, uy = p.n.crossProduct(ux);
    AcGePoint3d m = p.c + ux * a;
    for (int k = 0; k < (h > 0 ? 2 : 1); ++k) {
        AcGePoint3d x = m + uy * (k ? -h : h);
        if ((extP || inSweep(p, x)) && (extQ || inSweep(q, x))) addUnique(out, x);
    }
}
}  // namespace

// Carries an angle measured about a normal from its ocsX through m: the direction it stands for is
// transformed and then measured again from the new normal's own ocsX. The result is in (-pi, pi].
double angleAfter(double angle, const AcGeVector3d& normal, const AcGeMatrix3d& m, AcGeVector3d& newNormal)
{
    AcGeVector3d dir = ocsX(normal);
    dir.rotateBy(angle, normal);
    AcGeVector3d nd = m * dir;
    newNormal = (m * normal).normal();
    // A mirroring reverses the sense of rotation. Turning the normal round makes up for it, so
    // angles still grow the same way along the curve and a start and an end need not be swapped.
    if (m.det() < 0.0) newNormal.negate();
    AcGeVector3d refX = ocsX(newNormal), refY = newNormal.crossProduct(refX);
    return std::atan2(nd.dotProduct(refY), nd.dotProduct(refX));
}

// For arcs only: t is an angle in radians from ref, not a fraction of the length.
AcGePoint3d Piece::at(double t) const
{
    AcGeVector3d v = ref;
    v.rotateBy(t, n);
    return c + v * r;
}
Piece Piece::segment(const AcGePoint3d& a, const AcGePoint3d& b)
{
    Piece p;
    p.a = a;
    p.b = b;
    return p;
}
Piece Piece::arcOf(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                   double sweep)
{
    Piece p;
    p.arc = true;
    p.c = c;
    p.n = n.normal();
    p.ref = ref.normal();
    p.r = r;
    // A sweep within 1e-12 of a full turn is made exactly one, so that full and sweep agree for
    // inSweep and the snaps.
    p.full = sweep >= 2 * kPi - 1e-12;
    p.sweep = p.full ? 2 * kPi : sweep;
    // at() reads c, n, ref and r, so the ends can be worked out only once those are set. On a full
    // circle both ends fall on the reference point.
    p.a = p.at(0.0);
    p.b = p.at(p.sweep);
    return p;
}

// The first of several points within 1e-9 stays. This is what makes a corner shared by two pieces
// appear once in the results.
void addUnique(AcGePoint3dArray& out, const AcGePoint3d& p)
{
    for (int i = 0; i < out.length(); ++i)
        if (out[i].distanceTo(p) < 1e-9) return;
    out.append(p);
}

// Appends to out without clearing it, and adds nothing for a null entity. The known curves are
// converted exactly; other entities are drawn into a recorder and their primitives converted.
void piecesOf(const AcDbEntity* pEnt, std::vector<Piece>& out)
{
    if (!pEnt) return;
    if (const AcDbLine* p = AcDbLine::cast(pEnt)) {
        out.push_back(Piece::segment(p->startPoint(), p->endPoint()));
    } else if (const AcDbCircle* p = AcDbCircle::cast(pEnt)) {
        out.push_back(Piece::arcOf(p->center(), p->normal(), ocsX(p->normal()), p->radius(), 2 * kPi));
    } else if (const AcDbArc* p = AcDbArc::cast(pEnt)) {
        // The entity's angles start at ocsX of its normal, while a piece's start at ref, so ref is
        // turned to the arc's start and the piece runs from 0 to its sweep.
        AcGeVector3d ref = ocsX(p->normal());
        ref.rotateBy(p->startAngle(), p->normal());
        // Wrapping the difference handles arcs across the zero direction: from 350 to 10 degrees
        // is -340, which becomes 20. Equal angles give 0, taken on the next line as a whole
        // circle.
        double sweep = angle0(p->endAngle() - p->startAngle());
        out.push_back(Piece::arcOf(p->center(), p->normal(), ref, p->radius(), sweep > 0 ? sweep : 2 * kPi));
    } else if (const AcDbPolyline* p = AcDbPolyline::cast(pEnt)) {
        const unsigned n = p->numVerts();
        const AcGeMatrix3d m = p->planeTransform();
        // A closed polyline has one more segment, from the last vertex back to the first, which
        // the % n below reaches. With no vertices, n - 1 would wrap round to a huge unsigned
        // count.
        const unsigned segs = p->isClosed() ? n : (n ? n - 1 : 0);
        for (unsigned i = 0; i < segs; ++i) {
            AcGePoint2d a2, b2;
            double bulge = 0;
            p->getPointAt(i, a2);
            p->getPointAt((i + 1) % n, b2);
            p->getBulgeAt(i, bulge);
            AcGePoint3d a = m * AcGePoint3d(a2.x, a2.y, 0), b = m * AcGePoint3d(b2.x, b2.y, 0);
            // Coincident ends must not reach the arc code even with a bulge, as it divides by the
            // chord.
            if (std::fabs(bulge) < 1e-12 || a.isEqualTo(b)) {
                out.push_back(Piece::segment(a, b));
                continue;
            }
            // The arc of the bulge: included angle 4 atan(bulge), turning left for a positive bulge.
            double theta = 4 * std::atan(bulge), chord = a2.distanceTo(b2);
            // A bulge of tan(22.5 degrees) gives theta = 90 degrees; on a chord of 2 the radius is
            // 1.414 and the centre lies 1 from the chord's middle.
            double r = chord / (2 * std::sin(std::fabs(theta) / 2));
            AcGeVector2d dir = (b2 - a2) / chord, left(-dir.y, dir.x);
            // The centre is left of the chord for a positive bulge and right for a negative one.
            // Beyond a half circle the cosine turns negative and moves it to the other side by
            // itself.
            double toCenter = r * std::cos(std::fabs(theta) / 2) * (bulge > 0 ? 1 : -1);
            AcGePoint2d c2 = AcGePoint2d((a2.x + b2.x) / 2, (a2.y + b2.y) / 2) + left * toCenter;
            AcGePoint3d c = m * AcGePoint3d(c2.x, c2.y, 0);
            AcGeVector3d n = m * AcGeVector3d::kZAxis;
            // A piece always turns counterclockwise about its normal, so a clockwise arc is given
            // the opposite normal. It then still runs from a to b with a positive sweep.
            if (bulge < 0) n.negate();
            out.push_back(Piece::arcOf(c, n, a - c, r, std::fabs(theta)));
        }
    } else {
        // By its drawing.
        HostWorldDraw wd;
        // Set before worldDraw, since an entity may choose what it draws by the regeneration type.
        wd.setRegenType(kAcGiForExplode);
        const_cast<AcDbEntity*>(pEnt)->worldDraw(&wd);
        for (const HostGiPrimitive& g : wd.recording().primitives()) {
            switch (g.kind) {
                case HostGiPrimitive::kPolyline:
                case HostGiPrimitive::kPolygon:
                    for (size_t i = 1; i < g.points.size(); ++i)
                        out.push_back(Piece::segment(g.points[i - 1], g.points[i]));
                    // Two points are already joined by the loop above, and closing them would add
                    // the same edge again.
                    if (g.kind == HostGiPrimitive::kPolygon && g.points.size() > 2)
                        out.push_back(Piece::segment(g.points.back(), g.points.front()));
                    break;
                case HostGiPrimitive::kShell: {
                    // The edges of every loop of the face list.
                    const int nv = int(g.points.size());
                    size_t i = 0;
                    while (i < g.faces.size()) {
                        // The list holds a count and then that many vertex indices; 4, 0, 1, 2, 3
                        // gives the edges 0-1, 1-2, 2-3 and 3-0. A negative count marks a hole,
                        // whose edges are wanted as well, hence the absolute value.
                        const long long n = std::llabs(g.faces[i++]);
                        // A count that runs past the end of the list ends the reading, and the
                        // edges found so far stay.
                        if (n > (long long)(g.faces.size() - i)) break;
                        for (long long k = 0; k < n; ++k) {
                            const int a = g.faces[i + size_t(k)], b = g.faces[i + size_t((k + 1) % n)];
                            // An index outside the points drops only the edges that use it. An
                            // edge shared by two faces is added once for each.
                            if (a >= 0 && a < nv && b >= 0 && b < nv && a != b)
                                out.push_back(Piece::segment(g.points[size_t(a)], g.points[size_t(b)]));
                        }
                        i += size_t(n);
                    }
                    break;
                }
                case HostGiPrimitive::kCircle:
                case HostGiPrimitive::kArc:
                    if (g.radius > 0)
                        out.push_back(
                            Piece::arcOf(g.center, g.normal, g.startVector, g.radius, std::fabs(g.sweep)));
                    break;
                default:
                    break;
            }
        }
    }
}

// Tries each piece of a against each of b and appends the points. extA and extB go with their own
// list: where the arc is in a and the segment in b, the arguments to segArc are swapped together
// with their flags.
void intersect(const std::vector<Piece>& a, bool extA, const std::vector<Piece>& b, bool extB,
               AcGePoint3dArray& out)
{
    for (const Piece& p : a)
        for (const Piece& q : b) {
            if (!p.arc && !q.arc)
                segSeg(p, extA, q, extB, out);
            else if (!p.arc)
                segArc(p, extA, q, extB, out);
            else if (!q.arc)
                segArc(q, extB, p, extA, out);
            else
                arcArc(p, extA, q, extB, out);
        }
}

std::vector<Piece> projected(const std::vector<Piece>& in, const AcGePlane& plane)
{
    std::vector<Piece> out;
    for (const Piece& p : in) {
        if (!p.arc) {
            out.push_back(Piece::segment(plane.closestPointTo(p.a), plane.closestPointTo(p.b)));
        } else if (p.n.isParallelTo(plane.normal())) {
            // An arc parallel to the plane keeps its shape, so only its points move. The ends move
            // along with the centre because the end snap reads them directly.
            Piece q = p;
            q.c = plane.closestPointTo(p.c);
            q.a = plane.closestPointTo(p.a);
            q.b = plane.closestPointTo(p.b);
            out.push_back(q);
        } else {
            // A tilted arc projects to an ellipse, which a piece cannot hold, so it becomes chords
            // of at most one degree each: a sweep of 89.5 degrees gives 90. Later intersections
            // are with these chords.
            int n = std::max(1, int(std::ceil(p.sweep / (kPi / 180))));
            for (int i = 0; i < n; ++i)
                out.push_back(Piece::segment(plane.closestPointTo(p.at(p.sweep * i / n)),
                                             plane.closestPointTo(p.at(p.sweep * (i + 1) / n))));
        }
    }
    return out;
}

void snapPieces(const std::vector<Piece>& pieces, AcDb::OsnapMode mode, const AcGePoint3d& pick,
                const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& out)
{
    // The viewing direction: the view transform's third row.
    AcGeVector3d eye(view.entry[2][0], view.entry[2][1], view.entry[2][2]);
    if (eye.isZeroLength()) eye = AcGeVector3d::kZAxis;
    // The near snap measures from this line through the pick along the viewing direction, so it
    // finds the point that looks nearest in the view, whatever its depth.
    AcGeLine3d ray(pick, eye);
    for (const Piece& p : pieces) {
        switch (mode) {
            case AcDb::kOsModeEnd:
                // The ends of a full circle are only where its reference happens to point.
                if (p.arc && p.full) break;
                addUnique(out, p.a);
                addUnique(out, p.b);
                break;
            case AcDb::kOsModeMid:
                if (p.arc && p.full) break;
                addUnique(out, p.arc ? p.at(p.sweep / 2) : p.a + (p.b - p.a) * 0.5);
                break;
            case AcDb::kOsModeCen:
                if (p.arc) addUnique(out, p.c);
                break;
            case AcDb::kOsModeQuad:
                if (!p.arc) break;
                for (int k = 0; k < 4; ++k) {
                    // k runs through +X, +Y, -X and -Y of the plane's own axes. They come from the
                    // normal and not from ref, which on an arc points at its start.
                    AcGePoint3d q = p.c + (k % 2 ? ocsY(p.n) : ocsX(p.n)) * (k < 2 ? p.r : -p.r);
                    if (inSweep(p, q)) addUnique(out, q);
                }
                break;
            case AcDb::kOsModeNear:
                if (!p.arc) {
                    AcGeLineSeg3d seg(p.a, p.b);
                    AcGePointOnCurve3d on, other;
                    seg.getClosestPointTo(ray, on, other);
                    addUnique(out, on.point());
                } else {
                    AcGeCircArc3d arc(p.c, p.n, p.ref, p.r, 0.0, p.sweep);
                    AcGePointOnCurve3d on, other;
                    arc.getClosestPointTo(ray, on, other);
                    addUnique(out, on.point());
                }
                break;
            case AcDb::kOsModePerp:
                if (!p.arc) {
                    AcGeVector3d d = p.b - p.a;
                    double len2 = d.lengthSqrd();
                    // The foot is held to the segment: from (5,3) onto (0,0)-(4,0) the fraction is
                    // 1.25, cut to 1, which gives the end (4,0).
                    if (len2 > 0) addUnique(out, p.a + d * clamp01((last - p.a).dotProduct(d) / len2));
                } else {
                    AcGeVector3d v = last - p.c;
                    // Flattens the direction into the arc's plane. A last point on the axis leaves
                    // no direction and gives nothing, and so does a foot outside the sweep. Only
                    // the side of the circle facing the last point is tried.
                    v = v - p.n * v.dotProduct(p.n);
                    if (!v.isZeroLength() && inSweep(p, p.c + v.normal() * p.r))
                        addUnique(out, p.c + v.normal() * p.r);
                }
                break;
            default:
                break;
        }
    }
}

double arrowSize(AcDbObjectId dimStyle)
{
    AcDbDimStyleTableRecord* p = AcDbDimStyleTableRecord::cast(objectOf(dimStyle.asOldId()));
    // An id that leads to no dimension style gives the arrow size of a newly made record.
    return p ? p->dimasz() : AcDbDimStyleTableRecord().dimasz();
}

namespace {

// Whether the value of DXF text spells the word, blanks aside and case ignored.
bool isWord(std::string_view value, const wchar_t* word)
{
    std::wstring text = dxfText(value);
    const size_t first = text.find_first_not_of(L' '), last = text.find_last_not_of(L' ');
    text = first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
    return isUpperKey(text.c_str(), upperKey(word).c_str());
}

// The values of a dimension style's codes, as its record or a dimension's overrides give them: the
// first item of each code decides, and a value no style may hold gives none.
class StyleValues
{
public:
    explicit StyleValues(DimensionValues& values) : m_values(values) {}
    void take(long long code, std::string_view value)
    {
        if (std::find(m_seen.begin(), m_seen.end(), code) != m_seen.end()) return;
        // The code is marked before its value is checked, so a first item with an unusable value
        // also shuts out later items of that code.
        m_seen.push_back(code);
        double v = 0.0;
        const bool real = dxfReal(value, v) && std::isfinite(v);
        // Integer codes are read as reals too, and must have no fractional part before they are
        // narrowed to int.
        const bool whole = real && v == std::floor(v);
        switch (code) {
            case 3:
                m_values.post = dxfText(value);
                break;
            case 40:
                if (real && v > 0.0) m_values.scale = v;
                break;
            case 41:
                if (real && v >= 0.0) m_values.arrowSize = v;
                break;
            case 45:
                if (real && v >= 0.0) m_values.rounding = v;
                break;
            case 47:
                if (real) m_values.plus = v;
                break;
            case 48:
                if (real) m_values.minus = v;
                break;
            case 71:
                if (real && (v == 0.0 || v == 1.0)) m_values.tolerance = v == 1.0;
                break;
            case 72:
                if (real && (v == 0.0 || v == 1.0)) m_values.limits = v == 1.0;
                break;
            case 78:
                if (whole && v >= 0.0 && v <= 15.0) m_values.zeros = int(v);
                break;
            case 140:
                if (real && v > 0.0) m_values.textHeight = v;
                break;
            case 144:
                if (real && v > 0.0) m_values.factor = v;
                break;
            case 146:
                if (real && v > 0.0) m_values.stackFactor = v;
                break;
            case 272:
                if (whole && v >= 0.0 && v <= 8.0) m_values.stackPlaces = int(v);
                break;
            case 284:
                if (whole && v >= 0.0 && v <= 15.0) m_values.stackZeros = int(v);
                break;
            case 271:
                if (whole && v >= 0.0 && v <= 8.0) m_values.places = int(v);
                break;
            case 278:
                // A character shown: none of the controls (C0, DEL and C1), nor half of a pair, nor a
                // noncharacter (U+FDD0 to U+FDEF, U+FFFE, U+FFFF), which no picture holds as text.
                if (whole && v >= 32.0 && v <= 0xFFFD && !(v >= 127.0 && v < 160.0) &&
                    !(v >= 0xD800 && v <= 0xDFFF) && !(v >= 0xFDD0 && v <= 0xFDEF))
                    m_values.separator = wchar_t(v);
                break;
            default:
                break;
        }
    }

private:
    DimensionValues& m_values;
    std::vector<long long> m_seen;
};

// The overrides of a dimension style's codes the ACAD application's extended data gives the object
// (DSTYLE, a list of codes each before its value), which the stand-in keeps as read: its first such
// group.
void readOverrides(const ZHostKept& kept, DimensionValues& values)
{
    std::vector<const std::string*> texts = {&kept.tail};
    for (const auto& section : kept.sections) texts.push_back(&section.second);
    // One collector serves all the texts.
    StyleValues style(values);
    for (const std::string* pText : texts) {
        HostDxfFiler f;
        // The plain search spares parsing texts that cannot hold the group.
        if (pText->find("DSTYLE") == std::string::npos || !f.readText(*pText)) continue;
        countLookupSteps(f.itemCount());
        bool inAcad = false;
        for (size_t k = 0; k + 2 < f.itemCount(); ++k) {
            // Each 1001 item names the application the following items belong to, so a DSTYLE
            // under another name is passed over.
            if (f.itemCode(k) == 1001) inAcad = isWord(f.item(k).value, L"ACAD");
            if (!inAcad || f.itemCode(k) != 1000 || !isWord(f.item(k).value, L"DSTYLE") ||
                f.itemCode(k + 1) != 1002 || !isWord(f.item(k + 1).value, L"{"))
                continue;
            long long listed = 0;
            // Items go in pairs, a 1070 holding the code and then its value: 1070 with 144 and
            // then 2.0 sets the factor to 2. The first item in a code's place that is not 1070,
            // such as the closing brace, ends the list.
            for (size_t i = k + 2; i + 1 < f.itemCount() && f.itemCode(i) == 1070; i += 2)
                if (dxfInteger(1070, f.item(i).value, listed)) style.take(listed, f.item(i + 1).value);
            // The first group found ends the search through all the texts, even if it set nothing.
            return;
        }
    }
}

// The codes a dimension style's record keeps in its class's section, where the file gave them: what
// the stand-in does not read of a style stays there as read.
void readStyle(const ZHostKept& kept, DimensionValues& values)
{
    // Shared by the sections, so the first item of a code wins across them as well.
    StyleValues style(values);
    for (const auto& section : kept.sections) {
        HostDxfFiler f;
        if (section.first != L"AcDbDimStyleTableRecord" || !f.readText(section.second)) continue;
        countLookupSteps(f.itemCount());
        for (size_t k = 0; k < f.itemCount(); ++k) style.take(f.itemCode(k), f.item(k).value);
    }
}

// What the object's kept items give of a dimension style's values (a style's own, else a
// dimension's overrides), worked out at the first asking and kept with the items until they change.
const DimensionValues& dimensionValuesOf(const AcDbObject* pObj)
{
    static const DimensionValues none;
    const ZHostKept* pKept = keptOf(pObj);
    if (!pKept) return none;
    // Filled in through a const object as a cache. The reference returned points into it, so it
    // should not be held across a change to the kept items.
    if (!pKept->dimensionValues) {
        auto values = std::make_shared<DimensionValues>();
        if (AcDbDimStyleTableRecord::cast(pObj))
            readStyle(*pKept, *values);
        else
            readOverrides(*pKept, *values);
        pKept->dimensionValues = values;
    }
    return *pKept->dimensionValues;
}

}  // namespace

DimensionLook dimensionLook(const AcDbDimension& dim)
{
    const AcDbDimStyleTableRecord* pStyle =
        AcDbDimStyleTableRecord::cast(objectOf(dim.dimensionStyle().asOldId()));
    // Stands in when the dimension's style cannot be found, so the sizes below still have a record
    // to come from.
    const AcDbDimStyleTableRecord fresh;
    const AcDbDimStyleTableRecord& style = pStyle ? *pStyle : fresh;
    const DimensionValues& overrides = dimensionValuesOf(&dim);
    const DimensionValues& kept = dimensionValuesOf(pStyle);
    // The overrides' value, else the style's, else the default.
    auto valueOf = [&](auto DimensionValues::*which, auto dflt) {
        return (overrides.*which).value_or((kept.*which).value_or(dflt));
    };
    const double scale = valueOf(&DimensionValues::scale, 1.0);
    // A product that overflows leaves the size unscaled, so an infinite height never comes from
    // the scale.
    auto scaled = [scale](double v) { return std::isfinite(v * scale) ? v * scale : v; };
    DimensionLook look;
    // A factor set on the dimension itself goes first; 1.0 there counts as not set and lets the
    // overrides and the style decide.
    look.factor = dim.dimlfac() != 1.0 ? dim.dimlfac() : valueOf(&DimensionValues::factor, 1.0);
    // Text height and arrow size fall back on the style record's own members, not on its kept
    // items. An override of 0.18 with a scale of 2 gives 0.36.
    look.textHeight = scaled(overrides.textHeight.value_or(style.dimtxt()));
    look.arrowSize = scaled(overrides.arrowSize.value_or(style.dimasz()));
    look.places = valueOf(&DimensionValues::places, 4);
    look.rounding = valueOf(&DimensionValues::rounding, 0.0);
    look.zeros = valueOf(&DimensionValues::zeros, 8);
    look.separator = valueOf(&DimensionValues::separator, L'.');
    look.post = valueOf(&DimensionValues::post, std::wstring());
    look.tolerance = valueOf(&DimensionValues::tolerance, false);
    look.limits = valueOf(&DimensionValues::limits, false);
    look.plus = valueOf(&DimensionValues::plus, 0.0);
    look.minus = valueOf(&DimensionValues::minus, 0.0);
    const double stackHeight = look.textHeight * valueOf(&DimensionValues::stackFactor, 1.0);
    // A product that overflows or sinks to zero falls back on the main text height.
    look.stackHeight = std::isfinite(stackHeight) && stackHeight > 0.0 ? stackHeight : look.textHeight;
    // Places and zeros of the main number are the defaults here, so both must be set before these
    // two lines.
    look.stackPlaces = valueOf(&DimensionValues::stackPlaces, look.places);
    look.stackZeros = valueOf(&DimensionValues::stackZeros, look.zeros);
    return look;
}

// Rounds, prints with fixed places, trims zeros, puts the sign back and sets the result into post.
// look.factor is not applied here: the measurement is written as passed.
std::wstring dimensionNumber(const DimensionLook& look, double measurement)
{
    // A value that is no finite number is written as the nearest that is (NaN as 0).
    double v = std::isnan(measurement) ? 0.0 : std::max(-DBL_MAX, std::min(DBL_MAX, measurement));
    if (look.rounding > 0.0) {
        // To the nearest step where a step is more than the value's last digit.
        const double steps = v / look.rounding;
        // From 2^53 up a double has no fractional part, so rounding the count of steps would
        // change nothing. Below it, 7.3 with a step of 0.25 is 29.2 steps, rounded to 29, which
        // gives 7.25.
        if (std::fabs(steps) < 9007199254740992.0)
            v = std::max(-DBL_MAX, std::min(DBL_MAX, std::round(steps) * look.rounding));
    }
    // The limit of eight places is what keeps the longest number within buf.
    const int places = std::max(0, std::min(8, look.places));
    char buf[400];  // DBL_MAX in full, its sign, the point and eight places
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    const std::string text = buf;
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const size_t point = digits.find_first_not_of("0123456789");  // whatever the C library's locale
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Bit 8 drops trailing zeros: 2.5000 becomes 2.5. A fraction of zeros alone becomes empty, and
    // then no separator is written either.
    if (look.zeros & 8) fraction.erase(fraction.find_last_not_of('0') + 1);
    // Bit 4 drops the leading zero: 0.5 becomes .5. A value of nought keeps its 0, or nothing
    // would be left to show.
    if ((look.zeros & 4) && whole == "0" && fraction.find_first_not_of('0') != std::string::npos)
        whole.clear();
    std::wstring number(whole.begin(), whole.end());
    if (!fraction.empty()) number += look.separator + std::wstring(fraction.begin(), fraction.end());
    // No sign before a value written as nought.
    if (negative && (whole + fraction).find_first_not_of('0') != std::string::npos) number = L"-" + number;
    // The first <> marks the number's place: "R<> mm" with 2.5 gives "R2.5 mm". Without the mark
    // post simply follows the number.
    const size_t at = look.post.find(L"<>");
    return at == std::wstring::npos ? number + look.post
                                    : look.post.substr(0, at) + number + look.post.substr(at + 2);
}

DimensionStack dimensionStack(const DimensionLook& look, double measurement)
{
    DimensionStack stack;
    // With neither form asked for, the stack goes back as it was made. Where both are set, the
    // tolerance wins, being tested first below.
    if (!look.tolerance && !look.limits) return stack;
    // A copy, so the stacked numbers take their own places and zeros but keep the separator.
    // Rounding and post are cleared because they belong to the main number alone.
    DimensionLook form = look;
    form.places = look.stackPlaces;
    form.zeros = look.stackZeros;
    form.rounding = 0.0;
    form.post.clear();
    if (look.tolerance) {
        // The minus tolerance is given as what is taken off: its sign turned.
        auto withSign = [&form](double v) {
            return (v > 0.0 ? L"+" : v < 0.0 ? L"-" : L" ") + dimensionNumber(form, std::fabs(v));
        };
        // Equal values make one line with the plus-minus sign and leave lower empty. Otherwise
        // plus 0.1 and minus 0.05 give +0.1 over -0.05, and a negative minus shows as a plus.
        if (look.plus == look.minus) {
            stack.upper = L"\u00B1" + dimensionNumber(form, std::fabs(look.plus));
        } else {
            stack.upper = withSign(look.plus);
            stack.lower = withSign(-look.minus);
        }
    } else {
        stack.limits = true;
        // A measurement of 10 with plus 0.1 and minus 0.05 gives 10.1 over 9.95, worked from the
        // measurement as passed and not from its rounded form.
        stack.upper = dimensionNumber(form, measurement + look.plus);
        stack.lower = dimensionNumber(form, measurement - look.minus);
    }
    return stack;
}

}  // namespace zhost
