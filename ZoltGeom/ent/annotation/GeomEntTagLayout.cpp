// The grid of a tag: building the cells from the content, sizing the grid from the measured
// texts, and measuring the drawn extent.

#include <algorithm>
#include <climits>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomCell.h"
#include "GeomCut.h"
#include "GeomEntTag.h"
#include "GeomMatrix3d.h"

namespace {

// Every row of every layout.
const short kRowUnits = 25;
// Column widths are proportions, not drawing units: recalcLayout multiplies them all by one
// factor, so a wide column comes out four times as wide as a narrow one.
const short kWideColumn = 100;
const short kNarrowColumn = 25;

// A command of the kind with its first and second string.
CGeomSketchCmd command(int nKind, const CString& strFirst, const CString& strSecond)
{
    CGeomSketchCmd cmd;
    cmd.m_nKind = nKind;
    cmd.m_strName = strFirst;
    cmd.m_strText = strSecond;
    return cmd;
}

// The shown text goes into the second string and the first is optional, whereas value() puts its
// name into the first.
CGeomSketchCmd literal(const CString& strText, const CString& strFirst = CString())
{
    return command(CGeomSketchCmd::kLiteral, strFirst, strText);
}

CGeomSketchCmd value(const CString& strName, const CString& strSecond = CString())
{
    return command(CGeomSketchCmd::kValue, strName, strSecond);
}

// A literal command only for a text that is not empty.
void addLiteral(CGeomSketchFieldTag& field, const CString& strText)
{
    if (!strText.IsEmpty()) field.AddCommand(literal(strText));
}

// Indexed like m_aPoint, as kBlockWords is like m_aBlock. CreateElevLayout joins one word of each
// into a value name: point 0 of block 1 gives TopUp.
const wchar_t* const kPointWords[CGeomAccTagElevBlock::kPointCount] = {L"Top", L"Center", L"Bottom",
                                                                       L"TagLeader"};
const wchar_t* const kBlockWords[CGeomAccTagElev::kBlockCount] = {L"Abs", L"Up", L"Down"};

// The sum of the units from index first to last, inclusive; the caller checks the range.
double sumUnits(const AcMemArray<short>& aUnits, int nFirst, int nLast)
{
    // Summing in double keeps many short units from overflowing. A first index above the last
    // gives 0.
    double nSum = 0;
    for (int i = nFirst; i <= nLast; ++i) nSum += aUnits[i];
    return nSum;
}

// Starts inverted, with the low ends above the high ones, so that the first point added sets both.
struct Bounds
{
    double lo[2] = {INT_MAX, INT_MAX};
    double hi[2] = {-INT_MAX, -INT_MAX};

    void add(double x, double y)
    {
        lo[0] = std::min(lo[0], x);
        lo[1] = std::min(lo[1], y);
        hi[0] = std::max(hi[0], x);
        hi[1] = std::max(hi[1], y);
    }
    // Without a point the difference is negative, and the maximum turns it into 0.
    double extent(int i) const { return std::max(0.0, hi[i] - lo[i]); }
};

}  // namespace

// Appends a cell over columns l to r and rows t to b, both ends inclusive. The reference points
// into m_aFields, and a later append may move the array, so finish with it before adding another
// cell.
CGeomSketchFieldTag& CGeomEntTag::addField(int l, int t, int r, int b, const CString& strText)
{
    CGeomSketchFieldTag field;
    field.m_rcCell = {l, t, r, b};
    field.m_text.m_strText = strText;
    m_aFields.append(field);
    return m_aFields[m_aFields.length() - 1];
}

// Guards the index ranges that recalcLayout hands to sumUnits. Left above right, or top above
// bottom, is not refused here; such a span sums to 0 units.
bool CGeomEntTag::validField(const CGeomSketchFieldTag& field) const
{
    const RECT& rc = field.m_rcCell;
    return !field.m_text.isEmpty() && rc.left >= 0 && rc.left < m_aColumns.length() && rc.right >= 0 &&
           rc.right < m_aColumns.length() && rc.top >= 0 && rc.top < m_aRows.length() && rc.bottom >= 0 &&
           rc.bottom < m_aRows.length();
}

