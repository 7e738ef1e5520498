#include "GeomAccDamperFrame.h"

CGeomAccDamperFrame::CGeomAccDamperFrame() : m_nStyle(1) {}

CGeomAccDamperFrame::CGeomAccDamperFrame(const CGeomAccDamperFrame& other) : CGeomAccDamperFrame()
{
    *this = other;
}

CGeomAccDamperFrame& CGeomAccDamperFrame::operator=(const CGeomAccDamperFrame& other)
{
    CGeomAccDamperBase::operator=(other);
    m_nStyle = other.m_nStyle;
    return *this;
}

CGeomAccDamperFrame::~CGeomAccDamperFrame() {}

int CGeomAccDamperFrame::Open(IGeomFiler* pFiler)
{
    return OpenStyled(pFiler, m_nStyle);
}

int CGeomAccDamperFrame::Save(IGeomFiler* pFiler) const
{
    return SaveStyled(pFiler, m_nStyle);
}
