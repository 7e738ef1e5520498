// Drawing a tag, its texts for display, and the nearest point of its outline.

#include <cmath>

#include "GeomAccTagArrow.h"
#include "GeomAccTagFrame.h"
#include "GeomCell.h"
#include "GeomColor.h"
#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomCut.h"
#include "GeomEntTag.h"
#include "GeomMatrix3d.h"
#include "GeomNote.h"
#include "GeomPlane.h"
#include "GeomShell.h"
#include "GeomWorld.h"

namespace {

// Below this size a font height or an arrow angle counts as not set.
const double kTiny = GeomConst::kFixedEps;
using GeomConst::kPi;

CGeomPoint3d tagPoint(const CGeomMatrix3d& m, double x, double y)
{
    return m * CGeomPoint3d(x, y, 0.0);
}

}  // namespace

CGeomFont CGeomEntTag::fieldFont(const CGeomSketchFieldTag& field) const
{
    CGeomFont font = field.m_text.m_font;
    if (font.m_strFace.IsEmpty()) font.m_strFace = m_font.m_strFace;
    if (std::fabs(font.m_fHeight) < kTiny) font.m_fHeight = m_font.m_fHeight;
    return font;
}

// Fills the cell in a fixed order: axis, text and both fonts have to be in place before
// InitTextSize measures with them. commonDrawField then takes the text, face and height from the
// cell.
void CGeomEntTag::measureField(const CGeomSketchFieldTag& field, CGeomCell& cell) const
{
    cell = static_cast<const CGeomAxis&>(*m_pShell);
    cell.m_strText = field.m_text.m_strText;
    cell.m_font = fieldFont(field);
    cell.m_fontSecond = m_font;
    cell.InitTextSize();
}

// Answers the number of points, not of lines, from 0 to 8; each pair is one border in grid
// coordinates. A cell from (0, 0) to (30, -10) with only top and left set gives 4 points: (0, 0),
// (30, 0), (0, 0), (0, -10).
int CGeomEntTag::fieldBorders(const CGeomSketchFieldTag& field, CGeomPoint3d aEnds[8])
{
    const double x1 = field.m_ptFirst.x, y1 = field.m_ptFirst.y;
    const double x2 = field.m_ptSecond.x, y2 = field.m_ptSecond.y;
    int n = 0;
    const auto add = [&](bool bSet, double xa, double ya, double xb, double yb) {
        if (!bSet) return;
        aEnds[n++] = CGeomPoint3d(xa, ya, 0.0);
        aEnds[n++] = CGeomPoint3d(xb, yb, 0.0);
    };
    add(field.GetTopBorder() != 0, x1, y1, x2, y1);
    add(field.GetRightBorder() != 0, x2, y1, x2, y2);
    add(field.GetBottomBorder() != 0, x2, y2, x1, y2);
    add(field.GetLeftBorder() != 0, x1, y1, x1, y2);
    return n;
}

bool CGeomEntTag::buildOutline(CGeomCut& cut, const CGeomMatrix3d& mat) const
{
    // A shape can be known and still give no item (a bubble with a side of 0): that outline
    // has no point to offer.
    return m_pFrame->createFrame(cut, m_strFrameType, GetTagSize(), mat, 0) && cut.length() > 0;
}

bool CGeomEntTag::worldDraw(CGeomWorld* pWorld)
{
    if (!pWorld) return false;
    if (m_nTagType == kTagArrow)
        commonDrawArrow(pWorld);
    else
        commonDrawField(pWorld);
    // Set after the content is drawn, so that only the frame takes the entity's colour, and
    // restored for what is drawn next.
    pWorld->setColor(m_pColor->getRGB());
    m_pFrame->commonDraw(pWorld, m_strFrameType, GetTagSize(), GetTagMatrix());
    pWorld->restoreColor();
    return true;
}

bool CGeomEntTag::commonDrawField(CGeomWorld* pWorld)
{
    const CGeomMatrix3d grid = GetGridMatrix();
    for (int i = 0; i < m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = m_aFields[i];
        // A cell without text is skipped whole, its borders included.
        if (field.m_text.isEmpty()) continue;
        const CGeomPoint3d ptText = tagPoint(grid, field.m_ptText.x, field.m_ptText.y);
        CGeomCell cell;
        measureField(field, cell);
        pWorld->text(ptText, m_pShell->m_vZDir, m_pShell->m_vXDir, cell.m_strText, cell.m_font.m_strFace,
                     cell.m_fFontHeight);
        CGeomPoint3d aEnds[8];
        const int nEnds = fieldBorders(field, aEnds);
        for (int k = 0; k < nEnds; k += 2) {
            const CGeomPoint3d aLine[2] = {grid * aEnds[k], grid * aEnds[k + 1]};
            pWorld->polyline(2, aLine);
        }
    }
    return true;
}

