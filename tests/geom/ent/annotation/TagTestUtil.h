#pragma once
// Helpers of the tag entity tests: cells, a tag with a small grid, and a cell measurer.

#include <cwchar>

#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagLead.h"
#include "GeomCell.h"
#include "GeomEntTag.h"
#include "GeomSketchFieldTag.h"
#include "GeomTagId.h"
#include "ScriptedArx.h"

#include <gtest/gtest.h>

// A tag cell over columns l..r and rows t..b with the text.
inline CGeomSketchFieldTag tagCell(int l, int t, int r, int b, const wchar_t* pszText)
{
    CGeomSketchFieldTag cell;
    cell.m_rcCell = {l, t, r, b};
    cell.m_text.m_strText = pszText;
    return cell;
}

// Lets a test break the tag's kind-content pairing, as damaged objects of other code would.
class CTagProbe : public CGeomEntTag
{
public:
    void force(int nType, CGeomAccTagInfo* pInfo)
    {
        delete m_pTagInfo;
        m_pTagInfo = pInfo;
        m_nTagType = static_cast<signed char>(nType);
    }
    bool drawArrow(CGeomWorld* pWorld) { return commonDrawArrow(pWorld); }
};

// Answers every cell measurement as the outside application would: fWidthPerChar per
// character of the text, and fHeight.
class CCellMeasurer
{
public:
    CCellMeasurer(double fWidthPerChar, double fHeight)
    {
        m_app.on(ARXREQ_CELLSIZE, [fWidthPerChar, fHeight](tagARXREQUEST* r) {
            CGeomCell* pCell = static_cast<CGeomCell*>(r->m_pData);
            pCell->m_fWidth = fWidthPerChar * pCell->m_strText.GetLength();
            pCell->m_fHeight = fHeight;
            return 1;
        });
    }
    int count() const { return m_app.count(ARXREQ_CELLSIZE); }

private:
    CScriptedArx m_app;
};

inline CGeomAccTagFrameRec frameRec(double fWidth, double fHeight, const wchar_t* pszShape = L"")
{
    CGeomAccTagFrameRec rec;
    rec.m_fWidth = fWidth;
    rec.m_fHeight = fHeight;
    rec.m_strShape = pszShape;
    return rec;
}

// A tag with every part filled: a general content, two cells, a frame record, leader vertices,
// a reference, a font and a frame shape name.
inline CGeomEntTag fullTag()
{
    CGeomEntTag tag;
    CGeomAccTagGen gen;
    CGeomAccTagGenRow row;
    row.m_strName = L"Flow";
    row.m_strLabel = L"Label";
    gen.m_aRows.append(row);
    tag.SetTagInfo(gen);
    tag.m_aFields.append(tagCell(0, 0, 0, 0, L"Q"));
    tag.m_aFields.append(tagCell(1, 0, 1, 0, L"120"));
    tag.m_aFields[1].m_ptText.set(3, -1);
    tag.m_aColumns.append(100).append(100);
    tag.m_aRows.append(25);
    tag.m_sizeLayout = {12.5, 3.5};
    tag.m_sizeReal = {11.0, 3.0};
    tag.m_pLeader->m_aVertex.append(CGeomPoint3d(1, 2, 0)).append(CGeomPoint3d(4, 5, 0));
    tag.m_pLeader->m_bLeader = 1;
    tag.m_pFrame->m_aRecords.append(frameRec(8, 3, L"Circle"));
    tag.m_pFrame->m_nCurrent = 0;
    tag.m_pTagId->m_nIndex = 7;
    tag.m_pTagId->m_strFirst = L"first";
    tag.m_font.m_strFace = L"Arial";
    tag.m_font.m_fHeight = 2.5;
    tag.m_strFrameType = L"Bubble";
    tag.m_nOption = 200;
    tag.m_dwKind = 0x11;
    return tag;
}

inline void expectSameTag(const CGeomEntTag& a, const CGeomEntTag& b)
{
    EXPECT_EQ(a.GetTagType(), b.GetTagType());
    EXPECT_EQ(a.GetTagInfo() == nullptr, b.GetTagInfo() == nullptr);
    ASSERT_EQ(a.m_aFields.length(), b.m_aFields.length());
    for (int i = 0; i < a.m_aFields.length(); ++i) {
        EXPECT_EQ(a.m_aFields[i].m_text.m_strText, b.m_aFields[i].m_text.m_strText);
        EXPECT_EQ(a.m_aFields[i].m_ptText, b.m_aFields[i].m_ptText);
    }
    ASSERT_EQ(a.m_aColumns.length(), b.m_aColumns.length());
    ASSERT_EQ(a.m_aRows.length(), b.m_aRows.length());
    EXPECT_EQ(a.m_sizeLayout.cx, b.m_sizeLayout.cx);
    EXPECT_EQ(a.m_sizeLayout.cy, b.m_sizeLayout.cy);
    EXPECT_EQ(a.m_sizeReal.cx, b.m_sizeReal.cx);
    EXPECT_EQ(a.m_sizeReal.cy, b.m_sizeReal.cy);
    ASSERT_EQ(a.m_pLeader->m_aVertex.length(), b.m_pLeader->m_aVertex.length());
    EXPECT_EQ(a.m_pLeader->m_bLeader, b.m_pLeader->m_bLeader);
    ASSERT_EQ(a.m_pFrame->m_aRecords.length(), b.m_pFrame->m_aRecords.length());
    EXPECT_EQ(a.m_pFrame->m_nCurrent, b.m_pFrame->m_nCurrent);
    EXPECT_EQ(a.m_pTagId->m_nIndex, b.m_pTagId->m_nIndex);
    EXPECT_EQ(a.m_pTagId->m_strFirst, b.m_pTagId->m_strFirst);
    EXPECT_EQ(a.m_font.m_strFace, b.m_font.m_strFace);
    EXPECT_EQ(a.m_font.m_fHeight, b.m_font.m_fHeight);
    EXPECT_EQ(a.m_strFrameType, b.m_strFrameType);
    EXPECT_EQ(a.m_nOption, b.m_nOption);
}
