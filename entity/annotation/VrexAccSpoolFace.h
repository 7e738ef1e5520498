#pragma once

// CVrexAccSpoolFace: draws one face of a spool sheet, its frame, and gives its snap points. A face
// covers a rectangle of the sheet's grid cells and shows a report table, a scaled view of the
// spool's items or a picture turned by quarter turns. Built on the stack around one face for one
// call: it borrows the face and owns nothing. Every operation takes the sheet's insertion axis and
// cell size.
//
// Sheet coordinates: x to the right, y up; the face runs from x = left c to right c and from
// y = -top c down to -bottom c. The sheet frame carries them into the drawing.

#include "GeomAxis.h"
#include "GeomMatrix3d.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcGiCommonDraw;
class AcGiViewportDraw;
class AcGiWorldDraw;
class CGeomAccSpoolFace;
class CGeomImage;

class ZOLTENTITY_API CVrexAccSpoolFace
{
public:
    explicit CVrexAccSpoolFace(const CGeomAccSpoolFace* pFace);
    CVrexAccSpoolFace(const CVrexAccSpoolFace& other);
    CVrexAccSpoolFace& operator=(const CVrexAccSpoolFace& other);
    virtual ~CVrexAccSpoolFace();

    // The face's rectangle as one closed polyline; 1.
    int commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell);
    // The content by kind, then the frame when the face's flag is set. The two differ only in how
    // a picture is handed to the host.
    int worldDraw(AcGiWorldDraw* pDraw, const CGeomAxis& axis, double fCell, const AcDbEntity* pEntity);
    void viewportDraw(AcGiViewportDraw* pDraw, const CGeomAxis& axis, double fCell,
                      const AcDbEntity* pEntity);
    // Image faces: connector ends (end snap) and their edge points (node snap) through the image
    // matrix, the pieces' own snaps for other modes. Report and picture faces: their corners, end
    // snap only.
    void getOsnapPoints(const CGeomAxis& axis, double fCell, AcDb::OsnapMode osnapMode,
                        Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
                        const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                        AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const;

    // The sheet frame of the insertion axis.
    static CGeomMatrix3d SheetFrame(const CGeomAxis& axis);
    // A picture face's picture as placed in the sheet, turned and mirrored into the face's
    // rectangle and standing on the face's centre (null without a picture face); the caller
    // deletes it.
    CGeomImage* placedPicture(const CGeomAxis& axis, double fCell) const;

protected:
    int commonDraw(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell, const AcDbEntity* pEntity,
                   bool bViewport);
    void drawReport(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell, const AcDbEntity* pEntity);
    void drawImage(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell);
    void drawPicture(AcGiCommonDraw* pDraw, const CGeomAxis& axis, double fCell, bool bViewport);
    // The same with the sheet frame of the axis made already: a face's content and its border
    // share one.
    int commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell);
    void drawReport(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell, const AcDbEntity* pEntity);
    void drawImage(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell);
    void drawPicture(AcGiCommonDraw* pDraw, const CGeomMatrix3d& F, double fCell, bool bViewport);
    CGeomImage* placedPicture(const CGeomMatrix3d& F, double fCell) const;

    const CGeomAccSpoolFace* m_pFace;  // borrowed; may be null
};
