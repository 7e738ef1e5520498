#pragma once

// A side panel: one named face of a fitting's surface. Its outline is cut into planar draw sides as
// its side type says; flat panels also cut their holes into their one piece. Side panels are not
// filed; the product's outside application builds and queries them.
//
// Rails: side types that span two rails read an outline of n points as rail A = points 0 .. m-1 and
// rail B = points n-1, n-2, .. n-m, m = n / 2: A_k is point k and B_k point n-1-k, so the second half
// of the outline runs back along the other rail.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomDrawSide.h"
#include "GeomHole.h"
#include "GeomPoly.h"

#include "afx.h"

class CGeomMatrix3d;
class CGeomPlane;

enum _SIDETYPE : int
{
    // A flat quadrilateral with holes, the edges "top", "rig", "bot", "lef" in order.
    kSideFlat = 0,
    // A polygon fanned from point 0.
    kSideFan = 1,
    // A flat strip between two rails.
    kSideStrip = 2,
    // A cone or fan from apex point 0, its base on top.
    kSideConeTop = 3,
    // The same with the base at the bottom.
    kSideConeBottom = 4,
    // Zig-zag triangles between two rails.
    kSideSleeve = 5,
    // Quadrilaterals between two rails.
    kSideCylinder = 6,
    // A triangle, edge 0-1 on top.
    kSideTriangleTop = 7,
    // A triangle, edge 1-2 at the bottom.
    kSideTriangleBottom = 8,
    // A single quadrilateral without holes.
    kSideQuad = 9,
    // Any simple polygon, triangulated.
    kSidePolygon = 10
};

class ZOLTGEOM_API CGeomSide
{
public:
    // The in-use flag of the draw sides: never in use, or as PrepareDrawSides is told. Any other mode
    // is always in use.
    enum
    {
        kUseNever = 10,
        kUseAsTold = 11
    };

    CGeomSide();
    CGeomSide(const CGeomSide&) = default;
    CGeomSide(const wchar_t* szName, _SIDETYPE nSideType, const AcMemArray<CGeomPoint3d>& aPoints,
              int nUseMode = 1);
    virtual ~CGeomSide();
    CGeomSide& operator=(const CGeomSide&) = default;

    const wchar_t* getName() const { return m_strName; }
    void setName(const wchar_t* szName);
    void AddHole(const tagGEOMHOLE& hole);
    void ClearHoles();

    // Rebuilds the draw sides from the outline.
    void PrepareDrawSides(int bUse);
    // Each draw side cut along its hole bounds, collected in order.
    void ConstructDrawSides(AcObjArray<CGeomDrawSide>& aSides);
    // Every own draw side against every draw side of the other panel.
    void ConstructIntersection(CGeomSide* pOther);
    void ExtractTapExtraHoleBounds(AcObjArray<CGeomPoly>& aBounds);
    void DeleteTapExtraHoleBounds(const AcObjArray<CGeomPoly>& aBounds);

    // The polyline of a named edge, "name.edge" with edge one of "lef", "rig", "top", "bot", appended
    // to poly. The name part matches a panel name that begins with it, ignoring case.
    int GetBound(const wchar_t* szText, CGeomPoly& poly) const;
    // The area of the outline's pieces; holes are not subtracted.
    double GetArea() const;
    // Points strictly inside the panel's lines where the plane cuts them, added to the array once
    // each; always 0.
    int intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const;
    // Up to two points where the line through a point along a direction meets the panel.
    int intersectWith(const CGeomPoint3d& pt, const CGeomVector3d& vDir, CGeomPoint3d* pOut) const;
    void transformBy(const CGeomMatrix3d& m);

    CGeomPoly m_poly;
    int m_nUseMode;
    CString m_strName;
    AcObjArray<CGeomDrawSide> m_aDrawSides;
    int m_nSideType;
    AcObjArray<tagGEOMHOLE> m_aHoles;

protected:
    // The edge words are "lef", "rig", "top" and "bot".
    int GetFlatBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetConeTBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetConeBBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetSleeveBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetCylinderBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetTriangleTBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    int GetTriangleBBound(const wchar_t* szEdge, CGeomPoly& poly) const;

private:
    // Index of the edge word: 0 "lef", 1 "rig", 2 "top", 3 "bot"; -1 for any other.
    static int edgeIndex(const wchar_t* szEdge);
    // The bound of the panels between two rails (flat, sleeve and cylinder).
    int GetRailBound(const wchar_t* szEdge, CGeomPoly& poly) const;
    // Points i0..i1 of the outline appended.
    void appendRun(int i0, int i1, CGeomPoly& poly) const;
    // The triangles that make up the outline; false for a panel that has none.
    bool areaTriangles(AcObjArray<CGeomPoly>& aTriangles) const;
};
