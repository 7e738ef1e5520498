// CVrexBlockRef: the class, its record and older versions, the variables by name, the palette's
// display values and the host operations it changes.

#include "VrexBlockRef.h"

#include "GeomEntBlock.h"
#include "GeomMeasure.h"
#include "GeomObjId.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexFiler.h"
#include "VrexFilingShell.h"
#include "VrexGuarded.h"
#include "VrexHostObject.h"
#include "VrexVarRecord.h"

VREX_DEFINE_MEMBERS(CVrexBlockRef, AcDbBlockReference, L"VREX_BLOCKREFERENCE", CVrexRxClass::kProxyEntity)

namespace {

const wchar_t kMarker[] = L"CVrexBlockRef";
// Open reads the scopes from the record only for this version; lower ones take their variables
// from the old records instead.
const char kVersion = 3;

// These numbers go unchanged through readScope and writeScope to CGeomEntBlock::getVars, so they
// must agree with what it expects.
const int kSizeScope = 1;
const int kIdentScope = 0;

const wchar_t kFileName[] = L"FileName";

// The status the host answers for a block it already references; a change to it is no failure.
const Acad::ErrorStatus kSameBlock = Acad::ErrorStatus(16);

// While it lives, the block's insert units are the current length unit, when the block's record
// opens; otherwise the current unit stays as it is.
class CBlockLength
{
public:
    // The early return leaves m_bPushed false, so a block that cannot be opened changes no unit
    // and the destructor pops nothing.
    explicit CBlockLength(const AcDbBlockReference& ref) : m_bPushed(false)
    {
        AcDbBlockTableRecord* pBlock = nullptr;
        if (acdbOpenObject(pBlock, ref.blockTableRecord(), AcDb::kForRead) != Acad::eOk || pBlock == nullptr)
            return;
        const AcDb::UnitsValue nUnits = pBlock->blockInsertUnits();
        // Only the units value is needed, so the record is closed at once and does not stay open
        // for read while the guard lives.
        pBlock->close();
        CGeomMeasure::PushLength(VrexDb::LengthValue(nUnits));
        m_bPushed = true;
    }
    ~CBlockLength()
    {
        if (m_bPushed) CGeomMeasure::PopLength();
    }
    // A copy would pop the length unit a second time for a single push.
    CBlockLength(const CBlockLength&) = delete;
    CBlockLength& operator=(const CBlockLength&) = delete;

private:
    bool m_bPushed;
};

}  // namespace

CVrexBlockRef::CVrexBlockRef() : m_pGeometry(nullptr) {}

CVrexBlockRef::~CVrexBlockRef()
{
    delete m_pGeometry;
}

CGeomEntBlock* CVrexBlockRef::allocGeometry()
{
    // Virtual, so a derived class can supply its own kind of geometry; setGeometry is the one
    // caller here, and the destructor deletes what it returns.
    return new CGeomEntBlock();
}

// ------------------------------------------------------------------ geometry

const CGeomEntBlock* CVrexBlockRef::getGeometry() const
{
    assertReadEnabled();
    // Rebuilt on each call, so a caller in a loop should keep the pointer. Nothing is created
    // here: the result stays null until setGeometry has run.
    initGeometry();
    return m_pGeometry;
}

CGeomEntBlock* CVrexBlockRef::setGeometry()
{
    assertWriteEnabled();
    // Creates but does not rebuild, so frame, outline and free ends may be out of date in what
    // this returns; getGeometry brings them up to date.
    if (m_pGeometry == nullptr) m_pGeometry = allocGeometry();
    return m_pGeometry;
}

// ------------------------------------------------------------------ host filing

Acad::ErrorStatus CVrexBlockRef::dwgInFields(AcDbDwgFiler* pFiler)
{
    // The AcDbEntity argument names the class whose filing handles the host's part. In and Out
    // must name the same class, or a drawing written by one could not be read by the other.
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexBlockRef::dwgOutFields(AcDbDwgFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexBlockRef::dxfInFields(AcDbDxfFiler* pFiler)
{
    return CVrexFilingShell::In<AcDbEntity>(this, pFiler);
}

Acad::ErrorStatus CVrexBlockRef::dxfOutFields(AcDbDxfFiler* pFiler) const
{
    return CVrexFilingShell::Out<AcDbEntity>(this, pFiler);
}

// ------------------------------------------------------------------ record

int CVrexBlockRef::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr || !pFiler->setClass(kMarker)) return 0;
    // Goes through getGeometry, so the block's contents are read again before filing. A reference
    // without geometry is not filed and gives 0.
    const CGeomEntBlock* pBlock = getGeometry();
    if (pBlock == nullptr) return 0;
    // This order is the layout of version 3; Open reads the same four parts in the same sequence.
    return pFiler->set(kVersion) && pFiler->set(pBlock->m_Id) && pBlock->m_pSizeVars->Save(pFiler) &&
           pBlock->m_pIdentVars->Save(pFiler);
}

