// The duct fitting's drawing: routing by draw type, closing caps, connector accessories and the
// couplings of a joint, display records 9 and 46, the free-end and up/down marks, and a picture.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>

#include "EntityFixture.h"
#include "GeomArc.h"
#include "GeomEntDuct.h"
#include "GeomLayerSet.h"
#include "GeomLine.h"
#include "GeomLine3d.h"
#include "GeomSetting.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "GeomViewShell.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "ScriptedArx.h"
#include "StateGuard.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexLayerTable.h"
#include "host/dbfile.h"
#include "host/gi.h"
#include "host/gisvg.h"

namespace {

class VrexFittingDrawTest : public CEntityFixture
{};

// Ends of 20 x 10 reaching 2 out, with a flange of 1.5 round them (their body mesh).
const SampleDuct kDuct = {20, 10, 2, 1.5};

CGeomConnDuct End(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vX, const CGeomVector3d& vZ)
{
    return SampleEnd(kDuct, ptOrigin, vZ, vX);
}

// The sample's straight piece along X from 0 to 40 and, when asked, a shown rod.
void BuildStraight(CVrexFitting& fitting, bool bRod = true)
{
    SampleStraight(fitting, CGeomPoint3d(0, 0, 0), 40, kDuct);
    if (bRod) {
        CGeomAccRod rod;
        rod.createBox(CGeomPoint3d(19.5, -10, -0.5), CGeomPoint3d(20.5, 10, 0.5));
        fitting.setDuct()->m_aRod.append(rod);
    }
}

int Count(const HostGiRecording& rec, HostGiPrimitive::Kind nKind)
{
    int n = 0;
    for (const HostGiPrimitive& p : rec.primitives()) n += p.kind == nKind ? 1 : 0;
    return n;
}

// A world pass that is not the 2D display (which leaves the work to the viewport pass).
void WorldDraw(CVrexFitting& fitting, HostWorldDraw& draw)
{
    draw.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_TRUE(fitting.subWorldDraw(&draw));
}

// Answers request kind 3 from a table of connector index to (joined id, joined connector).
struct tagJOINTS
{
    std::map<int, std::pair<const AcDbObjectId*, const CGeomConnDuct*>> answers;
    void install(CScriptedArx& app)
    {
        app.on(ARXREQ_ISCONNECTED, [this](tagARXREQUEST* pRequest) {
            tagARXREQUESTDATA* pData = static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
            auto it = answers.find(pData->m_nIndex);
            if (it == answers.end()) return 0;
            pData->m_pObject = const_cast<AcDbObjectId*>(it->second.first);
            pData->m_nValue = __int64(reinterpret_cast<intptr_t>(it->second.second));
            return 1;
        });
    }
};

// The outside application answering from a joints table, and a joined object to name in it.
struct CJointApp
{
    CScriptedArx app{CZoltEntityArx::GetArx()};
    tagJOINTS joints;
    AcDbObjectId idMate;
    CGeomConnDuct mate;
    CJointApp()
    {
        joints.install(app);
        idMate.setFromOldId(4242);
    }
};

bool SamePoints(const CGeomShell& a, const CGeomShell& b)
{
    if (a.m_aPoints.length() != b.m_aPoints.length()) return false;
    for (int i = 0; i < a.m_aPoints.length(); ++i) {
        if (!a.m_aPoints[i].isEqualTo(b.m_aPoints[i], 1e-9)) return false;
    }
    return true;
}

void ExpectLine(const CGeomLine* pCurve, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    ASSERT_NE(nullptr, pCurve);
    const CGeomPoint3d ptStart = pCurve->GetStart();
    const CGeomPoint3d ptFinish = pCurve->GetFinish();
    EXPECT_TRUE(ptStart.isEqualTo(a, 1e-9) && ptFinish.isEqualTo(b, 1e-9))
        << ptStart.x << "," << ptStart.y << " - " << ptFinish.x << "," << ptFinish.y;
}

}  // namespace

TEST_F(VrexFittingDrawTest, DrawTypeRoutesBetweenTheFittingsDrawingAndTheBase)
{
    // The fitting's own world drawing adds the rod to the body (two shells); the base draws one
    // representation only. In plan, the base viewport drawing of type 2 shows the wire.
    const CGeomPoint3d kWireA(0, 30, 0), kWireB(40, 30, 0);
    const struct
    {
        int nDrawType;
        int nWorldShells;
        bool bViewportWire;
    } cases[] = {{0, 2, false}, {1, 0, true}, {2, 2, true}, {3, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nDrawType);
        CVrexFitting fitting;
        BuildStraight(fitting);
        CGeomWire wire;
        wire.appendLine(new CGeomLine(kWireA, kWireB));
        fitting.setDuct()->setWire(&wire);
        fitting.setDuct()->m_nDrawType = c.nDrawType;

        HostWorldDraw world;
        WorldDraw(fitting, world);
        EXPECT_EQ(c.nWorldShells, Count(world.recording(), HostGiPrimitive::kShell));

        HostViewportDraw view;
        fitting.subViewportDraw(&view);
        bool bWire = false;
        for (const HostGiPrimitive& p : view.recording().primitives()) {
            if (p.kind == HostGiPrimitive::kPolyline && p.points.size() == 2 &&
                CVrexGeomMap::point(p.points[0]).isEqualTo(kWireA, 1e-9))
                bWire = true;
        }
        EXPECT_EQ(c.bViewportWire, bWire);
        EXPECT_GT(view.recording().primitives().size(), 0u);
    }

    // The 2D display leaves everything to the viewport pass; no geometry draws nothing.
    CVrexFitting fitting;
    BuildStraight(fitting);
    HostWorldDraw display;
    EXPECT_FALSE(fitting.subWorldDraw(&display));
    EXPECT_TRUE(display.recording().primitives().empty());
    CVrexFitting empty;
    HostWorldDraw world;
    EXPECT_TRUE(empty.subWorldDraw(&world));
    HostViewportDraw view;
    empty.subViewportDraw(&view);
    EXPECT_TRUE(world.recording().primitives().empty());
    EXPECT_TRUE(view.recording().primitives().empty());
}

