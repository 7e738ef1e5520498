// Placement directions and base points of pipes, flexible ducts and hangers.

#include <gtest/gtest.h>

#include <cmath>

#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomEntFlex.h"
#include "GeomEntHang.h"
#include "GeomEntPipe.h"
#include "GeomPlacePoint.h"
#include "GeomPlaceVector.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"

namespace {

const CGeomAxis kPlan;  // X along the world X, looking down

CGeomConnPipe joint(const CGeomPoint3d& p, const CGeomVector3d& z)
{
    CGeomConnPipe c;
    c.m_ptOrigin = p;
    c.m_vZDir = z;
    c.m_vXDir = z.perpVector();
    return c;
}

// An elbow: joint 0 at the origin facing -X, joint 1 at (0,30,0) facing +Y, in a box round both.
CGeomEntPipe elbow()
{
    CGeomEntPipe p;
    p.m_aConn.append(joint(CGeomPoint3d(0, 0, 0), -CGeomVector3d::kXAxis));
    p.m_aConn.append(joint(CGeomPoint3d(0, 30, 0), CGeomVector3d::kYAxis));
    p.m_pShell->createBox(CGeomPoint3d(-1, -1, -1), CGeomPoint3d(1, 31, 1));
    return p;
}

// A hose from the origin (leaving along +X) through the inner points to (10,2,0) (arriving along +Y).
CGeomEntFlex hose()
{
    CGeomEntFlex f;
    f.setStart(CGeomAxis(CGeomPoint3d(0, 0, 0), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis));
    f.setFinish(CGeomAxis(CGeomPoint3d(10, 2, 0), -CGeomVector3d::kXAxis, CGeomVector3d::kYAxis));
    f.m_aPoints.append(CGeomPoint3d(10, 0, 0));
    f.getVars(1)->AddVariable(CGeomVariable(L"Diameter", 6.0));
    return f;
}

CGeomVector3d vec(const CGeomEntity* p, int nKind, _OBJECTTYPE nType, const CGeomAxis& view = kPlan)
{
    return CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(nKind), p, nType, nullptr);
}

CGeomPoint3d pt(const CGeomEntity* p, int nKind, _OBJECTTYPE nType, const CGeomAxis& view = kPlan)
{
    return CGeomPlacePoint::GetPoint(view, static_cast<_PLACEPOINT>(nKind), p, nType, nullptr);
}

const double kEps = 1e-9;

}  // namespace

TEST(GeomPlaceVector, PipeConnectorKinds)
{
    const CGeomEntPipe p = elbow();
    expectNear(CGeomVector3d(0, -1, 0).normal(1e-12), vec(&p, 10, kObjectPipe).normal(1e-12),
               kEps);  // joint 0 X
    expectNear(-CGeomVector3d::kXAxis, vec(&p, 12, kObjectPipe));
    expectNear(CGeomVector3d::kYAxis, vec(&p, 18, kObjectPipe));  // joint 1 Z
    // Joints 2 and 3 wrap round to the pipe's joints.
    expectNear(-CGeomVector3d::kXAxis, vec(&p, 24, kObjectPipe));
    expectNear(CGeomVector3d::kYAxis, vec(&p, 30, kObjectPipe));

    // The section line of joint 0: its normal turned round to +X, so the line runs along -Y for
    // variant 3; variant 4 turns it towards +X (then +Y), 5 towards +Y.
    expectNear(CGeomVector3d(0, -1, 0), vec(&p, 13, kObjectPipe), kEps);
    expectNear(CGeomVector3d(0, 1, 0), vec(&p, 14, kObjectPipe), kEps);
    expectNear(CGeomVector3d(0, 1, 0), vec(&p, 15, kObjectPipe), kEps);
    // Joint 1's normal stays +Y: the line along +X for variant 3.
    expectNear(CGeomVector3d(1, 0, 0), vec(&p, 19, kObjectPipe), kEps);

    // A section plane that misses the pipe's mesh gives no line.
    CGeomEntPipe away = p;
    away.m_pShell->createBox(CGeomPoint3d(5, 5, -1), CGeomPoint3d(6, 6, 1));
    for (int k : {13, 14, 15, 19}) expectNear(CGeomVector3d(), vec(&away, k, kObjectPipe));
    // Plain frame kinds stay.
    expectNear(-CGeomVector3d::kXAxis, vec(&away, 12, kObjectPipe));
}

