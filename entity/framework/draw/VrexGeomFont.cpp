/*
 * Turns a font description into host text settings, either for a drawing style through LoadStyle
 * or for multi-line text through LoadMText. Both find the named text style first and then, if
 * overriding is asked for, put the font's own height and face over it. With a CVrexFontLookup the
 * styles, heights, faces and font codes are remembered between calls; without one they are looked
 * up each time.
 */
#include "VrexGeomFont.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "GeomConst.h"
#include "GeomFont.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/services.h"

namespace {

const double kNoHeight = GeomConst::kFixedEps;

// A trait of the font code: its letter and its value (0 to 255) in decimal.
void AppendTrait(std::wstring& out, wchar_t cLetter, unsigned nValue)
{
    out += L'|';
    out += cLetter;
    wchar_t aDigits[4];
    int n = 0;
    // The digits are produced from the last to the first and then written in reverse: 204 is
    // gathered as 4, 0, 2. The loop runs at least once, so that 0 is written as "0".
    do {
        aDigits[n++] = wchar_t(L'0' + nValue % 10);
        nValue /= 10;
    } while (nValue != 0 && n < 4);
    while (n > 0) out += aDigits[--n];
}

// The multi-line text's font code: an installed face with its traits, else the name as a file.
// Written out by hand: a table's texts ask for it once per face and draw.
CString FontCode(const wchar_t* szFace, int bFound, const LOGFONTW& found)
{
    // A bold Arial with character set 0 and pitch 34 gives "\fArial|b1|i0|c0|p34;", while a face
    // that is not installed, such as romans.shx, gives "\Fromans.shx;".
    std::wstring code;
    if (bFound) {
        code = L"\\f";
        // The length is bounded by the field's size, so a name that fills it without a closing
        // null is not read past its end.
        code.append(found.lfFaceName, wcsnlen(found.lfFaceName, LF_FACESIZE));
        AppendTrait(code, L'b', found.lfWeight > FW_NORMAL ? 1 : 0);
        AppendTrait(code, L'i', found.lfItalic);
        AppendTrait(code, L'c', found.lfCharSet);
        AppendTrait(code, L'p', found.lfPitchAndFamily);
    } else {
        code = L"\\F";
        if (szFace != nullptr) code += szFace;
    }
    code += L';';
    return CString(code.data(), int(code.size()));
}

}  // namespace

// ------------------------------------------------------------------ one draw call's lookups

struct CVrexFontLookup::Data
{
    struct Style
    {
        std::wstring strName;
        AcDbObjectId id;
        bool bHeightRead = false;
        // Kept apart from bHeightRead so that a style that failed to open is remembered as failed
        // and not opened again.
        bool bOpened = false;
        double fHeight = 0.0;
    };
    struct Face
    {
        std::wstring strName;
        int bFound = 0;
        LOGFONTW found = {};
        bool bCoded = false;
        CString strCode;
    };
    // A drawing's texts name a handful of styles and faces: a list searched in turn.
    std::vector<Style> aStyles;
    std::vector<Face> aFaces;

    // The reference points into the vector and may be lost when another face is added, so callers
    // copy from it or finish with it at once. Faces that are not installed are listed too, which
    // saves a second search for them.
    Face& face(const wchar_t* szFace)
    {
        for (Face& f : aFaces)
            if (f.strName == szFace) return f;
        aFaces.emplace_back();
        Face& f = aFaces.back();
        f.strName = szFace;
        f.bFound = CGeomFont::FindWindowsFont(szFace, &f.found);
        return f;
    }
};

// Remembered results are never checked again, so a lookup should not outlive its draw call: a
// style edited or a working drawing changed in the meantime would go unnoticed.
CVrexFontLookup::CVrexFontLookup() : m_pData(new Data) {}
CVrexFontLookup::~CVrexFontLookup() {}

AcDbObjectId CVrexFontLookup::styleId(const wchar_t* szStyle)
{
    if (szStyle == nullptr) return AcDbObjectId();
    for (const Data::Style& style : m_pData->aStyles)
        if (style.strName == szStyle) return style.id;
    Data::Style style;
    style.strName = szStyle;
    // A style that is not found is stored with its null id, so asking for the name again does not
    // open the table again.
    style.id = CVrexGeomFont::GetTextStyleId(szStyle);
    m_pData->aStyles.push_back(style);
    return style.id;
}

bool CVrexFontLookup::styleHeight(const AcDbObjectId& id, double& fHeight)
{
    Data::Style* pFound = nullptr;
    for (Data::Style& style : m_pData->aStyles)
        if (style.id == id) {
            pFound = &style;
            break;
        }
    // An id that did not come through styleId has no entry; its height is read into this local and
    // forgotten afterwards.
    Data::Style own;
    Data::Style& style = pFound != nullptr ? *pFound : own;
    if (!style.bHeightRead) {
        AcDbTextStyleTableRecord* pRecord = nullptr;
        style.bOpened = acdbOpenObject(pRecord, id, AcDb::kForRead) == Acad::eOk && pRecord != nullptr;
        if (style.bOpened) {
            style.fHeight = pRecord->textSize();
            pRecord->close();
        }
        style.bHeightRead = true;
    }
    fHeight = style.fHeight;
    return style.bOpened;
}

int CVrexFontLookup::windowsFont(const wchar_t* szFace, LOGFONTW* pFound)
{
    // A null name cannot be compared with the stored strings, so null arguments go straight to the
    // font search.
    if (szFace == nullptr || pFound == nullptr) return CGeomFont::FindWindowsFont(szFace, pFound);
    const Data::Face& face = m_pData->face(szFace);
    *pFound = face.found;
    return face.bFound;
}

