#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "GeomArray.h"
#include "GeomListFiling.h"
#include "MemoryFiler.h"

namespace {

typedef CMemoryFiler::Token Tok;

std::vector<short> values(const AcMemArray<short>& a)
{
    return std::vector<short>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

AcMemArray<short> shorts(std::initializer_list<short> l)
{
    AcMemArray<short> a;
    for (short n : l) a.append(n);
    return a;
}

// A record of one int; the second field is not filed, so it shows whether a read reused an element.
struct Rec
{
    int nFiled = 0;
    int nKept = 0;
    int Open(IGeomFiler* pFiler) { return pFiler->get(&nFiled); }
    int Save(IGeomFiler* pFiler) const { return pFiler->set(nFiled); }
};

struct RuleCase
{
    GeomListStart start;
    GeomListFailed failed;
    std::vector<short> afterSuccess;       // the record: count 2, values 5 and 6
    std::vector<short> afterFailure;       // the record: count 2, value 5, then nothing
    std::vector<short> afterCountFailure;  // the record: nothing
    int nKeptAfterFailure;                 // length after failure, the failing element counted
};

}  // namespace

// Each rule read into the list 7 8 9: a whole record, one that fails at its second value, and one
// whose count cannot be read.
TEST(GeomListFiling, EachRuleLeavesTheListAsItSays)
{
    const RuleCase cases[] = {
        {GeomListStart::kClearFirst, GeomListFailed::kDropped, {5, 6}, {5}, {}, 1},
        {GeomListStart::kClearOnCount, GeomListFailed::kDropped, {5, 6}, {5}, {7, 8, 9}, 1},
        {GeomListStart::kAppend, GeomListFailed::kDropped, {7, 8, 9, 5, 6}, {7, 8, 9, 5}, {7, 8, 9}, 4},
        {GeomListStart::kReadOver, GeomListFailed::kDropped, {5, 6}, {5}, {7, 8, 9}, 1},
        {GeomListStart::kClearFirst, GeomListFailed::kKept, {5, 6}, {}, {}, 2},
        {GeomListStart::kClearOnCount, GeomListFailed::kKept, {5, 6}, {}, {7, 8, 9}, 2},
        {GeomListStart::kAppend, GeomListFailed::kKept, {7, 8, 9, 5, 6}, {}, {7, 8, 9}, 5},
        {GeomListStart::kReadOver, GeomListFailed::kKept, {5, 6}, {5, 8}, {7, 8, 9}, 2},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << static_cast<int>(c.start) << ", failed " << static_cast<int>(c.failed));
        CMemoryFiler whole;
        whole.put(Tok::Short(2)).put(Tok::Short(5)).put(Tok::Short(6));
        AcMemArray<short> a = shorts({7, 8, 9});
        EXPECT_EQ(1, GeomOpenValues<short>(&whole, a, c.start, c.failed));
        EXPECT_EQ(c.afterSuccess, values(a));
        EXPECT_TRUE(whole.atEnd());

        CMemoryFiler cut;
        cut.put(Tok::Short(2)).put(Tok::Short(5));
        a = shorts({7, 8, 9});
        EXPECT_EQ(0, GeomOpenValues<short>(&cut, a, c.start, c.failed));
        EXPECT_EQ(c.nKeptAfterFailure, a.length());
        // The failing element's value is whatever the read left; only the dropped lists are exact.
        if (c.failed == GeomListFailed::kDropped || c.start == GeomListStart::kReadOver) {
            EXPECT_EQ(c.afterFailure, values(a));
        }

        CMemoryFiler empty;
        a = shorts({7, 8, 9});
        EXPECT_EQ(0, GeomOpenValues<short>(&empty, a, c.start, c.failed));
        EXPECT_EQ(c.afterCountFailure, values(a));
    }
}

