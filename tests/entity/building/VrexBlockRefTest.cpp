// The product's block reference: its record and older versions, its variables and display values,
// its elevation and moves, the free ends worked out from the block's contents, its snaps, and the
// block turned into lines.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "EntityFixture.h"
#include "GeomEntBlock.h"
#include "GeomEntDuct.h"
#include "GeomEntFlex.h"
#include "GeomEntGrill.h"
#include "GeomEntPipe.h"
#include "GeomEntRDev.h"
#include "GeomMeasure.h"
#include "GeomVarScope.h"
#include "GeomWire.h"
#include "HostRecordFailures.h"
#include "VrexBlockRef.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "VrexFlex.h"
#include "VrexGrill.h"
#include "VrexPipe.h"
#include "VrexRDev.h"
#include "VrexVarRecord.h"
#include "host/filer.h"
#include "host/polyface.h"

namespace {

// Slack for end points that have been worked out through geometry. Doubles that are only stored
// and read back are compared exactly with EXPECT_EQ instead.
const double kTol = 1e-9;

// Fill and WriteOld put this pattern in the record, and the tests compare it byte for byte after
// reading. It is not zero, so a pattern left at zero by a read would show.
const _GUID kPattern = {0x1A2B3C4Du, 0x0102, 0x0304, {1, 2, 3, 4, 5, 6, 7, 8}};

class VrexBlockRefTest : public CEntityFixture
{
protected:
    // A new block record of the drawing holding the entities (each closed after it is added).
    AcDbObjectId addBlock(const wchar_t* szName, std::vector<AcDbEntity*> aEntities,
                          AcDb::UnitsValue nUnits = AcDb::kUnitsUndefined)
    {
        // The record goes into the table first, because entities can only be appended to a block
        // record that already belongs to a database. The checks here are EXPECT and not ASSERT,
        // since the ASSERT macros return without a value and this helper returns an id.
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, m_pDb->getBlockTable(pTable, AcDb::kForWrite));
        AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
        pBlock->setName(szName);
        pBlock->setBlockInsertUnits(nUnits);
        AcDbObjectId id;
        EXPECT_EQ(Acad::eOk, pTable->add(id, pBlock));
        // Appending hands the entity to the database, so it is closed here and never deleted. A
        // caller that passes a new entity must not use its pointer afterwards.
        for (AcDbEntity* pEntity : aEntities) {
            EXPECT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pEntity));
            pEntity->close();
        }
        // Record and table were open for write. Left open, they would make later opens of the same
        // objects fail, including the one that works out a reference's free ends from this block.
        pBlock->close();
        pTable->close();
        return id;
    }
};

// A straight rectangular piece from a to b along X: its hold end at a facing back, its other end
// at b facing on.
CVrexFitting* Straight(double a, double b, double y = 0)
{
    // The directions do not depend on the order of a and b. Straight(40, 0) has its hold end at 40
    // facing -X and its other end at 0 facing +X, so both face the ends of Straight(0, 40) there.
    // The closed ring case relies on this.
    CVrexFitting* pFitting = new CVrexFitting();
    CGeomEntDuct* pDuct = pFitting->setDuct();
    CGeomConnDuct& hold = pDuct->m_connHold;
    hold.m_nShape = 1;
    hold.m_fDimensionX = 10;
    hold.m_fDimensionY = 5;
    hold.m_ptOrigin = CGeomPoint3d(a, y, 0);
    hold.m_vZDir = CGeomVector3d(-1, 0, 0);
    hold.m_vXDir = CGeomVector3d(0, 1, 0);
    // The copy takes over shape and dimensions, so both ends have the same section. Z and X are
    // reversed together, a half turn about the world Z axis, which leaves the cross product of the
    // two at (0, 0, -1) for both ends.
    CGeomConnDuct end = hold;
    end.m_ptOrigin = CGeomPoint3d(b, y, 0);
    end.m_vZDir = CGeomVector3d(1, 0, 0);
    end.m_vXDir = CGeomVector3d(0, -1, 0);
    pDuct->m_aConn.append(end);
    return pFitting;
}

// A block reference of the product with its geometry, the pattern and a variable of each scope.
void Fill(CVrexBlockRef& ref)
{
    // setGeometry creates the geometry that a new reference lacks, and without it the record
    // cannot be saved. Width lands in the size scope and Zone in the extended one, so a test can
    // tell the two apart after reading.
    ref.setGeometry()->m_Id = kPattern;
    ref.AddPropDouble(L"Width", 12.0);
    ref.AddExPropInteger(L"Zone", 4);
}

