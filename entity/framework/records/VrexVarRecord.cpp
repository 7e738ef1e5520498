/*
 * Files one variable scope and converts single variables into palette values. Open clears the
 * scope, then either lets it read itself (version 3) or rebuilds it variable by variable (versions
 * 0 to 2). Save writes version 3 only, so an older record changes its form when saved.
 * ValueToDisplay is static and touches no record: the description row's kind picks the conversion,
 * and the variable's own type is checked only for the integer and text kinds.
 */
#include "VrexVarRecord.h"

#include "GeomMeasure.h"
#include "GeomVarDesc.h"
#include "GeomVarEnumList.h"
#include "GeomVariable.h"
#include "ZoltEntityArx.h"
#include "ZoltgeomArx.h"
#include "host/services.h"
#include "windows.h"

VREX_DEFINE_MEMBERS(CVrexVarRecord, AcDbObject, L"VREX_VARIABLE", CVrexRxClass::kProxyObject)

namespace {

const wchar_t kMarker[] = L"CVrexVarRecord";
const char kVersion = 3;

// ZoltGeom's "Undefined", in the language of the thread.
const UINT kUndefinedId = 101;

// The misspelt name that the first records gave the "Specification" variable of a piece.
const wchar_t kMisspeltSpec[] = L"Specificaton";
const wchar_t kSpec[] = L"Specification";

const double kDegreesToRadians = 0.017453292519943295;

CString UndefinedText()
{
    // Zeroed first, so the result is empty text if nothing is loaded.
    wchar_t szText[256] = {0};
    LoadStringW(CZoltgeomArx::GetArx()->m_hInstance, kUndefinedId, szText, 256);
    return CString(szText);
}

double LengthToScreen(double fInternal)
{
    const tagMEASUREDESCRIPTION length = {1, 0, 0, 0, 0, 0};
    return CGeomMeasure::InternalToScreen(fInternal, &length);
}

// One variable of the versions 0 and 1: the value type, then the value (1 int, 2 double, 3 text).
int OpenOldValue(CVrexFiler* pFiler, CGeomVariable& var)
{
    char cType = 0;
    if (!pFiler->get(&cType)) return 0;
    switch (cType) {
        case 1: {
            int nValue = 0;
            if (!pFiler->get(&nValue)) return 0;
            var.setInteger(nValue);
            return 1;
        }
        case 2: {
            double fValue = 0.0;
            if (!pFiler->get(&fValue)) return 0;
            var.setDouble(fValue);
            return 1;
        }
        case 3: {
            CString text;
            if (!pFiler->get(&text)) return 0;
            var.setString(text);
            return 1;
        }
        default:
            // An unknown type ends the read: the length of its value is not known, so the next
            // variable could not be found.
            return 0;
    }
}

}  // namespace

CVrexVarRecord::CVrexVarRecord() {}

CVrexVarRecord::CVrexVarRecord(const CVrexVarRecord& other) : CVrexFiled(other), m_Scope(other.m_Scope) {}

CVrexVarRecord& CVrexVarRecord::operator=(const CVrexVarRecord& other)
{
    if (this != &other) {
        CVrexFiled::operator=(other);
        m_Scope = other.m_Scope;
    }
    return *this;
}

CVrexVarRecord::~CVrexVarRecord() {}

int CVrexVarRecord::Open(CVrexFiler* pFiler)
{
    m_Scope.clear();
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion)) return 0;
    // The scope reads its own layout here, with no count in front; the short count below belongs
    // to versions 0 to 2.
    if (cVersion == 3) return m_Scope.Open(pFiler);
    if (cVersion < 0 || cVersion > 2) return 0;

    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // A negative count reads as no variables.
    for (int i = 0; i < nCount; ++i) {
        // A new variable on each pass, so no value, name or lock carries over from the one before.
        CGeomVariable var;
        if (cVersion == 2) {
            if (!var.Open(pFiler)) return 0;
        } else {
            CString name;
            char cLock = 0;
            if (!pFiler->get(&name)) return 0;
            // Only version 1 has a lock byte between name and value. For version 0 nothing is read
            // and cLock stays 0.
            if (cVersion == 1 && !pFiler->get(&cLock)) return 0;
            if (!OpenOldValue(pFiler, var)) return 0;
            // Runs after the value is read because the type decides: a version 0 text named
            // "Specificaton" is renamed, an integer of that name is not.
            if (cVersion == 0 && var.getType() == kMathString && name == kMisspeltSpec) name = kSpec;
            var.setName(name);
            var.setLock(cLock);
        }
        m_Scope.AddVariable(var);
    }
    return 1;
}

