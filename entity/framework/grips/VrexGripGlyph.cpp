// The glyphs of the grips: a square by default, discs, crosses and arrows taken from the object.

#include <algorithm>
#include <cmath>

#include "GeomAccTagLead.h"
#include "GeomConnDuct.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomFunc3d.h"
#include "GeomEntTag.h"
#include "GeomEntity.h"
#include "VrexEntity.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "host/gi.h"

namespace {

const Adesk::UInt16 kOutlineColor = 251;

// DrawGripGlyph fills this once, before any helper runs. The three directions are normalised
// there, so a helper gets an offset in drawing units just by multiplying with s.
struct tagGLYPH
{
    AcGiViewportDraw* pDraw;
    AcGePoint3d pt;  // the grip point
    double s;        // the grip size in drawing units
    AcGeVector3d v;  // towards the viewer
    AcGeVector3d u;  // up on the screen
    AcGeVector3d r;  // right on the screen
};

// The fill type is a trait that applies to what is drawn after it, so this call has to come before
// the polygon or circle.
void Filled(const tagGLYPH& g)
{
    g.pDraw->subEntityTraits().setFillType(kAcGiFillAlways);
}

void Square(const tagGLYPH& g)
{
    const AcGeVector3d r = g.r * g.s;
    const AcGeVector3d u = g.u * g.s;
    // The size s is half the side: with s = 2 the corners lie 2 units right, left, up and down of
    // the grip and the square is 4 wide. The fifth point repeats the first because a polyline does
    // not close itself.
    const AcGePoint3d aPoints[5] = {g.pt + r + u, g.pt - r + u, g.pt - r - u, g.pt + r - u, g.pt + r + u};
    Filled(g);
    g.pDraw->geometry().polygon(5, aPoints);
    // The colour changes only after the polygon, so the body keeps the colour that was current and
    // the outline goes on top of it.
    g.pDraw->subEntityTraits().setColor(kOutlineColor);
    g.pDraw->geometry().polyline(5, aPoints, nullptr, -1);
}

// The radius is in drawing units, already scaled by the caller; the normal g.v turns the disc to
// face the viewer.
void Disc(const tagGLYPH& g, double fRadius)
{
    Filled(g);
    g.pDraw->geometry().circle(g.pt, fRadius, g.v);
}

void Cross(const tagGLYPH& g)
{
    const AcGeVector3d r = g.r * g.s;
    const AcGeVector3d u = g.u * g.s;
    const AcGePoint3d aFirst[2] = {g.pt - r + u, g.pt + r - u};
    const AcGePoint3d aSecond[2] = {g.pt + r + u, g.pt - r - u};
    g.pDraw->geometry().polyline(2, aFirst, nullptr, -1);
    g.pDraw->geometry().polyline(2, aSecond, nullptr, -1);
}

// An arrow of size a along the unit direction d, centred at c; its tip at c + a d.
void Arrow(const tagGLYPH& g, const AcGePoint3d& c, const AcGeVector3d& dir, double a)
{
    const AcGeVector3d d = dir.normal();
    // Being perpendicular to both the view direction and d, w spreads the arrow's width across the
    // screen.
    const AcGeVector3d w = g.v.crossProduct(d).normal();
    // With c at the origin, d = (1,0), w = (0,1) and a = 2 the points are (-2,1), (0,1), (0,2),
    // (2,0), (0,-2), (0,-1), (-2,-1) and (-2,1) again. The shaft is a wide and runs from the tail
    // to c; the head is 2a wide and runs from c to the tip.
    const AcGePoint3d aPoints[8] = {
        c + a * (0.5 * w - d), c + 0.5 * a * w,      c + a * w, c + a * d, c - a * w, c - 0.5 * a * w,
        c - a * (0.5 * w + d), c + a * (0.5 * w - d)};
    Filled(g);
    g.pDraw->geometry().polygon(8, aPoints);
}

// The geometry of the object opened for read as an entity; the caller closes the entity.
const CGeomEntity* OpenGeometry(const AcDbObjectId& id, CVrexEntity*& pEntity)
{
    // An entity can be open although its geometry is null, so the caller must decide on closing by
    // pEntity and not by the returned pointer.
    pEntity = nullptr;
    if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk || pEntity == nullptr) return nullptr;
    return pEntity->getGeometry();
}

