// CVrexGrill: the class, its record and older versions, its drawing, snaps, stored view and the
// palette's Tap rows.

#include "VrexGrill.h"

#include "GeomLayerParam.h"
#include "GeomListFiling.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "VrexFiler.h"
#include "VrexGeomPolylines.h"
#include "VrexGuarded.h"
#include "VrexRDev.h"
#include "VrexViewPort.h"
#include "host/gi.h"

// Keeps a grille's geometry in step with the drawing file and shows it on screen. Open and Save
// walk the same order (entity base, marker with version, grille part), and records below version 3
// go through openOld, which reads the old fields and then works out the rest from the size
// variables. Both drawing passes share drawOutlines, but a view stored by CreateViewportView takes
// the place of that drawing. Snaps and Tap rows lean on the shared air device helpers.
VREX_DEFINE_ENTITY(CVrexGrill, L"VREX_GRILL")

namespace {

const wchar_t kMarker[] = L"CVrexGrill";
const char kVersion = 3;
// The default draw type, the only one whose drawing shows the outlines.
const int kDrawTypeDefault = 0;

// Old outline lists: a short count of outlines, each a short count of points and the points. Each
// outline joins the list as it is read; the list replaces the grille's.
int OpenOutlines(CVrexFiler* pFiler, AcObjArray<AcMemArray<CGeomPoint3d>>& aOutlines)
{
    return GeomOpenList<short>(pFiler, aOutlines, GeomListStart::kClearOnCount, GeomListFailed::kDropped,
                               [pFiler](AcMemArray<CGeomPoint3d>& outline) {
                                   return GeomOpenValues<short>(pFiler, outline, GeomListStart::kClearFirst,
                                                                GeomListFailed::kDropped);
                               });
}

}  // namespace

CVrexGrill::CVrexGrill() {}

CVrexGrill::CVrexGrill(const CVrexGrill& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexGrill::~CVrexGrill() {}

CGeomConnNeck CVrexGrill::GetNeck() const
{
    const CGeomEntGrill* pGrill = getGeom();
    // The neck goes out by value, so a caller that changes it does not change the grille.
    return pGrill != nullptr ? pGrill->m_neck : CGeomConnNeck();
}

// ------------------------------------------------------------------ record

int CVrexGrill::Save(CVrexFiler* pFiler) const
{
    const CGeomEntGrill* pGrill = getGeom();
    // Tested before the base writes, so a grille without geometry leaves nothing half written in
    // the filer.
    if (pFiler == nullptr || pGrill == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pGrill->SaveInternal(pFiler);
}

int CVrexGrill::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntGrill* pGrill = setGeom();
    // A negative version or one above 3 is refused, since its layout is not known here and reading
    // on would take wrong bytes.
    if (pGrill == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pGrill->OpenInternal(pFiler);
    return openOld(pFiler, *pGrill, cVersion);
}

// Each version has its own field order: 0 holds points, outlines, offset; 1 holds outlines,
// offset; 2 holds neck, outlines, owner. The tests below follow that order, and moving one would
// shift all later reads.
int CVrexGrill::openOld(CVrexFiler* pFiler, CGeomEntGrill& grill, int nVersion)
{
    double fOffset = 0.0;  // how far the neck stood up the insertion Z
    if (nVersion == 0 && !GeomOpenValues<short>(pFiler, grill.m_aPoints, GeomListStart::kClearOnCount,
                                                GeomListFailed::kDropped))
        return 0;
    if (nVersion == 2 && !grill.m_neck.Open(pFiler)) return 0;
    if (!OpenOutlines(pFiler, grill.m_aOutline)) return 0;
    if (nVersion <= 1 && !pFiler->get(&fOffset)) return 0;
    CGeomObjId& owner = grill.m_id;
    if (nVersion == 2 && !pFiler->getAdesk(&owner)) return 0;

    // Versions 0 and 1 stored an offset instead of a neck, so the neck is rebuilt once the offset
    // is known. Version 2 keeps the neck it has read.
    if (nVersion <= 1) grill.m_neck = CVrexRDev::OldNeck(*this, fOffset);
    // The three heights below are size variables multiplied by this factor: a Height of 150 with a
    // factor of 2 is kept as 300. The neck size comes from its helper and is not multiplied here.
    const double s = CGeomMeasure::ScaleLength();
    grill.m_fNeckSize = CVrexRDev::OldNeckSize(*this);
    grill.m_fHeight = GetPropDouble(L"Height") * s;
    grill.m_fNeckHeight = GetPropDouble(L"NeckHeight") * s;
    grill.m_fPlenumHeight = GetPropDouble(L"PlenumHeight") * s;
    return 1;
}

// ------------------------------------------------------------------ drawing

void CVrexGrill::drawOutlines(AcGiCommonDraw* pDraw)
{
    const CGeomEntGrill* pGrill = getGeom();
    if (pGrill != nullptr && pGrill->m_nDrawType == kDrawTypeDefault)
        CVrexGeomPolylines(&pGrill->m_aOutline).commonDraw(pDraw);
}

Adesk::Boolean CVrexGrill::subWorldDraw(AcGiWorldDraw* pWd)
{
    // False makes the host ask for the viewport pass, which draws the outlines itself, so they are
    // left out here.
    if (!CVrexEntity::subWorldDraw(pWd)) return false;
    GuardedVoid([&]() { drawOutlines(pWd); });
    return true;
}

void CVrexGrill::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        const CGeomEntGrill* pGrill = getGeom();
        // The stored view already holds body and outlines, so drawing goes no further when it has
        // been shown.
        if (pGrill != nullptr && CVrexViewPort(pGrill->getView()).viewportDraw(pVd, database())) return;
        CVrexEntity::subViewportDraw(pVd);
        drawOutlines(pVd);
    });
}

int CVrexGrill::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                   const AcMemArray<CGeomViewShell*>& aHiders)
{
    CGeomEntGrill* pGrill = setGeom();
    if (pGrill == nullptr) return 0;
    // The old view goes first: if nothing is hidden this time, none remains and the viewport pass
    // falls back to the plain drawing.
    pGrill->setView(nullptr);

    CGeomLayerParam record;
    InitOwnRecord(record);

    CGeomViewPort view;
    view.m_ptOrigin = ptOrigin;
    view.m_vNormal = vNormal;
    view.m_vUp = vUp;
    view.CreateViewportSet(GetType(), *pGrill->m_pShell, aHiders, &record);
    view.CreateViewportSet(GetType(), pGrill->m_aOutline, aHiders, &record);
    if (view.m_bActive) pGrill->setView(&view);
    return 1;
}

// ------------------------------------------------------------------ snaps and palette

Acad::ErrorStatus CVrexGrill::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const
{
    const CGeomEntGrill* pGrill = getGeom();
    // Without geometry the helper gets a null neck and not an error from here.
    return CVrexRDev::NeckSnaps(*this, pGrill != nullptr ? &pGrill->m_neck : nullptr, osnapMode,
                                gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

int CVrexGrill::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (!CVrexRDev::IsTapRow(pDesc)) return CVrexEntity::IsDisplayPropExist(pDesc);
    const CGeomEntGrill* pGrill = getGeom();
    // The && binds tighter than the ?:, so 0 needs both geometry and a null owner.
    return pGrill != nullptr && pGrill->m_id.isNull() ? 0 : 1;
}
