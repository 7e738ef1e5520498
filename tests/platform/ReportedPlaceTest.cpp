// A report names what a user finds in the file: an object's handle, and for a record without one
// (R12's, a damaged chunk's) its kind and where it stands, the line its group starts on in DXF, its
// chunk in the binary form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DwgChunks.h"
#include "DxfItemsText.h"
#include "ModelSpace.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace {

// The line (from 1) on which the nth (from 1) group of the type starts in DXF text as dia writes it.
size_t lineOfGroup(const std::string& text, const std::string& type, int nth)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 1] == type && --nth == 0) return i + 1;
    return 0;
}

}  // namespace

// An R12 drawing as dia writes it (no handles: a header of its extents, a layer table counting 255,
// each layer with a colour, lines with a linetype, thickness and colour) holding two layers of one
// name and a line whose point is no number: each is reported by its kind and the line its group
// starts on, comments the reading sets aside counted among the lines.
TEST(ReportedPlace, RecordsWithoutHandlesAreToldByTheirLine)
{
    auto layer = [](const char* colour) { return std::string("0 LAYER;2 Background;62 ") + colour + ";"; };
    auto line = [](const char* x) {
        return std::string("0 LINE;8 Background;6 CONTINUOUS;10 ") + x +
               ";20 -1.000000;11 5.000000;21 -3.000000;39 0;62 7;";
    };
    const std::string head =
        "0 SECTION;2 HEADER;9 $EXTMIN;10 0.000000;20 0.000000;9 $EXTMAX;10 20.000000;"
        "20 10.000000;0 ENDSEC;0 SECTION;2 TABLES;0 TABLE;2 LAYER;70 255;";
    const std::string entities = "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;";
    const std::string end = "0 ENDSEC;0 EOF";
    const std::string comment = "999 set aside;";
    const struct
    {
        const char* what;
        std::string items;
    } cases[] = {
        {"as dia writes it",
         head + layer("1") + layer("2") + entities + line("1.000000") + line("abc") + end},
        {"with comments between its groups", head + comment + layer("1") + comment + comment + layer("2") +
                                                 entities + line("1.000000") + comment + line("abc") + end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = dxfItemsText(c.items);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        ASSERT_EQ(2u, report.damaged.size());
        const std::string named = "LAYER at line " + std::to_string(lineOfGroup(text, "LAYER", 2)) +
                                  ": its name \"Background\" is that of the LAYER at line " +
                                  std::to_string(lineOfGroup(text, "LAYER", 1)) + ";";
        const std::string damaged =
            "LINE at line " + std::to_string(lineOfGroup(text, "LINE", 2)) + ": its record is damaged";
        EXPECT_EQ(0u, narrowText(report.damaged[0]).rfind(named, 0)) << narrowText(report.damaged[0]);
        EXPECT_EQ(0u, narrowText(report.damaged[1]).rfind(damaged, 0)) << narrowText(report.damaged[1]);
    }
}

// A chunk of the binary form that gives its object no handle (a damaged file's; the stand-in writes
// every object's) is told by its kind and the chunk's number, counting the file's chunks from its
// header's.
TEST(ReportedPlace, ObjectOfTheBinaryFormWithoutAHandleIsToldByItsChunk)
{
    std::string dwg;
    {
        AcDbDatabase db;
        for (AcDbEntity* p :
             {static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2)),
              static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)))}) {
            AppendToModelSpace(&db, p);
            p->close();
        }
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, dwg));
    }
    // The line's handle (its chunk's first 64-bit value) none, its start point no number.
    std::string record;
    dwg = withRealBits(dwg, L"AcDbLine", HostDwgFiler::kTInt64, 1, 0, 0, &record);
    const double nan = std::nan("");
    uint64_t bits;
    std::memcpy(&bits, &nan, sizeof bits);
    dwg = withRealBits(dwg, L"AcDbLine", HostDwgFiler::kTPoint3d, 1, 0, bits, &record);
    ASSERT_FALSE(dwg.empty());
    const size_t at = dwg.find(record);
    ASSERT_NE(std::string::npos, at);
    size_t chunk = 0;
    for (size_t mark = dwg.find("CHNK"); mark < at; mark = dwg.find("CHNK", mark + 1)) ++chunk;
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dwg, &report));
    ASSERT_EQ(1u, report.damaged.size());
    const std::string said = "AcDbLine in chunk " + std::to_string(chunk) + ": its record is damaged";
    EXPECT_EQ(0u, narrowText(report.damaged[0]).rfind(said, 0)) << narrowText(report.damaged[0]);
}
