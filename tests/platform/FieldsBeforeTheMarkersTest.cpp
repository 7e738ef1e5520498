// A class's fields that other programs write before the record's first marker (dime writes an arc's
// centre and radius there, before its only marker): read as the fields of the class whose section
// lacks them, as ezdxf and GDAL read them, and saved in that section.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "OneEntityDrawing.h"
#include "host/entities.h"

namespace {

// Where the circle, arc or line stands: its centre and radius, or its start and the x of its end.
std::pair<AcGePoint3d, double> placeOf(AcDbEntity& entity)
{
    if (AcDbArc* pArc = AcDbArc::cast(&entity)) return {pArc->center(), pArc->radius()};
    if (AcDbCircle* pCircle = AcDbCircle::cast(&entity)) return {pCircle->center(), pCircle->radius()};
    if (AcDbLine* pLine = AcDbLine::cast(&entity)) return {pLine->startPoint(), pLine->endPoint().x};
    ADD_FAILURE() << "no circle, arc or line";
    return {};
}

}  // namespace

// A field before the markers is the field of the record's class whose section holds no item of its
// code (or that the record has no section of): the last of its code there, as ezdxf and GDAL take a
// record's head. One the section gives wins, as in ezdxf; the head's stays in the head, before the
// owner, where a reader of the save takes the section's again.
TEST(FieldsBeforeTheMarkers, AreTheFieldsOfTheClassThatLacksThem)
{
    const std::string arc = "100 AcDbArc;50 10.0;51 200.0", arcSaved = "100 AcDbArc;50 10;51 200";
    const struct
    {
        const char* what;
        std::string entity, saved;
        AcGePoint3d at;
        double size;
    } cases[] = {
        {"dime's arc, before its only marker", "0 ARC;5 80;8 Roads;10 25.0;20 -20.0;30 0.0;40 3.0;" + arc,
         "5 80;330 B1;100 AcDbEntity;8 Roads;100 AcDbCircle;10 25;20 -20;30 0;40 3;" + arcSaved,
         AcGePoint3d(25, -20, 0), 3},
        {"a circle of an empty section",
         "0 CIRCLE;5 80;10 1.0;20 2.0;30 0.0;40 5.0;100 AcDbEntity;8 0;100 AcDbCircle",
         "5 80;330 B1;100 AcDbEntity;8 0;100 AcDbCircle;10 1;20 2;30 0;40 5", AcGePoint3d(1, 2, 0), 5},
        {"a line's start",
         "0 LINE;5 80;10 1.0;20 1.0;30 0.0;100 AcDbEntity;8 0;100 AcDbLine;11 5.0;21 5.0;31 0.0",
         "5 80;330 B1;100 AcDbEntity;8 0;100 AcDbLine;10 1;20 1;30 0;11 5;21 5;31 0", AcGePoint3d(1, 1, 0),
         5},
        {"the section's own centre",
         "0 ARC;5 80;10 1.0;20 1.0;30 0.0;100 AcDbEntity;8 0;100 AcDbCircle;10 25.0;20 -20.0;30 0.0;40 3.0;" +
             arc,
         "5 80;10 1.0;20 1.0;30 0.0;330 B1;100 AcDbEntity;8 0;100 AcDbCircle;10 25;20 -20;30 0;40 3;" +
             arcSaved,
         AcGePoint3d(25, -20, 0), 3},
        {"two centres before the markers",
         "0 ARC;5 80;10 1.0;20 1.0;30 0.0;10 25.0;20 -20.0;30 0.0;40 3.0;" + arc,
         "5 80;10 1.0;20 1.0;30 0.0;330 B1;100 AcDbEntity;8 0;100 AcDbCircle;10 25;20 -20;30 0;40 3;" +
             arcSaved,
         AcGePoint3d(25, -20, 0), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        EXPECT_EQ(c.saved, entityOf(savedSettled(db, drawingOf(c.entity))));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) {
            const std::pair<AcGePoint3d, double> place = placeOf(entity);
            EXPECT_EQ(c.at, place.first);
            EXPECT_EQ(c.size, place.second);
        });
    }
}

// An item before the markers of a code that a list of the record reads (a lightweight polyline's
// vertices, or their count) cannot be told to be any one field, as ezdxf reads none of them: the
// polyline keeps the vertices of its section, the save leaves the items out (a vertex's x and y) and
// keeps the rest of the head, and the open says so. The save opens without a word and saves the same.
TEST(FieldsBeforeTheMarkers, ThoseThatCannotBeToldWhoseAreLeftOutAndSaid)
{
    const struct
    {
        const char* what;
        std::string entity, saved, codes;
        unsigned vertices;
    } cases[] = {
        {"a vertex beside those of the section",
         "0 LWPOLYLINE;5 80;1 kept;10 5.0;20 5.0;100 AcDbEntity;8 0;100 AcDbPolyline;90 2;70 0;10 0.0;20 0.0;"
         "10 1.0;20 1.0",
         "5 80;1 kept;330 B1;100 AcDbEntity;8 0;100 AcDbPolyline;70 0;90 2;10 0;20 0;10 1;20 1", "10", 2},
        {"a count and vertices beside the section's",
         "0 LWPOLYLINE;5 80;90 3;10 5.0;20 5.0;10 6.0;20 6.0;100 AcDbEntity;8 0;100 AcDbPolyline;90 2;70 0;"
         "10 0.0;20 0.0;10 1.0;20 1.0",
         "5 80;330 B1;100 AcDbEntity;8 0;100 AcDbPolyline;70 0;90 2;10 0;20 0;10 1;20 1", "10, 90", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawingOf(c.entity), &report));
        ASSERT_EQ(1u, report.damaged.size());
        EXPECT_EQ(
            "items before a record's first marker that cannot be told to be one field of the record are "
            "left out: codes " +
                c.codes,
            narrowText(report.damaged[0]));
        lookAtTheEntity(db, [&c](AcDbEntity& entity) {
            AcDbPolyline* pPolyline = AcDbPolyline::cast(&entity);
            ASSERT_NE(nullptr, pPolyline);
            EXPECT_EQ(c.vertices, pPolyline->numVerts());
        });
        std::string saved;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved));
        EXPECT_EQ(c.saved, entityOf(saved));
        AcDbDatabase back(false, true);
        EXPECT_TRUE(saved == savedSettled(back, saved));
    }
}
