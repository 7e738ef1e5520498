// A duct fitting as a drawn, snapped and placed object: its full mesh and texts, drawing, moving,
// elevation, end-point snaps, damper labels and the geometry queries of placing and fabrication.

#include "GeomCell.h"
#include "GeomCombine.h"
#include "GeomDrawSide.h"
#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomNote.h"
#include "GeomPlace.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"
#include "GeomShellDuct.h"
#include "GeomWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// Orders of the accessory types other than the fixed one: the full mesh takes the reverse, view
// drawing puts the access doors before the duct grilles.
const _OBJECTTYPE kMeshOrder[] = {
    kObjectAccessDoor,  kObjectDuctGrille, kObjectExternalStiffener, kObjectInternalStiffener,
    kObjectTurningVane, kObjectRoundVane,  kObjectRadiusVane,        kObjectDamper,
    kObjectCollar,      kObjectRod};
// viewportDraw walks this list and nothing else, so an accessory type missing from it is not drawn
// in the viewport even if its objects are visible.
const _OBJECTTYPE kViewportOrder[] = {kObjectRod,
                                      kObjectCollar,
                                      kObjectDamper,
                                      kObjectRadiusVane,
                                      kObjectRoundVane,
                                      kObjectTurningVane,
                                      kObjectInternalStiffener,
                                      kObjectExternalStiffener,
                                      kObjectAccessDoor,
                                      kObjectDuctGrille};

// Patterns whose hold connector is placed facing down the axis Z rather than back along its X.
const _GUID kUprightPatterns[] = {
    {0xFDAAA2E7, 0xF294, 0x11D9, {0x90, 0x84, 0x00, 0xE0, 0x29, 0x31, 0xDB, 0xE8}},
    {0xFDAAA304, 0xF294, 0x11D9, {0x90, 0x84, 0x00, 0xE0, 0x29, 0x31, 0xDB, 0xE8}},
    {0xB8FA6B16, 0x83C2, 0x44C3, {0x9A, 0xBE, 0xE8, 0xCE, 0x78, 0xA8, 0x94, 0xE1}},
    {0x0C66FA32, 0xABB3, 0x11DB, {0x91, 0xEC, 0x00, 0x05, 0x1C, 0x09, 0x6A, 0x24}},
    {0xAA2107A9, 0x19BD, 0x11D8, {0x8F, 0xA0, 0x00, 0xE0, 0x29, 0x31, 0xDB, 0xE8}},
    {0x082F5C39, 0x3638, 0x4A3D, {0x83, 0xB5, 0xD8, 0x1C, 0xAB, 0x17, 0xC3, 0xE9}},
    {0x5355FB0B, 0xAB1B, 0x4213, {0x81, 0xB2, 0x19, 0xE5, 0x3D, 0x87, 0x6F, 0x5F}},
};

// Compares the identifier part by part, including all eight bytes of its tail. The first match
// ends the search, so the order of the table has no effect on the result.
bool isUprightPattern(const _GUID& g)
{
    for (const _GUID& p : kUprightPatterns) {
        if (p.Data1 == g.Data1 && p.Data2 == g.Data2 && p.Data3 == g.Data3 &&
            std::equal(p.Data4, p.Data4 + 8, g.Data4))
            return true;
    }
    return false;
}

}  // namespace

// Only the body shell is consulted: a fitting with an empty body counts as empty even if it still
// holds connectors, accessories, or an inner or gap shell.
bool CGeomEntDuct::isDrawEmpty() const
{
    return m_pShell->isEmpty();
}

