// The pipe's drawing by draw type, the extra mesh under the pipe table's record 11, its object
// snaps and the preview snap cache, its grips, the tap values of a branch and its stored view.

#include <memory>
#include <vector>

#include "EntityFixture.h"
#include "GeomEntDuct.h"
#include "GeomLayerSet.h"
#include "GeomSetting.h"
#include "GeomVarDesc.h"
#include "GeomViewPort.h"
#include "GeomViewShell.h"
#include "GeomWire.h"
#include "PipeParts.h"
#include "ScriptedArx.h"
#include "StateGuard.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGripData.h"
#include "VrexLayerTable.h"
#include "VrexPipe.h"
#include "host/gi.h"
#include "host/grip.h"
#include "host/solid3d.h"

namespace {

using namespace pipe_parts;

class VrexPipeDrawTest : public CEntityFixture
{
protected:
    // The drawing's own pipe table with record 11 shown or hidden.
    void ShowExtraMesh(bool bVisible)
    {
        CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectPipe, AcDb::kForWrite, m_pDb);
        ASSERT_NE(nullptr, pTable);
        CGeomLayerParam* pRecord = pTable->setGeometry()->GetRecord(_OBJECTTYPE(11));
        ASSERT_NE(nullptr, pRecord);
        pRecord->m_bVisible = bVisible ? 1 : 0;
        pTable->close();
    }
};

// A world pass that is not the 2D display, which leaves the work to the viewport pass.
HostGiRecording WorldDraw(CVrexPipe& pipe, bool bExpected = true)
{
    HostGiRecording rec;
    HostWorldDraw draw(&rec);
    draw.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_EQ(bExpected, bool(pipe.subWorldDraw(&draw)));
    return rec;
}

HostGiRecording ViewportDraw(CVrexPipe& pipe)
{
    HostGiRecording rec;
    HostViewportDraw draw(&rec);
    pipe.subViewportDraw(&draw);
    return rec;
}

AcGePoint3dArray Snap(const CVrexPipe& pipe, AcDb::OsnapMode nMode, Acad::ErrorStatus nExpected = Acad::eOk,
                      const AcGePoint3d& ptPick = AcGePoint3d(20, 2, 0))
{
    AcGePoint3dArray aPoints;
    AcDbIntArray aIds;
    EXPECT_EQ(nExpected, pipe.subGetOsnapPoints(nMode, 0, ptPick, ptPick, AcGeMatrix3d(), aPoints, aIds));
    return aPoints;
}

struct tagGRIP
{
    _GRIPDATATYPE nType;
    int nIndex;
    bool operator==(const tagGRIP& o) const { return nType == o.nType && nIndex == o.nIndex; }
};

std::vector<tagGRIP> Grips(const CVrexPipe& pipe, std::vector<AcGePoint3d>* pPoints = nullptr)
{
    AcDbGripDataPtrArray aGrips;
    EXPECT_EQ(Acad::eOk, pipe.subGetGripPoints(aGrips, 1.0, 5, AcGeVector3d::kZAxis, 0));
    std::vector<tagGRIP> out;
    for (int i = 0; i < aGrips.length(); ++i) {
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(aGrips[i]->appData());
        out.push_back({pData->GetType(), pData->GetIndex()});
        if (pPoints != nullptr) pPoints->push_back(aGrips[i]->gripPoint());
        delete aGrips[i];
    }
    return out;
}

}  // namespace

TEST_F(VrexPipeDrawTest, DrawTypesRouteBetweenMeshSolidsAndTheBase)
{
    // Draw type 0 and type 4 without solids: the mesh and the extra mesh. Type 4 with its recipe:
    // the solids in the pipe's colour instead. Type 1: the base draws the wire only.
    const CGeomBody tube = Tube();
    const struct
    {
        int nDrawType;
        bool bBody;
        int nShells, nPolylines;
    } cases[] = {{0, false, 2, 0}, {4, false, 2, 0}, {4, true, 1, 0}, {1, true, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDrawType << (c.bBody ? " with a body" : ""));
        CVrexPipe pipe;
        CGeomEntPipe& geometry = Straight(*pipe.setGeom());
        geometry.m_nDrawType = c.nDrawType;
        if (c.bBody) geometry.setBody(&tube);
        CGeomWire wire;
        wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(kLength, 0, 0)));
        geometry.setWire(&wire);
        pipe.setColorIndex(3);
        const HostGiRecording rec = WorldDraw(pipe);
        EXPECT_EQ(c.nShells, rec.count(HostGiPrimitive::kShell));
        EXPECT_EQ(c.nPolylines, rec.count(HostGiPrimitive::kPolyline));
        if (c.nDrawType == 4 && c.bBody) {
            ASSERT_EQ(1, pipe.SolidSize());
            EXPECT_EQ(3, pipe.Solid(0)->colorIndex());
        } else {
            EXPECT_EQ(0, pipe.SolidSize());
        }
    }

    CVrexPipe empty;
    EXPECT_TRUE(WorldDraw(empty).primitives().empty());
    EXPECT_TRUE(ViewportDraw(empty).primitives().empty());
}

