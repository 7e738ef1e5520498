/*
 * Keeps the duct connectors and pipe joints of a piece of equipment in step with its body: they
 * move, empty and are filed with it. Snapping reads the connector origins directly, so they have
 * to be in drawing coordinates at all times. Saving and opening must agree on one order, which is
 * version, ducts, pipes.
 */
#include "GeomEntEquip.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

namespace {

const char kInternalVersion = 1;

}  // namespace

CGeomEntEquip::CGeomEntEquip() {}

void CGeomEntEquip::getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                   AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nMode == kGeomOsnapEnd) getSnapEndPoints(nMode, ptPick, matView, aPoints);
}

void CGeomEntEquip::getSnapEndPoints(_GEOMOSNAPMODE, const CGeomPoint3d&, const CGeomMatrix3d&,
                                     AcMemArray<CGeomPoint3d>& aPoints) const
{
    for (int i = 0; i < m_aConnDuct.length(); ++i) aPoints.append(m_aConnDuct[i].m_ptOrigin);
    // Joints follow the ducts: with two connectors and three joints the first joint is the third
    // point appended.
    for (int i = 0; i < m_aConnPipe.length(); ++i) aPoints.append(m_aConnPipe[i].m_ptOrigin);
}

void CGeomEntEquip::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    // Every element, however many: a list too long to file must still move with its equipment.
    for (int i = 0; i < m_aConnDuct.length(); ++i) m_aConnDuct[i].transformBy(m);
    for (int i = 0; i < m_aConnPipe.length(); ++i) m_aConnPipe[i].transformBy(m);
}

void CGeomEntEquip::clear()
{
    CGeomEntity::clear();
    m_aConnDuct.setLogicalLength(0);
    m_aConnPipe.setLogicalLength(0);
}

int CGeomEntEquip::ConnectorSize() const
{
    return m_aConnDuct.length() + m_aConnPipe.length();
}

int CGeomEntEquip::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Checked before anything is written, so that no part of a record that cannot be read back
    // reaches the filer.
    if (!GeomListFits<char>(m_aConnDuct) || !GeomListFits<char>(m_aConnPipe)) return 0;
    // The chain stops at the first write that fails, and the whole save then reports 0.
    return pFiler->set(kInternalVersion) && GeomSaveRecords<char>(pFiler, m_aConnDuct) &&
                   GeomSaveRecords<char>(pFiler, m_aConnPipe)
               ? 1
               : 0;
}

int CGeomEntEquip::OpenInternal(IGeomFiler* pFiler)
{
    // Emptied before the first possible return, so that a failed open or a version 0 record does
    // not leave the previous connectors in place.
    m_aConnDuct.setLogicalLength(0);
    m_aConnPipe.setLogicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    // Where char is signed, a byte of 200 arrives as -56, which the upper limit alone would let
    // through.
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    // Such a record ends with its version byte; reading on would take whatever follows it for a
    // connector count.
    if (cVersion == 0) return 1;
    return GeomOpenRecords<char>(pFiler, m_aConnDuct, GeomListStart::kReadOver, GeomListFailed::kDropped) &&
                   GeomOpenRecords<char>(pFiler, m_aConnPipe, GeomListStart::kReadOver,
                                         GeomListFailed::kDropped)
               ? 1
               : 0;
}
