#pragma once

// A connector mark: a name with one display record for the "up" variant and
// one for the "down" variant.

#include "GeomLayerParam.h"

class ZOLTGEOM_API CGeomUpDnInfo
{
public:
    CGeomUpDnInfo();
    CGeomUpDnInfo(const CGeomUpDnInfo&) = default;
    virtual ~CGeomUpDnInfo();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    CGeomUpDnInfo& operator=(const CGeomUpDnInfo&) = default;

    CString m_strName;
    CGeomLayerParam m_layerUp;  // object type 3 by default
    CGeomLayerParam m_layerDn;  // object type 0 by default

private:
    static int OpenOldSide(IGeomFiler* pFiler, CGeomLayerParam& record);
};
