// Cross-section objects: building the cut of an entity, the request for joined ends, the box,
// moving, and the records of every version.

#include <gtest/gtest.h>

#include <cstdint>

#include "acc/AccTestUtil.h"
#include "CrossTestUtil.h"
#include "ent/duct/DuctTestUtil.h"
#include "GeomAccCrossObj.h"
#include "GeomAccSpoolObj.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "ScriptedArx.h"

namespace {

// An entity of any type other than fitting and pipe: a wall.
class CCrossWall : public CGeomEntity
{
public:
    _OBJECTTYPE getType() const override { return kObjectWall; }
};

void setMesh(CGeomShell& target, const CGeomShell& mesh)
{
    target.CGeomShell::operator=(mesh);
}

int construct(CGeomAccCrossObj& obj, const CGeomEntity* pEntity, const CGeomLayerSet* pLayers)
{
    return obj.Construct(pEntity, pLayers, crossAxis(), crossW, crossH, crossD);
}

CGeomPoint3d boxMax(const CGeomShell& s)
{
    CGeomPoint3d lo, hi;
    s.MinMaxBox(lo, hi);
    return hi;
}

// A fitting whose body lies in the box, with one drawn end in the box.
CGeomEntDuct fittingInBox()
{
    CGeomEntDuct duct;
    setMesh(*duct.m_pShell, crossBox(0, 0.5, 0));
    setMesh(duct.m_connHold, crossBox(-1, 0.5, 0));
    duct.m_connHold.m_bDraw = 1;
    return duct;
}

// A fitting with one part of every kind, each in the box at its own x.
CGeomEntDuct fullFitting()
{
    CGeomEntDuct duct = fittingInBox();
    duct.m_connHold.m_bHasData = 1;
    CGeomConnAcc acc;
    setMesh(acc, crossBox(-2, 0.5, 0));
    duct.m_connHold.m_aAcc[1].append(acc);
    CGeomAccCollar collar;
    setMesh(collar, crossBox(1, 0.5, 0));
    duct.m_aCollar.append(collar);
    CGeomAccRod rod;
    setMesh(rod, crossBox(2, 0.5, 0));
    duct.m_aRod.append(rod);
    CGeomAccStifExt set;
    setMesh(set, crossBox(-4, 0.5, 4));  // the set's own mesh is never cut
    CGeomAccStif stif;
    setMesh(stif, crossBox(3, 0.5, 0));
    set.m_aStif.append(stif);
    duct.m_aStifExt.append(set);
    CGeomAccDamper damper =
        namedDamper(L"FD", CGeomPoint3d(0, 0.5, 2), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    setMesh(damper, crossBox(4, 0.5, 0));
    setFrame(damper, CGeomPoint3d(0, 0.5, 2), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    damper.m_pHandles[0].setType(kDamperHandleText);
    damper.m_pHandles[0].m_vars.AddVariable(CGeomVariable(L"Contents", L"FD"));
    // The label is placed at the fitting's origin; the offset brings it into the box.
    damper.m_pHandles[0].m_vecOffset = CGeomVector3d(0, 0.5, 0);
    duct.m_aDamper.append(damper);
    CGeomAccVaneRad vane;
    setMesh(vane, crossBox(0, 0.5, 1));
    duct.m_aVaneRad.append(vane);
    CGeomAccVaneTurn turn;
    setMesh(turn, crossBox(0, 0.5, -1));
    // Its Y (Z x X) runs along the section's Z.
    setFrame(turn, CGeomPoint3d(0, 0.5, -1), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
    duct.m_aVaneTurn.append(turn);
    return duct;
}

}  // namespace

TEST(GeomAccCrossObj, DefaultsAndDeepCopies)
{
    CGeomAccCrossObj obj;
    EXPECT_EQ(1, obj.m_nState);
    EXPECT_TRUE(obj.m_id.m_bHost);
    EXPECT_TRUE(obj.m_id.isNull());
    EXPECT_EQ(CGeomAxis(), obj.m_axis);

    CGeomAccCrossShell piece(crossBox(0, 0.5, 0));
    EXPECT_EQ(1, piece.m_layer.m_bVisible);
    EXPECT_EQ(256, piece.m_layer.m_nColor);
    piece.m_nType = kObjectDuct;
    piece.m_layer.m_nColor = 4;
    piece = crossBox(1, 0.5, 0);  // the mesh only
    EXPECT_EQ(kObjectDuct, piece.m_nType);
    EXPECT_EQ(4, piece.m_layer.m_nColor);

    CGeomText t;
    t.m_strText = L"A";
    CGeomAccCrossText label(t);
    EXPECT_EQ(256, label.m_nColor);
    label.m_nColor = 7;
    t.m_strText = L"B";
    label = t;  // the text only
    EXPECT_EQ(7, label.m_nColor);
    EXPECT_EQ(CString(L"B"), label.m_strText);

    obj.m_id = 42;
    obj.m_aShell.append(piece);
    obj.m_aText.append(label);
    CGeomAccCrossObj copy(obj);
    obj.m_aShell[0].m_layer.m_nColor = 9;
    EXPECT_EQ(4, copy.m_aShell[0].m_layer.m_nColor);
    EXPECT_EQ(42, copy.m_id.get());
    const CGeomAccCrossObj& self = copy;
    copy = self;
    EXPECT_EQ(1, copy.m_aText.length());
}

TEST(GeomAccCrossObj, NothingToCutLeavesStateTwo)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomAccCrossObj obj;
    CGeomEntDuct duct = fittingInBox();
    construct(obj, &duct, &layers);
    ASSERT_FALSE(obj.m_aShell.isEmpty());

    EXPECT_EQ(1, construct(obj, nullptr, &layers));
    EXPECT_EQ(2, obj.m_nState);
    EXPECT_TRUE(obj.m_aShell.isEmpty());

    const CGeomEntity base;  // type 0
    construct(obj, &duct, &layers);
    EXPECT_EQ(1, construct(obj, &base, &layers));
    EXPECT_EQ(2, obj.m_nState);
    EXPECT_TRUE(obj.m_aShell.isEmpty());
    EXPECT_TRUE(obj.m_aText.isEmpty());
}

TEST(GeomAccCrossObj, PipeAndOtherEntitiesGiveTheirMainMesh)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomEntPipe pipe;
    setMesh(*pipe.m_pShell, crossBox(0, 0.5, 0));
    CGeomAccCrossObj obj;
    EXPECT_EQ(1, construct(obj, &pipe, &layers));
    EXPECT_EQ(2, obj.m_nState);
    ASSERT_EQ(1, obj.m_aShell.length());
    EXPECT_EQ(kObjectPipe, obj.m_aShell[0].m_nType);
    EXPECT_EQ(36, obj.m_aShell[0].m_layer.m_nColor);

    // Another kind: its mesh, kept even when the box does not meet it, and without a record.
    CCrossWall wall;
    setMesh(*wall.m_pShell, crossBox(0, -3, 0));
    construct(obj, &wall, &layers);
    EXPECT_EQ(1, obj.m_nState);
    ASSERT_EQ(1, obj.m_aShell.length());
    EXPECT_EQ(kObjectWall, obj.m_aShell[0].m_nType);
    EXPECT_TRUE(obj.m_aShell[0].isEmpty());
    EXPECT_EQ(256, obj.m_aShell[0].m_layer.m_nColor);
}

TEST(GeomAccCrossObj, CutPieceHoldsOnlyWhatLiesInTheBox)
{
    // A bar from y = -2 to y = 3: the cut keeps y from 0 to 1, and the box of the piece is the cut's.
    CGeomShell bar;
    bar.createBox(CGeomPoint3d(-1, -2, -1), CGeomPoint3d(1, 3, 1));
    CGeomAccCrossObj::CutToBox(bar, crossAxis(), crossW, crossH, crossD);
    CGeomPoint3d lo, hi;
    bar.MinMaxBox(lo, hi);
    EXPECT_NEAR(0.0, lo.y, 1e-9);
    EXPECT_NEAR(1.0, hi.y, 1e-9);
    for (int f = 0; f < bar.m_aFaces.length(); ++f) {
        for (int k = 0; k < bar.m_aFaces[f].m_aLoop.length(); ++k) {
            EXPECT_GE(bar.m_aFaces[f].m_aLoop[k], 0);
            EXPECT_LT(bar.m_aFaces[f].m_aLoop[k], bar.m_aPoints.length());
        }
    }
    for (int e = 0; e < bar.m_aEdges.length(); ++e)
        EXPECT_LT(bar.m_aEdges[e].m_nPoint2, bar.m_aPoints.length());
}

TEST(GeomAccCrossObj, FittingOutsideTheBoxKeepsOnlyItsEmptyFirstPiece)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomEntDuct duct;
    setMesh(*duct.m_pShell, crossBox(0, -3, 0));
    setMesh(duct.m_connHold, crossBox(0, 4, 0));
    duct.m_connHold.m_bDraw = 1;
    CGeomAccCollar collar;
    setMesh(collar, crossBox(20, 0.5, 0));
    duct.m_aCollar.append(collar);
    CGeomAccCrossObj obj;
    construct(obj, &duct, &layers);
    EXPECT_EQ(1, obj.m_nState);
    ASSERT_EQ(1, obj.m_aShell.length());
    EXPECT_EQ(kObjectDuct, obj.m_aShell[0].m_nType);
    EXPECT_EQ(3, obj.m_aShell[0].m_layer.m_nColor);
    EXPECT_TRUE(obj.m_aShell[0].isEmpty());
}

