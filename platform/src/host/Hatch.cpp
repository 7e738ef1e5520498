// Hatches: loops, patterns and pattern lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <utility>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/hatch.h"
#include "host/hooks.h"
#include "host/services.h"

using zhost::angle0;
using zhost::kPi;

namespace {

int g_setPatternCalls = 0, g_failSetPatternAt = 0;
bool g_evaluateFails = false;

// DXF gives a hatch's pattern lines as the second list of its section, after its loops.
const Adesk::Int32 kPatternList = 1;

struct Family
{
    double angleDeg, spacing;
};

// The line families of the patterns the stand-in knows (spacing at scale 1).
bool patternFamilies(const wchar_t* name, AcDbHatch::HatchPatternType type, std::vector<Family>& out)
{
    const std::wstring n = zhost::upperKey(name);
    if (type == AcDbHatch::kUserDefined) {
        out = {{0, 1.0}};
        return !n.empty();
    }
    struct Known
    {
        const wchar_t* name;
        std::vector<Family> families;
    };
    static const Known known[] = {{L"SOLID", {}},
                                  {L"ANSI31", {{45, 3.175}}},
                                  {L"ANSI32", {{45, 9.525}}},
                                  {L"ANSI37", {{45, 3.175}, {135, 3.175}}},
                                  {L"LINE", {{0, 3.175}}},
                                  {L"NET", {{0, 3.175}, {90, 3.175}}},
                                  {L"DOTS", {{0, 1.5875}}}};
    for (const Known& k : known)
        if (n == k.name) {
            out = k.families;
            return type == AcDbHatch::kPreDefined;
        }
    if (type != AcDbHatch::kCustomDefined || n.empty()) return false;
    // A custom pattern is a pattern file the host finds.
    ACHAR path[1024];
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    std::wstring file = std::wstring(name) + L".pat";
    if (!pServices || pServices->findFile(path, 1024, file.c_str(), nullptr,
                                          AcDbHostApplicationServices::kPatternFile) != Acad::eOk)
        return false;
    out = {{0, 3.175}};
    return true;
}

AcGePoint2d polar(const AcGePoint2d& c, double r, double a)
{
    return AcGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a));
}

// The parameter of the point of an ellipse at the angle from its major axis: the point is the
// centre + major axis * cos t + minor axis * sin t.
double ellipseParam(double ratio, double angle)
{
    return std::atan2(std::sin(angle), ratio * std::cos(angle));
}

// The point of a spline in its knot span [knots[k], knots[k + 1]] (de Boor's algorithm, a rational
// one through its weighted points); d holds degree + 1 points of x, y and weight.
AcGePoint2d splinePoint(const AcDbHatch::Spline& s, size_t k, double u, std::vector<double>& d)
{
    const size_t p = size_t(s.degree);
    d.assign(3 * (p + 1), 0.0);
    for (size_t j = 0; j <= p; ++j) {
        const size_t i = j + k - p;
        const double w = s.rational ? s.weights[i] : 1.0;
        d[3 * j] = s.controlPoints[i].x * w, d[3 * j + 1] = s.controlPoints[i].y * w, d[3 * j + 2] = w;
    }
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const size_t i = j + k - p;
            const double a = (u - s.knots[i]) / (s.knots[i + p - r + 1] - s.knots[i]);
            for (size_t c = 0; c < 3; ++c) d[3 * j + c] = (1 - a) * d[3 * (j - 1) + c] + a * d[3 * j + c];
        }
    return AcGePoint2d(d[3 * p] / d[3 * p + 2], d[3 * p + 1] / d[3 * p + 2]);
}

// The points a spline edge is drawn through: its curve where its degree, knots and weights make
// one, else its control points (or its fit points, without any). A point of the curve costs the
// square of its degree, so a degree past this one is drawn through the control points too.
const int kMostDrawnDegree = 15;

template <class Add>
void splinePoints(const AcDbHatch::Spline& s, Add add)
{
    const size_t nPoints = s.controlPoints.size(), p = size_t(std::max(s.degree, 0));
    bool curve =
        s.degree >= 1 && s.degree <= kMostDrawnDegree && nPoints > p && s.knots.size() == nPoints + p + 1 &&
        s.knots[p] < s.knots[nPoints] && std::is_sorted(s.knots.begin(), s.knots.end()) &&
        (!s.rational || std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w > 0; }));
    std::vector<AcGePoint2d> pts;
    std::vector<double> d;
    const int kSteps = 16;  // to a knot span
    for (size_t k = p, last = p; curve && k < nPoints; ++k) {
        if (s.knots[k] < s.knots[k + 1]) {
            last = k;
            for (int j = 0; j < kSteps; ++j)
                pts.push_back(splinePoint(s, k, s.knots[k] + (s.knots[k + 1] - s.knots[k]) * j / kSteps, d));
        }
        if (k + 1 == nPoints) pts.push_back(splinePoint(s, last, s.knots[last + 1], d));
    }
    curve = curve && std::all_of(pts.begin(), pts.end(), [](const AcGePoint2d& q) {
                return std::isfinite(q.x) && std::isfinite(q.y);
            });
    for (const AcGePoint2d& q : curve ? pts : nPoints ? s.controlPoints : s.fitPoints) add(q);
}

AcDbHatch::Edge lineEdge(const AcGePoint2d& a, const AcGePoint2d& b)
{
    AcDbHatch::Edge e;
    e.start = a, e.end = b;
    return e;
}
AcDbHatch::Edge arcEdge(const AcGePoint2d& c, double r, double s, double e, bool cw)
{
    AcDbHatch::Edge edge;
    edge.arc = true;
    edge.start = polar(c, r, s), edge.end = polar(c, r, e), edge.center = c;
    edge.radius = r, edge.startAngle = s, edge.endAngle = e, edge.clockwise = cw;
    return edge;
}

// The names hatches are given most. A hatch of one of these names points at the text here; any
// other name is a copy of its own.
const wchar_t* const kSharedNames[] = {L"",     L"SOLID", L"ANSI31", L"ANSI32", L"ANSI37",
                                       L"LINE", L"NET",   L"DOTS",   L"_U"};

bool isSharedName(const wchar_t* p)
{
    return std::find(std::begin(kSharedNames), std::end(kSharedNames), p) != std::end(kSharedNames);
}

const wchar_t* nameOf(const wchar_t* name)
{
    for (const wchar_t* q : kSharedNames)
        if (std::wcscmp(q, name) == 0) return q;
    const size_t n = std::wcslen(name) + 1;
    wchar_t* p = new wchar_t[n];
    std::wmemcpy(p, name, n);
    return p;
}

// Takes the name (a copy first, then the old one goes: the name may be the hatch's own).
void replaceName(const wchar_t*& pName, const wchar_t* name)
{
    const wchar_t* p = nameOf(name);
    if (!isSharedName(pName)) delete[] pName;
    pName = p;
}

// Whether a hatch of the pattern is solid where nothing says otherwise: the predefined SOLID.
bool solidByPattern(AcDbHatch::HatchPatternType type, const wchar_t* name)
{
    return type == AcDbHatch::kPreDefined && zhost::isUpperKey(name, L"SOLID");
}

// The name's field, read into the name or written from it.
bool nameField(ZHostFields& f, const wchar_t*& pName)
{
    std::wstring name = pName;
    const bool ok = f.string(2, name);
    if (f.reading()) replaceName(pName, name.c_str());
    return ok;
}

const std::vector<std::pair<AcGePoint2d, AcGePoint2d>> kNoLines;

typedef std::vector<std::vector<AcGePoint2d>> Outlines;

// What an evaluation stopped short of: the pattern's segments past kMostPatternSegments (a pattern
// of a huge area at a tiny spacing), the steps of working them out past kMostPatternSteps (a line
// and each side it meets and each dash it walks is one), or the steps of telling which loops lie
// within which past kMostNestingSteps. The hatches of a drawing read share the first two bounds.
const int kPatternCut = 1, kPatternStepsCut = 2, kLoopsCut = 4;
const size_t kMostPatternSegments = 1000000;
const unsigned long long kMostPatternSteps = 64ULL * kMostPatternSegments, kMostNestingSteps = 1ULL << 26;

// The segments of a pattern, as they are worked out, up to the bounds: a hatch's own, or what the
// hatches read before it left of them.
struct PatternPieces
{
    explicit PatternPieces(const ZHostPatternShare* pShare)
    {
        if (!pShare) return;
        mostLines -= size_t(std::min<unsigned long long>(pShare->segments, mostLines));
        mostSteps -= std::min(pShare->steps, mostSteps);
    }
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> lines;
    size_t mostLines = kMostPatternSegments;
    unsigned long long steps = 0, mostSteps = kMostPatternSteps;
    int cut = 0;
    // Takes a step; false once past the bound.
    bool step()
    {
        if (++steps <= mostSteps) return true;
        cut |= kPatternStepsCut;
        return false;
    }
    // A line (none where its ends are one point: a line through a corner), or a dot (a == b).
    bool add(const AcGePoint2d& a, const AcGePoint2d& b, bool dot = false)
    {
        if (!dot && a.x == b.x && a.y == b.y) return true;
        if (lines.size() == mostLines) {
            cut |= kPatternCut;
            return false;
        }
        lines.emplace_back(a, b);
        return true;
    }
    bool stopped() const { return cut != 0; }
};

