/*
 * Draws, measures and explodes a cell's text, either as a single host string in an AcGiTextStyle
 * or as an AcDbMText. Both forms choose their font through ChooseFont, which tries the cell's
 * first font, its second, then a fallback. The multi-line form is the richer path and drops to the
 * single one when no font loads. A multi-line text measured by getExtentsMulti can be handed to
 * commonDrawMulti, which then only places it. The last two methods use the same host text to write
 * measured values back into kernel texts.
 */
#include "VrexGeomText.h"

#include <cmath>
#include <memory>
#include <optional>

#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomEntTag.h"
#include "GeomFont.h"
#include "VrexGeomFont.h"
#include "VrexGeomMap.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/services.h"

namespace {

const double kNoHeight = GeomConst::kFixedEps;
const double kBoxStart = 2147483647.0;

// The sign does not matter: a negative height counts as one, and only values within the tolerance
// of zero count as none.
bool HasHeight(double fHeight)
{
    return std::fabs(fHeight) >= kNoHeight;
}

// The last resort: the drawing's "STANDARD" style with the first height and face the cell has.
CGeomFont FallbackFont(const CGeomCell& cell)
{
    static const CString kStandard(L"STANDARD");  // shared, not copied, by every fallback
    CGeomFont font;
    font.m_strStyle = kStandard;
    // Height and face are chosen separately and may come from different fonts: with heights 0 and
    // 2.5 the result is 2.5, even if the face is the first font's.
    font.m_fHeight = HasHeight(cell.m_font.m_fHeight)         ? cell.m_font.m_fHeight
                     : HasHeight(cell.m_fontSecond.m_fHeight) ? cell.m_fontSecond.m_fHeight
                                                              : 0.0;
    font.m_strFace = !cell.m_font.m_strFace.IsEmpty() ? cell.m_font.m_strFace : cell.m_fontSecond.m_strFace;
    return font;
}

// The three steps of the font choice, with the loader of a style or of a multi-line text.
template <class Target, class Load>
int ChooseFont(const CGeomCell* pCell, CVrexFontLookup* pLookup, Target& target, Load load)
{
    if (pCell == nullptr) return 0;
    // The first two tries pass 0 and take the drawing's styles as they are. Only the last passes
    // 1, because the standard style knows nothing of the cell's height and face until they are
    // laid over it.
    if (load(CVrexGeomFont(&pCell->m_font, pLookup), target, 0)) return 1;
    if (load(CVrexGeomFont(&pCell->m_fontSecond, pLookup), target, 0)) return 1;
    // CVrexGeomFont borrows its font, so the fallback needs a name that lives until the load
    // returns.
    const CGeomFont fallback = FallbackFont(*pCell);
    return load(CVrexGeomFont(&fallback, pLookup), target, 1);
}

// The contents and the font through the fallback chain; 1 when a font loaded.
int LoadDbText(const CGeomCell& cell, CVrexFontLookup* pLookup, AcDbMText& text)
{
    // The font that loads writes the contents with its code in front, in one go.
    const wchar_t* szContents = cell.m_strText;
    // A font that does not load leaves the text untouched, so nothing has to be undone between the
    // tries.
    if (ChooseFont(&cell, pLookup, text,
                   [szContents](const CVrexGeomFont& font, AcDbMText& target, int bOverride) {
                       return font.LoadMText(target, bOverride, szContents);
                   }))
        return 1;
    // The text still gets its plain contents, but the 0 tells the caller that no font stands
    // behind it.
    text.setContents(szContents);
    return 0;
}

// The height a text has before anything sets it.
double FreshTextHeight()
{
    // Asked of a default text once and kept, so that a reused text can be reset without making
    // another.
    static const double fHeight = AcDbMText().textHeight();
    return fHeight;
}

}  // namespace

CVrexGeomText::CVrexGeomText(const CGeomCell* pCell, CVrexFontLookup* pLookup)
    : m_pCell(pCell), m_pLookup(pLookup)
{}
CVrexGeomText::~CVrexGeomText() {}