TEST(GeomAccCrossObj, FittingPiecesComeInKindOrder)
{
    const CGeomLayerSet layers = crossLayers();
    const CGeomEntDuct duct = fullFitting();
    CGeomAccCrossObj obj;
    EXPECT_EQ(1, construct(obj, &duct, &layers));
    EXPECT_EQ(1, obj.m_nState);

    // Kind, then the record it was cut under (its colour): the body, the ends, the connector
    // accessories with the ends again, collars, rods, external stiffeners, dampers, radius vanes,
    // turning vanes.
    const int expected[][2] = {{3, 3},   {9, 9},   {9, 46},  {26, 26}, {19, 19},
                               {39, 39}, {25, 25}, {30, 30}, {29, 29}};
    const int n = static_cast<int>(sizeof(expected) / sizeof(expected[0]));
    ASSERT_EQ(n, obj.m_aShell.length());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i][0], obj.m_aShell[i].m_nType);
        EXPECT_EQ(expected[i][1], obj.m_aShell[i].m_layer.m_nColor);
        EXPECT_FALSE(obj.m_aShell[i].isEmpty());
    }
    // The accessory piece holds the accessory and the drawn end; the set's own mesh is not cut.
    EXPECT_EQ(16, obj.m_aShell[2].m_aPoints.length());
    EXPECT_EQ(8, obj.m_aShell[5].m_aPoints.length());
    // The damper label, under the damper record.
    ASSERT_EQ(1, obj.m_aText.length());
    EXPECT_EQ(kObjectDamper, obj.m_aText[0].m_nType);
    EXPECT_EQ(25, obj.m_aText[0].m_nColor);
    EXPECT_EQ(CString(L"FD"), obj.m_aText[0].m_strText);

    // A hidden kind gives no piece; invisible accessories of a shown kind give none either.
    CGeomLayerSet hidden = crossLayers();
    hidden.GetRecord(kObjectCollar)->m_bVisible = 0;
    CGeomEntDuct quiet = fullFitting();
    quiet.m_aRod[0].m_bVisible = 0;
    construct(obj, &quiet, &hidden);
    for (int i = 0; i < obj.m_aShell.length(); ++i) {
        EXPECT_NE(kObjectCollar, obj.m_aShell[i].m_nType);
        EXPECT_NE(kObjectRod, obj.m_aShell[i].m_nType);
    }
    // Without display records only the body is cut.
    construct(obj, &duct, nullptr);
    ASSERT_EQ(1, obj.m_aShell.length());
    EXPECT_TRUE(obj.m_aText.isEmpty());
}