// The dashes of a pattern line from t0 to t1 along its direction u (a point of it at t being
// u * t + v * c), the pattern starting at start and repeating every period: a dash is drawn where
// positive, a gap where negative, a dot where 0 (at the segment's start, not at its end). Without a
// period that is above 0 the line is whole.
void dashPieces(double t0, double t1, double start, const std::vector<double>& dashes, double period,
                const AcGeVector2d& u, const AcGeVector2d& v, double c, PatternPieces& pieces)
{
    auto at = [&](double t) { return AcGePoint2d::kOrigin + u * t + v * c; };
    if (!(period > 0.0 && std::isfinite(period))) {
        pieces.add(at(t0), at(t1));
        return;
    }
    double phase = std::fmod(t0 - start, period);
    if (!std::isfinite(phase)) phase = 0.0;
    if (phase < 0.0) phase += period;
    // From the start of the round of the pattern that holds t0; a dash too short to move a value
    // this far out ends the segment.
    size_t i = 0;
    for (double x = t0 - phase; x < t1; i = (i + 1) % dashes.size()) {
        if (!pieces.step()) return;
        const double d = dashes[i], end = x + std::fabs(d);
        if (d != 0.0 && !(end > x)) return;
        const double from = std::max(x, t0), to = std::min(end, t1);
        if (d > 0.0 && from < to && !pieces.add(at(from), at(to))) return;
        if (d == 0.0 && x >= t0 && !pieces.add(at(x), at(x), true)) return;
        x = end;
    }
}

// One family of a pattern's lines across the outlines, each line drawn where it is inside them by
// parity: the lines at the angle through base, spacing apart (none: the one line), each next one
// moved along itself by shift, each drawn in the dashes. A line's crossings are found among the
// sides it spans, which the lines, taken across in order, gather and let go.
void familyPieces(double angle, const AcGePoint2d& base, double spacing, double shift,
                  const std::vector<double>& dashes,
                  const std::vector<const std::vector<AcGePoint2d>*>& polys, PatternPieces& pieces)
{
    const AcGeVector2d u(std::cos(angle), std::sin(angle)), v(-std::sin(angle), std::cos(angle));
    struct Side
    {
        double lo, hi, d0, d1;  // d across the lines, of its ends
        AcGePoint2d p0, p1;
    };
    std::vector<Side> sides;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const std::vector<AcGePoint2d>* pPoly : polys)
        for (size_t i = 0; i < pPoly->size(); ++i) {
            const AcGePoint2d &p0 = (*pPoly)[i], &p1 = (*pPoly)[(i + 1) % pPoly->size()];
            const double d0 = p0.asVector().dotProduct(v), d1 = p1.asVector().dotProduct(v);
            lo = std::min(lo, d0), hi = std::max(hi, d0);
            if (d0 != d1) sides.push_back({std::min(d0, d1), std::max(d0, d1), d0, d1, p0, p1});
        }
    const double c0 = base.asVector().dotProduct(v), start0 = base.asVector().dotProduct(u);
    const double step = std::fabs(spacing);
    const bool one = !(step > 0.0);
    const double first = one ? 0.0 : std::ceil((lo - c0) / step);
    if (!(hi >= lo) || !std::isfinite(first)) return;
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.lo < b.lo; });
    double period = 0.0;
    for (double d : dashes) period += std::fabs(d);
    std::vector<size_t> across;  // the sides the line spans
    std::vector<double> ts;      // its crossings, the room kept from line to line
    size_t nextSide = 0;
    // Counted, not stepped along the value: far from the origin a step of one no longer moves a
    // double, and the loop would never end.
    for (double n = 0; !(one && n > 0); ++n) {
        const double j = first + n, c = one ? c0 : c0 + j * step;
        if (!(c <= hi) || !pieces.step()) break;
        while (nextSide < sides.size() && sides[nextSide].lo <= c) across.push_back(nextSide++);
        ts.clear();
        for (size_t a = 0; a < across.size();) {
            const Side& side = sides[across[a]];
            if (side.hi <= c) {
                across[a] = across.back();
                across.pop_back();
                continue;
            }
            ++a;
            if (!pieces.step()) return;
            const double d0 = side.d0 - c, d1 = side.d1 - c;
            if ((d0 > 0) == (d1 > 0)) continue;
            const double t = d0 / (d0 - d1);
            ts.push_back((side.p0 + (side.p1 - side.p0) * t).asVector().dotProduct(u));
        }
        std::sort(ts.begin(), ts.end());
        // The line's number from the base: its pattern starts moved along by that many shifts.
        const double start = start0 + (one ? 0.0 : spacing > 0 ? j : -j) * shift;
        for (size_t i = 0; i + 1 < ts.size() && !pieces.stopped(); i += 2)
            dashPieces(ts[i], ts[i + 1], start, dashes, period, u, v, c, pieces);
        if (pieces.stopped()) return;
    }
}

// How many of the other loops each loop lies within: whether the middle of its first side is inside
// each other loop by parity (a ray from it along +x crossing the other's sides an odd number of
// times). The points are taken in order across the plane, each meeting only the sides it spans, up
// to a bound of steps: past it, the loops not told lie within none, and cut is set.
std::vector<int> nestingDepths(const Outlines& polys, bool& cut)
{
    struct Side
    {
        double lo, hi;
        size_t loop;
        AcGePoint2d a, b;
    };
    struct Point
    {
        AcGePoint2d p;
        size_t loop;
    };
    std::vector<Side> sides;
    std::vector<Point> points;
    for (size_t i = 0; i < polys.size(); ++i) {
        const std::vector<AcGePoint2d>& poly = polys[i];
        if (poly.size() < 3) continue;
        points.push_back(
            {AcGePoint2d(poly[0].x * 0.5 + poly[1].x * 0.5, poly[0].y * 0.5 + poly[1].y * 0.5), i});
        for (size_t k = 0; k < poly.size(); ++k) {
            const AcGePoint2d &a = poly[k], &b = poly[(k + 1) % poly.size()];
            if (a.y != b.y) sides.push_back({std::min(a.y, b.y), std::max(a.y, b.y), i, a, b});
        }
    }
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.lo < b.lo; });
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.p.y < b.p.y; });
    std::vector<int> depth(polys.size(), 0);
    std::vector<unsigned char> inside(polys.size(), 0);
    std::vector<size_t> across, met;
    size_t nextSide = 0;
    unsigned long long steps = 0;
    for (const Point& q : points) {
        while (nextSide < sides.size() && sides[nextSide].lo <= q.p.y) across.push_back(nextSide++);
        steps += across.size() + 1;
        if (steps > kMostNestingSteps) {
            cut = true;
            break;
        }
        met.clear();
        for (size_t k = 0; k < across.size();) {
            const Side& s = sides[across[k]];
            if (s.hi <= q.p.y) {
                across[k] = across.back();
                across.pop_back();
                continue;
            }
            ++k;
            if (s.loop == q.loop || !(s.a.x + (q.p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y) > q.p.x))
                continue;
            met.push_back(s.loop);
            inside[s.loop] ^= 1;
        }
        for (size_t loop : met) {
            depth[q.loop] += inside[loop];
            inside[loop] = 0;
        }
    }
    return depth;
}

// How the loops are held: a run of 8-byte cells. Each loop is a cell of its type and edge count
// (two 32-bit numbers), the kinds of its edges (a byte each, eight to a cell), then each edge's
// values: its start (left out where it is the end of the line or arc before it, bit for bit), its
// end, and, for an arc, its centre, radius and two angles (a line holds those only where a record
// gave it any). An elliptic arc holds its centre, major axis, ratio and two angles; a spline a cell
// of its degree and flags, one of its numbers of knots and control points, one of its number of
// fit points, then its knots, its control points (each with its weight where it is rational), its
// fit points and the tangents it has.
const int kArcBit = 1, kClockwiseBit = 2, kArcValuesBit = 4, kJoinedBit = 8, kEllipseBit = 16,
          kSplineBit = 32;
const std::int32_t kRationalFlag = 1, kPeriodicFlag = 2, kStartTangentFlag = 4, kEndTangentFlag = 8;
typedef std::vector<std::uint64_t> Cells;

std::uint64_t bitsOf(double v)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
double valueOf(std::uint64_t u)
{
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

std::uint64_t pairCell(std::int32_t a, std::int32_t b)
{
    const std::int32_t pair[2] = {a, b};
    std::uint64_t cell = 0;
    std::memcpy(&cell, pair, sizeof cell);
    return cell;
}
std::int32_t firstOf(std::uint64_t cell)
{
    std::int32_t pair[2];
    std::memcpy(pair, &cell, sizeof pair);
    return pair[0];
}
std::int32_t secondOf(std::uint64_t cell)
{
    std::int32_t pair[2];
    std::memcpy(pair, &cell, sizeof pair);
    return pair[1];
}

bool samePoint(const AcGePoint2d& a, const AcGePoint2d& b)
{
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y);
}

// The kind of the edge; pPrev is the end of the line or arc before it in its loop, or null.
int edgeKind(const AcDbHatch::Edge& e, const AcGePoint2d* pPrev)
{
    if (e.curve == AcDbHatch::kEllArc) return kEllipseBit | (e.clockwise ? kClockwiseBit : 0);
    if (e.curve == AcDbHatch::kSpline) return kSplineBit;
    const bool arcValues = e.arc || (bitsOf(e.center.x) | bitsOf(e.center.y) | bitsOf(e.radius) |
                                     bitsOf(e.startAngle) | bitsOf(e.endAngle)) != 0;
    return (e.arc ? kArcBit : 0) | (e.clockwise ? kClockwiseBit : 0) | (arcValues ? kArcValuesBit : 0) |
           (pPrev && samePoint(*pPrev, e.start) ? kJoinedBit : 0);
}

