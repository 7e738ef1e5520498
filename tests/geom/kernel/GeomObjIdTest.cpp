/*
 * Pins how an object id keeps its 64-bit value apart from its m_bHost flag. Comparison, the null
 * test and the value setters deal with the value alone, while copying or assigning a whole id
 * carries both. makeId builds ids with a chosen flag, so a test can vary the two independently.
 */
#include <gtest/gtest.h>

#include "GeomArray.h"
#include "GeomObjId.h"

namespace {
CGeomObjId makeId(bool host, __int64 v)
{
    CGeomObjId id(v);
    id.m_bHost = host;
    return id;
}
}  // namespace

TEST(GeomObjId, Construction)
{
    CGeomObjId a;
    EXPECT_TRUE(a.m_bHost);
    EXPECT_EQ(0, a.get());
    EXPECT_TRUE(a.isNull());
    CGeomObjId b(__int64(0x123456789ABLL));
    EXPECT_TRUE(b.m_bHost);
    EXPECT_EQ(0x123456789ABLL, static_cast<__int64>(b));
    EXPECT_TRUE(CGeomObjId::kNull.m_bHost);
    EXPECT_EQ(0, CGeomObjId::kNull.get());
}

TEST(GeomObjId, EqualityComparesTheValueOnly)
{
    EXPECT_TRUE(makeId(true, 5) == makeId(false, 5));
    EXPECT_FALSE(makeId(true, 5) != makeId(false, 5));
    EXPECT_TRUE(makeId(true, 5) != makeId(true, 6));
    EXPECT_TRUE(makeId(false, 5) == 5);
    EXPECT_TRUE(makeId(false, 5) == __int64(5));
    EXPECT_TRUE(makeId(false, 5) != 6);
    EXPECT_TRUE(CGeomObjId::kNull == makeId(false, 0));
    EXPECT_TRUE(CGeomObjId::kNull != makeId(false, 1));
}

TEST(GeomObjId, ValueOperationsKeepTheFlag)
{
    CGeomObjId id = makeId(false, 3);
    // Must pick the assignment from a bare number. Going through a temporary id would turn the
    // flag true, because an id built from a number starts with m_bHost set.
    id = __int64(7);
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(7, id.get());
    id.set(9).set(11);
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(11, id.get());
    id.setNull();
    EXPECT_FALSE(id.m_bHost);
    EXPECT_TRUE(id.isNull());

    CGeomObjId copy = makeId(false, 4);
    id = makeId(true, 8);  // whole assignment copies the flag too
    EXPECT_TRUE(id.m_bHost);
    copy = id;
    EXPECT_TRUE(copy.m_bHost);
    EXPECT_EQ(8, copy.get());
}

TEST(GeomObjId, NewArraySlotsAreDefaultIds)
{
    AcMemArray<CGeomObjId> ids;
    ids.setLogicalLength(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ids[i].m_bHost);
        EXPECT_TRUE(ids[i].isNull());
    }
}
