/*
 * Looks up the codes of the pieces and taps a duct route needs, and keeps the geometry of one
 * route node. The lookups go through two fixed tables and answer kRouteNone for input outside
 * them. The ends of the main run and the branches are stored as offsets from the node's position,
 * so getEndPoints adds them to it and transformBy has to change both together.
 */
#include "GeomLayNodeId.h"

#include "GeomMatrix3d.h"

namespace {

// Route codes by node type (rows 1 to 20) and section shape (rectangular, round, oval).
const int kRouteTable[kLayoutNodeLast][3] = {
    {1, 21, 40},  {4, 23, 44},  {4, 23, 43},  {2, 22, 41},  {8, 27, 48},  {7, 26, 47},  {6, 25, 46},
    {9, 28, 49},  {10, 29, 50}, {12, 31, 52}, {11, 30, 51}, {13, 13, 13}, {14, 14, 14}, {32, 32, 32},
    {33, 33, 33}, {53, 53, 53}, {54, 54, 54}, {5, 24, 45},  {0, 0, 0},    {16, 35, 56},
};

// Node types whose piece is the same for every section, whatever the shape says.
const int kAnyShapeFirst = 12;
const int kAnyShapeLast = 17;

// Tap codes by the main run's shape (rows) and the tap's shape (columns).
const int kTapTable[3][3] = {
    {17, 18, 19},
    {37, 36, 38},
    {37, 37, 36},
};

bool isShape(int nShape)
{
    // The callers use the shape less one as a table index, so a value outside this range must not
    // get past here.
    return nShape >= kGeomNodeRect && nShape <= kGeomNodeOval;
}

}  // namespace

CGeomLayNodeId::CGeomLayNodeId() : m_nNodeType(kLayoutNodeNone) {}

CGeomLayNodeId::CGeomLayNodeId(const CGeomPoint3d& p)
    : m_nNodeType(kLayoutNodeNone), m_ptPoint(p), m_ptSecond(p)
{}

CGeomLayNodeId::~CGeomLayNodeId() {}

void CGeomLayNodeId::clear()
{
    m_ptPoint = CGeomPoint3d::kOrigin;
    m_ptSecond = CGeomPoint3d::kOrigin;
    m_vDirection = CGeomVector3d::kZero;
    m_aBranch.setLogicalLength(0);
    m_nNodeType = kLayoutNodeNone;
}

_ROUTETYPE CGeomLayNodeId::GetRouteType(_LAYOUTNODETYPE nNode, _GEOMNODETYPE nShape)
{
    if (nNode < 1 || nNode > kLayoutNodeLast) return kRouteNone;
    const int* pRow = kRouteTable[nNode - 1];
    // Decided before the shape is looked at: node type 12 gives 13 even for an unknown shape,
    // where node type 4 would give none.
    if (nNode >= kAnyShapeFirst && nNode <= kAnyShapeLast) return static_cast<_ROUTETYPE>(pRow[0]);
    return isShape(nShape) ? static_cast<_ROUTETYPE>(pRow[nShape - 1]) : kRouteNone;
}

_ROUTETYPE CGeomLayNodeId::GetRouteType(_GEOMNODETYPE nShape) const
{
    return GetRouteType(m_nNodeType, nShape);
}

_ROUTETYPE CGeomLayNodeId::GetTapType(_GEOMNODETYPE nMain, _GEOMNODETYPE nTap)
{
    if (!isShape(nMain) || !isShape(nTap)) return kRouteNone;
    // The order of the arguments matters: a round main run with a rectangular tap gives 37, a
    // rectangular one with a round tap 18.
    return static_cast<_ROUTETYPE>(kTapTable[nMain - 1][nTap - 1]);
}

void CGeomLayNodeId::getEndPoints(AcMemArray<CGeomPoint3d>& aPoints) const
{
    if (m_nNodeType < 1 || m_nNodeType > kLayoutNodeLast) return;
    aPoints.append(m_ptPoint + m_vDirection);
    for (int i = 0; i < m_aBranch.length(); ++i) aPoints.append(m_ptPoint + m_aBranch[i]);
}

void CGeomLayNodeId::transformBy(const CGeomMatrix3d& m)
{
    m_ptPoint.transformBy(m);
    m_ptSecond.transformBy(m);
    m_vDirection.transformBy(m);
    for (int i = 0; i < m_aBranch.length(); ++i) m_aBranch[i].transformBy(m);
}
