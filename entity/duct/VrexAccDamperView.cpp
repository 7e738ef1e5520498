// CVrexAccDamperView: old damper, collar, parts-block and handle records.

#include "VrexAccDamperView.h"

#include <cmath>
#include <vector>

#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomOldTextPlace.h"
#include "GeomPlace.h"
#include "GeomPlaceUtil.h"
#include "GeomPoint2d.h"
#include "VrexFiler.h"

namespace {

using GeomPlaceUtil::getByte;

// Reads dampers, collars and handles filed in successive layouts and fills the current objects in
// place. Each reader takes a version byte, follows the field order of that version through chained
// && reads, so the first failure stops the rest, and then converts values whose meaning has
// changed. Control passes down from the damper to its parts block, to the handles and to the label
// placements of a text handle. A collar of version 10 or 11 ends with a whole damper record, read
// by the same damper reader. Damper versions 0 to 4 also get their section measured and their part
// shells rebuilt.
const char kDamperLast = 7;
const char kCollarLast = 11;
const char kViewLast = 1;
const char kHandleLast = 2;
// An index into kOldTypes. In a version 0 record, an angle value of 1 stays 1 for this type and
// becomes 90 for the others.
const int kOldTypeAngleInDegrees = 3;
const double kQuarterTurn = 90.0;

// What an old damper type code stood for.
struct OldDamperType
{
    // Combined by OR with the flags already set, so it only adds bits.
    int nKindBits;
    int nHandle;       // the side-1 handle type; -1 leaves the handle as it is
    double fDiameter;  // its "Diameter"
    double fLength;    // its "Length"; 0 adds none
    // Applied only when nHandle is not -1, together with the extension length.
    int nRodAddStyle;  // the side-1 extension style
};

// The row number is the filed type code, so rows must not be moved or removed. The kind bits can
// combine: 768 is 512 + 256 and 1536 is 1024 + 512.
const OldDamperType kOldTypes[] = {
    {256, -1, 0.0, 0.0, 0},                       // 0
    {256, kDamperHandleHemisphere, 5.0, 0.0, 1},  // 1
    {1024, kDamperHandleCylinder, 2.5, 5.0, 2},   // 2
    {768, -1, 0.0, 0.0, 0},                       // 3
    {512, -1, 0.0, 0.0, 0},                       // 4
    {1536, kDamperHandleSphere, 5.0, 0.0, 1},     // 5
    {768, kDamperHandleHemisphere, 5.0, 0.0, 1},  // 6
};
// Taken from the table, so the range test on a type code follows its size.
const int kOldTypeCount = static_cast<int>(sizeof(kOldTypes) / sizeof(kOldTypes[0]));
const double kOldRodDiameter = 0.1;
const int kOldRodStyle = 2;
const double kOldRodAddLength = 5.0;

// A field of the record that is read and not kept.
template <class T>
int skip(IGeomFiler* pFiler)
{
    // The fields have no tags and follow each other by position, so T must be the type that was
    // filed or the reads after it start at the wrong place.
    T value{};
    return pFiler->get(&value);
}

// The GUID old records filed after their name; the encoding is the filer's GUID.
int skipGuid(IGeomFiler* pFiler)
{
    return skip<_GUID>(pFiler);
}

// A counted list of points and a frame that damper versions 3 and 4 filed and nothing reads any
// more. The points go one by one through a scratch point: the count sizes nothing, and a negative
// count reads none.
int skipPointsAndAxis(IGeomFiler* pFiler)
{
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint3d pt;
        if (!pFiler->get(&pt)) return 0;
    }
    // The frame is read even when the list was empty, because it follows the points in either
    // case.
    CGeomAxis axis;
    return axis.Open(pFiler);
}

}  // namespace

CVrexAccDamperView::CVrexAccDamperView() {}

CVrexAccDamperView::~CVrexAccDamperView() {}

// ------------------------------------------------------------------ damper