// Rebuilds the grid from the content. The lists are emptied here, so the builders below can append
// from index 0, and each casts m_pTagInfo by m_nTagType, so the two must agree. Arrow and area
// tags have no cells: their size comes straight from the content in recalcLayout.
int CGeomEntTag::CreateInfoLayout()
{
    if (!m_pTagInfo) return 0;
    m_aFields.setLogicalLength(0);
    m_aColumns.setLogicalLength(0);
    m_aRows.setLogicalLength(0);
    switch (m_nTagType) {
        case kTagGen:
            return CreateGenLayout();
        case kTagSize:
            return CreateSizeLayout();
        case kTagElev:
            return CreateElevLayout();
        case kTagProp:
            return CreatePropLayout();
        case kTagArrow:
        case kTagArea:
            return 1;
        default:
            return 0;
    }
}

int CGeomEntTag::CreateGenLayout()
{
    const CGeomAccTagGen& gen = static_cast<const CGeomAccTagGen&>(*m_pTagInfo);
    int nShown = 0;
    for (int i = 0; i < gen.m_aRows.length(); ++i) {
        if (gen.m_aRows[i].m_bShow) ++nShown;
    }
    // With no row to show the grid stays without columns, rows and cells, which counts as success.
    if (nShown == 0) return 1;
    m_aColumns.append(kWideColumn).append(kWideColumn);
    // The label's literal carries the value name of the row shown before it, as stored drawings
    // and the outside application have it.
    CString strPrevName;
    // Counts shown rows, not source rows, so hidden ones leave no gap: if rows 0 and 2 of three
    // are shown, they land in grid rows 0 and 1.
    int y = 0;
    for (int i = 0; i < gen.m_aRows.length(); ++i) {
        const CGeomAccTagGenRow& row = gen.m_aRows[i];
        if (!row.m_bShow) continue;
        m_aRows.append(kRowUnits);
        if (row.m_bLabel)
            addField(0, y, 0, y, row.m_strLabel).AddCommand(literal(row.m_strLabel, strPrevName));
        addField(1, y, 1, y, row.m_strText).AddCommand(value(row.m_strName, row.m_strLabel));
        // Set whether or not the row has a label, and after its label cell is built, so the first
        // shown label carries an empty name.
        strPrevName = row.m_strName;
        ++y;
    }
    return 1;
}

int CGeomEntTag::CreatePropLayout()
{
    const CGeomAccTagProp& prop = static_cast<const CGeomAccTagProp&>(*m_pTagInfo);
    m_aColumns.append(kWideColumn);
    m_aRows.append(kRowUnits);
    // The cell's text is the joined string, which is what gets measured, while the commands keep
    // its pieces apart so that the value stays distinct from the fixed text around it.
    CGeomSketchFieldTag& field = addField(0, 0, 0, 0, prop.m_strPrefix + prop.m_strText + prop.m_strSuffix);
    addLiteral(field, prop.m_strPrefix);
    field.AddCommand(value(prop.m_strName));
    addLiteral(field, prop.m_strSuffix);
    return 1;
}

int CGeomEntTag::CreateSizeLayout()
{
    const CGeomAccTagSize& size = static_cast<const CGeomAccTagSize&>(*m_pTagInfo);
    m_aColumns.append(kWideColumn);
    m_aRows.append(kRowUnits);
    const int nShape = size.m_nShape;
    // The shape is a set of bits, one per record index. Rectangle and oval have two values with a
    // separator between them, round has one.
    const bool bTwo = (nShape & (1 << CGeomAccTagSize::kRect)) || (nShape & (1 << CGeomAccTagSize::kOval));
    if (!bTwo && !(nShape & (1 << CGeomAccTagSize::kRound))) return 0;
    // When several bits are set, rectangle wins over oval and oval over round, so exactly one
    // record supplies the texts.
    const int nRec = (nShape & (1 << CGeomAccTagSize::kRect))   ? CGeomAccTagSize::kRect
                     : (nShape & (1 << CGeomAccTagSize::kOval)) ? CGeomAccTagSize::kOval
                                                                : CGeomAccTagSize::kRound;
    const CString* t = size.m_aRec[nRec].m_aText;
    typedef CGeomAccTagSizeRec R;
    CString strText = t[R::kPrefix] + t[R::kText1];
    if (bTwo) strText += t[R::kSeparator] + t[R::kText2];
    strText += t[R::kSuffix];
    CGeomSketchFieldTag& field = addField(0, 0, 0, 0, strText);
    addLiteral(field, t[R::kPrefix]);
    field.AddCommand(value(t[R::kName1]));
    if (bTwo) {
        addLiteral(field, t[R::kSeparator]);
        field.AddCommand(value(t[R::kName2]));
    }
    addLiteral(field, t[R::kSuffix]);
    return 1;
}

