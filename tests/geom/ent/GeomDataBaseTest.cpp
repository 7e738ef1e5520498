// The entity store: ids made unique on appending, lookups, removal marks, deletion, copies of
// stores and the current store.

#include <gtest/gtest.h>

#include <vector>

#include "GeomDataBase.h"
#include "GeomEntPipe.h"
#include "GeomEntity.h"

namespace {

// Puts the current store back as it was when the test ends.
class CurrentGuard
{
public:
    // The guard keeps a bare pointer and owns nothing, so the store that was current must outlive
    // the test.
    CurrentGuard() : m_pSaved(CGeomDataBase::getCurrentDatabase()) {}
    ~CurrentGuard() { CGeomDataBase::setCurrentDatabase(m_pSaved); }
    CurrentGuard(const CurrentGuard&) = delete;
    CurrentGuard& operator=(const CurrentGuard&) = delete;

private:
    CGeomDataBase* m_pSaved;
};

// The number is written straight into the entity's id, so several entities can ask for the same
// one before a store sees them. Nothing here deletes the result; the tests hand it to a store.
CGeomEntity* entityWithId(__int64 nValue)
{
    CGeomEntity* p = new CGeomEntity();
    p->m_pId->m_nValue = nValue;
    return p;
}

// The ids of the store in order.
std::vector<__int64> ids(CGeomDataBase& db)
{
    std::vector<__int64> out;
    for (int i = 0; i < db.getEntitySize(); ++i) out.push_back(db.getEntity(i)->m_pId->m_nValue);
    return out;
}

}  // namespace

TEST(GeomDataBase, AppendingMakesIdsUniquePlainNumbers)
{
    CGeomDataBase db;
    EXPECT_EQ(0, db.m_nValue);
    EXPECT_EQ(0, db.appendEntity(nullptr));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(1, db.appendEntity(entityWithId(5)));
    // All three ask for 5. The first keeps it, the second clashes and takes 1000, and the third
    // finds 5 and 1000 taken and gets 1001.
    EXPECT_EQ((std::vector<__int64>{5, 1000, 1001}), ids(db));
    // The flag is clear on the first entity too, whose number needed no change.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(db.getEntity(i)->m_pId->m_bHost);

    // The free number is searched from 1000 again whatever the order of the ids.
    CGeomDataBase other;
    other.appendEntity(entityWithId(1001));
    other.appendEntity(entityWithId(1000));
    other.appendEntity(entityWithId(1000));
    other.appendEntity(entityWithId(0));
    other.appendEntity(entityWithId(0));
    // The second 1000 clashes and, with 1000 and 1001 both taken, becomes 1002. The first 0 is
    // kept like any other free number; the second clashes and the search ends at 1003.
    EXPECT_EQ((std::vector<__int64>{1001, 1000, 1002, 0, 1003}), ids(other));
}

TEST(GeomDataBase, AnEntityIsHeldOnlyOnce)
{
    CGeomDataBase db;
    CGeomEntity* p = entityWithId(7);
    ASSERT_EQ(1, db.appendEntity(p));
    // Set by hand after the first append, so the refused second append would show up if it still
    // touched the id.
    p->m_pId->m_bHost = true;
    EXPECT_EQ(0, db.appendEntity(p));
    EXPECT_EQ(1, db.getEntitySize());
    EXPECT_EQ(7, p->m_pId->m_nValue);
    EXPECT_TRUE(p->m_pId->m_bHost);
}

TEST(GeomDataBase, LookupsRemovalAndDeletion)
{
    CGeomDataBase db;
    db.appendEntity(entityWithId(1));
    db.appendEntity(entityWithId(2));
    db.appendEntity(entityWithId(3));
    EXPECT_EQ(nullptr, db.getEntity(-1));
    EXPECT_EQ(nullptr, db.getEntity(3));
    CGeomObjId two(2);  // a host flag: only the value is compared
    ASSERT_NE(nullptr, db.GetEntity(two));
    EXPECT_EQ(db.getEntity(1), db.GetEntity(two));
    EXPECT_EQ(nullptr, db.GetEntity(CGeomObjId(9)));

    EXPECT_EQ(1, db.removeEntity(two));
    // Removal marks the entity and leaves it in its place: it still counts in the size and is
    // still found by its id. A second removal answers 0 because the mark is already there.
    EXPECT_EQ(1, db.getEntity(1)->m_bErased);
    EXPECT_EQ(3, db.getEntitySize());
    EXPECT_EQ(db.getEntity(1), db.GetEntity(two));
    EXPECT_EQ(0, db.removeEntity(two));

    CGeomObjId unknown(9);
    EXPECT_EQ(0, db.deleteEntity(unknown));
    EXPECT_EQ((std::vector<__int64>{1, 2, 3}), ids(db));
    // Deletion takes the entity out and closes the gap, and works on one that is already marked as
    // removed.
    EXPECT_EQ(1, db.deleteEntity(two));
    EXPECT_EQ((std::vector<__int64>{1, 3}), ids(db));
    EXPECT_EQ(0, db.deleteEntity(two));

    db.clearDatabase();
    EXPECT_EQ(0, db.getEntitySize());
    EXPECT_EQ(1, db.appendEntity(entityWithId(4)));
}

