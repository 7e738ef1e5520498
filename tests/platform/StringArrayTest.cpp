/*
 * Exercises CStringArray's growth, insertion, removal and copying, with most weight on indexes out
 * of range and on arguments that refer into the array being changed. Items copies the contents
 * into a vector, so a whole array is compared at once, and Fill resets an array to known strings
 * before an edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx.h"

namespace {

std::vector<std::wstring> Items(const CStringArray& a)
{
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a.GetAt(i).GetString());
    return out;
}

void Fill(CStringArray& a, std::initializer_list<const wchar_t*> items)
{
    a.RemoveAll();
    for (const wchar_t* s : items) a.Add(s);
}

using W = std::vector<std::wstring>;

}  // namespace

TEST(CStringArray, AddAndAccess)
{
    CStringArray a;
    EXPECT_EQ(0, a.GetSize());
    EXPECT_EQ(-1, a.GetUpperBound());
    // Add answers the index of the new item, not the new count.
    EXPECT_EQ(0, a.Add(L"zero"));
    EXPECT_EQ(1, a.Add(L"one"));
    EXPECT_EQ(2, a.GetCount());
    EXPECT_EQ(1, a.GetUpperBound());
    EXPECT_STREQ(L"one", a[1]);
    a.SetAt(0, L"null");
    a[1] = L"eins";
    a.ElementAt(1) += L"!";
    EXPECT_EQ((W{L"null", L"eins!"}), Items(a));

    // Out of range: reads are empty, writes go nowhere.
    EXPECT_STREQ(L"", a.GetAt(2));
    EXPECT_STREQ(L"", a.GetAt(-1));
    a.SetAt(5, L"x");
    // ElementAt hands out a reference even for a bad index; what is written through it must reach
    // neither the items nor the next bad read, at 7 below.
    a.ElementAt(-1) = L"x";
    EXPECT_STREQ(L"", a.ElementAt(7));
    EXPECT_EQ((W{L"null", L"eins!"}), Items(a));

    // Adding an element of the array itself while it grows.
    for (int i = 0; i < 40; ++i) a.Add(a[0]);
    // 2 + 40 items. The argument a[0] refers into storage that may move during growth, yet the
    // last item still has to read "null".
    EXPECT_EQ(42, a.GetSize());
    EXPECT_STREQ(L"null", a[41]);
}

TEST(CStringArray, InsertAndRemove)
{
    CStringArray a;
    struct Case
    {
        const char* name;
        void (*edit)(CStringArray&);
        W expected;
    };
    // An insertion past the end pads with empty strings: index 5 in three items fills 3 and 4
    // first, giving six. A removal reaching past the end is cut there, while one starting outside
    // does nothing.
    const Case cases[] = {
        {"insert middle", [](CStringArray& x) { x.InsertAt(1, L"n", 2); }, {L"a", L"n", L"n", L"b", L"c"}},
        {"insert front", [](CStringArray& x) { x.InsertAt(0, L"n"); }, {L"n", L"a", L"b", L"c"}},
        {"insert at end", [](CStringArray& x) { x.InsertAt(3, L"n"); }, {L"a", L"b", L"c", L"n"}},
        {"insert past end", [](CStringArray& x) { x.InsertAt(5, L"n"); }, {L"a", L"b", L"c", L"", L"", L"n"}},
        {"insert none", [](CStringArray& x) { x.InsertAt(1, L"n", 0); }, {L"a", L"b", L"c"}},
        {"insert negative", [](CStringArray& x) { x.InsertAt(-1, L"n"); }, {L"a", L"b", L"c"}},
        {"insert own element",
         [](CStringArray& x) {
             // x[2] is moved by the very insertion that copies it. 3 + 20 items make 23, and
             // taking 19 from index 1 leaves one new "c" before the old three.
             x.InsertAt(0, x[2], 20);
             x.RemoveAt(1, 19);
         },
         {L"c", L"a", L"b", L"c"}},
        {"remove one", [](CStringArray& x) { x.RemoveAt(1); }, {L"a", L"c"}},
        {"remove two", [](CStringArray& x) { x.RemoveAt(0, 2); }, {L"c"}},
        {"remove past end", [](CStringArray& x) { x.RemoveAt(1, 99); }, {L"a"}},
        {"remove out of range",
         [](CStringArray& x) {
             x.RemoveAt(3);
             x.RemoveAt(-1);
         },
         {L"a", L"b", L"c"}},
        {"remove none", [](CStringArray& x) { x.RemoveAt(0, 0); }, {L"a", L"b", L"c"}},
        {"grow", [](CStringArray& x) { x.SetSize(4); }, {L"a", L"b", L"c", L""}},
        {"shrink", [](CStringArray& x) { x.SetSize(1); }, {L"a"}},
        {"shrink and grow",
         [](CStringArray& x) {
             x.SetSize(1);
             // The slot that comes back must be empty, not the "b" it held before the shrink.
             x.SetSize(2);
         },
         {L"a", L""}},
        {"negative size", [](CStringArray& x) { x.SetSize(-3); }, {}},
        {"remove all", [](CStringArray& x) { x.RemoveAll(); }, {}},
    };
    for (const Case& c : cases) {
        Fill(a, {L"a", L"b", L"c"});
        c.edit(a);
        EXPECT_EQ(c.expected, Items(a)) << c.name;
    }
}

TEST(CStringArray, AppendAndCopy)
{
    CStringArray a, b;
    Fill(a, {L"a", L"b"});
    Fill(b, {L"c"});
    // Append answers the index of the first item it added, here the old size.
    EXPECT_EQ(2, a.Append(b));
    EXPECT_EQ((W{L"a", L"b", L"c"}), Items(a));
    // The source grows with the target, so the count must be taken beforehand: three items become
    // six.
    EXPECT_EQ(3, a.Append(a));
    EXPECT_EQ((W{L"a", L"b", L"c", L"a", L"b", L"c"}), Items(a));

    b.Copy(a);
    EXPECT_EQ(Items(a), Items(b));
    b[0] = L"changed";
    EXPECT_STREQ(L"a", a[0]);
    // Emptying the target before copying would lose all six items here.
    b.Copy(b);
    EXPECT_EQ(6, b.GetSize());
    CStringArray empty;
    b.Copy(empty);
    EXPECT_EQ(0, b.GetSize());
}
