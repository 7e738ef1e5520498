// The old variable records, the stub, and the palette values of variables.

#include <cmath>
#include <functional>

#include "EntityFixture.h"
#include "GeomVarDesc.h"
#include "GeomVarEnumList.h"
#include "GeomVarListScope.h"
#include "GeomVariable.h"
#include "VrexFiler.h"
#include "VrexStub.h"
#include "VrexVarListRecord.h"
#include "VrexVarRecord.h"
#include "host/filer.h"

namespace {

class VrexVarRecordTest : public CEntityFixture
{};

// A record written by hand through the DWG filer, rewound for reading.
void Write(HostDwgFiler& dwg, const std::function<void(CVrexFiler&)>& fill)
{
    // The filer wraps the caller's stream by address, so the values stay in dwg after this local
    // wrapper is gone, and each test puts a second CVrexFiler on the same stream to read them
    // back.
    CVrexFiler f(&dwg);
    fill(f);
    dwg.rewind();
}

tagVARDESCRIPTION Row(int nKind, void* pData = nullptr)
{
    // Zeroing the whole row first leaves every member not set below at null or 0. The row keeps
    // pData as a bare pointer, so whatever it points at has to outlive the row.
    tagVARDESCRIPTION row = {};
    row.lpszName = L"Row";
    row.nKind = nKind;
    row.pData = pData;
    return row;
}

}  // namespace

TEST_F(VrexVarRecordTest, OldVariableVersions)
{
    // Version 0: misspelt specification renamed for texts only; a later name replaces an earlier.
    HostDwgFiler v0;
    // The layout is a version char, a short count, then name, type char and value for each
    // variable, where type 1 carries an int, 2 a double and 3 a text. The casts matter because a
    // bare literal would reach set as an int.
    Write(v0, [](CVrexFiler& f) {
        f.set(char(0));
        f.set(short(4));
        f.set(CString(L"Specificaton"));
        f.set(char(3));
        f.set(CString(L"S1"));
        f.set(CString(L"Width"));
        f.set(char(2));
        f.set(2.5);
        f.set(CString(L"Width"));
        f.set(char(1));
        f.set(int(7));
        f.set(CString(L"Specificaton"));
        f.set(char(1));
        f.set(int(3));
    });
    CVrexVarRecord r0;
    CVrexFiler in0(&v0);
    ASSERT_EQ(1, r0.Open(&in0));
    // Four entries were written but three remain: the text one renamed to Specification, one
    // Width, and the integer one that keeps its misspelt name.
    ASSERT_EQ(3, r0.m_Scope.Size());
    EXPECT_EQ(CString(L"S1"), r0.m_Scope.GetVarStrValue(L"Specification"));
    EXPECT_STREQ(L"Specification", r0.m_Scope.Variable(0)->getName());
    EXPECT_EQ(7, r0.m_Scope.GetVarIntValue(L"Width"));
    // The replacement takes the type as well as the value: Width was first the real 2.5 and ends
    // as the integer 7.
    EXPECT_EQ(kMathInteger, r0.m_Scope.Variable(L"Width")->getType());
    EXPECT_STREQ(L"Specificaton", r0.m_Scope.Variable(2)->getName());
    // A version 0 entry has no lock byte, so each variable must come out unlocked.
    for (int i = 0; i < r0.m_Scope.Size(); ++i) EXPECT_EQ(0, r0.m_Scope.Variable(i)->getLock());

    // Version 1 keeps each lock; an unknown value type fails.
    HostDwgFiler v1;
    // Here a lock char stands between the name and the type char: A is locked with the real 1.0,
    // while B is unlocked and has type 4, which the reader does not know.
    Write(v1, [](CVrexFiler& f) {
        f.set(char(1));
        f.set(short(2));
        f.set(CString(L"A"));
        f.set(char(1));
        f.set(char(2));
        f.set(1.0);
        f.set(CString(L"B"));
        f.set(char(0));
        f.set(char(4));
    });
    CVrexVarRecord r1;
    CVrexFiler in1(&v1);
    EXPECT_EQ(0, r1.Open(&in1));
    // A failed Open does not roll back: A, read before the bad entry, is still in the scope.
    ASSERT_EQ(1, r1.m_Scope.Size());
    EXPECT_EQ(1, r1.m_Scope.Variable(0)->getLock());

    // A negative count is an empty list; version 4 fails.
    HostDwgFiler negative;
    Write(negative, [](CVrexFiler& f) {
        f.set(char(2));
        f.set(short(-3));
    });
    CVrexVarRecord rn;
    // The variable put in beforehand shows that Open empties the scope even when the count, here
    // -3, gives it nothing to read.
    rn.m_Scope.AddVariable(CGeomVariable(L"Old", 1));
    CVrexFiler inn(&negative);
    EXPECT_EQ(1, rn.Open(&inn));
    EXPECT_EQ(0, rn.m_Scope.Size());
    HostDwgFiler v4;
    Write(v4, [](CVrexFiler& f) { f.set(char(4)); });
    CVrexFiler in4(&v4);
    EXPECT_EQ(0, rn.Open(&in4));
}

