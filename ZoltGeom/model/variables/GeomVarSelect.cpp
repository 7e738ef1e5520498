/*
 * Files a one-byte value together with a list of commands. Open reads the fields in the order Save
 * writes them, so both must change together.
 */
#include "GeomVarSelect.h"

#include "GeomListFiling.h"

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
    // An unreadable or unknown version returns before the value or commands are touched.
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    m_aCommands.setPhysicalLength(0);
    char cValue = 0;
    if (!pFiler->get(&cValue)) return 0;
    // Going through BYTE keeps values above 127 positive: 200 is filed as char -56 and comes back
    // as 200.
    m_nValue = static_cast<BYTE>(cValue);
    return GeomOpenRecords<short>(pFiler, m_aCommands, GeomListStart::kAppend, GeomListFailed::kDropped);
}

int CGeomVarSelect::Save(IGeomFiler* pFiler) const
{
    // Checked before the first write, so a list too long for the short count leaves nothing half
    // filed.
    if (!GeomListFits<short>(m_aCommands)) return 0;
    const char cVersion = 0;
    const char cValue = static_cast<char>(m_nValue);
    if (!pFiler->set(cVersion) || !pFiler->set(cValue)) return 0;
    return GeomSaveRecords<short>(pFiler, m_aCommands);
}
