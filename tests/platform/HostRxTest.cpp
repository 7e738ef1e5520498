/*
 * Checks the run-time class registry: which classes it holds and how they derive, how casts climb
 * that hierarchy, how classes are registered, linked and deleted, and how extensions are found
 * through it. Classes are found by name through the class dictionary in the system registry, where
 * newAcRxClass enters them and deleteAcRxClass takes them out. Classes, extensions and the
 * linker's record are shared state that outlives a test, so the tests that change them put them
 * back before they end.
 */
#include <gtest/gtest.h>

#include "host/entities.h"
#include "host/gi.h"
#include "host/hooks.h"
#include "host/rx.h"

namespace {

AcRxClass* lookUp(const wchar_t* name)
{
    AcRxDictionary* pDict = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    return pDict ? AcRxClass::cast(pDict->at(name)) : nullptr;
}

// Its class is whatever gpDesc holds at run time, not what the C++ base says, so gpDesc must be
// set before an object is asked its class.
class TestThing : public AcDbEntity
{
public:
    static AcRxClass* gpDesc;
    static AcRxClass* desc() { return gpDesc; }
    AcRxClass* isA() const override { return gpDesc; }
    static AcRxObject* create() { return new TestThing; }
};
AcRxClass* TestThing::gpDesc = nullptr;

}  // namespace

TEST(HostRx, BuiltinClassesFormTheHostHierarchy)
{
    const wchar_t* names[] = {L"AcDbObject",
                              L"AcDbEntity",
                              L"AcDbDictionary",
                              L"AcDbLayerTableRecord",
                              L"AcDbBlockTableRecord",
                              L"AcDbBlockReference",
                              L"AcDbAlignedDimension",
                              L"AcDbRotatedDimension",
                              L"AcDbLine",
                              L"AcDbArc",
                              L"AcDbCircle",
                              L"AcDbMText",
                              L"AcGiWorldDraw",
                              L"AcGiViewportDraw"};
    for (const wchar_t* n : names) EXPECT_NE(nullptr, lookUp(n)) << n;
    EXPECT_TRUE(AcDbRotatedDimension::desc()->isDerivedFrom(AcDbDimension::desc()));
    // Siblings under AcDbDimension: a shared parent does not make one derive from the other.
    EXPECT_FALSE(AcDbRotatedDimension::desc()->isDerivedFrom(AcDbAlignedDimension::desc()));
    EXPECT_TRUE(AcDbLine::desc()->isDerivedFrom(AcDbEntity::desc()));
    EXPECT_FALSE(AcDbDictionary::desc()->isDerivedFrom(AcDbEntity::desc()));
    // isDerivedFrom would still hold if a line hung directly under AcDbEntity; only myParent shows
    // that the curve class stands between them.
    EXPECT_EQ(AcDbCurve::desc(), AcDbLine::desc()->myParent());  // lines are curves, as on the host
    EXPECT_EQ(AcDbEntity::desc(), AcDbCurve::desc()->myParent());
    EXPECT_FALSE(AcGiWorldDraw::desc()->isDerivedFrom(AcGiViewportDraw::desc()));
    // A class is of itself and of every class above it, and of none below or beside it.
    EXPECT_TRUE(AcDbLine::desc()->isDerivedFrom(AcDbLine::desc()));
    EXPECT_TRUE(AcDbLine::desc()->isDerivedFrom(AcRxObject::desc()));
    EXPECT_FALSE(AcDbEntity::desc()->isDerivedFrom(AcDbLine::desc()));
    EXPECT_FALSE(AcDbLine::desc()->isDerivedFrom(AcDbCircle::desc()));
    EXPECT_FALSE(AcDbLine::desc()->isDerivedFrom(AcDbDictionary::desc()));
}

TEST(HostRx, CastsFollowTheClassOfTheObject)
{
    AcDbLine line;
    AcDbCircle circle;
    EXPECT_EQ(&line, AcDbEntity::cast(&line));
    EXPECT_EQ(&line, AcDbLine::cast(&line));
    EXPECT_EQ(nullptr, AcDbLine::cast(&circle));
    EXPECT_EQ(nullptr, AcDbLine::cast(nullptr));
    EXPECT_TRUE(circle.isKindOf(AcDbObject::desc()));
    EXPECT_FALSE(circle.isKindOf(AcDbDictionary::desc()));
    EXPECT_FALSE(circle.isKindOf(nullptr));
}

