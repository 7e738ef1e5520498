// The duct fitting's class, its record through the host's filers, the connector queries and the
// repair of old tap records.

#include <cmath>
#include <cstring>

#include "EntityFixture.h"
#include "HostRecordFailures.h"
#include "GeomEntDuct.h"
#include "GeomVarScope.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "host/entities.h"
#include "host/filer.h"

namespace {

// Checks a duct fitting against in-memory host filers: what it writes, what it reads back and
// which records it refuses. FillStraight builds a sample fitting, InternalBlock reduces a
// fitting's duct to bytes so that two fittings can be compared, and WriteWithVersion assembles a
// record by hand with a chosen version byte. A filer that was written has to be rewound before it
// is read. The remaining tests cover connector lookup, copying and PatchTapDimension, whose
// results depend on the duct's pattern id, its owner id and the entities in the drawing.
class VrexFittingRecordTest : public CEntityFixture
{};

// The two pattern ids whose taps PatchTapDimension turns when the duct has an owner. A duct with
// another id keeps its rotation and direction, as the last case of the turning test shows.
const _GUID kSettlerA = {0xED07B0D0u, 0x6145, 0x11D7, {0x88, 0xC7, 0x00, 0xE0, 0x29, 0x2A, 0xBA, 0xA2}};
const _GUID kSettlerB = {0xEBDF253Fu, 0x0A8E, 0x459D, {0x94, 0xE7, 0xFD, 0xD9, 0x02, 0x62, 0x4B, 0x8C}};

// A straight rectangular piece: connector 0 facing -X at the origin, one list connector facing
// +X at 40, a rod and a tap.
void FillStraight(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    // A fatal assertion returns from this helper alone, so it has to be void, and the calling test
    // runs on after a failure here.
    ASSERT_NE(nullptr, pDuct);
    pDuct->m_connHold.m_nShape = 1;
    pDuct->m_connHold.m_fDimensionX = 20;
    pDuct->m_connHold.m_fDimensionY = 10;
    pDuct->m_connHold.m_ptOrigin = CGeomPoint3d(0, 0, 0);
    pDuct->m_connHold.m_vXDir = CGeomVector3d(0, 1, 0);
    pDuct->m_connHold.m_vZDir = CGeomVector3d(-1, 0, 0);
    // Copying connector 0 carries over shape 1 and the 20 by 10 size, so the two ends match and
    // just the position and directions need setting.
    CGeomConnDuct end = pDuct->m_connHold;
    end.m_ptOrigin = CGeomPoint3d(40, 0, 0);
    end.m_vZDir = CGeomVector3d(1, 0, 0);
    // X is reversed together with Z so that Z cross X stays (0, 0, -1) at both ends.
    end.m_vXDir = CGeomVector3d(0, -1, 0);
    pDuct->m_aConn.append(end);
    CGeomAccRod rod;
    rod.m_strName = L"Rod 1";
    pDuct->m_aRod.append(rod);
    CGeomConnTap tap;
    tap.m_idBranch = CGeomObjId(__int64(77));
    tap.m_nShape = 2;
    tap.m_fDimensionX = 8;
    pDuct->m_aTap.append(tap);
    pDuct->m_Id = kSettlerB;
    pDuct->m_pSizeVars->AddVariable(CGeomVariable(L"Width", 20.0));
    // The colour belongs to the fitting and not to its duct, so InternalBlock does not cover it
    // and tests have to compare it separately.
    fitting.m_nSystemColor = 3;
}

// The internal block a fitting's duct saves, for comparing two fittings.
std::vector<unsigned char> InternalBlock(const CVrexFitting& fitting)
{
    // A fresh filer for each call, so the bytes depend on nothing written earlier.
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    // Not a fatal assertion, since this function returns a value. Without a duct the failure is
    // recorded and an empty block is returned.
    EXPECT_NE(nullptr, fitting.getDuct());
    if (fitting.getDuct() != nullptr) {
        EXPECT_TRUE(fitting.getDuct()->SaveInternal(&f));
    }
    return dwg.data();
}

// A record of the fitting as its DWG form, with the version byte replaced.
void WriteWithVersion(HostDwgFiler& dwg, char cVersion)
{
    CVrexFitting fitting;
    fitting.setDuct();
    // The qualified call writes the host part alone. The fitting's own dwgOutFields would go on to
    // write its own version byte, leaving no place for cVersion.
    ASSERT_EQ(Acad::eOk, fitting.AcDbEntity::dwgOutFields(&dwg));
    CVrexFiler f(&dwg);
    // The order is fixed: base record, then version byte, then internal block, the same sequence
    // the default round trip compares byte for byte.
    ASSERT_TRUE(fitting.CVrexEntity::Save(&f));
    ASSERT_TRUE(f.set(cVersion));
    ASSERT_TRUE(fitting.getDuct()->SaveInternal(&f));
    dwg.rewind();
}

}  // namespace

