#include "GeomConnId.h"

#include "GeomCut.h"
#include "GeomEntPipe.h"
#include "GeomEntity.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomMeasure.h"

namespace {

const char kVersion = 1;
const int kNoConn = 255;
// The distance every candidate path beats at first.
const double kFarAway = 2147483647.0;

// The cache as a round section on the joint's frame.
void setRound(CGeomConnNeck& neck, const CGeomConnPipe& joint)
{
    neck.m_ptOrigin = joint.m_ptOrigin;
    neck.m_vXDir = joint.m_vXDir;
    neck.m_vZDir = joint.m_vZDir;
    neck.m_nShape = 2;
    neck.m_fDimensionX = joint.m_fDiameter;
    neck.m_fDimensionY = joint.m_fDiameter;
}

// Keeps the air path from a to b when it passes closer to q than the best so far.
void tryAirPath(const CGeomAxis& a, const CGeomAxis& b, int nIndex, const CGeomPoint3d& q, double& fBest,
                int& nBest, CGeomCut& path, CGeomPoint3d& point)
{
    CGeomCut candidate;
    candidate.createAirPath(a, b);
    // An empty path was not built.
    if (candidate.length() == 0) return;
    const CGeomPoint3d closest = candidate.closestPointTo(q);
    const double fDistance = closest.distanceTo(q);
    if (fDistance < fBest - 1e-6) {
        fBest = fDistance;
        nBest = nIndex;
        point = closest;
        path = candidate;
    }
}

}  // namespace

CGeomConnId::CGeomConnId() : CGeomObjId(), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId::CGeomConnId(const CGeomObjId& id) : CGeomObjId(id), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId::CGeomConnId(const __int64& nValue) : CGeomObjId(nValue), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId::CGeomConnId(const CGeomConnId& other)
    : CGeomObjId(other), m_neck(other.m_neck), m_nType(other.m_nType), m_nConn(other.m_nConn)
{}

CGeomConnId& CGeomConnId::operator=(const CGeomConnId& other)
{
    CGeomObjId::operator=(static_cast<const CGeomObjId&>(other));
    m_neck = other.m_neck;
    m_nType = other.m_nType;
    m_nConn = other.m_nConn;
    return *this;
}

CGeomConnId& CGeomConnId::operator=(const CGeomObjId& id)
{
    CGeomObjId::operator=(id);
    return *this;
}

CGeomConnId& CGeomConnId::operator=(const __int64& nValue)
{
    CGeomObjId::operator=(nValue);
    return *this;
}

CGeomConnId::~CGeomConnId() {}

void CGeomConnId::transformBy(const CGeomMatrix3d& m)
{
    m_neck.transformBy(m);
}

void CGeomConnId::clear()
{
    m_nConn = kNoConn;
    m_nType = 0;
    setNull();
    m_neck.reset();
}

int CGeomConnId::isUsable(const CGeomEntity* pEntity) const
{
    return m_nType != 0 && pEntity && m_nType == pEntity->getType() && m_nConn >= 0 &&
                   static_cast<signed char>(m_nConn & 0xFF) >= 0
               ? 1
               : 0;
}

int CGeomConnId::InitConnAxis(const CGeomEntity* pEntity)
{
    m_neck.reset();
    if (!isUsable(pEntity)) return 0;
    if (m_nType == kObjectPipe) {
        const CGeomConnPipe* pJoint = CGeomEntPipe::cast(pEntity)->Connector(m_nConn);
        if (!pJoint) return 0;
        setRound(m_neck, *pJoint);
        return 1;
    }
    return 0;
}

int CGeomConnId::InitPipeFaceAxis(const CGeomEntity* pEntity)
{
    m_neck.reset();
    const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pEntity);
    if (!pPipe || m_nType != kObjectPipe || !isUsable(pEntity)) return 0;
    const CGeomConnPipe* pJoint = pPipe->Connector(m_nConn);
    if (!pJoint) return 0;
    setRound(m_neck, *pJoint);
    m_neck.m_ptOrigin =
        pJoint->m_ptOrigin - pJoint->m_vZDir * (CGeomMeasure::ScaleLength() * pJoint->m_fDepth);
    return 1;
}

int CGeomConnId::InitShellCenter(const CGeomEntity* pEntity)
{
    m_neck.reset();
    if (!pEntity) return 0;
    const CGeomShell& shell = *pEntity->m_pShell;
    m_neck.m_vXDir = shell.m_vXDir;
    m_neck.m_vZDir = shell.m_vZDir;
    m_neck.m_ptOrigin = shell.Center();
    m_neck.m_nShape = 0;
    m_neck.m_fDimensionX = 0.0;
    m_neck.m_fDimensionY = 0.0;
    return 1;
}

int CGeomConnId::InitClosestAirPath(const CGeomEntity* pEntity, const CGeomVector3d& vOffset, CGeomCut& path,
                                    CGeomPoint3d& point, CGeomVector3d& vStartDir,
                                    CGeomVector3d& vEndDir) const
{
    m_neck.reset();
    // An index byte of 255 names no connector, here as in every other use of the reference.
    if (!pEntity || m_nType != pEntity->getType() || m_nConn < 0 ||
        static_cast<signed char>(m_nConn & 0xFF) < 0)
        return 0;

    double fBest = kFarAway;
    int nBest = -1;
    if (m_nType == kObjectPipe) {
        const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pEntity);
        const int n = pPipe->ConnectorSize();
        // A single joint has no path to another.
        if (n < 2) return 0;
        const CGeomConnPipe& start = *pPipe->Connector(0);
        const CGeomPoint3d q = pPipe->Connector(m_nConn)->m_ptOrigin + vOffset;
        for (int i = 1; i < n; ++i) tryAirPath(start, *pPipe->Connector(i), i, q, fBest, nBest, path, point);
        if (nBest < 0) return 0;
        vStartDir = start.m_vZDir;
        vEndDir = pPipe->Connector(nBest)->m_vZDir;
    } else {
        return 0;
    }
    path.Divide(point);
    return 1;
}

int CGeomConnId::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && GeomSetByte(pFiler, m_nType) && GeomSetByte(pFiler, m_nConn) &&
                   pFiler->set(static_cast<const CGeomObjId&>(*this))
               ? 1
               : 0;
}

int CGeomConnId::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion)) return 0;
    m_nType = 0;
    m_nConn = kNoConn;
    if (cVersion != 0 && cVersion != kVersion) return 0;
    if (!GeomGetLowByte(pFiler, m_nType) || !GeomGetLowByte(pFiler, m_nConn)) return 0;
    // The first records kept the reference in the old form, without its flag.
    return (cVersion == 0 ? pFiler->getAdesk(this) : pFiler->get(static_cast<CGeomObjId*>(this))) ? 1 : 0;
}
