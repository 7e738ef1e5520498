// Connector references: construction and the three assignments, clear, moving the cache, the
// initialising operations on pipes and fittings, and the records of both versions.

#include <gtest/gtest.h>

#include "GeomConnId.h"
#include "GeomCut.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

CGeomConnPipe pipeJoint(const CGeomPoint3d& p, const CGeomVector3d& z, double fDiameter = 2.0)
{
    CGeomConnPipe c;
    c.m_ptOrigin = p;
    c.m_vZDir = z;
    c.m_vXDir = z.perpVector();
    c.m_fDiameter = fDiameter;
    return c;
}

// Three joints: a run along X from -10 to 10 and a branch up to (0, 10, 0).
CGeomEntPipe tee()
{
    CGeomEntPipe pipe;
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(-10, 0, 0), -CGeomVector3d::kXAxis, 4.0));
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(10, 0, 0), CGeomVector3d::kXAxis, 4.0));
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(0, 10, 0), CGeomVector3d::kYAxis, 2.0));
    return pipe;
}

// A duct connector of that section at p, Z (out of the fitting) along z.
CGeomConnDuct ductEnd(const CGeomPoint3d& p, const CGeomVector3d& z, double fWidth = 12.0,
                      double fHeight = 8.0)
{
    CGeomConnDuct c;
    c.m_ptOrigin = p;
    c.m_vZDir = z;
    c.m_vXDir = z.perpVector();
    c.m_nShape = 1;
    c.m_fDimensionX = fWidth;
    c.m_fDimensionY = fHeight;
    return c;
}

CGeomConnId refTo(int nType, int nConn)
{
    CGeomConnId id(__int64(50));
    id.m_nType = nType;
    id.m_nConn = nConn;
    return id;
}

// A cache that is not the default one.
void fillCache(CGeomConnId& id)
{
    id.m_neck.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    id.m_neck.m_nShape = 1;
    id.m_neck.m_fDimensionX = 8.0;
    id.m_neck.m_fDimensionY = 6.0;
}

}  // namespace

TEST(GeomConnId, ConstructionAndAssignment)
{
    const CGeomConnId def;
    EXPECT_TRUE(def.m_bHost);
    EXPECT_EQ(0, def.get());
    EXPECT_EQ(0, def.m_nType);
    EXPECT_EQ(255, def.m_nConn);

    CGeomObjId plain(__int64(9));
    plain.m_bHost = false;
    const CGeomConnId fromId(plain);
    EXPECT_FALSE(fromId.m_bHost);
    EXPECT_EQ(9, fromId.get());
    EXPECT_EQ(255, fromId.m_nConn);
    const CGeomConnId fromValue(__int64(11));
    EXPECT_TRUE(fromValue.m_bHost);
    EXPECT_EQ(11, fromValue.get());

    CGeomConnId id = refTo(kObjectPipe, 2);
    fillCache(id);
    const CGeomConnId copy(id);
    EXPECT_EQ(kObjectPipe, copy.m_nType);
    EXPECT_EQ(2, copy.m_nConn);
    EXPECT_EQ(1, copy.m_neck.m_nShape);
    expectNear(CGeomPoint3d(1, 2, 3), copy.m_neck.m_ptOrigin);

    // From an object reference: its flag and value; type, index and cache stay.
    id = plain;
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(9, id.get());
    EXPECT_EQ(kObjectPipe, id.m_nType);
    EXPECT_EQ(2, id.m_nConn);
    EXPECT_EQ(8.0, id.m_neck.m_fDimensionX);
    // From a number: the value only.
    id = __int64(12);
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(12, id.get());

    CGeomConnId other;
    other = copy;
    EXPECT_EQ(50, other.get());
    EXPECT_EQ(2, other.m_nConn);
    EXPECT_EQ(6.0, other.m_neck.m_fDimensionY);
}

TEST(GeomConnId, ClearAndTransform)
{
    CGeomConnId id = refTo(kObjectPipe, 2);
    id.m_bHost = false;
    fillCache(id);
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 5));
    id.transformBy(m);
    expectNear(CGeomPoint3d(1, 2, 8), id.m_neck.m_ptOrigin);
    EXPECT_EQ(50, id.get());

    id.clear();
    EXPECT_FALSE(id.m_bHost);
    EXPECT_EQ(0, id.get());
    EXPECT_EQ(0, id.m_nType);
    EXPECT_EQ(255, id.m_nConn);
    expectNear(CGeomPoint3d::kOrigin, id.m_neck.m_ptOrigin);
    // The section's shape and sizes are not part of the frame.
    EXPECT_EQ(1, id.m_neck.m_nShape);
    EXPECT_EQ(8.0, id.m_neck.m_fDimensionX);
}

