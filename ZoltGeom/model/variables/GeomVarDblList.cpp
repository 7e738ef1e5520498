#include "GeomVarDblList.h"

#include "GeomConst.h"

// The process-wide number lists are defined with the enumeration lists, so that
// all of them are built in one known order.

CGeomVarDblList::CGeomVarDblList() : m_fMin(0.0), m_fMax(0.0) {}

CGeomVarDblList::CGeomVarDblList(const CGeomVarDblList& other) : m_fMin(0.0), m_fMax(0.0)
{
    *this = other;
}

CGeomVarDblList& CGeomVarDblList::operator=(const CGeomVarDblList& other)
{
    m_fMin = other.m_fMin;
    m_fMax = other.m_fMax;
    if (this != &other) m_values = other.m_values;
    return *this;
}

CGeomVarDblList::~CGeomVarDblList() {}

void CGeomVarDblList::AddValue(double fValue)
{
    m_values.append(fValue);
}

int CGeomVarDblList::FindValue(double x) const
{
    for (int i = 0; i < m_values.length(); ++i) {
        const double d = m_values[i] - x;
        if (GeomConst::nearZero(d)) return i;
    }
    return -1;
}

double CGeomVarDblList::GetValue(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_values.length()) return 0.0;
    return m_values[nIndex];
}

void CGeomVarDblList::RemoveAll()
{
    m_values.setPhysicalLength(0);
}

int CGeomVarDblList::Size() const
{
    return m_values.length();
}