// The values of an elliptic arc or a spline edge, cell by cell through put.
template <class Put>
void curveValues(const AcDbHatch::Edge& e, Put put)
{
    if (e.curve == AcDbHatch::kEllArc) {
        for (double v :
             {e.center.x, e.center.y, e.majorAxis.x, e.majorAxis.y, e.ratio, e.startAngle, e.endAngle})
            put(bitsOf(v));
        return;
    }
    const AcDbHatch::Spline& s = e.spline;
    const bool weights = s.rational && s.weights.size() == s.controlPoints.size();
    put(pairCell(s.degree, (weights ? kRationalFlag : 0) | (s.periodic ? kPeriodicFlag : 0) |
                               (s.hasStartTangent ? kStartTangentFlag : 0) |
                               (s.hasEndTangent ? kEndTangentFlag : 0)));
    put(pairCell(std::int32_t(s.knots.size()), std::int32_t(s.controlPoints.size())));
    put(pairCell(std::int32_t(s.fitPoints.size()), 0));
    for (double k : s.knots) put(bitsOf(k));
    for (size_t i = 0; i < s.controlPoints.size(); ++i) {
        put(bitsOf(s.controlPoints[i].x)), put(bitsOf(s.controlPoints[i].y));
        if (weights) put(bitsOf(s.weights[i]));
    }
    for (const AcGePoint2d& p : s.fitPoints) put(bitsOf(p.x)), put(bitsOf(p.y));
    if (s.hasStartTangent) put(bitsOf(s.startTangent.x)), put(bitsOf(s.startTangent.y));
    if (s.hasEndTangent) put(bitsOf(s.endTangent.x)), put(bitsOf(s.endTangent.y));
}

// The cells of a line or an arc.
size_t edgeCells(int kind)
{
    return ((kind & kJoinedBit) ? 2 : 4) + ((kind & kArcValuesBit) ? 5 : 0);
}

// The cells of the edge whose values start at the index.
size_t edgeCellsAt(const Cells& cells, size_t at, int kind)
{
    if (kind & kEllipseBit) return 7;
    if (kind & kSplineBit) {
        const std::int32_t flags = secondOf(cells[at]);
        return 3 + size_t(firstOf(cells[at + 1])) +
               size_t(secondOf(cells[at + 1])) * ((flags & kRationalFlag) ? 3 : 2) +
               2 * size_t(firstOf(cells[at + 2])) + ((flags & kStartTangentFlag) ? 2 : 0) +
               ((flags & kEndTangentFlag) ? 2 : 0);
    }
    return edgeCells(kind);
}

// Reads the spline whose values start at the index; answers where they end.
size_t splineAt(const Cells& cells, size_t at, AcDbHatch::Spline& s)
{
    const std::int32_t flags = secondOf(cells[at]);
    const size_t nKnots = size_t(firstOf(cells[at + 1])), nPoints = size_t(secondOf(cells[at + 1])),
                 nFit = size_t(firstOf(cells[at + 2]));
    s.degree = firstOf(cells[at]);
    s.rational = (flags & kRationalFlag) != 0;
    s.periodic = (flags & kPeriodicFlag) != 0;
    s.hasStartTangent = (flags & kStartTangentFlag) != 0;
    s.hasEndTangent = (flags & kEndTangentFlag) != 0;
    at += 3;
    s.knots.clear(), s.controlPoints.clear(), s.weights.clear(), s.fitPoints.clear();
    for (size_t i = 0; i < nKnots; ++i) s.knots.push_back(valueOf(cells[at++]));
    for (size_t i = 0; i < nPoints; ++i, at += 2) {
        s.controlPoints.emplace_back(valueOf(cells[at]), valueOf(cells[at + 1]));
        if (s.rational) s.weights.push_back(valueOf(cells[at + 2])), ++at;
    }
    for (size_t i = 0; i < nFit; ++i, at += 2)
        s.fitPoints.emplace_back(valueOf(cells[at]), valueOf(cells[at + 1]));
    s.startTangent =
        s.hasStartTangent ? AcGeVector2d(valueOf(cells[at]), valueOf(cells[at + 1])) : AcGeVector2d();
    if (s.hasStartTangent) at += 2;
    s.endTangent =
        s.hasEndTangent ? AcGeVector2d(valueOf(cells[at]), valueOf(cells[at + 1])) : AcGeVector2d();
    if (s.hasEndTangent) at += 2;
    return at;
}

// The most cells a hatch holds in a block of exactly their room.
const size_t kExactCells = 1024;

// Room for n more cells. A hatch of a few loops holds them in exactly their room; a long list of
// loops grows its block as a list does, so that reading one never copies it again for every loop.
void roomFor(Cells& cells, size_t n)
{
    const size_t nNeeded = cells.size() + n;
    if (nNeeded > cells.capacity())
        cells.reserve(nNeeded <= kExactCells ? nNeeded : std::max(nNeeded, 2 * cells.capacity()));
}

// A loop's place in the cells: its head, then its kinds, then its values.
struct LoopAt
{
    size_t head;
    Adesk::Int32 type;
    int nEdges;
    size_t kinds() const { return head + 1; }
    size_t values() const { return head + 1 + (size_t(nEdges) + 7) / 8; }
};

LoopAt loopHead(const Cells& cells, size_t at)
{
    return LoopAt{at, firstOf(cells[at]), secondOf(cells[at])};
}

int kindAt(const Cells& cells, const LoopAt& loop, int k)
{
    unsigned char kinds[8];
    std::memcpy(kinds, &cells[loop.kinds() + size_t(k) / 8], sizeof kinds);
    return kinds[k % 8];
}

// A polyline loop is its head (type, number of vertices), a cell of its path's flags, then each
// vertex's x and y, with its bulge after them where any bulge of the loop is not 0.
const std::uint64_t kHasBulgeBit = 1, kClosedBit = 2, kBulgesBit = 4;

bool isPolylineLoop(const LoopAt& loop)
{
    return (loop.type & AcDbHatch::kPolyline) != 0;
}
size_t vertexCells(const Cells& cells, const LoopAt& loop)
{
    return (cells[loop.head + 1] & kBulgesBit) ? 3 : 2;
}

// Where the loop after the one at the index starts.
size_t pastLoop(const Cells& cells, size_t at)
{
    const LoopAt loop = loopHead(cells, at);
    if (isPolylineLoop(loop)) return at + 2 + size_t(loop.nEdges) * vertexCells(cells, loop);
    size_t end = loop.values();
    for (int k = 0; k < loop.nEdges; ++k) end += edgeCellsAt(cells, end, kindAt(cells, loop, k));
    return end;
}

// Reads a loop's edges in order; each edge's values are read where the cursor stands.
class EdgeReader
{
public:
    EdgeReader(const Cells& cells, size_t at) : m(cells), mLoop(loopHead(cells, at)), mAt(mLoop.values()) {}
    int count() const { return mLoop.nEdges; }
    Adesk::Int32 type() const { return mLoop.type; }
    // The k-th edge, k from 0 up by one; answers where its values start.
    size_t next(int k, AcDbHatch::Edge& e)
    {
        const size_t at = mAt;
        const int kind = kindAt(m, mLoop, k);
        e.arc = (kind & kArcBit) != 0;
        e.clockwise = (kind & kClockwiseBit) != 0;
        e.curve = 0;
        size_t i = mAt;
        if (kind & (kEllipseBit | kSplineBit)) {
            e.start = e.end = AcGePoint2d();
            e.radius = 0.0;
            if (kind & kSplineBit) {
                e.curve = AcDbHatch::kSpline;
                mAt = splineAt(m, i, e.spline);
                return at;
            }
            e.curve = AcDbHatch::kEllArc;
            e.center = AcGePoint2d(valueOf(m[i]), valueOf(m[i + 1]));
            e.majorAxis = AcGeVector2d(valueOf(m[i + 2]), valueOf(m[i + 3]));
            e.ratio = valueOf(m[i + 4]), e.startAngle = valueOf(m[i + 5]), e.endAngle = valueOf(m[i + 6]);
            mAt = i + 7;
            return at;
        }
        if (kind & kJoinedBit) {
            e.start = mPrevEnd;
        } else {
            e.start = AcGePoint2d(valueOf(m[i]), valueOf(m[i + 1]));
            i += 2;
        }
        e.end = AcGePoint2d(valueOf(m[i]), valueOf(m[i + 1]));
        i += 2;
        if (kind & kArcValuesBit) {
            e.center = AcGePoint2d(valueOf(m[i]), valueOf(m[i + 1]));
            e.radius = valueOf(m[i + 2]), e.startAngle = valueOf(m[i + 3]), e.endAngle = valueOf(m[i + 4]);
            i += 5;
        } else {
            e.center = AcGePoint2d();
            e.radius = e.startAngle = e.endAngle = 0.0;
        }
        mAt = i;
        mPrevEnd = e.end;
        return at;
    }

private:
    const Cells& m;
    LoopAt mLoop;
    size_t mAt;
    AcGePoint2d mPrevEnd;  // the end of the edge read last
};