TEST_F(VrexVarRecordTest, RecordsRoundTripThroughTheHostFilers)
{
    CVrexVarRecord record;
    record.m_Scope.AddVariable(CGeomVariable(L"Width", 2.5));
    // A letter outside ASCII checks that text survives the DXF form as well as plain names do.
    record.m_Scope.AddVariable(CGeomVariable(L"Name", L"\u0414"));
    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, record.dxfOutFields(&dxf));
    dxf.rewind();
    CVrexVarRecord back;
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&dxf));
    EXPECT_EQ(2, back.m_Scope.Size());
    EXPECT_EQ(CString(L"\u0414"), back.m_Scope.GetVarStrValue(L"Name"));
    CGeomVarScope scope;
    // GetVariable replaces what the target scope holds instead of merging into it, so Gone must
    // vanish and the size be 2, not 3.
    scope.AddVariable(CGeomVariable(L"Gone", 1));
    back.GetVariable(scope);
    EXPECT_EQ(2, scope.Size());
    EXPECT_EQ(nullptr, scope.Variable(L"Gone"));

    CVrexVarListRecord lists;
    CGeomVarListItem item(L"Sizes");
    item.m_aValues.append(CString(L"6"));
    item.m_aValues.append(CString(L"8"));
    lists.m_aLists.append(item);
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, lists.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexVarListRecord listsBack;
    ASSERT_EQ(Acad::eOk, listsBack.dwgInFields(&dwg));
    CGeomVarListScope listScope;
    listsBack.GetVariable(listScope);
    ASSERT_EQ(1, listScope.Size());
    // The list was stored as Sizes and is asked for as sizes, so the lookup has to ignore case.
    ASSERT_EQ(2, listScope.Variable(L"sizes")->m_aValues.length());

    CVrexStub stub;
    HostDxfFiler stubOut;
    ASSERT_EQ(Acad::eOk, stub.dxfOutFields(&stubOut));
    stubOut.rewind();
    CVrexStub stubBack;
    EXPECT_EQ(Acad::eOk, stubBack.dxfInFields(&stubOut));
}

TEST_F(VrexVarRecordTest, StubAndListFailures)
{
    HostDwgFiler v1;
    Write(v1, [](CVrexFiler& f) { f.set(char(1)); });
    CVrexStub stub;
    CVrexFiler in(&v1);
    EXPECT_EQ(0, stub.Open(&in));

    // A negative list count reads as none; a list cut short fails.
    HostDwgFiler negative;
    Write(negative, [](CVrexFiler& f) {
        f.set(char(0));
        f.set(short(-1));
    });
    CVrexVarListRecord lists;
    CVrexFiler inn(&negative);
    EXPECT_EQ(1, lists.Open(&inn));
    EXPECT_EQ(0, lists.m_aLists.length());
    HostDwgFiler cut;
    Write(cut, [](CVrexFiler& f) {
        f.set(char(0));
        // Both counts promise 30000 items, but the stream ends after one list name and one value,
        // so Open has to notice the end of the data and not trust the counts.
        f.set(short(30000));
        f.set(CString(L"L"));
        f.set(short(30000));
        f.set(CString(L"v"));
    });
    CVrexFiler inc(&cut);
    EXPECT_EQ(0, lists.Open(&inc));

    // More values than a short counts cannot be written.
    CGeomVarListItem big(L"Big");
    // The largest short is 32767, so 32768 values is the smallest number that does not fit.
    for (int i = 0; i < 32768; ++i) big.m_aValues.append(CString(L"x"));
    // The failed Open above may have left lists behind; emptying the array makes the oversized
    // list the only thing Save can refuse.
    lists.m_aLists.setLogicalLength(0);
    lists.m_aLists.append(big);
    HostDwgFiler out;
    CVrexFiler fo(&out);
    EXPECT_EQ(0, lists.Save(&fo));
    // The same refusal, a 0 from Save, reaches the host as an error status.
    EXPECT_EQ(Acad::eNotApplicable, lists.dwgOutFields(&out));
}

