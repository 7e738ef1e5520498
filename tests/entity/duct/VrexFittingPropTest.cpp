// The duct fitting's palette rows and values: connection rows, the tap orientation and the
// values stored under the names a turn in plan gives them.

#include <cmath>
#include <cstdint>

#include "EntityFixture.h"
#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "ScriptedArx.h"
#include "VrexFitting.h"

namespace {

// Gives these tests a suite name of their own on top of the shared entity fixture; it adds no
// state.
class VrexFittingPropTest : public CEntityFixture
{};

// Rows point at these instead of copying them, so they live at file scope and outlast each row.
tagCATEGORYDESCRIPTION g_tap = {2, 0};
tagCATEGORYDESCRIPTION g_connection = {7, 0};
tagCATEGORYDESCRIPTION g_geometry = {1, 0};

// Builds a palette row with all other fields zeroed. In these tests the flag 0x100 asks for the
// name to be translated by the side in plan, and the flag 1 marks a row shown although the size
// scope lacks its name.
tagVARDESCRIPTION Row(const wchar_t* szName, int nKind, tagCATEGORYDESCRIPTION* pCategory = nullptr,
                      DWORD dwFlags = 0)
{
    tagVARDESCRIPTION row = {};
    row.lpszName = szName;
    row.nKind = nKind;
    row.pCategory = pCategory;
    row.dwFlags = dwFlags;
    return row;
}

// A fitting with n list connectors.
void AddConnectors(CVrexFitting& fitting, int n)
{
    // Creating the duct already provides connector 0, so ConnectionIn exists however small n is.
    CGeomEntDuct* pDuct = fitting.setDuct();
    for (int i = 0; i < n; ++i) pDuct->m_aConn.append(CGeomConnDuct());
}

CString Text(const _variant_t& value)
{
    // A value of another type yields a marker that equals none of the expected texts, so a wrong
    // type fails the comparison.
    return value.vt == VT_BSTR ? CString(value.bstrVal) : CString(L"<not text>");
}

}  // namespace

TEST_F(VrexFittingPropTest, ConnectionRowsNameExistingConnectorsOnly)
{
    CVrexFitting fitting;
    AddConnectors(fitting, 10);
    CVrexFitting three;
    AddConnectors(three, 3);
    CVrexFitting none;

    // The number is taken from the last character alone. ConnectionOut4 gives 4, present with ten
    // connectors and missing with three; ConnectionOut10 gives 0 and names nothing even when there
    // are ten. The case of the letters counts, as ConnectionIN shows.
    const struct
    {
        const wchar_t* szName;
        int bTen;
        int bThree;
    } cases[] = {
        {L"ConnectionIn", 1, 1},   {L"ConnectionOut1", 1, 1},  {L"ConnectionOut3", 1, 1},
        {L"ConnectionOut4", 1, 0}, {L"ConnectionOut10", 0, 0},  // its last character is 0
        {L"ConnectionOutX", 0, 0}, {L"Connection", 0, 0},      {L"ConnectionIN", 0, 0},
        {L"XonnectionOut1", 0, 0}, {L"ConnectionOut", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szName);
        EXPECT_EQ(c.bTen, fitting.IsConnectionExist(c.szName));
        EXPECT_EQ(c.bThree, three.IsConnectionExist(c.szName));
        EXPECT_EQ(0, none.IsConnectionExist(c.szName));
        tagVARDESCRIPTION row = Row(c.szName, 2, &g_connection);
        // The palette has to agree with IsConnectionExist for rows of the connection category.
        EXPECT_EQ(c.bThree, three.IsDisplayPropExist(&row));
        EXPECT_EQ(0, none.IsDisplayPropExist(&row));
    }
}

