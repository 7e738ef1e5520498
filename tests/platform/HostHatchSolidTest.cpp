#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/hooks.h"
#include "host/polyface.h"
#include "host/services.h"
#include "host/solid3d.h"

namespace {
const double kPi = 3.14159265358979323846;

// Leaves the hatch and solid hooks as it found them.
struct HookGuard
{
    ~HookGuard()
    {
        HostHooks::failSetPatternAt(0);
        HostHooks::setEvaluateHatchFails(false);
        HostHooks::clearSolidFailures();
        HostHooks::clearFindFiles();
    }
};

AcGePoint2dArray square(double side)
{
    AcGePoint2dArray v;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(side, 0), AcGePoint2d(side, side),
                                 AcGePoint2d(0, side), AcGePoint2d(0, 0)})
        v.append(p);
    return v;
}
}  // namespace

TEST(HostHatch, PatternsByTypeAndName)
{
    HookGuard guard;
    struct Row
    {
        AcDbHatch::HatchPatternType type;
        const ACHAR* name;
        Acad::ErrorStatus expected;
    };
    HostHooks::setFindFile(L"TILES.pat", L"/patterns/TILES.pat");
    const Row rows[] = {{AcDbHatch::kPreDefined, L"SOLID", Acad::eOk},
                        {AcDbHatch::kPreDefined, L"ansi31", Acad::eOk},
                        {AcDbHatch::kPreDefined, L"NOSUCH", Acad::eInvalidInput},
                        {AcDbHatch::kUserDefined, L"_U", Acad::eOk},
                        {AcDbHatch::kCustomDefined, L"TILES", Acad::eOk},
                        {AcDbHatch::kCustomDefined, L"OTHER", Acad::eInvalidInput},
                        {AcDbHatch::kPreDefined, nullptr, Acad::eInvalidInput}};
    for (const Row& r : rows) {
        AcDbHatch h;
        EXPECT_EQ(r.expected, h.setPattern(r.type, r.name)) << (r.name ? r.name : L"null");
    }
    // The second setPattern from now fails, the others do not.
    AcDbHatch h;
    HostHooks::failSetPatternAt(2);
    EXPECT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"NET"));
    EXPECT_EQ(Acad::eInvalidInput, h.setPattern(AcDbHatch::kPreDefined, L"SOLID"));
    EXPECT_STREQ(L"NET", h.patternName());
    EXPECT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"SOLID"));
    EXPECT_TRUE(h.isSolidFill());
    EXPECT_EQ(Acad::eInvalidInput, h.setPatternScale(0.0));
    EXPECT_EQ(Acad::eInvalidInput, h.setPatternAngle(NAN));
}

TEST(HostHatch, LoopsEvaluationDrawingAndFiling)
{
    HookGuard guard;
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"ANSI31"));
    EXPECT_EQ(Acad::eInvalidInput, h.evaluateHatch());  // no loop yet
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kExternal, square(10), AcGeDoubleArray()));
    AcGeDoubleArray wrongBulges;
    wrongBulges.append(0.5);
    EXPECT_EQ(Acad::eInvalidInput, h.appendLoop(AcDbHatch::kDefault, square(2), wrongBulges));
    EXPECT_EQ(1, h.numLoops());
    AcGePoint2dArray pts;
    h.getLoopPointsAt(0, pts);
    EXPECT_EQ(4, pts.length());  // the closing point given twice counts once
    HostHooks::setEvaluateHatchFails(true);
    EXPECT_EQ(Acad::eInvalidInput, h.evaluateHatch());
    HostHooks::setEvaluateHatchFails(false);
    h.setPatternScale(2.0);
    ASSERT_EQ(Acad::eOk, h.evaluateHatch());
    // 45 degree lines 6.35 apart across a square of side 10: the diagonal and one each side.
    EXPECT_EQ(3, h.numPatternLines());

    h.setNormal(AcGeVector3d::kZAxis);
    h.transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 5)));
    AcDbExtents e;
    ASSERT_EQ(Acad::eOk, h.getGeomExtents(e));
    EXPECT_TRUE(e.minPoint().isEqualTo(AcGePoint3d(100, 0, 5)));
    EXPECT_TRUE(e.maxPoint().isEqualTo(AcGePoint3d(110, 10, 5)));
    HostWorldDraw wd;
    h.worldDraw(&wd);
    EXPECT_EQ(4, wd.recording().count(HostGiPrimitive::kPolyline));  // the loop and three pattern lines

    std::unique_ptr<AcDbHatch> copy(AcDbHatch::cast(h.clone()));
    ASSERT_TRUE(copy);
    EXPECT_STREQ(L"ANSI31", copy->patternName());
    EXPECT_DOUBLE_EQ(2.0, copy->patternScale());
    EXPECT_DOUBLE_EQ(5.0, copy->elevation());
    EXPECT_EQ(1, copy->numLoops());
    EXPECT_EQ(AcDbHatch::kExternal, copy->loopTypeAt(0));
}

TEST(HostHatch, PatternFarFromTheOriginEvaluatesInBoundedLines)
{
    // Where one more line's number no longer changes a double, the lines are still counted out.
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"ANSI31"));
    AcGePoint2dArray far;
    const AcGePoint2dArray near = square(1000);
    for (int i = 0; i < near.length(); ++i) far.append(AcGePoint2d(near[i].x - 1e17, near[i].y + 1e17));
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kExternal, far, AcGeDoubleArray()));
    EXPECT_EQ(Acad::eOk, h.evaluateHatch());
    EXPECT_LE(h.numPatternLines(), 2001);
}

namespace {

// The first and third quarters of a disc of radius r about the origin, as one loop of edges.
void appendQuarters(AcDbHatch& h, double r)
{
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    auto line = [&](AcGePoint2d a, AcGePoint2d b) {
        edges.append(new AcGeLineSeg2d(a, b));
        types.append(AcDbHatch::kLine);
    };
    auto arc = [&](double s, double e) {
        edges.append(new AcGeCircArc2d(AcGePoint2d(0, 0), r, s, e));
        types.append(AcDbHatch::kCirArc);
    };
    line(AcGePoint2d(0, 0), AcGePoint2d(r, 0));
    arc(0, kPi / 2);
    line(AcGePoint2d(0, r), AcGePoint2d(0, 0));
    line(AcGePoint2d(0, 0), AcGePoint2d(-r, 0));
    arc(kPi, 1.5 * kPi);
    line(AcGePoint2d(0, -r), AcGePoint2d(0, 0));
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kDefault, edges, types));
}

}  // namespace

