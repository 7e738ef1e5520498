#pragma once

// A combined side-panel piece: neighbouring draw sides of one plane merged into one outline of bound
// pieces in cyclic order (each one's Finish the next one's Start) with hole outlines. Each becomes
// one mesh face; the kind each bound carries becomes the kind of the mesh edges made from it.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomBound.h"
#include "GeomVector3d.h"

class CGeomDrawSide;

class ZOLTGEOM_API CGeomCombine
{
public:
    CGeomCombine();
    explicit CGeomCombine(const CGeomDrawSide& side);
    CGeomCombine(const CGeomCombine&) = default;
    virtual ~CGeomCombine();

    // The piece's edges and hole bounds of some length, and its normal.
    CGeomCombine& operator=(const CGeomDrawSide& side);
    CGeomCombine& operator=(const CGeomCombine&) = default;

    void AddBound(const CGeomBound& bound);
    // A hole outline without normal or kind.
    void AddHole(const CGeomPoly& poly);
    // No index test.
    CGeomBound& Bound(int i) { return m_aBounds[i]; }
    int BoundSize() const { return m_aBounds.length(); }
    int DelBound(int i);
    void Clear();

    // Merges a piece of the same normal that shares an edge with this one, running the other way;
    // what the shared edges leave over becomes holes.
    int AddCombine(CGeomCombine& other);
    // Joins neighbouring bounds that continue each other in a straight line.
    int ContinueBounds();
    // One combined piece per piece in use, merged as far as they share edges.
    static void MakeCombines(const AcObjArray<CGeomDrawSide>& aSides, AcObjArray<CGeomCombine>& aCombines);

    CGeomVector3d m_vNormal;
    AcObjArray<CGeomBound> m_aBounds;
    AcObjArray<CGeomBound> m_aHoles;
};
