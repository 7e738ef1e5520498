#pragma once

// CVrexJigEntity: the wireframe preview the outside application shows while it drags or places
// something. It holds one wire of lines and arcs, filled by the converters from the objects being
// moved or by a marker (arrow, grid plane, sphere), and draws only in the viewport pass, leaving
// out lines seen end-on and lines that fall on a line already drawn in the view.

#include "GeomWire.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcDbCircle;
class AcDbDimension;
class AcDbLine;
class CGeomAccFitBase;
class CGeomAxis;
class CGeomCut;
class CGeomDuctNode;
class CGeomShell;
class CVrexEntity;

class ZOLTENTITY_API CVrexJigEntity : public CVrexFiled<AcDbEntity>
{
    VREX_DECLARE_MEMBERS(CVrexJigEntity)
public:
    CVrexJigEntity();
    ~CVrexJigEntity() override;

    // Marker, version 0, the wire. Open empties the wire before it looks at the version.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    const CGeomWire& GetWire() const;
    void SetWire(const CGeomWire& wire);
    void Clear();
    // 1 when the context regenerates for the standard 2D display.
    int is2DRegenMode(AcGiWorldDraw* pWd) const;

    // Converters: each appends to what the wire holds; a null argument, an entity without
    // geometry or geometry of another kind adds nothing. Host entities of ZoltEntity are read
    // through their kernel geometry, so any host class whose geometry is of the kind serves.
    void AddAcDbLine(const AcDbLine* pLine);
    // Two half arcs, split at the parameters 0 and pi.
    void AddAcDbCircle(const AcDbCircle* pCircle);
    // A rotated or aligned dimension: two lines through the text position.
    void AddAcDbDimension(const AcDbDimension* pDim);
    void AddGeomLine(const CGeomLine& line);
    void AddGeomCut(const CGeomCut& cut);
    void AddGeomWire(const CGeomWire& wire);
    // One line per edge whose two vertex indices are valid.
    void AddGeomShell(const CGeomShell& shell);
    // The edges of the entity's full mesh.
    void AddEntity(const CVrexEntity* pEntity);
    // A ceiling's mesh edges and its wire items.
    void AddCeilEntity(const CVrexEntity* pCeil);
    void AddAccessory(const CGeomAccFitBase* pAccessory);
    // A line from start to finish, or a circle of radius 0.5 when they coincide.
    void AddLayoutEntity(const CVrexEntity* pLayout);
    // The boxes of the cells with text, the leader and the frame outline.
    void AddTagEntity(const CVrexEntity* pTag);
    // The outline of each face of a spool sheet.
    void AddSpoolEntity(const CVrexEntity* pSpool);
    // The outline of each page of a report.
    void AddReportEntity(const CVrexEntity* pReport);
    // The cut mesh edges of a cross section and its section line.
    void AddCrossEntity(const CVrexEntity* pCross);
    // A duct line's node tree, with meshes when its draw type is 0.
    void AddDuctline(const CVrexEntity* pDuctline);
    void AddDuctline(const CGeomDuctNode* pNode, int bMeshes);

    // Markers: each empties the wire first.
    void CreateArrow(const CGeomPoint3d& ptStart, const CGeomVector3d& vToTip, double fSize);
    // A square grid of spacing fStep and half width a whole number of steps up to fSize / 2;
    // nothing when that number is not finite or does not fit an int.
    void CreatePlane(const CGeomAxis& axis, double fStep, double fSize);
    void CreateSphere(const CGeomPoint3d& ptCenter, const CGeomVector3d& vPole);

    bool isPlanar() const override;

protected:
    CVrexJigEntity(const CVrexJigEntity& other);
    CVrexJigEntity& operator=(const CVrexJigEntity& other);

    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // One host line per item; an arc becomes its chord.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The box of the item ends; an empty wire leaves the extents as they are and answers as the
    // host does for an entity without extents.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    void appendShellEdges(const CGeomShell& shell);
    void appendBox(const CGeomMatrix3d& mat, const CGeomPoint3d aCorners[4]);

    CGeomWire m_wire;
};
