// A lightweight polyline with widths (a constant width, or a start and an end width at a vertex, as
// PCB and GIS exporters write their traces) is drawn as the band those widths fill, bulged segments
// too, and saved with its widths as it read them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawnEntities.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/services.h"

namespace {

const double kPi = 3.14159265358979323846;

// How many items of the code a DXF text holds.
size_t countItems(const std::string& dxf, int code)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    size_t n = 0;
    for (size_t i = 0; i < f.itemCount(); ++i) n += f.item(i).code == code ? 1 : 0;
    return n;
}

struct Point
{
    double x, y;
};

// The filled outlines the polyline of the drawing draws.
std::vector<std::vector<AcGePoint3d>> bandsOf(const std::string& polyline)
{
    AcDbDatabase db(false, true);
    const std::vector<std::vector<HostGiPrimitive>> drawn = drawnEntities(
        db, drawingText("", "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;" + polyline));
    std::vector<std::vector<AcGePoint3d>> bands;
    for (const std::vector<HostGiPrimitive>& entity : drawn)
        for (const HostGiPrimitive& p : entity) {
            EXPECT_EQ(HostGiPrimitive::kPolygon, p.kind);
            EXPECT_EQ(kAcGiFillAlways, p.traits.fillType);
            bands.push_back(p.outline());
        }
    return bands;
}

bool covered(const std::vector<std::vector<AcGePoint3d>>& bands, const Point& p)
{
    for (const std::vector<AcGePoint3d>& band : bands)
        if (windingAround(band, p.x, p.y) != 0) return true;
    return false;
}

}  // namespace

// Each band covers what its widths give and nothing beside it: its area, points just inside and
// just outside its edges. Straight segments meet in a mitre; a taper from 0 is a triangle; a bulged
// segment is a part of a ring, on its own; a closed polyline leaves its middle empty; a constant
// width stands for every vertex's own, as other readers take it.
TEST(PolylineWidth, WidthsAreDrawnAsFilledBands)
{
    const struct
    {
        const char* what;
        std::string polyline;
        size_t bands;
        double area, tolerance;
        std::vector<Point> inside, outside;
    } cases[] = {
        {"a constant width, round a corner",
         "90 3;70 0;43 0.5;10 0;20 0;10 4;20 0;10 4;20 3",
         1,
         7 * 0.5,
         1e-9,
         {{0.05, 0.2}, {2, -0.2}, {4.2, 1.5}, {4.2, -0.2}, {3.8, 2.95}},
         {{2, 0.3}, {2, -0.3}, {3.7, 1.5}, {4.3, 1.5}, {-0.05, 0}, {4, 3.05}}},
        {"a taper from 0 to 1",
         "90 2;70 0;10 0;20 5;40 0;41 1;10 4;20 5",
         1,
         4 * 1.0 / 2,
         1e-9,
         {{1, 5.1}, {3.9, 5.45}, {3.9, 4.55}},
         {{1, 5.2}, {1, 4.8}, {4.1, 5}, {-0.1, 5}}},
        {"a constant width along a bulge",
         "90 2;70 0;43 0.5;10 0;20 0;42 1;10 4;20 0",
         1,
         kPi / 2 * (2.25 * 2.25 - 1.75 * 1.75),
         0.01,
         {{2, -2}, {2, -1.8}, {0.2, 0}, {3.8, 0}},
         {{2, -1.7}, {2, -2.3}, {2, 2}, {2, 0}}},
        {"a taper along a bulge",
         "90 2;70 0;10 0;20 0;42 1;40 0;41 1;10 4;20 0",
         1,
         kPi * 2 * 0.5,
         0.01,
         {{2, -2.2}, {3.6, 0}},
         {{2, -2.3}, {0.1, 0}, {0.2, 0}}},
        {"a closed square",
         "90 4;70 1;43 0.5;10 20;20 0;10 24;20 0;10 24;20 4;10 20;20 4",
         1,
         4.5 * 4.5 - 3.5 * 3.5,
         1e-9,
         {{22, 0.2}, {20, 2}, {24.2, 4.2}, {19.8, -0.2}},
         {{22, 2}, {22, -0.3}, {20.3, 2}}},
        {"a constant width beside a vertex's own",
         "90 2;70 0;43 0.5;10 0;20 0;40 2;41 2;10 4;20 0",
         1,
         4 * 0.5,
         1e-9,
         {{2, 0.2}},
         {{2, 0.3}}},
        {"a width on one segment alone",
         "90 3;70 0;10 40;20 0;40 1;41 1;10 44;20 0;10 44;20 3",
         1,
         4 * 1.0,
         1e-9,
         {{42, 0.4}, {43.9, -0.45}},
         {{42, 0.6}, {44.2, 1.5}, {43.8, 1.5}}},
        {"a closed slot of two bulges",
         "90 4;70 1;43 0.2;10 30;20 0;10 34;20 0;42 1;10 34;20 2;10 30;20 2;42 1",
         4,
         2 * 4 * 0.2 + kPi * (1.1 * 1.1 - 0.9 * 0.9),
         0.01,
         {{32, 0.05}, {32, 1.95}, {35, 1}, {29, 1}},
         {{32, 1}, {35.2, 1}, {28.8, 1}, {32, -0.15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<AcGePoint3d>> bands = bandsOf(c.polyline);
        ASSERT_EQ(c.bands, bands.size());
        double area = 0.0;
        for (const std::vector<AcGePoint3d>& band : bands) area += enclosedArea(band);
        EXPECT_NEAR(c.area, area, c.area * c.tolerance);
        for (const Point& p : c.inside) EXPECT_TRUE(covered(bands, p)) << p.x << ", " << p.y;
        for (const Point& p : c.outside) EXPECT_FALSE(covered(bands, p)) << p.x << ", " << p.y;
    }
}

// A polyline without widths is still drawn as its centre line; moved and scaled, a polyline's
// constant width scales with it.
TEST(PolylineWidth, ScalingScalesTheConstantWidth)
{
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(
                             &db,
                             drawingText("",
                                         "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;90 2;70 0;"
                                         "43 0.5;10 0;20 0;10 4;20 0;0 LWPOLYLINE;5 81;100 AcDbEntity;8 0;"
                                         "100 AcDbPolyline;90 2;70 0;10 0;20 0;10 4;20 0"),
                             &report));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(2u, ids.size());
    AcGeMatrix3d scale;
    scale.setToScaling(2.0);
    const HostGiPrimitive::Kind kinds[] = {HostGiPrimitive::kPolygon, HostGiPrimitive::kPolyline};
    for (size_t i = 0; i < 2; ++i) {
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, ids[i], AcDb::kForWrite));
        ASSERT_EQ(Acad::eOk, pEntity->transformBy(scale));
        HostWorldDraw wd;
        pEntity->worldDraw(&wd);
        pEntity->close();
        const HostGiRecording::List& drawn = wd.recording().primitives();
        ASSERT_EQ(1u, drawn.size());
        EXPECT_EQ(kinds[i], drawn[0].kind);
        if (i == 0) {
            EXPECT_NEAR(8 * 1.0, enclosedArea(drawn[0].outline()), 1e-9);
        }
    }
}