TEST(GeomPlaceVector, PipeLayoutAndFlowKinds)
{
    CGeomEntPipe p = elbow();
    expectNear(CGeomVector3d::kYAxis, vec(&p, 34, kObjectPipe), kEps);
    expectNear(CGeomVector3d(1, 0, 0), vec(&p, 57, kObjectPipe), kEps);  // A x view Z
    // Flow: halfway between the two outward directions.
    const CGeomVector3d flow = CGeomVector3d(1, 1, 0).normal(1e-12);
    expectNear(flow, vec(&p, 60, kObjectPipe), kEps);
    expectNear(flow, vec(&p, 62, kObjectPipe), kEps);

    // Joint 1 on joint 0: the layout falls back to -Z of joint 0.
    p.m_aConn[1].m_ptOrigin = p.m_aConn[0].m_ptOrigin;
    expectNear(CGeomVector3d::kXAxis, vec(&p, 34, kObjectPipe), kEps);
    // Both joints facing the same way: the flow falls back too.
    p.m_aConn[1].m_vZDir = p.m_aConn[0].m_vZDir;
    expectNear(CGeomVector3d::kXAxis, vec(&p, 60, kObjectPipe), kEps);

    // Without joints nothing of the pipe's own resolves; the frame and view kinds still do.
    CGeomEntPipe bare;
    for (int k : {10, 13, 34, 36, 60, 71}) expectNear(CGeomVector3d(), vec(&bare, k, kObjectPipe));
    expectNear(CGeomVector3d::kXAxis, vec(&bare, 7, kObjectPipe));
    expectNear(CGeomVector3d::kYAxis, vec(&bare, 5, kObjectPipe));
    // Another class under the pipe's type: its frame and the view, nothing of a pipe's.
    CGeomEntFlex flex = hose();
    expectNear(CGeomVector3d::kXAxis, vec(&flex, 9, kObjectPipe));
    expectNear(CGeomVector3d::kXAxis, vec(&flex, 4, kObjectPipe));
    expectNear(CGeomVector3d(), vec(&flex, 10, kObjectPipe));
    expectNear(CGeomVector3d(), vec(&p, 10, kObjectFlexDuct));
}

