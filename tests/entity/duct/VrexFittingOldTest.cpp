// Fitting records of versions 0 to 21, written by hand through the host's DWG and DXF filers: what
// each layout fills, the conversions each version gets on the way in, and refused and damaged
// records.

#include <cstring>
#include <string>

#include "EntityFixture.h"
#include "HostRecordFailures.h"
#include "GeomEntDuct.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "OldFittingRecords.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/gisvg.h"

namespace {

using OldFittingRecords::WriteFitting;

// The pattern id FillSource gives its duct. Tap() overwrites it, so a test that needs a particular
// pattern passes that id and keeps the rest of the source as it is.
const _GUID kPlainPattern = {0x0BADF00Du, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
// The pattern the half-turn tests run with: a fitting that carries this id and has an owner gets
// 180 degrees added to TapSettlerRotation when its record is of version 16 to 20, or of 15 through
// the tap repair.
const _GUID kSettler = {0xED07B0D0u, 0x6145, 0x11D7, {0x88, 0xC7, 0x00, 0xE0, 0x29, 0x2A, 0xBA, 0xA2}};

// Adds one lazily made line to the drawing, to stand as the owner of a fitting. Being a line and
// not a fitting, it also serves as the branch that can give a tap no section.
class VrexFittingOldTest : public CEntityFixture
{
protected:
    // An entity in the drawing, for the owner references of old records.
    AcDbObjectId ownerId()
    {
        // The line is made on the first call and its id kept, so repeated calls within a test name
        // the same object. Code that reads m_idOwner directly needs an earlier ownerId() call, or
        // it sees a null id.
        if (m_idOwner.isNull()) {
            AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
            m_idOwner = addEntity(pLine);
            // Just the id is needed from here on, so the line is closed at once and does not stay
            // open for write while fittings that refer to it are read.
            pLine->close();
        }
        return m_idOwner;
    }
    AcDbObjectId m_idOwner;
};

// A rectangular end, 10 wide and 8 high.
CGeomConnDuct End(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vX, const CGeomVector3d& vZ)
{
    CGeomConnDuct conn;
    conn.m_nShape = 1;
    conn.m_fDimensionX = 10;
    conn.m_fDimensionY = 8;
    conn.m_strName[0] = L"TDC";
    conn.m_ptOrigin = ptOrigin;
    conn.m_vXDir = vX;
    conn.m_vZDir = vZ;
    // Called last, when section, origin and axes are all set.
    conn.CreateShell();
    return conn;
}

// A straight piece along X from 0 to 40 with one of each thing an old layout files.
void FillSource(CVrexFitting& fitting)
{
    // Later setDuct() calls on a filled source, such as the one in Tap(), rely on getting this
    // same duct back with its contents.
    CGeomEntDuct* pDuct = fitting.setDuct();
    pDuct->m_Id = kPlainPattern;
    pDuct->m_pShell->createBox(CGeomPoint3d(0, -5, -4), CGeomPoint3d(40, 5, 4));
    // The Z axis of each end points out of the piece and the X axis flips with it, so Z cross X is
    // (0, 0, 1) at both ends: (-1,0,0) x (0,-1,0) here and (1,0,0) x (0,1,0) at the far end.
    pDuct->m_connHold = End(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, -1, 0), CGeomVector3d(-1, 0, 0));
    pDuct->m_aConn.append(End(CGeomPoint3d(40, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0)));
    CGeomConnTap tap;
    tap.m_nShape = 2;
    // The size of 6 differs from the 10 of a rectangular End(), so a test can tell a tap that kept
    // its own section from one that took it from a branch fitting.
    tap.m_fDimensionX = 6;
    pDuct->m_aTap.append(tap);
    CGeomAccRod rod;
    rod.m_strName = L"Rod";
    pDuct->m_aRod.append(rod);

    CGeomAccCollar collar;
    collar.m_strName = L"Collar";
    // The collar stands on the side wall at y = 5. The box is 4 along X and 4 along Z, matching
    // the exit diameter, and runs from y = 5 to 7, matching the exit length of 2; origin and Z
    // axis lie on the wall and point outward.
    collar.createBox(CGeomPoint3d(18, 5, -2), CGeomPoint3d(22, 7, 2));
    collar.m_ptOrigin = CGeomPoint3d(20, 5, 0);
    collar.m_vXDir = CGeomVector3d(1, 0, 0);
    collar.m_vZDir = CGeomVector3d(0, 1, 0);
    collar.m_dExitDiameter = 4;
    collar.m_dExitLength = 2;
    // A value no other collar field holds, so that finding 45 after a read shows this very field
    // came through.
    collar.m_dSize5 = 45;
    pDuct->m_aCollar.append(collar);

    // Default objects are enough for the vanes, and for the tag point, stiffeners, grille and door
    // below: the tests look at how many of them arrive, not at what they hold.
    pDuct->m_aVaneTurn.append(CGeomAccVaneTurn());
    pDuct->m_aVaneRad.append(CGeomAccVaneRad());
    pDuct->m_aVaneRound.append(CGeomAccVaneRound());

    CGeomAccDamper damper;
    damper.m_strName = L"FD";
    // The box fills the whole section, 10 along Y and 8 along Z, and is 1 thick. With X along Y
    // and Z along the run, measuring it must give a width of 10 and a height of 8.
    damper.createBox(CGeomPoint3d(30, -5, -4), CGeomPoint3d(31, 5, 4));
    damper.m_ptOrigin = CGeomPoint3d(30.5, 0, 0);
    damper.m_vXDir = CGeomVector3d(0, 1, 0);
    damper.m_vZDir = CGeomVector3d(1, 0, 0);
    // Chosen to differ from the 1025 that reading an old damper record leaves here, so the value
    // tells which of the two ways the damper came in.
    damper.m_nFlags = 7;
    damper.m_dValue6 = 45;
    pDuct->m_aDamper.append(damper);

    pDuct->m_aTagPoint.append(CGeomPoint());
    pDuct->m_aStifInt.append(CGeomAccStifInt());
    pDuct->m_aStifExt.append(CGeomAccStifExt());
    pDuct->m_aDuctGrill.append(CGeomAccDuctGrill());
    pDuct->m_aAccessDoor.append(CGeomAccAccessDoor());
    // The inner shell lies 1 inside the outer box on each side wall and the gap shell 1 outside
    // it, so both are non-empty and neither equals the outer shell.
    pDuct->m_shellInner.createBox(CGeomPoint3d(0, -4, -3), CGeomPoint3d(40, 4, 3));
    pDuct->m_fInnerThickness = 0.25;
    pDuct->m_shellGap.createBox(CGeomPoint3d(0, -6, -5), CGeomPoint3d(40, 6, 5));
    fitting.AddPropDouble(L"Width", 10.0);
}

// The internal block a fitting's duct saves, for comparing two fittings.
std::vector<unsigned char> InternalBlock(const CVrexFitting& fitting)
{
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    EXPECT_NE(nullptr, fitting.getDuct());
    // EXPECT does not leave the function, and ASSERT cannot be used where a value is returned, so
    // the null case is guarded by hand. It yields an empty block.
    if (fitting.getDuct() != nullptr) {
        EXPECT_TRUE(fitting.getDuct()->SaveInternal(&f));
    }
    return dwg.data();
}

Acad::ErrorStatus ReadBack(HostDwgFiler& dwg, CVrexFitting& fitting)
{
    // The filer still stands at the end of what was written, so it goes back to the start before
    // the fitting reads.
    dwg.rewind();
    return fitting.dwgInFields(&dwg);
}

Acad::ErrorStatus ReadBack(HostDxfFiler& dxf, CVrexFitting& fitting)
{
    dxf.rewind();
    return fitting.dxfInFields(&dxf);
}

// The fitting written as a record of the version through a host filer of each kind and read into
// a fresh fitting; check() sees each.
template <class Check>
void ForBothFilers(const CVrexFitting& source, int nVersion, const OldFittingRecords::Fitting& how,
                   Check check)
{
    {
        SCOPED_TRACE("DWG");
        HostDwgFiler dwg;
        // An ASSERT here leaves this helper but not the test that called it: a failure in the DWG
        // half skips the DXF half, and the caller goes on with its next version.
        ASSERT_TRUE(WriteFitting(dwg, nVersion, source, how));
        CVrexFitting fitting;
        ASSERT_EQ(Acad::eOk, ReadBack(dwg, fitting));
        // A reader that stops early would leave bytes behind even when every checked field is
        // right. This is asked of the DWG filer only.
        EXPECT_TRUE(dwg.atEnd());
        check(fitting);
    }
    {
        SCOPED_TRACE("DXF");
        HostDxfFiler dxf;
        ASSERT_TRUE(WriteFitting(dxf, nVersion, source, how));
        CVrexFitting fitting;
        ASSERT_EQ(Acad::eOk, ReadBack(dxf, fitting));
        check(fitting);
    }
}

// A fitting of the version with an owner (or none), a pattern and the given size variables.
void Tap(CVrexFitting& fitting, const _GUID& pattern)
{
    FillSource(fitting);
    // Set after FillSource, which writes kPlainPattern into the same field.
    fitting.setDuct()->m_Id = pattern;
}

// Expected length of a list of which FillSource files exactly one item: 1 if the version's layout
// carries the list, 0 if not.
int On(bool b)
{
    return b ? 1 : 0;
}

// Draws the fitting into a recording and turns that into SVG text, so two fittings can be compared
// as strings. The fitting is not const because subWorldDraw is called on it.
std::string Picture(CVrexFitting& fitting)
{
    HostWorldDraw draw;
    draw.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_TRUE(fitting.subWorldDraw(&draw));
    return hostSvgFromRecording(draw.recording());
}

}  // namespace

