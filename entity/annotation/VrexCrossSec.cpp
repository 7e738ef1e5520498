// CVrexCrossSec: construction, the record with its older versions, the clones of cut objects,
// grips, grip moves and object snaps. The drawing is in VrexCrossSecDraw.cpp.

#include "VrexCrossSec.h"

#include <memory>

#include "GeomListFiling.h"
#include "GeomShell.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGripData.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexCrossSec, L"VREX_CROSSSECTION")

namespace {

const wchar_t kMarker[] = L"CVrexCrossSec";
// Save writes this version, and Open hands exactly this one to OpenInternal. If it is raised,
// version 6 needs a road of its own, since openOld knows only the layouts of versions 0 to 5.
const char kVersion = 6;

// The indices of the type-15 grips.
enum
{
    // These values go into the grip data in subGetGripPoints and come back in subMoveGripPointsAt.
    // The general grips also use 0 and 1, so an index means something only together with its type.
    kGripTitle = 0,
    kGripLetterStart = 1,
    kGripLetterEnd = 2
};

// The cut objects of the oldest records: a count, then each object's reference alone.
int OpenReferences(CVrexFiler* pFiler, AcObjArray<CGeomAccCrossObj>& aCross)
{
    // Only m_id of each item is filled. An item whose read fails is dropped from the list, and the
    // failure ends the whole Open.
    return GeomOpenList<int>(pFiler, aCross, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                             [pFiler](CGeomAccCrossObj& item) { return pFiler->getAdesk(&item.m_id); });
}

// A font of version 0: its style name (no longer kept), face name and height.
int OpenOldFont(CVrexFiler* pFiler, CGeomFont& font)
{
    // The style name is read into a local only to reach the face name behind it.
    CString strStyle;
    return pFiler->get(&strStyle) && pFiler->get(&font.m_strFace) && pFiler->get(&font.m_fHeight);
}

}  // namespace

CVrexCrossSec::CVrexCrossSec() : m_bNewFormat(1) {}

// The CVrexEntityOf part is built by its default constructor; only what CVrexEntity's assignment
// carries and the format flag come from the other object.
CVrexCrossSec::CVrexCrossSec(const CVrexCrossSec& other) : CVrexEntityOf(), m_bNewFormat(other.m_bNewFormat)
{
    CVrexEntity::operator=(other);
}

CVrexCrossSec& CVrexCrossSec::operator=(const CVrexCrossSec& other)
{
    CVrexEntity::operator=(other);
    m_bNewFormat = other.m_bNewFormat;
    return *this;
}

CVrexCrossSec::~CVrexCrossSec() {}

// ------------------------------------------------------------------ record

int CVrexCrossSec::Save(CVrexFiler* pFiler) const
{
    const CGeomEntCross* pCross = getGeom();
    if (pFiler == nullptr || pCross == nullptr) return 0;
    // The three blocks must keep this order, because Open reads base record, marker with version,
    // and section in the same sequence. The first failure stops the writing.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pCross->SaveInternal(pFiler);
}

int CVrexCrossSec::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntCross* pCross = setGeom();
    if (pCross == nullptr) return 0;
    // Done before the version is checked, so a record with an unknown version is refused with the
    // old cut objects already gone.
    pCross->m_aCross.setPhysicalLength(0);
    if (cVersion < 0 || cVersion > kVersion) return 0;
    // A current record leaves the format as the object had it.
    if (cVersion == kVersion) return pCross->OpenInternal(pFiler);
    // Versions 2 to 5 give 1, versions 0 and 1 give 0. The flag is set before the fields are read
    // and keeps its new value even if openOld fails.
    m_bNewFormat = cVersion >= 2 ? 1 : 0;
    return openOld(pFiler, *pCross, cVersion);
}

