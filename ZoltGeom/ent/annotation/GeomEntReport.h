#pragma once

// The geometry of a report placed in the drawing: a table of text cells split into pages, in one
// format shared by every page, and the host ids of the objects the table reports on. The product's
// application fills it; the host-side report entity draws the pages at the insertion frame.
//
// The virtual operations are those of CGeomEntity.

#include "GeomAccReportHead.h"
#include "GeomAccReportPage.h"
#include "GeomArray.h"
#include "GeomEntityOf.h"
#include "GeomObjId.h"

class ZOLTGEOM_API CGeomEntReport : public CGeomEntityOf<CGeomEntReport, kObjectReport>
{
public:
    CGeomEntReport();

    // The entity part, then the head's grid (its font stays), no pages, no ids.
    void clear() override;
    // Versions 0 to 6. Versions 0 to 3 carry the head's fields inline, versions 0 to 4 no ids,
    // version 5 the ids in the host's old form.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0, with nothing written, for more pages or ids than a short can count.
    int SaveInternal(IGeomFiler* pFiler) const override;

    AcMemArray<CGeomObjId> m_aObjId;
    CGeomAccReportHead m_head;
    AcObjArray<CGeomAccReportPage> m_aPage;

private:
    // Versions 0 to 3: pages, then the head's widths, unit and font inline.
    int openOld(IGeomFiler* pFiler, char cVersion);
};
