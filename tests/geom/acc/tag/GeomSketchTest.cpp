// Grid cells of tags and report pages and the commands of their text recipes: records of
// every version, the tag cell's command list and text placement.

#include <gtest/gtest.h>

#include "GeomSketchCmd.h"
#include "GeomSketchField.h"
#include "GeomSketchFieldRep.h"
#include "GeomSketchFieldTag.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Checks the records of sketch commands, of the plain grid cell, and of the report and tag cells
// that build on it. Commands are tested first because a tag cell files a list of them, and the
// record of a plain cell is nested inside newer report and tag records. The put helpers mirror
// that nesting: putTagRecord calls putFieldRecord, and expectFieldRecord checks the shared part
// for both. Older layouts are written out by hand and opened into cells that hold other values, so
// defaults, resets and kept fields can be told apart. The remaining tests cover text placement,
// border packing and editing of the command list.
CGeomSketchCmd makeCmd(int kind, const wchar_t* name, const wchar_t* text)
{
    CGeomSketchCmd c;
    c.m_nKind = kind;
    c.m_strName = name;
    c.m_strText = text;
    c.m_nParam[0] = 1;
    c.m_nParam[1] = 2;
    c.m_nParam[2] = 3;
    c.m_nParam[3] = 200;
    c.m_fNumber = 12.5;
    return c;
}

// Opens into a command that already has kind 99 and stale strings, so a value the reader forgets
// to set does not pass for a correct one. The token count is handed back on request, because its
// expected value depends on the kind.
CGeomSketchCmd roundTrip(const CGeomSketchCmd& c, int* pTokens = nullptr)
{
    CMemoryFiler f;
    EXPECT_EQ(1, c.Save(&f));
    if (pTokens) *pTokens = f.tokenCount();
    f.rewind();
    CGeomSketchCmd back = makeCmd(99, L"stale", L"stale");
    EXPECT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    return back;
}

// A cell record (version 1) with text "T", rectangle l=1 r=3 t=2 b=4, the given borders,
// mode 5, alignment 1, stored height 7 and font (S, F, 2.5).
void putFieldRecord(CMemoryFiler& f, int borders = 0x01010101)
{
    f.put(FilerTok::Char(1)).put(FilerTok::String(L"T"));
    // The order in the file is left, right, top, bottom, so 1, 3, 2, 4 becomes the rectangle (1,
    // 2)-(3, 4). Four different numbers expose any swap.
    for (int v : {1, 3, 2, 4}) f.put(FilerTok::Int(v));
    f.put(FilerTok::Int(borders)).put(FilerTok::Char(5)).put(FilerTok::Char(1)).put(FilerTok::Double(7));
    // After a byte 0 the font comes as style, face, height. Version 0 of the cell has no such byte
    // and files face, height, style.
    f.put(FilerTok::Char(0))
        .put(FilerTok::String(L"S"))
        .put(FilerTok::String(L"F"))
        .put(FilerTok::Double(2.5));
}

// Leaves the borders out, since putFieldRecord takes them as an argument. It accepts the base
// class, so tag cells can be checked with it too.
void expectFieldRecord(const CGeomSketchField& c)
{
    EXPECT_EQ(CString(L"T"), c.m_text.m_strText);
    EXPECT_EQ(1, c.m_rcCell.left);
    EXPECT_EQ(2, c.m_rcCell.top);
    EXPECT_EQ(3, c.m_rcCell.right);
    EXPECT_EQ(4, c.m_rcCell.bottom);
    EXPECT_EQ(5, c.m_nMode);
    EXPECT_EQ(1, c.m_cAlign);
    EXPECT_EQ(7.0, c.m_fHeight);
    EXPECT_EQ(CString(L"S"), c.m_text.m_font.m_strStyle);
    EXPECT_EQ(CString(L"F"), c.m_text.m_font.m_strFace);
    EXPECT_EQ(2.5, c.m_text.m_font.m_fHeight);
}

