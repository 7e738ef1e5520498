// The duct fitting: connectors, taps and accessories, identity, the internal record, drawing,
// elevation, snapping, damper labels and the placing queries.

#include <gtest/gtest.h>

#include "acc/AccTestUtil.h"
#include "GeomMeasure.h"
#include "GeomNote.h"
#include "GeomPlace.h"
#include "GeomSetting.h"
#include "GeomText.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"
#include "StateGuard.h"
#include "ent/duct/DuctTestUtil.h"

namespace {

// Saves obj into a scratch filer and copies the tokens to f one by one, so an expected stream can
// be put together from the records its parts really write. The function has to return void, as
// ASSERT_EQ leaves it by a plain return; after a failed Save nothing of obj reaches f and the
// calling test runs on.
template <class T>
void putSaved(CMemoryFiler& f, const T& obj)
{
    CMemoryFiler rec;
    ASSERT_EQ(1, obj.Save(&rec));
    for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
}

// A straight box piece 20 wide, 10 high and 30 long, held by its end at z = 0 (facing -Z), with
// its other end at z = 30 (facing +Z).
CGeomEntDuct straightFitting(bool bOtherEnd = true)
{
    CGeomEntDuct duct;
    duct.m_pShell->createBox(CGeomPoint3d(-10, -5, 0), CGeomPoint3d(10, 5, 30));
    // The connectors face outward from the piece, so the two Z directions are opposite. The
    // symmetry, extent and default-matrix checks depend on this.
    setFrame(duct.m_connHold, CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, -1));
    // Without the second end the piece has its hold connector alone, and its length can then be
    // known from the mesh only.
    if (bOtherEnd) {
        CGeomConnDuct end;
        setFrame(end, CGeomPoint3d(0, 0, 30), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
        duct.m_aConn.append(end);
    }
    return duct;
}

// The branch id is the key under which AddTap, GetTap and DelTap find a tap; the mount text
// decides whether IsIdentical lets the piece match another.
CGeomConnTap tapOf(__int64 nBranch, const wchar_t* szMount)
{
    CGeomConnTap tap;
    tap.m_idBranch = nBranch;
    tap.m_strMount = szMount;
    return tap;
}

}  // namespace

TEST(GeomEntDuct, ConnectorIndexesWrapWithTheSignOfTheIndex)
{
    CGeomEntDuct duct;
    EXPECT_EQ(1, duct.ConnectorSize());
    // With no list connectors the count is 1, so any of these indexes, negative ones included,
    // comes back to the hold connector.
    for (int i : {0, 1, -5, 7}) EXPECT_EQ(&duct.m_connHold, duct.Connector(i)) << i;
    duct.m_aConn.setLogicalLength(2);
    const struct
    {
        int index;
        const CGeomConnDuct* expected;
    } cases[] = {
        {0, &duct.m_connHold},
        {1, &duct.m_aConn[0]},
        {2, &duct.m_aConn[1]},
        {3, &duct.m_connHold},
        {4, &duct.m_aConn[0]},
        {-1, &duct.m_connHold},
        {-3, &duct.m_connHold},
        {-4, &duct.m_connHold},
        {6, &duct.m_connHold},
        {8, &duct.m_aConn[1]},
        {-2147483647 - 1, &duct.m_connHold},
    };
    EXPECT_EQ(3, duct.ConnectorSize());
    // An index from 0 up is taken modulo the count of 3: 4 leaves 1 and gives m_aConn[0], 8 leaves
    // 2 and gives m_aConn[1], 3 and 6 leave 0 and give the hold connector. The negative indexes do
    // not count back from the end but give the hold connector. The smallest int is among them
    // because it cannot be negated within an int.
    for (const auto& c : cases) EXPECT_EQ(c.expected, duct.Connector(c.index)) << c.index;
    EXPECT_EQ(1, duct.m_connHold.m_bStartEnd);
    EXPECT_EQ(0, duct.m_aConn[0].m_bStartEnd);
}