TEST_F(VrexFittingOldTest, EveryVersionFillsWhatItsLayoutFiles)
{
    CVrexFitting source;
    FillSource(source);
    OldFittingRecords::Fitting how;
    // Without an owner m_subId would be null in every version, and the check that it is filled
    // from version 7 on could not hold.
    how.idOwner = ownerId();
    // Runs one past the old layouts: 22 is the current record, and it has to give the same content
    // as the last old ones.
    for (int v = 0; v <= 22; ++v) {
        SCOPED_TRACE(testing::Message() << "version " << v);
        ForBothFilers(source, v, how, [&](const CVrexFitting& fitting) {
            const CGeomEntDuct& duct = *fitting.getDuct();
            // Connector 0 is held outside the list in m_connHold and counts too: 1 + 1 = 2.
            EXPECT_EQ(2, fitting.ConnectorSize());
            EXPECT_EQ(10.0, duct.m_aConn[0].getDimensionX());
            EXPECT_EQ(1, duct.AccessorySize(kObjectRod));
            EXPECT_EQ(1, duct.AccessorySize(kObjectCollar));
            EXPECT_EQ(On(v >= 1), duct.AccessorySize(kObjectTurningVane));
            EXPECT_EQ(On(v >= 3), duct.AccessorySize(kObjectRadiusVane));
            EXPECT_EQ(On(v >= 4), duct.AccessorySize(kObjectRoundVane));
            EXPECT_EQ(On(v >= 6), duct.AccessorySize(kObjectDamper));
            EXPECT_EQ(On(v >= 7), duct.m_aTap.length());
            EXPECT_EQ(On(v >= 8), duct.m_aTagPoint.length());
            EXPECT_EQ(On(v >= 9), duct.AccessorySize(kObjectInternalStiffener));
            EXPECT_EQ(On(v >= 12), duct.AccessorySize(kObjectExternalStiffener));
            // Grilles and doors came with the internal block.
            EXPECT_EQ(On(v >= 20), duct.AccessorySize(kObjectDuctGrille));
            EXPECT_EQ(On(v >= 20), duct.AccessorySize(kObjectAccessDoor));
            EXPECT_EQ(v >= 7, !duct.m_subId.isNull());
            // The inner shell arrives from version 2 but its thickness only from 11, so records of
            // versions 2 to 10 have an inner shell with a thickness of 0.
            EXPECT_EQ(v >= 2, !duct.m_shellInner.isEmpty());
            EXPECT_EQ(v >= 11 ? 0.25 : 0.0, duct.m_fInnerThickness);
            EXPECT_EQ(v >= 18, !duct.m_shellGap.isEmpty());
            // The collar: from its old record up to 18, its own from 19.
            EXPECT_EQ(45.0, duct.m_aCollar[0].m_dSize5);
            EXPECT_EQ(CGeomPoint3d(20, 5, 0), duct.m_aCollar[0].m_ptOrigin);
            if (v >= 6) {
                // An old damper record is measured and patched; its own keeps its kind.
                const CGeomAccDamper& damper = duct.m_aDamper[0];
                // 1025 is 1024 + 1. The 7 of the source is not carried over from an old record;
                // from version 19 on it comes back unchanged.
                EXPECT_EQ(v <= 18 ? 1025 : 7, damper.m_nFlags);
                EXPECT_EQ(45.0, damper.m_dValue6);
                if (v <= 18) {
                    // Measured from the damper's box: y from -5 to 5 gives 10, z from -4 to 4
                    // gives 8.
                    EXPECT_DOUBLE_EQ(10.0, damper.m_dWidth);
                    EXPECT_DOUBLE_EQ(8.0, damper.m_dHeight);
                    EXPECT_EQ(kDamperHandleCylinder, damper.m_pHandles[1].getType());
                }
            }
            EXPECT_EQ(10.0, fitting.GetPropDouble(L"Width"));
        });
    }
}