// A missing connector gives the zero vector, which callers must test for before they pass the axis
// to Arrow, since that normalises it.
AcGeVector3d ConnectorAxis(const CGeomEntDuct& duct, int nIndex)
{
    const CGeomConnDuct* pConn = duct.Connector(nIndex);
    return pConn != nullptr ? CVrexGeomMap::vector(pConn->m_vZDir) : AcGeVector3d();
}

// Whether the inward ray of a pipe joint (from its origin against its axis) passes through the
// point.
bool RayMeets(const CGeomConnPipe& conn, const CGeomPoint3d& pt)
{
    const double fTol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d vIn = -conn.m_vZDir.normal(fTol);
    const CGeomVector3d v = pt - conn.m_ptOrigin;
    // t is the distance along the ray. For a joint at the origin with axis (1,0,0) the ray runs
    // towards -x: the point (-5,0,0) gives t = 5 and no remainder, so it is met, while (5,0,0)
    // gives t = -5 and is behind the joint.
    const double t = v.dotProduct(vIn);
    return t >= -fTol && (v - vIn * t).length() <= fTol;
}

// The glyph taken from the object; false when the object, its geometry or the part it needs is
// missing, so that the square is drawn.
bool ObjectGlyph(const tagGLYPH& g, _GRIPDATATYPE nType, int nIndex, const AcDbObjectId& id)
{
    CVrexEntity* pEntity = nullptr;
    const CGeomEntity* pGeometry = OpenGeometry(id, pEntity);
    // The branches below set this flag instead of returning, so that each path reaches the close
    // at the end.
    bool bDrawn = false;
    if (pGeometry != nullptr) {
        if (nType == kGripFitting) {
            if (const CGeomEntDuct* pDuct = CGeomEntDuct::cast(pGeometry)) {
                const AcGeVector3d d = ConnectorAxis(*pDuct, nIndex);
                if (!d.isZeroLength()) {
                    Arrow(g, g.pt, d, g.s);
                    bDrawn = true;
                }
            }
        } else if (nType == kGripFittingMove) {
            const CGeomEntDuct* pDuct = CGeomEntDuct::cast(pGeometry);
            if (pDuct != nullptr && pDuct->ConnectorSize() == 2) {
                const AcGeVector3d d0 = ConnectorAxis(*pDuct, 0);
                const AcGeVector3d d1 = ConnectorAxis(*pDuct, 1);
                if (!d0.isZeroLength() && !d1.isZeroLength()) {
                    // The half-size shift centres a straight pair on the grip. With s = 2, the
                    // grip at 0 and axes +x and -x, the first arrow is centred at 1 with its tip
                    // at 3, the second at -1 with its tip at -3. In a bend the second arrow's tail
                    // starts at the first one's centre.
                    const AcGePoint3d c0 = g.pt + 0.5 * g.s * d0.normal();
                    Arrow(g, c0, d0, g.s);
                    Arrow(g, c0 + g.s * d1.normal(), d1, g.s);
                    bDrawn = true;
                }
            }
        } else if (nType == kGripPipe) {
            const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pGeometry);
            const CGeomConnPipe* pConn = pPipe != nullptr ? pPipe->Connector(nIndex) : nullptr;
            if (pConn != nullptr && !pConn->m_vZDir.isZeroLength(CGeomFunc3d::g_fTolerance)) {
                Arrow(g, g.pt, CVrexGeomMap::vector(pConn->m_vZDir), g.s);
                bDrawn = true;
            }
        } else if (nType == kGripPipeMove) {
            // The joints that point at the centre, each arrow a size out from the grip.
            const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pGeometry);
            if (pPipe != nullptr && pPipe->ConnectorSize() > 0) {
                const CGeomPoint3d ptCentre = pPipe->getCenterPoint();
                for (int i = 0; i < pPipe->ConnectorSize(); ++i) {
                    const CGeomConnPipe& conn = *pPipe->Connector(i);
                    if (conn.m_vZDir.isZeroLength(CGeomFunc3d::g_fTolerance) || !RayMeets(conn, ptCentre))
                        continue;
                    const AcGeVector3d d = CVrexGeomMap::vector(conn.m_vZDir).normal();
                    // Centred one size out with a reach of 0.75, the arrow covers 0.25 s to 1.75 s
                    // from the grip, which leaves a gap around the grip point.
                    Arrow(g, g.pt + g.s * d, d, 0.75 * g.s);
                }
                bDrawn = true;
            }
        } else if (nType == kGripTagLeader) {
            if (const CGeomEntTag* pTag = CGeomEntTag::cast(pGeometry)) {
                const AcMemArray<CGeomPoint3d> aLeader = pTag->m_pLeader->m_aVertex;
                // The direction runs from the second vertex to the first, so the arrow points
                // outwards at the leader's start. Fewer than two vertices, or two that coincide,
                // give no direction and get a disc instead.
                const AcGeVector3d d =
                    aLeader.length() >= 2 ? CVrexGeomMap::vector(aLeader[0] - aLeader[1]) : AcGeVector3d();
                if (!d.isZeroLength())
                    Arrow(g, g.pt, d, g.s);
                else
                    Disc(g, g.s);
                bDrawn = true;
            }
        }
    }
    // Closing comes last because pGeometry was obtained from the open entity and is used in all
    // the branches above.
    if (pEntity != nullptr) pEntity->close();
    return bDrawn;
}

}  // namespace

