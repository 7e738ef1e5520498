#include "GeomUpDnInfo.h"

#include "GeomFilerField.h"
#include "GeomObjectType.h"

CGeomUpDnInfo::CGeomUpDnInfo() : m_strName(), m_layerUp(), m_layerDn()
{
    m_layerUp.m_nType = kObjectDuct;
}

CGeomUpDnInfo::~CGeomUpDnInfo() {}

int CGeomUpDnInfo::Save(IGeomFiler* pFiler) const
{
    return GeomSetByte(pFiler, 1) && pFiler->set(m_strName) && m_layerUp.Save(pFiler) &&
           m_layerDn.Save(pFiler);
}

// One side of a version-0 mark: a marker, then either a current display body
// or an old one, then the object type (an old body's own kind is not used).
int CGeomUpDnInfo::OpenOldSide(IGeomFiler* pFiler, CGeomLayerParam& record)
{
    char nMarker = 0;
    if (!pFiler->get(&nMarker)) return 0;
    if (nMarker == 1) {
        if (!record.CGeomLayerInfo::Open(pFiler)) return 0;
    } else if (nMarker == 0) {
        char nFormat = 0;
        if (!pFiler->get(&nFormat)) return 0;
        record.m_fLineTypeScale = 1.0;
        char nKind = 0;
        if (!record.OpenOldBody(pFiler, nFormat, &nKind)) return 0;
    } else {
        return 0;
    }
    return pFiler->get(&record.m_nType);
}

int CGeomUpDnInfo::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    switch (nVersion) {
        case 1:
            return pFiler->get(&m_strName) && m_layerUp.Open(pFiler) && m_layerDn.Open(pFiler);
        case 0:
            return pFiler->get(&m_strName) && OpenOldSide(pFiler, m_layerUp) &&
                   OpenOldSide(pFiler, m_layerDn);
        default:
            return 0;
    }
}
