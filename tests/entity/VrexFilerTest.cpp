#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GeomEdge.h"
#include "GeomFace.h"
#include "GeomMatrix3d.h"
#include "GeomObjId.h"
#include "GeomSubId.h"
#include "GeomPoint2d.h"
#include "GeomPoint3d.h"
#include "GeomVector2d.h"
#include "GeomVector3d.h"
#include "VrexFiler.h"
#include "VrexFilingShell.h"
#include "afx.h"

namespace {

typedef HostDwgFiler::Type T;

std::vector<int> Codes(const HostDxfFiler& f)
{
    std::vector<int> codes;
    for (const HostDxfFiler::Item& item : f.items()) codes.push_back(item.code);
    return codes;
}

// A DXF filer that counts the items pushed back.
class CountingDxfFiler : public HostDxfFiler
{
public:
    void pushBackItem() override
    {
        ++m_nPushBacks;
        HostDxfFiler::pushBackItem();
    }
    int m_nPushBacks = 0;
};

std::vector<unsigned char> Bytes(int n)
{
    std::vector<unsigned char> bytes(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) bytes[size_t(i)] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

_GUID SampleGuid()
{
    _GUID g;
    g.Data1 = 0xF0000001u;
    g.Data2 = 0xFFFE;
    g.Data3 = 0x1234;
    const uint8_t d4[8] = {0, 1, 0x7F, 0x80, 0xFF, 9, 10, 11};
    std::memcpy(g.Data4, d4, 8);
    return g;
}

// Writes one value of every elementary and geometric type.
void WriteAll(CVrexFiler& f)
{
    CGeomMatrix3d m;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) m(i, j) = i * 4.0 + j + 0.5;
    AcDbObjectId id;
    id.setFromOldId(0x4D2);
    ASSERT_TRUE(f.set(char(-3)));
    ASSERT_TRUE(f.set(short(-30000)));
    ASSERT_TRUE(f.set(int(-2000000000)));
    ASSERT_TRUE(f.set(__int64(0x123456789ABCLL)));
    ASSERT_TRUE(f.set(0.1));
    ASSERT_TRUE(f.set(CString(L"Ab\u0416")));
    ASSERT_TRUE(f.set(CGeomPoint3d(1, 2, 3)));
    ASSERT_TRUE(f.set(CGeomVector3d(4, 5, 6)));
    ASSERT_TRUE(f.set(CGeomPoint2d(7, 8)));
    ASSERT_TRUE(f.set(CGeomVector2d(9, 10)));
    ASSERT_TRUE(f.set(m));
    ASSERT_TRUE(f.set(id));
    ASSERT_TRUE(f.set(AcGePoint3d(-1, -2, -3)));
}

void ReadAll(CVrexFiler& f)
{
    char c = 0;
    short s = 0;
    int n = 0;
    __int64 l = 0;
    double d = 0;
    CString str;
    CGeomPoint3d p;
    CGeomVector3d v;
    CGeomPoint2d p2;
    CGeomVector2d v2;
    CGeomMatrix3d m;
    AcDbObjectId id;
    AcGePoint3d hp;
    ASSERT_TRUE(f.get(&c));
    ASSERT_TRUE(f.get(&s));
    ASSERT_TRUE(f.get(&n));
    ASSERT_TRUE(f.get(&l));
    ASSERT_TRUE(f.get(&d));
    ASSERT_TRUE(f.get(&str));
    ASSERT_TRUE(f.get(&p));
    ASSERT_TRUE(f.get(&v));
    ASSERT_TRUE(f.get(&p2));
    ASSERT_TRUE(f.get(&v2));
    ASSERT_TRUE(f.get(&m));
    ASSERT_TRUE(f.get(&id));
    ASSERT_TRUE(f.get(&hp));
    EXPECT_EQ(-3, c);
    EXPECT_EQ(-30000, s);
    EXPECT_EQ(-2000000000, n);
    EXPECT_EQ(0x123456789ABCLL, l);
    EXPECT_EQ(0.1, d);
    EXPECT_STREQ(L"Ab\u0416", str.GetString());
    // Every component, so that a coordinate taken from the wrong place shows.
    EXPECT_EQ(1.0, p.x);
    EXPECT_EQ(2.0, p.y);
    EXPECT_EQ(3.0, p.z);
    EXPECT_EQ(4.0, v.x);
    EXPECT_EQ(5.0, v.y);
    EXPECT_EQ(6.0, v.z);
    EXPECT_EQ(7.0, p2.x);
    EXPECT_EQ(8.0, p2.y);
    EXPECT_EQ(9.0, v2.x);
    EXPECT_EQ(10.0, v2.y);
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) EXPECT_EQ(i * 4.0 + j + 0.5, m(i, j)) << i << "," << j;
    EXPECT_EQ(0x4D2, id.asOldId());
    EXPECT_EQ(-1.0, hp.x);
    EXPECT_EQ(-2.0, hp.y);
    EXPECT_EQ(-3.0, hp.z);
}

}  // namespace

