#pragma once
// Geometry shared by the host entities: the arbitrary-axis frame of a normal,
// and entities seen as pieces (segments and circular arcs) for snaps,
// intersections and extents.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/gi.h"

class AcDbDimension;

namespace zhost {

const double kPi = 3.14159265358979323846;

// The host's frame of a plane: x its normal's perpVector, y = normal x x.
inline AcGeVector3d ocsX(const AcGeVector3d& n)
{
    return n.perpVector().normal();
}
inline AcGeVector3d ocsY(const AcGeVector3d& n)
{
    return n.normal().crossProduct(ocsX(n));
}
// A point of an entity's object coordinate system (the frame its normal fixes, as files give the
// points of circles, arcs, solids and inserts) in world coordinates, and back. The world's own
// normal changes nothing, bit for bit.
inline bool isWorldNormal(const AcGeVector3d& n)
{
    return n.x == 0.0 && n.y == 0.0 && n.z == 1.0;
}
inline AcGePoint3d ocsToWorld(const AcGePoint3d& p, const AcGeVector3d& n)
{
    if (isWorldNormal(n)) return p;
    return AcGePoint3d::kOrigin + ocsX(n) * p.x + ocsY(n) * p.y + n.normal() * p.z;
}
inline AcGePoint3d worldToOcs(const AcGePoint3d& p, const AcGeVector3d& n)
{
    if (isWorldNormal(n)) return p;
    const AcGeVector3d v = p.asVector();
    return AcGePoint3d(v.dotProduct(ocsX(n)), v.dotProduct(ocsY(n)), v.dotProduct(n.normal()));
}
// Whether the images of two perpendicular unit vectors of a plane are still perpendicular and of
// one length: the transform keeps the plane's circles circles (turned, scaled, mirrored), where
// unequal scales or a shear would make them ellipses. Relative to their length, as scales may be of
// any size.
inline bool keepsCircles(const AcGeVector3d& x, const AcGeVector3d& y)
{
    const double a = x.length(), b = y.length(), tol = 1e-9 * std::max(a, b);
    return std::fabs(a - b) <= tol && std::fabs(x.dotProduct(y)) <= tol * std::max(a, b);
}
inline bool finite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool usableNormal(const AcGeVector3d& n)
{
    return !n.isZeroLength() && std::isfinite(n.length());
}
// The angle normalised into [0, 2 pi).
inline double angle0(double a)
{
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 2 * kPi);
    return a < 0.0 ? a + 2 * kPi : a;
}

// The chords of at most 5 degrees a picture draws an arc of the sweep with: a circle's 72.
inline int chordsOf(double sweep)
{
    if (!std::isfinite(sweep)) return 1;
    return std::max(1, int(std::ceil(std::min(std::fabs(sweep), 2 * kPi) / (5 * kPi / 180))));
}

// A setter's body: a checked value is stored in a write-enabled object.
template <class T, class V>
Acad::ErrorStatus assign(AcDbObject* self, T& field, const V& value, bool valid)
{
    if (!valid) return Acad::eInvalidInput;
    self->assertWriteEnabled();
    field = value;
    return Acad::eOk;
}

// The angle of an in-plane direction after a transform, measured about the
// transformed normal (which a mirror turns over, to keep its side).
double angleAfter(double angle, const AcGeVector3d& normal, const AcGeMatrix3d& m, AcGeVector3d& newNormal);

struct Piece
{
    bool arc = false;
    AcGePoint3d a, b;  // a segment's ends; an arc's start and end
    AcGePoint3d c;     // an arc's centre
    AcGeVector3d n, ref;
    double r = 0.0, sweep = 0.0;     // arcs: from ref, counter-clockwise about n
    bool full = false;               // a whole circle
    AcGePoint3d at(double t) const;  // arcs: the point t radians along
    static Piece segment(const AcGePoint3d& a, const AcGePoint3d& b);
    static Piece arcOf(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                       double sweep);
};

// The pieces of an entity: curves exactly; anything else by what it draws in a world pass.
void piecesOf(const AcDbEntity* pEnt, std::vector<Piece>& out);
// Where two sets of pieces meet; extend makes segments lines and arcs circles.
void intersect(const std::vector<Piece>& a, bool extendA, const std::vector<Piece>& b, bool extendB,
               AcGePoint3dArray& out);
// The pieces flattened onto a plane (arcs not parallel to it as short segments).
std::vector<Piece> projected(const std::vector<Piece>& in, const AcGePlane& plane);
void addUnique(AcGePoint3dArray& out, const AcGePoint3d& p);
// Snap points of pieces by mode.
void snapPieces(const std::vector<Piece>& pieces, AcDb::OsnapMode mode, const AcGePoint3d& pick,
                const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& out);
