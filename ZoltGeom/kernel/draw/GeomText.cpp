/*
 * Files, draws and clips a line of text placed by its inherited frame. A record nests the frame's
 * own versioned record, the string and the font; Save writes version 1 and Open accepts 0 as well.
 * makeCrossSection clips by emptying the string, so the frame and font outlive it and isEmpty
 * tells the result.
 */
#include "GeomText.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"
#include "GeomWorld.h"

CGeomText::~CGeomText() {}

CGeomText& CGeomText::operator=(const CGeomAxis& axis)
{
    CGeomAxis::operator=(axis);
    return *this;
}

void CGeomText::reset()
{
    CGeomAxis::reset();
    m_font.reset();
    m_strText.Empty();
}

int CGeomText::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    if (nVersion != 0 && nVersion != 1) return 0;
    if (!CGeomAxis::Open(pFiler) || !pFiler->get(&m_strText)) return 0;
    if (nVersion == 1) return m_font.Open(pFiler);
    // Version 0 kept the font's fields inline, without their version byte.
    return pFiler->get(&m_font.m_strStyle) && pFiler->get(&m_font.m_strFace) && pFiler->get(&m_font.m_fHeight)
               ? 1
               : 0;
}

int CGeomText::Save(IGeomFiler* pFiler) const
{
    const char nVersion = 1;
    return pFiler->set(nVersion) && CGeomAxis::Save(pFiler) && pFiler->set(m_strText) && m_font.Save(pFiler)
               ? 1
               : 0;
}

bool CGeomText::worldDraw(CGeomWorld* pWorld) const
{
    if (pWorld == nullptr) return false;
    // The height is scaled here because the world's text call expects drawing units; the origin is
    // passed as it stands.
    pWorld->text(m_ptOrigin, m_vZDir, m_vXDir, m_strText, m_font.m_strFace,
                 m_font.m_fHeight * CGeomMeasure::ScaleLength());
    return true;
}

int CGeomText::makeCrossSection(const CGeomAxis& box, double a, double b, double c)
{
    const double kMin = GeomConst::kFixedEps;
    const CGeomPoint3d& o = box.m_ptOrigin;
    const CGeomVector3d& x = box.m_vXDir;
    const CGeomVector3d& z = box.m_vZDir;
    const CGeomVector3d y = box.vYDir();

    struct Bound
    {
        CGeomPoint3d point;
        CGeomVector3d normal;
    };
    Bound bounds[6];
    int n = 0;
    // Normals point into the volume, so inside means a positive distance to every plane. With a =
    // 4 the X planes lie at -2 and 2: an origin at 1.5 is 0.5 and 3.5 inside them, while one at 2
    // has distance 0 and loses its text.
    bounds[n++] = {o, z};
    if (a >= kMin) {
        bounds[n++] = {o + x * (a / 2.0), -x};
        bounds[n++] = {o - x * (a / 2.0), x};
    }
    if (b >= kMin) {
        bounds[n++] = {o + y * (b / 2.0), -y};
        bounds[n++] = {o - y * (b / 2.0), y};
    }
    if (c >= kMin) bounds[n++] = {o + z * c, -z};

    CGeomPlane plane;
    for (int i = 0; i < n; ++i) {
        plane.set(bounds[i].point, bounds[i].normal);
        // The negated test makes a NaN distance count as outside.
        if (!(plane.signedDistanceTo(m_ptOrigin) > 0.0)) {
            m_strText.Empty();
            break;
        }
    }
    return 1;
}