TEST(GeomAccCrossObj, TurningVaneAcrossTheSectionIsLeftOut)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomEntDuct duct = fittingInBox();
    CGeomAccVaneTurn turn;
    setMesh(turn, crossBox(0, 0.5, -1));
    // Y = Z x X is world Z: at 90 degrees to the section's Z.
    setFrame(turn, CGeomPoint3d(0, 0.5, -1), CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0));
    duct.m_aVaneTurn.append(turn);
    CGeomAccCrossObj obj;
    construct(obj, &duct, &layers);
    for (int i = 0; i < obj.m_aShell.length(); ++i) EXPECT_NE(kObjectTurningVane, obj.m_aShell[i].m_nType);

    // Reversed along the section's Z, it is cut; its visible flag is not asked.
    setFrame(duct.m_aVaneTurn[0], CGeomPoint3d(0, 0.5, -1), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, -1));
    duct.m_aVaneTurn[0].m_bVisible = 0;
    construct(obj, &duct, &layers);
    EXPECT_EQ(kObjectTurningVane, obj.m_aShell[obj.m_aShell.length() - 1].m_nType);
}

TEST(GeomAccCrossText, LabelOnABoxSideLosesItsText)
{
    const CGeomAxis axis = crossAxis();
    struct Case
    {
        CGeomPoint3d at;
        bool kept;
    } cases[] = {
        {CGeomPoint3d(0, 0.5, 0), true},     {CGeomPoint3d(5, 0.5, 0), false},   // on the +X side
        {CGeomPoint3d(4.99, 0.5, 0), true},  {CGeomPoint3d(0, 0, 0), false},     // on the front
        {CGeomPoint3d(0, 1, 0), false},      {CGeomPoint3d(0, 0.5, -5), false},  // far side, Y side
        {CGeomPoint3d(0, 0.5, 5.01), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
        CGeomAccCrossText label;
        label.m_strText = L"FD";
        label.m_ptOrigin = c.at;
        EXPECT_EQ(1, label.makeCrossSection(axis, crossW, crossH, crossD));
        EXPECT_EQ(c.kept, !label.isEmpty());
    }
}

namespace {

// A fitting with a host id and one end with a connector accessory at x = -2 and two couplings on
// wall 0: one for a mate named "S" at x = 2, one for "T" at x = 3. The end itself is not drawn.
CGeomEntDuct joinedFitting(__int64 nId)
{
    CGeomEntDuct duct;
    *duct.m_pId = nId;
    setMesh(*duct.m_pShell, crossBox(0, 0.5, 0));
    CGeomConnDuct& end = duct.m_connHold;
    end.m_bHasData = 1;
    CGeomConnAcc acc, linkS, linkT;
    setMesh(acc, crossBox(-2, 0.5, 0));
    end.m_aAcc[0].append(acc);
    setMesh(linkS, crossBox(2, 0.5, 0));
    linkS.m_strMateName = L"S";
    end.m_aLink[0].append(linkS);
    setMesh(linkT, crossBox(3, 0.5, 0));
    linkT.m_strMateName = L"T";
    end.m_aLink[0].append(linkT);
    return duct;
}

// The piece of the connector accessories (the one under record 46), or null.
const CGeomAccCrossShell* accessoryPiece(const CGeomAccCrossObj& obj)
{
    for (int i = 0; i < obj.m_aShell.length(); ++i) {
        if (obj.m_aShell[i].m_layer.m_nColor == 46) return &obj.m_aShell[i];
    }
    return nullptr;
}

}  // namespace

TEST(GeomAccCrossObj, JoinedEndRequest)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomObjId idJoined(9);
    CGeomConnDuct joined;
    joined.m_strName[0] = L"s";
    CGeomObjId sentObject(-1), sentOwn;
    int nSentIndex = -1;
    bool bNullEnd = false;

    CScriptedArx app;
    app.on(ARXREQ_CONNECTION, [&](tagARXREQUEST* r) {
        tagARXREQUESTDATA* p = static_cast<tagARXREQUESTDATA*>(r->m_pData);
        sentObject = *static_cast<CGeomObjId*>(p->m_pObject);
        sentOwn = *reinterpret_cast<CGeomObjId*>(static_cast<intptr_t>(p->m_nValue));
        nSentIndex = p->m_nIndex;
        p->m_pObject = &idJoined;
        p->m_nValue = bNullEnd ? 0 : static_cast<__int64>(reinterpret_cast<intptr_t>(&joined));
        return 1;
    });

    CGeomAccCrossObj obj;
    // Answered, own id 5 not greater than 9: the coupling named like the joined wall is added.
    CGeomEntDuct duct = joinedFitting(5);
    construct(obj, &duct, &layers);
    ASSERT_EQ(1, app.count(ARXREQ_CONNECTION));
    EXPECT_EQ(kObjectDuct, app.requests()[0].subject);
    EXPECT_TRUE(sentObject.m_bHost);
    EXPECT_TRUE(sentObject.isNull());
    EXPECT_EQ(5, sentOwn.get());
    EXPECT_EQ(0, nSentIndex);
    ASSERT_NE(nullptr, accessoryPiece(obj));
    EXPECT_EQ(16, accessoryPiece(obj)->m_aPoints.length());
    EXPECT_NEAR(2.25, boxMax(*accessoryPiece(obj)).x, 1e-9);

    // Own id greater than the joined object's: links left out.
    duct = joinedFitting(12);
    construct(obj, &duct, &layers);
    EXPECT_EQ(2, app.count(ARXREQ_CONNECTION));
    EXPECT_EQ(8, accessoryPiece(obj)->m_aPoints.length());

    // An answer without the joined end: links left out.
    bNullEnd = true;
    duct = joinedFitting(5);
    construct(obj, &duct, &layers);
    EXPECT_EQ(3, app.count(ARXREQ_CONNECTION));
    EXPECT_EQ(8, accessoryPiece(obj)->m_aPoints.length());

    // No host id: no request at all, the accessories still cut.
    bNullEnd = false;
    duct = joinedFitting(0);
    construct(obj, &duct, &layers);
    EXPECT_EQ(3, app.count(ARXREQ_CONNECTION));
    EXPECT_EQ(8, accessoryPiece(obj)->m_aPoints.length());

    // An end without couplings asks nothing either.
    duct = joinedFitting(5);
    duct.m_connHold.m_aLink[0].setLogicalLength(0);
    construct(obj, &duct, &layers);
    EXPECT_EQ(3, app.count(ARXREQ_CONNECTION));
}