TEST(HostHatch, EdgeLoopsAreTakenOverAndSolidFillIsAShell)
{
    // The first and third quarters of a disc of radius 2, as lines and arcs (the hatch deletes them).
    const double r = 2;
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"SOLID"));
    appendQuarters(h, r);
    ASSERT_EQ(Acad::eOk, h.evaluateHatch());
    AcGePoint2dArray pts;
    h.getLoopPointsAt(0, pts);
    bool topQuarter = false;
    for (int i = 0; i < pts.length(); ++i)
        topQuarter =
            topQuarter || pts[i].isEqualTo(AcGePoint2d(r * std::cos(kPi / 4), r * std::sin(kPi / 4)));
    EXPECT_TRUE(topQuarter);
    HostWorldDraw wd;
    h.worldDraw(&wd);
    ASSERT_EQ(1, wd.recording().count(HostGiPrimitive::kShell));
    EXPECT_EQ(kAcGiFillAlways, wd.recording().primitives().back().traits.fillType);

    // A wrong edge type takes nothing: the caller keeps its edges. Nor do edges of a polyline loop
    // (which is its vertices).
    AcGeVoidPointerArray bad;
    AcGeIntArray badTypes;
    AcGeLineSeg2d seg(AcGePoint2d(0, 0), AcGePoint2d(1, 0));
    bad.append(&seg);
    badTypes.append(AcDbHatch::kSpline);
    EXPECT_EQ(Acad::eInvalidInput, h.appendLoop(AcDbHatch::kDefault, bad, badTypes));
    badTypes[0] = AcDbHatch::kLine;
    EXPECT_EQ(Acad::eInvalidInput, h.appendLoop(AcDbHatch::kPolyline, bad, badTypes));
    EXPECT_EQ(1, h.numLoops());
}

namespace {

std::vector<AcGePoint3d> drawnLoop(AcDbHatch& h, int nLoop)
{
    HostWorldDraw wd;
    h.worldDraw(&wd);
    int n = 0;
    for (const HostGiPrimitive& p : wd.recording().primitives())
        if (p.kind == HostGiPrimitive::kPolyline && n++ == nLoop) return p.points;
    return {};
}

// What a copy of the hatch moved draws of the loop is the image of what the hatch draws.
void expectDrawnMoved(AcDbHatch& h, int nLoop, const AcGeMatrix3d& move)
{
    std::unique_ptr<AcDbHatch> moved(AcDbHatch::cast(h.clone()));
    ASSERT_TRUE(moved);
    ASSERT_EQ(Acad::eOk, moved->transformBy(move));
    const std::vector<AcGePoint3d> before = drawnLoop(h, nLoop), after = drawnLoop(*moved, nLoop);
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(before.size(), after.size());
    for (const AcGePoint3d& p : before) {
        const AcGePoint3d image = move * p;
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const AcGePoint3d& q) { return q.isEqualTo(image, AcGeTol()); }))
            << move.entry[0][0] << ": " << p.x << "," << p.y;
    }
}

}  // namespace

TEST(HostHatch, LoopsPastTheFirstAnswerTheirOwnAndMoveWithTheirArcs)
{
    AcDbHatch both, alone;
    for (AcDbHatch* p : {&both, &alone})
        ASSERT_EQ(Acad::eOk, p->setPattern(AcDbHatch::kPreDefined, L"SOLID"));
    ASSERT_EQ(Acad::eOk, both.appendLoop(AcDbHatch::kExternal, square(4), AcGeDoubleArray()));
    appendQuarters(both, 2);
    appendQuarters(alone, 2);
    ASSERT_EQ(2, both.numLoops());
    EXPECT_EQ(AcDbHatch::kExternal, both.loopTypeAt(0));
    EXPECT_EQ(AcDbHatch::kDefault, both.loopTypeAt(1));
    EXPECT_EQ(-1, both.loopTypeAt(2));
    AcGePoint2dArray second, own;
    ASSERT_EQ(Acad::eOk, both.getLoopPointsAt(1, second));
    ASSERT_EQ(Acad::eOk, alone.getLoopPointsAt(0, own));
    ASSERT_EQ(own.length(), second.length());
    for (int i = 0; i < own.length(); ++i) EXPECT_TRUE(own[i].isEqualTo(second[i])) << i;
    // Filed and read back (a copy goes through the record), each loop is still its own.
    std::unique_ptr<AcDbHatch> copy(AcDbHatch::cast(both.clone()));
    ASSERT_TRUE(copy);
    ASSERT_EQ(2, copy->numLoops());
    AcGePoint2dArray first, copied;
    ASSERT_EQ(Acad::eOk, copy->getLoopPointsAt(0, first));
    EXPECT_EQ(4, first.length());
    ASSERT_EQ(Acad::eOk, copy->getLoopPointsAt(1, copied));
    ASSERT_EQ(own.length(), copied.length());
    for (int i = 0; i < own.length(); ++i) EXPECT_TRUE(own[i].isEqualTo(copied[i])) << i;

    // Turned a quarter about z and moved, or mirrored in the plane x = 0, the loop's arcs are
    // worked out again from their moved ends: what it draws is the image of what it drew (a
    // mirrored arc still spans its quarter, not the other three).
    AcGeMatrix3d mirror;
    mirror.entry[0][0] = -1;
    const AcGeMatrix3d moves[] = {AcGeMatrix3d::translation(AcGeVector3d(10, 20, 0)) *
                                      AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis),
                                  mirror};
    for (const AcGeMatrix3d& move : moves) expectDrawnMoved(both, 1, move);
}

TEST(HostHatch, ALineEdgeARecordGaveArcValuesWritesThemBack)
{
    // The host's own record files every value of an edge; a line the stand-in made has no arc
    // values, but one read from a record may, and it writes them again as it read them.
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"SOLID"));
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    edges.append(new AcGeLineSeg2d(AcGePoint2d(1, 2), AcGePoint2d(3, 4)));
    types.append(AcDbHatch::kLine);
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kDefault, edges, types));
    HostDwgFiler out;
    ASSERT_EQ(Acad::eOk, h.dwgOutFields(&out));
    std::vector<unsigned char> bytes = out.data();
    // Each value is a tag byte and its bytes: the centre's point follows the end's.
    const double end[2] = {3, 4}, centre[2] = {5, 6};
    const unsigned char* pEnd = reinterpret_cast<const unsigned char*>(end);
    auto at = std::search(bytes.begin(), bytes.end(), pEnd, pEnd + sizeof end);
    ASSERT_NE(bytes.end(), at);
    const size_t nCentre = size_t(at - bytes.begin()) + sizeof end + 1;
    ASSERT_LE(nCentre + sizeof centre, bytes.size());
    std::memcpy(bytes.data() + nCentre, centre, sizeof centre);

    AcDbHatch read;
    HostDwgFiler in;
    in.setData(bytes);
    ASSERT_EQ(Acad::eOk, read.dwgInFields(&in));
    HostDwgFiler again;
    ASSERT_EQ(Acad::eOk, read.dwgOutFields(&again));
    EXPECT_EQ(bytes, again.data());
}

