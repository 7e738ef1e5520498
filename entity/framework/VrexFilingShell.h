#pragma once

// The filing shell shared by ZoltEntity's host classes: each of the four host filing overrides
// lets the host file its own part first, then wraps the host filer in a CVrexFiler on the stack
// and calls the class's Open or Save. A record that fails while the host filer reports no error
// of its own is reported as an improperly read object (301) or a failed write (2).
//
//   class CVrexWork : public AcDbObject {
//       VREX_DECLARE_MEMBERS(CVrexWork)
//       VREX_DECLARE_FILING_SHELL
//   public:
//       virtual int Open(CVrexFiler* pFiler);
//       virtual int Save(CVrexFiler* pFiler) const;
//   };
//   VREX_DEFINE_FILING_SHELL(CVrexWork, AcDbObject)   // in its .cpp

#include "VrexFiler.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexFilingShell
{
public:
    // The status of a read: the filer's when the record was read or the filer already reports an
    // error, else 301.
    static Acad::ErrorStatus ReadStatus(int bRead, const CVrexFiler& filer);
    // The same for a write, with 2.
    static Acad::ErrorStatus WriteStatus(int bWritten, const CVrexFiler& filer);
};

#define VREX_DECLARE_FILING_SHELL                                        \
public:                                                                  \
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;        \
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override; \
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;        \
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override; \
                                                                         \
private:

// Nothing escapes into the host: an exception inside a record reads as a failed record.
#define VREX_FILING_SHELL_BODY(BASE, BASECALL, FILER, RECORDCALL, STATUS, ASSERT) \
    {                                                                             \
        try {                                                                     \
            ASSERT;                                                               \
            const Acad::ErrorStatus es = BASE::BASECALL(FILER);                   \
            if (es != Acad::eOk) return es;                                       \
            CVrexFiler filer(FILER);                                              \
            return CVrexFilingShell::STATUS(RECORDCALL(&filer), filer);           \
        } catch (...) {                                                           \
            return CVrexFilingShell::STATUS(0, CVrexFiler(FILER));                \
        }                                                                         \
    }

#define VREX_DEFINE_FILING_SHELL(CLASS, BASE)                                                 \
    Acad::ErrorStatus CLASS::dwgInFields(AcDbDwgFiler* pFiler) VREX_FILING_SHELL_BODY(        \
        BASE, dwgInFields, pFiler, Open, ReadStatus, assertWriteEnabled()) Acad::ErrorStatus  \
    CLASS::dxfInFields(AcDbDxfFiler* pFiler) VREX_FILING_SHELL_BODY(                          \
        BASE, dxfInFields, pFiler, Open, ReadStatus, assertWriteEnabled()) Acad::ErrorStatus  \
    CLASS::dwgOutFields(AcDbDwgFiler* pFiler) const VREX_FILING_SHELL_BODY(                   \
        BASE, dwgOutFields, pFiler, Save, WriteStatus, assertReadEnabled()) Acad::ErrorStatus \
    CLASS::dxfOutFields(AcDbDxfFiler* pFiler)                                                 \
        const VREX_FILING_SHELL_BODY(BASE, dxfOutFields, pFiler, Save, WriteStatus, assertReadEnabled())
