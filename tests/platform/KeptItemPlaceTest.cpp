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
    const std::string square = "10 0;20 0;10 4;20 0;10 4;20 4;10 0;20 4";
    // A hatch of one square loop whose pattern has one line (53 to 79); it keeps its pattern's
    // double flag (77) and number of seed points (98), which stay after its fields.
    const std::string hatch = "0 HATCH;5 80;100 AcDbEntity;8 0;100 AcDbHatch;",
                      loops =
                          "10 0;20 0;30 0;210 0;220 0;230 1;2 ANSI31;70 0;71 0;91 1;92 7;72 0;73 1;93 4;" +
                          square + ";97 0;75 0;76 1;52 0;41 1;",
                      line = "53 45;43 0;44 0;45 -1;46 1;79 0";
    const std::string hatchSaved = loops + "53 5;78 1;" + line + ";77 0;98 0";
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
         hatch + "53 5;" + loops + "77 0;78 1;" + line + ";98 0", "AcDbHatch", hatchSaved},
        {"a pattern line's angle before the pattern's count",
         hatch + loops + "77 0;53 5;78 1;" + line + ";98 0", "AcDbHatch", hatchSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, sectionOf(entityOf(savedSettled(db, drawingOf(c.entity))), c.marker));
    }
}

}  // namespace
