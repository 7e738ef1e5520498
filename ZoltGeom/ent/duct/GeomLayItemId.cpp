/*
 * Tests whether a point lies on a straight route item and orders the item's connectors from either
 * end. Both work from the two stored end points, so these have to be set first. Assigning a plain
 * reference changes neither the points nor the lists.
 */
#include "GeomLayItemId.h"

#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"

CGeomLayItemId::CGeomLayItemId() : m_nValue(0) {}

CGeomLayItemId::CGeomLayItemId(const CGeomObjId& id) : CGeomObjId(id), m_nValue(0) {}

CGeomLayItemId& CGeomLayItemId::operator=(const CGeomObjId& id)
{
    CGeomObjId::operator=(id);
    return *this;
}

CGeomLayItemId::~CGeomLayItemId() {}

bool CGeomLayItemId::isOnLine(const CGeomPoint3d& pt) const
{
    return CGeomLineSeg3d(m_ptFirst, m_ptSecond).isOn(pt, CGeomFunc3d::g_fTolerance);
}

void CGeomLayItemId::SortConnectors(int bFromFirst)
{
    const CGeomPoint3d ref = bFromFirst ? m_ptFirst : m_ptSecond;
    const int n = m_aConnId.length();
    for (int i = 0; i + 1 < n; ++i) {
        double d = ref.distanceTo(m_aConnId[i].m_neck.m_ptOrigin);
        for (int g = i + 1; g < n; ++g) {
            // "Not farther" swaps, so equal distances change places on every comparison.
            if (ref.distanceTo(m_aConnId[g].m_neck.m_ptOrigin) > d) continue;
            const CGeomConnId tmp(m_aConnId[i]);
            m_aConnId[i] = m_aConnId[g];
            m_aConnId[g] = tmp;
            // Slot i now holds another connector, so its distance is the one to beat; the old,
            // larger one would let a farther connector in.
            d = ref.distanceTo(m_aConnId[i].m_neck.m_ptOrigin);
        }
    }
}
