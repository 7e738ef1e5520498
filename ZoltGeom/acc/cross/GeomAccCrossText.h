#pragma once

// One cut label of a cross-section object: a damper label with the kind and colour index it is
// drawn with. A label whose insertion point the section box does not hold keeps its place in the
// list with an empty string (makeCrossSection of CGeomText).

#include "GeomObjectType.h"
#include "GeomText.h"
#include "ZoltGeomExport.h"

class ZOLTGEOM_API CGeomAccCrossText : public CGeomText
{
public:
    CGeomAccCrossText();
    // Kind 0 and colour 256 (by layer), then the text.
    explicit CGeomAccCrossText(const CGeomText& text);
    // The text only; kind and colour stay.
    CGeomAccCrossText& operator=(const CGeomText& text);

    // Version 0 only.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    _OBJECTTYPE m_nType;  // filed as a short
    int m_nColor;
};
