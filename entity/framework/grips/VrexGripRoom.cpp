/*
 * Hands the host grips whose data stays pooled in the room, and turns the host's callbacks into
 * requests to the outside application. A grip made by AllocateAcadData carries a pooled pointer,
 * which OnHotGrip reads back to record the actual grip before it sends the command for the grip's
 * type. A right click on a duct-line grip lends the host a loaded menu, and the chosen item comes
 * back through OnGripMenuCommand. RequestMove and OnGripMenuCommand write into the actual grip, so
 * they send nothing until SetActualGrip has made one.
 */
#include "VrexGripRoom.h"

#include "GeomPoint3d.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "ZoltgeomArx.h"
#include "windows.h"

namespace {

const UINT kMenuGrip = 101;
const UINT kMenuObject = 102;
const LANGID kLangEnglish = 1033;

// Subject codes sent with a request; OnHotGrip picks one from the grip's type, and the menu
// commands go out under the duct-line code.
const int kSubjectFitting = 3;
const int kSubjectPipe = 36;
const int kSubjectHanger = 47;
const int kSubjectDuctline = 51;

// The menu items that reach the outside application: Append Tap, Append Node, Remove Node,
// Explode Ductline, Edit.
const UINT kMenuCommands[] = {32775, 32776, 32777, 32783, 32784};

// The Ductline heading must stay first, since OnGripRightClick hands out submenu 0. Select Node
// (32778) is not in kMenuCommands, so choosing it sends no request.
const ZoltMenuRow kGripMenuRows[] = {
    {0, 0, L"Ductline"},       {1, 32778, L"Select Node"}, {1, 32776, L"Append Node"},
    {1, 32775, L"Append Tap"}, {1, 32777, L"Remove Node"}, {0, 0, L"Duct"},
    {1, 32784, L"Edit"},
};

const ZoltMenuRow kObjectMenuRows[] = {
    {0, 0, L"Duct"},
    {1, 40004, L"Edit Fitting"},
    {1, 40005, L"Copy Tap"},
    {0, 0, L"Pipe"},
    {1, 40006, L"Edit Pipe"},
    {0, 0, L"Tag"},
    {1, 40003, L"Edit Tag"},
    {0, 0, L"Ductline"},
    {1, 32776, L"Append Node"},
    {1, 32775, L"Append Tap"},
    {1, 32783, L"Explode Ductline"},
};

// The duct-line menu handed to the host lives inside its loaded parent, which is kept until the
// next right click or until the module unloads, then destroyed.
HMENU s_hGripMenu = nullptr;

void FreeGripMenu()
{
    // Destroying the loaded parent destroys its submenus too, so the handle the host was given
    // dies here. The null afterwards makes a second call harmless.
    if (s_hGripMenu != nullptr) DestroyMenu(s_hGripMenu);
    s_hGripMenu = nullptr;
}

// The meaning of nIndex depends on the caller: context flags for fittings, pipes and hangers, the
// grip's index for a duct line, the command id for a menu item.
int SendGripCommand(int nSubject, void* pObject, int nIndex)
{
    // The request and its data live in this stack frame, so the receiver can use the pointers only
    // until SendRequest returns.
    tagARXREQUESTDATA data = {pObject, 0, nIndex};
    tagARXREQUEST request = {ARXREQ_GRIPCOMMAND, nSubject, &data};
    return CZoltEntityArx::GetArx()->SendRequest(&request);
}

}  // namespace

CVrexGripData::~CVrexGripData() {}
tagVREXGRIPPOINT::~tagVREXGRIPPOINT() {}

// ------------------------------------------------------------------ the room

CVrexGripRoom::CVrexGripRoom() : m_pActual(nullptr) {}

CVrexGripRoom::CVrexGripRoom(const CVrexGripRoom& other) : m_pActual(nullptr)
{
    copyPool(other);
}

CVrexGripRoom& CVrexGripRoom::operator=(const CVrexGripRoom& other)
{
    // Without this check, emptying the pool below would also empty the source, and nothing would
    // be copied.
    if (this == &other) return *this;
    AcMemArray<CVrexGripData*> aOld = m_aPool;
    m_aPool.setLogicalLength(0);
    copyPool(other);
    for (int i = 0; i < aOld.length(); ++i) delete aOld[i];
    delete m_pActual;
    m_pActual = nullptr;
    return *this;
}

