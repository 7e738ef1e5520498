/*
 * Holds the Windows integer types to fixed widths and signs, since a long on 64-bit Linux takes
 * eight bytes, and GUID comparison to the full value.
 */
#include <gtest/gtest.h>

#include "wintypes.h"

// Windows types keep their Windows widths on this platform.
TEST(PlatformTypes, WindowsWidths)
{
    EXPECT_EQ(1u, sizeof(BYTE));
    EXPECT_EQ(2u, sizeof(WORD));
    EXPECT_EQ(4u, sizeof(DWORD));
    EXPECT_EQ(4u, sizeof(UINT));
    EXPECT_EQ(4u, sizeof(LONG));
    EXPECT_EQ(4u, sizeof(ULONG));
    EXPECT_EQ(4u, sizeof(BOOL));
    EXPECT_EQ(sizeof(void*), sizeof(LONG_PTR));
    EXPECT_EQ(16u, sizeof(GUID));
    EXPECT_EQ(4u, sizeof(COLORREF));
    EXPECT_LT(LONG(-1), 0);
    EXPECT_GT(DWORD(-1), 0u);
}

TEST(PlatformTypes, GuidEquality)
{
    GUID a = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    GUID b = a;
    EXPECT_TRUE(IsEqualGUID(a, b));
    // Only the last of the sixteen bytes differs, so a comparison that stops early would still
    // call them equal.
    b.Data4[7] = 0;
    EXPECT_FALSE(IsEqualGUID(a, b));
    EXPECT_FALSE(IsEqualGUID(a, GUID_NULL));
}