void CVrexAccDamperView::MeasureSection(CGeomAccDamper* pDamper)
{
    // The section comes from the diagonal of the bounding box, expressed in the damper's own axes:
    // x gives the width and y the height.
    CGeomPoint3d ptMin, ptMax;
    pDamper->MinMaxBox(ptMin, ptMax);
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d vZ = pDamper->m_vZDir.normal(tol);
    CGeomVector3d vDiagonal = (ptMax - ptMin).orthoProject(vZ);
    // Maps the damper's origin and axes onto the world origin and axes, so that after the
    // transform x and y run along the damper's own X and Y.
    const CGeomMatrix3d toLocal = CGeomMatrix3d::alignCoordSys(
        pDamper->m_ptOrigin, pDamper->m_vXDir, pDamper->vYDir(), pDamper->m_vZDir, CGeomPoint3d::kOrigin,
        CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    vDiagonal.transformBy(toLocal);
    const double fScale = CGeomMeasure::ScaleLength();
    // The diagonal can come out negative when a damper axis points against a world axis, so the
    // sign is dropped. A local x of -500 at a length scale of 10 gives a width of 50.
    pDamper->m_dWidth = std::fabs(vDiagonal.x) / fScale;
    pDamper->m_dHeight = std::fabs(vDiagonal.y) / fScale;
}

// The order of reads in each case is the order of the fields in the file. Conversions wait until
// the whole record has been read.
int CVrexAccDamperView::Open(CGeomAccDamper* pDamper, CVrexFiler* pFiler)
{
    if (pDamper == nullptr || pFiler == nullptr) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kDamperLast) return 0;
    // A refused version returns before this line and leaves the flags alone. A record that fails
    // later has already lost its old ones.
    pDamper->m_nFlags = 0;
    // Filled by versions 0 to 4 only, the same ones that reach PatchOldDamperTypes below.
    int nOldType = 0;

    int bOk = 0;
    switch (cVersion) {
        case 0:
            bOk = pFiler->get(&pDamper->m_strName) && getByte(pFiler, nOldType) && skipGuid(pFiler) &&
                  skip<double>(pFiler) && pFiler->get(&pDamper->m_dValue5) &&
                  pFiler->get(&pDamper->m_dValue6) && pFiler->get(&pDamper->m_nValue7) &&
                  pFiler->get(&pDamper->m_dRodDiameter) && pDamper->CGeomShell::Open(pFiler);
            break;
        case 1:
            // Here the GUID comes before the type byte, and the extra double of version 0 is gone.
            bOk = pFiler->get(&pDamper->m_strName) && skipGuid(pFiler) && getByte(pFiler, nOldType) &&
                  pFiler->get(&pDamper->m_dValue5) && pFiler->get(&pDamper->m_dValue6) &&
                  pFiler->get(&pDamper->m_nValue7) && pFiler->get(&pDamper->m_dRodDiameter) &&
                  pDamper->CGeomShell::Open(pFiler);
            break;
        case 2:
        case 3:
            // The kind flags and the extension length are filed from here on. Version 3 is version
            // 2 with the point list and frame at the end.
            bOk = pFiler->get(&pDamper->m_strName) && skipGuid(pFiler) &&
                  getByte(pFiler, pDamper->m_nFlags) && getByte(pFiler, nOldType) &&
                  pFiler->get(&pDamper->m_dValue5) && pFiler->get(&pDamper->m_dValue6) &&
                  pFiler->get(&pDamper->m_nValue7) && pFiler->get(&pDamper->m_dRodDiameter) &&
                  pFiler->get(&pDamper->m_dRodAddLength) && pDamper->CGeomShell::Open(pFiler) &&
                  (cVersion == 2 || skipPointsAndAxis(pFiler));
            break;
        case 4:
            // The base part must be read first: whether a GUID follows depends on the key it has
            // just filled. Values 5 and 6 are also filed in the opposite order from here on.
            bOk = pDamper->CGeomAccFitBase::Open(pFiler) &&
                  (!pDamper->m_strKey.IsEmpty() || skipGuid(pFiler)) && getByte(pFiler, pDamper->m_nFlags) &&
                  getByte(pFiler, nOldType) && pFiler->get(&pDamper->m_nValue7) &&
                  pFiler->get(&pDamper->m_dRodDiameter) && pFiler->get(&pDamper->m_dRodAddLength) &&
                  pFiler->get(&pDamper->m_dValue6) && pFiler->get(&pDamper->m_dValue5) &&
                  skipPointsAndAxis(pFiler);
            break;
        case 5:
        case 6: {
            // The section is stored from version 5 on and needs no measuring. Version 5 alone
            // files the frame style as a byte just before the parts block.
            bOk = pDamper->CGeomAccFitBase::Open(pFiler) && getByte(pFiler, pDamper->m_nFlags) &&
                  pFiler->get(&pDamper->m_nValue7) && pFiler->get(&pDamper->m_dRodDiameter) &&
                  pFiler->get(&pDamper->m_dRodAddLength) && pFiler->get(&pDamper->m_dWidth) &&
                  pFiler->get(&pDamper->m_dHeight) && pFiler->get(&pDamper->m_dValue6) &&
                  pFiler->get(&pDamper->m_dValue5) &&
                  (cVersion == 6 || getByte(pFiler, pDamper->m_pFrame->m_nStyle)) &&
                  OpenView(pDamper, pFiler);
            break;
        }
        default:  // 7
            // The shaft diameter, the extension length and value 7 are no longer filed at this
            // level, and the text is new.
            bOk = pDamper->CGeomAccFitBase::Open(pFiler) && getByte(pFiler, pDamper->m_nFlags) &&
                  pFiler->get(&pDamper->m_dWidth) && pFiler->get(&pDamper->m_dHeight) &&
                  pFiler->get(&pDamper->m_dValue6) && pFiler->get(&pDamper->m_dValue5) &&
                  pFiler->get(&pDamper->m_strText) && OpenView(pDamper, pFiler);
            break;
    }
    if (!bOk) return 0;

    // Section, flags and angle are settled before the patch, because the shells built there take
    // the damper as their input. For example, version 0 with type 1 and angle 1 ends with an angle
    // of 90, flags 1 + 256 = 257 and a hemisphere handle of diameter 5 on side 1.
    if (cVersion <= 4) {
        // No stored section: the damper is as wide and high as its mesh in its own frame.
        MeasureSection(pDamper);
        // The first two records filed no kind.
        if (cVersion <= 1) pDamper->m_nFlags = 1;
        // The first record filed the angle in quarter turns, except for one type.
        if (cVersion == 0 && nOldType != kOldTypeAngleInDegrees) pDamper->m_dValue6 *= kQuarterTurn;
        PatchOldDamperTypes(pDamper, nOldType);
    }
    return 1;
}

