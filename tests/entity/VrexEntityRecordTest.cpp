// The entity base record: the newest version through the host's filers, every older version
// built by hand, the old variable records of the extension dictionary, and appending.

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomObjId.h"
#include "GeomShell.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "GeomLine.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "VrexVarRecord.h"
#include "host/filer.h"

namespace {

// Checks that an entity's base record comes back whole from the binary and the text filer, and
// that records of older versions are read by their own layout. Fill gives an entity known values
// and ExpectFilled compares them after a read, so the two must change together. WriteOld builds a
// record by hand from a version byte and a callback, and GuidAndShell writes the two values many
// of those callbacks begin with. A filer is written, rewound and then read into another entity;
// atEnd afterwards shows that the reader took as much as was written.
const _GUID kSample = {0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

// Must give the same bytes as kSample: entities are filled from this function but compared with
// the constant by memcmp. The fields take 4 + 2 + 2 + 8 = 16 bytes and leave no padding that could
// differ.
_GUID SampleGuid()
{
    _GUID g;
    g.Data1 = 0x12345678u;
    g.Data2 = 0x9ABC;
    g.Data3 = 0xDEF0;
    const uint8_t d4[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(g.Data4, d4, 8);
    return g;
}

// A box has eight corners, which is the point count the tests look for after a read.
CGeomShell SampleShell()
{
    CGeomShell shell;
    shell.createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 3, 0), 4.0);
    return shell;
}

// Fills an entity's geometry with a value of every public part (its point's y and its width given).
void Fill(CVrexEntity& e, double fY = 8, double fWidth = 12.5)
{
    // A new entity has a null m_pGeometry, so the pointer is taken from setGeometry, which
    // supplies the object to fill.
    CGeomEntity* g = e.setGeometry();
    g->m_Id = SampleGuid();
    g->m_dwKind = 0x55AA;
    *g->m_pShell = SampleShell();
    // ExpectFilled looks for y = 8 and a width of 12.5, so a caller that passes other values has
    // to compare them itself.
    g->m_aPoints.append(CGeomPoint3d(7, fY, 9));
    g->m_pSizeVars->AddVariable(CGeomVariable(L"Width", fWidth));
    g->m_pIdentVars->AddVariable(CGeomVariable(L"Zone", L"North"));
    g->m_nDrawType = 2;
    // The colour belongs to the entity and not to its geometry. 5 differs from the -1 expected
    // after reading a record that carries no colour, so a lost value shows.
    e.m_nSystemColor = 5;
}

// A failed ASSERT leaves this helper only; the calling test goes on with its next statement.
void ExpectFilled(const CVrexEntity& e)
{
    const CGeomEntity* g = e.getGeometry();
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(0, std::memcmp(&g->m_Id, &kSample, sizeof(_GUID)));
    EXPECT_EQ(0x55AAu, g->m_dwKind);
    EXPECT_EQ(8, g->m_pShell->m_aPoints.length());
    // Stops here on a wrong count, since the next check indexes the first point.
    ASSERT_EQ(1, g->m_aPoints.length());
    EXPECT_TRUE(g->m_aPoints[0] == CGeomPoint3d(7, 8, 9));
    EXPECT_EQ(12.5, g->m_pSizeVars->GetVarDblValue(L"Width"));
    EXPECT_EQ(CString(L"North"), g->m_pIdentVars->GetVarStrValue(L"Zone"));
    EXPECT_EQ(2, g->m_nDrawType);
    EXPECT_EQ(5, e.m_nSystemColor);
}

// A hand-built record: the host's entity part, then the base record's values written by fill.
void WriteOld(HostDwgFiler& dwg, char cVersion, const std::function<void(CVrexFiler&)>& fill)
{
    CVrexEntity host;
    // The qualified call writes just the host's part. The entity's own dwgOutFields would go on to
    // the newest record, and it refuses an entity without geometry such as this one.
    ASSERT_EQ(Acad::eOk, host.AcDbEntity::dwgOutFields(&dwg));
    CVrexFiler f(&dwg);
    ASSERT_TRUE(f.set(cVersion));
    fill(f);
    // Leaves the filer at its start, so callers can read at once.
    dwg.rewind();
}

void GuidAndShell(CVrexFiler& f)
{
    // The order is part of the layout. Versions 12 and 13 hold an integer between the guid and the
    // shell, so their cases write the values themselves.
    ASSERT_TRUE(f.set(SampleGuid()));
    ASSERT_TRUE(SampleShell().Save(&f));
}

class VrexEntityRecordTest : public CEntityFixture
{};

}  // namespace