TEST(GeomListFiling, NegativeCountsReadAsEmptyInEveryWidth)
{
    AcMemArray<short> a = shorts({1, 2});
    CMemoryFiler f;
    f.put(Tok::Char(-1)).put(Tok::Short(-5)).put(Tok::Int(-70000)).put(Tok::Char(0x80));
    EXPECT_EQ(1, GeomOpenValues<char>(&f, a, GeomListStart::kClearOnCount, GeomListFailed::kDropped));
    EXPECT_EQ(0, a.length());
    a = shorts({1, 2});
    EXPECT_EQ(1, GeomOpenValues<short>(&f, a, GeomListStart::kReadOver, GeomListFailed::kDropped));
    EXPECT_EQ(0, a.length());
    a = shorts({1, 2});
    EXPECT_EQ(1, GeomOpenValues<int>(&f, a, GeomListStart::kClearFirst, GeomListFailed::kDropped));
    EXPECT_EQ(0, a.length());
    // The count byte is signed whatever the compiler's char: 0x80 is -128, not 128.
    a = shorts({1, 2});
    EXPECT_EQ(1, GeomOpenValues<char>(&f, a, GeomListStart::kAppend, GeomListFailed::kDropped));
    EXPECT_EQ((std::vector<short>{1, 2}), values(a));
    EXPECT_TRUE(f.atEnd());
}

// Reading over keeps the element objects in place (what their records do not file stays);
// every other rule gives each element read a fresh object.
TEST(GeomListFiling, RecordsReadOverInPlaceOrFresh)
{
    for (GeomListStart start : {GeomListStart::kReadOver, GeomListStart::kClearOnCount}) {
        AcObjArray<Rec> a;
        a.append(Rec{1, 11});
        a.append(Rec{2, 12});
        CMemoryFiler f;
        f.put(Tok::Char(1)).put(Tok::Int(40));
        ASSERT_EQ(1, GeomOpenRecords<char>(&f, a, start, GeomListFailed::kDropped));
        ASSERT_EQ(1, a.length());
        EXPECT_EQ(40, a[0].nFiled);
        EXPECT_EQ(start == GeomListStart::kReadOver ? 11 : 0, a[0].nKept);
    }
}

TEST(GeomListFiling, SaveWritesTheCountInItsWidthAndRefusesWhatItCannotCount)
{
    AcObjArray<Rec> a;
    for (int i = 0; i < 127; ++i) a.append(Rec{i, 0});
    CMemoryFiler f;
    ASSERT_EQ(1, GeomSaveRecords<char>(&f, a));
    ASSERT_EQ(128, f.tokenCount());
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    EXPECT_EQ(127, f.token(0).n);

    a.append(Rec{127, 0});
    f.clear();
    EXPECT_FALSE(GeomListFits<char>(a));
    EXPECT_TRUE(GeomListFits<short>(a));
    EXPECT_EQ(0, GeomSaveRecords<char>(&f, a));
    EXPECT_EQ(0, f.tokenCount());
    ASSERT_EQ(1, GeomSaveRecords<short>(&f, a));
    EXPECT_EQ(CMemoryFiler::kShort, f.tokenType(0));
    EXPECT_EQ(128, f.token(0).n);

    // The cut form files the first 127 under a count of 127.
    f.clear();
    ASSERT_EQ(1, GeomSaveListCut<char>(&f, a, [&f](const Rec& r) { return r.Save(&f); }));
    ASSERT_EQ(128, f.tokenCount());
    EXPECT_EQ(127, f.token(0).n);
    EXPECT_EQ(126, f.token(127).n);

    AcMemArray<short> big;
    big.setLogicalLength(SHRT_MAX + 1);
    f.clear();
    EXPECT_EQ(0, GeomSaveValues<short>(&f, big));
    EXPECT_EQ(0, f.tokenCount());
    ASSERT_EQ(1, GeomSaveValues<int>(&f, big));
    EXPECT_EQ(CMemoryFiler::kInt, f.tokenType(0));
    EXPECT_EQ(SHRT_MAX + 1, f.token(0).n);
}
