/*
 * Draws a tabular report page by page, and also gives its grip points and breaks it up into
 * separate entities. Each path takes the report's frame, turns a page into column widths, row
 * heights and a matrix, turns each cell into an axis whose lengths carry the cell's size, and from
 * that places the text and the border lines. Drawing a page reads the report matrix and the height
 * limit kept in the object, so these must be set first, as drawing the whole report does. The font
 * lookup is shared through a pointer that is set just while a drawing scope is open.
 */
#include "VrexAccReport.h"

#include <cmath>
#include <memory>

#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomEntReport.h"
#include "GeomShell.h"
#include "VrexGeomFont.h"
#include "VrexGeomMap.h"
#include "VrexGeomText.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

const wchar_t kMark[] = L"...";

// The unit directions of a cell axis and its width and height read back from it.
struct tagCELLFRAME
{
    explicit tagCELLFRAME(const CGeomAxis& axis)
    {
        // The height is not stored but comes out of z x x. An x of length 40 and a z of length
        // 0.25 give a y of length 10, which is how CellAxis packs a cell 40 wide and 10 high.
        const CGeomVector3d y = axis.m_vZDir.crossProduct(axis.m_vXDir);
        W = axis.m_vXDir.length();
        H = y.length();
        x = axis.m_vXDir.normal(GeomConst::kFixedEps);
        // The local y still has its length and hides the member, hence the explicit this.
        this->y = y.normal(GeomConst::kFixedEps);
        z = axis.m_vZDir.normal(GeomConst::kFixedEps);
        O = axis.m_ptOrigin;
    }
    CGeomPoint3d O;
    CGeomVector3d x, y, z;
    double W, H;
};

// The two ends of each side whose border byte is set, left, top, right, bottom.
int BorderSides(const CGeomSketchFieldRep& cell, const CGeomAxis& axis, CGeomPoint3d aEnds[4][2])
{
    const tagCELLFRAME f(axis);
    // The origin is the cell's lower left corner, so the top side lies at +y by the full height.
    const CGeomPoint3d top = f.O + f.y * f.H;
    const CGeomPoint3d topRight = top + f.x * f.W;
    const CGeomPoint3d right = f.O + f.x * f.W;
    const struct
    {
        unsigned char bSet;
        CGeomPoint3d a, b;
    } aSides[4] = {
        {cell.GetLeftBorder(), f.O, top},
        {cell.GetTopBorder(), top, topRight},
        {cell.GetRightBorder(), topRight, right},
        {cell.GetBottomBorder(), right, f.O},
    };
    // The sides that are set move up to the front: with left and bottom alone, bottom takes row 1
    // and 2 is returned. Rows from n on are left untouched and must not be read.
    int n = 0;
    for (const auto& side : aSides) {
        if (side.bSet == 0) continue;
        aEnds[n][0] = side.a;
        aEnds[n][1] = side.b;
        ++n;
    }
    return n;
}

}  // namespace

// Gives a renderer drawing without a font lookup one for the scope's life.
class CVrexAccReport::tagLOOKUPSCOPE
{
public:
    // Ownership is decided once, on entry. The scope of a single page inside that of the whole
    // report finds a lookup in place and leaves it alone, so all pages share one.
    explicit tagLOOKUPSCOPE(CVrexAccReport& renderer)
        : m_renderer(renderer), m_bOwn(renderer.m_pLookup == nullptr)
    {
        if (m_bOwn) m_renderer.m_pLookup = &m_lookup;
    }
    ~tagLOOKUPSCOPE()
    {
        // The members are destroyed after this body, so the renderer lets go of the lookup before
        // it disappears.
        if (m_bOwn) m_renderer.m_pLookup = nullptr;
    }
    tagLOOKUPSCOPE(const tagLOOKUPSCOPE&) = delete;
    tagLOOKUPSCOPE& operator=(const tagLOOKUPSCOPE&) = delete;

private:
    CVrexAccReport& m_renderer;
    const bool m_bOwn;
    CVrexFontLookup m_lookup;
};

CVrexAccReport::CVrexAccReport(const CGeomEntReport* pReport)
    : m_pReport(pReport), m_fMaxHeight(0.0), m_pLookup(nullptr)
{}

