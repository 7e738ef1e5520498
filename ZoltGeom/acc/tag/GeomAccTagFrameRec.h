#pragma once

// One named frame record of a tag frame: the shape it draws while it is the current record, an
// optional fixed tag size, a selection record kept for the product's application, and the display
// of the two passes (the outline itself and the outline grown by a tenth).
//
// The fields are public: the readers of old tag records in ZoltEntity fill them directly. The three
// owned objects are never null.

#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomLayerInfo;
class CGeomVarSelect;
class IGeomFiler;

class ZOLTGEOM_API CGeomAccTagFrameRec
{
public:
    CGeomAccTagFrameRec();
    CGeomAccTagFrameRec(const CGeomAccTagFrameRec& other);
    // Copies into the objects this record already owns.
    CGeomAccTagFrameRec& operator=(const CGeomAccTagFrameRec& other);

    virtual ~CGeomAccTagFrameRec();
    // Reads versions 0 and 1 (version 0 has no fixed size: the sizes keep their values); writes 1.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    CString m_strName;
    CString m_strShape;  // replaces the tag's shape name while the record is current
    double m_fWidth;     // 0: the frame's fixed width applies
    double m_fHeight;    // 0: the frame's fixed height applies
    CGeomVarSelect* m_pSelect;
    CGeomLayerInfo* m_pLayerOuter;  // pass 1, the enlarged outline; hidden by default
    CGeomLayerInfo* m_pLayerInner;  // pass 0, the outline itself; shown by default
};
