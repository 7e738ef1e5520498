/*
 * Files a label as a version byte, the plain text record, the kind and the colour, in that order.
 * Assigning a plain text replaces only the base part, so a label keeps its kind and colour when
 * its text changes.
 */
#include "GeomAccCrossText.h"

#include "GeomFiler.h"

namespace {

const char kVersion = 0;
const int kColorByLayer = 256;

}  // namespace

CGeomAccCrossText::CGeomAccCrossText() : m_nType(kObjectBase), m_nColor(kColorByLayer) {}

CGeomAccCrossText::CGeomAccCrossText(const CGeomText& text)
    : CGeomText(text), m_nType(kObjectBase), m_nColor(kColorByLayer)
{}

CGeomAccCrossText& CGeomAccCrossText::operator=(const CGeomText& text)
{
    CGeomText::operator=(text);
    return *this;
}

int CGeomAccCrossText::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    short nType = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    // The base is called by qualified name to read just the text part; an unqualified call would
    // come straight back to this method.
    if (!CGeomText::Open(pFiler) || !pFiler->get(&nType)) return 0;
    m_nType = static_cast<_OBJECTTYPE>(nType);
    return pFiler->get(&m_nColor);
}

int CGeomAccCrossText::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const short nType = static_cast<short>(m_nType);
    return pFiler->set(kVersion) && CGeomText::Save(pFiler) && pFiler->set(nType) && pFiler->set(m_nColor)
               ? 1
               : 0;
}
