/*
 * Draws a damper part by part and places its text handles around the duct. The public draw calls
 * all end in draw, which sends meshes to CVrexGeomShell and passes each text handle through
 * moveText before CVrexGeomText draws it. The damper's own data is only read: handles, labels and
 * rules are copied before they are moved.
 */
#include "VrexGeomDamper.h"

#include "GeomAccDamper.h"
#include "GeomCell.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlace.h"
#include "VrexGeomShell.h"
#include "VrexGeomText.h"
#include "host/gi.h"

namespace {

// One mesh in the pass of the context.
void DrawShell(const CGeomShell* pShell, AcGiCommonDraw* pDraw)
{
    if (pShell != nullptr) CVrexGeomShell(pShell).commonDraw(pDraw);
}

}  // namespace

CVrexGeomDamper::CVrexGeomDamper(const CGeomAccDamper* pDamper, const CGeomEntDuct* pDuct)
    : m_pDamper(pDamper), m_pDuct(pDuct)
{}

CVrexGeomDamper::~CVrexGeomDamper() {}

int CVrexGeomDamper::worldDraw(AcGiWorldDraw* pDraw)
{
    draw(pDraw);
    return 1;
}

void CVrexGeomDamper::viewportDraw(AcGiViewportDraw* pDraw)
{
    draw(pDraw);
}

void CVrexGeomDamper::commonDraw(AcGiCommonDraw* pDraw)
{
    if (pDraw == nullptr || pDraw->isA() == nullptr) return;
    // A context that is neither a viewport nor a world drawing is ignored.
    if (pDraw->isA()->isDerivedFrom(AcGiViewportDraw::desc()) ||
        pDraw->isA()->isDerivedFrom(AcGiWorldDraw::desc()))
        draw(pDraw);
}

void CVrexGeomDamper::draw(AcGiCommonDraw* pDraw)
{
    if (m_pDamper == nullptr || pDraw == nullptr) return;
    DrawShell(m_pDamper, pDraw);
    DrawShell(m_pDamper->m_pFrame, pDraw);
    DrawShell(m_pDamper->m_pRod, pDraw);
    // Extensions and handles come in arrays of two, one element per side. Either array may be
    // missing, and a handle of type none is skipped.
    for (int nSide = 0; nSide < 2; ++nSide) {
        if (m_pDamper->m_pRodAdds != nullptr) DrawShell(&m_pDamper->m_pRodAdds[nSide], pDraw);
        if (m_pDamper->m_pHandles == nullptr) continue;
        const CGeomAccDamperHandle& handle = m_pDamper->m_pHandles[nSide];
        const _DAMPERHANDLE nType = handle.getType();
        if (nType == kDamperHandleNone) continue;
        if (nType != kDamperHandleText) {
            CGeomShell moved(handle);
            moved.transformBy(CGeomMatrix3d::translation(handle.m_vecOffset));
            DrawShell(&moved, pDraw);
            continue;
        }
        if (handle.getTextInfo() == nullptr) continue;
        // The handle's own rule stays as it is; the placement works on a copy.
        CGeomPlace rule(*handle.getTextInfo());
        CGeomCell label(handle.getText());
        if (!moveText(label, rule)) continue;
        // The offset is added after the placement, so moveText works from the handle's unshifted
        // origin and the label then moves by the same vector as a mesh handle would.
        label.m_ptOrigin = label.m_ptOrigin + handle.m_vecOffset;
        CVrexGeomText(&label).commonDrawSingle(pDraw, nullptr);
    }
}

int CVrexGeomDamper::moveText(CGeomText& text, CGeomPlace& rule)
{
    if (m_pDamper == nullptr || m_pDuct == nullptr) return 0;
    const wchar_t* szName = m_pDamper->m_strName;
    CGeomAxis view;
    view.InitViewAxis(static_cast<_TEXTVIEWDIRECTION>(rule.m_nView));
    // The copied rule is reset to start from this text's origin with no directions left over from
    // an earlier placement.
    rule.m_vXDir = CGeomVector3d::kZero;
    rule.m_vZDir = CGeomVector3d::kZero;
    rule.m_ptOrigin = text.m_ptOrigin;
    if (!rule.InitPlaceByVector(view, m_pDuct, kObjectDamper, szName)) {
        // Without a placement, a rule with m_bKeep leaves the label at its origin and only turns
        // it to the view's axes. Any other rule gives 0 and the label is not drawn.
        if (!rule.m_bKeep) return 0;
        text.m_vXDir = view.m_vXDir;
        text.m_vZDir = view.m_vZDir;
        return 1;
    }
    CGeomPlacePos* pPos = rule.FindPosition(view);
    if (pPos == nullptr) return 0;
    // The cast assigns only the coordinates and leaves whatever else m_ptBase's own type holds.
    static_cast<CGeomPoint3d&>(pPos->m_ptBase) = text.m_ptOrigin;
    if (!pPos->InitOffsetVectors(view, m_pDuct, kObjectDamper, szName) ||
        !pPos->InitTextVector(view, m_pDuct, kObjectDamper, szName))
        return 0;
    rule.m_vXDir = pPos->m_vecText.GetVector().normal(CGeomFunc3d::g_fTolerance);
    rule.m_vZDir = view.m_vZDir;
    pPos->OffsetBasePoint();
    pPos->ShiftBasePoint(view.m_vZDir);
    // The label is measured as the host will draw it.
    const CGeomCell cell(text);
    double fHeight = 0.0;
    const tagDOUBLE2 size = CVrexGeomText(&cell).getExtentsSingle(fHeight);
    // Alignment comes last because it needs the measured size. The text is written only after
    // this, so a return of 0 leaves it as it was.
    pPos->AlignBasePoint(view.m_vZDir, size);
    rule.m_ptOrigin = pPos->m_ptBase;
    text.m_ptOrigin = pPos->m_ptBase;
    text.m_vXDir = rule.m_vXDir;
    text.m_vZDir = view.m_vZDir;
    return 1;
}
