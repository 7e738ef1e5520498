#pragma once

// A cell of a report page: a grid cell and one byte kept for the report pages.

#include "GeomSketchField.h"

class ZOLTGEOM_API CGeomSketchFieldRep : public CGeomSketchField
{
public:
    CGeomSketchFieldRep();
    CGeomSketchFieldRep(const CGeomSketchFieldRep& other) = default;
    CGeomSketchFieldRep& operator=(const CGeomSketchFieldRep& other) = default;
    CGeomSketchFieldRep(CGeomSketchFieldRep&&) = default;
    CGeomSketchFieldRep& operator=(CGeomSketchFieldRep&&) = default;

    ~CGeomSketchFieldRep() override;
    // Reads versions 0 to 4; writes version 4.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    unsigned char m_cReport;

private:
    // Versions 1 and 2: the mode byte, the grid rectangle and borders, the text, the alignment.
    int OpenOld(IGeomFiler* pFiler);
    // The alignment of versions 0 to 2, filed as an int: its low byte.
    int OpenAlignInt(IGeomFiler* pFiler);
};