TEST(GeomEntDuct, TapsAndAccessoriesByTypeIndexAndName)
{
    CGeomEntDuct duct;
    CGeomConnTap first = tapOf(5, L"Shop");
    CGeomConnTap& stored = duct.AddTap(first);
    // AddTap hands back the stored element, not the argument. The address is compared at once,
    // before further taps are added and the array may have to grow.
    EXPECT_EQ(&duct.m_aTap[0], &stored);
    duct.AddTap(tapOf(6, L"Shop"));
    // A second tap for branch 5 takes the place of the first instead of joining it: the length
    // stays 2 and the mount becomes Field. One DelTap is therefore enough to remove a branch.
    duct.AddTap(tapOf(5, L"Field"));
    ASSERT_EQ(2, duct.m_aTap.length());
    EXPECT_EQ(CString(L"Field"), duct.GetTap(CGeomObjId(__int64(5)))->m_strMount);
    EXPECT_EQ(nullptr, duct.GetTap(CGeomObjId(__int64(9))));
    EXPECT_EQ(0, duct.DelTap(CGeomObjId(__int64(9))));
    EXPECT_EQ(1, duct.DelTap(CGeomObjId(__int64(5))));
    ASSERT_EQ(1, duct.m_aTap.length());
    EXPECT_EQ(6, duct.m_aTap[0].m_idBranch.get());

    CGeomAccDamper d;
    d.m_strName = L"Balancing";
    duct.m_aDamper.append(d);
    d.m_strName = L"Fire";
    duct.m_aDamper.append(d);
    duct.m_aRod.setLogicalLength(3);
    duct.m_aAccessDoor.setLogicalLength(1);
    EXPECT_EQ(2, duct.AccessorySize(kObjectDamper));
    EXPECT_EQ(3, duct.AccessorySize(kObjectRod));
    EXPECT_EQ(0, duct.AccessorySize(kObjectStiffener));
    // Names match without regard to case but over their whole length, so fIRE finds the second
    // damper while a trailing space finds nothing.
    EXPECT_EQ(&duct.m_aDamper[1], duct.GetAccessory(kObjectDamper, L"fIRE"));
    EXPECT_EQ(nullptr, duct.GetAccessory(kObjectDamper, L"Fire "));
    EXPECT_EQ(nullptr, duct.GetAccessory(kObjectRod, L"Fire"));
    EXPECT_EQ(&duct.m_aRod[2], duct.GetAccessory(kObjectRod, 2));
    EXPECT_EQ(nullptr, duct.GetAccessory(kObjectRod, 3));
    EXPECT_EQ(nullptr, duct.GetAccessory(kObjectRod, -1));
    // A type that is no accessory gives null, just as an index out of range does.
    EXPECT_EQ(nullptr, duct.GetAccessory(kObjectPipe, 0));

    // One order for all: rod, collar, damper, ..., duct grille, access door; appended to what is there.
    AcMemArray<const CGeomAccFitBase*> all;
    // The null stands for an entry the caller already had. With it the length is 1 + 3 rods + 2
    // dampers + 1 access door = 7, so the rods take 1 to 3, the dampers 4 and 5, and the door 6.
    all.append(nullptr);
    duct.GetAccessories(all);
    ASSERT_EQ(7, all.length());
    EXPECT_EQ(kObjectRod, all[1]->getType());
    EXPECT_EQ(&duct.m_aDamper[0], all[4]);
    EXPECT_EQ(kObjectAccessDoor, all[6]->getType());
    AcMemArray<const CGeomAccFitBase*> dampers;
    duct.GetAccessories(kObjectDamper, dampers);
    EXPECT_EQ(2, dampers.length());

    CGeomEntDuct copy(duct);
    EXPECT_EQ(2, copy.m_aDamper.length());
    // A copied fitting holds accessories of its own, so the clear below empties the copy and
    // leaves the lists of the source alone.
    EXPECT_NE(copy.GetAccessory(kObjectDamper, 0), duct.GetAccessory(kObjectDamper, 0));
    copy.m_subId = CGeomObjId(__int64(3));
    copy.m_fInnerThickness = 2;
    copy.m_shellInner = accBox(CGeomPoint3d());
    copy.clear();
    EXPECT_EQ(0, copy.AccessorySize(kObjectDamper));
    EXPECT_EQ(0, copy.m_aTap.length());
    EXPECT_EQ(0, copy.m_subId.get());
    EXPECT_EQ(0.0, copy.m_fInnerThickness);
    EXPECT_FALSE(copy.m_shellInner.isEmpty());  // the extra meshes stay
    EXPECT_EQ(kObjectDuct, copy.getType());
    EXPECT_EQ(&copy, CGeomEntDuct::cast(static_cast<CGeomEntity*>(&copy)));
}