// Reads versions 0 to 5 in one sequence, with the version deciding which fields are present. A
// field that a version lacks is not reset: without a filed depth or lineweight, the section keeps
// the value it had.
int CVrexCrossSec::openOld(CVrexFiler* pFiler, CGeomEntCross& cross, char cVersion)
{
    if (!pFiler->get(&cross.m_ptStart) || !pFiler->get(&cross.m_ptEnd) || !pFiler->get(&cross.m_vView))
        return 0;
    if (cVersion >= 3 && !pFiler->get(&cross.m_fDepth)) return 0;
    // Versions 0 and 1 file bare references; from version 2 on each cut object is a full record.
    // Both roads clear the list first.
    if (cVersion <= 1) {
        if (!OpenReferences(pFiler, cross.m_aCross)) return 0;
    } else if (!GeomOpenRecords<int>(pFiler, cross.m_aCross, GeomListStart::kClearFirst,
                                     GeomListFailed::kDropped)) {
        return 0;
    }
    // Version 0 files the notation font before the header font, whereas versions 4 and 5 below
    // file the header font first. Swapping either pair would exchange the two fonts without any
    // read failing.
    if (cVersion == 0 &&
        !(OpenOldFont(pFiler, cross.m_fontNotation) && OpenOldFont(pFiler, cross.m_fontHeader)))
        return 0;
    if (!pFiler->get(&cross.m_nHeaderAlignH) || !pFiler->get(&cross.m_nHeaderAlignV) ||
        !pFiler->get(&cross.m_nHeader) || !pFiler->get(&cross.m_nNotation) ||
        !pFiler->get(&cross.m_vNotationStart) || !pFiler->get(&cross.m_vNotationEnd) ||
        !pFiler->get(&cross.m_vHeader))
        return 0;
    if (cVersion >= 4) {
        if (!cross.m_fontHeader.Open(pFiler) || !cross.m_fontNotation.Open(pFiler) ||
            !pFiler->get(&cross.m_strLetter))
            return 0;
        // Version 5 is version 4 with the lineweight added at the end.
        return cVersion == 5 ? pFiler->get(&cross.m_nLineWeight) : 1;
    }
    // Before version 4 the fonts (after version 0) and the letter were variables.
    if (cVersion >= 1) {
        // Versions 1 to 3 take face and height of both fonts from the variables. Version 0 has
        // read its fonts from the record above, so only the letter is left for it to fetch.
        cross.m_fontNotation.m_strFace = GetPropString(L"FontNotation");
        cross.m_fontNotation.m_fHeight = GetPropDouble(L"FontNotationSize");
        cross.m_fontHeader.m_strFace = GetPropString(L"FontHeader");
        cross.m_fontHeader.m_fHeight = GetPropDouble(L"FontHeaderSize");
    }
    cross.m_strLetter = GetPropString(L"Letter");
    return 1;
}

// ------------------------------------------------------------------ clones of cut objects

