// The class list: every host class once with its own removal place, and every built class
// registered by the module, in the fuzz targets' class list, and reachable by the exported names
// the palette calls it by.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "EntityFixture.h"
#include "SampleBuild.h"
#include "VrexBlockRef.h"
#include "VrexEntity.h"
#include "host/dbfile.h"
#include "windows.h"

namespace {

struct ListedClass
{
    const char* szName;
    int nRemove;
    int nType;
};

const ListedClass kListed[] = {
#define VREX_BUILT(CLASS, REMOVE, TYPE) {#CLASS, REMOVE, int(TYPE)},
#include "VrexClassList.h"
};

std::wstring Wide(const char* sz)
{
    return std::wstring(sz, sz + std::strlen(sz));
}

AcRxClass* Registered(const char* szName)
{
    return AcRxClass::cast(acrxClassDictionary()->at(Wide(szName).c_str()));
}

// The operations the palette calls by exported name, as "_ZN[K]<class>" completes them.
struct NamedOperation
{
    const char* szSuffix;
    bool bConst;
};

// The definition the palette finds: the operation exported by the object's class or the nearest
// class above it.
void* ExportedOperation(const AcRxObject* pObject, const NamedOperation& op)
{
    HINSTANCE hEntity = CZoltEntityArx::GetArx()->m_hInstance;
    for (AcRxClass* pClass = pObject->isA(); pClass != nullptr; pClass = pClass->myParent()) {
        std::string name;
        for (const ACHAR* p = pClass->name(); *p != 0; ++p) name += char(*p);
        const std::string symbol =
            (op.bConst ? "_ZNK" : "_ZN") + std::to_string(name.size()) + name + op.szSuffix;
        if (FARPROC pfn = GetProcAddress(hEntity, symbol.c_str())) return reinterpret_cast<void*>(pfn);
    }
    return nullptr;
}

// The definition a virtual call of the member reaches for the object. A pointer to a virtual
// member holds one plus the byte offset of its slot in the table of virtual functions (the
// platform's C++ ABI, which the palette's own calls rely on as well).
template <class Object, class Pmf>
void* VirtualTarget(const Object* pObject, Pmf pmf)
{
    struct
    {
        std::uintptr_t nPtr;
        std::ptrdiff_t nAdjust;
    } rep;
    static_assert(sizeof(pmf) == sizeof(rep), "a member pointer is an address and an adjustment");
    std::memcpy(&rep, &pmf, sizeof(rep));
    if ((rep.nPtr & 1) == 0) return nullptr;
    void* const* pTable = *reinterpret_cast<void* const* const*>(pObject);
    return pTable[(rep.nPtr - 1) / sizeof(void*)];
}

class VrexClassListTest : public CEntityFixture
{};

}  // namespace

TEST_F(VrexClassListTest, NamesEveryClassOnceWithItsOwnRemovalPlace)
{
    std::set<std::string> names;
    std::set<int> places;
    for (const ListedClass& cls : kListed) {
        EXPECT_TRUE(names.insert(cls.szName).second) << cls.szName;
        EXPECT_TRUE(places.insert(cls.nRemove).second) << cls.szName;
    }
    const int nClasses = int(sizeof(kListed) / sizeof(kListed[0]));
    EXPECT_EQ(33, nClasses);
    EXPECT_EQ(1, *places.begin());
    EXPECT_EQ(nClasses, *places.rbegin());
}

TEST_F(VrexClassListTest, ListedClassesAreRegisteredUntilTheModuleStops)
{
    for (const ListedClass& cls : kListed) EXPECT_NE(nullptr, Registered(cls.szName)) << cls.szName;
    CZoltEntityArx::DoneRXClasses();
    for (const ListedClass& cls : kListed) EXPECT_EQ(nullptr, Registered(cls.szName)) << cls.szName;
    CZoltEntityArx::InitRXClasses();
}

TEST_F(VrexClassListTest, BuiltClassesAreInTheFuzzTargetsClassList)
{
    std::ifstream file(ZOLT_FUZZ_CLASS_LIST);
    ASSERT_TRUE(file.good()) << ZOLT_FUZZ_CLASS_LIST;
    std::set<std::string> fuzzed;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#') fuzzed.insert(name);
    }
    for (const ListedClass& cls : kListed) EXPECT_EQ(1u, fuzzed.count(cls.szName)) << cls.szName;
}