TEST(GeomEntDuct, IdentitySkipsPlacementSizesAndShopLinks)
{
    CGeomEntDuct a;
    a.m_pSizeVars->AddVariable(CGeomVariable(L"Width", 10.0));
    a.m_pSizeVars->AddVariable(CGeomVariable(L"Airflow", 500.0));
    a.m_pSizeVars->AddVariable(CGeomVariable(L"TapSettlerRotation", 90.0));
    a.m_pSizeVars->AddVariable(CGeomVariable(L"Orientation", 1));
    CGeomEntDuct b(a);
    // The three variables now differ in value, and two of them in the case of their names as well,
    // yet the pieces still match: the names to skip are recognised whatever their case.
    b.m_pSizeVars->AddVariable(CGeomVariable(L"Airflow", 900.0));
    b.m_pSizeVars->AddVariable(CGeomVariable(L"tapsettlerrotation", 0.0));
    b.m_pSizeVars->AddVariable(CGeomVariable(L"ORIENTATION", 2));
    b.m_aVaneTurn.setLogicalLength(2);  // turning vanes are not compared
    EXPECT_EQ(1, a.IsIdentical(&b));
    b.m_pSizeVars->AddVariable(CGeomVariable(L"Width", 12.0));
    EXPECT_EQ(0, a.IsIdentical(&b));
    // Width goes back to 10 so that the extra Height is the one difference left. A size variable
    // that only one piece has is enough to tell the two apart.
    b.m_pSizeVars->AddVariable(CGeomVariable(L"Width", 10.0));
    b.m_pSizeVars->AddVariable(CGeomVariable(L"Height", 10.0));
    EXPECT_EQ(0, a.IsIdentical(&b));
    EXPECT_EQ(0, a.IsIdentical(nullptr));

    CGeomEntDuct c(a);
    // Accessories are compared first by number and then by content: one damper against none
    // differs, one against one matches, and a changed width on one side differs again.
    c.m_aDamper.setLogicalLength(1);
    EXPECT_EQ(0, a.IsIdentical(&c));
    a.m_aDamper.setLogicalLength(1);
    EXPECT_EQ(1, a.IsIdentical(&c));
    c.m_aDamper[0].m_dWidth = 3;
    EXPECT_EQ(0, a.IsIdentical(&c));

    // A linked collar installed in the shop makes a piece of its own, even against its copy.
    CGeomEntDuct shop(a);
    CGeomAccCollar collar;
    collar.m_idLink = __int64(42);
    shop.m_aCollar.append(collar);
    const CGeomEntDuct shopCopy(shop);
    // A match with its own exact copy would let two shop-linked pieces be taken for one, so the
    // link alone decides here, before any contents could agree.
    EXPECT_EQ(0, shop.IsIdentical(&shopCopy));
    EXPECT_EQ(0, a.IsIdentical(&shop));
    shop.m_aCollar[0].m_strInstall = L"Field";
    EXPECT_EQ(1, shop.IsIdentical(&a));  // collars are not compared otherwise
    // The install text is compared with regard to case: field is not Field, and the linked collar
    // again keeps the piece from matching.
    shop.m_aCollar[0].m_strInstall = L"field";
    EXPECT_EQ(0, shop.IsIdentical(&a));

    CGeomEntDuct tapped(a);
    // Taps follow the same rule as linked collars. Mounted in the shop, the tap makes the piece
    // its own; mounted in the field it is ignored, even though the other piece has no tap at all.
    tapped.AddTap(tapOf(8, L"Shop"));
    EXPECT_EQ(0, tapped.IsIdentical(&a));
    tapped.m_aTap[0].m_strMount = L"Field";
    EXPECT_EQ(1, tapped.IsIdentical(&a));

    CGeomEntDuct owned(a);
    // An owner id on either side prevents a match, so the check has to look at both pieces and not
    // just at the one it is called on.
    owned.m_subId = CGeomObjId(__int64(99));
    EXPECT_EQ(0, owned.IsIdentical(&a));
    EXPECT_EQ(0, a.IsIdentical(&owned));
}

TEST(GeomEntDuct, EmptyFittingWritesItsExactTokens)
{
    const CGeomEntDuct duct;
    CMemoryFiler f;
    ASSERT_EQ(1, duct.SaveInternal(&f));
    // The expected stream is written out token by token, so any change to the order or the form of
    // the version 4 record shows up here, even one that reading and writing would both follow.
    CMemoryFiler expected;
    expected.put(FilerTok::Char(4));
    putSaved(expected, duct.m_connHold);
    // Two empty counts: the list connectors and then the multi-connectors, which the versions
    // before 4 do not have.
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(0));
    putSaved(expected, duct.m_subId);
    // A marker that stands between the owner and the lists. It is written as 1, but the reader
    // accepts other values too.
    expected.put(FilerTok::Char(1));
    // One empty count for each of the twelve lists: taps, rods, collars, three kinds of vanes,
    // dampers, tag points, two kinds of stiffeners, duct grilles and access doors.
    for (int i = 0; i < 12; ++i) expected.put(FilerTok::Char(0));
    putSaved(expected, duct.m_shellInner);
    expected.put(FilerTok::Double(0));
    putSaved(expected, duct.m_shellGap);
    EXPECT_TRUE(f.matches(expected));
}

