/*
 * Adds two connector lists to a cross-section object and carries them through moving, saving and
 * loading. The inherited object's record sits inside this one, between the version byte and the
 * lists, with the pipe connectors ahead of the duct connectors.
 */
#include "GeomAccSpoolObj.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

#include <type_traits>

// The class relies on its implicit move, so this also depends on the base's move. Declaring a
// destructor or a copy operation in the class would remove that move and leave the check to judge
// the copy.
static_assert(std::is_nothrow_move_assignable<CGeomAccSpoolObj>::value,
              "a spool sheet's objects move, not copy, as their list grows");

namespace {

const char kVersion = 0;

}  // namespace

CGeomAccSpoolObj::CGeomAccSpoolObj() {}

void CGeomAccSpoolObj::transformBy(const CGeomMatrix3d& m)
{
    CGeomAccCrossObj::transformBy(m);
    // The connectors are copies held by this class, out of the base's reach, and would stay behind
    // if only the base moved.
    for (int i = 0; i < m_aConnPipe.length(); ++i) m_aConnPipe[i].transformBy(m);
    for (int i = 0; i < m_aConnDuct.length(); ++i) m_aConnDuct[i].transformBy(m);
}

int CGeomAccSpoolObj::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // m_aShell and m_aText belong to the inherited part but are tested here too, because the
    // base's Save runs only after the version byte is out.
    if (!GeomListFits<char>(m_aShell) || !GeomListFits<char>(m_aText) || !GeomListFits<char>(m_aConnPipe) ||
        !GeomListFits<char>(m_aConnDuct))
        return 0;
    return pFiler->set(kVersion) && CGeomAccCrossObj::Save(pFiler) &&
                   GeomSaveRecords<char>(pFiler, m_aConnPipe) && GeomSaveRecords<char>(pFiler, m_aConnDuct)
               ? 1
               : 0;
}

int CGeomAccSpoolObj::Open(IGeomFiler* pFiler)
{
    // Emptied ahead of the null test, so even a call without a filer leaves no old connectors.
    m_aConnPipe.setLogicalLength(0);
    m_aConnDuct.setLogicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    return CGeomAccCrossObj::Open(pFiler) &&
                   GeomOpenRecords<char>(pFiler, m_aConnPipe, GeomListStart::kReadOver,
                                         GeomListFailed::kDropped) &&
                   GeomOpenRecords<char>(pFiler, m_aConnDuct, GeomListStart::kReadOver,
                                         GeomListFailed::kDropped)
               ? 1
               : 0;
}