// The code is built on the first request and kept with its face. The reference lasts only until
// another face is added, so LoadMText takes a copy.
const CString& CVrexFontLookup::fontCode(const wchar_t* szFace)
{
    Data::Face& face = m_pData->face(szFace != nullptr ? szFace : L"");
    if (!face.bCoded) {
        face.strCode = FontCode(face.strName.c_str(), face.bFound, face.found);
        face.bCoded = true;
    }
    return face.strCode;
}

// ------------------------------------------------------------------ a font

CVrexGeomFont::CVrexGeomFont(const CGeomFont* pFont, CVrexFontLookup* pLookup)
    : m_pFont(pFont), m_pLookup(pLookup)
{}
CVrexGeomFont::~CVrexGeomFont() {}

AcDbObjectId CVrexGeomFont::GetTextStyleId(const wchar_t* szStyle)
{
    AcDbObjectId id;
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr || szStyle == nullptr) return id;
    AcDbTextStyleTable* pTable = nullptr;
    if (pDb->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr) return id;
    // A failed search answers a null id whatever getAt may have left in it, and the table is
    // closed on both outcomes.
    if (pTable->getAt(szStyle, id) != Acad::eOk) id = AcDbObjectId();
    pTable->close();
    return id;
}

int CVrexGeomFont::LoadStyle(AcGiTextStyle& style, int bOverride) const
{
    if (m_pFont == nullptr || m_pFont->m_strStyle.IsEmpty()) return 0;
    const AcDbObjectId id =
        m_pLookup != nullptr ? m_pLookup->styleId(m_pFont->m_strStyle) : GetTextStyleId(m_pFont->m_strStyle);
    if (id.isNull()) return 0;
    if (fromAcDbTextStyle(style, id) != Acad::eOk) return 0;
    if (bOverride) {
        // A height of about zero means that the font has none of its own: 2.5 replaces the style's
        // height, 0 keeps it.
        if (std::fabs(m_pFont->m_fHeight) >= kNoHeight) style.setTextSize(m_pFont->m_fHeight);
        if (!m_pFont->m_strFace.IsEmpty()) {
            LOGFONTW found = {};
            const int bFound = m_pLookup != nullptr ? m_pLookup->windowsFont(m_pFont->m_strFace, &found)
                                                    : CGeomFont::FindWindowsFont(m_pFont->m_strFace, &found);
            if (bFound)
                style.setFont(found.lfFaceName, found.lfWeight > FW_NORMAL, found.lfItalic != 0,
                              found.lfCharSet, found.lfPitchAndFamily);
            else
                style.setFileName(m_pFont->m_strFace);
        }
    }
    // Loading comes after the overrides so that it picks up the height and font just set.
    style.loadStyleRec(nullptr);
    return 1;
}

int CVrexGeomFont::LoadMText(AcDbMText& text, int bOverride) const
{
    return LoadMText(text, bOverride, nullptr);
}

// With szContents the text's contents are replaced; with null they are kept, and a font code is
// put in front if the face is overridden. A return of 0 comes before the text is touched.
int CVrexGeomFont::LoadMText(AcDbMText& text, int bOverride, const wchar_t* szContents) const
{
    if (m_pFont == nullptr || m_pFont->m_strStyle.IsEmpty()) return 0;
    double fStyleHeight = 0.0;
    AcDbObjectId id;
    if (m_pLookup != nullptr) {
        id = m_pLookup->styleId(m_pFont->m_strStyle);
        if (id.isNull() || !m_pLookup->styleHeight(id, fStyleHeight)) return 0;
    } else {
        id = GetTextStyleId(m_pFont->m_strStyle);
        if (id.isNull()) return 0;
        AcDbTextStyleTableRecord* pRecord = nullptr;
        if (acdbOpenObject(pRecord, id, AcDb::kForRead) != Acad::eOk || pRecord == nullptr) return 0;
        fStyleHeight = pRecord->textSize();
        pRecord->close();
    }
    // The style's height goes in first as the default, and the font's own height replaces it below
    // only when there is one.
    text.setTextHeight(fStyleHeight);
    text.setTextStyle(id);
    const bool bFace = bOverride && !m_pFont->m_strFace.IsEmpty();
    if (bOverride && std::fabs(m_pFont->m_fHeight) >= kNoHeight) text.setTextHeight(m_pFont->m_fHeight);
    if (!bFace) {
        if (szContents != nullptr) text.setContents(szContents);
        return 1;
    }

    CString strCode;
    if (m_pLookup != nullptr) {
        strCode = m_pLookup->fontCode(m_pFont->m_strFace);
    } else {
        LOGFONTW found = {};
        const int bFound = CGeomFont::FindWindowsFont(m_pFont->m_strFace, &found);
        strCode = FontCode(m_pFont->m_strFace, bFound, found);
    }
    if (szContents == nullptr) {
        // contents hands over a buffer that the caller must free, hence acutDelBuffer once it has
        // been joined. The code must come first, as it applies to the text after it.
        ACHAR* pContents = text.contents();
        strCode += pContents != nullptr ? pContents : L"";
        acutDelBuffer(pContents);
        text.setContents(strCode);
        return 1;
    }
    // Code and contents joined in scratch kept by the thread: a table writes hundreds of them.
    thread_local std::wstring strJoined;
    // assign overwrites the previous text but normally keeps the string's memory, so later calls
    // on this thread seldom allocate.
    strJoined.assign(strCode.GetString(), size_t(strCode.GetLength()));
    strJoined.append(szContents);
    text.setContents(strJoined.c_str());
    return 1;
}
