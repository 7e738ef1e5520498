// Tag records of versions 0 to 14, written by hand as earlier releases filed them: the short
// layouts 0 to 3 converted into a tag info, a font and a leader, and the layouts 4 to 14 that
// keep leader, frame, reference and font beside the internal block.

#include <cmath>

#include "EntityFixture.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomShell.h"
#include "HostRecordFailures.h"
#include "OldTagRecords.h"
#include "host/gi.h"
#include "host/leader.h"

namespace {

// Writes a tag record in a chosen old layout, reads it back through CVrexTag::dwgInFields, and
// checks the geometry, the property variables and the rebuilt host leader. The fixture holds a
// source tag for the base part, General() supplies the short fields, and read() joins the two in a
// host filer that it rewinds before reading. Tests adjust the source or a copy of the short fields
// first, and each read fills a fresh tag, so nothing carries over between versions. The last two
// tests drive the filer themselves, because they look at its position or at reads that fail.
const double kEps = 1e-9;

void ExpectPoint(const CGeomPoint3d& expected, const CGeomPoint3d& pt)
{
    EXPECT_NEAR(expected.x, pt.x, kEps);
    EXPECT_NEAR(expected.y, pt.y, kEps);
    EXPECT_NEAR(expected.z, pt.z, kEps);
}

class VrexTagOldTest : public CEntityFixture
{
protected:
    // The source of the base record: the tag's origin at (10, 20, 0), a text style variable.
    VrexTagOldTest()
    {
        // A non-zero origin shows whether the short offset is added on reading: (10, 20, 0) plus
        // (2, 1, 0) has to come out as (12, 21, 0).
        m_source.setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(10, 20, 0);
        m_source.AddPropString(L"TextStyle", L"Notes");
    }

    // A general tag of two rows, offset by (2, 1, 0), its second leader point (3, 4, 0) from there.
    static OldTagRecords::Short General()
    {
        OldTagRecords::Short old;
        CGeomAccTagGenRow row;
        row.m_strName = L"Name";
        row.m_strLabel = L"Tag";
        row.m_strText = L"S-1";
        old.aRows.push_back(row);
        row.m_strName = L"Flow";
        row.m_strLabel = L"CFM";
        row.m_strText = L"1200";
        // The row object is reused, and push_back has already copied the first row, so clearing
        // the flag here touches the second row only.
        row.m_bLabel = 0;
        old.aRows.push_back(row);
        old.fFontHeight = 2.5;
        old.nTagged = 0x2A;
        old.ptP = CGeomPoint3d(2, 1, 0);
        old.ptQ = CGeomPoint3d(3, 4, 0);
        return old;
    }

    // Reads the record of the version, written from the source and the short fields, into tag.
    bool read(CVrexTag& tag, int nVersion, const OldTagRecords::Short& old = General())
    {
        HostDwgFiler dwg;
        EXPECT_TRUE(OldTagRecords::WriteTag(dwg, nVersion, m_source, old));
        dwg.rewind();
        // The result is returned instead of asserted, so a caller can stop its own test with
        // ASSERT_TRUE. The end-of-record check below counts only for a successful read, since a
        // failed one may stop anywhere.
        const bool bRead = tag.dwgInFields(&dwg) == Acad::eOk;
        // Every field the version files is read.
        EXPECT_TRUE(!bRead || dwg.atEnd());
        return bRead;
    }

    CVrexTag m_source;
};

}  // namespace

