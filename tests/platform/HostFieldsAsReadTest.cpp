// Fields of host entities as other programs write them: read into what the entity draws, and
// saved so that the next reader finds what the first one did, in either form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/hatch.h"

namespace {

const double kPi = 3.14159265358979323846;

// DXF text of a drawing given one "code value" item a line.
std::string drawingText(const std::string& lines)
{
    std::istringstream in(lines);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        out +=
            line.substr(0, space) + "\n" + (space == std::string::npos ? "" : line.substr(space + 1)) + "\n";
    }
    return out;
}

std::string savedAs(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

// The drawing read from the text, with what its open said.
struct Opened
{
    explicit Opened(const std::string& text)
    {
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    }
    // The first entity of model space, drawn in a world pass.
    HostGiRecording drawn()
    {
        HostGiRecording rec;
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
        AcDbEntity* pEnt = nullptr;
        if (ids.empty() || acdbOpenObject(pEnt, ids.front(), AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "no entity";
            return rec;
        }
        HostWorldDraw wd(&rec);
        pEnt->worldDraw(&wd);
        pEnt->close();
        return rec;
    }
    std::string said() const
    {
        std::string out;
        for (const std::wstring& line : report.damaged) out += std::string(line.begin(), line.end()) + "\n";
        return out;
    }
    AcDbDatabase db{false, true};
    ZHostDrawing::Report report;
};

// The DXF the drawing saves, and that a save read again saves the same, and so does its binary form.
std::string savedTheSameTwice(AcDbDatabase& db)
{
    const std::string dxf = savedAs(db, ZHostDrawing::kDxf);
    Opened again(dxf), throughDwg(savedAs(db, ZHostDrawing::kDwg));
    EXPECT_EQ("", again.said() + throughDwg.said());
    EXPECT_EQ(dxf, savedAs(again.db, ZHostDrawing::kDxf));
    EXPECT_EQ(dxf, savedAs(throughDwg.db, ZHostDrawing::kDxf));
    return dxf;
}

// The values of the code in each record of the kind (the first item of the code in the record; ""
// for a record without one), in the order of the file.
std::vector<std::string> valuesIn(const std::string& dxf, const std::string& kind, int code)
{
    HostDxfFiler f;
    std::vector<std::string> out;
    EXPECT_TRUE(f.setText(dxf));
    bool inRecord = false, found = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            inRecord = item.value == kind;
            found = false;
            if (inRecord) out.emplace_back();
        } else if (inRecord && item.code == code && !found) {
            out.back() = std::string(item.value);
            found = true;
        }
    }
    return out;
}

}  // namespace

