#pragma once

// One page of a report table: its cells, the height of each row in units of the head and the
// place of the page relative to the frame of its report.

#include "GeomAccReportHead.h"
#include "GeomArray.h"
#include "GeomDouble2.h"
#include "GeomSketchFieldRep.h"
#include "GeomVector3d.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomAccReportPage
{
public:
    CGeomAccReportPage();
    CGeomAccReportPage(const CGeomAccReportPage& other) = default;
    CGeomAccReportPage& operator=(const CGeomAccReportPage& other) = default;
    CGeomAccReportPage(CGeomAccReportPage&&) = default;
    CGeomAccReportPage& operator=(CGeomAccReportPage&&) = default;
    virtual ~CGeomAccReportPage();

    // The outer size of the page: the head's columns across, this page's rows down, in the
    // head's unit.
    tagDOUBLE2 GetPageDimension(const CGeomAccReportHead* pHead) const;

    // Version 0 only.
    int Open(IGeomFiler* pFiler);
    // 0, with nothing written, for more cells or rows than a short can count.
    int Save(IGeomFiler* pFiler) const;

    AcObjArray<CGeomSketchFieldRep> m_aCell;
    AcMemArray<short> m_aRowHeight;  // in units of the head
    CGeomVector3d m_vOffset;
};
