// CVrexEntity: the variables of the size scope (Prop) and of the identification scope (ExProp)
// by name, and the display values the property palette shows.

#include "GeomEntity.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexDrawingLength.h"
#include "VrexEntity.h"
#include "VrexGroup.h"
#include "VrexHostObject.h"
#include "VrexVarRecord.h"

namespace {

// Scope numbers handed to the geometry's getVars. The Prop methods pass 1 and the ExProp methods
// pass 2; apart from the two names GetExPropValue computes, this number is what separates the two
// parallel families.
const int kSizeScope = 1;
const int kIdentScope = 2;

// Names that GetExPropValue answers from the drawing itself, before it looks in the identification
// scope. The Set, Add and Del methods don't test for them and go straight to the scope.
const wchar_t kGroupName[] = L"GroupName";
const wchar_t kEntityId[] = L"EntityId";

// Compares without regard to case, so "groupname" matches kGroupName. A null on either side
// matches nothing, not even another null, and is tested before the CString is built from it.
bool SameName(const wchar_t* a, const wchar_t* b)
{
    return a != nullptr && b != nullptr && CString(a).CompareNoCase(b) == 0;
}

}  // namespace

// ------------------------------------------------------------------ scopes

const CGeomVarScope* CVrexEntity::readScope(int nWhich) const
{
    // Reading creates no geometry: an entity without one yields a null scope, which callers have
    // to expect.
    const CGeomEntity* pGeometry = getGeometry();
    return pGeometry != nullptr ? pGeometry->getVars(nWhich) : nullptr;
}

// The scope for a change, reached through setGeometry, which makes the geometry when it is
// missing. Deleting takes this route too, so even DelProperty on an entity without geometry can
// create one. Null is left for the case where none can be made.
CGeomVarScope* CVrexEntity::writeScope(int nWhich)
{
    CGeomEntity* pGeometry = setGeometry();
    return pGeometry != nullptr ? pGeometry->getVars(nWhich) : nullptr;
}

int CVrexEntity::getScopeValue(int nWhich, const wchar_t* szName, CGeomVariable& var) const
{
    // The scope may be null here and is passed on as it is; the same holds for the set and add
    // helpers below.
    return CVrexHostObject::GetScopeValue(readScope(nWhich), szName, var);
}

int CVrexEntity::setScopeValue(int nWhich, const CGeomVariable& var)
{
    return CVrexHostObject::SetScopeValue(writeScope(nWhich), var);
}

int CVrexEntity::addScopeValue(int nWhich, const CGeomVariable& var)
{
    return CVrexHostObject::AddScopeValue(writeScope(nWhich), var);
}

// ------------------------------------------------------------------ size scope

int CVrexEntity::GetPropValue(const wchar_t* szName, CGeomVariable& var) const
{
    return getScopeValue(kSizeScope, szName, var);
}

// A missing variable and a stored 0 both give 0; a caller that must tell them apart uses
// GetPropValue and its result. The double, string and size forms follow the same pattern with 0.0,
// an empty string and {0.0, 0}.
int CVrexEntity::GetPropInteger(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetPropValue(szName, var) ? var.getInteger() : 0;
}

double CVrexEntity::GetPropDouble(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetPropValue(szName, var) ? var.getDouble() : 0.0;
}

CString CVrexEntity::GetPropString(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetPropValue(szName, var) ? var.getString() : CString();
}

tagSIZEVAR CVrexEntity::GetPropSize(const wchar_t* szName) const
{
    CGeomVariable var;
    if (GetPropValue(szName, var)) return var.getSize();
    tagSIZEVAR none = {0.0, 0};
    return none;
}

// The value type is chosen by the CGeomVariable constructor: text here, a double, an integer or a
// size in the overloads below. The temporary lives until setScopeValue returns.
int CVrexEntity::SetPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return setScopeValue(kSizeScope, CGeomVariable(szName, szValue));
}

int CVrexEntity::SetPropDouble(const wchar_t* szName, double fValue)
{
    return setScopeValue(kSizeScope, CGeomVariable(szName, fValue));
}

int CVrexEntity::SetPropInteger(const wchar_t* szName, int nValue)
{
    return setScopeValue(kSizeScope, CGeomVariable(szName, nValue));
}

int CVrexEntity::SetPropSize(const wchar_t* szName, tagSIZEVAR& size)
{
    return setScopeValue(kSizeScope, CGeomVariable(szName, size));
}

int CVrexEntity::AddPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return addScopeValue(kSizeScope, CGeomVariable(szName, szValue));
}

int CVrexEntity::AddPropDouble(const wchar_t* szName, double fValue)
{
    return addScopeValue(kSizeScope, CGeomVariable(szName, fValue));
}

int CVrexEntity::AddPropInteger(const wchar_t* szName, int nValue)
{
    return addScopeValue(kSizeScope, CGeomVariable(szName, nValue));
}

int CVrexEntity::AddPropSize(const wchar_t* szName, tagSIZEVAR& size)
{
    return addScopeValue(kSizeScope, CGeomVariable(szName, size));
}

int CVrexEntity::DelProperty(const wchar_t* szName)
{
    return CVrexHostObject::DelScopeValue(writeScope(kSizeScope), szName);
}

// ------------------------------------------------------------------ identification scope