TEST_F(VrexTagOldTest, ShortLayoutsBecomeAGeneralTagWithATwoPointLeader)
{
    struct
    {
        int nVersion;
        double fFontHeight;
        // Versions 0 and 1 give the row's name as its label, versions 2 and 3 the label that was
        // filed.
        const wchar_t* szCaption;  // of the first row
        CGeomPoint3d ptSecond;     // the second leader vertex
    } const cases[] = {
        // Version 0 files no font height and no second point: P stands in, moved with the tag.
        {0, 5.0, L"Name", CGeomPoint3d(14, 22, 0)},
        {1, 2.5, L"Name", CGeomPoint3d(15, 25, 0)},
        {2, 2.5, L"Tag", CGeomPoint3d(15, 25, 0)},
        {3, 2.5, L"Tag", CGeomPoint3d(15, 25, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CVrexTag tag;
        ASSERT_TRUE(read(tag, c.nVersion));
        const CGeomEntTag* pTag = tag.getGeom();
        // The kind is asserted before the static_cast below, which checks nothing itself: with
        // another kind the cast would read the wrong type.
        ASSERT_EQ(CGeomEntTag::kTagGen, pTag->GetTagType());
        const CGeomAccTagGen& gen = static_cast<const CGeomAccTagGen&>(*pTag->GetTagInfo());
        ASSERT_EQ(2, gen.m_aRows.length());
        EXPECT_EQ(CString(c.szCaption), gen.m_aRows[0].m_strLabel);
        EXPECT_EQ(CString(L"1200"), gen.m_aRows[1].m_strText);
        EXPECT_EQ(0, gen.m_aRows[1].m_bLabel);
        // The conversion has to leave text fields and a measured width behind, not just the rows.
        EXPECT_FALSE(pTag->m_aFields.isEmpty());
        EXPECT_GT(pTag->m_sizeLayout.cx, 0.0);

        ExpectPoint(CGeomPoint3d(12, 21, 0), pTag->m_pShell->m_ptOrigin);
        const AcMemArray<CGeomPoint3d>& aVertex = pTag->m_pLeader->m_aVertex;
        ASSERT_EQ(2, aVertex.length());
        ExpectPoint(CGeomPoint3d(2, 1, 0), aVertex[0]);  // the raw offset
        // The second vertex is counted from the moved origin, unlike the first: (12, 21, 0) plus Q
        // (3, 4, 0) is (15, 25, 0), and with P in place of Q in version 0 it is (14, 22, 0).
        ExpectPoint(c.ptSecond, aVertex[1]);
        EXPECT_EQ(1, pTag->m_pLeader->m_bLeader);
        // Two members share this name: the geometry's m_pLeader holds the leader's data, the tag's
        // own m_pLeader is the host entity built from it.
        EXPECT_NE(nullptr, tag.m_pLeader);

        // Face and height have to arrive twice, as variables and in m_font, and agree. The style
        // in m_font comes from the source's TextStyle variable.
        EXPECT_EQ(CString(L"Txt"), tag.GetPropString(L"Font"));
        EXPECT_EQ(c.fFontHeight, tag.GetPropDouble(L"FontSize"));
        EXPECT_EQ(CString(L"Left"), tag.GetPropString(L"TextAlign"));
        EXPECT_EQ(CString(L"Notes"), pTag->m_font.m_strStyle);
        EXPECT_EQ(CString(L"Txt"), pTag->m_font.m_strFace);
        EXPECT_EQ(c.fFontHeight, pTag->m_font.m_fHeight);
        EXPECT_EQ(0x2A, pTag->m_pTagId->get());
    }
}

TEST_F(VrexTagOldTest, FrameNumbersNameTheFrame)
{
    struct
    {
        int nFrame;
        // The variable and the geometry use different words for frame 1 only: Rectangle in the
        // variable, Rectangular in the geometry. Numbers outside 0 to 4, here -3 and 7, fall back
        // to no frame.
        const wchar_t* szVariable;
        const wchar_t* szShape;
    } const cases[] = {
        {0, L"No frame", L"No frame"}, {1, L"Rectangle", L"Rectangular"}, {2, L"Circle", L"Circle"},
        {3, L"Bubble", L"Bubble"},     {4, L"Hexagon", L"Hexagon"},       {-3, L"No frame", L"No frame"},
        {7, L"No frame", L"No frame"},
    };
    size_t nUnframed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFrame);
        OldTagRecords::Short old = General();
        old.nFrame = c.nFrame;
        CVrexTag tag;
        ASSERT_TRUE(read(tag, 2, old));
        EXPECT_EQ(CString(c.szVariable), tag.GetPropString(L"FrameType"));
        EXPECT_EQ(CString(c.szShape), tag.getGeom()->m_strFrameType);
        HostWorldDraw draw;
        tag.worldDraw(&draw);
        const HostGiRecording::List& drawn = draw.recording().primitives();
        // The unframed drawing is the baseline for the framed one, so case 0 has to stay ahead of
        // case 1 in the table; otherwise the count below would start from 0.
        if (c.nFrame == 0) nUnframed = drawn.size();
        if (c.nFrame != 1) continue;
        // The four sides of the tag box are drawn last.
        ASSERT_EQ(nUnframed + 4, drawn.size());
        const tagDOUBLE2 size = tag.getGeom()->GetTagSize();
        const CGeomPoint3d ptOrigin = tag.getGeom()->m_pShell->m_ptOrigin;
        for (size_t i = nUnframed; i < drawn.size(); ++i) {
            ASSERT_EQ(2u, drawn[i].points.size());
            for (const AcGePoint3d& pt : drawn[i].points) {
                // The box runs right and down from the origin: x is the origin's or cx more, y is
                // the origin's or cy less. Both ends of each side must therefore lie on box
                // corners.
                EXPECT_TRUE(std::fabs(pt.x - ptOrigin.x) < kEps ||
                            std::fabs(pt.x - ptOrigin.x - size.cx) < kEps);
                EXPECT_TRUE(std::fabs(pt.y - ptOrigin.y) < kEps ||
                            std::fabs(pt.y - ptOrigin.y + size.cy) < kEps);
            }
        }
    }
}