int CVrexAccDamperView::PatchOldDamperTypes(CGeomAccDamper* pDamper, int nType)
{
    if (pDamper == nullptr) return 0;
    // A code outside the table adds no kind bits and no handle, but the damper still gets the
    // common shaft and new shells.
    if (nType >= 0 && nType < kOldTypeCount) {
        const OldDamperType& type = kOldTypes[nType];
        pDamper->m_nFlags |= type.nKindBits;
        if (type.nHandle >= 0) {
            CGeomAccDamperHandle& handle = pDamper->m_pHandles[1];
            handle.setType(static_cast<_DAMPERHANDLE>(type.nHandle));
            handle.m_vars.AddVariable(CGeomVariable(L"Diameter", type.fDiameter));
            // Type 2 gets a Diameter of 2.5 and a Length of 5, while types 1, 5 and 6 get only a
            // Diameter.
            if (type.fLength != 0.0) handle.m_vars.AddVariable(CGeomVariable(L"Length", type.fLength));
            pDamper->m_pRodAdds[1].m_nStyle = type.nRodAddStyle;
            pDamper->m_dRodAddLength = kOldRodAddLength;
        }
    }
    // Every old damper had the same shaft.
    pDamper->m_dRodDiameter = kOldRodDiameter;
    pDamper->m_pRod->m_nStyle = kOldRodStyle;

    // Built last, when handle type, variables, styles and lengths have their final values. A later
    // change to any of these would not show in shells already built.
    pDamper->m_pHandles[0].CreateShell(pDamper, 0);
    pDamper->m_pHandles[1].CreateShell(pDamper, 1);
    pDamper->m_pRod->CreateShell(pDamper);
    pDamper->m_pRodAdds[0].CreateShell(pDamper, 0);
    pDamper->m_pRodAdds[1].CreateShell(pDamper, 1);
    return 1;
}

// ------------------------------------------------------------------ parts and handles

