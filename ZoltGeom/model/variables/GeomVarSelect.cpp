#include "GeomVarSelect.h"

#include "GeomVarFiling.h"

CGeomVarSelect::CGeomVarSelect() : m_nValue(0) {}

CGeomVarSelect::CGeomVarSelect(const CGeomVarSelect& other)
    : m_nValue(other.m_nValue), m_aCommands(other.m_aCommands)
{}

CGeomVarSelect& CGeomVarSelect::operator=(const CGeomVarSelect& other)
{
    m_nValue = other.m_nValue;
    m_aCommands = other.m_aCommands;  // nothing when it is the same array
    return *this;
}

CGeomVarSelect::~CGeomVarSelect() {}

// Version 0: char version, char value, short count, the commands.
int CGeomVarSelect::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    m_aCommands.setPhysicalLength(0);
    char cValue = 0;
    if (!pFiler->get(&cValue)) return 0;
    m_nValue = static_cast<BYTE>(cValue);
    return GeomOpenShortCounted(pFiler, m_aCommands);
}

int CGeomVarSelect::Save(IGeomFiler* pFiler) const
{
    const int nCount = m_aCommands.length();
    if (nCount > SHRT_MAX) return 0;
    const char cVersion = 0;
    const char cValue = static_cast<char>(m_nValue);
    const short sCount = static_cast<short>(nCount);
    if (!pFiler->set(cVersion) || !pFiler->set(cValue) || !pFiler->set(sCount)) return 0;
    return GeomSaveElements(pFiler, m_aCommands, nCount);
}
