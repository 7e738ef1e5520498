/*
 * Holds texts that share one color and kind, files them and moves them to world coordinates for a
 * viewport. Unlike line pieces, texts are not combined, so creating them is a plain transform of
 * each entry.
 */
#include "GeomViewText.h"

#include "GeomFilerField.h"
#include "GeomMatrix3d.h"

#include <climits>

CGeomViewText::CGeomViewText() : m_nKind(0), m_nColor(256) {}

CGeomViewText::CGeomViewText(const CGeomViewText& other)
    : m_nKind(other.m_nKind), m_nColor(other.m_nColor), m_aTexts(other.m_aTexts)
{}

CGeomViewText& CGeomViewText::operator=(const CGeomViewText& other)
{
    m_aTexts = other.m_aTexts;  // the array ignores assignment to itself
    m_nColor = other.m_nColor;
    m_nKind = other.m_nKind;
    return *this;
}

CGeomViewText::~CGeomViewText() {}

int CGeomViewText::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // The old texts and kind go before the version is judged; the color stays until a new one is
    // read.
    m_aTexts.setPhysicalLength(0);
    m_nKind = 0;
    if (nVersion != 0) return 0;
    short nCount = 0;
    // Kind, color and count must be read in the order Save writes them. A count of zero or less
    // reads no texts.
    if (!GeomGetLowByte(pFiler, m_nKind) || !pFiler->get(&m_nColor) || !pFiler->get(&nCount)) return 0;
    // Appended before it reads itself, so a failing text stays as a presized list would keep it.
    for (int i = 0; i < nCount; ++i) {
        m_aTexts.append(CGeomText());
        if (!m_aTexts[m_aTexts.length() - 1].Open(pFiler)) return 0;
    }
    return 1;
}

int CGeomViewText::Save(IGeomFiler* pFiler) const
{
    // Tested first, so a list too long for the short count writes nothing.
    if (m_aTexts.length() > SHRT_MAX) return 0;
    if (!GeomSetByte(pFiler, 0) || !GeomSetByte(pFiler, m_nKind) || !pFiler->set(m_nColor) ||
        !GeomSetShort(pFiler, m_aTexts.length()))
        return 0;
    for (int i = 0; i < m_aTexts.length(); ++i)
        if (!m_aTexts[i].Save(pFiler)) return 0;
    return 1;
}

int CGeomViewText::CreateViewportTexts(const CGeomMatrix3d& m)
{
    transformBy(m);
    return 1;
}

int CGeomViewText::CreateViewportTexts(const CGeomMatrix3d& m, const AcObjArray<CGeomText>& aTexts)
{
    // The transform then changes only this object's list, and the caller's array keeps its
    // coordinates.
    m_aTexts = aTexts;
    return CreateViewportTexts(m);
}

void CGeomViewText::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aTexts.length(); ++i) m_aTexts[i].transformBy(m);
}
