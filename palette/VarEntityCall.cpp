#include "VarEntityCall.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "VrexEntity.h"
#include "ZoltEntityArx.h"
#include "windows.h"

namespace {

const wchar_t kBlockRefClass[] = L"CVrexBlockRef";
const _OBJECTTYPE kTypeBlockRef = _OBJECTTYPE(42);

// The operations the palette calls, by their exported names after "_ZN<class>" (or "_ZNK<class>"
// for a const one).
enum Operation
{
    kGetType,
    kIsDisplayPropExist,
    kGetDisplayPropValue,
    kGetDisplayTapValue,
    kGetDisplayElevValue,
    kOperationCount
};

struct OperationName
{
    const char* szName;
    bool bConst;
};

const OperationName kOperations[kOperationCount] = {
    {"7GetTypeEv", true},
    {"18IsDisplayPropExistEP17tagVARDESCRIPTION", false},
    {"19GetDisplayPropValueEP17tagVARDESCRIPTIONR10_variant_t", false},
    {"18GetDisplayTapValueEP17tagVARDESCRIPTIONR10_variant_t", false},
    {"19GetDisplayElevValueEP17tagVARDESCRIPTIONR10_variant_t", false},
};

// The member as ZoltEntity exports it: a plain (non-virtual) member pointer is the code address and
// a zero adjustment of the object pointer. Every class walked derives from the entity base along a
// single chain, so the object pointer needs no adjustment.
template <class Pmf>
bool MemberFromAddress(FARPROC pfn, Pmf& pmf)
{
    static_assert(sizeof(Pmf) == 2 * sizeof(void*), "member pointers are an address and an adjustment");
    if (pfn == nullptr) return false;
    void* parts[2] = {reinterpret_cast<void*>(pfn), nullptr};
    std::memcpy(&pmf, parts, sizeof(pmf));
    return true;
}

// The first exported definition of the operation in the class or a class above it.
FARPROC LookUpOperation(HINSTANCE hEntity, const AcRxClass* pStart, Operation nOp)
{
    for (const AcRxClass* pClass = pStart; pClass != nullptr; pClass = pClass->myParent()) {
        const ACHAR* szClass = pClass->name();
        if (szClass == nullptr) continue;
        std::string name;
        for (const ACHAR* p = szClass; *p != 0; ++p) {
            if (*p > 0x7F) return nullptr;  // no exported class of ours has such a name
            name += char(*p);
        }
        std::string symbol = kOperations[nOp].bConst ? "_ZNK" : "_ZN";
        symbol += std::to_string(name.size()) + name + kOperations[nOp].szName;
        if (FARPROC pfn = GetProcAddress(hEntity, symbol.c_str())) return pfn;
    }
    return nullptr;
}

// What a class answers for each operation, looked up once: the palette asks every row of every
// object, and the answer is the same for every object of the class while ZoltEntity is loaded.
// An entry keeps its class's name, so a class made again at the address of one gone (ZoltEntity's
// classes are made again when it is loaded again) is looked up anew.
class OperationCache
{
public:
    FARPROC find(HINSTANCE hEntity, const AcRxClass* pClass, Operation nOp)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (hEntity != m_hEntity) {
            m_classes.clear();
            m_hEntity = hEntity;
        }
        const ACHAR* szName = pClass->name();
        Entry& entry = m_classes[pClass];
        if (!entry.bNamed || entry.name != (szName ? szName : L"")) {
            entry = Entry();
            entry.name = szName ? szName : L"";
            entry.bNamed = true;
        }
        if (!entry.bLooked[nOp]) {
            entry.pfn[nOp] = LookUpOperation(hEntity, pClass, nOp);
            entry.bLooked[nOp] = true;
        }
        return entry.pfn[nOp];
    }

private:
    struct Entry
    {
        std::wstring name;
        bool bNamed = false;
        bool bLooked[kOperationCount] = {};
        FARPROC pfn[kOperationCount] = {};
    };
    std::mutex m_mutex;
    HINSTANCE m_hEntity = nullptr;
    std::unordered_map<const AcRxClass*, Entry> m_classes;
};

FARPROC FindOperation(const AcRxObject* pObject, Operation nOp)
{
    static OperationCache cache;
    HINSTANCE hEntity = CZoltEntityArx::GetArx()->m_hInstance;
    if (pObject == nullptr || hEntity == nullptr || pObject->isA() == nullptr) return nullptr;
    return cache.find(hEntity, pObject->isA(), nOp);
}

// The object as the entity base when it is one of ZoltEntity's own entities.
CVrexEntity* CustomEntity(const AcDbEntity* pEnt)
{
    return CVrexEntity::cast(pEnt);
}

}  // namespace

bool CVarEntityCall::IsBlockRef(const AcDbEntity* pEnt)
{
    if (pEnt == nullptr) return false;
    AcRxClass* pClass = AcRxClass::cast(acrxClassDictionary()->at(kBlockRefClass));
    return pClass != nullptr && pEnt->isKindOf(pClass);
}

_OBJECTTYPE CVarEntityCall::GetType(const AcDbEntity* pEnt)
{
    if (const CVrexEntity* pVrex = CustomEntity(pEnt)) {
        _OBJECTTYPE (CVrexEntity::*pmf)() const = nullptr;
        if (!MemberFromAddress(FindOperation(pVrex, kGetType), pmf)) return _OBJECTTYPE(0);
        return (pVrex->*pmf)();
    }
    return IsBlockRef(pEnt) ? kTypeBlockRef : _OBJECTTYPE(0);
}

int CVarEntityCall::IsDisplayPropExist(AcDbEntity* pEnt, tagVARDESCRIPTION* pDesc)
{
    if (CustomEntity(pEnt) == nullptr && !IsBlockRef(pEnt)) return 0;
    int (AcDbEntity::*pmf)(tagVARDESCRIPTION*) = nullptr;
    if (!MemberFromAddress(FindOperation(pEnt, kIsDisplayPropExist), pmf)) return 0;
    return (pEnt->*pmf)(pDesc);
}

int CVarEntityCall::GetDisplayValue(AcDbEntity* pEnt, DisplayValue nWhich, tagVARDESCRIPTION* pDesc,
                                    _variant_t& value)
{
    if (CustomEntity(pEnt) == nullptr && !IsBlockRef(pEnt)) return 0;
    const Operation nOp = nWhich == kTapValue    ? kGetDisplayTapValue
                          : nWhich == kElevValue ? kGetDisplayElevValue
                                                 : kGetDisplayPropValue;
    int (AcDbEntity::*pmf)(tagVARDESCRIPTION*, _variant_t&) = nullptr;
    if (!MemberFromAddress(FindOperation(pEnt, nOp), pmf)) return 0;
    return (pEnt->*pmf)(pDesc, value);
}

CVarOpenEntity::CVarOpenEntity(LONG_PTR objectID, AcDb::OpenMode nMode) : m_pEnt(nullptr)
{
    AcDbObjectId id;
    id.setFromOldId(Adesk::Int64(objectID));
    if (acdbOpenObject(m_pEnt, id, nMode) != Acad::eOk) m_pEnt = nullptr;
}

CVarOpenEntity::~CVarOpenEntity()
{
    if (m_pEnt != nullptr) m_pEnt->close();
}
