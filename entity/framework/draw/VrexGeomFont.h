#pragma once

// CVrexGeomFont: binds a kernel font to a text style of the working drawing, with the font's own
// height and typeface laid over it. It borrows the font and owns nothing.

#include "ZoltEntityExport.h"
#include "host/db.h"

class AcDbMText;
class AcGiTextStyle;
class CGeomFont;

class ZOLTENTITY_API CVrexGeomFont
{
public:
    explicit CVrexGeomFont(const CGeomFont* pFont);
    virtual ~CVrexGeomFont();
    void set(const CGeomFont* pFont) { m_pFont = pFont; }

    // The text style record of that name in the working drawing; null when there is none.
    static AcDbObjectId GetTextStyleId(const wchar_t* szStyle);

    // Fills the host style from the drawing's record of the font's style; with bOverride the font's
    // height (when not 0) and typeface (a font file when no such face is installed) are laid over.
    int LoadStyle(AcGiTextStyle& style, int bOverride) const;
    // The same for a multi-line text: style, height and a font code in front of the contents.
    int LoadMText(AcDbMText& text, int bOverride) const;

protected:
    CVrexGeomFont(const CVrexGeomFont&) = default;
    CVrexGeomFont& operator=(const CVrexGeomFont&) = default;

    const CGeomFont* m_pFont;  // borrowed; may be null
};