// Fills a tag cell with values that differ from the defaults and with two commands of different
// kinds. m_cByteB is 250 to show that a byte above 127 comes back unsigned.
CGeomSketchFieldTag fullTag()
{
    CGeomSketchFieldTag t;
    t.m_text.m_strText = L"Q";
    t.m_text.m_font.m_strFace = L"Arial";
    // The members are in the order left, top, right, bottom, unlike the order in the file, so
    // bottom is 3.
    t.m_rcCell = {0, 1, 2, 3};
    t.SetBorders(0x00010100);
    t.m_nMode = 3;
    t.m_cAlign = 2;
    t.m_fHeight = 0.25;
    t.m_ptFirst.set(0, 0);
    t.m_ptSecond.set(10, -4);
    t.m_ptText.set(1, -1);
    t.m_cByteA = 7;
    t.m_cByteB = 250;
    t.m_nParam[0] = 1;
    t.m_nParam[3] = 9;
    t.m_nFlag1 = 1;
    t.m_nFlag2 = 6;
    t.AddCommand(makeCmd(CGeomSketchCmd::kLiteral, L"", L"Size: "));
    t.AddCommand(makeCmd(CGeomSketchCmd::kValue, L"Width", L""));
    return t;
}

// Tag-cell record of version 4 to 6 around the cell record of putFieldRecord: box (0,0)-(10,-4),
// text position (1, -1), bytes 7 and 8, one literal command, parameters 1 to 4.
void putTagRecord(CMemoryFiler& f, int version, int flag1 = 0, int flag2 = 0)
{
    // The outer version belongs to the tag cell. The nested cell record that follows starts with a
    // version byte of its own.
    f.put(FilerTok::Char(version));
    putFieldRecord(f);
    f.put(FilerTok::Point2d(0, 0)).put(FilerTok::Point2d(10, -4)).put(FilerTok::Point2d(1, -1));
    f.put(FilerTok::Char(7)).put(FilerTok::Char(8)).put(FilerTok::Short(1));
    // One literal command: its version 1, its kind 1 and its single string. The four parameters
    // come directly after it, so a wrong command length would shift them.
    f.put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::String(L"lit"));
    for (int v : {1, 2, 3, 4}) f.put(FilerTok::Char(v));
    // The two flags were added at the end, the first from version 5 and the second from version 6,
    // so version 4 stops after the parameters.
    if (version >= 5) f.put(FilerTok::Char(flag1));
    if (version >= 6) f.put(FilerTok::Char(flag2));
}

}  // namespace

TEST(GeomSketchCmd, RoundTripsByKind)
{
    struct Case
    {
        int kind;
        int tokens;  // version, kind and the content the kind files
        bool name, text, number;
    };
    // The token count is 2 for version and kind plus the content. A literal adds one string, 2 + 1
    // = 3; kinds 2, 10 and 19 add two strings; kind 3 adds four parameters and a number, 2 + 4 + 1
    // = 7. Kinds 0 and 7 add nothing and still load.
    const Case cases[] = {
        {0, 2, false, false, false}, {1, 3, false, true, false}, {2, 4, true, true, false},
        {3, 7, false, false, true},  {10, 4, true, true, false}, {19, 4, true, true, false},
        {7, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        int tokens = 0;
        const CGeomSketchCmd back = roundTrip(makeCmd(c.kind, L"Name", L"Text"), &tokens);
        EXPECT_EQ(c.tokens, tokens);
        EXPECT_EQ(c.kind, back.m_nKind);
        if (c.name) {
            EXPECT_EQ(CString(L"Name"), back.m_strName);
        }
        if (c.text) {
            EXPECT_EQ(CString(L"Text"), back.m_strText);
        }
        if (c.number) {
            EXPECT_EQ(12.5, back.m_fNumber);
            EXPECT_EQ(1, back.m_nParam[0]);
            EXPECT_EQ(2, back.m_nParam[1]);
            EXPECT_EQ(3, back.m_nParam[2]);
            EXPECT_EQ(200, back.m_nParam[3]);  // a byte above 127 reads back unsigned
        }
    }
}

TEST(GeomSketchCmd, LiteralFilesItsTextInTheOneStringSlot)
{
    // A general-tag literal may carry the previous row's value name in the first string.
    const CGeomSketchCmd lit = makeCmd(CGeomSketchCmd::kLiteral, L"PrevName", L"Flow: ");
    CMemoryFiler f;
    ASSERT_EQ(1, lit.Save(&f));
    // The name "PrevName" is not written. A literal has one string slot and it belongs to the
    // text, so a caller must not expect the name to come back.
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Char(1), FilerTok::String(L"Flow: ")}));
    f.rewind();
    CGeomSketchCmd back = makeCmd(0, L"stale", L"");
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(CString(L"Flow: "), back.m_strText);
    // The stale name has to be cleared during the read, as the record holds no value that would
    // overwrite it.
    EXPECT_TRUE(back.m_strName.IsEmpty());
    // And the text survives a second save.
    EXPECT_EQ(CString(L"Flow: "), roundTrip(back).m_strText);
}