TEST(GeomConnId, DefaultReferenceRoundTripNamesNoConnector)
{
    CMemoryFiler f;
    ASSERT_EQ(1, CGeomConnId().Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Char(-1)).putObjId(CGeomObjId());
    EXPECT_TRUE(f.matches(expected));
    f.rewind();

    CGeomConnId back = refTo(kObjectPipe, 1);
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(0, back.m_nType);
    EXPECT_EQ(255, back.m_nConn);

    const CGeomEntPipe pipe = tee();
    CGeomCut path;
    CGeomPoint3d pt;
    CGeomVector3d v1, v2;
    EXPECT_EQ(0, back.InitConnAxis(&pipe));
    EXPECT_EQ(0, back.InitPipeFaceAxis(&pipe));
    EXPECT_EQ(0, back.InitClosestAirPath(&pipe, CGeomVector3d(), path, pt, v1, v2));
    // Even with the pipe's type the index names no joint.
    back.m_nType = kObjectPipe;
    EXPECT_EQ(0, back.InitConnAxis(&pipe));
    EXPECT_EQ(0, back.InitPipeFaceAxis(&pipe));
    EXPECT_EQ(0, back.InitClosestAirPath(&pipe, CGeomVector3d(), path, pt, v1, v2));
    EXPECT_EQ(1, back.InitShellCenter(&pipe));
    EXPECT_EQ(0, back.InitShellCenter(nullptr));
}

TEST(GeomConnId, RecordsOfBothVersions)
{
    CGeomConnId id = refTo(kObjectPipe, 3);
    id.m_bHost = false;
    fillCache(id);
    CMemoryFiler f;
    ASSERT_EQ(1, id.Save(&f));
    f.rewind();
    CGeomConnId back;
    back.m_neck.m_fDimensionX = 4.0;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(kObjectPipe, back.m_nType);
    EXPECT_EQ(3, back.m_nConn);
    EXPECT_EQ(50, back.get());
    EXPECT_FALSE(back.m_bHost);
    EXPECT_EQ(4.0, back.m_neck.m_fDimensionX);  // the cache is not filed

    // Version 0: the reference without its flag; a high index byte reads back as its byte.
    CMemoryFiler old;
    old.put(FilerTok::Char(0)).put(FilerTok::Char(3)).put(FilerTok::Char(200)).put(FilerTok::HostRef(77));
    CGeomConnId fromOld;
    fromOld.m_bHost = false;
    ASSERT_EQ(1, fromOld.Open(&old));
    EXPECT_EQ(3, fromOld.m_nType);
    EXPECT_EQ(200, fromOld.m_nConn);
    EXPECT_EQ(77, fromOld.get());
    EXPECT_FALSE(fromOld.m_bHost);
    // Its low byte is negative as a signed value: no connector.
    const CGeomEntPipe pipe = tee();
    fromOld.m_nType = kObjectPipe;
    EXPECT_EQ(0, fromOld.isUsable(&pipe));
    fromOld.m_nConn = 4;
    EXPECT_EQ(1, fromOld.isUsable(&pipe));

    CMemoryFiler bad;
    bad.put(FilerTok::Char(2)).put(FilerTok::Char(36)).put(FilerTok::Char(1));
    CGeomConnId unread = refTo(kObjectPipe, 1);
    EXPECT_EQ(0, unread.Open(&bad));
    EXPECT_EQ(0, unread.m_nType);
    EXPECT_EQ(255, unread.m_nConn);

    expectEveryFilerCallFailure(id);
}

