#include "GeomVarListItem.h"

#include "GeomFiler.h"
#include "GeomVarFiling.h"

namespace {
const int kMaxFiledTexts = 127;  // the count is filed as a signed byte
}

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
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    const int nCount = static_cast<signed char>(cCount);
    for (int i = 0; i < nCount; ++i) {
        CString str;
        if (!pFiler->get(&str)) return 0;
        m_aValues.append(str);
    }
    return 1;
}

int CGeomVarListItem::Save(IGeomFiler* pFiler) const
{
    const int nCount = m_aValues.length() < kMaxFiledTexts ? m_aValues.length() : kMaxFiledTexts;
    const char cVersion = 0;
    const char cCount = static_cast<char>(nCount);
    if (!pFiler->set(cVersion) || !pFiler->set(m_strName) || !pFiler->set(cCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!pFiler->set(m_aValues[i])) return 0;
    }
    return 1;
}
