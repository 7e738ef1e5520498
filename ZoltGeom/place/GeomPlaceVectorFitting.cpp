// CGeomPlaceVector: resolving a kind against an object and the view: the choice by object type,
// fittings and their dampers, block references, any entity, and the view's own directions. It
// asks the entity classes, so it stands above them; members and pipes are in the files beside.

#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomEntBar.h"
#include "GeomEntBlock.h"
#include "GeomEntColumn.h"
#include "GeomEntDuct.h"
#include "GeomEntFlex.h"
#include "GeomEntPipe.h"
#include "GeomEntSteel.h"
#include "GeomMeasure.h"
#include "GeomPlaceVector.h"
#include "GeomPlane.h"

#include <cmath>

namespace {

// One tolerance serves unit, isZero and orient, so they agree on which directions count as having
// no length or as square.
const double kTol = GeomConst::kFixedEps;

CGeomVector3d unit(const CGeomVector3d& v)
{
    return v.normal(kTol);
}

bool isZero(const CGeomVector3d& v)
{
    return v.isZeroLength(kTol);
}

// v turned towards +vFirst, or towards +vSecond when it is square to vFirst. A section line
// turns round also when the test is exactly 0; a layout or flow direction keeps its way then.
CGeomVector3d orient(const CGeomVector3d& v, const CGeomVector3d& vFirst, const CGeomVector3d& vSecond,
                     bool bKeepSquare)
{
    // A view X square to v leaves the sign to the second direction. With v = (0,-1,0), vFirst =
    // (1,0,0) and vSecond = (0,1,0) the first product is 0 and the second -1, so (0,1,0) comes
    // back.
    double s = v.dotProduct(vFirst);
    if (std::fabs(s) < kTol) s = v.dotProduct(vSecond);
    if (s == 0.0) return bKeepSquare ? v : -v;
    return s > 0.0 ? v : -v;
}

}  // namespace

// The member and pipe types are cast before the call because their own null branch answers the
// view kinds alone, and the object's X, Y and Z would be lost. Ducts, dampers and block references
// pass the cast on as it is, so there a failed cast leaves just the view kinds.
CGeomVector3d CGeomPlaceVector::GetVector(const CGeomAxis& view, _PLACEVECTOR nKind,
                                          const CGeomEntity* pObject, _OBJECTTYPE nType,
                                          const wchar_t* szName)
{
    switch (nType) {
        case kObjectDuct:
            return GetVectorFitting(view, nKind, CGeomEntDuct::cast(pObject));
        case kObjectDamper:
            return GetVectorDamper(view, nKind, CGeomEntDuct::cast(pObject), szName);
        // An object of another class under these types still answers its frame and the view.
        case kObjectColumn:
            return CGeomEntColumn::cast(pObject) ? GetVectorColumn(view, nKind, CGeomEntColumn::cast(pObject))
                                                 : GetVectorEntity(view, nKind, pObject);
        case kObjectSteel:
            return CGeomEntSteel::cast(pObject) ? GetVectorSteel(view, nKind, CGeomEntSteel::cast(pObject))
                                                : GetVectorEntity(view, nKind, pObject);
        case kObjectBarJoist:
            return CGeomEntBar::cast(pObject) ? GetVectorBar(view, nKind, CGeomEntBar::cast(pObject))
                                              : GetVectorEntity(view, nKind, pObject);
        case kObjectPipe:
            return CGeomEntPipe::cast(pObject) ? GetVectorPipe(view, nKind, CGeomEntPipe::cast(pObject))
                                               : GetVectorEntity(view, nKind, pObject);
        case kObjectFlexDuct:
            return CGeomEntFlex::cast(pObject) ? GetVectorFlex(view, nKind, CGeomEntFlex::cast(pObject))
                                               : GetVectorEntity(view, nKind, pObject);
        case kObjectBlockRef:
            return GetVectorBlockRef(view, nKind, CGeomEntBlock::cast(pObject));
        default:
            return GetVectorEntity(view, nKind, pObject);
    }
}

// Kinds 10 to 33 are four connectors with six variants each: 23 - 10 = 13 gives connector 13 / 6 =
// 2 and variant 13 % 6 = 1. Kinds 60 to 71 are connectors 1 to 3 with four variants: 65 gives
// connector 2, variant 1. Kinds 43 to 48 become text positions 5 to 10. What matches no range
// falls to the entity and then to the view.
CGeomVector3d CGeomPlaceVector::GetVectorFitting(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                 const CGeomEntDuct* pDuct)
{
    if (!pDuct) return GetVectorView(view, nKind);
    const int k = nKind;
    if (k >= 10 && k <= 33) return GetVectorFitConn(view, (k - 10) % 6, pDuct, (k - 10) / 6);
    int nConn = 0, nVariant = 0;
    if (DecodeLayout(k, nConn, nVariant)) return GetVectorFitLayout(view, nVariant, pDuct, nConn);
    if (k >= 43 && k <= 48) return GetVectorFitPoint(view, pDuct, static_cast<_TEXTPOSITION>(k - 38));
    if (k >= 60 && k <= 71) return GetVectorFitFlow(view, (k - 60) % 4, pDuct, 1 + (k - 60) / 4);
    return GetVectorEntity(view, nKind, pDuct);
}