// Same primitives with the same points, in the same order.
bool SameDrawing(const HostGiRecording& a, const HostGiRecording& b)
{
    if (a.primitives().size() != b.primitives().size()) return false;
    for (size_t i = 0; i < a.primitives().size(); ++i) {
        const HostGiPrimitive& p = a.primitives()[i];
        const HostGiPrimitive& q = b.primitives()[i];
        if (p.kind != q.kind || p.points != q.points || p.faces != q.faces) return false;
    }
    return true;
}

TEST_F(VrexFittingDrawTest, TheDrawnBodyFollowsEveryChangeOfTheFitting)
{
    // The merged body is kept between drawings: a fitting drawn before a change must draw what a
    // fitting changed before its first drawing draws, in both passes.
    const std::function<void(CVrexFitting&)> changes[] = {
        [](CVrexFitting& f) {
            f.setDuct()->m_pShell->createBox(CGeomPoint3d(0, -12, -6), CGeomPoint3d(40, 12, 6));
        },
        [](CVrexFitting& f) { f.setDuct()->m_aConn[0].m_bDraw = 0; },
        [](CVrexFitting& f) {
            CVrexFitting other;
            BuildStraight(other);
            other.setDuct()->m_connHold.m_bDraw = 0;
            EXPECT_EQ(Acad::eOk, f.copyFrom(&other));
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        CVrexFitting drawn, fresh;
        BuildStraight(drawn);
        BuildStraight(fresh);
        HostViewportDraw before;
        drawn.subViewportDraw(&before);
        HostWorldDraw worldBefore;
        WorldDraw(drawn, worldBefore);
        HostViewportDraw again;
        drawn.subViewportDraw(&again);
        EXPECT_TRUE(SameDrawing(before.recording(), again.recording()));

        changes[i](drawn);
        changes[i](fresh);
        HostViewportDraw after, expected;
        drawn.subViewportDraw(&after);
        fresh.subViewportDraw(&expected);
        EXPECT_TRUE(SameDrawing(expected.recording(), after.recording()));
        EXPECT_FALSE(SameDrawing(before.recording(), after.recording()));
        HostWorldDraw worldAfter, worldExpected;
        WorldDraw(drawn, worldAfter);
        WorldDraw(fresh, worldExpected);
        EXPECT_TRUE(SameDrawing(worldExpected.recording(), worldAfter.recording()));
        EXPECT_FALSE(SameDrawing(worldBefore.recording(), worldAfter.recording()));
    }
}

TEST_F(VrexFittingDrawTest, CapsOfOneDrawingStayOutOfTheKeptBody)
{
    // Joined, the end gets its cap in the drawing; joined no longer, the next drawing is that of a
    // fitting never drawn joined.
    CJointApp outside;
    tagJOINTS& joints = outside.joints;
    const AcDbObjectId& idMate = outside.idMate;
    const CGeomConnDuct& mate = outside.mate;
    CVrexFitting fitting, fresh;
    for (CVrexFitting* p : {&fitting, &fresh}) {
        BuildStraight(*p, false);
        p->setDuct()->m_connHold.m_fInset[0] = 2;  // a cap lower than the end face, seen on it
    }
    // Looking at the end at the origin from above.
    auto draw = [](CVrexFitting& f, HostViewportDraw& view) {
        view.hostViewport().setCamera(AcGePoint3d(-100, -60, 80), AcGePoint3d(20, 0, 0),
                                      AcGeVector3d(0, 0, 1));
        f.subViewportDraw(&view);
    };
    HostViewportDraw free;
    draw(fitting, free);
    joints.answers[0] = {&idMate, &mate};
    HostViewportDraw joined, joinedFresh;
    draw(fitting, joined);
    draw(fresh, joinedFresh);
    EXPECT_FALSE(SameDrawing(free.recording(), joined.recording()));
    EXPECT_TRUE(SameDrawing(joinedFresh.recording(), joined.recording()));
    joints.answers.clear();
    HostViewportDraw freeAgain;
    draw(fitting, freeAgain);
    EXPECT_TRUE(SameDrawing(free.recording(), freeAgain.recording()));
}

TEST_F(VrexFittingDrawTest, HiddenAccessoriesAreNotDrawn)
{
    CVrexFitting fitting;
    BuildStraight(fitting);
    fitting.setDuct()->m_aRod[0].m_bVisible = 0;
    HostWorldDraw world;
    WorldDraw(fitting, world);
    EXPECT_EQ(1, Count(world.recording(), HostGiPrimitive::kShell));
}

TEST_F(VrexFittingDrawTest, CapsOfJoinedEndsBySizeAndKey)
{
    CVrexFitting fitting;
    BuildStraight(fitting, false);
    CGeomEntDuct* pDuct = fitting.setDuct();
    CGeomConnDuct& conn0 = pDuct->m_connHold;
    conn0.m_fInset[0] = 1;
    conn0.m_fInset[1] = 2;
    pDuct->m_fInnerThickness = 0.5;
    pDuct->m_aConn.append(End(CGeomPoint3d(20, 10, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));

    CJointApp outside;
    tagJOINTS& joints = outside.joints;
    const AcDbObjectId& idMate = outside.idMate;
    const CGeomConnDuct& mate = outside.mate;
    joints.answers[0] = {&idMate, &mate};

    CGeomShell base;
    base.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(30, 0, 0), CGeomVector3d(0, 30, 0), 30.0);
    const struct
    {
        _OBJECTTYPE nKey;
        double fX, fY;
    } cases[] = {{kObjectDuct, 20, 6}, {_OBJECTTYPE(10), 19, 9}, {_OBJECTTYPE(11), 20, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.nKey));
        CGeomShell drawn(base);
        fitting.AddCapForDraw(drawn, c.nKey);
        CGeomShell expected(base);
        ASSERT_TRUE(conn0.AppendClosedCap(expected, c.fX, c.fY));
        EXPECT_TRUE(SamePoints(expected, drawn));
        EXPECT_EQ(expected.m_aFaces.length(), drawn.m_aFaces.length());
    }

    // Connector 1 answered without its object: neither it nor connector 2 gets a cap.
    joints.answers[1] = {nullptr, &mate};
    joints.answers[2] = {&idMate, &mate};
    CGeomShell drawn(base);
    fitting.AddCapForDraw(drawn, kObjectDuct);
    CGeomShell expected(base);
    conn0.AppendClosedCap(expected, 20, 6);
    EXPECT_TRUE(SamePoints(expected, drawn));

    // A free end (no connector in the answer) is skipped, and later ends still get theirs.
    joints.answers[0] = {&idMate, nullptr};
    joints.answers.erase(1);
    CGeomShell second(base);
    fitting.AddCapForDraw(second, kObjectDuct);
    CGeomShell expectedSecond(base);
    pDuct->m_aConn[1].AppendClosedCap(expectedSecond, 20, 10);
    EXPECT_TRUE(SamePoints(expectedSecond, second));

    // Without the outside application nothing is joined.
    outside.app.on(ARXREQ_ISCONNECTED, [](tagARXREQUEST*) { return 0; });
    CGeomShell none(base);
    fitting.AddCapForDraw(none, kObjectDuct);
    EXPECT_TRUE(SamePoints(base, none));
}

