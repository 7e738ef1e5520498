#include "ZoltgeomArx.h"

int tagARXDESCRIPTION::Init(tagARXDESCRIPTION* pDesc)
{
    if (pDesc == nullptr) return 0;
    m_nValue = pDesc->m_nValue;
    m_pValue = pDesc->m_pValue;
    m_pfnRequest = pDesc->m_pfnRequest;
    return 1;
}

void tagARXDESCRIPTION::Done() {}

int tagARXDESCRIPTION::IsReady()
{
    return 1;
}

void tagARXDESCRIPTION::Reset() {}

int tagARXDESCRIPTION::SendRequest(tagARXREQUEST* pRequest)
{
    if (m_pfnRequest == nullptr) return 0;
    return m_pfnRequest(pRequest);
}

int CZoltgeomArx::Init(tagARXDESCRIPTION* pDesc)
{
    return tagARXDESCRIPTION::Init(pDesc);
}

void CZoltgeomArx::Done() {}

CZoltgeomArx* CZoltgeomArx::GetArx()
{
    // Built on first use, which the library's entry routine makes at load.
    static CZoltgeomArx s_arx;
    return &s_arx;
}

int CZoltgeomArx::GetLayerColorIndex(_OBJECTTYPE nType)
{
    switch (static_cast<int>(nType)) {
        case 3:
            return 121;  // duct fitting
        case 4:
            return 95;  // slab
        case 5:
            return 55;  // wall
        case 11:
            return 10;  // layout
        case 12:
            return 180;  // air device
        case 13:         // tag
        case 23:         // report
        case 44:
            return 2;  // spool
        case 14:
            return 32;  // steel
        case 15:
            return 181;  // ceiling
        case 18:
            return 253;  // column
        case 24:
            return 185;  // grill
        case 28:
            return 211;  // flexible duct
        case 33:
            return 240;  // mark
        case 34:
            return 51;  // light
        case 36:
            return 120;  // pipe
        case 41:
            return 21;  // bar joist
        case 42:
            return 50;  // block reference
        case 47:
            return 210;  // hanger
        case 51:
            return 70;  // duct line
        case 53:
            return 71;
        default:
            return 256;  // by layer
    }
}
