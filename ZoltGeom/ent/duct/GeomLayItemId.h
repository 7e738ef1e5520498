#pragma once

// One straight item of a duct route that the outside application lays out: the segment from the
// first to the second point, the objects each end touches and the connectors along it. Not
// filed; exported for the outside application.

#include "GeomArray.h"
#include "GeomConnId.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"
#include "ZoltGeomExport.h"

class ZOLTGEOM_API CGeomLayItemId : public CGeomObjId
{
public:
    CGeomLayItemId();
    // That reference; the rest at the defaults.
    CGeomLayItemId(const CGeomObjId& id);
    CGeomLayItemId(const CGeomLayItemId&) = default;
    CGeomLayItemId& operator=(const CGeomLayItemId&) = default;
    // The reference only.
    CGeomLayItemId& operator=(const CGeomObjId& id);
    virtual ~CGeomLayItemId();

    // On the segment within the tolerance.
    bool isOnLine(const CGeomPoint3d& pt) const;
    // Orders the connector references by the distance of their cached sections from the first
    // point (bFromFirst nonzero) or from the second; references at equal distance change places.
    void SortConnectors(int bFromFirst);

    CGeomPoint3d m_ptFirst;
    CGeomPoint3d m_ptSecond;
    AcMemArray<CGeomObjId> m_aFirstObj;
    AcMemArray<CGeomObjId> m_aSecondObj;
    AcObjArray<CGeomConnId> m_aConnId;
    int m_nValue;
};
