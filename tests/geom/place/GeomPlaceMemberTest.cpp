// The placement kinds of linear building members: directions along and across columns, steel
// members and bar joists, and their start, end and middle points.

#include <gtest/gtest.h>

#include <cmath>

#include "GeomEntBar.h"
#include "GeomEntColumn.h"
#include "GeomEntSteel.h"
#include "GeomEntWall.h"
#include "GeomPlacePoint.h"
#include "GeomPlaceVector.h"
#include "GeomShell.h"
#include "ent/duct/DuctTestUtil.h"

namespace {

CGeomVector3d vectorOf(const CGeomEntity* pObject, _OBJECTTYPE nType, int nKind,
                       const CGeomAxis& view = planView())
{
    return CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(nKind), pObject, nType, nullptr);
}

CGeomPoint3d pointOf(const CGeomEntity* pObject, _OBJECTTYPE nType, int nKind,
                     const CGeomAxis& view = planView())
{
    return CGeomPlacePoint::GetPoint(view, static_cast<_PLACEPOINT>(nKind), pObject, nType, nullptr);
}

}  // namespace

TEST(GeomPlaceMember, DirectionsAlongAndAcrossMembers)
{
    // A steel member lying along -X in the plan, its frame's X up.
    CGeomEntSteel steel;
    setFrame(*steel.m_pShell, CGeomPoint3d(5, 5, 0), CGeomVector3d(0, 0, 1), CGeomVector3d(-1, 0, 0));
    expectVec(CGeomVector3d(-1, 0, 0), vectorOf(&steel, kObjectSteel, 34));
    expectVec(CGeomVector3d(1, 0, 0), vectorOf(&steel, kObjectSteel, 35));  // turned towards +view X
    expectVec(CGeomVector3d(1, 0, 0), vectorOf(&steel, kObjectSteel, 36));  // square to view Y: +view X
    expectVec(CGeomVector3d(0, 0, 1), vectorOf(&steel, kObjectSteel, 57));  // the frame's X

    // Along (1, -1) in the plan: 35 keeps its way towards +X, 36 turns towards +Y.
    const double r = 1.0 / std::sqrt(2.0);
    setFrame(*steel.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 0, 1), CGeomVector3d(2, -2, 0));
    expectVec(CGeomVector3d(2, -2, 0), vectorOf(&steel, kObjectSteel, 34));  // the raw axis
    expectVec(CGeomVector3d(r, -r, 0), vectorOf(&steel, kObjectSteel, 35));
    expectVec(CGeomVector3d(-r, r, 0), vectorOf(&steel, kObjectSteel, 36));

    // An upright column seen in the plan has no direction in the view plane.
    CGeomEntColumn column;
    setFrame(*column.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    expectVec(CGeomVector3d(0, 0, 1), vectorOf(&column, kObjectColumn, 34));
    expectVec(CGeomVector3d(), vectorOf(&column, kObjectColumn, 35));
    expectVec(CGeomVector3d(), vectorOf(&column, kObjectColumn, 36));
    expectVec(CGeomVector3d(0, 1, 0), vectorOf(&column, kObjectColumn, 57));

    // A bar joist runs along its X; 57 is its -Y.
    CGeomEntBar bar;
    setFrame(*bar.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    expectVec(CGeomVector3d(0, 1, 0), vectorOf(&bar, kObjectBarJoist, 34));
    expectVec(CGeomVector3d(0, 1, 0), vectorOf(&bar, kObjectBarJoist, 36));
    expectVec(CGeomVector3d(1, 0, 0), vectorOf(&bar, kObjectBarJoist, 57));  // Y = Z x X = (-1, 0, 0)

    // Every other kind as any entity: the object's frame, then the view; nothing else.
    for (const CGeomEntity* p :
         {static_cast<const CGeomEntity*>(&column), static_cast<const CGeomEntity*>(&bar)}) {
        const _OBJECTTYPE t = p->getType();
        expectVec(p->m_pShell->m_vZDir, vectorOf(p, t, 9));
        expectVec(CGeomVector3d(0, 0, 1), vectorOf(p, t, 3));
        for (int k : {10, 37, 58, 60, 43, 51}) expectVec(CGeomVector3d(), vectorOf(p, t, k));
    }
    // Without a member only the view and world kinds resolve; an object of another class under a
    // member's type answers its own frame as well.
    CGeomEntWall wall;
    setFrame(*wall.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 0, 1), CGeomVector3d(1, 0, 0));
    for (int t : {kObjectColumn, kObjectSteel, kObjectBarJoist}) {
        const _OBJECTTYPE nType = static_cast<_OBJECTTYPE>(t);
        expectVec(CGeomVector3d(0, 1, 0), vectorOf(nullptr, nType, 5));
        expectVec(CGeomVector3d(), vectorOf(nullptr, nType, 34));
        expectVec(CGeomVector3d(), vectorOf(nullptr, nType, 9));
        expectVec(CGeomVector3d(1, 0, 0), vectorOf(&wall, nType, 9));
        expectVec(CGeomVector3d(), vectorOf(&wall, nType, 34));
        expectVec(CGeomVector3d(), vectorOf(&wall, nType, 57));
    }
}