// The lookup is not copied: it may belong to a scope open on the other renderer and would dangle
// once that scope ends. The report pointer is shared, and the destructor does not delete it.
CVrexAccReport::CVrexAccReport(const CVrexAccReport& other)
    : m_pReport(other.m_pReport),
      m_matReport(other.m_matReport),
      m_fMaxHeight(other.m_fMaxHeight),
      m_pLookup(nullptr)
{}

// The lookup of this object stays as it is, since a scope open here may have set it and will clear
// it.
CVrexAccReport& CVrexAccReport::operator=(const CVrexAccReport& other)
{
    m_pReport = other.m_pReport;
    m_matReport = other.m_matReport;
    m_fMaxHeight = other.m_fMaxHeight;
    return *this;
}

CVrexAccReport::~CVrexAccReport() {}

// ------------------------------------------------------------------ layout

CGeomMatrix3d CVrexAccReport::ReportFrame(const CGeomEntReport& report)
{
    const CGeomAxis& axis = *report.m_pShell;
    // Maps report coordinates, with the origin at the report's insertion point, onto the frame of
    // its shell.
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis, axis.m_ptOrigin, axis.m_vXDir, axis.vYDir(),
                                        axis.m_vZDir);
}

void CVrexAccReport::layoutPage(const CGeomAccReportPage& page, const CGeomMatrix3d& matReport, double fLimit,
                                tagPAGELAYOUT& layout) const
{
    // Emptied before the null test, so that without a report CellAxis finds no columns or rows and
    // refuses each cell.
    layout.aWidth.setLogicalLength(0);
    layout.aHeight.setLogicalLength(0);
    if (m_pReport == nullptr) return;
    const double u = m_pReport->m_head.m_fUnit;
    const AcMemArray<short>& aColumn = m_pReport->m_head.m_aColWidth;
    for (int i = 0; i < aColumn.length(); ++i) layout.aWidth.append(u * aColumn[i]);
    double S = 0.0;
    for (int j = 0; j < page.m_aRowHeight.length(); ++j) {
        layout.aHeight.append(u * page.m_aRowHeight[j]);
        S += u * page.m_aRowHeight[j];
    }
    if (!GeomConst::nearZero(fLimit) && !GeomConst::nearZero(S) && S > fLimit) {
        // The unscaled row heights are used again here, so the unit has to be part of k. With unit
        // 2, rows 30 and 70 and limit 100, S is 200 and k is 1, and the heights 30 and 70 add up
        // to the limit. Column widths do not shrink. A limit of zero means none.
        const double k = fLimit * u / S;
        for (int j = 0; j < page.m_aRowHeight.length(); ++j) layout.aHeight[j] = page.m_aRowHeight[j] * k;
    }
    // The offset is given in report directions. It is turned into the report's frame first because
    // the translation acts after matReport.
    CGeomVector3d vOffset = page.m_vOffset;
    vOffset.transformBy(matReport);
    layout.matPage = CGeomMatrix3d::translation(vOffset) * matReport;
}

