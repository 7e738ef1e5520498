// Run-time classes, the class dictionary and the system registry.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "HostInternal.h"
#include "host/hooks.h"
#include "host/rx.h"

// Keeps the run-time class objects and the dictionaries that find them by name, all in one state
// built on the first call to rx(). newAcRxClass() looks its parent up in the class dictionary, so
// a class registered before its parent stays unlinked until acrxBuildClassHierarchy() runs. That
// call also recounts the depths on which isDerivedFrom() relies. Objects reach their class through
// isA(), and from there casts, cloning and protocol extensions follow the parent links.
// Dictionaries and extension maps hold plain pointers and delete nothing they point to.
struct AcRxClass::Impl
{
    std::wstring name, parentName, dxfName, appName;
    AcRxClass* pParent = nullptr;
    int depth = 0;  // parents above this class: the steps from it to the root of its line
    int dwgVersion = 0, maintVersion = 0, proxyFlags = 0;
    AcRxPseudoConstructor pCtor = nullptr;
    AppNameChangeFuncPtr pAppNameFunc = nullptr;
    bool deleted = false;
    std::map<const AcRxClass*, AcRxObject*> extensions;
};

// Gives the free registration functions below access to the constructor and the Impl of a class
// object.
struct AcRxClassFactory
{
    static AcRxClass* make(AcRxClass::Impl* p) { return new AcRxClass(p); }
    static AcRxClass::Impl* impl(AcRxClass* c) { return c->mpImpl; }
};

struct AcRxDictionary::Impl
{
    // Looked up by the caller's characters as they stand: no key string is made for a lookup.
    std::map<std::wstring, AcRxObject*, std::less<>> entries;
};

// Holds a copy of the entries, so changing the dictionary during a walk does not disturb the
// position or the keys. The objects themselves are not copied.
struct AcRxDictionaryIterator::Impl
{
    std::vector<std::pair<std::wstring, AcRxObject*>> entries;
    size_t pos = 0;
};

namespace {

struct RxState
{
    // The registry holds the addresses of the two members after it, which works because a
    // dictionary frees only its own map and not the objects in it.
    AcRxDictionary registry;
    AcRxDictionary classes;
    AcRxDynamicLinker linker;
    // Every class object ever made, deleted ones included; freed at exit.
    std::vector<std::unique_ptr<AcRxClass>> allClasses;
    HostHooks::LinkerRecord linkerRecord;
};

// The null is in place before any dynamic initialisation, so static initialisers in other source
// files may already call rx().
RxState* g_pRx = nullptr;

RxState& rx()
{
    if (!g_pRx) {
        // The pointer is set before the built-in classes are registered, so a call to rx() from
        // within that registration finds this state instead of starting another.
        g_pRx = new RxState;
        g_pRx->registry.atPut(ACRX_CLASS_DICTIONARY, &g_pRx->classes);
        g_pRx->registry.atPut(ACRX_DYNAMIC_LINKER, &g_pRx->linker);
        zhost::registerBuiltinClasses();
    }
    return *g_pRx;
}

// Frees the state at exit so that the leak checker sees nothing left.
struct RxCleanup
{
    ~RxCleanup()
    {
        delete g_pRx;
        g_pRx = nullptr;
    }
} g_rxCleanup;

}  // namespace

namespace zhost {
AcRxClass* findClass(const ACHAR* name)
{
    // The cast is unchecked: whatever is put into the class dictionary must be an AcRxClass. An
    // unknown name gives null.
    return static_cast<AcRxClass*>(rx().classes.at(name));
}
}  // namespace zhost

// --- heap -------------------------------------------------------------------

void* AcHeapOperators::operator new(size_t size)
{
    return ::operator new(size);
}
void AcHeapOperators::operator delete(void* p)
{
    ::operator delete(p);
}
void* AcHeapOperators::operator new[](size_t size)
{
    return ::operator new[](size);
}
void AcHeapOperators::operator delete[](void* p)
{
    ::operator delete[](p);
}

// --- AcRxObject -------------------------------------------------------------

