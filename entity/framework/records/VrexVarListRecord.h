#pragma once

// CVrexVarListRecord: named value lists that older drawings kept in an entity's extension
// dictionary (under "VREX_OBJLISTKEY"). The host reads and writes it with the drawing.

#include "GeomArray.h"
#include "GeomVarListItem.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class CGeomVarListScope;

class ZOLTENTITY_API CVrexVarListRecord : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexVarListRecord)
public:
    CVrexVarListRecord();
    CVrexVarListRecord(const CVrexVarListRecord& other);
    CVrexVarListRecord& operator=(const CVrexVarListRecord& other);
    ~CVrexVarListRecord() override;

    // Marker, version 0, short list count, per list its name, short value count and values. A
    // list or value count beyond what a short holds cannot be written: 0.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // Empties the scope and adds each stored list in order.
    void GetVariable(CGeomVarListScope& scope) const;

    AcObjArray<CGeomVarListItem> m_aLists;
};
