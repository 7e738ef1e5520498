// The direction kinds of pipes and flexible ducts: their ends, the layout line and the flow
// direction from the first end.

#include "GeomPlaceVector.h"

#include "GeomAxis.h"
#include "GeomConnNeck.h"
#include "GeomConst.h"
#include "GeomEntFlex.h"
#include "GeomEntPipe.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"

#include <algorithm>

namespace {

CGeomVector3d unit(const CGeomVector3d& v)
{
    return v.normal(GeomConst::kFixedEps);
}

// X, Y or Z of a frame for variants 0 to 2.
CGeomVector3d frameAxis(const CGeomAxis& axis, int nVariant)
{
    // Callers check the range first, since any number other than 0 or 1 ends up at Z.
    if (nVariant == 0) return axis.m_vXDir;
    if (nVariant == 1) return axis.vYDir();
    return axis.m_vZDir;
}

}  // namespace

// The numbering matches that of fittings, so a kind keeps its meaning from ducts to pipes: 33 is
// connector 3, variant 5. The text positions 43 to 48 have no branch here and go to the entity.
CGeomVector3d CGeomPlaceVector::GetVectorPipe(const CGeomAxis& view, _PLACEVECTOR nKind,
                                              const CGeomEntPipe* pPipe)
{
    if (!pPipe) return GetVectorView(view, nKind);
    const int k = nKind;
    if (k >= 10 && k <= 33) return GetVectorPipeConn(view, (k - 10) % 6, pPipe, (k - 10) / 6);
    int nConn = 0, nVariant = 0;
    if (DecodeLayout(k, nConn, nVariant)) return GetVectorPipeLayout(view, nVariant, pPipe, nConn);
    if (k >= 60 && k <= 71) return GetVectorPipeFlow(view, (k - 60) % 4, pPipe, 1 + (k - 60) / 4);
    return GetVectorEntity(view, nKind, pPipe);
}

// A hose has two ends, so each range stops early: 10 to 21 for the start and finish frames, 60 to
// 63 for the flow.
CGeomVector3d CGeomPlaceVector::GetVectorFlex(const CGeomAxis& view, _PLACEVECTOR nKind,
                                              const CGeomEntFlex* pFlex)
{
    if (!pFlex) return GetVectorView(view, nKind);
    const int k = nKind;
    if (k >= 10 && k <= 21) return GetVectorFlexConn(view, (k - 10) % 6, pFlex, (k - 10) / 6);
    int nConn = 0, nVariant = 0;
    // DecodeLayout also accepts the kinds of connectors 2 and 3. Kind 37, for one, decodes to
    // connector 2 and is passed on to the entity.
    if (DecodeLayout(k, nConn, nVariant) && nConn == 1) return GetVectorFlexLayout(view, nVariant, pFlex);
    if (k >= 60 && k <= 63) return GetVectorFlexFlow(view, k - 60, pFlex);
    return GetVectorEntity(view, nKind, pFlex);
}

CGeomVector3d CGeomPlaceVector::GetVectorPipeConn(const CGeomAxis& view, int nVariant,
                                                  const CGeomEntPipe* pPipe, int nConn)
{
    const CGeomConnPipe* pConn = pPipe ? pPipe->Connector(nConn) : nullptr;
    if (!pConn || nVariant < 0 || nVariant > 5) return CGeomVector3d();
    if (nVariant <= 2) return frameAxis(*pConn, nVariant);
    // The first joint faces into the pipe: its section normal is the other way round. The line
    // counts only where the section actually cuts the pipe.
    const CGeomVector3d vNormal = nConn == 0 ? -pConn->m_vZDir : pConn->m_vZDir;
    AcMemArray<CGeomPoint3d> aCut;
    if (!pPipe->m_pShell->intersectWith(CGeomPlane(pConn->m_ptOrigin, vNormal), aCut)) return CGeomVector3d();
    return SectionLine(view, vNormal, nVariant);
}

