// The settings record: defaults, copying, the queries, and every block version
// it reads, built by hand as stored drawings hold them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GeomSetting.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

const double kPi = 3.14159265358979323846;
// Radians in one degree. The rotation tests state angles in degrees and multiply by this, because
// DiscretRotationAngle works in radians.
const double kDeg = kPi / 180.0;

// Writes one whole block, its version byte included, so a test can replace a block without
// touching the code that writes the others.
typedef std::function<void(CMemoryFiler&)> BlockWriter;

void PutChars(CMemoryFiler& f, std::initializer_list<int> values)
{
    for (int v : values) f.put(FilerTok::Char(v));
}

// Same token order as a typed record's Save: two version bytes, visibility, colour, line weight,
// line type, scale and the object type last.
void PutDefaultParam(CMemoryFiler& f, int nType)
{
    PutChars(f, {0, 0, 1});
    f.put(FilerTok::Int(256)).put(FilerTok::Int(-1)).put(FilerTok::String(L"")).put(FilerTok::Double(1.0));
    f.put(FilerTok::Char(nType));
}

// Version 1 of a connector mark: an empty name, then the up record with type 3 and the down record
// with type 0, the types a new mark starts with.
void PutDefaultMark(CMemoryFiler& f)
{
    f.put(FilerTok::Char(1)).put(FilerTok::String(L""));
    PutDefaultParam(f, 3);
    PutDefaultParam(f, 0);
}

// Each group's default block at its newest version, as the record layout
// describes it.
void PutDefaultTypeLists(CMemoryFiler& f)
{
    f.put(FilerTok::Short(54));
    for (int i = 0; i < 54; ++i) {
        // These nine types start with a one-entry list holding 1, written as count 1 and value 1.
        // The other 45 write a bare count of 0.
        const bool bList =
            i == 4 || i == 5 || i == 14 || i == 18 || i == 28 || i == 36 || i == 41 || i == 47 || i == 51;
        if (bList)
            PutChars(f, {1, 1});
        else
            PutChars(f, {0});
    }
}

// Group 1 with the type lists the writer puts.
void PutGroup1Lists(CMemoryFiler& f, const BlockWriter& putLists)
{
    // Block version 9 comes first. Every section after it carries its own count, here 54, so a
    // reader can meet shorter or longer sections in stored records.
    f.put(FilerTok::Char(9)).put(FilerTok::Short(54));
    for (int i = 0; i < 54; ++i) f.put(FilerTok::Char(0));
    // The first pass writes the hold choices and the second the snap choices. Both use four bytes
    // for a type, in the same layout, with the connector choice last and 0 by default.
    for (int nSection = 0; nSection < 2; ++nSection) {
        f.put(FilerTok::Short(54));
        for (int i = 0; i < 54; ++i) PutChars(f, {1, 1, 1, 0});
    }
    putLists(f);
    // Two single bytes, then six switches and values stored as bytes. The zone and system-number
    // switches are the third and fourth of those six, although older versions lack them.
    PutChars(f, {0, 0, 1, 1, 1, 1, 1, 0});
    // Seven rectangles of four shorts each make the 28 values below.
    f.put(FilerTok::Short(7));
    for (int i = 0; i < 28; ++i) f.put(FilerTok::Short(0));
}

void PutGroup1(CMemoryFiler& f)
{
    PutGroup1Lists(f, PutDefaultTypeLists);
}