// The record of a block reference of an older version: the host's part, the marker, the version,
// the pattern GUID, then what writeRest adds.
template <class Rest>
void WriteOld(HostDwgFiler& dwg, char cVersion, Rest writeRest)
{
    CVrexBlockRef ref;
    // The call is qualified to write the entity's part alone. The override in CVrexBlockRef would
    // refuse this reference, which has no geometry, and would otherwise write the newest version.
    // The order of the writes below is the order in which the reader expects them.
    ASSERT_EQ(Acad::eOk, ref.AcDbEntity::dwgOutFields(&dwg));
    CVrexFiler f(&dwg);
    ASSERT_TRUE(f.setClass(L"CVrexBlockRef"));
    ASSERT_TRUE(f.set(cVersion));
    ASSERT_TRUE(f.set(kPattern));
    writeRest(f);
    // Rewinding leaves the filer ready for dwgInFields, so callers read at once. A failed ASSERT
    // above leaves only this helper, and the calling test still goes on.
    dwg.rewind();
}

std::vector<CGeomPoint3d> DuctEnds(const CGeomEntBlock& block)
{
    // The ends keep the order of the block's list. Callers compare by index, so a change in that
    // order fails a test even when the same points are present.
    std::vector<CGeomPoint3d> aEnds;
    for (int i = 0; i < block.m_aConnDuct.length(); ++i) aEnds.push_back(block.m_aConnDuct[i].getEnd());
    return aEnds;
}

}  // namespace

// ------------------------------------------------------------------ record

TEST_F(VrexBlockRefTest, RecordRoundTripKeepsTheHostPartAndBothScopes)
{
    const AcDbObjectId blockId =
        addBlock(L"Unit", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0))});
    CVrexBlockRef ref;
    ref.setBlockTableRecord(blockId);
    ref.setPosition(AcGePoint3d(7, 8, 9));
    Fill(ref);
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, ref.dwgOutFields(&dwg));
    // Reading has to begin at the start of what was just written, and the filer stands at its end.
    dwg.rewind();

    CVrexBlockRef back;
    ASSERT_EQ(Acad::eOk, back.dwgInFields(&dwg));
    const CGeomEntBlock* pBlock = back.getGeometry();
    ASSERT_NE(nullptr, pBlock);
    EXPECT_EQ(0, std::memcmp(&kPattern, &pBlock->m_Id, sizeof(_GUID)));
    EXPECT_EQ(12.0, back.GetPropDouble(L"Width"));
    EXPECT_EQ(4, back.GetExPropInteger(L"Zone"));
    // Block and position are not set on the new object by the test, so they can only have come
    // from the host's part of the record.
    EXPECT_EQ(blockId, back.blockTableRecord());
    EXPECT_TRUE(back.position().isEqualTo(AcGePoint3d(7, 8, 9)));

    // A clone made through filing keeps its block and contents.
    std::unique_ptr<CVrexBlockRef> pClone(CVrexBlockRef::cast(ref.clone()));
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(blockId, pClone->blockTableRecord());
    EXPECT_EQ(4, pClone->GetExPropInteger(L"Zone"));

    // Every failing read of the record answers a failure.
    expectEveryHostReadFailure(dwg, [](HostDwgFiler& f, int) {
        // A fresh reference is made for each attempt, so nothing left by one failed read can help
        // the next. The result tells the helper whether the read succeeded.
        CVrexBlockRef r;
        return r.dwgInFields(&f) == Acad::eOk;
    });
}

TEST_F(VrexBlockRefTest, SaveWithoutGeometryFailsAndUnknownVersionsDoNotRead)
{
    // A reference has no geometry until something asks for it, and without geometry there is no
    // pattern to save. Saving then answers eNotApplicable, which also stops cloning, since a clone
    // is made through the record.
    CVrexBlockRef empty;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&out));

    // The two values lie just outside the versions that read, 4 above them and -1 below. The
    // negative one checks that the lower bound is tested too and that a signed char does not slip
    // through.
    for (char cVersion : {char(4), char(-1)}) {
        HostDwgFiler dwg;
        WriteOld(dwg, cVersion, [](CVrexFiler&) {});
        CVrexBlockRef ref;
        EXPECT_EQ(Acad::eDwgObjectImproperlyRead, ref.dwgInFields(&dwg)) << int(cVersion);
    }
    // Another class's marker is no block reference's record.
    HostDwgFiler dwg;
    // The record is built by hand because WriteOld always writes the right marker. The version 3
    // is in range, so the class marker is what sets this record apart. No particular error code is
    // required, only a failure.
    CVrexBlockRef ref;
    ASSERT_EQ(Acad::eOk, ref.AcDbEntity::dwgOutFields(&dwg));
    CVrexFiler f(&dwg);
    f.setClass(L"CVrexFitting");
    f.set(char(3));
    dwg.rewind();
    EXPECT_NE(Acad::eOk, ref.dwgInFields(&dwg));
}

