#include "GeomEntPipe.h"

#include "GeomCut.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomRay3d.h"
#include "GeomSetting.h"
#include "GeomVariable.h"

namespace {

const char kInternalVersion = 2;

// The names of CGeomConnOlet::g_strVarName by position.
enum TapVar
{
    kTapMount = 0,
    kTapOrientation = 1,
    kTapSettlerRotation = 2,
};

// Lengths along the air path of an outlet, in inches: from its start to the outlet's near edge,
// its centre and its far edge, and the whole path.
struct TapLengths
{
    double fToNear;
    double fToCentre;
    double fToFar;
    double fTotal;
};

// The position of the name in the tap variable table, ignoring case; -1 when it is not there.
int tapVarIndex(const wchar_t* szName)
{
    const CString strName(szName ? szName : L"");
    for (int i = 0; i < CGeomConnOlet::g_nVarName; ++i) {
        if (strName.CompareNoCase(CGeomConnOlet::g_strVarName[i]) == 0) return i;
    }
    return -1;
}

// The sum of the items before the first one that starts at pt; the whole length when none does.
double lengthToStart(const CGeomCut& path, const CGeomPoint3d& pt)
{
    double f = 0.0;
    for (int i = 0; i < path.length(); ++i) {
        if (path[i]->GetStart().isEqualTo(pt, CGeomFunc3d::g_fTolerance)) break;
        f += path[i]->GetLength();
    }
    return f;
}

// Measures the outlet along the air path from joint 0 to the joint of its index byte; 0 when a
// joint is missing or the path cannot be built (an empty path, as between a joint and itself).
int measureTap(const CGeomEntPipe& pipe, const CGeomConnOlet& outlet, TapLengths& out)
{
    const CGeomConnPipe* pStart = pipe.Connector(0);
    const CGeomConnPipe* pEnd = pipe.Connector(outlet.m_nPathConn);
    if (!pStart || !pEnd) return 0;
    CGeomCut path;
    path.createAirPath(*pStart, *pEnd);
    if (path.length() == 0) return 0;

    const double s = CGeomMeasure::ScaleLength();
    const double p = outlet.m_fPathPosition;
    const double d = outlet.m_fDiameter2;
    const CGeomPoint3d ptCentre = path.getPointAtLength(s * p);
    const CGeomPoint3d ptNear = path.getPointAtLength(s * (p - d / 2.0));
    const CGeomPoint3d ptFar = path.getPointAtLength(s * (p + d / 2.0));
    path.Divide(ptCentre);
    path.Divide(ptNear);
    path.Divide(ptFar);

    out.fToCentre = lengthToStart(path, ptCentre) / s;
    out.fToNear = lengthToStart(path, ptNear) / s;
    out.fToFar = lengthToStart(path, ptFar) / s;
    out.fTotal = 0.0;
    for (int i = 0; i < path.length(); ++i) out.fTotal += path[i]->GetLength();
    out.fTotal /= s;
    return 1;
}

// The value of a measured tap variable (positions 3 to 10 of the table): the "In" values run
// from the path's start, the "Out" values mirror them.
double tapLength(int nIndex, const TapLengths& l)
{
    switch (nIndex) {
        case 3:
        case 9:
            return l.fToNear;
        case 4:
        case 10:
            return l.fToCentre;
        case 5:
        case 7:
            return l.fTotal - l.fToFar;
        default:  // 6 and 8
            return l.fTotal - l.fToCentre;
    }
}

}  // namespace

CGeomEntPipe::CGeomEntPipe() {}

void CGeomEntPipe::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].transformBy(m);
    for (int i = 0; i < m_aOutlet.length(); ++i) m_aOutlet[i].transformBy(m);
    m_shellGap.transformBy(m);
}

void CGeomEntPipe::clear()
{
    CGeomEntity::clear();
    m_aConn.setLogicalLength(0);
    m_aOutlet.setLogicalLength(0);
    m_subId.clearAll();
    m_shellGap.clear();
}

int CGeomEntPipe::ConnectorSize() const
{
    return m_aConn.length();
}

const CGeomConnPipe* CGeomEntPipe::Connector(int i) const
{
    const int n = m_aConn.length();
    if (n == 0) return nullptr;
    return &m_aConn[(i < 0 ? 0 : i) % n];
}

const CGeomConnPipe* CGeomEntPipe::ConnectorHold() const
{
    const int n = m_aConn.length();
    if (n == 0) return nullptr;
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const int k = pSetting ? pSetting->m_aHold[kObjectPipe].nConnector : 0;
    return Connector(k % n);
}

CGeomConnOlet* CGeomEntPipe::FindOutlet(const CGeomObjId& id)
{
    for (int i = 0; i < m_aOutlet.length(); ++i) {
        if (m_aOutlet[i].m_idBranch == id) return &m_aOutlet[i];
    }
    return nullptr;
}

const CGeomConnOlet* CGeomEntPipe::FindOutlet(const CGeomObjId& id) const
{
    return const_cast<CGeomEntPipe*>(this)->FindOutlet(id);
}

int CGeomEntPipe::CalcTapVariable(const CGeomEntity* pBranch, CGeomVariable& var) const
{
    var.setType(kMathNone);
    const CGeomConnOlet* pOutlet = pBranch ? FindOutlet(*pBranch->m_pId) : nullptr;
    if (!pOutlet) return 0;
    const int nIndex = tapVarIndex(var.getName());
    switch (nIndex) {
        case -1:
            return 0;
        case kTapMount:
            var.setString(pOutlet->m_strMount);
            return 1;
        case kTapOrientation:
            var.setDouble(pOutlet->m_fOrientation);
            return 1;
        case kTapSettlerRotation:
            var.setDouble(pOutlet->m_fSettlerRotation);
            return 1;
        default:
            break;
    }
    TapLengths lengths;
    if (!measureTap(*this, *pOutlet, lengths)) return 0;
    var.setDouble(tapLength(nIndex, lengths));
    return 1;
}