TEST(HostSolid, CreationsKeepTheirRecipeAndBoxes)
{
    HookGuard guard;
    AcDb3dSolid box;
    EXPECT_EQ(Acad::eInvalidInput, box.createBox(0, 1, 1));
    EXPECT_TRUE(box.isNull());
    ASSERT_EQ(Acad::eOk, box.createBox(2, 4, 10));
    AcDbExtents e;
    ASSERT_EQ(Acad::eOk, box.getGeomExtents(e));
    EXPECT_EQ(AcGePoint3d(-1, -2, -5), e.minPoint());
    box.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 5)));
    box.getGeomExtents(e);
    EXPECT_EQ(AcGePoint3d(0, 0, 0), e.minPoint());
    EXPECT_EQ(AcGePoint3d(2, 4, 10), e.maxPoint());

    struct Row
    {
        const char* what;
        Acad::ErrorStatus es;
    };
    AcDb3dSolid s;
    const Row rows[] = {{"sphere", s.createSphere(3)},
                        {"frustum", s.createFrustum(4, 1, 1, 0)},
                        {"pyramid", s.createPyramid(0.5, 16, 2, 2)},
                        {"pyramid of two sides", s.createPyramid(1, 2, 1, 1)},
                        {"sphere of radius 0", s.createSphere(0)}};
    const Acad::ErrorStatus expected[] = {Acad::eOk, Acad::eOk, Acad::eOk, Acad::eInvalidInput,
                                          Acad::eInvalidInput};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(expected[i], rows[i].es) << rows[i].what;
    ASSERT_EQ(1u, s.recipe().size());
    EXPECT_EQ(L"createPyramid", s.recipe()[0].operation);
    EXPECT_EQ(16.0, s.recipe()[0].values[1]);

    // A failing operation changes nothing.
    HostHooks::failSolidOperation(L"createBox");
    EXPECT_EQ(Acad::eGeneralModelingFailure, s.createBox(1, 1, 1));
    EXPECT_EQ(L"createPyramid", s.recipe()[0].operation);
    HostHooks::clearSolidFailures();
    // A counted failure fails only so many calls.
    HostHooks::failSolidOperation(L"createSphere", 2);
    EXPECT_EQ(Acad::eGeneralModelingFailure, s.createSphere(1));
    EXPECT_EQ(Acad::eGeneralModelingFailure, s.createSphere(1));
    EXPECT_EQ(L"createPyramid", s.recipe()[0].operation);
    AcDb3dSolid sphere;
    EXPECT_EQ(Acad::eOk, sphere.createSphere(1));

    // Booleans: uniting takes the other's boxes and uses it up.
    ASSERT_EQ(Acad::eOk, box.booleanOper(AcDb::kBoolUnite, &s));
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(2, box.numBoxes());
    EXPECT_EQ(Acad::eInvalidInput, box.booleanOper(AcDb::kBoolSubtract, &box));
    EXPECT_EQ(Acad::eOk, box.cleanBody());
    EXPECT_EQ(L"cleanBody", box.recipe().back().operation);
    HostWorldDraw wd;
    box.worldDraw(&wd);
    EXPECT_EQ(2, wd.recording().count(HostGiPrimitive::kShell));
    std::unique_ptr<AcDb3dSolid> copy(AcDb3dSolid::cast(box.clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(2, copy->numBoxes());
    EXPECT_EQ(3u, copy->recipe().size());
}

TEST(HostSolid, SweepsAndLoftsKeepCopiesOfWhatTheyWereGiven)
{
    HookGuard guard;
    AcDbPolyline profile;
    const AcGePoint2d corners[] = {AcGePoint2d(0, 0), AcGePoint2d(2, 0), AcGePoint2d(2, 1),
                                   AcGePoint2d(0, 1)};
    for (unsigned i = 0; i < 4; ++i) profile.addVertexAt(i, corners[i]);
    AcDbLine path(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbSweepOptions options;
    options.setAlign(AcDbSweepOptions::kAlignSweepEntityToPath);
    AcDb3dSolid s;
    EXPECT_EQ(Acad::eInvalidInput, s.createSweptSolid(&profile, &path, options));  // the profile is open
    profile.setClosed(true);
    ASSERT_EQ(Acad::eOk, s.createSweptSolid(&profile, &path, options));
    const HostSolidStep& step = s.recipe()[0];
    EXPECT_EQ(1.0, step.values[0]);
    ASSERT_EQ(2u, step.inputs.size());
    const AcDbPolyline* pGiven = AcDbPolyline::cast(step.inputs[0].get());
    ASSERT_NE(nullptr, pGiven);
    AcGePoint2d p;
    pGiven->getPointAt(2, p);
    EXPECT_EQ(AcGePoint2d(2, 1), p);
    profile.removeVertexAt(0);  // later changes leave the recipe alone
    EXPECT_EQ(4u, pGiven->numVerts());
    HostHooks::failSolidOperation(L"createSweptSolid");
    profile.addVertexAt(0, AcGePoint2d(0, 0));
    EXPECT_EQ(Acad::eGeneralModelingFailure, s.createSweptSolid(&profile, &path, options));

    AcDbCircle a(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, 1.0),
        b(AcGePoint3d(5, 0, 0), AcGeVector3d::kXAxis, 0.5);
    AcArray<AcDbEntity*> sections, guides;
    sections.append(&a);
    AcDbLoftOptions loft;
    AcDb3dSolid lofted;
    EXPECT_EQ(Acad::eInvalidInput, lofted.createLoftedSolid(sections, guides, nullptr, loft));
    sections.append(&b);
    ASSERT_EQ(Acad::eOk, lofted.createLoftedSolid(sections, guides, &path, loft));
    EXPECT_EQ(3u, lofted.recipe()[0].inputs.size());
    AcDbExtents e;
    lofted.getGeomExtents(e);
    EXPECT_EQ(AcGePoint3d(0, -1, -1), e.minPoint());
    EXPECT_EQ(AcGePoint3d(10, 1, 1), e.maxPoint());
}

TEST(HostPolyFace, VerticesFacesIteratorAndVisibleEdges)
{
    AcDbPolyFaceMesh mesh;
    const AcGePoint3d v[4] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                              AcGePoint3d(0, 1, 0)};
    for (const AcGePoint3d& p : v) ASSERT_EQ(Acad::eOk, mesh.appendVertex(new AcDbPolyFaceMeshVertex(p)));
    ASSERT_EQ(Acad::eOk, mesh.appendFaceRecord(new AcDbFaceRecord(1, 2, -3, 4)));  // edge 3-4 hidden
    ASSERT_EQ(Acad::eOk, mesh.appendFaceRecord(new AcDbFaceRecord(1, 2, 3)));      // a triangle
    ASSERT_EQ(Acad::eOk, mesh.appendFaceRecord(new AcDbFaceRecord(1, 9, 3, 4)));   // 9: no such vertex
    EXPECT_EQ(Acad::eInvalidInput, mesh.appendVertex(nullptr));
    std::unique_ptr<AcDbObjectIterator> it(mesh.vertexIterator());
    int vertices = 0, faces = 0;
    for (it->start(); !it->done(); it->step()) {
        if (AcDbPolyFaceMeshVertex::cast(it->entity())) ++vertices;
        if (AcDbFaceRecord* pFace = AcDbFaceRecord::cast(it->entity())) {
            ++faces;
            Adesk::Int16 idx = 0;
            EXPECT_EQ(Acad::eOk, pFace->getVertexAt(2, idx));
            EXPECT_EQ(Acad::eInvalidIndex, pFace->getVertexAt(4, idx));
            EXPECT_EQ(vertices, 4);  // the vertices come first
        }
    }
    EXPECT_EQ(4, vertices);
    EXPECT_EQ(3, faces);
    EXPECT_EQ(nullptr, it->entity());

    HostWorldDraw wd;
    mesh.worldDraw(&wd);
    // Face 1: three visible edges; the triangle: three; face 3: only 3-4 and 4-1 name real vertices.
    EXPECT_EQ(8, wd.recording().count(HostGiPrimitive::kPolyline));

    std::unique_ptr<AcDbPolyFaceMesh> copy(AcDbPolyFaceMesh::cast(mesh.clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(4, copy->numVertices());
    EXPECT_EQ(3, copy->numFaces());
    copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 2)));
    AcDbExtents e;
    copy->getGeomExtents(e);
    EXPECT_EQ(AcGePoint3d(1, 1, 2), e.maxPoint());
}