TEST_F(VrexBlockRefTest, OldVersionsTakeTheVariablesOfTheExtensionDictionary)
{
    // In versions 0 and 2 the record holds no file name, so the variable keeps "old". Version 1
    // stores "unit.dwg" after the pattern, which replaces the value of an existing FileName
    // variable. Where the size record has no such variable, the stored name is dropped and none is
    // added, hence the null expectation.
    struct Case
    {
        char cVersion;
        bool bFileNameVariable;  // the old size record holds "FileName"
        const wchar_t* szExpectFileName;
    } cases[] = {{0, true, L"old"}, {1, true, L"unit.dwg"}, {1, false, nullptr}, {2, true, L"old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "version " << int(c.cVersion) << " FileName " << c.bFileNameVariable);
        CVrexBlockRef* pRef = new CVrexBlockRef();
        // The reference must belong to a database before it can have an extension dictionary. It
        // stays open from here to the close at the end of the case.
        addEntity(pRef);
        ASSERT_EQ(Acad::eOk, pRef->createExtensionDictionary());
        AcDbDictionary* pDict = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pDict, pRef->extensionDictionary(), AcDb::kForWrite));
        // The size variables lie under VREX_OBJVARKEY and the extended ones under VREX_OBJEXTKEY.
        // Each record gets a different variable, so exchanging the keys in the reader would lose
        // both values.
        CVrexVarRecord* pSize = new CVrexVarRecord();
        pSize->m_Scope.AddVariable(CGeomVariable(L"Width", 10.0));
        if (c.bFileNameVariable) pSize->m_Scope.AddVariable(CGeomVariable(L"FileName", L"old"));
        AcDbObjectId recordId;
        ASSERT_EQ(Acad::eOk, pDict->setAt(L"VREX_OBJVARKEY", pSize, recordId));
        pSize->close();
        CVrexVarRecord* pIdent = new CVrexVarRecord();
        pIdent->m_Scope.AddVariable(CGeomVariable(L"Floor", L"2"));
        ASSERT_EQ(Acad::eOk, pDict->setAt(L"VREX_OBJEXTKEY", pIdent, recordId));
        // Both variable records and the dictionary are closed before the reference is read,
        // because dwgInFields must open them itself to take the variables over.
        pIdent->close();
        pDict->close();

        HostDwgFiler dwg;
        WriteOld(dwg, c.cVersion, [&](CVrexFiler& f) {
            // Only version 1 has something after the pattern. A string written for versions 0 or 2
            // would be data their readers do not expect.
            if (c.cVersion == 1) f.set(CString(L"unit.dwg"));
        });
        ASSERT_EQ(Acad::eOk, pRef->dwgInFields(&dwg));
        const CGeomEntBlock* pBlock = pRef->getGeometry();
        ASSERT_NE(nullptr, pBlock);
        EXPECT_EQ(0, std::memcmp(&kPattern, &pBlock->m_Id, sizeof(_GUID)));
        // The geometry carries the id of the object it belongs to, and reading must set it as well
        // as the pattern.
        EXPECT_EQ(pRef->objectId().asOldId(), pBlock->m_pId->get());
        EXPECT_EQ(10.0, pRef->GetPropDouble(L"Width"));
        EXPECT_EQ(CString(L"2"), pRef->GetExPropString(L"Floor"));
        if (c.szExpectFileName != nullptr)
            EXPECT_EQ(CString(c.szExpectFileName), pRef->GetPropString(L"FileName"));
        else
            EXPECT_EQ(nullptr, pBlock->m_pSizeVars->Variable(L"FileName"));

        // Written back as the newest version, the scopes in the record.
        HostDwgFiler out;
        ASSERT_EQ(Acad::eOk, pRef->dwgOutFields(&out));
        out.rewind();
        // This reference is in no database and has no extension dictionary, so its variables can
        // only come from the record. That proves the old variables were moved into it on saving.
        CVrexBlockRef back;
        ASSERT_EQ(Acad::eOk, back.dwgInFields(&out));
        EXPECT_EQ(10.0, back.GetPropDouble(L"Width"));
        EXPECT_EQ(CString(L"2"), back.GetExPropString(L"Floor"));
        pRef->close();
    }
}

// ------------------------------------------------------------------ variables and display values

