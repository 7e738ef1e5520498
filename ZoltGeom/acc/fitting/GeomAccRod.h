#pragma once

// One tie rod of a duct fitting, alone or as an element of an internal stiffener set. The
// parameters are set and interpreted by the product's application; m_fValue5 to m_fValue7 take
// no part in the comparison.

#include "GeomAccFitBase.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccRod : public CGeomTypeOf<CGeomAccFitBase, kObjectRod>
{
public:
    CGeomAccRod();

    // Reads versions 0 to 5; writes version 4.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;

    double m_fValue1;
    double m_fValue2;
    char m_bOption;
    double m_fValue3;
    double m_fValue4;
    double m_fValue5;
    double m_fValue6;
    double m_fValue7;
    double m_fValue8;

private:
    int OpenOld(IGeomFiler* pFiler, char cVersion);
    int OpenFields(IGeomFiler* pFiler);
};