// A class that does not export an override (no ZOLTENTITY_API) would be answered by the entity
// base's operation on the palette.
TEST_F(VrexClassListTest, PaletteNamesReachWhatAVirtualCallReaches)
{
    const NamedOperation kGetType = {"7GetTypeEv", true};
    const NamedOperation kIsDisplayPropExist = {"18IsDisplayPropExistEP17tagVARDESCRIPTION", false};
    const NamedOperation kGetDisplayPropValue = {"19GetDisplayPropValueEP17tagVARDESCRIPTIONR10_variant_t",
                                                 false};
    const NamedOperation kGetDisplayTapValue = {"18GetDisplayTapValueEP17tagVARDESCRIPTIONR10_variant_t",
                                                false};
    const NamedOperation kGetDisplayElevValue = {"19GetDisplayElevValueEP17tagVARDESCRIPTIONR10_variant_t",
                                                 false};
    int nEntities = 0;
    for (const ListedClass& cls : kListed) {
        SCOPED_TRACE(cls.szName);
        AcRxClass* pClass = Registered(cls.szName);
        ASSERT_NE(nullptr, pClass);
        AcRxObject* pObject = pClass->create();
        ASSERT_NE(nullptr, pObject);
        if (CVrexEntity* pEntity = CVrexEntity::cast(pObject)) {
            ++nEntities;
            EXPECT_EQ(VirtualTarget(pEntity, &CVrexEntity::GetType), ExportedOperation(pEntity, kGetType));
            EXPECT_EQ(VirtualTarget(pEntity, &CVrexEntity::IsDisplayPropExist),
                      ExportedOperation(pEntity, kIsDisplayPropExist));
            EXPECT_EQ(VirtualTarget(pEntity, &CVrexEntity::GetDisplayPropValue),
                      ExportedOperation(pEntity, kGetDisplayPropValue));
            EXPECT_EQ(VirtualTarget(pEntity, &CVrexEntity::GetDisplayTapValue),
                      ExportedOperation(pEntity, kGetDisplayTapValue));
            EXPECT_EQ(VirtualTarget(pEntity, &CVrexEntity::GetDisplayElevValue),
                      ExportedOperation(pEntity, kGetDisplayElevValue));
            // The type the palette lists the class under is the one its objects answer.
            EXPECT_EQ(cls.nType, int(pEntity->GetType()));
        } else if (CVrexBlockRef* pRef = CVrexBlockRef::cast(pObject)) {
            // Its own display operations, on a single host base; the palette knows its type.
            EXPECT_EQ(VirtualTarget(pRef, &CVrexBlockRef::IsDisplayPropExist),
                      ExportedOperation(pRef, kIsDisplayPropExist));
            EXPECT_EQ(VirtualTarget(pRef, &CVrexBlockRef::GetDisplayPropValue),
                      ExportedOperation(pRef, kGetDisplayPropValue));
            EXPECT_EQ(VirtualTarget(pRef, &CVrexBlockRef::GetDisplayTapValue),
                      ExportedOperation(pRef, kGetDisplayTapValue));
            EXPECT_EQ(VirtualTarget(pRef, &CVrexBlockRef::GetDisplayElevValue),
                      ExportedOperation(pRef, kGetDisplayElevValue));
            EXPECT_EQ(int(kObjectBlockRef), cls.nType);
        } else {
            EXPECT_EQ(int(VREX_NO_TYPE), cls.nType);
        }
        delete pObject;
    }
    EXPECT_GE(nEntities, 2);  // the entity base and the fitting at least
}

// A class built later joins the sample drawing, or this fails: the drawing is where the host
// program, the listing and the whole-road test meet every class's objects.
TEST_F(VrexClassListTest, SampleDrawingHoldsAnObjectOfEveryBuiltEntityClass)
{
    BuildSampleDrawing(m_pDb);
    std::map<std::string, int> drawn;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(m_pDb)) {
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
        std::string name;
        for (const ACHAR* p = pEntity->isA()->name(); *p != 0; ++p) name += char(*p);
        ++drawn[name];
        pEntity->close();
    }
    // Every entity class by what it is, not by its object type: the dimensions and the preview
    // have none. The entity base's objects are no object of their own.
    int nClasses = 0;
    for (const ListedClass& cls : kListed) {
        const AcRxClass* pClass = Registered(cls.szName);
        ASSERT_NE(nullptr, pClass) << cls.szName;
        if (!pClass->isDerivedFrom(AcDbEntity::desc()) || cls.nType == int(kObjectBase)) continue;
        ++nClasses;
        EXPECT_GE(drawn[cls.szName], 1) << cls.szName << " has no object in the sample drawing";
    }
    EXPECT_EQ(25, nClasses);  // the class list's entity classes, the base aside
}
