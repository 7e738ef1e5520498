// Groups: buckets of identical parts, plain groups, the group dictionary, renaming, the group
// record of every version, and the entity's "GroupName".

#include <cstring>
#include <functional>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomVariable.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "VrexGroup.h"
#include "host/filer.h"

namespace {

// Pieces made here differ by their width, and the tests use that to decide which of them are
// identical and belong in one bucket.
class VrexGroupTest : public CEntityFixture
{
protected:
    // An entity of the given width in model space, closed.
    AcDbObjectId addPiece(double fWidth, int nColor = 3)
    {
        CVrexEntity* pEntity = new CVrexEntity();
        pEntity->AddPropDouble(L"Width", fWidth);
        pEntity->setColorIndex(Adesk::UInt16(nColor));
        const AcDbObjectId id = addEntity(pEntity);
        // Once added, the piece belongs to the database. It is closed here so that groups and
        // tests can open it again by its id.
        pEntity->close();
        return id;
    }
};

// Rewinds after filling, so that the record under test is read from its first value.
void Write(HostDwgFiler& dwg, const std::function<void(CVrexFiler&)>& fill)
{
    CVrexFiler f(&dwg);
    fill(f);
    dwg.rewind();
}

TEST_F(VrexGroupTest, IdenticalPiecesShareABucket)
{
    const AcDbObjectId a = addPiece(10), b = addPiece(10), other = addPiece(20), c = addPiece(10);
    CVrexGroup* pGroup = CVrexGroup::openGroup(L"Run", AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pGroup);
    // Widths 10, 10, 20, 10 give the buckets {a, b, c} and {other}. The second c is recognised and
    // not added again.
    for (const AcDbObjectId& id : {a, b, other, c, c}) pGroup->AppendWithCheck(id);
    EXPECT_EQ(2, pGroup->GetBucketSize());
    EXPECT_EQ(4, pGroup->GetSize());  // the repeated append left one entry
    int nCount = 0;
    // Find() answers the bucket's number counted from 1, and nCount receives how many members that
    // bucket has.
    EXPECT_EQ(1, pGroup->Find(c, nCount));
    EXPECT_EQ(3, nCount);
    EXPECT_EQ(2, pGroup->Find(other, nCount));
    EXPECT_EQ(1, nCount);
    nCount = 99;
    EXPECT_EQ(-1, pGroup->Find(AcDbObjectId(), nCount));
    // When nothing is found the result is -1 and the caller's count is left as it was.
    EXPECT_EQ(99, nCount);
    // The cast picks the overload that takes an entity, since a bare nullptr would not say which
    // one is meant.
    EXPECT_EQ(-1, pGroup->Find(static_cast<CVrexEntity*>(nullptr), nCount));

    // The only member of a bucket removed: the bucket stays and still counts.
    pGroup->Remove(other);
    EXPECT_EQ(2, pGroup->GetBucketSize());
    EXPECT_EQ(0, pGroup->Contains(other));
    // The group now holds {a, b, c} and an empty bucket. Width 30 matches neither, so the new
    // piece gets a bucket of its own, which becomes number 2 once the empty one is gone.
    const AcDbObjectId wide = addPiece(30);
    pGroup->AppendWithCheck(wide);
    // The walk from the last bucket dropped the empty one on its way.
    EXPECT_EQ(2, pGroup->GetBucketSize());
    EXPECT_EQ(2, pGroup->Find(wide, nCount));

    // A plain group gathers every member once, in bucket order.
    pGroup->SetIdentical(0);
    EXPECT_EQ(1, pGroup->GetBucketSize());
    AcDbObjectIdArray aIds;
    ASSERT_EQ(4, pGroup->GetObjects(aIds));
    EXPECT_EQ(a, aIds[0]);
    EXPECT_EQ(c, aIds[2]);
    EXPECT_EQ(wide, aIds[3]);
    // In a plain group Find() answers the member's position, again counted from 1, and the count
    // is 1 for the single member.
    EXPECT_EQ(3, pGroup->Find(c, nCount));
    EXPECT_EQ(1, nCount);
    // The check for repeats holds in a plain group as well, so the size stays 4.
    pGroup->AppendWithCheck(a);
    EXPECT_EQ(4, pGroup->GetSize());

    // Back to identity: buckets again; an object that is not an entity is dropped.
    pGroup->AppendWithCheck(m_pDb->layerTableId());
    // Sorting again gives {a, b, c} and {wide}. The layer table has no geometry to compare, so it
    // falls out and 4 members are left.
    pGroup->SetIdentical(1);
    EXPECT_EQ(2, pGroup->GetBucketSize());
    EXPECT_EQ(4, pGroup->GetSize());
    pGroup->close();
}

TEST_F(VrexGroupTest, PiecesStillOpenForWriteJoinTheirBucket)
{
    // A command adds the pieces it has just made before it closes them: the group reads them as
    // they stand, and the piece it sorts by (a bucket's first) may be held open too.
    const AcDbObjectId closed = addPiece(10);
    CVrexEntity* aOpen[3] = {};
    AcDbObjectId aIds[3];
    const double aWidth[3] = {10, 20, 20};
    for (int i = 0; i < 3; ++i) {
        aOpen[i] = new CVrexEntity();
        aOpen[i]->AddPropDouble(L"Width", aWidth[i]);
        // Deliberately left open for write until the end of the test. The expected buckets are
        // {closed, first} of width 10 and {second, third} of width 20.
        aIds[i] = addEntity(aOpen[i]);
    }
    CVrexGroup* pGroup = CVrexGroup::openGroup(L"Fresh", AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pGroup);
    pGroup->AppendWithCheck(closed);
    // The third open piece is compared with the second, the first of its bucket, while both are
    // still open for write.
    for (const AcDbObjectId& id : aIds) pGroup->AppendWithCheck(id);
    EXPECT_EQ(4, pGroup->GetSize());
    EXPECT_EQ(2, pGroup->GetBucketSize());
    int nCount = 0;
    EXPECT_EQ(1, pGroup->Find(aIds[0], nCount));
    EXPECT_EQ(2, nCount);
    EXPECT_EQ(2, pGroup->Find(aIds[2], nCount));
    EXPECT_EQ(2, nCount);
    pGroup->close();
    // The pieces are still their maker's to write, and close as they were opened.
    for (CVrexEntity* pEntity : aOpen) {
        // The group must not close the piece or take away its write access while reading it, or
        // the owner's later changes would fail.
        EXPECT_TRUE(pEntity->isWriteEnabled());
        EXPECT_EQ(Acad::eOk, pEntity->close());
        EXPECT_FALSE(pEntity->isWriteEnabled());
    }
}

TEST_F(VrexGroupTest, RemoveAndClearPutBackTheMembersColours)
{
    const AcDbObjectId a = addPiece(10, 5), b = addPiece(10, 6);
    for (const AcDbObjectId& id : {a, b}) {
        CVrexEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, id, AcDb::kForWrite));
        // Both pieces now show colour 1, and their own 5 and 6 have to be remembered for the way
        // back.
        pEntity->SetGroupColor(1);
        pEntity->close();
    }
    CVrexGroup* pGroup = CVrexGroup::openGroup(L"Red", AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pGroup);
    pGroup->AppendWithCheck(a);
    pGroup->AppendWithCheck(b);
    // One piece leaves through Remove() and the other through Clear(), so both ways of restoring
    // the colour are covered.
    pGroup->Remove(a);
    pGroup->Clear();
    EXPECT_EQ(0, pGroup->GetSize());
    EXPECT_EQ(0, pGroup->GetBucketSize());
    pGroup->close();
    const int aExpected[] = {5, 6};
    int i = 0;
    for (const AcDbObjectId& id : {a, b}) {
        CVrexEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, id, AcDb::kForRead));
        // The expected colours stand in the same order as a and b. A 1 here would mean that the
        // group colour had stayed on the piece.
        EXPECT_EQ(aExpected[i++], pEntity->colorIndex());
        pEntity->close();
    }
}