void PutGroup4(CMemoryFiler& f)
{
    // Version 17, then the first four values. The order from here on is the one that the last
    // entry of DuctLayouts names item by item; a change in one needs the same change in the other.
    PutChars(f, {17, 0, 1, 1, 1});
    f.putGuid(GUID_NULL);
    PutChars(f, {0, 1});
    f.put(FilerTok::Double(0.0));
    // Fifteen bytes: items 9 to 14, then the nine values of item 15. The third is the double-wall
    // comparison, off by default, and the fifth the switch for keeping rotated names, on by
    // default.
    PutChars(f, {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // One entry for each of the three stock lists: index of the default length, number of lengths,
    // the lengths themselves (a single 60.0) and the minimum left over.
    for (int i = 0; i < 3; ++i) {
        PutChars(f, {0, 1});
        f.put(FilerTok::Double(60.0)).put(FilerTok::Double(0.0));
    }
    PutChars(f, {1, 2, 0, 0, 1, 1, 0, 0});
    f.put(FilerTok::Double(1.0)).put(FilerTok::Double(1.0)).put(FilerTok::Char(0));
    // The free connector mark: its switch, size 5.0 and colour 1. These switches and colours are
    // filed as full ints, unlike the bytes before them.
    f.put(FilerTok::Int(0)).put(FilerTok::Double(5.0)).put(FilerTok::Int(1));
    PutDefaultMark(f);
    // Two counts of zero, first for the named connector marks and then for the duct records.
    f.put(FilerTok::Short(0)).put(FilerTok::Short(0));
}

// Indexed by group number. Groups start at 1, so slot 0 is empty and must not be called.
const BlockWriter kDefaultBlocks[17] = {
    nullptr,
    PutGroup1,
    [](CMemoryFiler& f) {
        PutChars(f, {1, 0, 0});
        for (int i = 0; i < 3; ++i) f.put(FilerTok::Double(0.0));
    },
    [](CMemoryFiler& f) {
        PutChars(f, {1, 0, 0});
    },
    PutGroup4,
    [](CMemoryFiler& f) {
        PutChars(f, {1, 0, 1});
        // The default pipe angle tolerance: 1e-6 radian turned into degrees, 1e-6 * 180 / pi.
        f.put(FilerTok::Double(5.729577951308232e-05));
        // The first of the nine bytes is the second-diameter switch for pipe elevation, the other
        // eight are the pipe values. The short after them counts the pipe records.
        for (int i = 0; i < 9; ++i) f.put(FilerTok::Char(0));
        f.put(FilerTok::Short(0));
    },
    [](CMemoryFiler& f) {
        // Block version, one pair (1.0, 0.0), and after the pairs the index of the chosen one.
        f.put(FilerTok::Char(0))
            .put(FilerTok::Short(1))
            .put(FilerTok::Double(1.0))
            .put(FilerTok::Double(0.0));
        f.put(FilerTok::Short(0));
    },
    [](CMemoryFiler& f) { f.put(FilerTok::Char(0)).put(FilerTok::Double(1.0)).put(FilerTok::Double(0.0)); },
    [](CMemoryFiler& f) { f.put(FilerTok::Char(0)).put(FilerTok::Double(1.0)).put(FilerTok::Double(0.0)); },
    [](CMemoryFiler& f) {
        PutChars(f, {1, 0, 0});
    },
    [](CMemoryFiler& f) {
        PutChars(f, {1, 1}), f.put(FilerTok::String(L""));
    },
    [](CMemoryFiler& f) { f.put(FilerTok::Char(0)).put(FilerTok::String(L"")); },
    [](CMemoryFiler& f) {
        PutChars(f, {2, 1, 0, 0, 0});
    },
    [](CMemoryFiler& f) {
        PutChars(f, {0, 1, 1, 1, 0});
    },
    [](CMemoryFiler& f) {
        PutChars(f, {0, 1, 0, 1, 0});
        f.put(FilerTok::Double(45.0)).put(FilerTok::Double(0.0));
    },
    [](CMemoryFiler& f) {
        // After the version byte the stored order is not the array order: index 4 comes first and
        // index 3 before index 2. The 1 here therefore belongs to index 3.
        PutChars(f, {1, 0, 0, 0, 1, 0});
    },
    [](CMemoryFiler& f) {
        f.put(FilerTok::Char(4));
        for (int v : {4, 2, 0, 0, 1, 1, 1}) f.put(FilerTok::Int(v));
    },
};

// A record of the newest version with some blocks replaced.
void PutRecord(CMemoryFiler& f, const std::map<int, BlockWriter>& replaced = {})
{
    // Version 6 is the one Save writes. It holds all 16 groups in ascending order, without the
    // separate old layer lists that earlier versions end with.
    f.put(FilerTok::Char(6));
    for (int nGroup = 1; nGroup <= 16; ++nGroup) {
        // A replaced block stands at its group's usual place, so the blocks around it also show
        // whether the reader consumed exactly the right number of tokens.
        auto it = replaced.find(nGroup);
        (it != replaced.end() ? it->second : kDefaultBlocks[nGroup])(f);
    }
}

// Everything Save writes of a record, as tokens.
std::string Dump(const CGeomSetting& setting)
{
    // Comparing dumps covers whatever Save files, without listing the fields. A value that is not
    // filed cannot show up as a difference.
    CMemoryFiler f;
    EXPECT_TRUE(setting.Save(&f));
    return f.dump();
}

// Saves the source and reads it into the target; every token is consumed.
void RoundTrip(const CGeomSetting& source, CGeomSetting& target)
{
    CMemoryFiler f;
    // A fatal assertion leaves this helper but not the test that called it, so callers still run
    // their own checks after a failed trip.
    ASSERT_TRUE(source.Save(&f));
    f.rewind();
    ASSERT_TRUE(target.Open(&f));
    EXPECT_TRUE(f.atEnd());
}

// Changes at least one filed value of every group.
void Scramble(CGeomSetting& s)
{
    s.m_aTypeByte[7] = 7;
    // The list for type 36 already holds its default entry, so this makes two. The same goes for
    // the stock lengths and the pairs below; tests count on the length 2.
    s.m_aTypeList[36].append(9);
    s.m_aHold[3].nConnector = 2;
    s.m_aRect[2].left = 12;
    s.m_bCompareZone = 0;
    s.m_aGroup2Number[1] = 2.5;
    s.m_nRotationSnap = 3;
    s.m_nDoubleWallCompare = 1;
    s.m_aStockLength[1].append(120.0);
    // The record owns the marks in this array and frees them, which is why the pointer is handed
    // over and never deleted here.
    s.m_aConnMark.append(new CGeomUpDnInfo);
    s.m_aConnMark[0]->m_strName = L"Old";
    s.m_pConnMarkDefault->m_strName = L"Default";
    s.m_aDuctLayer.append(CGeomLayerParam(9, 1, 4, VrexDb::kLnWtByBlock, L"x", 1.0));
    s.m_fPipeAngleTol = 1.0;
    s.m_aPipeLayer.append(CGeomLayerParam(11, 1, 4, VrexDb::kLnWtByBlock, L"x", 1.0));
    s.m_aPair.append(AcTwoObject<double>(3.0, 4.0));
    s.m_aGroup7[0] = s.m_aGroup8[1] = 3.0;
    s.m_aGroup9[1] = 5;
    s.m_strGroup10 = L"ten";
    s.m_strGroup11 = L"eleven";
    s.m_aGroup12Byte[1] = 6;
    s.m_aGroup13[2] = 7;
    s.m_aGroup14Number[0] = 8.0;
    s.m_aGroup15[4] = 9;
    s.m_aGroup16[6] = 10;
}

// Restores the process-wide record; a copy alters two hold choices, so
// those are put back by hand.
class ProcessSettingGuard
{
public:
    // The saved copy cannot supply hold 13 and snap 47, since copying changes both. They are
    // therefore taken from the process record itself.
    ProcessSettingGuard()
        : m_saved(*CGeomSetting::GetSetting()),
          m_hold13(CGeomSetting::GetSetting()->m_aHold[13]),
          m_snap47(CGeomSetting::GetSetting()->m_aSnap[47])
    {}
    ~ProcessSettingGuard()
    {
        CGeomSetting* p = CGeomSetting::GetSetting();
        *p = m_saved;
        // Must come after the assignment above, which applies the copy rule to these two entries
        // and would overwrite values restored earlier.
        p->m_aHold[13] = m_hold13;
        p->m_aSnap[47] = m_snap47;
    }

private:
    CGeomSetting m_saved;
    tagHOLDSETTING m_hold13;
    tagHOLDSETTING m_snap47;
};

}  // namespace

TEST(GeomSetting, Defaults)
{
    CGeomSetting s;
    EXPECT_EQ(s.m_aHold[3].nVertical, 1);
    EXPECT_EQ(s.m_aHold[36].nConnector, 0);
    EXPECT_EQ(s.m_aSnap[47].nVertical, 1);
    EXPECT_EQ(s.m_aTypeList[36].length(), 1);
    EXPECT_EQ(s.m_aTypeList[3].length(), 0);
    EXPECT_EQ(s.m_bCompareSysNumber, 1);
    EXPECT_EQ(s.m_bKeepRotatedNames, 1);
    EXPECT_EQ(s.m_nDoubleWallCompare, 0);
    EXPECT_EQ(s.m_fFreeConnMarkSize, 5.0);
    EXPECT_EQ(s.m_nFreeConnMarkColor, 1);
    // The tolerance is stored in degrees although it stems from a radian value; dividing by kDeg
    // converts it and gives about 5.73e-5.
    EXPECT_DOUBLE_EQ(s.m_fPipeAngleTol, 1e-6 / kDeg);
    EXPECT_EQ(s.m_aPair.length(), 1);
    ASSERT_NE(s.m_pConnMarkDefault, nullptr);
    EXPECT_EQ(s.m_aConnMark.length(), 0);
    EXPECT_EQ(s.m_aGroup16[0], 4);
}

// The whole default record, token by token.
TEST(GeomSetting, SaveWritesEveryGroup)
{
    CGeomSetting s;
    CMemoryFiler written;
    ASSERT_TRUE(s.Save(&written));
    CMemoryFiler expected;
    // The expected record is built without the class, so a changed default or token order in Save
    // fails here until the block writers above are changed too.
    PutRecord(expected);
    EXPECT_TRUE(written.matches(expected));

    expectEveryWriteFailure([&](CMemoryFiler& w) { return s.Save(&w); }, 7);
}

TEST(GeomSetting, DefaultRoundTrip)
{
    const CGeomSetting source;
    CMemoryFiler f;
    ASSERT_TRUE(source.Save(&f));
    f.rewind();

    CGeomSetting target;
    // Filling the target with other values first means that the defaults have to come from the
    // file. A field that Open forgot would keep its scrambled value and make the dumps differ.
    Scramble(target);
    // Without a difference at this point the equality further down would prove nothing.
    ASSERT_NE(Dump(target), Dump(source));
    ASSERT_TRUE(target.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(Dump(target), Dump(source));
    // Open replaces marks and lists: the scrambled mark, the second entry of list 36 and the pipe
    // record must all be gone.
    EXPECT_EQ(target.m_aConnMark.length(), 0);
    EXPECT_STREQ(target.m_pConnMarkDefault->m_strName, L"");
    EXPECT_EQ(target.m_aTypeList[36].length(), 1);
    EXPECT_EQ(target.m_aPipeLayer.length(), 0);
}

TEST(GeomSetting, RoundTripWithMarksAndLists)
{
    CGeomSetting source;
    Scramble(source);
    source.m_aConnMark.append(new CGeomUpDnInfo);
    source.m_aConnMark[1]->m_strName = L"Second";
    // Rectangles are filed as shorts. The low 16 bits of -1 are 0xFFFF, which the reader widens
    // without a sign to 65535.
    source.m_aRect[0].top = -1;
    CGeomSetting target;
    RoundTrip(source, target);
    ASSERT_EQ(target.m_aConnMark.length(), 2);
    EXPECT_STREQ(target.m_aConnMark[1]->m_strName, L"Second");
    EXPECT_EQ(target.m_aPair.length(), 2);
    EXPECT_EQ(target.m_aStockLength[1].length(), 2);
    EXPECT_EQ(target.m_aDuctLayer.length(), 1);
    // Coordinates come back as their low 16 bits, zero-extended.
    EXPECT_EQ(target.m_aRect[0].top, 65535);
    // The one value known not to survive the trip is put back, so the dumps can be compared as a
    // whole.
    target.m_aRect[0].top = -1;
    EXPECT_EQ(Dump(target), Dump(source));
}

TEST(GeomSetting, OpenStopsAtEveryFailure)
{
    CGeomSetting source;
    // A scrambled source has marks, records and longer lists, so the failures also fall inside the
    // loops that read them and not just on fixed fields.
    Scramble(source);
    CMemoryFiler f;
    ASSERT_TRUE(source.Save(&f));
    expectEveryReadFailure(
        f,
        [](CMemoryFiler& r) {
            // A new target for each attempt keeps what an earlier, broken read left behind out of
            // the next one.
            CGeomSetting target;
            return target.Open(&r);
        },
        5);
}

TEST(GeomSetting, RecordVersionsOutsideRangeFail)
{
    for (int nVersion : {7, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(nVersion));
        PutGroup1(f);
        CGeomSetting s;
        s.m_aRect[0].left = 5;
        EXPECT_FALSE(s.Open(&f));
        // Position 1 means that nothing after the version byte was read. The rectangle below is
        // still 5, so a refused record version leaves the settings alone, unlike a refused group 1
        // block, which empties the rectangles first.
        EXPECT_EQ(f.readPosition(), 1);
        EXPECT_EQ(s.m_aRect[0].left, 5);
    }
}

TEST(GeomSetting, VersionZeroRecord)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0));
    // Version 0 has no groups 9 to 12 and no group 16. The two old lists follow all of its blocks,
    // so they are read after the empty duct and pipe lists in groups 4 and 5 and decide the
    // result.
    for (int nGroup : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15}) kDefaultBlocks[nGroup](f);
    // Old duct list, version 0: two records in old formats 0 and 4.
    f.put(FilerTok::Char(0)).put(FilerTok::Int(2));
    // Format 0: kind 9, visible, colour 4. A format byte stands before each body in this list
    // version.
    f.put(FilerTok::Char(0)).put(FilerTok::Short(9)).put(FilerTok::Char(1)).put(FilerTok::Int(4));
    // Format 4 carries more: kind 10, hidden, colour 5, and on the next line the weight, line type
    // and scale.
    f.put(FilerTok::Char(4)).put(FilerTok::Short(10)).put(FilerTok::Char(0)).put(FilerTok::Int(5));
    f.put(FilerTok::Int(30)).put(FilerTok::String(L"Dash")).put(FilerTok::Double(2.0));
    // Old pipe list, version 2: one current record.
    f.put(FilerTok::Char(2)).put(FilerTok::Char(0)).put(FilerTok::Int(1));
    CGeomLayerParam(11, 1, 7, VrexDb::kLnWtByBlock, L"Pipe", 1.5).Save(&f);

    CGeomSetting s;
    // These belong to groups that version 0 does not hold. They are given values other than the
    // defaults to show that Open keeps them and does not reset them.
    s.m_aGroup9[0] = 21;
    s.m_nGroup10 = 22;
    s.m_strGroup11 = L"kept";
    s.m_aGroup12Value[1] = 23;
    s.m_aGroup16[6] = 24;
    // Entries that the old lists must replace, so the final lengths are 2 and 1, not 3 and 2.
    s.m_aDuctLayer.append(CGeomLayerParam(46, 1, 1, VrexDb::kLnWtByLayer, L"", 1.0));
    s.m_aPipeLayer.append(CGeomLayerParam(3, 1, 1, VrexDb::kLnWtByLayer, L"", 1.0));
    ASSERT_TRUE(s.Open(&f));
    EXPECT_TRUE(f.atEnd());

    EXPECT_EQ(s.m_aGroup9[0], 21);
    EXPECT_EQ(s.m_nGroup10, 22);
    EXPECT_STREQ(s.m_strGroup11, L"kept");
    EXPECT_EQ(s.m_aGroup12Value[1], 23);
    EXPECT_EQ(s.m_aGroup16[6], 24);

    ASSERT_EQ(s.m_aDuctLayer.length(), 2);
    EXPECT_EQ(s.m_aDuctLayer[0].m_nType, 9);
    EXPECT_EQ(s.m_aDuctLayer[0].m_nColor, 4);
    EXPECT_EQ(s.m_aDuctLayer[1].m_nType, 10);
    EXPECT_EQ(s.m_aDuctLayer[1].m_nLineWeight, 30);
    EXPECT_STREQ(s.m_aDuctLayer[1].m_strLineType, L"Dash");
    ASSERT_EQ(s.m_aPipeLayer.length(), 1);
    EXPECT_STREQ(s.m_aPipeLayer[0].m_strLineType, L"Pipe");
}

