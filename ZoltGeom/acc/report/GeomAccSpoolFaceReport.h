#pragma once

// A spool-sheet face showing a one-page report table.
//
// The virtual operations are those of CGeomAccSpoolFace.

#include "GeomAccReportHead.h"
#include "GeomAccReportPage.h"
#include "GeomAccSpoolFace.h"

class ZOLTGEOM_API CGeomAccSpoolFaceReport : public CGeomAccSpoolFace
{
public:
    CGeomAccSpoolFaceReport();
    CGeomAccSpoolFaceReport(const CGeomAccSpoolFaceReport& other);
    CGeomAccSpoolFaceReport& operator=(const CGeomAccSpoolFaceReport& other);

    ~CGeomAccSpoolFaceReport() override;
    _SKETCHFACETYPE getType() const override;
    // Version 0 only: the face, the head, the page.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomAccReportHead m_head;
    CGeomAccReportPage m_page;
};