TEST_F(VrexFittingDrawTest, MarkGeometryByStyleAndShape)
{
    CVrexFitting fitting;
    const CGeomVector3d kView(0, 0, 1), kUp(0, 1, 0);
    CGeomConnDuct conn = End(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    const CGeomPoint3d c0(10, 5, 0), c1(10, -5, 0), c2(-10, -5, 0), c3(-10, 5, 0), o(0, 0, 0);

    AcMemArray<CGeomLine*> aCurves;
    auto take = [&](const CGeomConnDuct& end, char cStyle, int nExpected) {
        for (int i = 0; i < aCurves.length(); ++i) delete aCurves[i];
        aCurves.setLogicalLength(0);
        fitting.getDrawUpDnMark(kView, kUp, end, cStyle, aCurves);
        EXPECT_EQ(nExpected, aCurves.length()) << int(cStyle);
        return aCurves.length() == nExpected;
    };

    if (take(conn, 0, 2)) {
        ExpectLine(aCurves[0], c0, c2);
        ExpectLine(aCurves[1], c1, c3);
    }
    if (take(conn, 1, 1)) ExpectLine(aCurves[0], c0, c2);
    if (take(conn, 2, 2)) {
        ExpectLine(aCurves[0], c0, c2);
        ExpectLine(aCurves[1], o, c3);
    }
    take(conn, 4, 0);

    // Looking from below, the screen's right is -X: the upper-right corner is c3.
    for (int i = 0; i < aCurves.length(); ++i) delete aCurves[i];
    aCurves.setLogicalLength(0);
    fitting.getDrawUpDnMark(-kView, kUp, conn, 1, aCurves);
    ASSERT_EQ(1, aCurves.length());
    ExpectLine(aCurves[0], c3, c1);

    // A round end of diameter 10: a circle of 10 sqrt(2) / 2 / 4 about the origin, as two arcs.
    CGeomConnDuct round = conn;
    round.m_nShape = 2;
    round.m_fDimensionX = 10;
    if (take(round, 3, 2)) {
        const double r = 10 * std::sqrt(2.0) / 2 / 4;
        ExpectLine(aCurves[0], CGeomPoint3d(r, 0, 0), CGeomPoint3d(-r, 0, 0));
        ExpectLine(aCurves[1], CGeomPoint3d(-r, 0, 0), CGeomPoint3d(r, 0, 0));
        const CGeomArc* pArc = dynamic_cast<const CGeomArc*>(aCurves[0]);
        ASSERT_NE(nullptr, pArc);
        EXPECT_TRUE(pArc->GetPoint().isEqualTo(CGeomPoint3d(0, r, 0), 1e-9));
        EXPECT_NEAR(1.7678, r, 1e-4);
    }
    // An oval of 30 x 10 is marked over its straight part, 20 x 10.
    CGeomConnDuct oval = conn;
    oval.m_nShape = 3;
    oval.m_fDimensionX = 30;
    if (take(oval, 1, 1)) ExpectLine(aCurves[0], c0, c2);
    CGeomConnDuct none = conn;
    none.m_nShape = 0;
    take(none, 0, 0);

    // In a drawing in millimetres the sizes are scaled.
    CVrexFitting* pMetric = new CVrexFitting();
    m_pDb->setInsunits(AcDb::kUnitsMillimeters);
    addEntity(pMetric);
    for (int i = 0; i < aCurves.length(); ++i) delete aCurves[i];
    aCurves.setLogicalLength(0);
    pMetric->getDrawUpDnMark(kView, kUp, conn, 1, aCurves);
    ASSERT_EQ(1, aCurves.length());
    ExpectLine(aCurves[0], CGeomPoint3d(254, 127, 0), CGeomPoint3d(-254, -127, 0));
    pMetric->close();
    for (int i = 0; i < aCurves.length(); ++i) delete aCurves[i];
}

TEST_F(VrexFittingDrawTest, UpDownMarksOnEndsFacingTheViewer)
{
    // A riser: connector 0 faces down, list connector 1 faces up; a plan view looks down Z.
    CVrexFitting* pFitting = new CVrexFitting();
    CGeomEntDuct* pDuct = pFitting->setDuct();
    pDuct->m_pShell->createBox(CGeomPoint3d(-10, -5, 0), CGeomVector3d(20, 0, 0), CGeomVector3d(0, 10, 0),
                               30.0);
    pDuct->m_connHold = End(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, -1));
    pDuct->m_aConn.append(End(CGeomPoint3d(0, 0, 30), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1)));
    addEntity(pFitting);
    StateGuard<CGeomSetting> settings(*CGeomSetting::GetSetting());
    CGeomSetting::GetSetting()->m_bFreeConnMark = 0;

    auto lines = [&]() {
        HostViewportDraw view;
        pFitting->viewportDrawUpDnMark(&view);
        return Count(view.recording(), HostGiPrimitive::kPolyline) +
               Count(view.recording(), HostGiPrimitive::kArc);
    };
    CGeomLayerParam* pUp = CGeomSetting::GetSetting()->GetConnMark(L"", 1);
    CGeomLayerParam* pDown = CGeomSetting::GetSetting()->GetConnMark(L"", 0);
    ASSERT_NE(nullptr, pUp);
    ASSERT_NE(nullptr, pDown);
    pUp->m_bVisible = 1;
    pUp->m_nType = 0;  // a cross: two lines
    pDown->m_bVisible = 1;
    pDown->m_nType = 1;  // one diagonal

    // The list connector only; connector 0 only with bit 0x400 of the kind word.
    EXPECT_EQ(2, lines());
    pDuct->m_dwKind |= 0x400;
    EXPECT_EQ(3, lines());
    // A joined connector 0 is not marked.
    CScriptedArx app(CZoltEntityArx::GetArx());
    tagJOINTS joints;
    joints.install(app);
    CGeomConnDuct mate;
    AcDbObjectId idMate;
    idMate.setFromOldId(99);
    joints.answers[0] = {&idMate, &mate};
    joints.answers[1] = {&idMate, &mate};  // joined or not, list connectors are marked
    EXPECT_EQ(2, lines());
    // A hidden record hides its mark only.
    pUp->m_bVisible = 0;
    EXPECT_EQ(0, lines());
    pFitting->close();
}