TEST(GeomPlaceVector, FlexibleDuctKinds)
{
    const CGeomEntFlex f = hose();
    expectNear(CGeomVector3d::kYAxis, vec(&f, 10, kObjectFlexDuct));   // start X
    expectNear(CGeomVector3d::kXAxis, vec(&f, 12, kObjectFlexDuct));   // start Z, as stored
    expectNear(-CGeomVector3d::kXAxis, vec(&f, 16, kObjectFlexDuct));  // finish X
    expectNear(CGeomVector3d::kYAxis, vec(&f, 18, kObjectFlexDuct));   // finish Z
    // A hose has two ends only.
    for (int k = 22; k <= 33; ++k) expectNear(CGeomVector3d(), vec(&f, k, kObjectFlexDuct));

    // One path, from start to finish; other layout kinds are not the hose's.
    const CGeomVector3d a = CGeomVector3d(10, 2, 0).normal(1e-12);
    expectNear(a, vec(&f, 34, kObjectFlexDuct), kEps);
    expectNear(a.crossProduct(CGeomVector3d::kZAxis).normal(1e-12), vec(&f, 57, kObjectFlexDuct), kEps);
    expectNear(a, vec(&f, 35, kObjectFlexDuct), kEps);
    expectNear(a, vec(&f, 36, kObjectFlexDuct), kEps);
    for (int k : {37, 40, 58, 64, 71}) expectNear(CGeomVector3d(), vec(&f, k, kObjectFlexDuct));

    // Flow from the start's Z to the finish's; no fallback where they agree.
    expectNear(CGeomVector3d(-1, 1, 0).normal(1e-12), vec(&f, 60, kObjectFlexDuct), kEps);
    CGeomEntFlex straight = f;
    straight.setFinish(CGeomAxis(CGeomPoint3d(10, 0, 0), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis));
    for (int k = 60; k <= 63; ++k) expectNear(CGeomVector3d(), vec(&straight, k, kObjectFlexDuct));

    // The section test is made on a round piece sized by a bare section, of radius 0: it still
    // meets the end's own plane, so the lines resolve. The start's normal is turned round.
    for (int k : {13, 14, 15}) expectNear(CGeomVector3d::kYAxis, vec(&f, k, kObjectFlexDuct), kEps);
    for (int k : {19, 20, 21}) expectNear(CGeomVector3d::kXAxis, vec(&f, k, kObjectFlexDuct), kEps);
    // An end in the view plane: the view X.
    CGeomEntFlex up = f;
    up.setStart(CGeomAxis(CGeomPoint3d(0, 0, 0), CGeomVector3d::kXAxis, CGeomVector3d::kZAxis));
    const CGeomAxis turned(CGeomPoint3d(), CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    expectNear(CGeomVector3d::kYAxis, vec(&up, 13, kObjectFlexDuct, turned), kEps);

    // A null hose: the view kinds only.
    expectNear(CGeomVector3d::kXAxis, vec(nullptr, 4, kObjectFlexDuct));
    expectNear(CGeomVector3d(), vec(nullptr, 34, kObjectFlexDuct));
}

TEST(GeomPlacePoint, PipeKinds)
{
    const CGeomEntPipe p = elbow();
    expectNear(CGeomPoint3d(0, 0, 0), pt(&p, 3, kObjectPipe));
    expectNear(CGeomPoint3d(0, 30, 0), pt(&p, 5, kObjectPipe));
    expectNear(CGeomPoint3d(0, 0, 0), pt(&p, 6, kObjectPipe));  // joint 2 wraps to joint 0
    expectNear(CGeomPoint3d(0, 15, 0), pt(&p, 8, kObjectPipe));
    expectNear(CGeomPoint3d(0, 15, 0), pt(&p, 10, kObjectPipe));
    expectNear(CGeomPoint3d(0, 15, 0), pt(&p, 4, kObjectPipe));  // the mesh centre
    CGeomAxis view(CGeomPoint3d(7, 7, 7));
    expectNear(CGeomPoint3d(7, 7, 7), pt(&p, 2, kObjectPipe, view));
    expectNear(CGeomPoint3d(0, 0, 0), pt(&p, 1, kObjectPipe, view));

    // Without joints: the centre for every joint kind.
    CGeomEntPipe bare;
    bare.m_pShell->createBox(CGeomPoint3d(2, 2, 2), CGeomPoint3d(4, 4, 4));
    for (int k : {3, 5, 7, 8, 10}) expectNear(CGeomPoint3d(3, 3, 3), pt(&bare, k, kObjectPipe));
}

TEST(GeomPlacePoint, FlexibleDuctKinds)
{
    CGeomEntFlex f = hose();
    f.m_pShell->createBox(CGeomPoint3d(0, -1, -1), CGeomPoint3d(10, 3, 1));
    f.setStart(CGeomAxis(CGeomPoint3d(0, 0, 0), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis));
    expectNear(CGeomPoint3d(0, 0, 0), pt(&f, 3, kObjectFlexDuct));
    expectNear(CGeomPoint3d(10, 2, 0), pt(&f, 5, kObjectFlexDuct));
    expectNear(CGeomPoint3d(5, 1, 0), pt(&f, 8, kObjectFlexDuct));
    // Halfway along the path, not the mesh centre.
    expectNear(CGeomPoint3d(6, 0, 0), pt(&f, 4, kObjectFlexDuct), kEps);
    // Connector kinds a hose does not have: the view points.
    expectNear(CGeomPoint3d(0, 0, 0), pt(&f, 6, kObjectFlexDuct));

    CGeomEntFlex straight;
    straight.setFinish(CGeomAxis(CGeomPoint3d(4, 0, 0)));
    expectNear(CGeomPoint3d(2, 0, 0), pt(&straight, 4, kObjectFlexDuct), kEps);
    // Halfway lands on an inner point; a hose of no length answers its start.
    CGeomEntFlex knee = straight;
    knee.m_aPoints.append(CGeomPoint3d(2, 2, 0));
    knee.setFinish(CGeomAxis(CGeomPoint3d(4, 0, 0)));
    expectNear(CGeomPoint3d(2, 2, 0), pt(&knee, 4, kObjectFlexDuct), kEps);
    CGeomEntFlex none;
    none.setStart(CGeomAxis(CGeomPoint3d(3, 3, 3)));
    none.setFinish(CGeomAxis(CGeomPoint3d(3, 3, 3)));
    expectNear(CGeomPoint3d(3, 3, 3), pt(&none, 4, kObjectFlexDuct));
}

TEST(GeomPlacePoint, HangerKindsAndTheRodSwitches)
{
    CGeomEntHang h;
    h.m_dwKind = 0x201;
    h.m_fTop = 10.0;
    h.m_fWidth = 20.0;
    h.m_fRodGap1 = 2.0;
    h.m_fSizeB = 4.0;
    h.m_pShell->createBox(CGeomPoint3d(-2, -2, -2), CGeomPoint3d(0, 0, 0));
    h.m_pShell->m_ptOrigin = CGeomPoint3d::kOrigin;  // the mesh off the insertion point
    expectNear(CGeomPoint3d(0, 0, 10), pt(&h, 20, kObjectHanger));
    expectNear(CGeomPoint3d(-14, 0, 10), pt(&h, 21, kObjectHanger));  // no switch: the rod
    expectNear(CGeomPoint3d(14, 0, 10), pt(&h, 22, kObjectHanger));
    expectNear(CGeomPoint3d(-1, -1, -1), pt(&h, 4, kObjectHanger));

    const struct
    {
        const wchar_t* szRod;
        bool bPoint;
    } cases[] = {{L"No", false}, {L"no", true}, {L"NO", true}, {L"Yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.szRod).GetString());
        h.getVars(1)->AddVariable(CGeomVariable(L"Rod1", c.szRod));
        h.getVars(1)->AddVariable(CGeomVariable(L"Rod2", c.szRod));
        expectNear(c.bPoint ? CGeomPoint3d(-14, 0, 10) : CGeomPoint3d::kOrigin, pt(&h, 21, kObjectHanger));
        expectNear(c.bPoint ? CGeomPoint3d(14, 0, 10) : CGeomPoint3d::kOrigin, pt(&h, 22, kObjectHanger));
    }
    // The hanger's kinds belong to hangers only.
    const CGeomEntPipe p = elbow();
    expectNear(CGeomPoint3d::kOrigin, pt(&p, 20, kObjectPipe));
    expectNear(CGeomPoint3d::kOrigin, pt(&p, 21, kObjectHanger));
    expectNear(CGeomPoint3d(0, 15, 0), pt(&p, 4, kObjectHanger));  // still its centre
    expectNear(CGeomPoint3d::kOrigin, pt(&p, 3, kObjectFlexDuct));
}
