/*
 * Settles the one status a filing call hands the host: an error the filer already holds wins over
 * the record's own answer.
 */
#include "VrexFilingShell.h"

Acad::ErrorStatus CVrexFilingShell::ReadStatus(int bRead, const CVrexFiler& filer)
{
    const Acad::ErrorStatus es = filer.Status();
    if (bRead || es != Acad::eOk) return es;
    return Acad::eDwgObjectImproperlyRead;
}

Acad::ErrorStatus CVrexFilingShell::WriteStatus(int bWritten, const CVrexFiler& filer)
{
    const Acad::ErrorStatus es = filer.Status();
    if (bWritten || es != Acad::eOk) return es;
    return Acad::eNotApplicable;
}
