// A fitting's properties as the host's palette lists them, in English and in Russian, those of a
// duct line, which shows the variables of its current node, and the building classes' rows with a
// member's far-end elevations.

#include <algorithm>
#include <map>

#include "GeomDuctBase.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomVarScope.h"
#include "PaletteFixture.h"
#include "SampleBuild.h"
#include "ScriptedArx.h"
#include "GeomShell.h"
#include "VrexBar.h"
#include "VrexColumn.h"
#include "VrexBlockRef.h"
#include "VrexDuctline.h"
#include "VrexReport.h"
#include "VrexSpool.h"
#include "VrexFitting.h"
#include "VrexLayout.h"
#include "VrexLight.h"
#include "VrexSlab.h"
#include "VrexSteel.h"
#include "VrexWall.h"
#include "host/dbfile.h"
#include "windows.h"

namespace {

// The tests share one path: an object is appended to a drawing and closed, g_bArx is set before
// InitAsDbx, and a CHostPalette then inspects the object by its id. The base fixture's destructor
// calls DoneAsDbx and puts g_bArx and the working database back, but the thread locale is left to
// the test that changed it.
class PaletteListingTest : public CPaletteFixture
{
protected:
    AcDbObjectId addFitting()
    {
        // The database takes the object over when it is appended, so the pointer is closed here
        // and not deleted. Until that close the object stays open for write, and the palette could
        // not open it by id.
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

// InitAsDbx runs once, before either locale is set, and the same object is then inspected under
// both. The labels must therefore follow the thread locale at the time of inspection, not the one
// in force when the properties were registered.
TEST_F(PaletteListingTest, FittingInEnglishAndInRussian)
{
    const AcDbObjectId id = addFitting();
    const LCID saved = GetThreadLocale();
    // With the flag at 0 the loop expects each row to be read-only; the next test sets it to 1 and
    // looks for a writable one.
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    // The lists name only some of the lines, so other rows may stand between them. A line without
    // leading spaces is a category's head; four spaces mark a row below it.
    const struct
    {
        LCID lcid;
        std::vector<std::wstring> lines;  // in the palette's order
    } cases[] = {
        {1033,
         {L"Geometry", L"    Shell Width In = 12 (read-only)", L"Technology",
          L"    Material = Galvanised (read-only)", L"Identification",
          L"    Location = Undefined (read-only)", L"Elevation", L"    Center Elevation = 0.0000 (read-only)",
          L"Connection", L"    In =  (read-only)"}},
        {1049,
         {L"Геометрия", L"    Ширина кожуха на входе = 12 (только чтение)", L"Технология",
          L"    Материал = Galvanised (только чтение)", L"Отметка",
          L"    Отметка оси = 0.0000 (только чтение)", L"Соединение", L"    Вход =  (только чтение)"}},
    };
    // Zero means that no language has been inspected yet, so the first pass only records its count
    // and the second compares with it.
    size_t nRows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        SetThreadLocale(c.lcid);
        CHostPalette palette;
        const std::vector<HostPaletteRow> rows = palette.inspect(id);
        const std::wstring text = CHostPalette::format(rows);
        // Each search starts where the last match was found, which is what checks the order: a
        // line that stands only above its predecessor is not found.
        size_t nAt = 0;
        for (const std::wstring& line : c.lines) {
            const size_t nFound = text.find(line + L"\n", nAt);
            EXPECT_NE(std::wstring::npos, nFound) << std::string(line.begin(), line.end());
            // After a miss the position stays put, so one missing line does not make the lines
            // after it fail as well.
            if (nFound != std::wstring::npos) nAt = nFound;
        }
        // Each category heads its rows once: a row is never listed apart from its category's others.
        std::vector<std::wstring> heads;
        // The step to eol + 1 relies on a newline closing the last line too: only then does it
        // land on text.size() and end the loop.
        for (size_t from = 0; from < text.size();) {
            const size_t eol = text.find(L'\n', from);
            const std::wstring line = text.substr(from, eol - from);
            if (!line.empty() && line[0] != L' ') {
                EXPECT_EQ(heads.end(), std::find(heads.begin(), heads.end(), line)) << "twice";
                heads.push_back(line);
            }
            from = eol + 1;
        }
        // Five is the number of heads the English list names, from Geometry to Connection.
        EXPECT_GE(heads.size(), 5u);
        // The same properties in either language; rows of variables the fitting lacks are not shown.
        if (nRows != 0) {
            EXPECT_EQ(nRows, rows.size());
        }
        nRows = rows.size();
        EXPECT_EQ(std::wstring::npos, text.find(L"Shell Width Out"));
        for (const HostPaletteRow& row : rows) EXPECT_TRUE(row.readOnly);
        if (c.lcid == 1049) {
            // Wholly in Russian: besides the material the user typed, no Latin letter.
            std::wstring words = text;
            // Ten is the length of "Galvanised". Only its first occurrence is cut out, and it has
            // to be there: erase throws when find returns npos.
            words.erase(words.find(L"Galvanised"), 10);
            EXPECT_EQ(std::wstring::npos,
                      words.find_first_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
                << std::string(words.begin(), words.end());
        }
    }
    // The locale belongs to the thread and outlives the test, so later tests would otherwise run
    // in Russian.
    SetThreadLocale(saved);
    // The English list alone names five rows, and the fitting was given a shell depth besides. The
    // check also keeps two equally empty listings from passing as the same.
    EXPECT_GT(nRows, 5u);
}

// Follows one write from the palette to the scripted application. It checks the result code and
// how often each side was told, but does not read the new value back from the entity.
TEST_F(PaletteListingTest, WithTheApplicationRowsAreWritableThroughIt)
{
    const AcDbObjectId id = addFitting();
    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    CZoltEntityArx::g_bArx = 1;
    CScriptedArx app(CZoltVariableArx::GetArx());
    // The answer is scripted before the palette asks for anything, so the request made by setValue
    // below finds it ready.
    app.answer(ARXREQ_SETPROPERTY, 1);
    ASSERT_EQ(1, InitAsDbx());
    CHostPalette palette;
    const std::vector<HostPaletteRow> rows = palette.inspect(id);
    // One writable row is enough here; the test does not ask that all of them be so.
    bool bWritable = false;
    for (const HostPaletteRow& row : rows) bWritable = bWritable || !row.readOnly;
    EXPECT_TRUE(bWritable);
    _variant_t value(20.0);
    // The palette finds the property by its display name, "Shell Width In", not by the variable's
    // name, ShellWidthIn.
    EXPECT_EQ(S_OK, palette.setValue(id, L"Shell Width In", value));
    // Exactly one request and one recorded change: a write sent twice, or reported twice to the
    // palette's sink, fails here though the value would look right.
    EXPECT_EQ(1, app.count(ARXREQ_SETPROPERTY));
    EXPECT_EQ(1u, palette.sink()->changes().size());
    SetThreadLocale(saved);
}

// The line has two nodes, and only the root holds DimensionX, while Zone is set on the line
// itself. Switching the current node must therefore take away the first row and leave the second.
TEST_F(PaletteListingTest, DuctLineShowsItsCurrentNodesVariables)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    CGeomDuctBase* pRoot = pLine->setGeom()->m_pBase;
    // The values 1 and 2 given to the nodes are the numbers passed to writeGsMarker below to make
    // one or the other current.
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
    // A row's pProperty is non-null while a property is bound to it, so the loop reads the binding
    // straight from the table: the row with access 3 must have stayed null.
    for (int i = 0; i < nRows; ++i) EXPECT_EQ(pRows[i].nAccess != 3, pRows[i].pProperty != nullptr) << i;
    // 32 rows less the one with access 3 leave 31.
    EXPECT_EQ(31u, HostPalette::propertiesOf(CVrexDuctline::desc()).size());

    CHostPalette palette;
    std::wstring text = CHostPalette::format(palette.inspect(id));
    // The head and the row are sought as one string, so Dimension X has to be the first row under
    // Geometry.
    EXPECT_NE(std::wstring::npos, text.find(L"Geometry\n    Dimension X = 12.0000 (read-only)\n"));
    EXPECT_NE(std::wstring::npos, text.find(L"    Zone = North (read-only)\n"));
    EXPECT_EQ(std::wstring::npos, text.find(L"Dimension Y"));

    // Another current node without the variable: its row goes, the run's own rows stay.
    AcDbEntity* pOpened = nullptr;
    // Changing the marker needs the object open for write, and it must be closed before the next
    // inspection, because an object open for write cannot be opened again for reading.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pOpened, id, AcDb::kForWrite));
    CVrexDuctline::cast(pOpened)->writeGsMarker(2);
    pOpened->close();
    // The same palette object is asked again: it has to build its rows anew and not repeat those
    // of the first inspection.
    text = CHostPalette::format(palette.inspect(id));
    EXPECT_EQ(std::wstring::npos, text.find(L"Dimension X"));
    EXPECT_NE(std::wstring::npos, text.find(L"    Zone = North (read-only)\n"));
    SetThreadLocale(saved);
}

TEST_F(PaletteListingTest, BlockReferenceListsItsRowsThroughItsOwnOperations)
{
    CVrexBlockRef* pRef = new CVrexBlockRef();
    pRef->setPosition(AcGePoint3d(0, 0, 96));
    // Floor is first offered as a string and then as an integer. Only the 2 may show up below, so
    // the first call must leave nothing behind.
    pRef->AddExPropString(L"Floor", L"ignored");  // strings are set, never added
    pRef->AddExPropInteger(L"Floor", 2);
    pRef->AddExPropInteger(L"Zone", 7);
    const AcDbObjectId id = addEntity(pRef);
    pRef->close();

    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    CZoltEntityArx::g_bArx = 0;
    // Heights are kept in inches, so in an inch drawing the insertion height of 96 is shown
    // unscaled as 96.0000.
    m_pDb->setInsunits(AcDb::kUnitsInches);
    ASSERT_EQ(1, InitAsDbx());
    EXPECT_EQ(CVrexBlockRef::desc(), CZoltVariableArx::GetRxClass(kObjectBlockRef));
    // The type's 15 rows are properties of the class, but for those no palette shows.
    int nRows = 0;
    const tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(kObjectBlockRef, nRows);
    ASSERT_EQ(15, nRows);
    // The offered rows are counted from their access codes, not written as a number, and the count
    // is then compared with what the class really carries.
    size_t nOffered = 0;
    for (int i = 0; i < nRows; ++i) {
        const bool bOffered = pRows[i].nAccess != kVarAccessHidden2 && pRows[i].nAccess != kVarAccessHidden3;
        EXPECT_EQ(bOffered, pRows[i].pProperty != nullptr) << i;
        nOffered += bOffered ? 1 : 0;
    }
    EXPECT_EQ(nOffered, HostPalette::propertiesOf(CVrexBlockRef::desc()).size());

    CHostPalette palette;
    const std::wstring text = CHostPalette::format(palette.inspect(id));
    EXPECT_NE(std::wstring::npos, text.find(L"    Floor = 2 (read-only)\n"))
        << std::string(text.begin(), text.end());
    EXPECT_NE(std::wstring::npos, text.find(L"    Zone = 7 (read-only)\n"));
    // The elevation rows answer through the block's own operation: the insertion point's height.
    EXPECT_NE(std::wstring::npos, text.find(L"Elevation = 96.0000 (read-only)\n"));
    SetThreadLocale(saved);
}

TEST_F(PaletteListingTest, SampleFittingsShowTheirSizesAndElevationsInTheDrawingsUnit)
{
    // Every fitting of the sample is a 400 x 300 mm run centred at height 0: in a millimetre
    // drawing the palette shows those numbers, in an inch drawing the same lengths in inches.
    CZoltEntityArx::g_bArx = 0;
    // The expected sizes below are in millimetres and are multiplied by fPerMillimetre. For the
    // top, 150 / 25.4 = 5.90551, which four places show as 5.9055.
    const struct
    {
        AcDb::UnitsValue nUnits;
        double fPerMillimetre;
        const wchar_t* szTop;
    } cases[] = {{AcDb::kUnitsMillimeters, 1.0, L"150.0000"}, {AcDb::kUnitsInches, 1.0 / 25.4, L"5.9055"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.nUnits));
        // This database lives for one pass only, so the pass ends by making the fixture's m_pDb
        // the working one again before db is destroyed.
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
            AcDbEntity* pEntity = nullptr;
            if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
            const bool bFitting = CVrexFitting::cast(pEntity) != nullptr;
            pEntity->close();
            if (!bFitting) continue;  // a label or another class's object
            ++nFittings;
            std::map<std::wstring, double> shown;
            std::map<std::wstring, std::wstring> texts;
            for (const HostPaletteRow& row : rows) {
                _variant_t value;
                // Rows with other names, and values that do not convert to a number, are passed
                // over. The size check after the loop then catches an expected row that was
                // missing or not numeric.
                if (expected.count(row.name) && SUCCEEDED(VariantChangeType(&value, &row.value, 0, VT_R8))) {
                    shown[row.name] = value.dblVal;
                    texts[row.name] = row.valueText;
                }
            }
            ASSERT_EQ(expected.size(), shown.size());
            for (const auto& e : expected)
                EXPECT_NEAR(e.second * c.fPerMillimetre, shown[e.first], 1e-9) << e.first;
            // Lengths shown as the host shows them: the drawing's decimal format, four places.
            EXPECT_EQ(c.szTop, texts[L"Top Elevation"]);
        }
        // Without this count a drawing in which no fitting was recognised would pass, since all
        // the checks above sit behind bFitting.
        EXPECT_EQ(3, nFittings);
        DoneAsDbx();
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    }
}

