/*
 * Finds or creates records two levels deep: a dictionary among the drawing's named objects, then
 * an object under a key in it. OpenRecord and OpenDocumentDictionary fix the dictionary name and
 * pass on to the general versions. OpenRecordIn takes the lock, has OpenNamedDictionary open the
 * dictionary, and closes it again, so the caller is left with just the record to close.
 */
#include "VrexDocDict.h"

#include "VrexDocLock.h"
#include "host/services.h"

namespace {
const wchar_t kDocumentDict[] = L"VREX_DOCUMENTDICT";
}  // namespace

AcDbDictionary* CVrexDocDict::OpenDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return OpenNamedDictionary(kDocumentDict, nMode, pDb);
}

AcDbDictionary* CVrexDocDict::OpenNamedDictionary(const wchar_t* szDict, AcDb::OpenMode nMode,
                                                  AcDbDatabase* pDb)
{
    if (pDb == nullptr) return nullptr;
    AcDbDictionary* pNamed = nullptr;
    // Read access is enough to look the key up; the named-object dictionary is opened for write
    // only when an entry must be added.
    if (pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead) != Acad::eOk || pNamed == nullptr)
        return nullptr;
    AcDbObject* pObject = nullptr;
    const Acad::ErrorStatus es = pNamed->getAt(szDict, pObject, nMode);
    pNamed->close();
    if (es == Acad::eOk) {
        AcDbDictionary* pDict = AcDbDictionary::cast(pObject);
        // An object that is no dictionary is closed here, as the caller gets null and could not
        // close it.
        if (pDict == nullptr && pObject != nullptr) pObject->close();
        return pDict;
    }
    // Only a missing key under write access leads to creation; any other error must not put a new
    // dictionary in place of one that failed to open.
    if (es != Acad::eKeyNotFound || nMode != AcDb::kForWrite) return nullptr;

    if (pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite) != Acad::eOk || pNamed == nullptr)
        return nullptr;
    AcDbDictionary* pDict = new AcDbDictionary();
    AcDbObjectId id;
    if (pNamed->setAt(szDict, pDict, id) != Acad::eOk) {
        // A dictionary that was not added does not belong to the database, so it is deleted rather
        // than closed.
        delete pDict;
        pDict = nullptr;
    }
    pNamed->close();
    return pDict;
}

AcDbObject* CVrexDocDict::OpenRecord(const wchar_t* szKey, const AcRxClass* pClass, AcDb::OpenMode nMode,
                                     AcDbDatabase* pDb, PFNCREATE pfnCreate)
{
    return OpenRecordIn(kDocumentDict, szKey, pClass, nMode, pDb, pfnCreate);
}

AcDbObject* CVrexDocDict::OpenRecordIn(const wchar_t* szDict, const wchar_t* szKey, const AcRxClass* pClass,
                                       AcDb::OpenMode nMode, AcDbDatabase* pDb, PFNCREATE pfnCreate)
{
    if (pDb == nullptr) {
        AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
        pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
    }
    if (pDb == nullptr) return nullptr;
    // The guard lives until this function returns, so it covers creating the dictionary as well as
    // the record. In other modes it holds nothing and its status is eOk.
    CVrexDocLock lock(pDb, nMode);
    if (lock.lockStatus() != Acad::eOk) return nullptr;

    AcDbDictionary* pDict = OpenNamedDictionary(szDict, nMode, pDb);
    if (pDict == nullptr) return nullptr;
    AcDbObject* pRecord = nullptr;
    const Acad::ErrorStatus es = pDict->getAt(szKey, pRecord, nMode);
    if (es == Acad::eKeyNotFound && nMode == AcDb::kForWrite && pfnCreate != nullptr) {
        // The new object skips the class check below, so pfnCreate has to make the class the
        // caller expects.
        pRecord = pfnCreate();
        AcDbObjectId id;
        if (pRecord != nullptr && pDict->setAt(szKey, pRecord, id) != Acad::eOk) {
            delete pRecord;
            pRecord = nullptr;
        }
    } else if (es != Acad::eOk) {
        pRecord = nullptr;
    } else if (pRecord != nullptr && pClass != nullptr && !pRecord->isA()->isDerivedFrom(pClass)) {
        // Another class under the key is not what the caller would read it as.
        pRecord->close();
        pRecord = nullptr;
    }
    // Only the dictionary is closed; the record stays open for the caller.
    pDict->close();
    return pRecord;
}
