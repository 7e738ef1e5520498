/*
 * Moves, measures, files and converts between coordinate frames given by an origin, X and Z. Y is
 * computed on demand from the two stored directions, so it is right only while they stay
 * perpendicular, and nothing here restores that once it is lost. Matrices come from pairing a
 * source frame with a target frame, and signed distances from planes through the origin.
 * InitViewAxis replaces just the directions, from a table or through a request to the outside
 * application.
 */
#include "GeomAxis.h"

#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"
#include "ZoltgeomArx.h"

CGeomAxis::CGeomAxis(const CGeomPoint3d& origin, const CGeomVector3d& x, const CGeomVector3d& z)
    : m_ptOrigin(origin), m_vXDir(x), m_vZDir(z)
{}

CGeomAxis::~CGeomAxis() {}

void CGeomAxis::transformBy(const CGeomMatrix3d& m)
{
    m_ptOrigin.transformBy(m);
    m_vXDir.transformBy(m);
    m_vZDir.transformBy(m);
    // A scaling matrix changes the length of the directions, so they are brought back to unit
    // length.
    m_vXDir.normalize(CGeomFunc3d::g_fTolerance);
    m_vZDir.normalize(CGeomFunc3d::g_fTolerance);
}

void CGeomAxis::reset()
{
    m_ptOrigin = CGeomPoint3d::kOrigin;
    m_vXDir = CGeomVector3d::kXAxis;
    m_vZDir = CGeomVector3d::kZAxis;
}

// Negating both X and Z leaves Z x X unchanged, so the frame makes a half turn about Y and stays
// right-handed.
void CGeomAxis::reverse()
{
    m_vXDir.negate();
    m_vZDir.negate();
}

void CGeomAxis::rotate(double angle)
{
    CGeomMatrix3d m;
    m.setToRotation(angle, m_vZDir, m_ptOrigin);
    // transformBy is virtual, so a derived class that overrides it has its own geometry turned as
    // well.
    transformBy(m);
}

// Positive on the side Z points to and zero in the XY plane; the X and Y versions work alike with
// their own directions.
double CGeomAxis::signedZDistanceTo(const CGeomPoint3d& p) const
{
    return CGeomPlane(m_ptOrigin, m_vZDir).signedDistanceTo(p);
}

double CGeomAxis::signedXDistanceTo(const CGeomPoint3d& p) const
{
    return CGeomPlane(m_ptOrigin, m_vXDir).signedDistanceTo(p);
}

double CGeomAxis::signedYDistanceTo(const CGeomPoint3d& p) const
{
    return CGeomPlane(m_ptOrigin, vYDir()).signedDistanceTo(p);
}

int CGeomAxis::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    if (nVersion != 0 && nVersion != 1 && nVersion != 2) return 0;
    // The fields are read in place, so a failure partway leaves the frame partly overwritten.
    if (!pFiler->get(&m_ptOrigin) || !pFiler->get(&m_vXDir) || !pFiler->get(&m_vZDir)) return 0;
    if (nVersion == 1) {
        // Version 1 kept one more byte that no reader uses.
        char dropped = 0;
        if (!pFiler->get(&dropped)) return 0;
    }
    return 1;
}

int CGeomAxis::Save(IGeomFiler* pFiler) const
{
    const char nVersion = 2;
    return pFiler->set(nVersion) && pFiler->set(m_ptOrigin) && pFiler->set(m_vXDir) && pFiler->set(m_vZDir)
               ? 1
               : 0;
}

bool CGeomAxis::operator==(const CGeomAxis& other) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    return m_ptOrigin.isEqualTo(other.m_ptOrigin, tol) && m_vXDir.isEqualTo(other.m_vXDir, tol) &&
           m_vZDir.isEqualTo(other.m_vZDir, tol);
}

bool CGeomAxis::isOnZ(const CGeomPoint3d& p) const
{
    return CGeomRay3d(m_ptOrigin, m_vZDir).isOn(p, CGeomFunc3d::g_fTolerance);
}

// The foot of p on the frame's XY plane, not on its Z axis: in the world frame (3,4,5) gives
// (3,4,0).
CGeomPoint3d CGeomAxis::projOnZ(const CGeomPoint3d& p) const
{
    return CGeomPlane(m_ptOrigin, m_vZDir).closestPointTo(p);
}

