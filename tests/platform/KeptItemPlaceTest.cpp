// An item a drawing kept of a record (one nothing of the stand-in reads) is written back where the
// reader of the save keeps it again: not where it would be read with what was written before it,
// as a point's z.

#include <gtest/gtest.h>

#include <string>

#include "DrawingBytes.h"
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

}  // namespace
