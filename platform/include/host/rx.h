#pragma once

// Run-time classes of the CAD host stand-in: the root object, class objects,
// the class dictionary and system registry, the dynamic linker, the host heap
// and the host's abort.
//
// Class objects are never freed while the process runs: deleteAcRxClass takes
// a class out of the class dictionary but keeps the object, so that cached
// class pointers and the parents of classes still registered stay valid.

#include <exception>
#include <string>

#include "host/status.h"
#include "host/types.h"

class AcRxClass;
class AcRxObject;

// Declares the run-time class members of a host class; the bodies come from
// ZHOST_RX_DEFINE_MEMBERS in the stand-in's sources.
#define ZHOST_RX_DECLARE_MEMBERS(CLASS)      \
public:                                      \
    static AcRxClass* desc();                \
    AcRxClass* isA() const override;         \
    static CLASS* cast(const AcRxObject* p); \
                                             \
private:

class PLATFORM_API AcHeapOperators
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* p);
    static void* operator new[](size_t size);
    static void operator delete[](void* p);
};

class PLATFORM_API AcRxObject
{
public:
    virtual ~AcRxObject();
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
    virtual AcRxClass* isA() const;
    bool isKindOf(const AcRxClass* pClass) const;
    // A new object of the same class holding a copy of this one (copyFrom), or null.
    virtual AcRxObject* clone() const;
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* pSrc);
    // The protocol extension object of the given protocol class, found on this
    // object's class or its parents.
    AcRxObject* queryX(const AcRxClass* protocolClass) const;

protected:
    AcRxObject() = default;
    AcRxObject(const AcRxObject&) = default;
    AcRxObject& operator=(const AcRxObject&) = default;
};

typedef AcRxObject* (*AcRxPseudoConstructor)();
typedef void (*AppNameChangeFuncPtr)(const AcRxClass* classObj, ACHAR*& newAppName, int saveVer);

namespace AcDb {
enum ProxyFlags
{
    kNoOperation = 0,
    kEraseAllowed = 0x1,
    kTransformAllowed = 0x2,
    kColorChangeAllowed = 0x4,
    kLayerChangeAllowed = 0x8,
    kLinetypeChangeAllowed = 0x10,
    kLinetypeScaleChangeAllowed = 0x20,
    kVisibilityChangeAllowed = 0x40,
    kCloningAllowed = 0x80,
    kLineWeightChangeAllowed = 0x100,
    kPlotStyleNameChangeAllowed = 0x200,
    kAllButCloningAllowed = 0x37F,
    kAllAllowedBits = 0x3FF,
    kMaterialChangeAllowed = 0x800,
};
}  // namespace AcDb

class PLATFORM_API AcRxClass : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcRxClass)
public:
    ~AcRxClass() override;
    const ACHAR* name() const;
    const ACHAR* dxfName() const;
    const ACHAR* appName() const;
    const ACHAR* parentName() const;  // the parent's name as registered
    AcRxClass* myParent() const;
    bool isDerivedFrom(const AcRxClass* pOther) const;
    AcRxObject* create() const;  // null without a pseudo-constructor
    int proxyFlags() const;
    Acad::ErrorStatus getClassVersion(int& dwgVersion, int& maintenanceVersion) const;
    AppNameChangeFuncPtr appNameCallbackPtr() const;
    AcRxPseudoConstructor constructor() const;

    // Protocol extensions: addX answers the object it replaces.
    AcRxObject* addX(const AcRxClass* protocolClass, AcRxObject* pX);
    AcRxObject* delX(const AcRxClass* protocolClass);
    AcRxObject* queryX(const AcRxClass* protocolClass) const;

    // True once deleteAcRxClass has taken the class out of the dictionary.
    bool isDeleted() const;

    struct Impl;

private:
    friend struct AcRxClassFactory;
    explicit AcRxClass(Impl* pImpl);
    AcRxClass(const AcRxClass&) = delete;
    AcRxClass& operator=(const AcRxClass&) = delete;
    Impl* mpImpl;
};

class AcRxDictionaryIterator;

// A dictionary of run-time objects by name. The dictionary owns nothing: the
// system registry and the class dictionary hold objects that live elsewhere.
class PLATFORM_API AcRxDictionary : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcRxDictionary)
public:
    AcRxDictionary();
    ~AcRxDictionary() override;
    AcRxObject* at(const ACHAR* key) const;
    // Stores the object under the key and answers what was there before.
    AcRxObject* atPut(const ACHAR* key, AcRxObject* pObject);
    AcRxObject* remove(const ACHAR* key);
    bool has(const ACHAR* key) const;
    int numEntries() const;
    // Names in sorted order; the caller deletes the iterator.
    AcRxDictionaryIterator* newIterator() const;

    struct Impl;

private:
    AcRxDictionary(const AcRxDictionary&) = delete;
    AcRxDictionary& operator=(const AcRxDictionary&) = delete;
    Impl* mpImpl;
};

class PLATFORM_API AcRxDictionaryIterator
{
public:
    ~AcRxDictionaryIterator();
    bool done() const;
    bool next();
    const ACHAR* key() const;
    AcRxObject* object() const;

private:
    friend class AcRxDictionary;
    struct Impl;
    explicit AcRxDictionaryIterator(Impl* p) : mpImpl(p) {}
    Impl* mpImpl;
};

// Registry keys.
#define ACRX_CLASS_DICTIONARY L"ClassDictionary"
#define ACRX_DYNAMIC_LINKER L"DynamicLinker"

// The system registry: "ClassDictionary" (an AcRxDictionary of every class
// object by name) and "DynamicLinker" (the AcRxDynamicLinker).
PLATFORM_API AcRxDictionary* acrxSysRegistry();
PLATFORM_API AcRxDictionary* acrxClassDictionary();

// Registers a class. The parent is found by name now, or by the next
// acrxBuildClassHierarchy when it is not registered yet. A name already
// registered answers the class object registered under it.
PLATFORM_API AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVer,
                                     int maintVer, int proxyFlags, AcRxPseudoConstructor pseudoConstructor,
                                     const ACHAR* dxfName, const ACHAR* appName,
                                     AppNameChangeFuncPtr func = nullptr);
PLATFORM_API AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                                     AcRxPseudoConstructor pseudoConstructor = nullptr,
                                     const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
PLATFORM_API void deleteAcRxClass(AcRxClass* pClass);
// Links every registered class to the class registered under its parent's name.
PLATFORM_API void acrxBuildClassHierarchy();

// What the host's abort throws here: a process stop cannot be tested.
class PLATFORM_API AcRxAbortError : public std::exception
{
public:
    explicit AcRxAbortError(const std::wstring& message);
    ~AcRxAbortError() override;
    const char* what() const noexcept override;
    const std::wstring& message() const { return mMessage; }

private:
    std::wstring mMessage;
    std::string mNarrow;
};

// Stops the host with a message ("%s" takes a wide string). Throws AcRxAbortError.
[[noreturn]] PLATFORM_API void acrx_abort(const ACHAR* format, ...);

namespace AcRx {
// Fixed width: the host may send any int, and a handler must be able to hold it.
enum AppMsgCode : int
{
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
};
enum AppRetCode : int
{
    kRetOK = 0,
    kRetError = 3,
};
}  // namespace AcRx

// The host's loader of applications. The stand-in only records what it is asked.
class PLATFORM_API AcRxDynamicLinker : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcRxDynamicLinker)
public:
    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;
    bool unlockApplication(void* appId) const;
    bool lockApplication(void* appId) const;
    bool registerAppMDIAware(void* appId) const;
    bool registerAppNotMDIAware(void* appId) const;
};