#include "host/gisvg.h"
#include "host/leader.h"

TEST(HostPicture, HostEntitiesRegenerateIntoAPicture)
{
    HookGuard guard;
    HostGiRecording rec;
    HostWorldDraw wd(&rec);
    HostViewportDraw vd(&rec);
    std::vector<std::unique_ptr<AcDbEntity>> ents;
    auto add = [&](AcDbEntity* p, int color) {
        p->setColorIndex(Adesk::UInt16(color));
        ents.emplace_back(p);
    };
    AcDbHatch* pHatch = new AcDbHatch;
    pHatch->setPattern(AcDbHatch::kPreDefined, L"ANSI37");
    pHatch->appendLoop(AcDbHatch::kExternal, square(10), AcGeDoubleArray());
    pHatch->setPatternScale(0.5);
    pHatch->evaluateHatch();
    add(pHatch, 8);
    AcDbPolyline* pOutline = new AcDbPolyline;
    pOutline->addVertexAt(0, AcGePoint2d(12, 0), 0.5);
    pOutline->addVertexAt(1, AcGePoint2d(20, 0));
    pOutline->addVertexAt(2, AcGePoint2d(20, 6), -1.0);
    pOutline->addVertexAt(3, AcGePoint2d(14, 6));
    pOutline->setClosed(true);
    pOutline->setLineWeight(AcDb::kLnWt050);
    add(pOutline, 5);
    AcDbAlignedDimension* pDim = new AcDbAlignedDimension;
    pDim->setXLine1Point(AcGePoint3d(0, 0, 0));
    pDim->setXLine2Point(AcGePoint3d(10, 0, 0));
    pDim->setDimLinePoint(AcGePoint3d(0, -2, 0));
    pDim->setTextPosition(AcGePoint3d(5, -1.6, 0));
    add(pDim, 1);
    AcDbMText* pText = new AcDbMText;
    pText->setContents(L"Supply duct\\P400 x 300");
    pText->setTextHeight(0.8);
    pText->setLocation(AcGePoint3d(12, 12, 0));
    add(pText, 7);
    AcDbLeader* pLeader = new AcDbLeader;
    pLeader->appendVertex(AcGePoint3d(16, 6.5, 0));
    pLeader->appendVertex(AcGePoint3d(14, 9, 0));
    pLeader->appendVertex(AcGePoint3d(12, 9, 0));
    add(pLeader, 3);
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    pSolid->createBox(4, 4, 4);
    pSolid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(26, 4, 0)));
    add(pSolid, 30);
    for (auto& p : ents) hostRegenEntity(p.get(), wd, vd);

    EXPECT_EQ(1, rec.count(HostGiPrimitive::kShell));    // the solid's box
    EXPECT_EQ(3, rec.count(HostGiPrimitive::kText));     // two lines of text and the measurement
    EXPECT_EQ(3, rec.count(HostGiPrimitive::kPolygon));  // two dimension arrows, the leader's
    // One file per process: other test runs may write theirs at the same time.
    const std::string path = ::testing::TempDir() + "host_entities_" + std::to_string(getpid()) + ".svg";
    ASSERT_TRUE(hostWriteSvg(rec, path.c_str()));
    std::printf("picture written to %s\n", path.c_str());
}

namespace {

// DXF text from "code=value" items, each followed by a space.
std::string dxfText(const std::string& items)
{
    std::string out;
    for (size_t at = 0, end; (end = items.find(' ', at)) != std::string::npos; at = end + 1) {
        const size_t eq = items.find('=', at);
        out += items.substr(at, eq - at) + "\n" + items.substr(eq + 1, end - eq - 1) + "\n";
    }
    return out;
}

// A hatch's boundary paths as its DXF record gives them: the items after the number of paths (91)
// up to the style (75) or pattern type (76), as "code=value".
std::string pathsOf(const AcDbHatch& h)
{
    HostDxfFiler out, f;
    EXPECT_EQ(Acad::eOk, h.dxfOutFields(&out));
    EXPECT_TRUE(f.setText(out.text()));
    std::string paths;
    bool in = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 75 || item.code == 76) break;
        if (in) paths += std::to_string(item.code) + "=" + std::string(item.value) + " ";
        in = in || item.code == 91;
    }
    return paths;
}

