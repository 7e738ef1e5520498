/*
 * Resolves the vectors of one label position for a view and object, then moves its base point to
 * where the label goes. The Init methods come first: OffsetBasePoint adds the offset vectors,
 * while ShiftBasePoint and AlignBasePoint take their axes from the text vector. The three moves
 * change m_ptBase in place and add up, so the point must be set afresh before each placement.
 */
#include "GeomPlacePos.h"

#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomPlaceUtil.h"
#include "GeomMeasure.h"

namespace {

using GeomPlaceUtil::getByte;

const char kVersion = 1;
const double kTol = GeomConst::kFixedEps;
const double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

CGeomPlacePos::CGeomPlacePos()
    : m_dAngle(0.0), m_dShiftAlong(0.0), m_dShiftAcross(0.0), m_nAlignH(0), m_nAlignV(0)
{}

CGeomPlacePos::~CGeomPlacePos() {}

int CGeomPlacePos::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!CGeomPlaceSector::Open(pFiler) || !m_vecText.Open(pFiler)) return 0;
    // Version 0 has no normal vector; m_vecNorm then keeps what it held before the read.
    if (cVersion >= 1 && !m_vecNorm.Open(pFiler)) return 0;
    return getByte(pFiler, m_nAlignH) && getByte(pFiler, m_nAlignV) && pFiler->get(&m_dShiftAlong) &&
                   pFiler->get(&m_dShiftAcross) && pFiler->get(&m_dAngle)
               ? 1
               : 0;
}

int CGeomPlacePos::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kVersion) && CGeomPlaceSector::Save(pFiler) && m_vecText.Save(pFiler) &&
                   m_vecNorm.Save(pFiler) && pFiler->set(static_cast<char>(m_nAlignH)) &&
                   pFiler->set(static_cast<char>(m_nAlignV)) && pFiler->set(m_dShiftAlong) &&
                   pFiler->set(m_dShiftAcross) && pFiler->set(m_dAngle)
               ? 1
               : 0;
}

int CGeomPlacePos::InitOffsetVectors(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                                     const wchar_t* szName)
{
    for (int i = 0; i < m_arrOffsets.length(); ++i) {
        CGeomPlaceVector& v = m_arrOffsets[i];
        // The kind is taken from the vector that the result then replaces. A vector that comes out
        // as zero is no error here, and the method returns 1 for an empty list too.
        v = CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(v.m_nKind), pObject, nType, szName);
    }
    return 1;
}

int CGeomPlacePos::InitTextVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                                  const wchar_t* szName)
{
    CGeomVector3d v = CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(m_vecText.m_nKind), pObject,
                                                  nType, szName);
    // Stored before the test, so that after a 0 return m_vecText holds the vanished vector and not
    // the direction of an earlier placement.
    m_vecText = v;
    if (v.isZeroLength(kTol)) return 0;
    const CGeomVector3d vZ = view.m_vZDir.normal(kTol);
    // Projecting before turning keeps the text in the view plane, since the turn is about the
    // view's Z. An m_dAngle of 90 turns it by about 1.5708 radians.
    v = v.orthoProject(vZ);
    m_vecText = v;
    if (v.isZeroLength(kTol)) return 0;
    v.rotateBy(m_dAngle * kRadiansPerDegree, vZ);
    m_vecText = v.normalize(kTol);
    return 1;
}

int CGeomPlacePos::InitNormVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                                  const wchar_t* szName, CGeomAxis& out)
{
    // The view's frame is the result for kind 0 and also what the caller finds in out after a 0
    // return.
    out = view;
    const int nKind = m_vecNorm.m_nKind;
    if (nKind == 0) return 1;
    CGeomVector3d v =
        CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(nKind), pObject, nType, szName);
    m_vecNorm = v;
    if (v.isZeroLength(kTol)) return 0;
    m_vecNorm = v.normalize(kTol);
    // Only for the object's own axes is the X direction of out replaced; for other kinds it stays
    // the view's. The normal itself is left in m_vecNorm and not written to out.
    if (nKind >= kPlaceVectorObjectX && nKind <= kPlaceVectorObjectZ) {
        // X 7 -> Y 8 -> Z 9 -> X 7: the label lies in the plane of the normal and the next axis.
        const int nNext = nKind == kPlaceVectorObjectZ ? kPlaceVectorObjectX : nKind + 1;
        out.m_vXDir =
            CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(nNext), pObject, nType, szName);
    }
    out.m_vXDir.normalize(kTol);
    return 1;
}

void CGeomPlacePos::OffsetBasePoint()
{
    for (int i = 0; i < m_arrOffsets.length(); ++i) m_ptBase += m_arrOffsets[i].GetVector();
}

// Gives the unit vectors along and across the text. With view Z (0, 0, 1) and text along (1, 0,
// 0), u is (0, 1, 0).
void CGeomPlacePos::textAxes(const CGeomVector3d& vViewZ, CGeomVector3d& t, CGeomVector3d& u) const
{
    t = m_vecText.GetVector().normal(kTol);
    u = vViewZ.crossProduct(t).normal(kTol);
}

void CGeomPlacePos::ShiftBasePoint(const CGeomVector3d& vViewZ)
{
    CGeomVector3d t, u;
    textAxes(vViewZ, t, u);
    // The stored shifts are multiplied by the current length scale; AlignBasePoint uses its size
    // as given, so that must come already scaled.
    const double fScale = CGeomMeasure::ScaleLength();
    m_ptBase += t * (m_dShiftAlong * fScale) + u * (m_dShiftAcross * fScale);
}

void CGeomPlacePos::AlignBasePoint(const CGeomVector3d& vViewZ, const tagDOUBLE2& size)
{
    CGeomVector3d t, u;
    textAxes(vViewZ, t, u);
    // Moves the point back along the text by half the width for 0 and the full width for 2; other
    // codes leave it. For a width of 4 that is 2 or 4.
    if (m_nAlignH == 0)
        m_ptBase -= t * (size.cx / 2.0);
    else if (m_nAlignH == 2)
        m_ptBase -= t * size.cx;
    // The codes differ from the horizontal ones: here 1, not 2, takes off the full size. For a
    // height of 3, code 0 moves by 1.5 and code 1 by 3.
    if (m_nAlignV == 0)
        m_ptBase -= u * (size.cy / 2.0);
    else if (m_nAlignV == 1)
        m_ptBase -= u * size.cy;
}
