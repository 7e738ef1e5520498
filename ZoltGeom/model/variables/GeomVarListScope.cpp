/*
 * Keeps an object's named text lists in one array and files them as a single versioned record.
 * Lookups by name turn the name into an index and go through the index overload. Adding first
 * tries to replace, so that calls made here do not create a second list of the same name.
 */
#include "GeomVarListScope.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"
#include "GeomVarFiling.h"

CGeomVarListScope::CGeomVarListScope() {}

CGeomVarListScope::CGeomVarListScope(const CGeomVarListScope& other) : m_aLists(other.m_aLists) {}

CGeomVarListScope& CGeomVarListScope::operator=(const CGeomVarListScope& other)
{
    m_aLists = other.m_aLists;  // nothing when it is the same array
    return *this;
}

CGeomVarListScope::~CGeomVarListScope() {}

// The pointer leads into the array, so adding or deleting a list can leave it dangling.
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
    // A name not found gives -1, which the index overload turns into null.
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
    // Names match ignoring case, so the stored spelling may change to that of the new item.
    if (pItem) *pItem = item;
    return pItem;
}

int CGeomVarListScope::DelVariable(const wchar_t* szName)
{
    const int i = GeomFindLastByName(m_aLists, szName);
    if (i < 0) return 0;
    // Only the last match goes; an earlier list of the same name, if filed data held one, is found
    // from then on.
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
    // Cleared only once the version has been read: a failed read keeps the old lists, an unknown
    // version leaves none.
    m_aLists.setPhysicalLength(0);
    if (cVersion != 0) return 0;
    return GeomOpenRecords<char>(pFiler, m_aLists, GeomListStart::kAppend, GeomListFailed::kDropped);
}

int CGeomVarListScope::Save(IGeomFiler* pFiler) const
{
    // A scope files at most the lists its byte count can hold.
    const char cVersion = 0;
    return pFiler->set(cVersion) &&
                   GeomSaveListCut<char>(pFiler, m_aLists,
                                         [pFiler](const CGeomVarListItem& list) { return list.Save(pFiler); })
               ? 1
               : 0;
}
