// A whole tag's internal block as a drawing keeps it: written through the host's DWG and DXF
// filers and read back.

#include <gtest/gtest.h>

#include "GeomAccTagArrow.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagLead.h"
#include "GeomEntTag.h"
#include "GeomTagId.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Fills a tag's rows, layout, leader, frame, id and font, saves it through a host filer and opens
// the same data into a default tag. The template runs once for the DWG filer and once for the DXF
// one. Its checks compare with literals, so a value changed in filledTag has to change in
// expectTagSurvives too.
CGeomEntTag filledTag()
{
    CGeomEntTag tag;
    CGeomAccTagGen gen;
    CGeomAccTagGenRow row;
    row.m_strName = L"Flow";
    row.m_strLabel = L"Q";
    // The Cyrillic letter lies outside Latin-1, so text narrowed to that on the way would fail the
    // comparison.
    row.m_strText = L"\u0416 120";
    gen.m_aRows.append(row);
    tag.SetTagInfo(gen);
    tag.CreateInfoLayout();
    // Indexing a field needs the layout made first, and the layout is made from the row handed
    // over by SetTagInfo.
    tag.m_aFields[0].SetBorders(0x01000001);
    tag.m_sizeLayout = {24, 6};
    tag.m_sizeReal = {22.5, 5.5};
    tag.m_nOption = 200;
    tag.m_pLeader->m_aVertex.append(CGeomPoint3d(1, 2, 3));
    tag.m_pLeader->m_bMLeader = 1;
    CGeomAccTagFrameRec rec;
    rec.m_strShape = L"Hexagon";
    rec.m_fWidth = 8;
    tag.m_pFrame->m_aRecords.append(rec);
    tag.m_pFrame->m_nCurrent = 0;
    tag.m_pTagId->m_nIndex = 4;
    tag.m_pTagId->m_strFirst = L"duct";
    tag.m_font.m_strFace = L"Arial";
    tag.m_font.m_fHeight = 2.5;
    tag.m_strFrameType = L"Circle";
    return tag;
}

template <class HostFiler>
void expectTagSurvives()
{
    const CGeomEntTag tag = filledTag();
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, tag.SaveInternal(&out));
    // One host filer serves both directions, so it goes back to its start before the reading
    // begins.
    host.rewind();
    CVrexFiler in(&host);
    CGeomEntTag back;
    ASSERT_EQ(1, back.OpenInternal(&in));

    // The cast below is unchecked, so the type is settled first; a failed ASSERT returns from
    // here.
    ASSERT_EQ(1, back.GetTagType());
    const CGeomAccTagGen* pGen = static_cast<const CGeomAccTagGen*>(back.GetTagInfo());
    ASSERT_EQ(1, pGen->m_aRows.length());
    EXPECT_EQ(CString(L"\u0416 120"), pGen->m_aRows[0].m_strText);
    // The single row gives two fields, its label "Q" and then one whose command carries the name
    // "Flow", hence two columns and one row. filledTag does not set the sizes 100 and 25 itself.
    ASSERT_EQ(2, back.m_aFields.length());
    EXPECT_EQ(CString(L"Q"), back.m_aFields[0].m_text.m_strText);
    EXPECT_EQ(0x01000001, back.m_aFields[0].GetBorders());
    EXPECT_EQ(CString(L"Flow"), back.m_aFields[1].Command(0).m_strName);
    ASSERT_EQ(2, back.m_aColumns.length());
    EXPECT_EQ(100, back.m_aColumns[1]);
    ASSERT_EQ(1, back.m_aRows.length());
    EXPECT_EQ(25, back.m_aRows[0]);
    EXPECT_EQ(24.0, back.m_sizeLayout.cx);
    EXPECT_EQ(5.5, back.m_sizeReal.cy);
    EXPECT_EQ(200, back.m_nOption);
    ASSERT_EQ(1, back.m_pLeader->m_aVertex.length());
    EXPECT_EQ(CGeomPoint3d(1, 2, 3), back.m_pLeader->m_aVertex[0]);
    EXPECT_EQ(1, back.m_pLeader->m_bMLeader);
    ASSERT_EQ(1, back.m_pFrame->m_aRecords.length());
    EXPECT_EQ(CString(L"Hexagon"), back.m_pFrame->m_aRecords[0].m_strShape);
    EXPECT_EQ(0, back.m_pFrame->m_nCurrent);
    EXPECT_EQ(4, back.m_pTagId->m_nIndex);
    EXPECT_EQ(CString(L"duct"), back.m_pTagId->m_strFirst);
    EXPECT_EQ(CString(L"Arial"), back.m_font.m_strFace);
    EXPECT_EQ(2.5, back.m_font.m_fHeight);
    EXPECT_EQ(CString(L"Circle"), back.m_strFrameType);
}

}  // namespace

TEST(TagEntityFiler, WholeTagRoundTripsThroughDwg)
{
    expectTagSurvives<HostDwgFiler>();
}

TEST(TagEntityFiler, WholeTagRoundTripsThroughDxf)
{
    expectTagSurvives<HostDxfFiler>();
}