int CGeomEntTag::CreateElevLayout()
{
    const CGeomAccTagElev& elev = static_cast<const CGeomAccTagElev&>(*m_pTagInfo);
    // The columns are shared by all blocks, so a first pass finds out whether any shown block has
    // a head or a foot before the first cell is placed.
    bool bHead = false, bFoot = false;
    for (const CGeomAccTagElevBlock& block : elev.m_aBlock) {
        if (!block.m_bShow) continue;
        bHead = bHead || !block.m_strHead.IsEmpty();
        bFoot = bFoot || !block.m_strFoot.IsEmpty();
    }
    if (bHead) m_aColumns.append(kNarrowColumn);
    m_aColumns.append(kWideColumn);
    if (bFoot) m_aColumns.append(kNarrowColumn);
    // The column of the points. With head and foot the columns are 25, 100, 25 and the points sit
    // in column 1; with a foot alone they are 100, 25 and the points sit in column 0. A head spans
    // the narrow column and the points' column, a foot the points' column and the one after it.
    const int v = bHead ? 1 : 0;
    int y = 0;
    for (int b = 0; b < CGeomAccTagElev::kBlockCount; ++b) {
        const CGeomAccTagElevBlock& block = elev.m_aBlock[b];
        if (!block.m_bShow) continue;
        // Each cell takes a row of its own, so y must grow with every row appended to remain the
        // index of the next one.
        if (!block.m_strHead.IsEmpty()) {
            m_aRows.append(kRowUnits);
            addField(0, y, 1, y, block.m_strHead).AddCommand(literal(block.m_strHead));
            ++y;
        }
        for (int p = 0; p < CGeomAccTagElevBlock::kPointCount; ++p) {
            const CGeomAccTagElevPoint& point = block.m_aPoint[p];
            if (!point.m_bShow) continue;
            m_aRows.append(kRowUnits);
            CGeomSketchFieldTag& field =
                addField(v, y, v, y, point.m_strPrefix + point.m_strText + point.m_strSuffix);
            addLiteral(field, point.m_strPrefix);
            field.AddCommand(value(CString(kPointWords[p]) + kBlockWords[b]));
            addLiteral(field, point.m_strSuffix);
            ++y;
        }
        if (!block.m_strFoot.IsEmpty()) {
            m_aRows.append(kRowUnits);
            addField(v, y, v + 1, y, block.m_strFoot).AddCommand(literal(block.m_strFoot));
            ++y;
        }
    }
    return 1;
}

