// A cross-section view with its cut objects, and a spool object, as a drawing keeps them: written
// through the host's DWG and DXF filers and read back.

#include <gtest/gtest.h>

#include "GeomAccSpoolObj.h"
#include "GeomEntCross.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Builds one of each nested level: the view holds one cut object, which holds one shell piece and
// one text. expectCrossSurvives repeats these values as literals, so a change here needs the same
// change there.
CGeomEntCross filledCross()
{
    CGeomEntCross cross;
    cross.m_ptStart = CGeomPoint3d(1, 2, 3);
    cross.m_ptEnd = CGeomPoint3d(11, 2, 3);
    cross.m_vView = CGeomVector3d(0, 1, 0);
    cross.m_fDepth = 24.0;
    cross.m_nHeader = 1;
    cross.m_nNotation = 2;
    cross.m_nHeaderAlignH = 0;
    cross.m_nHeaderAlignV = 1;
    // The two notation offsets differ only in the sign of X, so start and end read in swapped
    // order would be noticed.
    cross.m_vNotationStart = CGeomVector3d(-1, -2, 0);
    cross.m_vNotationEnd = CGeomVector3d(1, -2, 0);
    cross.m_vHeader = CGeomVector3d(0, -8, 0);
    cross.m_fontHeader.m_strFace = L"Arial";
    cross.m_fontHeader.m_fHeight = 3.5;
    cross.m_fontNotation.m_fHeight = 2.5;
    cross.m_strLetter = L"\u0416";
    cross.m_nLineWeight = 50;
    CGeomAccCrossObj obj;
    obj.m_id = 4711;
    CGeomShell box;
    // A unit box has 8 corners, the point count expected after reading.
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    CGeomAccCrossShell piece(box);
    piece.m_nType = kObjectCollar;
    piece.m_layer.m_nColor = 5;
    piece.m_layer.m_strLineType = L"DASHED";
    obj.m_aShell.append(piece);
    CGeomAccCrossText label;
    label.m_strText = L"FD";
    label.m_nColor = 25;
    obj.m_aText.append(label);
    obj.m_axis.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // The object is filled before this line because the array stores a copy; later changes to obj
    // would not reach the view.
    cross.m_aCross.append(obj);
    return cross;
}

// HostFiler is the DWG or DXF filer of the host; it has to be default constructible, offer rewind
// and be accepted by CVrexFiler. The view goes through SaveInternal and OpenInternal, which must
// be used as a pair, as they return 1 on success.
template <class HostFiler>
void expectCrossSurvives()
{
    const CGeomEntCross cross = filledCross();
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, cross.SaveInternal(&out));
    host.rewind();
    CVrexFiler in(&host);
    CGeomEntCross back;
    ASSERT_EQ(1, back.OpenInternal(&in));

    EXPECT_EQ(CGeomPoint3d(1, 2, 3), back.m_ptStart);
    EXPECT_EQ(CGeomPoint3d(11, 2, 3), back.m_ptEnd);
    EXPECT_EQ(CGeomVector3d(0, 1, 0), back.m_vView);
    EXPECT_EQ(24.0, back.m_fDepth);
    EXPECT_EQ(1, back.m_nHeader);
    EXPECT_EQ(2, back.m_nNotation);
    EXPECT_EQ(0, back.m_nHeaderAlignH);
    EXPECT_EQ(1, back.m_nHeaderAlignV);
    EXPECT_EQ(CGeomVector3d(-1, -2, 0), back.m_vNotationStart);
    EXPECT_EQ(CGeomVector3d(1, -2, 0), back.m_vNotationEnd);
    EXPECT_EQ(CGeomVector3d(0, -8, 0), back.m_vHeader);
    EXPECT_EQ(CString(L"Arial"), back.m_fontHeader.m_strFace);
    EXPECT_EQ(3.5, back.m_fontHeader.m_fHeight);
    EXPECT_EQ(2.5, back.m_fontNotation.m_fHeight);
    EXPECT_EQ(CString(L"\u0416"), back.m_strLetter);
    EXPECT_EQ(50, back.m_nLineWeight);
    // The lengths of nested arrays are asserted before their first element is used, so a lost
    // entry ends the helper instead of indexing an empty array.
    ASSERT_EQ(1, back.m_aCross.length());
    const CGeomAccCrossObj& obj = back.m_aCross[0];
    EXPECT_EQ(4711, obj.m_id.get());
    // filledCross does not set m_nState; 1 is what an object left as constructed must show after
    // the read.
    EXPECT_EQ(1, obj.m_nState);
    ASSERT_EQ(1, obj.m_aShell.length());
    EXPECT_EQ(kObjectCollar, obj.m_aShell[0].m_nType);
    EXPECT_EQ(5, obj.m_aShell[0].m_layer.m_nColor);
    EXPECT_EQ(CString(L"DASHED"), obj.m_aShell[0].m_layer.m_strLineType);
    EXPECT_EQ(8, obj.m_aShell[0].m_aPoints.length());
    ASSERT_EQ(1, obj.m_aText.length());
    EXPECT_EQ(CString(L"FD"), obj.m_aText[0].m_strText);
    EXPECT_EQ(25, obj.m_aText[0].m_nColor);
    EXPECT_EQ(CGeomPoint3d(1, 2, 3), obj.m_axis.m_ptOrigin);
}

// Does the same for a spool object, here with Save and Open. It carries one pipe joint and one
// duct end, so both of its connector lists are written with an entry.
template <class HostFiler>
void expectSpoolSurvives()
{
    CGeomAccSpoolObj spool;
    spool.m_id = 9;
    // Differs from the 1 expected for the untouched object of the view, so the state must really
    // be stored to come back as 2.
    spool.m_nState = 2;
    CGeomConnPipe joint;
    joint.m_ptOrigin = CGeomPoint3d(4, 5, 6);
    spool.m_aConnPipe.append(joint);
    CGeomConnDuct end;
    // CreateShell is not called for this end; only its shape and width are compared afterwards.
    end.m_nShape = 2;
    end.m_fDimensionX = 8.0;
    spool.m_aConnDuct.append(end);
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, spool.Save(&out));
    host.rewind();
    CVrexFiler in(&host);
    CGeomAccSpoolObj back;
    ASSERT_EQ(1, back.Open(&in));
    EXPECT_EQ(9, back.m_id.get());
    EXPECT_EQ(2, back.m_nState);
    ASSERT_EQ(1, back.m_aConnPipe.length());
    EXPECT_EQ(CGeomPoint3d(4, 5, 6), back.m_aConnPipe[0].m_ptOrigin);
    ASSERT_EQ(1, back.m_aConnDuct.length());
    EXPECT_EQ(2, back.m_aConnDuct[0].m_nShape);
    EXPECT_EQ(8.0, back.m_aConnDuct[0].m_fDimensionX);
}

}  // namespace

// A fatal assertion in the first helper returns from that helper alone, so the spool object is
// still tried when the view fails.
TEST(CrossRecordFiler, ViewSurvivesDwg)
{
    expectCrossSurvives<HostDwgFiler>();
    expectSpoolSurvives<HostDwgFiler>();
}

// Repeats both round trips with the DXF filer, in a test of its own so that a failure names the
// format.
TEST(CrossRecordFiler, ViewSurvivesDxf)
{
    expectCrossSurvives<HostDxfFiler>();
    expectSpoolSurvives<HostDxfFiler>();
}
