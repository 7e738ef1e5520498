#pragma once

// An unordered wireframe of owned curve items (lines and arcs): line work of a model object that
// is not a surface, such as outline symbols, markers and arrows, and the line work older drawings
// stored as a draw-type record.

#include "GeomArray.h"
#include "GeomLine.h"
#include "ZoltGeomExport.h"

class CGeomAxis;
class CGeomMatrix3d;
class CGeomWorld;
class IGeomFiler;

class ZOLTGEOM_API CGeomWire
{
public:
    CGeomWire();
    CGeomWire(const CGeomWire& other);
    CGeomWire& operator=(const CGeomWire& other);

    virtual ~CGeomWire();
    virtual int Open(IGeomFiler* pFiler);
    // Files at most the first 32,767 items.
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void transformBy(const CGeomMatrix3d& mat);
    // Arcs as arcs, lines as polylines of two points; false when there is nothing to draw.
    virtual bool worldDraw(CGeomWorld* pWorld) const;

    // Takes ownership; answers the new item's index.
    int appendLine(CGeomLine* pItem);
    void clear();
    bool isEmpty() const;
    // Also true for a missing wire, as asked of an entity's optional wire.
    static bool isEmpty(const CGeomWire* pWire);
    void reverse();
    // Points along every item, a shared joint once; answers their number.
    int Approximate(AcMemArray<CGeomPoint3d>& aPoints) const;
    // Splits every item that holds the point strictly inside.
    void Divide(const CGeomPoint3d& pt);
    // The box of the item ends; 0 (outputs untouched) for an empty wire.
    int MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const;
    static int MinMaxBox(const CGeomWire* pWire, CGeomPoint3d& ptMin, CGeomPoint3d& ptMax);
    CGeomPoint3d Minimum() const;
    CGeomPoint3d Maximum() const;

    // The figures; each empties the wire first, and leaves it empty for degenerate arguments.
    void createArrow(const CGeomPoint3d& ptStart, const CGeomVector3d& vToTip, double fSize);
    void createCone(const CGeomPoint3d& ptApex, const CGeomVector3d& vAxis, double fRadius, double fStep);
    void createCylinder(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius, double fStep);
    void createPlane(const CGeomAxis& axis, double fStep, double fSize);
    void createSphere(const CGeomPoint3d& ptCenter, const CGeomVector3d& vPole, double fStep);

    // Reads the draw-type record of older model objects into the wire and the point array.
    // Answers the draw type, which only version 3 stores; 0 for the older versions and also on
    // any failure.
    char OpenDrawType(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints);
    // The same read for callers that must tell a failed read from draw type 0: answers 1 on
    // success with the draw type in cDrawType, 0 at the first failed read.
    int OpenDrawType(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints, char& cDrawType);

    AcMemArray<CGeomLine*> m_aItems;
};
