#pragma once

// A collar with a round exit neck, carrying one damper. The collar's own mesh comes from outside;
// its damper is complete and drawn by the fitting on its own. Identity compares the flags, the
// kind and installation texts (case-sensitive) and the exit sizes, never the damper.

#include "GeomAccDamper.h"
#include "GeomConnNeck.h"
#include "GeomObjId.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccCollar : public CGeomTypeOf<CGeomAccFitBase, kObjectCollar>
{
public:
    CGeomAccCollar();
    CGeomAccCollar(const CGeomAccCollar& other);
    CGeomAccCollar& operator=(const CGeomAccCollar& other);
    // Meshes taken without copying, the damper exchanged with the other's (never none).
    CGeomAccCollar(CGeomAccCollar&& other) noexcept;
    CGeomAccCollar& operator=(CGeomAccCollar&& other) noexcept;

    ~CGeomAccCollar() override;
    // The damper, then the collar's own mesh and frame.
    void transformBy(const CGeomMatrix3d& m) override;
    // Reads versions 12 and 13; writes version 13.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    int IsIdentical(const CGeomAccFitBase* pOther) const override;

    // The round end the collar leaves by: the collar's shell moved out along its Z by the exit
    // length, as wide and high as the exit diameter (inches).
    CGeomConnNeck GetExitNeck() const;
    // The centre of the exit end.
    CGeomPoint3d getSnapPoint() const;

    int m_nFlags;
    double m_dSize1;
    double m_dSize2;
    double m_dExitDiameter;
    double m_dExitLength;
    CString m_strInstall;  // "Shop" or "Field"
    CString m_strKind;
    CGeomAccDamper* m_pDamper;  // never null
    double m_dSize3;
    double m_dSize4;
    double m_dSize5;
    CGeomObjId m_idLink;
};