CGeomMatrix3d CGeomAxis::getOriginMatrix() const
{
    return CGeomMatrix3d::alignCoordSys(m_ptOrigin, m_vXDir, vYDir(), m_vZDir, CGeomPoint3d::kOrigin,
                                        CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
}

CGeomMatrix3d CGeomAxis::getWorldMatrix() const
{
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis, m_ptOrigin, m_vXDir, vYDir(), m_vZDir);
}

CGeomMatrix3d CGeomAxis::getAlignMatrix(const CGeomAxis& other) const
{
    return CGeomMatrix3d::alignCoordSys(m_ptOrigin, m_vXDir, vYDir(), m_vZDir, other.m_ptOrigin,
                                        other.m_vXDir, other.vYDir(), other.m_vZDir);
}

CGeomPoint3d CGeomAxis::scalePoint(const CGeomPoint3d& p) const
{
    // With the origin at x = 10 and a scale of 25.4, x = 12 becomes 10 + 2 * 25.4 = 60.8.
    return m_ptOrigin + (p - m_ptOrigin) * CGeomMeasure::ScaleLength();
}

CGeomPoint3d CGeomAxis::unscalePoint(const CGeomPoint3d& p) const
{
    return m_ptOrigin + (p - m_ptOrigin) / CGeomMeasure::ScaleLength();
}

CGeomAxis CGeomAxis::scaleAxis(const CGeomAxis& other) const
{
    CGeomAxis axis(other);
    // Only the origin moves; scaling the directions would spoil their unit length.
    axis.m_ptOrigin = scalePoint(other.m_ptOrigin);
    return axis;
}

CGeomAxis CGeomAxis::unscaleAxis(const CGeomAxis& other) const
{
    CGeomAxis axis(other);
    axis.m_ptOrigin = unscalePoint(other.m_ptOrigin);
    return axis;
}

int CGeomAxis::InitViewAxis(_TEXTVIEWDIRECTION nCode)
{
    struct ViewFrame
    {
        CGeomVector3d x;
        CGeomVector3d z;
    };
    // Each row is chosen so that Z x X points up in the view: row 5 has Z (0,-1,0) and X (1,0,0),
    // hence Y (0,0,1).
    static const ViewFrame kFrames[] = {
        {CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1)},     // 1 from above
        {CGeomVector3d(-1, 0, 0), CGeomVector3d(0, 0, -1)},   // 2 from below
        {CGeomVector3d(0, -1, 0), CGeomVector3d(-1, 0, 0)},   // 3 from -X
        {CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0)},     // 4 from +X
        {CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0)},    // 5 from -Y
        {CGeomVector3d(-1, 0, 0), CGeomVector3d(0, 1, 0)},    // 6 from +Y
        {CGeomVector3d(1, -1, 0), CGeomVector3d(-1, -1, 1)},  // 7 isometric views
        {CGeomVector3d(1, 1, 0), CGeomVector3d(1, -1, 1)},    // 8
        {CGeomVector3d(-1, 1, 0), CGeomVector3d(1, 1, 1)},    // 9
        {CGeomVector3d(-1, -1, 0), CGeomVector3d(-1, 1, 1)},  // 10
    };

    // The plan frame is set first, so an unknown code returns with it in place.
    m_vXDir = CGeomVector3d::kXAxis;
    m_vZDir = CGeomVector3d::kZAxis;
    const int nIndex = static_cast<int>(nCode);
    if (nIndex == kTextViewCurrent) {
        // The handler writes the view's frame into this axis; it is taken as given.
        tagARXREQUEST request = {ARXREQ_VIEWAXIS, 0, this};
        if (CZoltgeomArx::GetArx()->SendRequest(&request)) return 1;
        // A handler that declined may have written half a frame: keep the plan frame.
        m_vXDir = CGeomVector3d::kXAxis;
        m_vZDir = CGeomVector3d::kZAxis;
        return 0;
    }
    if (nIndex < 1 || nIndex > 10) return 0;
    m_vXDir = kFrames[nIndex - 1].x;
    m_vZDir = kFrames[nIndex - 1].z;
    // The isometric rows are not unit vectors: their X has length sqrt(2) and their Z sqrt(3).
    if (nIndex >= 7) {
        m_vXDir.normalize(CGeomFunc3d::g_fTolerance);
        m_vZDir.normalize(CGeomFunc3d::g_fTolerance);
    }
    return 1;
}