TEST_F(VrexBlockRefTest, StringsAreOnlySetWhileNumbersAreAdded)
{
    CVrexBlockRef ref;
    // Without geometry both queries answer 1, and asking must not create the geometry, as the null
    // pointer below confirms.
    EXPECT_EQ(1, ref.IsExPropExist(L"Anything"));  // no geometry
    EXPECT_EQ(1, ref.IsExPropReadOnly(L"Anything"));
    EXPECT_EQ(nullptr, ref.m_pGeometry);

    // A string goes only into a variable that exists, even through the Add calls, so all of these
    // answer 0. SetPropDouble likewise needs an existing variable.
    EXPECT_EQ(0, ref.SetPropString(L"Name", L"x"));
    EXPECT_EQ(0, ref.AddPropString(L"Name", L"x"));
    EXPECT_EQ(0, ref.AddExPropString(L"Floor", L"1"));
    EXPECT_EQ(0, ref.SetPropDouble(L"Width", 1.0));
    // The answer has changed from 1 to 0, so geometry exists by now: one of the refused calls
    // above created it even though it stored nothing.
    EXPECT_EQ(0, ref.IsExPropExist(L"Floor"));
    EXPECT_EQ(1, ref.AddPropDouble(L"Width", 3.0));
    // Names are matched without regard to case, here and for "floor" below.
    EXPECT_EQ(3.0, ref.GetPropDouble(L"WIDTH"));
    EXPECT_EQ(1, ref.AddExPropInteger(L"Floor", 1));
    // The string is accepted now because the integer call has created the variable. It replaces
    // the 1, and reading it back as an integer turns the text "7" into 7.
    EXPECT_EQ(1, ref.AddExPropString(L"floor", L"7"));
    EXPECT_EQ(7, ref.GetExPropInteger(L"Floor"));
    EXPECT_EQ(0, ref.IsExPropReadOnly(L"Floor"));
    EXPECT_EQ(1, ref.DelExProperty(L"Floor"));
    EXPECT_EQ(0, ref.DelExProperty(L"Floor"));
    // Deleting removes the variable but not the geometry, so the answer is 0 and not the 1 given
    // for a reference without geometry.
    EXPECT_EQ(0, ref.IsExPropExist(L"Floor"));
}

TEST_F(VrexBlockRefTest, ExtendedRowsShowByTheSizeScope)
{
    CVrexBlockRef ref;
    // The last argument marks this row as extended, while the Width row leaves it out. Only the
    // extended row is looked up.
    tagVARDESCRIPTION zone = DescriptionRow(L"Zone", kVarKindText, 1);
    tagVARDESCRIPTION width = DescriptionRow(L"Width", kVarKindLength);
    EXPECT_EQ(1, ref.IsDisplayPropExist(&zone));  // no geometry
    ref.AddExPropString(L"Zone", L"A");           // stores nothing: strings are not added
    ref.AddExPropInteger(L"Zone", 1);
    ref.AddPropDouble(L"Height", 2.0);
    // Zone exists in the extended scope at this point, yet the row is hidden, because the size
    // scope decides. The Width row shows although no Width is stored.
    EXPECT_EQ(0, ref.IsDisplayPropExist(&zone));  // the size scope lacks it
    EXPECT_EQ(1, ref.IsDisplayPropExist(&width));
    ref.AddPropDouble(L"Zone", 1.0);
    EXPECT_EQ(1, ref.IsDisplayPropExist(&zone));
}

TEST_F(VrexBlockRefTest, DisplayValuesInTheBlocksInsertUnits)
{
    const AcDbObjectId inchId = addBlock(L"Inch", {}, AcDb::kUnitsInches);
    const AcDbObjectId mmId = addBlock(L"Millimetre", {}, AcDb::kUnitsMillimeters);
    CVrexBlockRef ref;
    ref.setPosition(AcGePoint3d(0, 0, 10));
    ref.AddPropDouble(L"Width", 2.0);
    tagVARDESCRIPTION width = DescriptionRow(L"Width", kVarKindLength);
    const tagVARDESCRIPTION elevations[] = {DescriptionRow(L"TopAbs", kVarKindLength),
                                            DescriptionRow(L"centerabs", kVarKindLength),
                                            DescriptionRow(L"BottomAbs", kVarKindLength)};
    // Display values are worked out while the block's units stand in for the current length unit.
    // This saved unit is compared after each case to show that the setting is put back.
    const VrexDb::LengthValue nBefore = CGeomMeasure::CurLength();
    // The position is in drawing units and the scale turns it into inches. A block in inches shows
    // this number, and one in millimetres shows 25.4 times as much.
    const double fElevation = 10.0 / CGeomMeasure::ScaleLength();

    struct Case
    {
        AcDbObjectId block;  // null: a record that does not open
        double fFactor;      // of the value shown in inches
    } cases[] = {{inchId, 1.0}, {mmId, 25.4}, {AcDbObjectId(), 1.0}};
    // The width shown for the inch block is the yardstick for the other cases, so the test does
    // not depend on how the stored 2.0 relates to an inch.
    _variant_t inchWidth;
    ref.setBlockTableRecord(inchId);
    ASSERT_EQ(1, ref.GetDisplayPropValue(&width, inchWidth));
    for (const Case& c : cases) {
        ref.setBlockTableRecord(c.block);
        _variant_t value;
        ASSERT_EQ(1, ref.GetDisplayPropValue(&width, value));
        EXPECT_NEAR(c.fFactor * inchWidth.dblVal, value.dblVal, 1e-9);
        ASSERT_EQ(1, ref.GetDisplayTapValue(&width, value));
        EXPECT_NEAR(c.fFactor * inchWidth.dblVal, value.dblVal, 1e-9);
        // The row is copied because the call takes a pointer to a row that is not const. Top,
        // centre and bottom give the same number, as a block reference has one height, its
        // insertion point's.
        for (tagVARDESCRIPTION row : elevations) {
            ASSERT_EQ(1, ref.GetDisplayElevValue(&row, value));
            EXPECT_EQ(VT_R8, value.vt);
            EXPECT_NEAR(c.fFactor * fElevation, value.dblVal, 1e-9);
        }
        EXPECT_EQ(nBefore, CGeomMeasure::CurLength());
    }
    // Width names no elevation, so the call answers 0 and must leave the caller's value alone. The
    // integer type shows that it was not overwritten with a double.
    _variant_t untouched(7);
    EXPECT_EQ(0, ref.GetDisplayElevValue(&width, untouched));
    EXPECT_EQ(VT_INT, untouched.vt);
}

