#pragma once

// CVrexGeomFont: binds a kernel font to a text style of the working drawing, with the font's own
// height and typeface laid over it. It borrows the font and owns nothing.
//
// CVrexFontLookup: what one draw call has learnt about its texts' fonts, by name: the working
// drawing's text styles (record and height) and the installed typefaces (with the multi-line text
// font code made of one). A table draws hundreds of cells in a few fonts, so it asks the drawing
// and the font list once per name rather than once per cell. Made on the stack for one call and
// dropped with it: styles and fonts may change before the next.

#include <memory>

#include "ZoltEntityExport.h"
#include "host/db.h"

class AcDbMText;
class AcGiTextStyle;
class CGeomFont;
class CString;
struct tagLOGFONTW;

class ZOLTENTITY_API CVrexFontLookup
{
public:
    CVrexFontLookup();
    ~CVrexFontLookup();
    CVrexFontLookup(const CVrexFontLookup&) = delete;
    CVrexFontLookup& operator=(const CVrexFontLookup&) = delete;

    // CVrexGeomFont::GetTextStyleId, asked once per name.
    AcDbObjectId styleId(const wchar_t* szStyle);
    // The style record's text height, read once per style; false when the record does not open.
    bool styleHeight(const AcDbObjectId& id, double& fHeight);
    // CGeomFont::FindWindowsFont, asked once per face.
    int windowsFont(const wchar_t* szFace, tagLOGFONTW* pFound);
    // The multi-line text's font code for a face: the installed face with its traits, else the
    // name as a font file.
    const CString& fontCode(const wchar_t* szFace);

private:
    struct Data;
    std::unique_ptr<Data> m_pData;
};

class ZOLTENTITY_API CVrexGeomFont
{
public:
    // With a lookup the drawing's styles and the installed faces are asked through it.
    explicit CVrexGeomFont(const CGeomFont* pFont, CVrexFontLookup* pLookup = nullptr);
    virtual ~CVrexGeomFont();
    void set(const CGeomFont* pFont) { m_pFont = pFont; }

    // The text style record of that name in the working drawing; null when there is none.
    static AcDbObjectId GetTextStyleId(const wchar_t* szStyle);

    // Fills the host style from the drawing's record of the font's style; with bOverride the font's
    // height (when not 0) and typeface (a font file when no such face is installed) are laid over.
    int LoadStyle(AcGiTextStyle& style, int bOverride) const;
    // The same for a multi-line text: style, height and a font code in front of the contents.
    int LoadMText(AcDbMText& text, int bOverride) const;
    // LoadMText for a text that is to show szContents: on success the contents are written once,
    // with the font code in front, rather than read back and written again; a text the font does
    // not load is left as it was.
    int LoadMText(AcDbMText& text, int bOverride, const wchar_t* szContents) const;

protected:
    CVrexGeomFont(const CVrexGeomFont&) = default;
    CVrexGeomFont& operator=(const CVrexGeomFont&) = default;

    const CGeomFont* m_pFont;    // borrowed; may be null
    CVrexFontLookup* m_pLookup;  // borrowed; may be null
};
