// The tag entity: its record, its world drawing, its five host children as the drawing's styles
// and the geometry decide them, and its elevation.

#include <cmath>
#include <memory>

#include "EntityFixture.h"
#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomAccTagSize.h"
#include "GeomConst.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexTag.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/solid3d.h"

namespace {

// Builds tags with known geometry and checks what the entity derives from it: the plain leader,
// multileader, arrow leader, hatch and solid, the drawing order, the record and the elevation.
// Most tests set the geometry through setGeom() and then call one Create method directly, while
// RecalcLayout(), SetElevation() and dwgInFields() build the children as part of their own work.
// The Create methods report through their return value and through the child pointer, and the two
// have to be read together, since for some children 1 with a null pointer means that none was
// wanted. Tags from addTag() stay open until the fixture is destroyed.
const double kEps = 1e-9;

class VrexTagTest : public CEntityFixture
{
protected:
    ~VrexTagTest() override
    {
        // The hooks are set outside the fixture object, so they are put back here; otherwise a
        // failure or pattern file set up by one test would reach the next.
        HostHooks::failSetPatternAt(0);
        HostHooks::setEvaluateHatchFails(false);
        HostHooks::clearFindFiles();
        // This body runs before the base fixture's destructor, so the tags are closed while the
        // base part still exists. They are closed and not deleted, having been handed to
        // addEntity.
        for (CVrexTag* p : m_aOpen) p->close();
    }

    // A new tag in the drawing (open for write) at the origin along the world axes, its box 4 x 2.
    CVrexTag* addTag()
    {
        CVrexTag* p = new CVrexTag();
        CGeomEntTag* pTag = p->setGeom();
        pTag->m_pFrame->m_fWidth = 4;
        pTag->m_pFrame->m_fHeight = 2;
        addEntity(p);
        m_aOpen.push_back(p);
        return p;
    }
    // A leader of the vertices given, shown, as a plain leader or a multileader.
    static void lead(CVrexTag& tag, std::initializer_list<CGeomPoint3d> aPoints, int bMLeader = 0)
    {
        CGeomAccTagLead& lead = *tag.setGeom()->m_pLeader;
        lead.m_bLeader = 1;
        lead.m_bMLeader = bMLeader;
        // Emptying the array first makes a second call replace the vertices instead of adding to
        // them.
        lead.m_aVertex.setLogicalLength(0);
        for (const CGeomPoint3d& pt : aPoints) lead.m_aVertex.append(pt);
    }
    static CGeomAccTagArea Area(const wchar_t* szType, double fHeight = 0.0)
    {
        CGeomAccTagArea area;
        area.m_fLength = 6;
        area.m_fWidth = 3;
        area.m_fHeight = fHeight;
        area.m_strPattern = L"ANSI31";
        area.m_strPatternType = szType;
        // A scale of 0 is filed on purpose: the hatch has to come out with scale 1. The angle is
        // in degrees here and in radians on the hatch, so 90 becomes pi / 2.
        area.m_fPatternScale = 0.0;
        area.m_fPatternAngle = 90.0;
        return area;
    }
    // A dimension style of the drawing with its arrow size.
    void addDimStyle(const wchar_t* szName, double fArrow)
    {
        AcDbDimStyleTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, m_pDb->getDimStyleTable(pTable, AcDb::kForWrite));
        AcDbDimStyleTableRecord* pRecord = new AcDbDimStyleTableRecord();
        pRecord->setName(szName);
        // The arrow size decides whether an arrow leader is lengthened, as its length is compared
        // with two arrowheads.
        pRecord->setDimasz(fArrow);
        pTable->add(pRecord);
        pRecord->close();
        pTable->close();
    }
    // The tables, records and dictionaries the children read are closed again.
    void expectStylesClosed(const wchar_t* szDimStyle = L"Standard")
    {
        AcDbDimStyleTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, m_pDb->getDimStyleTable(pTable, AcDb::kForWrite));
        AcDbSymbolTableRecord* pRecord = nullptr;
        // Opening for write fails while something else still holds the object open, so success
        // here shows that the children closed what they read. Everything opened is closed again,
        // because tests call this repeatedly in a loop.
        EXPECT_EQ(Acad::eOk, pTable->getAt(szDimStyle, pRecord, AcDb::kForWrite));
        if (pRecord != nullptr) pRecord->close();
        pTable->close();
        AcDbDictionary* pDict = nullptr;
        ASSERT_EQ(Acad::eOk, m_pDb->getMLeaderStyleDictionary(pDict, AcDb::kForWrite));
        AcDbObject* pStyle = nullptr;
        EXPECT_EQ(Acad::eOk, pDict->getAt(L"Standard", pStyle, AcDb::kForWrite));
        if (pStyle != nullptr) pStyle->close();
        pDict->close();
    }

    std::vector<CVrexTag*> m_aOpen;
};