TEST_F(VrexEntityRecordTest, NewestRecordRoundTripsThroughDwgAndDxf)
{
    CVrexEntity original;
    Fill(original);

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexEntity fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
    ExpectFilled(fromDwg);
    // A reader that skips a trailing value would still pass the comparison above; this catches it.
    EXPECT_TRUE(dwg.atEnd());

    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
    // The subclass marker, then the version byte 14.
    bool bMarker = false;
    const std::vector<HostDxfFiler::Item>& items = dxf.items();
    // The bound is i + 1 because the body looks at the item after the marker; written this way it
    // also holds for an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].code == 100 && items[i].value == "CVrexEntity") {
            bMarker = true;
            // 280 is the DXF group for a small integer; the filer keeps values as text, hence the
            // comparison with a string.
            EXPECT_EQ(280, items[i + 1].code);
            EXPECT_EQ("14", items[i + 1].value);
        }
    }
    // Without the flag, a record with no marker at all would pass the loop unchecked.
    EXPECT_TRUE(bMarker);
    dxf.rewind();
    CVrexEntity fromDxf;
    ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
    ExpectFilled(fromDxf);
}

// The record's reals through the host's filers: one the session holds that is not a finite number
// (a point's coordinate, a variable's value) is written by neither form, which report the refusal
// (not a record that cannot be written: 2); the binary form holding one does not read (a value of
// another type). The ends of the finite doubles read back bit for bit.
TEST_F(VrexEntityRecordTest, RealsThatAreNotFiniteNumbersAreNeitherWrittenNorRead)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min(), -0.0}) {
        for (bool bPoint : {true, false}) {
            SCOPED_TRACE(std::to_string(v) + (bPoint ? " in the point" : " in the width"));
            CVrexEntity e;
            // Only one place gets the tested value and the other keeps its usual one, so a refusal
            // can be traced to the point or to the variable. Six values in two places make twelve
            // passes.
            Fill(e, bPoint ? v : 8, bPoint ? 12.5 : v);
            auto held = [bPoint](const CVrexEntity& back) {
                const CGeomEntity* g = back.getGeometry();
                return bPoint ? g->m_aPoints[0].y : g->m_pSizeVars->GetVarDblValue(L"Width");
            };
            HostDwgFiler dwg;
            HostDxfFiler dxf;
            if (!std::isfinite(v)) {
                EXPECT_EQ(Acad::eInvalidInput, e.dwgOutFields(&dwg));
                EXPECT_EQ(Acad::eInvalidInput, e.dxfOutFields(&dxf));
                EXPECT_TRUE(dwg.refusedNonFinite());
                EXPECT_TRUE(dxf.refusedNonFinite());
                // As a damaged or hostile file holds it (a copy filer carries any value).
                HostDwgFiler copy(AcDb::kCopyFiler);
                // The ordinary filer refuses such a value, so the copy filer is the means of
                // getting bytes that contain it.
                ASSERT_EQ(Acad::eOk, e.dwgOutFields(&copy));
                HostDwgFiler in;
                // The bytes move to an ordinary filer, because it is the ordinary read that has to
                // reject them.
                in.setData(copy.data());
                CVrexEntity back;
                EXPECT_EQ(Acad::eWrongDataType, back.dwgInFields(&in));
                // Nothing complete was written to dwg or dxf, so there is no record to read back.
                continue;
            }
            ASSERT_EQ(Acad::eOk, e.dwgOutFields(&dwg));
            ASSERT_EQ(Acad::eOk, e.dxfOutFields(&dxf));
            dwg.rewind();
            dxf.rewind();
            CVrexEntity fromDwg, fromDxf;
            ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
            ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
            // Compared by bytes, since -0.0 == 0.0 is true and a lost sign would go unnoticed with
            // ==.
            for (double back : {held(fromDwg), held(fromDxf)}) EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v));
        }
    }
}

