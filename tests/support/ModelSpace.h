#pragma once

// Appends a new entity to a drawing's model space, as the suites of the host classes do to give
// an entity an id. The entity stays open for write for the test to close. And a block's id by its
// name. Only suites that see the host include it.

#include "host/db.h"

inline AcDbObjectId AppendToModelSpace(AcDbDatabase* pDb, AcDbEntity* pEntity)
{
    AcDbBlockTable* pTable = nullptr;
    pDb->getBlockTable(pTable, AcDb::kForRead);
    AcDbBlockTableRecord* pSpace = nullptr;
    pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite);
    AcDbObjectId id;
    pSpace->appendAcDbEntity(id, pEntity);
    pSpace->close();
    pTable->close();
    return id;
}

// The id of the drawing's block of the name, or a null id.
inline AcDbObjectId blockNamed(AcDbDatabase& db, const ACHAR* name)
{
    AcDbObjectId id;
    AcDbBlockTable* pTable = nullptr;
    if (db.getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return id;
    pTable->getAt(name, id);
    pTable->close();
    return id;
}
