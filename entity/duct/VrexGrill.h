#pragma once

// CVrexGrill: the host object of a grille or diffuser, an air terminal with one neck, a plenum
// and a face whose pattern is kept as outline polylines (CGeomEntGrill). It draws the entity
// base's drawing and, for the default draw type, the outlines over it; it snaps at its neck and its
// points as the air device does, and makes its stored view of the body and the outlines.
//
// Record, after the entity base record: the class marker, version 3, the grille's internal block.
// Versions 0 to 2 are read too; they take the sizes, and before version 2 the neck, from the size
// variables as the air device's old records do.

#include "GeomConnNeck.h"
#include "GeomEntGrill.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;

class ZOLTENTITY_API CVrexGrill : public CVrexEntityOf<CGeomEntGrill, kObjectGrill>
{
    VREX_DECLARE_ENTITY(CVrexGrill)
public:
    CVrexGrill();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexGrill(const CVrexGrill& other);
    ~CVrexGrill() override;

    // The entity base's drawing, then for draw type 0 the outlines as open polylines; false, as
    // the base answers, in the host's 2D display.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // The stored view when it was made for this direction; else as the world drawing.
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // As the air device: the neck's origin (1), the points (4), both also to the preview snap cache.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    // A Tap row shows for a grille without geometry or with an owner; other rows as the base.
    int IsDisplayPropExist(tagVARDESCRIPTION* pDesc) override;
    // The hidden-line view of the body and of the outlines for a viewing direction, under the
    // entity's own look; stored only when something was found hidden. 0 without geometry.
    int CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                           const AcMemArray<CGeomViewShell*>& aHiders) override;

    // A copy of the neck; a default neck without geometry.
    CGeomConnNeck GetNeck() const;

private:
    CVrexGrill& operator=(const CVrexGrill& other);
    // The fields of the versions before 3 and their conversion.
    int openOld(CVrexFiler* pFiler, CGeomEntGrill& grill, int nVersion);
    // The outlines of the default draw type, in the pass of the drawing context.
    void drawOutlines(AcGiCommonDraw* pDraw);
};