TEST_F(VrexEntityRecordTest, FailedFilingReportsItsOwnStatusOrTheFilers)
{
    // Without geometry nothing can be written: 2.
    CVrexEntity empty;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&out));

    // A version above 14: 301.
    HostDwgFiler dwg;
    // 15 is one above the newest version. The body is well formed, so the version byte is what
    // makes the read fail.
    WriteOld(dwg, 15, [](CVrexFiler& f) { GuidAndShell(f); });
    CVrexEntity e;
    EXPECT_EQ(Acad::eDwgObjectImproperlyRead, e.dwgInFields(&dwg));

    // A filer that failed with a status of its own reports that status.
    CVrexEntity filled;
    Fill(filled);
    HostDwgFiler written;
    ASSERT_EQ(Acad::eOk, filled.dwgOutFields(&written));
    const int nCalls = written.callCount();
    // Samples calls 1, 8, 15 and so on up to the number of calls the write made.
    for (int n = 1; n <= nCalls; n += 7) {
        written.rewind();
        // The count still includes the write or the previous pass; failAt counts from the start of
        // the read, so position, count and status are reset first.
        written.resetCallCount();
        written.resetFilerStatus();
        written.failAt(n, Acad::eEndOfObject, true);
        CVrexEntity back;
        EXPECT_EQ(Acad::eEndOfObject, back.dwgInFields(&written)) << n;
        written.resetFilerStatus();
        written.rewind();
        written.resetCallCount();
        // With false the call fails but the filer's status is not set, so the entity may have to
        // supply a status of its own; either one is accepted.
        written.failAt(n, Acad::eEndOfObject, false);
        CVrexEntity back2;
        const Acad::ErrorStatus es = back2.dwgInFields(&written);
        EXPECT_TRUE(es == Acad::eDwgObjectImproperlyRead || es == Acad::eEndOfObject) << n;
    }
}