int CVrexGeomText::IsEmpty() const
{
    return m_pCell == nullptr || m_pCell->isEmpty() ? 1 : 0;
}

int CVrexGeomText::createtGiStyle(AcGiTextStyle& style) const
{
    return ChooseFont(m_pCell, m_pLookup, style,
                      [](const CVrexGeomFont& font, AcGiTextStyle& target, int bOverride) {
                          return font.LoadStyle(target, bOverride);
                      });
}

int CVrexGeomText::createtDbText(AcDbMText& text) const
{
    if (m_pCell == nullptr) return 0;
    text.setLocation(CVrexGeomMap::point(m_pCell->m_ptOrigin));
    text.setNormal(CVrexGeomMap::vector(m_pCell->m_vZDir));
    text.setDirection(CVrexGeomMap::vector(m_pCell->m_vXDir));
    return LoadDbText(*m_pCell, m_pLookup, text);
}

// Touches the place alone: contents, style and height must already be this cell's. With a cell it
// succeeds even when a value is refused.
int CVrexGeomText::placeDbText(AcDbMText& built) const
{
    if (m_pCell == nullptr) return 0;
    // A value the text refuses leaves what a fresh text would keep, not the place it was measured at.
    if (built.setLocation(CVrexGeomMap::point(m_pCell->m_ptOrigin)) != Acad::eOk)
        built.setLocation(AcGePoint3d());
    if (built.setNormal(CVrexGeomMap::vector(m_pCell->m_vZDir)) != Acad::eOk)
        built.setNormal(AcGeVector3d::kZAxis);
    if (built.setDirection(CVrexGeomMap::vector(m_pCell->m_vXDir)) != Acad::eOk)
        built.setDirection(AcGeVector3d::kXAxis);
    return 1;
}

void CVrexGeomText::commonDrawSingle(const AcGiCommonDraw* pDraw, const AcDbEntity*)
{
    if (pDraw == nullptr || IsEmpty()) return;
    AcGiTextStyle style(nullptr);
    // When even the fallback fails, nothing is drawn.
    if (!createtGiStyle(style)) return;
    const CString& str = m_pCell->m_strText;
    pDraw->rawGeometry()->text(CVrexGeomMap::point(m_pCell->m_ptOrigin),
                               CVrexGeomMap::vector(m_pCell->m_vZDir), CVrexGeomMap::vector(m_pCell->m_vXDir),
                               str, str.GetLength(), false, style);
}

void CVrexGeomText::commonDrawMulti(const AcGiCommonDraw* pDraw, const AcDbEntity* pEntity, AcDbMText* pBuilt)
{
    if (pDraw == nullptr) return;
    std::optional<AcDbMText> fresh;
    // The fresh text lives in the optional on the stack until the method returns; whether it is
    // filled also tells below which of the two texts is in use.
    if (pBuilt == nullptr) pBuilt = &fresh.emplace();
    AcDbMText& text = *pBuilt;
    // A fresh text needs contents and font as well as a place. A text passed in has them from its
    // measuring, so the fonts are not asked again.
    if (!(fresh ? createtDbText(text) : placeDbText(text))) {
        commonDrawSingle(pDraw, pEntity);
        return;
    }
    // The text belongs to no drawing, so it takes its layer, colour and other common properties
    // from the entity it is drawn for.
    if (pEntity != nullptr) text.setPropertiesFrom(pEntity, true);
    AcGiCommonDraw* pContext = const_cast<AcGiCommonDraw*>(pDraw);
    if (pContext->isA() == nullptr) return;
    if (pContext->isA()->isDerivedFrom(AcGiWorldDraw::desc()))
        text.worldDraw(static_cast<AcGiWorldDraw*>(pContext));
    else if (pContext->isA()->isDerivedFrom(AcGiViewportDraw::desc()))
        text.viewportDraw(static_cast<AcGiViewportDraw*>(pContext));
}

