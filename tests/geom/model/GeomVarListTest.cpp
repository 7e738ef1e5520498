/*
 * Checks the model's value lists: CGeomVarEnumList, which pairs names with display texts, and
 * CGeomVarDblList, which holds doubles beside a lower and an upper bound. Names and Displays
 * flatten an enum list into a vector, so a single comparison covers both order and content. The
 * LoadDisplayNameTest fixture registers a string table before each test and removes it afterwards.
 * ShapeLookupsFollowTheShapeList rewrites the process-wide g_listShape under a guard, because such
 * static lists outlive a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeomVarDblList.h"
#include "GeomVarEnumList.h"
#include "StateGuard.h"
#include "windows.h"

namespace {

// GetName answers null outside the list, and a std::wstring cannot be built from null, so the loop
// has to stay below Size().
std::vector<std::wstring> Names(const CGeomVarEnumList& list)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < list.Size(); ++i) out.push_back(list.GetName(i));
    return out;
}

std::vector<std::wstring> Displays(const CGeomVarEnumList& list)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < list.Size(); ++i) out.push_back(list.GetDisplay(i));
    return out;
}

typedef std::vector<std::wstring> Texts;

}  // namespace

TEST(GeomVarEnumList, AddNameUsesTheNameAsDisplayAndFindsIgnoringCase)
{
    CGeomVarEnumList list;
    list.AddName(L"Round");
    list.AddValue(L"Rect", L"Rectangular");
    EXPECT_STREQ(L"Round", list.GetName(0));
    EXPECT_STREQ(L"Round", list.GetDisplay(0));
    EXPECT_EQ(0, list.FindDisplay(L"round"));
    EXPECT_EQ(1, list.FindDisplay(L"RECTANGULAR"));
    // "Rect" is the name of entry 1, not its display text, and a leading part of "Rectangular"
    // does not count as a match.
    EXPECT_EQ(-1, list.FindDisplay(L"Rect"));
    EXPECT_EQ(1, list.FindName(L"rect"));
    EXPECT_EQ(-1, list.FindName(L"Rectangular"));
    EXPECT_EQ(nullptr, list.GetName(-1));
    EXPECT_EQ(nullptr, list.GetDisplay(2));
}

TEST(GeomVarEnumList, FindNameAnswersTheFirstOfEqualNames)
{
    CGeomVarEnumList list;
    list.AddValue(L"Other", L"o");
    list.AddValue(L"Gauge", L"first");
    list.AddValue(L"GAUGE", L"second");
    EXPECT_EQ(1, list.FindName(L"gauge"));
}

TEST(GeomVarEnumList, InsertValueMovesLaterEntriesUpAndIgnoresBadIndexes)
{
    // With two entries the accepted indexes run from 0 to 2: index 2 equals Size() and appends,
    // while 3 and -1 leave the list as it was.
    struct Case
    {
        int nIndex;
        Texts expected;
    } cases[] = {
        {0, {L"N", L"A", L"B"}}, {1, {L"A", L"N", L"B"}}, {2, {L"A", L"B", L"N"}},
        {3, {L"A", L"B"}},       {-1, {L"A", L"B"}},
    };
    for (const Case& c : cases) {
        CGeomVarEnumList list;
        list.AddName(L"A");
        list.AddName(L"B");
        list.InsertValue(c.nIndex, L"N", L"new");
        EXPECT_EQ(c.expected, Names(list)) << "index " << c.nIndex;
        const int found = list.FindName(L"N");
        if (found >= 0) {
            EXPECT_STREQ(L"new", list.GetDisplay(found));
        }
    }
}

TEST(GeomVarEnumList, CopiesAreDeepAndSelfAssignmentKeepsTheList)
{
    CGeomVarEnumList list;
    list.AddValue(L"1", L"One");
    list.AddValue(L"2", L"Two");
    CGeomVarEnumList copy(list);
    CGeomVarEnumList assigned;
    // The entry "old" has to disappear, which shows that assignment replaces the contents instead
    // of appending to them.
    assigned.AddName(L"old");
    assigned = list;
    // Emptying the source before the checks would expose copies that still shared its storage.
    list.RemoveAll();
    EXPECT_EQ(0, list.Size());
    EXPECT_EQ((Texts{L"One", L"Two"}), Displays(copy));
    EXPECT_EQ((Texts{L"1", L"2"}), Names(assigned));

    const CGeomVarEnumList& self = copy;
    copy = self;
    EXPECT_EQ((Texts{L"One", L"Two"}), Displays(copy));
}

TEST(GeomVarEnumList, SortDisplayOrdersIgnoringCase)
{
    // An ordering by character code would put "DELTA" before "bravo", since capitals come first
    // there. The names are checked too because each has to travel with its display text.
    CGeomVarEnumList list;
    list.AddValue(L"c", L"charlie");
    list.AddValue(L"a", L"Alpha");
    list.AddValue(L"d", L"DELTA");
    list.AddValue(L"b", L"bravo");
    list.SortDisplay();
    EXPECT_EQ((Texts{L"a", L"b", L"c", L"d"}), Names(list));
    EXPECT_EQ((Texts{L"Alpha", L"bravo", L"charlie", L"DELTA"}), Displays(list));
}

class LoadDisplayNameTest : public ::testing::Test
{
protected:
    // A module handle that no library holds: its string table exists only for these tests.
    HINSTANCE m_hModule = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x7e570001));

    void SetUp() override
    {
        // Against the three entries of m_list, row 100 gives two tokens, one too few; row 101
        // gives four, one too many; row 102 gives none.
        const ZoltStringRow rows[] = {
            {100, L"Left\nRight"},
            {101, L"\n\nLeft\n\n\nRight\nUp\nDown"},
            {102, L"\n\n"},
        };
        ASSERT_TRUE(ZoltRegisterStringTable(m_hModule, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), rows,
                                            sizeof(rows) / sizeof(rows[0])));
        m_list.AddValue(L"L", L"l");
        m_list.AddValue(L"R", L"r");
        m_list.AddValue(L"U", L"u");
    }
    void TearDown() override { ZoltUnregisterResources(m_hModule); }

    CGeomVarEnumList m_list;
};

TEST_F(LoadDisplayNameTest, TooFewLinesKeepsThePartialUpdate)
{
    // Tokens are stored as they are read: "Left" and "Right" replace the first two displays, then
    // the third is missing and the call answers 0 without undoing them.
    EXPECT_EQ(0, m_list.LoadDisplayName(m_hModule, 100));
    EXPECT_EQ((Texts{L"Left", L"Right", L"u"}), Displays(m_list));
    EXPECT_EQ((Texts{L"L", L"R", L"U"}), Names(m_list));
}

TEST_F(LoadDisplayNameTest, RunsOfLineFeedsSeparateOnceAndSurplusLinesAreIgnored)
{
    // The leading line feeds yield no empty token, so "Left" goes to entry 0; "Down" is the fourth
    // token and has no entry to go to.
    EXPECT_EQ(1, m_list.LoadDisplayName(m_hModule, 101));
    EXPECT_EQ((Texts{L"Left", L"Right", L"Up"}), Displays(m_list));
}

TEST_F(LoadDisplayNameTest, MissingStringChangesNothing)
{
    EXPECT_EQ(0, m_list.LoadDisplayName(m_hModule, 999));
    EXPECT_EQ(0, m_list.LoadDisplayName(nullptr, 100));
    EXPECT_EQ((Texts{L"l", L"r", L"u"}), Displays(m_list));
}

TEST_F(LoadDisplayNameTest, OnlyLineFeedsGiveNoTokens)
{
    EXPECT_EQ(0, m_list.LoadDisplayName(m_hModule, 102));
    EXPECT_EQ((Texts{L"l", L"r", L"u"}), Displays(m_list));
}

TEST_F(LoadDisplayNameTest, EmptyListSucceedsWhenTheStringExists)
{
    // A list without entries needs no tokens, so an existing string is enough for success; a
    // missing string still answers 0.
    CGeomVarEnumList empty;
    EXPECT_EQ(1, empty.LoadDisplayName(m_hModule, 100));
    EXPECT_EQ(0, empty.LoadDisplayName(m_hModule, 999));
}

TEST(GeomVarEnumList, ShapeLookupsFollowTheShapeList)
{
    // g_listShape is shared by the whole process, so the guard puts its former contents back when
    // the test ends.
    StateGuard<CGeomVarEnumList> guard(CGeomVarEnumList::g_listShape);
    CGeomVarEnumList::g_listShape.RemoveAll();
    EXPECT_STREQ(L"", CGeomVarEnumList::GetShape(kGeomNodeRect));
    EXPECT_EQ(kGeomNodeNone, CGeomVarEnumList::GetShape(L"Rectangular"));

    CGeomVarEnumList::g_listShape.AddName(L"Rectangular");
    CGeomVarEnumList::g_listShape.AddName(L"Round");
    // Texts are looked up by position: Oval belongs to the third entry, so it has no text while
    // the list holds two.
    EXPECT_STREQ(L"", CGeomVarEnumList::GetShape(kGeomNodeOval));
    CGeomVarEnumList::g_listShape.AddName(L"Oval");
    CGeomVarEnumList::g_listShape.AddName(L"Flat");

    EXPECT_EQ(kGeomNodeOval, CGeomVarEnumList::GetShape(L"oVAL"));
    EXPECT_EQ(kGeomNodeRect, CGeomVarEnumList::GetShape(L"RECTANGULAR"));
    // "Flat" is in the list as its fourth entry, but it lies behind the three shapes and so maps
    // to no node type.
    EXPECT_EQ(kGeomNodeNone, CGeomVarEnumList::GetShape(L"Flat"));
    EXPECT_EQ(kGeomNodeNone, CGeomVarEnumList::GetShape(L"Square"));
    EXPECT_STREQ(L"Oval", CGeomVarEnumList::GetShape(kGeomNodeOval));
    EXPECT_STREQ(L"Round", CGeomVarEnumList::GetShape(kGeomNodeRound));
    EXPECT_STREQ(L"", CGeomVarEnumList::GetShape(kGeomNodeNone));
    EXPECT_STREQ(L"", CGeomVarEnumList::GetShape(static_cast<_GEOMNODETYPE>(4)));
}

TEST(GeomVarEnumList, ProcessWideListsStartEmpty)
{
    // These lists are read without a guard, so a test in the same process that fills one must
    // restore it, whatever order the tests run in.
    const CGeomVarEnumList* lists[] = {&CGeomVarEnumList::g_listAccessories,
                                       &CGeomVarEnumList::g_listConnRect, &CGeomVarEnumList::g_listNoYes,
                                       &CGeomVarEnumList::g_listZone};
    for (const CGeomVarEnumList* list : lists) EXPECT_EQ(0, list->Size());
    const CGeomVarDblList* numbers[] = {&CGeomVarDblList::g_listPipeAngles, &CGeomVarDblList::g_listPipeDiams,
                                        &CGeomVarDblList::g_listPipeLength};
    for (const CGeomVarDblList* list : numbers) {
        EXPECT_EQ(0, list->Size());
        EXPECT_EQ(0.0, list->m_fMin);
        EXPECT_EQ(0.0, list->m_fMax);
    }
}

TEST(GeomVarDblList, FindValueUsesAStrictMillionthTolerance)
{
    CGeomVarDblList list;
    EXPECT_EQ(-1, list.FindValue(0.0));
    list.AddValue(1.9999995);
    list.AddValue(2.0);
    // The first entry within tolerance wins, not the nearest: 1.9999995 is 0.0000005 away and
    // comes before the exact 2.0.
    EXPECT_EQ(0, list.FindValue(2.0));
    // The value is 0.000001001 from entry 0, just outside the tolerance, and about half a
    // millionth from entry 1. The added 1e-9 keeps the case off the limit, where rounding would
    // decide.
    EXPECT_EQ(1, list.FindValue(2.0000005 + 1e-9));

    CGeomVarDblList single;
    single.AddValue(2.000002);
    EXPECT_EQ(-1, single.FindValue(2.0));
}

TEST(GeomVarDblList, GetValueOutOfRangeIsZeroAndBoundsAreNotApplied)
{
    // Both values lie outside 1.0 to 2.0 and are stored unchanged. An index out of range answers
    // 0.0, which a stored zero would too, so callers need Size() to tell them apart.
    CGeomVarDblList list;
    list.m_fMin = 1.0;
    list.m_fMax = 2.0;
    list.AddValue(5.0);
    list.AddValue(-3.0);
    EXPECT_EQ(2, list.Size());
    EXPECT_EQ(5.0, list.GetValue(0));
    EXPECT_EQ(-3.0, list.GetValue(1));
    EXPECT_EQ(0.0, list.GetValue(-1));
    EXPECT_EQ(0.0, list.GetValue(2));

    list.RemoveAll();
    EXPECT_EQ(0, list.Size());
    EXPECT_EQ(1.0, list.m_fMin);
    EXPECT_EQ(2.0, list.m_fMax);
}

TEST(GeomVarDblList, CopiesTakeValuesAndBounds)
{
    CGeomVarDblList list;
    list.m_fMin = 0.5;
    list.m_fMax = 9.0;
    list.AddValue(1.0);
    list.AddValue(2.0);
    CGeomVarDblList copy(list);
    CGeomVarDblList assigned;
    assigned.AddValue(7.0);
    assigned = list;
    list.RemoveAll();
    for (const CGeomVarDblList* c : {&copy, &assigned}) {
        ASSERT_EQ(2, c->Size());
        EXPECT_EQ(2.0, c->GetValue(1));
        EXPECT_EQ(0.5, c->m_fMin);
        EXPECT_EQ(9.0, c->m_fMax);
    }
}
