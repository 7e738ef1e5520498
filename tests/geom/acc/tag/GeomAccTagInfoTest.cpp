// Tag contents: defaults, deep copies and the records of every version of the six kinds.

#include <gtest/gtest.h>

#include <memory>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Checks that tag contents survive being saved and read back, by writing them to an in-memory
// filer, rewinding it and opening a second object from the same tokens. Current layouts go through
// roundTrip, while older layouts are put together token by token, so a changed reading order shows
// up as a wrong field or as tokens left over. Objects from fullArrow and fullArea hold values
// unlike the defaults, which lets a test tell a field that was read from one that was reset or
// kept. Save and Open are expected to answer 1 on success and 0 on a failed filer call or a
// refused version.
void expectNumberList(const AcObjArray<CGeomSketchCmd>& list, double value, int param1)
{
    // A fatal assertion leaves just this helper, not the calling test. It has to come first
    // because the lines below index element 0, which an empty list does not have.
    ASSERT_EQ(1, list.length());
    EXPECT_EQ(CGeomSketchCmd::kNumber, list[0].m_nKind);
    EXPECT_EQ(value, list[0].m_fNumber);
    EXPECT_EQ(param1, list[0].m_nParam[0]);
    EXPECT_EQ(0, list[0].m_nParam[1]);
    EXPECT_EQ(0, list[0].m_nParam[2]);
    EXPECT_EQ(0, list[0].m_nParam[3]);
}

CGeomSketchCmd valueCmd(const wchar_t* name)
{
    CGeomSketchCmd c;
    c.m_nKind = CGeomSketchCmd::kValue;
    c.m_strName = name;
    return c;
}

// Saves to a filer, rewinds it and opens a default-constructed object from it. The checks are
// EXPECT rather than ASSERT because a fatal assertion needs a function returning void, and this
// one returns the object. A failed save therefore still goes on to the read and reports there as
// well.
template <class T>
T roundTrip(const T& info)
{
    CMemoryFiler f;
    EXPECT_EQ(1, info.Save(&f));
    f.rewind();
    T back;
    EXPECT_EQ(1, back.Open(&f));
    // Without this check a reader that stops early would pass as long as the fields it did read
    // were right.
    EXPECT_TRUE(f.atEnd());
    return back;
}

// Every scalar differs from its default. The angle list is left as constructed, one number command
// of 90, while m_fAngle is 45. After a round trip the two must still disagree, which would not
// hold if Open rebuilt the list from the scalar. The width and thickness lists stay empty to cover
// a zero count.
CGeomAccTagArrow fullArrow()
{
    CGeomAccTagArrow a;
    a.m_nStyle = 3;
    a.m_fAngle = 45;
    a.m_fLength = 8;
    a.m_fWidth = 2;
    a.m_fThick = 0.5;
    a.m_dReverse = 1;
    a.m_strStyle = L"Standard";
    a.m_aLength.append(valueCmd(L"Length"));
    a.m_aReverse.append(valueCmd(L"R"));
    a.m_aStyle.append(valueCmd(L"S"));
    return a;
}

// The length list stays empty while width and height hold one command apiece, so both counts occur
// in one record. The pattern type is set to something other than the default "Custom"; otherwise a
// type that was never read would look correct.
CGeomAccTagArea fullArea()
{
    CGeomAccTagArea a;
    a.m_fLength = 10;
    a.m_fWidth = 4;
    a.m_fHeight = 2;
    a.m_aWidth.append(valueCmd(L"W"));
    a.m_aHeight.append(valueCmd(L"H"));
    a.m_strPattern = L"ANSI31";
    a.m_strPatternType = L"Predefined";
    a.m_fPatternScale = 2;
    a.m_fPatternAngle = 30;
    return a;
}

