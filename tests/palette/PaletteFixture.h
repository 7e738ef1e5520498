#pragma once

// The ground of ZoltVariable's tests: ZoltEntity's classes registered, a working drawing, the
// palette's managers emptied, every row unbound and the mode and descriptor put back after.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ArxGuard.h"
#include "GeomVarDesc.h"
#include "ModelSpace.h"
#include "StateGuard.h"
#include "ZoltEntityArx.h"
#include "ZoltVariableArx.h"
#include "host/services.h"
#include "opm/palette.h"

// A string a property hands out, freed when the holder goes or takes the next one.
class CBstr
{
public:
    CBstr() = default;
    ~CBstr() { SysFreeString(m_b); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    BSTR* out()
    {
        SysFreeString(m_b);
        m_b = nullptr;
        return &m_b;
    }
    std::wstring str() const { return m_b != nullptr ? std::wstring(m_b) : std::wstring(); }

private:
    BSTR m_b = nullptr;
};

class CPaletteFixture : public ::testing::Test
{
protected:
    CPaletteFixture()
        : m_arx(CZoltVariableArx::GetArx()), m_bArx(CZoltEntityArx::g_bArx), m_pDb(new AcDbDatabase())
    {
        CZoltEntityArx::InitRXClasses();
        HostPalette::clearAllProperties();
        m_pSavedDb = acdbHostApplicationServices()->workingDatabase();
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    }
    ~CPaletteFixture() override
    {
        HostPalette::failManagerCallAt(0);
        CZoltVariableArx::GetArx()->m_pfnRequest = nullptr;
        DoneAsDbx();
        for (int nType = 0; nType <= 53; ++nType)
            CGeomVarDesc::SetCustomVariables(_OBJECTTYPE(nType), nullptr, 0);
        HostPalette::clearAllProperties();
        ClearStandardRows();
        CZoltEntityArx::g_bArx = m_bArx;
        acdbHostApplicationServices()->setWorkingDatabase(m_pSavedDb);
        delete m_pDb;
        CZoltEntityArx::DoneRXClasses();
    }

    // Rows left bound by a failed walk are forgotten (their objects go with the managers).
    static void ClearStandardRows()
    {
        for (int nType = 0; nType <= 53; ++nType) {
            int nCount = 0;
            tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(_OBJECTTYPE(nType), nCount);
            for (int i = 0; pRows != nullptr && i < nCount; ++i) {
                if (pRows[i].pProperty != nullptr)
                    static_cast<IUnknown*>(static_cast<IDynamicProperty*>(pRows[i].pProperty))->Release();
                pRows[i].pProperty = nullptr;
            }
        }
    }

    // Custom rows of a type, kept by the fixture until the rows are unbound at its end.
    tagVARDESCRIPTION* Custom(int nType, std::initializer_list<tagVARDESCRIPTION> rows)
    {
        m_custom.emplace_back(rows);
        CGeomVarDesc::SetCustomVariables(_OBJECTTYPE(nType), m_custom.back().data(), int(rows.size()));
        return m_custom.back().data();
    }

    AcDbObjectId addEntity(AcDbEntity* pEntity) { return AppendToModelSpace(m_pDb, pEntity); }

    static tagVARDESCRIPTION Row(const wchar_t* szName, int nKind, int nAccess = 0,
                                 tagCATEGORYDESCRIPTION* pCategory = nullptr)
    {
        tagVARDESCRIPTION row = {};
        row.lpszName = szName;
        row.nKind = nKind;
        row.nAccess = nAccess;
        row.pCategory = pCategory;
        return row;
    }

    std::vector<std::vector<tagVARDESCRIPTION>> m_custom;
    CArxGuard m_arx;
    int m_bArx;
    MeasureGuard m_units;
    AcDbDatabase* m_pDb;
    AcDbDatabase* m_pSavedDb;
};