// Builds the arrow in tag coordinates along a centre line and carries its points to the world: T
// is the tail, P the tip, Q the point where the head begins, C1 and C2 the head's corners. Draws
// nothing when the content is not an arrow.
bool CGeomEntTag::commonDrawArrow(CGeomWorld* pWorld)
{
    const CGeomAccTagArrow* pArrow = dynamic_cast<const CGeomAccTagArrow*>(m_pTagInfo);
    if (!pArrow) return false;
    const double L = pArrow->m_fLength, B = pArrow->m_fWidth, t = pArrow->m_fThick;
    // An angle of 0 means a right-angled head.
    const double a = std::fabs(pArrow->m_fAngle) < kTiny ? 90.0 : pArrow->m_fAngle;
    const double g = std::tan(a / 2.0 * kPi / 180.0);
    const double b = B / 2.0;
    // The head's length is the smaller of b and b / g, so its half width g * k never passes b.
    // With B = 10, 90 degrees gives k = 5 and half width 5; 120 degrees gives k = 2.89 and half
    // width 5; 60 degrees gives k = 5 and half width 2.89.
    const double k = b > b / g ? b / g : b;

    const CGeomMatrix3d m = GetTagMatrix();
    // The head reaches at most 0.5 B to either side of this line, which leaves 0.1 B free below
    // the tag's top edge. Along x the arrow likewise starts at 0.1 L and is L long.
    const double y = -0.6 * B;
    const CGeomPoint3d T = tagPoint(m, 0.1 * L, y);
    const CGeomPoint3d P = tagPoint(m, 1.1 * L, y);
    const CGeomPoint3d Q = tagPoint(m, 1.1 * L - k, y);
    const CGeomPoint3d C1 = tagPoint(m, 1.1 * L - k, y + g * k);
    const CGeomPoint3d C2 = tagPoint(m, 1.1 * L - k, y - g * k);
    const double s = T.distanceTo(Q);
    const CGeomVector3d u = (P - T).normal(CGeomFunc3d::g_fTolerance);
    const CGeomVector3d Y = m_pShell->vYDir() * t;

    switch (pArrow->m_nStyle) {
        case 1: {
            CGeomShell head, shaft;
            // The cone's axis points back from the tip by k, and the shaft stops at Q, so the two
            // solids meet without overlapping. A part that cannot be created is left out and the
            // other is still drawn.
            if (head.createCone(P, u * -k, g * k, kPi / 3.0)) head.worldDraw(pWorld);
            if (shaft.createRoundShape(T, u * s, t / 2.0, kPi / 3.0, 1)) shaft.worldDraw(pWorld);
            break;
        }
        case 2:
        case 3: {
            // Runs along one side of the shaft, round the head and back along the other; the first
            // point is repeated to close the outline.
            const CGeomPoint3d aOutline[8] = {T - Y, Q - Y, C2, P, C1, Q + Y, T + Y, T - Y};
            pWorld->polyline(8, aOutline);
            break;
        }
        // The head alone, as two strokes from the tip, without a shaft.
        case 4: {
            const CGeomPoint3d aSide1[2] = {P, C1}, aSide2[2] = {P, C2};
            pWorld->polyline(2, aSide1);
            pWorld->polyline(2, aSide2);
            break;
        }
        default: {
            // The shaft line runs on to the tip P rather than stopping at Q, as the head is open
            // here.
            const CGeomPoint3d aShaft[2] = {T, P}, aSide1[2] = {P, C1}, aSide2[2] = {P, C2};
            pWorld->polyline(2, aShaft);
            pWorld->polyline(2, aSide1);
            pWorld->polyline(2, aSide2);
            break;
        }
    }
    return true;
}

bool CGeomEntTag::isDrawEmpty() const
{
    // An arrow is drawn from its content and not from cells, so the cell test below would wrongly
    // call it empty.
    if (m_nTagType == kTagArrow) return false;
    for (int i = 0; i < m_aFields.length(); ++i) {
        if (!m_aFields[i].m_text.isEmpty()) return false;
    }
    return true;
}

void CGeomEntTag::CreateFullText(CGeomNote& out) const
{
    const CGeomMatrix3d grid = GetGridMatrix();
    for (int i = 0; i < m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = m_aFields[i];
        if (field.m_text.isEmpty()) continue;
        CGeomText* pText = new CGeomText();
        pText->m_ptOrigin = CGeomPoint3d(field.m_ptText.x, field.m_ptText.y, 0.0);
        // The origin is set in grid coordinates and must be in place before this step carries it
        // to the world. The font is assigned afterwards and so keeps the height fieldFont gives.
        pText->transformBy(grid);
        pText->m_font = fieldFont(field);
        pText->m_strText = field.m_text.m_strText;
        out.m_aTexts.append(pText);
    }
}

// Projects the point onto the tag plane and asks the frame's outline first. Without an outline the
// answer is one of eight fixed points of the box, its corners and the middles of its sides, not a
// free point on an edge: in a 60 x 20 box a point at (25, 0) gives (30, 0).
CGeomPoint3d CGeomEntTag::closestPointTo(const CGeomPoint3d& pt) const
{
    const CGeomPoint3d ptOnPlane = CGeomPlane(m_pShell->m_ptOrigin, m_pShell->m_vZDir).closestPointTo(pt);
    const CGeomMatrix3d m = GetTagMatrix();
    CGeomCut cut;
    if (buildOutline(cut, m)) return cut.closestPointTo(ptOnPlane);
    const tagDOUBLE2 size = GetTagSize();
    const double w = size.cx, h = size.cy;
    const double aBox[8][2] = {{0, 0},  {0, -h / 2}, {0, -h}, {w / 2, -h},
                               {w, -h}, {w, -h / 2}, {w, 0},  {w / 2, 0}};
    CGeomPoint3d ptBest;
    double fBest = 0.0;
    for (int i = 0; i < 8; ++i) {
        const CGeomPoint3d ptBox = tagPoint(m, aBox[i][0], aBox[i][1]);
        const double f = ptBox.distanceTo(ptOnPlane);
        // Of equally near points the later one wins.
        if (i == 0 || f <= fBest) {
            ptBest = ptBox;
            fBest = f;
        }
    }
    return ptBest;
}