void ExpectPoint(double x, double y, double z, const AcGePoint3d& pt)
{
    EXPECT_NEAR(x, pt.x, kEps);
    EXPECT_NEAR(y, pt.y, kEps);
    EXPECT_NEAR(z, pt.z, kEps);
}

}  // namespace

TEST_F(VrexTagTest, ClassAndCopy)
{
    CVrexTag tag;
    EXPECT_EQ(kObjectTag, tag.GetType());
    EXPECT_STREQ(L"VREX_TAG", CVrexTag::desc()->dxfName());
    tag.setColorIndex(4);
    tag.m_nSystemColor = 6;
    lead(tag, {CGeomPoint3d(0, 0, 0), CGeomPoint3d(-3, 1, 0)});
    tag.RecalcLayout();
    // The source must really own a leader; otherwise the null pointers of the copy would prove
    // nothing.
    ASSERT_NE(nullptr, tag.m_pLeader);
    // A copy has the saved colour only: no geometry, no children.
    const CVrexTag copy(tag);
    EXPECT_EQ(6, copy.m_nSystemColor);
    EXPECT_EQ(nullptr, copy.getGeometry());
    EXPECT_EQ(nullptr, copy.m_pLeader);
    EXPECT_EQ(nullptr, copy.m_pMLeader);
}

TEST_F(VrexTagTest, LeaderOrMultileaderByTheFlagsAndTheVertices)
{
    const struct
    {
        // Both kinds need the leader flag and at least two vertices; the multileader flag then
        // picks which one is built. On its own, as in the last case, that flag builds nothing.
        int bLeader, bMLeader, nVertices;
        bool bPlain, bMulti;
    } aCases[] = {
        {1, 0, 2, true, false}, {1, 0, 1, false, false}, {0, 0, 2, false, false},
        {1, 1, 2, false, true}, {1, 1, 1, false, false}, {0, 1, 2, false, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.bLeader << c.bMLeader << c.nVertices);
        CVrexTag* p = addTag();
        CGeomAccTagLead& lead = *p->setGeom()->m_pLeader;
        lead.m_bLeader = c.bLeader;
        lead.m_bMLeader = c.bMLeader;
        for (int i = 0; i < c.nVertices; ++i) lead.m_aVertex.append(CGeomPoint3d(-5 + i, 1, 0));
        // Here 0 also means that no such leader is wanted, unlike the arrow leader, hatch and
        // solid, which return 1 in that case. Both methods run on the same tag, so each has to
        // leave the other's kind alone.
        EXPECT_EQ(c.bPlain ? 1 : 0, p->CreateLeader());
        EXPECT_EQ(c.bMulti ? 1 : 0, p->CreateMLeader());
        EXPECT_EQ(c.bPlain, p->m_pLeader != nullptr);
        EXPECT_EQ(c.bMulti, p->m_pMLeader != nullptr);
    }
}