AcRxObject::~AcRxObject() = default;
AcRxClass* AcRxObject::desc()
{
    // The lookup runs on the first call only. Keeping the pointer works because deleteAcRxClass()
    // leaves the class object in memory until exit.
    static AcRxClass* s_pDesc = zhost::findClass(L"AcRxObject");
    return s_pDesc;
}
AcRxClass* AcRxObject::isA() const
{
    return AcRxObject::desc();
}
bool AcRxObject::isKindOf(const AcRxClass* pClass) const
{
    const AcRxClass* mine = isA();
    return mine && pClass && mine->isDerivedFrom(pClass);
}
AcRxObject* AcRxObject::clone() const
{
    // Makes an empty object through the class's pseudo-constructor, then fills it with copyFrom().
    // A class without a constructor gives null, and a failed copy deletes the new object, so the
    // caller never gets a half-filled one.
    const AcRxClass* pClass = isA();
    AcRxObject* p = pClass ? pClass->create() : nullptr;
    if (p && p->copyFrom(this) != Acad::eOk) {
        delete p;
        p = nullptr;
    }
    return p;
}
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*)
{
    // The base refuses, so clone() gives null for a class that does not override this.
    return Acad::eNotApplicable;
}
AcRxObject* AcRxObject::queryX(const AcRxClass* protocolClass) const
{
    const AcRxClass* pClass = isA();
    return pClass ? pClass->queryX(protocolClass) : nullptr;
}

// --- AcRxClass --------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcRxClass)

AcRxClass::AcRxClass(Impl* pImpl) : mpImpl(pImpl) {}
AcRxClass::~AcRxClass()
{
    delete mpImpl;
}
const ACHAR* AcRxClass::name() const
{
    return mpImpl->name.c_str();
}
const ACHAR* AcRxClass::dxfName() const
{
    return mpImpl->dxfName.c_str();
}
const ACHAR* AcRxClass::appName() const
{
    return mpImpl->appName.c_str();
}
const ACHAR* AcRxClass::parentName() const
{
    return mpImpl->parentName.c_str();
}
AcRxClass* AcRxClass::myParent() const
{
    return mpImpl->pParent;
}
bool AcRxClass::isDerivedFrom(const AcRxClass* pOther) const
{
    if (!pOther) return false;
    // Only the ancestor as many steps up as the other class is deep can be it: one comparison
    // after a shorter walk (a cast of an object to a class it is not of is asked often).
    int nUp = mpImpl->depth - pOther->mpImpl->depth;
    // A class nearer the root cannot derive from a deeper one: depth 1 asked about depth 3 gives
    // -2.
    if (nUp < 0) return false;
    const AcRxClass* p = this;
    // For a class of depth 3 asked about one of depth 1, two steps reach the only candidate. A
    // class asked about itself takes no step and matches. The depths must agree with the parent
    // links, or the walk stops at the wrong ancestor.
    for (; p && nUp > 0; --nUp) p = p->mpImpl->pParent;
    return p == pOther;
}
AcRxObject* AcRxClass::create() const
{
    return mpImpl->pCtor ? mpImpl->pCtor() : nullptr;
}
int AcRxClass::proxyFlags() const
{
    return mpImpl->proxyFlags;
}
Acad::ErrorStatus AcRxClass::getClassVersion(int& dwgVersion, int& maintenanceVersion) const
{
    dwgVersion = mpImpl->dwgVersion;
    maintenanceVersion = mpImpl->maintVersion;
    return Acad::eOk;
}
AppNameChangeFuncPtr AcRxClass::appNameCallbackPtr() const
{
    return mpImpl->pAppNameFunc;
}
AcRxPseudoConstructor AcRxClass::constructor() const
{
    return mpImpl->pCtor;
}
bool AcRxClass::isDeleted() const
{
    return mpImpl->deleted;
}

