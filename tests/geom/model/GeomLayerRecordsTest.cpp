// Display records: the bare record, the typed record, the family set and the
// connector mark pair, with the old record bodies they read.

#include <gtest/gtest.h>

#include <vector>

#include "GeomLayerSet.h"
#include "GeomUpDnInfo.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Builds a typed record whose colour doubles as its identity in the tests: the line weight is the
// colour modulo 50, so colour 55 gets weight 5. The line type Dashed and scale 2.0 differ from the
// record defaults, which lets a kept record be told from a newly made one. The type is narrowed to
// char, so -3 can stand as a type too.
CGeomLayerParam Param(int nType, int nColor, int bVisible = 1)
{
    return CGeomLayerParam(static_cast<char>(nType), bVisible, nColor,
                           static_cast<VrexDb::LineWeight>(nColor % 50), L"Dashed", 2.0);
}

// Returns the types in stored order, duplicates included, so one comparison checks which records a
// set holds, their order and that none occurs twice.
std::vector<int> Kinds(const CGeomLayerSet& set)
{
    std::vector<int> a;
    for (int i = 0; i < set.m_aRecord.length(); ++i) a.push_back(set.m_aRecord[i].m_nType);
    return a;
}

// Compares the fields of the bare record. The object type belongs to the typed record and is not
// looked at here, so callers check m_nType themselves where it matters.
void ExpectInfo(const CGeomLayerInfo& info, int bVisible, int nColor, int nLineWeight,
                const wchar_t* pszLineType, double fScale)
{
    EXPECT_EQ(info.m_bVisible, bVisible);
    EXPECT_EQ(info.m_nColor, nColor);
    EXPECT_EQ(info.m_nLineWeight, nLineWeight);
    EXPECT_STREQ(info.m_strLineType, pszLineType);
    EXPECT_EQ(info.m_fLineTypeScale, fScale);
}

}  // namespace

TEST(GeomLayerInfo, DefaultsAndNarrowSet)
{
    CGeomLayerParam param;
    ExpectInfo(param, 1, 256, -1, L"", 1.0);
    EXPECT_EQ(param.m_nType, 0);

    // The type is set before both changes below, and the final check for 12 shows that neither
    // set() nor the assignment of a bare record touches it.
    param.m_nType = 12;
    param.set(0, 7, static_cast<VrexDb::LineWeight>(35), "Hidden2", 0.5);
    ExpectInfo(param, 0, 7, 35, L"Hidden2", 0.5);

    // Assigning a bare record keeps the object type.
    param = CGeomLayerInfo();
    ExpectInfo(param, 1, 256, -1, L"", 1.0);
    EXPECT_EQ(param.m_nType, 12);
}

TEST(GeomLayerInfo, RecordLayoutAndRoundTrip)
{
    CGeomLayerParam source(25, 0, 42, static_cast<VrexDb::LineWeight>(211), L"Center", 3.5);
    CMemoryFiler f;
    ASSERT_TRUE(source.Save(&f));
    // The first two zeros are versions, the typed record's own and then that of the bare record
    // inside it. The third is the visibility. The object type comes last, after the whole bare
    // record.
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Char(0), FilerTok::Char(0), FilerTok::Int(42),
                           FilerTok::Int(211), FilerTok::String(L"Center"), FilerTok::Double(3.5),
                           FilerTok::Char(25)}));
    f.rewind();
    CGeomLayerParam copy;
    ASSERT_TRUE(copy.Open(&f));
    // Reading to the end matters as much as the values: a record that left a token behind would
    // shift whatever is stored after it.
    EXPECT_TRUE(f.atEnd());
    ExpectInfo(copy, 0, 42, 211, L"Center", 3.5);
    EXPECT_EQ(copy.m_nType, 25);

    // Every failing call fails the write and the read.
    expectEveryFilerCallFailure(source);
}

TEST(GeomLayerInfo, UnknownVersionsFail)
{
    for (int nVersion : {1, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(nVersion));
        CGeomLayerInfo info;
        EXPECT_FALSE(info.Open(&f));
        CMemoryFiler g;
        // The typed record's own version is a valid 0 here, so the bad number lands on the version
        // of the bare record inside it.
        g.put(FilerTok::Char(0)).put(FilerTok::Char(nVersion));
        CGeomLayerParam param;
        EXPECT_FALSE(param.Open(&g));
    }
}