// Turns the cell's column and row numbers into an axis in space. False means the cell has no
// usable place or size, and callers skip it.
bool CVrexAccReport::CellAxis(const CGeomSketchFieldRep& cell, const tagPAGELAYOUT& layout, CGeomAxis& axis)
{
    const RECT& rc = cell.m_rcCell;
    const int nColumns = layout.aWidth.length();
    const int nRows = layout.aHeight.length();
    // A side before the first column or row would index before the lists.
    if (rc.left < 0 || rc.top < 0) return false;
    if (rc.left >= nColumns || rc.right >= nColumns || rc.top >= nRows || rc.bottom >= nRows) return false;
    if (rc.top > rc.bottom || rc.left > rc.right) return false;
    double x0 = 0.0;
    for (int i = 0; i < rc.left; ++i) x0 += layout.aWidth[i];
    double x1 = x0;
    // The right column and the bottom row belong to the cell. With widths 10, 20 and 30, a cell
    // from column 1 to column 2 runs from 10 to 60.
    for (int i = rc.left; i <= rc.right; ++i) x1 += layout.aWidth[i];
    double y0 = 0.0;
    // Rows grow downwards from the page's top edge, so y is zero or negative: heights 5 and 8 put
    // row 1 between -5 and -13.
    for (int j = 0; j < rc.top; ++j) y0 -= layout.aHeight[j];
    double y1 = y0;
    for (int j = rc.top; j <= rc.bottom; ++j) y1 -= layout.aHeight[j];
    // A flat cell is refused here, also because the width is the divisor just below.
    if (GeomConst::nearZero(x0 - x1) || GeomConst::nearZero(y0 - y1)) return false;

    CGeomPoint3d origin(x0, y1, 0);
    CGeomVector3d x(x1 - x0, 0, 0);
    // Height over width, both differences being negative: -5 / -50 = 0.1 for a cell 50 wide and 5
    // high. Multiplied by the length of x this gives the height back in tagCELLFRAME.
    CGeomVector3d z(0, 0, (y1 - y0) / (x0 - x1));
    origin.transformBy(layout.matPage);
    x.transformBy(layout.matPage);
    z.transformBy(layout.matPage);
    // Set directly: the directions keep their lengths.
    axis.m_ptOrigin = origin;
    axis.m_vXDir = x;
    axis.m_vZDir = z;
    return true;
}

// ------------------------------------------------------------------ cells

int CVrexAccReport::alignOf(const CGeomSketchFieldRep& cell) const
{
    // Values up to 2 are the cell's own choice: 0 left, 1 centred, 2 right, as textCell places
    // them. A larger one defers to the low byte of the report's setting.
    if (cell.m_cAlign <= 2) return cell.m_cAlign;
    return m_pReport != nullptr ? (m_pReport->m_head.m_nAlign & 0xFF) : 0;
}

void CVrexAccReport::textCell(const CGeomSketchFieldRep& cell, const CGeomAxis& axis, CGeomCell& text) const
{
    std::unique_ptr<AcDbMText> pMeasured;
    textCell(cell, axis, text, pMeasured);
}

// Builds the text for a cell: fonts, the string cut to the cell's width, and its place. On return
// pMeasured holds the text entity measured for exactly that string, or nothing when the string was
// cut.
void CVrexAccReport::textCell(const CGeomSketchFieldRep& cell, const CGeomAxis& axis, CGeomCell& text,
                              std::unique_ptr<AcDbMText>& pMeasured) const
{
    const tagCELLFRAME f(axis);
    text = CGeomCell(axis);
    text.m_font = cell.m_text.m_font;
    if (m_pReport != nullptr) {
        text.m_fontSecond = m_pReport->m_head.m_font;
        text.m_fontSecond.m_strStyle.Empty();
    }
    text.m_strText = cell.m_text.m_strText;
    const int a = alignOf(cell);

    double th = 0.0;
    tagDOUBLE2 size = CVrexGeomText(&text, m_pLookup).getExtentsMulti(th, pMeasured);
    // The first measured height is kept as the margin, half of it on either side, because the loop
    // below measures into th again.
    const double th0 = th;
    bool bLead = false;
    bool bTrail = false;
    if (!text.m_strText.IsEmpty()) {
        // One character goes at a time and the rest is measured again, until it fits or nothing is
        // left. In a cell 50 wide with th0 = 4 the text may take 46.
        while (size.cx > f.W - th0 && !text.m_strText.IsEmpty()) {
            const int n = text.m_strText.GetLength();
            // Right-aligned text loses its front, left-aligned its end. Centred text takes turns
            // by its length: ABCDE loses A at length 5, then BCDE loses E at length 4.
            const bool bFront = a == 2 || (a == 1 && n % 2 == 1);
            if (bFront) {
                text.m_strText = text.m_strText.Mid(1);
                bLead = true;
            } else {
                text.m_strText = text.m_strText.Left(n - 1);
                bTrail = true;
            }
            size = CVrexGeomText(&text, m_pLookup).getExtentsMulti(th, pMeasured);
        }
    }
    // The marks go on after the loop, so size still holds the width without them. Centred text can
    // get one at each end.
    if (bLead) text.m_strText = CString(kMark) + text.m_strText;
    if (bTrail) text.m_strText += kMark;
    if (bLead || bTrail) pMeasured.reset();  // measured without its marks

    const double tw = size.cx;
    // For a cell 50 wide, text 20 wide and th0 = 4, the offset is 2 at the left, (50 - 20) / 2 =
    // 15 centred and 50 - 20 - 2 = 28 at the right.
    double d = th0 / 2;
    if (a == 1)
        d = (f.W - tw) / 2;
    else if (a == 2)
        d = f.W - tw - th0 / 2;
    // The origin is the text's upper edge: in a cell 10 high, text 4 high starts at 7, which
    // leaves 3 above and 3 below.
    text.m_ptOrigin = f.O + f.y * ((th + f.H) / 2) + f.x * d;
    // Unit directions replace those of the cell, whose lengths stand for its size and not for a
    // text scale.
    text.m_vXDir = f.x;
    text.m_vZDir = f.z;
}

