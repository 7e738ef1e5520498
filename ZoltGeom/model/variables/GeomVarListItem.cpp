#include "GeomVarListItem.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

CGeomVarListItem::CGeomVarListItem(const wchar_t* szName) : m_strName(szName ? szName : L"") {}

CGeomVarListItem::CGeomVarListItem(const CGeomVarListItem& other)
    : m_strName(other.m_strName), m_aValues(other.m_aValues)
{}

CGeomVarListItem& CGeomVarListItem::operator=(const CGeomVarListItem& other)
{
    m_strName = other.m_strName;
    m_aValues = other.m_aValues;  // nothing when it is the same array
    return *this;
}

CGeomVarListItem::~CGeomVarListItem() {}

// Version 0: char version, name, char count, the texts.
int CGeomVarListItem::Open(IGeomFiler* pFiler)
{
    m_aValues.setPhysicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    if (!pFiler->get(&m_strName)) return 0;
    return GeomOpenValues<char>(pFiler, m_aValues, GeomListStart::kAppend, GeomListFailed::kDropped);
}

int CGeomVarListItem::Save(IGeomFiler* pFiler) const
{
    // An item files at most the texts its byte count can hold.
    const char cVersion = 0;
    return pFiler->set(cVersion) && pFiler->set(m_strName) &&
                   GeomSaveListCut<char>(pFiler, m_aValues,
                                         [pFiler](const CString& str) { return pFiler->set(str); })
               ? 1
               : 0;
}
