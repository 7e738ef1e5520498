/*
 * Files a text font and looks up an installed TrueType face by name through GDI's font
 * enumeration. FindWindowsFont passes its output record through the enumeration's LPARAM,
 * enumAdapter casts GDI's arguments to the types that EnumFontFamiliesExProc takes, and that
 * callback fills the record. Open and Save share one field order behind a version byte of 0.
 */
#include "GeomFont.h"

#include <cstring>

#include "GeomFiler.h"

CGeomFont::~CGeomFont() {}

void CGeomFont::reset()
{
    m_strStyle.Empty();
    m_strFace.Empty();
    m_fHeight = 0.0;
}

int CGeomFont::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion) || nVersion != 0) return 0;
    return pFiler->get(&m_strStyle) && pFiler->get(&m_strFace) && pFiler->get(&m_fHeight) ? 1 : 0;
}

int CGeomFont::Save(IGeomFiler* pFiler) const
{
    const char nVersion = 0;
    return pFiler->set(nVersion) && pFiler->set(m_strStyle) && pFiler->set(m_strFace) &&
                   pFiler->set(m_fHeight)
               ? 1
               : 0;
}

namespace {

// GDI hands the callback the starts of the extended records.
int CALLBACK enumAdapter(const LOGFONTW* pFont, const TEXTMETRICW* pMetric, DWORD nFontType, LPARAM lParam)
{
    return CGeomFont::EnumFontFamiliesExProc(
        reinterpret_cast<tagENUMLOGFONTEXW*>(const_cast<LOGFONTW*>(pFont)),
        reinterpret_cast<tagNEWTEXTMETRICEXW*>(const_cast<TEXTMETRICW*>(pMetric)),
        static_cast<int>(nFontType), static_cast<__int64>(lParam));
}

}  // namespace

int CGeomFont::EnumFontFamiliesExProc(tagENUMLOGFONTEXW* pFont, tagNEWTEXTMETRICEXW*, int nFontType,
                                      __int64 out)
{
    // Answering 1 lets the enumeration go on past a font of another kind; 0 ends it.
    if ((nFontType & TRUETYPE_FONTTYPE) == 0) return 1;
    LOGFONTW* pOut = reinterpret_cast<LOGFONTW*>(static_cast<intptr_t>(out));
    if (pOut != nullptr && pFont != nullptr) *pOut = pFont->elfLogFont;
    return 0;
}

int CGeomFont::FindWindowsFont(const wchar_t* pszFace, tagLOGFONTW* pOut)
{
    if (pszFace == nullptr || pszFace[0] == L'\0' || pOut == nullptr) return 0;
    const size_t nLength = std::wcslen(pszFace);
    // LF_FACESIZE is 32 and counts the terminator, so 31 characters is the longest name that the
    // copy below can hold.
    if (nLength >= LF_FACESIZE) return 0;  // no face name can be that long

    // Must precede the enumeration: a face name that is still empty afterwards is how a miss is
    // recognised.
    std::memset(pOut, 0, sizeof(*pOut));
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof(lf));
    std::wmemcpy(lf.lfFaceName, pszFace, nLength + 1);

    HDC hdc = GetDC(nullptr);
    EnumFontFamiliesExW(hdc, &lf, &enumAdapter, static_cast<LPARAM>(reinterpret_cast<intptr_t>(pOut)), 0);
    ReleaseDC(nullptr, hdc);
    // The callback fills the output only for a TrueType face; the enumeration's own
    // answer does not tell that apart.
    return pOut->lfFaceName[0] != L'\0' ? 1 : 0;
}