TEST_F(VrexGroupTest, TheDictionaryFindsNamesAndRenamesGroups)
{
    EXPECT_EQ(nullptr, CVrexGroup::openGroup(L"None", AcDb::kForRead, m_pDb));
    const AcDbObjectId a = addPiece(10), b = addPiece(20), loose = addPiece(30);
    for (const wchar_t* szName : {L"First", L"Second"}) {
        // Opening for write creates a missing group with these defaults. A null database means the
        // working one, as the searches through m_pDb below confirm.
        CVrexGroup* pGroup = CVrexGroup::openGroup(szName, AcDb::kForWrite, nullptr);
        ASSERT_NE(nullptr, pGroup);
        EXPECT_EQ(CString(szName), pGroup->GetName());
        EXPECT_EQ(1, pGroup->GetIdentical());
        EXPECT_EQ(256, pGroup->GetColorIndex());
        pGroup->AppendWithCheck(szName[0] == L'F' ? a : b);
        pGroup->close();
    }
    CStringArray aNames;
    // An old entry, to show that getGroupsName() empties the array before it fills it.
    aNames.Add(L"stale");
    CVrexGroup::getGroupsName(aNames, m_pDb);
    ASSERT_EQ(2, aNames.GetSize());
    EXPECT_EQ(CString(L"First"), aNames[0]);
    EXPECT_EQ(CString(L"Second"), aNames[1]);

    int nFind = 0, nCount = 0;
    CVrexGroup* pFound = CVrexGroup::findObjectAndOpenGroup(b, AcDb::kForRead, m_pDb, nFind, nCount);
    ASSERT_NE(nullptr, pFound);
    EXPECT_EQ(CString(L"Second"), pFound->GetName());
    EXPECT_EQ(1, nFind);
    EXPECT_EQ(1, nCount);
    pFound->close();
    EXPECT_EQ(nullptr, CVrexGroup::findObjectAndOpenGroup(loose, AcDb::kForRead, m_pDb, nFind, nCount));
    // On failure this search sets both outputs to -1, unlike Find(), which leaves its count
    // untouched.
    EXPECT_EQ(-1, nFind);
    EXPECT_EQ(-1, nCount);
    EXPECT_EQ(nullptr, CVrexGroup::findObjectAndOpenGroup(static_cast<CVrexEntity*>(nullptr), AcDb::kForRead,
                                                          m_pDb, nFind, nCount));
    EXPECT_EQ(nullptr, CVrexGroup::findObjectAndOpenGroup(loose, AcDb::kForRead, m_pDb));

    // A taken or a missing name is refused; a free one renames entry and record.
    EXPECT_EQ(0, CVrexGroup::setGroupName(L"First", L"Second", m_pDb));
    EXPECT_EQ(0, CVrexGroup::setGroupName(L"Gone", L"Third", m_pDb));
    // The name is held twice, as the dictionary key and inside the record, and both have to change
    // together. The members stay, and the old name can no longer be opened.
    ASSERT_EQ(1, CVrexGroup::setGroupName(L"First", L"Main", m_pDb));
    CVrexGroup::getGroupsName(aNames, m_pDb);
    ASSERT_EQ(2, aNames.GetSize());
    EXPECT_EQ(CString(L"Main"), aNames[0]);
    CVrexGroup* pMain = CVrexGroup::openGroup(L"Main", AcDb::kForRead, m_pDb);
    ASSERT_NE(nullptr, pMain);
    EXPECT_EQ(1, pMain->Contains(a));
    pMain->close();
    EXPECT_EQ(nullptr, CVrexGroup::openGroup(L"First", AcDb::kForRead, m_pDb));

    // The entity answers the name of its group.
    CVrexEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, a, AcDb::kForRead));
    CGeomVariable var;
    // Property names are matched without regard to case: the lower-case form finds the same value.
    ASSERT_EQ(1, pEntity->GetExPropValue(L"groupname", var));
    EXPECT_EQ(CString(L"Main"), CString(var.getString()));
    EXPECT_EQ(CVrexGroup::getEntityDbHandle(pEntity), pEntity->GetExPropString(L"EntityId"));
    EXPECT_FALSE(CVrexGroup::getEntityDbHandle(pEntity).IsEmpty());
    pEntity->close();
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, loose, AcDb::kForRead));
    // A piece that is in no group gives 0 and not an empty name.
    EXPECT_EQ(0, pEntity->GetExPropValue(L"GroupName", var));
    pEntity->close();
    EXPECT_TRUE(CVrexGroup::getEntityDbHandle(nullptr).IsEmpty());
}