// The area record up to and including the height commands (version 1), or the width commands
// (version 0).
void putAreaHead(CMemoryFiler& f, int version)
{
    // The version byte is followed by the base byte, which must be 0 for the record to open.
    f.put(FilerTok::Char(version)).put(FilerTok::Char(0));
    f.put(FilerTok::Double(10)).put(FilerTok::Char(0));
    // The width 4 is followed by a command count of 1, then that command's own version 1 and kind
    // 1. A literal of this version files one string, so "lit" completes it.
    f.put(FilerTok::Double(4)).put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::Char(1));
    f.put(FilerTok::String(L"lit"));
    if (version == 1) f.put(FilerTok::Double(2)).put(FilerTok::Char(0));
}

}  // namespace

// Takes the real record of a default object of each kind and damages just the second token. Since
// the rest is what Save wrote, a refusal can be put down to the base byte alone.
TEST(GeomAccTagInfo, BaseRecordIsOneZeroByte)
{
    // Each kind's record: its version, then the base byte 0, which no other value may replace.
    const std::unique_ptr<CGeomAccTagInfo> kinds[] = {
        std::make_unique<CGeomAccTagGen>(),   std::make_unique<CGeomAccTagSize>(),
        std::make_unique<CGeomAccTagElev>(),  std::make_unique<CGeomAccTagProp>(),
        std::make_unique<CGeomAccTagArrow>(), std::make_unique<CGeomAccTagArea>(),
    };
    for (const auto& info : kinds) {
        CMemoryFiler f;
        ASSERT_EQ(1, info->Save(&f));
        // Token 1 is read next, so a record shorter than two tokens has to stop the test here.
        ASSERT_GE(f.tokenCount(), 2);
        EXPECT_TRUE(f.token(1).sameAs(FilerTok::Char(0)));
        CMemoryFiler bad;
        for (int i = 0; i < f.tokenCount(); ++i) bad.put(i == 1 ? FilerTok::Char(1) : f.token(i));
        // The loop variable is a const unique_ptr, which makes the pointer const but not the
        // object, so the non-const Open can still be called through it.
        EXPECT_EQ(0, info->Open(&bad));
    }
}