TEST_F(VrexFittingDrawTest, FreeConnectorMarksOnFreeEnds)
{
    CVrexFitting* pFitting = new CVrexFitting();
    BuildStraight(*pFitting, false);
    addEntity(pFitting);
    StateGuard<CGeomSetting> settings(*CGeomSetting::GetSetting());
    CGeomSetting* pSetting = CGeomSetting::GetSetting();
    pSetting->m_bFreeConnMark = 1;
    pSetting->m_fFreeConnMarkSize = 4.0;
    pSetting->m_nFreeConnMarkColor = 1;

    HostViewportDraw view;
    view.subEntityTraits().setColor(7);
    pFitting->viewportDrawFreeConn(&view);
    ASSERT_EQ(2, Count(view.recording(), HostGiPrimitive::kCircle));
    for (const HostGiPrimitive& p : view.recording().primitives()) {
        if (p.kind != HostGiPrimitive::kCircle) continue;
        EXPECT_EQ(1, p.traits.color);
        EXPECT_DOUBLE_EQ(2.0, p.radius);
    }
    EXPECT_EQ(7, view.subEntityTraits().color());

    CScriptedArx app(CZoltEntityArx::GetArx());
    tagJOINTS joints;
    joints.install(app);
    CGeomConnDuct mate;
    AcDbObjectId idMate;
    idMate.setFromOldId(99);
    joints.answers[1] = {&idMate, &mate};
    HostViewportDraw joined;
    pFitting->viewportDrawFreeConn(&joined);
    ASSERT_EQ(1, Count(joined.recording(), HostGiPrimitive::kCircle));

    pSetting->m_bFreeConnMark = 0;
    HostViewportDraw off;
    pFitting->viewportDrawFreeConn(&off);
    EXPECT_EQ(0, Count(off.recording(), HostGiPrimitive::kCircle));
    pFitting->close();
}

