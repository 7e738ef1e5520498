/*
 * Pins down the contents and lookups of the variable tables in CGeomVarDesc. Expected sizes, end
 * rows and particular rows are compared with what the getters return, and AllTables gathers the
 * tables for checks that run over every row: unique names, field ranges, separate records and data
 * that fits the kind. Rows are handed out as writable pointers into shared tables, so a test that
 * changes one has to put it back. The custom tables are static slots that keep the caller's
 * pointer, and their fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "GeomMeasure.h"
#include "GeomVarDblList.h"
#include "GeomVarDesc.h"
#include "GeomVarEnumList.h"

namespace {

const int kTypeCount = 54;  // the custom slots: object types 0 to 53

// The cast lets loops and tables use plain numbers, including ones such as -3 or 1000 that belong
// to no object type.
_OBJECTTYPE Type(int n)
{
    return static_cast<_OBJECTTYPE>(n);
}

// What a standard table must look like: its object type, its row count and the names of its first
// and last rows.
struct TableCase
{
    int nType;
    int nCount;
    const wchar_t* lpszFirst;
    const wchar_t* lpszLast;
};

// The one list of types that have a standard table; the null test below takes every other number
// from -3 to 59 as having none. The counts add up to 1211, so a row added to a table changes its
// entry here and both totals further down.
const TableCase kStandardTables[] = {
    {3, 632, L"ShellWidthIn", L"ConnectionOut6"},
    {4, 19, L"Height", L"BottomAbs"},
    {5, 20, L"Height", L"BottomAbs"},
    {11, 6, L"Airflow", L"SlopeV"},
    {12, 50, L"Length", L"BottomAbs"},
    {13, 7, L"TextStyle", L"TimeCreate"},
    {14, 29, L"Length", L"EndBottomAbs"},
    {15, 24, L"Width", L"CenterAbs"},
    {18, 24, L"Height", L"BottomAbs"},
    {23, 5, L"Font", L"TimeCreate"},
    {24, 61, L"Length", L"BottomAbs"},
    {28, 33, L"Diameter", L"LocationZ"},
    {33, 23, L"Name", L"PositionZ"},
    {34, 19, L"Width", L"BottomAbs"},
    {35, 8, L"Letter", L"TimeCreate"},
    {36, 110, L"Angle", L"Z"},
    {41, 25, L"TopCordLength", L"EndBottomAbs"},
    {42, 15, L"Name", L"FileTakeoff"},
    {44, 4, L"PageWidth", L"TimeCreate"},
    {45, 6, L"Height", L"Angle"},
    {47, 59, L"Diameter", L"BottomAbs"},
    {51, 32, L"DimensionX", L"FileTakeoff"},
};

bool HasStandardTable(int nType)
{
    for (const TableCase& c : kStandardTables) {
        if (c.nType == nType) return true;
    }
    return false;
}

// Every table a consumer can reach: the standard ones, the accessory table and
// the run-time tables (23 and 44 share one, so it is listed once).
std::vector<std::pair<tagVARDESCRIPTION*, int>> AllTables()
{
    std::vector<std::pair<tagVARDESCRIPTION*, int>> tables;
    int n = 0;
    for (const TableCase& c : kStandardTables) {
        tagVARDESCRIPTION* p = CGeomVarDesc::GetVariables(Type(c.nType), n);
        tables.emplace_back(p, n);
    }
    tagVARDESCRIPTION* p = CGeomVarDesc::GetAccVariables(n);
    tables.emplace_back(p, n);
    // These three types bring 1, 28 and 6 run-time rows.
    for (int nType : {3, 13, 23}) {
        p = CGeomVarDesc::GetRunVariables(Type(nType), n);
        tables.emplace_back(p, n);
    }
    return tables;
}

// Compares the bytes of the whole records rather than their addresses, so a row may point at a
// copy of a measure and still match. Padding bytes, if the type had them, would be compared too.
bool SameExponents(const tagMEASUREDESCRIPTION& a, const tagMEASUREDESCRIPTION& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(GeomVarDescTest, StandardTablesHaveTheirSizesAndEnds)
{
    int nTotal = 0;
    for (const TableCase& c : kStandardTables) {
        SCOPED_TRACE(c.nType);
        // Starts at a count no table can have, so a getter that fails to write n is noticed.
        int n = -1;
        tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(Type(c.nType), n);
        ASSERT_NE(nullptr, pRows);
        // Fatal, because a wrong count would make pRows[n - 1] below read the wrong row or run
        // past the table.
        ASSERT_EQ(c.nCount, n);
        EXPECT_STREQ(c.lpszFirst, pRows[0].lpszName);
        EXPECT_STREQ(c.lpszLast, pRows[n - 1].lpszName);
        nTotal += n;
    }
    EXPECT_EQ(1211, nTotal);
}

TEST(GeomVarDescTest, TypesWithoutStandardTableAnswerNullAndZero)
{
    // Covers negative numbers, the gaps between the listed types and numbers past the last slot,
    // 53. The count starts at 99 to show that it is reset to 0 along with the null result.
    for (int nType = -3; nType < 60; ++nType) {
        if (HasStandardTable(nType)) continue;
        SCOPED_TRACE(nType);
        int n = 99;
        EXPECT_EQ(nullptr, CGeomVarDesc::GetVariables(Type(nType), n));
        EXPECT_EQ(0, n);
        EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(Type(nType), L"Name"));
    }
}

TEST(GeomVarDescTest, GetVariableIgnoresCaseAndRejectsNullOrUnknownNames)
{
    int n = 0;
    tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(kObjectDuct, n);
    // Addresses are compared, not contents: the lookup must return the row inside the table
    // itself, since callers write into it.
    EXPECT_EQ(&pRows[0], CGeomVarDesc::GetVariable(kObjectDuct, L"shellwidthin"));
    EXPECT_EQ(&pRows[n - 1], CGeomVarDesc::GetVariable(kObjectDuct, L"CONNECTIONOUT6"));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, nullptr));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, L""));
    // One letter short and one character too long: the whole name has to match, not just its
    // beginning.
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, L"ShellWidthI"));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, L"ShellWidthIn2"));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, L"Step"));  // a flexible-duct row only
}

TEST(GeomVarDescTest, NamesAreUniqueWithinEachTable)
{
    for (const auto& table : AllTables()) {
        std::set<std::wstring> names;
        for (int i = 0; i < table.second; ++i) {
            std::wstring name = table.first[i].lpszName;
            // Names are folded to lower case because the lookup ignores case. Two rows named
            // "Width" and "WIDTH" would both match one search, and one of them could never be
            // found.
            for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
            EXPECT_TRUE(names.insert(name).second) << table.first[i].lpszName;
        }
    }
}

TEST(GeomVarDescTest, RunTimeTables)
{
    int n23 = 0, n44 = 0, n = 99;
    tagVARDESCRIPTION* p23 = CGeomVarDesc::GetRunVariables(kObjectReport, n23);
    tagVARDESCRIPTION* p44 = CGeomVarDesc::GetRunVariables(kObjectSpool, n44);
    ASSERT_NE(nullptr, p23);
    // Both types get the very same table, not two equal ones. Listing both in AllTables would
    // count its 6 rows twice and break the test that every row has its own address.
    EXPECT_EQ(p23, p44);
    EXPECT_EQ(6, n23);
    EXPECT_EQ(6, n44);
    EXPECT_STREQ(L"AllowName", p23[0].lpszName);
    EXPECT_STREQ(L"TemplateID", p23[5].lpszName);

    // n starts at 99 here, so the 0 below shows that the getter clears the count when a type has
    // no run-time table.
    EXPECT_EQ(nullptr, CGeomVarDesc::GetRunVariables(kObjectAirDevice, n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, CGeomVarDesc::GetRunVariable(kObjectAirDevice, L"TimeCreate"));

    tagVARDESCRIPTION* pTag = CGeomVarDesc::GetRunVariables(kObjectTag, n);
    ASSERT_EQ(28, n);
    EXPECT_STREQ(L"JobName", pTag[0].lpszName);
    EXPECT_STREQ(L"TimeInstall", pTag[27].lpszName);
    // The tag's run-time rows are bare: no category, no description text and no editing. Code that
    // walks rows must therefore accept a null category and a description id of 0.
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(pTag[i].lpszName);
        EXPECT_EQ(nullptr, pTag[i].pCategory);
        EXPECT_EQ(0u, pTag[i].nDescriptionId);
        EXPECT_EQ(kVarAccessReadOnly, pTag[i].nAccess);
    }

    tagVARDESCRIPTION* pSide = CGeomVarDesc::GetRunVariables(kObjectDuct, n);
    ASSERT_EQ(1, n);
    // The table holds a single row, so its start address is also the address of that row, and the
    // lookup by name must arrive there whatever the case.
    EXPECT_EQ(pSide, CGeomVarDesc::GetRunVariable(kObjectDuct, L"planside"));
    EXPECT_EQ(kVarKindEnum, pSide->nKind);
    EXPECT_EQ(&CGeomVarEnumList::g_listSide, pSide->pData);
    EXPECT_EQ(CGeomVarDesc::GetCategory(kCategoryGeometry), pSide->pCategory);
    EXPECT_EQ(kVarAccessReadOnly, pSide->nAccess);
    EXPECT_NE(0u, pSide->nDescriptionId);
    EXPECT_EQ(nullptr, CGeomVarDesc::GetRunVariable(kObjectDuct, nullptr));
}

TEST(GeomVarDescTest, AccessoryTable)
{
    int n = 0;
    tagVARDESCRIPTION* pRows = CGeomVarDesc::GetAccVariables(n);
    ASSERT_EQ(20, n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(pRows[i].lpszName);
        // Inset and orientation alternate, for one damper position after another.
        EXPECT_EQ(i % 2 == 0 ? kVarKindLength : kVarKindAngle, pRows[i].nKind);
        EXPECT_EQ(CGeomVarDesc::GetCategory(kCategoryTechnology), pRows[i].pCategory);
    }
    EXPECT_STREQ(L"DamperIn.Inset", pRows[0].lpszName);
    EXPECT_STREQ(L"DamperTap2.Orientation", pRows[19].lpszName);
}

// Rows whose table's type holds a form of its own differ from the usual form.
TEST(GeomVarDescTest, VariantsApplyOnlyToTheirTables)
{
    // Three tables hold a row named "Length" in three forms: a pipe picks from a list, a flexible
    // duct only shows its value, and a duct takes a free length. Code must find the row through
    // the object's type and not by name alone.
    const tagVARDESCRIPTION* pPipe = CGeomVarDesc::GetVariable(kObjectPipe, L"Length");
    ASSERT_NE(nullptr, pPipe);
    EXPECT_EQ(kVarKindLengthList, pPipe->nKind);
    EXPECT_EQ(&CGeomVarDblList::g_listPipeLength, pPipe->pData);

    const tagVARDESCRIPTION* pFlex = CGeomVarDesc::GetVariable(kObjectFlexDuct, L"Length");
    ASSERT_NE(nullptr, pFlex);
    EXPECT_EQ(kVarKindLength, pFlex->nKind);
    EXPECT_EQ(kVarAccessReadOnly, pFlex->nAccess);

    const tagVARDESCRIPTION* pDuct = CGeomVarDesc::GetVariable(kObjectDuct, L"Length");
    ASSERT_NE(nullptr, pDuct);
    EXPECT_EQ(kVarKindLength, pDuct->nKind);
    EXPECT_EQ(kVarAccessReadWrite, pDuct->nAccess);
    EXPECT_EQ(nullptr, pDuct->pData);

    // The tag's run-time "TimeCreate" is plain text without a category; the stored one is a date.
    const tagVARDESCRIPTION* pRun = CGeomVarDesc::GetRunVariable(kObjectTag, L"TimeCreate");
    const tagVARDESCRIPTION* pStored = CGeomVarDesc::GetVariable(kObjectTag, L"TimeCreate");
    ASSERT_NE(nullptr, pRun);
    ASSERT_NE(nullptr, pStored);
    EXPECT_EQ(kVarKindText, pRun->nKind);
    EXPECT_EQ(nullptr, pRun->pCategory);
    EXPECT_EQ(kVarKindDateTime, pStored->nKind);
    EXPECT_EQ(CGeomVarDesc::GetCategory(kCategoryHistory), pStored->pCategory);
    // Different ids mean different texts, so the two forms of "TimeCreate" can be told apart on
    // screen.
    EXPECT_NE(pRun->nDisplayId, pStored->nDisplayId);

    // Width and depth of a fitting are section sizes; a wall's are plain lengths.
    EXPECT_EQ(kVarKindSize, CGeomVarDesc::GetVariable(kObjectDuct, L"Width")->nKind);
    EXPECT_EQ(kVarKindLength, CGeomVarDesc::GetVariable(kObjectWall, L"Width")->nKind);
    EXPECT_NE(CGeomVarDesc::GetVariable(kObjectDuct, L"Depth")->nDisplayId,
              CGeomVarDesc::GetVariable(kObjectWall, L"Depth")->nDisplayId);

    // A take-off file of a mark is read-only; a fitting's is not.
    EXPECT_EQ(kVarAccessReadOnly, CGeomVarDesc::GetVariable(kObjectMark, L"FileTakeoff")->nAccess);
    EXPECT_EQ(kVarAccessReadOnly, CGeomVarDesc::GetVariable(kObjectBlockRef, L"FileTakeoff")->nAccess);
    EXPECT_EQ(kVarAccessReadWrite, CGeomVarDesc::GetVariable(kObjectDuct, L"FileTakeoff")->nAccess);

    // The layout's airflow is an identification variable shown under Geometry.
    const tagVARDESCRIPTION* pAir = CGeomVarDesc::GetVariable(kObjectLayout, L"Airflow");
    EXPECT_EQ(CGeomVarDesc::GetCategory(kCategoryGeometry), pAir->pCategory);
    // The mask keeps only the identification bits, so other flags on this row would not matter.
    // The air device's row below must have no flags at all.
    EXPECT_EQ(1u, pAir->dwFlags & kVarFlagIdentMask);
    EXPECT_EQ(0u, CGeomVarDesc::GetVariable(kObjectAirDevice, L"Airflow")->dwFlags);
}

TEST(GeomVarDescTest, FlagsAndAccessOfKnownRows)
{
    // The expected flags are compared as a whole, so an extra bit fails as surely as a missing
    // one. "InsulationGap" appears twice because its access depends on the table: hidden for type
    // 51, editable for type 3.
    struct Case
    {
        int nType;
        const wchar_t* lpszName;
        DWORD dwFlags;
        int nAccess;
    } const cases[] = {
        {3, L"ShellWidthIn", kVarFlagRotateName, kVarAccessReadWrite},
        {3, L"EXPLODENAME", kVarFlagRotateValue, kVarAccessReadWrite},
        {3, L"Invisibility", 1, kVarAccessPaletteOnly},
        {51, L"CurrentItem", 0, kVarAccessPaletteOnly},
        {3, L"Location", 1, kVarAccessReadWrite},
        {3, L"CenterAbs", 1, kVarAccessReadOnly},
        {36, L"A", 0, kVarAccessHidden3},
        {3, L"DuctLength", 0, kVarAccessHidden2},
        {51, L"InsulationGap", 0, kVarAccessHidden3},
        {3, L"InsulationGap", 0, kVarAccessReadWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszName);
        const tagVARDESCRIPTION* pRow = CGeomVarDesc::GetVariable(Type(c.nType), c.lpszName);
        ASSERT_NE(nullptr, pRow);
        EXPECT_EQ(c.dwFlags, pRow->dwFlags);
        EXPECT_EQ(c.nAccess, pRow->nAccess);
    }
}

TEST(GeomVarDescTest, EveryRowIsWellFormed)
{
    // The addresses of the seven category records. A row must point at one of these or at nothing,
    // because other tests compare categories by address.
    std::set<const void*> categories;
    for (int i = kCategoryGeometry; i <= kCategoryConnection; ++i) {
        categories.insert(CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(i)));
    }
    for (const auto& table : AllTables()) {
        for (int i = 0; i < table.second; ++i) {
            const tagVARDESCRIPTION& row = table.first[i];
            SCOPED_TRACE(row.lpszName);
            EXPECT_NE(0u, row.nDisplayId);
            EXPECT_EQ(0, row.nReserved1);
            EXPECT_EQ(0, row.nReserved2);
            EXPECT_EQ(0, row.nReserved3);
            // The range check takes the integer and line-weight kinds as the lowest and highest
            // values. A kind numbered outside them would need these bounds moved.
            EXPECT_GE(row.nKind, kVarKindInteger);
            EXPECT_LE(row.nKind, kVarKindLineWeight);
            EXPECT_GE(row.nAccess, kVarAccessReadWrite);
            EXPECT_LE(row.nAccess, kVarAccessPaletteOnly);
            // Clearing the three permitted bits must leave nothing. A row with 1 and
            // kVarFlagRotateName set gives 0, while any other bit remains and fails.
            EXPECT_EQ(0u, row.dwFlags & ~(1u | kVarFlagRotateName | kVarFlagRotateValue));
            EXPECT_TRUE(row.pCategory == nullptr || categories.count(row.pCategory) == 1);
            // Holds only while no one has stored a property in the row. The tables live as long as
            // the process, so a test that sets pProperty has to clear it again.
            EXPECT_EQ(nullptr, row.pProperty);
        }
    }
}

// Each row of each table is a record of its own: the palette writes its property into it.
TEST(GeomVarDescTest, RowsAreNotSharedBetweenTables)
{
    std::set<const tagVARDESCRIPTION*> rows;
    size_t nRows = 0;
    for (const auto& table : AllTables()) {
        // The set drops repeated addresses, so its size equals the sum of the counts only if no
        // two tables overlap.
        for (int i = 0; i < table.second; ++i) rows.insert(&table.first[i]);
        nRows += static_cast<size_t>(table.second);
    }
    EXPECT_EQ(nRows, rows.size());
    // Standard, accessory, duct, tag and report rows, in that order: 1266 in all.
    EXPECT_EQ(1211u + 20u + 1u + 28u + 6u, nRows);

    tagVARDESCRIPTION* pSlab = CGeomVarDesc::GetVariable(kObjectSlab, L"Name");
    tagVARDESCRIPTION* pWall = CGeomVarDesc::GetVariable(kObjectWall, L"Name");
    int nMarker = 0;
    // Writes through one table's "Name" row, then checks that the wall's row is untouched and that
    // a fresh lookup of the slab's row sees the value.
    pSlab->pProperty = &nMarker;
    EXPECT_EQ(nullptr, pWall->pProperty);
    EXPECT_EQ(&nMarker, CGeomVarDesc::GetVariable(kObjectSlab, L"name")->pProperty);
    // Needed because the marker is a local variable and the row outlives it. A leftover pointer
    // would dangle and would also fail EveryRowIsWellFormed if that ran later in the same process.
    pSlab->pProperty = nullptr;
}

TEST(GeomVarDescTest, DataPointsWhereTheKindSays)
{
    // The 46 enumerations that rows may offer. The list works both ways: a row pointing at an
    // enumeration that is not here fails, and so does an entry that no row uses.
    const CGeomVarEnumList* const enumLists[] = {
        &CGeomVarEnumList::g_listAccessories,   &CGeomVarEnumList::g_listAlMaterial,
        &CGeomVarEnumList::g_listConnOval,      &CGeomVarEnumList::g_listConnRect,
        &CGeomVarEnumList::g_listConnRound,     &CGeomVarEnumList::g_listDrawProfile,
        &CGeomVarEnumList::g_listFlangeType,    &CGeomVarEnumList::g_listFloor,
        &CGeomVarEnumList::g_listFont,          &CGeomVarEnumList::g_listFrameType,
        &CGeomVarEnumList::g_listGauge,         &CGeomVarEnumList::g_listHand,
        &CGeomVarEnumList::g_listHandleType,    &CGeomVarEnumList::g_listJoint,
        &CGeomVarEnumList::g_listLock,          &CGeomVarEnumList::g_listManufac,
        &CGeomVarEnumList::g_listMarkAs,        &CGeomVarEnumList::g_listMaterial,
        &CGeomVarEnumList::g_listMount,         &CGeomVarEnumList::g_listNoYes,
        &CGeomVarEnumList::g_listOffsetMode,    &CGeomVarEnumList::g_listOvalExplode,
        &CGeomVarEnumList::g_listOvalSpin,      &CGeomVarEnumList::g_listPatternName,
        &CGeomVarEnumList::g_listPatternType,   &CGeomVarEnumList::g_listPipeJoint,
        &CGeomVarEnumList::g_listPipeMaterial,  &CGeomVarEnumList::g_listPipeSystem,
        &CGeomVarEnumList::g_listPosition,      &CGeomVarEnumList::g_listPressureClass,
        &CGeomVarEnumList::g_listRackPosition,  &CGeomVarEnumList::g_listRoundVane,
        &CGeomVarEnumList::g_listSeam,          &CGeomVarEnumList::g_listShape,
        &CGeomVarEnumList::g_listSide,          &CGeomVarEnumList::g_listSpecInstr,
        &CGeomVarEnumList::g_listSpecification, &CGeomVarEnumList::g_listStifExt,
        &CGeomVarEnumList::g_listSysNo,         &CGeomVarEnumList::g_listTapPosition,
        &CGeomVarEnumList::g_listTapType,       &CGeomVarEnumList::g_listTextAlign,
        &CGeomVarEnumList::g_listTieRod,        &CGeomVarEnumList::g_listTurningVane,
        &CGeomVarEnumList::g_listUnitModel,     &CGeomVarEnumList::g_listZone,
    };
    const CGeomVarDblList* const dblLists[] = {
        &CGeomVarDblList::g_listDuctSize,
        &CGeomVarDblList::g_listPipeAngles,
        &CGeomVarDblList::g_listPipeDiams,
        &CGeomVarDblList::g_listPipeLength,
    };
    const tagMEASUREDESCRIPTION* const measures[] = {
        &CGeomMeasure::g_measureArea,           &CGeomMeasure::g_measureWeight,
        &CGeomMeasure::g_measureVolumePerTime,  &CGeomMeasure::g_measureMoney,
        &CGeomMeasure::g_measureMoneyPerLength, &CGeomMeasure::g_measureNoUnits,
    };
    // Kept as untyped addresses because pData is one untyped pointer for every kind, and only
    // nKind tells what it points at.
    std::set<const void*> enumSet(std::begin(enumLists), std::end(enumLists));
    std::set<const void*> dblSet(std::begin(dblLists), std::end(dblLists));
    std::set<const void*> usedLists;
    for (const auto& table : AllTables()) {
        for (int i = 0; i < table.second; ++i) {
            const tagVARDESCRIPTION& row = table.first[i];
            SCOPED_TRACE(row.lpszName);
            switch (row.nKind) {
                case kVarKindEnum:
                case kVarKindEnumFree:
                case kVarKindEnumProject:
                    // Checks the address before anything reads through it. Free and project
                    // enumerations use the same list type as plain ones, so a reader may treat the
                    // three alike.
                    EXPECT_EQ(1u, enumSet.count(row.pData));
                    usedLists.insert(row.pData);
                    break;
                case kVarKindLengthList:
                case kVarKindAngleList:
                    // Length and angle rows share one set, so this proves that the pointer is a
                    // known list of numbers but not that an angle row has a list of angles.
                    EXPECT_EQ(1u, dblSet.count(row.pData));
                    usedLists.insert(row.pData);
                    break;
                case kVarKindMeasure: {
                    // Leaves the test at once, since the next line reads through the pointer.
                    ASSERT_NE(nullptr, row.pData);
                    const auto& unit = *static_cast<const tagMEASUREDESCRIPTION*>(row.pData);
                    bool bKnown = false;
                    for (const tagMEASUREDESCRIPTION* pMeasure : measures)
                        bKnown |= SameExponents(unit, *pMeasure);
                    EXPECT_TRUE(bKnown);
                    break;
                }
                case kVarKindFileName:
                    ASSERT_NE(nullptr, row.pData);
                    // Compares the texts, not the pointers. The row named "FileName" filters for
                    // drawings, and every other file row filters for take-off files. Each filter
                    // is a run of label and pattern pairs, divided by bars and closed by two.
                    EXPECT_EQ(
                        std::wstring(std::wcscmp(row.lpszName, L"FileName") == 0
                                         ? L"Drawing (*.dwg)|*.dwg|DXF (*.dxf)|*.dxf|All Files (*.*)|*.*||"
                                         : L"Takeoff (*.dqx)|*.dqx|All Files (*.*)|*.*||"),
                        static_cast<const wchar_t*>(row.pData));
                    break;
                case kVarKindDialog: {
                    ASSERT_NE(nullptr, row.pData);
                    // The data is a pair of integers: the dialog number, from 1 to 4, and a zero.
                    const int* pDialog = static_cast<const int*>(row.pData);
                    EXPECT_GE(pDialog[0], 1);
                    EXPECT_LE(pDialog[0], 4);
                    EXPECT_EQ(0, pDialog[1]);
                    break;
                }
                default:
                    // Every other kind must leave pData null, so a new kind that carries data
                    // needs a case of its own above.
                    EXPECT_EQ(nullptr, row.pData);
            }
        }
    }
    // Every list that some row offers is reached.
    EXPECT_EQ(enumSet.size() + dblSet.size(), usedLists.size());

    // The loop above only proves that each unit is one of the known measures. These rows tie each
    // of the six measures to a particular variable, so that a mix-up between two of them shows.
    struct UnitCase
    {
        int nType;
        const wchar_t* lpszName;
        const tagMEASUREDESCRIPTION* pUnit;
    } const units[] = {
        {3, L"MetalArea", &CGeomMeasure::g_measureArea},
        {51, L"LinerWeight", &CGeomMeasure::g_measureWeight},
        {12, L"Airflow", &CGeomMeasure::g_measureVolumePerTime},
        {47, L"Price", &CGeomMeasure::g_measureMoney},
        {28, L"CostPerLength", &CGeomMeasure::g_measureMoneyPerLength},
        {35, L"FontHeaderSize", &CGeomMeasure::g_measureNoUnits},
    };
    for (const UnitCase& c : units) {
        SCOPED_TRACE(c.lpszName);
        const tagVARDESCRIPTION* pRow = CGeomVarDesc::GetVariable(Type(c.nType), c.lpszName);
        ASSERT_NE(nullptr, pRow);
        EXPECT_EQ(kVarKindMeasure, pRow->nKind);
        EXPECT_TRUE(SameExponents(*c.pUnit, *static_cast<const tagMEASUREDESCRIPTION*>(pRow->pData)));
    }

    // One row for each dialog number, since the loop above accepts any number from 1 to 4 on any
    // dialog row.
    struct DialogCase
    {
        int nType;
        const wchar_t* lpszName;
        int nDialog;
    } const dialogs[] = {
        {3, L"DamperIn", 1},
        {47, L"Steel", 2},
        {3, L"Vanes", 3},
        {3, L"Invisibility", 4},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.lpszName);
        const tagVARDESCRIPTION* pRow = CGeomVarDesc::GetVariable(Type(c.nType), c.lpszName);
        ASSERT_NE(nullptr, pRow);
        ASSERT_EQ(kVarKindDialog, pRow->nKind);
        EXPECT_EQ(c.nDialog, static_cast<const int*>(pRow->pData)[0]);
    }

    // Shared names again lead to different data: a pipe has its own material list and picks its
    // radius from the diameter list, while a duct's radius is typed freely and has no list.
    EXPECT_EQ(&CGeomVarEnumList::g_listPipeMaterial,
              CGeomVarDesc::GetVariable(kObjectPipe, L"Material")->pData);
    EXPECT_EQ(&CGeomVarEnumList::g_listMaterial, CGeomVarDesc::GetVariable(kObjectDuct, L"Material")->pData);
    EXPECT_EQ(&CGeomVarDblList::g_listPipeDiams, CGeomVarDesc::GetVariable(kObjectPipe, L"Radius")->pData);
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectDuct, L"Radius")->pData);
}

TEST(GeomVarDescTest, Categories)
{
    // Valid categories run from 1 to 7. The values just outside, 0 and 8, and a negative one must
    // give null rather than read beyond the records.
    EXPECT_EQ(nullptr, CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(0)));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(8)));
    EXPECT_EQ(nullptr, CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(-1)));
    // String ids in category order, which is not numeric order. Elevation is category 6, so it
    // reads ids[5], 734.
    const int ids[] = {115, 116, 117, 118, 259, 734, 418};
    for (int i = kCategoryGeometry; i <= kCategoryConnection; ++i) {
        const tagCATEGORYDESCRIPTION* pCategory = CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(i));
        ASSERT_NE(nullptr, pCategory);
        EXPECT_EQ(i, pCategory->nCategory);
        EXPECT_EQ(ids[i - 1], pCategory->nNameId);
    }
    EXPECT_EQ(734, CGeomVarDesc::GetCategory(kCategoryElevation)->nNameId);
    EXPECT_EQ(CGeomVarDesc::GetCategory(kCategoryTap),
              CGeomVarDesc::GetVariable(kObjectDuct, L"Mount")->pCategory);
}

// The custom slots are static and keep the pointer they are given, while m_rows dies with the
// fixture. TearDown therefore empties all 54 slots; without it the next test would find pointers
// to freed rows and fail its check for empty slots.
class CustomVariablesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int nType = 0; nType < kTypeCount; ++nType)
            CGeomVarDesc::SetCustomVariables(Type(nType), nullptr, 0);
    }

    // The rows differ in name and kind but leave their string ids at 0, as these tests only follow
    // pointers and counts and load no text.
    tagVARDESCRIPTION m_rows[3] = {
        {L"Custom1", 0, 0, 0, 0, kVarKindText, 0, nullptr, 0, 0, nullptr, nullptr},
        {L"Custom2", 0, 0, 0, 0, kVarKindInteger, 0, nullptr, 0, 0, nullptr, nullptr},
        {L"Custom3", 0, 0, 0, 0, kVarKindLength, 0, nullptr, 0, 0, nullptr, nullptr},
    };
};

TEST_F(CustomVariablesTest, EmptyUntilSetThenWhatWasStored)
{
    // Relies on every earlier test having emptied its slots, as the fixture does. The count of 99
    // must be overwritten even where there is nothing to return.
    for (int nType = 0; nType < kTypeCount; ++nType) {
        int n = 99;
        EXPECT_EQ(nullptr, CGeomVarDesc::GetCustomVariables(Type(nType), n));
        EXPECT_EQ(0, n);
    }
    CGeomVarDesc::SetCustomVariables(kObjectPipe, m_rows, 3);
    int n = 0;
    // The same address comes back, so the rows are not copied. Whoever sets them must keep them
    // alive until the slot is replaced or cleared.
    EXPECT_EQ(m_rows, CGeomVarDesc::GetCustomVariables(kObjectPipe, n));
    EXPECT_EQ(3, n);
    // Storing for one type leaves the others alone: the duct's slot is still empty.
    EXPECT_EQ(nullptr, CGeomVarDesc::GetCustomVariables(kObjectDuct, n));
    EXPECT_EQ(0, n);

    // A later store replaces the earlier one; the last and first slots work alike.
    CGeomVarDesc::SetCustomVariables(kObjectPipe, m_rows + 1, 2);
    CGeomVarDesc::SetCustomVariables(Type(53), m_rows, 1);
    CGeomVarDesc::SetCustomVariables(Type(0), m_rows + 2, 1);
    EXPECT_EQ(m_rows + 1, CGeomVarDesc::GetCustomVariables(kObjectPipe, n));
    EXPECT_EQ(2, n);
    EXPECT_EQ(m_rows, CGeomVarDesc::GetCustomVariables(Type(53), n));
    EXPECT_EQ(1, n);
    EXPECT_EQ(m_rows + 2, CGeomVarDesc::GetCustomVariables(Type(0), n));
    EXPECT_EQ(1, n);

    // Custom rows never show up in the standard table.
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariable(kObjectPipe, L"Custom2"));
}

TEST_F(CustomVariablesTest, TypesOutsideTheSlotsAreIgnored)
{
    // -1 and 54 lie right beside the valid range of 0 to 53, where an off-by-one in the bounds
    // check would show. The other two are far outside it.
    for (int nType : {-1, 54, 1000, -100000}) {
        SCOPED_TRACE(nType);
        CGeomVarDesc::SetCustomVariables(Type(nType), m_rows, 3);
        int n = 99;
        EXPECT_EQ(nullptr, CGeomVarDesc::GetCustomVariables(Type(nType), n));
        EXPECT_EQ(0, n);
    }
    // Looks at every real slot afterwards, because a bad index could have written into one of them
    // without the getter above revealing it.
    for (int nType = 0; nType < kTypeCount; ++nType) {
        int n = 99;
        EXPECT_EQ(nullptr, CGeomVarDesc::GetCustomVariables(Type(nType), n));
        EXPECT_EQ(0, n);
    }
}

TEST_F(CustomVariablesTest, NullRowsOrNegativeCountStoreAnEmptyTable)
{
    int n = 99;
    // Without rows the count of 5 means nothing, so it is stored as 0. A caller looping up to n
    // then never touches the null pointer.
    CGeomVarDesc::SetCustomVariables(kObjectDuct, nullptr, 5);
    EXPECT_EQ(nullptr, CGeomVarDesc::GetCustomVariables(kObjectDuct, n));
    EXPECT_EQ(0, n);
    // A negative count also reads back as 0. Only the count is checked here, so callers should go
    // by n and not by the pointer.
    CGeomVarDesc::SetCustomVariables(kObjectDuct, m_rows, -2);
    CGeomVarDesc::GetCustomVariables(kObjectDuct, n);
    EXPECT_EQ(0, n);
}

}  // namespace