TEST_F(VrexPipeDrawTest, TheStandardDisplayLeavesTheMeshToTheViewportPass)
{
    const CGeomBody tube = Tube();
    for (int nDrawType : {0, 4}) {
        SCOPED_TRACE(nDrawType);
        CVrexPipe pipe;
        Straight(*pipe.setGeom()).m_nDrawType = nDrawType;
        pipe.setGeom()->setBody(&tube);
        HostGiRecording rec;
        HostWorldDraw world(&rec);
        HostViewportDraw viewport(&rec);
        EXPECT_FALSE(hostRegenEntity(&pipe, world, viewport));
        EXPECT_EQ(0, pipe.SolidSize());
        EXPECT_EQ(0, rec.count(HostGiPrimitive::kShell));
        // The viewport pass draws the mesh's edges and the extra mesh's.
        const int nBoth = rec.count(HostGiPrimitive::kPolyline);
        CVrexPipe bare;
        Straight(*bare.setGeom()).m_shellGap.clear();
        EXPECT_GT(nBoth, ViewportDraw(bare).count(HostGiPrimitive::kPolyline));
        EXPECT_GT(ViewportDraw(bare).count(HostGiPrimitive::kPolyline), 0);
    }
    // Draw type 1 has no extra mesh in the viewport pass either.
    CVrexPipe wired;
    Straight(*wired.setGeom()).m_nDrawType = 1;
    CVrexPipe bare;
    Straight(*bare.setGeom()).m_shellGap.clear();
    bare.setGeom()->m_nDrawType = 1;
    EXPECT_EQ(ViewportDraw(bare).count(HostGiPrimitive::kPolyline),
              ViewportDraw(wired).count(HostGiPrimitive::kPolyline));
}

TEST_F(VrexPipeDrawTest, RecordElevenOfTheDrawingsTableShowsTheExtraMesh)
{
    CVrexPipe* pPipe = new CVrexPipe();
    Straight(*pPipe->setGeom());
    const AcDbObjectId id = addEntity(pPipe);
    pPipe->close();

    // The shells of the world pass and the lines of the viewport pass.
    auto draw = [&](int& nShells, int& nLines) {
        CVrexPipe* pOpen = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pOpen, id, AcDb::kForRead));
        nShells = WorldDraw(*pOpen).count(HostGiPrimitive::kShell);
        nLines = ViewportDraw(*pOpen).count(HostGiPrimitive::kPolyline);
        pOpen->close();
    };
    int nShells = 0, nLines = 0, nWithLines = 0;
    // The fallback table shows it and stays for the next drawing.
    draw(nShells, nWithLines);
    EXPECT_EQ(2, nShells);
    CVrexLayerTable* pFallback = CVrexLayerTable::g_pLayerPipe;
    ASSERT_NE(nullptr, pFallback);
    draw(nShells, nLines);
    EXPECT_EQ(pFallback, CVrexLayerTable::g_pLayerPipe);
    EXPECT_EQ(nWithLines, nLines);

    ShowExtraMesh(true);
    draw(nShells, nLines);
    EXPECT_EQ(2, nShells);
    EXPECT_EQ(nWithLines, nLines);
    ShowExtraMesh(false);  // opened for write: the drawing's table was closed after each drawing
    draw(nShells, nLines);
    EXPECT_EQ(1, nShells);
    EXPECT_LT(nLines, nWithLines);
    EXPECT_EQ(0, HostHooks::assertFailures());
}