int CVrexAccReport::commonDrawText(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell,
                                   const CGeomAxis& axis, const AcDbEntity* pEntity)
{
    std::unique_ptr<AcDbMText> pMeasured;
    return commonDrawText(pDraw, pCell, axis, pEntity, pMeasured);
}

int CVrexAccReport::commonDrawText(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell,
                                   const CGeomAxis& axis, const AcDbEntity* pEntity,
                                   std::unique_ptr<AcDbMText>& pMeasured)
{
    // No report is a failure and gives 0, while a missing cell is simply nothing to draw and gives
    // 1.
    if (m_pReport == nullptr) return 0;
    if (pCell == nullptr) return 1;
    CGeomCell text;
    textCell(*pCell, axis, text, pMeasured);
    // The text measured for the string drawn already holds its font's outcome: it is drawn itself.
    CVrexGeomText(&text, m_pLookup).commonDrawMulti(pDraw, pEntity, pMeasured.get());
    return 1;
}

int CVrexAccReport::commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell,
                                     const CGeomAxis& axis)
{
    if (m_pReport == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 0;
    if (pCell == nullptr) return 1;
    CGeomPoint3d aEnds[4][2];
    const int n = BorderSides(*pCell, axis, aEnds);
    // Each side is a polyline of its own, as any of the four may be absent.
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d aPoints[2] = {CVrexGeomMap::point(aEnds[i][0]), CVrexGeomMap::point(aEnds[i][1])};
        pDraw->rawGeometry()->polyline(2, aPoints, nullptr, -1);
    }
    return 1;
}

int CVrexAccReport::commonDraw(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                               const AcDbEntity* pEntity)
{
    std::unique_ptr<AcDbMText> pMeasured;
    return commonDraw(pDraw, pCell, axis, pEntity, pMeasured);
}

int CVrexAccReport::commonDraw(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                               const AcDbEntity* pEntity, std::unique_ptr<AcDbMText>& pMeasured)
{
    if (m_pReport == nullptr || pEntity == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr)
        return 0;
    // An entity with an object id is drawn in full, text first and then the border, and the
    // border's result is the one returned.
    if (!pEntity->objectId().isNull()) {
        commonDrawText(pDraw, pCell, axis, pEntity, pMeasured);
        return commonDrawBorder(pDraw, pCell, axis);
    }
    // An entity in no drawing (being placed) shows the cell outlines only.
    const tagCELLFRAME f(axis);
    // The first corner is repeated at the end to close the outline.
    const CGeomPoint3d aCorners[5] = {f.O, f.O + f.x * f.W, f.O + f.x * f.W + f.y * f.H, f.O + f.y * f.H,
                                      f.O};
    AcGePoint3d aPoints[5];
    for (int i = 0; i < 5; ++i) aPoints[i] = CVrexGeomMap::point(aCorners[i]);
    pDraw->rawGeometry()->polyline(5, aPoints, nullptr, -1);
    return 1;
}

// ------------------------------------------------------------------ pages and the whole report