CGeomVector3d CGeomPlaceVector::GetVectorPipeLayout(const CGeomAxis& view, int nVariant,
                                                    const CGeomEntPipe* pPipe, int nConn)
{
    const CGeomConnPipe* p0 = pPipe ? pPipe->Connector(0) : nullptr;
    if (!p0) return CGeomVector3d();
    // The line runs straight from joint 0 to joint nConn, whatever the pipe does between them.
    // Joints at one place leave no direction, and the reversed Z of joint 0 stands in.
    CGeomVector3d a = unit(pPipe->Connector(nConn)->m_ptOrigin - p0->m_ptOrigin);
    if (a.isZeroLength(GeomConst::kFixedEps)) a = -p0->m_vZDir;
    return DirectionVariant(view, a, nVariant);
}

CGeomVector3d CGeomPlaceVector::GetVectorPipeFlow(const CGeomAxis& view, int nVariant,
                                                  const CGeomEntPipe* pPipe, int nConn)
{
    const CGeomConnPipe* p0 = pPipe ? pPipe->Connector(0) : nullptr;
    if (!p0) return CGeomVector3d();
    // Joint 0 counts backwards, as its Z is subtracted. A straight run with Z (-1,0,0) at joint 0
    // and (1,0,0) at the other gives (2,0,0) / 2 = (1,0,0). Equal directions cancel out and leave
    // the reversed Z of joint 0.
    CGeomVector3d a = unit((pPipe->Connector(nConn)->m_vZDir - p0->m_vZDir) / 2.0);
    if (a.isZeroLength(GeomConst::kFixedEps)) a = -p0->m_vZDir;
    return DirectionVariant(view, a, nVariant);
}

// End 0 is the start and end 1 the finish, and any other number gives an empty direction. The
// frame variants return before the cut is tested, so they do not depend on the hose's size.
CGeomVector3d CGeomPlaceVector::GetVectorFlexConn(const CGeomAxis& view, int nVariant,
                                                  const CGeomEntFlex* pFlex, int nEnd)
{
    if (!pFlex || nEnd < 0 || nEnd > 1 || nVariant < 0 || nVariant > 5) return CGeomVector3d();
    const CGeomAxis end = nEnd == 0 ? pFlex->getStart() : pFlex->getFinish();
    if (nVariant <= 2) return frameAxis(end, nVariant);

    // The section must cut the hose, tested on a round piece of a bare section's size (a bare
    // section has none: the piece is as thin as that leaves it).
    CGeomConnNeck neck;
    neck = end;
    const CGeomVector3d vNormal = nEnd == 0 ? -end.m_vZDir : end.m_vZDir;
    // Half the larger side, brought to drawing scale: sides of 200 and 100 give a radius of 100
    // times the scale.
    const double fRadius =
        CGeomMeasure::ScaleLength() * std::max(neck.m_fDimensionX, neck.m_fDimensionY) * 0.5;
    CGeomShell round;
    // The test piece is built at the end's own origin and Z, so the section plane below passes
    // through that origin, square to the piece's direction.
    round.createRoundShape(end.m_ptOrigin, end.m_vZDir, fRadius, GeomConst::kPi / 4.0, 1);
    AcMemArray<CGeomPoint3d> aCut;
    if (!round.intersectWith(CGeomPlane(end.m_ptOrigin, vNormal), aCut)) return CGeomVector3d();
    return SectionLine(view, vNormal, nVariant);
}

CGeomVector3d CGeomPlaceVector::GetVectorFlexLayout(const CGeomAxis& view, int nVariant,
                                                    const CGeomEntFlex* pFlex)
{
    if (!pFlex) return CGeomVector3d();
    // The inner points play no part: the direction is the straight one from start to finish.
    return DirectionVariant(view, unit(pFlex->getFinish().m_ptOrigin - pFlex->getStart().m_ptOrigin),
                            nVariant);
}

CGeomVector3d CGeomPlaceVector::GetVectorFlexFlow(const CGeomAxis& view, int nVariant,
                                                  const CGeomEntFlex* pFlex)
{
    if (!pFlex) return CGeomVector3d();
    // The start's Z is subtracted as a pipe's joint 0 is: start (-1,0,0) and finish (0,1,0) give
    // the diagonal (0.5,0.5,0) before it is brought to unit length.
    return DirectionVariant(view, unit((pFlex->getFinish().m_vZDir - pFlex->getStart().m_vZDir) / 2.0),
                            nVariant);
}
