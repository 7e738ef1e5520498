#pragma once

// What the entities of a drawing read from DXF text draw, in drawing units: the recording of a world
// pass, entity by entity, and the filled area a primitive covers. Only the stand-in's headers: the
// platform suite, which links none of the shared doubles, includes it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DxfItemsText.h"
#include "host/db.h"
#include "host/dbfile.h"
#include "host/gi.h"

// A drawing of R2018 holding the tables given ("0 TABLE;..." items, or none) and the entities in its
// model space, as "code value;..." items.
inline std::string drawingText(const std::string& tables, const std::string& entities)
{
    const std::string tablesSection = tables.empty() ? "" : "0 SECTION;2 TABLES;" + tables + ";0 ENDSEC;";
    return dxfItemsText("0 SECTION;2 HEADER;9 $ACADVER;1 AC1032;0 ENDSEC;" + tablesSection +
                        "0 SECTION;2 ENTITIES;" + entities + ";0 ENDSEC;0 EOF");
}

// Reads the drawing, which must read clean; what each entity of its model space draws in a world
// pass, in the space's order.
inline std::vector<std::vector<HostGiPrimitive>> drawnEntities(AcDbDatabase& db, const std::string& drawing)
{
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing, &report)) << narrowText(report.refused);
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << narrowText(line);
    std::vector<std::vector<HostGiPrimitive>> out;
    for (const AcDbObjectId& id : ZHostDrawing::modelSpace(&db)) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "an entity of model space does not open";
            continue;
        }
        HostWorldDraw wd;
        pEntity->worldDraw(&wd);
        pEntity->close();
        out.emplace_back(wd.recording().primitives().begin(), wd.recording().primitives().end());
    }
    return out;
}

// How many times the outline runs round the point (x, y) of the xy plane: a filled outline covers
// the point where that is not 0, as a picture's non-zero rule fills it.
inline int windingAround(const std::vector<AcGePoint3d>& outline, double x, double y)
{
    int n = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const AcGePoint3d& a = outline[i];
        const AcGePoint3d& b = outline[(i + 1) % outline.size()];
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && side > 0) ++n;
        if (a.y > y && b.y <= y && side < 0) --n;
    }
    return n;
}

// The area an outline of the xy plane encloses, each part counted by how many times the outline runs
// round it (an outline with a hole it runs round the other way leaves the hole out).
inline double enclosedArea(const std::vector<AcGePoint3d>& outline)
{
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const AcGePoint3d& a = outline[i];
        const AcGePoint3d& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}
