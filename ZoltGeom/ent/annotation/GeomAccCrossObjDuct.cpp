// The cut of a duct fitting: its body, ends, connector accessories and couplings, extra meshes
// and accessories, one piece per part kind, and its damper labels.

#include "GeomAccCrossObj.h"

#include "GeomConst.h"
#include "GeomDuctPartKind.h"
#include "GeomEntDuct.h"
#include "GeomLayerSet.h"
#include "ZoltgeomArx.h"

#include <cstdint>

namespace {

// The record of the kind when it is there and shown, else null.
const CGeomLayerParam* shownRecord(const CGeomLayerSet* pLayers, _OBJECTTYPE nKind)
{
    const CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(pLayers, nKind);
    return pRecord && pRecord->m_bVisible ? pRecord : nullptr;
}

// Asks the outside application for the end joined to connector i of the fitting. Answers that end
// only when the answer names both the joined object and its end and the fitting's id is not
// greater than the joined object's, so that of two joined fittings one draws the couplings.
const CGeomConnDuct* askJoinedEnd(const CGeomObjId& idOwn, int i)
{
    CGeomObjId idJoined;
    CGeomObjId idSent(idOwn);
    const __int64 nSent = static_cast<__int64>(reinterpret_cast<intptr_t>(&idSent));
    tagARXREQUESTDATA data = {&idJoined, nSent, i};
    tagARXREQUEST request = {ARXREQ_CONNECTION, kObjectDuct, &data};
    if (!CZoltgeomArx::GetArx()->SendRequest(&request)) return nullptr;
    // A value left as it was sent points at the id, not at an end.
    if (!data.m_pObject || data.m_nValue == 0 || data.m_nValue == nSent) return nullptr;
    const CGeomObjId* pJoined = static_cast<const CGeomObjId*>(data.m_pObject);
    if (idOwn.get() > pJoined->get()) return nullptr;
    return reinterpret_cast<const CGeomConnDuct*>(static_cast<intptr_t>(data.m_nValue));
}

// Adds the own mesh of every shown accessory of a list.
template <class T>
void collectShown(const AcObjArray<T>& a, CGeomShell& mesh)
{
    for (int i = 0; i < a.length(); ++i) {
        if (a[i].m_bVisible) mesh.CombineShells(a[i]);
    }
}

}  // namespace