TEST(GeomAccCrossObj, UnansweredRequestLeavesLinksOut)
{
    const CGeomLayerSet layers = crossLayers();
    CScriptedArx app;  // every kind answers 0
    CGeomEntDuct duct = joinedFitting(5);
    CGeomAccCrossObj obj;
    construct(obj, &duct, &layers);
    EXPECT_EQ(1, app.count(ARXREQ_CONNECTION));
    EXPECT_EQ(8, accessoryPiece(obj)->m_aPoints.length());

    // Answered, but with the sent value left in place: that is the fitting's id, not an end.
    CGeomObjId idJoined(9);
    app.on(ARXREQ_CONNECTION, [&](tagARXREQUEST* r) {
        static_cast<tagARXREQUESTDATA*>(r->m_pData)->m_pObject = &idJoined;
        return 1;
    });
    construct(obj, &duct, &layers);
    EXPECT_EQ(8, accessoryPiece(obj)->m_aPoints.length());
}

TEST(GeomAccCrossObj, BoxCenterAndMoving)
{
    CGeomAccCrossObj obj;
    CGeomPoint3d lo, hi;
    EXPECT_EQ(1, obj.MinMaxBox(lo, hi));
    EXPECT_EQ(CGeomPoint3d(2147483647.0, 2147483647.0, 2147483647.0), lo);
    EXPECT_EQ(CGeomPoint3d(-2147483647.0, -2147483647.0, -2147483647.0), hi);

    obj.m_aShell.append(CGeomAccCrossShell(crossBox(2, 0.5, 0)));
    // An empty piece counts with its frame origin.
    CGeomAccCrossShell empty;
    empty.m_ptOrigin = CGeomPoint3d(-4, 0, 0);
    obj.m_aShell.append(empty);
    CGeomAccCrossText label;
    label.m_ptOrigin = CGeomPoint3d(100, 100, 100);  // labels do not count
    obj.m_aText.append(label);
    obj.MinMaxBox(lo, hi);
    expectPt(CGeomPoint3d(-4, 0, -0.25), lo);
    expectPt(CGeomPoint3d(2.25, 0.75, 0.25), hi);
    expectPt(CGeomPoint3d(-0.875, 0.375, 0), obj.Center());

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    obj.transformBy(m);
    expectPt(CGeomPoint3d(0, 0, 10), obj.m_axis.m_ptOrigin);
    expectPt(CGeomPoint3d(100, 100, 110), obj.m_aText[0].m_ptOrigin);
    expectPt(CGeomPoint3d(-4, 0, 10), obj.m_aShell[1].m_ptOrigin);
    expectPt(CGeomPoint3d(2.25, 0.75, 10.25), boxMax(obj.m_aShell[0]));
}