TEST(GeomSetting, RecordVersionsReadTheirBlocks)
{
    // Blocks of each record version, by group; 17 and 18 are the old lists.
    const std::vector<std::vector<int>> layouts = {
        {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 17, 18},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 17, 18},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
    };
    // The position in the table is the record version. Version 1 adds group 9, version 2 group 16,
    // version 3 drops the old lists, and versions 4, 5 and 6 add groups 10, 11 and 12.
    for (size_t nVersion = 0; nVersion < layouts.size(); ++nVersion) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler f;
        f.put(FilerTok::Char(static_cast<int>(nVersion)));
        for (int nBlock : layouts[nVersion]) {
            // An old list with no records: list version 1, the extra byte that this version has,
            // and a count of 0.
            if (nBlock >= 17)
                f.put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Int(0));
            else
                kDefaultBlocks[nBlock](f);
        }
        CGeomSetting s;
        ASSERT_TRUE(s.Open(&f));
        // A block read too many or too few would leave tokens over or run out of them, so this
        // check covers the choice of blocks for the version.
        EXPECT_TRUE(f.atEnd());
    }
}

TEST(GeomSetting, CopyDeepWithOwnHoldRule)
{
    CGeomSetting source;
    Scramble(source);
    source.m_aHold[13] = {1, 1, 1, 0};
    source.m_aSnap[47].nVertical = 0;

    CGeomSetting copy(source);
    // Copying has a rule of its own: hold 13 loses its vertical and length choices, from {1, 1, 1,
    // 0} to {0, 0, 1, 0}, and a vertical choice of 0 for snap 47 becomes 2. A copy is thus not
    // equal to its source in these two entries.
    EXPECT_EQ(copy.m_aHold[13].nVertical, 0);
    EXPECT_EQ(copy.m_aHold[13].nLength, 0);
    EXPECT_EQ(copy.m_aHold[13].nWidth, 1);
    EXPECT_EQ(copy.m_aHold[13].nConnector, 0);
    EXPECT_EQ(copy.m_aSnap[47].nVertical, 2);
    ASSERT_EQ(copy.m_aConnMark.length(), 1);
    // The marks are held by pointer and freed by their record. Two records sharing one mark would
    // free it twice, so the copy needs marks of its own.
    EXPECT_NE(copy.m_aConnMark[0], source.m_aConnMark[0]);
    EXPECT_STREQ(copy.m_aConnMark[0]->m_strName, L"Old");
    EXPECT_NE(copy.m_pConnMarkDefault, source.m_pConnMarkDefault);
    EXPECT_STREQ(copy.m_pConnMarkDefault->m_strName, L"Default");

    // Assignment replaces the target's marks (the sanitizer sees any leak).
    CGeomSetting target;
    target.m_aConnMark.append(new CGeomUpDnInfo);
    target.m_aConnMark.append(new CGeomUpDnInfo);
    target = source;
    ASSERT_EQ(target.m_aConnMark.length(), 1);
    EXPECT_STREQ(target.m_aConnMark[0]->m_strName, L"Old");
    EXPECT_EQ(target.m_aStockLength[1].length(), 2);
    EXPECT_EQ(target.m_aTypeList[36].length(), 2);
    source.m_aHold[13] = {1, 1, 1, 0};
    source.m_aSnap[47].nVertical = 0;
    // Assignment has to give the same filed state as copy construction, the rule for hold 13 and
    // snap 47 included. The lambda makes a copy and dumps it for the comparison.
    EXPECT_EQ(Dump(target), [&] {
        CGeomSetting expected(source);
        return Dump(expected);
    }());

    // Assignment to itself keeps the marks alive.
    CGeomSetting& self = target;
    // Source and target marks are the same objects here. Freeing the old marks before copying
    // would leave nothing valid to copy from.
    target = self;
    ASSERT_EQ(target.m_aConnMark.length(), 1);
    EXPECT_STREQ(target.m_aConnMark[0]->m_strName, L"Old");
}

TEST(GeomSetting, ProcessRecordRestoredByGuard)
{
    {
        // The inner block ends the guard's life before the checks below, which look at the process
        // record after the destructor has run.
        ProcessSettingGuard guard;
        CGeomSetting::GetSetting()->m_nRotationSnap = 5;
        CGeomSetting::GetSetting()->m_aConnMark.append(new CGeomUpDnInfo);
        // One record for the process: every call answers the record the last one changed.
        EXPECT_EQ(CGeomSetting::GetSetting()->m_nRotationSnap, 5);
        EXPECT_EQ(CGeomSetting::GetSetting()->m_aConnMark.length(), 1);
    }
    EXPECT_EQ(CGeomSetting::GetSetting()->m_nRotationSnap, 0);
    // The appended mark is gone because the assignment in the guard replaces the whole array with
    // the saved, empty one.
    EXPECT_EQ(CGeomSetting::GetSetting()->m_aConnMark.length(), 0);
    EXPECT_EQ(CGeomSetting::GetSetting()->m_aHold[13].nVertical, 1);
}

// ---------------------------------------------------------------------------
// Group 1
// ---------------------------------------------------------------------------

