#include "GeomVarListScope.h"

#include "GeomFiler.h"
#include "GeomVarFiling.h"

namespace {
const int kMaxFiledLists = 127;  // the count is filed as a signed byte
}

CGeomVarListScope::CGeomVarListScope() {}

CGeomVarListScope::CGeomVarListScope(const CGeomVarListScope& other) : m_aLists(other.m_aLists) {}

CGeomVarListScope& CGeomVarListScope::operator=(const CGeomVarListScope& other)
{
    m_aLists = other.m_aLists;  // nothing when it is the same array
    return *this;
}

CGeomVarListScope::~CGeomVarListScope() {}

CGeomVarListItem* CGeomVarListScope::Variable(int nIndex)
{
    return nIndex >= 0 && nIndex < m_aLists.length() ? &m_aLists[nIndex] : nullptr;
}

const CGeomVarListItem* CGeomVarListScope::Variable(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_aLists.length() ? &m_aLists[nIndex] : nullptr;
}

CGeomVarListItem* CGeomVarListScope::Variable(const wchar_t* szName)
{
    return Variable(GeomFindLastByName(m_aLists, szName));
}

const CGeomVarListItem* CGeomVarListScope::Variable(const wchar_t* szName) const
{
    return Variable(GeomFindLastByName(m_aLists, szName));
}

CGeomVarListItem* CGeomVarListScope::AddVariable(const CGeomVarListItem& item)
{
    CGeomVarListItem* pItem = SetVariable(item);
    if (pItem) return pItem;
    m_aLists.append(item);
    return &m_aLists[m_aLists.length() - 1];
}

CGeomVarListItem* CGeomVarListScope::SetVariable(const CGeomVarListItem& item)
{
    CGeomVarListItem* pItem = Variable(item.getName());
    if (pItem) *pItem = item;
    return pItem;
}

int CGeomVarListScope::DelVariable(const wchar_t* szName)
{
    const int i = GeomFindLastByName(m_aLists, szName);
    if (i < 0) return 0;
    m_aLists.removeAt(i);
    return 1;
}

void CGeomVarListScope::clear()
{
    m_aLists.setPhysicalLength(0);
}

// Version 0: char version, char count, the lists.
int CGeomVarListScope::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    m_aLists.setPhysicalLength(0);
    if (cVersion != 0) return 0;
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    return GeomOpenElements(pFiler, m_aLists, static_cast<signed char>(cCount));
}

int CGeomVarListScope::Save(IGeomFiler* pFiler) const
{
    const int nCount = m_aLists.length() < kMaxFiledLists ? m_aLists.length() : kMaxFiledLists;
    const char cVersion = 0;
    const char cCount = static_cast<char>(nCount);
    if (!pFiler->set(cVersion) || !pFiler->set(cCount)) return 0;
    return GeomSaveElements(pFiler, m_aLists, nCount);
}