TEST(GeomSketchCmd, VersionZeroReadsBothStringsWhateverTheKind)
{
    for (int kind : {0, 1, 3, 7}) {
        SCOPED_TRACE(kind);
        CMemoryFiler f;
        // Version 0 has the same four tokens for all kinds tried here. Kind 3 therefore gets two
        // strings instead of its number and parameters, and choosing the layout by kind would
        // misread old records.
        f.put(FilerTok::Char(0))
            .put(FilerTok::Char(kind))
            .put(FilerTok::String(L"A"))
            .put(FilerTok::String(L"B"));
        CGeomSketchCmd c;
        ASSERT_EQ(1, c.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(kind, c.m_nKind);
        EXPECT_EQ(CString(L"A"), c.m_strName);
        EXPECT_EQ(CString(L"B"), c.m_strText);
    }
}

TEST(GeomSketchCmd, RejectsUnknownVersionAndUnfileableKind)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(2)).put(FilerTok::Char(0));
    CGeomSketchCmd c;
    EXPECT_EQ(0, c.Open(&f));
    // The kind is filed as one byte, 0 to 255. These are the nearest values outside that range,
    // and Save must refuse them rather than store a different kind.
    for (int kind : {-1, 256}) {
        CMemoryFiler w;
        EXPECT_EQ(0, makeCmd(kind, L"", L"").Save(&w));
    }
    expectEveryFilerCallFailure(makeCmd(CGeomSketchCmd::kNumber, L"", L""));
    expectEveryFilerCallFailure(makeCmd(CGeomSketchCmd::kValue, L"N", L"T"));
}

TEST(GeomSketchField, RecordFilesRectangleLeftRightTopBottom)
{
    CMemoryFiler f;
    putFieldRecord(f);
    CGeomSketchField c;
    ASSERT_EQ(1, c.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectFieldRecord(c);

    // The cell just read is saved again and compared with the tokens it came from, so reading and
    // writing must agree on the order. Two matching mistakes in Open and Save would still be
    // caught, because the record was written by hand.
    CMemoryFiler w;
    ASSERT_EQ(1, c.Save(&w));
    CMemoryFiler expected;
    putFieldRecord(expected);
    EXPECT_TRUE(w.matches(expected));
    expectEveryFilerCallFailure(c);
}

TEST(GeomSketchField, BordersIntHasLeftInTheLowByte)
{
    CMemoryFiler f;
    // From the low byte upwards the order is left, right, top, bottom. 0x01000001 thus sets left
    // and bottom.
    putFieldRecord(f, 0x01000001);
    CGeomSketchField c;
    ASSERT_EQ(1, c.Open(&f));
    EXPECT_EQ(1, c.GetLeftBorder());
    EXPECT_EQ(0, c.GetRightBorder());
    EXPECT_EQ(0, c.GetTopBorder());
    EXPECT_EQ(1, c.GetBottomBorder());

    // Splits into left 0x00, right 0x03, top 0x02 and bottom 0xFF. The value exceeds the largest
    // int, hence the unsigned literal and the cast. The bottom byte must read as 255, and packing
    // it again must not disturb the other bytes.
    c.SetBorders(static_cast<int>(0xFF020300u));
    EXPECT_EQ(0, c.GetLeftBorder());
    EXPECT_EQ(3, c.GetRightBorder());
    EXPECT_EQ(2, c.GetTopBorder());
    EXPECT_EQ(255, c.GetBottomBorder());
    EXPECT_EQ(static_cast<int>(0xFF020300u), c.GetBorders());
}

TEST(GeomSketchField, VersionZeroTakesStoredHeightFromFont)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::String(L"T"));
    for (int v : {1, 3, 2, 4}) f.put(FilerTok::Int(v));
    f.put(FilerTok::Int(0)).put(FilerTok::Char(5)).put(FilerTok::Char(1));
    f.put(FilerTok::String(L"F")).put(FilerTok::Double(2.5)).put(FilerTok::String(L"S"));
    CGeomSketchField c;
    // Version 0 has no stored height. The 99 must be replaced by the font height 2.5 and not kept.
    c.m_fHeight = 99;
    ASSERT_EQ(1, c.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(2.5, c.m_fHeight);
    EXPECT_EQ(CString(L"F"), c.m_text.m_font.m_strFace);
    EXPECT_EQ(CString(L"S"), c.m_text.m_font.m_strStyle);
    EXPECT_EQ(2.5, c.m_text.m_font.m_fHeight);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(2));
    EXPECT_EQ(0, c.Open(&bad));
}