// Appends a polyline path of three vertices, its second side a half circle (bulge 1).
Acad::ErrorStatus appendArcedPath(AcDbHatch& h)
{
    AcGeDoubleArray bulges;
    for (double b : {0.0, 1.0, 0.0}) bulges.append(b);
    AcGePoint2dArray three;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 4)}) three.append(p);
    return h.appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, three, bulges);
}

}  // namespace

// A polyline path (the polyline bit in its type) is kept as read: whether it has bulges and is
// closed, its vertices and their bulges, beside an edge path; it is drawn with its bulges as arcs,
// moves with the hatch and goes through the binary form unchanged. A loop of vertices given the
// polyline type is one too.
TEST(HostHatch, PolylinePathIsKeptAsReadWithItsBulges)
{
    const std::string polyline =
        "92=3 72=1 73=1 93=4 10=0 20=0 42=0 10=10 20=0 42=0.5 10=10 20=10 42=0 10=0 20=10 "
        "42=-0.25 97=0 ";
    const std::string edges = "92=0 93=1 72=1 10=2 20=2 11=4 21=4 97=0 ";
    HostDxfFiler in;
    ASSERT_TRUE(
        in.setText(dxfText("100=AcDbEntity 8=0 100=AcDbHatch 10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 "
                           "71=0 91=2 " +
                           polyline + edges + "75=0 76=1 98=0 ")));
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
    ASSERT_EQ(2, h.numLoops());
    EXPECT_EQ(AcDbHatch::kExternal | AcDbHatch::kPolyline, h.loopTypeAt(0));
    EXPECT_EQ(polyline + edges, pathsOf(h));
    // The bulge of 0.5 from (10, 0) to (10, 10) swells the side out to x = 12.5.
    AcGePoint2dArray pts;
    ASSERT_EQ(Acad::eOk, h.getLoopPointsAt(0, pts));
    double right = 0;
    for (int i = 0; i < pts.length(); ++i) right = std::max(right, pts[i].x);
    EXPECT_NEAR(12.5, right, 1e-9);

    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, h.dwgOutFields(&dwg));
    AcDbHatch fromDwg;
    HostDwgFiler back;
    back.setData(dwg.data());
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&back));
    EXPECT_EQ(polyline + edges, pathsOf(fromDwg));

    // Mirrored in the plane x = 0, the drawn outline is the image of what it was: the bulges swell
    // to the same side of their vertices.
    std::unique_ptr<AcDbHatch> mirrored(AcDbHatch::cast(h.clone()));
    ASSERT_TRUE(mirrored);
    AcGeMatrix3d mirror;
    mirror.entry[0][0] = -1;
    ASSERT_EQ(Acad::eOk, mirrored->transformBy(mirror));
    const std::vector<AcGePoint3d> before = drawnLoop(h, 0), after = drawnLoop(*mirrored, 0);
    ASSERT_EQ(before.size(), after.size());
    for (const AcGePoint3d& p : before)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const AcGePoint3d& q) { return q.isEqualTo(mirror * p, AcGeTol()); }))
            << p.x << "," << p.y;

    ASSERT_EQ(Acad::eOk, h.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0))));
    EXPECT_EQ(
        "92=3 72=1 73=1 93=4 10=1 20=2 42=0 10=11 20=2 42=0.5 10=11 20=12 42=0 10=1 20=12 42=-0.25 97=0 "
        "92=0 93=1 72=1 10=3 20=4 11=5 21=6 97=0 ",
        pathsOf(h));

    AcDbHatch made;
    ASSERT_EQ(Acad::eOk, appendArcedPath(made));
    EXPECT_EQ("92=3 72=1 73=1 93=3 10=0 20=0 42=0 10=4 20=0 42=1 10=4 20=4 42=0 97=0 ", pathsOf(made));
}

namespace {

// A hatch record of DXF holding the boundary paths given as pathsOf gives them.
std::string hatchWithPaths(int nPaths, const std::string& paths)
{
    return dxfText("100=AcDbEntity 8=0 100=AcDbHatch 10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=" +
                   std::to_string(nPaths) + " " + paths + "75=0 76=1 98=0 ");
}

// Reads the hatch from the DXF of one loop's path, which it saves as `saved`, and as that again
// through the binary form, but for the items it keeps (which go with the drawing's record of it, not
// with its own fields): fromBinary where given.
void expectSavedInBothForms(const std::string& path, const std::string& saved, AcDbHatch& h,
                            const std::string& fromBinary = std::string())
{
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(hatchWithPaths(1, path)));
    ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
    ASSERT_EQ(1, h.numLoops());
    EXPECT_EQ(saved, pathsOf(h));
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, h.dwgOutFields(&dwg));
    HostDwgFiler back;
    back.setData(dwg.data());
    AcDbHatch fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&back));
    EXPECT_EQ(fromBinary.empty() ? saved : fromBinary, pathsOf(fromDwg));
}

// The DXF record of a hatch read from the record's text (empty where it does not read).
std::string savedAgain(const std::string& text)
{
    HostDxfFiler in, out;
    AcDbHatch h;
    if (!in.setText(text) || h.dxfInFields(&in) != Acad::eOk || h.dxfOutFields(&out) != Acad::eOk)
        return std::string();
    return out.text();
}

// The least and most x and y of the points.
std::vector<double> boxOf(const std::vector<AcGePoint3d>& pts)
{
    std::vector<double> box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const AcGePoint3d& p : pts)
        box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
    return box;
}

// A cubic spline of one span through the arch from (0, 0) to (7, 0), its knots and control points,
// and the line back.
const std::string kSplineHead = "72=4 94=3 73=0 74=0 ";
const std::string kKnots = "95=8 96=4 40=0 40=0 40=0 40=0 40=1 40=1 40=1 40=1 ";
const std::string kArch = "10=0 20=0 10=2 20=3 10=5 20=3 10=7 20=0 ";
const std::string kBack = "72=1 10=7 20=0 11=0 21=0 ";
const std::string kSpline = kSplineHead + kKnots + kArch + "97=0 ";
// The arch made rational (its inner points of weight 2) with fit points and both tangents.
const std::string kRational = "72=4 94=3 73=1 74=0 " + kKnots +
                              "10=0 20=0 42=1 10=1 20=3 42=2 10=6 20=3 42=2 10=7 20=0 42=1 "
                              "97=4 11=0 21=0 11=2 21=3 11=5 21=3 11=7 21=0 12=1 22=1 13=1 23=-1 ";
