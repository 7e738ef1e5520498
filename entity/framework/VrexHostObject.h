#pragma once

// CVrexHostObject: the bodies shared by the module's host objects whichever host class they derive
// from: the entity base and its classes, and the classes built on the host's own block reference
// and dimensions, which own their geometry themselves.

#include "GeomElevationType.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class CGeomVariable;
class CGeomVarListScope;
class CGeomVarScope;
struct tagVARDESCRIPTION;

class ZOLTENTITY_API CVrexHostObject
{
public:
    // Appends the new entity to "*Model_Space" of the host's working drawing with the drawing's
    // defaults; the new id, or the null id (the entity unchanged) when there is no working
    // drawing, a table or record does not open, or the append fails. Every record opened here is
    // closed again.
    static AcDbObjectId AppendToModelSpace(AcDbEntity* pEntity);

    // Takes over the variables that older drawings kept in the object's extension dictionary:
    // "VREX_OBJVARKEY" into the size scope, "VREX_OBJEXTKEY" into the identification scope and
    // "VREX_OBJLISTKEY" into the list scope, each where a scope is given and the record is of
    // its class. Nothing is written back.
    static void ReadOldVariables(const AcDbObject& object, CGeomVarScope* pSizeVars,
                                 CGeomVarScope* pIdentVars, CGeomVarListScope* pList);

    // A variable of a scope by name, for the objects' Prop and ExProp families; each answers 0 (or
    // read-only, or absent) without a scope. Get copies the variable into var; Set changes only a
    // variable the scope holds, Add also creates one; ReadOnly is 1 unless the variable is there
    // and unlocked.
    static int GetScopeValue(const CGeomVarScope* pScope, const wchar_t* szName, CGeomVariable& var);
    static int SetScopeValue(CGeomVarScope* pScope, const CGeomVariable& var);
    static int AddScopeValue(CGeomVarScope* pScope, const CGeomVariable& var);
    static int DelScopeValue(CGeomVarScope* pScope, const wchar_t* szName);
    static int IsScopeValueReadOnly(const CGeomVarScope* pScope, const wchar_t* szName);
    static int HasScopeValue(const CGeomVarScope* pScope, const wchar_t* szName);

    // Whether the palette row is one of the identification (extended) variables: the low byte of
    // its flag word.
    static bool IsExtendedRow(const tagVARDESCRIPTION* pDesc);
    // The elevation a palette row names: "TopAbs", "CenterAbs" or "BottomAbs", ignoring case;
    // false for any other row.
    static bool ElevationRow(const tagVARDESCRIPTION* pDesc, _ELEVATIONTYPE& nType);
    // An elevation in the internal unit as the palette shows it, in the current length unit.
    static double ElevationToDisplay(double fInternal);
};
