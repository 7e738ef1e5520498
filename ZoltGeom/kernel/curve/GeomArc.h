#pragma once

// The circular arc through three points: start, a point on the arc and finish. Centre, normal and
// radius are derived from the points on every query, so a moved point is always consistent.
//
// The clockwise flag chooses the normal: nonzero keeps n = (E - S) x (P - S), 0 reverses it. The
// operations that walk the sweep from the start (Approximate, GetLength, getPointAtLength, Divide,
// Tangent) turn clockwise about that normal, so with flag 0 they run along the other part of the
// circle; isOn, GetBulge and IsEqualTo always take the part that holds the point on the arc.
// The flag is not filed: an arc read by Open keeps the flag it had.

#include "GeomLine.h"

class ZOLTGEOM_API CGeomArc : public CGeomLine
{
public:
    CGeomArc();
    CGeomArc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptFinish);
    CGeomArc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptFinish, int bCW);
    CGeomArc(const CGeomArc&) = default;
    CGeomArc& operator=(const CGeomArc&) = default;

    ~CGeomArc() override;
    int IsArc() const override;
    int IsEqualTo(CGeomLine* pOther, int reversedOk) override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    CGeomLine* MakeCopy() const override;
    int Approximate(AcMemArray<CGeomPoint3d>& aPoints) const override;
    void projectToPlane(const CGeomPlane& plane) override;
    CGeomPoint3d getPointAtLength(double fLength) const override;
    CGeomLine* Divide(const CGeomPoint3d& pt) override;
    CGeomVector3d Tangent(const CGeomPoint3d& pt) override;
    double GetLength() const override;
    void Scale(const CGeomPoint3d& ptBase) override;
    void UnScale(const CGeomPoint3d& ptBase) override;
    bool isOn(const CGeomPoint3d& pt) const override;
    bool intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const override;
    CGeomPoint3d closestPointTo(const CGeomPoint3d& pt) const override;
    void transformBy(const CGeomMatrix3d& mat) override;
    CGeomPoint3d getMaxPoint() const override;
    CGeomPoint3d getMinPoint() const override;
    virtual int IsCW() const;
    virtual CGeomPoint3d GetCenter() const;

    CGeomPoint3d GetPoint() const { return m_ptPoint; }
    void SetPoint(const CGeomPoint3d& pt) { m_ptPoint = pt; }
    CGeomVector3d GetNormal() const;
    double GetRadius() const;
    double GetStartAngle() const;
    double GetEndAngle() const;
    // The bulge of the part of the circle that holds the point on the arc, relative to the normal.
    double GetBulge() const;

protected:
    // The angle from the start to pt, turning clockwise about the normal, in [0, 2pi).
    double angleOf(const CGeomPoint3d& pt, const CGeomPoint3d& ptCenter, const CGeomVector3d& vNormal) const;
    double frameAngle(const CGeomPoint3d& pt) const;
    // The box corner of the ends, widened by the quadrant points the arc passes.
    CGeomPoint3d boxCorner(bool bMax) const;

    CGeomPoint3d m_ptPoint;
    int m_bCW;
};