TEST_F(VrexVarRecordTest, ValueToDisplayByKind)
{
    // The mode is a static shared with other tests, and the loop below changes it for each case,
    // so its value is kept here and put back afterwards.
    const int bArx = CZoltEntityArx::g_bArx;
    CGeomVarEnumList list;
    list.AddValue(L"Round", L"Round");
    list.AddValue(L"Oval", L"Oval");
    const tagMEASUREDESCRIPTION area = {1, 0, 0, 0, 0, 0};
    // The text shown for a value that does not suit its kind is taken from the code itself, by
    // displaying a text variable as an integer, so the table need not spell it out.
    const CString undefined = [] {
        tagVARDESCRIPTION row = Row(kVarKindInteger);
        _variant_t v;
        CVrexVarRecord::ValueToDisplay(CGeomVariable(L"T", L"x"), &row, v);
        return CString(v.bstrVal);
    }();
    EXPECT_FALSE(undefined.IsEmpty());

    struct Case
    {
        const char* name;
        int nKind;
        CGeomVariable var;
        void* pData;
        int bArx;
        VARTYPE vt;
        // Null in a VT_BSTR case stands for the undefined text obtained above; the number in value
        // is compared only for the other variant types.
        const wchar_t* text;
        double value;
    };
    // Enum lookup ignores case and counts from 0, so oval gives 1, while a missing value gives 0,
    // the same as Round. Angles go in as degrees and come out as radians: 90 becomes pi/2. A piece
    // number of 0 counts as undefined, though 12 is shown as text.
    const Case cases[] = {
        {"integer as text", kVarKindInteger, CGeomVariable(L"N", 42), nullptr, 0, VT_BSTR, L"42", 0},
        {"text", kVarKindText, CGeomVariable(L"T", L"abc"), nullptr, 0, VT_BSTR, L"abc", 0},
        {"piece number", kVarKindText, CGeomVariable(L"PieceNumber", 12), nullptr, 0, VT_BSTR, L"12", 0},
        {"piece number 0", kVarKindText, CGeomVariable(L"PieceNumber", 0), nullptr, 0, VT_BSTR, nullptr, 0},
        {"date of a number", kVarKindDateTime, CGeomVariable(L"D", 1.5), nullptr, 0, VT_BSTR, nullptr, 0},
        {"enum in object-enabler mode", kVarKindEnum, CGeomVariable(L"S", L"oval"), &list, 0, VT_BSTR,
         L"oval", 0},
        {"enum index", kVarKindEnum, CGeomVariable(L"S", L"oval"), &list, 1, VT_I4, nullptr, 1},
        {"enum missing", kVarKindEnum, CGeomVariable(L"S", L"square"), &list, 1, VT_I4, nullptr, 0},
        {"measure", kVarKindMeasure, CGeomVariable(L"A", 2.0), (void*)&area, 0, VT_R8, nullptr, 2.0},
        {"length", kVarKindLength, CGeomVariable(L"L", 3.0), nullptr, 0, VT_R8, nullptr, 3.0},
        {"angle", kVarKindAngle, CGeomVariable(L"G", 90.0), nullptr, 0, VT_R8, nullptr, M_PI / 2},
        {"angle list", kVarKindAngleList, CGeomVariable(L"G", 180.0), nullptr, 0, VT_R8, nullptr, M_PI},
        {"lineweight", kVarKindLineWeight, CGeomVariable(L"W", 25), nullptr, 0, VT_INT, nullptr, 25},
        {"object list", kVarKindObjectList, CGeomVariable(L"O", 2.0), nullptr, 0, VT_BSTR, L"2.000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZoltEntityArx::g_bArx = c.bArx;
        tagVARDESCRIPTION row = Row(c.nKind, c.pData);
        _variant_t value;
        ASSERT_EQ(1, CVrexVarRecord::ValueToDisplay(c.var, &row, value));
        // The type is asserted before any value is read, because the variant's members share
        // storage and only the one vt names is meaningful.
        ASSERT_EQ(c.vt, value.vt);
        if (c.vt == VT_BSTR)
            EXPECT_EQ(c.text != nullptr ? CString(c.text) : undefined, CString(value.bstrVal));
        else if (c.vt == VT_R8)
            EXPECT_NEAR(c.value, value.dblVal, 1e-12);
        else if (c.vt == VT_I4)
            EXPECT_EQ(long(c.value), long(value.lVal));
        else
            EXPECT_EQ(int(c.value), value.intVal);
    }
    CZoltEntityArx::g_bArx = bArx;

    // A section size in millimetres with its unit letter.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    tagSIZEVAR size = {2.0, L'"'};
    tagVARDESCRIPTION sizeRow = Row(kVarKindSize);
    _variant_t sizeValue;
    ASSERT_EQ(1, CVrexVarRecord::ValueToDisplay(CGeomVariable(L"Z", size), &sizeRow, sizeValue));
    // The size of 2.0 is converted from inches, 2 x 25.4 = 50.8, while its letter is appended
    // unchanged.
    EXPECT_EQ(CString(L"50.8\""), CString(sizeValue.bstrVal));
    // This balances the PushLength above, so the millimetre setting does not carry over into later
    // code.
    CGeomMeasure::PopLength();

    // Kind 17 produces nothing.
    tagVARDESCRIPTION unknown = Row(17);
    // Starting from a known 5 lets the test see that a return of 0 leaves the caller's variant as
    // it was, both type and value.
    _variant_t untouched(5);
    EXPECT_EQ(0, CVrexVarRecord::ValueToDisplay(CGeomVariable(L"N", 1), &unknown, untouched));
    EXPECT_EQ(VT_INT, untouched.vt);
    EXPECT_EQ(5, untouched.intVal);
}
