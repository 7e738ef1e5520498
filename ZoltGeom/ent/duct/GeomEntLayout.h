#pragma once

// A layout line: a straight segment from the insertion point (the mesh frame's origin) to a
// finish point, along which ductwork is laid out. It answers the distance, direction and
// nearest-point questions of the outside application and draws as one line.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomEntityOf.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"

class ZOLTGEOM_API CGeomEntLayout : public CGeomEntityOf<CGeomEntLayout, kObjectLayout>
{
public:
    CGeomEntLayout();

    // One two-point polyline, start to finish, in the colour in force.
    bool worldDraw(CGeomWorld* pWorld) override;
    // A line whose ends coincide.
    bool isDrawEmpty() const override;
    // The entity part, then the finish point.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part and the finish back to the origin.
    void clear() override;
    // Only the line, start to finish; out is emptied first.
    void CreateFullWire(CGeomWire& out) const override;
    // In inches: the higher end, the middle or the lower end; 0 for any other reference.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Top and bottom move only the higher or lower end of a sloped line (its slope changes) and
    // both ends of a level one; the centre moves the whole line.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomPoint3d getStart() const;
    // Moves only the frame origin; the mesh and everything else stay where they are.
    void setStart(const CGeomPoint3d& pt);
    CGeomPoint3d getFinish() const { return m_ptFinish; }
    void setFinish(const CGeomPoint3d& pt) { m_ptFinish = pt; }
    CGeomVector3d getVector() const;
    double getLength() const;
    CGeomPoint3d getCenter() const;

    // 1 when p lies on the segment within the tolerance.
    int PointOnLayout(const CGeomPoint3d& p) const;
    // The other end when p is one end; else p itself.
    CGeomPoint3d GetOtherEnd(const CGeomPoint3d& p) const;
    // The unit direction from the end p towards the other end; 0, dir untouched, when p is no end.
    int GetDirectionFromPoint(const CGeomPoint3d& p, CGeomVector3d& dir) const;
    // The way from the end along the line to q: straight when q is on the line, else the whole
    // line and on from its other end.
    double GetDistanceToPoint(const CGeomPoint3d& end, const CGeomPoint3d& q) const;
    // q: the foot of the perpendicular from p, the nearer end when the foot is off the segment (the
    // start on a tie), the midpoint for a line without length. Answers |q - p|.
    double GetNearestPoint(const CGeomPoint3d& p, CGeomPoint3d& q) const;

    CGeomPoint3d m_ptFinish;  // drawing coordinates
};