tagDOUBLE2 CVrexGeomText::getExtentsSingle(double& fHeight)
{
    tagDOUBLE2 size = {0.0, 0.0};
    // An empty text returns zero size and leaves fHeight as the caller set it, which is why the
    // callers here start it at 0.
    if (IsEmpty()) return size;
    AcGiTextStyle style(nullptr);
    // A style no font filled is measured as it stands.
    createtGiStyle(style);
    const AcGePoint2d extents =
        style.extents(m_pCell->m_strText, false, m_pCell->m_strText.GetLength(), false);
    size.cx = extents.x;
    size.cy = extents.y;
    // A style without a fixed height reports 0, and the measured height stands in for it.
    fHeight = HasHeight(style.textSize()) ? style.textSize() : extents.y;
    return size;
}

tagDOUBLE2 CVrexGeomText::getExtentsMulti(double& fHeight) const
{
    std::unique_ptr<AcDbMText> pBuilt;
    return getExtentsMulti(fHeight, pBuilt);
}

// pBuilt goes in null or holding a text to reuse. It comes out holding the measured text, ready
// for commonDrawMulti, or null when no font loaded.
tagDOUBLE2 CVrexGeomText::getExtentsMulti(double& fHeight, std::unique_ptr<AcDbMText>& pBuilt) const
{
    int bBuilt = 0;
    if (pBuilt != nullptr) {
        // A text built here before, for another cell or string: built again from what a fresh text
        // holds (its place by placeDbText, contents, style and height by the font), not anew.
        pBuilt->setTextHeight(FreshTextHeight());
        // placeDbText must come first: it returns 0 without a cell, and that keeps the cell from
        // being dereferenced.
        bBuilt = placeDbText(*pBuilt) && LoadDbText(*m_pCell, m_pLookup, *pBuilt);
    } else {
        pBuilt.reset(new AcDbMText());
        bBuilt = createtDbText(*pBuilt);
    }
    const AcDbMText& text = *pBuilt;
    if (!bBuilt) {
        // A text without its font must not reach a later drawing, so the caller gets null and the
        // size comes from the single form.
        pBuilt.reset();
        // getExtentsSingle is not const and this method is, hence the temporary adapter on the
        // same cell and lookup.
        return CVrexGeomText(m_pCell, m_pLookup).getExtentsSingle(fHeight);
    }
    tagDOUBLE2 size = {text.actualWidth(), text.actualHeight()};
    fHeight = HasHeight(text.textHeight()) ? text.textHeight() : text.actualHeight();
    return size;
}

// Widens the given box and needs a cell. The size runs along the text's own axes from its origin,
// so all four corners count: from (1, 1), size 4 by 2, X direction (0, 1) and Y direction (-1, 0),
// they span (-1, 1) to (1, 5).
void CVrexGeomText::boxOf(const tagDOUBLE2& size, AcGePoint3d& ptMin, AcGePoint3d& ptMax) const
{
    const CGeomPoint3d o = m_pCell->m_ptOrigin;
    const CGeomVector3d x = m_pCell->m_vXDir * size.cx;
    const CGeomVector3d y = m_pCell->vYDir() * size.cy;
    const CGeomPoint3d aCorners[4] = {o, o + x, o + x + y, o + y};
    for (const CGeomPoint3d& pt : aCorners) {
        ptMin.x = std::min(ptMin.x, pt.x);
        ptMin.y = std::min(ptMin.y, pt.y);
        ptMin.z = std::min(ptMin.z, pt.z);
        ptMax.x = std::max(ptMax.x, pt.x);
        ptMax.y = std::max(ptMax.y, pt.y);
        ptMax.z = std::max(ptMax.z, pt.z);
    }
}

void CVrexGeomText::MinMaxBoxSingle(AcGePoint3d& ptMin, AcGePoint3d& ptMax)
{
    // The box starts inside out so that the first corner replaces both ends. Without a cell it
    // stays so, with the minimum above the maximum.
    ptMin.set(kBoxStart, kBoxStart, kBoxStart);
    ptMax.set(-kBoxStart, -kBoxStart, -kBoxStart);
    if (m_pCell == nullptr) return;
    double fHeight = 0.0;
    boxOf(getExtentsSingle(fHeight), ptMin, ptMax);
}