TEST_F(VrexFittingRecordTest, ClassIsRegisteredAsFittingUnderTheEntity)
{
    AcRxClass* pClass = CVrexFitting::desc();
    ASSERT_NE(nullptr, pClass);
    EXPECT_STREQ(L"CVrexFitting", pClass->name());
    EXPECT_STREQ(L"CVrexEntity", pClass->parentName());
    EXPECT_STREQ(L"VREX_FITTING", pClass->dxfName());
    EXPECT_EQ(0xBFF, pClass->proxyFlags());
    int nDwg = 0, nMaint = 0;
    pClass->getClassVersion(nDwg, nMaint);
    EXPECT_EQ(31, nDwg);
    EXPECT_EQ(55, nMaint);
    EXPECT_STREQ(CVrexRxClass::AppName(), pClass->appName());

    AcRxObject* pObject = pClass->create();
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(pObject, CVrexFitting::cast(pObject));
    EXPECT_EQ(pObject, CVrexEntity::cast(pObject));
    CVrexFitting* pFitting = CVrexFitting::cast(pObject);
    EXPECT_EQ(kObjectDuct, pFitting->GetType());
    // A newly created fitting has no geometry until setDuct is called or a record is read.
    EXPECT_EQ(nullptr, pFitting->getGeometry());
    // The object was never added to a drawing, so the test still owns it.
    delete pObject;

    CVrexEntity plain;
    // The cast goes by the runtime class: a plain base entity is no fitting, and null gives null.
    EXPECT_EQ(nullptr, CVrexFitting::cast(&plain));
    EXPECT_EQ(nullptr, CVrexFitting::cast(nullptr));
}

TEST_F(VrexFittingRecordTest, DefaultFittingRoundTripsThroughDwgAndDxf)
{
    CVrexFitting original;
    original.setDuct();

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexFitting fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
    // The reader has to consume exactly what the writer produced; a leftover byte would mean that
    // the two have drifted apart.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDwg));

    // The DWG form holds no marker: it is the host part, the base record, the version byte and the
    // internal block, byte for byte.
    HostDwgFiler expected;
    ASSERT_EQ(Acad::eOk, original.AcDbEntity::dwgOutFields(&expected));
    {
        CVrexFiler f(&expected);
        ASSERT_TRUE(original.CVrexEntity::Save(&f));
        ASSERT_TRUE(f.set(char(22)));
        ASSERT_TRUE(original.getDuct()->SaveInternal(&f));
    }
    EXPECT_EQ(expected.data(), dwg.data());

    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
    const std::vector<HostDxfFiler::Item>& items = dxf.items();
    // The item count stands for "not found", which the range assertions below rely on.
    size_t nEntity = items.size();
    size_t nFitting = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        // Group code 100 is the DXF subclass marker.
        if (items[i].code != 100) continue;
        if (items[i].value == "CVrexEntity") nEntity = i;
        if (items[i].value == "CVrexFitting") nFitting = i;
    }
    ASSERT_LT(nEntity, items.size());
    ASSERT_LT(nFitting, items.size());
    EXPECT_LT(nEntity, nFitting);
    ASSERT_LT(nFitting + 1, items.size());
    // The version follows the fitting's marker directly, as group 280 with its value in text form.
    EXPECT_EQ(280, items[nFitting + 1].code);
    EXPECT_EQ("22", items[nFitting + 1].value);
    dxf.rewind();
    CVrexFitting fromDxf;
    ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDxf));
}

TEST_F(VrexFittingRecordTest, FilledFittingRoundTripsThroughDwgAndDxf)
{
    CVrexFitting original;
    FillStraight(original);

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexFitting fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDwg));
    EXPECT_EQ(3, fromDwg.m_nSystemColor);
    // Connector 0 plus the one in the list.
    EXPECT_EQ(2, fromDwg.ConnectorSize());
    EXPECT_EQ(1, fromDwg.getDuct()->AccessorySize(kObjectRod));
    EXPECT_EQ(20.0, fromDwg.GetPropDouble(L"Width"));

    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
    dxf.rewind();
    CVrexFitting fromDxf;
    ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDxf));
    EXPECT_EQ(0, std::memcmp(&kSettlerB, &fromDxf.getDuct()->m_Id, sizeof(_GUID)));
}

