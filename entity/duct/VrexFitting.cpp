// CVrexFitting: the class, its record, the connector queries and the repair of old tap records.

#include "VrexFitting.h"

#include <cmath>
#include <cstring>

#include "GeomEntDuct.h"
#include "GeomShellDuct.h"
#include "VrexFiler.h"

VREX_DEFINE_MEMBERS(CVrexFitting, CVrexEntity, L"VREX_FITTING", CVrexRxClass::kProxyEntity)

namespace {

const wchar_t kMarker[] = L"CVrexFitting";
const char kVersion = 22;
const wchar_t kSettlerRotation[] = L"TapSettlerRotation";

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

}  // namespace

CVrexFitting::CVrexFitting() {}

CVrexFitting::CVrexFitting(const CVrexFitting& other) : CVrexEntity()
{
    CVrexEntity::operator=(other);
}

CVrexFitting::~CVrexFitting() {}

void CVrexFitting::geometryChanging()
{
    m_pDuctShell.reset();
}

CGeomEntity* CVrexFitting::allocGeometry()
{
    return new (std::nothrow) CGeomEntDuct();
}

_OBJECTTYPE CVrexFitting::GetType() const
{
    return kObjectDuct;
}

const CGeomEntDuct* CVrexFitting::getDuct() const
{
    return CGeomEntDuct::cast(getGeometry());
}

CGeomEntDuct* CVrexFitting::setDuct()
{
    return CGeomEntDuct::cast(setGeometry());
}

// ------------------------------------------------------------------ record

int CVrexFitting::Save(CVrexFiler* pFiler) const
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pFiler == nullptr || pDuct == nullptr) return 0;
    if (!CVrexEntity::Save(pFiler)) return 0;
    return pFiler->setClass(kMarker) && pFiler->set(kVersion) && pDuct->SaveInternal(pFiler) ? 1 : 0;
}

int CVrexFitting::Open(CVrexFiler* pFiler)
{
    if (!CVrexEntity::Open(pFiler)) return 0;
    char cVersion = 0;
    if (!pFiler->getClass(kMarker) || !pFiler->get(&cVersion)) return 0;
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return 0;
    // The records before 22 are converted by the reader of old fittings; until it is there they
    // are refused rather than read wrongly.
    if (cVersion != kVersion) return 0;
    return pDuct->OpenInternal(pFiler) ? 1 : 0;
}

// ------------------------------------------------------------------ connectors

const CGeomConnDuct* CVrexFitting::ConnectorHold() const
{
    const CGeomEntDuct* pDuct = getDuct();
    return pDuct != nullptr ? pDuct->ConnectorHold() : nullptr;
}

const CGeomConnDuct* CVrexFitting::Connector(int nIndex) const
{
    const CGeomEntDuct* pDuct = getDuct();
    return pDuct != nullptr ? pDuct->Connector(nIndex) : nullptr;
}

int CVrexFitting::ConnectorSize() const
{
    const CGeomEntDuct* pDuct = getDuct();
    return pDuct != nullptr ? pDuct->ConnectorSize() : 0;
}

// ------------------------------------------------------------------ repair

void CVrexFitting::PatchTapDimension()
{
    CGeomEntDuct* pDuct = setDuct();
    if (pDuct == nullptr) return;

    for (int i = 0; i < pDuct->m_aTap.length(); ++i) {
        CGeomConnTap& tap = pDuct->m_aTap[i];
        if (tap.m_nShape != 0) continue;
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
