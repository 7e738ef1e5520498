#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "GeomArray.h"
#include "GeomFace.h"
#include "GeomPoint3d.h"

namespace {

// The size of a point or vector: 24 bytes.
struct P3
{
    double x, y, z;
};
static_assert(sizeof(P3) == 24, "a point is 24 bytes");

// Counts live objects, so that an AcObjArray can be checked for constructing every slot
// and destroying each exactly once.
struct Counted
{
    static int live;
    int v;
    Counted() : v(-1) { ++live; }
    Counted(int n) : v(n) { ++live; }
    Counted(const Counted& o) : v(o.v) { ++live; }
    Counted& operator=(const Counted& o)
    {
        v = o.v;
        return *this;
    }
    ~Counted() { --live; }
};
int Counted::live = 0;

// An item whose default construction throws once a countdown runs out (0 = never), and whose
// assignment throws on demand; it keeps a live count so a failed growth shows any leak or
// double destruction.
struct Fragile
{
    static int live;
    static int constructionsLeft;
    static bool throwOnAssign;
    int v;
    Fragile() : v(-1)
    {
        if (constructionsLeft > 0 && --constructionsLeft == 0) throw std::bad_alloc();
        ++live;
    }
    Fragile(int n) : v(n) { ++live; }
    Fragile(const Fragile& o) : v(o.v) { ++live; }
    Fragile& operator=(const Fragile& o)
    {
        if (throwOnAssign) throw std::runtime_error("assignment");
        v = o.v;
        return *this;
    }
    ~Fragile() { --live; }
};
int Fragile::live = 0;
int Fragile::constructionsLeft = 0;
bool Fragile::throwOnAssign = false;

// Trivially copyable, but its default construction throws on the same countdown.
struct FragileValue
{
    int v;
    FragileValue() : v(-1)
    {
        if (Fragile::constructionsLeft > 0 && --Fragile::constructionsLeft == 0) throw std::bad_alloc();
    }
    FragileValue(int n) : v(n) {}
};
static_assert(std::is_trivially_copyable<FragileValue>::value, "bitwise-copyable item");

template <class A>
std::vector<int> items(const A& a)
{
    std::vector<int> out;
    for (int i = 0; i < a.length(); ++i) out.push_back(static_cast<int>(a[i]));
    return out;
}

AcMemArray<int> makeInts(std::initializer_list<int> v)
{
    AcMemArray<int> a;
    for (int x : v) a.append(x);
    return a;
}

}  // namespace

TEST(AcArray, LayoutIsPointerThenThreeLengths)
{
    EXPECT_EQ(sizeof(void*) + 3 * sizeof(int) + 4, sizeof(AcMemArray<int>));
    EXPECT_EQ(sizeof(AcMemArray<int>), sizeof(AcObjArray<Counted>));
    AcMemArray<P3> a;
    EXPECT_EQ(nullptr, a.asArrayPtr());
    EXPECT_EQ(0, a.physicalLength());
    EXPECT_EQ(0, a.logicalLength());
    EXPECT_EQ(1, a.growLength());
}

TEST(AcArray, AppendingOneByOneDoublesTheBlock)
{
    AcMemArray<CGeomPoint3d> a;
    const int expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        a.append(CGeomPoint3d(i, 0, 0));
        EXPECT_EQ(expected[i], a.physicalLength()) << "after append " << i + 1;
    }
    EXPECT_EQ(5, a.length());
    EXPECT_EQ(4.0, a[4].x);
    // New slots of a class item are default-constructed points.
    a.setLogicalLength(8);
    for (int i = 5; i < 8; ++i) EXPECT_TRUE(a[i].x == 0 && a[i].y == 0 && a[i].z == 0);
}

// Doubling stops once a step would pass 64 KB: 2730 slots of 24 bytes, 16384 ints.
TEST(AcArray, GrowthStepIsCappedAt64KB)
{
    struct Case
    {
        int itemSize;
        std::vector<int> physicals;
    };
    std::vector<int> p24, pInt;
    {
        AcMemArray<P3> a;
        for (int i = 0; i < 13000; ++i) {
            a.append(P3{0, 0, 0});
            if (p24.empty() || p24.back() != a.physicalLength()) p24.push_back(a.physicalLength());
        }
    }
    {
        AcMemArray<int> a;
        for (int i = 0; i < 50000; ++i) {
            a.append(i);
            if (pInt.empty() || pInt.back() != a.physicalLength()) pInt.push_back(a.physicalLength());
        }
        EXPECT_EQ(49999, a[49999]);
    }
    EXPECT_EQ(
        (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 6826, 9556, 12286, 15016}),
        p24);
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768,
                                49152, 65536}),
              pInt);
}