CVrexGripRoom::~CVrexGripRoom()
{
    freePool();
    delete m_pActual;
}

void CVrexGripRoom::copyPool(const CVrexGripRoom& other)
{
    // Each entry is cloned because both rooms delete their own entries.
    for (int i = 0; i < other.m_aPool.length(); ++i) m_aPool.append(new CVrexGripData(*other.m_aPool[i]));
}

void CVrexGripRoom::freePool()
{
    for (int i = 0; i < m_aPool.length(); ++i) delete m_aPool[i];
    m_aPool.setLogicalLength(0);
}

// Looks the pair up first, so asking twice for the same type and index gives the same pointer and
// the pool grows by one, while another index adds a second entry. The pointer holds until the room
// is assigned to or destroyed.
CVrexGripData* CVrexGripRoom::AllocateZoltData(_GRIPDATATYPE nType, int nIndex)
{
    for (int i = 0; i < m_aPool.length(); ++i) {
        if (m_aPool[i]->GetType() == nType && m_aPool[i]->GetIndex() == nIndex) return m_aPool[i];
    }
    CVrexGripData* pData = new CVrexGripData(nType, nIndex);
    m_aPool.append(pData);
    return pData;
}

AcDbGripData* CVrexGripRoom::AllocateAcadData(const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex)
{
    CVrexGripData* pData = AllocateZoltData(nType, nIndex);
    AcDbGripData* pGrip = new AcDbGripData(CVrexGeomMap::point(pt), pData, &OnHotGrip, &DrawGripGlyph);
    // Only these two types get the right-click handler. Mapping hot to right click makes an
    // ordinary click on them take the same menu path.
    if (nType == kGripMenu || nType == kGripDuctlineMenu) {
        pGrip->setRtClk(&OnGripRightClick);
        pGrip->setMapGripHotToRtClk(true);
        pGrip->setGripRightClickIsNewStyle(false);
    }
    return pGrip;
}

tagVREXGRIPPOINT* CVrexGripRoom::SetActualGrip(_GRIPDATATYPE nType, const AcGePoint3d& pt,
                                               const AcDbObjectId& id, int nIndex)
{
    // The same grip picked again keeps its record, with the offset and command already stored in
    // it. Points count as equal within the host's global tolerance.
    if (m_pActual != nullptr && m_pActual->m_nType == nType && m_pActual->m_objectId == id &&
        m_pActual->m_nIndex == nIndex && m_pActual->m_ptGrip.isEqualTo(pt, AcGeContext::gTol))
        return m_pActual;
    // Any other grip replaces the record, so a pointer obtained earlier from GetActualGrip must
    // not be kept across this call.
    delete m_pActual;
    m_pActual = nullptr;
    if (nType == kGripNone) return nullptr;
    m_pActual = new tagVREXGRIPPOINT(nType, nIndex, pt, id);
    return m_pActual;
}

int CVrexGripRoom::RequestMove(void* pObject, int nSubject, const AcGeVector3d& offset)
{
    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    tagVREXGRIPPOINT* pActual = pRoom != nullptr ? pRoom->GetActualGrip() : nullptr;
    if (pActual == nullptr) return -1;
    // The request data has no place for the offset, so it has to be in the actual grip before the
    // request goes out.
    pActual->m_vOffset = offset;
    tagARXREQUESTDATA data = {pObject, 0, 0};
    tagARXREQUEST request = {ARXREQ_GRIPMOVE, nSubject, &data};
    return CZoltEntityArx::GetArx()->SendRequest(&request);
}

// ------------------------------------------------------------------ callbacks

