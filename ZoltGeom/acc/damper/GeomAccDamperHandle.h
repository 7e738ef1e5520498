#pragma once

// One handle of a damper, at the end of its side's shaft extension. Types: 0 none, 1 sphere,
// 2 hemisphere, 3 cylinder, 4 box, 5 text label, 6 cone. A type-5 handle has no mesh but a label
// placed at draw time by the placement rule it owns; the offset moves the finished handle.

#include "GeomAccDamperBase.h"
#include "GeomText.h"

class CGeomPlace;

enum _DAMPERHANDLE : int
{
    kDamperHandleNone = 0,
    kDamperHandleSphere = 1,
    kDamperHandleHemisphere = 2,
    kDamperHandleCylinder = 3,
    kDamperHandleBox = 4,
    kDamperHandleText = 5,
    kDamperHandleCone = 6,
};

class ZOLTGEOM_API CGeomAccDamperHandle : public CGeomAccDamperBase
{
public:
    CGeomAccDamperHandle();
    CGeomAccDamperHandle(const CGeomAccDamperHandle& other);
    CGeomAccDamperHandle& operator=(const CGeomAccDamperHandle& other);
    // Mesh and variables taken without copying, kind and label record exchanged.
    CGeomAccDamperHandle(CGeomAccDamperHandle&& other) noexcept;
    CGeomAccDamperHandle& operator=(CGeomAccDamperHandle&& other) noexcept;

    ~CGeomAccDamperHandle() override;
    // Version 0 only; the placement rule follows only for type 5.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Builds the handle of side 0 or 1 (any nonzero side); always 1.
    int CreateShell(CGeomAccDamper* pDamper, int nSide);

    _DAMPERHANDLE getType() const { return m_nType; }
    // A new type drops the placement rule; type 5 gets a new default one.
    void setType(_DAMPERHANDLE nType);
    // The owned rule, null unless the type is 5.
    CGeomPlace* getTextInfo() const { return m_pTextInfo; }
    // The label of a type-5 handle, on the handle's frame.
    CGeomText getText() const;

    CGeomVector3d m_vecOffset;

private:
    _DAMPERHANDLE m_nType;
    CGeomPlace* m_pTextInfo;
};
