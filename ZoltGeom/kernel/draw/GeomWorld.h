#pragma once

// The drawing context the kernel draws through, so that it needs no host library.
// Its frame (origin, X, Z) is the eye frame of the view being drawn. Whoever draws
// kernel shapes directly supplies an implementation; the system itself calls
// setColor, restoreColor, isWorldDrawMode, shell, polyline, arc and text.

#include "ZoltGeomExport.h"
#include "GeomAxis.h"

class ZOLTGEOM_API CGeomWorld : public CGeomAxis
{
public:
    CGeomWorld() {}
    CGeomWorld(const CGeomWorld& other) : CGeomAxis(other) {}
    CGeomWorld& operator=(const CGeomWorld&) = default;
    ~CGeomWorld() override;

    // Slot order matters to implementations built elsewhere; keep it.
    virtual void setLayer(const wchar_t* pszLayer) = 0;
    // rgb: 0x00BBGGRR; in force until restoreColor.
    virtual void setColor(unsigned long rgb) = 0;
    virtual void setLineType(const wchar_t* pszLineType) = 0;
    virtual void restoreColor() = 0;
    // Nonzero when drawing for every view at once (world draw), 0 per viewport.
    virtual int isWorldDrawMode() = 0;
    virtual void circle(const CGeomPoint3d& ptCentre, double fRadius, const CGeomVector3d& vNormal) = 0;
    // Face list: per face its vertex count then its indexes; per hole loop the
    // negated count then its indexes.
    virtual void shell(int nVertices, const CGeomPoint3d* pVertices, int nFaceList, const int* pFaceList) = 0;
    virtual bool polyline(int nPoints, const CGeomPoint3d* pPoints) = 0;
    virtual void arc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptEnd) = 0;
    // height: already in drawing units.
    virtual void text(const CGeomPoint3d& ptPosition, const CGeomVector3d& vNormal,
                      const CGeomVector3d& vDirection, const wchar_t* pszText, const wchar_t* pszFace,
                      double fHeight) = 0;

    // Eye coordinates to world coordinates.
    void getEyeToWorldTransform(CGeomMatrix3d& out) const;
    // World coordinates to eye coordinates.
    void getWorldToEyeTransform(CGeomMatrix3d& out) const;
};
