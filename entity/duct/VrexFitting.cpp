// CVrexFitting: the class, its record, the connector queries and the repair of old tap records.

#include "VrexFitting.h"

#include "GeomEntDuct.h"
#include "GeomShellDuct.h"
#include "VrexFiler.h"

// Gives a piece of ductwork its place in the drawing record and passes connector questions on to
// its duct. Save writes only the current layout, while Open hands the version it read to OpenBody,
// which deals with older ones. getDuct serves readers and setDuct serves callers about to change
// the duct.
VREX_DEFINE_ENTITY(CVrexFitting, L"VREX_FITTING")

namespace {

const wchar_t kMarker[] = L"CVrexFitting";
const char kVersion = 22;
}  // namespace

CVrexFitting::CVrexFitting() {}

CVrexFitting::CVrexFitting(const CVrexFitting& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexFitting::~CVrexFitting() {}

void CVrexFitting::geometryChanging()
{
    // Its room is kept for the next merge (the ductline's scratch fitting takes duct after duct).
    m_bDuctShellStale = true;
}

const CGeomEntDuct* CVrexFitting::getDuct() const
{
    return getGeom();
}

// Callers should fetch the duct here for each change and not keep the pointer, because this call
// is what makes the fitting drop the merged shell of the previous geometry.
CGeomEntDuct* CVrexFitting::setDuct()
{
    return setGeom();
}

// ------------------------------------------------------------------ record

int CVrexFitting::Save(CVrexFiler* pFiler) const
{
    const CGeomEntDuct* pDuct = getGeom();
    if (pFiler == nullptr || pDuct == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pDuct->SaveInternal(pFiler);
}

int CVrexFitting::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    // The test order matters: setGeom is asked for only after the base part and the header were
    // read.
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion) || setGeom() == nullptr) return 0;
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
    // The 0 lets a loop over the connectors end at once when there is no duct.
    return pDuct != nullptr ? pDuct->ConnectorSize() : 0;
}
