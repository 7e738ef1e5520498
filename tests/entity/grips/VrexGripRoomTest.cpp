// The grip pool, the actual grip, the host's grip callbacks, the menus and the glyphs.

#include <cmath>
#include <cstring>

#include "EntityFixture.h"
#include "GeomAccTagLead.h"
#include "GeomConnDuct.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomEntTag.h"
#include "GeomEntity.h"
#include "ScriptedArx.h"
#include "VrexEntity.h"
#include "VrexGripRoom.h"
#include "VrexPipe.h"
#include "host/gi.h"
#include "platform_hooks.h"

namespace {

// The room belongs to the module and is shared by the tests of this fixture, so pool entries made
// by one test are still there in the next. Tests on it therefore compare the pool size with an
// earlier reading, not with a fixed number. The actual grip and the kept menu are dropped after
// each test, because some tests start by expecting neither.
class VrexGripRoomTest : public CEntityFixture
{
protected:
    VrexGripRoomTest() : m_pRoom(CZoltEntityArx::GetGrips()) {}
    ~VrexGripRoomTest() override
    {
        // Setting kGripNone clears the actual grip. The null check matters because the destructor
        // also runs for a test that stopped at its check for a missing room.
        if (m_pRoom != nullptr) m_pRoom->SetActualGrip(kGripNone, AcGePoint3d(), AcDbObjectId(), 0);
        VrexFreeGripMenu();
    }
    // Borrowed from CZoltEntityArx, so it is not deleted here.
    CVrexGripRoom* m_pRoom;
};

// The entity gets its geometry from this virtual call, so setGeometry() hands out a CGeomEntTag
// and the cast in the leader test succeeds.
class CTagEntity : public CVrexEntity
{
public:
    CGeomEntity* allocGeometry() override { return new CGeomEntTag(); }
};

// A viewport pass whose viewport shows the given pixels per unit, 0 included.
class CPixelViewport : public HostViewport
{
public:
    explicit CPixelViewport(double fPixels) : m_fPixels(fPixels) {}
    // The two axes differ, so a glyph sized by the wrong one shows up: with 10 pixels per unit, a
    // grip of 5 pixels measures 5 / 10 = 0.5 by x but 5 / 5 = 1 by y.
    void getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& area, bool) const override
    {
        area.set(m_fPixels, m_fPixels / 2);
    }
    double m_fPixels;
};

// Passes geometry and traits on to an ordinary host draw, which records them, and replaces just
// the viewport and the regen type. What a glyph drew is read back through recording() after the
// call.
class CPixelDraw : public AcGiViewportDraw
{
public:
    explicit CPixelDraw(double fPixels) : m_viewport(fPixels) {}
    AcGiGeometry* rawGeometry() const override { return m_inner.rawGeometry(); }
    AcGiViewportGeometry& geometry() const override { return m_inner.geometry(); }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_inner.subEntityTraits(); }
    // The interface wants a non-const reference from a const method. The draws in these tests are
    // not const objects, and the pixel query is itself const, so the cast changes nothing.
    AcGiViewport& viewport() const override { return const_cast<CPixelViewport&>(m_viewport); }
    AcGiRegenType regenType() const override { return kAcGiStandardDisplay; }
    const HostGiRecording& recording() const { return m_inner.recording(); }
    HostViewportDraw m_inner;
    CPixelViewport m_viewport;
};

// The caller owns the returned host object, which is why the tests wrap it in a unique_ptr. The
// entry behind its appData() stays with the room's pool and must not be deleted along with it.
AcDbGripData* Grip(CVrexGripRoom* pRoom, _GRIPDATATYPE nType, int nIndex,
                   const CGeomPoint3d& pt = CGeomPoint3d())
{
    return pRoom->AllocateAcadData(pt, nType, nIndex);
}