// Just kinds 51 to 56 belong to the damper, and the others are read as kinds of the fitting that
// carries it. A damper that is not found gives an empty direction and does not fall back to the
// view.
CGeomVector3d CGeomPlaceVector::GetVectorDamper(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                const CGeomEntDuct* pDuct, const wchar_t* szName)
{
    const int k = nKind;
    if (k < 51 || k > 56) return GetVectorFitting(view, nKind, pDuct);
    const CGeomAccFitBase* pAcc = pDuct ? pDuct->GetAccessory(kObjectDamper, szName) : nullptr;
    if (!pAcc) return CGeomVector3d();
    if (k == 51) return pAcc->m_vXDir;
    if (k == 52) return pAcc->vYDir();
    if (k == 53) return pAcc->m_vZDir;
    // The section line only where the damper's plane actually cuts the fitting.
    AcMemArray<CGeomPoint3d> aCut;
    if (!pDuct->m_pShell->intersectWith(CGeomPlane(pAcc->m_ptOrigin, pAcc->m_vZDir), aCut))
        return CGeomVector3d();
    // Kinds 54 to 56 become 3 to 5, the variant numbers SectionLine knows.
    return SectionLine(view, pAcc->m_vZDir, k - 51);
}

CGeomVector3d CGeomPlaceVector::GetVectorBlockRef(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                  const CGeomEntBlock* pBlock)
{
    return GetVectorEntity(view, nKind, pBlock);
}

// The object's own axes are tried first. A null object or another kind passes to the view, which
// makes this the common last step of the typed methods.
CGeomVector3d CGeomPlaceVector::GetVectorEntity(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                const CGeomEntity* pObject)
{
    if (pObject) {
        const CGeomShell& shell = *pObject->m_pShell;
        if (nKind == kPlaceVectorObjectX) return shell.m_vXDir;
        if (nKind == kPlaceVectorObjectY) return shell.vYDir();
        if (nKind == kPlaceVectorObjectZ) return shell.m_vZDir;
    }
    return GetVectorView(view, nKind);
}

// World and view axes need no object. A kind that nobody up the chain has recognised ends here
// with a default vector.
CGeomVector3d CGeomPlaceVector::GetVectorView(const CGeomAxis& view, _PLACEVECTOR nKind)
{
    switch (nKind) {
        case kPlaceVectorWorldX:
            return CGeomVector3d::kXAxis;
        case kPlaceVectorWorldY:
            return CGeomVector3d::kYAxis;
        case kPlaceVectorWorldZ:
            return CGeomVector3d::kZAxis;
        case kPlaceVectorViewX:
            return view.m_vXDir;
        case kPlaceVectorViewY:
            return view.vYDir();
        case kPlaceVectorViewZ:
            return view.m_vZDir;
        default:
            return CGeomVector3d();
    }
}

// Variants 0 to 2 are the connector's own axes as they stand, and 3 to 5 the line of its section
// in the view. The section is not tested for cutting the fitting, unlike a damper's.
CGeomVector3d CGeomPlaceVector::GetVectorFitConn(const CGeomAxis& view, int nVariant,
                                                 const CGeomEntDuct* pDuct, int nConn)
{
    const CGeomConnDuct* pConn = pDuct ? pDuct->Connector(nConn) : nullptr;
    if (!pConn) return CGeomVector3d();
    switch (nVariant) {
        case 0:
            return pConn->m_vXDir;
        case 1:
            return pConn->vYDir();
        case 2:
            return pConn->m_vZDir;
        case 3:
        case 4:
        case 5:
            // The first end of a fitting faces into it: its section normal is the other way round.
            return SectionLine(view, pConn->m_bStartEnd ? -pConn->m_vZDir : pConn->m_vZDir, nVariant);
        default:
            return CGeomVector3d();
    }
}

CGeomVector3d CGeomPlaceVector::GetVectorFitLayout(const CGeomAxis& view, int nVariant,
                                                   const CGeomEntDuct* pDuct, int nConn)
{
    if (!pDuct) return CGeomVector3d();
    const CGeomConnDuct* p0 = pDuct->Connector(0);
    // Where the two connectors share an origin there is no line between them, and the reversed Z
    // of connector 0 takes its place.
    CGeomVector3d a = unit(pDuct->Connector(nConn)->m_ptOrigin - p0->m_ptOrigin);
    if (isZero(a)) a = -p0->m_vZDir;
    return DirectionVariant(view, a, nVariant);
}