void CVrexGeomText::MinMaxBoxMulti(AcGePoint3d& ptMin, AcGePoint3d& ptMax) const
{
    ptMin.set(kBoxStart, kBoxStart, kBoxStart);
    ptMax.set(-kBoxStart, -kBoxStart, -kBoxStart);
    if (m_pCell == nullptr) return;
    double fHeight = 0.0;
    boxOf(getExtentsMulti(fHeight), ptMin, ptMax);
}

AcGePoint3d CVrexGeomText::CenterSingle()
{
    AcGePoint3d ptMin;
    AcGePoint3d ptMax;
    MinMaxBoxSingle(ptMin, ptMax);
    // Without a cell the two starting values cancel out and the centre is the world origin.
    return AcGePoint3d((ptMin.x + ptMax.x) * 0.5, (ptMin.y + ptMax.y) * 0.5, (ptMin.z + ptMax.z) * 0.5);
}

AcGePoint3d CVrexGeomText::CenterMulti() const
{
    AcGePoint3d ptMin;
    AcGePoint3d ptMax;
    MinMaxBoxMulti(ptMin, ptMax);
    return AcGePoint3d((ptMin.x + ptMax.x) * 0.5, (ptMin.y + ptMax.y) * 0.5, (ptMin.z + ptMax.z) * 0.5);
}

void CVrexGeomText::explode(AcMemArray<AcDbEntity*>& aEntities) const
{
    std::unique_ptr<AcDbMText> pText(new AcDbMText());
    if (!createtDbText(*pText)) return;
    // Released only once a font has loaded; until then the pointer frees the text and the array
    // gains nothing.
    aEntities.append(pText.release());
}

int CVrexGeomText::CalcTextSize(CGeomCell& cell)
{
    double fHeight = 0.0;
    // Measured without a lookup, so each call asks the drawing and the font list afresh.
    const tagDOUBLE2 size = CVrexGeomText(&cell).getExtentsMulti(fHeight);
    cell.m_fWidth = size.cx;
    cell.m_fHeight = size.cy;
    cell.m_fFontHeight = fHeight;
    return 1;
}

void CVrexGeomText::AbsoluteTextStyle(CGeomText& text, const CGeomFont& fallback)
{
    AcDbMText mtext;
    // The contents go in before the load, because this form of LoadMText puts its font code in
    // front of what the text already holds.
    mtext.setContents(text.m_strText);
    // The text's own font is tried first and the fallback only if it fails. When neither loads,
    // the kernel text is left unchanged.
    if (!CVrexGeomFont(&text.m_font).LoadMText(mtext, 0) && !CVrexGeomFont(&fallback).LoadMText(mtext, 0))
        return;
    text.m_font.m_fHeight = mtext.actualHeight();
    AcDbTextStyleTableRecord* pRecord = nullptr;
    // From here a failure keeps the old face, although the height has already been replaced.
    if (acdbOpenObject(pRecord, mtext.textStyle(), AcDb::kForRead) != Acad::eOk || pRecord == nullptr) return;
    ACHAR* pTypeface = nullptr;
    bool bBold = false;
    bool bItalic = false;
    int nCharset = 0;
    int nPitch = 0;
    if (pRecord->font(pTypeface, bBold, bItalic, nCharset, nPitch) == Acad::eOk)
        text.m_font.m_strFace = pTypeface != nullptr ? pTypeface : L"";
    // The host allocates the typeface string and the caller frees it, after the copy above has
    // been taken.
    acutDelBuffer(pTypeface);
    pRecord->close();
}

void CVrexGeomText::ConvertToAbsolute(CGeomEntTag* pTag)
{
    if (pTag == nullptr) return;
    const int nKind = pTag->GetTagType();
    // Tags of these two kinds keep their fonts as they are.
    if (nKind == 5 || nKind == 6) return;
    for (int i = 0; i < pTag->m_aFields.length(); ++i) {
        CGeomText& text = pTag->m_aFields[i].m_text;
        // An empty field has nothing to measure; the others fall back on the tag's font, which is
        // itself not changed.
        if (!text.isEmpty()) AbsoluteTextStyle(text, pTag->m_font);
    }
}