TEST_F(VrexPipeDrawTest, SnapsOfTheJoints)
{
    CVrexPipe pipe;
    Straight(*pipe.setGeom());

    // Ends in joint order.
    const AcGePoint3dArray aEnds = Snap(pipe, AcDb::kOsModeEnd);
    ASSERT_EQ(2, aEnds.length());
    EXPECT_TRUE(aEnds[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(aEnds[1].isEqualTo(AcGePoint3d(kLength, 0, 0)));

    // The middle of a straight piece only.
    const AcGePoint3dArray aMid = Snap(pipe, AcDb::kOsModeMid);
    ASSERT_EQ(1, aMid.length());
    EXPECT_TRUE(aMid[0].isEqualTo(AcGePoint3d(kLength / 2, 0, 0)));
    CVrexPipe tee;
    Tee(*tee.setGeom());
    EXPECT_EQ(0, Snap(tee, AcDb::kOsModeMid).length());
    CVrexPipe valve;
    Straight(*valve.setGeom()).m_dwKind = CGeomEntPipe::kKindNotSymmetrical;
    EXPECT_EQ(0, Snap(valve, AcDb::kOsModeMid).length());

    // Nine nodes a joint: the centre, the quarter points, and the quarter points again at the
    // insertion depth of a joint type that has one.
    const AcGePoint3dArray aNodes = Snap(pipe, AcDb::kOsModeNode);
    ASSERT_EQ(18, aNodes.length());
    EXPECT_TRUE(aNodes[0].isEqualTo(AcGePoint3d(0, 0, 0)));
    EXPECT_TRUE(aNodes[9].isEqualTo(AcGePoint3d(kLength, 0, 0)));
    EXPECT_TRUE(aNodes[1].isEqualTo(aNodes[5]));
    CVrexPipe socket;
    Straight(*socket.setGeom()).m_aConn[0].m_nType = kPipeJointType3;
    socket.setGeom()->m_aConn[0].m_fDepth = 1.5;
    const AcGePoint3dArray aDeep = Snap(socket, AcDb::kOsModeNode);
    ASSERT_EQ(18, aDeep.length());
    EXPECT_TRUE(aDeep[5].isEqualTo(aDeep[1] + AcGeVector3d(1.5, 0, 0)));

    // Near points on the mesh; other modes as the base; none without geometry.
    EXPECT_GT(Snap(pipe, AcDb::kOsModeNear).length(), 0);
    CVrexPipe empty;
    for (AcDb::OsnapMode nMode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeNode, AcDb::kOsModeNear})
        EXPECT_EQ(0, Snap(empty, nMode, Acad::eNoGeometry).length());
}

TEST_F(VrexPipeDrawTest, ThePreviewCacheTakesNearPointsOnlyForTagsAndHangers)
{
    CVrexPipe* pPipe = new CVrexPipe();
    Straight(*pPipe->setGeom());
    const AcDbObjectId id = addEntity(pPipe);
    const struct
    {
        _OBJECTTYPE nJig;
        int nNearCached;
    } cases[] = {{kObjectTag, 1}, {kObjectHanger, 1}, {kObjectDuct, 0}, {kObjectDuctLine, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nJig);
        CZoltEntityArx::SetJigSnapType(c.nJig);
        ASSERT_GT(Snap(*pPipe, AcDb::kOsModeNear).length(), 0);
        EXPECT_EQ(c.nNearCached, CZoltEntityArx::JigSnapPointSize());
        Snap(*pPipe, AcDb::kOsModeEnd);
        ASSERT_EQ(c.nNearCached + 1, CZoltEntityArx::JigSnapPointSize());
        const tagVREXSNAPPOINTS* pEnds = CZoltEntityArx::JigSnapPoint(c.nNearCached);
        EXPECT_EQ(id, pEnds->m_objectId);
        EXPECT_EQ(AcDb::kOsModeEnd, pEnds->m_nMode);
        EXPECT_EQ(2, pEnds->m_aPoints.length());
    }
    pPipe->close();
}

TEST_F(VrexPipeDrawTest, GripsByModeHoldSettingBranchAndKindWord)
{
    StateGuard<CGeomSetting> settings(*CGeomSetting::GetSetting());
    const DWORD kJoints = 0x100, kNoCentre = 0x2000;
    const struct
    {
        bool bApp;
        bool bBranch;
        bool bTee;
        DWORD dwKind;
        int nHold;
        std::vector<tagGRIP> grips;
    } cases[] = {
        // Object-enabler mode: the hold joint only; a branch is held at joint 0 only.
        {false, false, false, 0, 0, {{kGripGeneral, 0}}},
        {false, false, false, kJoints, 3, {{kGripGeneral, 1}}},
        {false, true, false, 0, 0, {{kGripPipeCommand, 0}}},
        {false, true, false, 0, 1, {}},
        // With the outside application: the other joints, or the centre of what is no branch.
        {true, false, true, kJoints, 0, {{kGripGeneral, 0}, {kGripPipe, 1}, {kGripPipe, 2}}},
        {true, false, true, kJoints, 1, {{kGripGeneral, 1}, {kGripPipe, 0}, {kGripPipe, 2}}},
        {true, true, false, kJoints, 0, {{kGripPipeCommand, 0}, {kGripPipe, 1}}},
        {true, false, false, 0, 0, {{kGripGeneral, 0}, {kGripPipeMove, 0}}},
        {true, false, false, kNoCentre, 0, {{kGripGeneral, 0}}},
        {true, true, false, 0, 0, {{kGripPipeCommand, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bApp ? "application" : "enabler") << " branch " << c.bBranch
                                        << " kind " << c.dwKind << " hold " << c.nHold);
        std::unique_ptr<CScriptedArx> pApp(c.bApp ? new CScriptedArx(CZoltEntityArx::GetArx()) : nullptr);
        CGeomSetting::GetSetting()->m_aHold[kObjectPipe].nConnector = c.nHold;
        CVrexPipe pipe;
        CGeomEntPipe& geometry = c.bTee ? Tee(*pipe.setGeom()) : Straight(*pipe.setGeom());
        geometry.m_dwKind = c.dwKind;
        if (c.bBranch) geometry.m_subId = CGeomObjId(__int64(77));
        std::vector<AcGePoint3d> aPoints;
        EXPECT_EQ(c.grips, Grips(pipe, &aPoints));
        for (size_t i = 0; i < aPoints.size() && i < c.grips.size(); ++i) {
            const AcGePoint3d ptExpected =
                c.grips[i].nType == kGripPipeMove
                    ? AcGePoint3d(kLength / 2, 0, 0)
                    : CVrexGeomMap::point(geometry.Connector(c.grips[i].nIndex)->getEnd());
            EXPECT_TRUE(aPoints[i].isEqualTo(ptExpected)) << i;
        }
    }

    // No joints: no hold grip, the centre with the application; no geometry: 506.
    CScriptedArx app(CZoltEntityArx::GetArx());
    CVrexPipe bare;
    bare.setGeom();
    EXPECT_EQ((std::vector<tagGRIP>{{kGripPipeMove, 0}}), Grips(bare));
    CVrexPipe empty;
    AcDbGripDataPtrArray aGrips;
    EXPECT_EQ(Acad::eNoGeometry, empty.subGetGripPoints(aGrips, 1.0, 5, AcGeVector3d::kZAxis, 0));
}

TEST_F(VrexPipeDrawTest, TapRowsAndValuesOfABranch)
{
    m_pDb->setInsunits(AcDb::kUnitsInches);
    tagVARDESCRIPTION* pTapRow = CGeomVarDesc::GetVariable(kObjectPipe, L"TapSettlerInInsetCenter");
    tagVARDESCRIPTION* pLength = CGeomVarDesc::GetVariable(kObjectPipe, L"Length");
    ASSERT_NE(nullptr, pTapRow);
    ASSERT_NE(nullptr, pLength);
    ASSERT_EQ(kCategoryTap, pTapRow->pCategory->nCategory);

    // The run, with an outlet 12 along it, and a branch set on that outlet.
    CVrexPipe* pRun = new CVrexPipe();
    CGeomConnOlet outlet(Joint(CGeomPoint3d(12, kDiameter / 2, 0), CGeomVector3d(0, 1, 0)));
    outlet.m_fPathPosition = 12.0;
    outlet.m_nPathConn = 1;
    Straight(*pRun->setGeom()).m_aOutlet.append(outlet);
    const AcDbObjectId idRun = addEntity(pRun);
    CVrexPipe* pBranch = new CVrexPipe();
    Straight(*pBranch->setGeom());
    const AcDbObjectId idBranch = addEntity(pBranch);
    pBranch->setGeom()->m_pId->set(idBranch.asOldId());
    pRun->setGeom()->m_aOutlet[0].m_idBranch = CVrexGeomMap::id(idBranch);
    pRun->close();

    _variant_t value;
    // A pipe of its own has no tap rows and no tap values; its other rows are the base's.
    EXPECT_EQ(0, pBranch->IsDisplayPropExist(pTapRow));
    EXPECT_EQ(1, pBranch->IsDisplayPropExist(pLength));
    EXPECT_EQ(0, pBranch->GetDisplayTapValue(pTapRow, value));

    pBranch->setGeom()->m_subId = CVrexGeomMap::id(idRun);
    EXPECT_EQ(1, pBranch->IsDisplayPropExist(pTapRow));
    ASSERT_EQ(1, pBranch->GetDisplayTapValue(pTapRow, value));
    ASSERT_EQ(VT_R8, value.vt);
    EXPECT_DOUBLE_EQ(12.0, value.dblVal);
    // The owner was closed again.
    CVrexPipe* pOwner = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pOwner, idRun, AcDb::kForWrite));
    pOwner->close();

    // An owner that is a fitting, or that does not open, gives nothing.
    CVrexFitting* pFitting = new CVrexFitting();
    pFitting->setGeom();
    const AcDbObjectId idFitting = addEntity(pFitting);
    pFitting->close();
    AcDbObjectId idNone;
    idNone.setFromOldId(0x7FFFFF);
    for (const AcDbObjectId& idOwner : {idFitting, idNone}) {
        pBranch->setGeom()->m_subId = CVrexGeomMap::id(idOwner);
        EXPECT_EQ(1, pBranch->IsDisplayPropExist(pTapRow));
        EXPECT_EQ(0, pBranch->GetDisplayTapValue(pTapRow, value));
    }
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pFitting, idFitting, AcDb::kForWrite));
    pFitting->close();
    pBranch->close();

    // Without geometry: no tap rows, every other row.
    CVrexPipe empty;
    EXPECT_EQ(0, empty.IsDisplayPropExist(pTapRow));
    EXPECT_EQ(1, empty.IsDisplayPropExist(pLength));
    EXPECT_EQ(0, empty.GetDisplayTapValue(pTapRow, value));
}