TEST_F(VrexFittingRecordTest, VersionsAbove22AreRefusedWith301)
{
    // 255 reads as a negative char.
    for (int nVersion : {23, 255}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler dwg;
        // Where char is signed, 255 becomes -1, which a signed test for "greater than 22" would
        // let through. The version therefore has to be compared as an unsigned value.
        WriteWithVersion(dwg, char(nVersion));
        CVrexFitting fitting;
        EXPECT_EQ(Acad::eDwgObjectImproperlyRead, fitting.dwgInFields(&dwg));
    }
    // The same hand-made record with version 22 reads well, so the refusals above come from the
    // version byte and not from how the record was put together.
    HostDwgFiler good;
    WriteWithVersion(good, 22);
    CVrexFitting fitting;
    EXPECT_EQ(Acad::eOk, fitting.dwgInFields(&good));
}

TEST_F(VrexFittingRecordTest, SaveFailsWithoutGeometryAndAtEveryFailingCall)
{
    CVrexFitting empty;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&out));

    CVrexFitting filled;
    FillStraight(filled);
    // An undisturbed run counts the filer calls, and its record is reused for the read failures
    // below.
    HostDwgFiler counting;
    ASSERT_EQ(Acad::eOk, filled.dwgOutFields(&counting));
    const int nCalls = counting.callCount();
    // Keeps the loop from passing with next to nothing to try.
    ASSERT_GT(nCalls, 10);
    // Calls are numbered from 1. Each round fails one call, so a result that the save ignores
    // shows up under its number.
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(n);
        HostDwgFiler failing;
        failing.failAt(n, Acad::eFilerError, false);
        EXPECT_NE(Acad::eOk, filled.dwgOutFields(&failing));
    }

    // Reading back: every failing call fails the record.
    expectEveryHostReadFailure(counting, [](HostDwgFiler& f, int) {
        CVrexFitting back;
        return back.dwgInFields(&f) == Acad::eOk;
    });
}

TEST_F(VrexFittingRecordTest, ConnectorQueriesWrapAndAnswerNothingWithoutGeometry)
{
    CVrexFitting none;
    EXPECT_EQ(0, none.ConnectorSize());
    EXPECT_EQ(nullptr, none.Connector(0));
    EXPECT_EQ(nullptr, none.ConnectorHold());

    CVrexFitting single;
    single.setDuct();
    EXPECT_EQ(1, single.ConnectorSize());
    EXPECT_EQ(&single.getDuct()->m_connHold, single.Connector(5));  // 5 modulo 1

    CVrexFitting straight;
    FillStraight(straight);
    EXPECT_EQ(2, straight.ConnectorSize());
    // Index 0 is the hold connector, so list entry i answers to index i + 1.
    EXPECT_EQ(&straight.getDuct()->m_aConn[0], straight.Connector(1));
    // Indexes wrap at the count of 2: 2 modulo 2 is 0, the hold connector, and 3 modulo 2 is 1,
    // the list entry.
    EXPECT_EQ(&straight.getDuct()->m_connHold, straight.Connector(2));
    EXPECT_EQ(&straight.getDuct()->m_aConn[0], straight.Connector(3));
    EXPECT_EQ(straight.getDuct()->ConnectorHold(), straight.ConnectorHold());
}

TEST_F(VrexFittingRecordTest, CopyTakesOnlyTheSavedColour)
{
    CVrexFitting original;
    FillStraight(original);
    CVrexFitting copy(original);
    EXPECT_EQ(3, copy.m_nSystemColor);
    // The copy has no duct, so it needs setDuct or a read before its connectors can be used.
    EXPECT_EQ(nullptr, copy.getGeometry());
}