TEST(GeomSettingGroup1, ByteListCappedAt127)
{
    CGeomSetting source;
    // List 5 starts with a default entry. Emptying it makes each value equal to its index, so the
    // last one kept, at index 126, is 126.
    source.m_aTypeList[5].setLogicalLength(0);
    for (int i = 0; i < 200; ++i) source.m_aTypeList[5].append(static_cast<unsigned char>(i));
    CMemoryFiler f;
    ASSERT_TRUE(source.Save(&f));
    // Version, type bytes, hold, snap, then the byte lists start.
    const int nLists = 2 + 1 + 54 + 1 + 216 + 1 + 216 + 1;
    // This is token 492, from 2 + 1 + 54 + 1 + 216 + 1 + 216 + 1, and holds the count of the first
    // list. Each 216 is 54 types times four bytes.
    int nPos = nLists;
    // A list takes one token for its count and one for each entry. Lists 0 to 3 are empty and list
    // 4 has one entry, so the count of list 5 is at 492 + 4 + 2 = 498.
    for (int nType = 0; nType < 5; ++nType) nPos += 1 + static_cast<int>(f.token(nPos).n);
    EXPECT_EQ(f.token(nPos).n, 127);
    EXPECT_EQ(f.token(nPos + 127).n, static_cast<char>(126));

    f.rewind();
    CGeomSetting target;
    ASSERT_TRUE(target.Open(&f));
    ASSERT_EQ(target.m_aTypeList[5].length(), 127);
    EXPECT_EQ(target.m_aTypeList[5][126], 126);
}

namespace {

// Writes a counted section filled with one value. The count comes from the caller and need not be
// 54; tests pass 10 for a short section and 60 for a long one.
void PutSection54(CMemoryFiler& f, int nCount, int nPerEntry, int nValue)
{
    f.put(FilerTok::Short(nCount));
    for (int i = 0; i < nCount * nPerEntry; ++i) f.put(FilerTok::Char(nValue));
}

}  // namespace