// The edges of a closed run of vertices, each segment straight or bulged into an arc; false for a
// vertex that is not finite.
bool polylineEdges(const AcGePoint2d* v, const double* bulges, int n, std::vector<AcDbHatch::Edge>& edges)
{
    for (int i = 0; i < n; ++i) {
        const AcGePoint2d a = v[i], b = v[(i + 1) % n];
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) return false;
        if (a.isEqualTo(b)) continue;  // the closing point given twice
        const double bulge = bulges ? bulges[i] : 0.0;
        if (std::fabs(bulge) < 1e-12 || !std::isfinite(bulge)) {
            edges.push_back(lineEdge(a, b));
            continue;
        }
        const double theta = 4 * std::atan(bulge), chord = a.distanceTo(b);
        const double r = chord / (2 * std::sin(std::fabs(theta) / 2));
        AcGeVector2d dir = (b - a) / chord, left(-dir.y, dir.x);
        AcGePoint2d c = AcGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2) +
                        left * (r * std::cos(std::fabs(theta) / 2) * (bulge > 0 ? 1 : -1));
        edges.push_back(arcEdge(c, r, (a - c).angle(), (b - c).angle(), bulge < 0));
    }
    return true;
}

// Whether the points of the edge are finite, each on its own: the sum of two far out is not.
bool finiteEdge(const AcDbHatch::Edge& e)
{
    for (double v :
         {e.start.x, e.start.y, e.end.x, e.end.y, e.center.x, e.center.y, e.majorAxis.x, e.majorAxis.y})
        if (!std::isfinite(v)) return false;
    return true;
}

// Writes the edge's values over those of the edge there, whose kind it keeps but for the turn.
void writeEdge(Cells& cells, const LoopAt& loop, int k, size_t at, const AcDbHatch::Edge& e)
{
    unsigned char* pKind = reinterpret_cast<unsigned char*>(&cells[loop.kinds() + size_t(k) / 8]) + k % 8;
    const int kind = (*pKind & ~kClockwiseBit) | (e.clockwise ? kClockwiseBit : 0);
    *pKind = static_cast<unsigned char>(kind);
    if (kind & (kEllipseBit | kSplineBit)) {
        curveValues(e, [&](std::uint64_t cell) { cells[at++] = cell; });
        return;
    }
    if (!(kind & kJoinedBit)) cells[at++] = bitsOf(e.start.x), cells[at++] = bitsOf(e.start.y);
    cells[at++] = bitsOf(e.end.x), cells[at++] = bitsOf(e.end.y);
    if (kind & kArcValuesBit) {
        for (double v : {e.center.x, e.center.y, e.radius, e.startAngle, e.endAngle}) cells[at++] = bitsOf(v);
    }
}

}  // namespace

namespace HostHooks {
void failSetPatternAt(int nthCall)
{
    g_failSetPatternAt = nthCall > 0 ? nthCall : 0;
    g_setPatternCalls = 0;
}
void setEvaluateHatchFails(bool fail)
{
    g_evaluateFails = fail;
}
}  // namespace HostHooks

ZHOST_RX_DEFINE_MEMBERS(AcDbHatch)
ZHOST_VIEWPORT_AS_WORLD(AcDbHatch)
ZHOST_DEFINE_FILING(AcDbHatch, AcDbEntity)

AcDbHatch::AcDbHatch()
    : mType(kPreDefined),
      mnLoops(0),
      mAssociative(false),
      mSolid(false),
      mStyle(0),
      mStyleGiven(false),
      mAsReadUnread(false),
      mpName(kSharedNames[0]),
      mElevation(0.0),
      mNormal(AcGeVector3d::kZAxis),
      mpPattern(nullptr)
{}
AcDbHatch::~AcDbHatch()
{
    if (!isSharedName(mpName)) delete[] mpName;
    delete mpPattern;
}

AcDbHatch::Pattern& AcDbHatch::pattern()
{
    if (!mpPattern) mpPattern = new Pattern();
    return *mpPattern;
}

void AcDbHatch::keepPattern(double scale, double angle)
{
    if (!mpPattern && scale == 1.0 && bitsOf(angle) == 0) return;
    pattern().scale = scale;
    mpPattern->angle = angle;
}

void AcDbHatch::clearLines()
{
    if (!mpPattern) return;
    mpPattern->lines.clear();
    mpPattern->cut = 0;
}

void AcDbHatch::forgetDefinition()
{
    if (!mpPattern) return;
    mpPattern->defined = false;
    mpPattern->definition.clear();
}

void AcDbHatch::forgetAsRead()
{
    mStyle = 0;
    mStyleGiven = false;
    forgetDefinition();
}

AcDbHatch::Loop AcDbHatch::loopAt(size_t& at) const
{
    const LoopAt head = loopHead(mLoopCells, at);
    if (isPolylineLoop(head)) {
        const std::uint64_t flags = mLoopCells[at + 1];
        const size_t stride = vertexCells(mLoopCells, head);
        Loop loop{head.type, {}};
        loop.hasBulge = (flags & kHasBulgeBit) != 0;
        loop.closed = (flags & kClosedBit) != 0;
        for (size_t k = 0, v = at + 2; k < size_t(head.nEdges); ++k, v += stride) {
            loop.vertices.emplace_back(valueOf(mLoopCells[v]), valueOf(mLoopCells[v + 1]));
            if (stride == 3) loop.bulges.push_back(valueOf(mLoopCells[v + 2]));
        }
        at = pastLoop(mLoopCells, at);
        return loop;
    }
    EdgeReader edges(mLoopCells, at);
    Loop loop{edges.type(), std::vector<Edge>(size_t(edges.count()))};
    for (int k = 0; k < edges.count(); ++k) edges.next(k, loop.edges[size_t(k)]);
    at = pastLoop(mLoopCells, at);
    return loop;
}

void AcDbHatch::keepLoop(const Loop& loop)
{
    if (loop.type & kPolyline) {
        const size_t nVertices = loop.vertices.size();
        const bool bulges =
            std::any_of(loop.bulges.begin(), loop.bulges.end(), [](double b) { return bitsOf(b) != 0; });
        roomFor(mLoopCells, 2 + nVertices * (bulges ? 3 : 2));
        mLoopCells.push_back(pairCell(loop.type, std::int32_t(nVertices)));
        mLoopCells.push_back((loop.hasBulge ? kHasBulgeBit : 0) | (loop.closed ? kClosedBit : 0) |
                             (bulges ? kBulgesBit : 0));
        for (size_t k = 0; k < nVertices; ++k) {
            mLoopCells.insert(mLoopCells.end(), {bitsOf(loop.vertices[k].x), bitsOf(loop.vertices[k].y)});
            if (bulges) mLoopCells.push_back(bitsOf(k < loop.bulges.size() ? loop.bulges[k] : 0.0));
        }
        ++mnLoops;
        return;
    }
    const int nEdges = int(loop.edges.size());
    std::vector<unsigned char> kinds(size_t(nEdges + 7) / 8 * 8, 0);
    size_t n = 1 + kinds.size() / 8;
    for (int k = 0; k < nEdges; ++k) {
        const Edge& e = loop.edges[size_t(k)];
        const Edge* pPrev = k > 0 ? &loop.edges[size_t(k) - 1] : nullptr;
        kinds[size_t(k)] =
            static_cast<unsigned char>(edgeKind(e, pPrev && !pPrev->curve ? &pPrev->end : nullptr));
        if (e.curve)
            curveValues(e, [&n](std::uint64_t) { ++n; });
        else
            n += edgeCells(kinds[size_t(k)]);
    }
    roomFor(mLoopCells, n);
    mLoopCells.push_back(pairCell(loop.type, nEdges));
    for (size_t i = 0; i < kinds.size(); i += 8) {
        std::uint64_t cell = 0;
        std::memcpy(&cell, &kinds[i], sizeof cell);
        mLoopCells.push_back(cell);
    }
    for (int k = 0; k < nEdges; ++k) {
        const Edge& e = loop.edges[size_t(k)];
        if (e.curve) {
            curveValues(e, [this](std::uint64_t cell) { mLoopCells.push_back(cell); });
            continue;
        }
        if (!(kinds[size_t(k)] & kJoinedBit))
            mLoopCells.insert(mLoopCells.end(), {bitsOf(e.start.x), bitsOf(e.start.y)});
        mLoopCells.insert(mLoopCells.end(), {bitsOf(e.end.x), bitsOf(e.end.y)});
        if (kinds[size_t(k)] & kArcValuesBit)
            mLoopCells.insert(mLoopCells.end(), {bitsOf(e.center.x), bitsOf(e.center.y), bitsOf(e.radius),
                                                 bitsOf(e.startAngle), bitsOf(e.endAngle)});
    }
    ++mnLoops;
}

size_t AcDbHatch::loopStart(int i) const
{
    size_t at = 0;
    for (; i > 0; --i) at = pastLoop(mLoopCells, at);
    return at;
}

