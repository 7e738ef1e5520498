/*
 * Keeps, copies, files and draws a list of heap-allocated texts. The array holds bare pointers, so
 * copying clones each text, and deleteTexts is the one place that frees them; assignment, Open and
 * the destructor go through it.
 */
#include "GeomNote.h"

#include "GeomFiler.h"
#include "GeomText.h"

CGeomNote::CGeomNote(const CGeomNote& other)
{
    *this = other;
}

CGeomNote& CGeomNote::operator=(const CGeomNote& other)
{
    if (this == &other) return *this;
    AcMemArray<CGeomText*> copies;
    for (int i = 0; i < other.m_aTexts.length(); ++i) copies.append(new CGeomText(*other.m_aTexts[i]));
    deleteTexts();
    // Copies the pointers, not the texts, so ownership passes from the local array to the note.
    m_aTexts = copies;
    return *this;
}

CGeomNote::~CGeomNote()
{
    deleteTexts();
}

void CGeomNote::deleteTexts()
{
    for (int i = 0; i < m_aTexts.length(); ++i) delete m_aTexts[i];
    // Emptying the list keeps the freed pointers from being deleted a second time.
    m_aTexts.setLogicalLength(0);
}

int CGeomNote::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // The old texts go once a version byte has been read, so an unknown version leaves an empty
    // note.
    deleteTexts();
    if (nVersion != 0) return 0;
    char nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // The count is a signed byte: 128 to 255 read as negative, an empty list.
    const int nTexts = static_cast<signed char>(nCount);
    for (int i = 0; i < nTexts; ++i) {
        CGeomText* pText = new CGeomText();
        // Appended before it is read, so a text that fails halfway already belongs to the note and
        // is freed with it.
        m_aTexts.append(pText);
        if (!pText->Open(pFiler)) return 0;
    }
    return 1;
}

int CGeomNote::Save(IGeomFiler* pFiler) const
{
    if (m_aTexts.length() > 127) return 0;
    const char nVersion = 0;
    const char nCount = static_cast<char>(m_aTexts.length());
    if (!pFiler->set(nVersion) || !pFiler->set(nCount)) return 0;
    for (int i = 0; i < m_aTexts.length(); ++i)
        if (!m_aTexts[i]->Save(pFiler)) return 0;
    return 1;
}

bool CGeomNote::worldDraw(CGeomWorld* pWorld) const
{
    for (int i = 0; i < m_aTexts.length(); ++i) m_aTexts[i]->worldDraw(pWorld);
    return m_aTexts.length() > 0;
}
