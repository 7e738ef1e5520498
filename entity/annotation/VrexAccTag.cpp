/*
 * Draws a tag through the host or turns it into host entities, by its type: an arrow, an area, or
 * otherwise a grid of text cells. The draw and explode methods come in pairs that take their
 * points from the same helpers, so a change to a helper moves both results together. The helpers
 * work out points in the tag's or grid's plane and carry them into the world through the tag's
 * matrices. The filled arrow is the case where the pair differs on purpose of form: it is drawn as
 * solids but explodes to lines.
 */
#include "VrexAccTag.h"

#include <cmath>
#include <memory>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomEntTag.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomFont.h"
#include "VrexGeomText.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

using GeomConst::kPi;

// Six segments round the arrow's cone and shaft.
const double kArrowStep = kPi / 3.0;

CGeomPoint3d TagPoint(const CGeomMatrix3d& m, double x, double y)
{
    return m * CGeomPoint3d(x, y, 0.0);
}

// One open polyline of world points through the pass's geometry: no normal, marker -1.
template <size_t N>
void Polyline(AcGiGeometry* pGeometry, const CGeomPoint3d (&aPoints)[N])
{
    // N is taken from the array or braced list passed in, so the host array always has room for
    // exactly those points.
    AcGePoint3d aHost[N];
    for (size_t i = 0; i < N; ++i) aHost[i] = CVrexGeomMap::point(aPoints[i]);
    pGeometry->polyline(Adesk::UInt32(N), aHost, nullptr, -1);
}

// New host lines from each point to the next.
void Lines(AcMemArray<AcDbEntity*>& aOut, std::initializer_list<CGeomPoint3d> aPoints)
{
    // Remembers the previous point, so n points give n - 1 lines and a single point gives none. A
    // closed outline needs its first point repeated at the end. The lines are allocated here and
    // left to whoever receives the array.
    const CGeomPoint3d* pPrev = nullptr;
    for (const CGeomPoint3d& pt : aPoints) {
        if (pPrev != nullptr) aOut.append(new AcDbLine(CVrexGeomMap::point(*pPrev), CVrexGeomMap::point(pt)));
        pPrev = &pt;
    }
}

// A host entity drawn through the context's own kind of pass; any other context draws nothing.
void DrawByKind(AcDbEntity& entity, AcGiCommonDraw* pDraw)
{
    if (pDraw->isA() == nullptr) return;
    if (pDraw->isA()->isDerivedFrom(AcGiWorldDraw::desc()))
        entity.worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
    else if (pDraw->isA()->isDerivedFrom(AcGiViewportDraw::desc()))
        entity.viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
}

// The solid arrow's two meshes of six segments, cone first: the head with its apex at the tip,
// then the shaft, closed at both ends, its diameter the thickness.
template <class Use>
void ArrowMeshes(const CVrexAccTag::tagARROW& arrow, double fThick, Use use)
{
    // Both shells live only for this call, so the callback has to draw or explode the mesh at once
    // and must not keep it.
    CGeomShell head, shaft;
    // The axis runs back from the tip, hence the minus sign. A mesh that cannot be created is left
    // out on its own; the other is still handed over.
    if (head.createCone(arrow.pt[1], arrow.vDir * -arrow.fHead, arrow.fHalfBase, kArrowStep))
        use(CVrexGeomShell(&head));
    // Starts at the tail and is fShaft long, so it ends where the cone's base lies.
    if (shaft.createRoundShape(arrow.pt[0], arrow.vDir * arrow.fShaft, fThick / 2.0, kArrowStep, 1))
        use(CVrexGeomShell(&shaft));
}

