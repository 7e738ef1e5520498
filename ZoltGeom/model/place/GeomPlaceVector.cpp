/*
 * Files a placement direction with its kind and length, and turns the stored direction into a
 * drawing offset. The kind is only carried here; GetVector uses the coordinates as they stand, so
 * they must be resolved first.
 */
#include "GeomPlaceVector.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"

namespace {

const char kVersion = 0;

}  // namespace

CGeomPlaceVector::CGeomPlaceVector() : m_nKind(0), m_dLength(0.0) {}

CGeomPlaceVector::CGeomPlaceVector(const CGeomVector3d& v) : CGeomVector3d(v), m_nKind(0), m_dLength(0.0) {}

CGeomPlaceVector& CGeomPlaceVector::operator=(const CGeomVector3d& v)
{
    CGeomVector3d::operator=(v);
    return *this;
}

CGeomPlaceVector::~CGeomPlaceVector() {}

int CGeomPlaceVector::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    CGeomVector3d v;
    if (!pFiler->get(&v)) return 0;
    CGeomVector3d::operator=(v);
    char cKind = 0;
    if (!pFiler->get(&cKind)) return 0;
    m_nKind = static_cast<unsigned char>(cKind);
    return pFiler->get(&m_dLength);
}

int CGeomPlaceVector::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const CGeomVector3d& v = *this;
    const char cKind = static_cast<char>(m_nKind);
    return pFiler->set(kVersion) && pFiler->set(v) && pFiler->set(cKind) && pFiler->set(m_dLength) ? 1 : 0;
}

CGeomVector3d CGeomPlaceVector::GetVector() const
{
    // Only the direction of the coordinates counts, not their magnitude: (0, 0, 5) with length 0.5
    // at a scale of 48 gives (0, 0, 24).
    return normal(GeomConst::kFixedEps) * (CGeomMeasure::ScaleLength() * m_dLength);
}