TEST_F(VrexFittingDrawTest, ConnectorAccessoriesAndJointCouplingsUnderTheirRecords)
{
    // Two pieces joined end to end: each carries a coupling for the other's end name.
    CVrexFitting* pFirst = new CVrexFitting();
    CVrexFitting* pSecond = new CVrexFitting();
    for (CVrexFitting* p : {pFirst, pSecond}) {
        BuildStraight(*p, false);
        CGeomConnDuct& conn = p->setDuct()->m_connHold;
        conn.m_strName[0] = p == pFirst ? L"TDC" : L"S&D";
        CGeomConnAcc link;
        link.m_strMateName = p == pFirst ? L"s&d" : L"tdc";
        link.createBox(CGeomPoint3d(-3, -12, -7), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 24, 0), 14.0);
        conn.m_aLink[0].append(link);
        CGeomConnAcc other = link;
        other.m_strMateName = L"Flange";
        conn.m_aLink[0].append(other);
    }
    const AcDbObjectId idFirst = addEntity(pFirst);
    const AcDbObjectId idSecond = addEntity(pSecond);
    ASSERT_LT(idFirst, idSecond);

    // Without the application no coupling is drawn.
    HostWorldDraw alone;
    WorldDraw(*pFirst, alone);
    EXPECT_EQ(1, Count(alone.recording(), HostGiPrimitive::kShell));

    CScriptedArx app(CZoltEntityArx::GetArx());
    std::map<CVrexFitting*, std::pair<const AcDbObjectId*, const CGeomConnDuct*>> mates = {
        {pFirst, {&idSecond, &pSecond->getDuct()->m_connHold}},
        {pSecond, {&idFirst, &pFirst->getDuct()->m_connHold}}};
    app.on(ARXREQ_ISCONNECTED, [&](tagARXREQUEST* pRequest) {
        tagARXREQUESTDATA* pData = static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
        if (pData->m_nIndex != 0) return 0;
        const auto& mate = mates.at(static_cast<CVrexFitting*>(pData->m_pObject));
        pData->m_pObject = const_cast<AcDbObjectId*>(mate.first);
        pData->m_nValue = __int64(reinterpret_cast<intptr_t>(mate.second));
        return 1;
    });
    HostWorldDraw first;
    WorldDraw(*pFirst, first);
    EXPECT_EQ(2, Count(first.recording(), HostGiPrimitive::kShell));  // body and its matching coupling
    HostWorldDraw second;
    WorldDraw(*pSecond, second);
    EXPECT_EQ(1, Count(second.recording(), HostGiPrimitive::kShell));  // the lower id drew the joint

    // An accessory on an end is drawn; record 46 hidden hides it and the couplings.
    CGeomConnAcc frame;
    frame.createBox(CGeomPoint3d(-1, -11, -6), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 22, 0), 12.0);
    pFirst->setDuct()->m_aConn[0].m_aAcc[1].append(frame);
    HostWorldDraw shown;
    WorldDraw(*pFirst, shown);
    EXPECT_EQ(3, Count(shown.recording(), HostGiPrimitive::kShell));

    HostViewportDraw viewShown;
    pFirst->subViewportDraw(&viewShown);
    const int nEdgesShown = Count(viewShown.recording(), HostGiPrimitive::kPolyline);

    CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pTable);
    pTable->setGeometry()->GetRecord(_OBJECTTYPE(46))->m_bVisible = 0;
    pTable->close();
    HostWorldDraw hidden;
    WorldDraw(*pFirst, hidden);
    EXPECT_EQ(1, Count(hidden.recording(), HostGiPrimitive::kShell));
    HostViewportDraw viewHidden;
    pFirst->subViewportDraw(&viewHidden);
    EXPECT_LT(Count(viewHidden.recording(), HostGiPrimitive::kPolyline), nEdgesShown);

    // Record 9 hides the connector edges of the viewport pass only.
    pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, m_pDb);
    pTable->setGeometry()->GetRecord(_OBJECTTYPE(46))->m_bVisible = 1;
    pTable->setGeometry()->GetRecord(_OBJECTTYPE(9))->m_bVisible = 0;
    pTable->close();
    HostWorldDraw noEdges;
    WorldDraw(*pFirst, noEdges);
    EXPECT_EQ(3, Count(noEdges.recording(), HostGiPrimitive::kShell));
    ASSERT_FALSE(noEdges.recording().primitives().empty());
    EXPECT_EQ(shown.recording().primitives()[0].points.size(),
              noEdges.recording().primitives()[0].points.size());
    HostViewportDraw viewNoEdges;
    pFirst->subViewportDraw(&viewNoEdges);
    EXPECT_LT(Count(viewNoEdges.recording(), HostGiPrimitive::kPolyline), nEdgesShown);

    pFirst->close();
    pSecond->close();
}