// ------------------------------------------------------------------ elevation, moves, appending

TEST_F(VrexBlockRefTest, OnlyTheCentreElevationMovesTheInsertionPoint)
{
    CVrexBlockRef ref;
    ref.setPosition(AcGePoint3d(1, 2, 3));
    // A block reference has no top or bottom of its own to be moved by, so these two requests are
    // ignored rather than taken as the centre.
    ref.SetElevation(kElevationTop, 50);
    ref.SetElevation(kElevationBottom, 50);
    EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(1, 2, 3)));
    ref.SetElevation(kElevationCentre, 5);
    // The elevation is given in the product's unit and the position held in drawing units, so 5
    // becomes 5 times the scale. Reading divides by it again and gives 5 for top and bottom alike.
    EXPECT_NEAR(5 * CGeomMeasure::ScaleLength(), ref.position().z, 1e-9);
    EXPECT_NEAR(5, ref.GetElevation(kElevationTop), 1e-9);
    EXPECT_EQ(ref.GetElevation(kElevationTop), ref.GetElevation(kElevationBottom));
}

TEST_F(VrexBlockRefTest, MovesMoveThePositionAndTheFreeEnds)
{
    const AcDbObjectId blockId = addBlock(L"Run", {Straight(0, 40)});
    CVrexBlockRef ref;
    ref.setBlockTableRecord(blockId);
    ref.setGeometry();

    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(100, 0, 0));
    // The contents of the block stay where they are. Only the reference moves, and its ends
    // follow: the run from 0 to 40 now has ends at 100 and 140.
    ASSERT_EQ(Acad::eOk, ref.transformBy(shift));
    EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(100, 0, 0)));
    ASSERT_EQ(2, ref.m_pGeometry->m_aConnDuct.length());  // brought up to date by the move
    EXPECT_TRUE(ref.m_pGeometry->m_aConnDuct[0].getEnd().isEqualTo(CGeomPoint3d(100, 0, 0), kTol));
    EXPECT_TRUE(ref.m_pGeometry->m_pShell->m_ptOrigin.isEqualTo(CGeomPoint3d(100, 0, 0), kTol));

    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(Acad::eOk, ref.getGripPoints(grips, modes, ids));
    // The insertion point is the only grip, so moving grip 0 moves the whole reference and must
    // refresh the free ends just as transformBy does.
    ASSERT_EQ(1, grips.length());
    EXPECT_TRUE(grips[0].isEqualTo(AcGePoint3d(100, 0, 0)));
    AcDbIntArray indices;
    indices.append(0);
    ASSERT_EQ(Acad::eOk, ref.moveGripPointsAt(indices, AcGeVector3d(0, 5, 0)));
    EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(100, 5, 0)));
    EXPECT_TRUE(ref.m_pGeometry->m_aConnDuct[0].getEnd().isEqualTo(CGeomPoint3d(100, 5, 0), kTol));
}