TEST(GeomSketchFieldRep, CurrentRecordRoundTrips)
{
    CGeomSketchFieldRep c;
    // A new report cell has alignment byte 255 and mode 2. The old versions below rely on that
    // mode, as version 0 does not file one.
    EXPECT_EQ(255, c.m_cAlign);
    EXPECT_EQ(2, c.m_nMode);
    c.m_text.m_strText = L"cell";
    c.m_rcCell = {1, 2, 3, 4};
    c.SetBorders(0x01000100);
    // Above 127, so the report byte must be read as unsigned.
    c.m_cReport = 200;
    CMemoryFiler f;
    ASSERT_EQ(1, c.Save(&f));
    f.rewind();
    CGeomSketchFieldRep back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(CString(L"cell"), back.m_text.m_strText);
    EXPECT_EQ(4, back.m_rcCell.bottom);
    EXPECT_EQ(0x01000100, back.GetBorders());
    EXPECT_EQ(255, back.m_cAlign);
    EXPECT_EQ(200, back.m_cReport);
    expectEveryFilerCallFailure(c);
}

TEST(GeomSketchFieldRep, OldVersions)
{
    // Versions 0 to 2 file the rectangle left, top, right, bottom and the alignment as an int.
    for (int version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        if (version == 3) {
            CMemoryFiler field;
            putFieldRecord(field);
            // Version 3 is the report version followed by a complete cell record, so the tokens of
            // one are copied in unchanged.
            for (int i = 0; i < field.tokenCount(); ++i) f.put(field.token(i));
        } else {
            // The mode byte exists from version 1 on. The text also moves: version 0 has it before
            // the rectangle, versions 1 and 2 after the borders.
            if (version >= 1) f.put(FilerTok::Char(5));
            if (version == 0) f.put(FilerTok::String(L"T"));
            for (int v : {1, 2, 3, 4}) f.put(FilerTok::Int(v));
            f.put(FilerTok::Int(0x00000100));
            if (version >= 1) f.put(FilerTok::String(L"T"));
            f.put(FilerTok::Int(0x102));
            // Of the three inline versions only version 2 files a font, as face and height without
            // a style.
            if (version == 2) f.put(FilerTok::String(L"F")).put(FilerTok::Double(2.5));
        }
        CGeomSketchFieldRep c;
        c.m_rcCell = {9, 9, 9, 9};
        ASSERT_EQ(1, c.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(CString(L"T"), c.m_text.m_strText);
        EXPECT_EQ(1, c.m_rcCell.left);
        EXPECT_EQ(2, c.m_rcCell.top);
        EXPECT_EQ(3, c.m_rcCell.right);
        EXPECT_EQ(4, c.m_rcCell.bottom);
        if (version < 3) {
            EXPECT_EQ(2, c.m_cAlign);  // the low byte of 0x102
            EXPECT_EQ(1, c.GetRightBorder());
            // Version 0 keeps the default mode 2, while versions 1 and 2 take the 5 from the
            // record.
            EXPECT_EQ(version == 0 ? 2 : 5, c.m_nMode);
        }
        if (version == 2) {
            EXPECT_EQ(CString(L"F"), c.m_text.m_font.m_strFace);
            EXPECT_EQ(2.5, c.m_text.m_font.m_fHeight);
        }
    }
    CMemoryFiler f;
    f.put(FilerTok::Char(5));
    CGeomSketchFieldRep c;
    EXPECT_EQ(0, c.Open(&f));
}

TEST(GeomSketchFieldRep, OpenResetsTextBordersAndRectangleBeforeReading)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0));  // the record ends after its version
    CGeomSketchFieldRep c;
    c.m_text.m_strText = L"old";
    // Sets all four border bytes to 255, so the zero expected below can come only from the reset
    // in Open. A failed Open therefore changes the cell.
    c.SetBorders(-1);
    c.m_rcCell = {5, 6, 7, 8};
    EXPECT_EQ(0, c.Open(&f));
    EXPECT_TRUE(c.m_text.m_strText.IsEmpty());
    EXPECT_EQ(0, c.GetBorders());
    EXPECT_EQ(0, c.m_rcCell.left);
    EXPECT_EQ(0, c.m_rcCell.bottom);
}

