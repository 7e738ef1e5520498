/*
 * Files the frame's style through the base's styled record and builds no mesh itself.
 */
#include "GeomAccDamperFrame.h"

CGeomAccDamperFrame::CGeomAccDamperFrame() : m_nStyle(1) {}

int CGeomAccDamperFrame::Open(IGeomFiler* pFiler)
{
    return OpenStyled(pFiler, m_nStyle);
}

int CGeomAccDamperFrame::Save(IGeomFiler* pFiler) const
{
    return SaveStyled(pFiler, m_nStyle);
}
