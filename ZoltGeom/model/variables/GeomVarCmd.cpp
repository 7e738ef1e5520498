/*
 * Copies a named variable set and files it in a single versioned layout. Open and Save must keep
 * the same field order, since only the leading version byte describes the layout.
 */
#include "GeomVarCmd.h"

#include "GeomVarFiling.h"

CGeomVarCmd::CGeomVarCmd() : m_nValue(0) {}

CGeomVarCmd::CGeomVarCmd(const CGeomVarCmd& other)
    : m_strName(other.m_strName), m_nValue(other.m_nValue), m_aVariables(other.m_aVariables)
{}

CGeomVarCmd& CGeomVarCmd::operator=(const CGeomVarCmd& other)
{
    m_strName = other.m_strName;
    m_nValue = other.m_nValue;
    m_aVariables = other.m_aVariables;  // nothing when it is the same array
    return *this;
}

CGeomVarCmd::~CGeomVarCmd() {}

// Version 0: char version, name, char value, short count, the variables.
int CGeomVarCmd::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    // Emptied because the list below is read in append mode. An unknown version has already
    // returned, leaving the old contents untouched.
    m_aVariables.setPhysicalLength(0);
    if (!pFiler->get(&m_strName)) return 0;
    char cValue = 0;
    if (!pFiler->get(&cValue)) return 0;
    // Going through BYTE undoes the sign of char: 200 is filed as -56 and comes back as 200.
    m_nValue = static_cast<BYTE>(cValue);
    return GeomOpenRecords<short>(pFiler, m_aVariables, GeomListStart::kAppend, GeomListFailed::kDropped);
}

int CGeomVarCmd::Save(IGeomFiler* pFiler) const
{
    // Checked before the first write, so a list too long for the short count leaves nothing half
    // filed.
    if (!GeomListFits<short>(GeomFiledVariableCount(m_aVariables))) return 0;
    const char cVersion = 0;
    const char cValue = static_cast<char>(m_nValue);
    if (!pFiler->set(cVersion) || !pFiler->set(m_strName) || !pFiler->set(cValue)) return 0;
    return GeomSaveVariables(pFiler, m_aVariables);
}
