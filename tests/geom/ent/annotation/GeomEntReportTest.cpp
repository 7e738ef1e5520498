// The report entity: copies, casts, clear, and its internal block of every version.

#include <gtest/gtest.h>

#include "GeomAxis.h"
#include "GeomEntCross.h"
#include "GeomEntReport.h"
#include "GeomShell.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Checks the report's copies and its internal record in versions 0 to 6, of which 6 is the one
// written. Versions 0 to 3 store the pages first and the head fields inline after them; versions 4
// and 5 store a whole head record before the pages, and version 5 adds object ids. The put helpers
// save a part into a scratch filer and append its tokens, so these records use the present page,
// head and axis formats. Reading replaces the pages and ids already held, and a version without
// ids leaves that list empty.
CGeomAccReportPage page(short rowHeight)
{
    CGeomAccReportPage p;
    p.m_aRowHeight.append(rowHeight);
    p.m_aCell.append(CGeomSketchFieldRep());
    return p;
}

// The pages differ in row height (4 and 6) and the ids are 101 and 102, so a lost or reordered
// element can be recognised.
CGeomEntReport filledReport()
{
    CGeomEntReport report;
    report.m_pShell->m_ptOrigin = CGeomPoint3d(10, 20, 0);
    report.m_dwKind = 7;
    report.m_head.m_fUnit = 0.5;
    report.m_head.m_aColWidth.append(10);
    report.m_head.m_font.m_strStyle = L"Table";
    report.m_aPage.append(page(4));
    report.m_aPage.append(page(6));
    report.m_aObjId.append(CGeomObjId(101));
    report.m_aObjId.append(CGeomObjId(102));
    return report;
}

void putTokens(CMemoryFiler& f, const CMemoryFiler& from)
{
    for (int i = 0; i < from.tokenCount(); ++i) f.put(from.token(i));
}

// ASSERT_EQ needs a function returning void, and a failure leaves only this helper. The calling
// test carries on with an incomplete record.
void putPage(CMemoryFiler& f, short rowHeight)
{
    CMemoryFiler rec;
    ASSERT_EQ(1, page(rowHeight).Save(&rec));
    putTokens(f, rec);
}

// Unit, width and typeface differ from those in filledReport, so reading this head over a filled
// report makes a visible change.
void putHead(CMemoryFiler& f)
{
    CGeomAccReportHead head;
    head.m_fUnit = 0.25;
    head.m_aColWidth.append(8);
    head.m_font.m_strFace = L"Arial";
    CMemoryFiler rec;
    ASSERT_EQ(1, head.Save(&rec));
    putTokens(f, rec);
}

// The old inline layout: pages, widths 3 and 5, unit 0.75, a dropped double, then from version 1
// the font, from version 2 an axis.
void putOldReport(CMemoryFiler& f, int version)
{
    f.put(FilerTok::Char(version));
    // Only version 3 has this extra integer ahead of the page count. Its value is not checked
    // afterwards, but skipping it would shift every later token.
    if (version == 3) f.put(FilerTok::Int(99));
    f.put(FilerTok::Short(1));
    putPage(f, 4);
    // The first 2 is the number of widths; 3 and 5 are the widths themselves.
    f.put(FilerTok::Short(2)).put(FilerTok::Short(3)).put(FilerTok::Short(5));
    f.put(FilerTok::Double(0.75)).put(FilerTok::Double(123));
    if (version >= 1) f.put(FilerTok::Double(2.5)).put(FilerTok::String(L"Romans"));
    // Nothing from the axis is checked later, yet it has to be consumed for the filer to reach its
    // end.
    if (version >= 2) {
        CMemoryFiler axis;
        ASSERT_EQ(1, CGeomAxis().Save(&axis));
        putTokens(f, axis);
    }
}

}  // namespace

TEST(GeomEntReport, CopiesCastsAndClear)
{
    CGeomEntReport report = filledReport();
    EXPECT_EQ(kObjectReport, report.getType());

    CGeomEntity* pClone = report.clone();
    const CGeomEntReport* pCopy = CGeomEntReport::cast(pClone);
    ASSERT_NE(nullptr, pCopy);
    // The source is changed after cloning. The clone must still show 4 and 101, which proves that
    // the nested arrays are copied and not shared.
    report.m_aPage[0].m_aRowHeight[0] = 99;
    report.m_aObjId[0] = CGeomObjId(1);
    EXPECT_EQ(CGeomPoint3d(10, 20, 0), pCopy->m_pShell->m_ptOrigin);
    EXPECT_EQ(7u, pCopy->m_dwKind);
    EXPECT_EQ(4, pCopy->m_aPage[0].m_aRowHeight[0]);
    EXPECT_EQ(101, pCopy->m_aObjId[0].get());
    EXPECT_EQ(0.5, pCopy->m_head.m_fUnit);
    delete pClone;

    CGeomEntCross cross;
    EXPECT_EQ(nullptr, CGeomEntReport::cast(&cross));
    EXPECT_EQ(nullptr, CGeomEntReport::cast(static_cast<const CGeomEntity*>(&cross)));
    EXPECT_EQ(nullptr, CGeomEntReport::cast(static_cast<CGeomEntity*>(nullptr)));

    CGeomEntReport target;
    target.copy(&cross);  // another class: nothing
    EXPECT_TRUE(target.m_aPage.isEmpty());
    target.copy(&report);
    EXPECT_EQ(2, target.m_aPage.length());
    const CGeomEntReport& self = target;
    target = self;
    EXPECT_EQ(2, target.m_aObjId.length());

    // Set to a nonzero value so that the reset to 0 by clear can be seen.
    target.m_head.m_nAlign = 2;
    target.clear();
    EXPECT_TRUE(target.m_aPage.isEmpty());
    EXPECT_TRUE(target.m_aObjId.isEmpty());
    EXPECT_TRUE(target.m_head.m_aColWidth.isEmpty());
    EXPECT_EQ(0.0, target.m_head.m_fUnit);
    EXPECT_EQ(0, target.m_head.m_nAlign);
    EXPECT_EQ(CString(L"Table"), target.m_head.m_font.m_strStyle);  // the font stays
}