AcDbEntity* CVrexCrossSec::createClone(const CGeomAccCrossObj& crossObj)
{
    return Guarded<AcDbEntity*>(nullptr, [&]() -> AcDbEntity* {
        AcDbObjectId id;
        // The cut object keeps its source as an old-style id, which has to be converted before the
        // host can open it.
        id.setFromOldId(crossObj.m_id.get());
        AcDbEntity* pSource = nullptr;
        if (id.isNull() || acdbOpenAcDbEntity(pSource, id, AcDb::kForRead) != Acad::eOk || pSource == nullptr)
            return nullptr;
        // The clone is held by the smart pointer until it is returned, so it is deleted if the
        // transform throws. The source is closed straight after cloning, as the clone no longer
        // needs it.
        std::unique_ptr<AcDbEntity> pClone(AcDbEntity::cast(pSource->clone()));
        pSource->close();
        if (!pClone) return nullptr;
        // The matrix is built from a default axis and the axis stored with the cut object, and it
        // is applied to the clone alone; the source entity stays where it is.
        const CGeomMatrix3d toCut = CGeomAxis().getAlignMatrix(crossObj.m_axis);
        pClone->transformBy(CVrexGeomMap::matrix(toCut));
        return pClone.release();
    });
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexCrossSec::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int,
                                                  const AcGeVector3d&, int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntCross* pCross = getGeom();
        if (pCross == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip room the entity simply shows no grips; this is not reported as an error.
        if (pRoom == nullptr) return Acad::eOk;
        const CGeomPoint3d& ptInsert = pCross->m_pShell->m_ptOrigin;
        // The view is as wide as the section line is long. For a line from (0,0,0) to (3,4,0) the
        // length is 5, so with the insertion point at (10,0,0) and an X direction of (1,0,0) the
        // second general grip stands at (15,0,0).
        const double fLength = (pCross->m_ptEnd - pCross->m_ptStart).length();
        // The title is stored as an offset from the insertion point, the letters as offsets from
        // the ends of the section line. Each grip point is therefore its anchor plus its offset,
        // and a grip move has to change the offset only.
        const struct
        {
            CGeomPoint3d pt;
            _GRIPDATATYPE nType;
            int nIndex;
        } aGrips[] = {
            {ptInsert, kGripGeneral, 0},
            {ptInsert + pCross->m_pShell->m_vXDir * fLength, kGripGeneral, 1},
            {ptInsert + pCross->m_vHeader, kGripCrossSec, kGripTitle},
            {pCross->m_ptStart + pCross->m_vNotationStart, kGripCrossSec, kGripLetterStart},
            {pCross->m_ptEnd + pCross->m_vNotationEnd, kGripCrossSec, kGripLetterEnd},
        };
        for (const auto& grip : aGrips) {
            // A grip that could not be allocated is left out, and the others are still offered.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(grip.pt, grip.nType, grip.nIndex))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexCrossSec::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                     const AcGeVector3d& offset, int)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        // The first entry alone decides what moves; further grips in the same call are not looked
        // at.
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(gripAppData[0]);
        AcGeMatrix3d translation;
        translation.setToTranslation(offset);
        // Without grip data there is no type or index to go by, so the whole entity moves, and
        // this happens before the geometry is asked for.
        if (pData == nullptr) return transformBy(translation);
        CGeomEntCross* pCross = setGeom();
        if (pCross == nullptr) return Acad::eNoGeometry;
        // Both general grips move the whole entity: dragging the end of the view's width does not
        // change the width.
        if (pData->GetType() != kGripCrossSec) {
            transformBy(translation);
            return Acad::eOk;
        }
        // The offset is added to the stored vector while the anchor stays. A title offset of
        // (0,2,0) dragged by (1,0,0) becomes (1,2,0). An unknown index changes nothing and still
        // answers eOk.
        const CGeomVector3d vOffset = CVrexGeomMap::vector(offset);
        switch (pData->GetIndex()) {
            case kGripTitle:
                pCross->m_vHeader += vOffset;
                break;
            case kGripLetterStart:
                pCross->m_vNotationStart += vOffset;
                break;
            case kGripLetterEnd:
                pCross->m_vNotationEnd += vOffset;
                break;
            default:
                break;
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ object snaps

Acad::ErrorStatus CVrexCrossSec::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntCross* pCross = getGeom();
        if (pCross == nullptr) return Acad::eNoGeometry;
        const CGeomMatrix3d toView = pCross->getCrossMatrix();
        // Points are collected here first because the same set goes to two places, the caller's
        // array and the preview snap cache. The marker ids go directly into the caller's array.
        AcGePoint3dArray aPoints;
        for (int i = 0; i < pCross->m_aCross.length(); ++i) {
            const AcObjArray<CGeomAccCrossShell>& aShell = pCross->m_aCross[i].m_aShell;
            for (int j = 0; j < aShell.length(); ++j) {
                // A copy is transformed, since the stored piece must keep its coordinates: drawing
                // puts the pieces through the cross matrix again.
                CGeomShell piece(aShell[j]);
                piece.transformBy(toView);
                CVrexGeomShell(&piece).getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                      viewXform, aPoints, geomIds);
            }
        }
        snapPoints.append(aPoints);
        // The cache is fed only while the snap type in force is that of a tag, and with this
        // entity's points alone, not with what the caller's array already held.
        if (CZoltEntityArx::GetJigSnapType() == kObjectTag)
            CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        return Acad::eOk;
    });
}