// dxf-doc writes a solid hatch as solid (70 1) of a user-defined pattern type (76 0); other readers
// fill it by its flag, whatever its pattern. The flag is kept as read, drawn as a fill or not, and
// saved with the pattern's type as read.
TEST(HostFieldsAsRead, HatchIsSolidByItsFlag)
{
    const struct
    {
        const char *name, *solid, *type;
        bool filled;
    } cases[] = {{"SOLID", "1", "0", true}, {"ANSI31", "1", "1", true}, {"SOLID", "0", "1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " 70 " + c.solid + " 76 " + c.type);
        Opened drawing(drawingText(std::string("0 SECTION\n2 ENTITIES\n0 HATCH\n5 30\n100 AcDbEntity\n8 0\n"
                                               "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 ") +
                                   c.name + "\n70 " + c.solid +
                                   "\n71 0\n91 1\n92 7\n72 0\n73 1\n93 4\n10 0\n20 0\n10 10\n20 0\n10 10\n"
                                   "20 10\n10 0\n20 10\n97 0\n75 0\n76 " +
                                   c.type + "\n98 0\n0 ENDSEC\n0 EOF\n"));
        EXPECT_EQ("", drawing.said());
        int filled = 0;
        const HostGiRecording drawn = drawing.drawn();
        for (const HostGiPrimitive& p : drawn.primitives())
            filled += p.kind == HostGiPrimitive::kShell && p.traits.fillType == kAcGiFillAlways ? 1 : 0;
        EXPECT_EQ(c.filled ? 1 : 0, filled);
        const std::string dxf = savedTheSameTwice(drawing.db);
        EXPECT_EQ(std::vector<std::string>{c.name}, valuesIn(dxf, "HATCH", 2));
        EXPECT_EQ(std::vector<std::string>{c.solid}, valuesIn(dxf, "HATCH", 70));
        EXPECT_EQ(std::vector<std::string>{c.type}, valuesIn(dxf, "HATCH", 76));
    }
}

// QGIS sets flag 128 (linetype generation) on every lightweight polyline: every bit of the flags is
// kept, in either form, the polyline closed by the first.
TEST(HostFieldsAsRead, PolylineKeepsEveryBitOfItsFlags)
{
    for (const int flags : {129, 128, 1, -32767}) {
        SCOPED_TRACE(flags);
        Opened drawing(
            drawingText("0 SECTION\n2 ENTITIES\n0 LWPOLYLINE\n5 30\n8 0\n100 AcDbEntity\n"
                        "100 AcDbPolyline\n90 3\n70 " +
                        std::to_string(flags) +
                        "\n43 0.0\n10 0\n20 0\n10 10\n20 0\n10 10\n20 5\n"
                        "0 ENDSEC\n0 EOF\n"));
        EXPECT_EQ("", drawing.said());
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&drawing.db);
        AcDbPolyline* pPolyline = nullptr;
        ASSERT_EQ(1u, ids.size());
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pPolyline, ids.front(), AcDb::kForRead));
        EXPECT_EQ((flags & 1) != 0, pPolyline->isClosed());
        pPolyline->close();
        EXPECT_EQ(std::vector<std::string>{std::to_string(flags)},
                  valuesIn(savedTheSameTwice(drawing.db), "LWPOLYLINE", 70));
    }
}

// pcb-rnd writes pen widths as lineweights off the standard list (51, 64), on lines and layers; ezdxf
// and the host read only the standard ones. Each is read as the nearest standard lineweight (a tie
// as the heavier, one past the heaviest as it, a negative one that is none of ByLayer, ByBlock and
// Default as Default), and the open says once which were.
TEST(HostFieldsAsRead, LineweightOffTheStandardListIsReadAsTheNearestAndSaidOnce)
{
    const struct
    {
        int read, taken;
    } weights[] = {{51, 50}, {64, 60}, {51, 50}, {45, 50}, {212, 211}, {-7, -3}, {25, 25}, {-2, -2}};
    std::string lines, taken;
    for (const auto& w : weights) {
        lines += "0 LINE\n100 AcDbEntity\n8 Pads\n370 " + std::to_string(w.read) +
                 "\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n";
        taken += std::to_string(w.taken) + " ";
    }
    Opened drawing(
        drawingText("0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n70 1\n0 LAYER\n100 AcDbSymbolTableRecord\n"
                    "100 AcDbLayerTableRecord\n2 Pads\n70 0\n62 1\n6 CONTINUOUS\n370 64\n0 ENDTAB\n"
                    "0 ENDSEC\n0 SECTION\n2 ENTITIES\n" +
                    lines + "0 ENDSEC\n0 EOF\n"));
    EXPECT_EQ(
        "lineweights that are none of the standard ones are read as the nearest standard lineweight: "
        "-7 as -3, 45 as 50, 51 as 50, 64 as 60, 212 as 211\n",
        drawing.said());
    const std::string dxf = savedTheSameTwice(drawing.db);
    std::string saved;
    for (const std::string& v : valuesIn(dxf, "LINE", 370)) saved += v + " ";
    EXPECT_EQ(taken, saved);
    const std::vector<std::string> layers = valuesIn(dxf, "LAYER", 2),
                                   layerWeights = valuesIn(dxf, "LAYER", 370);
    const size_t pads = size_t(std::find(layers.begin(), layers.end(), "Pads") - layers.begin());
    ASSERT_LT(pads, layerWeights.size());
    EXPECT_EQ("60", layerWeights[pads]);
}

