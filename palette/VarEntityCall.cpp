#include "VarEntityCall.h"

#include <cstring>
#include <string>

#include "VrexEntity.h"
#include "ZoltEntityArx.h"
#include "windows.h"

namespace {

const wchar_t kBlockRefClass[] = L"CVrexBlockRef";
const _OBJECTTYPE kTypeBlockRef = _OBJECTTYPE(42);

// The exported names of the operations after "_ZN<class>" (or "_ZNK<class>" for a const one).
const char kGetType[] = "7GetTypeEv";
const char kIsDisplayPropExist[] = "18IsDisplayPropExistEP17tagVARDESCRIPTION";
const char kGetDisplayPropValue[] = "19GetDisplayPropValueEP17tagVARDESCRIPTIONR10_variant_t";
const char kGetDisplayTapValue[] = "18GetDisplayTapValueEP17tagVARDESCRIPTIONR10_variant_t";
const char kGetDisplayElevValue[] = "19GetDisplayElevValueEP17tagVARDESCRIPTIONR10_variant_t";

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

// The first exported definition of the operation in the object's class or a class above it.
FARPROC FindOperation(const AcRxObject* pObject, const char* szOperation, bool bConst)
{
    HINSTANCE hEntity = CZoltEntityArx::GetArx()->m_hInstance;
    if (pObject == nullptr || hEntity == nullptr) return nullptr;
    for (AcRxClass* pClass = pObject->isA(); pClass != nullptr; pClass = pClass->myParent()) {
        const ACHAR* szClass = pClass->name();
        if (szClass == nullptr) continue;
        std::string name;
        for (const ACHAR* p = szClass; *p != 0; ++p) {
            if (*p > 0x7F) return nullptr;  // no exported class of ours has such a name
            name += char(*p);
        }
        std::string symbol = bConst ? "_ZNK" : "_ZN";
        symbol += std::to_string(name.size()) + name + szOperation;
        if (FARPROC pfn = GetProcAddress(hEntity, symbol.c_str())) return pfn;
    }
    return nullptr;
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
        if (!MemberFromAddress(FindOperation(pVrex, kGetType, true), pmf)) return _OBJECTTYPE(0);
        return (pVrex->*pmf)();
    }
    return IsBlockRef(pEnt) ? kTypeBlockRef : _OBJECTTYPE(0);
}

int CVarEntityCall::IsDisplayPropExist(AcDbEntity* pEnt, tagVARDESCRIPTION* pDesc)
{
    if (CustomEntity(pEnt) == nullptr && !IsBlockRef(pEnt)) return 0;
    int (AcDbEntity::*pmf)(tagVARDESCRIPTION*) = nullptr;
    if (!MemberFromAddress(FindOperation(pEnt, kIsDisplayPropExist, false), pmf)) return 0;
    return (pEnt->*pmf)(pDesc);
}

int CVarEntityCall::GetDisplayValue(AcDbEntity* pEnt, DisplayValue nWhich, tagVARDESCRIPTION* pDesc,
                                    _variant_t& value)
{
    if (CustomEntity(pEnt) == nullptr && !IsBlockRef(pEnt)) return 0;
    const char* szOperation = nWhich == kTapValue    ? kGetDisplayTapValue
                              : nWhich == kElevValue ? kGetDisplayElevValue
                                                     : kGetDisplayPropValue;
    int (AcDbEntity::*pmf)(tagVARDESCRIPTION*, _variant_t&) = nullptr;
    if (!MemberFromAddress(FindOperation(pEnt, szOperation, false), pmf)) return 0;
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
