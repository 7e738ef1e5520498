// The duct line's class, its record through the host's filers, the current item's marker, the
// palette's values and the caps it gives the outside application.

#include <vector>

#include "DuctlineTree.h"
#include "EntityFixture.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VrexDuctline.h"
#include "VrexFiler.h"
#include "host/filer.h"
#include "host/hooks.h"

namespace {

// Exercises a duct line whose geometry is a tree of nodes. Most tests get the tree through setGeom
// and Build, drive the line through its record, marker, palette or cap calls, and compare the
// outcome with a second line or with values worked out by hand. Trees are compared by the bytes
// they save, so an equal block stands for an equal tree. The marker written to a line is state
// that later calls depend on: it picks the node whose variables the palette rows read.
class VrexDuctlineRecordTest : public CEntityFixture
{};

using namespace ductline_tree;

// The internal block of a duct line, for comparing two.
std::vector<unsigned char> InternalBlock(const CVrexDuctline& line)
{
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    // The checks here are EXPECT, since a gtest ASSERT cannot be used in a function that returns a
    // value. A line without geometry therefore marks the test failed and yields an empty block;
    // the guard below keeps the null pointer from being followed.
    EXPECT_NE(nullptr, line.getGeom());
    if (line.getGeom() != nullptr) {
        EXPECT_TRUE(line.getGeom()->SaveInternal(&f));
    }
    return dwg.data();
}

}  // namespace

TEST_F(VrexDuctlineRecordTest, ClassIsRegisteredAsDuctLineUnderTheEntity)
{
    AcRxClass* pClass = CVrexDuctline::desc();
    ASSERT_NE(nullptr, pClass);
    EXPECT_STREQ(L"CVrexDuctline", pClass->name());
    EXPECT_STREQ(L"CVrexEntity", pClass->parentName());
    EXPECT_STREQ(L"VREX_DUCTLINE", pClass->dxfName());
    EXPECT_EQ(0xBFF, pClass->proxyFlags());

    // The object comes from the class descriptor and is never added to a database, so the test
    // owns it and deletes it.
    AcRxObject* pObject = pClass->create();
    ASSERT_NE(nullptr, pObject);
    CVrexDuctline* pLine = CVrexDuctline::cast(pObject);
    ASSERT_EQ(pObject, pLine);
    EXPECT_EQ(kObjectDuctLine, pLine->GetType());
    EXPECT_EQ(nullptr, pLine->getGeometry());
    // The connector count must cope with absent geometry and answer 0.
    EXPECT_EQ(0, pLine->ConnectorSize());
    delete pObject;

    // A copy takes the saved colour only.
    CVrexDuctline line;
    // The source is given a tree so that the null geometry of the copy shows the tree was left
    // behind, not that there was none to take.
    Build(*line.setGeom());
    line.m_nSystemColor = 4;
    CVrexDuctline copy(line);
    EXPECT_EQ(4, copy.m_nSystemColor);
    EXPECT_EQ(nullptr, copy.getGeometry());
}

TEST_F(VrexDuctlineRecordTest, TreeRoundTripsThroughDwgAndDxf)
{
    CVrexDuctline original;
    Build(*original.setGeom());
    original.writeGsMarker(2);
    original.m_nSystemColor = 3;

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexDuctline fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
    // The reader must use up exactly what the writer produced; data left over would mean that the
    // two disagree on the layout.
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDwg));
    EXPECT_EQ(3, fromDwg.m_nSystemColor);
    EXPECT_EQ(2u, fromDwg.readGsMarker());

    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
    const std::vector<HostDxfFiler::Item>& items = dxf.items();
    std::vector<std::string> markers;
    // One past the end stands for "not found", so the ASSERT_LT further down fails on a missing
    // marker and also keeps the index nClass + 1 in range.
    size_t nClass = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        // Group code 100 is the DXF subclass marker.
        if (items[i].code != 100) continue;
        markers.emplace_back(items[i].value);
        if (items[i].value == "CVrexDuctline") nClass = i;
    }
    // The size is unsigned, so with fewer than two markers the subtraction below would wrap round.
    ASSERT_GE(markers.size(), 2u);
    EXPECT_EQ("CVrexEntity", markers[markers.size() - 2]);
    EXPECT_EQ("CVrexDuctline", markers.back());
    ASSERT_LT(nClass + 1, items.size());
    EXPECT_EQ("0", items[nClass + 1].value);  // the version
    dxf.rewind();
    CVrexDuctline fromDxf;
    ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDxf));

    // Read again into the same object, the tree is replaced, not added to.
    dwg.rewind();
    ASSERT_EQ(Acad::eOk, fromDxf.dwgInFields(&dwg));
    EXPECT_EQ(InternalBlock(original), InternalBlock(fromDxf));
}

