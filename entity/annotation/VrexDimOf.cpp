// CVrexDimOf: the record, the layout cache and the grip move of the aligned and rotated
// dimensions, made once here for both.

#include "VrexDimOf.h"

#include <cmath>
#include <type_traits>

#include "GeomObjectType.h"
#include "GeomPlane.h"
#include "VrexAlignedDim.h"
#include "VrexFilingShell.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "VrexHostObject.h"
#include "VrexRotatedDim.h"
#include "host/services.h"

namespace {

// Save writes this number and Open refuses a higher one. Open also reads every lower number as the
// version 0 layout, so raising it needs a branch for version 1 there.
const char kVersion = 1;

// The rotation the cache keeps: the rotated dimension's own, none for the aligned one.
double RotationOf(const AcDbAlignedDimension&)
{
    return 0.0;
}
double RotationOf(const AcDbRotatedDimension& dim)
{
    return dim.rotation();
}
// The overload is picked at compile time from the host base, so the shared template needs no
// branch. For the aligned dimension a cached rotation is ignored.
void SetRotation(AcDbAlignedDimension&, double) {}
void SetRotation(AcDbRotatedDimension& dim, double fRotation)
{
    dim.setRotation(fRotation);
}

// The working drawing's dimension style of that name; the null id when the drawing, its table or
// the record is missing. Both are closed again.
AcDbObjectId FindDimStyle(const CString& strName)
{
    AcDbObjectId id;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    AcDbDatabase* pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
    if (pDb == nullptr || strName.IsEmpty()) return id;
    AcDbDimStyleTable* pTable = nullptr;
    if (pDb->getDimStyleTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr) return id;
    AcDbDimStyleTableRecord* pRecord = nullptr;
    if (pTable->getAt(strName.GetString(), pRecord, AcDb::kForRead) == Acad::eOk && pRecord != nullptr) {
        id = pRecord->objectId();
        pRecord->close();
    }
    pTable->close();
    return id;
}

}  // namespace

// The geometry is not made here, since a virtual call from a constructor would miss a derived
// allocGeometry. getGeometry answers null until setGeometry has run.
template <class Derived, class HostBase>
CVrexDimOf<Derived, HostBase>::CVrexDimOf() : m_pGeometry(nullptr)
{}

template <class Derived, class HostBase>
CVrexDimOf<Derived, HostBase>::~CVrexDimOf()
{
    delete m_pGeometry;
}

template <class Derived, class HostBase>
CGeomEntDim* CVrexDimOf<Derived, HostBase>::allocGeometry()
{
    return new CGeomEntDim();
}

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::subGetClassID(CLSID*) const
{
    return Acad::eNotImplementedYet;
}

// ------------------------------------------------------------------ geometry

template <class Derived, class HostBase>
const CGeomEntDim* CVrexDimOf<Derived, HostBase>::getGeometry() const
{
    this->assertReadEnabled();
    // The host dimension wins over the cache: points, text position, factor or rotations written
    // through setGeometry are overwritten here unless RecalcLayout has carried them to the host
    // first.
    initGeometry();
    return m_pGeometry;
}

// Unlike getGeometry, this does not refresh the cache, so a caller sees the values as they were
// last left.
template <class Derived, class HostBase>
CGeomEntDim* CVrexDimOf<Derived, HostBase>::setGeometry()
{
    this->assertWriteEnabled();
    if (m_pGeometry == nullptr) m_pGeometry = allocGeometry();
    return m_pGeometry;
}

template <class Derived, class HostBase>
void CVrexDimOf<Derived, HostBase>::initGeometry() const
{
    // Const protects the pointer member, not what it points to, so the cache can be refreshed
    // under mere read access.
    CGeomEntDim* pDim = m_pGeometry;
    if (pDim == nullptr) return;
    pDim->m_ptXLine1 = CVrexGeomMap::point(this->xLine1Point());
    pDim->m_ptXLine2 = CVrexGeomMap::point(this->xLine2Point());
    pDim->m_ptText = CVrexGeomMap::point(this->textPosition());
    pDim->m_fLinearFactor = this->dimlfac();
    pDim->m_fRotation = RotationOf(*this);
    pDim->m_fTextRotation = this->textRotation();
}