// The half of an ellipse of axes 4 and 2 about the origin above the x axis, and the line closing it.
const std::string kHalfEllipse =
    "72=3 10=0 20=0 11=4 21=0 40=0.5 50=0 51=180 73=1 72=1 10=-4 20=0 11=4 21=0 ";

}  // namespace

// Elliptic arcs and splines in an edge path, as ezdxf writes them (a spline of DXF before R2010
// gives no number of fit points, where it has none): each reads without damage, saves every edge
// as read (the number of fit points DXF of R2010 gives, which the stand-in writes, added where it
// was missing), goes through the binary form unchanged, and is drawn as its curve: an elliptic arc
// by the parameter of its points (its angles are those of its points from its major axis, a
// clockwise one's given turned the other way), a spline by its knots and weights where they make a
// curve, else through its control points.
TEST(HostHatch, EllipticAndSplineEdgesAreKeptAsReadAndDrawn)
{
    const double kWeighted = 36.0 / 14;  // the rational arch's height at its middle; the plain one's is 2.25
    const struct
    {
        const char* what;
        std::string paths, saved;                // saved: where it is not as read
        std::vector<double> box;                 // of the outline drawn
        std::string fromBinary = std::string();  // where it keeps items in its loop
    } cases[] = {
        {"a whole ellipse turned a quarter",
         "92=1 93=1 72=3 10=5 20=5 11=0 21=2 40=0.5 50=0 51=360 73=1 97=0 ",
         "",
         {4, 3, 6, 7}},
        {"half an ellipse closed by a line", "92=1 93=2 " + kHalfEllipse + "97=0 ", "", {-4, 0, 4, 2}},
        // From 45 to 135 degrees from its major axis, over the top or, clockwise, under the bottom: the
        // points at parameters 63.4 and 116.6 degrees, or their images below.
        {"an elliptic arc closed by its chord",
         "92=1 93=2 72=3 10=0 20=0 11=4 21=0 40=0.5 50=45 51=135 73=1 72=1 10=-1.7888543819998317 "
         "20=1.7888543819998317 11=1.7888543819998317 21=1.7888543819998317 97=0 ",
         "",
         {-1.7888543819998317, 1.7888543819998317, 1.7888543819998317, 2}},
        {"a clockwise elliptic arc closed by its chord",
         "92=1 93=2 72=3 10=0 20=0 11=4 21=0 40=0.5 50=45 51=135 73=0 72=1 10=-1.7888543819998317 "
         "20=-1.7888543819998317 11=1.7888543819998317 21=-1.7888543819998317 97=0 ",
         "",
         {-1.7888543819998317, -2, 1.7888543819998317, -1.7888543819998317}},
        {"a spline with no fit points", "92=1 93=2 " + kSpline + kBack + "97=0 ", "", {0, 0, 7, 2.25}},
        {"a rational spline with fit points and tangents ending its loop",
         "92=1 93=2 " + kBack + kRational + "97=0 ",
         "",
         {0, 0, 7, kWeighted}},
        {"a spline of DXF before R2010 ending its loop",
         "92=1 93=2 " + kBack + kSplineHead + kKnots + kArch + "97=0 ",
         "92=1 93=2 " + kBack + kSpline + "97=0 ",
         {0, 0, 7, 2.25}},
        // The loop's number of its two boundary objects is not the spline's number of fit points. The
        // objects, which the stand-in does not read, stay in the loop, after the spline that took that
        // number.
        {"a spline of DXF before R2010 ending a loop of boundary objects",
         "92=1 93=2 " + kBack + kSplineHead + kKnots + kArch + "97=2 330=2A 330=2B ",
         "92=1 93=2 " + kBack + kSpline + "330=2A 330=2B 97=0 ",
         {0, 0, 7, 2.25},
         "92=1 93=2 " + kBack + kSpline + "97=0 "},
        {"a spline of DXF before R2010 before a line",
         "92=1 93=2 " + kSplineHead + kKnots + kArch + kBack + "97=0 ",
         "92=1 93=2 " + kSpline + kBack + "97=0 ",
         {0, 0, 7, 2.25}},
        {"a spline without knots",
         "92=1 93=2 " + kSplineHead + "95=0 96=4 " + kArch + "97=0 " + kBack + "97=0 ",
         "",
         {0, 0, 7, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbHatch h;
        ASSERT_NO_FATAL_FAILURE(
            expectSavedInBothForms(c.paths, c.saved.empty() ? c.paths : c.saved, h, c.fromBinary));
        const std::vector<AcGePoint3d> drawn = drawnLoop(h, 0);
        EXPECT_GE(drawn.size(), 4u);
        const std::vector<double> box = boxOf(drawn);
        // Chords of at most 5 degrees fall short of an ellipse of axis 4 by less than 0.004.
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(c.box[i], box[i], 0.004) << i;
    }
}

// Edges far out, each of their values finite (an arc about a centre near the largest number, whose
// start and end are about as far), read in either form and come back as they were.
TEST(HostHatch, EdgesFarOutReadInEitherForm)
{
    const std::string paths =
        "92=1 93=2 72=2 10=-1.6999999999999999e+308 20=0 40=1 50=270 51=90 73=1 72=1 "
        "10=-1.6999999999999999e+308 20=1 11=-1.6999999999999999e+308 21=-1 "
        "97=0 ";
    AcDbHatch h;
    expectSavedInBothForms(paths, paths, h);
}

// Items of an edge that no field reads are kept and written back in the edge they stood in: a spline
// without tangents ending the last loop does not take tangents a line edge before it kept when its
// save is read again.
TEST(HostHatch, SplineEndingTheLastLoopTakesNoTangentsKeptBeforeIt)
{
    HostDxfFiler in;
    ASSERT_TRUE(in.setText(
        hatchWithPaths(1, "92=1 93=2 72=1 10=0 20=0 11=7 21=0 12=-1 22=0 13=1 23=0 " + kSpline + "97=0 ")));
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
    HostDxfFiler first;
    ASSERT_EQ(Acad::eOk, h.dxfOutFields(&first));
    EXPECT_EQ("92=1 93=2 72=1 10=0 20=0 11=7 21=0 12=-1 22=0 13=1 23=0 " + kSpline + "97=0 ", pathsOf(h));
    EXPECT_EQ(first.text(), savedAgain(first.text()));
}

// A spline loop holding more cells than a line's before an elliptic loop: the second loop is its
// own, and copied, turned and moved, or mirrored, what the hatch draws is the image of what it drew.
TEST(HostHatch, CurvedLoopsMoveWithTheHatch)
{
    HostDxfFiler in, alone;
    const std::string ellipse = "92=0 93=2 " + kHalfEllipse + "97=0 ";
    ASSERT_TRUE(in.setText(hatchWithPaths(2, "92=1 93=2 " + kBack + kRational + "97=0 " + ellipse)));
    ASSERT_TRUE(alone.setText(hatchWithPaths(1, ellipse)));
    AcDbHatch h, half;
    ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
    ASSERT_EQ(Acad::eOk, half.dxfInFields(&alone));
    ASSERT_EQ(2, h.numLoops());
    AcGePoint2dArray second, own;
    ASSERT_EQ(Acad::eOk, h.getLoopPointsAt(1, second));
    ASSERT_EQ(Acad::eOk, half.getLoopPointsAt(0, own));
    ASSERT_EQ(own.length(), second.length());
    for (int i = 0; i < own.length(); ++i) EXPECT_TRUE(own[i].isEqualTo(second[i])) << i;

    AcGeMatrix3d mirror;
    mirror.entry[0][0] = -1;
    const AcGeMatrix3d moves[] = {AcGeMatrix3d::translation(AcGeVector3d(10, 20, 0)) *
                                      AcGeMatrix3d::rotation(kPi / 3, AcGeVector3d::kZAxis),
                                  mirror};
    for (int nLoop : {0, 1}) {
        SCOPED_TRACE(nLoop);
        for (const AcGeMatrix3d& move : moves) expectDrawnMoved(h, nLoop, move);
    }
}

// A damaged elliptic or spline edge fails the read, wherever it stands in its loop: a count that
// runs past the items the edge has, a value that is no number, an edge of no type DXF has. Its
// binary record cut short anywhere fails too.
TEST(HostHatch, DamagedCurvedEdgesFailTheRead)
{
    const std::string ending = "92=1 93=2 " + kBack + kRational + "97=0 ",
                      leading = "92=1 93=2 " + kRational + kBack + "97=0 ",
                      ellipse = "92=1 93=2 " + kHalfEllipse + "97=0 ";
    struct Damage
    {
        const char* what;
        std::string from, to;
    };
    const std::vector<Damage> splineDamages = {
        {"more control points than it has", "96=4", "96=5"},
        {"fewer control points than none", "96=4", "96=-1"},
        {"more knots than it has", "95=8", "95=9"},
        {"fewer knots than none", "95=8", "95=-1"},
        {"more fit points than it has", "97=4", "97=5"},
        {"fewer fit points than none", "97=4", "97=-1"},
        {"a weight missing", "42=2 10=6", "10=6"},
        {"a knot that is no number", "40=1 40=1 10=0", "40=1 40=nan 10=0"},
        {"a control point at infinity", "10=6", "10=inf"},
        {"a fit point that is no number", "11=5", "11=nan"},
        {"a tangent that is no number", "23=-1", "23=nan"},
        {"an edge of type 5", "72=4", "72=5"}};
    const std::vector<Damage> ellipseDamages = {{"a centre at infinity", "72=3 10=0", "72=3 10=inf"},
                                                {"a major axis that is no number", "11=4", "11=nan"},
                                                {"a ratio that is no number", "40=0.5", "40=nan"},
                                                {"an edge of type 6", "72=3", "72=6"}};
    auto reads = [](const std::string& paths) {
        HostDxfFiler in;
        AcDbHatch h;
        return in.setText(hatchWithPaths(1, paths)) && h.dxfInFields(&in) == Acad::eOk;
    };
    const std::pair<std::string, const std::vector<Damage>*> records[] = {
        {ending, &splineDamages}, {leading, &splineDamages}, {ellipse, &ellipseDamages}};
    for (const auto& record : records) {
        ASSERT_TRUE(reads(record.first)) << record.first;
        for (const Damage& d : *record.second) {
            const size_t at = record.first.find(d.from);
            ASSERT_NE(std::string::npos, at) << d.what;
            EXPECT_FALSE(reads(std::string(record.first).replace(at, d.from.size(), d.to)))
                << d.what << " in " << record.first;
        }
    }

    HostDxfFiler in;
    ASSERT_TRUE(in.setText(hatchWithPaths(2, ending + ellipse)));
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
    HostDwgFiler out;
    ASSERT_EQ(Acad::eOk, h.dwgOutFields(&out));
    const std::vector<unsigned char> bytes = out.data();
    // Its last values are its solid flag, then whether it has a style, its style (the file gave
    // one) and whether it has a pattern definition (it has none), each a 16-bit value. Cut before
    // its solid flag, the record is whole as one filed before the flag was; cut before its style's,
    // as one filed before the style and the definition were.
    HostDwgFiler flag;
    ASSERT_EQ(Acad::eOk, flag.writeInt16(0));
    const size_t beforeFlag = bytes.size() - 4 * flag.data().size(),
                 beforeStyle = beforeFlag + flag.data().size();
    for (size_t n = 0; n < bytes.size(); ++n) {
        HostDwgFiler cut;
        cut.setData(std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        AcDbHatch read;
        EXPECT_EQ(n == beforeFlag || n == beforeStyle, read.dwgInFields(&cut) == Acad::eOk)
            << n << " of " << bytes.size();
    }
}

namespace {

// What a hatch's DXF record keeps after its own fields: the items after its pattern type (76), as
// "code=value".
std::string keptAfterFields(const std::string& text)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(text));
    std::string kept;
    bool after = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (after) kept += std::to_string(item.code) + "=" + std::string(item.value) + " ";
        after = after || item.code == 76;
    }
    return kept;
}

}  // namespace