// Every cell with a text, in order: its text on one text cell (on the tag's axis, the tag's font
// second), then each set border as its two world end points, top, right, bottom, left.
template <class OnText, class OnBorder>
void WalkFields(const CGeomEntTag& tag, OnText onText, OnBorder onBorder)
{
    const CGeomMatrix3d grid = tag.GetGridMatrix();
    // One cell serves the whole walk: it takes its directions from the tag's shell, which must
    // exist, and gets a new origin, font and string for each field. A callback must use it before
    // returning, as the next field overwrites it.
    CGeomCell cell(static_cast<const CGeomAxis&>(*tag.m_pShell));
    cell.m_fontSecond = tag.m_font;
    for (int i = 0; i < tag.m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& field = tag.m_aFields[i];
        // A field without text is passed over completely, so its borders are left out as well.
        if (field.m_text.isEmpty()) continue;
        cell.m_ptOrigin = TagPoint(grid, field.m_ptText.x, field.m_ptText.y);
        cell.m_font = field.m_text.m_font;
        cell.m_strText = field.m_text.m_strText;
        onText(cell);
        const double x1 = field.m_ptFirst.x, y1 = field.m_ptFirst.y;
        const double x2 = field.m_ptSecond.x, y2 = field.m_ptSecond.y;
        // Reports a side only if its border byte is set. With a first corner (0, 0) and a second
        // (30, -10), the top runs from (0, 0) to (30, 0) and the right side from (30, 0) to (30,
        // -10).
        const auto border = [&](unsigned char cSet, double xa, double ya, double xb, double yb) {
            if (cSet != 0) onBorder(TagPoint(grid, xa, ya), TagPoint(grid, xb, yb));
        };
        border(field.GetTopBorder(), x1, y1, x2, y1);
        border(field.GetRightBorder(), x2, y1, x2, y2);
        border(field.GetBottomBorder(), x2, y2, x1, y2);
        border(field.GetLeftBorder(), x1, y1, x1, y2);
    }
}

// The area's closed rectangle, (0, 0), (0, -w), (l, -w), (l, 0), (0, 0), in world coordinates.
void AreaCorners(const CGeomEntTag& tag, const CGeomAccTagArea& area, CGeomPoint3d (&aCorners)[5])
{
    // Uses the tag matrix, unlike the cells, which go through the grid matrix.
    const CGeomMatrix3d m = tag.GetTagMatrix();
    const double l = area.m_fLength, w = area.m_fWidth;
    const double aXY[5][2] = {{0, 0}, {0, -w}, {l, -w}, {l, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i) aCorners[i] = TagPoint(m, aXY[i][0], aXY[i][1]);
}

}  // namespace

// The tag is borrowed: it must stay alive as long as this object is used.
CVrexAccTag::CVrexAccTag(const CGeomEntTag* pTag) : m_pTag(pTag) {}
CVrexAccTag::~CVrexAccTag() {}