TEST_F(VrexDuctlineRecordTest, OnlyVersionZeroIsRead)
{
    // Version 0 is the control: it must read, which shows that the refusals of 1 and -1 come from
    // the version and not from a badly composed record.
    for (char cVersion : {char(0), char(1), char(-1)}) {
        SCOPED_TRACE(int(cVersion));
        CVrexDuctline line;
        Build(*line.setGeom());
        HostDwgFiler dwg;
        // The record is put together by hand in the order the reader expects: the host's entity
        // part, the CVrexEntity part, the version, then the tree. The qualified calls bypass the
        // line's own overrides, which leaves the version free to choose.
        ASSERT_EQ(Acad::eOk, line.AcDbEntity::dwgOutFields(&dwg));
        {
            CVrexFiler f(&dwg);
            ASSERT_TRUE(line.CVrexEntity::Save(&f));
            ASSERT_TRUE(f.set(cVersion));
            ASSERT_TRUE(line.getGeom()->SaveInternal(&f));
        }
        dwg.rewind();
        CVrexDuctline read;
        EXPECT_EQ(cVersion == 0 ? Acad::eOk : Acad::eDwgObjectImproperlyRead, read.dwgInFields(&dwg));
    }
    // With no geometry there is nothing to record, and writing reports that instead of producing
    // an empty tree.
    CVrexDuctline empty;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, empty.dwgOutFields(&out));
}

TEST_F(VrexDuctlineRecordTest, CurrentItemMarkerAsText)
{
    CVrexDuctline line;
    EXPECT_EQ(0u, line.readGsMarker());
    // The low word is the node and the high word the duct, shown as node-duct: (2 << 16) | 5 reads
    // "5-2", and a zero high word leaves just "5". 0x20000 has a high word of 2 but no node, so it
    // counts as no current item. It is written after 5, so it must reset the marker to 0, not
    // leave the old one.
    const struct
    {
        unsigned long nMarker;
        const wchar_t* szText;
    } cases[] = {{(2ul << 16) | 5, L"5-2"}, {5, L"5"}, {0x20000, L""}, {0, L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMarker);
        line.writeGsMarker(c.nMarker);
        EXPECT_STREQ(c.szText, static_cast<const wchar_t*>(line.GetPropString(L"CurrentItem")));
        EXPECT_EQ((c.nMarker & 0xFFFF) != 0 ? c.nMarker : 0ul, line.readGsMarker());
    }
}

TEST_F(VrexDuctlineRecordTest, PaletteShowsTheCurrentNodesVariables)
{
    CVrexDuctline line;
    tagVARDESCRIPTION width = DescriptionRow(L"DimensionX", kVarKindText);
    tagVARDESCRIPTION zone = DescriptionRow(L"Zone", kVarKindText, 1);
    _variant_t value;
    EXPECT_EQ(0, line.IsDisplayPropExist(&width));
    EXPECT_EQ(0, line.IsDisplayPropExist(&zone));
    EXPECT_EQ(0, line.GetDisplayPropValue(&width, value));

    const tagTREE tree = Build(*line.setGeom());
    // The same name gets different values on the line and on the node, so the value returned tells
    // which of the two answered.
    line.AddPropString(L"DimensionX", L"line");
    line.AddExPropString(L"Zone", L"Z1");
    tree.pChild->m_pVars->AddVariable(CGeomVariable(L"DimensionX", L"child"));

    // The current item's node: its own variable wins over the line's.
    line.writeGsMarker(2);
    EXPECT_EQ(1, line.IsDisplayPropExist(&width));
    EXPECT_EQ(1, line.IsDisplayPropExist(&zone));
    ASSERT_EQ(1, line.GetDisplayPropValue(&width, value));
    EXPECT_STREQ(L"child", value.bstrVal);
    ASSERT_EQ(1, line.GetDisplayPropValue(&zone, value));
    EXPECT_STREQ(L"Z1", value.bstrVal);

    // A duct of the node (a high word) still names the node; a node without the variable shows
    // the line's, while the row itself is not shown.
    line.writeGsMarker((1ul << 16) | 2);
    EXPECT_EQ(1, line.IsDisplayPropExist(&width));
    line.writeGsMarker(4);
    EXPECT_EQ(0, line.IsDisplayPropExist(&width));
    ASSERT_EQ(1, line.GetDisplayPropValue(&width, value));
    EXPECT_STREQ(L"line", value.bstrVal);
    line.writeGsMarker(99);  // no such node
    EXPECT_EQ(0, line.IsDisplayPropExist(&width));
    // The Zone row comes from the line's extended string, so it stays shown even when the marker
    // names no node.
    EXPECT_EQ(1, line.IsDisplayPropExist(&zone));
}