TEST(HostRx, RegistrationResolvesParentsByNameAndSurvivesDeletionOrder)
{
    // No create function is given, so create() on this class answers null below, while the child's
    // makes a TestThing.
    AcRxClass* pParent = newAcRxClass(L"HostRxTestParent", L"AcDbEntity", 31, 55, 0xBFF, nullptr,
                                      L"HRT_PARENT", L"\"app|text\"");
    // A child registered before its parent gets linked by the hierarchy rebuild.
    AcRxClass* pChild = newAcRxClass(L"HostRxTestChild", L"HostRxTestMissing", 31, 55, 0, TestThing::create,
                                     L"HRT_CHILD", L"app");
    ASSERT_NE(nullptr, pParent);
    ASSERT_NE(nullptr, pChild);
    // An unknown parent name does not fail the registration; it leaves the link null until a
    // rebuild.
    EXPECT_EQ(nullptr, pChild->myParent());
    AcRxClass* pMissing =
        newAcRxClass(L"HostRxTestMissing", L"HostRxTestParent", 0, nullptr, nullptr, nullptr);
    // The chain is now HostRxTestChild, HostRxTestMissing, HostRxTestParent, AcDbEntity, so the
    // checks below climb two and three links.
    acrxBuildClassHierarchy();
    EXPECT_EQ(pMissing, pChild->myParent());
    EXPECT_TRUE(pChild->isDerivedFrom(pParent));
    EXPECT_TRUE(pChild->isDerivedFrom(AcDbEntity::desc()));

    int dwg = 0, maint = 0;
    pParent->getClassVersion(dwg, maint);
    EXPECT_EQ(31, dwg);
    EXPECT_EQ(55, maint);
    EXPECT_EQ(0xBFF, pParent->proxyFlags());
    EXPECT_STREQ(L"HRT_PARENT", pParent->dxfName());
    EXPECT_STREQ(L"\"app|text\"", pParent->appName());
    EXPECT_EQ(pParent, lookUp(L"HostRxTestParent"));
    // The same name again answers the class already registered.
    EXPECT_EQ(pParent, newAcRxClass(L"HostRxTestParent", L"AcDbObject", 0, nullptr, nullptr, nullptr));

    // Set before isKindOf is called on the new object, whose isA() returns this pointer.
    TestThing::gpDesc = pChild;
    AcRxObject* pMade = pChild->create();
    ASSERT_NE(nullptr, pMade);
    EXPECT_TRUE(pMade->isKindOf(pParent));
    delete pMade;
    EXPECT_EQ(nullptr, pParent->create());

    // Parents deleted before the child: the child's chain stays walkable.
    deleteAcRxClass(pParent);
    // Deletion takes the name out of the dictionary but keeps the class object: the checks below
    // still read pParent, and the child's chain runs through both deleted classes.
    deleteAcRxClass(pMissing);
    EXPECT_EQ(nullptr, lookUp(L"HostRxTestParent"));
    EXPECT_TRUE(pParent->isDeleted());
    EXPECT_TRUE(pChild->isDerivedFrom(pParent));
    deleteAcRxClass(pChild);
    deleteAcRxClass(pChild);  // twice is harmless
    EXPECT_EQ(nullptr, lookUp(L"HostRxTestChild"));
    // A new registration under a deleted name is a new class object.
    AcRxClass* pAgain = newAcRxClass(L"HostRxTestParent", L"AcDbObject", 0, nullptr, nullptr, nullptr);
    // The addresses can be compared only because the deleted class object still exists; freed
    // memory could be handed out again at the same address.
    EXPECT_NE(pParent, pAgain);
    deleteAcRxClass(pAgain);
    TestThing::gpDesc = nullptr;
}

TEST(HostRx, AbortThrowsWithTheFormattedMessage)
{
    try {
        acrx_abort(L"Class %s: %d", L"mismatch", 7);
        FAIL() << "acrx_abort returned";
    } catch (const AcRxAbortError& e) {
        EXPECT_EQ(std::wstring(L"Class mismatch: 7"), e.message());
        EXPECT_STREQ("Class mismatch: 7", e.what());
    }
}

TEST(HostRx, ProtocolExtensionsAreFoundThroughParents)
{
    AcRxDictionary ext;  // any run-time object serves as an extension
    AcRxClass* pProtocol = AcRxDictionary::desc();
    // Null means that no extension stood under this protocol before.
    EXPECT_EQ(nullptr, AcDbEntity::desc()->addX(pProtocol, &ext));
    AcDbLine line;
    // The line's own class has no extension; the search climbs from AcDbLine through AcDbCurve to
    // AcDbEntity. AcDbDictionary is not below AcDbEntity, so it finds none.
    EXPECT_EQ(&ext, line.queryX(pProtocol));
    EXPECT_EQ(nullptr, AcDbDictionary::desc()->queryX(pProtocol));
    // delX hands the extension back without deleting it. It must come off here, since ext is a
    // local and the entity class would otherwise keep a pointer to it after the test.
    EXPECT_EQ(&ext, AcDbEntity::desc()->delX(pProtocol));
    EXPECT_EQ(nullptr, line.queryX(pProtocol));
}

TEST(HostRx, DynamicLinkerRecordsWhatItIsAsked)
{
    AcRxDynamicLinker* pLinker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
    ASSERT_NE(nullptr, pLinker);
    // A copy, assigned back at the end through the reference linkerRecord() returns, which also
    // drops the recorded addresses of the local app.
    HostHooks::LinkerRecord saved = HostHooks::linkerRecord();
    int app = 0;
    EXPECT_TRUE(pLinker->unlockApplication(&app));
    EXPECT_TRUE(pLinker->registerAppMDIAware(&app));
    EXPECT_EQ(&app, HostHooks::linkerRecord().unlocked.back());
    EXPECT_EQ(&app, HostHooks::linkerRecord().mdiAware.back());
    HostHooks::linkerRecord() = saved;
}