TEST_F(VrexGripRoomTest, GripsOfOneTypeAndIndexShareOnePooledEntry)
{
    ASSERT_NE(nullptr, m_pRoom);
    std::unique_ptr<AcDbGripData> a(Grip(m_pRoom, kGripFitting, 2, CGeomPoint3d(1, 2, 3)));
    // Read after the first grip, so entries left by other tests do not matter. The second grip
    // reuses entry (fitting, 2) and the third adds (fitting, 3), which makes nPool + 1.
    const int nPool = m_pRoom->GetPoolSize();
    std::unique_ptr<AcDbGripData> b(Grip(m_pRoom, kGripFitting, 2, CGeomPoint3d(7, 8, 9)));
    std::unique_ptr<AcDbGripData> c(Grip(m_pRoom, kGripFitting, 3));
    // Pointers are compared here, not contents: equal type and index must give the very same
    // entry, although the two points differ.
    EXPECT_EQ(a->appData(), b->appData());
    EXPECT_NE(a->appData(), c->appData());
    EXPECT_EQ(nPool + 1, m_pRoom->GetPoolSize());
    const CVrexGripData* pData = static_cast<const CVrexGripData*>(a->appData());
    EXPECT_EQ(kGripFitting, pData->GetType());
    EXPECT_EQ(2, pData->GetIndex());
    // The point lives in the host's grip data and not in the shared entry, so making b at (7, 8,
    // 9) leaves a where it was.
    EXPECT_TRUE(a->gripPoint().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_EQ(&OnHotGrip, a->hotGripFunc());
    EXPECT_EQ(&DrawGripGlyph, a->viewportDraw());
    EXPECT_EQ(nullptr, a->rtClk());

    // Menu grips open their right-click handler on a hot grip, in the old style.
    for (_GRIPDATATYPE nType : {kGripMenu, kGripDuctlineMenu}) {
        std::unique_ptr<AcDbGripData> menu(Grip(m_pRoom, nType, 0));
        EXPECT_EQ(&OnGripRightClick, menu->rtClk());
        EXPECT_TRUE(menu->mapGripHotToRtClk());
        EXPECT_FALSE(menu->gripRightClickIsNewStyle());
    }

    // A copied room has its own entries and no actual grip.
    m_pRoom->SetActualGrip(kGripGeneral, AcGePoint3d(), AcDbObjectId(), 0);
    CVrexGripRoom copy(*m_pRoom);
    EXPECT_EQ(m_pRoom->GetPoolSize(), copy.GetPoolSize());
    EXPECT_EQ(nullptr, copy.GetActualGrip());
    // The copy already has its own entry for this type and index. The last size check also shows
    // that this lookup added no second one.
    EXPECT_NE(a->appData(), copy.AllocateZoltData(kGripFitting, 2));
    // This names the copy itself, so the next line is a self-assignment. An assignment that
    // emptied the target before reading the source would lose the pool here.
    const CVrexGripRoom& same = copy;
    copy = same;
    EXPECT_EQ(m_pRoom->GetPoolSize(), copy.GetPoolSize());
}

TEST_F(VrexGripRoomTest, TheActualGripIsKeptForTheSameGripAtTheSamePoint)
{
    // A local room keeps the shared one out of this test.
    CVrexGripRoom room;
    const AcDbObjectId id = addEntity(new CVrexEntity());
    tagVREXGRIPPOINT* pFirst = room.SetActualGrip(kGripFitting, AcGePoint3d(1, 1, 0), id, 2);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_TRUE(pFirst->m_vOffset.isZeroLength());
    // Values a new record would not have. If they are still there after the next call, the record
    // was kept and not made again.
    pFirst->m_vOffset = AcGeVector3d(5, 0, 0);
    pFirst->m_nCommand = 7;
    // A shift of 1e-12 counts as the same point, so the same record comes back with its offset and
    // command. The shift of 0.001 further down counts as a different point.
    tagVREXGRIPPOINT* pAgain = room.SetActualGrip(kGripFitting, AcGePoint3d(1, 1, 1e-12), id, 2);
    ASSERT_EQ(pFirst, pAgain);
    EXPECT_TRUE(pAgain->m_vOffset.isEqualTo(AcGeVector3d(5, 0, 0)));
    EXPECT_EQ(7, pAgain->m_nCommand);

    // A new point starts afresh, with a zero offset and command 0. A pointer from an earlier
    // SetActualGrip() should not be used past a call like this, as its record may have been
    // replaced.
    tagVREXGRIPPOINT* pMoved = room.SetActualGrip(kGripFitting, AcGePoint3d(1, 1.001, 0), id, 2);
    ASSERT_NE(nullptr, pMoved);
    EXPECT_TRUE(pMoved->m_vOffset.isZeroLength());
    EXPECT_EQ(0, pMoved->m_nCommand);
    // The index is part of the match too: the same type, point and entity with index 3 must not
    // bring back the record of index 2.
    EXPECT_EQ(3, room.SetActualGrip(kGripFitting, AcGePoint3d(1, 1.001, 0), id, 3)->m_nIndex);

    EXPECT_EQ(nullptr, room.SetActualGrip(kGripNone, AcGePoint3d(), id, 0));
    EXPECT_EQ(nullptr, room.GetActualGrip());
}

// OnHotGrip() first makes the grip the actual one, then asks the outside application with a grip
// command request. For the move and command grips a non-zero answer becomes eGripHotToWarm, and
// zero or no application becomes eOk.
TEST_F(VrexGripRoomTest, HotGripsSendTheirRequestByType)
{
    const AcDbObjectId id = addEntity(new CVrexEntity());
    AcDbObject* pOpen = nullptr;
    acdbOpenObject(pOpen, id, AcDb::kForRead);
    if (pOpen != nullptr) pOpen->close();

    // Without an outside application nothing answers: the host edits the grip itself.
    std::unique_ptr<AcDbGripData> move(Grip(m_pRoom, kGripFittingMove, 0, CGeomPoint3d(4, 0, 0)));
    EXPECT_EQ(AcDbGripOperations::eOk, OnHotGrip(move.get(), id, 9));
    // The grip becomes the actual one even when nobody answers. Later moves depend on that, since
    // moveGripPointsAt() refuses to work without an actual grip.
    ASSERT_NE(nullptr, m_pRoom->GetActualGrip());
    EXPECT_EQ(kGripFittingMove, m_pRoom->GetActualGrip()->m_nType);
    EXPECT_EQ(id, m_pRoom->GetActualGrip()->m_objectId);

    // Created after the first call, so that call ran with nobody to answer. From here on the
    // requests are recorded and handlers can reply.
    CScriptedArx app(CZoltEntityArx::GetArx());
    int nAnswer = 1;
    // The -1 values show whether the handler really received a 0, as the check of m_nValue
    // expects.
    tagARXREQUESTDATA seen = {nullptr, -1, -1};
    // Both variables are captured by reference, so changing nAnswer later changes the reply
    // without a new handler.
    app.on(ARXREQ_GRIPCOMMAND, [&](tagARXREQUEST* pRequest) {
        seen = *static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
        return nAnswer;
    });
    // The subject follows the kind of part and not the grip: both fitting grips send 3 and both
    // pipe grips send 36.
    struct Case
    {
        _GRIPDATATYPE type;
        int subject;
    } cases[] = {{kGripFittingMove, 3},
                 {kGripFittingCommand, 3},
                 {kGripPipeMove, 36},
                 {kGripPipeCommand, 36},
                 {kGripHangerMove, 47}};
    for (const Case& c : cases) {
        std::unique_ptr<AcDbGripData> grip(Grip(m_pRoom, c.type, 1));
        const size_t nBefore = app.requests().size();
        EXPECT_EQ(AcDbGripOperations::eGripHotToWarm, OnHotGrip(grip.get(), id, 9)) << c.type;
        ASSERT_EQ(nBefore + 1, app.requests().size());
        EXPECT_EQ(c.subject, app.requests().back().subject);
        // In a command request m_pObject points at an object id, while a move request carries the
        // entity itself. The handler copied just the pointer, so the id must outlive the call to
        // OnHotGrip().
        EXPECT_EQ(*static_cast<const AcDbObjectId*>(seen.m_pObject), id);
        EXPECT_EQ(0, seen.m_nValue);
        EXPECT_EQ(9, seen.m_nIndex);  // the host's context flags
    }
    nAnswer = 0;
    EXPECT_EQ(AcDbGripOperations::eOk, OnHotGrip(move.get(), id, 9));

    // The duct line's menu grip sends its index and goes on whatever the answer.
    nAnswer = 1;
    std::unique_ptr<AcDbGripData> menu(Grip(m_pRoom, kGripDuctlineMenu, 4));
    EXPECT_EQ(AcDbGripOperations::eOk, OnHotGrip(menu.get(), id, 9));
    EXPECT_EQ(51, app.requests().back().subject);
    // Here m_nIndex carries the grip's own index 4, where the grips in the loop above sent the
    // context flags 9.
    EXPECT_EQ(4, seen.m_nIndex);

    // Grips without a request, and grips without data, send nothing.
    const size_t nBefore = app.requests().size();
    std::unique_ptr<AcDbGripData> general(Grip(m_pRoom, kGripGeneral, 0));
    EXPECT_EQ(AcDbGripOperations::eOk, OnHotGrip(general.get(), id, 9));
    // A grip without app data has no type to look up, so the callback must cope with a null
    // pointer and let the host go on.
    AcDbGripData bare(AcGePoint3d(), nullptr);
    EXPECT_EQ(AcDbGripOperations::eOk, OnHotGrip(&bare, id, 9));
    EXPECT_EQ(nBefore, app.requests().size());
}

TEST_F(VrexGripRoomTest, RightClickOffersTheDuctlineMenuOnlyForItsGrip)
{
    // Menus are counted from here, so any that were alive before the test do not disturb the
    // checks.
    const size_t nLive = ZoltTest::LiveMenuCount();
    AcDbGripDataArray hot;
    AcDbObjectIdArray ents;
    // The only entity id is null, so the menu must be offered without opening an entity.
    ents.append(AcDbObjectId());
    ACHAR* pName = nullptr;
    HMENU hMenu = nullptr;
    ContextMenuItemIndexPtr cb = nullptr;

    std::unique_ptr<AcDbGripData> plain(Grip(m_pRoom, kGripMenu, 0));
    // The array holds grip data by value. The entry behind appData() is still the pooled one, and
    // the callback reads the type from it.
    hot.append(*plain);
    EXPECT_EQ(AcDbGripOperations::eOk, OnGripRightClick(hot, ents, pName, hMenu, cb));
    EXPECT_EQ(nullptr, hMenu);
    EXPECT_EQ(nullptr, cb);
    EXPECT_EQ(nLive, ZoltTest::LiveMenuCount());  // the loaded menu was destroyed

    std::unique_ptr<AcDbGripData> ductline(Grip(m_pRoom, kGripDuctlineMenu, 0));
    hot[0] = *ductline;
    // It takes two right clicks to see that the first menu is destroyed: if it were kept, the
    // second round would count nLive + 2.
    for (int nRound = 0; nRound < 2; ++nRound) {
        EXPECT_EQ(AcDbGripOperations::eOk, OnGripRightClick(hot, ents, pName, hMenu, cb));
        ASSERT_NE(nullptr, hMenu);
        EXPECT_EQ(&OnGripMenuCommand, cb);
        EXPECT_EQ(nullptr, pName);
        ASSERT_EQ(4, GetMenuItemCount(hMenu));
        // The ids in order of position, which is not numeric order: 32778 comes first.
        const UINT aIds[] = {32778, 32776, 32775, 32777};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(aIds[i], GetMenuItemID(hMenu, i));
        wchar_t szText[32] = {0};
        GetMenuStringW(hMenu, 32775, szText, 32, MF_BYCOMMAND);
        EXPECT_STREQ(L"Append Tap", szText);
        // The menu of the last right click is the only one kept.
        EXPECT_EQ(nLive + 1, ZoltTest::LiveMenuCount());
    }
    VrexFreeGripMenu();
    EXPECT_EQ(nLive, ZoltTest::LiveMenuCount());

    // With two hot grips no single one is meant, so the answer is eGripHotToWarm and not eOk.
    hot.append(*plain);  // two hot grips
    EXPECT_EQ(AcDbGripOperations::eGripHotToWarm, OnGripRightClick(hot, ents, pName, hMenu, cb));
    // Back to one grip, so that the missing app data set next is the sole reason for the refusal.
    hot.setLogicalLength(1);
    hot[0] = AcDbGripData(AcGePoint3d(), nullptr);
    EXPECT_EQ(AcDbGripOperations::eGripHotToWarm, OnGripRightClick(hot, ents, pName, hMenu, cb));

    // The object menus are shipped with the module.
    HMENU hObjects = LoadMenuW(CZoltEntityArx::GetArx()->m_hInstance, MAKEINTRESOURCEW(102));
    ASSERT_NE(nullptr, hObjects);
    EXPECT_EQ(4, GetMenuItemCount(hObjects));
    EXPECT_EQ(3, GetMenuItemCount(GetSubMenu(hObjects, 3)));
    DestroyMenu(hObjects);
}

TEST_F(VrexGripRoomTest, MenuCommandsAreStoredAndSent)
{
    CScriptedArx app(CZoltEntityArx::GetArx());
    // m_pObject starts as a non-null pointer, so the later check for null proves that the request
    // carried null.
    tagARXREQUESTDATA seen = {&seen, -1, -1};
    app.on(ARXREQ_GRIPCOMMAND, [&](tagARXREQUEST* pRequest) {
        seen = *static_cast<tagARXREQUESTDATA*>(pRequest->m_pData);
        return 1;
    });
    // This relies on the fixture having cleared the actual grip after the test before.
    OnGripMenuCommand(32775);  // no actual grip: nothing
    EXPECT_TRUE(app.requests().empty());

    // The record is kept through the menu commands below, each of which writes into it, so this
    // pointer can be read again after every one.
    tagVREXGRIPPOINT* pActual = m_pRoom->SetActualGrip(kGripDuctlineMenu, AcGePoint3d(), AcDbObjectId(), 0);
    OnGripMenuCommand(32775);
    ASSERT_EQ(1u, app.requests().size());
    EXPECT_EQ(ARXREQ_GRIPCOMMAND, app.requests()[0].kind);
    EXPECT_EQ(51, app.requests()[0].subject);
    EXPECT_EQ(nullptr, seen.m_pObject);
    // For a menu command m_nIndex carries the item's id, and the subject is the same 51 that the
    // duct line's menu grip sends when it turns hot.
    EXPECT_EQ(32775, seen.m_nIndex);
    EXPECT_EQ(32775, pActual->m_nCommand);

    // Four more items are sent, 1 + 4 = 5 requests, and the stored command is the last of them.
    for (unsigned nItem : {32776u, 32777u, 32783u, 32784u}) OnGripMenuCommand(nItem);
    EXPECT_EQ(5u, app.requests().size());
    EXPECT_EQ(32784, pActual->m_nCommand);
    OnGripMenuCommand(32778);  // "Select Node" sends nothing
    // An id that is not handled is neither sent nor stored, so m_nCommand stays at 32784.
    OnGripMenuCommand(40004);
    EXPECT_EQ(5u, app.requests().size());
    EXPECT_EQ(32784, pActual->m_nCommand);
}

TEST_F(VrexGripRoomTest, GlyphsByTypeWithTheSquareAsFallback)
{
    // 10 by 5 pixels per unit and a grip of 5 pixels: s = 0.5.
    const double s = 0.5;
    // A square is one polygon plus one outline polyline, a disc is one circle, and the duct line
    // and flex vertex glyphs are two polylines. With s = 0.5 the discs measure 0.375 or 0.25.
    // kGripFittingMove ends up as a square here because the null id gives it no fitting to read
    // connectors from.
    struct Case
    {
        _GRIPDATATYPE type;
        int polygons, polylines, circles;
        double radius;
    } cases[] = {
        {kGripGeneral, 1, 1, 0, 0},     {kGripSquare, 1, 1, 0, 0},
        {kGripLayout, 1, 1, 0, 0},      {kGripDuctlineMenu, 0, 0, 1, 0.75 * s},
        {kGripTag, 0, 0, 1, 0.75 * s},  {kGripMenu, 0, 0, 1, 0.5 * s},
        {kGripDuctline, 0, 2, 0, 0},    {kGripFlexVertex, 0, 2, 0, 0},
        {kGripFittingMove, 1, 1, 0, 0}, {_GRIPDATATYPE(27), 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CPixelDraw draw(10.0);
        std::unique_ptr<AcDbGripData> grip(Grip(m_pRoom, c.type, 0, CGeomPoint3d(1, 1, 0)));
        DrawGripGlyph(grip.get(), &draw, AcDbObjectId(), AcDbGripOperations::kWarmGrip, nullptr, 5);
        const HostGiRecording& rec = draw.recording();
        EXPECT_EQ(c.polygons, rec.count(HostGiPrimitive::kPolygon)) << c.type;
        EXPECT_EQ(c.polylines, rec.count(HostGiPrimitive::kPolyline)) << c.type;
        EXPECT_EQ(c.circles, rec.count(HostGiPrimitive::kCircle)) << c.type;
        for (const HostGiPrimitive& p : rec.primitives()) {
            if (p.kind == HostGiPrimitive::kCircle) {
                EXPECT_DOUBLE_EQ(c.radius, p.radius) << c.type;
                EXPECT_EQ(kAcGiFillAlways, p.traits.fillType);
            }
            if (p.kind == HostGiPrimitive::kPolygon && c.polygons == 1 && c.polylines == 1) {
                ASSERT_EQ(5u, p.points.size());
                // Points 0 and 2 are opposite corners, so together they fix both centre and size:
                // (1.5, 1.5) and (0.5, 0.5) around (1, 1).
                EXPECT_TRUE(p.points[0].isEqualTo(AcGePoint3d(1 + s, 1 + s, 0))) << c.type;
                EXPECT_TRUE(p.points[2].isEqualTo(AcGePoint3d(1 - s, 1 - s, 0))) << c.type;
            }
            // Checks the outline of the square. The two-polyline glyphs have no polygon and are
            // left out.
            if (p.kind == HostGiPrimitive::kPolyline && c.polygons == 1) {
                EXPECT_EQ(251, p.traits.color);
            }
        }
    }

    // A grip without data draws the square; a viewport without pixels draws nothing.
    CPixelDraw bare(10.0);
    AcDbGripData plain(AcGePoint3d(), nullptr);
    DrawGripGlyph(&plain, &bare, AcDbObjectId(), AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_EQ(1, bare.recording().count(HostGiPrimitive::kPolygon));
    // With 0 pixels per unit the size 5 / 0 has no usable value, so the glyph must stop before it
    // computes a point.
    CPixelDraw none(0.0);
    DrawGripGlyph(&plain, &none, AcDbObjectId(), AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_TRUE(none.recording().primitives().empty());
}

TEST_F(VrexGripRoomTest, ATagLeaderGripIsAnArrowOrADisc)
{
    CTagEntity* pTag = new CTagEntity();
    CGeomEntTag* pGeometry = CGeomEntTag::cast(pTag->setGeometry());
    ASSERT_NE(nullptr, pGeometry);
    // With a single vertex the leader has no direction, so the glyph is a disc, here with radius s
    // = 0.5.
    pGeometry->m_pLeader->m_aVertex.append(CGeomPoint3d(0, 0, 0));
    const AcDbObjectId id = addEntity(pTag);
    // Closed before drawing, because the glyph code gets just the id and has to open the entity
    // itself.
    pTag->close();
    std::unique_ptr<AcDbGripData> grip(Grip(m_pRoom, kGripTagLeader, 0));

    CPixelDraw onePoint(10.0);
    DrawGripGlyph(grip.get(), &onePoint, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(1, onePoint.recording().count(HostGiPrimitive::kCircle));
    EXPECT_DOUBLE_EQ(0.5, onePoint.recording().primitives()[0].radius);

    CTagEntity* pOpen = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pOpen, id, AcDb::kForWrite));
    // The second vertex lies at -X, so first - second is (2, 0, 0). The arrow points to +X and its
    // tip is s = 0.5 from the grip at the origin.
    CGeomEntTag::cast(pOpen->setGeometry())->m_pLeader->m_aVertex.append(CGeomPoint3d(-2, 0, 0));
    pOpen->close();
    CPixelDraw twoPoints(10.0);
    DrawGripGlyph(grip.get(), &twoPoints, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(1, twoPoints.recording().count(HostGiPrimitive::kPolygon));
    const HostGiPrimitive& arrow = twoPoints.recording().primitives()[0];
    // An arrow has 8 points with the tip at index 3. The point count tells it from the square,
    // which has 5.
    ASSERT_EQ(8u, arrow.points.size());
    EXPECT_TRUE(arrow.points[3].isEqualTo(AcGePoint3d(0.5, 0, 0)));  // the tip, along first - second

    // Not an entity at all: the square.
    CPixelDraw other(10.0);
    DrawGripGlyph(grip.get(), &other, AcDbObjectId(), AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_EQ(1, other.recording().count(HostGiPrimitive::kPolygon));
    EXPECT_EQ(1, other.recording().count(HostGiPrimitive::kPolyline));
}

TEST_F(VrexGripRoomTest, TheEntityOffersPooledGripsAndMovesThemThroughTheOutsideApplication)
{
    // This entity lives on the stack and is never added to the database, so the calls below reach
    // it directly and not by id.
    CVrexEntity e;
    CGeomEntity* pGeometry = e.setGeometry();
    pGeometry->m_aPoints.append(CGeomPoint3d(1, 2, 3));
    pGeometry->m_aPoints.append(CGeomPoint3d(4, 5, 6));
    AcDbGripDataPtrArray grips;
    ASSERT_EQ(Acad::eOk, e.getGripPoints(grips, 1.0, 3, AcGeVector3d(0, 0, 1), 0));
    ASSERT_EQ(2, grips.length());
    for (int i = 0; i < 2; ++i) {
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(grips[i]->appData());
        ASSERT_NE(nullptr, pData);
        EXPECT_EQ(kGripGeneral, pData->GetType());
        EXPECT_EQ(i, pData->GetIndex());
    }
    // The move gets the app data pointers and no points. The pooled entry's index, here 1, tells
    // which point to move.
    AcDbVoidPtrArray data;
    data.append(grips[1]->appData());
    // No actual grip yet: refused.
    EXPECT_EQ(Acad::eInvalidContext, e.moveGripPointsAt(data, AcGeVector3d(1, 0, 0), 0));

    // Makes the second grip the actual one. Without this step the move below would be refused like
    // the one above.
    OnHotGrip(grips[1], AcDbObjectId(), 0);
    CScriptedArx app(CZoltEntityArx::GetArx());
    const void* pSeen = nullptr;
    app.on(ARXREQ_GRIPMOVE, [&](tagARXREQUEST* pRequest) {
        pSeen = static_cast<tagARXREQUESTDATA*>(pRequest->m_pData)->m_pObject;
        // Answering 1 means the application has done the move, so the entity leaves its own point
        // alone. The offset is still written to the actual grip, where the application can read
        // it.
        return 1;
    });
    EXPECT_EQ(Acad::eOk, e.moveGripPointsAt(data, AcGeVector3d(2, 0, 0), 0));
    EXPECT_EQ(&e, pSeen);
    ASSERT_EQ(1u, app.requests().size());
    EXPECT_EQ(int(e.GetType()), app.requests()[0].subject);
    EXPECT_TRUE(m_pRoom->GetActualGrip()->m_vOffset.isEqualTo(AcGeVector3d(2, 0, 0)));
    EXPECT_EQ(CGeomPoint3d(4, 5, 6), e.getGeometry()->m_aPoints[1]);  // moved by the application

    // Unanswered: the entity moves itself.
    app.answer(ARXREQ_GRIPMOVE, 0);
    // Answering 0 leaves the move to the entity: 4 + 2 = 6. Had the answered move also changed the
    // point, this would give 8.
    app.on(ARXREQ_GRIPMOVE, [](tagARXREQUEST*) { return 0; });
    EXPECT_EQ(Acad::eOk, e.moveGripPointsAt(data, AcGeVector3d(2, 0, 0), 0));
    EXPECT_EQ(CGeomPoint3d(6, 5, 6), e.getGeometry()->m_aPoints[1]);
    // getGripPoints() hands its grip data to the caller, who deletes it. The pooled entries behind
    // it stay with the room.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];
}

}  // namespace

namespace {

class CDuctEntity : public CVrexEntity
{
public:
    CGeomEntity* allocGeometry() override { return new CGeomEntDuct(); }
};

// The frame of a duct or pipe end.
void SetConn(CGeomAxis& conn, const CGeomPoint3d& origin, const CGeomVector3d& z)
{
    conn.m_ptOrigin = origin;
    conn.m_vZDir = z;
    conn.m_vXDir = z.perpVector();
}

TEST_F(VrexGripRoomTest, FittingGripsPointAlongTheirConnectors)
{
    CDuctEntity* pFitting = new CDuctEntity();
    CGeomEntDuct* pDuct = CGeomEntDuct::cast(pFitting->setGeometry());
    ASSERT_NE(nullptr, pDuct);
    // The hold connector counts as number 0 and those in m_aConn follow, so one appended end makes
    // two connectors and index 1 is the end at x = 10.
    SetConn(pDuct->m_connHold, CGeomPoint3d(0, 0, 0), CGeomVector3d(-1, 0, 0));
    CGeomConnDuct end;
    SetConn(end, CGeomPoint3d(10, 0, 0), CGeomVector3d(1, 0, 0));
    pDuct->m_aConn.append(end);
    ASSERT_EQ(2, pDuct->ConnectorSize());
    const AcDbObjectId id = addEntity(pFitting);
    pFitting->close();

    // Connector 1: one arrow with its tip s along +X.
    std::unique_ptr<AcDbGripData> conn(Grip(m_pRoom, kGripFitting, 1, CGeomPoint3d(10, 0, 0)));
    CPixelDraw arrow(10.0);
    DrawGripGlyph(conn.get(), &arrow, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(1, arrow.recording().count(HostGiPrimitive::kPolygon));
    ASSERT_EQ(8u, arrow.recording().primitives()[0].points.size());
    EXPECT_TRUE(arrow.recording().primitives()[0].points[3].isEqualTo(AcGePoint3d(10.5, 0, 0)));

    // A straight piece: a double arrow, the two arrows half a size either side of the grip.
    std::unique_ptr<AcDbGripData> move(Grip(m_pRoom, kGripFittingMove, 0, CGeomPoint3d(5, 0, 0)));
    CPixelDraw twoEnds(10.0);
    DrawGripGlyph(move.get(), &twoEnds, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(2, twoEnds.recording().count(HostGiPrimitive::kPolygon));
    // Each arrow starts half a size out and is one size long: 0.25 + 0.5 = 0.75 from x = 5. Their
    // order follows the connectors, hold end first.
    EXPECT_TRUE(twoEnds.recording().primitives()[0].points[3].isEqualTo(AcGePoint3d(4.25, 0, 0)));
    EXPECT_TRUE(twoEnds.recording().primitives()[1].points[3].isEqualTo(AcGePoint3d(5.75, 0, 0)));

    // A third connector: the move grip falls back to the square.
    CVrexEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, id, AcDb::kForWrite));
    CGeomEntDuct* pOpen = CGeomEntDuct::cast(pEntity->setGeometry());
    ASSERT_NE(nullptr, pOpen);
    CGeomConnDuct branch;
    SetConn(branch, CGeomPoint3d(5, 5, 0), CGeomVector3d(0, 1, 0));
    pOpen->m_aConn.append(branch);
    // Must be closed again before drawing, as the glyph opens the entity by its id.
    pEntity->close();
    CPixelDraw three(10.0);
    DrawGripGlyph(move.get(), &three, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_EQ(1, three.recording().count(HostGiPrimitive::kPolygon));
    EXPECT_EQ(1, three.recording().count(HostGiPrimitive::kPolyline));
    EXPECT_EQ(5u, three.recording().primitives()[0].points.size());
}

TEST_F(VrexGripRoomTest, PipeGripsPointAlongTheirJoints)
{
    // A tee: joints at both ends of a run along X and one leaving its middle to +Y.
    CVrexPipe* pPipe = new CVrexPipe();
    CGeomEntPipe* pGeom = pPipe->setGeom();
    // One joint object is refilled after each append, so the array must hold copies.
    CGeomConnPipe joint;
    SetConn(joint, CGeomPoint3d(0, 0, 0), CGeomVector3d(-1, 0, 0));
    pGeom->m_aConn.append(joint);
    SetConn(joint, CGeomPoint3d(10, 0, 0), CGeomVector3d(1, 0, 0));
    pGeom->m_aConn.append(joint);
    SetConn(joint, CGeomPoint3d(5, 3, 0), CGeomVector3d(0, 1, 0));
    pGeom->m_aConn.append(joint);
    const AcDbObjectId id = addEntity(pPipe);
    pPipe->close();

    // A joint grip: one arrow with its tip s along the joint's axis.
    std::unique_ptr<AcDbGripData> end(Grip(m_pRoom, kGripPipe, 2, CGeomPoint3d(5, 3, 0)));
    CPixelDraw arrow(10.0);
    DrawGripGlyph(end.get(), &arrow, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(1, arrow.recording().count(HostGiPrimitive::kPolygon));
    EXPECT_TRUE(arrow.recording().primitives()[0].points[3].isEqualTo(AcGePoint3d(5, 3.5, 0)));

    // The centre grip: an arrow of 3/4 s, a size out, along each joint whose inward ray meets the
    // centre (5, 0, 0): all three of a tee.
    std::unique_ptr<AcDbGripData> centre(Grip(m_pRoom, kGripPipeMove, 0, CGeomPoint3d(5, 0, 0)));
    CPixelDraw arrows(10.0);
    DrawGripGlyph(centre.get(), &arrows, id, AcDbGripOperations::kWarmGrip, nullptr, 5);
    ASSERT_EQ(3, arrows.recording().count(HostGiPrimitive::kPolygon));
    // The arrows come in the order the joints were appended. Each tip is 0.5 + 0.375 = 0.875 from
    // the centre.
    EXPECT_TRUE(arrows.recording().primitives()[0].points[3].isEqualTo(AcGePoint3d(5 - 0.5 - 0.375, 0, 0)));
    EXPECT_TRUE(arrows.recording().primitives()[1].points[3].isEqualTo(AcGePoint3d(5 + 0.5 + 0.375, 0, 0)));
    EXPECT_TRUE(arrows.recording().primitives()[2].points[3].isEqualTo(AcGePoint3d(5, 0.5 + 0.375, 0)));

    // Two ends side by side whose rays pass the centre (the mean of the joints): nothing drawn.
    CVrexPipe* pOffset = new CVrexPipe();
    CGeomEntPipe* pOffsetGeom = pOffset->setGeom();
    SetConn(joint, CGeomPoint3d(0, 0, 0), CGeomVector3d(-1, 0, 0));
    pOffsetGeom->m_aConn.append(joint);
    SetConn(joint, CGeomPoint3d(10, 2, 0), CGeomVector3d(1, 0, 0));
    pOffsetGeom->m_aConn.append(joint);
    const AcDbObjectId idOffset = addEntity(pOffset);
    pOffset->close();
    CPixelDraw none(10.0);
    // The mean of the joints is (5, 1, 0), while the rays run along y = 0 and y = 2 and miss it by
    // 1. The grip's own point (5, 0, 0) lies on the first ray, yet nothing is drawn, so the test
    // is made against the pipe's centre and not the grip point.
    DrawGripGlyph(centre.get(), &none, idOffset, AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_TRUE(none.recording().primitives().empty());

    // A pipe without joints draws the square.
    CVrexPipe* pBare = new CVrexPipe();
    pBare->setGeom();
    const AcDbObjectId idBare = addEntity(pBare);
    pBare->close();
    CPixelDraw square(10.0);
    // Having no joints at all falls back to the square, unlike the pipe above, whose joints exist
    // but miss the centre.
    DrawGripGlyph(centre.get(), &square, idBare, AcDbGripOperations::kWarmGrip, nullptr, 5);
    EXPECT_EQ(1, square.recording().count(HostGiPrimitive::kPolygon));
    EXPECT_EQ(5u, square.recording().primitives()[0].points.size());
}

}  // namespace
