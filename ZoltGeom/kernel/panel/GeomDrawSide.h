#pragma once

// One planar piece of a panel surface: a quadrilateral, or a triangle given as a quadrilateral with
// two equal corners. It keeps its corners, its unit normal, its outline as a cyclic list of edge
// polylines (the Finish of one is the Start of the next) and hole bounds, open or closed polylines
// cut into it. The corners c0, c1, c2, c3 run in that cyclic order, clockwise seen from the side
// the normal points to.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomBound.h"
#include "GeomDrawSideType.h"
#include "GeomPoint3d.h"
#include "GeomPoly.h"

class CGeomLine3d;
class CGeomMatrix3d;

// A hole bound of a piece placed on its outline while the piece is cut: the edges that hold its
// two ends (-1 when an end is on none) and the path lengths of the ends along those edges.
struct ZOLTGEOM_API tagHOLEDATA
{
    tagHOLEDATA();
    tagHOLEDATA(const tagHOLEDATA& other) = default;
    tagHOLEDATA& operator=(const tagHOLEDATA& other) = default;
    virtual ~tagHOLEDATA();

    int m_nStartEdge;
    int m_nEndEdge;
    double m_fStartDist;
    double m_fEndDist;
    CGeomPoly m_poly;
};

class ZOLTGEOM_API CGeomDrawSide
{
public:
    CGeomDrawSide();
    explicit CGeomDrawSide(_DRAWSIDETYPE nType);
    CGeomDrawSide(const CGeomDrawSide&) = default;
    virtual ~CGeomDrawSide();
    CGeomDrawSide& operator=(const CGeomDrawSide&) = default;

    // Frees the edges and hole bounds and zeroes kind, normal and corners; the in-use flag stays.
    void Clear();
    // Stores the corners, then rebuilds the edges and the normal. 0, edges and normal untouched, for
    // a piece that is a segment or a point; 0 too when the normal has no length.
    int SetGeometry(const CGeomPoint3d& pt0, const CGeomPoint3d& pt1, const CGeomPoint3d& pt2,
                    const CGeomPoint3d& pt3);
    int CalcNormal();
    // Joins the bound to a hole bound it continues, else keeps it as a new one.
    void AddHoleBound(const CGeomPoly& poly);
    // One bound per edge (per hole bound) of some length, with this piece's normal and kind;
    // the number appended.
    int GetCombineBounds(AcObjArray<CGeomBound>& aBounds) const;
    int GetCombineHoles(AcObjArray<CGeomBound>& aHoles) const;
    // Path length along the edges from c0 to a node; 0 when no node after the first equals it.
    double GetDistanceFromStart(const CGeomPoint3d& pt) const;
    // Where a line meets the piece.
    int intersectWith(const CGeomLine3d& line, CGeomPoint3d& pt) const;
    // Cuts the piece along its hole bounds into the output; the number of hole bounds with only one
    // end on the outline, which are left out.
    int ConstructDrawSides(AcObjArray<CGeomDrawSide>& aSides);
    // Adds the segment the two pieces share to both as a hole bound, in opposite directions.
    int ConstructIntersection(CGeomDrawSide* pOther);
    // Keeps the hole bound nearest the first edge's middle and hands over the others.
    int ExtractTapExtraHoleBounds(AcObjArray<CGeomPoly>& aBounds);
    // Cuts the segments of the given polylines out of the hole bounds.
    void DeleteTapExtraHoleBounds(const AcObjArray<CGeomPoly>& aBounds);
    void transformBy(const CGeomMatrix3d& m);

    int m_nType;
    CGeomVector3d m_vNormal;
    int m_bInUse;
    CGeomPoint3d m_pt0;
    CGeomPoint3d m_pt1;
    // The second row is stored fourth corner first.
    CGeomPoint3d m_pt3;
    CGeomPoint3d m_pt2;
    AcObjArray<CGeomPoly> m_aEdges;
    AcObjArray<CGeomPoly> m_aHoleBounds;

private:
    int cutAlongHoleBounds(AcObjArray<CGeomDrawSide>& aSides);
};