CGeomVector3d CGeomPlaceVector::GetVectorFitFlow(const CGeomAxis& view, int nVariant,
                                                 const CGeomEntDuct* pDuct, int nConn)
{
    if (!pDuct) return CGeomVector3d();
    const CGeomConnDuct* p0 = pDuct->Connector(0);
    // The Z of connector 0 counts backwards, so the difference is the mean direction of travel. An
    // elbow with Z (-1,0,0) at connector 0 and (0,1,0) at the other gives (0.5,0.5,0), the
    // diagonal of the bend. Equal Z directions cancel out, and the reversed Z of connector 0 is
    // used.
    CGeomVector3d a = unit((pDuct->Connector(nConn)->m_vZDir - p0->m_vZDir) / 2.0);
    if (isZero(a)) a = -p0->m_vZDir;
    return DirectionVariant(view, a, nVariant);
}

// The direction comes from the tag point alone, so the view has no part in it.
CGeomVector3d CGeomPlaceVector::GetVectorFitPoint(const CGeomAxis&, const CGeomEntDuct* pDuct,
                                                  _TEXTPOSITION nPosition)
{
    const CGeomPoint* pPoint = pDuct ? pDuct->FindTagPoint(nPosition) : nullptr;
    return pPoint ? unit(pPoint->m_vDirection) : CGeomVector3d();
}

// Variant 1 has its numbers apart, at 57 to 59, so the kind is looked up and not computed: 58
// gives connector 2, variant 1. Without a match both outputs keep the caller's values. Pipes and
// flexible ducts decode their layout kinds here too.
bool CGeomPlaceVector::DecodeLayout(int nKind, int& nConn, int& nVariant)
{
    // The layout kinds of connectors 1 to 3 by variant 0 to 3.
    static const int kLayoutKinds[3][4] = {{34, 57, 35, 36}, {37, 58, 38, 39}, {40, 59, 41, 42}};
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < 4; ++v) {
            if (kLayoutKinds[c][v] != nKind) continue;
            nConn = c + 1;
            nVariant = v;
            return true;
        }
    }
    return false;
}

CGeomVector3d CGeomPlaceVector::SectionLine(const CGeomAxis& view, const CGeomVector3d& vNormal, int nVariant)
{
    const CGeomVector3d vZ = view.m_vZDir;
    // The cross product lies in both the section plane and the view plane, so it is the line in
    // which the section is seen. A section parallel to the view has no such line, and view X is
    // returned for it whatever the variant.
    const CGeomVector3d d = unit(vNormal.crossProduct(vZ));
    if (isZero(d)) return view.m_vXDir;
    switch (nVariant) {
        case 3:
            // The sign ties the line to the side the normal points to. For normal (1,0,0) and view
            // Z (0,0,1), d is (0,-1,0) and d x normal is (0,0,1), so d stays. Callers must
            // therefore pass the normal the right way round.
            return d.crossProduct(vNormal).dotProduct(vZ) > 0.0 ? d : -d;
        case 4:
            return orient(d, view.m_vXDir, view.vYDir(), false);
        case 5:
            return orient(d, view.vYDir(), view.m_vXDir, false);
        default:
            return CGeomVector3d();
    }
}

// Variant 0 keeps the direction in space. Variant 1 is square to it within the view plane: base
// (1,0,0) under view Z (0,0,1) gives (0,-1,0). Variants 2 and 3 lay it into the view plane and
// turn it towards view X or view Y.
CGeomVector3d CGeomPlaceVector::DirectionVariant(const CGeomAxis& view, const CGeomVector3d& vBase,
                                                 int nVariant)
{
    const CGeomVector3d vZ = view.m_vZDir;
    switch (nVariant) {
        case 0:
            return vBase;
        case 1:
            return unit(vBase.crossProduct(vZ));
        case 2:
        case 3: {
            // The part along view Z is dropped: (0.6,0,0.8) seen along (0,0,1) leaves (0.6,0,0),
            // which is stretched to (1,0,0). A direction pointing straight at the viewer leaves
            // nothing, and the result is empty.
            const CGeomVector3d p = vBase.orthoProject(unit(vZ));
            if (isZero(p)) return CGeomVector3d();
            const CGeomVector3d u = unit(p);
            return nVariant == 2 ? orient(u, view.m_vXDir, view.vYDir(), true)
                                 : orient(u, view.vYDir(), view.m_vXDir, true);
        }
        default:
            return CGeomVector3d();
    }
}