TEST_F(VrexFittingRecordTest, PatchFillsUnsetTapsFromBranchFittingsOnly)
{
    // A branch fitting in the drawing whose connector 0 is a double-wall rectangle.
    CVrexFitting* pBranch = new CVrexFitting();
    CGeomEntDuct* pBranchDuct = pBranch->setDuct();
    pBranchDuct->m_connHold.m_nShape = 1;
    pBranchDuct->m_connHold.m_fDimensionX = 14;
    pBranchDuct->m_connHold.m_fDimensionY = 6;
    pBranchDuct->m_connHold.m_bDoubleWall = 1;
    pBranchDuct->m_connHold.setInsulationGap(0.75);
    // Set on the source so that the check for 0 on the tap proves this flag is not copied.
    pBranchDuct->m_connHold.m_bStartEnd = 1;
    const AcDbObjectId idBranch = addEntity(pBranch);
    // Closed because an entity still open for write could not be opened again by the patch.
    pBranch->close();
    // Another entity class and a host line: no connector 0 to take.
    CVrexEntity* pOther = new CVrexEntity();
    // With geometry present, this entity is passed over for its class and not for being empty.
    pOther->setGeometry();
    const AcDbObjectId idOther = addEntity(pOther);
    pOther->close();
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId idLine = addEntity(pLine);
    pLine->close();

    CVrexFitting fitting;
    CGeomEntDuct* pDuct = fitting.setDuct();
    pDuct->m_Id = kSettlerA;  // no owner: the pattern does not matter
    pDuct->m_connHold.m_vXDir = CGeomVector3d(1, 0, 0);
    fitting.AddPropDouble(L"TapSettlerRotation", 90.0);
    // In order: a usable fitting, another entity class, a host line, an id with no entity behind
    // it, a null id, and the usable fitting again for the tap that is already set.
    const __int64 aBranches[] = {idBranch.asOldId(), idOther.asOldId(), idLine.asOldId(), 999999, 0,
                                 idBranch.asOldId()};
    for (__int64 nBranch : aBranches) {
        CGeomConnTap tap;
        tap.m_idBranch = CGeomObjId(nBranch);
        // Shape 0 marks a tap as unset. The dimension of 1 is a value that shows whether the patch
        // wrote to it.
        tap.m_nShape = 0;
        tap.m_fDimensionX = 1;
        pDuct->m_aTap.append(tap);
    }
    pDuct->m_aTap[5].m_nShape = 2;  // already set: kept

    fitting.PatchTapDimension();

    const CGeomConnTap& filled = pDuct->m_aTap[0];
    EXPECT_EQ(1, filled.m_nShape);
    EXPECT_EQ(14.0, filled.m_fDimensionX);
    EXPECT_EQ(6.0, filled.m_fDimensionY);
    EXPECT_EQ(1, filled.m_bDoubleWall);
    EXPECT_EQ(0.75, filled.getInsulationGap());
    EXPECT_EQ(0, filled.m_bStartEnd);
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1.0, pDuct->m_aTap[i].m_fDimensionX);
        EXPECT_EQ(i == 5 ? 2 : 0, pDuct->m_aTap[i].m_nShape);
    }
    // Although the pattern is kSettlerA, a duct without an owner id keeps both its direction and
    // its stored rotation.
    EXPECT_TRUE(pDuct->m_connHold.m_vXDir == CGeomVector3d(1, 0, 0));
    EXPECT_EQ(90.0, fitting.GetPropDouble(L"TapSettlerRotation"));
}

TEST_F(VrexFittingRecordTest, PatchTurnsSettlerTapsOfAnOwner)
{
    // The expected angles fit adding 180 and then correcting by 360 at most once. 90 gives 270;
    // 200 gives 380, then 20; -400 gives -220, then 140. 540 gives 720 and then 360, not 0, so a
    // full modulo would break that case.
    const struct
    {
        _GUID pattern;
        // When false, the property is not added at all, and the turn starts from 0 to give 180.
        bool bStored;
        double fStored;
        double fExpected;
        bool bTurned;
    } cases[] = {
        {kSettlerA, true, 90.0, 270.0, true},         {kSettlerB, true, 200.0, 20.0, true},
        {kSettlerA, false, 0.0, 180.0, true},         {kSettlerB, true, 540.0, 360.0, true},
        {kSettlerA, true, -400.0, 140.0, true},       {kSettlerA, true, 180.0, 0.0, true},
        {{0x1u, 0, 0, {0}}, true, 90.0, 90.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fStored);
        CVrexFitting fitting;
        CGeomEntDuct* pDuct = fitting.setDuct();
        pDuct->m_Id = c.pattern;
        // A non-null owner id is enough for the turn; the test adds no entity under this one.
        pDuct->m_subId = CGeomObjId(__int64(4242));
        pDuct->m_connHold.m_vXDir = CGeomVector3d(0.6, -0.8, 0.0);
        if (c.bStored) fitting.AddPropDouble(L"TapSettlerRotation", c.fStored);

        fitting.PatchTapDimension();

        // Looked up directly, so that the case without a stored rotation proves the variable was
        // created.
        const CGeomVariable* pVar = pDuct->m_pSizeVars->Variable(L"TapSettlerRotation");
        if (c.bTurned) {
            ASSERT_NE(nullptr, pVar);
            EXPECT_EQ(2, int(pVar->getType()));  // a double
            EXPECT_DOUBLE_EQ(c.fExpected, pVar->getDouble());
            // The equality above accepts -0.0 for 0.0, so the sign is checked apart; it matters
            // for 180, which turns to 0.
            EXPECT_FALSE(std::signbit(pVar->getDouble()));
            // A half turn about the connector's axis reverses its X direction, in step with the
            // 180 added to the angle.
            EXPECT_TRUE(pDuct->m_connHold.m_vXDir == CGeomVector3d(-0.6, 0.8, -0.0));
        } else {
            EXPECT_DOUBLE_EQ(c.fExpected, fitting.GetPropDouble(L"TapSettlerRotation"));
            EXPECT_TRUE(pDuct->m_connHold.m_vXDir == CGeomVector3d(0.6, -0.8, 0.0));
        }
    }
}
