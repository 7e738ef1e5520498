/*
 * Runs the outline passes of a tag's frame for drawing and for exploding, and reads the older
 * layouts of the frame's records. Both roads take their passes from ForEachPass and their lines
 * from createFrame, so they agree on which outlines exist. Reading is nested: the frame's Open
 * fills its list through the record's Open, which for version 0 reads both display records through
 * OpenInlineLayer. The first failed read ends the whole chain with 0, and what was read until then
 * stays in the target.
 */
#include "VrexAccTagFrame.h"

#include "GeomAccTagFrame.h"
#include "GeomAccTagFrameRec.h"
#include "GeomCut.h"
#include "GeomFilerField.h"
#include "GeomLayerInfo.h"
#include "GeomListFiling.h"
#include "GeomPoint2d.h"
#include "GeomVarSelect.h"
#include "VrexFiler.h"
#include "VrexGeomCut.h"
#include "VrexLayerTable.h"
#include "host/gi.h"

namespace {

// The passes of a frame: with a current record, pass 0 and pass 1, each when its display record
// is shown; without one, pass 0 alone. Answers whether a current record ran the passes.
template <class Pass>
bool ForEachPass(const CGeomAccTagFrameRec* pRec, Pass pass)
{
    if (pRec == nullptr) {
        pass(0, nullptr);
        return false;
    }
    // Hidden records are handed over too; the callback has to test m_bVisible itself. A null layer
    // tells it that there is no current record.
    pass(0, pRec->m_pLayerInner);
    pass(1, pRec->m_pLayerOuter);
    return true;
}

// One inline display record of the old frame records, of its own version, over the scratch record:
// what the version does not carry keeps what the record before left.
int OpenInlineLayer(CVrexFiler* pFiler, CGeomLayerInfo& info)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 5) return 0;
    // Version 5 holds a complete display record and one more byte, which is read only to leave the
    // filer at the start of what follows.
    if (cVersion == 5) {
        char cDropped = 0;
        return info.Open(pFiler) && pFiler->get(&cDropped);
    }
    short nDropped = 0;
    if (!pFiler->get(&nDropped)) return 0;
    info.m_bVisible = 0;
    if (!GeomGetLowByte(pFiler, info.m_bVisible) || !pFiler->get(&info.m_nColor)) return 0;
    // A version 0 record ends here, so lineweight and linetype stay as the record before left them
    // in info.
    if (cVersion == 0) return 1;
    int nLineWeight = 0;
    if (!pFiler->get(&nLineWeight)) return 0;
    info.m_nLineWeight = static_cast<VrexDb::LineWeight>(nLineWeight);
    if (cVersion <= 2) {
        // The linetype by its host id, kept as its name.
        AcDbObjectId idLineType;
        if (!pFiler->get(&idLineType)) return 0;
        info.m_strLineType = CVrexLayerTable::getLineTypeDisplayName(idLineType, nullptr);
        // Version 1 ends after the linetype and keeps the scale it was given; version 2 files its
        // own.
        return cVersion == 1 || pFiler->get(&info.m_fLineTypeScale);
    }
    if (!pFiler->get(&info.m_strLineType)) return 0;
    // Version 3 files an id after the linetype's name. It must be read past, or the scale below
    // would be taken from the wrong place.
    if (cVersion == 3) {
        AcDbObjectId idDropped;
        if (!pFiler->get(&idDropped)) return 0;
    }
    return pFiler->get(&info.m_fLineTypeScale);
}

}  // namespace

CVrexAccTagFrame::CVrexAccTagFrame(const CGeomAccTagFrame* pFrame) : m_pFrame(pFrame) {}
CVrexAccTagFrame::~CVrexAccTagFrame() {}

// ------------------------------------------------------------------ drawing

int CVrexAccTagFrame::commonDraw(AcGiCommonDraw* pDraw, CString strName, tagDOUBLE2 size, CGeomMatrix3d mat)
{
    if (m_pFrame == nullptr || pDraw == nullptr) return 0;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    int nResult = 0;
    // nResult is set only on the road without a record. With a record the results of the passes
    // are dropped, and the answer is 1 even if both are hidden.
    const bool bRecord = ForEachPass(m_pFrame->CurrentRecord(), [&](int nPass, const CGeomLayerInfo* pLayer) {
        if (pLayer == nullptr) {
            nResult = commonDrawRec(pDraw, strName, size, mat, nPass);
            return;
        }
        if (!pLayer->m_bVisible) return;
        CVrexLayerTable table;
        // Push and pop enclose one pass on the same table object, so the traits of pass 0 are
        // taken off before pass 1 puts on its own.
        table.PushLayerTrait(*pLayer, traits);
        commonDrawRec(pDraw, strName, size, mat, nPass);
        table.PopLayerTrait(traits);
    });
    return bRecord ? 1 : nResult;
}

