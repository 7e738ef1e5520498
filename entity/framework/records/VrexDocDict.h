#pragma once

// The drawing-level records (layer tables, work record, elevation record) live in the dictionary
// "VREX_DOCUMENTDICT" of the drawing's named-object dictionary. VrexDocDict opens that dictionary
// and the record under one key, under a document lock when opened for write.

#include "ZoltEntityExport.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexDocDict
{
public:
    // The document dictionary opened in the mode; created (and answered open for write) when it
    // is missing and the mode is write. Null without a database or on any failure.
    static AcDbDictionary* OpenDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb);
    // The same for any dictionary of the named-object dictionary.
    static AcDbDictionary* OpenNamedDictionary(const wchar_t* szDict, AcDb::OpenMode nMode,
                                               AcDbDatabase* pDb);

    // Makes the record stored under a key when it is missing; null when it cannot.
    typedef AcDbObject* (*PFNCREATE)();

    // The record under the key, opened in the mode (the caller closes it). A null database means
    // the working database. For write: the document is locked around the open, and a missing
    // record is created with pfnCreate and added under the key. A record of another class than
    // pClass is closed and not answered. Null on any failure.
    static AcDbObject* OpenRecord(const wchar_t* szKey, const AcRxClass* pClass, AcDb::OpenMode nMode,
                                  AcDbDatabase* pDb, PFNCREATE pfnCreate);
    // The same in another dictionary of the named-object dictionary.
    static AcDbObject* OpenRecordIn(const wchar_t* szDict, const wchar_t* szKey, const AcRxClass* pClass,
                                    AcDb::OpenMode nMode, AcDbDatabase* pDb, PFNCREATE pfnCreate);
};
