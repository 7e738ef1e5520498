// Dimensions (two filed anchors, working values never filed) and block references (connectors
// kept at run time only, drawing straight into the world, their own identity rule).

#include <gtest/gtest.h>

#include "ent/EntTestUtil.h"
#include "GeomArc.h"
#include "GeomEntBlock.h"
#include "GeomEntDim.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"

namespace {

// Checks which parts of dimensions and block references pass through SaveInternal and OpenInternal
// and which live only in memory. The helpers build a dimension with two different anchors, fill
// and verify its working values, and make bare connectors. The record tests compare the saved
// tokens with an expected list, then rewind the filer and read it into an object that already
// holds run-time data, so a field that reading wrongly resets shows up. For both classes a leading
// version char of 1 instead of 0 must make the read return 0.
CGeomEntDim anchoredDim()
{
    CGeomEntDim d;
    // The anchors use different extra fields, a kind and a second id on the first and a second
    // number on the other, so swapped anchors or a lost field fail the round trip.
    d.m_aAnchor[0] = CGeomObjId(41);
    d.m_aAnchor[0].m_nAnchorKind = 2;
    d.m_aAnchor[0].m_idSecond = 43;
    d.m_aAnchor[1] = CGeomObjId(42);
    d.m_aAnchor[1].m_nSecond = 5;
    return d;
}

// These values must stay in step with expectWorkingValues. The coordinates run from 1 to 9 without
// a repeat, so two exchanged points cannot pass.
void setWorkingValues(CGeomEntDim& d)
{
    d.m_ptXLine1.set(1, 2, 3);
    d.m_ptXLine2.set(4, 5, 6);
    d.m_ptText.set(7, 8, 9);
    d.m_vecNormal.set(0, 0, 1);
    d.m_fLinearFactor = 2.0;
    d.m_fRotation = 0.5;
    d.m_fTextRotation = 0.25;
    d.m_strDimStyle = L"Standard";
}

void expectWorkingValues(const CGeomEntDim& d)
{
    expectNear(CGeomPoint3d(1, 2, 3), d.m_ptXLine1);
    expectNear(CGeomPoint3d(4, 5, 6), d.m_ptXLine2);
    expectNear(CGeomPoint3d(7, 8, 9), d.m_ptText);
    expectNear(CGeomVector3d(0, 0, 1), d.m_vecNormal);
    // Exact comparison is fine here because 2.0, 0.5 and 0.25 have exact binary forms and are only
    // copied, not computed.
    EXPECT_EQ(2.0, d.m_fLinearFactor);
    EXPECT_EQ(0.5, d.m_fRotation);
    EXPECT_EQ(0.25, d.m_fTextRotation);
    EXPECT_EQ(CString(L"Standard"), d.m_strDimStyle);
}

// Only the origin is set, since the move and copy checks read nothing else from a connector.
CGeomConnDuct ductEnd(const CGeomPoint3d& p)
{
    CGeomConnDuct c;
    c.m_ptOrigin = p;
    return c;
}

CGeomConnPipe pipeEnd(const CGeomPoint3d& p)
{
    CGeomConnPipe c;
    c.m_ptOrigin = p;
    return c;
}

}  // namespace

TEST(GeomEntDim, TwoAnchorsRoundTripAndReadingLeavesTheWorkingValues)
{
    const CGeomEntDim d = anchoredDim();
    EXPECT_EQ(kObjectDimension, d.getType());
    CMemoryFiler f;
    ASSERT_EQ(1, d.SaveInternal(&f));
    // The expected record is the version char and each anchor's own Save output, in index order.
    // Filing even one working value would add a token and break the match.
    CMemoryFiler expected;
    expected.put(FilerTok::Char(0));
    d.m_aAnchor[0].Save(&expected);
    d.m_aAnchor[1].Save(&expected);
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomEntDim back;
    // Filled before the read, so the later check proves that OpenInternal leaves these values
    // alone instead of resetting them.
    setWorkingValues(back);
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(41, back.m_aAnchor[0]);
    EXPECT_EQ(2, back.m_aAnchor[0].m_nAnchorKind);
    EXPECT_EQ(43, back.m_aAnchor[0].m_idSecond);
    EXPECT_EQ(42, back.m_aAnchor[1]);
    EXPECT_EQ(5, back.m_aAnchor[1].m_nSecond);
    expectWorkingValues(back);

    // Both anchors are complete here, so the version char alone has to cause the failure.
    CMemoryFiler g;
    g.put(FilerTok::Char(1));
    d.m_aAnchor[0].Save(&g);
    d.m_aAnchor[1].Save(&g);
    EXPECT_EQ(0, back.OpenInternal(&g));
    expectEveryFilerCallFailure(d);
}