TEST_F(VrexDuctlineRecordTest, MarkerQueriesAndHighlighting)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    const AcGePoint3d pick;
    const AcGeMatrix3d view;
    // Starts at -1 so that the 0 expected later must have been written by the query.
    int nPaths = -1;
    AcDbFullSubentPath* pPaths = nullptr;
    AcArray<Adesk::GsMarker> markers;
    EXPECT_EQ(Acad::eNotApplicable, pLine->subGetSubentPathsAtGsMarker(AcDb::kEdgeSubentType, 0x10001, pick,
                                                                       view, nPaths, pPaths, 0, nullptr));
    EXPECT_EQ(Acad::eNotApplicable, pLine->subGetGsMarkersAtSubentPath(AcDbFullSubentPath(), markers));
    EXPECT_EQ(nullptr, pLine->subSubentPtr(AcDbFullSubentPath()));

    Build(*pLine->setGeom());
    // Once there is a tree the query succeeds but finds no paths; before that it was not
    // applicable.
    EXPECT_EQ(Acad::eOk, pLine->subGetSubentPathsAtGsMarker(AcDb::kEdgeSubentType, 0x10001, pick, view,
                                                            nPaths, pPaths, 0, nullptr));
    EXPECT_EQ(0, nPaths);
    EXPECT_EQ(nullptr, pPaths);
    EXPECT_EQ(Acad::eOk, pLine->subGetGsMarkersAtSubentPath(AcDbFullSubentPath(), markers));
    EXPECT_EQ(0, markers.length());

    const AcDbObjectId id = addEntity(pLine);
    // Emptied so that the sizes below count only what highlight and unhighlight queue.
    HostHooks::clearRegenQueue();
    EXPECT_EQ(Acad::eOk, pLine->highlight());
    ASSERT_EQ(1u, HostHooks::regenQueue().size());
    EXPECT_EQ(id, HostHooks::regenQueue()[0]);
    EXPECT_EQ(Acad::eOk, pLine->unhighlight());
    // The queue was not cleared in between, so the second entry is the one unhighlight added.
    EXPECT_EQ(2u, HostHooks::regenQueue().size());
    HostHooks::clearRegenQueue();
    // The database owns the line since addEntity, so it is closed, not deleted.
    pLine->close();
}

TEST_F(VrexDuctlineRecordTest, CapsOfOneDuctsEndsByFlagsAndKey)
{
    // A rectangular duct of outer size 20 x 10, wall insets 1 and 2, cap inset 0.5.
    std::unique_ptr<CGeomEntDuct> pDuct(NewDuct(CGeomPoint3d(0, 0, 0), CGeomPoint3d(40, 0, 0), 20));
    for (CGeomConnDuct* pConn : {&pDuct->m_connHold, &pDuct->m_aConn[0]}) {
        pConn->m_fInset[0] = 1;
        pConn->m_fInset[1] = 2;
    }
    pDuct->m_fInnerThickness = 0.5;
    const CGeomConnDuct& first = pDuct->m_connHold;
    const CGeomConnDuct& second = pDuct->m_aConn[0];

    // Caps are sized by the shell they go on.
    CGeomShell base;
    base.createBox(CGeomPoint3d(0, -10, -5), CGeomPoint3d(40, 10, 5));
    CVrexDuctline line;
    const struct
    {
        // Bit 1 asks for the cap on m_connHold and bit 2 for the one on m_aConn[0]; 3 gives both
        // and 0 leaves the shell as it was. Key 10 takes the 0.5 off each side, 20 - 2 * 0.5 = 19
        // by 10 - 2 * 0.5 = 9, whereas kObjectDuct keeps the width of 20 and lowers the height to
        // 6.
        int nFlags;
        _OBJECTTYPE nKey;
        bool bFirst, bSecond;
        double fX, fY;
    } cases[] = {{1, kObjectDuct, true, false, 20, 6},
                 {2, kObjectDuct, false, true, 20, 6},
                 {3, _OBJECTTYPE(10), true, true, 19, 9},
                 {0, kObjectDuct, false, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFlags);
        // Each case starts from a fresh copy, so caps do not pile up from one case to the next.
        CGeomShell drawn(base);
        line.AddCapForDraw(drawn, pDuct.get(), c.nFlags, c.nKey);
        CGeomShell expected(base);
        // Points are compared by index, so with both flags the first end's cap must be appended
        // before the second's.
        if (c.bFirst) {
            ASSERT_TRUE(first.AppendClosedCap(expected, c.fX, c.fY));
        }
        if (c.bSecond) {
            ASSERT_TRUE(second.AppendClosedCap(expected, c.fX, c.fY));
        }
        // Must stop the test on a mismatch, because the loop indexes both arrays by the expected
        // length.
        ASSERT_EQ(expected.m_aPoints.length(), drawn.m_aPoints.length());
        for (int i = 0; i < expected.m_aPoints.length(); ++i)
            EXPECT_TRUE(expected.m_aPoints[i].isEqualTo(drawn.m_aPoints[i], 1e-9)) << i;
        EXPECT_EQ(expected.m_aFaces.length(), drawn.m_aFaces.length());
    }
    CGeomShell none(base);
    // Both flags are set but there is no duct, so the shell must come back without added points.
    line.AddCapForDraw(none, nullptr, 3, kObjectDuct);
    EXPECT_EQ(base.m_aPoints.length(), none.m_aPoints.length());
}
