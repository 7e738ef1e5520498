#include "VrexRxClass.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const wchar_t kProduct[] = L"Aerolinth";
const wchar_t kCompany[] = L"Quorvex";
const wchar_t kWebAddress[] = L"www.quorvex.com";

std::wstring BuildAppName()
{
    const std::wstring blanks(24, L' ');
    std::wstring text = L"\"";
    text += kProduct + blanks;
    text += L"|Product Desc : ";
    text += kProduct + blanks;
    text += L"|Company :  ";
    text += kCompany + blanks;
    text += L"|WEB Address : ";
    text += kWebAddress;
    text += L"\"";
    return text;
}

AcRxDictionary* ClassDictionary()
{
    AcRxDictionary* pRegistry = acrxSysRegistry();
    if (pRegistry == nullptr) return nullptr;
    return AcRxDictionary::cast(pRegistry->at(ACRX_CLASS_DICTIONARY));
}

AcRxClass* FindClass(const ACHAR* szClass)
{
    AcRxDictionary* pClasses = ClassDictionary();
    if (pClasses == nullptr) return nullptr;
    return AcRxClass::cast(pClasses->at(szClass));
}

}  // namespace

const ACHAR* CVrexRxClass::AppName()
{
    static const std::wstring s_text = BuildAppName();
    return s_text.c_str();
}

AcRxClass* CVrexRxClass::Desc(AcRxClass*& gpDesc, const ACHAR* szClass)
{
    if (gpDesc == nullptr) gpDesc = FindClass(szClass);
    return gpDesc;
}

bool CVrexRxClass::IsOf(const AcRxObject* pObject, const AcRxClass* pClass)
{
    if (pObject == nullptr || pClass == nullptr) return false;
    AcRxClass* pOwn = pObject->isA();
    return pOwn != nullptr && pOwn->isDerivedFrom(pClass);
}

void CVrexRxClass::Register(AcRxClass*& gpDesc, const ACHAR* szClass, const ACHAR* szParent, int nProxyFlags,
                            AcRxPseudoConstructor pfnConstruct, const ACHAR* szDxfName,
                            AppNameChangeFuncPtr pfnAppNameChange)
{
    // The name is looked up even when nothing is cached: the cache is cleared when the class
    // is removed, and a class that another module registered under the name meanwhile must
    // stop the host as it would with the stale cache, not be taken for ours.
    if (AcRxClass* pRegistered = FindClass(szClass)) {
        if (pRegistered == gpDesc) return;
        acrx_abort(L"Class mismatch");
    }
    gpDesc = newAcRxClass(szClass, szParent, kDwgVersion, kMaintenanceVersion, nProxyFlags, pfnConstruct,
                          szDxfName, AppName(), pfnAppNameChange);
}

void CVrexRxClass::InitRows(const tagVREXCLASSROW* pRows, int nRows)
{
    for (int i = 0; i < nRows; ++i) pRows[i].pClass->pfnRxInit();
    acrxBuildClassHierarchy();
}

void CVrexRxClass::DoneRows(const tagVREXCLASSROW* pRows, int nRows)
{
    std::vector<const tagVREXCLASSROW*> order;
    for (int i = 0; i < nRows; ++i) order.push_back(&pRows[i]);
    std::stable_sort(order.begin(), order.end(), [](const tagVREXCLASSROW* a, const tagVREXCLASSROW* b) {
        return a->nRemoveOrder < b->nRemoveOrder;
    });
    for (const tagVREXCLASSROW* pRow : order) {
        // Only the class object this module registered: once removed the cache is empty, and
        // a lookup by name would find what another module registered under the name since.
        AcRxClass** ppDesc = pRow->pClass->ppDesc;
        if (AcRxClass* pClass = *ppDesc) deleteAcRxClass(pClass);
        *ppDesc = nullptr;
    }
}