TEST(GeomAccCrossObj, RecordRoundTrip)
{
    const CGeomLayerSet layers = crossLayers();
    const CGeomEntDuct duct = fullFitting();
    CGeomAccCrossObj obj;
    construct(obj, &duct, &layers);
    obj.m_id = 77;
    obj.m_axis = crossAxis();
    obj.m_aShell[1].m_layer.m_strLineType = L"DASHED";

    CMemoryFiler f;
    ASSERT_EQ(1, obj.Save(&f));
    EXPECT_EQ(FilerTok::Char(5).n, f.token(0).n);
    f.rewind();
    CGeomAccCrossObj back;
    back.m_aShell.append(CGeomAccCrossShell());  // emptied first
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(77, back.m_id.get());
    EXPECT_TRUE(back.m_id.m_bHost);
    EXPECT_EQ(1, back.m_nState);
    ASSERT_EQ(obj.m_aShell.length(), back.m_aShell.length());
    for (int i = 0; i < obj.m_aShell.length(); ++i) {
        EXPECT_EQ(obj.m_aShell[i].m_nType, back.m_aShell[i].m_nType);
        EXPECT_EQ(obj.m_aShell[i].m_layer.m_nColor, back.m_aShell[i].m_layer.m_nColor);
        EXPECT_EQ(obj.m_aShell[i].m_aPoints.length(), back.m_aShell[i].m_aPoints.length());
    }
    EXPECT_EQ(CString(L"DASHED"), back.m_aShell[1].m_layer.m_strLineType);
    ASSERT_EQ(1, back.m_aText.length());
    EXPECT_EQ(CString(L"FD"), back.m_aText[0].m_strText);
    EXPECT_EQ(25, back.m_aText[0].m_nColor);
    EXPECT_EQ(crossAxis(), back.m_axis);

    expectEveryFilerCallFailure(obj);
}