int CGeomAccCrossObj::ConstructDuct(const CGeomEntDuct* pDuct, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    if (!pDuct) return 0;
    m_nState = kStatePieces;
    m_aShell.setLogicalLength(0);
    m_aText.setLogicalLength(0);

    // A piece of each later kind is left out when the box leaves nothing of it.
    auto addPiece = [&](const CGeomShell& mesh, _OBJECTTYPE nKind, const CGeomLayerParam* pRecord,
                        bool bKeep) {
        CGeomAccCrossShell piece(mesh);
        piece.m_nType = nKind;
        if (pRecord) piece.m_layer = *pRecord;
        CutToBox(piece, axis, w, h, d);
        if (bKeep || !piece.isEmpty()) m_aShell.append(piece);
    };
    const int nConn = pDuct->ConnectorSize();

    // 1. The body: the first piece, kept even when empty.
    addPiece(*pDuct->m_pShell, pDuct->getType(), CGeomLayerSet::GetRecord(pLayers, pDuct->getType()), true);

    // 2. The ends that are drawn.
    if (const CGeomLayerParam* pRecord = shownRecord(pLayers, kDuctPartConnector)) {
        CGeomShell mesh;
        for (int i = 0; i < nConn; ++i) {
            if (pDuct->Connector(i)->m_bDraw) mesh.CombineShells(*pDuct->Connector(i));
        }
        addPiece(mesh, kDuctPartConnector, pRecord, false);
    }

    // 3. Connector accessories, the couplings of joined ends, then the drawn ends again.
    if (const CGeomLayerParam* pRecord = shownRecord(pLayers, kDuctPartConnAccessory)) {
        CGeomShell mesh;
        const CGeomObjId& idOwn = *pDuct->m_pId;
        for (int i = 0; i < nConn; ++i) {
            const CGeomConnDuct& conn = *pDuct->Connector(i);
            if (!conn.m_bHasData) continue;
            for (int k = 0; k < 2; ++k) {
                for (int a = 0; a < conn.m_aAcc[k].length(); ++a) mesh.CombineShells(conn.m_aAcc[k][a]);
            }
            if (idOwn.isNull() || (conn.m_aLink[0].isEmpty() && conn.m_aLink[1].isEmpty())) continue;
            const CGeomConnDuct* pJoined = askJoinedEnd(idOwn, i);
            if (!pJoined) continue;
            for (int k = 0; k < 2; ++k) {
                const AcObjArray<CGeomConnAcc>& aLinks = conn.m_aLink[k];
                for (int a = 0; a < aLinks.length(); ++a) {
                    if (aLinks[a].m_strMateName.CompareNoCase(pJoined->m_strName[k]) == 0)
                        mesh.CombineShells(aLinks[a]);
                }
            }
        }
        for (int i = 0; i < nConn; ++i) {
            if (pDuct->Connector(i)->m_bDraw) mesh.CombineShells(*pDuct->Connector(i));
        }
        addPiece(mesh, kDuctPartConnector, pRecord, false);
    }

    // 4, 5. The extra meshes.
    const CGeomLayerParam* pInner = shownRecord(pLayers, kDuctPartInner);
    if (pInner && !pDuct->m_shellInner.isEmpty())
        addPiece(pDuct->m_shellInner, kDuctPartInner, pInner, false);
    const CGeomLayerParam* pGap = shownRecord(pLayers, kDuctPartGap);
    if (pGap && !pDuct->m_shellGap.isEmpty()) addPiece(pDuct->m_shellGap, kDuctPartGap, pGap, false);

    // A piece of one accessory kind, when the list has any and the kind is shown.
    auto addKind = [&](_OBJECTTYPE nKind, int nCount, auto collect) {
        const CGeomLayerParam* pRecord = nCount > 0 ? shownRecord(pLayers, nKind) : nullptr;
        if (!pRecord) return;
        CGeomShell mesh;
        collect(mesh);
        addPiece(mesh, nKind, pRecord, false);
    };

    // 6. Collars, then tie rods.
    addKind(kObjectCollar, pDuct->m_aCollar.length(),
            [&](CGeomShell& m) { collectShown(pDuct->m_aCollar, m); });
    addKind(kObjectRod, pDuct->m_aRod.length(), [&](CGeomShell& m) { collectShown(pDuct->m_aRod, m); });

    // 7. Stiffener sets by their members; the sets' own meshes are not cut.
    addKind(kObjectExternalStiffener, pDuct->m_aStifExt.length(), [&](CGeomShell& m) {
        for (int i = 0; i < pDuct->m_aStifExt.length(); ++i) {
            const CGeomAccStifExt& set = pDuct->m_aStifExt[i];
            if (!set.m_bVisible) continue;
            for (int k = 0; k < set.m_aStif.length(); ++k) m.CombineShells(set.m_aStif[k]);
        }
    });
    addKind(kObjectInternalStiffener, pDuct->m_aStifInt.length(), [&](CGeomShell& m) {
        for (int i = 0; i < pDuct->m_aStifInt.length(); ++i) {
            const CGeomAccStifInt& set = pDuct->m_aStifInt[i];
            if (!set.m_bVisible) continue;
            for (int k = 0; k < set.m_aRod.length(); ++k) m.CombineShells(set.m_aRod[k]);
        }
    });

    // 8. Dampers with their parts, then their labels.
    const CGeomLayerParam* pDamper =
        pDuct->m_aDamper.isEmpty() ? nullptr : shownRecord(pLayers, kObjectDamper);
    if (pDamper) {
        CGeomShell mesh;
        for (int i = 0; i < pDuct->m_aDamper.length(); ++i) {
            if (pDuct->m_aDamper[i].m_bVisible) pDuct->m_aDamper[i].CreateFullShell(mesh);
        }
        addPiece(mesh, kObjectDamper, pDamper, false);
        AcObjArray<CGeomText> aLabels;
        for (int i = 0; i < pDuct->m_aDamper.length(); ++i) {
            if (pDuct->m_aDamper[i].m_bVisible) pDuct->m_aDamper[i].CreateFullText(aLabels, pDuct);
        }
        for (int i = 0; i < aLabels.length(); ++i) {
            CGeomAccCrossText label(aLabels[i]);
            label.m_nType = static_cast<_OBJECTTYPE>(pDamper->m_nType);
            label.m_nColor = pDamper->m_nColor;
            // A label outside the box keeps its place with an empty string.
            label.makeCrossSection(axis, w, h, d);
            m_aText.append(label);
        }
    }

    // 9. Radius vanes, then round vanes.
    addKind(kObjectRadiusVane, pDuct->m_aVaneRad.length(),
            [&](CGeomShell& m) { collectShown(pDuct->m_aVaneRad, m); });
    addKind(kObjectRoundVane, pDuct->m_aVaneRound.length(),
            [&](CGeomShell& m) { collectShown(pDuct->m_aVaneRound, m); });

    // 10. Turning vanes that stand along the view of the section; one lying across it would
    // show as a sliver. Their visible flags are not asked.
    addKind(kObjectTurningVane, pDuct->m_aVaneTurn.length(), [&](CGeomShell& m) {
        for (int i = 0; i < pDuct->m_aVaneTurn.length(); ++i) {
            const CGeomAccVaneTurn& vane = pDuct->m_aVaneTurn[i];
            const double fAngle = vane.vYDir().angleTo(axis.m_vZDir);
            if (GeomConst::nearZero(fAngle) || GeomConst::nearZero(fAngle - GeomConst::kPi))
                m.CombineShells(vane);
        }
    });
    return 1;
}