TEST_F(VrexFittingDrawTest, PictureInPlanAndIsometric)
{
    // A straight piece with a rod and a free-end mark, drawn in plan and from the south-east above.
    StateGuard<CGeomSetting> settings(*CGeomSetting::GetSetting());
    CGeomSetting::GetSetting()->m_bFreeConnMark = 1;
    CGeomSetting::GetSetting()->m_fFreeConnMarkSize = 6.0;
    CVrexFitting* pFitting = new CVrexFitting();
    BuildStraight(*pFitting);
    addEntity(pFitting);

    HostViewportDraw plan;
    pFitting->subViewportDraw(&plan);
    HostViewportDraw iso;
    iso.hostViewport().setCamera(AcGePoint3d(120, -100, 80), AcGePoint3d(20, 0, 0), AcGeVector3d(0, 0, 1));
    pFitting->subViewportDraw(&iso);
    pFitting->close();
    // Body, ends, rod and the two free-end marks in each view; the rod is seen on its three
    // visible faces from above the corner.
    EXPECT_EQ(2, Count(plan.recording(), HostGiPrimitive::kCircle));
    EXPECT_EQ(2, Count(iso.recording(), HostGiPrimitive::kCircle));
    EXPECT_GT(Count(iso.recording(), HostGiPrimitive::kPolyline),
              Count(plan.recording(), HostGiPrimitive::kPolyline));

    for (const HostGiRecording* pRecording : {&plan.recording(), &iso.recording()}) {
        const std::string svg = hostSvgFromRecording(*pRecording);
        EXPECT_NE(std::string::npos, svg.find("<svg"));
    }
    // ZOLT_FITTING_SVG=<stem> writes <stem>-plan.svg and <stem>-iso.svg for a person to look at.
    if (const char* szStem = std::getenv("ZOLT_FITTING_SVG")) {
        EXPECT_TRUE(hostWriteSvg(plan.recording(), (std::string(szStem) + "-plan.svg").c_str()));
        EXPECT_TRUE(hostWriteSvg(iso.recording(), (std::string(szStem) + "-iso.svg").c_str()));
    }
}