TEST(GeomAccTagGen, RowsRoundTripAndOldVersionSkipsAByte)
{
    CGeomAccTagGen g;
    CGeomAccTagGenRow row;
    EXPECT_EQ(1, row.m_bShow);
    EXPECT_EQ(1, row.m_bLabel);
    row.m_strName = L"Flow";
    row.m_strLabel = L"Q";
    row.m_strText = L"120";
    row.m_bLabel = 0;
    g.m_aRows.append(row);
    // The same row object is changed and appended again, so the second row inherits label "Q",
    // text "120" and m_bLabel 0 from the first. The first must keep the name "Flow", which holds
    // because append stores a copy.
    row.m_strName = L"Size";
    row.m_bShow = 0;
    g.m_aRows.append(row);

    // Changing a row in the copy must leave the source alone; a copy that shared its rows would
    // turn "Flow" into "changed" in g too.
    CGeomAccTagGen copy(g);
    copy.m_aRows[0].m_strName = L"changed";
    EXPECT_EQ(CString(L"Flow"), g.m_aRows[0].m_strName);

    const CGeomAccTagGen back = roundTrip(g);
    ASSERT_EQ(2, back.m_aRows.length());
    EXPECT_EQ(CString(L"Flow"), back.m_aRows[0].m_strName);
    EXPECT_EQ(CString(L"Q"), back.m_aRows[0].m_strLabel);
    EXPECT_EQ(CString(L"120"), back.m_aRows[0].m_strText);
    EXPECT_EQ(1, back.m_aRows[0].m_bShow);
    EXPECT_EQ(0, back.m_aRows[0].m_bLabel);
    EXPECT_EQ(0, back.m_aRows[1].m_bShow);
    expectEveryFilerCallFailure(g);

    // A version 0 record has one more byte, here 42, between the base byte and the row count. If
    // it were not skipped, the count would be read from the wrong place. The row's strings come in
    // the order name, text, label.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Char(42)).put(FilerTok::Short(1));
    f.put(FilerTok::Char(1)).put(FilerTok::Char(0));
    f.put(FilerTok::String(L"N")).put(FilerTok::String(L"V")).put(FilerTok::String(L"L"));
    // Starts with the two rows of g, so a length of 1 after the read shows that Open replaces the
    // rows instead of adding to them.
    CGeomAccTagGen old(g);
    ASSERT_EQ(1, old.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(1, old.m_aRows.length());
    EXPECT_EQ(CString(L"N"), old.m_aRows[0].m_strName);
    EXPECT_EQ(CString(L"V"), old.m_aRows[0].m_strText);
    EXPECT_EQ(CString(L"L"), old.m_aRows[0].m_strLabel);
    EXPECT_EQ(0, old.m_aRows[0].m_bLabel);

    CMemoryFiler bad;
    // The record is complete with a row count of 0, which leaves the version number 2 as the
    // reason for the refusal.
    bad.put(FilerTok::Char(2)).put(FilerTok::Char(0)).put(FilerTok::Short(0));
    EXPECT_EQ(0, old.Open(&bad));
}

TEST(GeomAccTagSize, RecordOrderAndOnlyVersionZero)
{
    CGeomAccTagSize s;
    EXPECT_EQ(0, s.m_nShape);
    s.m_nShape = 5;
    // Each text spells its own position as record.index, so "1.4" is text 4 of record 1. Any two
    // texts swapped in the file become visible.
    for (int r = 0; r < CGeomAccTagSize::kShapeCount; ++r)
        for (int i = 0; i < CGeomAccTagSizeRec::kTextCount; ++i)
            s.m_aRec[r].m_aText[i].Format(L"%d.%d", r, i);

    CMemoryFiler f;
    ASSERT_EQ(1, s.Save(&f));
    // Per record: the names, the texts, prefix, suffix, separator.
    EXPECT_TRUE(f.token(2).sameAs(FilerTok::Char(5)));
    // The texts are not filed in index order. Tokens 0 to 2 are version, base byte and shape.
    // Record 0 then fills tokens 3 to 9, beginning with index 2, with index 0 at token 7 and index
    // 6 last. Record 1 starts seven tokens later, at 3 + 7 = 10.
    EXPECT_TRUE(f.token(3).sameAs(FilerTok::String(L"0.2")));
    EXPECT_TRUE(f.token(7).sameAs(FilerTok::String(L"0.0")));
    EXPECT_TRUE(f.token(9).sameAs(FilerTok::String(L"0.6")));
    EXPECT_TRUE(f.token(10).sameAs(FilerTok::String(L"1.2")));
    EXPECT_EQ(3 + 21, f.tokenCount());
    f.rewind();
    CGeomAccTagSize back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(5, back.m_nShape);
    EXPECT_EQ(CString(L"2.6"), back.m_aRec[2].m_aText[CGeomAccTagSizeRec::kSeparator]);
    EXPECT_EQ(CString(L"1.4"), back.m_aRec[1].m_aText[CGeomAccTagSizeRec::kText1]);
    expectEveryFilerCallFailure(s);

    CMemoryFiler v1;
    // Copies the good record and changes the version alone, so nothing else can cause the refusal.
    for (int i = 0; i < f.tokenCount(); ++i) v1.put(i == 0 ? FilerTok::Char(1) : f.token(i));
    EXPECT_EQ(0, back.Open(&v1));
}

TEST(GeomAccTagElev, RoundTripAndVersionZeroKeepsTagLeaderPoint)
{
    CGeomAccTagElev e;
    // Blocks and points are shown by default, which is why the values set below to 0 prove that
    // the switches were read.
    for (const CGeomAccTagElevBlock& b : e.m_aBlock) {
        EXPECT_EQ(1, b.m_bShow);
        for (const CGeomAccTagElevPoint& p : b.m_aPoint) EXPECT_EQ(1, p.m_bShow);
    }
    // The changes are spread over different blocks and points, so a loop that stops short or mixes
    // up its indices loses at least one of them.
    e.m_aBlock[1].m_bShow = 0;
    e.m_aBlock[2].m_strFoot = L"foot";
    e.m_aBlock[2].m_aPoint[3].m_strPrefix = L"TL=";
    e.m_aBlock[0].m_aPoint[2].m_bShow = 0;
    const CGeomAccTagElev back = roundTrip(e);
    EXPECT_EQ(0, back.m_aBlock[1].m_bShow);
    EXPECT_EQ(CString(L"foot"), back.m_aBlock[2].m_strFoot);
    EXPECT_EQ(CString(L"TL="), back.m_aBlock[2].m_aPoint[3].m_strPrefix);
    EXPECT_EQ(0, back.m_aBlock[0].m_aPoint[2].m_bShow);
    expectEveryFilerCallFailure(e);

    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0));
    // A version 0 block has three points where the current object has four. The record is 2 + 3 *
    // (3 + 3 * 4) = 47 tokens long, and reading a fourth point would run into the next block.
    for (int b = 0; b < 3; ++b) {
        f.put(FilerTok::Char(1)).put(FilerTok::String(L"H")).put(FilerTok::String(L"F"));
        for (int p = 0; p < 3; ++p)
            f.put(FilerTok::Char(0))
                .put(FilerTok::String(L"P"))
                .put(FilerTok::String(L"S"))
                .put(FilerTok::String(L"V"));
    }
    // Copying e gives block 2 the prefix "TL=" in point 3 before the read. Version 0 has nothing
    // for that point, so the prefix must still be there afterwards, and its switch stays 1
    // although the points in the record carry 0.
    CGeomAccTagElev old = e;
    ASSERT_EQ(1, old.Open(&f));
    EXPECT_TRUE(f.atEnd());
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(CString(L"H"), old.m_aBlock[b].m_strHead);
        EXPECT_EQ(0, old.m_aBlock[b].m_aPoint[2].m_bShow);
        EXPECT_EQ(1, old.m_aBlock[b].m_aPoint[3].m_bShow);
        EXPECT_EQ(e.m_aBlock[b].m_aPoint[3].m_strPrefix, old.m_aBlock[b].m_aPoint[3].m_strPrefix);
    }
}

