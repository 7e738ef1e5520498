/*
 * Checks the start values of the option record, the ownership of its elevation pointers and the
 * independence of its copies. The setters take a pointer but keep a value of their own, so the
 * caller's double may change or go away afterwards. Null stands for an elevation that is not set,
 * both as the setter's argument and as the getter's answer.
 */
#include <gtest/gtest.h>

#include "GeomOption.h"

TEST(GeomOption, DefaultsOfTheProcessRecord)
{
    const CGeomOption* option = CGeomOption::GetOption();
    ASSERT_NE(nullptr, option);
    // Both calls must give the same address: the record is one shared object, so the defaults
    // below hold only while nothing earlier in the process has changed it.
    EXPECT_EQ(option, CGeomOption::GetOption());
    EXPECT_EQ(1, option->m_nValue1);
    EXPECT_EQ(1, option->m_nValue2);
    EXPECT_TRUE(option->m_strText1.IsEmpty());
    EXPECT_TRUE(option->m_strText7.IsEmpty());
    EXPECT_EQ(0, option->m_arrText3.GetSize());
    EXPECT_EQ(0, option->m_arrValues.length());
    EXPECT_EQ(nullptr, option->getBotElev());
    EXPECT_EQ(nullptr, option->getTopElev());
}

TEST(GeomOption, ElevationsAreOwnedCopies)
{
    CGeomOption option;
    double top = 120.0;
    option.setTopElev(&top);
    ASSERT_NE(nullptr, option.getTopElev());
    EXPECT_NE(&top, option.getTopElev());
    top = 5.0;
    EXPECT_EQ(120.0, *option.getTopElev());

    // The record's own value handed back must be copied before it is freed.
    option.setTopElev(option.getTopElev());
    ASSERT_NE(nullptr, option.getTopElev());
    EXPECT_EQ(120.0, *option.getTopElev());

    double bottom = -4.0;
    option.setBotElev(&bottom);
    option.setBotElev(option.getBotElev());
    EXPECT_EQ(-4.0, *option.getBotElev());
    option.setBotElev(nullptr);
    EXPECT_EQ(nullptr, option.getBotElev());
}

TEST(GeomOption, CopyKeepsItsOwnElevationsAndLists)
{
    CGeomOption option;
    double top = 96.0;
    option.setTopElev(&top);
    option.m_strText3 = L"Level 2";
    option.m_nValue2 = 7;
    option.m_arrText2.Add(CString(L"A"));
    option.m_arrText2.Add(CString(L"B"));
    option.m_arrValues.append(11);

    CGeomOption copy(option);
    CGeomOption assigned;
    double stale = 3.0;
    // The target starts with a bottom elevation and a list entry that the source lacks. Assignment
    // must reset the first to null and replace the list, leaving 2 entries rather than 3.
    assigned.setBotElev(&stale);
    assigned.m_arrText2.Add(CString(L"stale"));
    assigned = option;

    for (const CGeomOption* c : {&copy, &assigned}) {
        ASSERT_NE(nullptr, c->getTopElev());
        EXPECT_NE(option.getTopElev(), c->getTopElev());
        EXPECT_EQ(96.0, *c->getTopElev());
        EXPECT_EQ(nullptr, c->getBotElev());
        EXPECT_STREQ(L"Level 2", c->m_strText3);
        EXPECT_EQ(7, c->m_nValue2);
        ASSERT_EQ(2, c->m_arrText2.GetSize());
        EXPECT_STREQ(L"B", c->m_arrText2.GetAt(1));
        ASSERT_EQ(1, c->m_arrValues.length());
        EXPECT_EQ(11, c->m_arrValues[0]);
    }

    double other = 1.0;
    // Were the elevation shared, this call would change or free the value that the copy reads
    // next.
    option.setTopElev(&other);
    EXPECT_EQ(96.0, *copy.getTopElev());

    // Self-assignment must not free the elevation or empty the lists before reading them.
    const CGeomOption& self = copy;
    copy = self;
    ASSERT_NE(nullptr, copy.getTopElev());
    EXPECT_EQ(96.0, *copy.getTopElev());
    EXPECT_EQ(2, copy.m_arrText2.GetSize());
}
