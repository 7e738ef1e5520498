// A fitting's properties as the host's palette lists them, in English and in Russian, and those of
// a duct line, which shows the variables of its current node.

#include "GeomDuctBase.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomVarScope.h"
#include "PaletteFixture.h"
#include "ScriptedArx.h"
#include "VrexDuctline.h"
#include "VrexFitting.h"
#include "windows.h"

namespace {

class PaletteListingTest : public CPaletteFixture
{
protected:
    AcDbObjectId addFitting()
    {
        CVrexFitting* pFitting = new CVrexFitting();
        pFitting->setDuct();
        pFitting->AddPropDouble(L"ShellWidthIn", 12.0);
        pFitting->AddPropDouble(L"ShellDepthIn", 8.0);
        pFitting->AddPropString(L"Material", L"Galvanised");
        const AcDbObjectId id = addEntity(pFitting);
        pFitting->close();
        return id;
    }
};

}  // namespace

TEST_F(PaletteListingTest, FittingInEnglishAndInRussian)
{
    const AcDbObjectId id = addFitting();
    const LCID saved = GetThreadLocale();
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    const struct
    {
        LCID lcid;
        std::vector<std::wstring> lines;  // in the palette's order
    } cases[] = {
        {1033,
         {L"Geometry: Shell Width In = 12 (read-only)", L"Technology: Material = Galvanised (read-only)",
          L"Identification: Location = Undefined (read-only)", L"Elevation: Center Elevation = 0 (read-only)",
          L"Connection: In =  (read-only)"}},
        {1049,
         {L"Геометрия: Ширина кожуха на входе = 12 (read-only)",
          L"Технология: Материал = Galvanised (read-only)", L"Отметка: Отметка оси = 0 (read-only)",
          L"Соединение: Вход =  (read-only)"}},
    };
    size_t nRows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        SetThreadLocale(c.lcid);
        CHostPalette palette;
        const std::vector<HostPaletteRow> rows = palette.inspect(id);
        const std::wstring text = CHostPalette::format(rows);
        size_t nAt = 0;
        for (const std::wstring& line : c.lines) {
            const size_t nFound = text.find(line + L"\n", nAt);
            EXPECT_NE(std::wstring::npos, nFound) << std::string(line.begin(), line.end());
            if (nFound != std::wstring::npos) nAt = nFound;
        }
        // The same properties in either language; rows of variables the fitting lacks are not shown.
        if (nRows != 0) {
            EXPECT_EQ(nRows, rows.size());
        }
        nRows = rows.size();
        EXPECT_EQ(std::wstring::npos, text.find(L"Shell Width Out"));
        for (const HostPaletteRow& row : rows) EXPECT_TRUE(row.readOnly);
    }
    SetThreadLocale(saved);
    EXPECT_GT(nRows, 5u);
}

TEST_F(PaletteListingTest, WithTheApplicationRowsAreWritableThroughIt)
{
    const AcDbObjectId id = addFitting();
    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    CZoltEntityArx::g_bArx = 1;
    CScriptedArx app(CZoltVariableArx::GetArx());
    app.answer(ARXREQ_SETPROPERTY, 1);
    ASSERT_EQ(1, InitAsDbx());
    CHostPalette palette;
    const std::vector<HostPaletteRow> rows = palette.inspect(id);
    bool bWritable = false;
    for (const HostPaletteRow& row : rows) bWritable = bWritable || !row.readOnly;
    EXPECT_TRUE(bWritable);
    _variant_t value(20.0);
    EXPECT_EQ(S_OK, palette.setValue(id, L"Shell Width In", value));
    EXPECT_EQ(1, app.count(ARXREQ_SETPROPERTY));
    EXPECT_EQ(1u, palette.sink()->changes().size());
    SetThreadLocale(saved);
}

TEST_F(PaletteListingTest, DuctLineShowsItsCurrentNodesVariables)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    CGeomDuctBase* pRoot = pLine->setDuctline()->m_pBase;
    pRoot->m_nValue = 1;
    pRoot->m_pVars->AddVariable(CGeomVariable(L"DimensionX", 12.0));
    CGeomDuctNode* pChild = pRoot->addNodeLine(new CGeomDuctNode());
    pChild->m_nValue = 2;
    pLine->AddExPropString(L"Zone", L"North");
    pLine->writeGsMarker(1);
    const AcDbObjectId id = addEntity(pLine);
    pLine->close();

    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    EXPECT_EQ(CVrexDuctline::desc(), CZoltVariableArx::GetRxClass(kObjectDuctLine));
    // The type's 32 rows are properties of the class, but for the one no palette shows (access 3).
    int nRows = 0;
    const tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(kObjectDuctLine, nRows);
    ASSERT_EQ(32, nRows);
    for (int i = 0; i < nRows; ++i) EXPECT_EQ(pRows[i].nAccess != 3, pRows[i].pProperty != nullptr) << i;
    EXPECT_EQ(31u, HostPalette::propertiesOf(CVrexDuctline::desc()).size());

    CHostPalette palette;
    std::wstring text = CHostPalette::format(palette.inspect(id));
    EXPECT_NE(std::wstring::npos, text.find(L"Geometry: Dimension X = 12 (read-only)\n"));
    EXPECT_NE(std::wstring::npos, text.find(L"Identification: Zone = North (read-only)\n"));
    EXPECT_EQ(std::wstring::npos, text.find(L"Dimension Y"));

    // Another current node without the variable: its row goes, the run's own rows stay.
    AcDbEntity* pOpened = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pOpened, id, AcDb::kForWrite));
    CVrexDuctline::cast(pOpened)->writeGsMarker(2);
    pOpened->close();
    text = CHostPalette::format(palette.inspect(id));
    EXPECT_EQ(std::wstring::npos, text.find(L"Dimension X"));
    EXPECT_NE(std::wstring::npos, text.find(L"Identification: Zone = North (read-only)\n"));
    SetThreadLocale(saved);
}