TEST(GeomAccTagProp, RoundTripAndVersionZeroCopiesTheName)
{
    CGeomAccTagProp p;
    p.m_strPrefix = L"<";
    p.m_strSuffix = L">";
    p.m_strName = L"Flow";
    // Differs from m_strName, so a reader of the current version that filled both names from one
    // string would fail.
    p.m_strName2 = L"Flow2";
    p.m_strText = L"120";
    const CGeomAccTagProp back = roundTrip(p);
    EXPECT_EQ(CString(L"<"), back.m_strPrefix);
    EXPECT_EQ(CString(L">"), back.m_strSuffix);
    EXPECT_EQ(CString(L"Flow"), back.m_strName);
    EXPECT_EQ(CString(L"Flow2"), back.m_strName2);
    EXPECT_EQ(CString(L"120"), back.m_strText);
    expectEveryFilerCallFailure(p);

    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0));
    // The old order is name, text, prefix, suffix. With no second name in the record, m_strName2
    // must take "Name".
    for (const wchar_t* s : {L"Name", L"Text", L"Pre", L"Suf"}) f.put(FilerTok::String(s));
    CGeomAccTagProp old;
    ASSERT_EQ(1, old.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(CString(L"Name"), old.m_strName2);
    EXPECT_EQ(CString(L"Text"), old.m_strText);
    EXPECT_EQ(CString(L"Pre"), old.m_strPrefix);
    EXPECT_EQ(CString(L"Suf"), old.m_strSuffix);
}