TEST(GeomAccCrossObj, OldVersionsOfTheRecord)
{
    const CGeomShell mesh = crossBox(0, 0.5, 0);
    // Version 0: an old reference, the colour, one bare mesh; state 1.
    {
        CMemoryFiler f;
        f.put(FilerTok::Char(0)).put(FilerTok::HostRef(31)).put(FilerTok::Int(5));
        putShell(f, mesh);
        CGeomAccCrossObj obj;
        obj.m_nState = 2;
        ASSERT_EQ(1, obj.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(31, obj.m_id.get());
        EXPECT_EQ(1, obj.m_nState);
        ASSERT_EQ(1, obj.m_aShell.length());
        EXPECT_EQ(5, obj.m_aShell[0].m_layer.m_nColor);
        EXPECT_EQ(1, obj.m_aShell[0].m_layer.m_bVisible);
        EXPECT_EQ(8, obj.m_aShell[0].m_aPoints.length());
    }
    // Version 1: the state follows the colour.
    {
        CMemoryFiler f;
        f.put(FilerTok::Char(1)).put(FilerTok::HostRef(31)).put(FilerTok::Int(5)).put(FilerTok::Char(2));
        putShell(f, mesh);
        CGeomAccCrossObj obj;
        ASSERT_EQ(1, obj.Open(&f));
        EXPECT_EQ(2, obj.m_nState);
        EXPECT_EQ(5, obj.m_aShell[0].m_layer.m_nColor);
    }
    // Versions 2 to 4: counted pieces, then texts (3), then the frame (4). A piece of version 0
    // holds its display fields inline.
    CGeomAccCrossText label;
    label.m_strText = L"A";
    for (int v = 2; v <= 4; ++v) {
        SCOPED_TRACE(v);
        CMemoryFiler f;
        f.put(FilerTok::Char(v)).put(FilerTok::HostRef(31)).put(FilerTok::Char(1)).put(FilerTok::Char(1));
        f.put(FilerTok::Char(0));
        putShell(f, mesh);
        f.put(FilerTok::Short(25)).put(FilerTok::Int(6)).put(FilerTok::Int(30));
        f.put(FilerTok::String(L"DASHED")).put(FilerTok::Double(2.0));
        if (v >= 3) {
            f.put(FilerTok::Char(1));
            CMemoryFiler rec;
            label.Save(&rec);
            for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
        }
        const CGeomAxis axis = crossAxis();
        if (v >= 4) {
            CMemoryFiler rec;
            axis.Save(&rec);
            for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
        }
        CGeomAccCrossObj obj;
        ASSERT_EQ(1, obj.Open(&f));
        EXPECT_TRUE(f.atEnd());
        ASSERT_EQ(1, obj.m_aShell.length());
        const CGeomAccCrossShell& piece = obj.m_aShell[0];
        EXPECT_EQ(kObjectDamper, piece.m_nType);
        EXPECT_EQ(1, piece.m_layer.m_bVisible);
        EXPECT_EQ(6, piece.m_layer.m_nColor);
        EXPECT_EQ(30, piece.m_layer.m_nLineWeight);
        EXPECT_EQ(CString(L"DASHED"), piece.m_layer.m_strLineType);
        EXPECT_EQ(2.0, piece.m_layer.m_fLineTypeScale);
        EXPECT_EQ(v >= 3 ? 1 : 0, obj.m_aText.length());
        EXPECT_EQ(v >= 4 ? axis : CGeomAxis(), obj.m_axis);
    }
    // Unknown versions fail.
    for (int v : {6, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(v)).putObjId(CGeomObjId(1));
        CGeomAccCrossObj obj;
        EXPECT_EQ(0, obj.Open(&f));
    }
}

TEST(GeomAccCrossObj, ListsBeyondAByteCountAreNotSaved)
{
    CGeomAccCrossObj obj;
    for (int i = 0; i < 127; ++i) obj.m_aText.append(CGeomAccCrossText());
    CMemoryFiler f;
    ASSERT_EQ(1, obj.Save(&f));
    f.rewind();
    CGeomAccCrossObj back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(127, back.m_aText.length());

    obj.m_aText.append(CGeomAccCrossText());
    CMemoryFiler tooMany;
    EXPECT_EQ(0, obj.Save(&tooMany));
    EXPECT_EQ(0, tooMany.tokenCount());

    CGeomAccSpoolObj spool;
    for (int i = 0; i < 128; ++i) spool.m_aConnPipe.append(CGeomConnPipe());
    CMemoryFiler spoolFiler;
    EXPECT_EQ(0, spool.Save(&spoolFiler));
    EXPECT_EQ(0, spoolFiler.tokenCount());

    // A negative count reads as an empty list.
    CMemoryFiler negative;
    negative.put(FilerTok::Char(5)).putObjId(CGeomObjId(1)).put(FilerTok::Char(1)).put(FilerTok::Char(-3));
    negative.put(FilerTok::Char(0));
    CGeomAxis().Save(&negative);
    negative.rewind();
    CGeomAccCrossObj fromNegative;
    EXPECT_EQ(1, fromNegative.Open(&negative));
    EXPECT_TRUE(fromNegative.m_aShell.isEmpty());
}

TEST(GeomAccSpoolObj, RebuildingReplacesTheEnds)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomEntDuct duct = fittingInBox();
    CGeomConnDuct end;
    setMesh(end, crossBox(1, 0.5, 0));
    end.m_nShape = 2;
    end.m_fDimensionX = 6.0;
    duct.m_aConn.append(end);
    CGeomAccSpoolObj spool;
    construct(spool, &duct, &layers);
    ASSERT_EQ(2, spool.m_aConnDuct.length());
    EXPECT_TRUE(spool.m_aConnDuct[0].isEmpty());
    EXPECT_TRUE(spool.m_aConnDuct[1].isEmpty());
    EXPECT_EQ(2, spool.m_aConnDuct[1].m_nShape);
    EXPECT_EQ(6.0, spool.m_aConnDuct[1].m_fDimensionX);
    EXPECT_TRUE(spool.m_aConnPipe.isEmpty());

    // Built again from a pipe: only the pipe's joints.
    CGeomEntPipe pipe;
    setMesh(*pipe.m_pShell, crossBox(0, 0.5, 0));
    CGeomConnPipe joint;
    joint.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    pipe.m_aConn.append(joint);
    pipe.m_aConn.append(joint);
    construct(spool, &pipe, &layers);
    EXPECT_TRUE(spool.m_aConnDuct.isEmpty());
    ASSERT_EQ(2, spool.m_aConnPipe.length());
    EXPECT_EQ(2, spool.m_nState);

    // Again from the pipe: replaced, not added to; and nothing from an entity that gives nothing.
    construct(spool, &pipe, &layers);
    EXPECT_EQ(2, spool.m_aConnPipe.length());
    construct(spool, nullptr, &layers);
    EXPECT_TRUE(spool.m_aConnPipe.isEmpty());
}