TEST(GeomSettingGroup1, OldVersionsKeepWhatTheyLack)
{
    // Version 0: type bytes, hold, snap, two switches and the fifth int.
    CMemoryFiler f;
    PutRecord(f, {{1, [](CMemoryFiler& g) {
                       g.put(FilerTok::Char(0));
                       PutSection54(g, 54, 1, 3);
                       PutSection54(g, 10, 4, 2);  // a short section: types 10 and up keep their values
                       PutSection54(g, 54, 4, 0);
                       // The three bytes that version 0 has at its end: the two switches and the
                       // fifth value, all set to 0 against a default of 1.
                       PutChars(g, {0, 0, 0});
                   }}});
    CGeomSetting s;
    // Values for fields that version 0 does not carry. Apart from the rectangle they must all be
    // found unchanged after the read.
    s.m_aTypeList[3].append(8);
    s.m_cObjByte2 = 4;
    s.m_bCompareZone = 5;
    s.m_bCompareSysNumber = 6;
    s.m_nObjValue6 = 7;
    s.m_aRect[6].bottom = 9;
    ASSERT_TRUE(s.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(s.m_aTypeByte[53], 3);
    EXPECT_EQ(s.m_aHold[9].nWidth, 2);
    EXPECT_EQ(s.m_aHold[10].nWidth, 1);
    EXPECT_EQ(s.m_aSnap[20].nVertical, 0);
    EXPECT_EQ(s.m_bCompareSpecInstructions, 0);
    EXPECT_EQ(s.m_nObjValue5, 0);
    EXPECT_EQ(s.m_aTypeList[3].length(), 1);
    EXPECT_EQ(s.m_cObjByte2, 4);
    EXPECT_EQ(s.m_bCompareZone, 5);
    EXPECT_EQ(s.m_bCompareSysNumber, 6);
    EXPECT_EQ(s.m_nObjValue6, 7);
    // Rectangles are the exception among the absent fields: they are emptied before the version is
    // considered, so the 9 becomes 0 although the block holds no rectangles.
    EXPECT_EQ(s.m_aRect[6].bottom, 0);
}

TEST(GeomSettingGroup1, EveryVersion)
{
    struct Case
    {
        int nVersion;
        // False for versions that Open refuses: 6, 7, 8 and 10. Version 9 follows 5 as the next
        // one that can be read.
        bool bRead;
        bool bLists;
        bool bBytes;
        // Number of single-byte values near the end. Three are the two switches and the fifth
        // value, four add the sixth value, and six add the zone and system-number switches in the
        // middle.
        int nInts;
        bool bRects;
    };
    const Case cases[] = {
        {0, true, false, false, 3, false}, {1, true, false, false, 4, false},
        {2, true, true, false, 4, false},  {3, true, true, true, 4, false},
        {4, true, true, true, 4, true},    {5, true, true, true, 6, true},
        {6, false, true, true, 6, true},   {7, false, true, true, 6, true},
        {8, false, true, true, 6, true},   {9, true, true, true, 6, true},
        {10, false, true, true, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CMemoryFiler f;
        PutRecord(f, {{1, [&](CMemoryFiler& g) {
                           g.put(FilerTok::Char(c.nVersion));
                           PutSection54(g, 54, 1, 0);
                           PutSection54(g, 54, 4, 1);
                           PutSection54(g, 54, 4, 1);
                           // Fifty-four counts of 0, so each type gets an empty list and the entry
                           // appended to list 3 below must vanish.
                           if (c.bLists) PutSection54(g, 54, 1, 0);
                           if (c.bBytes) PutChars(g, {4, 4});
                           // In stored order: the two switches, then the zone and
                           // system-number switches when present, then the others.
                           for (int i = 0; i < c.nInts; ++i) g.put(FilerTok::Char(0));
                           if (c.bRects) {
                               g.put(FilerTok::Short(7));
                               for (int i = 0; i < 28; ++i) g.put(FilerTok::Short(i == 0 ? -1 : 0));
                           }
                       }}});
        CGeomSetting s;
        // 99 occurs nowhere in the block, so finding it after the read means the version did not
        // touch the field.
        s.m_nObjValue6 = s.m_bCompareZone = 99;
        s.m_cObjByte1 = 99;
        s.m_aTypeList[3].append(8);
        s.m_aRect[0].left = 5;
        s.m_aRect[3].top = 5;
        if (!c.bRead) {
            EXPECT_FALSE(s.Open(&f));
            // Two tokens were read, the record version and the block version. The rectangles are
            // empty by then all the same, as the next line checks.
            EXPECT_EQ(f.readPosition(), 2);
            EXPECT_EQ(s.m_aRect[3].top, 0);
            continue;
        }
        ASSERT_TRUE(s.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(s.m_nObjValue6, c.nInts >= 4 ? 0 : 99);
        EXPECT_EQ(s.m_bCompareZone, c.nInts == 6 ? 0 : 99);
        EXPECT_EQ(s.m_cObjByte1, c.bBytes ? 4 : 99);
        EXPECT_EQ(s.m_aTypeList[3].length(), c.bLists ? 0 : 1);
        // Rectangles are emptied first; a stored -1 reads back zero-extended.
        EXPECT_EQ(s.m_aRect[0].left, c.bRects ? 65535 : 0);
        EXPECT_EQ(s.m_aRect[3].top, 0);
    }
}

TEST(GeomSettingGroup1, SurplusEntriesAreReadAndDropped)
{
    CMemoryFiler f;
    PutRecord(f, {{1, [](CMemoryFiler& g) {
                       g.put(FilerTok::Char(9));
                       // Sixty entries for 54 types. The six extra ones must be read to reach the
                       // next section, but must not be stored beyond the array.
                       PutSection54(g, 60, 1, 2);
                       PutSection54(g, 56, 4, 0);
                       PutSection54(g, 54, 4, 1);
                       g.put(FilerTok::Short(55));
                       // One list more than there are types, each with a count of 2 and two
                       // entries. Dropping the extra one means skipping its entries as well as its
                       // count.
                       for (int i = 0; i < 55; ++i) PutChars(g, {2, 1, 1});
                       PutChars(g, {3, 3, 1, 1, 1, 1, 1, 0});
                       g.put(FilerTok::Short(9));
                       for (int i = 0; i < 36; ++i) g.put(FilerTok::Short(i + 1));
                   }}});
    CGeomSetting s;
    ASSERT_TRUE(s.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(s.m_aTypeByte[53], 2);
    EXPECT_EQ(s.m_aHold[53].nConnector, 0);
    EXPECT_EQ(s.m_aHold[53].nLength, 0);
    EXPECT_EQ(s.m_aTypeList[53].length(), 2);
    EXPECT_EQ(s.m_cObjByte1, 3);
    // The seventh rectangle ends with stored value 7 * 4 = 28. The two rectangles after it are
    // read and dropped.
    EXPECT_EQ(s.m_aRect[6].bottom, 28);
    // The blocks after group 1 still read their own values.
    EXPECT_EQ(s.m_aGroup16[0], 4);
}

// ---------------------------------------------------------------------------
// Group 4: every version layout, derived from the previous one as stored
// records grew.
// ---------------------------------------------------------------------------

namespace {

// The stored order of one block version as item names. Numbers match those in the field names
// where there is one; skip is a byte that is read and not kept.
typedef std::vector<std::string> Items;

// Takes the list by value, so the layout of the earlier version stays as it is. The first match is
// used, so the item to insert after should be one that occurs once, which skip does not.
Items InsertAfter(Items items, const std::string& after, const Items& added)
{
    auto it = std::find(items.begin(), items.end(), after);
    EXPECT_NE(it, items.end()) << after;
    items.insert(it + 1, added.begin(), added.end());
    return items;
}

std::vector<Items> DuctLayouts()
{
    // The index is the block version. Versions 3 and 6 are written out in full, the others mostly
    // grow from the one before.
    std::vector<Items> v(18);
    v[0] = {"1",   "2",    "3",      "9",    "10", "12", "15a", "15b", "15c", "15d", "15f", "15g",  "15h",
            "15i", "skip", "stockS", "skip", "21", "22", "23",  "24",  "c",   "26",  "27",  "marks"};
    v[1] = InsertAfter(v[0], "c", {"25"});
    v[2] = InsertAfter(v[1], "15i", {"skip", "skip"});
    v[3] = {"1",    "2",   "3",   "7",   "8",   "9",   "10",   "12",   "15a",  "15b",
            "15c",  "15d", "15f", "15g", "15h", "15i", "skip", "skip", "skip", "stockS",
            "skip", "21",  "22",  "23",  "24",  "c",   "25",   "26",   "27",   "marks"};
    v[4] = InsertAfter(v[3], "25", {"d"});
    v[5] = InsertAfter(v[4], "15d", {"15e"});
    // Version 6 files full stock lists with counts in place of one length each, and items 18 and
    // 19 directly in place of the flags c and d. Item 21 goes too, since each stock entry now
    // holds its own minimum left over.
    v[6] = {"1",   "2",   "3",   "7",   "8",   "9",   "10",  "12",     "15a", "15b",
            "15c", "15d", "15e", "15f", "15g", "15h", "15i", "stockF", "18",  "19",
            "20",  "22",  "23",  "24",  "25",  "26",  "27",  "marks"};
    v[7] = InsertAfter(v[6], "12", {"13"});
    v[8] = InsertAfter(v[7], "13", {"14"});
    v[9] = InsertAfter(v[8], "3", {"4"});
    v[10] = InsertAfter(v[9], "4", {"6"});
    v[11] = InsertAfter(v[10], "27", {"28"});
    v[12] = v[11];
    v[12].push_back("layers");
    v[13] = InsertAfter(v[12], "10", {"11"});
    v[14] = InsertAfter(v[13], "25", {"skip"});
    // Version 15 starts again from 13, so the additional skipped byte belongs to version 14 alone.
    v[15] = v[13];
    v[16] = InsertAfter(v[15], "20", {"35"});
    v[17] = InsertAfter(InsertAfter(v[16], "4", {"5"}), "28", {"31", "32", "33"});
    return v;
}

// The plain int fields of group 4 by item name, each read as one byte.
std::map<std::string, int CGeomSetting::*> DuctInts()
{
    // Pointers to members let the test preset and check these fields in a loop. Items 11 and 13
    // lead to fields with descriptive names. Doubles and the full ints 31 and 33 are not listed
    // because they are written and checked separately.
    return {{"1", &CGeomSetting::m_nDuctValue1},         {"2", &CGeomSetting::m_nDuctValue2},
            {"3", &CGeomSetting::m_nDuctValue3},         {"4", &CGeomSetting::m_nDuctValue4},
            {"6", &CGeomSetting::m_nDuctValue6},         {"7", &CGeomSetting::m_nDuctValue7},
            {"9", &CGeomSetting::m_nDuctValue9},         {"10", &CGeomSetting::m_nDuctValue10},
            {"11", &CGeomSetting::m_nDoubleWallCompare}, {"12", &CGeomSetting::m_nDuctValue12},
            {"13", &CGeomSetting::m_bKeepRotatedNames},  {"14", &CGeomSetting::m_nDuctValue14},
            {"18", &CGeomSetting::m_nDuctValue18},       {"19", &CGeomSetting::m_nDuctValue19},
            {"20", &CGeomSetting::m_nDuctValue20},       {"22", &CGeomSetting::m_nDuctValue22},
            {"23", &CGeomSetting::m_nDuctValue23},       {"24", &CGeomSetting::m_nDuctValue24},
            {"25", &CGeomSetting::m_nDuctValue25},       {"28", &CGeomSetting::m_nDuctValue28},
            {"35", &CGeomSetting::m_nDuctValue35}};
}

int ValueOf(const std::string& item)
{
    // Item 24 gives 64. The largest item here, 35, gives 75, which still fits a signed byte and
    // stays clear of the preset 99 and the skipped 77.
    return 40 + std::atoi(item.c_str());
}

void PutDuctItem(CMemoryFiler& f, const std::string& item)
{
    if (item == "skip") {
        // No field is expected to hold 77, so a reader that is one byte off shows up by this
        // value.
        f.put(FilerTok::Char(77));
    } else if (item == "5") {
        _GUID g = GUID_NULL;
        g.Data1 = 5;
        f.putGuid(g);
    } else if (item == "8" || item == "26" || item == "27" || item == "32") {
        f.put(FilerTok::Double(std::atoi(item.c_str()) + 0.5));
    } else if (item == "31" || item == "33") {
        // 131 and 133 do not fit a signed byte, so these values come back right only if the full
        // int is read.
        f.put(FilerTok::Int(100 + std::atoi(item.c_str())));
    } else if (item == "21") {
        // The minimum left over for the three stock lists, stored together in the versions that
        // file single stock lengths.
        for (int i = 0; i < 3; ++i) f.put(FilerTok::Double(21.0 + i));
    } else if (item.size() == 3 && item.compare(0, 2, "15") == 0) {
        // The letter selects the array element: 15a writes 60 for index 0 and 15i writes 68 for
        // index 8.
        f.put(FilerTok::Char(60 + (item[2] - 'a')));
    } else if (item == "stockS") {
        for (int i = 0; i < 3; ++i) f.put(FilerTok::Double(11.0 + i));
    } else if (item == "stockF") {
        for (int i = 0; i < 3; ++i) {
            // Default index 1 and two lengths. For list 1 the doubles are 11, 12 and a minimum
            // left over of 1.5.
            PutChars(f, {1, 2});
            f.put(FilerTok::Double(10.0 * i + 1))
                .put(FilerTok::Double(10.0 * i + 2))
                .put(FilerTok::Double(i + 0.5));
        }
    } else if (item == "c" || item == "d") {
        f.put(FilerTok::Char(0));
    } else if (item == "marks") {
        // The default mark comes first, without a count. The named marks follow after theirs.
        PutDefaultMark(f);
        f.put(FilerTok::Short(1));
        f.put(FilerTok::Char(1)).put(FilerTok::String(L"M1"));
        PutDefaultParam(f, 3);
        PutDefaultParam(f, 0);
    } else if (item == "layers") {
        f.put(FilerTok::Short(1));
        PutDefaultParam(f, 9);
    } else {
        f.put(FilerTok::Char(ValueOf(item)));
    }
}

bool Has(const Items& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

TEST(GeomSettingGroup4, EveryVersionLayout)
{
    const std::vector<Items> layouts = DuctLayouts();
    const auto ints = DuctInts();
    for (int nVersion = 0; nVersion < 18; ++nVersion) {
        SCOPED_TRACE(nVersion);
        const Items& items = layouts[static_cast<size_t>(nVersion)];
        CMemoryFiler f;
        PutRecord(f, {{4, [&](CMemoryFiler& g) {
                           g.put(FilerTok::Char(nVersion));
                           for (const std::string& item : items) PutDuctItem(g, item);
                       }}});

        CGeomSetting s;
        // Every listed field starts at 99, so a field that the version lacks is recognised by
        // keeping that value.
        for (const auto& entry : ints) s.*(entry.second) = 99;
        for (int& n : s.m_aDuctValue15) n = 99;
        s.m_fPlanSideAngleTol = s.m_fDuctValue26 = s.m_fDuctValue27 = s.m_fFreeConnMarkSize = -1.0;
        s.m_bFreeConnMark = s.m_nFreeConnMarkColor = 99;
        s.m_aConnMark.append(new CGeomUpDnInfo);
        s.m_aDuctLayer.append(CGeomLayerParam(46, 1, 1, VrexDb::kLnWtByLayer, L"", 1.0));
        for (int i = 0; i < 3; ++i) {
            s.m_aStockLength[i].append(99.0);
            s.m_nStockDefault[i] = 99;
            s.m_fMinLeftOver[i] = -1.0;
        }

        ASSERT_TRUE(s.Open(&f));
        EXPECT_TRUE(f.atEnd());

        for (const auto& entry : ints) {
            const std::string& item = entry.first;
            int nExpected = Has(items, item) ? ValueOf(item) : 99;
            // Before item 19 was filed, flag c stood for it: a zero flag means 2. Flag d stands
            // for item 18 in the same way, with zero meaning 0.
            if (item == "19" && Has(items, "c")) nExpected = 2;
            if (item == "18" && Has(items, "d")) nExpected = 0;
            EXPECT_EQ(s.*(entry.second), nExpected) << "item " << item;
        }
        for (int i = 0; i < 9; ++i) {
            const std::string item = std::string("15") + static_cast<char>('a' + i);
            EXPECT_EQ(s.m_aDuctValue15[i], Has(items, item) ? 60 + i : 99) << "item " << item;
        }
        EXPECT_EQ(s.m_guidDuctValue5.Data1, Has(items, "5") ? 5u : 0u);
        EXPECT_EQ(s.m_fPlanSideAngleTol, Has(items, "8") ? 8.5 : -1.0);
        EXPECT_EQ(s.m_fDuctValue26, 26.5);
        EXPECT_EQ(s.m_fDuctValue27, 27.5);
        EXPECT_EQ(s.m_bFreeConnMark, Has(items, "31") ? 131 : 99);
        EXPECT_EQ(s.m_fFreeConnMarkSize, Has(items, "32") ? 32.5 : -1.0);
        EXPECT_EQ(s.m_nFreeConnMarkColor, Has(items, "33") ? 133 : 99);

        // Marks are replaced whatever the version.
        ASSERT_EQ(s.m_aConnMark.length(), 1);
        EXPECT_STREQ(s.m_aConnMark[0]->m_strName, L"M1");
        ASSERT_EQ(s.m_aDuctLayer.length(), 1);
        // Versions below 12 have no duct records in this block, so the record of type 46 added
        // above must survive. From version 12 on the stored list replaces it.
        EXPECT_EQ(s.m_aDuctLayer[0].m_nType, Has(items, "layers") ? 9 : 46);

        for (int i = 0; i < 3; ++i) {
            if (Has(items, "stockS")) {
                ASSERT_EQ(s.m_aStockLength[i].length(), 1);
                EXPECT_EQ(s.m_aStockLength[i][0], 11.0 + i);
                // An old block with one length for each list has no default index, so the index
                // returns to 0, the position of that length.
                EXPECT_EQ(s.m_nStockDefault[i], 0);
                EXPECT_EQ(s.m_fMinLeftOver[i], 21.0 + i);
            } else {
                ASSERT_EQ(s.m_aStockLength[i].length(), 2);
                // Index 1 holds the second stored length, 10 * i + 2, and the default index 1
                // points at it. The preset 99.0 must not be among the entries.
                EXPECT_EQ(s.m_aStockLength[i][1], 10.0 * i + 2);
                EXPECT_EQ(s.m_nStockDefault[i], 1);
                EXPECT_EQ(s.m_fMinLeftOver[i], i + 0.5);
            }
        }
    }
}

TEST(GeomSettingGroup4, CharCAndDAndUnknownVersion)
{
    // A nonzero c gives 1 and a nonzero d gives 1.
    const std::vector<Items> layouts = DuctLayouts();
    CMemoryFiler f;
    PutRecord(f, {{4, [&](CMemoryFiler& g) {
                       // Version 4 is the first layout with both flags; version 5 is the other
                       // one.
                       g.put(FilerTok::Char(4));
                       for (const std::string& item : layouts[4]) {
                           if (item == "c" || item == "d")
                               g.put(FilerTok::Char(5));
                           else
                               PutDuctItem(g, item);
                       }
                   }}});
    CGeomSetting s;
    // The default is 1 already, so it is cleared to show that the 1 checked below comes from flag
    // d.
    s.m_nDuctValue18 = 0;
    ASSERT_TRUE(s.Open(&f));
    EXPECT_EQ(s.m_nDuctValue19, 1);
    EXPECT_EQ(s.m_nDuctValue18, 1);

    for (int nVersion : {18, -2}) {
        CMemoryFiler g;
        PutRecord(g, {{4, [&](CMemoryFiler& h) { h.put(FilerTok::Char(nVersion)); }}});
        CGeomSetting t;
        t.m_aConnMark.append(new CGeomUpDnInfo);
        EXPECT_FALSE(t.Open(&g));
        // The marks are dropped before the block version is judged, so even a refused block leaves
        // the array empty.
        EXPECT_EQ(t.m_aConnMark.length(), 0);
    }
}

TEST(GeomSettingGroup4, ConnectorMarks)
{
    CGeomSetting s;
    s.m_pConnMarkDefault->m_layerUp.m_nColor = 1;
    s.m_pConnMarkDefault->m_layerDn.m_nColor = 2;
    // Two names differ by case alone. The lookup ignores case and takes the first match, so Supply
    // hides supply.
    for (const wchar_t* pszName : {L"Supply", L"Return", L"supply"}) {
        CGeomUpDnInfo* pMark = new CGeomUpDnInfo;
        pMark->m_strName = pszName;
        s.m_aConnMark.append(pMark);
    }
    s.m_aConnMark[0]->m_layerUp.m_nColor = 10;
    s.m_aConnMark[0]->m_layerDn.m_nColor = 11;
    s.m_aConnMark[1]->m_layerDn.m_nColor = 21;

    struct Case
    {
        const wchar_t* pszName;
        int bUp;
        int nColor;
    };
    // A null, empty or unknown name falls back to the default mark. For supply with the down side
    // the answer is colour 11 from the first mark, not the third mark's record.
    const Case cases[] = {
        {nullptr, 1, 1},    {nullptr, 0, 2},    {L"", 1, 1},        {L"Exhaust", 0, 2},
        {L"SUPPLY", 1, 10}, {L"supply", 0, 11}, {L"rEtUrN", 0, 21},
    };
    for (const Case& c : cases) {
        const CGeomLayerParam* pRecord = s.GetConnMark(c.pszName, c.bUp);
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->m_nColor, c.nColor) << (c.pszName ? c.pszName : L"(null)") << " " << c.bUp;
    }
}

TEST(GeomSettingGroup4, StockQueries)
{
    CGeomSetting s;
    // The argument is a bit mask: 1, 2 and 4 select stock lists 0, 1 and 2. With none of these
    // bits set, as for 0 or 8, the answer is 0.
    EXPECT_EQ(s.DefaultStockLength(1), 60.0);
    EXPECT_EQ(s.DefaultStockLength(0), 0.0);
    EXPECT_EQ(s.DefaultStockLength(8), 0.0);

    s.m_aStockLength[1].setLogicalLength(0);
    for (double v : {10.0, 20.0, 30.0}) s.m_aStockLength[1].append(v);
    s.m_nStockDefault[1] = 2;
    s.m_fMinLeftOver[1] = 4.5;
    s.m_fMinLeftOver[2] = 7.5;
    EXPECT_EQ(s.DefaultStockLength(6), 30.0);  // bit 2 wins over bit 4
    // The lowest bit decides: 7 contains 1, 2 and 4 and gives list 0, whose default length is 60.
    EXPECT_EQ(s.DefaultStockLength(7), 60.0);
    s.m_nStockDefault[1] = 5;
    // A default index outside the list, whether 5 or -1, falls back to the first length.
    EXPECT_EQ(s.DefaultStockLength(2), 10.0);
    s.m_nStockDefault[1] = -1;
    EXPECT_EQ(s.DefaultStockLength(2), 10.0);

    EXPECT_EQ(s.SnapStockLength(2, 15.0), 20.0);  // a tie goes to the later value
    EXPECT_EQ(s.SnapStockLength(2, 100.0), 30.0);
    // Lengths outside the list snap to its nearest end: -5 to 10, and 100 to 30 above.
    EXPECT_EQ(s.SnapStockLength(2, -5.0), 10.0);
    EXPECT_EQ(s.SnapStockLength(0, 15.0), 0.0);

    EXPECT_EQ(s.GetMinLeftOver(2), 4.5);
    // 12 is 8 + 4. The unknown bit 8 is ignored and 4 selects the third list.
    EXPECT_EQ(s.GetMinLeftOver(12), 7.5);
    EXPECT_EQ(s.GetMinLeftOver(0), 0.0);

    s.m_aStockLength[2].setLogicalLength(0);
    // An empty list has no first entry to fall back on, so both queries answer 0.
    EXPECT_EQ(s.DefaultStockLength(4), 0.0);
    EXPECT_EQ(s.SnapStockLength(4, 3.0), 0.0);
}

TEST(GeomSettingGroup4, StockListCappedAt127)
{
    CGeomSetting source;
    // The list starts with the default 60.0 at index 0, so value i lands at index i. With 200
    // entries in memory, the first 127 are filed and the last of them is 126.
    for (int i = 1; i < 200; ++i) source.m_aStockLength[0].append(i);
    CGeomSetting target;
    RoundTrip(source, target);
    ASSERT_EQ(target.m_aStockLength[0].length(), 127);
    EXPECT_EQ(target.m_aStockLength[0][126], 126.0);
}

// ---------------------------------------------------------------------------
// Groups 2, 3, 5 to 16
// ---------------------------------------------------------------------------

TEST(GeomSettingOtherGroups, OlderBlockVersions)
{
    struct Case
    {
        const char* pszName;
        int nGroup;
        // Writes the older block. The optional prepare step sets fields before the read, and check
        // looks at them afterwards.
        BlockWriter write;
        std::function<void(CGeomSetting&)> prepare;
        std::function<void(const CGeomSetting&)> check;
    };
    const Case cases[] = {
        {"group 2 v0 resets both bytes", 2,
         [](CMemoryFiler& f) {
             f.put(FilerTok::Char(0));
             for (double v : {1.0, 2.0, 3.0}) f.put(FilerTok::Double(v));
         },
         [](CGeomSetting& s) { s.m_cGroup2Byte1 = s.m_cGroup2Byte2 = 9; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_cGroup2Byte1, 0);
             EXPECT_EQ(s.m_cGroup2Byte2, 0);
             EXPECT_EQ(s.m_aGroup2Number[2], 3.0);
         }},
        {"group 3 v0 keeps the snap mode", 3,
         [](CMemoryFiler& f) {
             PutChars(f, {0, 8});
         },
         [](CGeomSetting& s) { s.m_nRotationSnap = 4; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_nRotationValue, 8);
             EXPECT_EQ(s.m_nRotationSnap, 4);
         }},
        {"group 5 v0 keeps the pipe records", 5,
         [](CMemoryFiler& f) {
             PutChars(f, {0, 3, 4});
             f.put(FilerTok::Double(0.5));
             // The first byte is the second-diameter switch, and the last one, 6, lands in the
             // eighth pipe value. No record count follows in version 0, so the pipe records stay.
             PutChars(f, {1, 0, 0, 0, 0, 0, 0, 0, 6});
         },
         [](CGeomSetting& s) {
             s.m_aPipeLayer.append(CGeomLayerParam(11, 1, 3, VrexDb::kLnWtByLayer, L"", 1.0));
         },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_fPipeAngleTol, 0.5);
             EXPECT_EQ(s.m_bPipeElevSecondDiameter, 1);
             EXPECT_EQ(s.m_aPipeValue[7], 6);
             EXPECT_EQ(s.m_aPipeLayer.length(), 1);
         }},
        {"group 6 with no pairs", 6,
         [](CMemoryFiler& f) { f.put(FilerTok::Char(0)).put(FilerTok::Short(0)).put(FilerTok::Short(3)); },
         nullptr,
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aPair.length(), 0);
             // With no pairs there is nothing to choose, so the stored index 3 becomes -1.
             EXPECT_EQ(s.m_nPairIndex, -1);
         }},
        {"group 6 index clamped", 6,
         [](CMemoryFiler& f) {
             f.put(FilerTok::Char(0)).put(FilerTok::Short(2));
             for (double v : {1.0, 2.0, 3.0, 4.0}) f.put(FilerTok::Double(v));
             f.put(FilerTok::Short(-1));
         },
         nullptr,
         [](const CGeomSetting& s) {
             ASSERT_EQ(s.m_aPair.length(), 2);
             EXPECT_EQ(s.m_aPair[1].second, 4.0);
             // The stored index -1 lies outside the two pairs and becomes 1, the last one.
             EXPECT_EQ(s.m_nPairIndex, 1);
         }},
        {"group 9 v0", 9,
         [](CMemoryFiler& f) {
             PutChars(f, {0, 5});
         },
         [](CGeomSetting& s) { s.m_aGroup9[1] = 7; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aGroup9[0], 5);
             // The absent second value is set to 0, not kept. Groups differ in this: the string of
             // group 10 in the next case keeps its value.
             EXPECT_EQ(s.m_aGroup9[1], 0);
         }},
        {"group 10 v0", 10,
         [](CMemoryFiler& f) {
             PutChars(f, {0, 3});
         },
         [](CGeomSetting& s) { s.m_strGroup10 = L"kept"; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_nGroup10, 3);
             EXPECT_STREQ(s.m_strGroup10, L"kept");
         }},
        {"group 12 v0 zeroes the second value", 12,
         [](CMemoryFiler& f) {
             PutChars(f, {0, 5});
         },
         [](CGeomSetting& s) {
             s.m_aGroup12Value[1] = 7;
             s.m_aGroup12Byte[0] = 8;
         },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aGroup12Value[0], 5);
             EXPECT_EQ(s.m_aGroup12Value[1], 0);
             EXPECT_EQ(s.m_aGroup12Byte[0], 8);
         }},
        {"group 12 v1", 12,
         [](CMemoryFiler& f) {
             PutChars(f, {1, 5, 6});
         },
         nullptr, [](const CGeomSetting& s) { EXPECT_EQ(s.m_aGroup12Value[1], 6); }},
        {"group 15 v0 order", 15,
         [](CMemoryFiler& f) {
             // Stored as 1, 2, 4, 3 for indexes 0, 1, 3 and 2. The last element is not part of
             // version 0 and keeps its 9.
             PutChars(f, {0, 1, 2, 4, 3});
         },
         [](CGeomSetting& s) { s.m_aGroup15[4] = 9; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aGroup15[0], 1);
             EXPECT_EQ(s.m_aGroup15[1], 2);
             EXPECT_EQ(s.m_aGroup15[2], 3);
             EXPECT_EQ(s.m_aGroup15[3], 4);
             EXPECT_EQ(s.m_aGroup15[4], 9);
         }},
        {"group 15 v1 order", 15,
         [](CMemoryFiler& f) {
             // Version 1 puts index 4 in front of the four values that version 0 had, and their
             // swapped order remains.
             PutChars(f, {1, 5, 1, 2, 4, 3});
         },
         nullptr,
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aGroup15[4], 5);
             EXPECT_EQ(s.m_aGroup15[2], 3);
         }},
        {"group 16 v2", 16,
         [](CMemoryFiler& f) {
             f.put(FilerTok::Char(2));
             // Five of the seven ints. The last two are not in this version and keep what they
             // held.
             for (int v : {11, 12, 13, 14, 15}) f.put(FilerTok::Int(v));
         },
         [](CGeomSetting& s) { s.m_aGroup16[5] = 99; },
         [](const CGeomSetting& s) {
             EXPECT_EQ(s.m_aGroup16[4], 15);
             EXPECT_EQ(s.m_aGroup16[5], 99);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CMemoryFiler f;
        PutRecord(f, {{c.nGroup, c.write}});
        CGeomSetting s;
        // Cases without preparation pass a null function, and calling an empty std::function would
        // throw.
        if (c.prepare) c.prepare(s);
        ASSERT_TRUE(s.Open(&f));
        EXPECT_TRUE(f.atEnd());
        c.check(s);
    }
}

