#pragma once

// Radius vanes inside a duct fitting: a base accessory with a list of numbers and an option
// that the product's application sets and interprets.

#include "GeomAccFitBase.h"
#include "GeomArray.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccVaneRad : public CGeomTypeOf<CGeomAccFitBase, kObjectRadiusVane>
{
public:
    CGeomAccVaneRad();

    // Reads versions 0 to 2; writes version 2. The count of numbers is filed as a short and
    // read as an unsigned 16-bit number, so Save refuses more than 65,535 numbers.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;

    AcMemArray<double> m_aValue;
    int m_nOption;  // filed as a short; records older than version 2 read as 1
};
