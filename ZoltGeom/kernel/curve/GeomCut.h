#pragma once

// A contour: an ordered chain of owned curve items (lines and arcs). It is the outline of a region
// or a tag frame, a duct section profile, and the air path from one connector of a piece to
// another. Copies are deep; the contour deletes its items when it is cleared, re-read, assigned
// or destroyed. Items are expected to be chained (each finish on the next start), which nothing
// enforces.

#include "GeomArray.h"
#include "GeomLine.h"
#include "ZoltGeomExport.h"

class CGeomAxis;
class CGeomMatrix3d;
class CGeomPlane;
class IGeomFiler;

class ZOLTGEOM_API CGeomCut
{
public:
    CGeomCut();
    CGeomCut(const CGeomCut& other);
    CGeomCut& operator=(const CGeomCut& other);

    virtual ~CGeomCut();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void projectToPlane(const CGeomPlane& plane);
    virtual void transformBy(const CGeomMatrix3d& mat);
    virtual void clear();

    int length() const { return m_aItems.length(); }
    CGeomLine* operator[](int i) { return m_aItems[i]; }
    const CGeomLine* operator[](int i) const { return m_aItems[i]; }
    CGeomLine* at(int i);
    const CGeomLine* at(int i) const;
    CGeomLine* first();
    const CGeomLine* first() const;
    CGeomLine* last();
    const CGeomLine* last() const;
    // Takes ownership; answers the new item's index.
    int append(CGeomLine* pItem);
    // Appends copies of the other contour's items; answers the new length.
    int append(const CGeomCut& other);
    // Takes ownership when 0 <= i <= length; otherwise the item stays with the caller.
    int insertAt(int i, CGeomLine* pItem);
    // The caller owns the item taken out; null for a bad index.
    CGeomLine* extractAt(int i);
    int removeAt(int i);
    int removeFirst();
    int removeLast();
    int reverse();

    void Scale(const CGeomPoint3d& ptBase);
    void UnScale(const CGeomPoint3d& ptBase);
    double GetLength() const;
    CGeomPoint3d getPointAtLength(double fLength) const;
    bool isOn(const CGeomPoint3d& pt) const;
    CGeomPoint3d closestPointTo(const CGeomPoint3d& pt) const;
    CGeomPoint3d getMaxPoint() const;
    CGeomPoint3d getMinPoint() const;
    // The chords of the items crossed with the plane; answers the number of points.
    int intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const;
    int isClosed() const;
    // Same number of items with pairwise equal start points.
    bool isEqualTo(const CGeomCut& other, const double& tol) const;
    void ToPoints(AcMemArray<CGeomPoint3d>& aPoints) const;
    // A closed polygon of lines through the points.
    void FromPoints(const AcMemArray<CGeomPoint3d>& aPoints);
    CGeomVector3d Tangent(const CGeomPoint3d& pt);
    // Splits every item that holds the point strictly inside; 1 when one was split.
    int Divide(const CGeomPoint3d& pt);
    CGeomVector3d CalcNormal() const;

    // The section profiles on a frame, counter-clockwise about its Z axis; 0 for a zero size.
    int createRect(const CGeomAxis& axis, double fWidth, double fHeight);
    int createRound(const CGeomAxis& axis, double fDiameter);
    int createOval(const CGeomAxis& axis, double fWidth, double fHeight);
    // The centre line from connector frame a to connector frame b (each Z out of its piece).
    // Answers 1 always; an empty contour means the path cannot be built (the ends coincide, or b
    // faces straight back from a point on a's axis), and every caller must treat it so.
    int createAirPath(const CGeomAxis& a, const CGeomAxis& b);

private:
    void copyFrom(const CGeomCut& other);

    AcMemArray<CGeomLine*> m_aItems;
};