AcRxObject* AcRxClass::addX(const AcRxClass* protocolClass, AcRxObject* pX)
{
    if (!protocolClass) return nullptr;
    AcRxObject*& slot = mpImpl->extensions[protocolClass];
    // The old pointer is read before the erase below, which leaves slot dangling. It goes back to
    // the caller, since the map does not delete it; a null pX thus acts as a removal.
    AcRxObject* old = slot;
    slot = pX;
    if (!pX) mpImpl->extensions.erase(protocolClass);
    return old;
}
AcRxObject* AcRxClass::delX(const AcRxClass* protocolClass)
{
    auto it = mpImpl->extensions.find(protocolClass);
    if (it == mpImpl->extensions.end()) return nullptr;
    AcRxObject* old = it->second;
    mpImpl->extensions.erase(it);
    return old;
}
AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) const
{
    int guard = 0;
    // The search starts at the class itself, so an extension on a derived class hides one on its
    // parent. The guard ends the walk after 1000 classes.
    for (const AcRxClass* p = this; p && guard < 1000; p = p->mpImpl->pParent, ++guard) {
        auto it = p->mpImpl->extensions.find(protocolClass);
        if (it != p->mpImpl->extensions.end()) return it->second;
    }
    return nullptr;
}

// --- registration -----------------------------------------------------------

namespace {
// Counts the class's parents (a cycle cannot arise; the walk ends anyway).
void setDepth(AcRxClass* pClass)
{
    int nDepth = 0;
    // Counts the links as they stand, so pParent must be set first. A root gets 0 and its
    // grandchild 2.
    for (const AcRxClass* p = pClass->myParent(); p && nDepth < 1000; p = p->myParent()) ++nDepth;
    AcRxClassFactory::impl(pClass)->depth = nDepth;
}
}  // namespace

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer, int maintVer,
                        int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                        const ACHAR* appName, AppNameChangeFuncPtr func)
{
    if (!className || !*className) return nullptr;
    RxState& s = rx();
    // A name already registered returns the existing class unchanged, and the other arguments are
    // ignored.
    if (AcRxClass* existing = static_cast<AcRxClass*>(s.classes.at(className))) return existing;
    AcRxClass::Impl* p = new AcRxClass::Impl;
    p->name = className;
    p->parentName = parentClassName ? parentClassName : L"";
    p->dxfName = dxfName ? dxfName : L"";
    p->appName = appName ? appName : L"";
    p->dwgVersion = dwgVer;
    p->maintVersion = maintVer;
    p->proxyFlags = proxyFlags;
    p->pCtor = pseudoConstructor;
    p->pAppNameFunc = func;
    // If the parent is not registered yet, the link stays null and the class counts as a root with
    // depth 0 for now.
    if (!p->parentName.empty()) p->pParent = static_cast<AcRxClass*>(s.classes.at(p->parentName.c_str()));
    AcRxClass* pClass = AcRxClassFactory::make(p);
    setDepth(pClass);
    // This list owns the class object; the dictionary entry made next is only a way to find it.
    s.allClasses.emplace_back(pClass);
    s.classes.atPut(className, pClass);
    return pClass;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName)
{
    return newAcRxClass(className, parentClassName, 0, 0, proxyFlags, pseudoConstructor, dxfName, appName,
                        nullptr);
}

void deleteAcRxClass(AcRxClass* pClass)
{
    // After a deletion the name is free, and registering it again makes a second class object. The
    // comparison below keeps a late call from removing an entry that belongs to another object.
    if (!pClass || pClass->isDeleted()) return;
    RxState& s = rx();
    // The object stays (see the header); only its dictionary entry goes.
    if (s.classes.at(pClass->name()) == pClass) s.classes.remove(pClass->name());
    AcRxClassFactory::impl(pClass)->deleted = true;
}

void acrxBuildClassHierarchy()
{
    RxState& s = rx();
    // Links all parents before any depth is counted. A class registered ahead of its parent had
    // depth 0; here it gets the link, and the second loop gives it the parent's depth plus one. A
    // parent name not found leaves the present link alone.
    for (auto& c : s.allClasses) {
        if (c->isDeleted() || !*c->parentName()) continue;
        if (AcRxClass* parent = static_cast<AcRxClass*>(s.classes.at(c->parentName())))
            AcRxClassFactory::impl(c.get())->pParent = parent;
    }
    // A class given a parent changes the depth of every class below it.
    for (auto& c : s.allClasses) setDepth(c.get());
}

AcRxDictionary* acrxSysRegistry()
{
    // Points into the shared state, so the caller must not delete it.
    return &rx().registry;
}
AcRxDictionary* acrxClassDictionary()
{
    return &rx().classes;
}

// --- AcRxDictionary ---------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcRxDictionary)