TEST_F(VrexTagTest, PlainLeaderTakesItsStyleOnlyWhenTheDrawingHasIt)
{
    CVrexTag* p = addTag();
    p->setColorIndex(2);
    // A vertex off the leader's plane (through the first vertex, the tag's normal) is projected.
    lead(*p, {CGeomPoint3d(-5, 1, 1), CGeomPoint3d(-2, 1, 4), CGeomPoint3d(0, -1, 1)});
    CGeomAccTagLead& lead = *p->setGeom()->m_pLeader;
    lead.m_bArrow = 1;
    lead.m_bSpline = 1;
    // The table's style is named Standard, so the first name shows that case is ignored. The
    // second run uses the same tag and must not keep the style, arrowhead or spline of the first.
    for (const wchar_t* szStyle : {L"STANDARD", L"Missing"}) {
        SCOPED_TRACE(szStyle);
        lead.m_strStyle = szStyle;
        // A missing style is no failure for the plain leader: it is built without style, arrowhead
        // or spline, although both flags are set.
        ASSERT_EQ(1, p->CreateLeader());
        const AcDbLeader& leader = *p->m_pLeader;
        const bool bFound = szStyle[0] == L'S';
        EXPECT_EQ(bFound, !leader.dimensionStyle().isNull());
        EXPECT_EQ(bFound, leader.hasArrowHead());
        EXPECT_EQ(bFound, leader.isSplined());
        ASSERT_EQ(3, leader.numVertices());
        // The plane lies at z = 1, the height of the first vertex, so (-2, 1, 4) drops to (-2, 1,
        // 1).
        ExpectPoint(-2, 1, 1, leader.vertexAt(1));
        EXPECT_EQ(2, leader.colorIndex());
        EXPECT_EQ(2, leader.dimclrd().colorIndex());
        expectStylesClosed();
    }
}

TEST_F(VrexTagTest, ArrowLeaderLengthAndDirection)
{
    addDimStyle(L"Big", 1.0);
    addDimStyle(L"Small", 0.5);
    const struct
    {
        const wchar_t* szStyle;
        double fReverse;
        // The leader must be longer than two arrowheads. Big needs 2 x 1.0, more than the 1.5
        // asked for, so it becomes 2.001; Small needs 2 x 0.5 = 1.0, so 1.5 stays.
        double fLength;  // from the origin along X
        bool bFarFirst;
    } aCases[] = {
        {L"Big", 0, 2.001, true},   // lengthened past its two arrowheads
        {L"Small", 0, 1.5, true},   //
        {L"Small", 1, 1.5, false},  // reversed: from the origin out
        {L"None", 0, 1.5, true},    // no style: no arrow size, a null style
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szStyle);
        CVrexTag* p = addTag();
        CGeomEntTag* pTag = p->setGeom();
        pTag->m_pShell->m_ptOrigin = CGeomPoint3d(1, 1, 2);
        CGeomAccTagArrow arrow;
        arrow.m_nStyle = 5;
        arrow.m_fLength = 1.5;
        arrow.m_dReverse = c.fReverse;
        arrow.m_strStyle = c.szStyle;
        pTag->SetTagInfo(arrow);
        ASSERT_EQ(1, p->CreateArrowLeader());
        ASSERT_NE(nullptr, p->m_pArrowLeader);
        const AcDbLeader& leader = *p->m_pArrowLeader;
        ASSERT_EQ(2, leader.numVertices());
        const AcGePoint3d ptFar(1 + c.fLength, 1, 2), ptOrigin(1, 1, 2);
        // A host leader carries its arrowhead at the first vertex, so the vertex order decides
        // which end has it: the far end normally, the tag's origin when reversed.
        const AcGePoint3d& ptFirst = c.bFarFirst ? ptFar : ptOrigin;
        const AcGePoint3d& ptLast = c.bFarFirst ? ptOrigin : ptFar;
        ExpectPoint(ptFirst.x, ptFirst.y, ptFirst.z, leader.vertexAt(0));
        ExpectPoint(ptLast.x, ptLast.y, ptLast.z, leader.vertexAt(1));
        EXPECT_TRUE(leader.hasArrowHead());
        EXPECT_FALSE(leader.isSplined());
        EXPECT_EQ(c.szStyle[0] == L'N', leader.dimensionStyle().isNull());
        // The style None is not in the table and could not be opened, so Standard is tried in its
        // place.
        expectStylesClosed(c.szStyle[0] == L'N' ? L"Standard" : c.szStyle);
    }
    // Other arrow styles, a length of 0 and other tag types want none; a tag without its content
    // cannot have one.
    CVrexTag* p = addTag();
    CGeomAccTagArrow line;
    p->setGeom()->SetTagInfo(line);
    // The 1 says that nothing failed and the null pointer that nothing was wanted; checking the
    // return value alone would not tell this from a leader that was built.
    EXPECT_EQ(1, p->CreateArrowLeader());
    EXPECT_EQ(nullptr, p->m_pArrowLeader);
    p->setGeom()->SetTagInfo(CGeomAccTagSize());
    EXPECT_EQ(1, p->CreateArrowLeader());
    EXPECT_EQ(nullptr, p->m_pArrowLeader);
}