int CVrexBlockRef::Open(CVrexFiler* pFiler)
{
    // A record with another marker is turned away before any geometry is created.
    if (pFiler == nullptr || !pFiler->getClass(kMarker)) return 0;
    CGeomEntBlock* pBlock = setGeometry();
    if (pBlock == nullptr) return 0;
    // The id is taken from the object itself and not from the record, because an AcDbObjectId
    // holds only for the current session.
    pBlock->m_pId->set(objectId().asOldId());
    char cVersion = 0;
    // Checked before the GUID is read, so a record of an unknown version changes neither the GUID
    // nor the scopes.
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!pFiler->get(&pBlock->m_Id)) return 0;
    if (cVersion == kVersion) return pBlock->m_pSizeVars->Open(pFiler) && pBlock->m_pIdentVars->Open(pFiler);
    CString strFileName;
    // The name is read here because it follows the GUID in the record, but it can be stored only
    // after readOldVariable: AddPropString changes an existing variable and adds none, so
    // "FileName" must already be in the size scope.
    if (cVersion == 1 && !pFiler->get(&strFileName)) return 0;
    readOldVariable();
    if (cVersion == 1) AddPropString(kFileName, strFileName);
    return 1;
}

void CVrexBlockRef::readOldVariable()
{
    // Tested first because writeScope would otherwise create the geometry.
    if (m_pGeometry == nullptr) return;
    CVrexHostObject::ReadOldVariables(*this, writeScope(kSizeScope), writeScope(kIdentScope), nullptr);
}

// ------------------------------------------------------------------ variables

const CGeomVarScope* CVrexBlockRef::readScope(int nWhich) const
{
    assertReadEnabled();
    // Neither creates nor rebuilds anything, so it can be used where the state as it stands is
    // wanted; null without geometry.
    return m_pGeometry != nullptr ? m_pGeometry->getVars(nWhich) : nullptr;
}

CGeomVarScope* CVrexBlockRef::writeScope(int nWhich)
{
    // Creates the geometry when it is missing, so setting, adding or deleting a variable on a new
    // reference also gives it one. Needs the object open for write.
    CGeomEntBlock* pBlock = setGeometry();
    return pBlock != nullptr ? pBlock->getVars(nWhich) : nullptr;
}

const CGeomVarScope* CVrexBlockRef::currentScope(int nWhich) const
{
    // Called only for its rebuild. The result can be dropped, as readScope tests for missing
    // geometry itself.
    getGeometry();
    return readScope(nWhich);
}

int CVrexBlockRef::setValue(int nWhich, const CGeomVariable& var)
{
    return CVrexHostObject::SetScopeValue(writeScope(nWhich), var);
}

int CVrexBlockRef::addValue(int nWhich, const CGeomVariable& var)
{
    return CVrexHostObject::AddScopeValue(writeScope(nWhich), var);
}

int CVrexBlockRef::GetPropValue(const wchar_t* szName, CGeomVariable& var) const
{
    // Uses readScope, so unlike the typed getters below it does not rebuild the geometry from the
    // block first.
    return CVrexHostObject::GetScopeValue(readScope(kSizeScope), szName, var);
}

int CVrexBlockRef::GetPropInteger(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kSizeScope);
    // Without geometry the answer is 0, which a caller cannot tell from a stored 0; the double and
    // string getters answer 0.0 and an empty string in the same way.
    return pScope != nullptr ? pScope->GetVarIntValue(szName) : 0;
}

double CVrexBlockRef::GetPropDouble(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kSizeScope);
    return pScope != nullptr ? pScope->GetVarDblValue(szName) : 0.0;
}

CString CVrexBlockRef::GetPropString(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kSizeScope);
    return pScope != nullptr ? pScope->GetVarStrValue(szName) : CString();
}

