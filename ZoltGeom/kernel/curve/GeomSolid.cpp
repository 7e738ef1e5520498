/*
 * Holds the data of a recipe solid and carries it through copying, filing, transforming and
 * scaling. The path is an array of owned pointers: appendLine takes items over, assignment clones
 * them, and the destructor, clear and Open delete them. Save writes the newest of three record
 * layouts and Open reads all three. GetNormal works from the current path on demand, so its answer
 * can change after items are added or moved.
 */
#include "GeomSolid.h"

#include "GeomArc.h"
#include "GeomCurveUtil.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

CGeomSolid::CGeomSolid()
    : m_nType(0), m_fSize1(0.0), m_fSize2(0.0), m_fSize3(0.0), m_fSize4(0.0), m_fSize5(0.0)
{}

CGeomSolid::CGeomSolid(const CString& strName) : CGeomSolid()
{
    m_strName = strName;
}

CGeomSolid::CGeomSolid(const CGeomSolid& other) : CGeomSolid()
{
    *this = other;
}

CGeomSolid& CGeomSolid::operator=(const CGeomSolid& other)
{
    if (&other == this) return *this;
    // Both solids delete their path items on destruction, so the items must be cloned; shared
    // pointers would be deleted twice.
    GeomCurve::AssignCopies(m_aPath, other.m_aPath);
    m_strName = other.m_strName;
    m_nType = other.m_nType;
    m_fSize1 = other.m_fSize1;
    m_fSize2 = other.m_fSize2;
    m_fSize3 = other.m_fSize3;
    m_fSize4 = other.m_fSize4;
    m_fSize5 = other.m_fSize5;
    m_vDir1 = other.m_vDir1;
    m_vDir2 = other.m_vDir2;
    return *this;
}

CGeomSolid::~CGeomSolid()
{
    m_aPath.deleteAll();
}

int CGeomSolid::openPath(IGeomFiler* pFiler)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    return GeomCurve::OpenItems(pFiler, nCount, m_aPath);
}

// Version 0 files sizes 1 to 4 in a row, version 1 puts direction1 before size3 and direction2
// after size4, and version 2 adds size5 after that. The path comes last in each. After a 0 the
// solid may be partly read.
int CGeomSolid::Open(IGeomFiler* pFiler)
{
    m_aPath.deleteAll();
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion < 0 || cVersion > 2) return 0;
    if (!pFiler->get(&m_strName)) return 0;
    if (!pFiler->get(&m_nType)) return 0;
    if (!pFiler->get(&m_fSize1)) return 0;
    if (!pFiler->get(&m_fSize2)) return 0;
    if (cVersion == 0) {
        // No directions and no size5: they keep their present values.
        if (!pFiler->get(&m_fSize3)) return 0;
        if (!pFiler->get(&m_fSize4)) return 0;
        return openPath(pFiler);
    }
    if (!pFiler->get(&m_vDir1)) return 0;
    if (!pFiler->get(&m_fSize3)) return 0;
    if (!pFiler->get(&m_fSize4)) return 0;
    if (!pFiler->get(&m_vDir2)) return 0;
    // The version test comes first so that nothing is read for version 1, where size5 keeps its
    // present value.
    if (cVersion == 2 && !pFiler->get(&m_fSize5)) return 0;
    return openPath(pFiler);
}

// The order must match the version 2 branch of Open field by field, as the record carries no field
// names.
int CGeomSolid::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 2;
    if (!pFiler->set(cVersion)) return 0;
    if (!pFiler->set(m_strName)) return 0;
    if (!pFiler->set(m_nType)) return 0;
    if (!pFiler->set(m_fSize1)) return 0;
    if (!pFiler->set(m_fSize2)) return 0;
    if (!pFiler->set(m_vDir1)) return 0;
    if (!pFiler->set(m_fSize3)) return 0;
    if (!pFiler->set(m_fSize4)) return 0;
    if (!pFiler->set(m_vDir2)) return 0;
    if (!pFiler->set(m_fSize5)) return 0;
    // At most 32767 items, the first ones.
    const short nCount = static_cast<short>(m_aPath.length() > 32767 ? 32767 : m_aPath.length());
    if (!pFiler->set(nCount)) return 0;
    return GeomCurve::SaveItems(pFiler, m_aPath, nCount);
}

// A scaling matrix changes the path but not the sizes; use Scale to keep the two in proportion.
void CGeomSolid::transformBy(const CGeomMatrix3d& mat)
{
    m_vDir1.transformBy(mat);
    m_vDir2.transformBy(mat);
    for (int i = 0; i < m_aPath.length(); ++i) m_aPath[i]->transformBy(mat);
}

// The item must come from new and have no other owner, because the solid deletes it later.
int CGeomSolid::appendLine(CGeomLine* pItem)
{
    m_aPath.append(pItem);
    return m_aPath.length() - 1;
}

void CGeomSolid::clear()
{
    m_strName.Empty();
    m_vDir1 = CGeomVector3d::kZero;
    m_vDir2 = CGeomVector3d::kZero;
    m_aPath.deleteAll();
}

void CGeomSolid::Scale(double k)
{
    m_fSize1 *= k;
    m_fSize2 *= k;
    m_fSize3 *= k;
    m_fSize4 *= k;
    m_fSize5 *= k;
    CGeomMatrix3d mat;
    mat.setToScaling(k, CGeomPoint3d::kOrigin);
    for (int i = 0; i < m_aPath.length(); ++i) m_aPath[i]->transformBy(mat);
}

// One item always gives a normal, while several lines that all run parallel give 0, since they fix
// no single plane.
int CGeomSolid::GetNormal(CGeomVector3d& vNormal) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const int n = m_aPath.length();
    if (n == 0) return 0;
    const CGeomLine* pFirst = m_aPath[0];
    if (n == 1) {
        if (pFirst->IsArc())
            vNormal = static_cast<const CGeomArc*>(pFirst)->GetNormal();
        else
            vNormal = pFirst->GetDirection().perpVector();
        vNormal.normalize(tol);
        return 1;
    }
    CGeomPlane plane;
    bool bPlane = false;
    const CGeomVector3d vFirst = pFirst->GetDirection();
    // The first arc, or the first line not parallel to the first item, fixes the plane. For
    // (0,0,0) to (10,0,0) to (10,5,0) the second line does, and the normal runs along Z.
    for (int i = 0; i < n && !bPlane; ++i) {
        const CGeomLine* pItem = m_aPath[i];
        if (pItem->IsArc()) {
            const CGeomArc* pArc = static_cast<const CGeomArc*>(pItem);
            plane.set(pArc->GetCenter(), pArc->GetNormal());
            bPlane = true;
        } else if (!pItem->GetDirection().isParallelTo(vFirst, tol)) {
            plane.set(pFirst->GetStart(), pItem->GetStart(), pItem->GetFinish());
            bPlane = true;
        }
    }
    if (!bPlane) return 0;
    // The plane came from one or two items, so the rest are checked against it. A further line
    // rising to (10,5,4) would make the answer 0. Arcs are also tested at their third point, as
    // both ends can lie in a plane that the arc leaves.
    for (int i = 0; i < n; ++i) {
        const CGeomLine* pItem = m_aPath[i];
        if (!plane.isOn(pItem->GetStart(), tol) || !plane.isOn(pItem->GetFinish(), tol)) return 0;
        if (pItem->IsArc() && !plane.isOn(static_cast<const CGeomArc*>(pItem)->GetPoint(), tol)) return 0;
    }
    vNormal = plane.normal();
    return 1;
}
