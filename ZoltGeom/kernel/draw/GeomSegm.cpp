/*
 * Transforms the segment through its base class; the visible flag stays as it was.
 */
#include "GeomSegm.h"

CGeomSegm::~CGeomSegm() {}

CGeomSegm& CGeomSegm::transformBy(const CGeomMatrix3d& m)
{
    CGeomLineSeg3d::transformBy(m);
    return *this;
}