int CVrexBlockRef::SetPropDouble(const wchar_t* szName, double fValue)
{
    return setValue(kSizeScope, CGeomVariable(szName, fValue));
}

int CVrexBlockRef::SetPropInteger(const wchar_t* szName, int nValue)
{
    return setValue(kSizeScope, CGeomVariable(szName, nValue));
}

int CVrexBlockRef::SetPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return setValue(kSizeScope, CGeomVariable(szName, szValue));
}

int CVrexBlockRef::AddPropDouble(const wchar_t* szName, double fValue)
{
    return addValue(kSizeScope, CGeomVariable(szName, fValue));
}

int CVrexBlockRef::AddPropInteger(const wchar_t* szName, int nValue)
{
    return addValue(kSizeScope, CGeomVariable(szName, nValue));
}

// A string is never added: stored drawings and the outside application rely on it only changing
// a variable the block already has.
int CVrexBlockRef::AddPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return SetPropString(szName, szValue);
}

int CVrexBlockRef::DelProperty(const wchar_t* szName)
{
    return CVrexHostObject::DelScopeValue(writeScope(kSizeScope), szName);
}

int CVrexBlockRef::GetExPropValue(const wchar_t* szName, CGeomVariable& var) const
{
    return CVrexHostObject::GetScopeValue(readScope(kIdentScope), szName, var);
}

int CVrexBlockRef::GetExPropInteger(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kIdentScope);
    return pScope != nullptr ? pScope->GetVarIntValue(szName) : 0;
}

double CVrexBlockRef::GetExPropDouble(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kIdentScope);
    return pScope != nullptr ? pScope->GetVarDblValue(szName) : 0.0;
}

CString CVrexBlockRef::GetExPropString(const wchar_t* szName) const
{
    const CGeomVarScope* pScope = currentScope(kIdentScope);
    return pScope != nullptr ? pScope->GetVarStrValue(szName) : CString();
}

int CVrexBlockRef::SetExPropDouble(const wchar_t* szName, double fValue)
{
    return setValue(kIdentScope, CGeomVariable(szName, fValue));
}

int CVrexBlockRef::SetExPropInteger(const wchar_t* szName, int nValue)
{
    return setValue(kIdentScope, CGeomVariable(szName, nValue));
}

int CVrexBlockRef::SetExPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return setValue(kIdentScope, CGeomVariable(szName, szValue));
}

int CVrexBlockRef::AddExPropDouble(const wchar_t* szName, double fValue)
{
    return addValue(kIdentScope, CGeomVariable(szName, fValue));
}

int CVrexBlockRef::AddExPropInteger(const wchar_t* szName, int nValue)
{
    return addValue(kIdentScope, CGeomVariable(szName, nValue));
}

int CVrexBlockRef::AddExPropString(const wchar_t* szName, const wchar_t* szValue)
{
    // Same rule as AddPropString: a string changes an identification variable that exists and
    // never adds one.
    return SetExPropString(szName, szValue);
}

int CVrexBlockRef::DelExProperty(const wchar_t* szName)
{
    return CVrexHostObject::DelScopeValue(writeScope(kIdentScope), szName);
}

int CVrexBlockRef::IsExPropReadOnly(const wchar_t* szName) const
{
    return CVrexHostObject::IsScopeValueReadOnly(currentScope(kIdentScope), szName);
}

int CVrexBlockRef::IsExPropExist(const wchar_t* szName) const
{
    // The call also brings the geometry up to date, so plain readScope is enough for the lookup
    // that follows.
    if (getGeometry() == nullptr) return 1;
    return CVrexHostObject::HasScopeValue(readScope(kIdentScope), szName);
}

// ------------------------------------------------------------------ display values

int CVrexBlockRef::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (m_pGeometry == nullptr || !CVrexHostObject::IsExtendedRow(pDesc)) return 1;
    // Extended rows are looked up in the size scope as well: the palette has always shown a
    // block's identification rows by what its size variables hold.
    const CGeomVarScope* pScope = readScope(kSizeScope);
    // An empty scope hides nothing. Once it holds a variable it filters: with only "Width" in it,
    // an extended row "Width" shows and an extended row "Tag" does not.
    if (pScope == nullptr || pScope->Size() == 0) return 1;
    return pScope->Variable(pDesc->lpszName) != nullptr ? 1 : 0;
}