TEST_F(VrexTagTest, AreaHatchPatternScaleAndAngle)
{
    // A custom pattern is a pattern file the host finds.
    HostHooks::setFindFile(L"BRICKS.pat", L"/patterns/BRICKS.pat");
    const struct
    {
        const wchar_t* szType;
        const wchar_t* szPattern;
        AcDbHatch::HatchPatternType nType;
        // The user-defined type gives the name _U whatever pattern is filed. The lower-case
        // "predefined" matches no known word and ends as a custom pattern, which is why it names
        // the file registered above.
        const wchar_t* szName;
    } aCases[] = {
        {L"UserDefined", L"ANSI31", AcDbHatch::kUserDefined, L"_U"},
        {L"Predefined", L"ANSI31", AcDbHatch::kPreDefined, L"ANSI31"},
        {L"Custom", L"BRICKS", AcDbHatch::kCustomDefined, L"BRICKS"},
        {L"predefined", L"BRICKS", AcDbHatch::kCustomDefined,
         L"BRICKS"},  // the words compare case-sensitively
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szType);
        CVrexTag* p = addTag();
        p->setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(10, 0, 5);
        CGeomAccTagArea area = Area(c.szType);
        area.m_strPattern = c.szPattern;
        p->setGeom()->SetTagInfo(area);
        ASSERT_EQ(1, p->CreateAreaHatch());
        ASSERT_NE(nullptr, p->m_pHatch);
        const AcDbHatch& hatch = *p->m_pHatch;
        EXPECT_EQ(c.nType, hatch.patternType());
        EXPECT_STREQ(c.szName, hatch.patternName());
        EXPECT_DOUBLE_EQ(1.0, hatch.patternScale());
        EXPECT_DOUBLE_EQ(GeomConst::kPi / 2.0, hatch.patternAngle());
        EXPECT_FALSE(hatch.associative());
        // The loop of 6 x 3 hangs below the tag origin, on the tag's plane.
        AcDbExtents extents;
        ASSERT_EQ(Acad::eOk, hatch.getGeomExtents(extents));
        ExpectPoint(10, -3, 5, extents.minPoint());
        ExpectPoint(16, 0, 5, extents.maxPoint());
        // Height 0: a hatch and no solid.
        EXPECT_EQ(1, p->CreateAreaSolid());
        EXPECT_EQ(nullptr, p->m_pSolid);
    }
}