TEST(GeomConnId, PipeJointSections)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomEntPipe pipe = tee();
    pipe.m_aConn[1].m_fDepth = 2.0;

    CGeomConnId id = refTo(kObjectPipe, 4);  // wraps to joint 1
    fillCache(id);
    ASSERT_EQ(1, id.InitConnAxis(&pipe));
    EXPECT_EQ(2, id.m_neck.m_nShape);
    EXPECT_EQ(4.0, id.m_neck.m_fDimensionX);
    EXPECT_EQ(4.0, id.m_neck.m_fDimensionY);
    expectNear(CGeomPoint3d(10, 0, 0), id.m_neck.m_ptOrigin);
    expectNear(CGeomVector3d::kXAxis, id.m_neck.m_vZDir);

    // The face of the joint lies the insertion depth behind it.
    ASSERT_EQ(1, id.InitPipeFaceAxis(&pipe));
    expectNear(CGeomPoint3d(10 - 2 * 25.4, 0, 0), id.m_neck.m_ptOrigin, 1e-9);
    EXPECT_EQ(4.0, id.m_neck.m_fDimensionX);

    // A fitting reference does not name a joint of a pipe.
    CGeomConnId fitting = refTo(kObjectDuct, 1);
    fillCache(fitting);
    EXPECT_EQ(0, fitting.InitConnAxis(&pipe));
    EXPECT_EQ(0, fitting.InitPipeFaceAxis(&pipe));
    expectNear(CGeomPoint3d::kOrigin, fitting.m_neck.m_ptOrigin);  // reset all the same

    CGeomEntPipe empty;
    EXPECT_EQ(0, id.InitConnAxis(&empty));
    EXPECT_EQ(0, id.InitPipeFaceAxis(&empty));
    EXPECT_EQ(0, id.InitConnAxis(nullptr));

    // The shell's frame at its centre, whatever the type and index say.
    CGeomEntPipe boxed;
    boxed.m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 4, 6));
    CGeomConnId any;
    fillCache(any);
    ASSERT_EQ(1, any.InitShellCenter(&boxed));
    expectNear(boxed.m_pShell->Center(), any.m_neck.m_ptOrigin);
    EXPECT_EQ(0, any.m_neck.m_nShape);
    EXPECT_EQ(0.0, any.m_neck.m_fDimensionX + any.m_neck.m_fDimensionY);
}

TEST(GeomConnId, ClosestAirPathOfAPipe)
{
    CGeomCut path;
    CGeomPoint3d pt;
    CGeomVector3d vStart, vEnd;

    // Fewer than two joints: no path, whatever the index.
    CGeomEntPipe single;
    single.m_aConn.append(pipeJoint(CGeomPoint3d(), CGeomVector3d::kXAxis));
    CGeomConnId id = refTo(kObjectPipe, 0);
    EXPECT_EQ(0, id.InitClosestAirPath(&single, CGeomVector3d(), path, pt, vStart, vEnd));
    CGeomEntPipe none;
    EXPECT_EQ(0, id.InitClosestAirPath(&none, CGeomVector3d(), path, pt, vStart, vEnd));
    CGeomConnId fitting = refTo(kObjectDuct, 0);
    EXPECT_EQ(0, fitting.InitClosestAirPath(&single, CGeomVector3d(), path, pt, vStart, vEnd));

    // Joint 1 sits on joint 0 facing away: its path is empty and cannot win over joint 2's.
    CGeomEntPipe pipe;
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(100, 0, 0), -CGeomVector3d::kXAxis));
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(100, 0, 0), CGeomVector3d::kXAxis));
    CGeomConnId end = refTo(kObjectPipe, 1);
    EXPECT_EQ(0, end.InitClosestAirPath(&pipe, CGeomVector3d(), path, pt, vStart, vEnd));
    pipe.m_aConn.append(pipeJoint(CGeomPoint3d(130, 0, 0), CGeomVector3d::kXAxis));
    end.m_nConn = 2;
    fillCache(end);
    ASSERT_EQ(1, end.InitClosestAirPath(&pipe, CGeomVector3d(-10, 1, 0), path, pt, vStart, vEnd));
    expectNear(CGeomPoint3d(120, 0, 0), pt, 1e-9);
    ASSERT_EQ(2, path.length());
    expectNear(CGeomPoint3d(120, 0, 0), path[1]->GetStart(), 1e-9);
    expectNear(CGeomPoint3d(130, 0, 0), path[1]->GetFinish(), 1e-9);
    expectNear(-CGeomVector3d::kXAxis, vStart);
    expectNear(CGeomVector3d::kXAxis, vEnd);
    expectNear(CGeomPoint3d::kOrigin, end.m_neck.m_ptOrigin);  // the cache was reset
    // Even from a point nearer the world origin than the run.
    ASSERT_EQ(1, end.InitClosestAirPath(&pipe, CGeomVector3d(-125, 3, 0), path, pt, vStart, vEnd));
    expectNear(CGeomPoint3d(100, 0, 0), pt, 1e-9);
    ASSERT_EQ(1, path.length());
    expectNear(CGeomPoint3d(130, 0, 0), path[0]->GetFinish(), 1e-9);

    // Of a tee, the path to the branch passes closest to a point near the branch.
    const CGeomEntPipe t = tee();
    CGeomConnId branch = refTo(kObjectPipe, 2);
    ASSERT_EQ(1, branch.InitClosestAirPath(&t, CGeomVector3d(1, -2, 0), path, pt, vStart, vEnd));
    expectNear(CGeomVector3d::kYAxis, vEnd);
    expectNear(CGeomPoint3d(0, 10, 0), path.last()->GetFinish(), 1e-9);
    CGeomConnId run = refTo(kObjectPipe, 1);
    ASSERT_EQ(1, run.InitClosestAirPath(&t, CGeomVector3d(-1, 0, 0), path, pt, vStart, vEnd));
    expectNear(CGeomVector3d::kXAxis, vEnd);
    expectNear(CGeomPoint3d(9, 0, 0), pt, 1e-9);
}

