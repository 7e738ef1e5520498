// CGeomConnId: the initialisers that fill the cache from the referenced entity. They read the
// entity classes, so they live with them; the reference itself is a connector's business.

#include "GeomConnId.h"

#include "GeomConst.h"
#include "GeomCut.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomEntity.h"
#include "GeomMeasure.h"

namespace {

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

// Of the air paths from connector 0 of the entity to each other connector, keeps the one that
// passes closest to the referenced connector's origin moved by the offset, divided at the point
// nearest to it; 0 when no path can be built. An empty path was not built.
template <class Entity>
int closestAirPath(const Entity& entity, int nConn, const CGeomVector3d& vOffset, CGeomCut& path,
                   CGeomPoint3d& point, CGeomVector3d& vStartDir, CGeomVector3d& vEndDir)
{
    // A single connector has no path to another.
    const int n = entity.ConnectorSize();
    if (n < 2) return 0;
    const CGeomAxis& start = *entity.Connector(0);
    const CGeomPoint3d q = entity.Connector(nConn)->m_ptOrigin + vOffset;
    double fBest = GeomConst::kBoxStart;
    int nBest = -1;
    for (int i = 1; i < n; ++i) {
        CGeomCut candidate;
        candidate.createAirPath(start, *entity.Connector(i));
        if (candidate.length() == 0) continue;
        const CGeomPoint3d closest = candidate.closestPointTo(q);
        const double fDistance = closest.distanceTo(q);
        if (fDistance < fBest - GeomConst::kFixedEps) {
            fBest = fDistance;
            nBest = i;
            point = closest;
            path = candidate;
        }
    }
    if (nBest < 0) return 0;
    path.Divide(point);
    vStartDir = start.m_vZDir;
    vEndDir = entity.Connector(nBest)->m_vZDir;
    return 1;
}

}  // namespace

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
    if (m_nType == kObjectDuct) {
        // The connector's own frame (not its end point) and its outside section, insulation gap
        // included whichever wall is current.
        const CGeomConnDuct& conn = *CGeomEntDuct::cast(pEntity)->Connector(m_nConn);
        m_neck.m_ptOrigin = conn.m_ptOrigin;
        m_neck.m_vXDir = conn.m_vXDir;
        m_neck.m_vZDir = conn.m_vZDir;
        m_neck.m_nShape = conn.m_nShape;
        m_neck.m_fDimensionX = conn.GetOutputX(1);
        m_neck.m_fDimensionY = conn.GetOutputY(1);
        return 1;
    }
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

    if (m_nType == kObjectDuct)
        return closestAirPath(*CGeomEntDuct::cast(pEntity), m_nConn, vOffset, path, point, vStartDir,
                              vEndDir);
    if (m_nType == kObjectPipe)
        return closestAirPath(*CGeomEntPipe::cast(pEntity), m_nConn, vOffset, path, point, vStartDir,
                              vEndDir);
    return 0;
}