// Only the angle starts with a command list, one number of 90 with first parameter 0. The other
// lists start empty even though their scalars have values, so an empty list does not mean a zero
// dimension.
TEST(GeomAccTagArrow, Defaults)
{
    const CGeomAccTagArrow a;
    EXPECT_EQ(0, a.m_nStyle);
    EXPECT_EQ(90.0, a.m_fAngle);
    EXPECT_EQ(6.0, a.m_fLength);
    EXPECT_EQ(3.0, a.m_fWidth);
    EXPECT_EQ(1.0, a.m_fThick);
    EXPECT_EQ(0.0, a.m_dReverse);
    expectNumberList(a.m_aAngle, 90.0, 0);
    EXPECT_EQ(0, a.m_aLength.length());
    EXPECT_EQ(0, a.m_aWidth.length());
    EXPECT_EQ(0, a.m_aThick.length());
    EXPECT_EQ(0, a.m_aReverse.length());
    EXPECT_EQ(0, a.m_aStyle.length());
}

TEST(GeomAccTagArrow, CurrentRecordRoundTrips)
{
    const CGeomAccTagArrow a = fullArrow();
    const CGeomAccTagArrow back = roundTrip(a);
    EXPECT_EQ(3, back.m_nStyle);
    EXPECT_EQ(45.0, back.m_fAngle);
    EXPECT_EQ(8.0, back.m_fLength);
    EXPECT_EQ(2.0, back.m_fWidth);
    EXPECT_EQ(0.5, back.m_fThick);
    EXPECT_EQ(1.0, back.m_dReverse);
    EXPECT_EQ(CString(L"Standard"), back.m_strStyle);
    expectNumberList(back.m_aAngle, 90.0, 0);  // lists are kept as stored, not rebuilt
    ASSERT_EQ(1, back.m_aLength.length());
    EXPECT_EQ(CString(L"Length"), back.m_aLength[0].m_strName);
    EXPECT_EQ(0, back.m_aWidth.length());
    ASSERT_EQ(1, back.m_aReverse.length());
    ASSERT_EQ(1, back.m_aStyle.length());
    EXPECT_EQ(CString(L"S"), back.m_aStyle[0].m_strName);
    expectEveryFilerCallFailure(a);

    CGeomAccTagArrow copy(a);
    // The list must be duplicated along with its commands, since a shared command would change in
    // the source as well.
    copy.m_aLength[0].m_strName = L"other";
    EXPECT_EQ(CString(L"Length"), a.m_aLength[0].m_strName);
}

// Versions 0 to 2 hold plain numbers and no commands, so Open has to make a one-command list from
// each number. The angle command gets first parameter 0 and the three others get 1.
TEST(GeomAccTagArrow, OldVersionsRebuildSingleNumberLists)
{
    struct Case
    {
        int version;
        double angle;
    };
    // Versions 0 and 1 have no angle, so 90 is expected rather than the 45 that fullArrow holds.
    // Version 2 files the angle, 30, ahead of the length.
    for (const Case& c : {Case{0, 90.0}, Case{1, 90.0}, Case{2, 30.0}}) {
        SCOPED_TRACE(c.version);
        CMemoryFiler f;
        f.put(FilerTok::Char(c.version)).put(FilerTok::Char(0)).put(FilerTok::Int(2));
        if (c.version == 0) {
            // Version 0 files length, width and thickness as whole numbers, while versions 1 and 2
            // file them as doubles. The filer keeps the two token types apart.
            f.put(FilerTok::Int(12)).put(FilerTok::Int(5)).put(FilerTok::Int(1));
        } else {
            if (c.version == 2) f.put(FilerTok::Double(30));
            f.put(FilerTok::Double(12)).put(FilerTok::Double(5)).put(FilerTok::Double(1));
        }
        // The length list already holds a value command here, so the rebuild must replace it;
        // adding the number would give two commands.
        CGeomAccTagArrow a = fullArrow();
        ASSERT_EQ(1, a.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(2, a.m_nStyle);
        EXPECT_EQ(c.angle, a.m_fAngle);
        EXPECT_EQ(12.0, a.m_fLength);
        EXPECT_EQ(5.0, a.m_fWidth);
        EXPECT_EQ(1.0, a.m_fThick);
        expectNumberList(a.m_aAngle, c.angle, 0);
        expectNumberList(a.m_aLength, 12.0, 1);
        expectNumberList(a.m_aWidth, 5.0, 1);
        expectNumberList(a.m_aThick, 1.0, 1);
        EXPECT_EQ(1, a.m_aStyle.length());  // not in these records: kept
    }
}

TEST(GeomAccTagArrow, VersionThreeEndsAfterTheThicknessCommands)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(3)).put(FilerTok::Char(0)).put(FilerTok::Int(4));
    // Each dimension is followed by its own command count, here 0. In this version an empty list
    // is taken as stored: the angle list drops its default command and is not rebuilt from 60.
    for (double v : {60.0, 7.0, 2.0, 0.25}) f.put(FilerTok::Double(v)).put(FilerTok::Char(0));
    CGeomAccTagArrow a = fullArrow();
    ASSERT_EQ(1, a.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(60.0, a.m_fAngle);
    EXPECT_EQ(0.25, a.m_fThick);
    EXPECT_EQ(0, a.m_aAngle.length());
    EXPECT_EQ(0, a.m_aLength.length());
    // The reverse value and the style name are not part of a version 3 record, so they keep what
    // fullArrow put there.
    EXPECT_EQ(1.0, a.m_dReverse);
    EXPECT_EQ(CString(L"Standard"), a.m_strStyle);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(5)).put(FilerTok::Char(0));
    EXPECT_EQ(0, a.Open(&bad));
}