// Merges the connectors and the visible accessories on top of whatever the base class puts into
// out. The inner shell, the gap shell and the taps are not merged by this method, while worldDraw
// draws the first two separately, so the mesh and the drawing do not hold the same parts.
void CGeomEntDuct::CreateFullShell(CGeomShell& out) const
{
    CGeomEntity::CreateFullShell(out);
    out.CombineShells(m_connHold);
    for (int i = 0; i < m_aConn.length(); ++i) out.CombineShells(m_aConn[i]);
    for (int i = 0; i < m_aMulti.length(); ++i) {
        const AcObjArray<CGeomConnDuct>& a = m_aMulti[i].m_aConn;
        for (int k = 0; k < a.length(); ++k) out.CombineShells(a[k]);
    }
    for (_OBJECTTYPE nType : kMeshOrder) {
        AcMemArray<const CGeomAccFitBase*> aAcc;
        GetAccessories(nType, aAcc);
        for (int i = 0; i < aAcc.length(); ++i) {
            if (!aAcc[i]->m_bVisible) continue;
            // Each accessory builds its mesh in a fresh shell that is then merged, so what
            // CreateFullShell does to its output cannot touch the parts already gathered in out.
            CGeomShell full;
            aAcc[i]->CreateFullShell(full);
            out.CombineShells(full);
        }
    }
}

// The one source of damper texts for both CreateFullText and worldDraw, so a damper hidden by its
// flag loses its label in both places. Nothing is cleared here; the array must come in empty if
// only this fitting's texts are wanted.
void CGeomEntDuct::collectDamperTexts(AcObjArray<CGeomText>& aTexts) const
{
    for (int i = 0; i < m_aDamper.length(); ++i) {
        if (m_aDamper[i].m_bVisible) m_aDamper[i].CreateFullText(aTexts, this);
    }
}

void CGeomEntDuct::CreateFullText(CGeomNote& out) const
{
    AcObjArray<CGeomText> aTexts;
    collectDamperTexts(aTexts);
    // The note's list holds pointers while aTexts dies on return, so each text is copied to the
    // heap. This method keeps no pointer to the copies and does not delete them; they are left to
    // the note.
    for (int i = 0; i < aTexts.length(); ++i) out.m_aTexts.append(new CGeomText(aTexts[i]));
}

// A false from the base class stops everything: no connector, accessory, text or extra shell is
// drawn after it. Otherwise the result is true whatever the later parts did.
bool CGeomEntDuct::worldDraw(CGeomWorld* pWorld)
{
    if (!CGeomEntity::worldDraw(pWorld)) return false;
    m_connHold.worldDraw(pWorld);
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].worldDraw(pWorld);
    for (int i = 0; i < m_aMulti.length(); ++i) {
        const AcObjArray<CGeomConnDuct>& a = m_aMulti[i].m_aConn;
        for (int k = 0; k < a.length(); ++k) a[k].worldDraw(pWorld);
    }
    AcMemArray<const CGeomAccFitBase*> aAcc;
    GetAccessories(aAcc);
    for (int i = 0; i < aAcc.length(); ++i) {
        if (!aAcc[i]->m_bVisible) continue;
        CGeomShell full;
        aAcc[i]->CreateFullShell(full);
        full.worldDraw(pWorld);
    }
    AcObjArray<CGeomText> aTexts;
    collectDamperTexts(aTexts);
    for (int i = 0; i < aTexts.length(); ++i) aTexts[i].worldDraw(pWorld);
    m_shellInner.worldDraw(pWorld);
    m_shellGap.worldDraw(pWorld);
    return true;
}