TEST_F(VrexFittingOldTest, VersionZeroWithEmptyListsGivesConnectorZeroOnly)
{
    CVrexFitting source;
    CGeomEntDuct* pDuct = source.setDuct();
    pDuct->m_connHold = End(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    source.AddPropDouble(L"Width", 10.0);
    ForBothFilers(source, 0, OldFittingRecords::Fitting(), [&](const CVrexFitting& fitting) {
        const CGeomEntDuct& duct = *fitting.getDuct();
        EXPECT_EQ(1, fitting.ConnectorSize());
        EXPECT_EQ(10.0, duct.m_connHold.getDimensionX());
        // Lengths are not negative, so a sum of 0 means that each of the four lists is empty.
        EXPECT_EQ(
            0, duct.m_aConn.length() + duct.m_aTap.length() + duct.m_aRod.length() + duct.m_aCollar.length());
        EXPECT_TRUE(duct.m_subId.isNull());
        EXPECT_EQ(1, duct.m_pSizeVars->Size());
        // With no explode list in the source, the copying of explode names has nothing to work on
        // and adds no list of its own.
        EXPECT_EQ(0, duct.m_pList->Size());
    });
}

TEST_F(VrexFittingOldTest, VersionThirteenTakesTheOuterWallsAsItReads)
{
    CVrexFitting source;
    FillSource(source);
    OldFittingRecords::Fitting how;
    how.idOwner = ownerId();
    // With 1, the record holds a wall more than there are connectors. The reader has to consume it
    // as well, or the fields behind the walls are read out of place.
    for (int nExtra : {0, 1}) {
        SCOPED_TRACE(testing::Message() << nExtra << " records beyond the list");
        how.nExtraWalls = nExtra;
        ForBothFilers(source, 13, how, [&](const CVrexFitting& fitting) {
            const CGeomEntDuct& duct = *fitting.getDuct();
            // Connector 0 and the list connector are stored apart, so both are checked for having
            // received their wall.
            for (const CGeomConnDuct* pConn : {&duct.m_connHold, &duct.m_aConn[0]}) {
                // Walls 10 and 12 wide: a gap of 1 each side.
                EXPECT_EQ(1.0, pConn->getInsulationGap());
                // Index 1 of the paired fields takes the outer wall, while index 0 keeps the
                // connector's own TDC.
                EXPECT_EQ(L"Outer", pConn->m_strName[1]);
                EXPECT_EQ(0.75, pConn->m_fProfileA[1]);
                EXPECT_EQ(2, pConn->m_nProfile[1]);
                EXPECT_EQ(L"TDC", pConn->m_strName[0]);
                EXPECT_EQ(0, pConn->m_bDoubleWall);
                EXPECT_FALSE(pConn->isEmpty());
            }
            // What follows the outer walls is still in step.
            EXPECT_EQ(m_idOwner.asOldId(), duct.m_subId.m_nValue);
            EXPECT_EQ(1, duct.m_aTap.length());
            EXPECT_EQ(0.25, duct.m_fInnerThickness);
        });
    }
}

TEST_F(VrexFittingOldTest, VersionFourteenRenamesTapVariablesOfATapFittingOnly)
{
    for (bool bOwner : {true, false}) {
        SCOPED_TRACE(bOwner);
        CVrexFitting source;
        FillSource(source);
        // An integer and a text on purpose: both must come out as doubles under the new names, 3
        // as 3.0 and "2.5" as 2.5.
        source.AddPropInteger(L"TapSettlerOrientation", 3);
        source.AddPropString(L"TapSettlerMount", L"2.5");
        OldFittingRecords::Fitting how;
        if (bOwner) how.idOwner = ownerId();
        ForBothFilers(source, 14, how, [&](CVrexFitting& fitting) {
            const CGeomVarScope& vars = *fitting.getDuct()->m_pSizeVars;
            // The rename depends on the owner. With one, the old names are gone and the short ones
            // exist; without one, it is exactly the reverse.
            EXPECT_EQ(!bOwner, vars.Variable(L"TapSettlerOrientation") != nullptr);
            EXPECT_EQ(!bOwner, vars.Variable(L"TapSettlerMount") != nullptr);
            const CGeomVariable* pOrientation = vars.Variable(L"Orientation");
            const CGeomVariable* pMount = vars.Variable(L"Mount");
            ASSERT_EQ(bOwner, pOrientation != nullptr);
            ASSERT_EQ(bOwner, pMount != nullptr);
            // Without an owner both pointers are null, as just asserted, and there is nothing to
            // look into.
            if (!bOwner) return;
            EXPECT_EQ(2, int(pOrientation->getType()));  // doubles, whatever they were
            EXPECT_EQ(2, int(pMount->getType()));
            EXPECT_EQ(3.0, pOrientation->getDouble());
            EXPECT_EQ(2.5, pMount->getDouble());
        });
    }
}

TEST_F(VrexFittingOldTest, SettlerTapsOfAnOwnerTurnInVersionsUpTo20)
{
    // The turn adds 180 and takes off one full turn at most: 90 gives 270, 200 gives 380 - 360 =
    // 20, and 540 gives 720 - 360 = 360, not 0. A missing variable counts as 0 and is created with
    // 180. Without an owner, or from version 21 on, the stored value stays.
    const struct
    {
        int nVersion;
        bool bOwner;
        bool bStored;
        double fStored;
        double fExpected;
    } cases[] = {
        {16, true, false, 0, 180},  {16, true, true, 90, 270}, {17, true, true, 200, 20},
        {18, true, true, 540, 360}, {20, true, true, 90, 270}, {16, false, true, 90, 90},
        {15, true, true, 90, 270},  // through the tap repair
        {21, true, true, 90, 90},   // no turn any more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.nVersion << ", stored " << c.fStored);
        CVrexFitting source;
        Tap(source, kSettler);
        if (c.bStored) source.AddPropDouble(L"TapSettlerRotation", c.fStored);
        OldFittingRecords::Fitting how;
        if (c.bOwner) how.idOwner = ownerId();
        // A changed angle, or a variable that was not there before, means the turn ran.
        const bool bTurned = c.fExpected != c.fStored || !c.bStored;
        ForBothFilers(source, c.nVersion, how, [&](CVrexFitting& fitting) {
            const CGeomVariable* pVar = fitting.getDuct()->m_pSizeVars->Variable(L"TapSettlerRotation");
            ASSERT_EQ(bTurned || c.bStored, pVar != nullptr);
            EXPECT_DOUBLE_EQ(c.fExpected, pVar->getDouble());
            // The turn shows in the geometry too: connector 0 of the source has its X axis at (0,
            // -1, 0), and half a turn about its own Z axis reverses it.
            const CGeomVector3d vX = bTurned ? CGeomVector3d(0, 1, 0) : CGeomVector3d(0, -1, 0);
            EXPECT_EQ(vX, fitting.getDuct()->m_connHold.m_vXDir);
        });
    }
}

TEST_F(VrexFittingOldTest, TapsTakeTheirSectionFromFittingsUpToVersion15)
{
    // A branch fitting in the drawing, and a line that is no fitting.
    CVrexFitting* pBranch = new CVrexFitting();
    // Connector 0 of the branch is what a tap copies: shape 1 and a width of 10.
    pBranch->setDuct()->m_connHold =
        End(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    const AcDbObjectId idBranch = addEntity(pBranch);
    // Closed before any record is read, since the tap conversion has to open the branch through
    // its id.
    pBranch->close();

    CVrexFitting source;
    FillSource(source);
    CGeomEntDuct* pDuct = source.setDuct();
    // Shape 0 marks a tap without a section, while its size stays at 6. In version 16 both must
    // come back as they are, which shows that no section was fetched.
    pDuct->m_aTap[0].m_nShape = 0;
    pDuct->m_aTap[0].m_idBranch = CGeomObjId(idBranch.asOldId());
    // Copied after the shape was cleared, so the second tap starts without a section as well and
    // differs in its branch alone, which is the line.
    CGeomConnTap other = pDuct->m_aTap[0];
    other.m_idBranch = CGeomObjId(ownerId().asOldId());
    pDuct->m_aTap.append(other);
    // 7 is the first version that files taps, 15 the last whose taps are filled from the branch,
    // 16 the first that leaves them alone.
    for (int v : {7, 15, 16}) {
        SCOPED_TRACE(v);
        ForBothFilers(source, v, OldFittingRecords::Fitting(), [&](CVrexFitting& fitting) {
            const CGeomEntDuct& duct = *fitting.getDuct();
            EXPECT_EQ(v <= 15 ? 1 : 0, duct.m_aTap[0].m_nShape);
            EXPECT_EQ(v <= 15 ? 10.0 : 6.0, duct.m_aTap[0].m_fDimensionX);
            EXPECT_EQ(0, duct.m_aTap[1].m_nShape);  // a line gives no section
        });
    }
}

TEST_F(VrexFittingOldTest, ExplodeNamesAreCopiedUpToVersion21)
{
    CVrexFitting source;
    FillSource(source);
    // Named in mixed case here and looked up in capitals below, so the case of the name must make
    // no difference.
    CGeomVarListItem explode(L"ExplodeName");
    explode.m_aValues.append(CString(L"Line"));
    explode.m_aValues.append(CString(L"Arc"));
    source.setDuct()->m_pList->AddVariable(explode);
    // The size variable with the LIN ending goes with the copy expected below. There is none with
    // the INS ending, and no list of that name may appear.
    source.AddPropString(L"EXPLODENAMELIN", L"Line");
    for (int v : {0, 13, 21, 22}) {
        SCOPED_TRACE(v);
        ForBothFilers(source, v, OldFittingRecords::Fitting(), [&](CVrexFitting& fitting) {
            const CGeomVarListScope& lists = *fitting.getDuct()->m_pList;
            // The original list stays beside its copy.
            EXPECT_NE(nullptr, lists.Variable(L"EXPLODENAME"));
            EXPECT_EQ(nullptr, lists.Variable(L"EXPLODENAMEINS"));
            const CGeomVarListItem* pCopy = lists.Variable(L"EXPLODENAMELIN");
            ASSERT_EQ(v <= 21, pCopy != nullptr);
            if (pCopy == nullptr) return;
            EXPECT_STREQ(L"EXPLODENAMELIN", pCopy->getName());
            // The whole list is copied, not just the value the size variable names.
            ASSERT_EQ(2, pCopy->m_aValues.length());
            EXPECT_EQ(L"Arc", pCopy->m_aValues[1]);
        });
    }
}

TEST_F(VrexFittingOldTest, ANegativeCountIsAnEmptyListAndTheNextFieldFollows)
{
    CVrexFitting source;
    FillSource(source);
    for (bool bDxf : {false, true}) {
        SCOPED_TRACE(bDxf ? "DXF" : "DWG");
        // Version 0 by hand: connector 0, a count of 200 and no connector, one rod, no collar, an id.
        auto write = [&](auto& host) {
            ASSERT_EQ(Acad::eOk, OldFittingRecords::WriteHostPart(source, host));
            CVrexFiler f(&host);
            ASSERT_TRUE(source.CVrexEntity::Save(&f));
            f.setClass(L"CVrexFitting");
            f.set(char(0));
            source.getDuct()->m_connHold.Save(&f);
            // In a signed 8-bit char 200 is 200 - 256 = -56, so the count reads as negative and no
            // connector follows it.
            f.set(char(200));
            f.set(char(1));
            source.getDuct()->m_aRod[0].Save(&f);
            f.set(char(0));
            f.set(AcDbObjectId());
        };
        CVrexFitting fitting;
        if (bDxf) {
            HostDxfFiler dxf;
            write(dxf);
            ASSERT_EQ(Acad::eOk, ReadBack(dxf, fitting));
        } else {
            HostDwgFiler dwg;
            write(dwg);
            ASSERT_EQ(Acad::eOk, ReadBack(dwg, fitting));
            EXPECT_TRUE(dwg.atEnd());
        }
        EXPECT_EQ(0, fitting.getDuct()->m_aConn.length());
        // The rod follows directly after the bad count. Its name comes back right only if the
        // reader took no connector bytes for it.
        ASSERT_EQ(1, fitting.getDuct()->m_aRod.length());
        EXPECT_EQ(L"Rod", fitting.getDuct()->m_aRod[0].m_strName);
    }
}

TEST_F(VrexFittingOldTest, VersionsAbove22FailWithTheListsEmpty)
{
    CVrexFitting source;
    FillSource(source);
    // 23 is the first version past the current one and 255 the largest a version byte can hold.
    for (int v : {23, 255}) {
        SCOPED_TRACE(v);
        CVrexFitting fitting;
        HostDwgFiler current;
        // The fitting is first filled from a current record. Empty lists after the second read
        // then show that the failing read cleared them, not that they never held anything.
        ASSERT_TRUE(WriteFitting(current, 22, source));
        ASSERT_EQ(Acad::eOk, ReadBack(current, fitting));
        HostDwgFiler dwg;
        ASSERT_TRUE(WriteFitting(dwg, v, source));
        EXPECT_EQ(Acad::eDwgObjectImproperlyRead, ReadBack(dwg, fitting));
        const CGeomEntDuct& duct = *fitting.getDuct();
        // Connector 0 is a member and not a list item, so it still counts after the lists are
        // emptied.
        EXPECT_EQ(1, fitting.ConnectorSize());
        EXPECT_EQ(0, duct.m_aTap.length() + duct.m_aRod.length() + duct.m_aCollar.length() +
                         duct.m_aDamper.length() + duct.m_aVaneTurn.length() + duct.m_aVaneRad.length() +
                         duct.m_aVaneRound.length() + duct.m_aStifInt.length() + duct.m_aStifExt.length() +
                         duct.m_aTagPoint.length());
    }
}

TEST_F(VrexFittingOldTest, AFailedReadRunsNoConversion)
{
    CVrexFitting source;
    // Pattern, owner, stored rotation, explode list and LIN variable together give the conversions
    // something to act on, so a conversion run after a failed read would leave a trace.
    Tap(source, kSettler);
    source.AddPropDouble(L"TapSettlerRotation", 90.0);
    CGeomVarListItem explode(L"EXPLODENAME");
    source.setDuct()->m_pList->AddVariable(explode);
    source.AddPropString(L"EXPLODENAMELIN", L"Line");
    OldFittingRecords::Fitting how;
    how.idOwner = ownerId();
    // Version 6 has no owner reference yet, 13 files the outer walls, and 16 is among those that
    // get the half turn.
    for (int v : {6, 13, 16}) {
        SCOPED_TRACE(v);
        HostDwgFiler dwg;
        ASSERT_TRUE(WriteFitting(dwg, v, source, how));
        expectEveryHostReadFailure(dwg, [](HostDwgFiler& f, int n) {
            CVrexFitting fitting;
            const bool bRead = fitting.dwgInFields(&f) == Acad::eOk;
            const CGeomEntDuct* pDuct = fitting.getDuct();
            // A failed read may leave the fitting without a duct, so the pointer is tested before
            // it is used.
            if (n > 0 && pDuct != nullptr) {
                // 270 would be the stored 90 with the half turn added, and a list named
                // EXPLODENAMELIN would be the explode copy. The source holds neither.
                EXPECT_NE(270.0, fitting.GetPropDouble(L"TapSettlerRotation"));
                EXPECT_EQ(nullptr, pDuct->m_pList->Variable(L"EXPLODENAMELIN"));
            }
            return bRead;
        });
    }
}

TEST_F(VrexFittingOldTest, AnOldFittingSavedReadsBackAsTheCurrentRecordAndDrawsTheSame)
{
    CVrexFitting source;
    FillSource(source);
    HostDwgFiler old;
    // 18 is the last version whose damper is read from an old record and patched. No owner is
    // given, so no tap turn takes part.
    ASSERT_TRUE(WriteFitting(old, 18, source));
    CVrexFitting first;
    ASSERT_EQ(Acad::eOk, ReadBack(old, first));
    ASSERT_EQ(1025, first.getDuct()->m_aDamper[0].m_nFlags);

    for (bool bDxf : {false, true}) {
        SCOPED_TRACE(bDxf ? "DXF" : "DWG");
        CVrexFitting again;
        if (bDxf) {
            HostDxfFiler dxf;
            ASSERT_EQ(Acad::eOk, first.dxfOutFields(&dxf));
            ASSERT_EQ(Acad::eOk, ReadBack(dxf, again));
        } else {
            HostDwgFiler dwg;
            ASSERT_EQ(Acad::eOk, first.dwgOutFields(&dwg));
            // Written as the current record: the version byte follows the entity base record.
            HostDwgFiler expected;
            ASSERT_EQ(Acad::eOk, first.AcDbEntity::dwgOutFields(&expected));
            {
                CVrexFiler f(&expected);
                ASSERT_TRUE(first.CVrexEntity::Save(&f));
                ASSERT_TRUE(f.set(char(22)));
            }
            // Also guards the comparison below, which walks the whole expected range and would run
            // past a shorter record.
            ASSERT_LT(expected.data().size(), dwg.data().size());
            EXPECT_TRUE(std::equal(expected.data().begin(), expected.data().end(), dwg.data().begin()));
            ASSERT_EQ(Acad::eOk, ReadBack(dwg, again));
        }
        // The kind bits of the patched damper lived in memory only.
        const CGeomAccDamper& damper = again.getDuct()->m_aDamper[0];
        EXPECT_EQ(1, damper.m_nFlags);
        // 1025 has lost its 1024 and is 1, so the two dampers differ in memory. The saved blocks
        // and the pictures must match all the same.
        EXPECT_EQ(0, damper.IsIdentical(&first.getDuct()->m_aDamper[0]));
        EXPECT_EQ(InternalBlock(first), InternalBlock(again));
        EXPECT_EQ(Picture(first), Picture(again));
    }
}
