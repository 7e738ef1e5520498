// The tag's internal block: round trips of every kind, records of versions 0 to 3, damaged kinds
// and counts, and failures at every filer call.

#include <gtest/gtest.h>

#include <climits>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomEntTag.h"
#include "GeomPoint2d.h"
#include "GeomShell.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "TagTestUtil.h"

namespace {

typedef CMemoryFiler::Token Tok;

// The tag with a content of that kind (0: none).
CGeomEntTag tagOfKind(int nType)
{
    // Every kind starts from the full tag, so cells, leader, frame and font are filled in
    // whichever content is set. Kind 1 is the content fullTag() brings and falls to the default
    // branch; kind 0 is reached through clear().
    CGeomEntTag tag = fullTag();
    switch (nType) {
        case 0:
            tag.clear();
            break;
        case 2: {
            CGeomAccTagSize size;
            // A recognisable value, read back at the end of the round trip test to show that the
            // content's own fields are stored.
            size.m_nShape = 4;
            tag.SetTagInfo(size);
            break;
        }
        case 3:
            tag.SetTagInfo(CGeomAccTagElev());
            break;
        case 4:
            tag.SetTagInfo(CGeomAccTagProp());
            break;
        case 5:
            tag.SetTagInfo(CGeomAccTagArrow());
            break;
        case 6:
            tag.SetTagInfo(CGeomAccTagArea());
            break;
        default:
            break;
    }
    return tag;
}

// An old record: version, kind 0, and the fields that version has, with one cell, a layout size
// of (7, 3), columns 100 and 50, one row of 25, and (from version 2) a leader of one vertex,
// the frame, the reference, the font and the frame shape name "Circle".
void writeOldRecord(CMemoryFiler& f, int nVersion)
{
    f.put(Tok::Char(nVersion)).put(Tok::Char(0));
    // The option byte sits between the kind and the cell count from version 3 on. Writing it for
    // an older version would shift all that follows.
    if (nVersion >= 3) f.put(Tok::Char(9));
    f.put(Tok::Short(1));
    tagCell(0, 0, 0, 0, L"old").Save(&f);
    // Version 0 stores the layout size as one point, later versions as two separate doubles. The
    // values are the same, but the tokens are not interchangeable.
    if (nVersion == 0)
        f.put(Tok::Point2d(7, 3));
    else
        f.put(Tok::Double(7)).put(Tok::Double(3));
    f.put(Tok::Short(2)).put(Tok::Short(100)).put(Tok::Short(50));
    f.put(Tok::Short(1)).put(Tok::Short(25));
    // Versions 0 and 1 end after the rows.
    if (nVersion < 2) return;
    CGeomAccTagLead leader;
    leader.m_aVertex.append(CGeomPoint3d(9, 9, 9));
    leader.Save(&f);
    CGeomAccTagFrame().Save(&f);
    CGeomTagId id;
    id.m_strSecond = L"ref";
    id.Save(&f);
    CGeomFont font;
    font.m_strFace = L"Courier";
    font.Save(&f);
    f.put(Tok::String(L"Circle"));
}

}  // namespace

// The target starts with another content and an extra cell, so a reader that appended to the lists
// or kept the old content would show up in the comparison. Being at the end shows that no written
// token was left unread.
TEST(GeomEntTagRecord, EveryKindRoundTrips)
{
    for (int nType = 0; nType <= 6; ++nType) {
        const CGeomEntTag tag = tagOfKind(nType);
        ASSERT_EQ(nType, tag.GetTagType());
        CMemoryFiler f;
        ASSERT_EQ(1, tag.SaveInternal(&f)) << nType;
        f.rewind();
        CGeomEntTag back = fullTag();  // a content of its own, replaced by what is read
        back.m_aFields.append(tagCell(0, 0, 0, 0, L"gone"));
        ASSERT_EQ(1, back.OpenInternal(&f)) << nType;
        EXPECT_TRUE(f.atEnd()) << nType;
        expectSameTag(tag, back);
    }
    // The content's own fields came along.
    const CGeomEntTag tag = tagOfKind(2);
    CMemoryFiler f;
    tag.SaveInternal(&f);
    f.rewind();
    CGeomEntTag back;
    back.OpenInternal(&f);
    ASSERT_NE(nullptr, dynamic_cast<const CGeomAccTagSize*>(back.GetTagInfo()));
    EXPECT_EQ(4, static_cast<const CGeomAccTagSize*>(back.GetTagInfo())->m_nShape);
}