TEST(VrexFiler, EveryValueTypeRoundTripsThroughBothFilers)
{
    HostDwgFiler dwg;
    CVrexFiler out(&dwg);
    WriteAll(out);
    const std::vector<T> expected = {T::kTInt8,   T::kTInt16,   T::kTInt32,    T::kTInt64,   T::kTDouble,
                                     T::kTString, T::kTPoint3d, T::kTVector3d, T::kTPoint2d, T::kTVector2d};
    std::vector<T> types = dwg.types();
    ASSERT_EQ(expected.size() + 16 + 2, types.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), types.begin()));
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(T::kTDouble, types[expected.size() + i]);
    EXPECT_EQ(T::kTSoftPointerId, types[expected.size() + 16]);
    dwg.rewind();
    CVrexFiler in(&dwg);
    ReadAll(in);

    HostDxfFiler dxf;
    CVrexFiler dxfOut(&dxf);
    WriteAll(dxfOut);
    std::vector<int> codes = {280, 70, 90, 90, 40, 1, 10, 20, 30, 210, 220, 230, 10, 20, 210, 220};
    codes.insert(codes.end(), 16, 40);
    codes.insert(codes.end(), {330, 10, 20, 30});
    EXPECT_EQ(codes, Codes(dxf));
    EXPECT_EQ("4D2", dxf.items()[32].value);
    dxf.rewind();
    CVrexFiler dxfIn(&dxf);
    ReadAll(dxfIn);
}

TEST(VrexFiler, ObjectIdsCarryTheirFlagAndValue)
{
    CGeomObjId plain(1234);
    plain.m_bHost = false;
    CGeomObjId host(77);

    HostDwgFiler dwg;
    CVrexFiler dwgFiler(&dwg);
    ASSERT_TRUE(dwgFiler.set(plain));
    ASSERT_TRUE(dwgFiler.set(host));
    EXPECT_EQ((std::vector<T>{T::kTInt8, T::kTInt64, T::kTInt8, T::kTSoftPointerId}), dwg.types());

    HostDxfFiler dxf;
    CVrexFiler dxfFiler(&dxf);
    ASSERT_TRUE(dxfFiler.set(plain));
    ASSERT_TRUE(dxfFiler.set(host));
    ASSERT_EQ((std::vector<int>{280, 90, 280, 330}), Codes(dxf));
    EXPECT_EQ("0", dxf.items()[0].value);
    EXPECT_EQ("1234", dxf.items()[1].value);
    EXPECT_EQ("1", dxf.items()[2].value);
    EXPECT_EQ("4D", dxf.items()[3].value);

    dwg.rewind();
    dxf.rewind();
    for (CVrexFiler* pFiler : {&dwgFiler, &dxfFiler}) {
        CGeomObjId a(5), b(6);
        ASSERT_TRUE(pFiler->get(&a));
        ASSERT_TRUE(pFiler->get(&b));
        EXPECT_FALSE(a.m_bHost);
        EXPECT_EQ(1234, a.get());
        EXPECT_TRUE(b.m_bHost);
        EXPECT_EQ(77, b.get());
    }
}

TEST(VrexFiler, OldFormIdKeepsTheFlag)
{
    AcDbObjectId id;
    id.setFromOldId(42);
    HostDwgFiler dwg;
    dwg.writeSoftPointerId(id);
    dwg.writeSoftPointerId(id);
    dwg.rewind();
    CVrexFiler f(&dwg);
    CGeomObjId byDefault;
    CGeomObjId plain;
    plain.m_bHost = false;
    ASSERT_TRUE(f.getAdesk(&byDefault));
    ASSERT_TRUE(f.getAdesk(&plain));
    EXPECT_TRUE(byDefault.m_bHost);
    EXPECT_FALSE(plain.m_bHost);
    EXPECT_EQ(42, byDefault.get());
    EXPECT_EQ(42, plain.get());
}

TEST(VrexFiler, GuidIsElevenItems)
{
    const _GUID g = SampleGuid();
    HostDxfFiler dxf;
    CVrexFiler dxfFiler(&dxf);
    ASSERT_TRUE(dxfFiler.set(g));
    EXPECT_EQ((std::vector<int>{90, 70, 70, 280, 280, 280, 280, 280, 280, 280, 280}), Codes(dxf));
    HostDwgFiler dwg;
    CVrexFiler dwgFiler(&dwg);
    ASSERT_TRUE(dwgFiler.set(g));
    EXPECT_EQ(11u, dwg.types().size());

    dxf.rewind();
    dwg.rewind();
    for (CVrexFiler* pFiler : {&dxfFiler, &dwgFiler}) {
        _GUID back;
        std::memset(&back, 0, sizeof(back));
        ASSERT_TRUE(pFiler->get(&back));
        EXPECT_EQ(0, std::memcmp(&g, &back, sizeof(g)));
    }
}