TEST_F(VrexFittingPropTest, RowsOfTapsExtendedVariablesAndTheSizeScope)
{
    CVrexFitting none;
    CVrexFitting plain;
    plain.setDuct();
    CVrexFitting tap;
    // Having an owner id is what makes this a tap here; no object with the id 12 is put into the
    // drawing.
    tap.setDuct()->m_subId = CGeomObjId(__int64(12));
    tap.AddPropDouble(L"Width", 10.0);

    tagVARDESCRIPTION tapRow = Row(L"TapAngle", 6, &g_tap);
    EXPECT_EQ(1, none.IsDisplayPropExist(&tapRow));
    // A tap row is hidden only for the fitting that has a duct and no owner. Without a duct the
    // row is offered.
    EXPECT_EQ(0, plain.IsDisplayPropExist(&tapRow));
    EXPECT_EQ(1, tap.IsDisplayPropExist(&tapRow));

    tagVARDESCRIPTION width = Row(L"Width", 5, &g_geometry);
    tagVARDESCRIPTION height = Row(L"Height", 5);
    tagVARDESCRIPTION zone = Row(L"Zone", 2, nullptr, 1);
    EXPECT_EQ(1, tap.IsDisplayPropExist(&width));
    // Once the size scope holds something, a row missing from it is hidden. Zone is missing too,
    // but its flag keeps it visible.
    EXPECT_EQ(0, tap.IsDisplayPropExist(&height));
    EXPECT_EQ(1, tap.IsDisplayPropExist(&zone));
    EXPECT_EQ(1, plain.IsDisplayPropExist(&height));  // an empty size scope offers every row
    EXPECT_EQ(1, none.IsDisplayPropExist(&height));
}

TEST_F(VrexFittingPropTest, OrientationOfATapOnItsOwner)
{
    const CGeomVector3d kUp(0, 0, 1);
    // The owner's shell axes pick the amount added to the tap angle. X up adds 270, so 90 gives
    // 360 and becomes 0, and 45 gives 315. X down adds 90. With X level and Y up, Y being Z cross
    // X, 180 is added: 900 + 180 = 1080, three full turns, becomes 0.
    const struct
    {
        CGeomVector3d vX;
        CGeomVector3d vZ;
        double fTapAngle;
        double fExpected;
    } cases[] = {
        {kUp, CGeomVector3d(1, 0, 0), 90.0, 0.0},                        // 360 - 360
        {kUp, CGeomVector3d(1, 0, 0), 45.0, 315.0},                      //
        {CGeomVector3d(0, 0, -1), CGeomVector3d(1, 0, 0), 90.0, 180.0},  // + 90
        {CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0), 90.0, 270.0},  // Y up: + 180
        {CGeomVector3d(1, 0, 0), kUp, 30.0, 30.0},                       // Y level: as stored
        {CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0), 900.0, 0.0},   // several turns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fExpected);
        CVrexFitting* pOwner = new CVrexFitting();
        CGeomEntDuct* pOwnerDuct = pOwner->setDuct();
        pOwnerDuct->m_pShell->m_vXDir = c.vX;
        pOwnerDuct->m_pShell->m_vZDir = c.vZ;
        // The owner stays open for now: its taps need the branch's id, and the branch needs the
        // owner's id, so neither can be finished before both are in the drawing.
        const AcDbObjectId idOwner = addEntity(pOwner);

        CVrexFitting* pBranch = new CVrexFitting();
        pBranch->setDuct()->m_subId = CGeomObjId(idOwner.asOldId());
        const AcDbObjectId idBranch = addEntity(pBranch);

        // A tap of some other branch comes first in the list. Taking the first tap instead of the
        // one with the matching id would work with its angle of 10 and give a wrong result.
        CGeomConnTap other;
        other.m_idBranch = CGeomObjId(__int64(idBranch.asOldId() + 1000));
        other.m_fTapParam[3] = 10.0;
        pOwnerDuct->m_aTap.append(other);
        CGeomConnTap mine;
        mine.m_idBranch = CGeomObjId(idBranch.asOldId());
        mine.m_fTapParam[3] = c.fTapAngle;
        pOwnerDuct->m_aTap.append(mine);
        // Closed before the branch computes, which has to open its owner to read the axes and
        // taps.
        pOwner->close();

        EXPECT_NEAR(c.fExpected, pBranch->CalcDisplayOrient(), 1e-9);
        tagVARDESCRIPTION row = Row(L"Orientation", 6);
        _variant_t value;
        ASSERT_EQ(1, pBranch->GetDisplayPropValue(&row, value));
        EXPECT_EQ(VT_R8, value.vt);
        // CalcDisplayOrient gives degrees, while the row's value is in radians: 270 becomes 1.5
        // pi.
        EXPECT_NEAR(c.fExpected * GeomConst::kPi / 180.0, value.dblVal, 1e-9);
        pBranch->close();
    }
}

