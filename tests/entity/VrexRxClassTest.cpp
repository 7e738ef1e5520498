/*
 * Checks how a table of class rows is registered in the host's class dictionary by InitRows and
 * taken out again by DoneRows. Three small classes, one derived from another, go through that
 * path, and the tests compare each class's static gpDesc and desc() with what the dictionary holds
 * under its name. Dictionary and gpDesc are process-wide, so the fixture's destructor clears up
 * after each test. Further tests cover repeated registration, removal, and another module's class
 * holding one of the names.
 */
#include <gtest/gtest.h>

#include <string>

#include "VrexRxClass.h"
#include "host/db.h"

// Test-only classes registered through the same members and table rows as the module's own.

class CVrexTestRecord : public AcDbObject
{
    VREX_DECLARE_MEMBERS(CVrexTestRecord)
public:
    CVrexTestRecord() = default;
};

class CVrexTestEntity : public AcDbEntity
{
    VREX_DECLARE_MEMBERS(CVrexTestEntity)
public:
    CVrexTestEntity() = default;
};

// Derives from a class that is itself a row of the table, so registration and casts are tested
// across a parent and child of our own.
class CVrexTestChild : public CVrexTestEntity
{
    VREX_DECLARE_MEMBERS(CVrexTestChild)
public:
    CVrexTestChild() = default;
};

// The flags come back from proxyFlags() in the registration test: 0 for kProxyObject, 0xBFF for
// kProxyEntity.
VREX_DEFINE_MEMBERS(CVrexTestRecord, AcDbObject, L"VREX_TESTRECORD", CVrexRxClass::kProxyObject)
VREX_DEFINE_MEMBERS(CVrexTestEntity, AcDbEntity, L"VREX_TESTENTITY", CVrexRxClass::kProxyEntity)
VREX_DEFINE_MEMBERS(CVrexTestChild, CVrexTestEntity, L"VREX_TESTCHILD", CVrexRxClass::kProxyEntity)

namespace {

const tagVREXCLASSROW kRows[] = {
    VREX_CLASS_ROW(CVrexTestRecord, 3),
    VREX_CLASS_ROW(CVrexTestEntity, 2),
    VREX_CLASS_ROW(CVrexTestChild, 1),
};
// InitRows and DoneRows get a bare pointer with this count, so it must change together with kRows.
const int kRowCount = 3;

// Asks the host's dictionary instead of gpDesc, so a test can notice when the two disagree. Gives
// null when the dictionary or the name is absent.
AcRxClass* Registered(const wchar_t* szName)
{
    AcRxDictionary* pClasses = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    return pClasses != nullptr ? AcRxClass::cast(pClasses->at(szName)) : nullptr;
}

// Another module's class under one of the test names.
AcRxClass* ForeignClass(const wchar_t* szName, const wchar_t* szParent)
{
    // Version 31/55 is the same as that of our own classes, so the version cannot tell this class
    // from ours; its DXF name, application name and null constructor can.
    return newAcRxClass(szName, szParent, 31, 55, 0, nullptr, L"OTHER", L"other");
}

// ADD_FAILURE does not end the test, so the caller still reaches the line that deletes its foreign
// class.
void ExpectStartStopsWithClassMismatch()
{
    try {
        CVrexRxClass::InitRows(kRows, kRowCount);
        ADD_FAILURE() << "no abort";
    } catch (const AcRxAbortError& e) {
        EXPECT_EQ(L"Class mismatch", e.message());
    }
}

// Removes the test classes whatever a test left behind.
class VrexRxClassTest : public ::testing::Test
{
protected:
    ~VrexRxClassTest() override
    {
        // DoneRows goes first: after a deletion by name it would run with gpDesc still pointing at
        // deleted classes. The loop then catches what DoneRows does not own, such as a foreign
        // class left by a failed ASSERT.
        CVrexRxClass::DoneRows(kRows, kRowCount);
        for (const wchar_t* szName : {L"CVrexTestRecord", L"CVrexTestEntity", L"CVrexTestChild"})
            deleteAcRxClass(Registered(szName));
    }
};

}  // namespace

TEST(VrexRxClass, ApplicationText)
{
    const std::wstring blanks(24, L' ');
    const std::wstring expected = L"\"Aerolinth" + blanks + L"|Product Desc : Aerolinth" + blanks +
                                  L"|Company :  Quorvex" + blanks + L"|WEB Address : www.quorvex.com\"";
    EXPECT_EQ(expected, CVrexRxClass::AppName());
}

