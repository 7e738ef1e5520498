#pragma once

// One stiffener; it exists only as an element of an external stiffener set.

#include "GeomAccFitBase.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccStif : public CGeomTypeOf<CGeomAccFitBase, kObjectStiffener>
{
public:
    CGeomAccStif();

    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;

    char m_bOption;
    double m_fValue1;
    double m_fValue2;
    double m_fValue3;
};