TEST_F(VrexFittingPropTest, OrientationIsZeroWithoutATapOwner)
{
    // No owner; an owner that is no fitting; an owner that does not list the branch; no owner object.
    CVrexEntity* pOther = new CVrexEntity();
    pOther->setGeometry();
    const AcDbObjectId idOther = addEntity(pOther);
    pOther->close();
    CVrexFitting* pOwner = new CVrexFitting();
    // With X up, a tap on this owner would have 270 added. The result must still be 0, because the
    // owner lists no tap for the branch.
    pOwner->setDuct()->m_pShell->m_vXDir = CGeomVector3d(0, 0, 1);
    const AcDbObjectId idOwner = addEntity(pOwner);
    pOwner->close();

    for (__int64 nOwner : {__int64(0), idOther.asOldId(), idOwner.asOldId(), __int64(987654)}) {
        CVrexFitting* pBranch = new CVrexFitting();
        pBranch->setDuct()->m_subId = CGeomObjId(nOwner);
        addEntity(pBranch);
        EXPECT_EQ(0.0, pBranch->CalcDisplayOrient()) << nOwner;
        pBranch->close();
    }
    CVrexFitting none;
    EXPECT_EQ(0.0, none.CalcDisplayOrient());
}

TEST_F(VrexFittingPropTest, ConnectionValueIsTheHandleOfTheJoinedObject)
{
    CVrexFitting* pMate = new CVrexFitting();
    pMate->setDuct();
    const AcDbObjectId idMate = addEntity(pMate);
    pMate->close();
    AcDbObjectId idGone;
    idGone.setFromOldId(idMate.asOldId() + 5000);  // an id no object has

    CVrexFitting fitting;
    AddConnectors(fitting, 2);
    tagVARDESCRIPTION in = Row(L"ConnectionIn", 2, &g_connection);
    tagVARDESCRIPTION out2 = Row(L"ConnectionOut2", 2, &g_connection);
    tagVARDESCRIPTION out3 = Row(L"ConnectionOut3", 2, &g_connection);

    // Without the outside application nothing is joined.
    _variant_t value;
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&in, value));
    EXPECT_EQ(CString(L""), Text(value));

    CScriptedArx app(CZoltEntityArx::GetArx());
    // The reply below hands out the address of this connector, so it has to live as long as
    // requests are answered.
    CGeomConnDuct mateConn;
    app.on(ARXREQ_ISCONNECTED, [&](tagARXREQUEST* pRequest) {
        EXPECT_EQ(3, pRequest->m_nSubject);
        tagARXREQUESTDATA* pData = static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
        EXPECT_EQ(&fitting, pData->m_pObject);
        // The same field carries the asking fitting in and the address of the joined object's id
        // out. Connector 0 is answered with the mate, any other with the id that has no object.
        pData->m_pObject = const_cast<AcDbObjectId*>(pData->m_nIndex == 0 ? &idMate : &idGone);
        pData->m_nValue = __int64(reinterpret_cast<intptr_t>(&mateConn));
        return 1;
    });
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&in, value));
    ACHAR szMate[32] = {0};
    idMate.handle().getIntoAsciiBuffer(szMate, 32);
    EXPECT_EQ(CString(szMate), Text(value));
    EXPECT_EQ(ARXREQ_ISCONNECTED, app.requests().back().kind);

    // An object that does not open gives the handle of its id.
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&out2, value));
    ACHAR szGone[32] = {0};
    idGone.handle().getIntoAsciiBuffer(szGone, 32);
    EXPECT_EQ(CString(szGone), Text(value));

    // A connector that does not exist is not asked about.
    const size_t nAsked = app.requests().size();
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&out3, value));
    EXPECT_EQ(CString(L""), Text(value));
    EXPECT_EQ(nAsked, app.requests().size());

    // Only a name that starts with "Connection" is a connection row.
    tagVARDESCRIPTION inner = Row(L"InnerConnectionIn", 2);
    // The result does not matter here, just that no request went out.
    fitting.GetDisplayPropValue(&inner, value);
    EXPECT_EQ(nAsked, app.requests().size());
}

