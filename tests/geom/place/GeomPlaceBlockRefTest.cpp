// The placement arms of block references: directions of the block's own frame, base points of
// its line work and insertion point.

#include <gtest/gtest.h>

#include "GeomEntBlock.h"
#include "GeomPlacePoint.h"
#include "GeomPlaceVector.h"
#include "GeomTestUtil.h"
#include "GeomWire.h"
#include "ent/duct/DuctTestUtil.h"

namespace {

CGeomPoint3d blockPoint(const CGeomAxis& view, int nKind, const CGeomEntity* pObject)
{
    return CGeomPlacePoint::GetPoint(view, static_cast<_PLACEPOINT>(nKind), pObject, kObjectBlockRef,
                                     nullptr);
}

}  // namespace

TEST(GeomPlaceBlockRef, BasePointsOfTheWireBoxAndTheInsertionPoint)
{
    CGeomAxis view = planView();
    view.m_ptOrigin.set(50, 60, 70);
    CGeomEntBlock b;
    b.m_pShell->createBox(CGeomPoint3d(10, 10, 10), CGeomPoint3d(20, 20, 20));
    b.m_pShell->m_ptOrigin.set(7, 8, 9);

    // No wire: the origin, not the mesh centre.
    expectNear(CGeomPoint3d(0, 0, 0), blockPoint(view, kPlacePointCentre, &b));
    CGeomWire empty;
    b.setWire(&empty);
    expectNear(CGeomPoint3d(0, 0, 0), blockPoint(view, kPlacePointCentre, &b));

    CGeomWire wire;
    wire.appendLine(new CGeomLine(CGeomPoint3d(2, 2, 0), CGeomPoint3d(6, 2, 0)));
    wire.appendLine(new CGeomLine(CGeomPoint3d(6, 4, 0), CGeomPoint3d(3, 3, 0)));
    b.setWire(&wire);
    expectNear(CGeomPoint3d(4, 3, 0), blockPoint(view, kPlacePointCentre, &b));
    expectNear(CGeomPoint3d(7, 8, 9), blockPoint(view, kPlacePointDamper, &b));
    expectNear(CGeomPoint3d(50, 60, 70), blockPoint(view, kPlacePointView, &b));
    for (int k : {1, 3, 5, 8, 11, 18, 19, 20, 0, 99})
        expectNear(CGeomPoint3d(0, 0, 0), blockPoint(view, k, &b));

    expectNear(CGeomPoint3d(0, 0, 0), CGeomPlacePoint::GetPointBlockRef(view, kPlacePointDamper, nullptr));
    expectNear(CGeomPoint3d(50, 60, 70), CGeomPlacePoint::GetPointBlockRef(view, kPlacePointView, nullptr));
    // Another object given as a block answers only the view points.
    CGeomEntity other;
    other.m_pShell->m_ptOrigin.set(1, 1, 1);
    expectNear(CGeomPoint3d(0, 0, 0), blockPoint(view, kPlacePointDamper, &other));
}

TEST(GeomPlaceBlockRef, DirectionsOfTheOwnFrameThenTheView)
{
    const CGeomAxis view = planView();
    CGeomEntBlock b;
    setFrame(*b.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    const struct
    {
        int kind;
        CGeomVector3d v;
    } cases[] = {
        {7, CGeomVector3d(0, 1, 0)}, {8, CGeomVector3d(0, 0, 1)}, {9, CGeomVector3d(1, 0, 0)},
        {4, CGeomVector3d(1, 0, 0)}, {5, CGeomVector3d(0, 1, 0)}, {3, CGeomVector3d(0, 0, 1)},
        {10, CGeomVector3d()},       {34, CGeomVector3d()},       {60, CGeomVector3d()},
    };
    for (const auto& c : cases) {
        expectVec(c.v, CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(c.kind), &b,
                                                   kObjectBlockRef, nullptr));
    }
    expectVec(CGeomVector3d(), CGeomPlaceVector::GetVectorBlockRef(view, kPlaceVectorObjectX, nullptr));
    expectVec(CGeomVector3d(1, 0, 0), CGeomPlaceVector::GetVectorBlockRef(view, kPlaceVectorViewX, nullptr));
}