int CVrexAccDamperView::OpenView(CGeomAccDamper* pDamper, CVrexFiler* pFiler)
{
    if (pDamper == nullptr || pFiler == nullptr) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kViewLast) return 0;
    // The && chain keeps the filed order: both handles, the frame, the shaft, both extensions. A
    // version 0 block has no frame, so the damper keeps the one it holds.
    return OpenHandle(&pDamper->m_pHandles[0], pFiler) && OpenHandle(&pDamper->m_pHandles[1], pFiler) &&
                   (cVersion == 0 || pDamper->m_pFrame->Open(pFiler)) && pDamper->m_pRod->Open(pFiler) &&
                   pDamper->m_pRodAdds[0].Open(pFiler) && pDamper->m_pRodAdds[1].Open(pFiler)
               ? 1
               : 0;
}

int CVrexAccDamperView::OpenHandle(CGeomAccDamperHandle* pHandle, CVrexFiler* pFiler)
{
    if (pHandle == nullptr || pFiler == nullptr) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Reset before the version is judged, so a refused or broken record leaves a handle of type
    // none instead of its former type.
    pHandle->setType(kDamperHandleNone);
    if (cVersion < 0 || cVersion > kHandleLast) return 0;
    if (!pHandle->CGeomAccDamperBase::Open(pFiler)) return 0;
    // Version 0 files no offset, and the handle keeps its own.
    if (cVersion >= 1 && !pFiler->get(&pHandle->m_vecOffset)) return 0;
    int nType = 0;
    if (!getByte(pFiler, nType)) return 0;
    pHandle->setType(static_cast<_DAMPERHANDLE>(nType));
    // The type is set before the text info is asked for, and only a text handle has anything more
    // to read.
    if (pHandle->getType() != kDamperHandleText) return 1;
    if (cVersion == 2) return pHandle->getTextInfo()->Open(pFiler);
    return OpenOldPlacement(pHandle, pFiler);
}

int CVrexAccDamperView::OpenOldPlacement(CGeomAccDamperHandle* pHandle, CVrexFiler* pFiler)
{
    // The view and the two directions go straight into the rule, while the placements wait in a
    // local list until the directions filed after them have been read.
    CGeomPlace& rule = *pHandle->getTextInfo();
    int nCount = 0;
    if (!getByte(pFiler, rule.m_nView) || !getByte(pFiler, nCount)) return 0;
    std::vector<CGeomOldTextPlace> aOld;
    for (int i = 0; i < nCount; ++i) {
        aOld.emplace_back();
        if (!aOld.back().Open(pFiler)) return 0;
    }
    if (!pFiler->get(&rule.m_vXDir) || !pFiler->get(&rule.m_vZDir)) return 0;

    // Every placement is read by now, so the count sizes only what is there.
    rule.m_arrPos.setLogicalLength(0);
    // Starts at 1 because the first placement goes to m_posMain. Three old placements give the
    // main position and two entries in m_arrPos; with none, the list ends empty and the main
    // position is left as it was.
    for (int i = 1; i < nCount; ++i) rule.m_arrPos.append(CGeomPlacePos());
    for (int i = 0; i < nCount; ++i)
        ConvertNewAuto(i == 0 ? &rule.m_posMain : &rule.m_arrPos[i - 1], &aOld[i]);
    return 1;
}