TEST(AcArray, SetLogicalLength)
{
    AcMemArray<int> a;
    a.setLogicalLength(10);  // more than one step: exactly n
    EXPECT_EQ(10, a.physicalLength());
    EXPECT_EQ(10, a.length());
    a.setLogicalLength(11);  // physical + min(physical, 16384)
    EXPECT_EQ(20, a.physicalLength());
    int* block = a.asArrayPtr();
    a.setLogicalLength(0);  // empties the list, keeps the block
    EXPECT_EQ(0, a.length());
    EXPECT_EQ(20, a.physicalLength());
    EXPECT_EQ(block, a.asArrayPtr());
    a.setLogicalLength(5);
    a.setLogicalLength(-3);
    EXPECT_EQ(0, a.length());
    EXPECT_EQ(20, a.physicalLength());
}

TEST(AcArray, SetPhysicalLength)
{
    AcMemArray<int> a = makeInts({1, 2, 3, 4, 5});
    a.setPhysicalLength(-1);
    EXPECT_EQ(8, a.physicalLength());
    a.setPhysicalLength(3);  // clips the list
    EXPECT_EQ(3, a.physicalLength());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(a));
    a.setPhysicalLength(6);  // keeps the items
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(a));
    a.setPhysicalLength(0);
    EXPECT_EQ(nullptr, a.asArrayPtr());
    EXPECT_EQ(0, a.length());
}

TEST(AcArray, InsertAtBoundsAndPositions)
{
    AcMemArray<int> a = makeInts({1, 2, 3});
    a.insertAt(3, 4);  // at the length: appends
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), items(a));
    a.insertAt(5, 9).insertAt(-1, 9);  // out of range: unchanged
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), items(a));
    EXPECT_EQ(4, a.physicalLength());
    a.insertAt(1, 7);
    EXPECT_EQ((std::vector<int>{1, 7, 2, 3, 4}), items(a));
    a.insertAt(0, 0);
    EXPECT_EQ((std::vector<int>{0, 1, 7, 2, 3, 4}), items(a));
}

// The growth moves the block, so the argument must be copied before it.
TEST(AcArray, InsertAtOfOwnItemOnFullArray)
{
    AcMemArray<int> a = makeInts({10, 11, 12, 13});
    ASSERT_EQ(a.length(), a.physicalLength());
    a.insertAt(0, a[3]);
    EXPECT_EQ((std::vector<int>{13, 10, 11, 12, 13}), items(a));

    AcObjArray<Counted> o;
    for (int i = 0; i < 4; ++i) o.append(Counted(10 + i));
    ASSERT_EQ(o.length(), o.physicalLength());
    o.insertAt(0, o[3]);
    EXPECT_EQ(13, o[0].v);
    EXPECT_EQ(13, o[4].v);
}

TEST(AcArray, RemoveAt)
{
    AcMemArray<int> a = makeInts({1, 2, 3, 4, 5});
    a.removeAt(4);  // last: only the length drops
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), items(a));
    EXPECT_EQ(5, a.asArrayPtr()[4]);
    a.removeAt(1);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), items(a));
    a.removeAt(3).removeAt(-1);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), items(a));
    AcMemArray<int> empty;
    empty.removeAt(0);
    EXPECT_EQ(0, empty.length());
    EXPECT_EQ(8, a.physicalLength());
}

TEST(AcArray, AssignmentNeverShrinksTheBlock)
{
    AcMemArray<int> big;
    big.setLogicalLength(10);
    AcMemArray<int> small = makeInts({1, 2, 3});
    big = small;
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(big));
    EXPECT_EQ(10, big.physicalLength());
    EXPECT_EQ(1, big.growLength());

    AcMemArray<int>& same = big;
    big = same;
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(big));

    AcMemArray<int> copy(small);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(copy));
    EXPECT_NE(small.asArrayPtr(), copy.asArrayPtr());

    AcMemArray<AcTwoObject<P3>> segs;
    segs.append(AcTwoObject<P3>(P3{1, 2, 3}, P3{4, 5, 6}));
    AcMemArray<AcTwoObject<P3>> segs2(segs);
    EXPECT_EQ(3.0, segs2[0].first.z);
    EXPECT_EQ(4.0, segs2[0].second.x);
}

