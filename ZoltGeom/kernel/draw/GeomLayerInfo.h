#pragma once

// How one kind of part is drawn: shown or not, colour, lineweight, linetype
// and linetype scale.

#include "ZoltGeomExport.h"
#include "afx.h"
#include "VrexDbLineWeight.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomLayerInfo
{
public:
    CGeomLayerInfo();
    CGeomLayerInfo(const CGeomLayerInfo&) = default;
    CGeomLayerInfo(int bVisible, int nColor, VrexDb::LineWeight nLineWeight, const wchar_t* pszLineType,
                   double fLineTypeScale);
    virtual ~CGeomLayerInfo();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    CGeomLayerInfo& operator=(const CGeomLayerInfo&) = default;
    CGeomLayerInfo(CGeomLayerInfo&&) = default;
    CGeomLayerInfo& operator=(CGeomLayerInfo&&) = default;

    // The linetype comes as a narrow string and is widened.
    void set(int bVisible, int nColor, VrexDb::LineWeight nLineWeight, const char* pszLineType,
             double fLineTypeScale);

    // Reads one of the old display-record bodies (formats 0 to 5) over this
    // record; fields a body lacks keep their values. The kind the body carries
    // is stored in *pKind. Answers 0 on a failed read or an unknown format.
    int OpenOldBody(IGeomFiler* pFiler, int nFormat, char* pKind);

    int m_bVisible;                    // filed as one byte
    int m_nColor;                      // host colour index; 256 = by layer
    VrexDb::LineWeight m_nLineWeight;  // -1 by layer, -2 by block, -3 default
    CString m_strLineType;             // empty when unset
    double m_fLineTypeScale;
};