TEST(GeomDataBase, CopiesKeepEachEntitysClass)
{
    CGeomDataBase db;
    db.m_nValue = 6;
    CGeomEntPipe* pPipe = new CGeomEntPipe();
    pPipe->m_pId->m_nValue = 12;
    CGeomConnPipe joint;
    joint.m_fDiameter = 3.0;
    // The connectors belong to the pipe class alone, so they reach a copy only if the store copies
    // each entity through its own class.
    pPipe->m_aConn.append(joint);
    pPipe->m_aConn.append(joint);
    db.appendEntity(pPipe);
    db.appendEntity(entityWithId(13));
    db.getEntity(1)->m_bErased = 1;

    CGeomDataBase copy(db);
    EXPECT_EQ(6, copy.m_nValue);
    ASSERT_EQ(2, copy.getEntitySize());
    EXPECT_NE(pPipe, copy.getEntity(0));
    const CGeomEntPipe* pCopied = CGeomEntPipe::cast(copy.getEntity(0));
    ASSERT_NE(nullptr, pCopied);
    EXPECT_EQ(kObjectPipe, pCopied->getType());
    ASSERT_EQ(2, pCopied->ConnectorSize());
    EXPECT_DOUBLE_EQ(3.0, pCopied->Connector(1)->m_fDiameter);
    EXPECT_EQ((std::vector<__int64>{12, 13}), ids(copy));
    EXPECT_FALSE(copy.getEntity(0)->m_pId->m_bHost);
    EXPECT_EQ(1, copy.getEntity(1)->m_bErased);

    // Assignment replaces what the store held; assigning a store to itself keeps it.
    CGeomDataBase target;
    target.appendEntity(entityWithId(99));
    target = db;
    EXPECT_EQ((std::vector<__int64>{12, 13}), ids(target));
    const CGeomDataBase& alias = target;
    // Both names stand for one object, so an assignment that emptied the target before reading the
    // source would lose both entities.
    target = alias;
    EXPECT_EQ((std::vector<__int64>{12, 13}), ids(target));
    EXPECT_NE(nullptr, CGeomEntPipe::cast(target.getEntity(0)));
}

TEST(GeomDataBase, CurrentStore)
{
    // Declared first and so destroyed last: the stores below are gone by the time the saved
    // pointer is put back.
    CurrentGuard guard;
    CGeomDataBase::setCurrentDatabase(nullptr);
    CGeomEntity* p = entityWithId(3);
    // A refused append leaves the entity with the caller, which is why the same pointer can be
    // appended again below.
    EXPECT_EQ(0, CGeomDataBase::appendToDatabase(p));
    EXPECT_EQ(nullptr, CGeomDataBase::openEntity(CGeomObjId(3)));

    {
        CGeomDataBase db;
        CGeomDataBase::setCurrentDatabase(&db);
        EXPECT_EQ(&db, CGeomDataBase::getCurrentDatabase());
        ASSERT_EQ(1, CGeomDataBase::appendToDatabase(p));
        EXPECT_EQ(p, CGeomDataBase::openEntity(CGeomObjId(3)));
        EXPECT_EQ(nullptr, CGeomDataBase::openEntity(CGeomObjId(4)));
    }
    // The destroyed store is no longer current.
    EXPECT_EQ(nullptr, CGeomDataBase::getCurrentDatabase());
    EXPECT_EQ(nullptr, CGeomDataBase::openEntity(CGeomObjId(3)));

    // Destroying another store leaves the current one.
    CGeomDataBase current;
    CGeomDataBase::setCurrentDatabase(&current);
    {
        // This store was never made current, so its destructor has to leave the pointer to the
        // other one alone.
        CGeomDataBase other;
    }
    EXPECT_EQ(&current, CGeomDataBase::getCurrentDatabase());
}