AcDbGripOperations::ReturnValue OnHotGrip(AcDbGripData* pGrip, const AcDbObjectId& entId, int contextFlags)
{
    return Guarded(AcDbGripOperations::eOk, [&]() {
        if (pGrip == nullptr || pGrip->appData() == nullptr) return AcDbGripOperations::eOk;
        // The cast relies on AllocateAcadData, which puts a pooled CVrexGripData into each grip it
        // makes.
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(pGrip->appData());
        // Recorded before any request is sent, so that the actual grip is already this one while
        // the application answers, and later for RequestMove and the menu commands.
        if (CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips())
            pRoom->SetActualGrip(pData->GetType(), pGrip->gripPoint(), entId, pData->GetIndex());
        // The request carries the address of the host's own id, which is good only during this
        // callback; the cast just fits it to the untyped pointer.
        void* pObject = const_cast<AcDbObjectId*>(&entId);
        int nSubject = 0;
        switch (pData->GetType()) {
            case kGripFittingMove:
            case kGripFittingCommand:
                nSubject = kSubjectFitting;
                break;
            case kGripPipeMove:
            case kGripPipeCommand:
                nSubject = kSubjectPipe;
                break;
            case kGripHangerMove:
                nSubject = kSubjectHanger;
                break;
            case kGripDuctlineMenu:
                // The duct line opens its menu; the answer changes nothing.
                SendGripCommand(kSubjectDuctline, pObject, pData->GetIndex());
                return AcDbGripOperations::eOk;
            // Other types still become the actual grip above, but send nothing.
            default:
                return AcDbGripOperations::eOk;
        }
        // A nonzero answer means the application dealt with the click, so the grip goes back to
        // warm; 0 leaves the host to carry on with the hot grip.
        return SendGripCommand(nSubject, pObject, contextFlags) ? AcDbGripOperations::eGripHotToWarm
                                                                : AcDbGripOperations::eOk;
    });
}

AcDbGripOperations::ReturnValue OnGripRightClick(AcDbGripDataArray& hotGrips, const AcDbObjectIdArray& ents,
                                                 ACHAR*&, HMENU& menu, ContextMenuItemIndexPtr& cb)
{
    return Guarded(AcDbGripOperations::eGripHotToWarm, [&]() {
        // The menu acts on one grip of one object, so a multiple selection gets none and the grips
        // return to warm.
        if (hotGrips.length() != 1 || ents.length() != 1) return AcDbGripOperations::eGripHotToWarm;
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(hotGrips[0].appData());
        if (pData == nullptr) return AcDbGripOperations::eGripHotToWarm;
        FreeGripMenu();
        HMENU hLoaded = LoadMenuW(CZoltEntityArx::GetArx()->m_hInstance, MAKEINTRESOURCEW(kMenuGrip));
        // Grips of type kGripMenu arrive here as well, but no menu is handed out for them and the
        // loaded one is destroyed at once.
        if (pData->GetType() == kGripDuctlineMenu) {
            s_hGripMenu = hLoaded;
            // The submenu belongs to hLoaded, which therefore has to outlive this call.
            menu = GetSubMenu(hLoaded, 0);
            cb = &OnGripMenuCommand;
        } else if (hLoaded != nullptr) {
            DestroyMenu(hLoaded);
        }
        return AcDbGripOperations::eOk;
    });
}

void OnGripMenuCommand(unsigned itemIndex)
{
    Guarded(0, [&]() {
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        tagVREXGRIPPOINT* pActual = pRoom != nullptr ? pRoom->GetActualGrip() : nullptr;
        if (pActual == nullptr) return 0;
        // The ids in the list differ, so at most one request goes out. For 32776 the actual grip
        // gets command 32776 and the request carries it as the index under subject 51; an id
        // outside the list falls through.
        for (UINT nCommand : kMenuCommands) {
            if (nCommand != itemIndex) continue;
            pActual->m_nCommand = int(itemIndex);
            // No object goes with the request; the actual grip holds the object's id.
            SendGripCommand(kSubjectDuctline, nullptr, int(itemIndex));
        }
        return 0;
    });
}

void VrexRegisterMenus(HINSTANCE hInstance)
{
    // The row counts come from the arrays, so a row can be added without touching these calls.
    ZoltRegisterMenu(hInstance, kMenuGrip, kLangEnglish, kGripMenuRows,
                     sizeof(kGripMenuRows) / sizeof(kGripMenuRows[0]));
    ZoltRegisterMenu(hInstance, kMenuObject, kLangEnglish, kObjectMenuRows,
                     sizeof(kObjectMenuRows) / sizeof(kObjectMenuRows[0]));
}

void VrexFreeGripMenu()
{
    FreeGripMenu();
}