AcRxDictionary::AcRxDictionary() : mpImpl(new Impl) {}
AcRxDictionary::~AcRxDictionary()
{
    delete mpImpl;
}
AcRxObject* AcRxDictionary::at(const ACHAR* key) const
{
    if (!key) return nullptr;
    auto it = mpImpl->entries.find(std::wstring_view(key));
    // A missing key and a key stored with a null object both give null; has() tells them apart.
    return it == mpImpl->entries.end() ? nullptr : it->second;
}
AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* pObject)
{
    if (!key) return nullptr;
    // Indexing creates a null slot for a new key, so the result is null for a first entry and the
    // replaced object otherwise. Neither is deleted here.
    AcRxObject*& slot = mpImpl->entries[key];
    AcRxObject* old = slot;
    slot = pObject;
    return old;
}
AcRxObject* AcRxDictionary::remove(const ACHAR* key)
{
    if (!key) return nullptr;
    auto it = mpImpl->entries.find(std::wstring_view(key));
    if (it == mpImpl->entries.end()) return nullptr;
    AcRxObject* old = it->second;
    mpImpl->entries.erase(it);
    return old;
}
bool AcRxDictionary::has(const ACHAR* key) const
{
    return key && mpImpl->entries.count(std::wstring_view(key)) != 0;
}
int AcRxDictionary::numEntries() const
{
    return int(mpImpl->entries.size());
}
AcRxDictionaryIterator* AcRxDictionary::newIterator() const
{
    auto* p = new AcRxDictionaryIterator::Impl;
    // Entries come in key order, as the map keeps them sorted. The caller receives a new iterator
    // that nothing here keeps track of.
    p->entries.assign(mpImpl->entries.begin(), mpImpl->entries.end());
    return new AcRxDictionaryIterator(p);
}

AcRxDictionaryIterator::~AcRxDictionaryIterator()
{
    delete mpImpl;
}
bool AcRxDictionaryIterator::done() const
{
    return mpImpl->pos >= mpImpl->entries.size();
}
bool AcRxDictionaryIterator::next()
{
    // The iterator starts on the first entry, so read before calling next(). With two entries the
    // first call returns true and the second false.
    if (!done()) ++mpImpl->pos;
    return !done();
}
const ACHAR* AcRxDictionaryIterator::key() const
{
    // The characters belong to the iterator's copy and last as long as the iterator does.
    return done() ? nullptr : mpImpl->entries[mpImpl->pos].first.c_str();
}
AcRxObject* AcRxDictionaryIterator::object() const
{
    return done() ? nullptr : mpImpl->entries[mpImpl->pos].second;
}

// --- abort ------------------------------------------------------------------

AcRxAbortError::AcRxAbortError(const std::wstring& message)
    : mMessage(message), mNarrow(zhost::toUtf8(message))
{}
AcRxAbortError::~AcRxAbortError() = default;
const char* AcRxAbortError::what() const noexcept
{
    // The text was converted in the constructor, so nothing here can throw.
    return mNarrow.c_str();
}

void acrx_abort(const ACHAR* format, ...)
{
    va_list ap;
    va_start(ap, format);
    // Formatting finishes and va_end() runs before the throw, since the function leaves by
    // exception and does not return to its caller.
    std::wstring message = zhost::vformat(format, ap);
    va_end(ap);
    throw AcRxAbortError(message);
}

// --- dynamic linker ---------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcRxDynamicLinker)

AcRxDynamicLinker::AcRxDynamicLinker() = default;
AcRxDynamicLinker::~AcRxDynamicLinker() = default;
bool AcRxDynamicLinker::unlockApplication(void* appId) const
{
    // The four calls of this kind only note the id, in call order and with repeats kept, and
    // report success.
    rx().linkerRecord.unlocked.push_back(appId);
    return true;
}
bool AcRxDynamicLinker::lockApplication(void* appId) const
{
    rx().linkerRecord.locked.push_back(appId);
    return true;
}
bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const
{
    rx().linkerRecord.mdiAware.push_back(appId);
    return true;
}
bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const
{
    rx().linkerRecord.notMdiAware.push_back(appId);
    return true;
}

namespace HostHooks {
LinkerRecord& linkerRecord()
{
    // Returns the live record, not a copy, so changes made through it affect what the linker adds
    // to.
    return rx().linkerRecord;
}
}  // namespace HostHooks
