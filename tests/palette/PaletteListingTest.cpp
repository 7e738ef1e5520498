// A fitting's properties as the host's palette lists them, in English and in Russian.

#include <map>

#include "GeomEntDuct.h"
#include "PaletteFixture.h"
#include "SampleBuild.h"
#include "ScriptedArx.h"
#include "VrexFitting.h"
#include "host/dbfile.h"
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

TEST_F(PaletteListingTest, SampleFittingsShowTheirSizesAndElevationsInTheDrawingsUnit)
{
    // Every fitting of the sample is a 400 x 300 mm run centred at height 0: in a millimetre
    // drawing the palette shows those numbers, in an inch drawing the same lengths in inches.
    CZoltEntityArx::g_bArx = 0;
    const struct
    {
        AcDb::UnitsValue nUnits;
        double fPerMillimetre;
    } cases[] = {{AcDb::kUnitsMillimeters, 1.0}, {AcDb::kUnitsInches, 1.0 / 25.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.nUnits));
        AcDbDatabase db;
        db.setInsunits(c.nUnits);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        ASSERT_EQ(1, InitAsDbx());
        BuildSampleDrawing(&db);
        const std::map<std::wstring, double> expected = {{L"Shell Width In", 400},
                                                         {L"Shell Depth In", 300},
                                                         {L"Center Elevation", 0},
                                                         {L"Top Elevation", 150},
                                                         {L"Bottom Elevation", -150}};
        int nFittings = 0;
        for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
            CHostPalette palette;
            const std::vector<HostPaletteRow> rows = palette.inspect(id);
            if (rows.empty()) continue;  // a label
            ++nFittings;
            std::map<std::wstring, double> shown;
            for (const HostPaletteRow& row : rows) {
                _variant_t value;
                if (expected.count(row.name) && SUCCEEDED(VariantChangeType(&value, &row.value, 0, VT_R8)))
                    shown[row.name] = value.dblVal;
            }
            ASSERT_EQ(expected.size(), shown.size());
            for (const auto& e : expected)
                EXPECT_NEAR(e.second * c.fPerMillimetre, shown[e.first], 1e-9) << e.first;
        }
        EXPECT_EQ(3, nFittings);
        DoneAsDbx();
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    }
}
