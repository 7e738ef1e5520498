// An item a drawing kept of a record (one nothing of the stand-in reads) is written back where the
// reader of the save keeps it again: not where it would be read with what was written before it,
// as a point's z.

#include <gtest/gtest.h>

#include <string>

#include "DrawingBytes.h"
#include "OneEntityDrawing.h"
#include "host/dbfile.h"
#include "host/filer.h"

namespace {

// Reads bytes that must read clean; the drawing saved in the form.
std::string readAndSave(const std::string& bytes, ZHostDrawing::Form form)
{
    AcDbDatabase db(false, true);
    return readAndSave(db, bytes, form);
}

// A closed square's vertices; the start of a hatch's record, and the hatch's fields before its loops;
// a line of its pattern (ANSI31's).
const std::string kSquare = "10 0;20 0;10 4;20 0;10 4;20 4;10 0;20 4";
const std::string kHatch = "0 HATCH;5 80;100 AcDbEntity;8 0;100 AcDbHatch;",
                  kHatchHead = "10 0;20 0;30 0;210 0;220 0;230 1;2 ANSI31;70 0;71 0;",
                  kPatternLine = "53 45;43 0;44 0;45 -1;46 1;79 0";

// A lightweight polyline whose vertex has a width at its default but no point, then an item of a
// point's z code that nothing reads: the vertex takes the default point, the item is kept. Its
// save writes the vertex's point (x and y), leaving the width out; the kept item after it was read
// as the point's z, gone (30 0) or damaging the save (an empty 30).
TEST(KeptItemPlace, KeptPolylineItemSavesTheSameTwice)
{
    for (const char* z : {"0", "", "5.5"}) {
        SCOPED_TRACE(std::string("30 '") + z + "'");
        const std::string drawing = std::string(
                                        "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n100\nAcDbEntity\n"
                                        "  8\n0\n100\nAcDbPolyline\n 90\n1\n 70\n0\n 40\n0\n 30\n") +
                                    z + "\n  0\nENDSEC\n  0\nEOF\n";
        const std::string first = readAndSave(drawing, ZHostDrawing::kDxf);
        EXPECT_NE(std::string::npos, first.find(std::string("\n 30\n") + z + "\n")) << first;
        EXPECT_EQ(first, readAndSave(first, ZHostDrawing::kDxf));
        // Through the binary form and back, the same again.
        EXPECT_EQ(first, readAndSave(readAndSave(first, ZHostDrawing::kDwg), ZHostDrawing::kDxf));
    }
}

// The same in the filer, for every point written with x and y alone: text appended after it that
// starts with an item of the point's z code stays an item of its own.
TEST(KeptItemPlace, TextAppendedAfterAPlanePointIsNotTakenForItsZ)
{
    for (int code : {10, 11, 12, 18, 110, 112, 210, 1010, 1013}) {
        SCOPED_TRACE(code);
        for (bool bVector : {false, true}) {
            HostDxfFiler f;
            ASSERT_EQ(Acad::eOk, bVector ? f.writeVector2d(AcDb::DxfCode(code), AcGeVector2d(1.5, 2.5))
                                         : f.writePoint2d(AcDb::DxfCode(code), AcGePoint2d(1.5, 2.5)));
            const std::string kept = std::to_string(code + 20) + "\n7.25\n";
            ASSERT_TRUE(f.appendText(kept));
            f.rewind();
            resbuf rb;
            ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
            EXPECT_EQ(code, rb.restype);
            EXPECT_EQ(1.5, rb.resval.rpoint[0]);
            EXPECT_EQ(2.5, rb.resval.rpoint[1]);
            EXPECT_EQ(0.0, rb.resval.rpoint[2]);
            ASSERT_EQ(Acad::eOk, f.readResBuf(&rb));
            EXPECT_EQ(code + 20, rb.restype);
            EXPECT_EQ(7.25, rb.resval.rreal);
        }
    }
}

// The items of the entity's section of the class, after its marker.
std::string sectionOf(const std::string& entity, const std::string& marker)
{
    const size_t at = entity.find("100 " + marker + ";");
    return at == std::string::npos ? std::string() : entity.substr(at + marker.size() + 5);
}

// An item of a code a list reads (a lightweight polyline's vertices, a hatch's pattern lines) that
// stood before the list or in one of its elements beside that element's own item of the code, and
// that nothing read, goes back where it stood: before the list's count, or after the element's
// fields. Written after the section's fields, readers that take a list's items in order, as ezdxf
// does, took it for the last element's (a closed square's last side a half circle, a width of the
// first vertex the last one's), or for a pattern line of its own; and an item before a pattern's
// count was read as its first line's angle. So in a record without markers too. Each save read
// again saves the same, through the binary form too.
TEST(KeptItemPlace, ItemsOfAListsCodesGoBackWhereTheyStood)
{
    const std::string square = kSquare, hatch = kHatch, head = kHatchHead, line = kPatternLine;
    // A hatch of one square loop whose pattern has one line (53 to 79); it keeps its pattern's
    // double flag (77) and number of seed points (98), which stay on their side of the pattern's
    // lines, the flag before their count.
    const std::string loops = "91 1;92 7;72 0;73 1;93 4;" + square + ";97 0;75 0;76 1;52 0;41 1;";
    const struct
    {
        const char* what;
        std::string entity, marker, saved;
    } cases[] = {
        {"a bulge before the first vertex",
         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;90 4;70 1;42 1;" + square, "AcDbPolyline",
         "70 1;42 1;90 4;10 0;20 0;42 0;10 4;20 0;42 0;10 4;20 4;42 0;10 0;20 4;42 0"},
        {"a bulge before the first vertex of a record without markers",
         "0 LWPOLYLINE;5 80;8 0;90 4;70 1;42 1;" + square, "AcDbPolyline",
         "70 1;42 1;90 4;10 0;20 0;42 0;10 4;20 0;42 0;10 4;20 4;42 0;10 0;20 4;42 0"},
        {"a width before the count",
         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;40 2;90 4;70 1;" + square, "AcDbPolyline",
         "70 1;40 2;90 4;10 0;20 0;40 0;10 4;20 0;40 0;10 4;20 4;40 0;10 0;20 4;40 0"},
        {"a vertex's second start width",
         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;90 4;70 1;10 0;20 0;40 0.25;41 0.5;40 3;"
         "10 4;20 0;10 4;20 4;10 0;20 4",
         "AcDbPolyline",
         "70 1;90 4;10 0;20 0;40 0.25;41 0.5;40 3;10 4;20 0;40 0;10 4;20 4;40 0;10 0;20 4;40 0"},
        {"a pattern line's angle after the hatch's marker",
         hatch + "53 5;" + head + loops + "77 0;78 1;" + line + ";98 0", "AcDbHatch",
         head + "53 5;" + loops + "77 0;78 1;" + line + ";98 0"},
        {"a pattern line's angle before the pattern's count",
         hatch + head + loops + "77 0;53 5;78 1;" + line + ";98 0", "AcDbHatch",
         head + loops + "77 0;53 5;78 1;" + line + ";98 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, sectionOf(entityOf(savedSettled(db, drawingOf(c.entity))), c.marker));
    }
}

}  // namespace

namespace {

// The first point of the DXF text whose x no y follows, or a y that follows no x, as "code at item";
// empty where there is none. A reader refuses the whole file for one (ezdxf: "Missing required y
// coordinate").
std::string pointSplit(const std::string& dxf)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const int code = f.item(i).code;
        const bool x = (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
                       (code >= 1010 && code <= 1013);
        const bool y = (code >= 20 && code <= 28) || (code >= 120 && code <= 122) || code == 220 ||
                       (code >= 1020 && code <= 1023);
        if (x && (i + 1 == f.itemCount() || f.item(i + 1).code != code + 10))
            return std::to_string(code) + " at " + std::to_string(i);
        if (y && (i == 0 || f.item(i - 1).code != code - 10))
            return std::to_string(code) + " at " + std::to_string(i);
    }
    return std::string();
}

}  // namespace

