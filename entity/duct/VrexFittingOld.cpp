// CVrexFitting: the record bodies of every version, the old positional layouts among them, and the
// repairs older records need on the way in.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GeomEntDuct.h"
#include "GeomListFiling.h"
#include "GeomNodeType.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "VrexAccDamperView.h"
#include "VrexFiler.h"
#include "VrexFitting.h"

namespace {

const int kLastVersion = 22;
const int kFirstInternalBlock = 20;  // from here the body is the duct's internal block
const int kLastPatternTurn = 20;
const int kLastExplodeNames = 21;

// The bodies of versions 0 to 19, in filing order, one letter per element:
//   H connector 0          w its outer wall        C connectors        W their outer walls
//   O owner                B spare byte            T taps              R rods
//   K old collars          k collars               1 2 3 turning, radius and round vanes
//   D old dampers          d dampers               P tag points        i e internal, external stiffeners
//   X host object id       s first extra shell     L two dropped shell lists
//   I cap inset            S second extra shell
const char* const kBodies[kFirstInternalBlock] = {
    "HCRKX",               // 0
    "HCRK1X",              // 1
    "HCRK1Xs",             // 2
    "HCRK12XsL",           // 3
    "HCRK123XsL",          // 4
    "HCRK123sL",           // 5
    "HCRK123DsL",          // 6
    "HCOTRK123DsL",        // 7
    "HCOTRK123DPsL",       // 8
    "HCOTRK123DPisL",      // 9
    "HCOTRK123DPisLB",     // 10
    "HCOTRK123DPisBI",     // 11
    "HCOTRK123DPiesBI",    // 12
    "HwCWOTRK123DPiesBI",  // 13
    "HCOTRK123DPiesBI",    // 14
    "HCOTRK123DPiesBI",    // 15
    "HCOTRK123DPiesI",     // 16
    "HCOBTRK123DPiesI",    // 17
    "HCOBTRK123DPiesIS",   // 18
    "HCOBTRk123dPiesIS",   // 19
};

const wchar_t kSettlerRotation[] = L"TapSettlerRotation";
const wchar_t kExplodeName[] = L"EXPLODENAME";
const wchar_t* const kExplodeNameCopies[] = {L"EXPLODENAMELIN", L"EXPLODENAMEINS"};

// The catalogue items of the two settler taps whose old records measured connector 0 and the
// settler rotation from the other side.
const _GUID kSettlerPatterns[] = {
    {0xED07B0D0u, 0x6145, 0x11D7, {0x88, 0xC7, 0x00, 0xE0, 0x29, 0x2A, 0xBA, 0xA2}},
    {0xEBDF253Fu, 0x0A8E, 0x459D, {0x94, 0xE7, 0xFD, 0xD9, 0x02, 0x62, 0x4B, 0x8C}},
};

bool IsSettlerPattern(const _GUID& id)
{
    for (const _GUID& pattern : kSettlerPatterns) {
        // The identity is compared whole, as 16 bytes.
        if (std::memcmp(&pattern, &id, sizeof(_GUID)) == 0) return true;
    }
    return false;
}

// The count byte of a list whose records are read one at a time without being kept; 128 to 255
// read as a negative count, which is an empty list.
int OpenCount(IGeomFiler* pFiler, int& nCount)
{
    char cCount = 0;
    nCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    nCount = std::max(GeomListCount<char>::value(cCount), 0);
    return 1;
}

// One list of an old body: the count byte, then the elements, appended one by one as they are
// read by open(element).
template <class T, class OpenOne>
int OpenOldList(IGeomFiler* pFiler, AcObjArray<T>& a, OpenOne open)
{
    return GeomOpenList<char>(pFiler, a, GeomListStart::kClearOnCount, GeomListFailed::kKept, open);
}

template <class T>
int OpenOldList(IGeomFiler* pFiler, AcObjArray<T>& a)
{
    return GeomOpenRecords<char>(pFiler, a, GeomListStart::kClearOnCount, GeomListFailed::kKept);
}

// A list of shells that nothing reads any more, each read into the same scratch shell.
int SkipShellList(IGeomFiler* pFiler, CGeomShell& scratch)
{
    int nCount = 0;
    if (!OpenCount(pFiler, nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!scratch.Open(pFiler)) return 0;
    }
    return 1;
}

// Version 13 filed the outer wall of each end as a connector record of its own: its width sets the
// insulation gap, its inner wall becomes the end's outer wall.
void ApplyOuterWall(CGeomConnDuct& conn, const CGeomConnDuct& wall)
{
    conn.setInsulationGap((wall.getDimensionX() - conn.getDimensionX()) * 0.5);
    conn.m_strName[1] = wall.m_strName[0];
    conn.m_fProfileA[1] = wall.m_fProfileA[0];
    conn.m_fProfileB[1] = wall.m_fProfileB[0];
    conn.m_nProfile[1] = wall.m_nProfile[0];
    conn.CreateShell();
}

// The lists every record version fills from empty. Duct grilles and access doors are left alone:
// no old layout files them.
void EmptyLists(CGeomEntDuct& duct)
{
    duct.m_aConn.setLogicalLength(0);
    duct.m_aMulti.setLogicalLength(0);
    duct.m_aTap.setLogicalLength(0);
    duct.m_aRod.setLogicalLength(0);
    duct.m_aCollar.setLogicalLength(0);
    duct.m_aDamper.setLogicalLength(0);
    duct.m_aVaneTurn.setLogicalLength(0);
    duct.m_aVaneRad.setLogicalLength(0);
    duct.m_aVaneRound.setLogicalLength(0);
    duct.m_aStifInt.setLogicalLength(0);
    duct.m_aStifExt.setLogicalLength(0);
    duct.m_aTagPoint.setLogicalLength(0);
}

}  // namespace

