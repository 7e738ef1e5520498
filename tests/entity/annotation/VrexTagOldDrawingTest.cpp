// The drawing of old tags kept beside the host program's tests: a duct run drawn in lines, labelled
// by a general tag filed as a tag record of version 3 and one of version 13. The file is written
// from the hand-built records when it is missing (once), and kept: later releases must still read
// it as it stands. Here it is read with its tags converted; the host program's suite draws and
// lists it.

#include <filesystem>
#include <string>

#include "EntityFixture.h"
#include "GeomAccTagGen.h"
#include "GeomShell.h"
#include "ModelSpace.h"
#include "OldRecordDrawing.h"
#include "OldTagRecords.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/leader.h"

namespace {

class VrexTagOldDrawingTest : public CEntityFixture
{};

// The drawing is in inches; the duct's sides run along X at y 0 and 12.
const double kTextHeight = 2.5;

CGeomAccTagGenRow Row(const wchar_t* szName, const wchar_t* szCaption, const wchar_t* szSample)
{
    CGeomAccTagGenRow row;
    row.m_strName = szName;
    row.m_strLabel = szCaption;
    row.m_strText = szSample;
    return row;
}

// Version 3: the supply duct's name and flow in a rectangular frame at (20, 34), its leader from
// the tag's corner down to the duct's side.
OldTagRecords::Short SupplyTag()
{
    OldTagRecords::Short old;
    old.aRows = {Row(L"Name", L"Duct", L"S-1"), Row(L"Flow", L"CFM", L"1200")};
    old.nFrame = 1;
    old.fFontHeight = kTextHeight;
    old.ptP = CGeomPoint3d(20, 34, 0);
    old.ptQ = CGeomPoint3d(-6, -22, 0);
    return old;
}

// Version 13: the return duct's name in a circle at (60, 34), with a leader and its arrow, in its
// own font; the variables as the outside application kept them.
void ReturnTag(CVrexTag& tag)
{
    CGeomEntTag* pTag = tag.setGeom();
    pTag->m_pShell->m_ptOrigin = CGeomPoint3d(60, 34, 0);
    CGeomAccTagGen gen;
    gen.m_aRows.append(Row(L"Name", L"Duct", L"R-2"));
    pTag->SetTagInfo(gen);
    pTag->m_font.m_strFace = L"Arial";
    pTag->m_font.m_fHeight = kTextHeight;
    pTag->m_strFrameType = L"Circle";
    pTag->CreateInfoLayout();
    pTag->recalcLayout(1);
    CGeomAccTagLead& lead = *pTag->m_pLeader;
    lead.m_bLeader = 1;
    lead.m_bArrow = 1;
    lead.m_aVertex.append(CGeomPoint3d(80, 12, 0));
    lead.m_aVertex.append(CGeomPoint3d(74.1, 20.7, 0));  // on the circle
    tag.AddPropString(L"FrameType", L"Circle");
    tag.AddPropString(L"Font", L"Arial");
    tag.AddPropDouble(L"FontSize", kTextHeight);
    tag.AddPropString(L"TextAlign", L"Center");
}

void WriteDrawing(const char* szPath)
{
    AcDbDatabase db;
    db.setInsunits(AcDb::kUnitsInches);
    for (double y : {0.0, 12.0}) {
        AcDbLine* pSide = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(100, y, 0));
        AppendToModelSpace(&db, pSide);
        pSide->close();
    }
    std::vector<std::string> aRecords;
    for (int nVersion : {3, 13}) {
        CVrexTag* pTag = new CVrexTag();
        pTag->setGeom();
        pTag->AddPropString(L"Name", nVersion == 3 ? L"Supply tag, version 3" : L"Return tag, version 13");
        if (nVersion == 13) ReturnTag(*pTag);
        HostDxfFiler record;
        ASSERT_TRUE(OldTagRecords::WriteTag(record, nVersion, *pTag, SupplyTag()));
        aRecords.push_back(record.text());
        AppendToModelSpace(&db, pTag);
        pTag->close();
    }
    ASSERT_TRUE(WriteOldDrawing(&db, "VREX_TAG", aRecords, szPath));
}

}  // namespace

TEST_F(VrexTagOldDrawingTest, TheKeptDrawingOpensWithItsTagsConverted)
{
    if (!std::filesystem::exists(ZOLT_OLD_TAGS_DXF)) WriteDrawing(ZOLT_OLD_TAGS_DXF);

    AcDbDatabase db(false);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&db, ZOLT_OLD_TAGS_DXF, &report));
    EXPECT_TRUE(report.damaged.empty());
    std::vector<CVrexTag*> tags;
    std::vector<AcDbObject*> opened;
    for (const AcDbObjectId& id : ZHostDrawing::modelSpace(&db)) {
        AcDbObject* pObject = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pObject, id, AcDb::kForRead));
        opened.push_back(pObject);
        if (CVrexTag* pTag = CVrexTag::cast(pObject)) tags.push_back(pTag);
    }
    ASSERT_EQ(4u, opened.size());
    ASSERT_EQ(2u, tags.size());

    // Version 3: moved to its offset, a rectangle around two rows, a leader down to the duct.
    const CGeomEntTag* pSupply = tags[0]->getGeom();
    EXPECT_EQ(CGeomPoint3d(20, 34, 0), pSupply->m_pShell->m_ptOrigin);
    EXPECT_EQ(CGeomEntTag::kTagGen, pSupply->GetTagType());
    EXPECT_EQ(CString(L"Rectangle"), tags[0]->GetPropString(L"FrameType"));
    EXPECT_EQ(CString(L"Rectangular"), pSupply->m_strFrameType);
    EXPECT_EQ(kTextHeight, pSupply->m_font.m_fHeight);
    ASSERT_EQ(2, pSupply->m_pLeader->m_aVertex.length());
    EXPECT_EQ(CGeomPoint3d(14, 12, 0), pSupply->m_pLeader->m_aVertex[1]);
    EXPECT_NE(nullptr, tags[0]->m_pLeader);

    // Version 13: its font, frame and leader as filed.
    const CGeomEntTag* pReturn = tags[1]->getGeom();
    EXPECT_EQ(CString(L"Circle"), pReturn->m_strFrameType);
    EXPECT_EQ(CString(L"Arial"), pReturn->m_font.m_strFace);
    EXPECT_EQ(1, pReturn->m_pLeader->m_bArrow);
    EXPECT_EQ(CString(L"Center"), tags[1]->GetPropString(L"TextAlign"));
    EXPECT_NE(nullptr, tags[1]->m_pLeader);
    for (AcDbObject* pObject : opened) pObject->close();
}