int CVrexBlockRef::GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    if (pDesc == nullptr) return 0;
    CGeomVariable var;
    // The lookup's result is not tested, so a row without a variable still reaches ValueToDisplay,
    // whose answer becomes the result.
    if (CVrexHostObject::IsExtendedRow(pDesc))
        GetExPropValue(pDesc->lpszName, var);
    else
        GetPropValue(pDesc->lpszName, var);
    // Has to be a named object: it must live until ValueToDisplay has returned, and a temporary
    // would restore the unit at the end of this line.
    CBlockLength units(*this);
    return CVrexVarRecord::ValueToDisplay(var, pDesc, value);
}

int CVrexBlockRef::GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    return GetDisplayPropValue(pDesc, value);
}

int CVrexBlockRef::GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    _ELEVATIONTYPE nType;
    if (!CVrexHostObject::ElevationRow(pDesc, nType)) return 0;
    // Taken before CBlockLength changes the current length unit, because GetElevation itself
    // divides by CGeomMeasure::ScaleLength.
    const double fInternal = GetElevation(nType);
    double fDisplay = 0.0;
    {
        // The inner braces end the block's unit straight after the conversion, so it covers
        // nothing else.
        CBlockLength units(*this);
        fDisplay = CVrexHostObject::ElevationToDisplay(fInternal);
    }
    value = fDisplay;
    return 1;
}

// ------------------------------------------------------------------ elevation

double CVrexBlockRef::GetElevation(_ELEVATIONTYPE) const
{
    assertReadEnabled();
    // Dividing turns the drawing's Z into the internal unit, and SetElevation multiplies by the
    // same factor. With a scale of 2, a Z of 50 gives 25, and setting 25 puts Z back to 50.
    return position().z / CGeomMeasure::ScaleLength();
}

void CVrexBlockRef::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    assertWriteEnabled();
    // A block has just one insertion point, so moving it for the top or bottom as well would let
    // one of these calls undo another.
    if (nType != kElevationCentre) return;
    // Works on a copy of the whole point, so X and Y keep their values and only Z changes.
    AcGePoint3d pt = position();
    pt.z = fValue * CGeomMeasure::ScaleLength();
    setPosition(pt);
}

// ------------------------------------------------------------------ host operations

Acad::ErrorStatus CVrexBlockRef::setBlockTableRecord(AcDbObjectId id)
{
    assertWriteEnabled();
    const Acad::ErrorStatus es = AcDbBlockReference::setBlockTableRecord(id);
    // Every other status goes back to the caller as the host gave it.
    return es == kSameBlock ? Acad::eOk : es;
}

Acad::ErrorStatus CVrexBlockRef::subGetClassID(CLSID*) const
{
    return Acad::eNotImplementedYet;
}

bool CVrexBlockRef::subIsContentSnappable() const
{
    // Snaps are answered by this class's own subGetOsnapPoints, which knows the free ends.
    return false;
}

Acad::ErrorStatus CVrexBlockRef::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() {
        const Acad::ErrorStatus es = AcDbBlockReference::subTransformBy(xform);
        // Must follow the host's transform, since the rebuild reads the reference as it now
        // stands. It runs whatever the status, and the host's status is what the caller gets.
        initGeometry();
        return es;
    });
}

Acad::ErrorStatus CVrexBlockRef::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                                  AcDbIntArray& geomIds) const
{
    // The grips are the host's own, so the indices that come back to subMoveGripPointsAt are the
    // host's too and can be passed on unchanged.
    return AcDbBlockReference::subGetGripPoints(gripPoints, osnapModes, geomIds);
}

Acad::ErrorStatus CVrexBlockRef::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    return Guarded(Acad::eOutOfMemory, [&]() {
        const Acad::ErrorStatus es = AcDbBlockReference::subMoveGripPointsAt(indices, offset);
        // The frame and free ends depend on where the reference lies, so they are rebuilt after
        // the move.
        initGeometry();
        return es;
    });
}

AcDbObjectId CVrexBlockRef::appendToDatabase()
{
    const AcDbObjectId id = CVrexHostObject::AppendToModelSpace(this);
    if (!id.isNull()) {
        // The object gets its id only by being appended, so the geometry's copy is set here, as
        // Open does for a filed object. setGeometry asserts write access, so the object must still
        // be open for write at this point.
        if (CGeomEntBlock* pBlock = setGeometry()) pBlock->m_pId->set(id.asOldId());
    }
    return id;
}