TEST_F(VrexFittingDrawTest, StoredViewHoldsTheBodyMarksExtraShellsAndAccessories)
{
    StateGuard<CGeomSetting> settings(*CGeomSetting::GetSetting());
    CGeomLayerParam* pUp = CGeomSetting::GetSetting()->GetConnMark(L"", 1);
    ASSERT_NE(nullptr, pUp);
    pUp->m_nType = 0;     // a cross
    pUp->m_bVisible = 0;  // not consulted by the stored view
    CGeomLayerParam* pDown = CGeomSetting::GetSetting()->GetConnMark(L"", 0);
    ASSERT_NE(nullptr, pDown);
    pDown->m_nType = 1;  // one diagonal

    // A riser with an upper end facing the viewer, an inner shell and a rod, under a ceiling panel
    // that hides ducts.
    auto build = [](CVrexFitting& fitting) {
        CGeomEntDuct* pDuct = fitting.setDuct();
        pDuct->m_pShell->createBox(CGeomPoint3d(-10, -5, 0), CGeomPoint3d(10, 5, 30));
        // The lower end turned a quarter, so that its mark does not fall on the upper one's.
        pDuct->m_connHold = End(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, -1));
        pDuct->m_aConn.append(End(CGeomPoint3d(0, 0, 30), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1)));
        pDuct->m_shellInner.createBox(CGeomPoint3d(-9, -4, 0), CGeomPoint3d(9, 4, 30));
        CGeomAccRod rod;
        rod.createBox(CGeomPoint3d(-10, -0.5, 14.5), CGeomPoint3d(10, 0.5, 15.5));
        pDuct->m_aRod.append(rod);
        CGeomAccAccessDoor door;
        door.createBox(CGeomPoint3d(-10, -6, 5), CGeomPoint3d(-5, -5, 10));
        pDuct->m_aAccessDoor.append(door);
    };
    CGeomShell panel;
    // Over the right edge only, so that it shortens lines there but splits none.
    panel.createPlane(CGeomPoint3d(10, 0, 40), CGeomVector3d(0.5, 0, 0), CGeomVector3d(0, 20, 0));
    CGeomViewShell ceiling;
    ceiling.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, panel);
    ceiling.m_nType = kObjectCeiling;
    for (_OBJECTTYPE nHidden : {kObjectDuct, _OBJECTTYPE(10), kObjectRod, kObjectAccessDoor}) {
        CGeomLayerParam hide;
        hide.m_nType = char(nHidden);
        ceiling.m_aHideRecords.append(hide);
    }
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&ceiling);

    CVrexFitting loose;  // in no drawing: no id, so no marks and no couplings
    build(loose);
    CVrexFitting* pPlaced = new CVrexFitting();
    build(*pPlaced);
    addEntity(pPlaced);

    auto linesOf = [](const CGeomViewPort* pView, int nType) {
        int n = 0;
        for (int i = 0; pView != nullptr && i < pView->m_aVisibleSets.length(); ++i) {
            if (pView->m_aVisibleSets[i].m_nType == nType) n += pView->m_aVisibleSets[i].m_aLines.length();
        }
        return n;
    };
    for (CVrexFitting* p : {&loose, pPlaced}) {
        ASSERT_EQ(1, p->CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis,
                                           CGeomVector3d::kYAxis, hiders));
        const CGeomViewPort* pView = p->getDuct()->getView();
        ASSERT_NE(nullptr, pView);
        EXPECT_TRUE(pView->m_bActive);
        EXPECT_GT(linesOf(pView, kObjectDuct), 0);
        EXPECT_GT(linesOf(pView, 10), 0);
        EXPECT_GT(linesOf(pView, kObjectRod), 0);
        EXPECT_EQ(0, linesOf(pView, kObjectAccessDoor));  // not part of the view
    }
    // The cross on the upper end and the diagonal on connector 0 (marked here whatever the kind
    // word says) add their lines to the body.
    EXPECT_EQ(linesOf(loose.getDuct()->getView(), kObjectDuct) + 3,
              linesOf(pPlaced->getDuct()->getView(), kObjectDuct));

    // Looking along X no end faces the viewer: no marks.
    CVrexFitting side;
    build(side);
    CGeomShell wall;
    wall.createPlane(CGeomPoint3d(40, 0, 15), CGeomVector3d(0, 3, 0), CGeomVector3d(0, 0, 20));
    CGeomViewShell cover;
    cover.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kZAxis, wall);
    cover.m_aHideRecords = ceiling.m_aHideRecords;
    AcMemArray<CGeomViewShell*> sideHiders;
    sideHiders.append(&cover);
    ASSERT_EQ(1, pPlaced->CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis,
                                             CGeomVector3d::kZAxis, sideHiders));
    ASSERT_EQ(1, side.CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kZAxis,
                                         sideHiders));
    EXPECT_EQ(linesOf(side.getDuct()->getView(), kObjectDuct),
              linesOf(pPlaced->getDuct()->getView(), kObjectDuct));
    pPlaced->close();

    CVrexFitting empty;
    EXPECT_EQ(0, empty.CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis,
                                          hiders));
}

TEST_F(VrexFittingDrawTest, AccessoryListsAreDrawnInTheirOrder)
{
    // Each list's member is a box placed at x = 100 times its place in the drawing order; the shells
    // drawn must come in ascending x.
    CVrexFitting fitting;
    CGeomEntDuct* pDuct = fitting.setDuct();
    pDuct->m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    auto box = [](CGeomShell& shell, int nPlace) {
        shell.createBox(CGeomPoint3d(100.0 * nPlace, 0, 0), CGeomPoint3d(100.0 * nPlace + 1, 1, 1));
    };
    // Appended in another order than the drawing order on purpose.
    CGeomAccDuctGrill grill;
    box(grill, 10);
    pDuct->m_aDuctGrill.append(grill);
    CGeomAccAccessDoor door;
    box(door, 9);
    pDuct->m_aAccessDoor.append(door);
    CGeomAccStifExt external;
    external.m_aStif.append(CGeomAccStif());
    box(external.m_aStif[0], 8);
    pDuct->m_aStifExt.append(external);
    CGeomAccStifInt internal;
    internal.m_aRod.append(CGeomAccRod());
    box(internal.m_aRod[0], 7);
    pDuct->m_aStifInt.append(internal);
    CGeomAccVaneTurn turning;
    box(turning, 6);
    pDuct->m_aVaneTurn.append(turning);
    CGeomAccVaneRound round;
    box(round, 5);
    pDuct->m_aVaneRound.append(round);
    CGeomAccVaneRad radius;
    box(radius, 4);
    pDuct->m_aVaneRad.append(radius);
    CGeomAccCollar collar;
    box(collar, 2);
    pDuct->m_aCollar.append(collar);
    CGeomAccRod rod;
    box(rod, 1);
    pDuct->m_aRod.append(rod);

    HostWorldDraw world;
    WorldDraw(fitting, world);
    std::vector<int> places;
    for (const HostGiPrimitive& p : world.recording().primitives()) {
        if (p.kind != HostGiPrimitive::kShell || p.points.empty()) continue;
        double fMinX = p.points[0].x;
        for (const AcGePoint3d& pt : p.points) fMinX = std::min(fMinX, pt.x);
        const int nPlace = int(std::lround(fMinX / 100.0));
        if (nPlace > 0 && (places.empty() || places.back() != nPlace)) places.push_back(nPlace);
    }
    const std::vector<int> expected = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(expected, places);
}