// A polyline path's bulges (42) are read where its flag (72) says it has some, and a vertex's items
// before its loop's number of boundary objects (97): what else the path holds is an item of its own,
// kept and written back in the loop where it stood (before the vertices' count, in its vertex, or
// after the loop's fields), where a read of the save keeps it again and ezdxf reads it as in the
// file; nothing of the loop goes after the hatch's fields. A straight edge stays straight, and the
// second save is the first.
TEST(HostHatch, PolylinePathKeepsTheItemsItsVerticesDoNotGive)
{
    const struct
    {
        const char* what;
        std::string paths, saved;
    } cases[] = {
        // A path without its flags (closed, without bulges), a bulge before its vertex and one after
        // its point.
        {"a path without its flags", "92=7 42=0 93=1 10=1 20=1 42=0.7 97=0 ",
         "92=7 72=0 73=1 42=0 93=1 10=1 20=1 42=0.7 97=0 "},
        {"a path whose flag says it has no bulges",
         "92=7 72=0 73=1 93=2 10=0 20=0 42=0.5 10=5 20=0 42=1 97=0 ",
         "92=7 72=0 73=1 93=2 10=0 20=0 42=0.5 10=5 20=0 42=1 97=0 "},
        // DXF may leave a bulge of 0 out: the last vertex does not take one after its loop.
        {"a bulge after the loop", "92=7 72=1 73=1 93=2 10=0 20=0 42=0.5 10=5 20=0 97=0 42=0.9 ",
         "92=7 72=1 73=1 93=2 10=0 20=0 42=0.5 10=5 20=0 42=0 97=0 42=0.9 "},
        {"a point after the loop", "92=7 72=1 73=0 93=1 42=0.5 97=0 10=5 20=5 ",
         "92=7 72=1 73=0 93=1 10=0 20=0 42=0.5 97=0 10=5 20=5 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostDxfFiler in;
        ASSERT_TRUE(in.setText(hatchWithPaths(1, c.paths)));
        AcDbHatch h;
        ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
        EXPECT_EQ(c.saved, pathsOf(h));
        HostDxfFiler first;
        ASSERT_EQ(Acad::eOk, h.dxfOutFields(&first));
        EXPECT_EQ("98=0 ", keptAfterFields(first.text()));
        EXPECT_EQ(first.text(), savedAgain(first.text()));
    }
}

// A path of many vertices, some without their bulge, reads in steps in proportion to them: each
// vertex looks for its items up to the next vertex, and for the loop's end no further than them.
TEST(HostHatch, LongPolylinePathReadsInStepsPerVertex)
{
    double perVertex[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 1000 : 4000;
        std::string path = "92=7 72=1 73=1 93=" + std::to_string(n) + " ";
        for (int i = 0; i < n; ++i) path += "10=" + std::to_string(i) + " 20=0 " + (i % 2 ? "42=0.5 " : "");
        HostDxfFiler in;
        ASSERT_TRUE(in.setText(hatchWithPaths(1, path + "97=0 ")));
        AcDbHatch h;
        HostHooks::resetLookupSteps();
        ASSERT_EQ(Acad::eOk, h.dxfInFields(&in));
        perVertex[k] = double(HostHooks::lookupSteps()) / n;
    }
    EXPECT_LT(perVertex[1], 1.5 * perVertex[0]) << perVertex[0] << " then " << perVertex[1];
}

// A drawing's hatch whose polyline path has no flags and whose one vertex has no point but a bulge,
// another bulge before it (a damaged file's): the vertex has nothing of its own, so that the path
// has fewer vertices than it says, and the hatch is reported and kept as read. Its record, bulges
// and all, is saved as it stood, and the second save is the first, in either form.
TEST(HostHatch, PathWhoseVertexHasNoItemOfItsOwnIsKeptAsRead)
{
    for (const char* bulge : {"0.7", "0"}) {
        SCOPED_TRACE(bulge);
        const std::string path = "92=7 42=0 93=1 42=" + std::string(bulge) + " 97=0 ";
        const std::string drawing = "  0\nSECTION\n  2\nENTITIES\n  0\nHATCH\n  5\n30\n" +
                                    hatchWithPaths(1, path) + "  0\nENDSEC\n  0\nEOF\n";
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing, &report));
        ASSERT_EQ(1u, report.damaged.size());
        EXPECT_NE(std::wstring::npos, report.damaged[0].find(L"object 30 (HATCH): its record is damaged"))
            << std::string(report.damaged[0].begin(), report.damaged[0].end());
        std::string first;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, first));
        EXPECT_NE(std::string::npos,
                  first.find("\n 92\n7\n 42\n0\n 93\n1\n 42\n" + std::string(bulge) + "\n 97\n0\n"))
            << first;
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            SCOPED_TRACE(form == ZHostDrawing::kDxf ? "DXF" : "binary form");
            std::string bytes, again;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
            AcDbDatabase back(false, true);
            ZHostDrawing::Report backReport;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, bytes, &backReport));
            ASSERT_EQ(1u, backReport.damaged.size());
            EXPECT_NE(std::wstring::npos, backReport.damaged[0].find(L"its record is damaged"));
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDxf, again));
            EXPECT_TRUE(first == again);
        }
    }
}

