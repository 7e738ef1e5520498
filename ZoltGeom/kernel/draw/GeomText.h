#pragma once

// One line of text on a frame: the origin is the insertion point, X the reading
// direction, Z the normal.

#include "ZoltGeomExport.h"
#include "GeomAxis.h"
#include "GeomFont.h"
#include "afx.h"

class CGeomWorld;

class ZOLTGEOM_API CGeomText : public CGeomAxis
{
public:
    CGeomText() {}
    // The frame of the given axis; empty text, default font.
    explicit CGeomText(const CGeomAxis& axis) : CGeomAxis(axis) {}
    CGeomText(const CGeomText&) = default;
    CGeomText& operator=(const CGeomText&) = default;
    CGeomText(CGeomText&&) = default;
    CGeomText& operator=(CGeomText&&) = default;
    // Only the frame; text and font stay.
    CGeomText& operator=(const CGeomAxis& axis);
    ~CGeomText() override;

    void reset() override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    bool isEmpty() const { return m_strText.IsEmpty() != 0; }
    // One text primitive at the frame; false only for a null world.
    bool worldDraw(CGeomWorld* pWorld) const;
    // Keeps the text only when its origin lies strictly inside the section volume
    // of the box frame: in front of its XY plane, within a/2 either side along X and
    // b/2 along Y, and below c along Z (sizes below 1e-6 leave a direction open).
    // Always 1.
    int makeCrossSection(const CGeomAxis& box, double a, double b, double c);

    CString m_strText;
    CGeomFont m_font;
};
