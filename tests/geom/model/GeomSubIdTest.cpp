/*
 * Checks how three geometry id types behave in memory and in the records they write: an owner with
 * a sub-object, the same with kind, index and two texts, and an owner with a second id and
 * dimension values. An in-memory filer holds each record as a list of typed tokens, so a test can
 * compare what Save wrote or put together an older layout by hand and pass it to Open. Each test
 * builds its own ids and filers, so the order of the tests does not matter. The expected token
 * lists fix the stored format: changing the order or type of a field breaks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeomDimId.h"
#include "GeomSubId.h"
#include "GeomTagId.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// The flag is set after construction because the constructor used here takes the number alone. It
// also decides the token that Save writes for the id: a HostRef when true, an Int64 when false.
CGeomObjId makeId(bool bHost, __int64 nValue)
{
    CGeomObjId id(nValue);
    id.m_bHost = bHost;
    return id;
}

// The owner is a host id and the sub-object is not, so one saved tag covers both token forms.
// Every field differs from its cleared or default value, so a field that Open skips shows up.
CGeomTagId makeTag()
{
    CGeomTagId tag(makeId(true, 11));
    tag.m_idSub = makeId(false, 22);
    tag.m_cKind = 5;
    tag.m_nIndex = 7;
    tag.m_strFirst = L"first";
    tag.m_strSecond = L"second";
    return tag;
}

// The values must stay in step with makeTag and putTagTail. The sub-object's flag is a parameter
// because it depends on the record version: a version 0 record stores the sub-object as a HostRef
// and yields true, the later ones used here yield false.
void expectTagFields(const CGeomTagId& tag, bool bSubHost)
{
    EXPECT_EQ(11, tag.get());
    EXPECT_EQ(22, tag.m_idSub.get());
    EXPECT_EQ(bSubHost, tag.m_idSub.m_bHost);
    EXPECT_EQ(5, tag.m_cKind);
    EXPECT_EQ(7, tag.m_nIndex);
    EXPECT_STREQ(L"first", tag.m_strFirst);
    EXPECT_STREQ(L"second", tag.m_strSecond);
}

// kind, index and both texts, as every version of the tag record ends.
void putTagTail(CMemoryFiler& f)
{
    // The caller must already have put the version and the ids, since tokens are read back in the
    // order they were put.
    f.put(FilerTok::Char(5))
        .put(FilerTok::Int(7))
        .put(FilerTok::String(L"first"))
        .put(FilerTok::String(L"second"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CGeomSubId

TEST(GeomSubId, AssignmentAndClearing)
{
    CGeomSubId sub(makeId(false, 4));
    EXPECT_FALSE(sub.m_bHost);
    EXPECT_EQ(4, sub.get());
    EXPECT_TRUE(sub.m_idSub.m_bHost);
    EXPECT_TRUE(sub.m_idSub.isNull());

    // A false flag differs from the default seen above, so the last check can tell a kept flag
    // from a reset one.
    sub.m_idSub = makeId(false, 9);
    sub = makeId(true, 5);  // the owner only
    EXPECT_TRUE(sub.m_bHost);
    EXPECT_EQ(5, sub.get());
    EXPECT_EQ(9, sub.m_idSub.get());
    EXPECT_TRUE(sub == 5);

    CGeomSubId other;
    other = sub;
    EXPECT_EQ(9, other.m_idSub.get());

    sub.clearAll();
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(sub.m_idSub.isNull());
    EXPECT_FALSE(sub.m_idSub.m_bHost);  // flags stay
}

TEST(GeomSubId, RecordAndVersions)
{
    CGeomSubId sub(makeId(true, 3));
    sub.m_idSub = makeId(false, 8);
    CMemoryFiler f;
    ASSERT_TRUE(sub.Save(&f));
    // The leading 0 is the record version. Each id follows as a flag and a value: 1 with HostRef
    // 3, then 0 with Int64 8.
    EXPECT_TRUE(f.matches(
        {FilerTok::Char(0), FilerTok::Char(1), FilerTok::HostRef(3), FilerTok::Char(0), FilerTok::Int64(8)}));
    f.rewind();
    CGeomSubId back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_EQ(3, back.get());
    EXPECT_EQ(8, back.m_idSub.get());
    EXPECT_FALSE(back.m_idSub.m_bHost);

    // Both ids are well formed here, so the version byte 1 is what makes Open refuse the record.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).putObjId(makeId(true, 3)).putObjId(makeId(true, 4));
    EXPECT_FALSE(back.Open(&v1));
}

// ---------------------------------------------------------------------------------------------
// CGeomTagId

TEST(GeomTagId, RoundTripStartsWithBothVersions)
{
    const CGeomTagId tag = makeTag();
    CMemoryFiler f;
    ASSERT_TRUE(tag.Save(&f));
    ASSERT_GE(f.tokenCount(), 2);
    // The leading 3 is the tag's own version and the 0 after it belongs to the nested sub-id
    // record. Owner and sub-object follow, then the tail.
    EXPECT_TRUE(f.matches({FilerTok::Char(3), FilerTok::Char(0), FilerTok::Char(1), FilerTok::HostRef(11),
                           FilerTok::Char(0), FilerTok::Int64(22), FilerTok::Char(5), FilerTok::Int(7),
                           FilerTok::String(L"first"), FilerTok::String(L"second")}));
    f.rewind();
    CGeomTagId back;
    ASSERT_TRUE(back.Open(&f));
    // Reaching the end shows that Open consumed exactly what Save wrote, with no token left for a
    // following record to trip over.
    EXPECT_TRUE(f.atEnd());
    expectTagFields(back, false);

    // The lambdas hand back the result of Save and Open, so the helpers can see whether a failure
    // in the filer is reported to the caller.
    expectEveryWriteFailure([&](CMemoryFiler& w) { return tag.Save(&w); });
    expectEveryReadFailure(f, [&](CMemoryFiler& r) { return back.Open(&r); });
}

TEST(GeomTagId, OlderVersions)
{
    {
        CMemoryFiler f;
        // Version 0 has no flag tokens; both ids are plain HostRefs, hence the expected true for
        // the sub-object.
        f.put(FilerTok::Char(0)).put(FilerTok::HostRef(11)).put(FilerTok::HostRef(22));
        putTagTail(f);
        CGeomTagId tag;
        ASSERT_TRUE(tag.Open(&f));
        EXPECT_TRUE(f.atEnd());
        expectTagFields(tag, true);
    }
    {
        // The sub-object was a plain number then.
        CMemoryFiler f;
        f.put(FilerTok::Char(1)).put(FilerTok::HostRef(11)).put(FilerTok::Int64(22));
        putTagTail(f);
        CGeomTagId tag;
        ASSERT_TRUE(tag.Open(&f));
        EXPECT_TRUE(f.atEnd());
        expectTagFields(tag, false);
    }
    {
        CMemoryFiler f;
        // Same layout as version 3, but without the nested version byte between the tag version
        // and the owner.
        f.put(FilerTok::Char(2)).putObjId(makeId(true, 11)).putObjId(makeId(false, 22));
        putTagTail(f);
        CGeomTagId tag;
        ASSERT_TRUE(tag.Open(&f));
        EXPECT_TRUE(f.atEnd());
        expectTagFields(tag, false);
    }
    // The values just outside both ends of the accepted range 0 to 3. The negative one matters
    // because a check of the upper limit alone would let it through.
    for (int nVersion : {4, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(nVersion));
        CGeomTagId tag;
        EXPECT_FALSE(tag.Open(&f)) << nVersion;
    }
    {
        // Version 3 holds a sub-id record that must be of version 0.
        CMemoryFiler f;
        f.put(FilerTok::Char(3)).put(FilerTok::Char(1)).putObjId(makeId(true, 11)).putObjId(makeId(true, 22));
        putTagTail(f);
        CGeomTagId tag;
        EXPECT_FALSE(tag.Open(&f));
    }
}

TEST(GeomTagId, ClearingAndAssignment)
{
    CGeomTagId tag = makeTag();
    tag.clearAll();
    EXPECT_TRUE(tag.isNull());
    EXPECT_TRUE(tag.m_idSub.isNull());
    EXPECT_EQ(-1, tag.m_nIndex);
    EXPECT_TRUE(tag.m_strFirst.IsEmpty());
    EXPECT_TRUE(tag.m_strSecond.IsEmpty());
    // The kind survives clearAll, while the index goes back to -1 rather than 0.
    EXPECT_EQ(5, tag.m_cKind);

    CGeomTagId other = makeTag();
    CGeomSubId sub(makeId(true, 1));
    sub.m_idSub = makeId(true, 2);
    other = sub;  // owner and sub-object only
    EXPECT_EQ(1, other.get());
    EXPECT_EQ(2, other.m_idSub.get());
    EXPECT_EQ(7, other.m_nIndex);
    other = makeId(true, 3);  // owner only
    EXPECT_EQ(3, other.get());
    EXPECT_EQ(2, other.m_idSub.get());

    // Construction from a sub-id starts from defaults, index -1 and kind 0, whereas the assignment
    // above left the target's index at 7.
    const CGeomTagId fromSub(sub);
    EXPECT_EQ(2, fromSub.m_idSub.get());
    EXPECT_EQ(-1, fromSub.m_nIndex);
    EXPECT_EQ(0, fromSub.m_cKind);

    CGeomTagId copy(makeTag());
    expectTagFields(copy, false);
}

// ---------------------------------------------------------------------------------------------
// CGeomDimId

TEST(GeomDimId, DefaultsAndClear)
{
    CGeomDimId dim(__int64(6));
    EXPECT_TRUE(dim.m_bHost);
    EXPECT_EQ(6, dim.get());
    EXPECT_EQ(0, dim.m_nAnchorKind);
    EXPECT_EQ(0, dim.m_cFirst);
    EXPECT_EQ(-1, dim.m_cSecond);
    EXPECT_EQ(-1, dim.m_cThird);
    EXPECT_EQ(1, dim.m_nFirst);
    EXPECT_EQ(1, dim.m_nSecond);

    // Every field moves off its default first, so the checks after clear can separate reset fields
    // from kept ones. Only m_cFirst and the host flags of both ids keep what is set here.
    dim.m_nAnchorKind = 3;
    dim.m_idSecond = makeId(false, 8);
    dim.m_cFirst = 4;
    dim.m_cSecond = 5;
    dim.m_cThird = 6;
    dim.m_nFirst = 7;
    dim.m_nSecond = 9;
    dim.m_bHost = false;
    dim.clear();
    EXPECT_EQ(0, dim.m_nAnchorKind);
    EXPECT_TRUE(dim.isNull());
    EXPECT_FALSE(dim.m_bHost);
    EXPECT_TRUE(dim.m_idSecond.isNull());
    EXPECT_FALSE(dim.m_idSecond.m_bHost);
    EXPECT_EQ(4, dim.m_cFirst);
    EXPECT_EQ(-1, dim.m_cSecond);
    EXPECT_EQ(-1, dim.m_cThird);
    EXPECT_EQ(1, dim.m_nFirst);
    EXPECT_EQ(1, dim.m_nSecond);

    // A bare number replaces the value and leaves the flag alone; an object id brings its own flag
    // along.
    dim = __int64(12);
    EXPECT_FALSE(dim.m_bHost);
    dim = makeId(true, 13);
    EXPECT_TRUE(dim.m_bHost);
    EXPECT_EQ(13, dim.get());
}

TEST(GeomDimId, RecordOrderAndRoundTrip)
{
    CGeomDimId dim(makeId(true, 6));
    dim.m_nAnchorKind = 2;
    dim.m_idSecond = makeId(false, 8);
    dim.m_cFirst = 10;
    dim.m_cSecond = 20;
    dim.m_cThird = 30;
    dim.m_nFirst = 40;
    dim.m_nSecond = 50;
    CMemoryFiler f;
    ASSERT_TRUE(dim.Save(&f));
    // The record does not follow the numbering of the members: second (20) and third (30) come
    // before first (10). The two int members take one Char token each, so a value must fit in a
    // byte to survive the round trip.
    EXPECT_TRUE(f.matches({FilerTok::Char(3), FilerTok::Char(2), FilerTok::Char(1), FilerTok::HostRef(6),
                           FilerTok::Char(0), FilerTok::Int64(8), FilerTok::Char(20), FilerTok::Char(30),
                           FilerTok::Char(10), FilerTok::Char(40), FilerTok::Char(50)}));
    f.rewind();
    CGeomDimId back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(2, back.m_nAnchorKind);
    EXPECT_EQ(6, back.get());
    EXPECT_EQ(8, back.m_idSecond.get());
    EXPECT_FALSE(back.m_idSecond.m_bHost);
    EXPECT_EQ(10, back.m_cFirst);
    EXPECT_EQ(20, back.m_cSecond);
    EXPECT_EQ(30, back.m_cThird);
    EXPECT_EQ(40, back.m_nFirst);
    EXPECT_EQ(50, back.m_nSecond);

    // The target still holds the round-trip values, which shows that a refused Open is not free of
    // side effects: m_nFirst drops from 40 to 0 while m_cSecond stays 20.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(4));
    EXPECT_FALSE(back.Open(&bad));
    // The version byte is read before it is judged: anchor kind and int values already start over.
    EXPECT_EQ(0, back.m_nAnchorKind);
    EXPECT_EQ(0, back.m_nFirst);
    EXPECT_EQ(0, back.m_nSecond);
    EXPECT_EQ(20, back.m_cSecond);
}

TEST(GeomDimId, OlderVersions)
{
    // One stored record and the fields expected after Open. In version 0 the anchor kind decides
    // what follows the owner: nothing for 1 and 5, only the third value for 4, and third, first
    // and both ints for 2. Version 2 adds the second id and the second value.
    struct Case
    {
        const char* what;
        std::vector<FilerTok> record;
        int nAnchorKind;
        __int64 nSecondId;
        // The ints are read as unsigned bytes: the version 1 case stores -56 and expects 256 - 56
        // = 200.
        int cFirst, cSecond, cThird, nFirst, nSecond;
    };
    // Fields a record lacks keep the defaults, but the anchor kind and the int values start at 0.
    const Case cases[] = {
        {"v0 kind 1", {FilerTok::Char(0), FilerTok::Char(1), FilerTok::HostRef(6)}, 1, 0, 0, -1, -1, 0, 0},
        {"v0 kind 2",
         {FilerTok::Char(0), FilerTok::Char(2), FilerTok::HostRef(6), FilerTok::Char(30), FilerTok::Char(10),
          FilerTok::Char(40), FilerTok::Char(50)},
         2,
         0,
         10,
         -1,
         30,
         40,
         50},
        {"v0 kind 4",
         {FilerTok::Char(0), FilerTok::Char(4), FilerTok::HostRef(6), FilerTok::Char(30)},
         4,
         0,
         0,
         -1,
         30,
         0,
         0},
        {"v0 kind 5", {FilerTok::Char(0), FilerTok::Char(5), FilerTok::HostRef(6)}, 5, 0, 0, -1, -1, 0, 0},
        {"v1",
         {FilerTok::Char(1), FilerTok::Char(7), FilerTok::HostRef(6), FilerTok::Char(30), FilerTok::Char(10),
          FilerTok::Char(40), FilerTok::Char(-56)},
         7,
         0,
         10,
         -1,
         30,
         40,
         200},
        {"v2",
         {FilerTok::Char(2), FilerTok::Char(3), FilerTok::HostRef(6), FilerTok::HostRef(8),
          FilerTok::Char(20), FilerTok::Char(30), FilerTok::Char(10), FilerTok::Char(40), FilerTok::Char(50)},
         3,
         8,
         10,
         20,
         30,
         40,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryFiler f;
        for (const FilerTok& t : c.record) f.put(t);
        // A fresh object for each record, since fields the record lacks keep what the object held
        // before, here -1 for an absent second value.
        CGeomDimId dim;
        ASSERT_TRUE(dim.Open(&f));
        // Catches a wrong choice of layout by kind or version, which would leave tokens unread.
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(6, dim.get());
        EXPECT_TRUE(dim.m_bHost);
        EXPECT_EQ(c.nAnchorKind, dim.m_nAnchorKind);
        EXPECT_EQ(c.nSecondId, dim.m_idSecond.get());
        EXPECT_EQ(c.cFirst, dim.m_cFirst);
        EXPECT_EQ(c.cSecond, dim.m_cSecond);
        EXPECT_EQ(c.cThird, dim.m_cThird);
        EXPECT_EQ(c.nFirst, dim.m_nFirst);
        EXPECT_EQ(c.nSecond, dim.m_nSecond);
    }
}