TEST(GeomSettingOtherGroups, UnknownBlockVersionsFail)
{
    // Pairs of group and the first block version past its newest one. A group that gains a version
    // needs its number raised here. Group 4 is not listed because its unknown versions are tested
    // with its layouts.
    const std::map<int, int> firstUnknown = {{2, 2},  {3, 2},  {5, 2},  {6, 1},  {7, 1},
                                             {8, 1},  {9, 2},  {10, 2}, {11, 1}, {12, 3},
                                             {13, 1}, {14, 1}, {15, 2}, {16, 5}, {1, 10}};
    for (const auto& entry : firstUnknown) {
        SCOPED_TRACE(entry.first);
        CMemoryFiler f;
        PutRecord(f, {{entry.first, [&](CMemoryFiler& g) { g.put(FilerTok::Char(entry.second)); }}});
        CGeomSetting s;
        EXPECT_FALSE(s.Open(&f));
    }
}

// ---------------------------------------------------------------------------
// Old default-display-record lists
// ---------------------------------------------------------------------------

TEST(GeomSettingOldLayer, ListVersions)
{
    CGeomSetting s;
    AcObjArray<CGeomLayerParam> aLayer;

    CMemoryFiler v1;
    // List version 1 has one more byte between the version and the count; version 0 goes straight
    // to the count. Each record then starts with its format number, here 5.
    v1.put(FilerTok::Char(1)).put(FilerTok::Char(9)).put(FilerTok::Int(1));
    v1.put(FilerTok::Char(5)).put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Int(3));
    v1.put(FilerTok::Int(9)).put(FilerTok::String(L"A")).put(FilerTok::Double(2.0)).put(FilerTok::Char(20));
    ASSERT_TRUE(s.OpenOldLayer(&v1, aLayer));
    EXPECT_TRUE(v1.atEnd());
    ASSERT_EQ(aLayer.length(), 1);
    EXPECT_EQ(aLayer[0].m_nType, 20);
    EXPECT_EQ(aLayer[0].m_fLineTypeScale, 2.0);

    CMemoryFiler badFormat;
    badFormat.put(FilerTok::Char(0)).put(FilerTok::Int(1)).put(FilerTok::Char(6));
    EXPECT_FALSE(s.OpenOldLayer(&badFormat, aLayer));
    // The list is emptied before the records are read, so the record from the first read does not
    // survive the unknown format 6.
    EXPECT_EQ(aLayer.length(), 0);

    CMemoryFiler badVersion;
    // Gives the list something to lose, so the check for length 0 shows that an unknown list
    // version empties it too.
    aLayer.append(CGeomLayerParam());
    badVersion.put(FilerTok::Char(3));
    EXPECT_FALSE(s.OpenOldLayer(&badVersion, aLayer));
    EXPECT_EQ(aLayer.length(), 0);

    // A huge count with one record present: the record is kept and nothing
    // is sized from the count.
    CMemoryFiler huge;
    huge.put(FilerTok::Char(2)).put(FilerTok::Char(0)).put(FilerTok::Int(1000000000));
    CGeomLayerParam(11, 1, 4, VrexDb::kLnWtByLayer, L"", 1.0).Save(&huge);
    EXPECT_FALSE(s.OpenOldLayer(&huge, aLayer));
    ASSERT_EQ(aLayer.length(), 1);
    EXPECT_EQ(aLayer[0].m_nType, 11);
    EXPECT_LT(aLayer.physicalLength(), 16);
}