bool AcDbHatch::fileFields(ZHostFields& f)
{
    if (f.standard()) return standardFields(f);
    Adesk::Int16 type = Adesk::Int16(mType);
    auto name = [&] { return nameField(f, mpName); };
    double scale = patternScale(), angle = patternAngle();
    auto patternFields = [&] {
        const bool ok = f.positive(41, scale, 1.0) && f.finite(52, angle);
        if (f.reading()) keepPattern(scale, angle);
        return ok;
    };
    if (!(f.int16(76, type) && name() && f.flag(71, mAssociative) && patternFields() &&
          f.finite(38, mElevation) && f.unitVector(210, mNormal)))
        return false;
    if (type < kUserDefined || type > kCustomDefined) return false;
    mType = HatchPatternType(type);
    if (f.reading()) mLoopCells.clear(), mnLoops = 0, clearLines(), forgetAsRead(), mAsReadUnread = false;
    size_t nextLoopAt = 0;  // the list is filed in order
    const bool loopsOk = f.list(91, mnLoops, [&](int) {
        Loop loop = f.reading() ? Loop{0, {}} : loopAt(nextLoopAt);
        if (!f.int32(92, loop.type)) return false;
        if (loop.type & kPolyline) {
            const bool ok = polylinePathFields(f, loop);
            if (ok && f.reading()) keepLoop(loop);
            return ok;
        }
        bool ok = f.list(93, int(loop.edges.size()), [&](int k) {
            Edge e = f.reading() ? Edge() : loop.edges[size_t(k)];
            // 0 a line, 1 an arc, or the DXF type of an elliptic arc or a spline.
            Adesk::Int16 kind = e.curve ? e.curve : e.arc ? 1 : 0;
            if (!f.int16(72, kind)) return false;
            if (kind == kEllArc) {
                AcGePoint2d major(e.majorAxis.x, e.majorAxis.y);
                if (!(f.point2d(10, e.center) && f.point2d(11, major) && f.finite(40, e.ratio) &&
                      f.finite(50, e.startAngle) && f.finite(51, e.endAngle) && f.flag(73, e.clockwise)))
                    return false;
                e.curve = kEllArc;
                e.majorAxis.set(major.x, major.y);
            } else if (kind == kSpline) {
                if (!splineFields(f, e.spline)) return false;
                e.curve = kSpline;
            } else if (kind == 0 || kind == 1) {
                e.arc = kind == 1;
                if (!(f.point2d(10, e.start) && f.point2d(11, e.end) && f.point2d(12, e.center) &&
                      f.finite(40, e.radius) && f.finite(50, e.startAngle) && f.finite(51, e.endAngle) &&
                      f.flag(73, e.clockwise)))
                    return false;
            } else {
                return false;
            }
            if (f.reading()) loop.edges.push_back(e);
            return finiteEdge(e);
        });
        if (ok && f.reading()) keepLoop(loop);
        return ok;
    });
    // The solid flag follows the loops in the binary form; a record filed before it was (and the
    // stand-in's older DXF) is solid by its pattern.
    if (f.dxf() || (f.reading() && !f.more())) {
        if (f.reading()) mSolid = solidByPattern(mType, mpName);
        mAsReadUnread = f.reading() && !f.dxf();
        return loopsOk;
    }
    // The island style and the pattern definition a file gave follow it; a record filed before they
    // were holds neither (but among the items it kept of its DXF file, which the drawing's read
    // gives it).
    if (!(loopsOk && f.flag(70, mSolid))) return false;
    if (f.reading() && !f.more()) {
        mAsReadUnread = true;
        return true;
    }
    if (!(styleField(f) && patternDefinitionFields(f))) return false;
    if (f.reading()) evaluateAsRead();
    return true;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const ACHAR* name)
{
    ++g_setPatternCalls;
    if (g_failSetPatternAt && g_setPatternCalls == g_failSetPatternAt) return Acad::eInvalidInput;
    std::vector<Family> families;
    if (!name || !patternFamilies(name, type, families)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mType = type;
    replaceName(mpName, name);
    mSolid = solidByPattern(mType, mpName);
    clearLines();
    forgetDefinition();
    return Acad::eOk;
}
bool AcDbHatch::isSolidFill() const
{
    return mSolid;
}
Acad::ErrorStatus AcDbHatch::setAssociative(bool associative)
{
    return zhost::assign(this, mAssociative, associative, true);
}
Acad::ErrorStatus AcDbHatch::setPatternScale(double scale)
{
    if (!(scale > 0.0 && std::isfinite(scale))) return Acad::eInvalidInput;
    assertWriteEnabled();
    if (scale != patternScale()) forgetDefinition();
    if (mpPattern || scale != 1.0) pattern().scale = scale;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle)
{
    if (!std::isfinite(angle)) return Acad::eInvalidInput;
    assertWriteEnabled();
    if (bitsOf(angle) != bitsOf(patternAngle())) forgetDefinition();
    if (mpPattern || bitsOf(angle) != 0) pattern().angle = angle;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n)
{
    return zhost::assign(this, mNormal, n.normal(), zhost::usableNormal(n));
}
Acad::ErrorStatus AcDbHatch::setElevation(double elevation)
{
    return zhost::assign(this, mElevation, elevation, std::isfinite(elevation));
}

// A polyline path: whether it has bulges (72) and is closed (73), then its vertices (93), each a
// point (10) and its bulge (42; in DXF only where the path says it has bulges, as it does wherever
// one is held). A vertex or bulge that is not finite fails the read.
bool AcDbHatch::polylinePathFields(ZHostFields& f, Loop& loop)
{
    bool hasBulge = loop.hasBulge || (!f.reading() && f.dxf() && !loop.bulges.empty());
    if (!(f.flag(72, hasBulge) && f.flag(73, loop.closed))) return false;
    if (f.reading()) loop.hasBulge = hasBulge;
    const bool bulges = !f.dxf() || hasBulge;
    // Reading DXF, a vertex's items stand before its loop's number of boundary objects (97): what a
    // record kept beyond its fields is written after that, and stays an item of its own.
    auto has = [&](int code) { return !f.reading() || !f.standard() || f.presentBefore(code, 97); };
    return f.list(93, int(loop.vertices.size()), [&](int k) {
        AcGePoint2d p = f.reading() ? AcGePoint2d() : loop.vertices[size_t(k)];
        double bulge = size_t(k) < loop.bulges.size() ? loop.bulges[size_t(k)] : 0.0;
        if (has(10) && !(f.point2d(10, p) && std::isfinite(p.x) && std::isfinite(p.y))) return false;
        if (bulges && has(42) && !f.finite(42, bulge)) return false;
        if (f.reading()) {
            loop.vertices.push_back(p);
            loop.bulges.push_back(bulge);
        }
        return true;
    });
}

// A spline edge: its degree (94), whether it is rational (73) and periodic (74), its numbers of knots
// (95) and control points (96), the knots (40), the control points (10) each with its weight (42)
// where it is rational, the number of fit points (97) and the fit points (11), and the tangents at
// their ends (12, 13) each where it is given. A count is filed one element at a time: an element it
// promises that the record lacks, or a value that is not finite, fails the read.
bool AcDbHatch::splineFields(ZHostFields& f, Spline& s)
{
    if (!f.reading() &&
        (s.knots.size() > INT32_MAX || s.controlPoints.size() > INT32_MAX || s.fitPoints.size() > INT32_MAX ||
         (s.rational && s.weights.size() != s.controlPoints.size())))
        return false;
    // Reading DXF, whether the edge has an item of the code left: a field it lacks would keep its value.
    const bool byCode = f.reading() && f.dxf();
    auto has = [&](int code) { return !byCode || f.present(code); };
    auto finitePoint = [&](int code, AcGePoint2d& p) {
        return has(code) && f.point2d(code, p) && std::isfinite(p.x) && std::isfinite(p.y);
    };
    Adesk::Int32 nKnots = Adesk::Int32(s.knots.size()), nPoints = Adesk::Int32(s.controlPoints.size());
    if (!(f.int32(94, s.degree) && f.flag(73, s.rational) && f.flag(74, s.periodic) && f.int32(95, nKnots) &&
          f.int32(96, nPoints) && nKnots >= 0 && nPoints >= 0))
        return false;
    for (Adesk::Int32 i = 0; i < nKnots; ++i) {
        double knot = f.reading() ? 0.0 : s.knots[size_t(i)];
        if (!(has(40) && f.finite(40, knot))) return false;
        if (f.reading()) s.knots.push_back(knot);
    }
    for (Adesk::Int32 i = 0; i < nPoints; ++i) {
        AcGePoint2d p = f.reading() ? AcGePoint2d() : s.controlPoints[size_t(i)];
        double weight = f.reading() || !s.rational ? 1.0 : s.weights[size_t(i)];
        if (!(finitePoint(10, p) && (!s.rational || (has(42) && f.finite(42, weight))))) return false;
        if (!f.reading()) continue;
        s.controlPoints.push_back(p);
        if (s.rational) s.weights.push_back(weight);
    }
    // DXF of R2010 and later gives the number of fit points even of none, older DXF only of some.
    // Where the spline ends its loop the loop's number of boundary objects (97 too) follows it:
    // the 97 found is the spline's own only where another edge or another 97 follows.
    Adesk::Int32 nFit = Adesk::Int32(s.fitPoints.size());
    if (!has(97)) {
        nFit = 0;
    } else {
        const bool edgeAfter = byCode && f.present(72);
        if (!(f.int32(97, nFit) && nFit >= 0)) return false;
        if (byCode && !edgeAfter && !f.present(97)) nFit = 0;  // the loop's, which is not kept
    }
    for (Adesk::Int32 i = 0; i < nFit; ++i) {
        AcGePoint2d p = f.reading() ? AcGePoint2d() : s.fitPoints[size_t(i)];
        if (!finitePoint(11, p)) return false;
        if (f.reading()) s.fitPoints.push_back(p);
    }
    // The binary form says whether each tangent is given; DXF gives it or not, before the loop's
    // number of boundary objects (what a record keeps beyond its fields is written after them).
    auto tangent = [&](int code, bool& given, AcGeVector2d& v) {
        if (!f.standard() && !f.flag(code, given)) return false;
        if (f.standard() && f.reading()) given = f.presentBefore(code, 97);
        AcGePoint2d p(v.x, v.y);
        if (given && !finitePoint(code, p)) return false;
        v.set(p.x, p.y);
        return true;
    };
    return tangent(12, s.hasStartTangent, s.startTangent) && tangent(13, s.hasEndTangent, s.endTangent);
}

// Loops as edge or polyline paths, a clockwise arc's angles as DXF gives them (turned the other
// way), the pattern's angle in degrees. What the stand-in does not keep of a hatch (its style,
// pattern lines, seed points) stays with it as it was read. The solid flag is the file's whatever
// the pattern (dxf-doc gives a solid fill a user-defined pattern type); without one, the pattern
// says.
bool AcDbHatch::standardFields(ZHostFields& f)
{
    AcGePoint3d elevation(0, 0, mElevation);
    Adesk::Int16 type = Adesk::Int16(mType), solid = mSolid ? 1 : 0;
    const bool solidGiven = !f.reading() || f.present(70);
    if (!(f.finitePoint(10, elevation) && f.unitVector(210, mNormal) && nameField(f, mpName) &&
          f.int16(70, solid) && f.flag(71, mAssociative)))
        return false;
    mElevation = elevation.z;
    if (f.reading()) mLoopCells.clear(), mnLoops = 0, clearLines(), forgetAsRead();
    size_t nextLoopAt = 0;  // the list is filed in order
    const bool loopsOk = f.list(91, mnLoops, [&](int) {
        Loop loop = f.reading() ? Loop{0, {}} : loopAt(nextLoopAt);
        if (!f.int32(92, loop.type)) return false;
        if (loop.type & kPolyline) {
            if (!polylinePathFields(f, loop)) return false;
        } else {
            const bool ok = f.list(93, int(loop.edges.size()), [&](int k) {
                Edge e = f.reading() ? Edge() : loop.edges[size_t(k)];
                Adesk::Int16 kind = e.curve ? e.curve : Adesk::Int16(e.arc ? kCirArc : kLine);
                Adesk::Int16 ccw = e.clockwise ? 0 : 1;
                if (!f.int16(72, kind)) return false;
                // An edge of nothing but its type (one given twice) places nothing: read, it would be
                // drawn from (0, 0) to (0, 0) and the loop's last edge left out.
                if (f.reading() && !(f.present(10) || f.present(11) || f.present(94))) return false;
                if (kind == kLine) {
                    if (!(f.point2d(10, e.start) && f.point2d(11, e.end))) return false;
                    if (f.reading()) e = lineEdge(e.start, e.end);
                } else if (kind == kCirArc || kind == kEllArc) {
                    // An elliptic arc gives its major axis (11) after its centre, and the ratio of
                    // its minor axis where an arc gives its radius.
                    const bool elliptic = kind == kEllArc;
                    double start = e.clockwise ? -e.startAngle : e.startAngle;
                    double end = e.clockwise ? -e.endAngle : e.endAngle;
                    AcGePoint2d major(e.majorAxis.x, e.majorAxis.y);
                    if (!(f.point2d(10, e.center) && (!elliptic || f.point2d(11, major)) &&
                          f.finite(40, elliptic ? e.ratio : e.radius) && f.angle(50, start) &&
                          f.angle(51, end) && f.int16(73, ccw)))
                        return false;
                    if (f.reading() && !elliptic)
                        e = ccw ? arcEdge(e.center, e.radius, start, end, false)
                                : arcEdge(e.center, e.radius, -start, -end, true);
                    if (f.reading() && elliptic) {
                        e.curve = kEllArc;
                        e.majorAxis.set(major.x, major.y);
                        e.clockwise = !ccw;
                        e.startAngle = ccw ? start : -start, e.endAngle = ccw ? end : -end;
                    }
                } else if (kind == kSpline) {
                    if (!splineFields(f, e.spline)) return false;
                    e.curve = kSpline;
                } else {
                    return false;  // no edge of DXF's
                }
                if (f.reading()) loop.edges.push_back(e);
                return finiteEdge(e);
            });
            if (!ok) return false;
        }
        Adesk::Int32 sources = 0;  // the boundary objects are not kept
        if (!f.int32(97, sources)) return false;
        if (f.reading()) keepLoop(loop);
        return true;
    });
    double scale = patternScale(), angle = patternAngle();
    // A solid fill's angle and scale DXF gives only where they are not the defaults (a read of a record
    // without them gives those).
    auto patternFields = [&] {
        const bool ok =
            f.reading() || isSolidFill()
                ? f.angleOr(52, angle) &&
                      f.byDefault(41, scale, 1.0, [&](double& v) { return f.positive(41, v, 1.0); })
                : f.angle(52, angle) && f.positive(41, scale, 1.0);
        if (f.reading()) keepPattern(scale, angle);
        return ok;
    };
    if (!(loopsOk && styleField(f) && f.int16(76, type) && patternFields() && patternDefinitionFields(f)))
        return false;
    if (type < kUserDefined || type > kCustomDefined) return false;
    mType = HatchPatternType(type);
    if (f.reading()) {
        mSolid = solidGiven ? solid != 0 : solidByPattern(mType, mpName);
        evaluateAsRead();
    }
    return true;
}

// DXF gives each only where the hatch has it, the binary form a flag of whether it has it first.
bool AcDbHatch::styleField(ZHostFields& f)
{
    if (f.standard() && f.reading()) mStyleGiven = f.present(75);
    if (!f.standard() && !f.flag(75, mStyleGiven)) return false;
    return !mStyleGiven || f.int16(75, mStyle);
}

// The definition's lines, each its angle in degrees (53), the point it passes through (43, 44), the
// offset to the next line of its family (45, 46) and its dashes (79, then each 49). A value that is
// not finite, or a line or dash the count promises that the record lacks, fails the read.
bool AcDbHatch::patternDefinitionFields(ZHostFields& f)
{
    bool defined = mpPattern && mpPattern->defined;
    if (f.standard() && f.reading()) defined = f.present(78);
    if (!f.standard() && !f.flag(78, defined)) return false;
    if (!defined) return true;
    Pattern& p = pattern();
    p.defined = true;
    return f.list(78, int(std::min<size_t>(p.definition.size(), INT32_MAX)), [&](int k) {
        PatternLine line = f.reading() ? PatternLine() : p.definition[size_t(k)];
        double x = line.base.x, y = line.base.y, dx = line.offset.x, dy = line.offset.y;
        const bool ok = f.finite(53, line.angle) && f.finite(43, x) && f.finite(44, y) && f.finite(45, dx) &&
                        f.finite(46, dy) &&
                        f.list(79, int(std::min<size_t>(line.dashes.size(), INT32_MAX)), [&](int i) {
                            double dash = f.reading() ? 0.0 : line.dashes[size_t(i)];
                            if (!f.finite(49, dash)) return false;
                            if (f.reading()) line.dashes.push_back(dash);
                            return true;
                        });
        if (ok && f.reading()) {
            line.base.set(x, y);
            line.offset.set(dx, dy);
            p.definition.push_back(std::move(line));
        }
        return ok;
    });
}

void AcDbHatch::takeKeptAsRead()
{
    mAsReadUnread = false;
    ZHostKept* pKept = zhost::keptForChange(this);
    if (!pKept) return;
    const int codes[] = {75, 78, 53, 43, 44, 45, 46, 79, 49};
    for (auto& section : pKept->sections) {
        HostDxfFiler in, items, before, rest;
        if (section.first != L"AcDbHatch" || !in.setText(section.second)) continue;
        items.appendItem(100, "AcDbHatch");
        // The items left that stood before the pattern's count go back before it, as a read of DXF
        // places them.
        size_t countAt = 0;
        while (countAt < in.itemCount() && in.itemCode(countAt) != 78) ++countAt;
        if (countAt == in.itemCount()) countAt = 0;
        for (size_t k = 0; k < in.itemCount(); ++k)
            (std::find(std::begin(codes), std::end(codes), in.itemCode(k)) != std::end(codes) ? items
             : k < countAt                                                                    ? before
                                                                                              : rest)
                .appendItem(in.itemCode(k), in.item(k).value);
        if (items.itemCount() == 1) return;
        // Items that do not read as a style and a definition stay kept as they stood.
        if (zhost::dxfIn(&items, [this](ZHostFields& f) {
                return f.subclass(L"AcDbHatch") && styleField(f) && patternDefinitionFields(f);
            }) != Acad::eOk) {
            forgetAsRead();
            return;
        }
        section.second = rest.takeText();
        if (before.itemCount() != 0)
            pKept->placed.push_back(ZHostKeptPlace{L"AcDbHatch", {kPatternList}, before.takeText()});
        evaluateAsRead();
        return;
    }
}

void AcDbHatch::evaluateAsRead()
{
    // Only a definition read draws lines here: a hatch read without one is drawn as before, by its
    // loops and its fill. Telling which loops lie within which is worked out here too for a style
    // that asks for it, so that the read says where it stopped short.
    bool lines = mpPattern && mpPattern->defined && !isSolidFill();
    AcDbDatabase* pDb = database();
    ZHostPatternShare* pShare = pDb ? zhost::drawingState(pDb).pPatternShare : nullptr;
    if (lines && pShare && pShare->spentIn) {
        // Past the bounds the drawing's hatches share: drawn by its loops and fill alone.
        ++pShare->hatchesPast;
        lines = false;
    }
    if (!lines && !(mStyle == 1 || mStyle == 2)) return;
    const Outlines polys = outlines();
    if (lines) {
        computeLines(polys, pShare);
        return;
    }
    bool cut = false;
    loopsFilled(polys, &cut);
    if (cut) pattern().cut = kLoopsCut;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& v,
                                        const AcGeDoubleArray& bulges)
{
    const int n = v.length();
    if (n < 1 || (bulges.length() != 0 && bulges.length() != n)) return Acad::eInvalidInput;
    Loop loop{loopType, {}};
    std::vector<AcGePoint2d> points(v.asArrayPtr(), v.asArrayPtr() + n);
    const double* pBulges = bulges.length() ? bulges.asArrayPtr() : nullptr;
    if (loopType & kPolyline) {
        // Kept as given: only what a drawing file can hold.
        auto finite = [](const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        if (!std::all_of(points.begin(), points.end(), finite) ||
            (pBulges && !std::all_of(pBulges, pBulges + n, [](double b) { return std::isfinite(b); })))
            return Acad::eInvalidInput;
        if (pBulges) loop.bulges.assign(pBulges, pBulges + n);
        loop.hasBulge =
            std::any_of(loop.bulges.begin(), loop.bulges.end(), [](double b) { return b != 0.0; });
        loop.vertices = std::move(points);
    } else {
        loop.edges.reserve(size_t(n));  // at most an edge a vertex
        if (!polylineEdges(points.data(), pBulges, n, loop.edges)) return Acad::eInvalidInput;
    }
    assertWriteEnabled();
    keepLoop(loop);
    clearLines();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edges,
                                        const AcGeIntArray& types)
{
    if (edges.length() == 0 || edges.length() != types.length() || (loopType & kPolyline))
        return Acad::eInvalidInput;
    for (int i = 0; i < edges.length(); ++i)
        if (!edges[i] || (types[i] != kLine && types[i] != kCirArc)) return Acad::eInvalidInput;
    assertWriteEnabled();
    Loop loop{loopType, {}};
    loop.edges.reserve(size_t(edges.length()));  // an edge each, kept at exactly that room
    for (int i = 0; i < edges.length(); ++i) {
        if (types[i] == kLine) {
            AcGeLineSeg2d* p = static_cast<AcGeLineSeg2d*>(edges[i]);
            loop.edges.push_back(lineEdge(p->startPoint(), p->endPoint()));
            delete p;
        } else {
            AcGeCircArc2d* p = static_cast<AcGeCircArc2d*>(edges[i]);
            loop.edges.push_back(arcEdge(p->center(), p->radius(), (p->startPoint() - p->center()).angle(),
                                         (p->endPoint() - p->center()).angle(), p->isClockWise()));
            delete p;
        }
    }
    keepLoop(loop);
    clearLines();
    return Acad::eOk;
}

Adesk::Int32 AcDbHatch::loopTypeAt(int i) const
{
    return i >= 0 && i < numLoops() ? loopHead(mLoopCells, loopStart(i)).type : -1;
}

std::vector<AcGePoint2d> AcDbHatch::outline(size_t at) const
{
    std::vector<AcGePoint2d> pts;
    auto add = [&pts](const AcGePoint2d& p) {
        if (pts.empty() || !pts.back().isEqualTo(p)) pts.push_back(p);
    };
    auto addEdge = [&add](const Edge& e) {
        if (e.curve == kSpline) {
            splinePoints(e.spline, add);
            return;
        }
        if (!e.arc && !e.curve) {
            add(e.start);
            add(e.end);
            return;
        }
        double sweep = e.clockwise ? angle0(e.startAngle - e.endAngle) : angle0(e.endAngle - e.startAngle);
        const bool whole = sweep == 0.0;
        if (whole) sweep = 2 * kPi;
        // An elliptic arc is drawn by the parameter of its points, from the one of its start.
        const double t0 = e.curve ? ellipseParam(e.ratio, e.startAngle) : 0.0;
        if (e.curve && !whole) {
            const double t1 = ellipseParam(e.ratio, e.endAngle);
            sweep = e.clockwise ? angle0(t0 - t1) : angle0(t1 - t0);
        }
        const AcGeVector2d minor = AcGeVector2d(-e.majorAxis.y, e.majorAxis.x) * e.ratio;
        int n = std::max(1, int(std::ceil(sweep / (5 * kPi / 180))));
        for (int k = 0; k <= n; ++k) {
            const double turn = (e.clockwise ? -sweep : sweep) * k / n;
            add(e.curve ? e.center + e.majorAxis * std::cos(t0 + turn) + minor * std::sin(t0 + turn)
                        : polar(e.center, e.radius, e.startAngle + turn));
        }
    };
    if (isPolylineLoop(loopHead(mLoopCells, at))) {
        size_t next = at;
        const Loop loop = loopAt(next);
        std::vector<Edge> edges;
        polylineEdges(loop.vertices.data(), loop.bulges.empty() ? nullptr : loop.bulges.data(),
                      int(loop.vertices.size()), edges);
        for (const Edge& e : edges) addEdge(e);
    } else {
        EdgeReader edges(mLoopCells, at);
        Edge e = lineEdge(AcGePoint2d(), AcGePoint2d());
        for (int nEdge = 0; nEdge < edges.count(); ++nEdge) {
            edges.next(nEdge, e);
            addEdge(e);
        }
    }
    if (pts.size() > 1 && pts.front().isEqualTo(pts.back())) pts.pop_back();
    return pts;
}

Acad::ErrorStatus AcDbHatch::getLoopPointsAt(int i, AcGePoint2dArray& points) const
{
    if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
    for (const AcGePoint2d& p : outline(loopStart(i))) points.append(p);
    return Acad::eOk;
}

unsigned long long ZHostRecordAccess::segments(const AcDbHatch& hatch)
{
    // Each loop is drawn through its outline's points (a solid fill's face through them again),
    // and each pattern line on its own.
    unsigned long long n = 0;
    for (size_t at = 0; at < hatch.mLoopCells.size(); at = pastLoop(hatch.mLoopCells, at))
        n += hatch.outline(at).size();
    if (hatch.isSolidFill()) n *= 2;
    return n + (hatch.mpPattern ? hatch.mpPattern->lines.size() : 0);
}

std::vector<std::vector<AcGePoint2d>> AcDbHatch::outlines() const
{
    Outlines polys;
    polys.reserve(size_t(mnLoops));
    for (size_t at = 0; at < mLoopCells.size(); at = pastLoop(mLoopCells, at)) polys.push_back(outline(at));
    return polys;
}

// Normal: every loop, the fill and the lines going in and out by parity (which is by how deep a
// loop lies, for loops that do not cross); outer: the loops that lie within at most one other (the
// outermost area only); ignore: those within none. By where the loops lie, whatever flags they
// carry.
std::vector<bool> AcDbHatch::loopsFilled(const Outlines& polys, bool* pCut) const
{
    std::vector<bool> filled(polys.size(), true);
    if (mStyle != 1 && mStyle != 2) return filled;
    bool cut = false;
    const std::vector<int> depth = nestingDepths(polys, cut);
    for (size_t i = 0; i < polys.size(); ++i)
        filled[i] = polys[i].size() >= 3 && depth[i] <= (mStyle == 1 ? 1 : 0);
    if (pCut) *pCut = cut;
    return filled;
}

std::wstring ZHostRecordAccess::evaluationCut(const AcDbHatch& hatch)
{
    const int cut = hatch.mpPattern ? hatch.mpPattern->cut : 0;
    if (!(cut & kLoopsCut)) return std::wstring();
    return L": its loops take more than " + std::to_wstring(kMostNestingSteps) +
           L" steps to tell which lie within which: those not told are filled as lying within none; it is "
           L"kept as read";
}

std::wstring ZHostRecordAccess::patternShareCut(const ZHostPatternShare& share)
{
    if (!share.spentIn) return std::wstring();
    std::wstring words =
        share.cut & kPatternCut
            ? L": its pattern draws more than the " + std::to_wstring(kMostPatternSegments) +
                  L" segments the drawing's hatch patterns share: it is drawn up to " +
                  std::to_wstring(share.linesThere) + L" of them"
            : L": its pattern takes more than the " + std::to_wstring(kMostPatternSteps) +
                  L" steps the drawing's hatch patterns share to work out: it is drawn as far as they go";
    if (share.hatchesPast == 0) return words + L"; it is kept as read";
    return words + L", and " +
           (share.hatchesPast == 1 ? std::wstring(L"the hatch")
                                   : L"the " + std::to_wstring(share.hatchesPast) + L" hatches") +
           L" read after it without pattern lines; each is kept as read";
}

void AcDbHatch::computeLines(const Outlines& polys, ZHostPatternShare* pShare)
{
    clearLines();
    const bool defined = mpPattern && mpPattern->defined;
    std::vector<Family> families;
    if (isSolidFill() || (!defined && !patternFamilies(mpName, mType, families))) return;
    bool loopsCut = false;
    const std::vector<bool> filled = loopsFilled(polys, &loopsCut);
    std::vector<const std::vector<AcGePoint2d>*> through;
    for (size_t i = 0; i < polys.size(); ++i)
        if (filled[i]) through.push_back(&polys[i]);
    PatternPieces pieces(pShare);
    if (defined) {
        for (const PatternLine& line : mpPattern->definition) {
            const double a = line.angle * kPi / 180;
            const AcGeVector2d u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
            familyPieces(a, line.base, line.offset.dotProduct(v), line.offset.dotProduct(u), line.dashes,
                         through, pieces);
            if (pieces.stopped()) break;
        }
    }
    for (const Family& fam : families) {
        // A pattern of its own is a picture, not a million lines: its spacing is widened to fit
        // 2000 lines across the loops.
        const double a = fam.angleDeg * kPi / 180 + patternAngle();
        const AcGeVector2d v(-std::sin(a), std::cos(a));
        double lo = HUGE_VAL, hi = -HUGE_VAL, s = fam.spacing * patternScale();
        for (const std::vector<AcGePoint2d>* pPoly : through)
            for (const AcGePoint2d& p : *pPoly) {
                const double d = p.asVector().dotProduct(v);
                lo = std::min(lo, d), hi = std::max(hi, d);
            }
        if (!(hi >= lo) || !(s > 0.0)) continue;
        if ((hi - lo) / s > 2000) s = (hi - lo) / 2000;
        familyPieces(a, AcGePoint2d::kOrigin, s, 0.0, {}, through, pieces);
    }
    if (pShare) {
        pShare->segments += pieces.lines.size();
        pShare->steps += std::min(pieces.steps, pieces.mostSteps);
        if (pieces.cut && !pShare->spentIn) {
            pShare->spentIn = objectId().asOldId();
            pShare->cut = pieces.cut;
            pShare->linesThere = pieces.lines.size();
        }
    }
    if (!pieces.lines.empty()) pattern().lines = std::move(pieces.lines);
    const int cut = pieces.cut | (loopsCut ? kLoopsCut : 0);
    if (cut) pattern().cut = cut;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool)
{
    if (g_evaluateFails || !*mpName) return Acad::eInvalidInput;
    // Each loop's outline, made once for the test and the pattern lines both.
    const Outlines polys = outlines();
    if (std::none_of(polys.begin(), polys.end(),
                     [](const std::vector<AcGePoint2d>& p) { return p.size() >= 3; }))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    computeLines(polys);
    return Acad::eOk;
}

AcGeMatrix3d AcDbHatch::planeTransform() const
{
    AcGeMatrix3d m;
    m.setCoordSystem(AcGePoint3d::kOrigin + mNormal * mElevation, zhost::ocsX(mNormal), zhost::ocsY(mNormal),
                     mNormal);
    return m;
}

namespace {
// The linetype that strokes what a hatch draws: its pattern carries its own dashes, so the hatch's
// linetype (or its layer's) cuts neither its lines nor its outline, as CAD programs draw it.
AcDbObjectId hatchLinetype(AcDbDatabase* pDb)
{
    AcDbLinetypeTable* pTable = nullptr;
    if (!pDb || pDb->getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId continuous;
    if (pTable->getAt(L"Continuous", continuous) != Acad::eOk) continuous = pDb->byBlockLinetype();
    pTable->close();
    return continuous;
}
}  // namespace

Adesk::Boolean AcDbHatch::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGiSubEntityTraits& traits = pWd->subEntityTraits();
    const AcDbObjectId linetype = traits.lineTypeId(), continuous = hatchLinetype(database());
    if (!continuous.isNull()) traits.setLineType(continuous);
    const AcGeMatrix3d m = planeTransform();
    auto world = [&m](const AcGePoint2d& p) { return m * AcGePoint3d(p.x, p.y, 0.0); };
    std::vector<AcGePoint3d> verts;
    std::vector<Adesk::Int32> faces;
    // The loops the island style fills make one face, the first its outline and the others its
    // holes, filled by parity: a loop within a hole is filled again, and no place twice.
    const Outlines polys = outlines();
    const std::vector<bool> filled = loopsFilled(polys);
    for (size_t i = 0; i < polys.size(); ++i) {
        const std::vector<AcGePoint2d>& o = polys[i];
        if (o.size() < 2) continue;
        std::vector<AcGePoint3d> pts;
        for (const AcGePoint2d& p : o) pts.push_back(world(p));
        pts.push_back(pts.front());
        pWd->geometry().polyline(Adesk::UInt32(pts.size()), pts.data());
        if (o.size() < 3 || !filled[i]) continue;
        faces.push_back(Adesk::Int32(faces.empty() ? o.size() : -int(o.size())));
        for (size_t k = 0; k < o.size(); ++k) faces.push_back(Adesk::Int32(verts.size() + k));
        verts.insert(verts.end(), pts.begin(), pts.end() - 1);
    }
    if (isSolidFill() && !faces.empty()) {
        const AcGiFillType old = traits.fillType();
        traits.setFillType(kAcGiFillAlways);
        pWd->geometry().shell(Adesk::Int32(verts.size()), verts.data(), Adesk::Int32(faces.size()),
                              faces.data());
        traits.setFillType(old);
    }
    for (const auto& line : mpPattern ? mpPattern->lines : kNoLines) {
        AcGePoint3d pts[2] = {world(line.first), world(line.second)};
        pWd->geometry().polyline(samePoint(line.first, line.second) ? 1 : 2, pts);  // a dot as a point
    }
    traits.setLineType(linetype);
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    AcGeVector3d n = xform * mNormal;
    if (n.isZeroLength()) return Acad::eInvalidInput;
    const bool mirror = xform.det() < 0.0;
    n.normalize();
    if (mirror) n.negate();
    const AcGeMatrix3d old = planeTransform();
    const AcGeMatrix3d toWorld = xform * old;
    AcGePoint3d origin = toWorld * AcGePoint3d::kOrigin;
    mNormal = n;
    mElevation = origin.asVector().dotProduct(n);
    const AcGeMatrix3d back = planeTransform().inverse() * toWorld;
    auto map = [&back](const AcGePoint2d& p) {
        AcGePoint3d q = back * AcGePoint3d(p.x, p.y, 0.0);
        return AcGePoint2d(q.x, q.y);
    };
    auto mapVector = [&back](const AcGeVector2d& v) {
        AcGeVector3d w = back * AcGeVector3d(v.x, v.y, 0.0);
        return AcGeVector2d(w.x, w.y);
    };
    for (size_t at = 0; at < mLoopCells.size(); at = pastLoop(mLoopCells, at)) {
        const LoopAt head = loopHead(mLoopCells, at);
        if (isPolylineLoop(head)) {
            // The vertices move; a bulge keeps its sense as an arc does.
            const size_t stride = vertexCells(mLoopCells, head);
            for (size_t k = 0, v = at + 2; k < size_t(head.nEdges); ++k, v += stride) {
                const AcGePoint2d p = map(AcGePoint2d(valueOf(mLoopCells[v]), valueOf(mLoopCells[v + 1])));
                mLoopCells[v] = bitsOf(p.x), mLoopCells[v + 1] = bitsOf(p.y);
            }
            continue;
        }
        EdgeReader edges(mLoopCells, at);
        Edge e = lineEdge(AcGePoint2d(), AcGePoint2d());
        for (int k = 0; k < edges.count(); ++k) {
            const size_t valuesAt = edges.next(k, e);
            if (e.curve == kEllArc) {
                // As an arc, an elliptic arc keeps its angles (from its major axis) and its turn.
                e.center = map(e.center);
                e.majorAxis = mapVector(e.majorAxis);
            } else if (e.curve == kSpline) {
                Spline& s = e.spline;
                for (AcGePoint2d& p : s.controlPoints) p = map(p);
                for (AcGePoint2d& p : s.fitPoints) p = map(p);
                s.startTangent = mapVector(s.startTangent), s.endTangent = mapVector(s.endTangent);
            }
            if (e.curve) {
                writeEdge(mLoopCells, loopHead(mLoopCells, at), k, valuesAt, e);
                continue;
            }
            // A start that was the end before moves to where that end moved, bit for bit.
            e.start = map(e.start);
            e.end = map(e.end);
            if (e.arc) {
                e.center = map(e.center);
                e.radius = e.center.distanceTo(e.start);
                e.startAngle = (e.start - e.center).angle();
                // A mirror flips the normal too, so the plane's own coordinates keep their turn:
                // the arc keeps its sense.
                e.endAngle = (e.end - e.center).angle();
            }
            writeEdge(mLoopCells, loopHead(mLoopCells, at), k, valuesAt, e);
        }
    }
    if (!mpPattern) return Acad::eOk;
    for (auto& line : mpPattern->lines) line = {map(line.first), map(line.second)};
    // The definition read moves with its lines: each through its point moved, at its direction
    // moved, its offset and dashes with them.
    for (PatternLine& line : mpPattern->definition) {
        const double a = line.angle * kPi / 180;
        const AcGeVector2d u = mapVector(AcGeVector2d(std::cos(a), std::sin(a)));
        line.angle = zhost::degreesOf(std::atan2(u.y, u.x));
        line.base = map(line.base);
        line.offset = mapVector(line.offset);
        for (double& dash : line.dashes) dash *= u.length();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subGetGeomExtents(AcDbExtents& extents) const
{
    const AcGeMatrix3d m = planeTransform();
    AcDbExtents e;
    for (size_t at = 0; at < mLoopCells.size(); at = pastLoop(mLoopCells, at))
        for (const AcGePoint2d& p : outline(at)) e.addPoint(m * AcGePoint3d(p.x, p.y, 0.0));
    if (e.isEmpty()) return Acad::eNotApplicable;
    extents = e;
    return Acad::eOk;
}
