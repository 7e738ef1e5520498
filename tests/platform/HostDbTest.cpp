/*
 * Exercises the drawing database behind the host headers: opening and closing objects, ids and
 * handles, dictionaries, symbol tables, entity defaults and the services around them. The fixture
 * tests start from a fresh database holding one line, and reach objects by opening an id in some
 * mode, using the pointer and closing it again. The remaining tests build their own database, or
 * work on objects that belong to none. Hooks, scripted answers and the working database are shared
 * by the whole process, so a test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include "host/entities.h"
#include "host/hooks.h"
#include "host/services.h"

namespace {

// A drawing with one line in model space, closed.
struct Drawing : ::testing::Test
{
    AcDbDatabase db;
    // Filled in by the append in SetUp. Tests reopen the line through this id, because the pointer
    // used to create it is closed before they start.
    AcDbObjectId lineId;
    void SetUp() override
    {
        // The failure count outlives a test, so it starts from zero here; one test expects it to
        // be exactly 1.
        HostHooks::resetAssertFailures();
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForRead));
        AcDbBlockTableRecord* pModel = nullptr;
        // The append changes the model space record, so that is opened for write. The table is
        // only read, and can close once the record is open.
        ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite));
        pTable->close();
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(lineId, pLine));
        EXPECT_EQ(pModel->objectId(), pLine->ownerId());
        EXPECT_TRUE(pLine->isWriteEnabled());  // stays open for the caller
        pLine->close();
        pModel->close();
    }
};

}  // namespace

TEST_F(Drawing, OpenModesFollowTheHostRules)
{
    // One further attempt to open the line while pFirst holds it: the mode asked for and the
    // status that must come back.
    struct Step
    {
        AcDb::OpenMode mode;
        Acad::ErrorStatus expected;
    };
    AcDbObject* pFirst = nullptr;
    // Readers share; a writer is alone; notify always opens.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pFirst, lineId, AcDb::kForRead));
    const Step whileRead[] = {
        {AcDb::kForRead, Acad::eOk}, {AcDb::kForWrite, Acad::eWasOpenForRead}, {AcDb::kForNotify, Acad::eOk}};
    for (const Step& s : whileRead) {
        // Starts null on each pass, so a non-null p means there is an open to close. A reader left
        // behind here would stop the upgrade below, which needs pFirst to be the only one.
        AcDbObject* p = nullptr;
        EXPECT_EQ(s.expected, acdbOpenAcDbObject(p, lineId, s.mode)) << s.mode;
        if (p)
            p->close();
        else
            EXPECT_EQ(nullptr, p);
    }
    EXPECT_FALSE(pFirst->isWriteEnabled());
    // The upgrade turns the existing read open into a write open and adds no second one, so the
    // single close further down releases the object completely.
    EXPECT_EQ(Acad::eOk, pFirst->upgradeOpen());
    EXPECT_TRUE(pFirst->isWriteEnabled());
    const Step whileWritten[] = {{AcDb::kForRead, Acad::eWasOpenForWrite},
                                 {AcDb::kForWrite, Acad::eWasOpenForWrite},
                                 {AcDb::kForNotify, Acad::eOk}};
    for (const Step& s : whileWritten) {
        AcDbObject* p = nullptr;
        EXPECT_EQ(s.expected, acdbOpenAcDbObject(p, lineId, s.mode)) << s.mode;
        if (p) p->close();
    }
    EXPECT_EQ(Acad::eOk, pFirst->close());
    EXPECT_EQ(Acad::eNotOpenForRead, pFirst->close());  // nothing left to close

    // Read access asserted on a closed object counts a failure.
    pFirst->assertReadEnabled();
    EXPECT_EQ(1, HostHooks::assertFailures());
    HostHooks::resetAssertFailures();
}

// Opens close latest first, however many are open at once.
TEST_F(Drawing, ManyOpensCloseLatestFirst)
{
    // Three readers and three notifiers, interleaved. Closed from the back, the first five closes
    // remove notify, notify, read, notify, read, and leave the read open made first.
    const AcDb::OpenMode modes[] = {AcDb::kForRead, AcDb::kForRead,   AcDb::kForNotify,
                                    AcDb::kForRead, AcDb::kForNotify, AcDb::kForNotify};
    AcDbObject* p = nullptr;
    // Each open returns the same object, so overwriting p loses nothing; the object still needs
    // six closes.
    for (AcDb::OpenMode m : modes) ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, lineId, m));
    AcDbObject* pOther = nullptr;
    // Closing all but the first leaves a reader: no writer until it closes too.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Acad::eOk, p->close());
    EXPECT_EQ(Acad::eWasOpenForRead, acdbOpenAcDbObject(pOther, lineId, AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, p->close());
    EXPECT_EQ(Acad::eNotOpenForRead, p->close());

    // One reader among many notifiers is upgraded in place and closes as the writer.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, lineId, AcDb::kForRead));
    // Notifiers do not count against the upgrade: with five of them open, the single reader can
    // still become the writer.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pOther, lineId, AcDb::kForNotify));
    EXPECT_EQ(Acad::eOk, p->upgradeOpen());
    // These five closes take off the notifiers, which were opened after the reader. The write open
    // lies beneath them, so the object stays write enabled until the sixth close.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Acad::eOk, p->close());
    EXPECT_TRUE(p->isWriteEnabled());
    EXPECT_EQ(Acad::eOk, p->close());
    EXPECT_FALSE(p->isWriteEnabled());
    // A new writer is admitted only when no reader or writer is left, so this shows that the
    // closes above balanced the opens.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pOther, lineId, AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, pOther->close());
    EXPECT_EQ(Acad::eNotOpenForRead, pOther->close());
}

TEST_F(Drawing, OpenFailsForNullUnknownErasedAndOtherClasses)
{
    AcDbObject* p = nullptr;
    EXPECT_EQ(Acad::eNullObjectId, acdbOpenAcDbObject(p, AcDbObjectId::kNull, AcDb::kForRead));
    AcDbObjectId unknown;
    // Not null, but no object in the drawing has this number, so the answer is eUnknownHandle and
    // not eNullObjectId.
    unknown.setFromOldId(0x7FFFFFFFFFFFLL);
    EXPECT_EQ(Acad::eUnknownHandle, acdbOpenAcDbObject(p, unknown, AcDb::kForRead));
    AcDbCircle* pCircle = nullptr;
    // The id is good and the object exists, but it is a line. The typed open checks the class, and
    // leaves the pointer null on a mismatch.
    EXPECT_EQ(Acad::eNotThatKindOfClass, acdbOpenObject(pCircle, lineId, AcDb::kForRead));
    EXPECT_EQ(nullptr, pCircle);
    AcDbEntity* pEnt = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, lineId, AcDb::kForWrite));
    // Erasing marks the line and does not remove it. The id still resolves, a plain open answers
    // eWasErased, and passing true as the last argument opens the erased object.
    EXPECT_EQ(Acad::eOk, pEnt->erase());
    pEnt->close();
    EXPECT_TRUE(lineId.isErased());
    EXPECT_EQ(Acad::eWasErased, acdbOpenAcDbEntity(pEnt, lineId, AcDb::kForRead));
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, lineId, AcDb::kForRead, true));
    pEnt->close();
}

TEST_F(Drawing, IdsConvertToTheirNumberAndHexHandle)
{
    AcDbObjectId copy;
    // A round trip through the plain number gives an equal id that still finds its database,
    // though db is never passed in.
    copy.setFromOldId(lineId.asOldId());
    EXPECT_EQ(lineId, copy);
    EXPECT_EQ(&db, copy.database());
    EXPECT_LT(AcDbObjectId::kNull, lineId);
    const AcDbHandle big(Adesk::UInt64(0x1A2F));
    ACHAR buf[20];
    ASSERT_TRUE(big.getIntoAsciiBuffer(buf, 20));
    EXPECT_STREQ(L"1A2F", buf);
    EXPECT_FALSE(big.getIntoAsciiBuffer(buf, 4));  // "1A2F" and its null need 5
    // A handle is the object's in its database, whatever id the session gave it; an id without an
    // object has none.
    AcDbObject* pLine = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pLine, lineId, AcDb::kForRead));
    AcDbHandle handle;
    pLine->getAcDbHandle(handle);
    pLine->close();
    EXPECT_EQ(handle.value(), lineId.handle().value());
    EXPECT_NE(0u, handle.value());
    AcDbObjectId found;
    // False asks for a lookup only, so a handle that no object has is answered with
    // eUnknownHandle, as in the last check of this test.
    EXPECT_EQ(Acad::eOk, db.getAcDbObjectId(found, false, lineId.handle()));
    EXPECT_EQ(lineId, found);
    AcDbObjectId none;
    none.setFromOldId(0x7FFFFFFF);
    EXPECT_EQ(0u, none.handle().value());
    EXPECT_EQ(Acad::eUnknownHandle, db.getAcDbObjectId(found, false, AcDbHandle(Adesk::UInt64(0x7FFFFFFF))));
}

TEST_F(Drawing, DictionaryLookUpsOwnershipAndOrder)
{
    AcDbDictionary* pNod = nullptr;
    ASSERT_EQ(Acad::eOk, db.getNamedObjectsDictionary(pNod, AcDb::kForWrite));
    AcDbObject* pMissing = nullptr;
    EXPECT_EQ(Acad::eKeyNotFound, pNod->getAt(L"VREX_DOCUMENTDICT", pMissing, AcDb::kForRead));
    // Pins the number as well as the name, so a reordered enumeration fails here.
    EXPECT_EQ(22, int(Acad::eKeyNotFound));

    // Neither sorted nor in one case, so the walk below can tell key order from insertion order.
    const wchar_t* keys[] = {L"b", L"C", L"a"};
    AcDbObjectId ids[3];
    for (int i = 0; i < 3; ++i) {
        AcDbDictionary* pSub = new AcDbDictionary;
        // The dictionary takes ownership, sets the owner and database, and fills in the new id.
        // The entry stays open, so the caller closes it.
        ASSERT_EQ(Acad::eOk, pNod->setAt(keys[i], pSub, ids[i]));
        EXPECT_EQ(&db, pSub->database());
        EXPECT_EQ(pNod->objectId(), pSub->ownerId());
        pSub->close();
    }
    AcDbObjectId got;
    EXPECT_EQ(Acad::eOk, pNod->getAt(L"c", got));  // keys ignore case
    EXPECT_EQ(ids[1], got);

    // "B" collides with the existing "b", since renaming ignores case just as lookup does.
    EXPECT_FALSE(pNod->setName(L"a", L"B"));   // taken
    EXPECT_FALSE(pNod->setName(L"zz", L"y"));  // missing
    EXPECT_TRUE(pNod->setName(L"a", L"d"));

    // Erase "b": the iterator walks the rest in key order.
    AcDbObject* pB = nullptr;
    ASSERT_EQ(Acad::eOk, pNod->getAt(L"b", pB, AcDb::kForWrite));
    pB->erase();
    pB->close();
    std::wstring walked;
    // The caller owns the iterator and deletes it after the walk.
    AcDbDictionaryIterator* pIt = pNod->newIterator();
    for (; !pIt->done(); pIt->next()) walked += pIt->name();
    delete pIt;
    // The keys b, C, a became b, C, d through the rename, and erasing b leaves C and d. They keep
    // the case they were given.
    EXPECT_EQ(L"ACAD_MLEADERSTYLECd", walked);  // the default drawing's multileader styles first
    EXPECT_EQ(3u, pNod->numEntries());
    EXPECT_EQ(Acad::eKeyNotFound, pNod->getAt(L"b", got));

    // Replacing an entry erases what it held.
    AcDbDictionary* pNew = new AcDbDictionary;
    AcDbObjectId newId;
    ASSERT_EQ(Acad::eOk, pNod->setAt(L"C", pNew, newId));
    pNew->close();
    EXPECT_TRUE(ids[1].isErased());
    pNod->close();

    // Adding needs the dictionary open for write.
    ASSERT_EQ(Acad::eOk, db.getNamedObjectsDictionary(pNod, AcDb::kForRead));
    // The refused setAt must leave this object with the caller: it lives on the stack, and a
    // database that adopted it would later delete it.
    AcDbDictionary orphan;
    EXPECT_EQ(Acad::eNotOpenForWrite, pNod->setAt(L"x", &orphan, got));
    EXPECT_EQ(nullptr, orphan.database());
    pNod->close();
}

TEST_F(Drawing, DefaultTablesAndEntityProperties)
{
    AcDbLayerTable* pLayers = nullptr;
    ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForWrite));
    AcDbLayerTableRecord* pRed = new AcDbLayerTableRecord;
    AcDbObjectId redId;
    ASSERT_EQ(Acad::eOk, pLayers->add(redId, pRed));  // named after adding, as the system does
    pRed->setName(L"Red");
    AcCmColor red;
    red.setColorIndex(1);
    pRed->setColor(red);
    pRed->close();
    // "RED" matches the existing "Red". A refused record is not adopted by the table, so it is
    // deleted here.
    AcDbLayerTableRecord* pDup = new AcDbLayerTableRecord;
    pDup->setName(L"RED");
    EXPECT_EQ(Acad::eDuplicateKey, pLayers->add(pDup));
    delete pDup;
    AcDbLinetypeTableRecord wrongKind;
    // Called through the base table, add accepts a record of another kind at compile time, so the
    // mismatch has to be caught at run time.
    EXPECT_EQ(Acad::eWrongObjectType, static_cast<AcDbSymbolTable*>(pLayers)->add(&wrongKind));
    std::wstring names;
    AcDbLayerTableIterator* pIt = nullptr;
    pLayers->newIterator(pIt);
    for (; !pIt->done(); pIt->step()) {
        AcDbLayerTableRecord* pRec = nullptr;
        ASSERT_EQ(Acad::eOk, pIt->getRecord(pRec, AcDb::kForRead));
        const ACHAR* n = nullptr;
        pRec->getName(n);
        // The name belongs to the record, so its text is copied before the record closes.
        names += n;
        names += L";";
        pRec->close();
    }
    delete pIt;
    // A name is found whatever its case, and only whole.
    const struct
    {
        const wchar_t* name;
        bool found;
    } lookups[] = {{L"red", true},   {L"rEd", true}, {L"RED", true}, {L"Re", false},
                   {L"Reds", false}, {L"", false},   {L"R", false}};
    for (const auto& c : lookups) {
        // Fresh for each lookup, so a miss can be seen to leave the id null.
        AcDbObjectId found;
        EXPECT_EQ(c.found ? Acad::eOk : Acad::eKeyNotFound, pLayers->getAt(c.name, found)) << c.name;
        EXPECT_EQ(c.found ? redId : AcDbObjectId::kNull, found) << c.name;
    }
    pLayers->close();
    // A new database already has layer "0"; the two refused records do not appear.
    EXPECT_EQ(L"0;Red;", names);

    ASSERT_EQ(Acad::eOk, db.setClayer(redId));
    AcDbCircle circle;
    // Takes the current layer and the by-layer linetype from the database without adding the
    // circle to it, so setClayer has to come first.
    circle.setDatabaseDefaults(&db);
    EXPECT_EQ(redId, circle.layerId());
    EXPECT_EQ(db.byLayerLinetype(), circle.linetypeId());
    EXPECT_EQ(256, circle.colorIndex());
    // Returns a buffer the caller must release; acutDelBuffer frees it and sets the pointer to
    // null.
    ACHAR* pName = circle.layer();
    EXPECT_STREQ(L"Red", pName);
    acutDelBuffer(pName);
    EXPECT_EQ(nullptr, pName);
    // Outside a database, names are looked up in the working database.
    EXPECT_EQ(Acad::eNotInDatabase, circle.setLayer(L"Red"));
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    EXPECT_EQ(Acad::eKeyNotFound, circle.setLayer(L"nope"));
    EXPECT_EQ(Acad::eOk, circle.setLayer(L"0"));
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST(HostDb, DatabaseDeletionClearsTheWorkingDatabase)
{
    AcDbDatabase* pDb = new AcDbDatabase;
    acdbHostApplicationServices()->setWorkingDatabase(pDb);
    EXPECT_EQ(AcDb::kUnitsInches, pDb->insunits());
    pDb->setInsunits(AcDb::kUnitsMillimeters);
    EXPECT_EQ(AcDb::kUnitsMillimeters, acdbHostApplicationServices()->workingDatabase()->insunits());
    AcArray<const ACHAR*> styles;
    pDb->getVisualStyleList(styles);
    EXPECT_STREQ(L"2dWireframe", styles[0]);
    // Deleting the database must also clear the services' pointer to it, which would otherwise
    // dangle.
    delete pDb;
    EXPECT_EQ(nullptr, acdbHostApplicationServices()->workingDatabase());
}

TEST(HostDb, FindFileAnswersTheScriptedMap)
{
    // Lookups are answered from this scripted entry and ignore case, so "ACAD.PAT" finds it below.
    HostHooks::setFindFile(L"acad.pat", L"/support/acad.pat");
    ACHAR out[520];
    auto* pServices = acdbHostApplicationServices();
    EXPECT_EQ(Acad::eOk,
              pServices->findFile(out, 520, L"ACAD.PAT", nullptr, AcDbHostApplicationServices::kPatternFile));
    EXPECT_STREQ(L"/support/acad.pat", out);
    EXPECT_EQ(6, HostHooks::lastFindFileHint());
    // The path has 17 characters and needs 18 with its null, so 5 are too few.
    EXPECT_EQ(Acad::eBufferTooSmall, pServices->findFile(out, 5, L"acad.pat"));
    EXPECT_EQ(Acad::eFileNotFound, pServices->findFile(out, 520, L"other"));
    // A failed lookup empties the buffer, so the path found earlier does not linger in it.
    EXPECT_STREQ(L"", out);
    HostHooks::clearFindFiles();
}

TEST(HostDb, DocLockRefusalAndRegenQueue)
{
    {
        // The lock is held for the life of the object, so the inner scope decides when the count
        // returns to 0.
        AcAxDocLock lock;
        EXPECT_EQ(Acad::eOk, lock.lockStatus());
        EXPECT_EQ(1, HostHooks::docLocksHeld());
    }
    EXPECT_EQ(0, HostHooks::docLocksHeld());
    HostHooks::setDocLockRefused(true);
    {
        AcAxDocLock lock(static_cast<AcDbDatabase*>(nullptr));
        // A refused lock still constructs; callers learn of it from lockStatus, and nothing is
        // added to the count.
        EXPECT_EQ(Acad::eLockViolation, lock.lockStatus());
        EXPECT_EQ(0, HostHooks::docLocksHeld());
    }
    HostHooks::setDocLockRefused(false);

    AcDbObjectId id;
    id.setFromOldId(42);
    // Queueing only records the id, so the number 42 needs no object behind it.
    EXPECT_EQ(Acad::eOk, acdbQueueForRegen(&id, 1));
    ASSERT_EQ(1u, HostHooks::regenQueue().size());
    EXPECT_EQ(id, HostHooks::regenQueue()[0]);
    EXPECT_EQ(Acad::eInvalidInput, acdbQueueForRegen(nullptr, 2));
    HostHooks::clearRegenQueue();
}

namespace {
// Each override returns a status of its own and counts the call, so the result shows whether a
// public wrapper reached it.
struct WrapperProbe : AcDbEntity
{
    // Mutable because two of the overrides are const.
    mutable int calls = 0;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d&, int) override
    {
        ++calls;
        return Acad::eInvalidOffset;
    }
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const override
    {
        ++calls;
        pts.append(AcGePoint3d(1, 2, 3));
        return Acad::eOk;
    }
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray&) const override
    {
        ++calls;
        return Acad::eNoGeometry;
    }
};
}  // namespace

TEST(HostDb, EntityWrappersDispatchToTheOverrides)
{
    WrapperProbe probe;
    AcDbVoidPtrArray data;
    EXPECT_EQ(Acad::eInvalidOffset, probe.moveGripPointsAt(data, AcGeVector3d(), 0));
    AcGePoint3dArray pts;
    AcDbIntArray modes, ids;
    EXPECT_EQ(Acad::eOk, probe.getGripPoints(pts, modes, ids));
    EXPECT_EQ(1, pts.length());
    EXPECT_EQ(Acad::eNoGeometry, probe.explode(data));
    EXPECT_EQ(3, probe.calls);
    // The base answers for what is not overridden.
    EXPECT_EQ(Acad::eOk, probe.moveGripPointsAt(AcDbIntArray(), AcGeVector3d()));
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(Acad::eNotImplementedYet, probe.getGripPoints(grips, 1.0, 5, AcGeVector3d::kZAxis, 0));
    AcDbExtents ext;
    EXPECT_EQ(Acad::eNotApplicable, probe.getGeomExtents(ext));
}

TEST(HostDb, ClonedEntityKeepsItsValues)
{
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    line.setColorIndex(3);
    // clone returns a general object pointer, hence the checked cast. The copy has no id and
    // belongs to the caller, who deletes it.
    AcDbLine* pCopy = AcDbLine::cast(line.clone());
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(3, pCopy->colorIndex());
    EXPECT_TRUE(pCopy->objectId().isNull());
    delete pCopy;
    AcDbLine moved(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // Moving by 5 along z takes the end point from (1, 0, 0) to (1, 0, 5).
    moved.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5)));
    EXPECT_EQ(AcGePoint3d(1, 0, 5), moved.endPoint());
}