int CVrexAccTagFrame::commonDrawRec(AcGiCommonDraw* pDraw, CString strName, tagDOUBLE2 size,
                                    CGeomMatrix3d mat, int nPass)
{
    if (m_pFrame == nullptr || pDraw == nullptr) return 0;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    const AcGiFillType nFill = traits.fillType();
    traits.setFillType(kAcGiFillNever);
    CGeomCut outline;
    const int nResult = m_pFrame->createFrame(outline, strName, size, mat, nPass)
                            ? CVrexGeomCut(&outline).commonDraw(pDraw)
                            : 0;
    // Reached for an unknown shape as well, so the caller's fill type comes back on either
    // outcome.
    traits.setFillType(nFill);
    return nResult;
}

void CVrexAccTagFrame::explode(AcMemArray<AcDbEntity*>& aOut, CString strName, tagDOUBLE2 size,
                               CGeomMatrix3d mat) const
{
    if (m_pFrame == nullptr) return;
    ForEachPass(m_pFrame->CurrentRecord(), [&](int nPass, const CGeomLayerInfo* pLayer) {
        if (pLayer != nullptr && !pLayer->m_bVisible) return;
        CGeomCut outline;
        if (m_pFrame->createFrame(outline, strName, size, mat, nPass)) CVrexGeomCut(&outline).explode(aOut);
    });
}

// ------------------------------------------------------------------ old records

int CVrexAccTagFrame::Open(CGeomAccTagFrame& frame, CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->get(&cVersion)) return 0;
    // Emptied before the version is checked: a record of unknown version leaves the frame without
    // records, while a failed read of the version byte leaves it untouched.
    frame.m_aRecords.setLogicalLength(0);
    if (cVersion < 0 || cVersion > 2) return 0;
    char cCurrent = 0;
    if (!pFiler->get(&cCurrent)) return 0;
    // Plain char may be unsigned, so the cast fixes the sign: a filed byte of 0xFF gives -1 on any
    // platform, not 255.
    frame.m_nCurrent = static_cast<signed char>(cCurrent);
    // The records join the list as they are read; the one that fails stays as far as it was read.
    if (!GeomOpenList<short>(pFiler, frame.m_aRecords, GeomListStart::kAppend, GeomListFailed::kKept,
                             [pFiler](CGeomAccTagFrameRec& rec) { return Open(rec, pFiler); }))
        return 0;
    // Version 0 files no size, and the frame keeps the one it has; version 1 files it as a point,
    // version 2 as two doubles.
    if (cVersion == 1) {
        CGeomPoint2d ptSize;
        if (!pFiler->get(&ptSize)) return 0;
        frame.m_fWidth = ptSize.x;
        frame.m_fHeight = ptSize.y;
    } else if (cVersion == 2) {
        if (!pFiler->get(&frame.m_fWidth) || !pFiler->get(&frame.m_fHeight)) return 0;
    }
    return 1;
}

int CVrexAccTagFrame::Open(CGeomAccTagFrameRec& rec, CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->get(&cVersion) || cVersion < 0 || cVersion > 2) return 0;
    if (!pFiler->get(&rec.m_strName) || !pFiler->get(&rec.m_strShape)) return 0;
    if (cVersion == 2) {
        if (!pFiler->get(&rec.m_fWidth) || !pFiler->get(&rec.m_fHeight)) return 0;
    } else {
        // Versions 0 and 1 have a single double in this place. It is dropped, but must be read to
        // reach the selection that follows.
        double fDropped = 0.0;
        if (!pFiler->get(&fDropped)) return 0;
    }
    if (!rec.m_pSelect->Open(pFiler)) return 0;
    // The outer record is filed before the inner one, the reverse of the order in which the passes
    // are drawn.
    if (cVersion > 0) return rec.m_pLayerOuter->Open(pFiler) && rec.m_pLayerInner->Open(pFiler);
    // Both inline records are read over one scratch record, its scale set back before each.
    CGeomLayerInfo scratch;
    // The scratch record carries over from outer to inner. If the outer one is of version 1 and
    // the inner one of version 0, the inner layer gets its own visibility and colour, the outer
    // one's lineweight and linetype, and a scale of 1.0. When the inner read fails, the outer
    // layer has already been replaced.
    for (CGeomLayerInfo* pLayer : {rec.m_pLayerOuter, rec.m_pLayerInner}) {
        scratch.m_fLineTypeScale = 1.0;
        if (!OpenInlineLayer(pFiler, scratch)) return 0;
        *pLayer = scratch;
    }
    return 1;
}
