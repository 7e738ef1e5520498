// CVrexFitting: the values the property palette shows, and the outside application's answer
// about the joints of the fitting's ends.

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexDrawingLength.h"
#include "VrexFitting.h"
#include "VrexGroup.h"
#include "VrexVarRecord.h"
#include "ZoltEntityArx.h"

namespace {

// Answers the property palette about a fitting: whether a row exists and what value it shows. Each
// value row takes one of three ways: the orientation angle is worked out from the owner's tap, a
// connection row asks the outside application what is joined at that end, and the rest are looked
// up in the fitting's variables. Those variables may be stored under another name or with the
// opposite sign, depending on the plan side of connector 0. Entities opened for reading on the way
// are closed again before the answer is returned.
const wchar_t kConnection[] = L"Connection";
const int kConnectionLength = 10;  // the length of "Connection"
const wchar_t kConnectionIn[] = L"In";
const wchar_t kOrientation[] = L"Orientation";

// Both flags lie above the low byte that IsExtended tests, so neither of them makes a row
// extended.
const DWORD kRotatedName = 0x100;
const DWORD kRotatedValue = 0x200;

bool IsExtended(const tagVARDESCRIPTION* pDesc)
{
    return (pDesc->dwFlags & 0xFF) != 0;
}

// A row name that starts with "Connection" (exact case).
bool IsConnectionName(const wchar_t* szName)
{
    return szName != nullptr && std::wcsncmp(szName, kConnection, kConnectionLength) == 0;
}

// The connector index a connection name stands for: 0 for "In", else the digit its last
// character is; -1 for a name that is no connection name or ends in anything but a digit.
int ConnectionIndex(const CString& strName)
{
    // The bare word "Connection" is refused here too, so the suffix below has at least one
    // character and indexing its last one is valid.
    if (strName.GetLength() <= kConnectionLength || !IsConnectionName(strName)) return -1;
    const CString strSuffix = strName.Mid(kConnectionLength);
    if (strSuffix == kConnectionIn) return 0;
    // Only the last character is looked at: "ConnectionOut2" gives 2.
    const wchar_t cLast = strSuffix[strSuffix.GetLength() - 1];
    if (cLast < L'0' || cLast > L'9') return -1;
    return int(cLast - L'0');
}

// The stored name (and sign) of a row on this fitting: the row's own, or the one its turn in
// plan gives it.
tagINTTOSTRING SourceName(const CGeomEntDuct* pDuct, const tagVARDESCRIPTION* pDesc)
{
    if (pDuct == nullptr || (pDesc->dwFlags & kRotatedName) == 0) return tagINTTOSTRING(1, pDesc->lpszName);
    tagINTTOSTRING source = CGeomVariable::GetRotationSource(
        ULONG(pDuct->m_dwKind), pDuct->m_connHold.GetPlanSideName(), pDesc->lpszName);
    // With no stored name for this side the row keeps its own name, but the sign from the lookup
    // still applies.
    if (source.szName == nullptr) source = tagINTTOSTRING(source.nSign, pDesc->lpszName);
    return source;
}

// Makes an angle in degrees lie in [0, 360) the way the palette shows tap turns: a value within
// 1e-6 below a full turn counts as the full turn.
double ReduceTurn(double fDegrees)
{
    // An infinite or NaN angle shows as 0 instead of going through the arithmetic.
    if (!std::isfinite(fDegrees)) return 0.0;
    // 450 degrees holds one full turn and becomes 90; 90 holds none and stays as it is.
    const double fTurns = std::floor((fDegrees + GeomConst::kFixedEps) / 360.0);
    if (fTurns > 0.0) fDegrees -= 360.0 * fTurns;
    return fDegrees;
}

}  // namespace

// ------------------------------------------------------------------ joints

int CVrexFitting::SendIsConnected(int nIndex, const AcDbObjectId*& pJoinedId,
                                  const CGeomConnDuct*& pJoinedConn) const
{
    // The same structure carries the question and the answer: m_pObject goes out as this fitting
    // and comes back as the joined object's id, m_nValue comes back as the address of the joined
    // connector.
    tagARXREQUESTDATA data;
    data.m_pObject = const_cast<CVrexFitting*>(this);
    data.m_nValue = 0;
    data.m_nIndex = nIndex;
    tagARXREQUEST request;
    request.m_nType = ARXREQ_ISCONNECTED;
    request.m_nSubject = kObjectDuct;
    request.m_pData = &data;
    const int nHandled = CZoltEntityArx::GetArx()->SendRequest(&request);
    // Read back only when the request was handled; otherwise m_pObject still points to this
    // fitting and would be taken for an id.
    pJoinedId = nHandled ? static_cast<const AcDbObjectId*>(data.m_pObject) : nullptr;
    pJoinedConn =
        nHandled ? reinterpret_cast<const CGeomConnDuct*>(static_cast<intptr_t>(data.m_nValue)) : nullptr;
    return nHandled;
}