int CVrexEntity::GetExPropValue(const wchar_t* szName, CGeomVariable& var) const
{
    if (SameName(szName, kGroupName)) {
        // The group is opened for read, so each path that gets one must close it; a host object
        // left open would block a later open for write. The name is taken before close().
        CVrexGroup* pGroup = CVrexGroup::findObjectAndOpenGroup(objectId(), AcDb::kForRead, database());
        // Without a group the answer is 0 and var stays untouched. The scope is not tried, so a
        // variable stored there under this name is not returned.
        if (pGroup == nullptr) return 0;
        var.setName(szName);
        var.setString(pGroup->GetName());
        pGroup->close();
        return 1;
    }
    if (SameName(szName, kEntityId)) {
        var.setName(szName);
        // The cast is needed because this method is const while the entity is passed on as a
        // non-const pointer.
        var.setString(CVrexGroup::getEntityDbHandle(const_cast<CVrexEntity*>(this)));
        return 1;
    }
    return getScopeValue(kIdentScope, szName, var);
}

// Goes through GetExPropValue, as the other typed getters below do, so the computed names work
// here too: GetExPropString(L"entityid") gives the entity's handle.
int CVrexEntity::GetExPropInteger(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetExPropValue(szName, var) ? var.getInteger() : 0;
}

double CVrexEntity::GetExPropDouble(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetExPropValue(szName, var) ? var.getDouble() : 0.0;
}

CString CVrexEntity::GetExPropString(const wchar_t* szName) const
{
    CGeomVariable var;
    return GetExPropValue(szName, var) ? var.getString() : CString();
}

tagSIZEVAR CVrexEntity::GetExPropSize(const wchar_t* szName) const
{
    CGeomVariable var;
    if (GetExPropValue(szName, var)) return var.getSize();
    tagSIZEVAR none = {0.0, 0};
    return none;
}

int CVrexEntity::SetExPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return setScopeValue(kIdentScope, CGeomVariable(szName, szValue));
}

int CVrexEntity::SetExPropDouble(const wchar_t* szName, double fValue)
{
    return setScopeValue(kIdentScope, CGeomVariable(szName, fValue));
}

int CVrexEntity::SetExPropInteger(const wchar_t* szName, int nValue)
{
    return setScopeValue(kIdentScope, CGeomVariable(szName, nValue));
}

int CVrexEntity::SetExPropSize(const wchar_t* szName, tagSIZEVAR& size)
{
    return setScopeValue(kIdentScope, CGeomVariable(szName, size));
}

int CVrexEntity::AddExPropString(const wchar_t* szName, const wchar_t* szValue)
{
    return addScopeValue(kIdentScope, CGeomVariable(szName, szValue));
}

int CVrexEntity::AddExPropDouble(const wchar_t* szName, double fValue)
{
    return addScopeValue(kIdentScope, CGeomVariable(szName, fValue));
}

int CVrexEntity::AddExPropInteger(const wchar_t* szName, int nValue)
{
    return addScopeValue(kIdentScope, CGeomVariable(szName, nValue));
}

int CVrexEntity::AddExPropSize(const wchar_t* szName, tagSIZEVAR& size)
{
    return addScopeValue(kIdentScope, CGeomVariable(szName, size));
}

int CVrexEntity::DelExProperty(const wchar_t* szName)
{
    return CVrexHostObject::DelScopeValue(writeScope(kIdentScope), szName);
}

int CVrexEntity::IsExPropReadOnly(const wchar_t* szName) const
{
    return CVrexHostObject::IsScopeValueReadOnly(readScope(kIdentScope), szName);
}

// Looks in the stored scope alone, without the computed names of GetExPropValue.
int CVrexEntity::IsExPropExist(const wchar_t* szName) const
{
    return CVrexHostObject::HasScopeValue(readScope(kIdentScope), szName);
}

// ------------------------------------------------------------------ display values

int CVrexEntity::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (pDesc == nullptr) return 0;
    // Extended rows belong to the identification scope and count as present without a lookup.
    if (CVrexHostObject::IsExtendedRow(pDesc)) return 1;
    const CGeomVarScope* pScope = readScope(kSizeScope);
    // With no geometry or an empty size scope there is nothing to filter by, so the row is kept.
    // With three variables in the scope, a row whose name is none of them gives 0.
    if (pScope == nullptr || pScope->Size() == 0) return 1;
    return pScope->Variable(pDesc->lpszName) != nullptr ? 1 : 0;
}

int CVrexEntity::GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    if (pDesc == nullptr) return 0;
    // The results of the lookups below are not tested: when the variable isn't found,
    // ValueToDisplay gets var as the lookup left it, and its answer is the one returned.
    CGeomVariable var;
    if (CVrexHostObject::IsExtendedRow(pDesc))
        GetExPropValue(pDesc->lpszName, var);
    else
        GetPropValue(pDesc->lpszName, var);
    // Not used by name: it acts through its lifetime, which spans the conversion in the return
    // statement. It must stay a named local declared before that call, since a temporary would end
    // too early.
    CVrexDrawingLength units(this);
    return CVrexVarRecord::ValueToDisplay(var, pDesc, value);
}

int CVrexEntity::GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    return GetDisplayPropValue(pDesc, value);
}

int CVrexEntity::GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    _ELEVATIONTYPE nType;
    // nType has no value until ElevationRow accepts the row, so it is read only after this test.
    // For other rows value is left as it was.
    if (!CVrexHostObject::ElevationRow(pDesc, nType)) return 0;
    elevationToDisplay(GetElevation(nType), value);
    return 1;
}

void CVrexEntity::elevationToDisplay(double fInternal, _variant_t& value) const
{
    // Declared outside the block so that the result outlives units, whose lifetime covers just the
    // conversion and ends before value is assigned.
    double fDisplay = 0.0;
    {
        CVrexDrawingLength units(this);
        fDisplay = CVrexHostObject::ElevationToDisplay(fInternal);
    }
    value = fDisplay;
}
