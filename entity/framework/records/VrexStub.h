#pragma once

// CVrexStub: an empty placeholder record of older drawings (marker and version 0).

#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexStub : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexStub)
public:
    CVrexStub();
    ~CVrexStub() override;

    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;
};