int CVrexFitting::IsJoined(int nIndex) const
{
    // Stricter than GetConnection, which is content with an id: here the joined connector must be
    // known as well.
    const AcDbObjectId* pJoinedId = nullptr;
    const CGeomConnDuct* pJoinedConn = nullptr;
    return SendIsConnected(nIndex, pJoinedId, pJoinedConn) && pJoinedId != nullptr && pJoinedConn != nullptr;
}

// ------------------------------------------------------------------ palette rows

int CVrexFitting::IsConnectionExist(CString strName) const
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr) return 0;
    const int nIndex = ConnectionIndex(strName);
    // A name ending in the digit 0 also gives index 0, so the suffix is compared again and only
    // "In" passes for connector 0.
    if (nIndex == 0) return strName.Mid(kConnectionLength) == kConnectionIn ? 1 : 0;
    // Connector 0 is held outside m_aConn, so list connectors count from 1 and the list's length
    // is itself a valid index.
    return nIndex > 0 && nIndex <= pDuct->m_aConn.length() ? 1 : 0;
}

int CVrexFitting::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (pDesc == nullptr || pDesc->lpszName == nullptr) return 0;
    const CGeomEntDuct* pDuct = getDuct();
    if (pDesc->pCategory != nullptr) {
        // Tap rows belong to a fitting that has an owner; without duct geometry they stay visible.
        if (pDesc->pCategory->nCategory == kCategoryTap) return pDuct == nullptr || !pDuct->m_subId.isNull();
        if (pDesc->pCategory->nCategory == kCategoryConnection) return IsConnectionExist(pDesc->lpszName);
    }
    if (IsExtended(pDesc)) return 1;
    // With no variables to check against, the row is kept rather than hidden.
    if (pDuct == nullptr || pDuct->m_pSizeVars->Size() == 0) return 1;
    const tagINTTOSTRING source = SourceName(pDuct, pDesc);
    // The test is on the stored name, so a turned row exists only if the variable it really reads
    // does.
    return source.szName != nullptr && pDuct->m_pSizeVars->Variable(source.szName) != nullptr ? 1 : 0;
}

int CVrexFitting::GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    if (pDesc == nullptr || pDesc->lpszName == nullptr) return 0;
    if (pDesc->nKind == kVarKindAngle && std::wcscmp(pDesc->lpszName, kOrientation) == 0) {
        // CalcDisplayOrient answers in degrees and the palette value is in radians: 90 becomes pi
        // / 2. A fitting without a matching tap shows 0.
        value = CalcDisplayOrient() * GeomConst::kPi / 180.0;
        return 1;
    }
    // Comes before the duct check: GetConnection leaves an empty string when there is no duct, and
    // that is what gets converted.
    if (IsConnectionName(pDesc->lpszName)) {
        CGeomVariable var;
        GetConnection(pDesc->lpszName, var);
        CVrexDrawingLength units(this);
        return CVrexVarRecord::ValueToDisplay(var, pDesc, value);
    }
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr) return 0;

    const tagINTTOSTRING source = SourceName(pDuct, pDesc);
    if (source.szName == nullptr) return 0;
    const bool bRotatedValue = (pDesc->dwFlags & kRotatedValue) != 0;
    // A row that reads its own variable, unsigned and untranslated, needs nothing special and goes
    // to the base class.
    if (CString(source.szName).CompareNoCase(pDesc->lpszName) == 0 && source.nSign == 1 && !bRotatedValue)
        return CVrexEntity::GetDisplayPropValue(pDesc, value);

    CGeomVariable var;
    const int bFound =
        IsExtended(pDesc) ? GetExPropValue(source.szName, var) : GetPropValue(source.szName, var);
    // A turned name whose variable is missing has nothing to show.
    if (!bFound) return 0;
    // A sign of -1 turns a stored 50 into -50. Text has no sign and is translated only for rows
    // flagged kRotatedValue; other types pass unchanged.
    switch (var.getType()) {
        case kMathInteger:
            var.setInteger(var.getInteger() * source.nSign);
            break;
        case kMathDouble:
            var.setDouble(var.getDouble() * source.nSign);
            break;
        case kMathSize: {
            // Changed through a copy, so the other members of the size stay as stored.
            tagSIZEVAR size = var.getSize();
            size.fSize *= source.nSign;
            var.setSize(size);
            break;
        }
        case kMathString:
            if (bRotatedValue)
                var.setString(CGeomVariable::GetRotationValueDisplay(
                    pDesc->lpszName, pDuct->m_connHold.GetPlanSideName(), var.getString()));
            break;
        default:
            break;
    }
    CVrexDrawingLength units(this);
    return CVrexVarRecord::ValueToDisplay(var, pDesc, value);
}