int CVrexVarRecord::Save(CVrexFiler* pFiler) const
{
    return pFiler != nullptr && pFiler->setHead(kMarker, kVersion) && m_Scope.Save(pFiler);
}

void CVrexVarRecord::GetVariable(CGeomVarScope& scope) const
{
    assertReadEnabled();
    scope = m_Scope;
}

int CVrexVarRecord::ValueToDisplay(const CGeomVariable& var, tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    if (pDesc == nullptr) return 0;
    switch (pDesc->nKind) {
        case kVarKindInteger:
            // Both branches end as text: the integer 12 becomes "12", and a variable of another
            // type gives the "Undefined" text.
            if (var.getType() == kMathInteger)
                value = var.getInteger();
            else
                value = UndefinedText().GetString();
            value.ChangeType(VT_BSTR);
            return 1;
        case kVarKindText:
        case kVarKindDateTime:
        case kVarKindFileName:
            // An integer is accepted here only under the name "PieceNumber" and only when not 0:
            // piece 7 is shown as its text, piece 0 as "Undefined".
            if (var.getType() == kMathString)
                value = var.getString().GetString();
            else if (var.getType() == kMathInteger && CString(var.getName()) == L"PieceNumber" &&
                     var.getInteger() != 0)
                value = var.getString().GetString();
            else
                value = UndefinedText().GetString();
            return 1;
        case kVarKindEnum: {
            // What pData points to depends on nKind: an enum list here, a measure description for
            // kVarKindMeasure. A row whose kind and data disagree would be read as the wrong type.
            const CGeomVarEnumList* pList = static_cast<const CGeomVarEnumList*>(pDesc->pData);
            if (CZoltEntityArx::g_bArx && pList != nullptr) {
                const int nIndex = pList->FindName(var.getString());
                // The palette gets an index, and a negative search result becomes 0, the same as a
                // match at index 0. Without the flag or a list it gets the text itself.
                value = long(nIndex < 0 ? 0 : nIndex);
            } else {
                value = var.getString().GetString();
            }
            return 1;
        }
        case kVarKindMeasure:
            value = CGeomMeasure::InternalToScreen(var.getDouble(),
                                                   static_cast<const tagMEASUREDESCRIPTION*>(pDesc->pData));
            return 1;
        case kVarKindLength:
        case kVarKindLengthList:
            value = LengthToScreen(var.getDouble());
            return 1;
        case kVarKindAngle:
        case kVarKindAngleList:
            // Stored in degrees, shown in radians: 90 becomes about 1.5708.
            value = var.getDouble() * kDegreesToRadians;
            return 1;
        case kVarKindSize: {
            const tagSIZEVAR size = var.getSize();
            ACHAR szNumber[128] = {0};
            acutSPrintf(szNumber, L"%.20q*", 0, LengthToScreen(size.fSize));
            CString text(szNumber);
            // The unit is a single character after the number; 0 means none, and the text then
            // ends with the number.
            if (size.cUnit != 0) text += size.cUnit;
            value = text.GetString();
            return 1;
        }
        case kVarKindLineWeight:
            value = var.getInteger();
            return 1;
        case kVarKindEnumFree:
        case kVarKindEnumProject:
        case kVarKindObjectList:
        case kVarKindDialog:
            value = var.getString().GetString();
            return 1;
        default:
            return 0;
    }
}