int CVrexFitting::OpenBody(CVrexFiler* pFiler, int nVersion)
{
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return 0;
    EmptyLists(*pDuct);
    if (nVersion < 0 || nVersion > kLastVersion) return 0;

    if (nVersion >= kFirstInternalBlock) {
        if (!pDuct->OpenInternal(pFiler)) return 0;
    } else if (!OpenOldBody(pFiler, nVersion)) {
        return 0;
    }

    if (nVersion == 14) PatchTapNames();
    if (nVersion >= 7 && nVersion <= 15) PatchTapDimension();
    if (nVersion >= 16 && nVersion <= kLastPatternTurn) PatchSettlerTurn();
    if (nVersion <= kLastExplodeNames) PatchExplodeNames();
    return 1;
}

int CVrexFitting::OpenOldBody(CVrexFiler* pFiler, int nVersion)
{
    CGeomEntDuct& duct = *setDuct();
    CGeomConnDuct wall(0);  // the outer-wall record of version 13, reused for each
    CGeomShell dropped;     // the shells of the dropped lists, one at a time
    for (const char* pCode = kBodies[nVersion]; *pCode != '\0'; ++pCode) {
        int bOk = 0;
        switch (*pCode) {
            case 'H':
                bOk = duct.m_connHold.Open(pFiler);
                break;
            case 'w':
                bOk = wall.Open(pFiler);
                if (bOk) ApplyOuterWall(duct.m_connHold, wall);
                break;
            case 'C':
                bOk = OpenOldList(pFiler, duct.m_aConn);
                break;
            case 'W': {
                // One record per list connector; records beyond the list are read and left unused,
                // so the fields after them stay in step.
                int nCount = 0;
                bOk = OpenCount(pFiler, nCount);
                for (int i = 0; bOk && i < nCount; ++i) {
                    bOk = wall.Open(pFiler);
                    if (bOk && i < duct.m_aConn.length()) ApplyOuterWall(duct.m_aConn[i], wall);
                }
                break;
            }
            case 'O':
                bOk = pFiler->getAdesk(&duct.m_subId);
                break;
            case 'B': {
                char cSpare = 0;
                bOk = pFiler->get(&cSpare);
                break;
            }
            case 'T':
                bOk = OpenOldList(pFiler, duct.m_aTap);
                break;
            case 'R':
                bOk = OpenOldList(pFiler, duct.m_aRod);
                break;
            case 'K':
                bOk = OpenOldList(pFiler, duct.m_aCollar, [pFiler](CGeomAccCollar& collar) {
                    return CVrexAccDamperView::Open(&collar, pFiler);
                });
                break;
            case 'k':
                bOk = OpenOldList(pFiler, duct.m_aCollar);
                break;
            case '1':
                bOk = OpenOldList(pFiler, duct.m_aVaneTurn);
                break;
            case '2':
                bOk = OpenOldList(pFiler, duct.m_aVaneRad);
                break;
            case '3':
                bOk = OpenOldList(pFiler, duct.m_aVaneRound);
                break;
            case 'D':
                bOk = OpenOldList(pFiler, duct.m_aDamper, [pFiler](CGeomAccDamper& damper) {
                    return CVrexAccDamperView::Open(&damper, pFiler);
                });
                break;
            case 'd':
                bOk = OpenOldList(pFiler, duct.m_aDamper);
                break;
            case 'P':
                bOk = OpenOldList(pFiler, duct.m_aTagPoint);
                break;
            case 'i':
                bOk = OpenOldList(pFiler, duct.m_aStifInt);
                break;
            case 'e':
                bOk = OpenOldList(pFiler, duct.m_aStifExt);
                break;
            case 'X': {
                AcDbObjectId idHost;
                bOk = pFiler->get(&idHost);
                break;
            }
            case 's':
                bOk = duct.m_shellInner.Open(pFiler);
                break;
            case 'L':
                bOk = SkipShellList(pFiler, dropped) && SkipShellList(pFiler, dropped);
                break;
            case 'I':
                bOk = pFiler->get(&duct.m_fInnerThickness);
                break;
            case 'S':
                bOk = duct.m_shellGap.Open(pFiler);
                break;
            default:
                break;
        }
        if (!bOk) return 0;
    }
    return 1;
}