TEST(AcArray, AppendArrayIncludingItself)
{
    AcMemArray<int> a = makeInts({1, 2, 3});
    a.append(makeInts({4, 5}));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), items(a));
    a.append(a);  // the block moves while growing
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}), items(a));

    AcObjArray<Counted> o;
    o.append(Counted(1)).append(Counted(2));
    o.append(o);
    ASSERT_EQ(4, o.length());
    EXPECT_EQ(2, o[3].v);
}

TEST(AcArray, Reverse)
{
    AcMemArray<int> a = makeInts({1, 2, 3, 4, 5});
    a.reverse();
    EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1}), items(a));
    AcMemArray<int> b = makeInts({1, 2, 3, 4});
    b.reverse();
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1}), items(b));
    AcMemArray<int> e;
    e.reverse();
    EXPECT_EQ(0, e.length());
}

// Every slot of the block is a constructed object: the live count follows the physical length,
// and nothing is left once the array is gone.
TEST(AcObjArray, ConstructsEverySlotAndBalancesDestructions)
{
    Counted::live = 0;
    {
        AcObjArray<Counted> a;
        for (int i = 0; i < 9; ++i) {
            a.append(Counted(i));
            EXPECT_EQ(a.physicalLength(), Counted::live);
        }
        EXPECT_EQ(16, a.physicalLength());
        a.removeAt(0);
        EXPECT_EQ(16, Counted::live);
        EXPECT_EQ(8, a[7].v);
        EXPECT_EQ(8, a.asArrayPtr()[8].v);  // the last slot keeps a copy of the former last item

        AcObjArray<Counted> b(a);
        EXPECT_EQ(a.physicalLength() + b.physicalLength(), Counted::live);
        b.setPhysicalLength(3);
        EXPECT_EQ(a.physicalLength() + 3, Counted::live);
        b.insertAt(1, Counted(42));
        EXPECT_EQ(a.physicalLength() + b.physicalLength(), Counted::live);
        EXPECT_EQ(42, b[1].v);
        EXPECT_EQ(3, b[3].v);
        a = b;
        EXPECT_EQ(16, a.physicalLength());
        b.reverse();
        EXPECT_EQ(3, b[0].v);
        EXPECT_EQ(1, b[3].v);
        a.setPhysicalLength(0);
        EXPECT_EQ(b.physicalLength(), Counted::live);
    }
    EXPECT_EQ(0, Counted::live);
}

// Items with their own storage are copied with their own assignment, never bitwise
// (a bitwise copy would free the inner blocks twice).
TEST(AcObjArray, NestedArraysAreDeepCopies)
{
    AcObjArray<AcMemArray<int>> lists;
    for (int i = 0; i < 5; ++i) lists.append(makeInts({i, i + 1}));
    AcObjArray<AcMemArray<int>> copy(lists);
    copy[0][0] = 99;
    EXPECT_EQ(0, lists[0][0]);
    copy.removeAt(0);
    copy.insertAt(2, copy[0]);
    EXPECT_EQ((std::vector<int>{1, 2}), items(copy[2]));
    lists = copy;
    EXPECT_EQ(5, lists.length());
    EXPECT_EQ((std::vector<int>{4, 5}), items(lists[4]));
}

// Faces and nested arrays move as the block grows and as items shift: each keeps its own loop
// and holes (the same inner blocks, not copies of them).
TEST(AcObjArray, ItemsThatCannotThrowMovingAreMovedNotCopied)
{
    AcObjArray<CGeomFace> faces;
    std::vector<const short*> loops;
    for (int i = 0; i < 40; ++i) {
        CGeomFace f;
        for (short k = 0; k < 4; ++k) f.m_aLoop.append(static_cast<short>(4 * i + k));
        f.m_aHoles.append(new AcMemArray<short>());
        f.m_aHoles[0]->append(static_cast<short>(i));
        faces.append(f);
        loops.push_back(faces[i].m_aLoop.asArrayPtr());
    }
    faces.setPhysicalLength(100);
    faces.removeAt(0);
    faces.insertAt(10, CGeomFace());
    ASSERT_EQ(40, faces.length());
    for (int i = 1; i < 40; ++i) {
        const CGeomFace& f = faces[i <= 10 ? i - 1 : i];
        EXPECT_EQ(loops[static_cast<size_t>(i)], f.m_aLoop.asArrayPtr()) << i;
        ASSERT_EQ(4, f.m_aLoop.length());
        EXPECT_EQ(4 * i + 3, f.m_aLoop[3]);
        ASSERT_EQ(1, f.m_aHoles.length());
        EXPECT_EQ(i, (*f.m_aHoles[0])[0]);
    }
    EXPECT_EQ(0, faces[10].m_aLoop.length());

    AcMemArray<int> a = makeInts({1, 2, 3});
    const int* pBlock = a.asArrayPtr();
    AcMemArray<int> b(std::move(a));
    EXPECT_EQ(pBlock, b.asArrayPtr());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(b));
    AcMemArray<int> c = makeInts({7});
    c = std::move(b);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), items(c));
    EXPECT_EQ((std::vector<int>{7}), items(b));  // the other keeps the former items
}

