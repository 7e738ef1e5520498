/*
 * Wraps the plain mesh record with a version byte in front and the part kind and display record
 * behind it. Both filing methods call the base by qualified name, and the field order in one must
 * match the other.
 */
#include "GeomAccCrossShell.h"

#include "GeomFiler.h"

#include <type_traits>

// Assignment from a plain CGeomShell is not a copy assignment, so the implicit moves still exist.
// Declaring a destructor or copy operation in the class, or adding a member whose move may throw,
// would stop the build here.
static_assert(std::is_nothrow_move_assignable<CGeomAccCrossShell>::value,
              "a cut object's shells move, not copy, as their list grows");

namespace {

const char kVersion = 1;

}  // namespace

CGeomAccCrossShell::CGeomAccCrossShell() : m_nType(kObjectBase) {}

CGeomAccCrossShell::CGeomAccCrossShell(const CGeomShell& shell) : CGeomShell(shell), m_nType(kObjectBase) {}

CGeomAccCrossShell& CGeomAccCrossShell::operator=(const CGeomShell& shell)
{
    CGeomShell::operator=(shell);
    return *this;
}

int CGeomAccCrossShell::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != 1)) return 0;
    short nType = 0;
    if (!CGeomShell::Open(pFiler) || !pFiler->get(&nType)) return 0;
    // The number is cast without a range check, so a kind outside the enumeration is kept as read.
    m_nType = static_cast<_OBJECTTYPE>(nType);
    if (cVersion == 1) return m_layer.Open(pFiler);

    // The first pieces kept their display fields inline and had no visible flag: they were all shown.
    m_layer.m_bVisible = 1;
    int nColor = 0, nLineWeight = 0;
    if (!pFiler->get(&nColor)) return 0;
    m_layer.m_nColor = nColor;
    if (!pFiler->get(&nLineWeight)) return 0;
    m_layer.m_nLineWeight = static_cast<VrexDb::LineWeight>(nLineWeight);
    return pFiler->get(&m_layer.m_strLineType) && pFiler->get(&m_layer.m_fLineTypeScale) ? 1 : 0;
}

int CGeomAccCrossShell::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const short nType = static_cast<short>(m_nType);
    return pFiler->set(kVersion) && CGeomShell::Save(pFiler) && pFiler->set(nType) && m_layer.Save(pFiler)
               ? 1
               : 0;
}