// GDAL's labels and ezdxf's rotation turn a multi-line text by its angle alone (50, degrees, about
// its normal from the x axis of its plane); a direction (11) given beside it wins, as DXF has it, the
// angle kept as read. The text is drawn along its direction and saved in the form it was read in, a
// turned text by the angle it has then; the heights of its columns (50 after their count, 76) are
// no angle, and are kept. Beside a kept 50 the direction is saved even at its default, so that no
// read takes the 50 for it.
TEST(HostFieldsAsRead, MultiLineTextTurnsByItsAngle)
{
    const double c30 = std::sqrt(3.0) / 2;
    const struct
    {
        const char* fields;
        AcGeVector3d direction;
        const char *saved50, *saved11;
    } cases[] = {{"50 90", AcGeVector3d(0, 1, 0), "90", ""},
                 {"210 0\n220 0\n230 -1\n50 30", AcGeVector3d(-c30, 0.5, 0), "30", ""},
                 {"11 1\n21 0\n31 0\n50 30", AcGeVector3d(1, 0, 0), "30", "1"},
                 {"50 30\n11 0\n21 -1\n31 0", AcGeVector3d(0, -1, 0), "30", "0"},
                 {"75 2\n76 2\n79 0\n49 2\n50 10\n50 12", AcGeVector3d(1, 0, 0), "10", "1"}};
    const AcGeMatrix3d quarterTurn =
        AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(5, 5, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Opened drawing(drawingText(std::string("0 SECTION\n2 ENTITIES\n0 MTEXT\n100 AcDbEntity\n8 0\n"
                                               "100 AcDbMText\n10 5\n20 5\n30 0\n40 2.5\n71 1\n1 Supply\n") +
                                   c.fields + "\n0 ENDSEC\n0 EOF\n"));
        EXPECT_EQ("", drawing.said());
        const HostGiRecording drawn = drawing.drawn();
        ASSERT_EQ(1, drawn.count(HostGiPrimitive::kText));
        const AcGeVector3d along = drawn.primitives().front().direction;
        EXPECT_TRUE(along.isEqualTo(c.direction)) << along.x << "," << along.y << "," << along.z;
        const std::string dxf = savedTheSameTwice(drawing.db);
        EXPECT_EQ(std::vector<std::string>{c.saved50}, valuesIn(dxf, "MTEXT", 50));
        EXPECT_EQ(std::vector<std::string>{c.saved11}, valuesIn(dxf, "MTEXT", 11));
        Opened saved(dxf);
        ASSERT_EQ(1, saved.drawn().count(HostGiPrimitive::kText));
        EXPECT_TRUE(saved.drawn().primitives().front().direction.isEqualTo(c.direction));
    }
    // On a tilted plane too, an angle read is saved as read while the text keeps the direction it
    // gave: worked out of that direction again, 0 came back as -1.6e-15 and moved at every save.
    for (const char* angle : {"0", "37.5"}) {
        SCOPED_TRACE(angle);
        std::string dxf = drawingText(std::string("0 SECTION\n2 ENTITIES\n0 MTEXT\n100 AcDbEntity\n8 0\n"
                                                  "100 AcDbMText\n10 5\n20 5\n30 0\n40 2.5\n71 1\n1 Supply\n"
                                                  "210 -0.2886\n220 0.8315\n230 0.4748\n50 ") +
                                      angle + "\n0 ENDSEC\n0 EOF\n");
        for (int save = 1; save <= 3; ++save) {
            Opened drawing(dxf);
            dxf = savedTheSameTwice(drawing.db);
            EXPECT_EQ(std::vector<std::string>{angle}, valuesIn(dxf, "MTEXT", 50)) << "save " << save;
        }
    }
    // Turned a quarter, a text read by its angle is saved by the angle it has then.
    Opened drawing(
        drawingText("0 SECTION\n2 ENTITIES\n0 MTEXT\n100 AcDbEntity\n8 0\n100 AcDbMText\n10 5\n"
                    "20 5\n30 0\n40 2.5\n71 1\n1 Supply\n50 30\n0 ENDSEC\n0 EOF\n"));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&drawing.db);
    AcDbEntity* pText = nullptr;
    ASSERT_EQ(1u, ids.size());
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pText, ids.front(), AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, pText->transformBy(quarterTurn));
    pText->close();
    const std::string dxf = savedTheSameTwice(drawing.db);
    EXPECT_EQ(std::vector<std::string>{"120"}, valuesIn(dxf, "MTEXT", 50));
    EXPECT_EQ(std::vector<std::string>{""}, valuesIn(dxf, "MTEXT", 11));
}
