#pragma once

// What the sample's dimensions share: the layout cache the outside application fills, from the
// designer's points in millimetres, and the host dimension laid out by it in the sample's
// dimension style. Both dimension classes have the same cache (CVrexDimOf).

#include "GeomEntDim.h"
#include "SampleSite.h"
#include "SampleStyles.h"
#include "host/db.h"

// In millimetres from the site's place: the two measured points, a point of the dimension line and
// the middle of its figure.
struct SampleDimPoints
{
    double x1, y1, x2, y2;
    double xLine, yLine;
    double xText, yText;
};

// Fills the dimension's cache in plan (rotation 0 runs along +X) and lays it out by it.
template <class Dim>
void SampleDimLayOut(Dim& dim, const CSampleSite& at, const SampleDimPoints& pts, double fRotation)
{
    CGeomEntDim* pDim = dim.setGeometry();
    pDim->m_ptXLine1 = at.Pt(pts.x1, pts.y1);
    pDim->m_ptXLine2 = at.Pt(pts.x2, pts.y2);
    pDim->m_ptText = at.Pt(pts.xText, pts.yText);
    pDim->m_vecNormal = CGeomVector3d(0, 0, 1);
    pDim->m_fLinearFactor = 1.0;
    pDim->m_fRotation = fRotation;
    pDim->m_strDimStyle = SampleDimStyle(at.Drawing());
    const CGeomPoint3d ptLine = at.Pt(pts.xLine, pts.yLine);
    dim.setDimLinePoint(AcGePoint3d(ptLine.x, ptLine.y, ptLine.z));
    dim.RecalcLayout();
}
