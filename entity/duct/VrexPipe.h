#pragma once

// CVrexPipe: the host object of one pipe piece (a run, a pipe fitting, a valve) whose geometry is a
// CGeomEntPipe: its joints, the branch outlets cut into it, the owner reference of a branch set
// on another pipe's outlet, the mesh, an extra mesh, and optionally a body recipe. In 3D (draw
// type 4) it shows host solids built from the recipe (VrexPipeSolids.cpp) instead of its mesh.
//
// The solids are derived data: rebuilt from the recipe at every drawing and by Scale, never
// filed, copied, transformed or exploded; they are deleted with the pipe.
//
// Record, after the entity base record: the class marker, version 4, the pipe's internal block.
// Versions 0 to 3 are read too:
//
//   0  char n, n joints, the old draw block (draw type, wire and points)
//   1  char n, n joints
//   2  char n, n joints, the extra mesh
//   3  char n, n joints, the owner's id in the old form, char m, m outlets, the extra mesh

#include "GeomArray.h"
#include "GeomConnPipe.h"
#include "GeomEntPipe.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"
#include "host/array.h"

class AcDb3dSolid;
class AcGiCommonDraw;
class CGeomSolid;

class ZOLTENTITY_API CVrexPipe : public CVrexEntityOf<CGeomEntPipe, kObjectPipe>
{
    VREX_DECLARE_ENTITY(CVrexPipe)
public:
    CVrexPipe();
    // Only the entity base part (the saved colour): no geometry and no solids until it is read,
    // written or drawn.
    CVrexPipe(const CVrexPipe& other);
    // The entity base part; the solids are dropped.
    CVrexPipe& operator=(const CVrexPipe& other);
    ~CVrexPipe() override;

    // Draw type 4: the solids (none in the host's 2D display, which then asks for the viewport
    // pass); with no solid built, and for draw type 0, the mesh and the extra mesh under the pipe
    // table's record 11. Other draw types as the entity base.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // The stored view when it fits; else the entity base, and for draw types 0 and 4 the extra
    // mesh under record 11.
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // The geometry moves; the solids follow at the next drawing. Always eOk.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Joint ends (1), the middle of a straight piece (2), joint-face nodes (4) and near points
    // (10); other modes as the entity base.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The hold joint (type 1, or 20 on a branch held at joint 0); with the outside application
    // also the other joints (type 4) of a pipe whose kind word has 0x100, else the centre (17) of
    // a pipe that is no branch and lacks 0x2000.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    // The solids of the body recipe, in the pipe shell's frame; the previous ones are deleted.
    // Runs under read access.
    void RecalcLayout() override;
    Acad::ErrorStatus GetOsnapPointByObject(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                            const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                            const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                            AcDbIntArray& geomIds,
                                            const AcDbObjectId& objectId) const override;
    // Tap rows only on a branch; other rows as the entity base.
    int IsDisplayPropExist(tagVARDESCRIPTION* pDesc) override;
    // The tap value the owner pipe measures for this branch; 0 when the owner is no pipe with
    // geometry, cannot be opened or has no outlet for it.
    int GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;
    // The hidden-line view of the mesh and the extra mesh for a viewing direction. 0 without
    // geometry.
    int CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                           const AcMemArray<CGeomViewShell*>& aHiders) override;

    // Read access to the joints; null (or 0) without geometry or joints. Indices wrap round.
    const CGeomConnPipe* ConnectorHold() const;
    const CGeomConnPipe* Connector(int nIndex) const;
    int ConnectorSize() const;
    // Scales every solid of the recipe by the factor and builds the solids again (the spool
    // sheet's clones of pipes). Nothing without geometry.
    void Scale(double fFactor);

    // The solids built last; not owned by the caller.
    int SolidSize() const;
    const AcDb3dSolid* Solid(int nIndex) const;

    // A branch is set on another pipe's outlet: its owner reference is not null.
    static bool IsBranch(const CGeomEntPipe& pipe) { return !pipe.m_subId.isNull(); }

protected:
    // One host solid of a recipe solid, owned by the caller; null when the solid is of another
    // type, its path lacks what the type needs or the host cannot build it.
    AcDb3dSolid* CreateSolidSweepCircle(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidSweepRect(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidLoftCircleCircle(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidFrustum(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidBox(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidSweepHex(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidSweepOct(CGeomSolid* pSolid);
    AcDb3dSolid* CreateSolidSphere(CGeomSolid* pSolid);

    // The snap points of one mode, appended to the host's list and handed to the preview snap
    // cache under the given id.
    void getOsnapJointPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& aPoints) const;

private:
    // The builder of the solid's type; null for a type without one.
    AcDb3dSolid* CreateSolid(CGeomSolid* pSolid);
    // The extra mesh under the pipe table's record 11, when it has faces and the record shows.
    void drawExtraShell(AcGiCommonDraw* pDraw, bool bViewport);
    void deleteSolids();

    AcArray<AcDb3dSolid*> m_aSolids;  // owned; see RecalcLayout
};
