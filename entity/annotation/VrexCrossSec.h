#pragma once

// CVrexCrossSec: the host object of a section cut, held by a CGeomEntCross: a section line through
// the model seen along a direction, the objects it cut, and the section view of those objects at
// the entity's insertion frame, with letters and arrows at the ends of the line and a title (the
// letter, a dash and the letter again) near the view. Moving the entity moves the view and its
// title; the section line stays where it was cut.
//
// Objects read from the oldest records (versions 0 and 1) hold only references to what was cut:
// they draw the section view from transformed clones of those objects until they are read again
// from a newer record. Every other object draws the cut pieces it holds.
//
// Record, after the entity base record: the class marker, version 6, the section's internal block.

#include "GeomEntCross.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;

class ZOLTENTITY_API CVrexCrossSec : public CVrexEntityOf<CGeomEntCross, kObjectCrossSection>
{
    VREX_DECLARE_ENTITY(CVrexCrossSec)
public:
    CVrexCrossSec();
    // The entity base part (the saved colour) and the format flag.
    CVrexCrossSec(const CVrexCrossSec& other);
    CVrexCrossSec& operator=(const CVrexCrossSec& other);
    ~CVrexCrossSec() override;

    // Nothing, and false, in the standard display (the viewport pass draws); else the notation,
    // the title and the section view.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // The notation, the title, then the stored view when it fits the viewport, else the pieces.
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // The snap points of every cut piece where the view shows it; also to the preview snap cache
    // while a tag is placed.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // Type 1: the insertion point (0) and the end of the view's width (1); type 15: the title (0),
    // the start letter (1) and the end letter (2).
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // Type 15 moves its title or letter; any other grip moves the whole entity. No request goes
    // to the outside application.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;

    // Versions 0 to 6. Versions 0 to 3 kept the fonts and the letter (0: the letter only) in
    // variables.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // The hidden-line view of every cut piece, each hidden by the others' hiders (entry i of
    // aHiders belongs to cut object i); 0, with no view stored, when the counts differ.
    int CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                           const AcMemArray<CGeomViewShell*>& aHiders) override;

    // A clone of the cut object's source entity placed at the object's frame, in no drawing; the
    // caller deletes it. Null when the source cannot be opened or cloned.
    static AcDbEntity* createClone(const CGeomAccCrossObj& crossObj);

    // 1 when the cut objects hold their own pieces; 0 for objects read from versions 0 and 1.
    // Never filed.
    int m_bNewFormat;

protected:
    // The notation at both line ends, then the title.
    void drawArrowText(AcGiCommonDraw* pDraw);
    // Arrows standing on the line ends (1) or off them, from the strokes' middles (2).
    void drawNotation01(AcGiCommonDraw* pDraw);
    void drawNotation02(AcGiCommonDraw* pDraw);
    // The title underlined (1) or plain (2).
    void drawHeader01(AcGiCommonDraw* pDraw);
    void drawHeader02(AcGiCommonDraw* pDraw);

private:
    int openOld(CVrexFiler* pFiler, CGeomEntCross& cross, char cVersion);
    void drawNotation(AcGiCommonDraw* pDraw, bool bOffLine);
    void drawHeader(AcGiCommonDraw* pDraw, bool bUnderline);
    // The cut pieces through the cross matrix: the world or the viewport pass.
    void drawPieces(AcGiCommonDraw* pDraw, bool bViewport);
    // The reference road of the oldest objects.
    Adesk::Boolean worldDraw_Old(AcGiWorldDraw* pWd);
    void viewportDraw_Old(AcGiViewportDraw* pVd);
    void drawOld(AcGiCommonDraw* pDraw, bool bViewport);
};