TEST(GeomAccTagArea, DefaultsAndRoundTrip)
{
    const CGeomAccTagArea d;
    EXPECT_EQ(6.0, d.m_fLength);
    EXPECT_EQ(3.0, d.m_fWidth);
    EXPECT_EQ(0.0, d.m_fHeight);
    EXPECT_EQ(0, d.m_aLength.length());
    EXPECT_EQ(0, d.m_aWidth.length());
    EXPECT_EQ(0, d.m_aHeight.length());
    EXPECT_TRUE(d.m_strPattern.IsEmpty());
    EXPECT_EQ(CString(L"Custom"), d.m_strPatternType);
    EXPECT_EQ(1.0, d.m_fPatternScale);
    EXPECT_EQ(0.0, d.m_fPatternAngle);

    const CGeomAccTagArea a = fullArea();
    const CGeomAccTagArea back = roundTrip(a);
    EXPECT_EQ(10.0, back.m_fLength);
    EXPECT_EQ(4.0, back.m_fWidth);
    EXPECT_EQ(2.0, back.m_fHeight);
    EXPECT_EQ(0, back.m_aLength.length());
    ASSERT_EQ(1, back.m_aHeight.length());
    EXPECT_EQ(CString(L"H"), back.m_aHeight[0].m_strName);
    EXPECT_EQ(CString(L"ANSI31"), back.m_strPattern);
    EXPECT_EQ(CString(L"Predefined"), back.m_strPatternType);
    EXPECT_EQ(2.0, back.m_fPatternScale);
    EXPECT_EQ(30.0, back.m_fPatternAngle);
}

TEST(GeomAccTagArea, EverySaveFailureAnswersZeroIncludingThePattern)
{
    const CGeomAccTagArea a = fullArea();
    // Just the writes are tried, not the reads as for the other kinds. Open accepts a record that
    // ends inside the pattern fields, so a failed read there does not have to answer 0.
    expectEveryWriteFailure([&a](CMemoryFiler& w) { return a.Save(&w); });

    // A filer that fails at the pattern type.
    CMemoryFiler counted;
    ASSERT_EQ(1, a.Save(&counted));
    // Pattern name, type, scale and angle are the last four calls. With n calls in all, angle is
    // n, scale n - 1 and type n - 2. Calls count from 1 and tokens from 0, so the same item is
    // token nTypeCall - 1. The assertion below catches a field added at the end, which would shift
    // this number.
    const int nTypeCall = counted.calls() - 2;
    ASSERT_TRUE(counted.token(nTypeCall - 1).sameAs(FilerTok::String(L"Predefined")));
    CMemoryFiler w;
    w.failAt(nTypeCall);
    EXPECT_EQ(0, a.Save(&w));
}

