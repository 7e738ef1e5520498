#pragma once

// CVrexVarRecord: one variable scope that older drawings kept in an entity's extension dictionary
// (under "VREX_OBJVARKEY" and "VREX_OBJEXTKEY"). The host reads and writes it with the drawing;
// nothing creates new ones. Also home of ValueToDisplay, the conversion of one variable into a
// property-palette value by the value kind of its description row.

#include "GeomVarScope.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "com/comutil.h"
#include "host/db.h"

class CGeomVariable;
struct tagVARDESCRIPTION;

class ZOLTENTITY_API CVrexVarRecord : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexVarRecord)
public:
    CVrexVarRecord();
    CVrexVarRecord(const CVrexVarRecord& other);
    CVrexVarRecord& operator=(const CVrexVarRecord& other);
    ~CVrexVarRecord() override;

    // Marker, version 3 written (0 to 3 read), the scope.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // The scope becomes a copy of the stored variables.
    void GetVariable(CGeomVarScope& scope) const;

    // The palette value of a variable by the row's value kind, converted in the current length
    // unit; 1, or 0 with the value untouched for a kind outside 1 to 16. Failures of the variant
    // operations are raised as _com_error.
    static int ValueToDisplay(const CGeomVariable& var, tagVARDESCRIPTION* pDesc, _variant_t& value);

    CGeomVarScope m_Scope;
};