TEST_F(VrexBlockRefTest, AppendToDatabase)
{
    // With no working database the append must fail without side effects: a null id, no geometry
    // and an object that can still be a local variable.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    CVrexBlockRef loose;
    EXPECT_TRUE(loose.appendToDatabase().isNull());
    EXPECT_EQ(nullptr, loose.m_pGeometry);
    EXPECT_TRUE(loose.objectId().isNull());

    acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    CVrexBlockRef* pRef = new CVrexBlockRef();
    const AcDbObjectId id = pRef->appendToDatabase();
    // On success the database owns the reference, which is still open, so the test closes it and
    // does not delete it. The geometry is created during the append and takes the new id.
    ASSERT_FALSE(id.isNull());
    ASSERT_NE(nullptr, pRef->m_pGeometry);
    EXPECT_EQ(id.asOldId(), pRef->m_pGeometry->m_pId->get());
    pRef->close();
    // Model space and the table were closed again.
    AcDbBlockTable* pTable = nullptr;
    // Opening for write succeeds only if nobody else holds the object open, so these two opens
    // would reveal a table or space left open by the append.
    ASSERT_EQ(Acad::eOk, m_pDb->getBlockTable(pTable, AcDb::kForWrite));
    AcDbBlockTableRecord* pSpace = nullptr;
    EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite));
    if (pSpace != nullptr) pSpace->close();
    pTable->close();
}

// ------------------------------------------------------------------ contents and snaps

TEST_F(VrexBlockRefTest, FreeEndsOfTheContents)
{
    // Ends that meet cancel in pairs and the rest keep their order. In the case of three at one
    // point the list is 0, 40, 40, 80, 40, 60. The third and fifth entries cancel, which leaves 0,
    // 40, 80, 60.
    struct Case
    {
        const char* szWhat;
        std::vector<double> aRuns;  // straights from a to b, pairs
        std::vector<CGeomPoint3d> aEnds;
    } cases[] = {
        {"one straight", {0, 40}, {CGeomPoint3d(0, 0, 0), CGeomPoint3d(40, 0, 0)}},
        {"two end to end keep their outer ends",
         {0, 40, 40, 80},
         {CGeomPoint3d(0, 0, 0), CGeomPoint3d(80, 0, 0)}},
        // Three ends at 40: the last pairs with the nearest before it, the first of them stays.
        {"three at one point keep one",
         {0, 40, 40, 80, 40, 60},
         {CGeomPoint3d(0, 0, 0), CGeomPoint3d(40, 0, 0), CGeomPoint3d(80, 0, 0), CGeomPoint3d(60, 0, 0)}},
        {"a closed ring keeps none", {0, 40, 40, 0}, {}},
    };
    int nBlock = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<AcDbEntity*> aParts;
        for (size_t i = 0; i + 1 < c.aRuns.size(); i += 2)
            aParts.push_back(Straight(c.aRuns[i], c.aRuns[i + 1]));
        aParts.push_back(new AcDbLine(AcGePoint3d(0, -20, 0), AcGePoint3d(0, 20, 0)));  // no product object
        CVrexBlockRef ref;
        // All cases add their block to the same drawing, so the running number gives each a name
        // of its own.
        CString strName;
        strName.Format(L"B%d", nBlock++);
        ref.setBlockTableRecord(addBlock(strName.GetString(), aParts));
        ref.setGeometry();
        const CGeomEntBlock* pBlock = ref.getGeometry();
        ASSERT_NE(nullptr, pBlock);
        const std::vector<CGeomPoint3d> aEnds = DuctEnds(*pBlock);
        ASSERT_EQ(c.aEnds.size(), aEnds.size());
        for (size_t i = 0; i < aEnds.size(); ++i) EXPECT_TRUE(aEnds[i].isEqualTo(c.aEnds[i], kTol)) << i;
        // The hold flag on exactly the first.
        for (int i = 0; i < pBlock->m_aConnDuct.length(); ++i)
            EXPECT_EQ(i == 0 ? 1 : 0, pBlock->m_aConnDuct[i].m_bStartEnd) << i;
        EXPECT_EQ(0, pBlock->m_aConnPipe.length());
        // The outline round the block's extents, the line included.
        CGeomPoint3d ptMin, ptMax;
        ASSERT_EQ(1, CGeomWire::MinMaxBox(pBlock->getWire(), ptMin, ptMax));
        // The straights lie at y = 0 with a section of 10 by 5, so only the added line can push
        // the box out to -20 and 20. It counts for the outline although it gives no free ends.
        EXPECT_LE(ptMin.y, -20 + kTol);
        EXPECT_GE(ptMax.y, 20 - kTol);
    }
}