int CVrexAccDamperView::ConvertNewAuto(CGeomPlacePos* pPos, CGeomOldTextPlace* pOld)
{
    if (pPos == nullptr || pOld == nullptr) return 0;
    pPos->m_arrIntervals = pOld->m_arrIntervals;
    // The old labels hung from the damper's own origin.
    pPos->m_ptBase.m_nKind = kPlacePointDamper;
    pPos->m_ptBase.m_nValue1 = 0;
    pPos->m_ptBase.m_nValue2 = 0;
    pPos->m_ptBase.m_nValue3 = 0;
    pPos->m_dShiftAlong = pOld->m_dShiftAlong;
    pPos->m_dShiftAcross = pOld->m_dShiftAcross;
    pPos->m_dAngle = pOld->m_dAngle;
    // Codes 1 and 2 carry over and any other becomes 0, so a stored 5 turns into 0. The vertical
    // alignment follows the same rule.
    pPos->m_nAlignH = pOld->m_nAlignH == 1 || pOld->m_nAlignH == 2 ? pOld->m_nAlignH : 0;
    pPos->m_nAlignV = pOld->m_nAlignV == 1 || pOld->m_nAlignV == 2 ? pOld->m_nAlignV : 0;

    // Both offsets pass through one loop in the order they were filed, so they convert alike.
    const struct
    {
        int nDir;
        double fValue;
    } aOffsets[] = {{pOld->m_nOffsetDir1, pOld->m_dOffset1}, {pOld->m_nOffsetDir2, pOld->m_dOffset2}};
    for (const auto& offset : aOffsets) {
        // An offset of about zero adds no vector, so an old placement yields none, one or two.
        if (GeomConst::nearZero(offset.fValue)) continue;
        CGeomPlaceVector vector;
        // Direction code 0 and unknown codes stay on the view's X.
        vector.m_nKind = kPlaceVectorViewX;
        double fLength = offset.fValue;
        switch (offset.nDir) {
            case 1:
                vector.m_nKind = kPlaceVectorViewY;
                break;
            case 2:
                vector.m_nKind = kPlaceVectorViewZ;
                break;
            case 3:
                // Measured along the damper the other way round.
                vector.m_nKind = kPlaceVectorDamperX;
                // An offset of 4 in direction 3 becomes a vector of length -4 along the damper's
                // X.
                fLength = -fLength;
                break;
            default:
                break;
        }
        vector.setLength(fLength);
        pPos->m_arrOffsets.append(vector);
    }

    struct TextDirection
    {
        int nKind;
        double fLength;
    };
    // The row number is the old text direction code, so the order is fixed by the records. A
    // length of -1 reverses the direction: row 6 is row 3 turned round, and row 7 is row 4.
    static const TextDirection kTextDirections[] = {
        {kPlaceVectorViewY, 1.0},  {kPlaceVectorViewY, -1.0},  {kPlaceVectorViewX, 1.0},
        {kPlaceVectorFlow1, 1.0},  {kPlaceVectorConn0X, 1.0},  {kPlaceVectorViewX, 1.0},
        {kPlaceVectorFlow1, -1.0}, {kPlaceVectorConn0X, -1.0},
    };
    const int nDirections = static_cast<int>(sizeof(kTextDirections) / sizeof(kTextDirections[0]));
    TextDirection text = {kPlaceVectorViewX, 1.0};
    // Code 1 gives the view's Y reversed. A code outside the table, such as 9, keeps the view's X
    // set above.
    if (pOld->m_nTextDir >= 0 && pOld->m_nTextDir < nDirections) text = kTextDirections[pOld->m_nTextDir];
    pPos->m_vecText.setLength(1.0);
    pPos->m_vecText.m_nKind = text.nKind;
    pPos->m_vecText.setLength(text.fLength);
    return 1;
}

// ------------------------------------------------------------------ collar