void CVrexFitting::GetConnection(const wchar_t* szName, CGeomVariable& var)
{
    // Set first, so that each early return below leaves an empty string.
    var.setString(L"");
    if (getDuct() == nullptr || szName == nullptr) return;
    const int nIndex = ConnectionIndex(szName);
    if (nIndex < 0 || nIndex >= ConnectorSize()) return;
    const AcDbObjectId* pJoinedId = nullptr;
    const CGeomConnDuct* pJoinedConn = nullptr;
    if (!SendIsConnected(nIndex, pJoinedId, pJoinedConn) || pJoinedId == nullptr) return;

    CVrexEntity* pJoined = nullptr;
    // If the joined object can't be opened as a CVrexEntity, its handle is taken from the id
    // instead.
    if (acdbOpenObject(pJoined, *pJoinedId, AcDb::kForRead) == Acad::eOk && pJoined != nullptr) {
        var.setString(CVrexGroup::getEntityDbHandle(pJoined));
        pJoined->close();
        return;
    }
    ACHAR szHandle[32] = {0};
    // The size is passed in characters, not bytes. A handle is 64 bits, at most 16 hex digits, so
    // 32 characters hold it with its terminator.
    pJoinedId->handle().getIntoAsciiBuffer(szHandle, sizeof(szHandle) / sizeof(szHandle[0]));
    var.setString(szHandle);
}

// ------------------------------------------------------------------ tap orientation

double CVrexFitting::CalcDisplayOrient() const
{
    // The angle is kept by the owner's tap, not by this fitting, so the owner is opened and its
    // taps are searched; any step that fails gives 0.
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr || pDuct->m_subId.isNull()) return 0.0;
    AcDbObjectId idOwner;
    idOwner.setFromOldId(pDuct->m_subId.get());
    CVrexEntity* pOwner = nullptr;
    if (acdbOpenObject(pOwner, idOwner, AcDb::kForRead) != Acad::eOk || pOwner == nullptr) return 0.0;

    double fAngle = 0.0;
    const CGeomEntity* pGeometry = pOwner->getGeometry();
    const CGeomEntDuct* pOwnerDuct = nullptr;
    if (pGeometry != nullptr && pOwner->GetType() == kObjectDuct) {
        pOwnerDuct = CGeomEntDuct::cast(pGeometry);
    } else if (pGeometry != nullptr && pOwner->GetType() == kObjectDuctLine) {
        // The search does not change the tree.
        CGeomEntDuctline* pLine = const_cast<CGeomEntDuctline*>(CGeomEntDuctline::cast(pGeometry));
        // A duct line holds several ducts; the sub id stored with the owner picks the one meant.
        if (pLine != nullptr) pOwnerDuct = pLine->findDuct(pDuct->m_subId.m_idSub);
    }
    const CGeomConnTap* pTap = nullptr;
    if (pOwnerDuct != nullptr) {
        // Taps store their branch as an old-style id, so this fitting's own id is brought to the
        // same form. The first match ends the search.
        const __int64 nSelf = objectId().asOldId();
        for (int i = 0; i < pOwnerDuct->m_aTap.length() && pTap == nullptr; ++i) {
            if (pOwnerDuct->m_aTap[i].m_idBranch.get() == nSelf) pTap = &pOwnerDuct->m_aTap[i];
        }
    }
    if (pTap != nullptr) {
        fAngle = pTap->m_fTapParam[3];
        const CGeomVector3d vX = pOwnerDuct->m_pShell->m_vXDir;
        const CGeomVector3d vY = pOwnerDuct->m_pShell->vYDir();
        const CGeomVector3d vUp(0, 0, 1);
        // For unit axes a dot product of 1 with the vertical means pointing straight up, -1
        // straight down. With X up, a tap angle of 120 becomes 390, which ReduceTurn brings to 30.
        if (std::fabs(vX.dotProduct(vUp) - 1.0) <= GeomConst::kFixedEps) fAngle += 270.0;
        if (std::fabs(vX.dotProduct(vUp) + 1.0) <= GeomConst::kFixedEps) fAngle += 90.0;
        if (std::fabs(vY.dotProduct(vUp) - 1.0) <= GeomConst::kFixedEps) fAngle += 180.0;
        fAngle = ReduceTurn(fAngle);
    }
    // pOwnerDuct and pTap point into the owner, so it is closed only after their last use.
    pOwner->close();
    return fAngle;
}