void CVrexFitting::PatchTapNames()
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr || pDuct->m_subId.isNull()) return;
    const struct
    {
        const wchar_t* szOld;
        const wchar_t* szNew;
    } renames[] = {{L"TapSettlerOrientation", L"Orientation"}, {L"TapSettlerMount", L"Mount"}};
    for (const auto& rename : renames) {
        if (pDuct->m_pSizeVars->Variable(rename.szOld) == nullptr) continue;
        // A double, whatever the old variable held.
        AddPropDouble(rename.szNew, GetPropDouble(rename.szOld));
        DelProperty(rename.szOld);
    }
}

void CVrexFitting::PatchExplodeNames()
{
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return;
    CGeomVarListScope& lists = *pDuct->m_pList;
    const CGeomVarListItem* pExplode = lists.Variable(kExplodeName);
    if (pExplode == nullptr) return;
    // A copy: adding to the scope may move the list it came from.
    CGeomVarListItem copy(*pExplode);
    for (const wchar_t* szName : kExplodeNameCopies) {
        if (pDuct->m_pSizeVars->Variable(szName) == nullptr || lists.Variable(szName) != nullptr) continue;
        copy.setName(szName);
        lists.AddVariable(copy);
    }
}

void CVrexFitting::PatchTapDimension()
{
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return;

    for (int i = 0; i < pDuct->m_aTap.length(); ++i) {
        CGeomConnTap& tap = pDuct->m_aTap[i];
        if (tap.m_nShape != kGeomNodeNone) continue;
        AcDbObjectId id;
        id.setFromOldId(tap.m_idBranch.get());
        AcDbObject* pObject = nullptr;
        if (id.isNull() || acdbOpenObject(pObject, id, AcDb::kForRead) != Acad::eOk || pObject == nullptr)
            continue;
        // Only a fitting's connector 0 gives the section; any other object is left alone.
        const CVrexFitting* pBranch = CVrexFitting::cast(pObject);
        const CGeomEntDuct* pBranchDuct = pBranch != nullptr ? pBranch->getDuct() : nullptr;
        if (pBranchDuct != nullptr) {
            const CGeomConnDuct& conn = pBranchDuct->m_connHold;
            tap.m_nShape = conn.m_nShape;
            tap.m_fDimensionX = conn.m_fDimensionX;
            tap.m_fDimensionY = conn.m_fDimensionY;
            tap.m_bDoubleWall = conn.m_bDoubleWall;
            tap.setInsulationGap(conn.getInsulationGap());
            tap.m_bStartEnd = conn.m_bStartEnd ? 0 : 1;
        }
        pObject->close();
    }
    PatchSettlerTurn();
}

void CVrexFitting::PatchSettlerTurn()
{
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return;
    if (pDuct->m_subId.isNull()) return;
    if (!IsSettlerPattern(pDuct->m_Id)) return;

    CGeomAxis& axis = pDuct->m_connHold;
    axis.m_vXDir = -axis.m_vXDir;

    double fRotation = GetPropDouble(kSettlerRotation) - 180.0;
    // A rotation that is not a number is left as it was stored.
    if (!std::isfinite(fRotation)) return;
    if (fRotation < 0.0) {
        fRotation = std::fmod(fRotation, 360.0);
        if (fRotation < 0.0) fRotation += 360.0;
        fRotation += 0.0;  // no negative zero
    }
    AddPropDouble(kSettlerRotation, fRotation);
}
