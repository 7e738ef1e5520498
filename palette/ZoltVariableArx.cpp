#include "ZoltVariableArx.h"

#include <memory>
#include <new>

#include "GeomVarDesc.h"
#include "VarCOMVar.h"
#include "VarDialogVar.h"
#include "VarEntityCall.h"
#include "VarEnumVar.h"
#include "VarPerObjEnumVar.h"
#include "VarSimpleVar.h"
#include "VarStringVar.h"
#include "ZoltEntityArx.h"
#include "com/com.h"
#include "com/comutil.h"
#include "host/entities.h"
#include "host/services.h"
#include "opm/opm.h"
#include "windows.h"

namespace {

const int kLastType = 53;

// Object type to host class: each class of the class list, found by its registered name (what its
// desc() does), so a class not registered yields none; and the host's dimensions.
struct tagTYPECLASS
{
    int nType;
    AcRxClass* (*pfnDesc)();
    const wchar_t* szName;
};
const tagTYPECLASS kTypeClasses[] = {
#define VREX_BUILT(CLASS, REMOVE, TYPE) {TYPE, nullptr, L"" #CLASS},
#include "VrexClassList.h"
    {kObjectDimension, &AcDbDimension::desc, nullptr},
};

// The in-process server module; its class table is empty.
class CZoltVariableModule : public CAtlDllModuleT<CZoltVariableModule>
{};
CZoltVariableModule s_module;

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH) CZoltVariableArx::GetArx()->m_hInstance = hInstance;
    return s_module.DllMain(dwReason, pReserved);
}

// The property manager of a type's class, with a reference; null without a class or a palette.
IPropertyManager* ManagerOf(_OBJECTTYPE nType)
{
    AcRxClass* pClass = CZoltVariableArx::GetRxClass(nType);
    if (pClass == nullptr) return nullptr;
    AcRxObject* pX = AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc());
    if (pX == nullptr || !pX->isKindOf(OPMPropertyExtensionFactory::desc())) return nullptr;
    OPMPropertyExtension* pProtocol =
        static_cast<OPMPropertyExtensionFactory*>(pX)->CreateOPMObjectProtocol(pClass, 0);
    return pProtocol != nullptr ? pProtocol->GetPropertyManager() : nullptr;
}

bool IsOffered(const tagVARDESCRIPTION& row)
{
    return row.nAccess != kVarAccessHidden2 && row.nAccess != kVarAccessHidden3;
}

// Every row offered on the palette of every type whose class has a manager: the standard rows,
// then the custom rows, each table in row order; the manager is released after each type.
template <class Fn>
void WalkRows(Fn fn)
{
    for (int nType = 0; nType <= kLastType; ++nType) {
        CComPtr<IPropertyManager> pManager;
        pManager.Attach(ManagerOf(_OBJECTTYPE(nType)));
        if (!pManager) continue;
        for (bool bCustom : {false, true}) {
            int nCount = 0;
            tagVARDESCRIPTION* pRows = bCustom ? CGeomVarDesc::GetCustomVariables(_OBJECTTYPE(nType), nCount)
                                               : CGeomVarDesc::GetVariables(_OBJECTTYPE(nType), nCount);
            for (int i = 0; pRows != nullptr && i < nCount; ++i) {
                if (IsOffered(pRows[i])) fn(pRows[i], bCustom, pManager.p, _OBJECTTYPE(nType));
            }
        }
    }
}

// A new property object of the class, with one reference for the row.
template <class T>
CVarSimpleVar* NewProperty()
{
    CComObject<T>* p = nullptr;
    const HRESULT hr = CComObject<T>::CreateInstance(&p);
    if (FAILED(hr)) _com_issue_error(hr);
    p->AddRef();
    return p;
}

// Runs a walk for an export; a failure of the palette ends it there.
template <class Fn>
bool RunGuarded(Fn fn)
{
    try {
        fn();
        return true;
    } catch (const AcRxAbortError&) {
        throw;  // the host stops itself
    } catch (...) {
        return false;
    }
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)

CZoltVariableArx* CZoltVariableArx::GetArx()
{
    // Built on first use, which the library's entry routine makes at load.
    static CZoltVariableArx s_arx;
    return &s_arx;
}

AcRxClass* CZoltVariableArx::GetRxClass(_OBJECTTYPE nType)
{
    // The entity base (type 0) and the classes without a type of their own are not listed.
    if (int(nType) <= int(kObjectBase)) return nullptr;
    for (const tagTYPECLASS& row : kTypeClasses) {
        if (row.nType != int(nType)) continue;
        if (row.pfnDesc != nullptr) return row.pfnDesc();
        return AcRxClass::cast(acrxClassDictionary()->at(row.szName));
    }
    return nullptr;
}

int CZoltVariableArx::Init(tagARXDESCRIPTION* pDesc)
{
    if (pDesc != nullptr) {
        m_pfnRequest = pDesc->m_pfnRequest;
        m_nValue = pDesc->m_nValue;
        m_pValue = pDesc->m_pValue;
    }
    return RunGuarded([] { InitVariables(); }) ? 1 : 0;
}

void CZoltVariableArx::Done()
{
    RunGuarded([] { DoneVariables(); });
}

int CZoltVariableArx::InitVariables()
{
    WalkRows([](tagVARDESCRIPTION& row, bool bCustom, IPropertyManager* pManager, _OBJECTTYPE nType) {
        // Custom rows are bound again each time: the outside application may have replaced them.
        if (bCustom || row.pProperty == nullptr) InitVariable(&row, pManager, nType);
    });
    return 1;
}