int CVrexAccReport::commonDraw(AcGiCommonDraw* pDraw, const CGeomAccReportPage* pPage,
                               const AcDbEntity* pEntity)
{
    // A missing page counts as drawn, so the loop over the pages goes on.
    if (m_pReport == nullptr || pPage == nullptr) return 1;
    const tagLOOKUPSCOPE scope(*this);
    tagPAGELAYOUT layout;
    // Matrix and limit are whatever was last set in the object; the page does not work them out.
    layoutPage(*pPage, m_matReport, m_fMaxHeight, layout);
    // One text measures and draws every cell in turn, built again for each.
    std::unique_ptr<AcDbMText> pMeasured;
    for (int i = 0; i < pPage->m_aCell.length(); ++i) {
        CGeomAxis axis;
        // A cell without a valid place is left out and the rest of the page is still drawn.
        if (CellAxis(pPage->m_aCell[i], layout, axis))
            commonDraw(pDraw, &pPage->m_aCell[i], axis, pEntity, pMeasured);
    }
    return 1;
}

int CVrexAccReport::commonDraw(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity)
{
    if (m_pReport == nullptr || pEntity == nullptr) return 0;
    const tagLOOKUPSCOPE scope(*this);
    // Taken anew at each drawing, so a report that has been moved or turned is followed. The zero
    // limit below keeps the rows at full height.
    m_matReport = ReportFrame(*m_pReport);
    m_fMaxHeight = 0.0;
    for (int i = 0; i < m_pReport->m_aPage.length(); ++i) {
        if (!commonDraw(pDraw, &m_pReport->m_aPage[i], pEntity)) return 0;
    }
    return 1;
}

// ------------------------------------------------------------------ grips and explode

void CVrexAccReport::getGripPoints(AcGePoint3dArray& aPoints, AcDbIntArray&, AcDbIntArray&)
{
    if (m_pReport == nullptr) return;
    m_matReport = ReportFrame(*m_pReport);
    m_fMaxHeight = 0.0;
    for (int i = 0; i < m_pReport->m_aPage.length(); ++i) {
        tagPAGELAYOUT layout;
        layoutPage(m_pReport->m_aPage[i], m_matReport, 0.0, layout);
        double W = 0.0;
        for (int k = 0; k < layout.aWidth.length(); ++k) W += layout.aWidth[k];
        double H = 0.0;
        for (int k = 0; k < layout.aHeight.length(); ++k) H += layout.aHeight[k];
        // Each page adds four points, from the top left corner round by the right to the bottom
        // left, so three pages give twelve. H is negated because rows run downwards. The two
        // integer arrays stay as they came.
        for (const CGeomPoint3d& corner :
             {CGeomPoint3d(0, 0, 0), CGeomPoint3d(W, 0, 0), CGeomPoint3d(W, -H, 0), CGeomPoint3d(0, -H, 0)}) {
            CGeomPoint3d pt = corner;
            pt.transformBy(layout.matPage);
            aPoints.append(CVrexGeomMap::point(pt));
        }
    }
}

// Being const, it works with a matrix of its own and leaves the one kept for drawing alone. For
// each cell the text comes first, then its border lines.
void CVrexAccReport::explode(AcMemArray<AcDbEntity*>& aEntities) const
{
    if (m_pReport == nullptr) return;
    const CGeomMatrix3d matReport = ReportFrame(*m_pReport);
    for (int i = 0; i < m_pReport->m_aPage.length(); ++i) {
        const CGeomAccReportPage& page = m_pReport->m_aPage[i];
        tagPAGELAYOUT layout;
        layoutPage(page, matReport, 0.0, layout);
        for (int k = 0; k < page.m_aCell.length(); ++k) {
            CGeomAxis axis;
            if (!CellAxis(page.m_aCell[k], layout, axis)) continue;
            CGeomCell text;
            textCell(page.m_aCell[k], axis, text);
            CVrexGeomText(&text).explode(aEntities);
            CGeomPoint3d aEnds[4][2];
            const int n = BorderSides(page.m_aCell[k], axis, aEnds);
            for (int s = 0; s < n; ++s)
                aEntities.append(
                    new AcDbLine(CVrexGeomMap::point(aEnds[s][0]), CVrexGeomMap::point(aEnds[s][1])));
        }
    }
}
