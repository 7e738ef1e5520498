#pragma once

// The straight curve item, and the base of the arc. Contours, regions, solid paths and wires hold
// items as CGeomLine* and reach every query through the virtual table, so lines and arcs mix
// freely. The order of the virtual operations is the table layout shared with ZoltEntity; do not
// reorder.

#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "ZoltGeomExport.h"

class IGeomFiler;
class CGeomPlane;
class CGeomMatrix3d;

class ZOLTGEOM_API CGeomLine
{
public:
    CGeomLine();
    CGeomLine(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptFinish);
    CGeomLine(const CGeomLine&) = default;
    CGeomLine& operator=(const CGeomLine&) = default;

    virtual ~CGeomLine();
    virtual int IsArc() const;
    // Same kind and same ends; with reversedOk nonzero the ends may also be crossed.
    virtual int IsEqualTo(CGeomLine* pOther, int reversedOk);
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // A new item of the same kind; the caller owns it.
    virtual CGeomLine* MakeCopy() const;
    // Empties the array, then writes the points; answers their number.
    virtual int Approximate(AcMemArray<CGeomPoint3d>& aPoints) const;
    virtual void projectToPlane(const CGeomPlane& plane);
    virtual CGeomPoint3d getPointAtLength(double fLength) const;
    // Splits at a point of the item: this item keeps the part from the point on, the part before
    // it is returned as a new item that the caller owns.
    virtual CGeomLine* Divide(const CGeomPoint3d& pt);
    // The direction of travel at a point of the item; the zero vector off the item.
    virtual CGeomVector3d Tangent(const CGeomPoint3d& pt);
    virtual void Reverse();
    virtual double GetLength() const;
    // By the current length scale about the base point, and back.
    virtual void Scale(const CGeomPoint3d& ptBase);
    virtual void UnScale(const CGeomPoint3d& ptBase);
    virtual bool isOn(const CGeomPoint3d& pt) const;
    // Appends the crossings with the plane; the array is not emptied.
    virtual bool intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const;
    virtual CGeomPoint3d closestPointTo(const CGeomPoint3d& pt) const;
    virtual void transformBy(const CGeomMatrix3d& mat);
    virtual CGeomPoint3d getMaxPoint() const;
    virtual CGeomPoint3d getMinPoint() const;

    CGeomPoint3d GetStart() const { return m_ptStart; }
    CGeomPoint3d GetFinish() const { return m_ptFinish; }
    void SetStart(const CGeomPoint3d& pt) { m_ptStart = pt; }
    void SetFinish(const CGeomPoint3d& pt) { m_ptFinish = pt; }
    void set(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptFinish);
    CGeomVector3d GetDirection() const;
    CGeomPoint3d GetMidPoint() const;

protected:
    CGeomPoint3d m_ptStart;
    CGeomPoint3d m_ptFinish;
};