TEST(GeomEntReport, InternalBlockRoundTrip)
{
    const CGeomEntReport report = filledReport();
    CMemoryFiler f;
    ASSERT_EQ(1, report.SaveInternal(&f));
    EXPECT_TRUE(f.token(0).sameAs(FilerTok::Char(6)));
    f.rewind();
    CGeomEntReport back;
    // The target starts with one page and one id. Lengths of 2 after the read, not 3, show that
    // the lists are replaced and not appended to.
    back.m_aPage.append(page(1));
    back.m_aObjId.append(CGeomObjId(5));
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(2, back.m_aPage.length());
    EXPECT_EQ(6, back.m_aPage[1].m_aRowHeight[0]);
    ASSERT_EQ(2, back.m_aObjId.length());
    EXPECT_EQ(102, back.m_aObjId[1].get());
    EXPECT_EQ(CString(L"Table"), back.m_head.m_font.m_strStyle);

    // The whole record, and a failure at every filer call.
    expectEveryFilerCallFailure(report);
}

TEST(GeomEntReport, OldInlineHeads)
{
    for (int version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        putOldReport(f, version);
        CGeomEntReport report;
        // The inline layout has no place for the style or the alignment, so both presets must
        // survive the read, while the preset object id must go.
        report.m_head.m_font.m_strStyle = L"Kept";
        report.m_head.m_nAlign = 2;
        report.m_aObjId.append(CGeomObjId(5));
        ASSERT_EQ(1, report.OpenInternal(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_TRUE(report.m_aObjId.isEmpty());
        ASSERT_EQ(1, report.m_aPage.length());
        ASSERT_EQ(2, report.m_head.m_aColWidth.length());
        EXPECT_EQ(5, report.m_head.m_aColWidth[1]);
        EXPECT_EQ(0.75, report.m_head.m_fUnit);
        EXPECT_EQ(2, report.m_head.m_nAlign);
        EXPECT_EQ(CString(L"Kept"), report.m_head.m_font.m_strStyle);
        // Version 0 stores no font and must end with height 5.0 and typeface txt. From version 1
        // on, the stored 2.5 and Romans take over.
        EXPECT_EQ(version >= 1 ? 2.5 : 5.0, report.m_head.m_font.m_fHeight);
        EXPECT_EQ(CString(version >= 1 ? L"Romans" : L"txt"), report.m_head.m_font.m_strFace);
    }
}

TEST(GeomEntReport, VersionsFourAndFive)
{
    CMemoryFiler v4;
    v4.put(FilerTok::Char(4));
    putHead(v4);
    v4.put(FilerTok::Short(1));
    putPage(v4, 3);
    // Starting from two pages and two ids, the version 4 read must leave one page and no ids.
    CGeomEntReport report = filledReport();
    ASSERT_EQ(1, report.OpenInternal(&v4));
    EXPECT_TRUE(v4.atEnd());
    EXPECT_TRUE(report.m_aObjId.isEmpty());
    EXPECT_EQ(1, report.m_aPage.length());
    EXPECT_EQ(CString(L"Arial"), report.m_head.m_font.m_strFace);

    CMemoryFiler v5;
    v5.put(FilerTok::Char(5));
    putHead(v5);
    // No pages, then a count of 2 followed by the two ids as host references.
    v5.put(FilerTok::Short(0))
        .put(FilerTok::Short(2))
        .put(FilerTok::HostRef(301))
        .put(FilerTok::HostRef(302));
    ASSERT_EQ(1, report.OpenInternal(&v5));
    EXPECT_TRUE(v5.atEnd());
    ASSERT_EQ(2, report.m_aObjId.length());
    EXPECT_EQ(302, report.m_aObjId[1].get());

    // A report read from version 5 is saved again as version 6, and its ids must survive that step
    // in the same order.
    CMemoryFiler out;
    ASSERT_EQ(1, report.SaveInternal(&out));
    EXPECT_TRUE(out.token(0).sameAs(FilerTok::Char(6)));
    out.rewind();
    CGeomEntReport back;
    ASSERT_EQ(1, back.OpenInternal(&out));
    ASSERT_EQ(2, back.m_aObjId.length());
    EXPECT_EQ(301, back.m_aObjId[0].get());
}

TEST(GeomEntReport, VersionsOutsideTheListFail)
{
    // 7 is one past the newest version. 0xFF - 256 equals -1, the value of the byte 0xFF as a
    // signed char.
    for (int version : {7, -1, 0xFF - 256}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        putHead(f);
        // With zero pages and zero ids this completes a version 5 body, so a reader that ignored
        // the version could succeed and the test would catch it.
        f.put(FilerTok::Short(0)).put(FilerTok::Short(0));
        CGeomEntReport report;
        EXPECT_EQ(0, report.OpenInternal(&f)) << version;
    }
}
