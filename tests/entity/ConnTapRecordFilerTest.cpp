// Pipe joints, outlets, multi-connectors and taps as a drawing keeps them: written through the
// host's DWG and DXF filers and read back.

#include <gtest/gtest.h>

#include "GeomConnMulti.h"
#include "GeomConnOlet.h"
#include "GeomConnTap.h"
#include "GeomNodeType.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Saves through both host filers and reads each back into a fresh T, handed to the check.
template <class T, class Check>
void roundTripThroughHost(const T& record, Check check)
{
    {
        // The same check runs for both formats, so the trace is what tells in a failure message
        // which of them broke.
        SCOPED_TRACE("DWG");
        HostDwgFiler dwg;
        CVrexFiler out(&dwg);
        // A failed assertion returns from this helper, so a DWG failure here also skips the DXF
        // half, while the calling test goes on.
        ASSERT_EQ(1, record.Save(&out));
        dwg.rewind();
        CVrexFiler in(&dwg);
        // T needs a default constructor. Starting from a new object means that set values found in
        // it came from Open and not from the record that was saved.
        T back;
        ASSERT_EQ(1, back.Open(&in));
        check(back);
    }
    {
        SCOPED_TRACE("DXF");
        HostDxfFiler dxf;
        CVrexFiler out(&dxf);
        ASSERT_EQ(1, record.Save(&out));
        dxf.rewind();
        CVrexFiler in(&dxf);
        T back;
        ASSERT_EQ(1, back.Open(&in));
        check(back);
    }
}

// Only the width varies between calls, which is how the multi-connector test tells its two ends
// apart.
CGeomConnDuct sampleEnd(double fWidth)
{
    CGeomConnDuct c;
    c.m_nShape = kGeomNodeRect;
    c.m_fDimensionX = fWidth;
    c.m_fDimensionY = 10;
    c.m_strName[0] = L"Slip";
    c.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    c.CreateShell();
    return c;
}

}  // namespace

TEST(ConnTapRecordFiler, PipeJointAndOutlet)
{
    CGeomConnOlet o;
    o.m_strName = L"Weld \u0416";
    o.m_fDiameter = 4.5;
    o.m_fDiameter2 = 5;
    o.m_fDepth = 0.75;
    // Compared below with the plain number 7, so the stored value of this constant is pinned and
    // renumbering it would fail the test.
    o.m_nType = kPipeJointType7;
    o.m_idBranch.m_bHost = false;
    // Larger than 2^32 (4,294,967,296), so an id cut to 32 bits on the way would not match.
    o.m_idBranch.m_nValue = 1234567890123LL;
    // A negative value shows that the sign survives both filers.
    o.m_nPathConn = -1;
    o.m_fOrientation = 45;
    o.m_strMount = L"Field";
    // Capturing by reference works because the check is called inside roundTripThroughHost, while
    // o is still alive.
    roundTripThroughHost(o, [&](const CGeomConnOlet& b) {
        EXPECT_EQ(o.m_strName, b.m_strName);
        EXPECT_EQ(4.5, b.m_fDiameter);
        EXPECT_EQ(0.75, b.m_fDepth);
        EXPECT_EQ(7, b.m_nType);
        EXPECT_FALSE(b.m_idBranch.m_bHost);
        EXPECT_EQ(1234567890123LL, b.m_idBranch.get());
        EXPECT_EQ(-1, b.m_nPathConn);
        EXPECT_EQ(45.0, b.m_fOrientation);
        EXPECT_EQ(L"Field", b.m_strMount);
    });
}

// A tap is built on top of a duct connector, so its record has to carry the connector's part,
// checked through the width and point count, as well as its own.
TEST(ConnTapRecordFiler, TapAndMultiConnector)
{
    CGeomConnTap t(sampleEnd(20));
    t.m_strSide = L"Out";
    // Gives 0, 1.5, 3, 4.5 and 6: all different, so parameters read in the wrong order cannot pass
    // for the right ones.
    for (int i = 0; i < 5; ++i) t.m_fTapParam[i] = 1.5 * i;
    t.m_strMount = L"Field";
    roundTripThroughHost(t, [&](const CGeomConnTap& b) {
        EXPECT_EQ(1, b.IsIdentical(t));
        EXPECT_EQ(20.0, b.m_fDimensionX);
        EXPECT_EQ(t.m_aPoints.length(), b.m_aPoints.length());
        // The branch id is never set on t, so it must come back null.
        EXPECT_TRUE(b.m_idBranch.isNull());
    });

    CGeomConnMulti m;
    m.m_aConn.append(sampleEnd(20));
    m.m_aConn.append(sampleEnd(30));
    roundTripThroughHost(m, [](const CGeomConnMulti& b) {
        ASSERT_EQ(2, b.m_aConn.length());
        // The second end is the one examined, since it reads correctly only if the first was
        // consumed to its exact end.
        EXPECT_EQ(30.0, b.m_aConn[1].m_fDimensionX);
        EXPECT_EQ(L"Slip", b.m_aConn[1].m_strName[0]);
    });
}
