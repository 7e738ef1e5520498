#pragma once

// A spool-sheet face showing a one-page report table.
//
// The virtual operations are those of CGeomAccSpoolFace.

#include "GeomAccReportHead.h"
#include "GeomAccReportPage.h"
#include "GeomAccSpoolFace.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccSpoolFaceReport : public CGeomTypeOf<CGeomAccSpoolFace, kSketchFaceReport>
{
public:
    CGeomAccSpoolFaceReport();

    // Version 0 only: the face, the head, the page.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomAccReportHead m_head;
    CGeomAccReportPage m_page;
};
