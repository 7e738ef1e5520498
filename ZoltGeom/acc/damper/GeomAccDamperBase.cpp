/*
 * Supplies what the damper parts share: a mesh filed with its named variables, scaled access to
 * those variables, and a helper that adds cylinders to the mesh. Parts with a style wrap the base
 * record in an outer one with its own version byte.
 */
#include "GeomAccDamperBase.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomAccDamperBase::CGeomAccDamperBase() {}

int CGeomAccDamperBase::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    // Cleared first because version 0 adds its variables one by one to the scope, which would
    // otherwise still hold the earlier ones.
    m_vars.clear();
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!CGeomShell::Open(pFiler)) return 0;
    if (cVersion == 1) return m_vars.Open(pFiler);
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // A count of zero or below reads no variables and still succeeds.
    for (int i = 0; i < nCount; ++i) {
        CGeomVariable var;
        if (!var.Open(pFiler)) return 0;
        m_vars.AddVariable(var);
    }
    return 1;
}

int CGeomAccDamperBase::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kVersion) && CGeomShell::Save(pFiler) && m_vars.Save(pFiler) ? 1 : 0;
}

double CGeomAccDamperBase::scaledVar(const wchar_t* szName) const
{
    return m_vars.GetVarDblValue(szName) * CGeomMeasure::ScaleLength();
}

void CGeomAccDamperBase::appendCylinder(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis,
                                        double fRadius)
{
    CGeomShell piece;
    piece.createRoundShape(ptBase, vAxis, fRadius, GeomConst::kPi / 4.0, 1);
    CombineShells(piece);
}

int CGeomAccDamperBase::OpenStyled(IGeomFiler* pFiler, int& nStyle)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    // The call is qualified because a derived part overrides Open; a virtual call could lead back
    // here instead of reading the base record.
    if (!pFiler->get(&cVersion) || cVersion != 0 || !CGeomAccDamperBase::Open(pFiler)) return 0;
    nStyle = 0;
    char cStyle = 0;
    if (!pFiler->get(&cStyle)) return 0;
    nStyle = static_cast<unsigned char>(cStyle);
    return 1;
}

int CGeomAccDamperBase::SaveStyled(IGeomFiler* pFiler, int nStyle) const
{
    if (!pFiler) return 0;
    const char cVersion = 0;
    // The style is cut to one byte, so only 0 to 255 survive filing; OpenStyled reads it back as
    // unsigned.
    return pFiler->set(cVersion) && CGeomAccDamperBase::Save(pFiler) && pFiler->set(static_cast<char>(nStyle))
               ? 1
               : 0;
}