// The tag is filled before reading to tell fields that an old record resets from fields it leaves
// alone.
TEST(GeomEntTagRecord, OldVersions)
{
    for (int nVersion = 0; nVersion <= 3; ++nVersion) {
        CMemoryFiler f;
        writeOldRecord(f, nVersion);
        CGeomEntTag tag;
        tag.SetTagInfo(CGeomAccTagArrow());
        tag.m_nOption = 5;
        tag.m_sizeReal = {4, 4};
        tag.m_strFrameType = L"Keep";
        tag.m_pLeader->m_aVertex.append(CGeomPoint3d(1, 1, 1)).append(CGeomPoint3d(2, 2, 2));
        ASSERT_EQ(1, tag.OpenInternal(&f)) << nVersion;
        EXPECT_TRUE(f.atEnd()) << nVersion;
        EXPECT_EQ(0, tag.GetTagType());
        // The record has kind 0, so the arrow set above must be gone, not just relabelled.
        EXPECT_EQ(nullptr, tag.GetTagInfo());
        // Versions 0 to 2 hold no option, and it becomes 0 instead of keeping the 5. The real size
        // is treated the other way and stays.
        EXPECT_EQ(nVersion >= 3 ? 9 : 0, tag.m_nOption) << nVersion;
        ASSERT_EQ(1, tag.m_aFields.length());
        EXPECT_EQ(CString(L"old"), tag.m_aFields[0].m_text.m_strText);
        EXPECT_EQ(7.0, tag.m_sizeLayout.cx) << nVersion;
        EXPECT_EQ(3.0, tag.m_sizeLayout.cy) << nVersion;
        EXPECT_EQ(4.0, tag.m_sizeReal.cx) << nVersion;  // no real size before version 4
        ASSERT_EQ(2, tag.m_aColumns.length());
        EXPECT_EQ(50, tag.m_aColumns[1]);
        ASSERT_EQ(1, tag.m_aRows.length());
        // Without a stored leader or frame shape the tag keeps its own, two vertices and Keep.
        // From version 2 the stored leader replaces both vertices with its single one.
        if (nVersion < 2) {
            EXPECT_EQ(CString(L"Keep"), tag.m_strFrameType);
            EXPECT_EQ(2, tag.m_pLeader->m_aVertex.length());
        } else {
            EXPECT_EQ(CString(L"Circle"), tag.m_strFrameType);
            EXPECT_EQ(1, tag.m_pLeader->m_aVertex.length());
            EXPECT_EQ(CString(L"ref"), tag.m_pTagId->m_strSecond);
            EXPECT_EQ(CString(L"Courier"), tag.m_font.m_strFace);
        }
    }
}

TEST(GeomEntTagRecord, UnknownKindReadsAsNoneAndReadingGoesOn)
{
    CGeomEntTag tag = tagOfKind(0);
    CMemoryFiler written;
    ASSERT_EQ(1, tag.SaveInternal(&written));
    // Token 1 has to be the kind byte, since the loop below swaps exactly that one. The record was
    // written without content, so the cells and sizes after it stay in step whatever kind is
    // claimed.
    ASSERT_TRUE(written.token(1).sameAs(Tok::Char(0)));
    // All three lie outside 0 to 6, with 7 just past the end.
    for (int nKind : {9, -3, 7}) {
        CMemoryFiler f;
        for (int i = 0; i < written.tokenCount(); ++i) f.put(i == 1 ? Tok::Char(nKind) : written.token(i));
        CGeomEntTag back = fullTag();
        ASSERT_EQ(1, back.OpenInternal(&f)) << nKind;
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(0, back.GetTagType());
        EXPECT_EQ(nullptr, back.GetTagInfo());
        expectSameTag(tag, back);
    }
}

