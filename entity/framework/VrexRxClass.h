#pragma once

// Run-time class members of ZoltEntity's host classes and their registration.
//
// Every class registered with the host carries the same members, written once here:
//
//   class ZOLTENTITY_API CVrexWork : public CVrexFiled<AcDbObject> {
//       VREX_DECLARE_MEMBERS(CVrexWork)
//   public:
//       ...
//   };
//   VREX_DEFINE_MEMBERS(CVrexWork, AcDbObject, L"VREX_WORK", CVrexRxClass::kProxyObject)   // in its .cpp
//
// and its line in the class list (VrexClassList.h) registers it with the module's class table.
// A table of its own (a test's) lists a class by a row:
//
//   VREX_CLASS_ROW(CVrexWork, 25),
//
// The members:
//   gpDesc      the cached host class object; null until desc() or rxInit() found or made it,
//               and again after the class has been removed.
//   desc()      gpDesc, or the class looked up by its name in the host's class dictionary
//               (cached when found; null, and nothing cached, while it is not registered).
//   isA()       the same as desc().
//   cast(p)     p as this class when p's class derives from this one; else null (null for null).
//   rxInit()    registers the class (no application-name-change function); registering again
//               is harmless; another class object already registered under the name stops the
//               host with "Class mismatch".
//   rxInit(fn)  the same with an application-name-change function.
// and a pseudo-constructor that makes a default-constructed object for the host.

#include "ZoltEntityExport.h"
#include "host/rx.h"

// A class's registration and its cached class object. VREX_DEFINE_MEMBERS defines one for each
// class under the name VREX_RX_CLASS(CLASS), so that a table can list a class without its header.
struct tagVREXRXCLASS
{
    void (*pfnRxInit)();
    AcRxClass** ppDesc;
};
#define VREX_RX_CLASS(CLASS) g_rxClass##CLASS

// One row of a class table: the class's registration and removal, and its place in the
// removal order (removal runs by ascending place; registration in row order).
struct tagVREXCLASSROW
{
    const tagVREXRXCLASS* pClass;
    int nRemoveOrder;
};

class ZOLTENTITY_API CVrexRxClass
{
public:
    // Drawing and maintenance versions every class registers with.
    static constexpr int kDwgVersion = 31;
    static constexpr int kMaintenanceVersion = 55;
    // Proxy flags: every operation allowed for entity classes, none for object records.
    static constexpr int kProxyEntity = 0xBFF;
    static constexpr int kProxyObject = 0;

    // The application text the host shows for proxies of every class.
    static const ACHAR* AppName();

    // The body of desc(): gpDesc, or the class registered under the name (cached when found).
    static AcRxClass* Desc(AcRxClass*& gpDesc, const ACHAR* szClass);
    // The body of cast(): true when the object's class derives from pClass (both not null).
    static bool IsOf(const AcRxObject* pObject, const AcRxClass* pClass);
    // The body of rxInit().
    static void Register(AcRxClass*& gpDesc, const ACHAR* szClass, const ACHAR* szParent, int nProxyFlags,
                         AcRxPseudoConstructor pfnConstruct, const ACHAR* szDxfName,
                         AppNameChangeFuncPtr pfnAppNameChange);

    // Registers the classes of the table in row order, then rebuilds the host's class hierarchy.
    static void InitRows(const tagVREXCLASSROW* pRows, int nRows);
    // Deletes the classes of the table from the host in removal order and clears each cached
    // class object, so that no class pointer outlives its registration.
    static void DoneRows(const tagVREXCLASSROW* pRows, int nRows);
};

#define VREX_DECLARE_MEMBERS(CLASS)                            \
public:                                                        \
    static AcRxClass* gpDesc;                                  \
    static AcRxClass* desc();                                  \
    AcRxClass* isA() const override;                           \
    static CLASS* cast(const AcRxObject* pObject);             \
    static void rxInit();                                      \
    static void rxInit(AppNameChangeFuncPtr pfnAppNameChange); \
                                                               \
private:

#define VREX_DEFINE_MEMBERS(CLASS, PARENT, DXFNAME, PROXYFLAGS)                        \
    AcRxClass* CLASS::gpDesc = nullptr;                                                \
    AcRxClass* CLASS::desc()                                                           \
    {                                                                                  \
        return CVrexRxClass::Desc(CLASS::gpDesc, L"" #CLASS);                          \
    }                                                                                  \
    AcRxClass* CLASS::isA() const                                                      \
    {                                                                                  \
        return CLASS::desc();                                                          \
    }                                                                                  \
    CLASS* CLASS::cast(const AcRxObject* pObject)                                      \
    {                                                                                  \
        return CVrexRxClass::IsOf(pObject, CLASS::desc())                              \
                   ? static_cast<CLASS*>(const_cast<AcRxObject*>(pObject))             \
                   : nullptr;                                                          \
    }                                                                                  \
    static AcRxObject* CLASS##_PseudoConstructor()                                     \
    {                                                                                  \
        return new CLASS;                                                              \
    }                                                                                  \
    void CLASS::rxInit()                                                               \
    {                                                                                  \
        CLASS::rxInit(nullptr);                                                        \
    }                                                                                  \
    void CLASS::rxInit(AppNameChangeFuncPtr pfnAppNameChange)                          \
    {                                                                                  \
        CVrexRxClass::Register(CLASS::gpDesc, L"" #CLASS, L"" #PARENT, PROXYFLAGS,     \
                               &CLASS##_PseudoConstructor, DXFNAME, pfnAppNameChange); \
    }                                                                                  \
    extern const tagVREXRXCLASS VREX_RX_CLASS(CLASS);                                  \
    const tagVREXRXCLASS VREX_RX_CLASS(CLASS) = {static_cast<void (*)()>(&CLASS::rxInit), &CLASS::gpDesc};

#define VREX_CLASS_ROW(CLASS, REMOVE_ORDER) \
    {                                       \
        &VREX_RX_CLASS(CLASS), REMOVE_ORDER \
    }