TEST(GeomAccSpoolObj, RecordCopyAndMoving)
{
    const CGeomLayerSet layers = crossLayers();
    CGeomEntDuct duct = fittingInBox();
    CGeomAccSpoolObj spool;
    construct(spool, &duct, &layers);
    CGeomConnPipe joint;
    spool.m_aConnPipe.append(joint);

    CMemoryFiler f;
    ASSERT_EQ(1, spool.Save(&f));
    EXPECT_EQ(0, f.token(0).n);
    EXPECT_EQ(5, f.token(1).n);  // the cut object's own version
    f.rewind();
    CGeomAccSpoolObj back;
    back.m_aConnDuct.append(CGeomConnDuct());
    back.m_aConnDuct.append(CGeomConnDuct());
    back.m_aConnDuct.append(CGeomConnDuct());
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.m_aConnPipe.length());
    EXPECT_EQ(1, back.m_aConnDuct.length());
    EXPECT_EQ(spool.m_aShell.length(), back.m_aShell.length());
    expectEveryFilerCallFailure(spool);

    CGeomAccSpoolObj copy;
    copy = back;
    back.m_aConnPipe.setLogicalLength(0);
    EXPECT_EQ(1, copy.m_aConnPipe.length());

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    const CGeomPoint3d ptEnd = copy.m_aConnDuct[0].m_ptOrigin;
    copy.transformBy(m);
    expectPt(CGeomPoint3d(0, 0, 10), copy.m_aConnPipe[0].m_ptOrigin);
    expectPt(ptEnd + CGeomVector3d(0, 0, 10), copy.m_aConnDuct[0].m_ptOrigin);
    expectPt(CGeomPoint3d(0, 0, 10), copy.m_axis.m_ptOrigin);
}

