/*
 * Builds leaders and multileaders through the host's ObjectARX-style classes and checks what they
 * draw, copy, explode into and file. Geometry is read back from a HostWorldDraw, which records
 * primitives, so the expected points follow from the vertices set and the dimension or multileader
 * style attached. The first two tests work on entities made in memory, the second also passing one
 * through the binary and DXF filers. The last starts from DXF text and tells two layouts of the
 * MULTILEADER record apart by what is read and saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/gi.h"
#include "host/leader.h"
#include "host/services.h"
#include "OneEntityDrawing.h"

TEST(HostLeader, VerticesArrowheadColourAndCopies)
{
    AcDbDatabase db;
    AcDbDimStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getDimStyleTable(pTable, AcDb::kForRead));
    AcDbObjectId styleId;
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"Standard", styleId));
    pTable->close();

    AcDbLeader leader;
    leader.setPlane(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis));
    EXPECT_TRUE(leader.appendVertex(AcGePoint3d(0, 0, 2)));
    EXPECT_TRUE(leader.appendVertex(AcGePoint3d(4, 0, 2)));
    EXPECT_TRUE(leader.appendVertex(AcGePoint3d(4, 3, 2)));
    // A point with an infinite coordinate is refused and adds nothing, so the count below stays at
    // three.
    EXPECT_FALSE(leader.appendVertex(AcGePoint3d(HUGE_VAL, 0, 0)));
    EXPECT_EQ(3, leader.numVertices());
    EXPECT_TRUE(leader.hasArrowHead());  // a new leader has one
    leader.setDimensionStyle(styleId);
    AcCmColor red;
    red.setColorIndex(1);
    leader.setDimclrd(red);
    // The spline setting does not alter the drawing expected here, still a polyline of the three
    // vertices; the flag itself is checked on the copy.
    leader.setToSplineLeader();

    HostWorldDraw wd;
    leader.worldDraw(&wd);
    const auto& items = wd.recording().primitives();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(HostGiPrimitive::kPolyline, items[0].kind);
    EXPECT_EQ(3u, items[0].points.size());
    EXPECT_EQ(1, items[0].traits.color);
    // The arrowhead: tip on the first vertex, the style's arrow size long.
    EXPECT_EQ(HostGiPrimitive::kPolygon, items[1].kind);
    EXPECT_EQ(AcGePoint3d(0, 0, 2), items[1].points[0]);
    // The first segment runs from (0, 0, 2) towards (4, 0, 2), so the arrowhead's back corner lies
    // 0.18 along +x from the tip.
    EXPECT_NEAR(0.18, items[1].points[1].x, 1e-12);
    EXPECT_EQ(256, wd.subEntityTraits().color());  // the traits are restored

    std::unique_ptr<AcDbLeader> copy(AcDbLeader::cast(leader.clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(3, copy->numVertices());
    EXPECT_EQ(AcGePoint3d(4, 3, 2), copy->vertexAt(2));
    EXPECT_EQ(styleId, AcDbObjectId(copy->dimensionStyle()));
    EXPECT_TRUE(copy->isSplined());
    EXPECT_EQ(1, copy->dimclrd().colorIndex());
    // An index past the last vertex gives the origin instead of failing.
    EXPECT_EQ(AcGePoint3d(), copy->vertexAt(7));

    copy->disableArrowHead();
    copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
    EXPECT_EQ(AcGePoint3d(1, 0, 2), copy->vertexAt(0));
    AcDbVoidPtrArray set;
    ASSERT_EQ(Acad::eOk, copy->explode(set));
    EXPECT_EQ(2, set.length());  // two lines, no arrowhead
    // The exploded pieces belong to the caller and come as void pointers, so each is cast to
    // AcDbEntity before it is deleted.
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
    // The array still holds the deleted pointers; emptying it makes the next count that of the
    // second explode alone.
    set.removeAll();
    leader.explode(set);
    // The arrowhead was turned off on the copy only, so the original gives its two segments and
    // then the solid at index 2.
    EXPECT_EQ(3, set.length());
    EXPECT_NE(nullptr, AcDbSolid::cast(static_cast<AcDbEntity*>(set[2])));
    for (int i = 0; i < set.length(); ++i) delete static_cast<AcDbEntity*>(set[i]);
}

TEST(HostLeader, MultileaderLinesDoglegAndStyleDictionary)
{
    AcDbDatabase db;
    AcDbDictionary* pDict = nullptr;
    ASSERT_EQ(Acad::eOk, db.getMLeaderStyleDictionary(pDict, AcDb::kForRead));
    EXPECT_EQ(pDict->objectId(), db.mleaderStyleDictionaryId());
    AcDbObject* pObj = nullptr;
    ASSERT_EQ(Acad::eOk, pDict->getAt(L"Standard", pObj, AcDb::kForWrite));
    pDict->close();
    AcDbMLeaderStyle* pStyle = AcDbMLeaderStyle::cast(pObj);
    ASSERT_NE(nullptr, pStyle);
    EXPECT_DOUBLE_EQ(0.36, pStyle->doglegLength());
    EXPECT_DOUBLE_EQ(0.09, pStyle->landingGap());
    EXPECT_EQ(Acad::eInvalidInput, pStyle->setDoglegLength(-1));
    // A length unlike the default 0.36 shows that the drawing below takes it from this style.
    pStyle->setDoglegLength(2.0);
    AcDbObjectId styleId = pStyle->objectId();
    // The id is taken first because the pointer is not to be used after close, and the style is
    // released from writing before the multileader draws with it.
    pStyle->close();

    AcDbMLeader ml;
    ml.setPlane(AcGePlane::kXYPlane);
    int line = -1;
    ASSERT_EQ(Acad::eOk, ml.addLeaderLine(AcGePoint3d(0, 0, 0), line));
    EXPECT_EQ(0, line);
    EXPECT_EQ(Acad::eOk, ml.addLastVertex(line, AcGePoint3d(3, 4, 0)));
    EXPECT_EQ(Acad::eInvalidIndex, ml.addLastVertex(1, AcGePoint3d(3, 4, 0)));
    // Only the direction is kept: (-5, 0, 0) reads back below as the unit vector -x. A zero vector
    // has no direction and is refused, leaving this one in place.
    EXPECT_EQ(Acad::eOk, ml.setDoglegDirection(line, AcGeVector3d(-5, 0, 0)));
    EXPECT_EQ(Acad::eInvalidInput, ml.setDoglegDirection(line, AcGeVector3d()));
    ml.setMLeaderStyle(styleId);
    HostWorldDraw wd;
    ml.worldDraw(&wd);
    ASSERT_LE(1u, wd.recording().primitives().size());
    const HostGiPrimitive& drawn = wd.recording().primitives()[0];
    ASSERT_EQ(3u, drawn.points.size());
    // From the last vertex (3, 4, 0), 2 along -x gives (1, 4, 0).
    EXPECT_TRUE(drawn.points[2].isEqualTo(AcGePoint3d(1, 4, 0)));  // the dogleg, 2 long along -x

    // Pass 0 goes through the binary filer and pass 1 through DXF, each into a new multileader.
    for (int pass = 0; pass < 2; ++pass) {
        AcDbMLeader back;
        Acad::ErrorStatus es;
        if (pass) {
            HostDxfFiler out, in;
            ml.dxfOutFields(&out);
            in.setText(out.text());
            es = back.dxfInFields(&in);
        } else {
            HostDwgFiler out, in;
            ml.dwgOutFields(&out);
            in.setData(out.data());
            es = back.dwgInFields(&in);
        }
        ASSERT_EQ(Acad::eOk, es) << pass;
        int n = 0;
        ASSERT_EQ(Acad::eOk, back.numVertices(0, n));
        // The dogleg's end is drawn as a third point but is not counted as a vertex.
        EXPECT_EQ(2, n);
        AcGeVector3d dogleg;
        back.getDoglegDirection(0, dogleg);
        EXPECT_EQ(-AcGeVector3d::kXAxis, dogleg);
        EXPECT_EQ(styleId, back.MLeaderStyle());
    }
    // A database without the default drawing has no styles.
    AcDbDatabase bare(false);
    EXPECT_TRUE(bare.mleaderStyleDictionaryId().isNull());
    EXPECT_EQ(Acad::eKeyNotFound, bare.getMLeaderStyleDictionary(pDict));
    // The pointer still held the dictionary closed earlier, so this shows that a failed call sets
    // it to null.
    EXPECT_EQ(nullptr, pDict);
}

// A multileader as CAD programs write it (content and leaders within CONTEXT_DATA{) is none of the
// stand-in's, which keeps the lines the product's tags build: it is kept as read, so that its content's
// base point and text style (the context's 10 and 340) are not taken for the stand-in's plane and
// style and written back in their place. The stand-in's own record still reads as its multileader.
TEST(HostLeader, MultileaderOfAnotherProgramIsKeptAsRead)
{
    const std::string theirs =
        "5 8B;330 B1;100 AcDbEntity;8 0;100 AcDbMLeader;270 2;300 CONTEXT_DATA{;40 1.0;10 3.0;20 3.0;30 0.0;"
        "41 4.0;140 4.0;290 1;304 Q=250 l/s;11 0.0;21 0.0;31 1.0;340 29;12 5.0;22 5.0;32 0.0;"
        "91 -939524096;302 LEADER{;290 1;10 -5.0;20 3.0;30 0.0;304 LEADER_LINE{;10 -5.0;20 -5.0;30 0.0;"
        "91 0;305 };303 };301 };340 2C;90 2147483647;170 1;91 -1056964608";
    AcDbDatabase db(false, true);
    const std::string saved = savedSettled(db, drawingOf("0 MULTILEADER;" + theirs));
    EXPECT_EQ(theirs, entityOf(saved));
    // The entity is still in the drawing, but not as an AcDbMLeader, so none of that class's
    // methods can reach it.
    lookAtTheEntity(db, [](AcDbEntity& e) { EXPECT_EQ(nullptr, AcDbMLeader::cast(&e)); });

    const std::string ours =
        "5 8C;330 B1;100 AcDbEntity;8 0;100 AcDbMLeader;10 1.0;20 2.0;30 0.0;91 1;11 1.0;21 0.0;31 0.0;90 2;"
        "10 1.0;20 2.0;30 0.0;10 4.0;20 6.0;30 0.0";
    AcDbDatabase own(false, true);
    readAndSave(own, drawingOf("0 MULTILEADER;" + ours), ZHostDrawing::kDxf);
    lookAtTheEntity(own, [](AcDbEntity& e) {
        const AcDbMLeader* pLeader = AcDbMLeader::cast(&e);
        // A failed ASSERT leaves only this lambda, which is enough to keep the null pointer from
        // being used below.
        ASSERT_NE(nullptr, pLeader);
        int n = 0;
        EXPECT_EQ(Acad::eOk, pLeader->numVertices(0, n));
        EXPECT_EQ(2, n);
    });
}