TEST(GeomSettingOldLayer, ReusedSlotsKeepWhatABodyLacks)
{
    CGeomSetting s;
    AcObjArray<CGeomLayerParam> aLayer;
    // Weights and line types differ between the two slots, so the check below can tell which slot
    // a record was read into.
    aLayer.append(CGeomLayerParam(1, 1, 1, static_cast<VrexDb::LineWeight>(35), L"Slot0", 3.0));
    aLayer.append(CGeomLayerParam(2, 1, 1, static_cast<VrexDb::LineWeight>(50), L"Slot1", 3.0));

    // Two format-0 bodies fit in the existing block: they keep lineweight and linetype.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Int(2));
    for (int i = 0; i < 2; ++i)
        f.put(FilerTok::Char(0)).put(FilerTok::Short(30 + i)).put(FilerTok::Char(1)).put(FilerTok::Int(7));
    ASSERT_TRUE(s.OpenOldLayer(&f, aLayer));
    ASSERT_EQ(aLayer.length(), 2);
    EXPECT_EQ(aLayer[1].m_nType, 31);
    EXPECT_EQ(aLayer[1].m_nLineWeight, 50);
    EXPECT_STREQ(aLayer[1].m_strLineType, L"Slot1");
    // The scale is the exception: format 0 does not carry it either, yet it starts at 1.0 and not
    // at the slot's 3.0.
    EXPECT_EQ(aLayer[1].m_fLineTypeScale, 1.0);

    // Three do not fit: every record starts at the defaults.
    CMemoryFiler g;
    g.put(FilerTok::Char(0)).put(FilerTok::Int(3));
    for (int i = 0; i < 3; ++i)
        g.put(FilerTok::Char(0)).put(FilerTok::Short(30 + i)).put(FilerTok::Char(1)).put(FilerTok::Int(7));
    ASSERT_TRUE(s.OpenOldLayer(&g, aLayer));
    ASSERT_EQ(aLayer.length(), 3);
    EXPECT_EQ(aLayer[1].m_nLineWeight, -1);
    EXPECT_STREQ(aLayer[1].m_strLineType, L"");
}