TEST(GeomConnId, FittingConnectorSections)
{
    CGeomEntDuct fitting;
    static_cast<CGeomConnNeck&>(fitting.m_connHold) = ductEnd(CGeomPoint3d(0, 0, 0), -CGeomVector3d::kXAxis);
    CGeomConnDuct end = ductEnd(CGeomPoint3d(30, 0, 0), CGeomVector3d::kXAxis, 20.0, 10.0);
    end.setInsulationGap(1.5);
    end.m_fLength[0] = 2.0;  // the frame is the connector's own, not its end point
    fitting.m_aConn.append(end);

    CGeomConnId id = refTo(kObjectDuct, 1);
    ASSERT_EQ(1, id.InitConnAxis(&fitting));
    EXPECT_EQ(1, id.m_neck.m_nShape);
    EXPECT_DOUBLE_EQ(23.0, id.m_neck.m_fDimensionX);
    EXPECT_DOUBLE_EQ(13.0, id.m_neck.m_fDimensionY);
    expectNear(CGeomPoint3d(30, 0, 0), id.m_neck.m_ptOrigin);
    expectNear(CGeomVector3d::kXAxis, id.m_neck.m_vZDir);
    // The index wraps round the hold connector and the list.
    id.m_nConn = 2;
    ASSERT_EQ(1, id.InitConnAxis(&fitting));
    expectNear(CGeomPoint3d(0, 0, 0), id.m_neck.m_ptOrigin);
    EXPECT_DOUBLE_EQ(12.0, id.m_neck.m_fDimensionX);

    // A pipe reference on a fitting, and a fitting reference without a face.
    CGeomConnId joint = refTo(kObjectPipe, 1);
    EXPECT_EQ(0, joint.InitConnAxis(&fitting));
    EXPECT_EQ(0, id.InitPipeFaceAxis(&fitting));
    EXPECT_EQ(0, joint.InitPipeFaceAxis(&fitting));
}

TEST(GeomConnId, ClosestAirPathOfAFitting)
{
    CGeomCut path;
    CGeomPoint3d pt;
    CGeomVector3d vStart, vEnd;

    CGeomEntDuct fitting;
    static_cast<CGeomConnNeck&>(fitting.m_connHold) =
        ductEnd(CGeomPoint3d(100, 0, 0), -CGeomVector3d::kXAxis);
    CGeomConnId id = refTo(kObjectDuct, 0);
    EXPECT_EQ(0, id.InitClosestAirPath(&fitting, CGeomVector3d(), path, pt, vStart, vEnd));

    // The first list connector sits on connector 0 facing away: an empty path, which loses to the
    // second's even from a point nearer the world origin.
    fitting.m_aConn.append(ductEnd(CGeomPoint3d(100, 0, 0), CGeomVector3d::kXAxis));
    fitting.m_aConn.append(ductEnd(CGeomPoint3d(130, 0, 0), CGeomVector3d::kXAxis));
    id.m_nConn = 2;
    ASSERT_EQ(1, id.InitClosestAirPath(&fitting, CGeomVector3d(-125, 3, 0), path, pt, vStart, vEnd));
    expectNear(CGeomPoint3d(100, 0, 0), pt, 1e-9);
    ASSERT_EQ(1, path.length());
    expectNear(CGeomPoint3d(130, 0, 0), path[0]->GetFinish(), 1e-9);
    expectNear(-CGeomVector3d::kXAxis, vStart);
    expectNear(CGeomVector3d::kXAxis, vEnd);

    ASSERT_EQ(1, id.InitClosestAirPath(&fitting, CGeomVector3d(-10, 1, 0), path, pt, vStart, vEnd));
    expectNear(CGeomPoint3d(120, 0, 0), pt, 1e-9);
    EXPECT_EQ(2, path.length());

    // The index byte 255 names no connector.
    id.m_nConn = 255;
    EXPECT_EQ(0, id.InitClosestAirPath(&fitting, CGeomVector3d(), path, pt, vStart, vEnd));
}