// An item given as a temporary moves in, with room to spare and when the block grows; one of the
// array's own items given so survives the growth.
TEST(AcObjArray, TemporariesMoveIn)
{
    AcObjArray<AcMemArray<int>> lists;
    std::vector<const int*> blocks;
    for (int i = 0; i < 8; ++i) {
        AcMemArray<int> list = makeInts({i, i + 1});
        blocks.push_back(list.asArrayPtr());
        lists.append(std::move(list));
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(blocks[static_cast<size_t>(i)], lists[i].asArrayPtr()) << i;
        EXPECT_EQ((std::vector<int>{i, i + 1}), items(lists[i]));
    }
    ASSERT_EQ(lists.length(), lists.physicalLength());  // the next one grows the block
    lists.insertAt(0, std::move(lists[7]));
    ASSERT_EQ(9, lists.length());
    EXPECT_EQ(blocks[7], lists[0].asArrayPtr());
    EXPECT_EQ((std::vector<int>{7, 8}), items(lists[0]));
    EXPECT_EQ((std::vector<int>{0, 1}), items(lists[1]));
}

TEST(AcMemArray, DeleteAllDeletesEveryItemAndEmpties)
{
    Counted::live = 0;
    AcMemArray<Counted*> a;
    for (int i = 0; i < 5; ++i) a.append(new Counted(i));
    EXPECT_EQ(5, Counted::live);
    a.deleteAll();
    EXPECT_EQ(0, Counted::live);
    EXPECT_EQ(0, a.length());
    EXPECT_EQ(nullptr, a.asArrayPtr());
    a.deleteAll();  // already empty
    EXPECT_EQ(0, a.physicalLength());
}

// A growth that throws while the new block is being built (its allocation, the construction of a
// slot, or the copy of an item) leaves the array exactly as it was, and leaks nothing.
TEST(AcArray, ThrowingGrowthLeavesTheArrayAsItWas)
{
    struct Case
    {
        const char* name;
        int nConstructionsLeft;  // the n-th construction throws
        bool bThrowOnAssign;
    };
    const Case cases[] = {{"first slot", 1, false}, {"middle slot", 3, false}, {"copy", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fragile::live = 0;
        {
            AcObjArray<Fragile> a;
            for (int i = 0; i < 4; ++i) a.append(Fragile(i));
            ASSERT_EQ(4, a.physicalLength());
            const Fragile* pBlock = a.asArrayPtr();
            auto arm = [&c]() {
                Fragile::constructionsLeft = c.nConstructionsLeft;
                Fragile::throwOnAssign = c.bThrowOnAssign;
            };
            arm();
            EXPECT_ANY_THROW(a.append(Fragile(9)));
            arm();
            EXPECT_ANY_THROW(a.setPhysicalLength(8));
            Fragile::constructionsLeft = 0;
            Fragile::throwOnAssign = false;
            EXPECT_EQ(pBlock, a.asArrayPtr());
            EXPECT_EQ(4, a.physicalLength());
            ASSERT_EQ(4, a.length());
            for (int i = 0; i < 4; ++i) EXPECT_EQ(i, a[i].v);
            EXPECT_EQ(4, Fragile::live);
            a.append(Fragile(4));  // and it still grows once nothing throws
            EXPECT_EQ(4, a[4].v);
            EXPECT_EQ(a.physicalLength(), Fragile::live);
        }
        EXPECT_EQ(0, Fragile::live);
    }

    AcMemArray<FragileValue> m;
    for (int i = 0; i < 2; ++i) m.append(FragileValue(i));
    const FragileValue* pBlock = m.asArrayPtr();
    Fragile::constructionsLeft = 2;
    EXPECT_THROW(m.setLogicalLength(3), std::bad_alloc);
    Fragile::constructionsLeft = 0;
    EXPECT_EQ(pBlock, m.asArrayPtr());
    EXPECT_EQ(2, m.physicalLength());
    ASSERT_EQ(2, m.length());
    EXPECT_EQ(1, m[1].v);
}