template <class Derived, class HostBase>
void CVrexDimOf<Derived, HostBase>::RecalcLayout()
{
    GuardedVoid([&]() {
        this->assertWriteEnabled();
        // Taken straight from the member: getGeometry would first read the host dimension back and
        // wipe out the values about to be applied.
        const CGeomEntDim* pDim = m_pGeometry;
        if (pDim == nullptr) return;
        this->setDimlfac(pDim->m_fLinearFactor);
        SetRotation(*this, pDim->m_fRotation);
        this->setXLine1Point(CVrexGeomMap::point(pDim->m_ptXLine1));
        this->setXLine2Point(CVrexGeomMap::point(pDim->m_ptXLine2));
        this->setNormal(CVrexGeomMap::vector(pDim->m_vecNormal));
        const CGeomPoint3d ptMiddle((pDim->m_ptXLine1.x + pDim->m_ptXLine2.x) / 2,
                                    (pDim->m_ptXLine1.y + pDim->m_ptXLine2.y) / 2,
                                    (pDim->m_ptXLine1.z + pDim->m_ptXLine2.z) / 2);
        // The distance of the plane from the origin along the normal. For points (0,0,5) and
        // (10,0,5) with normal (0,0,1), the origin lies at -5 from the plane, so the elevation is
        // 5.
        const double fElevation =
            -CGeomPlane(ptMiddle, pDim->m_vecNormal).signedDistanceTo(CGeomPoint3d::kOrigin);
        // A result that is not a finite number leaves the elevation as it was.
        if (std::isfinite(fElevation)) this->setElevation(fElevation);
        this->setTextRotation(pDim->m_fTextRotation);
        this->setTextPosition(CVrexGeomMap::point(pDim->m_ptText));
        const AcDbObjectId styleId = FindDimStyle(pDim->m_strDimStyle);
        // An empty or unknown style name keeps the dimension's present style.
        if (!styleId.isNull()) this->setDimensionStyle(styleId);
    });
}

template <class Derived, class HostBase>
AcDbObjectId CVrexDimOf<Derived, HostBase>::appendToDatabase()
{
    const AcDbObjectId id = CVrexHostObject::AppendToModelSpace(this);
    if (!id.isNull()) {
        // The id exists only once the drawing has taken the object, so it is recorded after the
        // append. setGeometry needs the object to be open for write at this point.
        if (CGeomEntDim* pDim = setGeometry()) pDim->m_pId->set(id.asOldId());
    }
    return id;
}

// ------------------------------------------------------------------ grips

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::subMoveGripPointsAt(const AcDbIntArray& indices,
                                                                     const AcGeVector3d& offset)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        this->assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (indices.isEmpty()) return Acad::eInvalidContext;
        // A negative answer is an error, a positive one means that the move has been dealt with
        // outside, and zero leaves it to the host dimension below.
        const int nAnswer = CVrexGripRoom::RequestMove(this, kObjectDimension, offset);
        if (nAnswer < 0) return Acad::eInvalidContext;
        if (nAnswer != 0) return Acad::eOk;
        const Acad::ErrorStatus es = HostBase::subMoveGripPointsAt(indices, offset);
        // Only the aligned dimension refreshes its cache at once; the rotated one catches up at
        // the next getGeometry.
        if (std::is_same<HostBase, AcDbAlignedDimension>::value) initGeometry();
        return es;
    });
}

// ------------------------------------------------------------------ filing

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::dwgInFields(AcDbDwgFiler* pFiler)
{
    // AcDbEntity is named here, not HostBase, so the dimension classes' own fields stay out of the
    // record. The four filing methods must name the same base, or what is written could not be
    // read back.
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::dwgOutFields(AcDbDwgFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::dxfInFields(AcDbDxfFiler* pFiler)
{
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

template <class Derived, class HostBase>
Acad::ErrorStatus CVrexDimOf<Derived, HostBase>::dxfOutFields(AcDbDxfFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

template <class Derived, class HostBase>
int CVrexDimOf<Derived, HostBase>::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr || !pFiler->setClass(Derived::kMarker)) return 0;
    const CGeomEntDim* pDim = getGeometry();
    if (pDim == nullptr) return 0;
    return pFiler->set(kVersion) && pFiler->set(pDim->m_Id) && pDim->SaveInternal(pFiler);
}

template <class Derived, class HostBase>
int CVrexDimOf<Derived, HostBase>::Open(CVrexFiler* pFiler)
{
    if (pFiler == nullptr || !pFiler->getClass(Derived::kMarker)) return 0;
    CGeomEntDim* pDim = setGeometry();
    if (pDim == nullptr) return 0;
    // Object ids hold only for the session, so this one comes from the object itself and not from
    // the record.
    pDim->m_pId->set(this->objectId().asOldId());
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!pFiler->get(&pDim->m_Id)) return 0;
    if (cVersion == kVersion) return pDim->OpenInternal(pFiler);
    return pDim->m_aAnchor[0].Open(pFiler) && pDim->m_aAnchor[1].Open(pFiler);
}

// The template's bodies stand in this source file, so other files can link only to the kinds
// instantiated here. A further kind needs its own line, and RotationOf and SetRotation must accept
// its host base.
template class CVrexDimOf<CVrexAlignedDim, AcDbAlignedDimension>;
template class CVrexDimOf<CVrexRotatedDim, AcDbRotatedDimension>;