TEST(GeomAccTagArea, RecordsEndingBeforeThePatternOpen)
{
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        putAreaHead(f, version);
        // Holds one height command beforehand. Version 1 brings a count of 0 and empties the list,
        // while version 0 says nothing about height and leaves the one command in place.
        CGeomAccTagArea a = fullArea();
        ASSERT_EQ(1, a.Open(&f));
        EXPECT_EQ(10.0, a.m_fLength);
        EXPECT_EQ(4.0, a.m_fWidth);
        ASSERT_EQ(1, a.m_aWidth.length());
        EXPECT_EQ(CString(L"lit"), a.m_aWidth[0].m_strText);
        EXPECT_EQ(version == 1 ? 0 : 1, a.m_aHeight.length());  // version 0 has no height
        // The pattern fields were not read: they keep what they held.
        EXPECT_EQ(CString(L"ANSI31"), a.m_strPattern);
        EXPECT_EQ(30.0, a.m_fPatternAngle);
    }
    // A pattern cut short after its name: the rest keeps its values.
    CMemoryFiler f;
    putAreaHead(f, 1);
    f.put(FilerTok::String(L"DOTS"));
    CGeomAccTagArea a = fullArea();
    ASSERT_EQ(1, a.Open(&f));
    EXPECT_EQ(CString(L"DOTS"), a.m_strPattern);
    EXPECT_EQ(CString(L"Predefined"), a.m_strPatternType);

    // The versioned part fails at every read.
    CMemoryFiler head;
    putAreaHead(head, 1);
    // Stops before the pattern on purpose: up to the height commands a missing value is an error,
    // after them it is accepted.
    expectEveryReadFailure(head, [](CMemoryFiler& r) {
        CGeomAccTagArea back;
        return back.Open(&r);
    });
}

TEST(GeomAccTagInfo, CommandListsAboveTheByteCountDoNotSave)
{
    CGeomAccTagArrow arrow;
    // 127 is the largest count that fits a signed byte. A count of 128 would come back as -128,
    // which reads as no commands and would lose the list without notice, so Save has to answer 0
    // instead.
    for (int i = 0; i < 127; ++i) arrow.m_aStyle.append(valueCmd(L"v"));
    CMemoryFiler ok;
    ASSERT_EQ(1, arrow.Save(&ok));
    ok.rewind();
    CGeomAccTagArrow back;
    ASSERT_EQ(1, back.Open(&ok));
    EXPECT_EQ(127, back.m_aStyle.length());

    arrow.m_aStyle.append(valueCmd(L"v"));
    CMemoryFiler w;
    EXPECT_EQ(0, arrow.Save(&w));

    CGeomAccTagArea area;
    for (int i = 0; i < 128; ++i) area.m_aLength.append(valueCmd(L"v"));
    EXPECT_EQ(0, area.Save(&w));
}

TEST(GeomAccTagInfo, NegativeCommandCountReadsAsNone)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(1)).put(FilerTok::Char(0));
    // After the count of -5 the next token is already the width. The height of 1, unlike the 2 in
    // fullArea, shows that the reader took no commands and stayed in step with the record.
    f.put(FilerTok::Double(10)).put(FilerTok::Char(-5));
    f.put(FilerTok::Double(4)).put(FilerTok::Char(0)).put(FilerTok::Double(1)).put(FilerTok::Char(0));
    CGeomAccTagArea a = fullArea();
    ASSERT_EQ(1, a.Open(&f));
    EXPECT_EQ(0, a.m_aLength.length());
    EXPECT_EQ(1.0, a.m_fHeight);
}
