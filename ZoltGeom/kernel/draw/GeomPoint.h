#pragma once

// A marked point of a model object: a point, a direction and a key by which its
// owner finds it (for example where a tag attaches). The key is filed as one byte.

#include "ZoltGeomExport.h"
#include "GeomMatrix3d.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomPoint
{
public:
    CGeomPoint() : m_vDirection(CGeomVector3d::kXAxis), m_nKey(1) {}
    CGeomPoint(const CGeomPoint&) = default;
    CGeomPoint& operator=(const CGeomPoint&) = default;

    virtual ~CGeomPoint();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // The direction is turned, not normalised again.
    virtual void transformBy(const CGeomMatrix3d& m);

    CGeomPoint3d m_ptPoint;
    CGeomVector3d m_vDirection;
    int m_nKey;
};
