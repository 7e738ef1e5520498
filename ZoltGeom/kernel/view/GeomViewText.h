#pragma once

// The texts of one object in a viewport, with the object type they belong to and the colour they
// are drawn with.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomText.h"

class IGeomFiler;
class CGeomMatrix3d;

class ZOLTGEOM_API CGeomViewText
{
public:
    CGeomViewText();
    CGeomViewText(const CGeomViewText& other);
    CGeomViewText& operator=(const CGeomViewText& other);

    virtual ~CGeomViewText();
    virtual int Open(IGeomFiler* pFiler);
    // 0 for more texts than a short can count.
    virtual int Save(IGeomFiler* pFiler) const;

    // Each text moved by the matrix. Always 1.
    int CreateViewportTexts(const CGeomMatrix3d& m);
    // The texts become a copy of the given ones first.
    int CreateViewportTexts(const CGeomMatrix3d& m, const AcObjArray<CGeomText>& aTexts);
    void transformBy(const CGeomMatrix3d& m);

    int m_nKind;   // _OBJECTTYPE of the object whose texts these are; filed as one byte
    int m_nColor;  // colour index; 256 = by layer
    AcObjArray<CGeomText> m_aTexts;
};