// Works in two passes over the cells: the first finds the scale of the units, the second gives
// each valid cell its box and alignment and grows the layout size. Needs m_pTagInfo for arrow and
// area tags, whose layout is their own size plus a fifth.
void CGeomEntTag::recalcLayout(int nDefaultAlign)
{
    m_sizeLayout = {0.0, 0.0};
    if (m_nTagType == kTagArrow) {
        const CGeomAccTagArrow& arrow = static_cast<const CGeomAccTagArrow&>(*m_pTagInfo);
        m_sizeLayout = {1.2 * arrow.m_fLength, 1.2 * arrow.m_fWidth};
        return;
    }
    if (m_nTagType == kTagArea) {
        const CGeomAccTagArea& area = static_cast<const CGeomAccTagArea&>(*m_pTagInfo);
        m_sizeLayout = {area.m_fLength, area.m_fWidth};
        return;
    }
    // One unit for every column and one for every row: the largest text per unit of the cells
    // it spans. A cell over units that sum to 0 or less gives no quotient, so the units stay
    // finite; it still gets its box from those sums below.
    double fColumnQ = 0.0, fRowQ = 0.0;
    for (int i = 0; i < m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = m_aFields[i];
        if (!validField(field)) continue;
        CGeomCell cell;
        measureField(field, cell);
        const RECT& rc = field.m_rcCell;
        const double nWidth = sumUnits(m_aColumns, rc.left, rc.right);
        const double nHeight = sumUnits(m_aRows, rc.top, rc.bottom);
        if (nWidth > 0) fColumnQ = std::max(fColumnQ, cell.m_fWidth / nWidth);
        if (nHeight > 0) fRowQ = std::max(fRowQ, cell.m_fHeight / nHeight);
    }
    // Texts 30 wide over 100 units and 10 wide over 25 give quotients 0.3 and 0.4. The larger
    // times 1.2 is 0.48, so the columns become 48 and 12 wide and both texts fit with room to
    // spare.
    const double fColumnUnit = 1.2 * fColumnQ;
    const double fRowUnit = 1.2 * fRowQ;
    for (int i = 0; i < m_aFields.length(); ++i) {
        CGeomSketchFieldTag& field = m_aFields[i];
        // Reset before the test, so that a cell that is skipped does not keep a box from an
        // earlier layout.
        field.m_ptFirst.set(0.0, 0.0);
        field.m_ptSecond.set(0.0, 0.0);
        if (!validField(field)) continue;
        const RECT& rc = field.m_rcCell;
        const double x1 = (rc.left > 0 ? sumUnits(m_aColumns, 0, rc.left - 1) : 0) * fColumnUnit;
        // The grid hangs down from y = 0: with rows of 25 units, row 2 has its top at -50 times
        // the row unit.
        const double y1 = -(rc.top > 0 ? sumUnits(m_aRows, 0, rc.top - 1) : 0) * fRowUnit;
        field.m_ptFirst.set(x1, y1);
        field.m_ptSecond.set(x1 + sumUnits(m_aColumns, rc.left, rc.right) * fColumnUnit,
                             y1 - sumUnits(m_aRows, rc.top, rc.bottom) * fRowUnit);
        // The grid starts at the origin, so the furthest right edge is its width and the lowest
        // edge, with its sign turned, its height.
        m_sizeLayout.cx = std::max(m_sizeLayout.cx, field.m_ptSecond.x);
        m_sizeLayout.cy = std::max(m_sizeLayout.cy, -field.m_ptSecond.y);
        // Measured again because the first pass keeps just the quotients. The alignment follows
        // once the box is in place.
        CGeomCell cell;
        measureField(field, cell);
        field.RecalcAlign(tagDOUBLE2{cell.m_fWidth, cell.m_fHeight}, nDefaultAlign);
    }
}

// Measures what is drawn rather than the grid, from the text points as they stand, so the cells
// must be placed beforehand. Arrow and area tags answer their own size, without the margin that
// recalcLayout adds to an arrow.
void CGeomEntTag::CalcRealSize()
{
    m_sizeReal = {0.0, 0.0};
    if (m_nTagType == kTagArrow) {
        const CGeomAccTagArrow& arrow = static_cast<const CGeomAccTagArrow&>(*m_pTagInfo);
        m_sizeReal = {arrow.m_fLength, arrow.m_fWidth};
        return;
    }
    if (m_nTagType == kTagArea) {
        const CGeomAccTagArea& area = static_cast<const CGeomAccTagArea&>(*m_pTagInfo);
        m_sizeReal = {area.m_fLength, area.m_fWidth};
        return;
    }
    Bounds bounds;
    for (int i = 0; i < m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = m_aFields[i];
        // Just the text is tested here, since the grid indices are not used for measuring.
        if (field.m_text.isEmpty()) continue;
        CGeomCell cell;
        measureField(field, cell);
        const CGeomPoint2d& pt = field.m_ptText;
        bounds.add(pt.x, pt.y);
        // The text point is the upper left corner, so the opposite corner lies to the right and
        // below.
        bounds.add(pt.x + cell.m_fWidth, pt.y - cell.m_fHeight);
        CGeomPoint3d aEnds[8];
        const int nEnds = fieldBorders(field, aEnds);
        for (int k = 0; k < nEnds; ++k) bounds.add(aEnds[k].x, aEnds[k].y);
    }
    CGeomCut cut;
    // The identity matrix keeps the outline in the same coordinates as the cells, so both can
    // share one set of bounds. An outline that is not built adds nothing.
    if (buildOutline(cut, CGeomMatrix3d::kIdentity)) {
        const CGeomPoint3d lo = cut.getMinPoint(), hi = cut.getMaxPoint();
        bounds.add(lo.x, lo.y);
        bounds.add(hi.x, hi.y);
    }
    // A tag with neither text nor outline ends with size 0 by 0.
    m_sizeReal = {bounds.extent(0), bounds.extent(1)};
}