TEST(GeomEntDim, CopiesCarryTheWorkingValuesAndClearKeepsThem)
{
    CGeomEntDim d = anchoredDim();
    setWorkingValues(d);
    CGeomEntity* pClone = d.clone();
    ASSERT_NE(nullptr, CGeomEntDim::cast(pClone));
    CGeomEntDim c;
    c.copy(pClone);
    // The clone is gone before the checks, so the copy must hold values of its own.
    delete pClone;
    expectWorkingValues(c);
    EXPECT_EQ(42, c.m_aAnchor[1]);

    c.clear();
    EXPECT_EQ(0, c.m_aAnchor[0].m_nAnchorKind);
    EXPECT_EQ(0, c.m_aAnchor[0]);
    EXPECT_EQ(0, c.m_aAnchor[0].m_idSecond);
    EXPECT_EQ(0, c.m_aAnchor[1]);
    // The second number goes back to 1, whereas the kind and both ids go back to 0.
    EXPECT_EQ(1, c.m_aAnchor[1].m_nSecond);
    expectWorkingValues(c);
}

TEST(GeomEntBlock, DrawsTheMeshAndEveryWireItemAsItsChord)
{
    CGeomEntBlock b;
    EXPECT_EQ(kObjectBlockRef, b.getType());
    EXPECT_TRUE(b.isDrawEmpty());
    *b.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    EXPECT_FALSE(b.isDrawEmpty());

    CRecordingWorld w;
    w.setWorldDrawMode(false);  // drawn whatever the mode
    EXPECT_TRUE(b.worldDraw(&w));
    ASSERT_EQ(1u, w.primitives().size());
    const CRecordingWorld::Primitive& shell = w.primitives()[0];
    EXPECT_EQ(CRecordingWorld::kShell, shell.kind);
    EXPECT_EQ(static_cast<size_t>(b.m_pShell->m_aPoints.length()), shell.points.size());
    // The world must receive the same flat face list that Faces2Array produces, next to the
    // shell's full point array.
    AcMemArray<int> aList;
    b.m_pShell->Faces2Array(aList);
    EXPECT_EQ(std::vector<int>(aList.asArrayPtr(), aList.asArrayPtr() + aList.length()), shell.faces);

    CGeomWire wire;
    // The arc runs from (0,0,0) through (1,1,0) to (2,0,0). It is expected as a two-point polyline
    // between its ends, with the middle point dropped.
    wire.appendLine(new CGeomArc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0), CGeomPoint3d(2, 0, 0)));
    wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 5), CGeomPoint3d(0, 3, 5)));
    b.setWire(&wire);
    // Emptying the mesh leaves the two wire items as the only source of primitives, and the block
    // must still count as drawable.
    b.m_pShell->clear();
    w.clear();
    EXPECT_TRUE(b.worldDraw(&w));
    ASSERT_EQ(2u, w.primitives().size());
    EXPECT_EQ(0u, w.count(CRecordingWorld::kArc));
    const CRecordingWorld::Primitive& chord = w.primitives()[0];
    EXPECT_EQ(CRecordingWorld::kPolyline, chord.kind);
    ASSERT_EQ(2u, chord.points.size());
    expectNear(CGeomPoint3d(0, 0, 0), chord.points[0]);
    expectNear(CGeomPoint3d(2, 0, 0), chord.points[1]);
    expectNear(CGeomPoint3d(0, 3, 5), w.primitives()[1].points[1]);
    EXPECT_TRUE(w.setColorCalls().empty());
    EXPECT_FALSE(b.isDrawEmpty());
    // A wire without items counts as nothing to draw, just like having no wire.
    wire.clear();
    b.setWire(&wire);
    EXPECT_TRUE(b.isDrawEmpty());
}