TEST(GeomSketchFieldTag, DefaultCellIsUnplaced)
{
    const CGeomSketchFieldTag t;
    EXPECT_EQ(-1, t.m_rcCell.left);
    EXPECT_EQ(0, t.m_rcCell.top);
    EXPECT_EQ(-1, t.m_rcCell.right);
    EXPECT_EQ(-1, t.m_rcCell.bottom);
    EXPECT_EQ(0, t.CommandSize());
}

TEST(GeomSketchFieldTag, RecalcAlign)
{
    struct Case
    {
        unsigned char align;
        int defaultAlign;
        double x;
    };
    // Box (2, -1) to (12, -5), text 4 wide and 2 high.
    const Case cases[] = {
        {255, 1, 5.0}, {2, 0, 8.0}, {255, 5, 2.0}, {0, 2, 2.0}, {1, 2, 5.0}, {255, 2, 8.0}, {3, 1, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int(c.align) << " default " << c.defaultAlign);
        CGeomSketchFieldTag t;
        t.m_ptFirst.set(2, -1);
        t.m_ptSecond.set(12, -5);
        t.m_cAlign = c.align;
        t.RecalcAlign(tagDOUBLE2{4, 2}, c.defaultAlign);
        EXPECT_EQ(c.x, t.m_ptText.x);
        // The height is centred whatever the alignment: the box is 4 high and the text 2, so the
        // text starts (4 - 2) / 2 = 1 below the top edge at -1.
        EXPECT_EQ(-2.0, t.m_ptText.y);
    }
}

TEST(GeomSketchFieldTag, CommandList)
{
    CGeomSketchFieldTag t;
    CGeomSketchCmd& added = t.AddCommand(makeCmd(2, L"A", L""));
    added.m_strName = L"A2";  // the answer is the stored copy
    t.AddCommand(makeCmd(2, L"B", L""));
    t.AddCommand(makeCmd(2, L"C", L""));
    EXPECT_EQ(CString(L"A2"), t.Command(0).m_strName);

    // With three commands the valid indices are 0 to 2. Deleting at -1 or 3 must do nothing, not
    // even remove the nearest command.
    t.DelCommand(-1);
    t.DelCommand(3);
    ASSERT_EQ(3, t.CommandSize());
    // Removing the middle entry closes the gap, so "C" moves from index 2 to 1. Indices held by a
    // caller are out of date after a deletion.
    t.DelCommand(1);
    ASSERT_EQ(2, t.CommandSize());
    EXPECT_EQ(CString(L"A2"), t.Command(0).m_strName);
    EXPECT_EQ(CString(L"C"), t.Command(1).m_strName);
    EXPECT_EQ(0, t.Command(5).m_nKind);  // outside the list: an empty command

    CGeomSketchFieldTag copy(t);
    // The copy has a list of its own: t keeps two commands, and the copy is left with "C" even
    // after being assigned to itself.
    copy.DelCommand(0);
    CGeomSketchFieldTag& alias = copy;
    copy = alias;
    EXPECT_EQ(2, t.CommandSize());
    EXPECT_EQ(1, copy.CommandSize());
    t = copy;
    EXPECT_EQ(1, t.CommandSize());
    EXPECT_EQ(CString(L"C"), t.Command(0).m_strName);
    t.ClearCommand();
    EXPECT_EQ(0, t.CommandSize());
}