TEST_F(VrexTagTest, AreaSolidSpansTheBoxAboveTheTagPlane)
{
    CVrexTag* p = addTag();
    p->setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    p->setGeom()->SetTagInfo(Area(L"Predefined", 2.0));
    ASSERT_EQ(1, p->CreateAreaSolid());
    ASSERT_NE(nullptr, p->m_pSolid);
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, p->m_pSolid->getGeomExtents(extents));
    // From the origin (1, 2, 3) the box goes 6 along X, 3 down in Y and 2 up in Z, giving x 1 to
    // 7, y -1 to 2 and z 3 to 5.
    ExpectPoint(1, -1, 3, extents.minPoint());
    ExpectPoint(7, 2, 5, extents.maxPoint());
    // Other types want neither hatch nor solid.
    p->setGeom()->SetTagInfo(CGeomAccTagArrow());
    EXPECT_EQ(1, p->CreateAreaSolid());
    EXPECT_EQ(1, p->CreateAreaHatch());
    // The solid built above has to be gone once the tag's content is no longer an area.
    EXPECT_EQ(nullptr, p->m_pSolid);
    EXPECT_EQ(nullptr, p->m_pHatch);
}

TEST_F(VrexTagTest, FailedHatchLeavesNoChildBehind)
{
    for (int nFailing : {1, 2, 3}) {
        SCOPED_TRACE(nFailing);
        CVrexTag* p = addTag();
        p->setGeom()->SetTagInfo(Area(L"Predefined"));
        // A good hatch is built first, so the failing call below also has to drop an existing
        // child and not just avoid making a new one.
        ASSERT_EQ(1, p->CreateAreaHatch());
        // The first or second setPattern fails, or the evaluation does.
        if (nFailing < 3)
            HostHooks::failSetPatternAt(nFailing);
        else
            HostHooks::setEvaluateHatchFails(true);
        EXPECT_EQ(0, p->CreateAreaHatch());
        EXPECT_EQ(nullptr, p->m_pHatch);
        // Both hooks are cleared before RecalcLayout() below, which is expected to build the hatch
        // again.
        HostHooks::failSetPatternAt(0);
        HostHooks::setEvaluateHatchFails(false);
        // What comes after runs on a tag without a hatch (the sanitizers watch).
        HostWorldDraw draw;
        p->worldDraw(&draw);
        p->RecalcLayout();
        EXPECT_NE(nullptr, p->m_pHatch);
    }
}