// A path of the binary form that has bulges but whose flag says none (a damaged file's) is saved in
// DXF with its flag set, so that its bulges are read again, and it draws the same.
TEST(HostHatch, PolylinePathBulgesOfTheBinaryFormAreFlaggedInDxf)
{
    AcDbHatch made;
    ASSERT_EQ(Acad::eOk, appendArcedPath(made));
    HostDwgFiler out;
    ASSERT_EQ(Acad::eOk, made.dwgOutFields(&out));
    // The path's type, its flags of bulges and closing, its number of vertices, then the first vertex.
    std::vector<unsigned char> bytes = out.data();
    const std::vector<std::pair<HostDwgFiler::Type, size_t>> layout = out.layout();
    const auto vertex = std::find_if(layout.begin(), layout.end(),
                                     [](const auto& v) { return v.first == HostDwgFiler::kTPoint2d; });
    ASSERT_TRUE(vertex != layout.end() && vertex - layout.begin() >= 4);
    const std::vector<HostDwgFiler::Type> head = {(vertex - 4)->first, (vertex - 3)->first,
                                                  (vertex - 2)->first, (vertex - 1)->first};
    ASSERT_EQ((std::vector<HostDwgFiler::Type>{HostDwgFiler::kTInt32, HostDwgFiler::kTInt16,
                                               HostDwgFiler::kTInt16, HostDwgFiler::kTInt32}),
              head);
    const Adesk::Int16 none = 0;
    std::memcpy(&bytes[(vertex - 3)->second + 1], &none, sizeof none);
    HostDwgFiler damaged;
    damaged.setData(bytes);
    AcDbHatch fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&damaged));
    const std::string flagged = "92=3 72=1 73=1 93=3 10=0 20=0 42=0 10=4 20=0 42=1 10=4 20=4 42=0 97=0 ";
    EXPECT_EQ(flagged, pathsOf(fromDwg));
    HostDxfFiler dxf, back;
    ASSERT_EQ(Acad::eOk, fromDwg.dxfOutFields(&dxf));
    ASSERT_TRUE(back.setText(dxf.text()));
    AcDbHatch read;
    ASSERT_EQ(Acad::eOk, read.dxfInFields(&back));
    EXPECT_EQ(flagged, pathsOf(read));
    const std::vector<AcGePoint3d> drawn = drawnLoop(fromDwg, 0), drawnBack = drawnLoop(read, 0);
    ASSERT_EQ(drawn.size(), drawnBack.size());
    EXPECT_GT(drawn.size(), 3u);  // the arc drawn in chords
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i].isEqualTo(drawnBack[i])) << i;
}
