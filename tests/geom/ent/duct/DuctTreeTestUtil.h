#pragma once
// Duct-line trees for the node, record and duct-line tests: fittings with two ends, sections, and
// nodes and taps hung where a test wants them.

#include "GeomDuctBase.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomVarEnumList.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "StateGuard.h"

// A fitting with host reference nId, its hold connector at a and one list connector at b.
inline CGeomEntDuct* newDuct(__int64 nId, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct;
    pDuct->m_pId->m_nValue = nId;
    pDuct->m_connHold.m_ptOrigin = a;
    CGeomConnDuct end;
    end.m_ptOrigin = b;
    pDuct->m_aConn.append(end);
    return pDuct;
}

// A fitting without list connectors.
inline CGeomEntDuct* newFitting(__int64 nId)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct;
    pDuct->m_pId->m_nValue = nId;
    return pDuct;
}

inline void setSection(CGeomDuctNode& node, double fWidth, double fHeight, const wchar_t* szShape)
{
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionX", fWidth));
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionY", fHeight));
    node.m_pVars->AddVariable(CGeomVariable(L"ShapeBody", szShape));
}

inline CGeomDuctNode* addChild(CGeomDuctNode& parent, const CGeomPoint3d& pt, __int64 nId = 0)
{
    CGeomDuctNode* pNode = parent.addNodeLine(new CGeomDuctNode(&parent));
    pNode->m_ptNode = pt;
    pNode->m_nValue = nId;
    return pNode;
}

inline CGeomDuctTap* addTap(CGeomDuctNode& parent, const CGeomPoint3d& ptTap, const CGeomPoint3d& pt,
                            __int64 nId = 0)
{
    CGeomDuctTap* pTap = parent.addNodeTap(new CGeomDuctTap(&parent));
    pTap->m_ptTap = ptTap;
    pTap->m_ptNode = pt;
    pTap->m_nValue = nId;
    return pTap;
}

inline _GUID testGuid(unsigned int n)
{
    _GUID g{};
    g.Data1 = n;
    g.Data2 = 2;
    g.Data3 = 3;
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<unsigned char>(n + i);
    return g;
}

inline tagDUCTNODELINK* newLink(int nValue)
{
    return new tagDUCTNODELINK{testGuid(nValue), testGuid(nValue + 100), nValue};
}

// The section shape names, which the outside application fills in, for one test.
class ShapeListGuard
{
public:
    ShapeListGuard() : m_guard(CGeomVarEnumList::g_listShape)
    {
        CGeomVarEnumList::g_listShape.RemoveAll();
        for (const wchar_t* szName : {L"Rectangular", L"Round", L"Oval"})
            CGeomVarEnumList::g_listShape.AddName(szName);
    }

private:
    StateGuard<CGeomVarEnumList> m_guard;
};