TEST_F(VrexEntityRecordTest, OlderVersionsReadByTheirLayout)
{
    // One row for each layout. fill writes what follows the version byte; when bRead is false the
    // read must fail and the last two fields are not looked at.
    struct Case
    {
        const char* name;
        char cVersion;
        std::function<void(CVrexFiler&)> fill;
        bool bRead;
        int nDrawType;  // expected after the read
        int nColor;     // expected m_nSystemColor
    };
    const AcGeVector3d v(1, 2, 3);
    // Old values the reader must step over: a byte, two reals and four vectors. None is compared
    // later, but reading too few or too many would upset what follows or the atEnd check.
    auto dropped = [v](CVrexFiler& f) {
        f.set(char(9));
        f.set(1.5);
        f.set(2.5);
        for (int i = 0; i < 4; ++i) f.set(v);
    };
    // Versions 12 and 13 take the draw type from this wire record, which is why their rows expect
    // 1 and not the preset 2.
    auto oldWire = [](CVrexFiler& f) {
        // A wire record of kind 3: draw type 1, no items, no points.
        f.set(char(3));
        f.set(char(1));
        f.set(int(0));
        f.set(int(0));
    };
    const Case cases[] = {
        {"v0 without block", 0,
         [](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
             f.set(char(0));
         },
         true, 2, -1},
        {"v0 with block", 0,
         [&](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
             // In version 0 the second byte tells whether the block follows; version 1 has a
             // single byte before it.
             f.set(char(1));
             dropped(f);
         },
         true, 2, -1},
        {"v1 with block", 1,
         [&](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(1));
             dropped(f);
         },
         true, 2, -1},
        {"v2 block and lock", 2,
         [&](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(1));
             dropped(f);
             f.set(char(0));
         },
         true, 2, -1},
        {"v4 with trailing byte", 4,
         [](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
             // The bytes 0 and 3 also end the version 8 row. There the 3 becomes the draw type;
             // here it is read and dropped, so the preset 2 stays.
             f.set(char(3));
         },
         true, 2, -1},
        {"v4 ending before its trailing byte", 4,
         [](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
         },
         false, 2, -1},
        {"v6", 6, [](CVrexFiler& f) { GuidAndShell(f); }, true, 2, -1},
        {"v7 without view", 7,
         [](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
         },
         true, 2, -1},
        {"v8 draw type", 8,
         [](CVrexFiler& f) {
             GuidAndShell(f);
             f.set(char(0));
             f.set(char(3));
         },
         true, 3, -1},
        {"v12 keeps the colour", 12,
         [&](CVrexFiler& f) {
             f.set(SampleGuid());
             f.set(int(4));
             SampleShell().Save(&f);
             oldWire(f);
             CGeomViewPort().Save(&f);
         },
         true, 1, -1},
        {"v13 reads the colour", 13,
         [&](CVrexFiler& f) {
             f.set(SampleGuid());
             f.set(int(4));
             SampleShell().Save(&f);
             oldWire(f);
             CGeomViewPort().Save(&f);
             // The one value version 13 adds to the version 12 layout, hence 6 here and -1 in the
             // row before.
             f.set(int(6));
         },
         true, 1, 6},
        {"v15", 15, [](CVrexFiler& f) { GuidAndShell(f); }, false, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostDwgFiler dwg;
        WriteOld(dwg, c.cVersion, c.fill);
        CVrexEntity e;
        e.setGeometry()->m_nDrawType = 2;  // what a version without a draw type keeps
        const Acad::ErrorStatus es = e.dwgInFields(&dwg);
        if (!c.bRead) {
            // A record cut short: the filer's own status; a version unknown: 301.
            EXPECT_EQ(c.cVersion == 15 ? Acad::eDwgObjectImproperlyRead : Acad::eEndOfObject, es);
            continue;
        }
        ASSERT_EQ(Acad::eOk, es);
        // Shows that the layout was followed to its last byte, including the values that are
        // dropped.
        EXPECT_TRUE(dwg.atEnd());
        const CGeomEntity* g = e.getGeometry();
        EXPECT_EQ(0, std::memcmp(&g->m_Id, &kSample, sizeof(_GUID)));
        EXPECT_EQ(8, g->m_pShell->m_aPoints.length());
        EXPECT_EQ(c.nDrawType, g->m_nDrawType);
        EXPECT_EQ(c.nColor, e.m_nSystemColor);
    }
}

TEST_F(VrexEntityRecordTest, OldWireFailureIsNotDrawTypeZero)
{
    // Version 9: the wire record is cut after its kind byte.
    HostDwgFiler dwg;
    WriteOld(dwg, 9, [](CVrexFiler& f) {
        GuidAndShell(f);
        f.set(char(0));
    });
    CVrexEntity e;
    // If the failed wire read passed for a draw type of 0, the entity would open with a value the
    // record never held.
    EXPECT_EQ(Acad::eEndOfObject, e.dwgInFields(&dwg));
}

