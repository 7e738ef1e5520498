#pragma once

// A duct hanger: the duct connector it carries, the object it hangs from, eight sizes in drawing
// units measured in its insertion axis (origin, X across, Z up), and the hanger style in its kind
// word: the low bits 0x1, 0x2 and 0x4 pick one of three families, the bits under 0xFF00 the rod
// arrangement (0x100 one offset rod, 0x200, 0x300 and 0x500 a pair, 0x800 a slanted pair; any
// other value one rod at the centre).
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomConnId.h"
#include "GeomEntityOf.h"
#include "GeomObjId.h"

class ZOLTGEOM_API CGeomEntHang : public CGeomEntityOf<CGeomEntHang, kObjectHanger>
{
public:
    CGeomEntHang();

    // The entity part, the connector reference, the hung-from id's value and every size; the
    // id's flag stays.
    void clear() override;
    // Top and centre from the sizes only while the hanger stands upright; else the insertion z.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 to 4 (sizes an old version lacks keep their values); writes version 4.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    // The rod top centre and the two rod points of the hanger style; a single rod gives the
    // centre three times.
    void GetHangerPoints(CGeomPoint3d& ptCentre, CGeomPoint3d& ptRod1, CGeomPoint3d& ptRod2) const;

    CGeomConnId m_connId;
    CGeomObjId m_idHungFrom;
    double m_fTop;
    double m_fHeight;
    double m_fWidth;
    double m_fRodGap1;
    double m_fRodGap2;
    double m_fSizeA;
    double m_fSizeB;
    double m_fAngle;  // radians, slanted pair only

private:
    bool isUpright() const;
};