int CGeomEntPipe::CalcTapVariable(const CGeomEntity* pBranch, AcObjArray<CGeomVariable>& aOut) const
{
    const CGeomConnOlet* pOutlet = pBranch ? FindOutlet(*pBranch->m_pId) : nullptr;
    TapLengths lengths;
    if (!pOutlet || !measureTap(*this, *pOutlet, lengths)) return 0;
    aOut.append(CGeomVariable(CGeomConnOlet::g_strVarName[kTapMount], pOutlet->m_strMount));
    aOut.append(CGeomVariable(CGeomConnOlet::g_strVarName[kTapOrientation], pOutlet->m_fOrientation));
    aOut.append(CGeomVariable(CGeomConnOlet::g_strVarName[kTapSettlerRotation], pOutlet->m_fSettlerRotation));
    for (int i = 3; i < CGeomConnOlet::g_nVarName; ++i)
        aOut.append(CGeomVariable(CGeomConnOlet::g_strVarName[i], tapLength(i, lengths)));
    return 1;
}

CGeomPoint3d CGeomEntPipe::getCenterPoint() const
{
    const int n = m_aConn.length();
    if (n == 0) return m_pShell->m_ptOrigin;
    if (n == 1) return m_pShell->Center();

    // Where the inward rays of the joints meet, when they all meet the first in one point.
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomRay3d first(m_aConn[0].m_ptOrigin, -m_aConn[0].m_vZDir);
    bool bMet = false;
    bool bOnePoint = true;
    CGeomPoint3d ptMeet;
    for (int i = 1; i < n && bOnePoint; ++i) {
        const CGeomRay3d ray(m_aConn[i].m_ptOrigin, -m_aConn[i].m_vZDir);
        CGeomPoint3d pt;
        if (!first.intersectWith(ray, pt, tol)) continue;
        if (bMet && !pt.isEqualTo(ptMeet, tol)) bOnePoint = false;
        ptMeet = pt;
        bMet = true;
    }
    if (bMet && bOnePoint) return ptMeet;

    double x = 0.0, y = 0.0, z = 0.0;
    for (int i = 0; i < n; ++i) {
        x += m_aConn[i].m_ptOrigin.x;
        y += m_aConn[i].m_ptOrigin.y;
        z += m_aConn[i].m_ptOrigin.z;
    }
    return CGeomPoint3d(x / n, y / n, z / n);
}

int CGeomEntPipe::IsAxisSymmetrical() const
{
    if (m_aConn.length() != 2 || (m_dwKind & kKindNotSymmetrical)) return 0;
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomConnPipe& a = m_aConn[0];
    const CGeomConnPipe& b = m_aConn[1];
    return CGeomRay3d(a.m_ptOrigin, -a.m_vZDir).isOn(b.m_ptOrigin, tol) &&
                   CGeomRay3d(b.m_ptOrigin, -b.m_vZDir).isOn(a.m_ptOrigin, tol)
               ? 1
               : 0;
}

double CGeomEntPipe::GetElevation(_ELEVATIONTYPE nType) const
{
    const CGeomConnPipe* pHold = ConnectorHold();
    if (!pHold) return 0.0;
    double v = 0.0;
    if (pHold->getElevation(nType, v)) return v;
    return pHold->getEnd().z / CGeomMeasure::ScaleLength();
}

void CGeomEntPipe::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const CGeomConnPipe* pHold = ConnectorHold();
    double v = 0.0;
    if (!pHold || !pHold->getElevation(nType, v)) return;
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, CGeomMeasure::ScaleLength() * (fValue - v)));
    transformBy(m);
}

int CGeomEntPipe::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Checked before anything is written, so that no part of a record that cannot be read back
    // reaches the filer.
    if (!GeomListFits<char>(m_aConn) || !GeomListFits<char>(m_aOutlet)) return 0;
    return pFiler->set(kInternalVersion) && GeomSaveRecords<char>(pFiler, m_aConn) && m_subId.Save(pFiler) &&
                   GeomSaveRecords<char>(pFiler, m_aOutlet) && m_shellGap.Save(pFiler)
               ? 1
               : 0;
}

int CGeomEntPipe::OpenInternal(IGeomFiler* pFiler)
{
    m_aConn.setLogicalLength(0);
    m_aOutlet.setLogicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (!GeomOpenRecords<char>(pFiler, m_aConn, GeomListStart::kReadOver, GeomListFailed::kDropped)) return 0;
    // Before version 2 only the owner was kept, as an old object reference in version 0.
    int bOwner = 0;
    switch (cVersion) {
        case 0:
            bOwner = pFiler->getAdesk(&m_subId);
            break;
        case 1:
            bOwner = pFiler->get(static_cast<CGeomObjId*>(&m_subId));
            break;
        default:
            bOwner = m_subId.Open(pFiler);
            break;
    }
    return bOwner &&
                   GeomOpenRecords<char>(pFiler, m_aOutlet, GeomListStart::kReadOver,
                                         GeomListFailed::kDropped) &&
                   m_shellGap.Open(pFiler)
               ? 1
               : 0;
}