// The widths are saved as the file gave them, each once: the save, in DXF and through the binary
// form, reads again into the same bands, of a constant width and of a vertex's own.
TEST(PolylineWidth, WidthsAreSavedAsRead)
{
    const std::string drawing =
        drawingText("",
                    "0 LWPOLYLINE;5 80;100 AcDbEntity;8 0;100 AcDbPolyline;90 3;70 0;43 0.5;10 0;20 0;"
                    "10 4;20 0;10 4;20 3;0 LWPOLYLINE;5 81;100 AcDbEntity;8 0;100 AcDbPolyline;90 3;70 0;"
                    "10 0;20 5;40 0.5;10 4;20 5;40 0;41 1;10 8;20 5");
    auto outlines = [](const std::string& bytes) {
        AcDbDatabase db(false, true);
        std::vector<std::vector<AcGePoint3d>> out;
        for (const std::vector<HostGiPrimitive>& entity : drawnEntities(db, bytes))
            for (const HostGiPrimitive& p : entity)
                if (p.kind == HostGiPrimitive::kPolygon) out.push_back(p.outline());
        return out;
    };
    const std::vector<std::vector<AcGePoint3d>> bands = outlines(drawing);
    ASSERT_EQ(2u, bands.size());
    AcDbDatabase db(false, true), binary(false, true);
    const std::string saved[] = {readAndSave(db, drawing, ZHostDrawing::kDxf),
                                 readAndSave(binary, drawing, ZHostDrawing::kDwg)};
    for (const std::string& bytes : saved) {
        SCOPED_TRACE(&bytes == &saved[0] ? "DXF" : "the binary form");
        EXPECT_EQ(bands, outlines(bytes));
    }
    EXPECT_EQ(1u, countItems(saved[0], 43));
}
