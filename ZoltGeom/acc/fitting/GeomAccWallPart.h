#pragma once

// What an access door and a duct grille share word for word: a part set into a duct wall with
// a fixed set of parameters that the product's application sets and interprets. The two
// classes differ only in their type code and the fitting list that holds them.
//
// Unlike the other accessories, these compare their doubles exactly. m_fValue3 to m_fValue5
// take no part in the comparison.

#include "GeomAccFitBase.h"

class ZOLTGEOM_API CGeomAccWallPart : public CGeomAccFitBase
{
public:
    // Moving takes the base's: the mesh and its frame move, the parameters stay.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;

    int m_nOption;  // filed as one byte, read back as 0 .. 255
    CString m_strText1;
    CString m_strText2;
    double m_fValue1;
    double m_fValue2;
    CString m_strMount;  // "Shop" or "Field", as the connectors' "Mount" variable
    double m_fValue3;
    double m_fValue4;
    double m_fValue5;
    double m_fValue6;
    double m_fValue7;

protected:
    CGeomAccWallPart();
};