TEST_F(VrexTagTest, MultileaderStyleAndDogleg)
{
    // The last vertex left of, right of, above, below and inside the 4 x 2 box at the origin.
    const struct
    {
        // The box covers x 0 to 4 and y -2 to 0, and the dogleg points from the last vertex
        // towards it: from (-3, -1) along +X, from (2, 3) along -Y. A vertex inside the box falls
        // back to +X.
        double x, y;
        double dx, dy;
    } aCases[] = {{-3, -1, 1, 0}, {6, -1, -1, 0}, {2, 3, 0, -1}, {2, -5, 0, 1}, {2, -1, 1, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CVrexTag* p = addTag();
        p->setColorIndex(3);
        lead(*p, {CGeomPoint3d(-8, 8, 0), CGeomPoint3d(c.x, c.y, 1)}, 1);
        ASSERT_EQ(1, p->CreateMLeader());
        ASSERT_NE(nullptr, p->m_pMLeader);
        const AcDbMLeader& leader = *p->m_pMLeader;
        EXPECT_FALSE(leader.MLeaderStyle().isNull());
        AcGeVector3d dogleg;
        ASSERT_EQ(Acad::eOk, leader.getDoglegDirection(0, dogleg));
        EXPECT_NEAR(c.dx, dogleg.x, kEps);
        EXPECT_NEAR(c.dy, dogleg.y, kEps);
        AcGePoint3d ptLast;
        ASSERT_EQ(Acad::eOk, leader.getVertex(0, 1, ptLast));
        // The last vertex was given at z = 1 and the first at 0, so it is projected onto the plane
        // through the first.
        ExpectPoint(c.x, c.y, 0, ptLast);
        EXPECT_EQ(3, leader.colorIndex());
        expectStylesClosed();
    }
    // A style the drawing lacks: the multileader stays as far as it was built, and the call says so.
    CVrexTag* p = addTag();
    lead(*p, {CGeomPoint3d(-8, 8, 0), CGeomPoint3d(-3, -1, 0)}, 1);
    p->setGeom()->m_pLeader->m_strStyle = L"Missing";
    // Unlike the plain leader, a missing style makes this call return 0, and unlike a failed hatch
    // the child is kept. Callers cannot take a non-null pointer as success here.
    EXPECT_EQ(0, p->CreateMLeader());
    ASSERT_NE(nullptr, p->m_pMLeader);
    EXPECT_TRUE(p->m_pMLeader->MLeaderStyle().isNull());
    int nVertices = 0;
    EXPECT_EQ(Acad::eOk, p->m_pMLeader->numVertices(0, nVertices));
    EXPECT_EQ(2, nVertices);
    expectStylesClosed();
}

TEST_F(VrexTagTest, WorldDrawingIsContentChildrenFrame)
{
    CVrexTag empty;
    HostWorldDraw none;
    // A tag without geometry draws nothing and still reports success.
    EXPECT_TRUE(empty.worldDraw(&none));
    EXPECT_TRUE(none.recording().primitives().empty());

    CVrexTag* p = addTag();
    CGeomEntTag* pTag = p->setGeom();
    CGeomAccTagArea area = Area(L"UserDefined", 1.0);
    pTag->SetTagInfo(area);
    pTag->m_strFrameType = L"Rectangular";
    lead(*p, {CGeomPoint3d(-5, 5, 0), CGeomPoint3d(0, 0, 0)});
    p->RecalcLayout();
    ASSERT_NE(nullptr, p->m_pLeader);
    ASSERT_NE(nullptr, p->m_pHatch);
    ASSERT_NE(nullptr, p->m_pSolid);
    HostWorldDraw draw;
    EXPECT_TRUE(p->worldDraw(&draw));
    const HostGiRecording::List& drawn = draw.recording().primitives();
    // The area outline, at least one primitive each for leader, hatch and solid, and four frame
    // sides make eight.
    ASSERT_GE(drawn.size(), 8u);
    // The area outline first; the frame's four sides last, the tag box of 4 x 2.
    EXPECT_EQ(5u, drawn.front().points.size());
    // The outline is closed, so it has five points, and the third is the corner opposite the
    // origin: 6 along X and 3 down.
    ExpectPoint(6, -3, 0, drawn.front().points[2]);
    const HostGiPrimitive& last = drawn.back();
    ASSERT_EQ(HostGiPrimitive::kPolyline, last.kind);
    for (const AcGePoint3d& pt : last.points)
        EXPECT_TRUE(std::fabs(pt.x) < kEps || std::fabs(pt.x - 4) < kEps);
    // The leader's line runs between the two.
    bool bLeader = false;
    // The range leaves out the outline at the front and the four frame sides at the back. Writing
    // i + 4 on the left avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 4 < drawn.size(); ++i)
        for (const AcGePoint3d& pt : drawn[i].points) bLeader = bLeader || (pt.x == -5 && pt.y == 5);
    EXPECT_TRUE(bLeader);
}

TEST_F(VrexTagTest, RecordRoundTripRebuildsTheChildren)
{
    CVrexTag* p = addTag();
    CGeomEntTag* pTag = p->setGeom();
    pTag->SetTagInfo(Area(L"UserDefined", 1.0));
    lead(*p, {CGeomPoint3d(-5, 5, 0), CGeomPoint3d(0, 0, 0)});
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, p->dwgOutFields(&dwg));
    dwg.rewind();

    // The object it is read into had vertices of its own: none survive.
    CVrexTag* pBack = addTag();
    // Three vertices against the two in the record: a read that added to the array, or overwrote
    // it without shortening it, would show in the length.
    lead(*pBack, {CGeomPoint3d(9, 9, 9), CGeomPoint3d(8, 8, 8), CGeomPoint3d(7, 7, 7)});
    ASSERT_EQ(Acad::eOk, pBack->dwgInFields(&dwg));
    const CGeomEntTag* pRead = pBack->getGeom();
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(CGeomEntTag::kTagArea, pRead->GetTagType());
    EXPECT_EQ(2, pRead->m_pLeader->m_aVertex.length());
    // The children were never built on the tag that was written, and nothing but the read has run
    // on this one, so they come from dwgInFields() itself.
    EXPECT_NE(nullptr, pBack->m_pHatch);
    EXPECT_NE(nullptr, pBack->m_pSolid);
    EXPECT_NE(nullptr, pBack->m_pLeader);

    // Newer versions are refused, and so is a byte that reads negative.
    for (char cVersion : {char(16), char(-2)}) {
        SCOPED_TRACE(int(cVersion));
        HostDwgFiler old;
        // The record is put together by hand in the order the reader expects: host entity fields,
        // base entity part, version byte, internal block. As the block is complete, the refusal
        // comes from the version and not from a record that ends early.
        ASSERT_EQ(Acad::eOk, p->AcDbEntity::dwgOutFields(&old));
        CVrexFiler f(&old);
        ASSERT_TRUE(p->CVrexEntity::Save(&f));
        ASSERT_TRUE(f.set(cVersion));
        ASSERT_TRUE(pTag->SaveInternal(&f));
        old.rewind();
        CVrexTag refused;
        EXPECT_EQ(Acad::eDwgObjectImproperlyRead, refused.dwgInFields(&old));
        EXPECT_EQ(nullptr, refused.m_pHatch);
    }
    CVrexTag none;
    HostDwgFiler out;
    // A tag that was never given geometry has nothing to file, so writing has to report an error.
    EXPECT_NE(Acad::eOk, none.dwgOutFields(&out));
}

