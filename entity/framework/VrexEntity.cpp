// CVrexEntity: construction, the geometry, the base record and its older versions, the variables
// of old extension-dictionary records, and appending to a drawing.

#include "VrexEntity.h"

#include "GeomEntity.h"
#include "GeomObjId.h"
#include "GeomShell.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "VrexFiler.h"
#include "VrexFilingShell.h"
#include "VrexHostObject.h"
#include "VrexViewPort.h"

// Keeps the entity's single geometry object and files its base record. Readers take the geometry
// through getGeometry, which may answer null; writers take it through setGeometry, which makes it
// on first use and announces the change through geometryChanging. Open reads the current layout
// itself and hands earlier ones to openOldVersion. Save writes only the current layout, so an old
// entity is upgraded when it is next saved.
VREX_DEFINE_MEMBERS(CVrexEntity, AcDbEntity, L"VREX_ENTITY", CVrexRxClass::kProxyEntity)

namespace {

const wchar_t kMarker[] = L"CVrexEntity";
// Open reads a record of this number through OpenPublic and sends lower ones to openOldVersion.
// Raising it sends version 14 there too, so that layout then needs a branch of its own.
const char kVersion = 14;

}  // namespace

// ------------------------------------------------------------------ construction

CVrexEntity::CVrexEntity() : m_nSystemColor(-1), m_pGeometry(nullptr) {}

// The destructor deletes the geometry, so the copy starts with null rather than the other's
// pointer; sharing it would delete it twice.
CVrexEntity::CVrexEntity(const CVrexEntity& other)
    : AcDbEntity(other), m_nSystemColor(other.m_nSystemColor), m_pGeometry(nullptr)
{}

CVrexEntity& CVrexEntity::operator=(const CVrexEntity& other)
{
    if (this != &other) {
        AcDbEntity::operator=(other);
        m_nSystemColor = other.m_nSystemColor;
    }
    return *this;
}

CVrexEntity::~CVrexEntity()
{
    delete m_pGeometry;
}

CGeomEntity* CVrexEntity::allocGeometry()
{
    return new CGeomEntity();
}

_OBJECTTYPE CVrexEntity::GetType() const
{
    return kObjectBase;
}

void CVrexEntity::RecalcLayout() {}

// ------------------------------------------------------------------ geometry

const CGeomEntity* CVrexEntity::getGeometry() const
{
    assertReadEnabled();
    return m_pGeometry;
}

// The hook runs on each call, before the pointer is handed out and even when the caller then
// changes nothing.
CGeomEntity* CVrexEntity::setGeometry()
{
    assertWriteEnabled();
    geometryChanging();
    if (m_pGeometry == nullptr) m_pGeometry = allocGeometry();
    return m_pGeometry;
}

void CVrexEntity::SetId(_GUID id)
{
    if (CGeomEntity* pGeometry = setGeometry()) pGeometry->m_Id = id;
}

_GUID CVrexEntity::GetId() const
{
    const CGeomEntity* pGeometry = getGeometry();
    if (pGeometry != nullptr) return pGeometry->m_Id;
    _GUID none;
    std::memset(&none, 0, sizeof(none));
    return none;
}

// ------------------------------------------------------------------ host filing