// The host's arrow size of a dimension style (a new style's without one).
double arrowSize(AcDbObjectId dimStyle);
// What a dimension is drawn with: its measurement factor, text height and arrow size, and how its
// measurement is written: the places after the separator (DIMDEC, 4 by default), the step it is
// rounded to (DIMRND, 0 for none), the zeros left out (DIMZIN: 4 leading, 8 trailing, the default)
// and the separator (DIMDSEP, a point by default), with the text about it (DIMPOST, "<>" standing
// for it, else put after it). Each is what the ACAD application's overrides the dimension keeps
// (DSTYLE) give, else its style (a new style's where it names none), else the default; the sizes
// times the overall scale (DIMSCALE, 1 where none is above 0) found so. A factor of the dimension's
// own other than 1 (one made in a session) wins over both. What the overrides and the style keep is
// read once, with the items that hold it, not at each draw. Beside the measurement: whether its
// tolerance (DIMTOL) or its limits (DIMLIM) show, both off by default, by its plus and minus
// tolerances (DIMTP, DIMTM, 0 by default), at DIMTFAC times the text's height (1 by default), written
// at DIMTDEC places with DIMTZIN's zeros (the measurement's where not given).
struct DimensionLook
{
    double factor, textHeight, arrowSize;
    int places;
    double rounding;
    int zeros;
    wchar_t separator;
    std::wstring post;
    bool tolerance, limits;
    double plus, minus, stackHeight;
    int stackPlaces, stackZeros;
};
DimensionLook dimensionLook(const AcDbDimension& dim);
// The measurement as the look writes it, in fixed point whatever its size (a value that is no finite
// number as the nearest that is, NaN as 0).
std::wstring dimensionNumber(const DimensionLook& look, double measurement);
// What a dimension shows stacked beside its measurement: with DIMTOL, the tolerances after it, the
// plus over the minus, each with its sign (a space for nought), or one value after a "±" where they are
// equal; else with DIMLIM, the limits in its place, the upper over the lower; else nothing. Written as
// the measurement, but at the look's places and zeros for them, neither rounded nor with DIMPOST's text
// (as ezdxf writes a dimension's block).
struct DimensionStack
{
    bool limits = false;        // in the measurement's place, not after it
    std::wstring upper, lower;  // one value alone: upper; nothing: both empty
};
DimensionStack dimensionStack(const DimensionLook& look, double measurement);

// While it lives, the primitives a pass records go on in one linetype pattern, each from where the
// one before left it (a polyline's straight runs and arcs), and the pictures stroke them as one. A
// pass not of the stand-in's records as it does.
class LinetypeRun
{
public:
    explicit LinetypeRun(AcGiCommonDraw* pDraw);
    ~LinetypeRun();
    LinetypeRun(const LinetypeRun&) = delete;
    LinetypeRun& operator=(const LinetypeRun&) = delete;

private:
    AcGiSubEntityTraits* mpTraits;  // the stand-in's, or null
};

// Draws what a world pass would through a viewport pass's geometry and traits.
void viewportAsWorld(AcGiViewportDraw* pVd, const std::function<void(AcGiWorldDraw*)>& draw);

// The traits in force where a reference draws its block: what each of its block's entities gets back
// after it drew (a pass's traits are the host's, not an entity's), and, while it lives, what a trait
// set ByBlock in the host's pass draws as, by the block's entities or by what they draw: the
// reference's colour, lineweight and linetype as it is drawn, those it has ByLayer its layer's.
struct TraitsInForce
{
    explicit TraitsInForce(AcGiSubEntityTraits& t);
    ~TraitsInForce();
    TraitsInForce(const TraitsInForce&) = delete;
    TraitsInForce& operator=(const TraitsInForce&) = delete;
    void restore(AcGiSubEntityTraits& t) const;
    AcCmEntityColor color;
    AcDbObjectId layer, linetype;
    AcDb::LineWeight lineWeight;
    double linetypeScale;
    AcGiFillType fillType;
    // What ByBlock draws as inside the reference.
    AcCmEntityColor byBlockColor;
    AcDb::LineWeight byBlockLineWeight;
    AcDbObjectId byBlockLinetype;

private:
    AcGiSubEntityTraits* mpHostTraits;  // the host pass's traits it stands for, or null
    const TraitsInForce* mpOuter;       // the reference in force before it
};
// Whether the host shows the entity drawn on the layer: not one flagged invisible, nor one on a
// frozen layer, nor one on a layer that is off (but for a reference, which still shows what its
// block holds on other layers).
bool shownOn(const AcDbEntity* pEnt, AcDbObjectId layer);
// Sets the traits a block's entity is drawn with inside a reference drawn under outer: its own, on
// the reference's layer where it stands on layer 0 (those ByBlock draw as outer gives them); false,
// setting nothing, for an entity the host does not show there.
bool setBlockEntityTraits(const AcDbEntity* pEnt, const TraitsInForce& outer, AcGiSubEntityTraits& t);
// Draws the entity as hostRegenEntity does, shown or not (what it takes of a walk's budget).
Adesk::Boolean drawEntity(AcDbEntity* pEnt, HostWorldDraw& wd, HostViewportDraw& vd);

}  // namespace zhost

// A host entity's viewport pass: the same primitives as its world pass.
#define ZHOST_VIEWPORT_AS_WORLD(CLASS)                                                           \
    void CLASS::subViewportDraw(AcGiViewportDraw* pVd)                                           \
    {                                                                                            \
        if (pVd) zhost::viewportAsWorld(pVd, [this](AcGiWorldDraw* pWd) { subWorldDraw(pWd); }); \
    }