TEST_F(VrexTagTest, ElevationMovesTheTagButNotThePointedAtEnd)
{
    // Lengths are in millimetres from here on while elevations are in inches, so z = 254 reads as
    // 10 and an elevation of 20 becomes 508. The unit is pushed on a shared stack and popped at
    // the end of the test.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CVrexTag* p = addTag();
    p->setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 254);
    lead(*p, {CGeomPoint3d(-5, 5, 0), CGeomPoint3d(-1, 1, 254), CGeomPoint3d(0, 0, 254)});
    EXPECT_NEAR(10.0, p->GetElevation(kElevationCentre), kEps);
    p->SetElevation(kElevationTop, 20.0);
    const CGeomEntTag* pTag = p->getGeom();
    EXPECT_NEAR(508.0, pTag->m_pShell->m_ptOrigin.z, 1e-6);
    EXPECT_NEAR(1.0, pTag->m_pShell->m_ptOrigin.x, kEps);
    const AcMemArray<CGeomPoint3d>& aVertex = pTag->m_pLeader->m_aVertex;
    // The first vertex is the end that points at something, so it keeps its height while the other
    // two rise with the tag by 254.
    EXPECT_EQ(0.0, aVertex[0].z);
    EXPECT_NEAR(508.0, aVertex[1].z, 1e-6);
    EXPECT_NEAR(508.0, aVertex[2].z, 1e-6);
    // No Create method or RecalcLayout() was called before, so SetElevation() has to have built
    // this leader from the moved vertices.
    ASSERT_NE(nullptr, p->m_pLeader);
    ExpectPoint(-5, 5, 0, p->m_pLeader->vertexAt(0));
    EXPECT_NEAR(20.0, p->GetElevation(kElevationBottom), 1e-9);
    CGeomMeasure::PopLength();
}
