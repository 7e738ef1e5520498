/*
 * Manages the state common to model entities and decides when two of them count as the same piece.
 * The two variable scopes and the value lists sit in one allocated block that the constructor
 * fills and the destructor takes apart, while image and view are separately owned copies. Cloning
 * runs through the copy constructor into operator=. SetElevation moves the object through the
 * virtual transformBy, so an overriding class can move its own data too. IsIdentical narrows step
 * by step: type and pattern, then sizes, then identification values.
 */
#include "GeomEntity.h"

#include "GeomFunc3d.h"
#include "GeomImage.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomNote.h"
#include "GeomSetting.h"
#include "GeomShell.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "GeomWorld.h"

#include <new>

namespace {

bool sameGuid(const _GUID& a, const _GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}

// The identification value of that name as text; empty when the scope has none.
CString identText(const CGeomVarScope* pScope, const wchar_t* szName)
{
    const CGeomVariable* pVar = pScope ? pScope->Variable(szName) : nullptr;
    return pVar ? pVar->getString() : CString();
}

// An entity's two variable scopes and its lists live in one block, made and freed with the
// entity: one allocation for the three instead of one each, for every entity a drawing makes.
// The size scope opens the block.
const size_t kIdentAt =
    (sizeof(CGeomVarScope) + alignof(CGeomVarScope) - 1) / alignof(CGeomVarScope) * alignof(CGeomVarScope);
// Both offsets round the end of the previous object up to the next multiple of the alignment: an
// end at 20 with alignment 8 gives 27 / 8 * 8 = 24.
const size_t kListAt = (kIdentAt + sizeof(CGeomVarScope) + alignof(CGeomVarListScope) - 1) /
                       alignof(CGeomVarListScope) * alignof(CGeomVarListScope);
const size_t kScopesSize = kListAt + sizeof(CGeomVarListScope);
static_assert(alignof(CGeomVarScope) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(CGeomVarListScope) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the block is taken with the default alignment");

}  // namespace

CGeomEntity::CGeomEntity() : m_Id(), m_dwKind(0), m_bErased(0), m_pImage(nullptr), m_pView(nullptr)
{
    unsigned char* pBlock = static_cast<unsigned char*>(::operator new(kScopesSize));
    // Null marks a scope as not yet built. The destructor does not run when this constructor
    // throws, so the handler uses these marks to destroy just what exists. The lists come last and
    // need no mark: if they throw, there is nothing of theirs to destroy.
    m_pSizeVars = m_pIdentVars = nullptr;
    try {
        m_pSizeVars = ::new (pBlock) CGeomVarScope();
        m_pIdentVars = ::new (pBlock + kIdentAt) CGeomVarScope();
        m_pList = ::new (pBlock + kListAt) CGeomVarListScope();
    } catch (...) {
        if (m_pIdentVars) m_pIdentVars->CGeomVarScope::~CGeomVarScope();
        if (m_pSizeVars) m_pSizeVars->CGeomVarScope::~CGeomVarScope();
        ::operator delete(pBlock);
        throw;
    }
}

CGeomEntity::CGeomEntity(const CGeomEntity& other) : CGeomEntity()
{
    *this = other;
}

CGeomEntity& CGeomEntity::operator=(const CGeomEntity& other)
{
    CGeomEntDraw::operator=(other);
    *m_pSizeVars = *other.m_pSizeVars;
    *m_pIdentVars = *other.m_pIdentVars;
    *m_pList = *other.m_pList;
    setView(other.m_pView);
    setImage(other.m_pImage);
    m_Id = other.m_Id;
    m_dwKind = other.m_dwKind;
    m_bErased = other.m_bErased;
    return *this;
}

CGeomEntity::~CGeomEntity()
{
    // The three objects were built by placement new, so they are destroyed by explicit calls, in
    // reverse order, and never by delete. The size scope lies at offset 0, which makes its pointer
    // the address of the whole block; the block may be released only after all three destructors
    // have run.
    m_pList->CGeomVarListScope::~CGeomVarListScope();
    m_pIdentVars->CGeomVarScope::~CGeomVarScope();
    m_pSizeVars->CGeomVarScope::~CGeomVarScope();
    ::operator delete(static_cast<void*>(m_pSizeVars));
    delete m_pView;
    delete m_pImage;
}

bool CGeomEntity::worldDraw(CGeomWorld* pWorld)
{
    if (!pWorld || !pWorld->isWorldDrawMode()) return false;
    return m_pShell->worldDraw(pWorld);
}

void CGeomEntity::viewportDraw(CGeomWorld* pWorld)
{
    if (pWorld) m_pShell->viewportDraw(pWorld);
}

bool CGeomEntity::isDrawEmpty() const
{
    // Agrees with worldDraw, which shows no wire here: an entity holding only a wire counts as
    // empty, although the inherited getGeomExtents still includes that wire.
    return m_pShell->isEmpty();
}

void CGeomEntity::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntDraw::transformBy(m);
    // The identity test lets a move by nothing, such as SetElevation to the present height, keep
    // the view.
    if (m_pView && !m.isEqualTo(CGeomMatrix3d::kIdentity, CGeomFunc3d::g_fTolerance)) setView(nullptr);
    if (m_pImage) m_pImage->transformBy(m);
}