// Works out the size and the screen directions at the grip, then picks the glyph by type. A grip
// without application data counts as kGripNone and gets the square.
void DrawGripGlyph(AcDbGripData* pGrip, AcGiViewportDraw* pDraw, const AcDbObjectId& entId,
                   AcDbGripOperations::DrawType, AcGePoint3d*, int gripSize)
{
    try {
        if (pGrip == nullptr || pDraw == nullptr) return;
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(pGrip->appData());
        const _GRIPDATATYPE nType = pData != nullptr ? pData->GetType() : kGripNone;
        const int nIndex = pData != nullptr ? pData->GetIndex() : 0;

        tagGLYPH g;
        g.pDraw = pDraw;
        g.pt = pGrip->gripPoint();
        AcGePoint2d pixels;
        pDraw->viewport().getNumPixelsInUnitSquare(g.pt, pixels, true);
        // The larger of the two densities is taken, which gives the smaller glyph when they
        // differ.
        const double fPixels = std::max(pixels.x, pixels.y);
        // A viewport that shows no pixel per unit has no room for a glyph.
        if (!(fPixels > 0.0) || !std::isfinite(fPixels)) return;
        // A gripSize of 10 at 20 pixels per unit gives s = 0.5, so the square is 1 unit or 20
        // pixels wide: gripSize is a half width.
        g.s = gripSize / fPixels;
        g.v = pDraw->viewport().viewDir().normal();
        AcGeVector3d vUp;
        pDraw->viewport().getCameraUpVector(vUp);
        g.u = vUp.normal();
        // The order of the product matters: up (0,1,0) crossed with a viewer direction of (0,0,1)
        // gives (1,0,0), which is right on the screen; swapped, it would point left.
        g.r = g.u.crossProduct(g.v).normal();

        switch (nType) {
            case kGripFlexPoint:
            case kGripTag:
            case kGripSlabPoint:
            case kGripCeilPoint:
            case kGripCrossSec:
            case kGripFittingPoint:
            case kGripFittingCommand:
            case kGripPipeCommand:
            case kGripDuctlineMenu:
                Disc(g, 0.75 * g.s);
                return;
            case kGripMenu:
                Disc(g, 0.5 * g.s);
                return;
            case kGripFlexVertex:
            case kGripSlabVertex:
            case kGripCeilVertex:
            case kGripDuctline:
                Cross(g);
                return;
            case kGripFitting:
            case kGripFittingMove:
            case kGripPipe:
            case kGripPipeMove:
            case kGripTagLeader:
                // When the object yields no glyph, the break leads to the square below, so the
                // grip can still be seen.
                if (ObjectGlyph(g, nType, nIndex, entId)) return;
                break;
            default:
                break;
        }
        Square(g);
    } catch (const AcRxAbortError&) {
        // The host's abort is passed on to the caller, while any other exception ends here and the
        // glyph stays as far as it was drawn.
        throw;
    } catch (...) {}
}
