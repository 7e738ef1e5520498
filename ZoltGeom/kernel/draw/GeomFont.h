#pragma once

// The font of a text: the host text style it uses, the face it is drawn with (a
// Windows TrueType face name or, when no such face exists, a font file name) and
// its height (drawn times the drawing unit per inch; 0: the style's own height).

#include "ZoltGeomExport.h"
#include "afx.h"
#include "windows.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomFont
{
public:
    CGeomFont() : m_fHeight(0.0) {}
    CGeomFont(const CGeomFont&) = default;
    CGeomFont& operator=(const CGeomFont&) = default;
    CGeomFont(CGeomFont&&) = default;
    CGeomFont& operator=(CGeomFont&&) = default;

    virtual ~CGeomFont();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    void reset();

    // 1 and *pOut describing it when an installed TrueType face of that name exists;
    // 0 otherwise. An empty name, or one too long for a face name, leaves *pOut untouched.
    static int FindWindowsFont(const wchar_t* pszFace, tagLOGFONTW* pOut);
    // The enumeration callback of FindWindowsFont: copies the first TrueType face
    // into the LOGFONTW at out and stops.
    static int EnumFontFamiliesExProc(tagENUMLOGFONTEXW* pFont, tagNEWTEXTMETRICEXW* pMetric, int nFontType,
                                      __int64 out);

    CString m_strStyle;
    CString m_strFace;
    double m_fHeight;
};
