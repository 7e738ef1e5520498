/*
 * Appends entities to model space, copies stored variables out of an object's extension dictionary
 * into scopes, and answers questions about single variables and palette rows. No state is kept
 * between calls; the caller passes in the scopes, and a null scope is accepted. Reading stored
 * variables runs from the dictionary through OpenRecord, which hands over an open record, to
 * CopyRecord, which copies it and closes it. Failure shows as a null id, 0 or false, while
 * ReadOldVariables reports nothing and leaves the scope as it was.
 */
#include "VrexHostObject.h"

#include "GeomMeasure.h"
#include "GeomVarDesc.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "VrexVarListRecord.h"
#include "VrexVarRecord.h"
#include "afx.h"
#include "host/services.h"

namespace {

const wchar_t kKeyVars[] = L"VREX_OBJVARKEY";
const wchar_t kKeyExtVars[] = L"VREX_OBJEXTKEY";
const wchar_t kKeyLists[] = L"VREX_OBJLISTKEY";

// Closes an object opened here; one that is in no database cannot be closed and is deleted.
void CloseOrDelete(AcDbObject* pObject)
{
    if (pObject == nullptr) return;
    if (pObject->objectId().isNull())
        delete pObject;
    else
        pObject->close();
}

// Takes the record under the key, opened for read, when it is of class T.
template <class T>
T* OpenRecord(AcDbDictionary* pDict, const wchar_t* szKey)
{
    AcDbObject* pObject = nullptr;
    if (pDict->getAt(szKey, pObject, AcDb::kForRead) != Acad::eOk || pObject == nullptr) return nullptr;
    T* pRecord = T::cast(pObject);
    // getAt has already opened the object, so one of another class must be closed here; the caller
    // gets null and could not close it.
    if (pRecord == nullptr) pObject->close();
    return pRecord;
}

// Copies the variables of the record under the key into the scope.
template <class Record, class Scope>
void CopyRecord(AcDbDictionary* pDict, const wchar_t* szKey, Scope* pScope)
{
    if (pScope == nullptr) return;
    if (Record* pRecord = OpenRecord<Record>(pDict, szKey)) {
        pRecord->GetVariable(*pScope);
        pRecord->close();
    }
}

bool SameName(const wchar_t* a, const wchar_t* b)
{
    // Null matches nothing, not even another null.
    return a != nullptr && b != nullptr && CString(a).CompareNoCase(b) == 0;
}

}  // namespace

// The entity itself is not closed here: after a successful append it is still open and the caller
// must close it. After a failure it belongs to no drawing and stays the caller's to delete.
AcDbObjectId CVrexHostObject::AppendToModelSpace(AcDbEntity* pEntity)
{
    AcDbObjectId id;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    AcDbDatabase* pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
    if (pEntity == nullptr || pDb == nullptr) return id;

    AcDbBlockTable* pTable = nullptr;
    if (pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk || pTable == nullptr) return id;
    AcDbBlockTableRecord* pSpace = nullptr;
    if (pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite) != Acad::eOk || pSpace == nullptr) {
        pTable->close();
        return id;
    }
    pEntity->setDatabaseDefaults(pDb);
    // A failed append resets the id, so callers can rely on isNull alone to tell the outcome.
    if (pSpace->appendAcDbEntity(id, pEntity) != Acad::eOk) id = AcDbObjectId();
    pSpace->close();
    pTable->close();
    return id;
}

void CVrexHostObject::ReadOldVariables(const AcDbObject& object, CGeomVarScope* pSizeVars,
                                       CGeomVarScope* pIdentVars, CGeomVarListScope* pList)
{
    const AcDbObjectId dictId = object.extensionDictionary();
    // A null id means the object has no extension dictionary, hence nothing to take over.
    if (dictId.isNull()) return;
    AcDbDictionary* pDict = nullptr;
    if (acdbOpenObject(pDict, dictId, AcDb::kForRead) != Acad::eOk || pDict == nullptr) return;
    CopyRecord<CVrexVarRecord>(pDict, kKeyVars, pSizeVars);
    CopyRecord<CVrexVarRecord>(pDict, kKeyExtVars, pIdentVars);
    CopyRecord<CVrexVarListRecord>(pDict, kKeyLists, pList);
    CloseOrDelete(pDict);
}

int CVrexHostObject::GetScopeValue(const CGeomVarScope* pScope, const wchar_t* szName, CGeomVariable& var)
{
    const CGeomVariable* pVar = pScope != nullptr ? pScope->Variable(szName) : nullptr;
    if (pVar == nullptr) return 0;
    // Reached only when the variable was found, so var keeps its former content on a 0 answer.
    var = *pVar;
    return 1;
}

int CVrexHostObject::SetScopeValue(CGeomVarScope* pScope, const CGeomVariable& var)
{
    return pScope != nullptr && pScope->SetVariable(var) != nullptr ? 1 : 0;
}

int CVrexHostObject::AddScopeValue(CGeomVarScope* pScope, const CGeomVariable& var)
{
    return pScope != nullptr && pScope->AddVariable(var) != nullptr ? 1 : 0;
}

int CVrexHostObject::DelScopeValue(CGeomVarScope* pScope, const wchar_t* szName)
{
    return pScope != nullptr && pScope->DelVariable(szName) ? 1 : 0;
}

int CVrexHostObject::IsScopeValueReadOnly(const CGeomVarScope* pScope, const wchar_t* szName)
{
    const CGeomVariable* pVar = pScope != nullptr ? pScope->Variable(szName) : nullptr;
    // Lock 0 gives 0, lock 2 gives 1, and a missing variable also gives 1.
    return pVar != nullptr && pVar->getLock() == 0 ? 0 : 1;
}

int CVrexHostObject::HasScopeValue(const CGeomVarScope* pScope, const wchar_t* szName)
{
    return pScope != nullptr && pScope->Variable(szName) != nullptr ? 1 : 0;
}

bool CVrexHostObject::IsExtendedRow(const tagVARDESCRIPTION* pDesc)
{
    // Higher bits do not count: 0x0100 masks to 0 and is false, 0x0103 masks to 3 and is true.
    return pDesc != nullptr && (pDesc->dwFlags & 0xFF) != 0;
}

bool CVrexHostObject::ElevationRow(const tagVARDESCRIPTION* pDesc, _ELEVATIONTYPE& nType)
{
    if (pDesc == nullptr || pDesc->lpszName == nullptr) return false;
    // nType is written only on a match; "topabs" sets kElevationTop, while "Top" leaves it
    // untouched and ends in false.
    if (SameName(pDesc->lpszName, L"TopAbs"))
        nType = kElevationTop;
    else if (SameName(pDesc->lpszName, L"CenterAbs"))
        nType = kElevationCentre;
    else if (SameName(pDesc->lpszName, L"BottomAbs"))
        nType = kElevationBottom;
    else
        return false;
    return true;
}

double CVrexHostObject::ElevationToDisplay(double fInternal)
{
    // The 1 in first place with zeros after it describes a plain length, which picks the unit for
    // the conversion.
    const tagMEASUREDESCRIPTION length = {1, 0, 0, 0, 0, 0};
    return CGeomMeasure::InternalToScreen(fInternal, &length);
}
