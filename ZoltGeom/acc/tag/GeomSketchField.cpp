/*
 * Holds a grid cell and files it, and gives derived cells the pieces to read their own older
 * layouts. Open takes the version, text, rectangle, borders, mode and alignment in that order, and
 * then the height and font in one of two forms, by version. Save writes only the newer form. The
 * protected helpers rely on their caller having checked the filer for null.
 */
#include "GeomSketchField.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomSketchField::CGeomSketchField()
    : m_cLeftBorder(0),
      m_cRightBorder(0),
      m_cTopBorder(0),
      m_cBottomBorder(0),
      m_rcCell{0, 0, 0, 0},
      m_nMode(2),
      m_cAlign(255),
      m_fHeight(0.0)
{}

CGeomSketchField::~CGeomSketchField() {}

int CGeomSketchField::GetBorders() const
{
    // Each byte is widened to unsigned before its shift, so a bottom byte of 128 or more does not
    // shift into the sign of an int. Left 1 and top 1 with the others 0 give 1 + 65536 = 65537.
    const unsigned u = static_cast<unsigned>(m_cLeftBorder) | static_cast<unsigned>(m_cRightBorder) << 8 |
                       static_cast<unsigned>(m_cTopBorder) << 16 |
                       static_cast<unsigned>(m_cBottomBorder) << 24;
    return static_cast<int>(u);
}

void CGeomSketchField::SetBorders(int nBorders)
{
    // The shifts work on an unsigned value, so a negative nBorders splits into the same four bytes
    // that GetBorders joined.
    const unsigned u = static_cast<unsigned>(nBorders);
    m_cLeftBorder = static_cast<unsigned char>(u & 0xFFu);
    m_cRightBorder = static_cast<unsigned char>(u >> 8 & 0xFFu);
    m_cTopBorder = static_cast<unsigned char>(u >> 16 & 0xFFu);
    m_cBottomBorder = static_cast<unsigned char>(u >> 24 & 0xFFu);
}

int CGeomSketchField::OpenRect(IGeomFiler* pFiler)
{
    int l = 0, r = 0, t = 0, b = 0;
    if (!pFiler->get(&l) || !pFiler->get(&r) || !pFiler->get(&t) || !pFiler->get(&b)) return 0;
    // RECT lists left, top, right, bottom, while the record has right before top. Reading into
    // locals first also leaves m_rcCell whole when one of the four reads fails.
    m_rcCell = {l, t, r, b};
    return 1;
}

int CGeomSketchField::SaveRect(IGeomFiler* pFiler) const
{
    const int l = m_rcCell.left, r = m_rcCell.right, t = m_rcCell.top, b = m_rcCell.bottom;
    return pFiler->set(l) && pFiler->set(r) && pFiler->set(t) && pFiler->set(b) ? 1 : 0;
}

int CGeomSketchField::OpenRectLTRB(IGeomFiler* pFiler)
{
    int l = 0, t = 0, r = 0, b = 0;
    if (!pFiler->get(&l) || !pFiler->get(&t) || !pFiler->get(&r) || !pFiler->get(&b)) return 0;
    m_rcCell = {l, t, r, b};
    return 1;
}

int CGeomSketchField::OpenBorders(IGeomFiler* pFiler)
{
    int nBorders = 0;
    if (!pFiler->get(&nBorders)) return 0;
    SetBorders(nBorders);
    return 1;
}

int CGeomSketchField::OpenInlineFont(IGeomFiler* pFiler, bool bWithStyle)
{
    if (!pFiler->get(&m_text.m_font.m_strFace) || !pFiler->get(&m_text.m_font.m_fHeight)) return 0;
    return !bWithStyle || pFiler->get(&m_text.m_font.m_strStyle) ? 1 : 0;
}

int CGeomSketchField::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != kVersion)) return 0;
    if (!pFiler->get(&m_text.m_strText) || !OpenRect(pFiler) || !OpenBorders(pFiler)) return 0;
    m_nMode = 0;
    char cAlign = 0;
    if (!GeomGetLowByte(pFiler, m_nMode) || !pFiler->get(&cAlign)) return 0;
    // The filer takes a plain char, so an alignment of 255 passes through as -1 where char is
    // signed, and the cast restores it.
    m_cAlign = static_cast<unsigned char>(cAlign);
    if (cVersion == 0) {
        if (!OpenInlineFont(pFiler, true)) return 0;
        // Version 0 files no separate height, so the cell takes that of its font.
        m_fHeight = m_text.m_font.m_fHeight;
        return 1;
    }
    return pFiler->get(&m_fHeight) && m_text.m_font.Open(pFiler) ? 1 : 0;
}

int CGeomSketchField::Save(IGeomFiler* pFiler) const
{
    const char cAlign = static_cast<char>(m_cAlign);
    return pFiler && pFiler->set(kVersion) && pFiler->set(m_text.m_strText) && SaveRect(pFiler) &&
                   pFiler->set(GetBorders()) && GeomSetByte(pFiler, m_nMode) && pFiler->set(cAlign) &&
                   pFiler->set(m_fHeight) && m_text.m_font.Save(pFiler)
               ? 1
               : 0;
}