TEST_F(VrexPipeDrawTest, StoredViewHoldsTheMeshAndTheExtraMeshUnderTheirRecords)
{
    // A ceiling panel over the pipe's middle, hiding pipes.
    CGeomShell panel;
    panel.createPlane(CGeomPoint3d(kLength / 2, 0, 20), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 20, 0));
    CGeomViewShell ceiling;
    ceiling.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, panel);
    ceiling.m_nType = kObjectCeiling;
    CGeomLayerParam hide;
    hide.m_nType = char(kObjectPipe);
    ceiling.m_aHideRecords.append(hide);
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&ceiling);

    auto linesOf = [](const CGeomViewPort* pView, int nType) {
        int n = 0;
        for (int i = 0; pView != nullptr && i < pView->m_aVisibleSets.length(); ++i) {
            if (pView->m_aVisibleSets[i].m_nType == nType) n += pView->m_aVisibleSets[i].m_aLines.length();
        }
        return n;
    };
    for (bool bShown : {true, false}) {
        SCOPED_TRACE(bShown);
        ShowExtraMesh(bShown);
        CVrexPipe pipe;
        Straight(*pipe.setGeom());
        ASSERT_EQ(1, pipe.CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis,
                                             CGeomVector3d::kYAxis, hiders));
        const CGeomViewPort* pView = pipe.getGeom()->getView();
        ASSERT_NE(nullptr, pView);
        EXPECT_TRUE(pView->m_bActive);
        EXPECT_GT(linesOf(pView, kObjectPipe), 0);
        EXPECT_EQ(bShown, linesOf(pView, 11) > 0);
        EXPECT_FALSE(pView->m_aHiddenSets.isEmpty());
    }

    // Nothing hidden: no view is kept.
    CVrexPipe open;
    Straight(*open.setGeom());
    ASSERT_EQ(1, open.CreateViewportView(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis,
                                         AcMemArray<CGeomViewShell*>()));
    EXPECT_EQ(nullptr, open.getGeom()->getView());
}