void CGeomEntDuct::viewportDraw(CGeomWorld* pWorld)
{
    if (!pWorld) return;
    // The connectors are added to a copy of the body, so that one viewportDraw call handles body
    // and ends together and the stored body shell stays unchanged.
    CGeomShellDuct duct(*m_pShell);
    duct.addConnShell(m_connHold);
    for (int i = 0; i < m_aConn.length(); ++i) duct.addConnShell(m_aConn[i]);
    for (int i = 0; i < m_aMulti.length(); ++i) {
        const AcObjArray<CGeomConnDuct>& a = m_aMulti[i].m_aConn;
        for (int k = 0; k < a.length(); ++k) duct.addConnShell(a[k]);
    }
    duct.viewportDraw(pWorld);
    for (_OBJECTTYPE nType : kViewportOrder) {
        for (int i = 0; i < AccessorySize(nType); ++i) {
            const CGeomAccFitBase* pAcc = GetAccessory(nType, i);
            if (!pAcc->m_bVisible) continue;
            // A stiffener set shows its members' edges, not its own.
            if (nType == kObjectInternalStiffener) {
                // The index from GetAccessory is used again on m_aStifInt, which requires both to
                // list the sets in the same order; the same holds for m_aStifExt below. The
                // visible flag tested is that of the whole set, not of its members.
                const CGeomAccStifInt& set = m_aStifInt[i];
                for (int k = 0; k < set.m_aRod.length(); ++k) set.m_aRod[k].viewportDraw(pWorld);
            } else if (nType == kObjectExternalStiffener) {
                const CGeomAccStifExt& set = m_aStifExt[i];
                for (int k = 0; k < set.m_aStif.length(); ++k) set.m_aStif[k].viewportDraw(pWorld);
            } else {
                pAcc->viewportDraw(pWorld);
            }
        }
    }
}

// Every part stored in world position has to move by the same matrix, or it would be left behind
// when the fitting moves. A new member that holds geometry must be added here as well.
void CGeomEntDuct::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_shellInner.transformBy(m);
    m_shellGap.transformBy(m);
    m_connHold.transformBy(m);
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].transformBy(m);
    for (int i = 0; i < m_aMulti.length(); ++i) m_aMulti[i].transformBy(m);
    for (int i = 0; i < m_aTap.length(); ++i) m_aTap[i].transformBy(m);
    visitAccessories(*this, [&](_OBJECTTYPE, auto& a) {
        for (int i = 0; i < a.length(); ++i) a[i].transformBy(m);
    });
    for (int i = 0; i < m_aTagPoint.length(); ++i) m_aTagPoint[i].transformBy(m);
}

// Falls back on the height of the connector's end when the connector gives no value of the asked
// type. That z is in drawing units, hence the division by the length scale.
double CGeomEntDuct::GetElevation(_ELEVATIONTYPE nType) const
{
    const CGeomConnDuct* pConn = ConnectorHold();
    double v = 0.0;
    if (pConn->getElevation(nType, v)) return v;
    return pConn->getEnd().z / CGeomMeasure::ScaleLength();
}

// Shifts the whole fitting vertically by the scaled difference between the wanted and the present
// value. With a length scale of 12, a present elevation of 10 and a wanted one of 12.5, the move
// is 12 * 2.5 = 30 up. There is no fallback as in GetElevation: if the connector has no value of
// this type, nothing moves.
void CGeomEntDuct::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    double v = 0.0;
    if (!ConnectorHold()->getElevation(nType, v)) return;
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, CGeomMeasure::ScaleLength() * (fValue - v)));
    transformBy(m);
}

void CGeomEntDuct::getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                  AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nMode == kGeomOsnapEnd) getSnapEndPoints(nMode, ptPick, matView, aPoints);
}

// The mode, pick point and view matrix are ignored, so the candidates are the same wherever the
// cursor is. Points are appended after those already in the array: one for each connector that has
// data and one for each collar.
void CGeomEntDuct::getSnapEndPoints(_GEOMOSNAPMODE, const CGeomPoint3d&, const CGeomMatrix3d&,
                                    AcMemArray<CGeomPoint3d>& aPoints)
{
    for (int i = 0; i < ConnectorSize(); ++i) {
        const CGeomConnDuct* pConn = Connector(i);
        if (pConn->m_bHasData) aPoints.append(pConn->getEnd());
    }
    for (int i = 0; i < m_aCollar.length(); ++i) aPoints.append(m_aCollar[i].getSnapPoint());
}