TEST(GeomEntBlock, IdentityComparesEverySizeAndThreeIdentifyingValues)
{
    const struct
    {
        const char* what;
        const wchar_t* sizeName;  // the second block's size variable
        double sizeValue;
        const wchar_t* identName;  // an identification value of the second block only
        int identical;
    } cases[] = {
        {"equal", L"Airflow", 100, nullptr, 1},
        {"airflow differs", L"Airflow", 200, nullptr, 0},
        {"another size name", L"Width", 100, nullptr, 0},
        {"zone on one side", L"Airflow", 100, L"Zone", 0},
        {"floor on one side", L"Airflow", 100, L"Floor", 0},
        {"system on one side", L"Airflow", 100, L"SysNumber", 0},
        {"location does not count", L"Airflow", 100, L"Location", 1},
    };
    for (const auto& c : cases) {
        CGeomEntBlock a, b;
        a.m_Id.Data1 = 1;
        b.m_Id.Data1 = 2;  // patterns are not compared
        // Scope 1 holds the sizes and scope 0 the identifying values. The comparison treats them
        // differently: a differing size name or value breaks identity, while in scope 0 an extra
        // Location does not.
        a.getVars(1)->AddVariable(CGeomVariable(L"Airflow", 100.0));
        b.getVars(1)->AddVariable(CGeomVariable(c.sizeName, c.sizeValue));
        for (CGeomEntBlock* p : {&a, &b}) p->getVars(0)->AddVariable(CGeomVariable(L"Floor", L"L1"));
        // Both blocks already have Floor L1, so the floor row sets Z9 against L1. In the zone and
        // system rows the first block has no such variable at all.
        if (c.identName) b.getVars(0)->AddVariable(CGeomVariable(c.identName, L"Z9"));
        EXPECT_EQ(c.identical, a.IsIdentical(&b)) << c.what;
        // Asked in both directions, because a comparison that walks only its own variables would
        // miss a value present on the other side alone.
        EXPECT_EQ(c.identical, b.IsIdentical(&a)) << c.what;
    }

    CGeomEntBlock a, b;
    for (CGeomEntBlock* p : {&a, &b}) p->getVars(0)->AddVariable(CGeomVariable(L"Zone", L"north"));
    b.getVars(0)->Variable(L"Zone")->setString(L"NORTH");  // texts ignore case
    EXPECT_EQ(1, a.IsIdentical(&b));
    b.getVars(0)->Variable(L"Zone")->setString(L"south");
    EXPECT_EQ(0, a.IsIdentical(&b));
    // A null pointer and an entity of another class both give 0.
    EXPECT_EQ(0, a.IsIdentical(nullptr));
    CGeomEntity other;
    EXPECT_EQ(0, CGeomEntBlock().IsIdentical(&other));
}

TEST(GeomEntBlock, ConnectorsAreCopiedButNeitherMovedNorFiled)
{
    CGeomEntBlock b;
    *b.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    b.m_aConnDuct.append(ductEnd(CGeomPoint3d(1, 0, 0)));
    b.m_aConnPipe.append(pipeEnd(CGeomPoint3d(0, 1, 0)));
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    b.transformBy(m);
    expectNear(CGeomPoint3d(0.5, 0.5, 10.5), b.m_pShell->m_ptOrigin);  // the box centre, moved
    // The connectors keep their old coordinates while the mesh moves up by 10, so after a
    // transform they no longer lie on it.
    expectNear(CGeomPoint3d(1, 0, 0), b.m_aConnDuct[0].m_ptOrigin);
    expectNear(CGeomPoint3d(0, 1, 0), b.m_aConnPipe[0].m_ptOrigin);

    CGeomEntity* pClone = b.clone();
    CGeomEntBlock c;
    c.copy(pClone);
    delete pClone;
    ASSERT_EQ(1, c.m_aConnDuct.length());
    ASSERT_EQ(1, c.m_aConnPipe.length());
    expectNear(CGeomPoint3d(0, 1, 0), c.m_aConnPipe[0].m_ptOrigin);
    // Self-assignment must not empty the lists before copying from them.
    const CGeomEntBlock& self = c;
    c = self;
    EXPECT_EQ(1, c.m_aConnDuct.length());

    CMemoryFiler f;
    ASSERT_EQ(1, b.SaveInternal(&f));
    // The block's own record is a lone version char, even with connectors present.
    EXPECT_TRUE(f.matches({FilerTok::Char(0)}));
    f.rewind();
    ASSERT_EQ(1, c.OpenInternal(&f));
    EXPECT_EQ(1, c.m_aConnDuct.length());  // reading leaves the run-time lists
    CMemoryFiler g;
    g.put(FilerTok::Char(1));
    EXPECT_EQ(0, c.OpenInternal(&g));
    expectEveryFilerCallFailure(b);

    // Unlike reading, clearing does empty both connector lists.
    c.clear();
    EXPECT_EQ(0, c.m_aConnDuct.length());
    EXPECT_EQ(0, c.m_aConnPipe.length());
}
