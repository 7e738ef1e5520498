#pragma once

// The ground of ZoltEntity's class tests: the module's host classes registered, a drawing that is
// the working drawing, and the units, the preview snap type and the assert count put back after.

#include <gtest/gtest.h>

#include "GeomVarDesc.h"
#include "ModelSpace.h"
#include "StateGuard.h"
#include "ZoltEntityArx.h"
#include "host/hooks.h"
#include "host/services.h"

class CEntityFixture : public ::testing::Test
{
protected:
    CEntityFixture() : m_pDb(new AcDbDatabase())
    {
        CZoltEntityArx::InitRXClasses();
        m_pSavedDb = acdbHostApplicationServices()->workingDatabase();
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
        HostHooks::resetAssertFailures();
    }
    ~CEntityFixture() override
    {
        acdbHostApplicationServices()->setWorkingDatabase(m_pSavedDb);
        delete m_pDb;
        CZoltEntityArx::SetJigSnapType(kObjectBase);
        CZoltEntityArx::DoneRXClasses();
    }

    // Appends a new entity to model space; it stays open for write for the test to close.
    AcDbObjectId addEntity(AcDbEntity* pEntity) { return AppendToModelSpace(m_pDb, pEntity); }

    // A text style record of the working drawing.
    AcDbObjectId addStyle(const wchar_t* szName, double fSize, const wchar_t* szFile = L"txt.shx")
    {
        AcDbTextStyleTable* pTable = nullptr;
        m_pDb->getTextStyleTable(pTable, AcDb::kForWrite);
        AcDbTextStyleTableRecord* pRecord = new AcDbTextStyleTableRecord();
        pRecord->setName(szName);
        pRecord->setTextSize(fSize);
        pRecord->setFileName(szFile);
        AcDbObjectId id;
        pTable->add(id, pRecord);
        pRecord->close();
        pTable->close();
        return id;
    }

    MeasureGuard m_units;
    AcDbDatabase* m_pDb;
    AcDbDatabase* m_pSavedDb;
};

// A palette description row of a name and value kind with its flag word (the low byte set: an
// extended property), as the palette asks an entity about it.
inline tagVARDESCRIPTION DescriptionRow(const wchar_t* szName, int nKind, DWORD dwFlags = 0)
{
    tagVARDESCRIPTION row = {};
    row.lpszName = szName;
    row.nKind = nKind;
    row.dwFlags = dwFlags;
    return row;
}