TEST(VrexFiler, ByteBlocksInChunks)
{
    const struct
    {
        int n;
        std::vector<int> codes;
    } cases[] = {
        {600, {90, 310, 310, 310}},
        {256, {90, 310}},
        {0, {90}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = Bytes(c.n);
        unsigned char* pBytes = c.n > 0 ? bytes.data() : nullptr;

        HostDxfFiler dxf;
        CVrexFiler dxfFiler(&dxf);
        ASSERT_TRUE(dxfFiler.set(pBytes, c.n));
        EXPECT_EQ(c.codes, Codes(dxf)) << c.n;
        EXPECT_EQ(std::to_string(c.n), dxf.items()[0].value);
        if (c.n == 600) {
            EXPECT_EQ(2u * 88, dxf.items()[3].value.size());
        }

        HostDwgFiler dwg;
        CVrexFiler dwgFiler(&dwg);
        ASSERT_TRUE(dwgFiler.set(pBytes, c.n));
        EXPECT_EQ((std::vector<T>{T::kTUInt32, T::kTBytes}), dwg.types());

        dxf.rewind();
        dwg.rewind();
        for (CVrexFiler* pFiler : {&dxfFiler, &dwgFiler}) {
            unsigned char sentinel = 0;
            unsigned char* pData = &sentinel;  // must be reset
            int n = -1;
            ASSERT_EQ(1, pFiler->get(pData, n)) << c.n;
            ASSERT_EQ(c.n, n);
            if (c.n == 0)
                EXPECT_EQ(nullptr, pData);
            else
                EXPECT_EQ(0, std::memcmp(bytes.data(), pData, size_t(n)));
            delete[] pData;
        }
    }
}

TEST(VrexFiler, DamagedByteBlocksFailWithoutAllocatingForTheCount)
{
    // Each record: the DXF text after the count item.
    const struct
    {
        const char* text;
        int nextCode;  // the item left for the next reader, 0 for none
    } cases[] = {
        {"90\n-5\n", 0},                     // negative count
        {"90\n600\n310\n0102\n", 0},         // fewer bytes than counted
        {"90\n2\n310\n010203\n", 0},         // a chunk past the count
        {"90\n3\n1\nabc\n", 1},              // a string in place of a chunk
        {"90\n2147483647\n310\n0102\n", 0},  // a count no data can fill
    };
    for (const auto& c : cases) {
        HostDxfFiler dxf;
        ASSERT_TRUE(dxf.setText(c.text)) << c.text;
        CVrexFiler f(&dxf);
        unsigned char* pData = nullptr;
        int n = -1;
        EXPECT_EQ(0, f.get(pData, n)) << c.text;
        EXPECT_EQ(nullptr, pData);
        EXPECT_EQ(0, n);
        delete[] pData;
        if (c.nextCode == 1) {
            CString s;
            EXPECT_TRUE(f.get(&s));
            EXPECT_STREQ(L"abc", s.GetString());
        }
    }

    // DWG: a count that no int can hold, and counts larger than the bytes that follow
    // (the largest would need 2 GB if the block were sized from the count first).
    const unsigned char three[] = {1, 2, 3};
    const struct
    {
        Adesk::UInt32 count;
        Adesk::UIntPtr written;
    } dwgCases[] = {{0x80000000u, 0}, {0x7FFFFFFFu, 3}, {70000, 3}, {4, 3}};
    for (const auto& c : dwgCases) {
        HostDwgFiler dwg;
        dwg.writeUInt32(c.count);
        dwg.writeBytes(c.written ? three : nullptr, c.written);
        dwg.rewind();
        CVrexFiler f(&dwg);
        unsigned char* pData = nullptr;
        int n = -1;
        EXPECT_EQ(0, f.get(pData, n)) << c.count;
        EXPECT_EQ(nullptr, pData);
        EXPECT_EQ(0, n);
    }
}

TEST(VrexFiler, LargeDwgByteBlockReadsBackWhole)
{
    // More than one piece of the reader: the bytes come back whole and in order.
    std::vector<unsigned char> block(150000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = (unsigned char)(i * 7 + i / 256);
    HostDwgFiler dwg;
    CVrexFiler out(&dwg);
    ASSERT_EQ(1, out.set(block.data(), int(block.size())));
    dwg.rewind();
    CVrexFiler in(&dwg);
    unsigned char* pData = nullptr;
    int n = 0;
    ASSERT_EQ(1, in.get(pData, n));
    ASSERT_EQ(int(block.size()), n);
    EXPECT_EQ(0, std::memcmp(block.data(), pData, block.size()));
    delete[] pData;
    EXPECT_TRUE(dwg.atEnd());
}

TEST(VrexFiler, PointerReadsRefuseNumericItems)
{
    HostDxfFiler dxf;
    ASSERT_TRUE(dxf.setText(" 70\n5\n"));
    CVrexFiler f(&dxf);
    CString s(L"kept");
    EXPECT_EQ(0, f.get(&s));
    EXPECT_STREQ(L"kept", s.GetString());
    short n = 0;
    EXPECT_TRUE(f.get(&n));  // the item was pushed back
    EXPECT_EQ(5, n);
}

TEST(VrexFiler, CharReadStoresOneByteAndPushesBackAtTheEnd)
{
    CountingDxfFiler dxf;
    ASSERT_TRUE(dxf.setText("280\n5\n  0\nENDOBJ\n"));
    CVrexFiler f(&dxf);
    int value = 0x7F7F7F7F;
    ASSERT_EQ(1, f.get(reinterpret_cast<char*>(&value)));
    EXPECT_EQ(0x7F7F7F05, value);
    EXPECT_EQ(0, dxf.m_nPushBacks);
    EXPECT_EQ(0, f.get(reinterpret_cast<char*>(&value)));
    EXPECT_EQ(0x7F7F7F05, value);
    EXPECT_EQ(1, dxf.m_nPushBacks);
}

TEST(VrexFiler, SubclassMarkersExistOnlyInDxf)
{
    HostDwgFiler dwg;
    CVrexFiler dwgFiler(&dwg);
    EXPECT_EQ(1, dwgFiler.setClass(L"CVrexEntity"));
    EXPECT_TRUE(dwg.data().empty());
    EXPECT_EQ(1, dwgFiler.getClass(L"AnythingElse"));

    HostDxfFiler dxf;
    CVrexFiler dxfFiler(&dxf);
    EXPECT_EQ(1, dxfFiler.setClass(L"CVrexEntity"));
    ASSERT_EQ(1u, dxf.items().size());
    EXPECT_EQ(100, dxf.items()[0].code);
    EXPECT_EQ("CVrexEntity", dxf.items()[0].value);
    dxf.rewind();
    EXPECT_EQ(0, dxfFiler.getClass(L"CVrexFitting"));
    EXPECT_EQ(1, dxfFiler.getClass(L"CVrexEntity"));
}

TEST(VrexFiler, RecordHeadIsTheMarkerThenTheVersion)
{
    HostDxfFiler dxf;
    CVrexFiler f(&dxf);
    ASSERT_EQ(1, f.setHead(L"CVrexWork", char(5)));
    ASSERT_EQ(2u, dxf.items().size());
    EXPECT_EQ("CVrexWork", dxf.items()[0].value);
    char cVersion = 0;
    dxf.rewind();
    EXPECT_EQ(0, f.getHead(L"CVrexElev", cVersion));  // another class's record
    EXPECT_EQ(1, f.getHead(L"CVrexWork", cVersion));
    EXPECT_EQ(5, cVersion);
    // A marker with no version after it is no head.
    HostDxfFiler bare;
    CVrexFiler g(&bare);
    ASSERT_EQ(1, g.setClass(L"CVrexWork"));
    bare.rewind();
    EXPECT_EQ(0, g.getHead(L"CVrexWork", cVersion));

    HostDwgFiler dwg;
    CVrexFiler h(&dwg);
    ASSERT_EQ(1, h.setHead(L"CVrexWork", char(3)));
    dwg.rewind();
    EXPECT_EQ(1, h.getHead(L"CVrexWork", cVersion));
    EXPECT_EQ(3, cVersion);
}

TEST(VrexFiler, FailuresAndStatus)
{
    // Without a filer every operation fails and the status is 8.
    CVrexFiler none(static_cast<AcDbDwgFiler*>(nullptr));
    char c = 0;
    CString s;
    EXPECT_EQ(0, none.set(char(1)));
    EXPECT_EQ(0, none.get(&c));
    EXPECT_EQ(0, none.set(s));
    EXPECT_EQ(0, none.setClass(L"CVrexEntity"));
    EXPECT_EQ(0, none.getClass(L"CVrexEntity"));
    EXPECT_EQ(Acad::eNullObjectPointer, none.Status());

    // A failed call answers 0 and leaves the filer's status as the filer set it.
    HostDwgFiler dwg;
    dwg.failAt(2, Acad::eFilerError, false);
    CVrexFiler f(&dwg);
    CGeomObjId plain(9);
    plain.m_bHost = false;
    EXPECT_EQ(0, f.set(plain));
    EXPECT_EQ(Acad::eOk, f.Status());

    // A lost block count fails the block.
    HostDwgFiler dwg2;
    dwg2.failAt(1, Acad::eFilerError, false);
    CVrexFiler f2(&dwg2);
    unsigned char bytes[3] = {1, 2, 3};
    EXPECT_EQ(0, f2.set(bytes, 3));
    EXPECT_EQ(0, f2.set(bytes, -1));

    // A matrix read that fails part way leaves the target as it was.
    HostDxfFiler dxf;
    CVrexFiler f3(&dxf);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(f3.set(double(i)));
    dxf.rewind();
    CGeomMatrix3d m;
    m(0, 1) = 42.0;
    EXPECT_EQ(0, f3.get(&m));
    EXPECT_EQ(42.0, m(0, 1));
    EXPECT_EQ(Acad::eEndOfObject, f3.Status());
}

namespace {

// One DXF item of each value class, and one under a code that no DXF file has.
enum ItemClass
{
    kText,
    kReal,
    kPoint,
    kShort,
    kByte,
    kLong,
    kLong64,
    kChunk,
    kId,
    kBadCode,
    kItemClasses
};
const char* const kItemText[kItemClasses] = {"  1\nabc\n",  " 40\n1.5\n",  " 10\n1\n 20\n2\n 30\n3\n",
                                             " 70\n5\n",    "280\n5\n",    " 90\n7\n",
                                             "160\n9\n",    "310\n0102\n", "330\n4D2\n",
                                             "28080\nabc\n"};

typedef std::function<int(CVrexFiler&, bool&)> ReadFn;

// A read into a target holding a sentinel: answers the read's result and whether the target
// still holds the sentinel.
template <class V>
ReadFn ReadInto(V sentinel)
{
    return [sentinel](CVrexFiler& f, bool& bKept) {
        V v = sentinel;
        const int nResult = f.get(&v);
        bKept = v == sentinel;
        return nResult;
    };
}

struct ReadKind
{
    const char* name;
    ReadFn read;
    std::vector<ItemClass> first;  // the classes the read's first item may have
    bool bOneItem;                 // the read is that one item
};

std::vector<ReadKind> ReadKinds()
{
    CGeomMatrix3d m;
    m(0, 1) = 42.0;
    AcDbObjectId id;
    id.setFromOldId(77);
    const ReadFn adesk = [](CVrexFiler& f, bool& bKept) {
        CGeomObjId v(77);
        const int nResult = f.getAdesk(&v);
        bKept = v.get() == 77;
        return nResult;
    };
    const ReadFn block = [](CVrexFiler& f, bool& bKept) {
        unsigned char* pData = nullptr;
        int n = -1;
        const int nResult = f.get(pData, n);
        bKept = pData == nullptr && n == 0;
        delete[] pData;
        return nResult;
    };
    const ReadFn objId = [](CVrexFiler& f, bool& bKept) {
        CGeomObjId v(77);
        v.m_bHost = false;
        const int nResult = f.get(&v);
        bKept = v.get() == 77 && !v.m_bHost;
        return nResult;
    };
    return {
        {"char", ReadInto(char(99)), {kByte}, true},
        {"short", ReadInto(short(999)), {kShort}, true},
        {"int", ReadInto(int(999)), {kLong}, true},
        {"__int64", ReadInto(__int64(999)), {kLong, kLong64}, true},
        {"double", ReadInto(99.0), {kReal}, true},
        {"CString", ReadInto(CString(L"kept")), {kText}, true},
        {"CGeomPoint3d", ReadInto(CGeomPoint3d(9, 9, 9)), {kPoint}, true},
        {"CGeomVector3d", ReadInto(CGeomVector3d(9, 9, 9)), {kPoint}, true},
        {"CGeomPoint2d", ReadInto(CGeomPoint2d(9, 9)), {kPoint}, true},
        {"CGeomVector2d", ReadInto(CGeomVector2d(9, 9)), {kPoint}, true},
        {"AcGePoint3d", ReadInto(AcGePoint3d(9, 9, 9)), {kPoint}, true},
        {"AcGeVector3d", ReadInto(AcGeVector3d(9, 9, 9)), {kPoint}, true},
        {"AcGePoint2d", ReadInto(AcGePoint2d(9, 9)), {kPoint}, true},
        {"AcGeVector2d", ReadInto(AcGeVector2d(9, 9)), {kPoint}, true},
        {"AcDbObjectId", ReadInto(id), {kId}, true},
        {"getAdesk", adesk, {kId}, true},
        {"CGeomMatrix3d", ReadInto(m), {kReal}, false},
        {"_GUID", ReadInto(SampleGuid()), {kLong}, false},
        {"CGeomObjId", objId, {kByte}, false},
        {"byte block", block, {kLong}, false},
    };
}

}  // namespace

TEST(VrexFiler, DxfReadsTakeOnlyItemsOfTheirValueClass)
{
    // Every read kind meets one item of every value class. An item of another class (a text
    // where a number or an id is expected, a number where a text is) fails the read, leaves the
    // target as it was and is pushed back for the next reader; so does a group code that no DXF
    // file has, whatever class the stand-in gives it.
    for (const ReadKind& kind : ReadKinds()) {
        for (int c = 0; c < kItemClasses; ++c) {
            CountingDxfFiler dxf;
            ASSERT_TRUE(dxf.setText(kItemText[c]));
            CVrexFiler f(&dxf);
            bool bKept = false;
            const int nResult = kind.read(f, bKept);
            const bool bTaken = std::find(kind.first.begin(), kind.first.end(), c) != kind.first.end();
            SCOPED_TRACE(std::string(kind.name) + " meeting " + kItemText[c]);
            if (bTaken && kind.bOneItem) {
                EXPECT_EQ(1, nResult);
                EXPECT_FALSE(bKept);
                EXPECT_EQ(dxf.items().size(), dxf.position());
            } else if (bTaken) {
                // The first item fits; the read then runs out of items.
                EXPECT_EQ(0, nResult);
                EXPECT_TRUE(bKept);
            } else {
                EXPECT_EQ(0, nResult);
                EXPECT_TRUE(bKept);
                EXPECT_EQ(0u, dxf.position());
                EXPECT_EQ(1, dxf.m_nPushBacks);
            }
        }
    }
}

// A value that is no number of its read's type fails the read with the host filer's status, which
// fails the record: a real that is not a finite decimal, an integer beyond the type read. The
// target keeps its value and the item stays for the next reader. Group 90 holds the system's
// 64-bit values too: read as one, a value beyond an int is whole.
TEST(VrexFiler, NonNumbersFailTheReadAndTheRecord)
{
    const struct
    {
        const char* text;
        ReadFn read;
    } cases[] = {
        {" 90\n99999999999\n", ReadInto(int(999))},
        {" 90\n-2147483649\n", ReadInto(int(999))},
        {" 90\n0x10\n", ReadInto(int(999))},
        {" 90\n0x10\n", ReadInto(__int64(999))},
        {" 70\n70000\n", ReadInto(short(999))},
        {" 70\n1.5\n", ReadInto(short(999))},
        {"280\n256\n", ReadInto(char(99))},
        {" 40\nnan\n", ReadInto(99.0)},
        {" 40\n1e999\n", ReadInto(99.0)},
        {" 40\n0x10\n", ReadInto(99.0)},
        {" 10\n1\n 20\ninf\n 30\n0\n", ReadInto(CGeomPoint3d(9, 9, 9))},
        {" 40\n1\n 40\n-inf\n", ReadInto(CGeomMatrix3d())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HostDxfFiler dxf;
        ASSERT_TRUE(dxf.setText(c.text));
        CVrexFiler f(&dxf);
        bool bKept = false;
        EXPECT_EQ(0, c.read(f, bKept));
        EXPECT_TRUE(bKept);
        EXPECT_EQ(Acad::eWrongDataType, f.Status());
        EXPECT_EQ(Acad::eWrongDataType, CVrexFilingShell::ReadStatus(1, f));
        EXPECT_GT(dxf.itemCount(), dxf.position());
    }
    HostDxfFiler dxf;
    ASSERT_TRUE(dxf.setText(" 90\n99999999999\n 90\n-2147483648\n"));
    CVrexFiler f(&dxf);
    __int64 nLong = 0;
    int n = 0;
    EXPECT_EQ(1, f.get(&nLong));
    EXPECT_EQ(99999999999LL, nLong);
    EXPECT_EQ(1, f.get(&n));
    EXPECT_EQ(INT_MIN, n);
    EXPECT_EQ(Acad::eOk, f.Status());
}

TEST(VrexFiler, GroupCodeOutsideTheFormatFailsCleanly)
{
    // The stand-in reads these as text items; no reader takes them, and the next reader finds
    // the item still there.
    for (int nCode : {28080, 1072, 32767, -1, -32768}) {
        HostDxfFiler dxf;
        ASSERT_TRUE(dxf.setText(std::to_string(nCode) + "\nabc\n  1\nnext\n"));
        CVrexFiler f(&dxf);
        CString s(L"kept");
        EXPECT_EQ(0, f.get(&s)) << nCode;
        EXPECT_STREQ(L"kept", s.GetString());
        EXPECT_EQ(0u, dxf.position());
        EXPECT_EQ(0, f.get(&s)) << nCode;
    }
}

TEST(VrexFiler, DamagedDxfIdDoesNotBecomeAnAddress)
{
    // A sub-object id whose value meets a text item: the id is not taken from the text's
    // storage, so nothing of memory can reach the drawing when the record is saved again.
    HostDxfFiler dxf;
    ASSERT_TRUE(dxf.setText("280\n1\n  1\nnot an id\n"));
    CVrexFiler f(&dxf);
    CGeomObjId id(5);
    EXPECT_EQ(0, f.get(&id));
    EXPECT_EQ(5, id.get());
    EXPECT_TRUE(id.m_bHost);
}

TEST(VrexFiler, SubObjectIdWithATextValueDoesNotOpen)
{
    // The record of tests/fuzz/crashes/dxf-CGeomSubId-text-where-a-number-is-read: the sub-object
    // id's value is a text item. It once opened with the text's address as the id and saved it
    // back ("90 / 1059654331..."); the record now fails and leaves the id as it was.
    HostDxfFiler dxf;
    ASSERT_TRUE(dxf.setText("280\n0\n280\n0\n 90\n1\n280\n0\n  1\nnot a number\n"));
    CVrexFiler f(&dxf);
    CGeomSubId id;
    id.m_idSub = CGeomObjId(__int64(7));
    EXPECT_EQ(0, id.Open(&f));
    EXPECT_EQ(7, id.m_idSub.get());
}

// A run of shorts, chars or points reads as the values read one by one: it stops at the first value that
// is not there or not of its type, the values before it stored and the rest untouched, and in DXF
// the item that stopped it is left for the next reader.
TEST(VrexFiler, RunsOfValuesStopAtTheFirstFailure)
{
    auto write = [](CVrexFiler& f) {
        for (short n : {7, -8, 9}) ASSERT_TRUE(f.set(n));
        ASSERT_TRUE(f.set(char(-2)));
        ASSERT_TRUE(f.set(char(3)));
        ASSERT_TRUE(f.set(short(4)));
        ASSERT_TRUE(f.set(CGeomPoint3d(1, 2, 3)));
        ASSERT_TRUE(f.set(CGeomPoint3d(-4, 5.5, 1e300)));
        ASSERT_TRUE(f.set(short(6)));
    };
    auto read = [](CVrexFiler& f) {
        short aShorts[5] = {0, 0, 0, 55, 66};
        EXPECT_EQ(3, f.getShorts(aShorts, 5));
        EXPECT_EQ(7, aShorts[0]);
        EXPECT_EQ(-8, aShorts[1]);
        EXPECT_EQ(9, aShorts[2]);
        EXPECT_EQ(55, aShorts[3]);
        EXPECT_EQ(66, aShorts[4]);
        char aChars[3] = {0, 0, 44};
        EXPECT_EQ(2, f.getChars(aChars, 3));
        EXPECT_EQ(-2, aChars[0]);
        EXPECT_EQ(3, aChars[1]);
        EXPECT_EQ(44, aChars[2]);
        EXPECT_EQ(0, f.getShorts(aShorts, 0));
        EXPECT_EQ(1, f.getShorts(aShorts, 1));
        EXPECT_EQ(4, aShorts[0]);
        CGeomPoint3d aPoints[3] = {CGeomPoint3d(), CGeomPoint3d(), CGeomPoint3d(9, 9, 9)};
        EXPECT_EQ(2, f.getPoints(aPoints, 3));
        EXPECT_TRUE(aPoints[0].x == 1 && aPoints[0].y == 2 && aPoints[0].z == 3);
        EXPECT_TRUE(aPoints[1].x == -4 && aPoints[1].y == 5.5 && aPoints[1].z == 1e300);
        EXPECT_TRUE(aPoints[2].x == 9 && aPoints[2].y == 9 && aPoints[2].z == 9);
        EXPECT_EQ(1, f.getShorts(aShorts, 1));
        EXPECT_EQ(6, aShorts[0]);
        EXPECT_EQ(0, f.getPoints(aPoints, 1));  // nothing left
        EXPECT_EQ(0, f.getShorts(aShorts, 1));
    };
    HostDwgFiler dwg;
    {
        CVrexFiler f(&dwg);
        write(f);
    }
    dwg.rewind();
    {
        CVrexFiler f(&dwg);
        read(f);
    }
    HostDxfFiler dxf;
    {
        CVrexFiler f(&dxf);
        write(f);
    }
    dxf.rewind();
    {
        CVrexFiler f(&dxf);
        read(f);
    }
    CVrexFiler none(static_cast<AcDbDwgFiler*>(nullptr));
    short n = 0;
    char c = 0;
    EXPECT_EQ(0, none.getShorts(&n, 1));
    EXPECT_EQ(0, none.getChars(&c, 1));
    CGeomPoint3d pt;
    EXPECT_EQ(0, none.getPoints(&pt, 1));
}

namespace {

bool SameFace(const CGeomFace& a, const CGeomFace& b)
{
    auto sameLoop = [](const AcMemArray<short>& x, const AcMemArray<short>& y) {
        return x.length() == y.length() &&
               std::equal(x.asArrayPtr(), x.asArrayPtr() + x.length(), y.asArrayPtr());
    };
    if (a.m_cOpaque != b.m_cOpaque || a.m_vNormal.x != b.m_vNormal.x || a.m_vNormal.y != b.m_vNormal.y ||
        a.m_vNormal.z != b.m_vNormal.z || !sameLoop(a.m_aLoop, b.m_aLoop) ||
        a.m_aHoles.length() != b.m_aHoles.length())
        return false;
    for (int i = 0; i < a.m_aHoles.length(); ++i) {
        if (!sameLoop(*a.m_aHoles[i], *b.m_aHoles[i])) return false;
    }
    return true;
}

bool SameEdge(const CGeomEdge& a, const CGeomEdge& b)
{
    return a.m_nPoint1 == b.m_nPoint1 && a.m_nPoint2 == b.m_nPoint2 && a.m_nFace1 == b.m_nFace1 &&
           a.m_nFace2 == b.m_nFace2 && a.m_cKind1 == b.m_cKind1 && a.m_cKind2 == b.m_cKind2;
}

}  // namespace

namespace {

// The host filer's content, and a filer given it to read.
std::vector<unsigned char> ContentOf(const HostDwgFiler& f)
{
    return f.data();
}
std::string ContentOf(const HostDxfFiler& f)
{
    return f.text();
}
void Load(HostDwgFiler& f, const std::vector<unsigned char>& bytes)
{
    f.setData(bytes);
}
void Load(HostDxfFiler& f, const std::string& text)
{
    ASSERT_TRUE(f.setText(text));
}

// A filer reads a mesh's runs of faces and edges without the interface's call per value: the runs
// must read exactly as each item's Open does through the interface, value by value. Faces of every
// record version (int indices, holes, an empty loop) and edges, read whole and broken at every
// host read, and ended by a face and an edge of an unknown version: the same items, values, host
// reads and filer status either way.
template <class HostFiler>
void CheckRunsOfFacesAndEdgesReadAsEachItemsOpen()
{
    HostFiler written;
    {
        CVrexFiler f(&written);
        auto face = [&](char cVersion, char cOpaque, std::vector<std::vector<int>> loops) {
            ASSERT_TRUE(f.set(cVersion));
            ASSERT_TRUE(f.set(CGeomVector3d(0.5, -1, 2e10)));
            if (cVersion > 0) {
                ASSERT_TRUE(f.set(cOpaque));
            }
            for (size_t k = 0; k < loops.size(); ++k) {
                if (k == 1) {
                    ASSERT_TRUE(f.set(short(loops.size() - 1)));
                }
                ASSERT_TRUE(f.set(short(loops[k].size())));
                for (int n : loops[k]) ASSERT_TRUE(cVersion < 2 ? f.set(n) : f.set(short(n)));
            }
            if (loops.size() == 1) {
                ASSERT_TRUE(f.set(short(0)));
            }
        };
        face(2, 0, {{0, 1, 2, 3}});
        face(0, 0, {{4, 70000, -1}});
        face(1, 1, {{5, 6, 7}, {8, 9}, {}});
        face(2, 1, {{}});
        face(2, 0, {{10, 11, 12}, {13, 14, 15, 16}});
        ASSERT_TRUE(f.set(char(3)));  // a face of an unknown version: its reader stops there
        for (short k = 0; k < 3; ++k) {
            ASSERT_TRUE(f.set(char(0)));
            ASSERT_TRUE(f.set(char(kEdgeSharp)));
            ASSERT_TRUE(f.set(char(kEdgeSmooth + k)));
            for (short n : {k, short(k + 1), short(-k), short(7 * k)}) ASSERT_TRUE(f.set(n));
        }
        ASSERT_TRUE(f.set(char(1)));  // an edge of an unknown version
    }
    const auto content = ContentOf(written);
    const int kFaces = 6, kEdges = 4;

    struct Read
    {
        CGeomFace aFaces[kFaces];
        CGeomEdge aEdges[kEdges];
        int nFaces = -1, nEdges = -1, nCalls = 0;
        Acad::ErrorStatus es = Acad::eOk;
    };
    // Faces then edges, as a mesh reads them; bRuns takes the filer's own runs, else each item's
    // Open through the interface.
    auto read = [&](int nFailAt, bool bRuns, Read& r) {
        HostFiler host;
        Load(host, content);
        host.failAt(nFailAt);
        CVrexFiler f(&host);
        r.nFaces = bRuns ? f.getFaces(r.aFaces, kFaces) : f.IGeomFiler::getFaces(r.aFaces, kFaces);
        if (r.nFaces == kFaces - 1)
            r.nEdges = bRuns ? f.getEdges(r.aEdges, kEdges) : f.IGeomFiler::getEdges(r.aEdges, kEdges);
        r.nCalls = host.callCount();
        r.es = host.filerStatus();
    };
    int nWhole = 0;
    for (int nFailAt = 1;; ++nFailAt) {
        SCOPED_TRACE(testing::Message() << "failing read " << nFailAt);
        Read runs, items;
        read(nFailAt, true, runs);
        read(nFailAt, false, items);
        EXPECT_EQ(items.nFaces, runs.nFaces);
        EXPECT_EQ(items.nEdges, runs.nEdges);
        EXPECT_EQ(items.nCalls, runs.nCalls);
        EXPECT_EQ(items.es, runs.es);
        for (int i = 0; i < kFaces; ++i)
            EXPECT_TRUE(SameFace(items.aFaces[i], runs.aFaces[i])) << "face " << i;
        for (int i = 0; i < kEdges; ++i)
            EXPECT_TRUE(SameEdge(items.aEdges[i], runs.aEdges[i])) << "edge " << i;
        if (nFailAt > runs.nCalls) {
            // Past every read: the whole record, up to the face and edge of unknown versions.
            EXPECT_EQ(kFaces - 1, runs.nFaces);
            EXPECT_EQ(kEdges - 1, runs.nEdges);
            EXPECT_EQ(3, runs.aFaces[1].m_aLoop.length());
            EXPECT_EQ(0, runs.aFaces[1].m_aLoop[1]);  // 70000 does not fit a short index
            EXPECT_EQ(2, runs.aFaces[2].m_aHoles.length());
            EXPECT_EQ(1, runs.aFaces[0].m_cOpaque + runs.aFaces[1].m_cOpaque);
            EXPECT_EQ(7 * 2, runs.aEdges[2].m_nPoint2);
            ++nWhole;
            break;
        }
    }
    EXPECT_EQ(1, nWhole);
}

}  // namespace

TEST(VrexFiler, RunsOfFacesAndEdgesReadAsEachItemsOpen)
{
    {
        SCOPED_TRACE("DWG");
        CheckRunsOfFacesAndEdgesReadAsEachItemsOpen<HostDwgFiler>();
    }
    {
        SCOPED_TRACE("DXF");
        CheckRunsOfFacesAndEdgesReadAsEachItemsOpen<HostDxfFiler>();
    }
}