TEST_F(VrexTagOldTest, TheSizeTextIsParsedByTheFirstPatternFound)
{
    typedef CGeomAccTagSizeRec R;
    struct
    {
        // Order of the patterns matters: "D 8x4" also contains an x, but the D is found first, so
        // it is a round size whose value is the whole "8x4". "OVAL 24" lacks the x and stays an
        // oval with both values empty.
        const wchar_t* szText;
        int nShape;  // 0: read as a property
        // Slot 0 is the prefix, 2 and 3 the value names, 4 and 5 the values, 6 the separator. The
        // property case fills slot 0 alone and the rest are null pointers, which is why it leaves
        // the loop early below.
        const wchar_t* aText[R::kTextCount];
    } const cases[] = {
        {L"OVAL 24x12", 4, {L"OVAL ", L"", L"MajorIn", L"MinorIn", L"24", L"12", L"x"}},
        {L"OVAL 24", 4, {L"OVAL ", L"", L"MajorIn", L"MinorIn", L"", L"", L"x"}},
        {L"20x10", 1, {L"", L"", L"WidthIn", L"DepthIn", L"20", L"10", L"x"}},
        {L"D 8", 2, {L"D ", L"", L"DiameterIn", L"", L"8", L"", L""}},
        {L"D 8x4", 2, {L"D ", L"", L"DiameterIn", L"", L"8x4", L"", L""}},
        {L"48\"", 0, {L"48"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szText);
        OldTagRecords::Short old = General();
        old.strSize = c.szText;
        // Kind 3 turns the size text into a property named Length, without its inch mark; kind 1
        // sends it through the shape patterns.
        old.nKind = c.nShape == 0 ? 3 : 1;
        CVrexTag tag;
        ASSERT_TRUE(read(tag, 3, old));
        const CGeomEntTag* pTag = tag.getGeom();
        if (c.nShape == 0) {
            ASSERT_EQ(CGeomEntTag::kTagProp, pTag->GetTagType());
            const CGeomAccTagProp& prop = static_cast<const CGeomAccTagProp&>(*pTag->GetTagInfo());
            EXPECT_EQ(CString(L"Length"), prop.m_strName);
            EXPECT_EQ(CString(c.aText[0]), prop.m_strText);
            continue;
        }
        ASSERT_EQ(CGeomEntTag::kTagSize, pTag->GetTagType());
        const CGeomAccTagSize& size = static_cast<const CGeomAccTagSize&>(*pTag->GetTagInfo());
        EXPECT_EQ(c.nShape, size.m_nShape);
        const int nRec = c.nShape == 1   ? CGeomAccTagSize::kRect
                         : c.nShape == 2 ? CGeomAccTagSize::kRound
                                         : CGeomAccTagSize::kOval;
        // The records of the other two shapes are checked as well: they have to stay empty, so
        // that a text is filed under one shape only.
        for (int r = 0; r < CGeomAccTagSize::kShapeCount; ++r)
            for (int i = 0; i < R::kTextCount; ++i)
                EXPECT_EQ(CString(r == nRec ? c.aText[i] : L""), size.m_aRec[r].m_aText[i]) << r << " " << i;
    }
}

TEST_F(VrexTagOldTest, ContentKindAndRotation)
{
    struct
    {
        int nKind;
        // 0 is no turn, 1 a quarter turn, and 2 takes the stored angle. Every case stores 0.3, so
        // case 1 shows that the angle is ignored there.
        int nRotation;
        int nType;  // the tag's kind read
        double fTurn;
    } const cases[] = {
        {9, 0, CGeomEntTag::kTagNone, 0.0},
        {2, 1, CGeomEntTag::kTagElev, 1.5707963267948966},  // the stored angle is not used
        {0, 2, CGeomEntTag::kTagGen, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        OldTagRecords::Short old = General();
        old.nKind = c.nKind;
        old.nRotation = c.nRotation;
        old.fAngle = 0.3;
        old.nAlign = 1;
        CVrexTag tag;
        ASSERT_TRUE(read(tag, 1, old));
        const CGeomEntTag* pTag = tag.getGeom();
        EXPECT_EQ(c.nType, pTag->GetTagType());
        EXPECT_EQ(c.nType == CGeomEntTag::kTagNone, pTag->GetTagInfo() == nullptr);
        // The turn is checked through the tag's X direction: a quarter turn gives (0, 1, 0) and
        // 0.3 gives (cos 0.3, sin 0.3, 0). Adding the vector to the origin makes it a point that
        // ExpectPoint can compare.
        ExpectPoint(CGeomPoint3d(std::cos(c.fTurn), std::sin(c.fTurn), 0),
                    CGeomPoint3d::kOrigin + pTag->m_pShell->m_vXDir);
        EXPECT_EQ(CString(L"Center"), tag.GetPropString(L"TextAlign"));
    }
}

TEST_F(VrexTagOldTest, LayoutsAfterTheInternalBlock)
{
    // The source as the later releases filed it: a general tag with a shown leader, a frame of
    // one hexagon record, a full reference and a font of its own; the variables name another font.
    CGeomEntTag* pSource = m_source.setGeom();
    CGeomAccTagGen gen;
    gen.m_aRows.append(CGeomAccTagGenRow());
    gen.m_aRows[0].m_strName = L"Name";
    pSource->SetTagInfo(gen);
    // The layout is worked out before the record is written, because the field count and the width
    // of this source are compared with those read back.
    pSource->CreateInfoLayout();
    pSource->recalcLayout(0);
    CGeomAccTagLead& lead = *pSource->m_pLeader;
    lead.m_bLeader = 1;
    lead.m_bArrow = 1;
    lead.m_strStyle = L"Std";
    lead.m_aVertex.append(CGeomPoint3d(0, 0, 0));
    lead.m_aVertex.append(CGeomPoint3d(-4, 3, 0));
    CGeomAccTagFrameRec rec;
    rec.m_strName = L"Old";
    rec.m_strShape = L"Hexagon";
    pSource->m_pFrame->m_aRecords.append(rec);
    pSource->m_pFrame->m_nCurrent = 0;
    pSource->m_pFrame->m_fWidth = 6;
    CGeomTagId& id = *pSource->m_pTagId;
    id.set(0x2A);
    id.m_idSub.set(0x2B);
    id.m_nIndex = 3;
    id.m_strFirst = L"first";
    pSource->m_font.m_strStyle = L"Std";
    pSource->m_font.m_strFace = L"Arial";
    pSource->m_font.m_fHeight = 2.0;
    pSource->m_strFrameType = L"Circle";
    // These values differ from the tag's own font and frame type, so each expectation below tells
    // which of the two the reader took.
    m_source.AddPropString(L"Font", L"VarFace");
    m_source.AddPropDouble(L"FontSize", 1.5);
    m_source.AddPropString(L"FrameType", L"Bubble");

    for (int nVersion : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(nVersion);
        CVrexTag tag;
        ASSERT_TRUE(read(tag, nVersion));
        const CGeomEntTag* pTag = tag.getGeom();
        EXPECT_EQ(CGeomEntTag::kTagGen, pTag->GetTagType());
        EXPECT_EQ(pSource->m_aFields.length(), pTag->m_aFields.length());
        EXPECT_EQ(pSource->m_sizeLayout.cx, pTag->m_sizeLayout.cx);

        const CGeomAccTagLead& read = *pTag->m_pLeader;
        ASSERT_EQ(2, read.m_aVertex.length());
        ExpectPoint(CGeomPoint3d(-4, 3, 0), read.m_aVertex[1]);
        EXPECT_EQ(1, read.m_bLeader);
        // Up to version 8 the leader is the filed points alone, no arrow and no style.
        EXPECT_EQ(nVersion >= 9, read.m_bArrow == 1);
        EXPECT_EQ(CString(nVersion >= 9 ? L"Std" : L""), read.m_strStyle);
        EXPECT_NE(nullptr, tag.m_pLeader);

        EXPECT_EQ(nVersion >= 10 ? 1 : 0, pTag->m_pFrame->m_aRecords.length());
        EXPECT_EQ(nVersion >= 10 ? 6.0 : 0.0, pTag->m_pFrame->m_fWidth);

        const CGeomTagId& readId = *pTag->m_pTagId;
        EXPECT_EQ(0x2A, readId.get());
        // The reference grows by version: the sub id from 7, the index from 8 and the first string
        // from 12. Before that the reader leaves 0, -1 and an empty string.
        EXPECT_EQ(nVersion >= 7 ? 0x2B : 0, readId.m_idSub.get());
        EXPECT_EQ(nVersion >= 8 ? 3 : -1, readId.m_nIndex);
        EXPECT_EQ(CString(nVersion >= 12 ? L"first" : L""), readId.m_strFirst);

        // Up to version 10 the font and the frame type name come from the variables.
        const bool bFiled = nVersion >= 11;
        EXPECT_EQ(CString(bFiled ? L"Std" : L"Notes"), pTag->m_font.m_strStyle);
        EXPECT_EQ(CString(bFiled ? L"Arial" : L"VarFace"), pTag->m_font.m_strFace);
        EXPECT_EQ(bFiled ? 2.0 : 1.5, pTag->m_font.m_fHeight);
        EXPECT_EQ(CString(bFiled ? L"Circle" : L"Bubble"), pTag->m_strFrameType);
    }

    // The outside application's name of the rectangular frame is drawn as the rectangular outline.
    m_source.SetPropString(L"FrameType", L"Rectangle");
    for (int nVersion : {4, 10, 11}) {
        SCOPED_TRACE(nVersion);
        CVrexTag tag;
        ASSERT_TRUE(read(tag, nVersion));
        // Versions 4 and 10 take the frame from the variable and translate it, while 11 keeps the
        // filed Circle. The variable itself stays Rectangle in each case.
        EXPECT_EQ(CString(nVersion <= 10 ? L"Rectangular" : L"Circle"), tag.getGeom()->m_strFrameType);
        EXPECT_EQ(CString(L"Rectangle"), tag.GetPropString(L"FrameType"));
    }
}

TEST_F(VrexTagOldTest, NewerVersionsFailRightAfterTheVersionByte)
{
    for (int nVersion : {16, 40, -1}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler head;
        // This filer receives just the part up to and including the version byte; its size is the
        // position where the refused read has to stop.
        ASSERT_EQ(Acad::eOk, m_source.AcDbEntity::dwgOutFields(&head));
        CVrexFiler f(&head);
        ASSERT_TRUE(m_source.CVrexEntity::Save(&f) && f.setHead(L"CVrexTag", char(nVersion)));
        HostDwgFiler dwg;
        ASSERT_TRUE(OldTagRecords::WriteTag(dwg, nVersion, m_source, General()));
        dwg.rewind();
        CVrexTag tag;
        EXPECT_NE(Acad::eOk, tag.dwgInFields(&dwg));
        EXPECT_EQ(head.data().size(), dwg.position());
    }
}

TEST_F(VrexTagOldTest, ARecordCutShortRebuildsNoChildren)
{
    // Two vertices and the shown flag let a complete read build a host leader. Without them the
    // pointer would be null after a good read too, and the comparison below would fail.
    m_source.setGeom()->m_pLeader->m_aVertex.append(CGeomPoint3d(1, 1, 0));
    m_source.setGeom()->m_pLeader->m_aVertex.append(CGeomPoint3d(2, 2, 0));
    m_source.setGeom()->m_pLeader->m_bLeader = 1;
    for (int nVersion : {0, 3, 5, 8, 10, 13, 14}) {
        SCOPED_TRACE(nVersion);
        HostDwgFiler dwg;
        ASSERT_TRUE(OldTagRecords::WriteTag(dwg, nVersion, m_source, General()));
        expectEveryHostReadFailure(dwg, [](HostDwgFiler& f, int) {
            CVrexTag tag;
            const bool bRead = tag.dwgInFields(&f) == Acad::eOk;
            // The child must exist exactly when the read succeeded. The tag is new on each call,
            // so a leader found here can only come from this read.
            EXPECT_EQ(bRead, tag.m_pLeader != nullptr);
            return bRead;
        });
    }
}