// Returns 1 when the text was given its directions, and 0 when no placement was found. On a 0 the
// text is untouched, but rule may already have lost its directions and taken the text's origin, so
// a caller must not reuse it as if unchanged.
int CGeomEntDuct::moveText(const CGeomAccDamper* pDamper, CGeomText& text, CGeomPlace& rule) const
{
    if (!pDamper) return 0;
    const wchar_t* szName = pDamper->m_strName;
    CGeomAxis view(text.m_ptOrigin);
    view.InitViewAxis(static_cast<_TEXTVIEWDIRECTION>(rule.m_nView));
    rule.m_vXDir = CGeomVector3d::kZero;
    rule.m_vZDir = CGeomVector3d::kZero;
    rule.m_ptOrigin = text.m_ptOrigin;
    if (!rule.InitPlaceByVector(view, this, kObjectDamper, szName)) {
        // Without a placement vector, a rule that keeps its text leaves it where it stands and
        // only turns it to the view.
        if (!rule.m_bKeep) return 0;
        text.m_vXDir = view.m_vXDir;
        text.m_vZDir = view.m_vZDir;
        return 1;
    }
    CGeomPlacePos* pPos = rule.FindPosition(view);
    if (!pPos) return 0;
    pPos->m_ptBase = static_cast<const CGeomPoint3d&>(text.m_ptOrigin);
    if (!pPos->InitOffsetVectors(view, this, kObjectDamper, szName) ||
        !pPos->InitTextVector(view, this, kObjectDamper, szName))
        return 0;
    rule.m_vXDir = pPos->m_vecText.GetVector().normal(GeomConst::kFixedEps);
    rule.m_vZDir = view.m_vZDir;
    // The base point is moved in steps, each starting from the result of the one before: offset,
    // shift, then alignment by the text's size. The cell is measured from the text as it came in,
    // since its new directions are written only at the end.
    pPos->OffsetBasePoint();
    pPos->ShiftBasePoint(view.m_vZDir);
    CGeomCell cell(text);
    cell.InitTextSize();
    pPos->AlignBasePoint(view.m_vZDir, tagDOUBLE2{cell.m_fWidth, cell.m_fHeight});
    rule.m_ptOrigin = pPos->m_ptBase;
    text.m_ptOrigin = pPos->m_ptBase;
    text.m_vXDir = rule.m_vXDir;
    text.m_vZDir = rule.m_vZDir;
    return 1;
}

// Builds the move that brings the hold connector onto the given axis: its origin lands on the axis
// origin and its X on the axis Y in both cases. The pattern only decides which way the connector
// faces.
CGeomMatrix3d CGeomEntDuct::calculateDefaultMatrix(const CGeomAxis& axis)
{
    const CGeomConnDuct* pConn = ConnectorHold();
    const CGeomVector3d X = pConn->m_vXDir;
    const CGeomVector3d Z = pConn->m_vZDir;
    const CGeomVector3d ax = axis.m_vXDir;
    const CGeomVector3d ay = axis.vYDir();
    const CGeomVector3d az = axis.m_vZDir;
    if (isUprightPattern(m_Id))
        return CGeomMatrix3d::alignCoordSys(pConn->m_ptOrigin, X, Z.crossProduct(X), Z, axis.m_ptOrigin, ay,
                                            -ax, -az);
    return CGeomMatrix3d::alignCoordSys(pConn->m_ptOrigin, X, Z.crossProduct(X), Z, axis.m_ptOrigin, ay, -az,
                                        -ax);
}