TEST(GeomAccCrossShell, RecordsOfPieceAndLabel)
{
    CGeomAccCrossShell piece(crossBox(0, 0.5, 0));
    piece.m_nType = kObjectCollar;
    piece.m_layer.m_bVisible = 0;
    piece.m_layer.m_nColor = 3;
    CMemoryFiler f;
    ASSERT_EQ(1, piece.Save(&f));
    f.rewind();
    CGeomAccCrossShell back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(kObjectCollar, back.m_nType);
    EXPECT_EQ(0, back.m_layer.m_bVisible);
    EXPECT_EQ(3, back.m_layer.m_nColor);
    expectEveryFilerCallFailure(piece);

    CGeomAccCrossText label;
    label.m_strText = L"FD";
    label.m_nType = kObjectDamper;
    label.m_nColor = 12;
    CMemoryFiler t;
    ASSERT_EQ(1, label.Save(&t));
    EXPECT_EQ(0, t.token(0).n);
    t.rewind();
    CGeomAccCrossText labelBack;
    ASSERT_EQ(1, labelBack.Open(&t));
    EXPECT_EQ(kObjectDamper, labelBack.m_nType);
    EXPECT_EQ(12, labelBack.m_nColor);
    EXPECT_EQ(CString(L"FD"), labelBack.m_strText);
    expectEveryFilerCallFailure(label);

    for (int v : {2, -1}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(v));
        EXPECT_EQ(0, CGeomAccCrossShell().Open(&bad));
        bad.rewind();
        EXPECT_EQ(0, CGeomAccCrossText().Open(&bad));
    }
}
