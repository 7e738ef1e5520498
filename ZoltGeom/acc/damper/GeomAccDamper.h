#pragma once

// A damper mounted in a duct fitting: the accessory's own mesh (supplied from outside) and five
// parts on the damper frame: handle i and shaft extension i on side i (side 0 towards -X, side 1
// towards +X), the frame (its mesh supplied from outside) and the shaft. The shaft diameter and
// extension length are build parameters of the part builders: copied, not filed.

#include "GeomAccDamperFrame.h"
#include "GeomAccDamperHandle.h"
#include "GeomAccDamperRod.h"
#include "GeomAccDamperRodAdd.h"
#include "GeomAccFitBase.h"
#include "GeomArray.h"
#include "GeomTypeOf.h"

class CGeomEntDuct;
class CGeomText;

class ZOLTGEOM_API CGeomAccDamper : public CGeomTypeOf<CGeomAccFitBase, kObjectDamper>
{
public:
    CGeomAccDamper();
    CGeomAccDamper(const CGeomAccDamper& other);
    CGeomAccDamper& operator=(const CGeomAccDamper& other);
    // Meshes taken without copying, the parts exchanged with the other's (so neither ever holds
    // none); a new damper first makes its own parts to leave the other.
    CGeomAccDamper(CGeomAccDamper&& other) noexcept;
    CGeomAccDamper& operator=(CGeomAccDamper&& other) noexcept;

    ~CGeomAccDamper() override;
    // The parts (handles, frame, shaft, extensions), then the damper's own mesh and frame. Handle
    // offsets and placement rules stay as they are.
    void transformBy(const CGeomMatrix3d& m) override;
    // Reads versions 8 and 9; writes version 9. Only the low byte of the flags is filed.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    // Flags and the four sizes; the parts, the fifth and sixth values and the text never count.
    int IsIdentical(const CGeomAccFitBase* pOther) const override;
    // Appends the own mesh, the handles, the shaft and the extensions; never the frame.
    int CreateFullShell(CGeomShell& out) const override;

    // Appends the labels of the type-5 handles, placed by the fitting; 1 when any was added. Defined
    // with the fittings it asks (ent/duct/GeomAccDamperText.cpp).
    int CreateFullText(AcObjArray<CGeomText>& aTexts, const CGeomEntDuct* pDuct) const;

    // Where the handle and extension of a side start, in drawing units.
    struct SideGeometry
    {
        CGeomPoint3d ptSide;  // on the damper's side: O + vSide * width / 2
        CGeomVector3d vSide;  // -X for side 0, +X for side 1
        double fLength;       // the extension length
        double fRadius;       // half the shaft diameter
    };
    SideGeometry sideGeometry(int nSide) const;

    int m_nFlags;
    double m_dWidth;
    double m_dHeight;
    double m_dSize3;
    double m_dSize4;
    double m_dValue5;
    double m_dValue6;
    CString m_strText;
    CGeomAccDamperHandle* m_pHandles;  // two, one array
    CGeomAccDamperFrame* m_pFrame;
    CGeomAccDamperRod* m_pRod;
    CGeomAccDamperRodAdd* m_pRodAdds;  // two, one array
    int m_nValue7;
    double m_dRodDiameter;
    double m_dRodAddLength;

private:
    void copyValues(const CGeomAccDamper& other);
};
