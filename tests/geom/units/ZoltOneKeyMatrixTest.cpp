/*
 * Exercises symmetric tables in which one list of keys names both rows and columns, and only the
 * lower triangle is stored, row i holding i + 1 cells. A lookup by two keys turns each into an
 * index through FindKey; the larger index picks the row and the smaller the cell in it. Cell and
 * key calls return 1 on success and 0 on failure, while FindKey answers -1 for an unknown key.
 * SetSize gives the cells their value, but keys are written afterwards through GetRow.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "ZoltOneKeyMatrix.h"
#include "ZoltOneKeyStringMatrix.h"

namespace {

struct LinkCell
{
    int nLink = 0;
    CString strNote;
};

// Builds a table whose keys are the given names, every cell set to value.
template <class Table, class Cell>
void Fill(Table& table, std::initializer_list<const wchar_t*> keys, const Cell& value)
{
    // Sizing comes first because it makes the rows whose keys the loop writes. List order becomes
    // index order, which the tests rely on.
    table.SetSize(static_cast<int>(keys.size()), value);
    int i = 0;
    for (const wchar_t* key : keys) table.GetRow(i++)->m_key = key;
}

}  // namespace

TEST(ZoltOneKeyMatrix, EmptyTableFindsNothing)
{
    CZoltOneKeyMatrix<int, double> table;
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(-1, table.FindKey(0));
    // The odd start value shows that a failed read leaves the caller's variable untouched.
    double cell = 42.0;
    EXPECT_EQ(0, table.GetCell(0, 0, cell));
    EXPECT_EQ(42.0, cell);
    int key = 7;
    EXPECT_EQ(0, table.GetKey(0, key));
    EXPECT_EQ(7, key);

    CZoltOneKeyStringMatrix<int> names;
    EXPECT_EQ(-1, names.FindKey(L"A"));
}

TEST(ZoltOneKeyMatrix, StringTableIgnoresCaseExactTableDoesNot)
{
    CZoltOneKeyStringMatrix<int> named;
    CZoltOneKeyMatrix<CString, int> exact;
    Fill(named, {L"Flange", L"slip"}, 0);
    Fill(exact, {L"Flange", L"slip"}, 0);

    EXPECT_EQ(1, named.FindKey(L"SLIP"));
    EXPECT_EQ(-1, exact.FindKey(L"SLIP"));
    EXPECT_EQ(1, exact.FindKey(L"slip"));

    // Lookup by keys goes through the table's own comparison.
    EXPECT_EQ(1, named.SetCell(L"FLANGE", L"Slip", 5));
    int cell = 0;
    // Swapped order and other case still reach row 1, cell 0, written just above.
    EXPECT_EQ(1, named.GetCell(L"slip", L"flange", cell));
    EXPECT_EQ(5, cell);
    EXPECT_EQ(0, exact.SetCell(L"FLANGE", L"Slip", 5));
}

TEST(ZoltOneKeyMatrix, FirstOfEqualKeysWins)
{
    CZoltOneKeyStringMatrix<int> named;
    Fill(named, {L"Seam", L"SEAM", L"seam"}, 0);
    // All three keys match without regard to case, so index 0 shows that the lowest index is
    // returned.
    EXPECT_EQ(0, named.FindKey(L"sEaM"));

    CZoltOneKeyMatrix<int, int> numbers;
    numbers.SetSize(3, 0);
    numbers.GetRow(0)->m_key = 5;
    numbers.GetRow(1)->m_key = 9;
    numbers.GetRow(2)->m_key = 9;
    EXPECT_EQ(1, numbers.FindKey(9));
}

TEST(ZoltOneKeyMatrix, PairOrderReachesOneLowerTriangleCell)
{
    CZoltOneKeyStringMatrix<int> table;
    Fill(table, {L"A", L"B"}, 0);
    ASSERT_EQ(1, table.SetCell(L"A", L"B", 12));
    ASSERT_EQ(1, table.SetCell(L"B", L"B", 22));
    ASSERT_EQ(1, table.SetCell(L"A", L"A", 11));

    // A has index 0 and B index 1, so the pair A, B lands in row 1, cell 0; B with itself ends
    // that row.
    EXPECT_EQ(12, *table.GetRow(1)->GetCell(0));
    EXPECT_EQ(22, *table.GetRow(1)->GetCell(1));
    EXPECT_EQ(11, *table.GetRow(0)->GetCell(0));
    int ab = 0, ba = 0;
    EXPECT_EQ(1, table.GetCell(L"A", L"B", ab));
    EXPECT_EQ(1, table.GetCell(L"B", L"A", ba));
    EXPECT_EQ(12, ab);
    EXPECT_EQ(12, ba);

    // The reversed pair overwrites the 12 instead of filling a second cell.
    ASSERT_EQ(1, table.SetCell(L"B", L"A", 21));
    EXPECT_EQ(21, *table.GetRow(1)->GetCell(0));
}

TEST(ZoltOneKeyMatrix, GetKeyChecksItsIndex)
{
    CZoltOneKeyStringMatrix<int> table;
    Fill(table, {L"A", L"B"}, 0);
    CString key = L"unchanged";
    EXPECT_EQ(0, table.GetKey(-1, key));
    // With two keys the valid indices are 0 and 1, so the count itself is already out of range.
    EXPECT_EQ(0, table.GetKey(2, key));
    EXPECT_STREQ(L"unchanged", key);
    EXPECT_EQ(1, table.GetKey(1, key));
    EXPECT_STREQ(L"B", key);
}

TEST(ZoltOneKeyMatrix, SetSizeMakesTheWholeTriangle)
{
    CZoltOneKeyMatrix<int, double> table;
    table.SetSize(3, 9.0);
    // Resizing keeps no old contents: the six cells that held 9.0 must read 1.0 too.
    table.SetSize(7, 1.0);
    ASSERT_EQ(7, table.GetCount());
    int cells = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        const auto* row = table.GetRow(i);
        EXPECT_EQ(i + 1, row->m_nCells);
        for (int j = 0; j < row->m_nCells; ++j) {
            EXPECT_EQ(1.0, *row->GetCell(j));
            ++cells;
        }
        table.GetRow(i)->m_key = i * 10;
    }
    // Rows of 1 to 7 cells give 7 * 8 / 2 = 28.
    EXPECT_EQ(28, cells);

    // The keys run from 0 to 60, so 30 is found and 70 is not. One unknown key, in either
    // position, must stop the write.
    EXPECT_EQ(0, table.SetCell(30, 70, 5.0));
    EXPECT_EQ(0, table.SetCell(70, 30, 5.0));
    for (int i = 0; i < table.GetCount(); ++i)
        for (int j = 0; j <= i; ++j) EXPECT_EQ(1.0, *table.GetRow(i)->GetCell(j));

    table.SetSize(-1, 0.0);
    EXPECT_EQ(0, table.GetCount());
}

TEST(ZoltOneKeyMatrix, AssignmentCopiesDeeply)
{
    CZoltOneKeyStringMatrix<LinkCell> source;
    Fill(source, {L"A", L"B", L"C"}, LinkCell{1, L"note"});
    LinkCell odd{7, L"odd"};
    // C has index 2 and A index 0, so this changes row 2, cell 0 only.
    ASSERT_EQ(1, source.SetCell(L"C", L"A", odd));

    CZoltOneKeyStringMatrix<LinkCell> copy;
    Fill(copy, {L"X"}, LinkCell{});
    copy = source;
    CZoltOneKeyStringMatrix<LinkCell> constructed(source);

    // The source changes after the copies were taken.
    LinkCell changed{9, L"changed"};
    // The swapped pair names the cell that held 7, so a copy sharing cells with the source would
    // show 9 below.
    ASSERT_EQ(1, source.SetCell(L"A", L"C", changed));
    source.GetRow(1)->m_key = L"Z";

    for (const auto* table : {&copy, &constructed}) {
        ASSERT_EQ(3, table->GetCount());
        EXPECT_EQ(1, table->FindKey(L"b"));
        LinkCell cell;
        ASSERT_EQ(1, table->GetCell(L"a", L"c", cell));
        EXPECT_EQ(7, cell.nLink);
        EXPECT_STREQ(L"odd", cell.strNote);
    }

    // Assigning a table to itself must not drop its rows before they are read.
    const auto& self = copy;
    copy = self;
    EXPECT_EQ(3, copy.GetCount());
    LinkCell cell;
    ASSERT_EQ(1, copy.GetCell(L"B", L"B", cell));
    EXPECT_STREQ(L"note", cell.strNote);
}