void CZoltVariableArx::DoneVariables()
{
    WalkRows([](tagVARDESCRIPTION& row, bool, IPropertyManager* pManager, _OBJECTTYPE) {
        if (row.pProperty != nullptr) DoneVariable(&row, pManager);
    });
}

int CZoltVariableArx::InitVariable(tagVARDESCRIPTION* pDesc, IPropertyManager* pManager, _OBJECTTYPE nType)
{
    CVarSimpleVar* pProperty = nullptr;
    switch (pDesc->nKind) {
        case kVarKindText:
        case kVarKindDateTime:
        case kVarKindFileName:
            pProperty = NewProperty<CVarStringVar>();
            break;
        case kVarKindEnum:
        case kVarKindEnumFree:
        case kVarKindEnumProject:
            // The object enabler has no outside application to write a choice back: plain text there.
            pProperty =
                CZoltEntityArx::g_bArx != 0 ? NewProperty<CVarEnumVar>() : NewProperty<CVarStringVar>();
            break;
        case kVarKindObjectList:
            pProperty = NewProperty<CVarPerObjEnumVar>();
            break;
        case kVarKindInteger:
        case kVarKindMeasure:
        case kVarKindLength:
        case kVarKindAngle:
        case kVarKindLengthList:
        case kVarKindAngleList:
        case kVarKindSize:
        case kVarKindLineWeight:
            pProperty = NewProperty<CVarSimpleVar>();
            break;
        case kVarKindDialog:
            pProperty = NewProperty<CVarDialogVar>();
            break;
        default:
            return 0;
    }
    const HRESULT hr = pManager->AddProperty(pProperty);
    if (FAILED(hr)) {
        pProperty->Release();
        _com_issue_error(hr);
    }
    pProperty->Bind(pDesc, nType);
    // A custom row bound again keeps its first property registered; only the row's hold moves.
    if (IUnknown* pOld = static_cast<IDynamicProperty*>(pDesc->pProperty)) pOld->Release();
    pDesc->pProperty = static_cast<IDynamicProperty*>(pProperty);
    return 1;
}

void CZoltVariableArx::DoneVariable(tagVARDESCRIPTION* pDesc, IPropertyManager* pManager)
{
    if (pDesc->nKind < kVarKindInteger || pDesc->nKind > kVarKindLineWeight) return;
    IDynamicProperty* pProperty = static_cast<IDynamicProperty*>(pDesc->pProperty);
    const HRESULT hr = pManager->RemoveProperty(pProperty);
    if (FAILED(hr)) _com_issue_error(hr);
    pDesc->pProperty = nullptr;
    pProperty->Release();
}

// ------------------------------------------------------------- exported entries

int InitAsDbx()
{
    return RunGuarded([] { CZoltVariableArx::InitVariables(); }) ? 1 : 0;
}

void DoneAsDbx()
{
    RunGuarded([] { CZoltVariableArx::DoneVariables(); });
}

namespace {

// The variables of the custom entity of the id as a new array into the caller's pointer; FALSE,
// leaving it untouched, when the object does not open, is no custom entity or no array is made.
int ExportVariables(const AcDbObjectId& id, SAFEARRAY** ppArray)
{
    CVarOpenEntity ent(LONG_PTR(id.asOldId()));
    if (ent.get() == nullptr) return FALSE;
    SAFEARRAY* psa = CVarCOMVar::NewArray(ent.get(), id);
    if (psa == nullptr) return FALSE;
    *ppArray = psa;
    return TRUE;
}

}  // namespace

int GetDynamicProperties(AcDbObjectId objId, SAFEARRAY** ppArray)
{
    if (ppArray == nullptr) return FALSE;
    try {
        return ExportVariables(objId, ppArray);
    } catch (...) {
        return FALSE;
    }
}

int GetDynamicPropertiesForNavis(const wchar_t* szHandle, SAFEARRAY** ppArray)
{
    if (szHandle == nullptr || ppArray == nullptr) return 0;
    try {
        AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
        AcDbDatabase* pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
        if (pDb == nullptr) return 0;
        AcDbObjectId id;
        if (pDb->getAcDbObjectId(id, false, CVarCOMVar::HandleFromText(szHandle)) != Acad::eOk) return 0;
        return ExportVariables(id, ppArray);
    } catch (...) {
        return 0;
    }
}

int VrexLoadDwgDatabase(const wchar_t* szPath)
{
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    if (szPath == nullptr || pServices == nullptr) return 0;
    try {
        // The working database before stays its owner's; a database that failed to read is deleted
        // and, being deleted, stops being the working one.
        std::unique_ptr<AcDbDatabase> pDb(new AcDbDatabase(false, true));
        pServices->setWorkingDatabase(pDb.get());
        if (pDb->readDwgFile(szPath, AcDbDatabase::kForReadAndReadShare, false, nullptr) != Acad::eOk) {
            pServices->setWorkingDatabase(nullptr);
            return 0;
        }
        pDb.release();
        return 1;
    } catch (...) {
        return 0;
    }
}

int VrexUnloadDwgDatabase()
{
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    if (pServices == nullptr) return 0;
    try {
        AcDbDatabase* pDb = pServices->workingDatabase();
        pServices->setWorkingDatabase(nullptr);
        delete pDb;
        return 1;
    } catch (...) {
        return 0;
    }
}

STDAPI ZOLTVARIABLE_API DllCanUnloadNow()
{
    return s_module.DllCanUnloadNow();
}

STDAPI ZOLTVARIABLE_API DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return s_module.DllGetClassObject(rclsid, riid, ppv);
}

STDAPI ZOLTVARIABLE_API DllRegisterServer()
{
    return s_module.DllRegisterServer();
}

STDAPI ZOLTVARIABLE_API DllUnregisterServer()
{
    return s_module.DllUnregisterServer();
}
