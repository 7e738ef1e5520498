/*
 * Tests the containers built on CGeomVariable: scopes of variables, named lists of texts, scopes
 * of such lists, and the commands of a selection. One half covers lookup, assignment, deletion and
 * copying, the other the records these classes write to and read from a filer. Filing tests put
 * tokens into a CMemoryFiler by hand or through Save, rewind it, call Open and compare tokens with
 * matches. Open empties its target early, so most targets start with old contents that have to
 * vanish even when reading fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GeomVarCmd.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "GeomVarSelect.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

std::wstring str(const CString& s)
{
    return std::wstring(static_cast<const wchar_t*>(s));
}

// The record of one int variable, as CGeomVariable::Save writes it.
void putIntVariable(CMemoryFiler& f, const wchar_t* szName, int nValue)
{
    // The tokens are version 0, the name, lock 0 and kind 1, which announces that an int follows.
    f.put(FilerTok::Char(0)).put(FilerTok::String(szName)).put(FilerTok::Char(0)).put(FilerTok::Char(1));
    f.put(FilerTok::Int(nValue));
}

// The texts are numbered "t0", "t1" and so on, so a test can tell from a text which position it
// was filed at.
CGeomVarListItem makeList(const wchar_t* szName, int nTexts)
{
    CGeomVarListItem item(szName);
    for (int i = 0; i < nTexts; ++i) {
        CString s;
        s.Format(L"t%d", i);
        item.m_aValues.append(s);
    }
    return item;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CGeomVarScope

TEST(GeomVarScope, AddVariableAssignsOverTheSameName)
{
    CGeomVarScope scope(L"Size");
    scope.AddVariable(CGeomVariable(L"Width", 10.0));
    CGeomVariable wide(L"WIDTH", 12.5);
    wide.setLock(1);
    // Names match ignoring case, and the argument replaces the whole entry: "Width" becomes
    // "WIDTH", the value 12.5 and the lock 1, while the count stays at 1. The pointer returned is
    // the stored entry, not the argument.
    CGeomVariable* pStored = scope.AddVariable(wide);
    ASSERT_EQ(1, scope.Size());
    EXPECT_EQ(scope.Variable(0), pStored);
    EXPECT_STREQ(L"WIDTH", pStored->getName());
    EXPECT_EQ(kMathDouble, pStored->getType());
    EXPECT_DOUBLE_EQ(12.5, pStored->getDouble());
    EXPECT_EQ(1, pStored->getLock());

    // A different kind replaces the kind as well.
    scope.AddVariable(CGeomVariable(L"width", L"wide"));
    EXPECT_EQ(kMathString, scope.Variable(L"Width")->getType());

    CGeomVariable* pDepth = scope.AddVariable(CGeomVariable(L"Depth", 4));
    ASSERT_EQ(2, scope.Size());
    EXPECT_EQ(scope.Variable(1), pDepth);
}

TEST(GeomVarScope, SetVariableKeepsNameLockAndKind)
{
    CGeomVarScope scope;
    CGeomVariable zone(L"Zone", 3);
    zone.setLock(1);
    scope.AddVariable(zone);

    // Unlike AddVariable, this changes the value alone and converts it to the stored kind: the
    // text "7" becomes the int 7, and the spelling "Zone" and lock 1 remain.
    CGeomVariable* pSet = scope.SetVariable(CGeomVariable(L"ZONE", L"7"));
    ASSERT_NE(nullptr, pSet);
    EXPECT_STREQ(L"Zone", pSet->getName());
    EXPECT_EQ(kMathInteger, pSet->getType());
    EXPECT_EQ(7, pSet->getInteger());
    EXPECT_EQ(1, pSet->getLock());

    // An unknown name is answered with null and is not added.
    EXPECT_EQ(nullptr, scope.SetVariable(CGeomVariable(L"Absent", 1)));
    EXPECT_EQ(1, scope.Size());
}

TEST(GeomVarScope, LookupsOfMissingNamesAndIndexes)
{
    CGeomVarScope scope;
    scope.AddVariable(CGeomVariable(L"A", 1));
    const CGeomVarScope& cscope = scope;
    EXPECT_EQ(nullptr, scope.Variable(-1));
    EXPECT_EQ(nullptr, scope.Variable(1));
    EXPECT_EQ(nullptr, cscope.Variable(1));
    EXPECT_EQ(nullptr, cscope.Variable(L"B"));
    EXPECT_EQ(nullptr, scope.Variable(static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(scope.GetVarStrValue(L"B").IsEmpty());
    // A missing variable reads as zero or empty text, just like a stored zero, so code that must
    // know the difference has to test Variable() for null.
    EXPECT_EQ(0.0, scope.GetVarDblValue(L"B"));
    EXPECT_EQ(0, scope.GetVarIntValue(L"B"));
    EXPECT_EQ(L"1", str(scope.GetVarStrValue(L"a")));
    EXPECT_EQ(0, scope.DelVariable(L"B"));
    // With one variable stored, index 1 is already one past the end.
    EXPECT_EQ(0, scope.DelVariable(1));
    EXPECT_EQ(0, scope.DelVariable(-1));
    EXPECT_EQ(1, scope.Size());
}

TEST(GeomVarScope, DuplicateNamesFromARecordFindTheLater)
{
    // AddVariable would assign the second value over the first, so two names differing only in
    // case have to come from a handwritten record.
    CMemoryFiler f;
    f.put(FilerTok::Char(1)).put(FilerTok::String(L"Id")).put(FilerTok::Short(2));
    putIntVariable(f, L"Zone", 1);
    putIntVariable(f, L"ZONE", 2);
    CGeomVarScope scope;
    ASSERT_TRUE(scope.Open(&f));
    ASSERT_EQ(2, scope.Size());
    EXPECT_EQ(2, scope.GetVarIntValue(L"zone"));
    EXPECT_EQ(scope.Variable(1), scope.Variable(L"zone"));

    // Deleting by name removes the one entry that lookup finds, the later "ZONE"; the earlier
    // "Zone" with value 1 then becomes visible.
    EXPECT_EQ(1, scope.DelVariable(L"zone"));
    ASSERT_EQ(1, scope.Size());
    EXPECT_STREQ(L"Zone", scope.Variable(L"zone")->getName());
    EXPECT_EQ(1, scope.GetVarIntValue(L"zone"));
}

TEST(GeomVarScope, DelVariableByIndexShiftsDown)
{
    // The three kinds differ, so an entry that moves down has to bring its kind and text along,
    // not just a number.
    CGeomVarScope scope;
    scope.AddVariable(CGeomVariable(L"A", 1));
    scope.AddVariable(CGeomVariable(L"B", L"two"));
    scope.AddVariable(CGeomVariable(L"C", 3.0));
    EXPECT_EQ(1, scope.DelVariable(0));
    ASSERT_EQ(2, scope.Size());
    EXPECT_STREQ(L"B", scope.Variable(0)->getName());
    EXPECT_EQ(L"two", str(scope.Variable(0)->getString()));
    EXPECT_STREQ(L"C", scope.Variable(1)->getName());
}

TEST(GeomVarScope, CopyLockAndClear)
{
    CGeomVarScope scope(L"Id");
    scope.AddVariable(CGeomVariable(L"A", L"text"));
    scope.AddVariable(CGeomVariable(L"B", 2));
    // The lock is passed on to the variables already in the scope.
    scope.setLock(1);
    EXPECT_EQ(1, scope.Variable(0)->getLock());
    EXPECT_EQ(1, scope.Variable(1)->getLock());

    CGeomVarScope copy(scope);
    copy.Variable(L"A")->setString(L"changed");
    EXPECT_EQ(L"text", str(scope.GetVarStrValue(L"A")));

    // Source and target are one object here; an assignment that cleared the target before copying
    // would lose both variables.
    CGeomVarScope& self = scope;
    scope = self;
    ASSERT_EQ(2, scope.Size());
    EXPECT_EQ(L"text", str(scope.GetVarStrValue(L"A")));

    copy = scope;
    EXPECT_EQ(L"text", str(copy.GetVarStrValue(L"A")));

    scope.clear();
    EXPECT_EQ(0, scope.Size());
    // The name stays.
    CMemoryFiler f;
    ASSERT_TRUE(scope.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::String(L"Id"), FilerTok::Short(0)}));
}

TEST(GeomVarScopeFiling, RoundTrip)
{
    CGeomVarScope scope(L"Size");
    scope.AddVariable(CGeomVariable(L"Width", 10.0));
    scope.AddVariable(CGeomVariable(L"Name", L"Elbow"));
    scope.AddVariable(CGeomVariable(L"Dia", tagSIZEVAR{6.0, L'"'}));
    CMemoryFiler f;
    ASSERT_TRUE(scope.Save(&f));
    f.rewind();
    // The target starts with another name and a variable of its own, so leftovers of either would
    // show up in the checks below.
    CGeomVarScope back(L"other");
    back.AddVariable(CGeomVariable(L"Stale", 1));
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(3, back.Size());
    EXPECT_EQ(nullptr, back.Variable(L"Stale"));
    EXPECT_EQ(L"Elbow", str(back.GetVarStrValue(L"name")));
    EXPECT_EQ(L"6.000000\"", str(back.GetVarStrValue(L"Dia")));

    // Saving what was read and comparing all tokens also covers the scope's name, which no check
    // above looks at.
    CMemoryFiler again;
    ASSERT_TRUE(back.Save(&again));
    EXPECT_TRUE(again.matches(f));
}

TEST(GeomVarScopeFiling, VersionZeroHasNoNameAndSavesAsVersionOne)
{
    // In version 0 the count follows the version directly. The scope's former name "before" is not
    // kept, so the new record carries an empty name.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Short(1));
    putIntVariable(f, L"Zone", 4);
    CGeomVarScope scope(L"before");
    ASSERT_TRUE(scope.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(4, scope.GetVarIntValue(L"Zone"));

    CMemoryFiler out;
    ASSERT_TRUE(scope.Save(&out));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1)).put(FilerTok::String(L"")).put(FilerTok::Short(1));
    putIntVariable(expected, L"Zone", 4);
    EXPECT_TRUE(out.matches(expected));
}

TEST(GeomVarScopeFiling, BadCountsAndVersions)
{
    {
        CMemoryFiler f;
        // A negative count is read as an empty list and is not an error; the old variable still
        // goes.
        f.put(FilerTok::Char(1)).put(FilerTok::String(L"n")).put(FilerTok::Short(-3));
        CGeomVarScope scope;
        scope.AddVariable(CGeomVariable(L"Old", 1));
        EXPECT_TRUE(scope.Open(&f));
        EXPECT_EQ(0, scope.Size());
    }
    {
        CMemoryFiler f;
        // Version 2 is refused, yet the scope's name is cleared along with its variables, as the
        // record saved below shows.
        f.put(FilerTok::Char(2)).put(FilerTok::String(L"n")).put(FilerTok::Short(0));
        CGeomVarScope scope(L"Sizes");
        scope.AddVariable(CGeomVariable(L"Old", 1));
        EXPECT_FALSE(scope.Open(&f));
        // Emptied as soon as the version byte is read, whatever the version.
        EXPECT_EQ(0, scope.Size());
        CMemoryFiler saved;
        ASSERT_TRUE(scope.Save(&saved));
        EXPECT_TRUE(saved.matches({FilerTok::Char(1), FilerTok::String(L""), FilerTok::Short(0)}));
    }
    {
        // A count larger than the record: the variables read stay, nothing behind them.
        CMemoryFiler f;
        f.put(FilerTok::Char(1)).put(FilerTok::String(L"n")).put(FilerTok::Short(30000));
        putIntVariable(f, L"A", 1);
        putIntVariable(f, L"B", 2);
        CGeomVarScope scope;
        EXPECT_FALSE(scope.Open(&f));
        EXPECT_EQ(2, scope.Size());
        EXPECT_EQ(2, scope.GetVarIntValue(L"B"));
    }
}

TEST(GeomVarScopeFiling, ListBrokenPartWayKeepsTheVariablesBeforeTheBreak)
{
    // Variables are read several at a time: breaks inside and at the ends of such runs, in a list
    // longer than a run and in one that a run holds whole.
    for (const auto& list : {std::make_pair(20, std::vector<int>{0, 1, 2, 7, 8, 9, 15, 16, 17, 19, 20}),
                             std::make_pair(5, std::vector<int>{0, 1, 4, 5})})
        for (int nWhole : list.second) {
            // kWritten is the count the record promises and nWhole the number of complete
            // variables in it. With 20 and 9, variables v0 to v8 are whole and the tenth stops
            // after its name.
            const int kWritten = list.first;
            SCOPED_TRACE(testing::Message() << kWritten << " written, " << nWhole << " whole");
            CMemoryFiler f;
            f.put(FilerTok::Char(1)).put(FilerTok::String(L"S")).put(FilerTok::Short(kWritten));
            // Names and values both follow the index, v3 holding 103 for example, so a variable
            // that is lost, repeated or out of place is noticed.
            for (int i = 0; i < nWhole; ++i) putIntVariable(f, (L"v" + std::to_wstring(i)).c_str(), 100 + i);
            if (nWhole < kWritten)
                f.put(FilerTok::Char(0)).put(FilerTok::String(L"cut"));  // ends in its head
            CGeomVarScope scope;
            scope.AddVariable(CGeomVariable(L"Old", 1));
            EXPECT_EQ(nWhole == kWritten ? 1 : 0, scope.Open(&f));
            ASSERT_EQ(nWhole, scope.Size());
            EXPECT_EQ(nullptr, scope.Variable(L"Old"));
            // The variable that broke off after its name must not remain as a half-read entry.
            EXPECT_EQ(nullptr, scope.Variable(L"cut"));
            for (int i = 0; i < nWhole; ++i)
                EXPECT_EQ(100 + i, scope.GetVarIntValue((L"v" + std::to_wstring(i)).c_str()));
            // After a broken read the scope has to be consistent enough to file again: the new
            // record must promise nWhole variables, not the kWritten of the damaged one.
            CMemoryFiler again;
            ASSERT_TRUE(scope.Save(&again));
            CGeomVarScope back;
            again.rewind();
            ASSERT_TRUE(back.Open(&again));
            EXPECT_EQ(nWhole, back.Size());
        }
}

TEST(GeomVarScopeFiling, FailureAtEveryCall)
{
    CGeomVarScope scope(L"S");
    scope.AddVariable(CGeomVariable(L"A", 1));
    scope.AddVariable(CGeomVariable(L"B", L"b"));
    expectEveryWriteFailure([&](CMemoryFiler& w) { return scope.Save(&w); });
    CMemoryFiler f;
    ASSERT_TRUE(scope.Save(&f));
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomVarScope back;
        const int nOk = back.Open(&r);
        // Even the last read of the record, the text of B, still belongs to an unfinished
        // variable, so a failure at whichever call leaves at most A.
        EXPECT_LE(back.Size(), 1);
        return nOk;
    });
}

TEST(GeomVarScopeFiling, VariablesWithoutKindAreLeftOut)
{
    CGeomVarScope scope(L"S");
    // A variable without a kind cannot be saved by itself, so the scope skips it and has to count
    // before writing: Size() is 2 here, but the filed count is 1.
    scope.AddVariable(CGeomVariable(L"Empty"));
    scope.AddVariable(CGeomVariable(L"A", 1));
    CMemoryFiler f;
    ASSERT_TRUE(scope.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1)).put(FilerTok::String(L"S")).put(FilerTok::Short(1));
    putIntVariable(expected, L"A", 1);
    EXPECT_TRUE(f.matches(expected));
}

TEST(GeomVarScopeFiling, MoreVariablesThanAShortCountsAreRefused)
{
    // 32767 is the largest count a Short can hold. Reading keeps all the equal names "v" as
    // separate entries, whereas AddVariable would assign each over the one before.
    CMemoryFiler f;
    f.put(FilerTok::Char(1)).put(FilerTok::String(L"big")).put(FilerTok::Short(32767));
    for (int i = 0; i < 32767; ++i) putIntVariable(f, L"v", i);
    CGeomVarScope scope;
    ASSERT_TRUE(scope.Open(&f));
    ASSERT_EQ(32767, scope.Size());

    CMemoryFiler full;
    EXPECT_TRUE(scope.Save(&full));
    EXPECT_TRUE(full.matches(f));

    // The name is new, so this appends and makes 32768 variables. The count is tested before the
    // first token, hence the empty filer after the refusal.
    scope.AddVariable(CGeomVariable(L"one more", 1));
    CMemoryFiler over;
    EXPECT_FALSE(scope.Save(&over));
    EXPECT_EQ(0, over.tokenCount());
}

// ---------------------------------------------------------------------------------------------
// CGeomVarListItem and CGeomVarListScope

TEST(GeomVarListItem, RoundTripAndCap)
{
    CGeomVarListItem item = makeList(L"Mount", 2);
    CMemoryFiler f;
    ASSERT_TRUE(item.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::String(L"Mount"), FilerTok::Char(2),
                           FilerTok::String(L"t0"), FilerTok::String(L"t1")}));

    // The count is filed as a signed Char, whose largest value is 127. Save still succeeds with
    // 130 texts and drops t127, t128 and t129 without notice.
    const CGeomVarListItem big = makeList(L"Big", 130);
    CMemoryFiler g;
    ASSERT_TRUE(big.Save(&g));
    g.rewind();
    CGeomVarListItem back = makeList(L"old", 5);
    ASSERT_TRUE(back.Open(&g));
    // Being at the end proves that the surplus texts were not written behind the 127 counted ones,
    // where they would shift whatever record came next.
    EXPECT_TRUE(g.atEnd());
    EXPECT_STREQ(L"Big", back.getName());
    ASSERT_EQ(127, back.m_aValues.length());
    EXPECT_EQ(L"t126", str(back.m_aValues[126]));
}

TEST(GeomVarListItem, NegativeCountAndTruncatedRecord)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::String(L"L")).put(FilerTok::Char(-5));
    CGeomVarListItem item = makeList(L"old", 3);
    EXPECT_TRUE(item.Open(&f));
    EXPECT_EQ(0, item.m_aValues.length());

    CMemoryFiler g;
    // The record promises 100 texts and holds one: reading fails, but the text already read stays.
    g.put(FilerTok::Char(0)).put(FilerTok::String(L"L")).put(FilerTok::Char(100)).put(FilerTok::String(L"a"));
    EXPECT_FALSE(item.Open(&g));
    ASSERT_EQ(1, item.m_aValues.length());
    EXPECT_EQ(L"a", str(item.m_aValues[0]));

    CMemoryFiler h;
    // Version 1 is not accepted for a list item, though a CGeomVarScope writes that very number.
    h.put(FilerTok::Char(1)).put(FilerTok::String(L"L")).put(FilerTok::Char(0));
    EXPECT_FALSE(item.Open(&h));
    EXPECT_EQ(0, item.m_aValues.length());  // emptied before the version is read
}

TEST(GeomVarListScope, LookupsReplaceAndDelete)
{
    CGeomVarListScope scope;
    scope.AddVariable(makeList(L"MOUNT", 3));
    scope.AddVariable(makeList(L"Other", 1));
    ASSERT_EQ(2, scope.Size());

    CGeomVarListItem mount(L"Mount");
    mount.m_aValues.append(CString(L"a"));
    mount.m_aValues.append(CString(L"b"));
    // The whole item is replaced, its name included, so "MOUNT" turns into "Mount". This differs
    // from CGeomVarScope::SetVariable, which keeps the stored name.
    CGeomVarListItem* pItem = scope.SetVariable(mount);
    ASSERT_EQ(scope.Variable(0), pItem);
    EXPECT_STREQ(L"Mount", pItem->getName());
    ASSERT_EQ(2, pItem->m_aValues.length());
    EXPECT_EQ(L"b", str(pItem->m_aValues[1]));

    EXPECT_EQ(nullptr, scope.SetVariable(makeList(L"Absent", 1)));
    EXPECT_EQ(2, scope.Size());
    // Matching "Other" ignoring case, the new item takes over its position instead of being
    // appended, and its spelling "other" is the one that remains.
    EXPECT_EQ(scope.Variable(1), scope.AddVariable(makeList(L"other", 4)));
    EXPECT_EQ(4, scope.Variable(L"OTHER")->m_aValues.length());
    EXPECT_EQ(nullptr, scope.Variable(2));
    EXPECT_EQ(nullptr, scope.Variable(-1));

    EXPECT_EQ(1, scope.DelVariable(L"mount"));
    EXPECT_EQ(0, scope.DelVariable(L"mount"));
    ASSERT_EQ(1, scope.Size());

    CGeomVarListScope copy(scope);
    copy.Variable(0)->setName(L"Renamed");
    EXPECT_STREQ(L"other", scope.Variable(0)->getName());
    copy.clear();
    EXPECT_EQ(0, copy.Size());
}

TEST(GeomVarListScope, FilingCapsAt127Lists)
{
    CGeomVarListScope scope;
    for (int i = 0; i < 130; ++i) {
        CString name;
        // The names have to differ, since AddVariable would otherwise replace one list over and
        // over.
        name.Format(L"L%d", i);
        scope.AddVariable(makeList(name, 1));
    }
    CMemoryFiler f;
    ASSERT_TRUE(scope.Save(&f));
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(1));
    // Token 0 is the version and token 1 the count, again limited to the 127 that a signed Char
    // can hold.
    EXPECT_EQ(127, f.token(1).n);
    f.rewind();
    CGeomVarListScope back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(127, back.Size());
    EXPECT_STREQ(L"L126", back.Variable(126)->getName());

    // The scope that still holds 127 lists is used again, so that its emptying can be seen.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1)).put(FilerTok::Char(0));
    EXPECT_FALSE(back.Open(&bad));
    EXPECT_EQ(0, back.Size());  // the lists go as soon as the version byte is read
}

// ---------------------------------------------------------------------------------------------
// CGeomVarCmd and CGeomVarSelect

TEST(GeomVarCmd, RoundTripThroughASelection)
{
    CGeomVarSelect select;
    select.m_nValue = 200;
    CGeomVarCmd cmd;
    cmd.m_strName = L"Show";
    cmd.m_nValue = 3;
    cmd.m_aVariables.append(CGeomVariable(L"A", 1));
    cmd.m_aVariables.append(CGeomVariable(L"Empty"));  // left out when filed
    select.m_aCommands.append(cmd);
    select.m_aCommands.append(CGeomVarCmd());

    CMemoryFiler f;
    ASSERT_TRUE(select.Save(&f));
    CMemoryFiler expected;
    // The value 200 does not fit a signed Char and is filed as 200 - 256 = -56, the same byte.
    // Open widens it without a sign, which gives 200 again.
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(200 - 256)).put(FilerTok::Short(2));
    expected.put(FilerTok::Char(0))
        .put(FilerTok::String(L"Show"))
        .put(FilerTok::Char(3))
        .put(FilerTok::Short(1));
    putIntVariable(expected, L"A", 1);
    // A default command is filed in full, with empty name, value 0 and no variables; unlike a
    // variable without kind it is not left out.
    expected.put(FilerTok::Char(0)).put(FilerTok::String(L"")).put(FilerTok::Char(0)).put(FilerTok::Short(0));
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomVarSelect back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(200, back.m_nValue);
    ASSERT_EQ(2, back.m_aCommands.length());
    EXPECT_EQ(L"Show", str(back.m_aCommands[0].m_strName));
    EXPECT_EQ(3, back.m_aCommands[0].m_nValue);
    ASSERT_EQ(1, back.m_aCommands[0].m_aVariables.length());
    EXPECT_EQ(1, back.m_aCommands[0].m_aVariables[0].getInteger());

    // Copies are deep.
    CGeomVarSelect copy(back);
    copy.m_aCommands[0].m_aVariables[0].setInteger(9);
    EXPECT_EQ(1, back.m_aCommands[0].m_aVariables[0].getInteger());
}

TEST(GeomVarCmd, BadVersionsAndOversizedLists)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(1)).put(FilerTok::String(L"c")).put(FilerTok::Char(0)).put(FilerTok::Short(0));
    CGeomVarCmd cmd;
    EXPECT_FALSE(cmd.Open(&f));
    CMemoryFiler g;
    g.put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Short(0));
    CGeomVarSelect select;
    EXPECT_FALSE(select.Open(&g));

    cmd.m_aVariables.setLogicalLength(32768);
    // Variables without a kind are left out of the filed count, so each one needs a value here for
    // the list to exceed the 32767 that a Short can hold.
    for (int i = 0; i < 32768; ++i) cmd.m_aVariables[i].setInteger(i);
    CMemoryFiler c;
    EXPECT_FALSE(cmd.Save(&c));
    EXPECT_EQ(0, c.tokenCount());

    // Default commands do count, so no values have to be set; 32768 is refused before a token is
    // written.
    select.m_aCommands.setLogicalLength(32768);
    CMemoryFiler s;
    EXPECT_FALSE(select.Save(&s));
    EXPECT_EQ(0, s.tokenCount());
}