// What the sample drawing's report lists on its fittings, its plan shows: every accessory kind
// the sample's fittings carry is drawn in the colour of its record in the drawing's duct table, the
// fittings as the sample puts them in (on the drawing's layer: the table's records are pushed only
// onto traits that name one).
TEST_F(VrexFittingDrawTest, TheSampleDrawingShowsEveryAccessoryItsFittingsCarry)
{
    BuildSampleDrawing(m_pDb);
    std::map<int, int> colourOf;  // by accessory kind, of the records that show
    {
        CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForRead, m_pDb);
        ASSERT_NE(nullptr, pTable);
        const CGeomLayerSet* pSet = pTable->getGeometry();
        for (_OBJECTTYPE nKind : {kObjectCollar, kObjectDamper}) {
            const CGeomLayerParam* pRecord = pSet != nullptr ? pSet->GetRecord(nKind) : nullptr;
            if (pRecord != nullptr && pRecord->m_bVisible) colourOf[int(nKind)] = pRecord->m_nColor;
        }
        pTable->close();
    }
    int nCarried = 0;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(m_pDb)) {
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
        CVrexFitting* pFitting = CVrexFitting::cast(pEntity);
        if (pFitting == nullptr || pFitting->getGeom() == nullptr) {
            pEntity->close();
            continue;
        }
        // As the host regenerates its plan, with the fitting's own traits in force.
        HostWorldDraw world;
        HostViewportDraw plan;
        hostRegenEntity(pFitting, world, plan);
        for (_OBJECTTYPE nKind : {kObjectCollar, kObjectDamper}) {
            if (pFitting->getGeom()->AccessorySize(nKind) == 0) continue;
            ++nCarried;
            SCOPED_TRACE(int(nKind));
            if (colourOf.count(int(nKind)) == 0) {
                ADD_FAILURE() << "the duct table hides the kind";
                continue;
            }
            int nDrawn = 0;
            for (const HostGiRecording* pRecording : {&world.recording(), &plan.recording()})
                for (const HostGiPrimitive& p : pRecording->primitives())
                    nDrawn += p.traits.color == colourOf[int(nKind)] ? 1 : 0;
            EXPECT_GT(nDrawn, 0);
        }
        pEntity->close();
    }
    EXPECT_EQ(2, nCarried);  // the elbow's damper and collar
}

TEST_F(VrexFittingDrawTest, TheSampleTeeHasThreeFlangedEndsAndABodyOpenToItsBranch)
{
    const std::vector<std::unique_ptr<AcDbEntity>> samples = SampleObjectsOf(L"CVrexFitting");
    ASSERT_EQ(3u, samples.size());
    // The tee follows the straight piece in the run.
    const CGeomEntDuct* pTee = static_cast<const CVrexFitting*>(samples[1].get())->getDuct();
    ASSERT_NE(nullptr, pTee);
    ASSERT_EQ(3, pTee->ConnectorSize());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CGeomConnDuct& end = *pTee->Connector(i);
        EXPECT_EQ(1, end.m_nProfile[0]);
        EXPECT_GT(end.m_fProfileB[0], 0.0);
        EXPECT_FALSE(end.isEmpty());  // the flange's plates
        // The end lies on the body's open side: nothing of the body is in front of it.
        AcMemArray<CGeomPoint3d> aHits;
        pTee->m_pShell->intersectWith(CGeomLine3d(end.m_ptOrigin, end.m_vZDir), aHits);
        for (int k = 0; k < aHits.length(); ++k)
            EXPECT_LT((aHits[k] - end.m_ptOrigin).dotProduct(end.m_vZDir), 1e-9);
    }
    // From the middle of the run along the branch's axis the body has no face; the other way it
    // meets the run's wall.
    const CGeomConnDuct& branch = *pTee->Connector(2);
    const CGeomPoint3d ptRun = branch.m_ptOrigin - branch.m_vZDir * 700.0 / 25.4;
    const CGeomShell& body = *pTee->m_pShell;
    AcMemArray<CGeomPoint3d> aHits;
    body.intersectWith(CGeomLine3d(ptRun, branch.m_vZDir), aHits);
    int nAhead = 0, nBehind = 0;
    for (int k = 0; k < aHits.length(); ++k)
        ((aHits[k] - ptRun).dotProduct(branch.m_vZDir) > 0 ? nAhead : nBehind)++;
    EXPECT_EQ(0, nAhead);
    EXPECT_EQ(1, nBehind);
}