TEST(GeomPlaceMember, StartEndAndMiddlePoints)
{
    CGeomAxis view = planView();
    view.m_ptOrigin = CGeomPoint3d(7, 7, 7);

    CGeomEntColumn column;
    column.m_fHeight = 120;
    column.m_pShell->createBox(CGeomPoint3d(-1, -1, 0), CGeomPoint3d(1, 1, 120));
    setFrame(*column.m_pShell, CGeomPoint3d(10, 20, 30), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    expectPt(CGeomPoint3d(10, 20, 30), pointOf(&column, kObjectColumn, 18, view));
    expectPt(CGeomPoint3d(10, 20, 150), pointOf(&column, kObjectColumn, 19, view));
    expectPt(CGeomPoint3d(0, 0, 60), pointOf(&column, kObjectColumn, 4, view));  // the mesh's centre
    expectPt(CGeomPoint3d(7, 7, 7), pointOf(&column, kObjectColumn, 2, view));
    expectPt(CGeomPoint3d(), pointOf(&column, kObjectColumn, 5, view));

    CGeomEntSteel steel;
    steel.m_fLength = 48;
    setFrame(*steel.m_pShell, CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 0, 1), CGeomVector3d(0, -1, 0));
    expectPt(CGeomPoint3d(1, 2, 3), pointOf(&steel, kObjectSteel, 18, view));
    expectPt(CGeomPoint3d(1, -46, 3), pointOf(&steel, kObjectSteel, 19, view));

    CGeomEntBar bar;
    bar.m_fValue5 = 240;
    setFrame(*bar.m_pShell, CGeomPoint3d(0, 0, 100), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    expectPt(CGeomPoint3d(0, 120, 100), pointOf(&bar, kObjectBarJoist, 4, view));
    expectPt(CGeomPoint3d(0, 0, 100), pointOf(&bar, kObjectBarJoist, 18, view));
    expectPt(CGeomPoint3d(0, 240, 100), pointOf(&bar, kObjectBarJoist, 19, view));
    expectPt(CGeomPoint3d(7, 7, 7), pointOf(&bar, kObjectBarJoist, 2, view));

    // No member: the view points; another class under a member's type: its centre and the view
    // points.
    CGeomEntWall wall;
    wall.m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 4, 6));
    for (int t : {kObjectColumn, kObjectSteel, kObjectBarJoist}) {
        const _OBJECTTYPE nType = static_cast<_OBJECTTYPE>(t);
        expectPt(CGeomPoint3d(), pointOf(nullptr, nType, 18, view));
        expectPt(CGeomPoint3d(), pointOf(nullptr, nType, 4, view));
        expectPt(CGeomPoint3d(7, 7, 7), pointOf(&wall, nType, 2, view));
        expectPt(CGeomPoint3d(), pointOf(&wall, nType, 18, view));
        expectPt(CGeomPoint3d(1, 2, 3), pointOf(&wall, nType, 4, view));
    }
}
