#pragma once

// An external stiffener set: stiffeners with the parameters of the set. The set owns its elements and copies
// them deeply; every parameter takes part in the comparison.

#include "GeomAccStif.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccStifExt : public CGeomTypeOf<CGeomAccFitBase, kObjectExternalStiffener>
{
public:
    CGeomAccStifExt();

    // Each element, then the set's own mesh and frame.
    void transformBy(const CGeomMatrix3d& m) override;
    // Reads versions 0 to 2; writes version 2.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;
    // Appends the set's own mesh, then each element's, to what out holds.
    int CreateFullShell(CGeomShell& out) const override;

    AcObjArray<CGeomAccStif> m_aStif;
    char m_bOption1;
    double m_fValue1;
    double m_fValue2;
    double m_fValue3;
    double m_fValue4;
    double m_fValue5;
    char m_bOption2;
    double m_fValue6;
    char m_bOption3;
    double m_fValue7;
    double m_fValue8;
    char m_bOption4;
    char m_bOption5;
    double m_fValue9;

private:
    // Calls v on each parameter in declaration order, which is also the filed order.
    template <class Set, class Visitor>
    static void visitParams(Set& set, Visitor& v);
};