TEST_F(VrexBlockRefTest, FreeEndsOfEveryKindOfProductObject)
{
    // A straight from 0 to 40 whose far end meets a grille's neck; an air device's neck and a
    // flexible duct's two ends stay free. The necks carry the hold flag, so the last of them (the
    // flexible duct's finish) is swapped to the front, then the first alone keeps the flag.
    CVrexGrill* pGrill = new CVrexGrill();
    pGrill->setGeom()->m_neck.m_ptOrigin = CGeomPoint3d(40, 0, 0);
    CVrexRDev* pDevice = new CVrexRDev();
    pDevice->setGeom()->m_neck.m_ptOrigin = CGeomPoint3d(0, 50, 0);
    CVrexFlex* pFlex = new CVrexFlex();
    CGeomEntFlex* pHose = pFlex->setGeom();
    pHose->m_pShell->m_ptOrigin = CGeomPoint3d(100, 0, 0);
    pHose->setFinish(CGeomAxis(CGeomPoint3d(200, 0, 0)));
    const AcDbObjectId blockId = addBlock(L"Kinds", {Straight(0, 40), pGrill, pDevice, pFlex});
    CVrexBlockRef ref;
    ref.setBlockTableRecord(blockId);
    ref.setGeometry();
    const std::vector<CGeomPoint3d> aEnds = DuctEnds(*ref.getGeometry());
    // The free ends start as 0, (0, 50), 100, 200. Swapping each flagged one with the front in
    // turn gives (0, 50), 0, 100, 200, then 100, 0, (0, 50), 200, and last 200, 0, (0, 50), 100.
    // One swap of the last alone would leave a different order.
    const CGeomPoint3d aExpect[] = {CGeomPoint3d(200, 0, 0), CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 50, 0),
                                    CGeomPoint3d(100, 0, 0)};
    ASSERT_EQ(4u, aEnds.size());
    for (size_t i = 0; i < aEnds.size(); ++i) EXPECT_TRUE(aEnds[i].isEqualTo(aExpect[i], kTol)) << i;
    for (int i = 0; i < ref.m_pGeometry->m_aConnDuct.length(); ++i)
        EXPECT_EQ(i == 0 ? 1 : 0, ref.m_pGeometry->m_aConnDuct[i].m_bStartEnd) << i;
}

TEST_F(VrexBlockRefTest, PipesJoinedEndToEndKeepTheirOuterJoints)
{
    const auto pipe = [](double a, double b) {
        CVrexPipe* p = new CVrexPipe();
        for (double x : {a, b}) {
            CGeomConnPipe joint;
            joint.m_ptOrigin = CGeomPoint3d(x, 0, 0);
            p->setGeom()->m_aConn.append(joint);
        }
        return p;
    };
    CVrexBlockRef ref;
    ref.setBlockTableRecord(addBlock(L"Pipes", {pipe(0, 30), pipe(30, 60)}));
    ref.setGeometry();
    const CGeomEntBlock* pBlock = ref.getGeometry();
    // The joints are 0, 30, 30, 60, and the two at 30 cancel. Pipe joints are kept in a list apart
    // from the duct ends, which stays empty here.
    ASSERT_EQ(2, pBlock->m_aConnPipe.length());
    EXPECT_TRUE(pBlock->m_aConnPipe[0].getEnd().isEqualTo(CGeomPoint3d(0, 0, 0), kTol));
    EXPECT_TRUE(pBlock->m_aConnPipe[1].getEnd().isEqualTo(CGeomPoint3d(60, 0, 0), kTol));
    EXPECT_EQ(0, pBlock->m_aConnDuct.length());

    // The end snaps give the pipes' free joints after the ducts'.
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    ASSERT_EQ(Acad::eOk, ref.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                            AcGeMatrix3d::kIdentity, snaps, ids));
    ASSERT_EQ(2, snaps.length());
    EXPECT_TRUE(snaps[1].isEqualTo(AcGePoint3d(60, 0, 0)));
}

TEST_F(VrexBlockRefTest, EndSnapsAreTheFreeEndsAlsoForThePreview)
{
    const AcDbObjectId blockId = addBlock(L"Pair", {Straight(0, 40), Straight(40, 80)});
    CVrexBlockRef* pRef = new CVrexBlockRef();
    pRef->setBlockTableRecord(blockId);
    pRef->setPosition(AcGePoint3d(0, 100, 0));
    pRef->setGeometry();
    // The reference is put in the drawing before snapping, since the preview's entry is checked
    // against its object id.
    const AcDbObjectId id = addEntity(pRef);
    CZoltEntityArx::SetJigSnapType(kObjectDuct);

    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                              AcGeMatrix3d::kIdentity, snaps, ids));
    ASSERT_EQ(2, snaps.length());
    EXPECT_TRUE(snaps[0].isEqualTo(AcGePoint3d(0, 100, 0)));
    EXPECT_TRUE(snaps[1].isEqualTo(AcGePoint3d(80, 100, 0)));
    // The snap call leaves one entry for the whole reference, holding both points, rather than one
    // entry for each end.
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    EXPECT_EQ(id, CZoltEntityArx::JigSnapPoint(0)->m_objectId);
    EXPECT_EQ(2, CZoltEntityArx::JigSnapPoint(0)->m_aPoints.length());

    // Nested in another block: end points only.
    AcGePoint3dArray nested;
    ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                              AcGeMatrix3d::kIdentity, nested, ids, AcGeMatrix3d::kIdentity));
    EXPECT_EQ(2, nested.length());
    AcGePoint3dArray none;
    // The call with an insertion matrix, used for a nested reference, answers modes other than end
    // with success and no points.
    ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(),
                                              AcGeMatrix3d::kIdentity, none, ids, AcGeMatrix3d::kIdentity));
    EXPECT_EQ(0, none.length());

    // Other modes answer through the contents: the product's fittings and plain entities alike.
    AcGePoint3dArray middles;
    ASSERT_EQ(Acad::eOk, pRef->getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(),
                                              AcGeMatrix3d::kIdentity, middles, ids));
    pRef->close();

    // A block reference whose block does not open answers as a plain entity.
    CVrexBlockRef lost;
    // Geometry exists but there is no block to take contents from. The ends and the outline then
    // stay empty, and the snap still succeeds.
    lost.setGeometry();
    AcGePoint3dArray lostSnaps;
    EXPECT_EQ(Acad::eOk, lost.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(),
                                             AcGeMatrix3d::kIdentity, lostSnaps, ids));
    EXPECT_EQ(0, lostSnaps.length());
    EXPECT_EQ(0, lost.m_pGeometry->m_aConnDuct.length());
    EXPECT_EQ(nullptr, lost.m_pGeometry->getWire());
}

