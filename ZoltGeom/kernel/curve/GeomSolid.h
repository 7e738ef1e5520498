#pragma once

// One named parametric solid of a solid recipe: a profile swept, lofted or extruded along a path
// of curve items. ZoltGeom only stores, copies, transforms and files it; ZoltEntity builds the
// host solid from it by its type:
//
//   type  what the builder reads
//   0     a circle of diameter size1 swept along the whole path
//   1     a size1 x size2 rectangle swept along the whole path
//   2     a loft along the whole path from a circle of diameter size1 at its start to one of
//         diameter size3 at its end; direction1 and direction2 are the directions at start and
//         end, a zero vector meaning the path's own tangent there
//   6     a frustum along the first path item (a line): height its length, bottom radii size1/2
//         and size2/2, top radius size3/2, centred at the line's midpoint
//   7     a box of size1 along the path's plane normal (GetNormal), size2 across it and the
//         length of the first path item along that item
//   8     a regular hexagon size1 across the flats, swept along the whole path
//   9     a regular octagon size1 across the flats, swept along the whole path
//   10    a sphere of diameter size1 centred at the finish of the first path item
//
// Any other type builds nothing. Sweeps follow the path as one planar polyline when GetNormal
// answers 1 and item by item otherwise; the loft and the box need GetNormal to answer 1. size4
// and size5 are read by no builder. Sizes are drawing lengths.

#include "GeomArray.h"
#include "GeomLine.h"
#include "GeomVector3d.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomMatrix3d;
class IGeomFiler;

enum _GEOMSOLIDTYPE : short
{
    GEOMSOLID_SWEEPCIRCLE = 0,
    GEOMSOLID_SWEEPRECT = 1,
    GEOMSOLID_LOFTCIRCLECIRCLE = 2,
    GEOMSOLID_FRUSTUM = 6,
    GEOMSOLID_BOX = 7,
    GEOMSOLID_SWEEPHEX = 8,
    GEOMSOLID_SWEEPOCT = 9,
    GEOMSOLID_SPHERE = 10,
};

class ZOLTGEOM_API CGeomSolid
{
public:
    CGeomSolid();
    explicit CGeomSolid(const CString& strName);
    CGeomSolid(const CGeomSolid& other);
    CGeomSolid& operator=(const CGeomSolid& other);

    virtual ~CGeomSolid();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // Turns the directions and moves the path; the sizes stay.
    virtual void transformBy(const CGeomMatrix3d& mat);

    // Takes ownership of a line or an arc; answers its index.
    int appendLine(CGeomLine* pItem);
    // Empties the name, the directions and the path; type and sizes stay.
    void clear();
    // The sizes and the path (about the origin) by k; the directions stay.
    void Scale(double k);
    // The normal of the plane of the path; 0 (out unchanged) when it has none.
    int GetNormal(CGeomVector3d& vNormal) const;

    CString m_strName;
    short m_nType;
    AcMemArray<CGeomLine*> m_aPath;
    double m_fSize1;
    double m_fSize2;
    double m_fSize3;
    double m_fSize4;
    double m_fSize5;
    CGeomVector3d m_vDir1;
    CGeomVector3d m_vDir2;

private:
    int openPath(IGeomFiler* pFiler);
};
