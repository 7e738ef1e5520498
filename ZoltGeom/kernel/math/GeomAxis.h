#pragma once

// Local coordinate frame of every placed shape: an origin, an X direction and a Z
// direction; Y is never stored, it is always Z x X. The directions are meant to be
// unit and perpendicular; only transformBy and InitViewAxis normalise them.
//
// Its virtual operations begin the table of every class built on it (shells,
// texts, images, drawing contexts, pipe joints); keep their order.

#include "ZoltGeomExport.h"
#include "GeomMatrix3d.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"

class IGeomFiler;

// The view code of InitViewAxis: Z points towards the viewer, X along the text.
enum _TEXTVIEWDIRECTION : int
{
    kTextViewCurrent = 0,  // the outside application's current view
    kTextViewTop = 1,
    kTextViewBottom = 2,
    kTextViewLeft = 3,    // from -X
    kTextViewRight = 4,   // from +X
    kTextViewFront = 5,   // from -Y
    kTextViewBack = 6,    // from +Y
    kTextViewSWIso = 7,   // from (-1, -1, 1)
    kTextViewSEIso = 8,   // from (1, -1, 1)
    kTextViewNEIso = 9,   // from (1, 1, 1)
    kTextViewNWIso = 10,  // from (-1, 1, 1)
};

class ZOLTGEOM_API CGeomAxis
{
public:
    CGeomAxis(const CGeomPoint3d& origin = CGeomPoint3d::kOrigin,
              const CGeomVector3d& x = CGeomVector3d::kXAxis, const CGeomVector3d& z = CGeomVector3d::kZAxis);
    CGeomAxis(const CGeomAxis&) = default;
    CGeomAxis& operator=(const CGeomAxis&) = default;

    virtual ~CGeomAxis();
    virtual void transformBy(const CGeomMatrix3d& m);
    virtual void reset();
    virtual void reverse();
    virtual void rotate(double angle);
    virtual double signedZDistanceTo(const CGeomPoint3d& p) const;
    virtual double signedXDistanceTo(const CGeomPoint3d& p) const;
    virtual double signedYDistanceTo(const CGeomPoint3d& p) const;
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    bool operator==(const CGeomAxis& other) const;
    bool operator!=(const CGeomAxis& other) const { return !(*this == other); }

    CGeomVector3d vYDir() const { return m_vZDir.crossProduct(m_vXDir); }
    bool isOnZ(const CGeomPoint3d& p) const;
    CGeomPoint3d projOnZ(const CGeomPoint3d& p) const;

    // World coordinates to coordinates of this frame.
    CGeomMatrix3d getOriginMatrix() const;
    // Coordinates of this frame to world coordinates.
    CGeomMatrix3d getWorldMatrix() const;
    // Carries this frame onto the other.
    CGeomMatrix3d getAlignMatrix(const CGeomAxis& other) const;

    // Scaled about the origin by the current drawing unit per inch.
    CGeomPoint3d scalePoint(const CGeomPoint3d& p) const;
    CGeomPoint3d unscalePoint(const CGeomPoint3d& p) const;
    CGeomAxis scaleAxis(const CGeomAxis& other) const;
    CGeomAxis unscaleAxis(const CGeomAxis& other) const;

    // Sets X and Z to a view's frame; the origin stays. Code 0 asks the outside
    // application for its current view. 0 when that is not available or the code
    // is unknown; the frame is then the plan frame.
    int InitViewAxis(_TEXTVIEWDIRECTION nCode);

    CGeomPoint3d m_ptOrigin;
    CGeomVector3d m_vXDir;
    CGeomVector3d m_vZDir;
};