// Returns width, height and length with the length scale divided out, all measured in the frame of
// the hold connector. The sizes come from where the body crosses the connector's two middle
// planes, so a bulge away from both planes does not widen them.
CGeomPoint3d CGeomEntDuct::getDuctExtend() const
{
    const double fScale = CGeomMeasure::ScaleLength();
    const CGeomConnDuct& h = m_connHold;
    const CGeomPlane P(h.m_ptOrigin, h.m_vZDir);
    const CGeomPlane PX(h.m_ptOrigin, h.m_vXDir);
    const CGeomPlane PY(h.m_ptOrigin, h.vYDir());

    // The least length: the distance from the hold plane to the first other connector, or to the
    // farthest body point when the fitting has no other connector.
    double a = 0.0;
    if (m_aConn.isEmpty()) {
        for (int i = 0; i < m_pShell->m_aPoints.length(); ++i)
            a = std::max(a, P.distanceTo(m_pShell->m_aPoints[i]));
    } else {
        a = P.distanceTo(m_aConn[0].m_ptOrigin);
    }

    // The ranges start at 0, so they always take in the hold connector's origin. Cut points lying
    // between 3 and 8 along X give a width of 8, not 5.
    double fMinX = 0.0, fMaxX = 0.0, fMinY = 0.0, fMaxY = 0.0, fFar = 0.0;
    AcMemArray<CGeomPoint3d> aCut;
    m_pShell->intersectWith(PY, aCut);
    for (int i = 0; i < aCut.length(); ++i) {
        const double d = PX.signedDistanceTo(aCut[i]);
        fMinX = std::min(fMinX, d);
        fMaxX = std::max(fMaxX, d);
        fFar = std::max(fFar, P.distanceTo(aCut[i]));
    }
    // Points left over from the first cut would lie in PY and measure 0 here, so they could not
    // widen the height.
    m_pShell->intersectWith(PX, aCut);
    for (int i = 0; i < aCut.length(); ++i) {
        const double d = PY.signedDistanceTo(aCut[i]);
        fMinY = std::min(fMinY, d);
        fMaxY = std::max(fMaxY, d);
        fFar = std::max(fFar, P.distanceTo(aCut[i]));
    }
    // The body may not come out smaller than the hold connector's outer size. With a scale of 2,
    // an outer width of 10 and a cut 24 wide, the larger of 20 and 24 is 24, which is returned as
    // 12.
    const double w = std::max(fScale * h.GetOutputX(1), fMaxX - fMinX);
    const double ht = std::max(fScale * h.GetOutputY(1), fMaxY - fMinY);
    const double l = std::max(a, fFar);
    return CGeomPoint3d(w / fScale, ht / fScale, l / fScale);
}

// True for exactly one other connector when each origin lies on the ray running backward from the
// other, so the two ends face apart on one line. Ends at (0,0,0) facing -Z and at (0,0,10) facing
// +Z give 1; moving the second to (5,0,10) gives 0. Shapes, sizes and roll are not compared.
int CGeomEntDuct::IsAxisSymmetrical() const
{
    if (m_aConn.length() != 1) return 0;
    const CGeomConnDuct& h = m_connHold;
    const CGeomConnDuct& c = m_aConn[0];
    const double& tol = CGeomFunc3d::g_fTolerance;
    return CGeomRay3d(h.m_ptOrigin, -h.m_vZDir).isOn(c.m_ptOrigin, tol) &&
                   CGeomRay3d(c.m_ptOrigin, -c.m_vZDir).isOn(h.m_ptOrigin, tol)
               ? 1
               : 0;
}

// Sides of the hold and the other connectors are gathered in one list before combining, so sides
// of different ends can be joined. The result is added to m_shellGap, which is not emptied here; a
// second call adds its pieces to those of the first.
void CGeomEntDuct::AddGapHalfObject(double fGap)
{
    AcObjArray<CGeomDrawSide> aSides;
    m_connHold.CreateGapHalfSides(fGap, aSides);
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].CreateGapHalfSides(fGap, aSides);
    AcObjArray<CGeomCombine> aCombines;
    CGeomCombine::MakeCombines(aSides, aCombines);
    for (int i = 0; i < aCombines.length(); ++i) m_shellGap.AppendToShell(aCombines[i], 1);
}
