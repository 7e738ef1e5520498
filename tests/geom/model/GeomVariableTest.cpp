/*
 * Tests CGeomVariable, a named and lockable value that is an int, a double, a text, a size with a
 * unit letter, or nothing. Tables drive the conversions, the two kinds of comparison and the
 * remapping of names and values for rotated sides; further tests cover setters, copies, moves and
 * records. The name remapping depends on a process-wide setting, so the tests of it fix that
 * setting with KeepRotatedNames. Filing tests save into a CMemoryFiler, rewind it and read back
 * into a variable that often holds another value beforehand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "GeomSetting.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

std::wstring str(const CString& s)
{
    return std::wstring(static_cast<const wchar_t*>(s));
}

// A letter of 0 stands for a size without a unit, which then prints as the plain number.
tagSIZEVAR size(double f, wchar_t c)
{
    tagSIZEVAR s = {f, c};
    return s;
}

// Sets the one setting the rotation tests change, and restores it afterwards.
class KeepRotatedNames : public StateGuard<int>
{
public:
    // The base class is constructed before this body runs, so it takes hold of the setting while
    // that still has its old value. Setting it any earlier would make the guard restore the wrong
    // one.
    explicit KeepRotatedNames(int nValue) : StateGuard<int>(CGeomSetting::GetSetting()->m_bKeepRotatedNames)
    {
        CGeomSetting::GetSetting()->m_bKeepRotatedNames = nValue;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(GeomVariable, ConversionTable)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Each row names one variable and what getInteger, getDouble and getString must answer for it;
    // "what" appears in the failure message.
    struct Case
    {
        const char* what;
        CGeomVariable var;
        int nInt;
        double fDouble;
        const wchar_t* szText;
    };
    // Doubles are cut toward zero and clamped to the int range, and print with six decimals. Texts
    // are parsed separately for each target: in "  -7.5e1z" the int stops at the point and gives
    // -7, while the double takes the exponent too and gives -75.
    const Case cases[] = {
        {"int -5", CGeomVariable(L"v", -5), -5, -5.0, L"-5"},
        {"double 2.5", CGeomVariable(L"v", 2.5), 2, 2.5, L"2.500000"},
        {"double 2.9 truncates", CGeomVariable(L"v", 2.9), 2, 2.9, L"2.900000"},
        {"double -2.9 truncates", CGeomVariable(L"v", -2.9), -2, -2.9, L"-2.900000"},
        {"double above int range", CGeomVariable(L"v", 1e12), INT_MAX, 1e12, L"1000000000000.000000"},
        {"double below int range", CGeomVariable(L"v", -1e12), INT_MIN, -1e12, L"-1000000000000.000000"},
        {"size with letter", CGeomVariable(L"v", size(12.0, L'x')), 12, 12.0, L"12.000000x"},
        {"size without letter", CGeomVariable(L"v", size(12.0, 0)), 12, 12.0, L"12.000000"},
        {"size -3.75", CGeomVariable(L"v", size(-3.75, L'"')), -3, -3.75, L"-3.750000\""},
        {"text 12abc", CGeomVariable(L"v", L"12abc"), 12, 12.0, L"12abc"},
        {"text abc", CGeomVariable(L"v", L"abc"), 0, 0.0, L"abc"},
        {"text with space and sign", CGeomVariable(L"v", L"  -7.5e1z"), -7, -75.0, L"  -7.5e1z"},
        {"text beyond long", CGeomVariable(L"v", L"99999999999999999999"), INT_MAX, 1e20,
         L"99999999999999999999"},
        {"text beyond int only", CGeomVariable(L"v", L"3000000000"), INT_MAX, 3e9, L"3000000000"},
        {"text below int", CGeomVariable(L"v", L"-3000000000"), INT_MIN, -3e9, L"-3000000000"},
        {"empty text", CGeomVariable(L"v", L""), 0, 0.0, L""},
        {"null text", CGeomVariable(L"v", static_cast<const wchar_t*>(nullptr)), 0, 0.0, L""},
        {"no kind", CGeomVariable(L"v"), 0, 0.0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.nInt, c.var.getInteger());
        EXPECT_DOUBLE_EQ(c.fDouble, c.var.getDouble());
        EXPECT_EQ(std::wstring(c.szText), str(c.var.getString()));
    }

    // NaN and infinities are clamped like any other double out of range.
    EXPECT_EQ(0, CGeomVariable(L"v", kNaN).getInteger());
    EXPECT_EQ(INT_MAX, CGeomVariable(L"v", std::numeric_limits<double>::infinity()).getInteger());
    // A size converts like a double, so NaN becomes 0 here as well, not one of the int limits.
    EXPECT_EQ(0, CGeomVariable(L"v", size(kNaN, L'x')).getInteger());
}

TEST(GeomVariable, GetSizeOfEachKind)
{
    struct Case
    {
        CGeomVariable var;
        double fSize;
        wchar_t cUnit;
    };
    // Only the row that is itself a size has a letter. The text "1.5in" yields the number 1.5, and
    // what follows it is dropped, not taken for a unit.
    const Case cases[] = {
        {CGeomVariable(L"v", 7), 7.0, 0},        {CGeomVariable(L"v", 2.25), 2.25, 0},
        {CGeomVariable(L"v", L"1.5in"), 1.5, 0}, {CGeomVariable(L"v", size(4.0, L'm')), 4.0, L'm'},
        {CGeomVariable(L"v"), 0.0, 0},
    };
    for (const Case& c : cases) {
        const tagSIZEVAR s = c.var.getSize();
        EXPECT_DOUBLE_EQ(c.fSize, s.fSize);
        EXPECT_EQ(c.cUnit, s.cUnit);
    }
}

TEST(GeomVariable, DefaultVariableHasNothing)
{
    CGeomVariable v;
    EXPECT_STREQ(L"", v.getName());
    EXPECT_EQ(kMathNone, v.getType());
    EXPECT_EQ(0, v.getLock());
    EXPECT_TRUE(v.getString().IsEmpty());
    EXPECT_EQ(0, v.getInteger());
}

// ---------------------------------------------------------------------------------------------
// Setters

TEST(GeomVariable, SetTypeConvertsInPlace)
{
    CGeomVariable v(L"v", 1.5);
    // The current value is carried into the new kind by the usual conversion, so 1.5 becomes the
    // text "1.500000".
    v.setType(kMathString);
    EXPECT_EQ(kMathString, v.getType());
    EXPECT_EQ(L"1.500000", str(v.getString()));

    CGeomVariable t(L"v", L"42");
    // The value passes from text to int to size, and 42 survives each step; changing to kMathNone
    // then discards it.
    t.setType(kMathInteger);
    EXPECT_EQ(kMathInteger, t.getType());
    EXPECT_EQ(42, t.getInteger());
    t.setType(kMathSize);
    EXPECT_EQ(kMathSize, t.getType());
    EXPECT_DOUBLE_EQ(42.0, t.getSize().fSize);

    t.setType(kMathNone);
    EXPECT_EQ(kMathNone, t.getType());
    EXPECT_EQ(0, t.getInteger());

    // Without a value the new kind gets its zero.
    CGeomVariable n(L"v", static_cast<const wchar_t*>(nullptr));
    n.setType(kMathDouble);
    EXPECT_EQ(kMathDouble, n.getType());
    EXPECT_EQ(L"0.000000", str(n.getString()));
}

TEST(GeomVariable, SetStringReusesAndRegrowsItsBlock)
{
    // The 18 characters leave room for "short", while the next text has 34 and needs a larger
    // block.
    CGeomVariable v(L"v", L"a long enough text");
    v.setString(L"short");
    EXPECT_EQ(L"short", str(v.getString()));
    v.setString(L"now a much longer text than before");
    EXPECT_EQ(L"now a much longer text than before", str(v.getString()));
    // Null empties the value but leaves the kind a text.
    v.setString(nullptr);
    EXPECT_EQ(kMathString, v.getType());
    EXPECT_TRUE(v.getString().IsEmpty());
    // The int takes the place of the text, so the next setString starts from a value of another
    // kind and must not treat it as a text block.
    v.setInteger(3);
    v.setString(L"x");
    EXPECT_EQ(L"x", str(v.getString()));
}

TEST(GeomVariable, SetValueKeepsKindNameAndLock)
{
    CGeomVariable target(L"Zone", 1);
    target.setLock(1);
    // The source is converted to the target's kind: "7.9" is parsed as an int and gives 7. Name
    // and lock of the source are ignored.
    target.setValue(CGeomVariable(L"Other", L"7.9"));
    EXPECT_EQ(kMathInteger, target.getType());
    EXPECT_EQ(7, target.getInteger());
    EXPECT_STREQ(L"Zone", target.getName());
    EXPECT_EQ(1, target.getLock());

    // A target without a kind has nothing to convert to, so it takes over the kind of the source,
    // unit letter included.
    CGeomVariable empty(L"Empty");
    empty.setValue(CGeomVariable(L"s", size(3.0, L'k')));
    EXPECT_EQ(kMathSize, empty.getType());
    EXPECT_EQ(L'k', empty.getSize().cUnit);
    EXPECT_STREQ(L"Empty", empty.getName());

    // A double given a size becomes a size, so the letter survives.
    CGeomVariable dbl(L"d", 1.0);
    dbl.setValue(CGeomVariable(L"s", size(5.5, L'x')));
    EXPECT_EQ(kMathSize, dbl.getType());
    EXPECT_EQ(L"5.500000x", str(dbl.getString()));

    // A text target stays a text and receives the double in its printed form.
    CGeomVariable text(L"t", L"old");
    text.setValue(CGeomVariable(L"d", 1.5));
    EXPECT_EQ(kMathString, text.getType());
    EXPECT_EQ(L"1.500000", str(text.getString()));

    // An int given a size keeps its kind.
    CGeomVariable n(L"n", 0);
    n.setValue(CGeomVariable(L"s", size(9.9, L'x')));
    EXPECT_EQ(kMathInteger, n.getType());
    EXPECT_EQ(9, n.getInteger());
}

TEST(GeomVariable, CopiesAreDeep)
{
    CGeomVariable a(L"A", L"text");
    a.setLock(2);
    CGeomVariable b(a);
    b.setString(L"changed");
    EXPECT_EQ(L"text", str(a.getString()));
    // The lock is copied together with the value.
    EXPECT_EQ(2, b.getLock());

    CGeomVariable c(L"C", 5);
    // Assignment takes over name, kind and value, in contrast to setValue, which keeps the
    // target's name.
    c = a;  // across kinds
    EXPECT_STREQ(L"A", c.getName());
    EXPECT_EQ(kMathString, c.getType());
    EXPECT_EQ(L"text", str(c.getString()));

    // A source of the same kind without a value leaves the target without one.
    CGeomVariable d(L"D", L"held");
    d = CGeomVariable(L"E", static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(kMathString, d.getType());
    EXPECT_TRUE(d.getString().IsEmpty());

    // The held text has to survive when source and target are the same variable.
    CGeomVariable& self = c;
    c = self;
    EXPECT_EQ(L"text", str(c.getString()));
}

// A move takes name, lock, kind and value of every kind, and leaves a variable that can be
// used again; a move assignment exchanges the two.
TEST(GeomVariable, MovesTakeTheValueOfEachKind)
{
    struct Case
    {
        CGeomVariable var;
        const wchar_t* szValue;
    };
    const Case cases[] = {
        {CGeomVariable(L"I", -7), L"-7"},
        {CGeomVariable(L"D", 2.5), L"2.500000"},
        {CGeomVariable(L"S", L"a text"), L"a text"},
        {CGeomVariable(L"Z", size(3.0, L'm')), L"3.000000m"},
        {CGeomVariable(L"N", static_cast<const wchar_t*>(nullptr)), L""},  // a text kind, no value
        {CGeomVariable(L"E"), L""},                                        // no kind
    };
    for (const Case& c : cases) {
        // The table is const and cannot be moved from, so each round moves a copy and compares
        // with the untouched row.
        CGeomVariable source(c.var);
        source.setLock(3);
        CGeomVariable moved(std::move(source));
        EXPECT_STREQ(c.var.getName(), moved.getName());
        EXPECT_EQ(3, moved.getLock());
        EXPECT_EQ(c.var.getType(), moved.getType());
        EXPECT_EQ(c.szValue, str(moved.getString()));
        source.setDouble(1.0);  // the one moved from is a working variable
        EXPECT_EQ(1.0, source.getDouble());

        CGeomVariable target(L"T", L"former");
        // The former contents of the target, the name "T" and the text "former", end up in the
        // variable moved from; code relying on an emptied source would go wrong.
        target = std::move(moved);
        EXPECT_STREQ(c.var.getName(), target.getName());
        EXPECT_EQ(c.szValue, str(target.getString()));
        EXPECT_STREQ(L"T", moved.getName());
        EXPECT_EQ(L"former", str(moved.getString()));
        // Exchanging a variable with itself has to leave the value in place.
        CGeomVariable& self = target;
        target = std::move(self);
        EXPECT_EQ(c.szValue, str(target.getString()));
    }
}

// ---------------------------------------------------------------------------------------------
// Comparison

TEST(GeomVariable, EqualityTable)
{
    // Each pair is compared in both directions, since the two sides may be of different kinds. The
    // names differ in the rows, so equality rests on the values alone.
    struct Case
    {
        const char* what;
        CGeomVariable a;
        CGeomVariable b;
        bool bEqual;
    };
    // Two texts are compared as texts, but a text beside a number is converted first: "abc" gives
    // 0 and therefore equals the int 0. The doubles differ by 0.0000005 and by 0.000002, on either
    // side of the tolerance.
    const Case cases[] = {
        {"texts ignoring case", CGeomVariable(L"a", L"ABC"), CGeomVariable(L"b", L"abc"), true},
        {"different texts", CGeomVariable(L"a", L"abc"), CGeomVariable(L"b", L"abd"), false},
        {"within 1e-6", CGeomVariable(L"a", 1.0), CGeomVariable(L"b", 1.0000005), true},
        {"beyond 1e-6", CGeomVariable(L"a", 1.0), CGeomVariable(L"b", 1.000002), false},
        {"text and int numerically", CGeomVariable(L"a", L"5"), CGeomVariable(L"b", 5), true},
        {"non-number text is 0", CGeomVariable(L"a", L"abc"), CGeomVariable(L"b", 0), true},
        {"int and size", CGeomVariable(L"a", 3), CGeomVariable(L"b", size(3.0, L'x')), true},
        {"no values", CGeomVariable(L"a"), CGeomVariable(L"b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bEqual, c.a == c.b);
        EXPECT_EQ(c.bEqual, c.b == c.a);
    }
}

TEST(GeomVariable, CompareWithOrientation)
{
    // The result is nonzero when the values agree after each is multiplied by its sign. A null
    // variable on either side answers 0, which reads as different.
    const CGeomVariable i5(L"a", 5), iMinus5(L"b", -5), iMin(L"c", INT_MIN);
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(nullptr, 1, &i5, 1));
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(&i5, 1, nullptr, 1));
    // 5 times 1 and -5 times -1 are both 5; with the sign 1 on both sides, 5 and -5 differ.
    EXPECT_NE(0, CGeomVariable::CompareVarsWithOrientation(&i5, 1, &iMinus5, -1));
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(&i5, 1, &iMinus5, 1));
    // A sign of -1 on the smallest int must not overflow.
    EXPECT_NE(0, CGeomVariable::CompareVarsWithOrientation(&iMin, -1, &iMin, -1));
    // Negated, the smallest int is 2147483648, which an int cannot hold. If it wrapped around to
    // itself, this pair would wrongly count as equal.
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(&iMin, -1, &iMin, 1));

    // Kinds must match: the text "5" does not compare with the int 5 here.
    const CGeomVariable t5(L"t", L"5");
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(&t5, 1, &i5, 1));

    // Doubles and sizes compare exactly, letters ignored.
    const CGeomVariable d2(L"d", 2.0), d2b(L"d", 2.0000001), dm2(L"d", -2.0);
    // These two differ by 0.0000001, which operator== would accept; here there is no tolerance.
    EXPECT_EQ(0, CGeomVariable::CompareVarsWithOrientation(&d2, 1, &d2b, 1));
    EXPECT_NE(0, CGeomVariable::CompareVarsWithOrientation(&d2, -1, &dm2, 1));
    const CGeomVariable sa(L"s", size(3.0, L'a')), sb(L"s", size(-3.0, L'b'));
    EXPECT_NE(0, CGeomVariable::CompareVarsWithOrientation(&sa, 1, &sb, -1));

    // Texts ignore the signs and case.
    const CGeomVariable ta(L"t", L"Round"), tb(L"t", L"ROUND");
    EXPECT_NE(0, CGeomVariable::CompareVarsWithOrientation(&ta, 1, &tb, -1));
}

// ---------------------------------------------------------------------------------------------
// Rotation remapping

TEST(GeomVariableRotation, NameTable)
{
    // With the setting at 0 names are remapped; a value left over from elsewhere could change the
    // results of the whole table.
    KeepRotatedNames keep(0);
    // bSource picks the direction: false asks for the name to show for a stored one, true for the
    // stored name behind a shown one. nSign tells whether the value has to be negated along with
    // the renaming.
    struct Case
    {
        ULONG nKind;
        const wchar_t* szSide;
        const wchar_t* szName;
        bool bSource;
        const wchar_t* szExpected;  // null: no name
        int nSign;
    };
    // Near and Far exchange width with depth and the top and bottom changes with the offsets: on
    // Near, TopChange shows as OffsetL with sign -1. Bottom exchanges Top with Bottom and a final
    // L with R, so TopChangeR becomes BottomChangeL, also negated. Top, a missing side and unknown
    // names change nothing, and a null or empty name gives a null name with sign 1.
    const Case cases[] = {
        {0, L"Far", L"WidthIn", false, L"DepthIn", 1},
        {0, L"Near", L"TopChange", false, L"OffsetL", -1},
        {0, L"Near", L"OffsetL", true, L"TopChange", -1},
        {0, L"Far", L"TopChange", false, L"OffsetR", 1},
        {0, L"Far", L"OffsetR", false, L"BottomChange", -1},
        {0, L"Near", L"OffsetR", false, L"TopChange", 1},
        {0, L"far", L"widthin", false, L"DepthIn", 1},
        {0, L"Bottom", L"TopChangeR", false, L"BottomChangeL", -1},
        {0, L"Bottom", L"BottomChangeL", true, L"TopChangeR", -1},
        {0, L"Bottom", L"CenterChange", false, L"CenterChange", -1},
        {0, L"Bottom", L"WidthIn", false, L"WidthIn", 1},
        {0, L"Far", L"StifExtDepth", false, L"StifExtWidth", 1},
        {0, L"Near", L"StifExtWidth", false, L"StifExtDepth", 1},
        {0, L"Near", L"ShellDepthOutR", false, L"ShellWidthOutR", 1},
        {0, L"Near", L"CenterChange", false, L"OffsetC", -1},
        {0, L"Far", L"OffsetC", true, L"CenterChange", 1},
        {0, L"Top", L"WidthIn", false, L"WidthIn", 1},
        {0, L"Far", L"Unknown", false, L"Unknown", 1},
        {0, nullptr, L"WidthIn", false, L"WidthIn", 1},
        {0, L"", L"WidthIn", true, L"WidthIn", 1},
        {0, L"Far", L"", false, nullptr, 1},
        {0, L"Far", nullptr, true, nullptr, 1},
        {0, L"Top", L"", false, nullptr, 1},
    };
    for (const Case& c : cases) {
        // The trace prints a substitute for a null side or name, since both occur in the table.
        SCOPED_TRACE(testing::Message()
                     << (c.szSide ? c.szSide : L"(null)") << " " << (c.szName ? c.szName : L"(null)"));
        const tagINTTOSTRING r = c.bSource ? CGeomVariable::GetRotationSource(c.nKind, c.szSide, c.szName)
                                           : CGeomVariable::GetRotationDisplay(c.nKind, c.szSide, c.szName);
        EXPECT_EQ(c.nSign, r.nSign);
        if (c.szExpected)
            EXPECT_STREQ(c.szExpected, r.szName);
        else
            EXPECT_EQ(nullptr, r.szName);
    }
}

TEST(GeomVariableRotation, SourceUndoesDisplay)
{
    KeepRotatedNames keep(0);
    const wchar_t* names[] = {L"WidthIn",    L"DepthOutR",     L"ShellWidthOutL", L"CenterChange",
                              L"TopChange",  L"BottomChange",  L"OffsetC",        L"OffsetR",
                              L"OffsetL",    L"TieRodDepth",   L"AngleR",         L"RadiusL",
                              L"TopChangeL", L"BottomChangeR", L"CenterChangeL"};
    // Top is left out because it maps names to themselves.
    for (const wchar_t* side : {L"Near", L"Far", L"Bottom"}) {
        for (const wchar_t* name : names) {
            SCOPED_TRACE(testing::Message() << side << " " << name);
            const tagINTTOSTRING shown = CGeomVariable::GetRotationDisplay(0, side, name);
            const tagINTTOSTRING back = CGeomVariable::GetRotationSource(0, side, shown.szName);
            EXPECT_STREQ(name, back.szName);
            // The sign is the same in both directions, since multiplying by -1 twice restores the
            // value.
            EXPECT_EQ(shown.nSign, back.nSign);
        }
    }
}

TEST(GeomVariableRotation, KeepRotatedNamesSetting)
{
    {
        KeepRotatedNames keep(1);
        // Each of these kinds has bit 0x1 together with 0x400, 0x2000 or both, and that
        // combination keeps the names while the setting is on.
        for (ULONG nKind : {0x401u, 0x2001u, 0x2401u}) {
            const tagINTTOSTRING r = CGeomVariable::GetRotationDisplay(nKind, L"Far", L"WidthIn");
            EXPECT_STREQ(L"WidthIn", r.szName) << nKind;
            EXPECT_EQ(1, r.nSign);
            EXPECT_STREQ(L"OffsetL", CGeomVariable::GetRotationSource(nKind, L"Near", L"OffsetL").szName);
        }
        // Bit 0x1 alone, or without it, does not keep the names.
        for (ULONG nKind : {0x400u, 0x1u, 0x2000u}) {
            EXPECT_STREQ(L"DepthIn", CGeomVariable::GetRotationDisplay(nKind, L"Far", L"WidthIn").szName)
                << nKind;
        }
    }
    // The guard of the inner block has ended by now. With the setting off, even 0x401, which kept
    // its names above, is remapped.
    KeepRotatedNames keep(0);
    EXPECT_STREQ(L"DepthIn", CGeomVariable::GetRotationDisplay(0x401, L"Far", L"WidthIn").szName);
}

TEST(GeomVariableRotation, ResultRecordOwnsItsText)
{
    // The record holds its own copy of the name: the two pointers differ although the texts are
    // equal, so either record can go first.
    tagINTTOSTRING a(-1, L"Name");
    tagINTTOSTRING b(a);
    EXPECT_NE(a.szName, b.szName);
    EXPECT_STREQ(L"Name", b.szName);
    tagINTTOSTRING c;
    EXPECT_EQ(1, c.nSign);
    EXPECT_EQ(nullptr, c.szName);
    c = a;
    EXPECT_EQ(-1, c.nSign);
    EXPECT_STREQ(L"Name", c.szName);
    tagINTTOSTRING& self = c;
    c = self;
    EXPECT_STREQ(L"Name", c.szName);
    // An empty name is stored as null, even over a name already held, so a null check is enough to
    // find out whether there is one.
    c = tagINTTOSTRING(1, L"");
    EXPECT_EQ(nullptr, c.szName);
}

TEST(GeomVariableRotation, ValueTable)
{
    struct Case
    {
        const wchar_t* szVar;
        const wchar_t* szSide;
        const wchar_t* szValue;
        const wchar_t* szShown;
    };
    // Near turns a position a quarter one way, Right to Top and br to tr; Far turns it the other
    // way, Right to Bottom; Bottom makes half a turn, br to tl. Variable, side and value match
    // ignoring case, and a remapped value comes back in its standard spelling, so "2u-right" gives
    // "2U-Top". Other variables and unknown values pass unchanged.
    const Case cases[] = {
        {L"EXPLODENAME", L"Near", L"2U-Right", L"2U-Top"},
        {L"EXPLODENAME", L"Near", L"3-br", L"3-tr"},
        {L"EXPLODENAME", L"Far", L"2U-Right", L"2U-Bottom"},
        {L"EXPLODENAME", L"Bottom", L"3-br", L"3-tl"},
        {L"explodenamelin", L"near", L"2u-right", L"2U-Top"},
        {L"EXPLODENAMEINS", L"Near", L"3-bl", L"3-br"},
        {L"EXPLODENAME", L"Top", L"2U-Right", L"2U-Right"},
        {L"EXPLODENAME", nullptr, L"2U-Right", L"2U-Right"},
        {L"EXPLODENAME", L"", L"2U-Right", L"2U-Right"},
        {L"OTHER", L"Near", L"2U-Right", L"2U-Right"},
        {L"EXPLODENAME", L"Near", L"1-x", L"1-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szVar << " " << c.szValue);
        EXPECT_EQ(std::wstring(c.szShown),
                  str(CGeomVariable::GetRotationValueDisplay(c.szVar, c.szSide, c.szValue)));
    }

    for (const wchar_t* side : {L"Near", L"Far", L"Bottom"}) {
        for (const wchar_t* value :
             {L"2U-Right", L"2U-Bottom", L"2U-Left", L"2U-Top", L"3-br", L"3-bl", L"3-tl", L"3-tr"}) {
            const CString shown = CGeomVariable::GetRotationValueDisplay(L"EXPLODENAMEINS", side, value);
            // Without this check a remapping that did nothing would also pass the way back below.
            EXPECT_NE(std::wstring(value), str(shown));
            EXPECT_EQ(std::wstring(value),
                      str(CGeomVariable::GetRotationValueSource(L"EXPLODENAMEINS", side, shown)));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Filing

TEST(GeomVariableFiling, RecordOfEachKind)
{
    // A kind files one or two value tokens. nValueTokens says how many of the two array places
    // count; the Int(0) in the second place is mere filling.
    struct Case
    {
        CGeomVariable var;
        FilerTok value[2];
        int nValueTokens;
    };
    // A text without a value is filed as an empty string. A size writes its letter before its
    // number, and that order has to match on reading.
    Case cases[] = {
        {CGeomVariable(L"I", -7), {FilerTok::Int(-7), FilerTok::Int(0)}, 1},
        {CGeomVariable(L"D", 2.5), {FilerTok::Double(2.5), FilerTok::Int(0)}, 1},
        {CGeomVariable(L"T", L"text"), {FilerTok::String(L"text"), FilerTok::Int(0)}, 1},
        {CGeomVariable(L"N", static_cast<const wchar_t*>(nullptr)),
         {FilerTok::String(L""), FilerTok::Int(0)},
         1},
        {CGeomVariable(L"S", size(12.0, L'x')), {FilerTok::Char('x'), FilerTok::Double(12.0)}, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.var.getName());
        c.var.setLock(0x101);  // only the low 8 bits are filed
        CMemoryFiler f;
        ASSERT_TRUE(c.var.Save(&f));
        // The head is the version, the name, the lock and the kind. Of the lock 0x101 the low byte
        // 1 remains, which is also what Open gives back.
        std::vector<FilerTok> expected = {FilerTok::Char(0), FilerTok::String(c.var.getName()),
                                          FilerTok::Char(1), FilerTok::Char(c.var.getType())};
        for (int i = 0; i < c.nValueTokens; ++i) expected.push_back(c.value[i]);
        EXPECT_TRUE(f.matches(expected));

        f.rewind();
        // The target starts as a text, so for the other kinds reading has to drop that value and
        // change the kind.
        CGeomVariable back(L"old", L"old value");
        ASSERT_TRUE(back.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_STREQ(c.var.getName(), back.getName());
        EXPECT_EQ(1, back.getLock());
        EXPECT_EQ(c.var.getType(), back.getType());
        EXPECT_EQ(str(c.var.getString()), str(back.getString()));
    }
}

TEST(GeomVariableFiling, UnitLetterKeepsItsLowByte)
{
    CMemoryFiler f;
    // The letter is filed as one byte: 0x3A9 loses its high part and returns as 0xA9. It is
    // widened without a sign, otherwise 0xFFA9 would come back.
    ASSERT_TRUE(CGeomVariable(L"S", size(1.0, wchar_t(0x3A9))).Save(&f));
    f.rewind();
    CGeomVariable v;
    ASSERT_TRUE(v.Open(&f));
    EXPECT_EQ(wchar_t(0xA9), v.getSize().cUnit);
}

TEST(GeomVariableFiling, NoKindCannotBeSaved)
{
    CMemoryFiler f;
    // The failure comes only after the head has been written with kind 0, so the filer is left
    // with part of a record. A caller has to sort out such variables before saving.
    EXPECT_FALSE(CGeomVariable(L"Empty").Save(&f));
    EXPECT_TRUE(
        f.matches({FilerTok::Char(0), FilerTok::String(L"Empty"), FilerTok::Char(0), FilerTok::Char(0)}));
}

TEST(GeomVariableFiling, BadRecordsFail)
{
    {
        CMemoryFiler f;
        f.put(FilerTok::Char(1)).put(FilerTok::String(L"v")).put(FilerTok::Char(0)).put(FilerTok::Char(1));
        f.put(FilerTok::Int(3));
        CGeomVariable v(L"keep", 5);
        EXPECT_FALSE(v.Open(&f));
        EXPECT_EQ(kMathNone, v.getType());  // the old value is gone before reading
    }
    {
        CMemoryFiler f;
        // Kind 5 is not a known one; the variable ends up without kind or value, not with a number
        // that nothing can interpret.
        f.put(FilerTok::Char(0)).put(FilerTok::String(L"v")).put(FilerTok::Char(0)).put(FilerTok::Char(5));
        CGeomVariable v;
        EXPECT_FALSE(v.Open(&f));
        EXPECT_EQ(kMathNone, v.getType());
        EXPECT_EQ(0, v.getInteger());
    }
    {
        // A lock byte above 127 reads back zero-extended.
        CMemoryFiler f;
        f.put(FilerTok::Char(0)).put(FilerTok::String(L"v")).put(FilerTok::Char(-1)).put(FilerTok::Char(1));
        f.put(FilerTok::Int(3));
        CGeomVariable v;
        ASSERT_TRUE(v.Open(&f));
        EXPECT_EQ(255, v.getLock());
    }
}

TEST(GeomVariableFiling, FailureAtEveryCall)
{
    // A size has the longest record of the kinds, with six tokens, so failures between its letter
    // and its number are covered too.
    const CGeomVariable src(L"Size", size(8.0, L'x'));
    expectEveryWriteFailure([&](CMemoryFiler& w) { return src.Save(&w); });
    CMemoryFiler f;
    ASSERT_TRUE(src.Save(&f));
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        // A new variable holding a text is made for each run, so no run sees what an earlier
        // failed read left behind.
        CGeomVariable v(L"x", L"before");
        return v.Open(&r);
    });
}
