#pragma once

// An internal stiffener set: tie rods with the parameters of the set. The set owns its elements and copies
// them deeply; every parameter takes part in the comparison.

#include "GeomAccRod.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccStifInt : public CGeomTypeOf<CGeomAccFitBase, kObjectInternalStiffener>
{
public:
    CGeomAccStifInt();

    // Each element, then the set's own mesh and frame.
    void transformBy(const CGeomMatrix3d& m) override;
    // Reads versions 0 to 2; writes version 2.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;
    // Appends the set's own mesh, then each element's, to what out holds.
    int CreateFullShell(CGeomShell& out) const override;

    AcObjArray<CGeomAccRod> m_aRod;
    double m_fValue1;
    double m_fValue2;
    double m_fValue3;
    double m_fValue4;
    char m_bOption1;
    double m_fValue5;
    double m_fValue6;
    char m_bOption2;
    char m_bOption3;
    double m_fValue7;
    double m_fValue8;
    double m_fValue9;
    char m_bOption4;
    char m_bOption5;
    double m_fValue10;
    double m_fValue11;
    double m_fValue12;
    double m_fValue13;
    char m_bOption6;
    char m_bOption7;
    double m_fValue14;
    char m_bOption8;
    char m_bOption9;
    double m_fValue15;

private:
    // Calls v on each parameter in declaration order, which is also the filed order.
    template <class Set, class Visitor>
    static void visitParams(Set& set, Visitor& v);
};