// ---------------------------------------------------------------------------
// Rotation snap
// ---------------------------------------------------------------------------

TEST(GeomSetting, DiscretRotationAngle)
{
    struct Case
    {
        int nMode;
        double fAngle;
        double fStep;
        double fExpected;
    };
    // Angles go to the nearest step and then into the range from 0 up to a full turn. Mode 4 steps
    // by 30 degrees: 46 gives 60, and -50 goes to -60 and then 300. Mode 6 steps by 90: 440 goes
    // to 450 and then 90. Mode 0 uses the step passed in, and with step 0 returns the angle as it
    // is.
    const Case cases[] = {
        {4, 44 * kDeg, 0, 30 * kDeg},
        {4, 46 * kDeg, 0, 60 * kDeg},
        {4, -10 * kDeg, 0, 0},
        {4, 350 * kDeg, 0, 0},
        {4, -50 * kDeg, 0, 300 * kDeg},
        {6, 400 * kDeg, 0, 0},
        {6, 440 * kDeg, 0, 90 * kDeg},
        {0, 100 * kDeg, 0, 100 * kDeg},
        {0, 100 * kDeg, kPi / 2, 90 * kDeg},
        {0, 0.3, 1e-7, 0.3},
        {7, -1.5, 0, -1.5},
        {1, 7 * kDeg, 0, 5 * kDeg},
    };
    CGeomSetting s;
    for (const Case& c : cases) {
        s.m_nRotationSnap = c.nMode;
        EXPECT_NEAR(s.DiscretRotationAngle(c.fAngle, c.fStep), c.fExpected, 1e-12)
            << "mode " << c.nMode << " angle " << c.fAngle;
    }
    // A tiny step over a large angle would overflow a 32-bit count.
    s.m_nRotationSnap = 0;
    // 5000 / 1e-6 is 5e9 steps, above the 32-bit limit of 2147483647. The expected result is 5000
    // less 795 full turns, about 4.87.
    const double fSnapped = s.DiscretRotationAngle(5000.0, 1e-6);
    EXPECT_GE(fSnapped, 0.0);
    EXPECT_LT(fSnapped, 2 * kPi);
    EXPECT_NEAR(fSnapped, std::fmod(5000.0, 2 * kPi), 1e-5);
    EXPECT_TRUE(std::isnan(s.DiscretRotationAngle(std::nan(""), 0.1)));
}

TEST(GeomSettingGroup1, TypeListCountIsASignedByte)
{
    // A count byte of 128 or more is negative: the list reads as empty and the bytes after it
    // belong to the next type, whatever the sign of char.
    CMemoryFiler f;
    PutRecord(f, {{1, [](CMemoryFiler& g) {
                       PutGroup1Lists(g, [](CMemoryFiler& h) {
                           h.put(FilerTok::Short(54));
                           // Counts -1 and -128 take no entries with them, so the third byte is
                           // the count for type 2 and 7 is its single entry. Read as 255, the
                           // first count would swallow the lists after it.
                           PutChars(h, {-1, -128, 1, 7});
                           for (int i = 3; i < 54; ++i) PutChars(h, {0});
                       });
                   }}});
    CGeomSetting s;
    ASSERT_TRUE(s.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(0, s.m_aTypeList[0].length());
    EXPECT_EQ(0, s.m_aTypeList[1].length());
    ASSERT_EQ(1, s.m_aTypeList[2].length());
    EXPECT_EQ(7, s.m_aTypeList[2][0]);
}