TEST_F(VrexEntityRecordTest, LockOfVersion3LocksTheOldVariables)
{
    // An entity in the drawing whose extension dictionary holds the old size variables.
    CVrexEntity* pEntity = new CVrexEntity();
    pEntity->setGeometry();
    const AcDbObjectId id = addEntity(pEntity);
    ASSERT_EQ(Acad::eOk, pEntity->createExtensionDictionary());
    AcDbDictionary* pDict = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDict, pEntity->extensionDictionary(), AcDb::kForWrite));
    CVrexVarRecord* pRecord = new CVrexVarRecord();
    pRecord->m_Scope.AddVariable(CGeomVariable(L"Width", 10.0));
    pRecord->m_Scope.AddVariable(CGeomVariable(L"Height", 4));
    AcDbObjectId recordId;
    // The dictionary takes the new record over and leaves it open, so it is closed here and not
    // deleted.
    ASSERT_EQ(Acad::eOk, pDict->setAt(L"VREX_OBJVARKEY", pRecord, recordId));
    pRecord->close();
    CVrexVarRecord* pIdent = new CVrexVarRecord();
    pIdent->m_Scope.AddVariable(CGeomVariable(L"Zone", L"West"));
    ASSERT_EQ(Acad::eOk, pDict->setAt(L"VREX_OBJEXTKEY", pIdent, recordId));
    pIdent->close();
    // A record of another class under a key is passed over.
    AcDbDictionary* pOther = new AcDbDictionary();
    ASSERT_EQ(Acad::eOk, pDict->setAt(L"VREX_OBJLISTKEY", pOther, recordId));
    pOther->close();
    // The dictionary is open for write; it has to be closed before the read below can open it.
    pDict->close();
    // Since the list key holds a foreign object, this item must still be the only one after the
    // read.
    pEntity->setGeometry()->m_pList->AddVariable(CGeomVarListItem(L"Kept"));

    HostDwgFiler dwg;
    WriteOld(dwg, 3, [](CVrexFiler& f) {
        GuidAndShell(f);
        // The lock byte of version 3. It reaches both size variables, while the identity variable
        // stays unlocked.
        f.set(char(1));
    });
    ASSERT_EQ(Acad::eOk, pEntity->dwgInFields(&dwg));
    const CGeomVarScope* pVars = pEntity->getGeometry()->m_pSizeVars;
    ASSERT_EQ(2, pVars->Size());
    EXPECT_EQ(10.0, pVars->GetVarDblValue(L"Width"));
    for (int i = 0; i < pVars->Size(); ++i) EXPECT_EQ(1, pVars->Variable(i)->getLock());
    EXPECT_EQ(CString(L"West"), pEntity->getGeometry()->m_pIdentVars->GetVarStrValue(L"Zone"));
    EXPECT_EQ(0, pEntity->getGeometry()->m_pIdentVars->Variable(L"Zone")->getLock());
    EXPECT_EQ(1, pEntity->getGeometry()->m_pList->Size());
    // The read also sets the geometry's own id to that of the entity in the drawing.
    EXPECT_EQ(id.asOldId(), pEntity->getGeometry()->m_pId->get());
    pEntity->close();
}

TEST_F(VrexEntityRecordTest, IdWithoutGeometryIsZeroAndCreatesNothing)
{
    CVrexEntity e;
    const _GUID id = e.GetId();
    const _GUID zero = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(0, std::memcmp(&id, &zero, sizeof(_GUID)));
    // Asking for the id must not create geometry as a side effect.
    EXPECT_EQ(nullptr, e.m_pGeometry);
    e.SetId(SampleGuid());
    const _GUID set = e.GetId();
    EXPECT_EQ(0, std::memcmp(&set, &kSample, sizeof(_GUID)));
}

TEST_F(VrexEntityRecordTest, AppendToDatabase)
{
    // Without a working database the append gives a null id and creates no geometry. The entity
    // then stays with the test and can live on the stack, unlike the second one, which the
    // database takes over.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    CVrexEntity loose;
    EXPECT_TRUE(loose.appendToDatabase().isNull());
    EXPECT_EQ(nullptr, loose.m_pGeometry);
    acdbHostApplicationServices()->setWorkingDatabase(m_pDb);

    CVrexEntity* pEntity = new CVrexEntity();
    const AcDbObjectId id = pEntity->appendToDatabase();
    ASSERT_FALSE(id.isNull());
    // No geometry was set beforehand: a successful append creates it and stores the new id in it.
    EXPECT_EQ(id.asOldId(), pEntity->getGeometry()->m_pId->get());
    EXPECT_EQ(m_pDb, pEntity->database());
    pEntity->close();
}