// Answers 1 in every case; the 0 that a draw method gives for a missing context or tag data is not
// passed on.
int CVrexAccTag::commonDraw(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const
{
    if (m_pTag == nullptr) return 1;
    switch (m_pTag->GetTagType()) {
        case CGeomEntTag::kTagArrow:
            commonDrawArrow(pDraw, pEntity);
            break;
        case CGeomEntTag::kTagArea:
            commonDrawArea(pDraw, pEntity);
            break;
        // Every type other than arrow and area is drawn as cells; explode makes the same choice.
        default:
            commonDrawFields(pDraw, pEntity);
            break;
    }
    return 1;
}

void CVrexAccTag::explode(AcMemArray<AcDbEntity*>& aOut) const
{
    if (m_pTag == nullptr) return;
    switch (m_pTag->GetTagType()) {
        case CGeomEntTag::kTagArrow:
            explodeArrow(aOut);
            break;
        case CGeomEntTag::kTagArea:
            explodeArea(aOut);
            break;
        default:
            explodeFields(aOut);
            break;
    }
}

// ------------------------------------------------------------------ cells

int CVrexAccTag::commonDrawFields(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const
{
    if (m_pTag == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 0;
    AcGiGeometry* pGeometry = pDraw->rawGeometry();
    // One font lookup is shared by all cells of the draw. It is declared before the text object,
    // which holds its address and so must be destroyed first.
    CVrexFontLookup lookup;
    CVrexGeomText text(nullptr, &lookup);
    WalkFields(
        *m_pTag,
        [&](const CGeomCell& cell) {
            // The text object is pointed at the walk's shared cell before each draw, as it was
            // built without one.
            text.set(&cell);
            text.commonDrawMulti(pDraw, pEntity);
        },
        [&](const CGeomPoint3d& a, const CGeomPoint3d& b) {
            Polyline(pGeometry, {a, b});
        });
    return 1;
}

void CVrexAccTag::explodeFields(AcMemArray<AcDbEntity*>& aOut) const
{
    if (m_pTag == nullptr) return;
    // Each cell gets its own text object here, without the shared font lookup, and appends its
    // entities before its borders are added.
    WalkFields(
        *m_pTag, [&](const CGeomCell& cell) { CVrexGeomText(&cell).explode(aOut); },
        [&](const CGeomPoint3d& a, const CGeomPoint3d& b) {
            Lines(aOut, {a, b});
        });
}

// ------------------------------------------------------------------ area

int CVrexAccTag::commonDrawArea(AcGiCommonDraw* pDraw, const AcDbEntity*) const
{
    if (m_pTag == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 0;
    // The cast gives null when the tag has no info or info of another class; the method then
    // answers 0 and draws nothing.
    const CGeomAccTagArea* pArea = dynamic_cast<const CGeomAccTagArea*>(m_pTag->GetTagInfo());
    if (pArea == nullptr) return 0;
    CGeomPoint3d aCorners[5];
    AreaCorners(*m_pTag, *pArea, aCorners);
    Polyline(pDraw->rawGeometry(), aCorners);
    return 1;
}

void CVrexAccTag::explodeArea(AcMemArray<AcDbEntity*>& aOut) const
{
    if (m_pTag == nullptr) return;
    const CGeomAccTagArea* pArea = dynamic_cast<const CGeomAccTagArea*>(m_pTag->GetTagInfo());
    if (pArea == nullptr) return;
    CGeomPoint3d c[5];
    AreaCorners(*m_pTag, *pArea, c);
    // Five points with the first repeated give the four sides as separate lines.
    Lines(aOut, {c[0], c[1], c[2], c[3], c[4]});
}

// ------------------------------------------------------------------ arrow

CVrexAccTag::tagARROW CVrexAccTag::ArrowPoints(const CGeomEntTag& tag, const CGeomAccTagArrow& arrow)
{
    const double L = arrow.m_fLength, W = arrow.m_fWidth;
    // The angle is filed in degrees and is the full opening of the head; one that is practically
    // zero stands for 90 degrees.
    const double a =
        std::fabs(arrow.m_fAngle) < GeomConst::kFixedEps ? kPi / 2.0 : arrow.m_fAngle * kPi / 180.0;
    // The tangent of half the opening is the ratio of the head's half base to its length.
    const double g = std::tan(a / 2.0);
    const double fHalf = W / 2.0;
    tagARROW out;
    // Keeps both the head's length and its half base within W / 2 for openings between 0 and 180
    // degrees. With W = 10: 90 degrees gives length 5 and half base 5; 60 degrees gives 5 and
    // about 2.89; 120 degrees gives about 2.89 and 5.
    out.fHead = fHalf > fHalf / g ? fHalf / g : fHalf;
    out.fHalfBase = g * out.fHead;
    const CGeomMatrix3d m = tag.GetTagMatrix();
    // The arrow is L long from 0.1 L to 1.1 L and lies 0.6 W below the tag's origin. With L = 40,
    // W = 10 and 90 degrees, the tail is (4, -6), the tip (44, -6), the base centre (39, -6) and
    // the base ends (39, -1) and (39, -11).
    const double y = -0.6 * W, xBase = 1.1 * L - out.fHead;
    out.pt[0] = TagPoint(m, 0.1 * L, y);
    out.pt[1] = TagPoint(m, 1.1 * L, y);
    out.pt[2] = TagPoint(m, xBase, y);
    out.pt[3] = TagPoint(m, xBase, y + out.fHalfBase);
    out.pt[4] = TagPoint(m, xBase, y - out.fHalfBase);
    // Measured between the points already carried into the world, from tail to base centre.
    out.fShaft = out.pt[2].distanceTo(out.pt[0]);
    out.vDir = (out.pt[1] - out.pt[0]).normal(CGeomFunc3d::g_fTolerance);
    // Styles 2 and 3 step this vector off to both sides of the axis, so a thickness of 1 makes
    // their shaft 2 wide.
    out.vThick = tag.m_pShell->vYDir() * arrow.m_fThick;
    return out;
}

int CVrexAccTag::commonDrawArrow(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const
{
    if (m_pTag == nullptr || pDraw == nullptr || pDraw->rawGeometry() == nullptr) return 0;
    const CGeomAccTagArrow* pArrow = dynamic_cast<const CGeomAccTagArrow*>(m_pTag->GetTagInfo());
    if (pArrow == nullptr) return 0;
    AcGiGeometry* pGeometry = pDraw->rawGeometry();
    const tagARROW arrow = ArrowPoints(*m_pTag, *pArrow);
    const CGeomPoint3d(&P)[5] = arrow.pt;
    const CGeomVector3d& TY = arrow.vThick;
    // The style picks how the same five points are shown: 0 as an open arrow, 1 as meshes, 2 as an
    // outline, 3 filled, 4 as the head alone.
    switch (pArrow->m_nStyle) {
        case 0:
            Polyline(pGeometry, {P[0], P[1]});
            Polyline(pGeometry, {P[1], P[3]});
            Polyline(pGeometry, {P[1], P[4]});
            break;
        case 1:
            ArrowMeshes(arrow, pArrow->m_fThick, [&](auto&& mesh) { mesh.commonDraw(pDraw); });
            break;
        case 2:
            // Goes out along the minus side to P[4], round the tip to P[3] and back along the plus
            // side; swapping P[3] and P[4] would make the outline cross itself.
            Polyline(pGeometry, {P[0] - TY, P[2] - TY, P[4], P[1], P[3], P[2] + TY, P[0] + TY, P[0] - TY});
            break;
        // A host solid takes its corners in zigzag order, the third opposite the first, so both
        // minus corners come before both plus corners. Given in running order they would fill a
        // bow tie.
        case 3: {
            // Filled: two host solids that live for this call only.
            AcDbSolid shaft(CVrexGeomMap::point(P[0] - TY), CVrexGeomMap::point(P[2] - TY),
                            CVrexGeomMap::point(P[0] + TY), CVrexGeomMap::point(P[2] + TY));
            AcDbSolid head(CVrexGeomMap::point(P[3]), CVrexGeomMap::point(P[1]), CVrexGeomMap::point(P[4]));
            for (AcDbSolid* pSolid : {&shaft, &head}) {
                // The solids are not in the drawing, so they take their properties, such as layer
                // and colour, from the drawn entity when there is one.
                if (pEntity != nullptr) pSolid->setPropertiesFrom(pEntity, true);
                DrawByKind(*pSolid, pDraw);
            }
            break;
        }
        case 4:
            Polyline(pGeometry, {P[1], P[3]});
            Polyline(pGeometry, {P[1], P[4]});
            break;
        default:
            // Style 5 is the tag's host arrow leader; others draw nothing.
            break;
    }
    return 1;
}

void CVrexAccTag::explodeArrow(AcMemArray<AcDbEntity*>& aOut) const
{
    if (m_pTag == nullptr) return;
    const CGeomAccTagArrow* pArrow = dynamic_cast<const CGeomAccTagArrow*>(m_pTag->GetTagInfo());
    if (pArrow == nullptr) return;
    const tagARROW arrow = ArrowPoints(*m_pTag, *pArrow);
    const CGeomPoint3d(&P)[5] = arrow.pt;
    const CGeomVector3d& TY = arrow.vThick;
    switch (pArrow->m_nStyle) {
        case 1:
            // Passes on the same two meshes as the drawing; each appends its own entities to the
            // list.
            ArrowMeshes(arrow, pArrow->m_fThick, [&](auto&& mesh) { mesh.explode(aOut); });
            break;
        case 2:
            // The eight points of the drawn outline become seven separate lines.
            Lines(aOut, {P[0] - TY, P[2] - TY, P[4], P[1], P[3], P[2] + TY, P[0] + TY, P[0] - TY});
            break;
        case 4:
            Lines(aOut, {P[1], P[3]});
            Lines(aOut, {P[1], P[4]});
            break;
        // Styles not named above also arrive here, 5 among them, and give three lines although
        // commonDrawArrow draws nothing for them.
        default:
            // An open arrow; the filled one (3) explodes to the same lines.
            Lines(aOut, {P[0], P[1]});
            Lines(aOut, {P[1], P[3]});
            Lines(aOut, {P[1], P[4]});
            break;
    }
}