TEST_F(VrexRxClassTest, RegistrationGivesEachClassItsRecord)
{
    EXPECT_EQ(nullptr, CVrexTestEntity::desc());
    EXPECT_EQ(nullptr, CVrexTestEntity::gpDesc);
    EXPECT_EQ(nullptr, CVrexTestEntity::cast(nullptr));

    CVrexRxClass::InitRows(kRows, kRowCount);
    // Built after InitRows because the array copies the gpDesc values; filled earlier, it would
    // hold nulls.
    const struct
    {
        const wchar_t* szName;
        const wchar_t* szParent;
        const wchar_t* szDxf;
        int nProxy;
        AcRxClass* pDesc;
    } cases[] = {
        {L"CVrexTestRecord", L"AcDbObject", L"VREX_TESTRECORD", 0, CVrexTestRecord::gpDesc},
        {L"CVrexTestEntity", L"AcDbEntity", L"VREX_TESTENTITY", 0xBFF, CVrexTestEntity::gpDesc},
        {L"CVrexTestChild", L"CVrexTestEntity", L"VREX_TESTCHILD", 0xBFF, CVrexTestChild::gpDesc},
    };
    for (const auto& c : cases) {
        AcRxClass* pClass = Registered(c.szName);
        ASSERT_NE(nullptr, pClass) << c.szName;
        EXPECT_EQ(c.pDesc, pClass);
        EXPECT_STREQ(c.szDxf, pClass->dxfName());
        EXPECT_STREQ(c.szParent, pClass->parentName());
        EXPECT_STREQ(CVrexRxClass::AppName(), pClass->appName());
        EXPECT_EQ(c.nProxy, pClass->proxyFlags());
        int nDwg = 0, nMaint = 0;
        pClass->getClassVersion(nDwg, nMaint);
        EXPECT_EQ(31, nDwg);
        EXPECT_EQ(55, nMaint);
        EXPECT_EQ(nullptr, pClass->appNameCallbackPtr());
    }
    EXPECT_TRUE(CVrexTestChild::desc()->isDerivedFrom(CVrexTestEntity::desc()));
    EXPECT_FALSE(CVrexTestRecord::desc()->isDerivedFrom(AcDbEntity::desc()));

    // The pseudo-constructor makes a default object of the class; casts follow the class.
    AcRxObject* pChild = CVrexTestChild::desc()->create();
    AcRxObject* pEntity = CVrexTestEntity::desc()->create();
    AcRxObject* pRecord = CVrexTestRecord::desc()->create();
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ(CVrexTestChild::desc(), pChild->isA());
    EXPECT_EQ(pChild, CVrexTestEntity::cast(pChild));
    EXPECT_EQ(pChild, CVrexTestChild::cast(pChild));
    // A plain entity is not a child, so the downcast gives null, while the upcast above returns
    // the same pointer.
    EXPECT_EQ(nullptr, CVrexTestChild::cast(pEntity));
    EXPECT_EQ(nullptr, CVrexTestEntity::cast(pRecord));
    EXPECT_NE(nullptr, AcDbEntity::cast(pChild));
    // The test owns what create() returned and deletes it while the class objects are still
    // registered.
    delete pChild;
    delete pEntity;
    delete pRecord;
}

TEST_F(VrexRxClassTest, SecondRegistrationRegistersNothing)
{
    CVrexRxClass::InitRows(kRows, kRowCount);
    AcRxClass* pFirst = CVrexTestEntity::desc();
    CVrexRxClass::InitRows(kRows, kRowCount);
    EXPECT_EQ(pFirst, CVrexTestEntity::desc());
    EXPECT_EQ(pFirst, Registered(L"CVrexTestEntity"));
    EXPECT_FALSE(pFirst->isDeleted());
}

TEST_F(VrexRxClassTest, RemovalForgetsTheClassObjects)
{
    CVrexRxClass::InitRows(kRows, kRowCount);
    AcRxClass* pOld = CVrexTestRecord::desc();
    CVrexRxClass::DoneRows(kRows, kRowCount);
    // Reads the class object after its removal, so this relies on the host keeping deleted class
    // objects readable.
    EXPECT_TRUE(pOld->isDeleted());
    EXPECT_EQ(nullptr, Registered(L"CVrexTestRecord"));
    EXPECT_EQ(nullptr, CVrexTestRecord::gpDesc);
    EXPECT_EQ(nullptr, CVrexTestRecord::desc());
    EXPECT_EQ(nullptr, CVrexTestChild::gpDesc);
    // Registering again after the removal makes new class objects.
    CVrexRxClass::InitRows(kRows, kRowCount);
    ASSERT_NE(nullptr, CVrexTestRecord::desc());
    EXPECT_NE(pOld, CVrexTestRecord::desc());
    EXPECT_FALSE(CVrexTestRecord::desc()->isDeleted());
}

TEST_F(VrexRxClassTest, ForeignClassUnderOurNameStopsTheHost)
{
    CVrexRxClass::InitRows(kRows, kRowCount);
    // Another module's class takes the name while ours is still cached.
    deleteAcRxClass(CVrexTestRecord::desc());
    AcRxClass* pForeign = ForeignClass(L"CVrexTestRecord", L"AcDbObject");
    ASSERT_NE(nullptr, pForeign);
    // gpDesc still holds the deleted class while the dictionary answers with the foreign one.
    ExpectStartStopsWithClassMismatch();
    deleteAcRxClass(pForeign);
}

TEST_F(VrexRxClassTest, ForeignClassRegisteredAfterRemovalStopsTheRestart)
{
    CVrexRxClass::InitRows(kRows, kRowCount);
    CVrexRxClass::DoneRows(kRows, kRowCount);
    // Another module takes one of the names between our stop and our next start.
    AcRxClass* pForeign = ForeignClass(L"CVrexTestEntity", L"AcDbEntity");
    ASSERT_NE(nullptr, pForeign);
    // Unlike the test above, gpDesc is null again here, so the foreign class is all that InitRows
    // can find under the name.
    ExpectStartStopsWithClassMismatch();
    // The foreign class is not taken for ours.
    EXPECT_NE(pForeign, CVrexTestEntity::gpDesc);
    deleteAcRxClass(pForeign);
}

TEST_F(VrexRxClassTest, SecondRemovalLeavesOtherModulesClasses)
{
    CVrexRxClass::InitRows(kRows, kRowCount);
    CVrexRxClass::DoneRows(kRows, kRowCount);
    AcRxClass* pForeign = ForeignClass(L"CVrexTestRecord", L"AcDbObject");
    ASSERT_NE(nullptr, pForeign);
    // The first removal reset gpDesc, so this one has nothing of ours to delete. Deleting by name
    // instead would take the other module's class.
    CVrexRxClass::DoneRows(kRows, kRowCount);
    EXPECT_FALSE(pForeign->isDeleted());
    EXPECT_EQ(pForeign, Registered(L"CVrexTestRecord"));
    deleteAcRxClass(pForeign);
}