TEST_F(PaletteListingTest, BuildingClassesListTheirRowsAndMembersTheirFarEndElevations)
{
    CZoltEntityArx::g_bArx = 0;
    m_pDb->setInsunits(AcDb::kUnitsMillimeters);
    // A steel member standing up, one lying along X, and a bar joist climbing 4 in 5 along X: the
    // far end's rows (identification rows, offered always) rise by the member's "Length" times
    // its Z's climb and by the top chord's "TopCordLength" times its X's climb.
    const struct
    {
        const char* szCase;
        CVrexEntity* pEntity;
        CGeomVector3d vX, vZ;
        const wchar_t* szLength;
        // The expected rise in inches. Upright steel: 30 x 1 = 30. Lying steel: its Z has no
        // height, so 0. The joist has only TopCordLength: 30 x 0.8, the height of its X, = 24;
        // taking its Z by mistake would give 18.
        double fRise;
    } members[] = {
        {"vertical steel", new CVrexSteel(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), L"Length", 30},
        {"horizontal steel", new CVrexSteel(), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0), L"Length", 0},
        {"bar joist", new CVrexBar(), CGeomVector3d(0.6, 0, 0.8), CGeomVector3d(-0.8, 0, 0.6),
         L"TopCordLength", 24},
    };
    std::vector<AcDbObjectId> ids;
    for (const auto& m : members) {
        CGeomEntity* pGeom = m.pEntity->setGeometry();
        pGeom->m_pShell->createBox(CGeomPoint3d(0, 0, 8), CGeomPoint3d(2, 2, 12));
        pGeom->m_pShell->m_vXDir = m.vX;
        pGeom->m_pShell->m_vZDir = m.vZ;
        m.pEntity->AddPropDouble(m.szLength, 30);
        // The ids are kept in the order of members, because the last loop pairs ids[i] with
        // members[i].
        ids.push_back(addEntity(m.pEntity));
        m.pEntity->close();
    }
    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    ASSERT_EQ(1, InitAsDbx());

    // Each type names its class, whose rows the palette lists.
    const struct
    {
        int nType;
        AcRxClass* pClass;
    } types[] = {{4, CVrexSlab::desc()},   {5, CVrexWall::desc()},    {11, CVrexLayout::desc()},
                 {14, CVrexSteel::desc()}, {18, CVrexColumn::desc()}, {34, CVrexLight::desc()},
                 {41, CVrexBar::desc()}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.nType);
        // A null class is ruled out first, since the comparison below would also hold between two
        // nulls.
        ASSERT_NE(nullptr, t.pClass);
        EXPECT_EQ(t.pClass, CZoltVariableArx::GetRxClass(_OBJECTTYPE(t.nType)));
        EXPECT_FALSE(HostPalette::propertiesOf(t.pClass).empty());
    }

    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(members[i].szCase);
        CHostPalette palette;
        std::map<std::wstring, double> shown;
        for (const HostPaletteRow& row : palette.inspect(ids[i])) {
            _variant_t value;
            if (SUCCEEDED(VariantChangeType(&value, &row.value, 0, VT_R8))) shown[row.name] = value.dblVal;
        }
        // The names are checked before use because operator[] adds a missing one as 0, and for the
        // lying member, whose rise is 0, two missing rows would compare as equal.
        ASSERT_TRUE(shown.count(L"Top Elevation"));
        ASSERT_TRUE(shown.count(L"Finish Top Elevation"));
        ASSERT_TRUE(shown.count(L"Finish Center Elevation"));
        // The drawing is in millimetres, so the rise is scaled: 30 x 25.4 = 762 for the upright
        // steel and 609.6 for the joist. Both sides come from the palette, so the box's own height
        // does not enter the expectation.
        EXPECT_NEAR(shown[L"Top Elevation"] + members[i].fRise * 25.4, shown[L"Finish Top Elevation"], 1e-9);
        EXPECT_NEAR(shown[L"Center Elevation"] + members[i].fRise * 25.4, shown[L"Finish Center Elevation"],
                    1e-9);
    }
    SetThreadLocale(saved);
}