TEST_F(VrexGroupTest, TheRecordRoundTripsAndReadsEveryVersion)
{
    const AcDbObjectId a = addPiece(10), b = addPiece(20);
    CVrexGroup* pGroup = CVrexGroup::openGroup(L"Saved", AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pGroup);
    pGroup->AppendWithCheck(a);
    pGroup->AppendWithCheck(b);
    pGroup->SetColorIndex(4);
    // All bytes that are set differ, so a shifted or swapped field in the record would show in the
    // comparison.
    _GUID spool = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    pGroup->SetSpool(spool);
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, pGroup->dwgOutFields(&dwg));
    pGroup->close();
    dwg.rewind();
    CVrexGroup back;
    ASSERT_EQ(Acad::eOk, back.dwgInFields(&dwg));
    EXPECT_EQ(CString(L"Saved"), back.GetName());
    EXPECT_EQ(4, back.GetColorIndex());
    const _GUID read = back.GetSpool();
    EXPECT_EQ(0, std::memcmp(&spool, &read, sizeof(spool)));
    EXPECT_EQ(2, back.GetBucketSize());
    int nCount = 0;
    EXPECT_EQ(2, back.Find(b, nCount));

    // Every call of the write failing in turn fails the record.
    for (int n = 1; n < 30; ++n) {
        HostDwgFiler failing;
        failing.failAt(n);
        if (back.dwgOutFields(&failing) == Acad::eOk) {
            EXPECT_GT(n, 12) << n;
            break;
        }
    }

    // Version 0 holds the name, a count and the ids, version 1 adds the identity flag and colour
    // before the count, and version 2 files a count of buckets and then a count and ids for each.
    // Values a version lacks come out as identity 1 and colour 256.
    struct Case
    {
        char version;
        std::function<void(CVrexFiler&)> fill;
        // The result Open() should give, then the expected state of the group. The state is not
        // compared when ok is 0.
        int ok, identical, color, buckets, size;
    } cases[] = {
        {0, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(2), f.set(a), f.set(b); }, 1, 1, 256, 1, 2},
        {1, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(0), f.set(7), f.set(1), f.set(a); }, 1, 0, 7,
         1, 1},
        {2,
         [&](CVrexFiler& f) {
             // Identity 1, colour 7, two buckets, then each bucket as a count of 1 with its one
             // id.
             f.set(CString(L"Old")), f.set(1), f.set(7), f.set(2), f.set(1), f.set(a), f.set(1), f.set(b);
         },
         1, 1, 7, 2, 2},
        // Negative counts read as empty.
        {0, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(-3); }, 1, 1, 256, 1, 0},
        {2, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(1), f.set(7), f.set(-1); }, 1, 1, 7, 0, 0},
        {2, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(1), f.set(7), f.set(1), f.set(-5); }, 1, 1, 7,
         1, 0},
        {4, [&](CVrexFiler& f) { f.set(CString(L"Old")); }, 0, 1, 256, 0, 0},
        {2, [&](CVrexFiler& f) { f.set(CString(L"Old")), f.set(1), f.set(7), f.set(3), f.set(1); }, 0, 1, 7,
         0, 0},
    };
    // In the cases with negative counts, a version 0 record still yields its one bucket, empty. In
    // version 2 a bucket count of -1 gives no buckets, and a member count of -5 gives one empty
    // bucket. The last case promises three buckets and ends inside the first, so it must fail.
    for (const Case& c : cases) {
        HostDwgFiler old;
        Write(old, [&](CVrexFiler& f) {
            f.set(c.version);
            c.fill(f);
        });
        CVrexGroup group;
        CVrexFiler filer(&old);
        EXPECT_EQ(c.ok, group.Open(&filer)) << int(c.version);
        // After a failed read the group may be partly filled, so nothing more is checked.
        if (!c.ok) continue;
        EXPECT_EQ(CString(L"Old"), group.GetName());
        EXPECT_EQ(c.identical, group.GetIdentical()) << int(c.version);
        EXPECT_EQ(c.color, group.GetColorIndex()) << int(c.version);
        EXPECT_EQ(c.buckets, group.GetBucketSize()) << int(c.version);
        EXPECT_EQ(c.size, group.GetSize()) << int(c.version);
        // Versions 0 to 2 carry no spool, so it must come out as all zeros and not as stray
        // memory.
        _GUID zero = {};
        const _GUID read = group.GetSpool();
        EXPECT_EQ(0, std::memcmp(&zero, &read, sizeof(zero)));
    }
}

TEST_F(VrexGroupTest, CopiesAreDeep)
{
    const AcDbObjectId a = addPiece(10);
    CVrexGroup group;
    group.SetName(L"G");
    group.AppendWithCheck(a);
    CVrexGroup copy(group);
    // Emptying the source must not reach the copy, which would happen if both shared their
    // buckets.
    group.Clear();
    EXPECT_EQ(1, copy.GetSize());
    group = copy;
    const CVrexGroup& same = group;
    // A self-assignment through the reference. It must keep the member and the name, so the target
    // may not be cleared before the source is read.
    group = same;
    EXPECT_EQ(1, group.GetSize());
    EXPECT_EQ(CString(L"G"), group.GetName());
}

}  // namespace