void CGeomEntity::clear()
{
    CGeomEntDraw::clear();
    // The scopes and lists are emptied in place, so pointers handed out by getVars and getList
    // remain valid.
    m_pSizeVars->clear();
    m_pIdentVars->clear();
    m_pList->clear();
}

void CGeomEntity::CreateFullShell(CGeomShell& out) const
{
    out = *m_pShell;
}

void CGeomEntity::CreateFullText(CGeomNote&) const {}

void CGeomEntity::CreateFullWire(CGeomWire& out) const
{
    if (m_pWire) out = *m_pWire;
}

_OBJECTTYPE CGeomEntity::getType() const
{
    return kObjectBase;
}

CGeomEntity* CGeomEntity::clone() const
{
    return new CGeomEntity(*this);
}

void CGeomEntity::copy(const CGeomEntity* pOther)
{
    // Only the common part is assigned, so any entity will do.
    if (pOther) CGeomEntity::operator=(*pOther);
}

void CGeomEntity::copySameType(const CGeomEntity* pOther,
                               void (*assign)(CGeomEntity& self, const CGeomEntity& other))
{
    // The test for this object also makes copying an entity onto itself do nothing.
    if (pOther && pOther != this && pOther->getType() == getType()) assign(*this, *pOther);
}

CGeomPoint3d CGeomEntity::pointHold() const
{
    return m_pShell->m_ptOrigin;
}

double CGeomEntity::GetElevation(_ELEVATIONTYPE) const
{
    return m_pShell->m_ptOrigin.z / CGeomMeasure::ScaleLength();
}

void CGeomEntity::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    if (nType != kElevationCentre) return;
    CGeomMatrix3d m;
    // The value is scaled to drawing units and only the difference is travelled. With a scale of
    // 25.4 and the origin at z 254, a value of 12 moves the object up by 304.8 - 254 = 50.8.
    m.setToTranslation(CGeomVector3d(0, 0, fValue * CGeomMeasure::ScaleLength() - m_pShell->m_ptOrigin.z));
    transformBy(m);
}

int CGeomEntity::IsIdentical(const CGeomEntity* pOther) const
{
    if (!IsSamePattern(pOther)) return 0;

    const CGeomVarScope* pMine = m_pSizeVars;
    const CGeomVarScope* pTheirs = pOther->m_pSizeVars;
    const int nMine = pMine ? pMine->Size() : 0;
    // A null scope counts as size 0, so past this check the loop body runs only when both scopes
    // exist, and pTheirs can be used without another test.
    if (nMine != (pTheirs ? pTheirs->Size() : 0)) return 0;
    for (int i = 0; i < nMine; ++i) {
        const CGeomVariable* pVar = pMine->Variable(i);
        // The airflow is a design value, not a property of the piece.
        if (!pVar || CString(L"Airflow").CompareNoCase(pVar->getName()) == 0) continue;
        // Looked up by name, so the order of the variables in the two scopes does not matter.
        const CGeomVariable* pMatch = pTheirs->Variable(pVar->getName());
        if (!pMatch || !(*pVar == *pMatch)) return 0;
    }
    return IsSameIdentification(pOther);
}

int CGeomEntity::IsSamePattern(const CGeomEntity* pOther) const
{
    return pOther && pOther->getType() == getType() && sameGuid(m_Id, pOther->m_Id) ? 1 : 0;
}

int CGeomEntity::IsSameIdentification(const CGeomEntity* pOther) const
{
    if (!pOther) return 0;
    // Without settings the optional values are left out, and only Floor and Location are compared.
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const struct
    {
        const wchar_t* szName;
        bool bCompare;
    } idents[] = {
        {L"Floor", true},
        {L"Zone", pSetting && pSetting->m_bCompareZone},
        {L"Location", true},
        {L"SysNumber", pSetting && pSetting->m_bCompareSysNumber},
        {L"SpecInstructions", pSetting && pSetting->m_bCompareSpecInstructions},
        {L"Specification", pSetting && pSetting->m_bCompareSpecification},
    };
    for (const auto& ident : idents) {
        if (!ident.bCompare) continue;
        // A variable that is absent reads as empty text, so it matches one that is present but
        // empty. Case is ignored: "Shop" equals "SHOP".
        if (identText(m_pIdentVars, ident.szName)
                .CompareNoCase(identText(pOther->m_pIdentVars, ident.szName)) != 0)
            return 0;
    }
    return 1;
}

CGeomVarScope* CGeomEntity::getVars(int nWhich)
{
    return nWhich == 1 ? m_pSizeVars : m_pIdentVars;
}

const CGeomVarScope* CGeomEntity::getVars(int nWhich) const
{
    return nWhich == 1 ? m_pSizeVars : m_pIdentVars;
}

CGeomImage* CGeomEntity::setImage(const CGeomImage* pImage)
{
    // The old image is freed here, so a pointer taken earlier from getImage must not be used
    // afterwards. Passing the present image itself works, because it is copied first.
    return replacePart(m_pImage, pImage);
}

CGeomViewPort* CGeomEntity::setView(const CGeomViewPort* pView)
{
    return replacePart(m_pView, pView);
}