// The samples come from SampleObjectsOf, so only the class, the number of rows and the place of
// the Name row are fixed here, not the name's value.
TEST_F(PaletteListingTest, ReportAndSpoolSheetListTheirTypesRows)
{
    const LCID saved = GetThreadLocale();
    SetThreadLocale(1033);
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    const struct
    {
        _OBJECTTYPE nType;
        AcRxClass* pClass;
        int nRows;
        const wchar_t* szClass;
    } aCases[] = {{kObjectReport, CVrexReport::desc(), 5, L"CVrexReport"},
                  {kObjectSpool, CVrexSpool::desc(), 4, L"CVrexSpool"}};
    CHostPalette palette;
    for (const auto& c : aCases) {
        SCOPED_TRACE(int(c.nType));
        EXPECT_EQ(c.pClass, CZoltVariableArx::GetRxClass(c.nType));
        int nRows = 0;
        CGeomVarDesc::GetVariables(c.nType, nRows);
        EXPECT_EQ(c.nRows, nRows);
        std::vector<std::unique_ptr<AcDbEntity>> aSamples = SampleObjectsOf(c.szClass);
        ASSERT_EQ(1u, aSamples.size());
        // The database becomes the owner once the object is appended, so the unique_ptr has to let
        // go of it first; otherwise the object would be deleted twice.
        AcDbEntity* pSample = aSamples[0].release();
        const AcDbObjectId id = addEntity(pSample);
        pSample->close();
        const std::wstring text = CHostPalette::format(palette.inspect(id));
        // Name must come directly under the Identification head, as both are sought in one string.
        EXPECT_NE(std::wstring::npos, text.find(L"Identification\n    Name = ")) << text;
    }
    SetThreadLocale(saved);
}
