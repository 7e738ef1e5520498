#include "VrexGeomFont.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomFont.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/services.h"

namespace {

const double kNoHeight = GeomConst::kFixedEps;

}  // namespace

CVrexGeomFont::CVrexGeomFont(const CGeomFont* pFont) : m_pFont(pFont) {}
CVrexGeomFont::~CVrexGeomFont() {}

AcDbObjectId CVrexGeomFont::GetTextStyleId(const wchar_t* szStyle)
{
    AcDbObjectId id;
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr || szStyle == nullptr) return id;
    AcDbTextStyleTable* pTable = nullptr;
    if (pDb->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr) return id;
    if (pTable->getAt(szStyle, id) != Acad::eOk) id = AcDbObjectId();
    pTable->close();
    return id;
}

int CVrexGeomFont::LoadStyle(AcGiTextStyle& style, int bOverride) const
{
    if (m_pFont == nullptr || m_pFont->m_strStyle.IsEmpty()) return 0;
    const AcDbObjectId id = GetTextStyleId(m_pFont->m_strStyle);
    if (id.isNull()) return 0;
    if (fromAcDbTextStyle(style, id) != Acad::eOk) return 0;
    if (bOverride) {
        if (std::fabs(m_pFont->m_fHeight) >= kNoHeight) style.setTextSize(m_pFont->m_fHeight);
        if (!m_pFont->m_strFace.IsEmpty()) {
            LOGFONTW found = {};
            if (CGeomFont::FindWindowsFont(m_pFont->m_strFace, &found))
                style.setFont(found.lfFaceName, found.lfWeight > FW_NORMAL, found.lfItalic != 0,
                              found.lfCharSet, found.lfPitchAndFamily);
            else
                style.setFileName(m_pFont->m_strFace);
        }
    }
    style.loadStyleRec(nullptr);
    return 1;
}

int CVrexGeomFont::LoadMText(AcDbMText& text, int bOverride) const
{
    if (m_pFont == nullptr || m_pFont->m_strStyle.IsEmpty()) return 0;
    const AcDbObjectId id = GetTextStyleId(m_pFont->m_strStyle);
    if (id.isNull()) return 0;
    AcDbTextStyleTableRecord* pRecord = nullptr;
    if (acdbOpenObject(pRecord, id, AcDb::kForRead) != Acad::eOk || pRecord == nullptr) return 0;
    text.setTextHeight(pRecord->textSize());
    pRecord->close();
    text.setTextStyle(id);
    if (!bOverride) return 1;

    if (std::fabs(m_pFont->m_fHeight) >= kNoHeight) text.setTextHeight(m_pFont->m_fHeight);
    if (!m_pFont->m_strFace.IsEmpty()) {
        CString strCode;
        LOGFONTW found = {};
        if (CGeomFont::FindWindowsFont(m_pFont->m_strFace, &found))
            strCode.Format(L"\\f%s|b%d|i%d|c%d|p%d;", found.lfFaceName, found.lfWeight > FW_NORMAL ? 1 : 0,
                           int(found.lfItalic), int(found.lfCharSet), int(found.lfPitchAndFamily));
        else
            strCode.Format(L"\\F%s;", static_cast<const wchar_t*>(m_pFont->m_strFace));
        ACHAR* pContents = text.contents();
        strCode += pContents != nullptr ? pContents : L"";
        acutDelBuffer(pContents);
        text.setContents(strCode);
    }
    return 1;
}