// The old bodies: each lists what it carries; fields it lacks stay as they were.
TEST(GeomLayerInfo, OldBodies)
{
    struct Case
    {
        int nFormat;
        std::vector<FilerTok> tokens;
        // These three are the values expected after the read. Where a body does not carry the
        // field, the case repeats the starting value set in the loop: 40, Keep or 9.0.
        int nLineWeight;
        const wchar_t* pszLineType;
        double fScale;
    };
    // Formats 0 to 4 start with the kind as a short. Format 1 adds the line weight and a 64-bit
    // value that ends up in no checked field, format 2 the scale, format 3 the line type, and
    // format 4 drops the 64-bit value. Format 5 is the bare record as Save writes it now, with its
    // version byte first and the kind last as a single byte.
    const std::vector<Case> cases = {
        {0, {FilerTok::Short(19), FilerTok::Char(0), FilerTok::Int(5)}, 40, L"Keep", 9.0},
        {1,
         {FilerTok::Short(19), FilerTok::Char(0), FilerTok::Int(5), FilerTok::Int(13), FilerTok::Int64(77)},
         13,
         L"Keep",
         9.0},
        {2,
         {FilerTok::Short(19), FilerTok::Char(0), FilerTok::Int(5), FilerTok::Int(13), FilerTok::Int64(77),
          FilerTok::Double(2.5)},
         13,
         L"Keep",
         2.5},
        {3,
         {FilerTok::Short(19), FilerTok::Char(0), FilerTok::Int(5), FilerTok::Int(13),
          FilerTok::String(L"Dot"), FilerTok::Int64(77), FilerTok::Double(2.5)},
         13,
         L"Dot",
         2.5},
        {4,
         {FilerTok::Short(19), FilerTok::Char(0), FilerTok::Int(5), FilerTok::Int(13),
          FilerTok::String(L"Dot"), FilerTok::Double(2.5)},
         13,
         L"Dot",
         2.5},
        {5,
         {FilerTok::Char(0), FilerTok::Char(0), FilerTok::Int(5), FilerTok::Int(13), FilerTok::String(L"Dot"),
          FilerTok::Double(2.5), FilerTok::Char(19)},
         13,
         L"Dot",
         2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        CMemoryFiler f;
        for (const FilerTok& t : c.tokens) f.put(t);
        CGeomLayerInfo info(1, 256, static_cast<VrexDb::LineWeight>(40), L"Keep", 9.0);
        char nKind = 0;
        ASSERT_TRUE(info.OpenOldBody(&f, c.nFormat, &nKind));
        EXPECT_TRUE(f.atEnd());
        // The kind goes out through the pointer because a bare record has no field for it.
        EXPECT_EQ(nKind, 19);
        ExpectInfo(info, 0, 5, c.nLineWeight, c.pszLineType, c.fScale);
    }
    CMemoryFiler f;
    f.put(FilerTok::Short(19));
    CGeomLayerInfo info;
    char nKind = 0;
    // Formats 0 to 5 are known, so 6 and -1 are the nearest numbers on either side that must be
    // refused.
    EXPECT_FALSE(info.OpenOldBody(&f, 6, &nKind));
    EXPECT_FALSE(info.OpenOldBody(&f, -1, &nKind));
}

TEST(GeomLayerSet, RecordsByType)
{
    CGeomLayerSet set;
    // A type without a record gives a null pointer yet counts as visible, so an empty set hides
    // nothing.
    EXPECT_EQ(set.GetRecord(kObjectDamper), nullptr);
    EXPECT_EQ(set.IsVisible(kObjectDamper), 1);

    // The pointer leads into the set's own array. A later add can move that array, so the pointer
    // is checked at once and not used after the next add.
    CGeomLayerParam* pDamper = set.AddRecord(Param(25, 10, 0));
    ASSERT_NE(pDamper, nullptr);
    set.AddRecord(Param(19, 11));
    EXPECT_EQ(set.IsVisible(kObjectDamper), 0);

    // Adding a type that exists replaces the record in place.
    CGeomLayerParam* pAgain = set.AddRecord(Param(25, 12));
    EXPECT_EQ(pAgain, &set.m_aRecord[0]);
    EXPECT_EQ(set.m_aRecord.length(), 2);
    EXPECT_EQ(set.m_aRecord[0].m_nColor, 12);

    // By type: the existing record, or a new default one.
    EXPECT_EQ(set.AddRecord(kObjectRod)->m_nColor, 11);
    CGeomLayerParam* pNew = set.AddRecord(kObjectCollar);
    ExpectInfo(*pNew, 1, 256, -1, L"", 1.0);
    EXPECT_EQ(pNew->m_nType, 26);
    EXPECT_EQ(set.m_aRecord.length(), 3);

    // InitRecord looks up the record by the probe's type and copies the stored values over it.
    // Colour 99 is replaced by the stored 11 with result 1. For type 31, which has no record, the
    // result is 0 and the probe keeps its values.
    CGeomLayerParam probe = Param(19, 0);
    probe.m_nColor = 99;
    EXPECT_EQ(set.InitRecord(probe), 1);
    EXPECT_EQ(probe.m_nColor, 11);
    CGeomLayerParam missing = Param(31, 99);
    EXPECT_EQ(set.InitRecord(missing), 0);
    EXPECT_EQ(missing.m_nColor, 99);

    // Object types compare as signed bytes.
    set.AddRecord(Param(-3, 55));
    ASSERT_NE(set.GetRecord(static_cast<_OBJECTTYPE>(-3)), nullptr);
    // As a signed byte 253 is 253 - 256 = -3, so both numbers must find the same record.
    EXPECT_EQ(set.GetRecord(static_cast<_OBJECTTYPE>(253)), set.GetRecord(static_cast<_OBJECTTYPE>(-3)));
}

// The static forms take the set as a pointer that may be null and then answer as an empty set
// would: no record, nothing filled in, visible. Adding gives null, since there is nowhere to store
// the record.
TEST(GeomLayerSet, MissingSetAnswers)
{
    CGeomLayerSet* pNone = nullptr;
    const CGeomLayerSet* pConstNone = nullptr;
    CGeomLayerParam record = Param(25, 7);
    EXPECT_EQ(CGeomLayerSet::GetRecord(pNone, kObjectDamper), nullptr);
    EXPECT_EQ(CGeomLayerSet::GetRecord(pConstNone, kObjectDamper), nullptr);
    EXPECT_EQ(CGeomLayerSet::AddRecord(pNone, record), nullptr);
    EXPECT_EQ(CGeomLayerSet::AddRecord(pNone, kObjectDamper), nullptr);
    EXPECT_EQ(CGeomLayerSet::InitRecord(pConstNone, record), 0);
    EXPECT_EQ(record.m_nColor, 7);
    EXPECT_EQ(CGeomLayerSet::IsVisible(pConstNone, kObjectDamper), 1);

    CGeomLayerSet set;
    EXPECT_EQ(CGeomLayerSet::AddRecord(&set, Param(25, 0, 0))->m_nType, 25);
    EXPECT_EQ(CGeomLayerSet::IsVisible(&set, kObjectDamper), 0);
    EXPECT_NE(CGeomLayerSet::GetRecord(&set, kObjectDamper), nullptr);
}

// Adding a set merges it record by record: type 19 exists and is replaced in place, type 30 is new
// and goes to the end, and the target's set type stays 3. Assignment differs in that it takes over
// the set type and drops type 25.
TEST(GeomLayerSet, AddSetAndAssign)
{
    CGeomLayerSet a;
    a.m_nType = 3;
    a.AddRecord(Param(25, 1));
    a.AddRecord(Param(19, 2));
    CGeomLayerSet b;
    b.m_nType = 36;
    b.AddRecord(Param(19, 20));
    b.AddRecord(Param(30, 21));

    a.AddRecord(b);
    EXPECT_EQ(a.m_nType, 3);
    EXPECT_EQ(Kinds(a), (std::vector<int>{25, 19, 30}));
    EXPECT_EQ(a.GetRecord(kObjectRod)->m_nColor, 20);

    // All types of the argument already exist in the target, so adding a set to itself must leave
    // its length alone while it is being read.
    a.AddRecord(a);
    EXPECT_EQ(Kinds(a), (std::vector<int>{25, 19, 30}));

    CGeomLayerSet& self = a;
    // An assignment that emptied the target before copying would lose all records here, because
    // source and target are the same object.
    a = self;
    EXPECT_EQ(Kinds(a), (std::vector<int>{25, 19, 30}));
    a = b;
    EXPECT_EQ(a.m_nType, 36);
    EXPECT_EQ(Kinds(a), (std::vector<int>{19, 30}));
}

TEST(GeomLayerSet, CheckLayerRecords)
{
    const std::vector<int> required = {9, 10, 11, 19, 26, 25, 29, 30, 31, 20, 39, 46, 50, 49};

    // All 14 kinds in another order: untouched.
    CGeomLayerSet shuffled;
    shuffled.m_nType = 3;
    const std::vector<int> order = {49, 9, 46, 10, 50, 11, 39, 19, 20, 26, 31, 25, 30, 29};
    for (int nKind : order) shuffled.AddRecord(Param(nKind, nKind));
    // The result 0 means nothing was changed. Order does not count as long as all wanted kinds are
    // there.
    EXPECT_EQ(shuffled.CheckLayerRecords(), 0);
    EXPECT_EQ(Kinds(shuffled), order);

    // Kind 46 missing, one stranger: rebuilt in the required order.
    CGeomLayerSet lacking;
    lacking.m_nType = 3;
    for (int nKind : order)
        if (nKind != 46) lacking.AddRecord(Param(nKind, nKind));
    // Thirteen wanted records and one stranger make 14 again, so comparing the number of records
    // would not notice the gap; the kinds themselves have to be checked.
    lacking.AddRecord(Param(12, 12));
    EXPECT_EQ(lacking.CheckLayerRecords(), 1);
    EXPECT_EQ(Kinds(lacking), required);
    const CGeomLayerParam* pAcc = lacking.GetRecord(static_cast<_OBJECTTYPE>(46));
    ASSERT_NE(pAcc, nullptr);
    // A record created by the check gets line type ByLayer, whereas a default record has an empty
    // one. Records that were present keep their values, as the two checks on the rod show.
    ExpectInfo(*pAcc, 1, 256, -1, L"ByLayer", 1.0);
    EXPECT_EQ(lacking.GetRecord(kObjectRod)->m_nColor, 19);
    EXPECT_STREQ(lacking.GetRecord(kObjectRod)->m_strLineType, L"Dashed");

    // The pipe set needs kind 11 only.
    CGeomLayerSet pipes;
    pipes.m_nType = 36;
    pipes.AddRecord(Param(5, 5));
    pipes.AddRecord(Param(11, 3));
    EXPECT_EQ(pipes.CheckLayerRecords(), 1);
    EXPECT_EQ(Kinds(pipes), std::vector<int>{11});
    EXPECT_EQ(pipes.m_aRecord[0].m_nColor, 3);
    EXPECT_EQ(pipes.CheckLayerRecords(), 0);

    // No set type: no kinds are wanted.
    CGeomLayerSet untyped;
    untyped.AddRecord(Param(9, 1));
    untyped.AddRecord(Param(10, 2));
    // Dropping records counts as a change as well, hence 1 the first time and 0 once the set is
    // empty.
    EXPECT_EQ(untyped.CheckLayerRecords(), 1);
    EXPECT_EQ(untyped.m_aRecord.length(), 0);
    EXPECT_EQ(untyped.CheckLayerRecords(), 0);
}

TEST(GeomLayerSet, LineWeightTableAndNames)
{
    ASSERT_EQ(CGeomLayerSet::g_nLineWeight, 27);
    EXPECT_EQ(CGeomLayerSet::g_aLineWeight[0], -1);
    EXPECT_EQ(CGeomLayerSet::g_aLineWeight[3], 0);
    EXPECT_EQ(CGeomLayerSet::g_aLineWeight[26], 211);

    // The unit setting is static and shared by all tests in the process, so it is saved here and
    // put back after the loop.
    const int nSaved = CGeomLayerSet::g_nLWUnits;
    struct Case
    {
        int nUnits;
        int nLineWeight;
        const wchar_t* pszText;
    };
    // Weights are hundredths of a millimetre: 25 is 0.25 mm, or 25 / 2540 = 0.0098 inch, shown as
    // 0.010. Unit 1 gives millimetres, 0 and 2 give inches. The negative weights are names in
    // either unit.
    const Case cases[] = {
        {1, 25, L"0.25 mm"}, {0, 25, L"0.010\""}, {2, 211, L"0.083\""},  {1, 0, L"0.00 mm"},
        {1, -1, L"ByLayer"}, {0, -2, L"ByBlock"}, {1, -3, L"ByDefault"},
    };
    for (const Case& c : cases) {
        CGeomLayerSet::g_nLWUnits = c.nUnits;
        EXPECT_STREQ(CGeomLayerSet::getLineWeightDisplayName(static_cast<VrexDb::LineWeight>(c.nLineWeight)),
                     c.pszText)
            << c.nUnits << " " << c.nLineWeight;
    }
    CGeomLayerSet::g_nLWUnits = nSaved;
}

TEST(GeomLayerSet, Filing)
{
    CGeomLayerSet set;
    set.m_nType = 36;
    set.AddRecord(Param(11, 4));
    set.AddRecord(Param(9, 5, 0));
    CMemoryFiler f;
    ASSERT_TRUE(set.Save(&f));
    f.rewind();
    // Token 0 is the version and token 1 the set type, so the record count is token 2, filed as a
    // short.
    EXPECT_EQ(f.token(2).type, CMemoryFiler::kShort);
    EXPECT_EQ(f.token(2).n, 2);

    CGeomLayerSet copy;
    // This earlier record must be gone after Open, which replaces the contents and does not append
    // to them.
    copy.AddRecord(Param(30, 1));
    ASSERT_TRUE(copy.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(copy.m_nType, 36);
    EXPECT_EQ(Kinds(copy), (std::vector<int>{11, 9}));
    EXPECT_EQ(copy.m_aRecord[1].m_bVisible, 0);

    // A count of 0 (or below) reads an empty set.
    for (int nCount : {0, -4}) {
        CMemoryFiler g;
        g.put(FilerTok::Char(0)).put(FilerTok::Char(3)).put(FilerTok::Short(nCount));
        ASSERT_TRUE(copy.Open(&g));
        EXPECT_EQ(copy.m_nType, 3);
        EXPECT_EQ(copy.m_aRecord.length(), 0);
    }

    // A count far beyond the records present stops at the first missing one.
    CMemoryFiler h;
    h.put(FilerTok::Char(0)).put(FilerTok::Char(3)).put(FilerTok::Short(30000));
    Param(11, 4).Save(&h);
    EXPECT_FALSE(copy.Open(&h));
    // The record read before the failure stays in the set, so a caller that gets false must not
    // take the set to be empty or unchanged.
    EXPECT_EQ(Kinds(copy), std::vector<int>{11});

    // An unknown version fails with the set type reset.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(copy.Open(&bad));
    EXPECT_EQ(copy.m_nType, 0);
}

TEST(GeomUpDnInfo, DefaultsAndRoundTrip)
{
    CGeomUpDnInfo mark;
    EXPECT_STREQ(mark.m_strName, L"");
    EXPECT_EQ(mark.m_layerUp.m_nType, 3);
    EXPECT_EQ(mark.m_layerDn.m_nType, 0);

    mark.m_strName = L"Supply";
    // The two records differ in type, colour and visibility, so a swap of up and down on the way
    // through the file would show.
    mark.m_layerUp = Param(7, 30);
    mark.m_layerDn = Param(8, 31, 0);
    CMemoryFiler f;
    ASSERT_TRUE(mark.Save(&f));
    EXPECT_EQ(f.token(0).n, 1);
    f.rewind();
    CGeomUpDnInfo copy;
    ASSERT_TRUE(copy.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_STREQ(copy.m_strName, L"Supply");
    EXPECT_EQ(copy.m_layerUp.m_nType, 7);
    EXPECT_EQ(copy.m_layerDn.m_nColor, 31);
    EXPECT_EQ(copy.m_layerDn.m_bVisible, 0);

    CGeomUpDnInfo assigned;
    assigned = copy;
    EXPECT_STREQ(assigned.m_strName, L"Supply");
    EXPECT_EQ(assigned.m_layerUp.m_nColor, 30);
}

TEST(GeomUpDnInfo, OldVersion)
{
    // Up record in old format 0, down record as a current body.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::String(L"Return"));
    // In version 0 a marker precedes each record. Marker 0 means an old body, with its format
    // number next; marker 1 means a bare record in the current layout. In both cases the object
    // type follows the body as a separate byte.
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0));
    f.put(FilerTok::Short(44)).put(FilerTok::Char(0)).put(FilerTok::Int(6));
    // This trailing byte decides the type: the old body's own kind, 44, gives way to 12.
    f.put(FilerTok::Char(12));
    f.put(FilerTok::Char(1));
    CGeomLayerInfo(1, 9, static_cast<VrexDb::LineWeight>(50), L"Phantom", 4.0).Save(&f);
    f.put(FilerTok::Char(2));

    CGeomUpDnInfo mark;
    mark.m_layerUp = CGeomLayerParam(3, 1, 256, static_cast<VrexDb::LineWeight>(70), L"Border", 8.0);
    ASSERT_TRUE(mark.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_STREQ(mark.m_strName, L"Return");
    // The old body carries kind, visibility and colour only; the scale starts at 1.0.
    ExpectInfo(mark.m_layerUp, 0, 6, 70, L"Border", 1.0);
    EXPECT_EQ(mark.m_layerUp.m_nType, 12);
    ExpectInfo(mark.m_layerDn, 1, 9, 50, L"Phantom", 4.0);
    EXPECT_EQ(mark.m_layerDn.m_nType, 2);

    // Unknown markers and versions fail.
    CMemoryFiler badMarker;
    badMarker.put(FilerTok::Char(0)).put(FilerTok::String(L"X")).put(FilerTok::Char(2));
    EXPECT_FALSE(mark.Open(&badMarker));
    CMemoryFiler badVersion;
    // Version 1 is what Save writes, so 2 is the first version that Open must refuse.
    badVersion.put(FilerTok::Char(2)).put(FilerTok::String(L"X"));
    EXPECT_FALSE(mark.Open(&badVersion));
}