// A point nothing reads (its x, y and z) is one item: kept where it stood, before a list's count, in
// an element, or between two loops, its y and z go with its x. Placed by its x alone, the save held
// an x without its y (the y went after the section's fields), and ezdxf refused the whole file. So
// in a record without markers too; each save read again saves the same, through the binary form too.
TEST(KeptItemPlace, AKeptPointGoesBackWhole)
{
    const std::string
        square = kSquare,
        hatch = kHatch, head = kHatchHead, tail = "97 0;75 0;76 1;52 0;41 1;98 0",
        edges = "72 1;10 10;20 0;11 10;21 10;72 1;10 10;20 10;11 0;21 10;72 1;10 0;20 10;11 0;21 0;";
    const struct
    {
        const char* what;
        std::string entity, marker, saved;
    } cases[] = {
        {"a polyline's point before its count",
         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;10 7;20 7;90 2;70 0;10 0;20 0;10 4;20 0",
         "AcDbPolyline", "70 0;10 7;20 7;90 2;10 0;20 0;10 4;20 0"},
        {"a polyline's point and its z before its count",
         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;10 7;20 7;30 1;90 2;70 0;10 0;20 0;10 4;20 0",
         "AcDbPolyline", "70 0;10 7;20 7;30 1;90 2;10 0;20 0;10 4;20 0"},
        {"a polyline's point before its count in a record without markers",
         "0 LWPOLYLINE;5 80;8 0;10 7;20 7;90 2;70 0;10 0;20 0;10 4;20 0", "AcDbPolyline",
         "70 0;10 7;20 7;90 2;10 0;20 0;10 4;20 0"},
        {"a point before a loop's vertices",
         hatch + head + "91 1;92 7;72 0;73 1;10 7;20 7;93 4;" + square + ";" + tail, "AcDbHatch",
         head + "91 1;92 7;72 0;73 1;10 7;20 7;93 4;" + square + ";" + tail},
        {"a point between two loops",
         hatch + head + "91 2;92 7;72 0;73 1;93 4;" + square + ";97 0;10 7;20 7;92 7;72 0;73 1;93 4;" +
             square + ";" + tail,
         "AcDbHatch",
         head + "91 2;92 7;72 0;73 1;93 4;" + square + ";97 0;10 7;20 7;92 7;72 0;73 1;93 4;" + square + ";" +
             tail},
        {"a line edge's second start point",
         hatch + head + "91 1;92 1;93 4;72 1;10 0;20 0;10 5;20 5;11 10;21 0;" + edges + tail, "AcDbHatch",
         head + "91 1;92 1;93 4;72 1;10 0;20 0;11 10;21 0;10 5;20 5;" + edges + tail},
        {"a leader's point before its vertices' count",
         "0 LEADER;5 80;100 AcDbEntity;8 0;100 AcDbLeader;71 1;72 0;10 7;20 7;30 0;76 2;10 0;20 0;30 0;10 5;"
         "20 5;30 0",
         "AcDbLeader", "10 7;20 7;30 0;76 2;10 0;20 0;30 0;10 5;20 5;30 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        const std::string saved = savedSettled(db, drawingOf(c.entity));
        EXPECT_EQ("", pointSplit(saved));
        EXPECT_EQ(c.saved, sectionOf(entityOf(saved), c.marker));
    }
}

// A kept item goes back on the side of each list where it stood, and in the element it stood in: one
// after a list's last element stays there (up to what the section reads next), where a read of the
// save finds it again. Written after the element's fields and read back after the list, it moved at
// each save (a stray 93 of the only loop after the loop's 97, then after the hatch's pattern type); a
// flag of the pattern (77) before the pattern's count went after its lines, where ezdxf stops reading
// them, so that a line past the count that ezdxf read in the file was gone for it. An item of a
// list's count's code stays after the count, which a read would take it for.
TEST(KeptItemPlace, KeptItemsStayOnTheirSideOfEachList)
{
    const std::string square = kSquare, head = kHatchHead, line = kPatternLine,
                      pattern = "75 0;76 1;52 0;41 1;77 0;78 1;" + line + ";98 0";
    const std::string leader = "0 LEADER;5 80;100 AcDbEntity;8 0;100 AcDbLeader;",
                      polyline = "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;";
    const struct
    {
        const char* what;
        std::string record, marker, section;  // the record up to the class's marker, and its section
        std::string saved;                    // where it is not the section as read
    } cases[] = {
        {"a count's code in the only loop", kHatch, "AcDbHatch",
         head + "91 1;92 7;72 0;73 1;93 4;" + square + ";93 4;97 0;" + pattern, ""},
        {"an item after the loop's last edge", kHatch, "AcDbHatch",
         head + "91 1;92 1;93 2;72 1;10 0;20 0;11 4;21 0;72 1;10 4;20 0;11 0;21 0;73 1;97 0;" + pattern, ""},
        {"the pattern's flag before its count, a line past the count", kHatch, "AcDbHatch",
         head + "91 1;92 7;72 0;73 1;93 4;" + square + ";97 0;75 0;76 1;52 0;41 1;77 0;78 1;" + line +
             ";53 90;43 0;44 0;45 -1;46 1;79 0;98 0",
         ""},
        {"a second island style before the pattern's count", kHatch, "AcDbHatch",
         head + "91 1;92 7;72 0;73 1;93 4;" + square + ";97 0;75 0;76 1;52 0;41 1;75 1;78 1;" + line +
             ";98 0",
         ""},
        {"an item after the leader's last vertex", leader, "AcDbLeader",
         "76 2;10 0;20 0;30 0;10 5;20 5;30 0;73 3;77 2", ""},
        {"a count's code after the count", polyline, "AcDbPolyline", "90 2;70 1;90 3;10 0;20 0;10 4;20 0",
         "70 1;90 2;10 0;20 0;10 4;20 0;90 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved.empty() ? c.section : c.saved,
                  sectionOf(entityOf(savedSettled(db, drawingOf(c.record + c.section))), c.marker));
    }
}