// The body is a complete version 1 record, so only the version byte can make the reading fail. 5
// is just past the newest version, and -1 is below the oldest.
TEST(GeomEntTagRecord, UnknownVersionsFail)
{
    for (int nVersion : {5, 127, -1}) {
        CMemoryFiler f;
        writeOldRecord(f, 1);
        CMemoryFiler g;
        g.put(Tok::Char(nVersion));
        for (int i = 1; i < f.tokenCount(); ++i) g.put(f.token(i));
        CGeomEntTag tag;
        EXPECT_EQ(0, tag.OpenInternal(&g)) << nVersion;
    }
}

// Each list gets a negative count and no entries. Reading must take them as zero and go on with
// the next field, and the end of the record is reached only if no entry was asked for.
TEST(GeomEntTagRecord, NegativeCountsReadAsEmptyLists)
{
    CMemoryFiler f;
    f.put(Tok::Char(1)).put(Tok::Char(0)).put(Tok::Short(-4));
    f.put(Tok::Double(1)).put(Tok::Double(2));
    f.put(Tok::Short(-1)).put(Tok::Short(SHRT_MIN));
    CGeomEntTag tag = fullTag();
    ASSERT_EQ(1, tag.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(0, tag.m_aFields.length());
    EXPECT_EQ(0, tag.m_aColumns.length());
    EXPECT_EQ(0, tag.m_aRows.length());
}

TEST(GeomEntTagRecord, SaveWritesKindsItCanReadBack)
{
    // A kind outside 0 to 6 is written as 0, without its content.
    CTagProbe odd;
    odd.force(9, new CGeomAccTagArrow());
    CMemoryFiler f;
    ASSERT_EQ(1, odd.SaveInternal(&f));
    f.rewind();
    CGeomEntTag back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    // Had the arrow's fields been written after the kind 0, they would be left over here.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(0, back.GetTagType());

    // A kind without its content cannot be written.
    CTagProbe missing;
    missing.force(3, nullptr);
    CMemoryFiler g;
    EXPECT_EQ(0, missing.SaveInternal(&g));

    // Nor can more columns than a short counts; no count is written for them.
    CGeomEntTag wide;
    // SHRT_MAX + 1 is 32768, which wraps to -32768, or SHRT_MIN, when cut down to a short. That is
    // the token the loop below looks for: a reader would take such a count for an empty list,
    // losing the columns without an error.
    wide.m_aColumns.setLogicalLength(SHRT_MAX + 1);
    CMemoryFiler h;
    EXPECT_EQ(0, wide.SaveInternal(&h));
    for (int i = 0; i < h.tokenCount(); ++i) EXPECT_FALSE(h.token(i).sameAs(Tok::Short(SHRT_MIN)));
}

// Writing and reading are tried separately, and the intact record has to be written successfully
// before its reading can be broken at each call. The lambda also runs for reads cut short, so the
// check on kind and content covers half-read tags.
TEST(GeomEntTagRecord, EveryFilerCallCanFail)
{
    const CGeomEntTag tag = tagOfKind(1);
    expectEveryWriteFailure([&](CMemoryFiler& w) { return tag.SaveInternal(&w); });
    CMemoryFiler written;
    ASSERT_EQ(1, tag.SaveInternal(&written));
    expectEveryReadFailure(written, [](CMemoryFiler& r) {
        CGeomEntTag back;
        const int nOk = back.OpenInternal(&r);
        // Whatever was read, the kind and the content still agree.
        EXPECT_EQ(back.GetTagType() != 0, back.GetTagInfo() != nullptr);
        return nOk;
    });
}

TEST(GeomEntTagRecord, StandAloneRecordCarriesBothBlocks)
{
    CGeomEntTag tag = tagOfKind(5);
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(3, 4, 5);
    tag.m_dwKind = 0x22;
    CMemoryFiler f;
    ASSERT_EQ(1, tag.Save(&f));
    f.rewind();
    CGeomEntTag back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectSameTag(tag, back);
    // The kind flags and the origin are compared on their own here, apart from expectSameTag().
    // The origin goes in through m_pShell and is read back through pointHold().
    EXPECT_EQ(0x22u, back.m_dwKind);
    EXPECT_EQ(CGeomPoint3d(3, 4, 5), back.pointHold());
}
