#pragma once

// CVrexStub: an empty placeholder record of older drawings (marker and version 0).

#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexStub : public AcDbObject
{
    VREX_DECLARE_MEMBERS(CVrexStub)
    VREX_DECLARE_FILING_SHELL
public:
    CVrexStub();
    ~CVrexStub() override;

    virtual int Open(CVrexFiler* pFiler);
    virtual int Save(CVrexFiler* pFiler) const;
};