TEST_F(VrexFittingPropTest, TurnedNamesShowTheStoredValueWithItsSign)
{
    // Connector 0 level, its X pointing down: the "Near" side, where the offsets swap names and
    // signs.
    CVrexFitting fitting;
    CGeomEntDuct* pDuct = fitting.setDuct();
    pDuct->m_connHold.m_vZDir = CGeomVector3d(-1, 0, 0);
    pDuct->m_connHold.m_vXDir = CGeomVector3d(0, 0, -1);
    // The name swap depends on this side, so the test stops here if the axes do not give it.
    ASSERT_STREQ(L"Near", pDuct->m_connHold.GetPlanSideName());
    fitting.AddPropDouble(L"CenterChange", 3.0);
    // A decoy: a value of 99 would mean that the row was read under its own name and not as
    // CenterChange.
    fitting.AddPropDouble(L"OffsetC", 99.0);

    tagVARDESCRIPTION offset = Row(L"OffsetC", 5, nullptr, 0x100);
    EXPECT_EQ(1, fitting.IsDisplayPropExist(&offset));
    _variant_t value;
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&offset, value));
    EXPECT_EQ(VT_R8, value.vt);
    // Both name and sign are turned: the stored 3 of CenterChange shows as -3 under OffsetC.
    EXPECT_DOUBLE_EQ(-3.0, value.dblVal);

    // Without the flag the row is shown under its own name.
    tagVARDESCRIPTION plain = Row(L"OffsetC", 5);
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&plain, value));
    EXPECT_DOUBLE_EQ(99.0, value.dblVal);

    // The same for an integer and for a size with its unit letter.
    fitting.DelProperty(L"CenterChange");
    // OffsetC itself is still stored with 99, yet the flagged row is gone, since it stands for
    // CenterChange.
    EXPECT_EQ(0, fitting.IsDisplayPropExist(&offset));
    // A turned name whose variable is missing shows nothing.
    EXPECT_EQ(0, fitting.GetDisplayPropValue(&offset, value));

    fitting.AddPropInteger(L"CenterChange", 4);
    tagVARDESCRIPTION offsetInt = Row(L"OffsetC", 1, nullptr, 0x100);
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&offsetInt, value));
    EXPECT_EQ(CString(L"-4"), Text(value));

    tagSIZEVAR size = {2.5, L'"'};
    // The integer has to go first, so that the name can carry a size instead.
    fitting.DelProperty(L"CenterChange");
    fitting.AddPropSize(L"CenterChange", size);
    const CGeomVariable* pStored = pDuct->m_pSizeVars->Variable(L"CenterChange");
    ASSERT_NE(nullptr, pStored);
    tagVARDESCRIPTION offsetText = Row(L"OffsetC", 11, nullptr, 0x100);
    ASSERT_EQ(1, fitting.GetDisplayPropValue(&offsetText, value));
    // A result of 0 from Find means that the text begins with -2.5; what follows the number is
    // left open.
    EXPECT_EQ(0, Text(value).Find(L"-2.5"));
    EXPECT_EQ(2.5, pStored->getSize().fSize);  // the stored value stays
}
