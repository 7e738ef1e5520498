#pragma once

// The leader line of a tag: its vertices in world coordinates, in drawing order (the first at the
// object pointed at, the last at the tag), the name of the host style that gives it its look, and
// four switches. This class draws nothing; the host-side tag renderers build a host leader or
// multi-leader from it, and they read and change the fields directly.

#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomMatrix3d;
class IGeomFiler;

class ZOLTGEOM_API CGeomAccTagLead
{
public:
    CGeomAccTagLead();
    CGeomAccTagLead(const CGeomAccTagLead& other) = default;
    CGeomAccTagLead& operator=(const CGeomAccTagLead& other) = default;
    virtual ~CGeomAccTagLead();

    // Reads versions 0 and 1 (version 0 has no multi-leader switch, which then keeps its value);
    // writes 1. A failed read leaves the leader partly read.
    int Open(IGeomFiler* pFiler);
    // 0 when there are more vertices than a short can count.
    int Save(IGeomFiler* pFiler) const;
    // Moves every vertex; the switches and the style stay.
    void transformBy(const CGeomMatrix3d& mat);

    int m_bLeader;   // the tag has a leader; filed as one byte
    int m_bMLeader;  // drawn as a host multi-leader rather than a host leader; one byte
    int m_bSpline;   // the host leader's spline form; one byte
    int m_bArrow;    // the host leader's arrowhead; one byte
    CString m_strStyle;
    AcMemArray<CGeomPoint3d> m_aVertex;
};