TEST(GeomEntDuct, InternalRecordRoundTrip)
{
    // Every list gets at least one element, so a list that is left out, or read in another order
    // than it was written, disturbs the rest of the record.
    CGeomEntDuct duct = fourEndFitting();
    CGeomConnMulti multi;
    multi.m_aConn.setLogicalLength(2);
    duct.m_aMulti.append(multi);
    duct.AddTap(tapOf(4, L"Field"));
    duct.m_subId = CGeomObjId(__int64(12));
    duct.m_aRod.setLogicalLength(1);
    duct.m_aCollar.setLogicalLength(1);
    duct.m_aDuctGrill.setLogicalLength(1);
    duct.m_aAccessDoor.setLogicalLength(1);
    duct.m_aVaneTurn.setLogicalLength(1);
    duct.m_aVaneRad.setLogicalLength(1);
    duct.m_aVaneRound.setLogicalLength(1);
    duct.m_aDamper.append(namedDamper(L"D", CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    duct.m_aTagPoint.setLogicalLength(2);
    duct.m_aStifInt.setLogicalLength(1);
    duct.m_aStifExt.setLogicalLength(1);
    duct.m_shellInner = accBox(CGeomPoint3d(1, 1, 1));
    duct.m_fInnerThickness = 0.5;
    CMemoryFiler f;
    ASSERT_EQ(1, duct.SaveInternal(&f));
    f.rewind();
    CGeomEntDuct back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    // Standing at the end shows that the reader took just as many tokens as the writer put; a
    // record embedded in a larger one would otherwise leave its successor misaligned.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(4, back.ConnectorSize());
    EXPECT_EQ(2, back.m_aMulti[0].m_aConn.length());
    EXPECT_EQ(4, back.m_aTap[0].m_idBranch.get());
    EXPECT_EQ(12, back.m_subId.get());
    EXPECT_EQ(CString(L"D"), back.m_aDamper[0].m_strName);
    EXPECT_EQ(2, back.m_aTagPoint.length());
    EXPECT_EQ(0.5, back.m_fInnerThickness);
    EXPECT_EQ(8, back.m_shellInner.m_aPoints.length());
    // Saving the fitting that was read and comparing the tokens also covers the fields that are
    // not looked at one by one above.
    CMemoryFiler again;
    ASSERT_EQ(1, back.SaveInternal(&again));
    EXPECT_TRUE(again.matches(f));

    expectEveryWriteFailure([&](CMemoryFiler& w) { return duct.SaveInternal(&w); }, 7);
    // Each attempt reads into a fresh fitting, so nothing that a broken-off read left behind can
    // help the next one.
    expectEveryReadFailure(
        f, [](CMemoryFiler& r) { return CGeomEntDuct().OpenInternal(&r); }, 7);
    // A version above 4 is refused as soon as it is read: one token is consumed and nothing after
    // it is interpreted.
    CMemoryFiler v5;
    v5.put(FilerTok::Char(5));
    EXPECT_EQ(0, CGeomEntDuct().OpenInternal(&v5));
    EXPECT_EQ(1, v5.readPosition());
}

TEST(GeomEntDuct, ListsOf127FileAnd128DoNot)
{
    CGeomEntDuct duct;
    // A list's count is stored in one Char token, and 127 is the most a signed char holds. 128
    // would come back as -128 and 255 as -1, both read as an empty list, and 256 would come back
    // as 0. The mark on the last element shows that the full list survives.
    duct.m_aTagPoint.setLogicalLength(127);
    duct.m_aTagPoint[126].m_nKey = 9;
    CMemoryFiler f;
    ASSERT_EQ(1, duct.SaveInternal(&f));
    f.rewind();
    CGeomEntDuct back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    ASSERT_EQ(127, back.m_aTagPoint.length());
    EXPECT_EQ(9, back.m_aTagPoint[126].m_nKey);
    for (int n : {128, 255, 256}) {
        duct.m_aTagPoint.setLogicalLength(n);
        CMemoryFiler g;
        EXPECT_EQ(0, duct.SaveInternal(&g)) << n;
        // The lengths have to be checked ahead of the first token; a refusal halfway through would
        // leave a torn record in the filer.
        EXPECT_EQ(0, g.tokenCount()) << n;  // refused before anything is written
    }
    duct.m_aTagPoint.setLogicalLength(0);
    // The limit holds for the list connectors as well as for the lists of accessories and points.
    duct.m_aConn.setLogicalLength(128);
    CMemoryFiler h;
    EXPECT_EQ(0, duct.SaveInternal(&h));
}

TEST(GeomEntDuct, OlderVersionsOfTheInternalBlock)
{
    const CGeomEntDuct plain;
    CGeomAccVaneTurn vane;
    vane.m_strName = L"vane";
    // Version 0: the owner in the old reference form, no duct-grille and access-door counts.
    CMemoryFiler f;
    f.put(FilerTok::Char(0));
    putSaved(f, plain.m_connHold);
    f.put(FilerTok::Char(0)).put(FilerTok::HostRef(31)).put(FilerTok::Char(1));
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Char(0));  // taps, rods, collars
    // The one turning vane sits in the fourth list, after taps, rods and collars. Six empty counts
    // follow, which makes ten lists where version 4 has twelve.
    f.put(FilerTok::Char(1));
    putSaved(f, vane);
    for (int i = 0; i < 6; ++i) f.put(FilerTok::Char(0));
    putSaved(f, plain.m_shellInner);
    f.put(FilerTok::Double(0.25));
    putSaved(f, plain.m_shellGap);
    CGeomEntDuct duct;
    // Filled beforehand so that a list the record lacks can be told from one read as empty: the
    // element must still be there afterwards.
    duct.m_aDuctGrill.setLogicalLength(1);
    ASSERT_EQ(1, duct.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(31, duct.m_subId.get());
    ASSERT_EQ(1, duct.m_aVaneTurn.length());
    EXPECT_EQ(CString(L"vane"), duct.m_aVaneTurn[0].m_strName);
    EXPECT_EQ(1, duct.m_aDuctGrill.length());  // not in the record: left as it was
    EXPECT_EQ(0.25, duct.m_fInnerThickness);

    // Versions 1 to 3: the owner by the id's flag, as an id record, as a sub-id record; none of
    // them has multi-connectors, which stay as they are.
    for (int nVersion : {1, 2, 3}) {
        for (bool bHost : {true, false}) {
            CMemoryFiler g;
            g.put(FilerTok::Char(nVersion));
            putSaved(g, plain.m_connHold);
            g.put(FilerTok::Char(0));
            CGeomSubId owner(CGeomObjId(__int64(40 + nVersion)));
            owner.m_bHost = bHost;
            // The form of the owner depends on the version. Version 1 writes a bare reference or a
            // 64-bit number and does not say which, while versions 2 and 3 write a record made
            // from the id itself.
            if (nVersion == 3)
                putSaved(g, owner);
            else if (nVersion == 2)
                g.putObjId(owner);
            else
                g.put(bHost ? FilerTok::HostRef(41) : FilerTok::Int64(41));
            g.put(FilerTok::Char(7));  // the marker's value does not matter
            // The fourth count, that of the turning vanes, is -1. It must be taken as no elements,
            // with no vane records expected behind it, or the rest of the block would be read out
            // of step.
            for (int i = 0; i < 12; ++i) g.put(FilerTok::Char(i == 3 ? -1 : 0));  // a negative count: empty
            putSaved(g, plain.m_shellInner);
            g.put(FilerTok::Double(0));
            putSaved(g, plain.m_shellGap);
            CGeomEntDuct r;
            r.m_aMulti.setLogicalLength(1);
            // The flag has to be set before reading: for version 1 the reader learns from it which
            // kind of token to expect, as the record holds no flag of its own.
            r.m_subId.m_bHost = bHost;
            ASSERT_EQ(1, r.OpenInternal(&g)) << nVersion << bHost;
            EXPECT_TRUE(g.atEnd());
            // The owner is numbered 40 plus the version, so version 1 gives the 41 written out
            // literally above.
            EXPECT_EQ(40 + nVersion, r.m_subId.get());
            EXPECT_EQ(1, r.m_aMulti.length());
        }
    }
}

TEST(GeomEntDuct, ElevationIsMeasuredAtTheHoldConnector)
{
    // In feet a drawing unit is 12 inches: an end at z = 10/12 lies 10 inches up.
    MeasureGuard units;
    CGeomMeasure::PushLength(VrexDb::kLengthFeet);
    ASSERT_DOUBLE_EQ(1.0 / 12.0, CGeomMeasure::ScaleLength());
    CGeomEntDuct duct;
    // X lies along the world X and Z along the world Y, so the section's Y side stands upright and
    // its 12 inches reach 6 above and 6 below the centre.
    setFrame(duct.m_connHold, CGeomPoint3d(0, 0, 10.0 / 12.0), CGeomVector3d(1, 0, 0),
             CGeomVector3d(0, 1, 0));
    duct.m_connHold.m_fDimensionX = 12;
    duct.m_connHold.m_fDimensionY = 12;
    duct.m_connHold.m_nShape = 1;
    // The height is divided by the length scale to give inches: (10/12) / (1/12) = 10.
    EXPECT_DOUBLE_EQ(10.0, duct.GetElevation(kElevationCentre));
    EXPECT_DOUBLE_EQ(10.0, duct.GetElevation(static_cast<_ELEVATIONTYPE>(5)));
    EXPECT_DOUBLE_EQ(10.0 + 6.0, duct.GetElevation(kElevationTop));
    // An unknown elevation type reads as the centre, but setting it changes nothing, so the origin
    // stays at 10/12.
    duct.SetElevation(static_cast<_ELEVATIONTYPE>(5), 99.0);
    EXPECT_DOUBLE_EQ(10.0 / 12.0, duct.m_connHold.m_ptOrigin.z);
    duct.SetElevation(kElevationBottom, 20.0);  // the bottom of the section at 20: the centre at 26
    EXPECT_DOUBLE_EQ(26.0 / 12.0, duct.m_connHold.m_ptOrigin.z);
    EXPECT_DOUBLE_EQ(26.0, duct.GetElevation(kElevationCentre));
}

TEST(GeomEntDuct, SnapsFullMeshTextsAndDrawing)
{
    CGeomEntDuct duct = straightFitting();
    CGeomPoint3d pick;
    CGeomMatrix3d view;
    AcMemArray<CGeomPoint3d> pts;
    pts.append(CGeomPoint3d(9, 9, 9));
    duct.getOsnapPoints(kGeomOsnapMid, pick, view, pts);
    // The midpoint mode adds no points and leaves the one already in the array.
    EXPECT_EQ(1, pts.length());
    // A connector offers an end point only if it has data. The flag is set on the list connector
    // here, while the hold connector is counted below by whatever its flag says.
    duct.m_aConn[0].m_bHasData = 1;
    CGeomAccCollar collar;
    collar.m_ptOrigin = CGeomPoint3d(0, 5, 15);
    collar.m_vZDir = CGeomVector3d(0, 1, 0);
    collar.m_dExitLength = 2;
    duct.m_aCollar.append(collar);
    duct.getOsnapPoints(kGeomOsnapEnd, pick, view, pts);
    ASSERT_EQ(1 + (duct.m_connHold.m_bHasData ? 1 : 0) + 2, pts.length());
    // The collar snaps at the far end of its exit: its origin (0,5,15) moved 2 along its Z gives
    // (0,7,15). Its point comes after those of the connectors.
    expectPt(CGeomPoint3d(0, 7, 15), pts[pts.length() - 1]);

    // An invisible accessory is neither meshed nor drawn.
    CGeomAccRod rod;
    // Assigns the mesh part of the rod alone; its other fields, visibility among them, keep their
    // values.
    rod.CGeomShell::operator=(accBox(CGeomPoint3d(100, 0, 0)));
    rod.m_bVisible = 0;
    duct.m_aRod.append(rod);
    CGeomShell full;
    duct.CreateFullShell(full);
    CGeomPoint3d lo, hi;
    full.MinMaxBox(lo, hi);
    EXPECT_LT(hi.x, 50.0);
    duct.m_aRod[0].m_bVisible = 1;
    duct.CreateFullShell(full);
    full.MinMaxBox(lo, hi);
    EXPECT_GT(hi.x, 100.0);

    CGeomAccDamper d =
        namedDamper(L"FD", CGeomPoint3d(0, 0, 15), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    d.m_pHandles[0].setType(kDamperHandleText);
    d.m_pHandles[0].m_vars.AddVariable(CGeomVariable(L"Contents", L"FD"));
    d.m_bVisible = 0;
    // The list holds its own copy of the damper, so the visibility is switched further down on the
    // stored element and not on d.
    duct.m_aDamper.append(d);
    CGeomNote note;
    duct.CreateFullText(note);
    EXPECT_TRUE(note.IsEmpty());
    CRecordingWorld hidden;
    ASSERT_TRUE(duct.worldDraw(&hidden));
    EXPECT_EQ(0u, hidden.count(CRecordingWorld::kText));
    duct.m_aDamper[0].m_bVisible = 1;
    duct.CreateFullText(note);
    ASSERT_EQ(1, note.m_aTexts.length());
    EXPECT_EQ(CString(L"FD"), note.m_aTexts[0]->m_strText);
    CRecordingWorld w;
    ASSERT_TRUE(duct.worldDraw(&w));
    EXPECT_EQ(1u, w.count(CRecordingWorld::kText));
    EXPECT_GE(w.count(CRecordingWorld::kShell), 2u);  // the body and the rod
    CRecordingWorld perView;
    perView.setWorldDrawMode(false);
    // False from worldDraw is how an AcGi drawable asks to be drawn per viewport through
    // viewportDraw.
    EXPECT_FALSE(duct.worldDraw(&perView));
    EXPECT_FALSE(duct.isDrawEmpty());
    EXPECT_TRUE(CGeomEntDuct().isDrawEmpty());
}

TEST(GeomEntDuct, MoveTextPlacesAlongTheRuleOrKeepsItFlat)
{
    CGeomEntDuct duct;
    duct.m_aDamper.append(namedDamper(L"FD", CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    CGeomAccDamperHandle h;
    h.setType(kDamperHandleText);
    CGeomPlace rule(*h.getTextInfo());
    rule.m_posMain.m_nAlignH = 1;
    rule.m_posMain.m_nAlignV = 2;
    CGeomText text;
    text.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // The text starts edge-on to the view, its normal along the world X, so that the turn into the
    // view can be seen in the result.
    text.m_vXDir = CGeomVector3d(0, 0, 1);
    text.m_vZDir = CGeomVector3d(1, 0, 0);
    EXPECT_EQ(0, duct.moveText(nullptr, text, rule));
    ASSERT_EQ(1, duct.moveText(&duct.m_aDamper[0], text, rule));
    expectPt(CGeomPoint3d(1, 2, 3), text.m_ptOrigin);
    expectPt(CGeomPoint3d(0, 1, 0), CGeomPoint3d() + text.m_vXDir);
    expectPt(CGeomPoint3d(0, 0, 1), CGeomPoint3d() + text.m_vZDir);
    // The rule is changed too: its origin takes the text's origin, so a caller who needs the rule
    // as it was must keep a copy.
    expectPt(CGeomPoint3d(1, 2, 3), rule.m_ptOrigin);

    // A reference along the view Z: with the keep flag the text only turns into the view.
    rule.m_vecRef.m_nKind = kPlaceVectorWorldZ;
    // The successful call above has turned the text, so it is set edge-on again.
    text.m_vXDir = CGeomVector3d(0, 0, 1);
    text.m_vZDir = CGeomVector3d(1, 0, 0);
    // A reference along the view direction has no direction left within the view plane, so there
    // is nothing to align to and the move fails unless the keep flag is set.
    EXPECT_EQ(0, duct.moveText(&duct.m_aDamper[0], text, rule));
    rule.m_bKeep = 1;
    ASSERT_EQ(1, duct.moveText(&duct.m_aDamper[0], text, rule));
    expectPt(CGeomPoint3d(1, 2, 3), text.m_ptOrigin);
    expectPt(CGeomPoint3d(1, 0, 0), CGeomPoint3d() + text.m_vXDir);
    expectPt(CGeomPoint3d(0, 0, 1), CGeomPoint3d() + text.m_vZDir);

    // No position holds the reference direction.
    rule.m_vecRef.m_nKind = kPlaceVectorDamperZ;
    // The reference (0,1,0) lies at 90 degrees in the view, outside 180 to 270. The keep flag is
    // still 1 here, so it does not make up for a position that fails to match.
    rule.m_posMain.SetInterval(180, 270);
    EXPECT_EQ(0, duct.moveText(&duct.m_aDamper[0], text, rule));
}

TEST(GeomEntDuct, TagPointsAndPlacingQueries)
{
    CGeomEntDuct duct = straightFitting();
    CGeomPoint p;
    p.m_nKey = 6;
    p.m_ptPoint = CGeomPoint3d(1, 0, 0);
    duct.m_aTagPoint.append(p);
    p.m_ptPoint = CGeomPoint3d(2, 0, 0);
    duct.m_aTagPoint.append(p);
    ASSERT_NE(nullptr, duct.FindTagPoint(static_cast<_TEXTPOSITION>(6)));
    // Two points share key 6; the search returns the one that comes first in the list.
    EXPECT_EQ(&duct.m_aTagPoint[0], duct.FindTagPoint(static_cast<_TEXTPOSITION>(6)));
    EXPECT_EQ(nullptr, duct.FindTagPoint(static_cast<_TEXTPOSITION>(5)));

    const CGeomPoint3d ext = duct.getDuctExtend();
    expectPt(CGeomPoint3d(20, 10, 30), ext, 1e-9);
    // The missing second end makes no difference here: the mesh supplies the same 30 of length.
    const CGeomPoint3d bare = straightFitting(false).getDuctExtend();
    expectPt(CGeomPoint3d(20, 10, 30), bare, 1e-9);
    {
        MeasureGuard units;
        CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
        CGeomEntDuct wide = straightFitting();
        wide.m_connHold.m_nShape = 1;
        wide.m_connHold.m_fDimensionX = 4;  // 101.6 drawing units across: wider than the mesh
        // For each side of the section the larger of connector and mesh counts. 0.2 inch is 5.08
        // units, less than the 10 of the mesh, so the mesh decides Y, and the result is given in
        // inches: 10 / 25.4.
        wide.m_connHold.m_fDimensionY = 0.2;
        const CGeomPoint3d e = wide.getDuctExtend();
        EXPECT_NEAR(wide.m_connHold.GetOutputX(1), e.x, 1e-9);
        EXPECT_NEAR(10.0 / 25.4, e.y, 1e-9);
        EXPECT_NEAR(30.0 / 25.4, e.z, 1e-9);
    }

    // Symmetry needs two ends that face opposite ways. A single end, a second end turned to X, or
    // four ends do not qualify.
    EXPECT_EQ(1, duct.IsAxisSymmetrical());
    EXPECT_EQ(0, straightFitting(false).IsAxisSymmetrical());
    CGeomEntDuct bent = duct;
    bent.m_aConn[0].m_vZDir = CGeomVector3d(1, 0, 0);
    EXPECT_EQ(0, bent.IsAxisSymmetrical());
    bent = fourEndFitting();
    EXPECT_EQ(0, bent.IsAxisSymmetrical());

    // The hold connector faces back along the axis X, or down the axis Z for the upright patterns.
    CGeomAxis axis(CGeomPoint3d(5, 0, 0));
    CGeomMatrix3d m = duct.calculateDefaultMatrix(axis);
    // A copy of the direction is transformed, as transformBy changes the vector in place and the
    // fitting itself is to stay where it is.
    CGeomVector3d z = duct.m_connHold.m_vZDir;
    z.transformBy(m);
    expectPt(CGeomPoint3d(-1, 0, 0), CGeomPoint3d() + z);
    expectPt(CGeomPoint3d(5, 0, 0), m * duct.m_connHold.m_ptOrigin);
    // With this pattern id the same fitting is stood upright: its hold connector now faces down
    // the world Z instead of back along X, and its section X turns to the world Y.
    duct.m_Id = {0x5355FB0B, 0xAB1B, 0x4213, {0x81, 0xB2, 0x19, 0xE5, 0x3D, 0x87, 0x6F, 0x5F}};
    m = duct.calculateDefaultMatrix(axis);
    z = duct.m_connHold.m_vZDir;
    z.transformBy(m);
    expectPt(CGeomPoint3d(0, 0, -1), CGeomPoint3d() + z);
    CGeomVector3d x = duct.m_connHold.m_vXDir;
    x.transformBy(m);
    expectPt(CGeomPoint3d(0, 1, 0), CGeomPoint3d() + x);
}

TEST(GeomEntDuct, TransformMovesEveryPart)
{
    CGeomEntDuct duct = straightFitting();
    duct.AddTap(tapOf(3, L"Field"));
    CGeomConnMulti multi;
    multi.m_aConn.setLogicalLength(1);
    duct.m_aMulti.append(multi);
    duct.m_aDamper.append(namedDamper(L"D", CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    duct.m_aTagPoint.setLogicalLength(1);
    duct.m_shellGap = accBox(CGeomPoint3d());
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 7));
    duct.transformBy(m);
    EXPECT_EQ(7.0, duct.m_connHold.m_ptOrigin.z);
    // The parts start at z = 0 apart from the second end at 30 and the body's centre at 15, hence
    // 37 here and 22 for the body below.
    EXPECT_EQ(37.0, duct.m_aConn[0].m_ptOrigin.z);
    EXPECT_EQ(7.0, duct.m_aTap[0].m_ptOrigin.z);
    EXPECT_EQ(7.0, duct.m_aMulti[0].m_aConn[0].m_ptOrigin.z);
    EXPECT_EQ(7.0, duct.m_aDamper[0].m_ptOrigin.z);
    // The damper's rod is reached through a pointer, so the damper has to pass the move on to it
    // or the rod would stay behind.
    EXPECT_EQ(7.0, duct.m_aDamper[0].m_pRod->m_ptOrigin.z);
    EXPECT_EQ(7.0, duct.m_aTagPoint[0].m_ptPoint.z);
    EXPECT_EQ(7.0, duct.m_shellGap.m_ptOrigin.z);
    EXPECT_EQ(22.0, duct.m_pShell->m_ptOrigin.z);  // the box's centre
}

TEST(GeomEntDuct, GapHalfObjectWrapsTheEnds)
{
    CGeomEntDuct duct;
    CGeomConnDuct& h = duct.m_connHold;
    h.m_nShape = 1;
    h.m_fDimensionX = 20;
    h.m_fDimensionY = 10;
    h.m_fLength[0] = 3;
    h.m_fLength[1] = 5;
    duct.m_shellGap = accBox(CGeomPoint3d(50, 0, 0));  // kept: the mesh is not emptied
    const int nBefore = duct.m_shellGap.m_aFaces.length();
    // The gap widens the section by 1 on each side: 20/2 + 1 = 11 in X and 10/2 + 1 = 6 in Y.
    // Along the connector's Z the new mesh reaches 5, the larger of its two lengths.
    duct.AddGapHalfObject(1.0);
    EXPECT_GT(duct.m_shellGap.m_aFaces.length(), nBefore);
    CGeomPoint3d lo, hi;
    duct.m_shellGap.MinMaxBox(lo, hi);
    expectPt(CGeomPoint3d(-11, -6, -1), lo, 1e-6);  // z: the kept box
    EXPECT_NEAR(5.0, hi.z, 1e-6);
    EXPECT_NEAR(6.0, hi.y, 1e-6);

    // The list connectors bring theirs; an end of no shape brings none.
    CGeomEntDuct two;
    two.m_connHold = h;
    CGeomConnDuct other(h);
    setFrame(other, CGeomPoint3d(0, 0, 100), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    two.m_aConn.append(other);
    two.AddGapHalfObject(1.0);
    two.m_shellGap.MinMaxBox(lo, hi);
    // The second end begins at z = 100 and adds its own length of 5.
    EXPECT_NEAR(105.0, hi.z, 1e-6);
    CGeomEntDuct none;
    none.AddGapHalfObject(1.0);
    EXPECT_TRUE(none.m_shellGap.isEmpty());
}

TEST(GeomEntDuct, ViewportDrawsVisibleAccessoriesAndStiffenerMembers)
{
    // Polylines drawn at or beyond x = 50: those of the accessories placed out there.
    auto farLines = [](const CRecordingWorld& w, double fFrom) {
        int n = 0;
        for (const auto& p : w.primitives()) {
            // A polyline is placed by its first point alone, which is enough because the boxes lie
            // far apart. The test for empty has to come before points[0] is read.
            if (p.kind == CRecordingWorld::kPolyline && !p.points.empty() && p.points[0].x >= fFrom) ++n;
        }
        return n;
    };
    CGeomEntDuct duct = straightFitting();
    CRecordingWorld body;
    body.setWorldDrawMode(false);
    duct.viewportDraw(&body);
    EXPECT_GT(body.count(CRecordingWorld::kPolyline), 0u);
    EXPECT_EQ(0, farLines(body, 50));

    CGeomAccRod rod;
    rod.CGeomShell::operator=(accBox(CGeomPoint3d(100, 0, 0)));
    duct.m_aRod.append(rod);
    CGeomAccStifInt set;
    set.CGeomShell::operator=(accBox(CGeomPoint3d(300, 0, 0)));  // the set's own mesh is not drawn
    set.m_aRod.append(rod);
    // Three boxes at x = 100, 200 and 300 stand for the rod, the stiffener's member and the
    // stiffener set itself. The limits 50, 150 and 250 below tell them apart.
    set.m_aRod[0].CGeomShell::operator=(accBox(CGeomPoint3d(200, 0, 0)));
    duct.m_aStifInt.append(set);
    CRecordingWorld w;
    w.setWorldDrawMode(false);
    duct.viewportDraw(&w);
    EXPECT_GT(farLines(w, 50), 0);
    EXPECT_GT(farLines(w, 150), 0);
    EXPECT_EQ(0, farLines(w, 250));

    duct.m_aRod[0].m_bVisible = 0;
    // Hiding the set hides its members as well, although the member's own flag is left untouched.
    duct.m_aStifInt[0].m_bVisible = 0;
    CRecordingWorld hidden;
    hidden.setWorldDrawMode(false);
    duct.viewportDraw(&hidden);
    EXPECT_EQ(0, farLines(hidden, 50));
}