int CVrexAccDamperView::Open(CGeomAccCollar* pCollar, CVrexFiler* pFiler)
{
    if (pCollar == nullptr || pFiler == nullptr) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kCollarLast) return 0;
    pCollar->m_nFlags = 0;

    // Held outside the branches because they are converted only after the whole record has been
    // read.
    CGeomPoint2d ptAngle;
    CGeomPoint3d ptPlace;
    CGeomVector3d vPlace;
    // Versions that do not file these flags leave them 0.
    int bDefinition = 0;
    int bField = 0;
    int bOk = 0;
    if (cVersion <= 2) {
        CGeomPoint2d ptSize, ptDiameter, ptLength, ptValues;
        bOk = pFiler->get(&pCollar->m_strName) && getByte(pFiler, pCollar->m_nFlags) && skip<char>(pFiler) &&
              skipGuid(pFiler) && pFiler->get(&ptSize) && pFiler->get(&ptDiameter) &&
              pFiler->get(&ptLength) && pFiler->get(&ptAngle) && pFiler->get(&ptValues);
        // Two of the pairs keep only their x: the exit diameter and the exit length.
        if (bOk) {
            pCollar->m_dSize1 = ptSize.x;
            pCollar->m_dSize2 = ptSize.y;
            pCollar->m_dExitDiameter = ptDiameter.x;
            pCollar->m_dExitLength = ptLength.x;
            pCollar->m_dSize3 = ptValues.x;
            pCollar->m_dSize4 = ptValues.y;
        }
        // Version 0 ends with the mesh, version 1 adds the place and direction, and version 2 an
        // integer after them.
        bOk = bOk && pCollar->CGeomShell::Open(pFiler) &&
              (cVersion == 0 || (pFiler->get(&ptPlace) && pFiler->get(&vPlace))) &&
              (cVersion != 2 || skip<int>(pFiler));
    } else {
        const bool bFitBase = cVersion >= 9;
        // From version 9 the base part brings the name, and a GUID follows only when its key is
        // empty. Earlier versions file name and GUID directly.
        bOk = bFitBase ? pCollar->CGeomAccFitBase::Open(pFiler) &&
                             (!pCollar->m_strKey.IsEmpty() || skipGuid(pFiler))
                       : pFiler->get(&pCollar->m_strName) && skipGuid(pFiler);
        bOk = bOk && getByte(pFiler, pCollar->m_nFlags);
        // Version 11 files the sizes as two separate numbers, versions 3 to 10 as one point.
        if (bOk && cVersion == 11) {
            bOk = pFiler->get(&pCollar->m_dSize1) && pFiler->get(&pCollar->m_dSize2);
        } else if (bOk) {
            CGeomPoint2d ptSize;
            bOk = pFiler->get(&ptSize);
            pCollar->m_dSize1 = ptSize.x;
            pCollar->m_dSize2 = ptSize.y;
        }
        // Version 3 still files the diameter as a pair, of which x counts.
        if (bOk && cVersion == 3) {
            CGeomPoint2d ptDiameter;
            bOk = pFiler->get(&ptDiameter);
            pCollar->m_dExitDiameter = ptDiameter.x;
        } else if (bOk) {
            bOk = pFiler->get(&pCollar->m_dExitDiameter);
        }
        if (cVersion <= 5) {
            // Versions 3 and 4 dropped a value after the length, 5 one before the flag.
            bOk = bOk && (cVersion == 5 || pFiler->get(&pCollar->m_dExitLength)) && skip<double>(pFiler) &&
                  (cVersion != 5 || (getByte(pFiler, bDefinition) && pFiler->get(&pCollar->m_dExitLength)));
        } else {
            bOk = bOk && pFiler->get(&pCollar->m_dExitLength);
            // Kind is text from version 10. Versions 6 to 9 file a flag, turned into text at the
            // end.
            if (cVersion >= 10)
                bOk = bOk && pFiler->get(&pCollar->m_strKind);
            else
                bOk = bOk && getByte(pFiler, bDefinition);
            // Version 6 files nothing about installation, version 7 a flag, and later ones the
            // text itself.
            if (cVersion == 7)
                bOk = bOk && getByte(pFiler, bField);
            else if (cVersion >= 8)
                bOk = bOk && pFiler->get(&pCollar->m_strInstall);
        }
        // Size 5 is filed ahead of sizes 3 and 4. The link exists from version 4 on.
        bOk = bOk && pFiler->get(&pCollar->m_dSize5) && pFiler->get(&pCollar->m_dSize3) &&
              pFiler->get(&pCollar->m_dSize4) && (cVersion == 3 || pFiler->getAdesk(&pCollar->m_idLink));
        // Version 9 has neither mesh nor damper here. The damper of versions 10 and 11 carries its
        // own version byte, so it may be in any layout the damper reader accepts, and its failure
        // fails the collar.
        if (cVersion <= 8)
            bOk = bOk && pCollar->CGeomShell::Open(pFiler);
        else if (cVersion >= 10)
            bOk = bOk && Open(pCollar->m_pDamper, pFiler);
    }
    if (!bOk) return 0;

    if (cVersion <= 2) {
        // The angle pair: a second value is the angle in degrees, else the first in quarter turns.
        pCollar->m_dSize5 = GeomConst::nearZero(ptAngle.y) ? ptAngle.x * kQuarterTurn : ptAngle.y;
    }
    // Version 0 has no stored place, so the collar keeps its own. With the exit at (0, 0, 10),
    // direction (0, 0, 1) and length 4, the origin becomes (0, 0, 6).
    if (cVersion == 1 || cVersion == 2) {
        // The stored point is the exit end; the collar starts its length back along the direction.
        pCollar->m_ptOrigin = ptPlace - vPlace * pCollar->m_dExitLength;
        pCollar->m_vZDir = vPlace;
    }
    // A zero flag leaves the kind as it was, whereas the version 7 flag below sets one of two
    // texts either way.
    if (cVersion >= 5 && cVersion <= 9 && bDefinition) pCollar->m_strKind = L"Predefined";
    if (cVersion == 7) pCollar->m_strInstall = bField ? L"Field" : L"Shop";
    return 1;
}