TEST(GeomSketchFieldTag, CurrentRecordRoundTrips)
{
    const CGeomSketchFieldTag t = fullTag();
    CMemoryFiler f;
    ASSERT_EQ(1, t.Save(&f));
    f.rewind();
    CGeomSketchFieldTag back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(CString(L"Q"), back.m_text.m_strText);
    EXPECT_EQ(CString(L"Arial"), back.m_text.m_font.m_strFace);
    EXPECT_EQ(0, back.m_rcCell.left);
    EXPECT_EQ(3, back.m_rcCell.bottom);
    EXPECT_EQ(0x00010100, back.GetBorders());
    EXPECT_EQ(3, back.m_nMode);
    EXPECT_EQ(2, back.m_cAlign);
    EXPECT_EQ(0.25, back.m_fHeight);
    EXPECT_EQ(-4.0, back.m_ptSecond.y);
    EXPECT_EQ(-1.0, back.m_ptText.y);  // kept as stored
    EXPECT_EQ(7, back.m_cByteA);
    EXPECT_EQ(250, back.m_cByteB);
    EXPECT_EQ(9, back.m_nParam[3]);
    EXPECT_EQ(1, back.m_nFlag1);
    EXPECT_EQ(6, back.m_nFlag2);
    ASSERT_EQ(2, back.CommandSize());
    EXPECT_EQ(CString(L"Size: "), back.Command(0).m_strText);
    EXPECT_EQ(CString(L"Width"), back.Command(1).m_strName);
    expectEveryFilerCallFailure(t);
}

TEST(GeomSketchFieldTag, VersionsFiveAndSixMirrorTextUnlessFlagOneIsSet)
{
    struct Case
    {
        int version, flag1;
        double y;
    };
    // Box y from 0 to -4: a stored -1 mirrors to -3.
    const Case cases[] = {{5, 1, -1.0}, {5, 0, -3.0}, {6, 1, -1.0}, {6, 0, -3.0}, {4, 0, -3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " flag " << c.flag1);
        CMemoryFiler f;
        putTagRecord(f, c.version, c.flag1, 4);
        CGeomSketchFieldTag t;
        ASSERT_EQ(1, t.Open(&f));
        EXPECT_TRUE(f.atEnd());
        expectFieldRecord(t);
        EXPECT_EQ(1.0, t.m_ptText.x);
        EXPECT_EQ(c.y, t.m_ptText.y);
        EXPECT_EQ(8, t.m_cByteB);
        EXPECT_EQ(4, t.m_nParam[3]);
        ASSERT_EQ(1, t.CommandSize());
        EXPECT_EQ(CString(L"lit"), t.Command(0).m_strText);
        // The second flag is in version 6 records alone. In versions 4 and 5 it stays 0, although
        // the test passes 4 to putTagRecord.
        EXPECT_EQ(c.version == 6 ? 4 : 0, t.m_nFlag2);
    }
}

