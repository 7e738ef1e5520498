/*
 * Files a text cell and works out the box it takes. Save puts a version byte of 0 ahead of the
 * text part and Open refuses any other value, so the two must change together.
 */
#include "GeomCell.h"

#include <algorithm>

#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "ZoltgeomArx.h"

CGeomCell::~CGeomCell() {}

CGeomCell& CGeomCell::operator=(const CGeomAxis& axis)
{
    CGeomAxis::operator=(axis);
    return *this;
}

CGeomCell& CGeomCell::operator=(const CGeomText& text)
{
    CGeomText::operator=(text);
    return *this;
}

void CGeomCell::reset()
{
    CGeomText::reset();
    m_fontSecond.reset();
    m_fWidth = 0.0;
    m_fHeight = 0.0;
    m_fFontHeight = 0.0;
}

int CGeomCell::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion) || nVersion != 0) return 0;
    return CGeomText::Open(pFiler);
}

int CGeomCell::Save(IGeomFiler* pFiler) const
{
    const char nVersion = 0;
    return pFiler->set(nVersion) && CGeomText::Save(pFiler) ? 1 : 0;
}

int CGeomCell::InitTextSize()
{
    m_fWidth = 0.0;
    m_fHeight = 0.0;
    tagARXREQUEST request = {ARXREQ_CELLSIZE, 0, this};
    if (CZoltgeomArx::GetArx()->SendRequest(&request)) return 1;
    m_fFontHeight = std::max(m_font.m_fHeight, m_fontSecond.m_fHeight);
    m_fHeight = m_fFontHeight * CGeomMeasure::ScaleLength();
    // The estimate takes each character to be as wide as the text is high: 5 characters at a
    // height of 2.5 give a width of 12.5.
    m_fWidth = m_strText.GetLength() * m_fHeight;
    return 0;
}