Acad::ErrorStatus CVrexEntity::dwgInFields(AcDbDwgFiler* pFiler)
{
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexEntity::dxfInFields(AcDbDxfFiler* pFiler)
{
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexEntity::dwgOutFields(AcDbDwgFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexEntity::dxfOutFields(AcDbDxfFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

// ------------------------------------------------------------------ the base record

int CVrexEntity::Save(CVrexFiler* pFiler) const
{
    // The fields go out in the order Open takes them back: head, public block, saved colour. The
    // chain stops at the first failed write.
    const CGeomEntity* pGeometry = getGeometry();
    if (pFiler == nullptr || pGeometry == nullptr) return 0;
    return pFiler->setHead(kMarker, kVersion) && pGeometry->SavePublic(pFiler) && pFiler->set(m_nSystemColor);
}

int CVrexEntity::Open(CVrexFiler* pFiler)
{
    if (pFiler == nullptr) return 0;
    char cVersion = 0;
    if (!pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntity* pGeometry = setGeometry();
    if (pGeometry == nullptr) return 0;
    pGeometry->m_pId->set(objectId().asOldId());
    // Reading may reuse a geometry object that is already there. An old layout can lack any of
    // these three parts, so they are cleared first; otherwise the earlier ones would remain.
    pGeometry->setWire(nullptr);
    pGeometry->setView(nullptr);
    pGeometry->setImage(nullptr);
    if (cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pGeometry->OpenPublic(pFiler) && pFiler->get(&m_nSystemColor);
    return openOldVersion(pFiler, cVersion);
}

// Fields are read in filed order, each gated by the versions that had it, with 0 at the first
// failed read. Version 6 is only the id and the shell; version 12 is the id, the kind, the shell,
// the wire with points and draw type, then the view.
int CVrexEntity::openOldVersion(CVrexFiler* pFiler, char cVersion)
{
    CGeomEntity* pGeometry = m_pGeometry;
    if (!pFiler->get(&pGeometry->m_Id)) return 0;
    if (cVersion >= 10) {
        int nKind = 0;
        if (!pFiler->get(&nKind)) return 0;
        pGeometry->m_dwKind = DWORD(nKind);
    }
    if (!pGeometry->m_pShell->Open(pFiler)) return 0;

    // Versions 0 to 2: a flag and, when it is set, a block of values no longer used.
    if (cVersion <= 2) {
        char cUnused = 0;
        char cFlag = 0;
        if (cVersion == 0 && !pFiler->get(&cUnused)) return 0;
        if (!pFiler->get(&cFlag)) return 0;
        if (cFlag != 0) {
            double fUnused = 0.0;
            AcGeVector3d vUnused;
            if (!pFiler->get(&cUnused) || !pFiler->get(&fUnused) || !pFiler->get(&fUnused)) return 0;
            for (int i = 0; i < 4; ++i) {
                if (!pFiler->get(&vUnused)) return 0;
            }
        }
    }

    char cLock = 0;
    if (cVersion >= 2 && cVersion <= 5 && !pFiler->get(&cLock)) return 0;

    // Versions 9 to 13: the old wire with the points and the draw type.
    if (cVersion >= 9) {
        CGeomWire wire;
        char cDrawType = 0;
        // Draw type 0 and a failed read look alike in the draw type; the status tells them apart.
        if (!wire.OpenDrawType(pFiler, pGeometry->m_aPoints, cDrawType)) return 0;
        pGeometry->m_nDrawType = cDrawType;
        if (!wire.isEmpty()) pGeometry->setWire(&wire);
    }

    if (cVersion >= 7 && cVersion <= 11) {
        CGeomViewPort view;
        char cValid = 0;
        if (!pFiler->get(&cValid)) return 0;
        view.m_bActive = cValid;
        if (cValid != 0) {
            if (!CVrexViewPort::Open(view, pFiler)) return 0;
            pGeometry->setView(&view);
        }
    } else if (cVersion >= 12) {
        CGeomViewPort view;
        if (!view.Open(pFiler)) return 0;
        if (view.m_bActive) pGeometry->setView(&view);
    }

    if (cVersion == 8) {
        char cDrawType = 0;
        if (!pFiler->get(&cDrawType)) return 0;
        // Version 8 files the draw type as one byte: the low eight bits are replaced and the
        // higher ones kept. With 0x102 in place and 3 read, the result is 0x103.
        pGeometry->m_nDrawType = (pGeometry->m_nDrawType & ~0xFF) | (int(cDrawType) & 0xFF);
    }
    if (cVersion == 13 && !pFiler->get(&m_nSystemColor)) return 0;

    readOldVariable();
    if (cLock != 0) pGeometry->m_pSizeVars->setLock(1);
    // This byte closes a version 4 record. It has to be consumed because a derived class reads its
    // own fields right after the base record.
    if (cVersion == 4) {
        char cUnused = 0;
        if (!pFiler->get(&cUnused)) return 0;
    }
    return 1;
}

// ------------------------------------------------------------------ old variable records

void CVrexEntity::readOldVariable()
{
    if (m_pGeometry == nullptr) return;
    // This works on the geometry that exists and makes none, so it calls the hook itself instead
    // of going through setGeometry.
    geometryChanging();
    CVrexHostObject::ReadOldVariables(*this, m_pGeometry->m_pSizeVars, m_pGeometry->m_pIdentVars,
                                      m_pGeometry->m_pList);
}

// ------------------------------------------------------------------ appending

AcDbObjectId CVrexEntity::appendToDatabase()
{
    // The host id exists only once the entity is in the database, so it is stored in the geometry
    // after the append; a null id skips that step.
    const AcDbObjectId id = CVrexHostObject::AppendToModelSpace(this);
    if (!id.isNull()) {
        if (CGeomEntity* pGeometry = setGeometry()) pGeometry->m_pId->set(id.asOldId());
    }
    return id;
}
