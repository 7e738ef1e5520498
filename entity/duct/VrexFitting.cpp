// CVrexFitting: the class, its record, the connector queries and the repair of old tap records.

#include "VrexFitting.h"

#include "GeomEntDuct.h"
#include "GeomShellDuct.h"
#include "VrexFiler.h"

VREX_DEFINE_MEMBERS(CVrexFitting, CVrexEntity, L"VREX_FITTING", CVrexRxClass::kProxyEntity)

namespace {

const wchar_t kMarker[] = L"CVrexFitting";
const char kVersion = 22;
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
    if (setDuct() == nullptr) return 0;
    return OpenBody(pFiler, cVersion);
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