// These versions list the cell fields directly, without a nested cell record, and place the box
// and text points before the rectangle.
TEST(GeomSketchFieldTag, InlineVersionsZeroToThree)
{
    for (int version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.put(FilerTok::Char(version)).put(FilerTok::String(L"T"));
        f.put(FilerTok::Point2d(0, -1)).put(FilerTok::Point2d(6, -3)).put(FilerTok::Point2d(1, -1.5));
        for (int v : {1, 3, 2, 4}) f.put(FilerTok::Int(v));
        f.put(FilerTok::Int(0x01000001)).put(FilerTok::Char(5));
        // The two bytes appear from version 1, the four parameters from version 2 and the font in
        // version 3. A byte placed in the wrong version would shift the alignment and the count
        // after it.
        if (version >= 1) f.put(FilerTok::Char(7)).put(FilerTok::Char(8));
        f.put(FilerTok::Char(2)).put(FilerTok::Short(-3));  // a negative count reads as none
        if (version >= 2)
            for (int v : {1, 2, 3, 4}) f.put(FilerTok::Char(v));
        if (version == 3)
            f.put(FilerTok::String(L"F")).put(FilerTok::Double(2.5)).put(FilerTok::String(L"S"));
        // The cell starts with two commands, so the negative count must also empty the list.
        CGeomSketchFieldTag t = fullTag();
        ASSERT_EQ(1, t.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(0, t.CommandSize());
        EXPECT_EQ(1, t.m_rcCell.left);
        EXPECT_EQ(3, t.m_rcCell.right);
        EXPECT_EQ(2, t.m_rcCell.top);
        EXPECT_EQ(4, t.m_rcCell.bottom);
        EXPECT_EQ(1, t.GetLeftBorder());
        EXPECT_EQ(1, t.GetBottomBorder());
        EXPECT_EQ(5, t.m_nMode);
        EXPECT_EQ(2, t.m_cAlign);
        EXPECT_EQ(-2.5, t.m_ptText.y);  // -1 + -3 - -1.5
        // Missing fields are treated in two ways. Version 0 leaves m_cByteB at the 250 it held,
        // while the parameters are reset, so m_nParam[3] goes from 9 to 0 in versions 0 and 1.
        EXPECT_EQ(version >= 1 ? 8 : 250, t.m_cByteB);
        EXPECT_EQ(version >= 2 ? 4 : 0, t.m_nParam[3]);
        if (version == 3) {
            EXPECT_EQ(CString(L"S"), t.m_text.m_font.m_strStyle);
            EXPECT_EQ(2.5, t.m_text.m_font.m_fHeight);
        }
    }
}

TEST(GeomSketchFieldTag, DamagedRecords)
{
    // A huge count with few commands behind it fails without allocating for the count.
    CMemoryFiler f;
    putTagRecord(f, 4);
    CMemoryFiler big;
    for (int i = 0; i < f.tokenCount(); ++i) {
        // The command count is the one short in the record, so finding it by type avoids depending
        // on its position.
        const bool isCount = f.tokenType(i) == CMemoryFiler::kShort;
        big.put(isCount ? FilerTok::Short(32000) : f.token(i));
    }
    big.setStrictTypes(false);  // the commands run into the fields after them
    CGeomSketchFieldTag t;
    EXPECT_EQ(0, t.Open(&big));

    CMemoryFiler bad;
    bad.put(FilerTok::Char(8));
    EXPECT_EQ(0, t.Open(&bad));

    // The resets before reading: a record that ends after its version leaves the cell unplaced.
    CGeomSketchFieldTag placed = fullTag();
    CMemoryFiler cut;
    cut.put(FilerTok::Char(7));
    EXPECT_EQ(0, placed.Open(&cut));
    EXPECT_EQ(-1, placed.m_rcCell.left);
    // Top keeps the 1 from fullTag while left, right and bottom go to -1. Code that tests whether
    // a cell is placed cannot rely on top.
    EXPECT_EQ(1, placed.m_rcCell.top);
    EXPECT_EQ(-1, placed.m_rcCell.right);
    EXPECT_EQ(-1, placed.m_rcCell.bottom);
    EXPECT_EQ(0, placed.m_cAlign);
    EXPECT_EQ(0, placed.m_nMode);
    EXPECT_EQ(0, placed.m_nParam[0]);
}