// ------------------------------------------------------------------ lines

TEST_F(VrexBlockRefTest, ExplodeToLineOfANestedBlock)
{
    // A mesh of four vertices (a unit square) and three faces: a quadrilateral (four edges), one
    // whose fourth number is negative (its last edge hidden) and a triangle (three edges).
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    for (const AcGePoint3d& pt :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)})
        pMesh->appendVertex(new AcDbPolyFaceMeshVertex(pt));
    // Face records count vertices from 1, and the sign of a number tells whether the edge starting
    // there is visible. With -4 the edge from the fourth vertex back to the first is hidden, and a
    // 0 in fourth place makes a triangle.
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 4));
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, -4));
    pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 0));
    // A face naming a vertex the mesh lacks keeps that corner at the origin.
    const AcDbObjectId innerId =
        addBlock(L"Inner", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 5)),
                            new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), pMesh});
    // The inner block is inserted at (10, 0, 0) and the outer at (0, 100, 0), so the inner line's
    // start at the origin must come out at (10, 100, 0).
    const AcDbObjectId outerId = addBlock(L"Outer", {new AcDbBlockReference(AcGePoint3d(10, 0, 0), innerId)});

    CVrexBlockRef ref;
    ref.setBlockTableRecord(outerId);
    ref.setPosition(AcGePoint3d(0, 100, 0));
    // Without geometry the reference could not be written, so the clone could not be made.
    ref.setGeometry();  // the clone it starts from is made through the record
    AcDbVoidPtrArray aLines;
    ref.ExplodeToLine(aLines);
    std::vector<std::unique_ptr<AcDbLine>> lines;
    for (int i = 0; i < aLines.length(); ++i) {
        AcDbLine* pLine = AcDbLine::cast(static_cast<AcRxObject*>(aLines[i]));
        ASSERT_NE(nullptr, pLine);
        // The caller owns the returned lines. They are in no database, so the smart pointers
        // delete them when the test ends.
        lines.emplace_back(pLine);
        EXPECT_TRUE(pLine->objectId().isNull());
    }
    ASSERT_EQ(1u + 4u + 3u + 3u, lines.size());  // the circle gives none

    // Every line placed by both blocks; the triangle closes on its first corner.
    const AcGeVector3d shift(10, 100, 0);
    int nClosing = 0, nHidden = 0;
    for (const auto& pLine : lines) {
        EXPECT_GE(pLine->startPoint().x, 10 - 1e-9);
        // Rounding down to a hundred accepts any y from 100 up to 200: a corner at y = 101 gives
        // 100, while one that missed the outer shift would give 0.
        EXPECT_NEAR(100, std::floor(pLine->startPoint().y / 100) * 100, 1e-9);
        if (pLine->startPoint().isEqualTo(AcGePoint3d(1, 1, 0) + shift) &&
            pLine->endPoint().isEqualTo(AcGePoint3d(0, 0, 0) + shift))
            ++nClosing;
        // Only the start point is compared. The edge from the third to the fourth vertex ends here
        // in two faces, and those must not be counted.
        if (pLine->startPoint().isEqualTo(AcGePoint3d(0, 1, 0) + shift)) ++nHidden;
    }
    EXPECT_EQ(1, nClosing);  // the triangle's edge 2-0
    EXPECT_EQ(1, nHidden);   // only the quadrilateral's edge 3-0; the hidden one is not drawn
    // The lines are taken from a clone, so the reference itself has not moved.
    EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(0, 100, 0)));
}
