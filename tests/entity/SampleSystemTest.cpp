// The sample system the sample drawing, the fuzz seeds and the benchmarks are built from: one run
// whose ends meet where the system joins them, standing on the ground its header names, wherever
// its site's origin is.

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "GeomConnLinkInfo.h"
#include "GeomConst.h"
#include "GeomDuctNode.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomEntEquip.h"
#include "GeomEntFlex.h"
#include "GeomEntGrill.h"
#include "GeomEntHang.h"
#include "GeomEntPipe.h"
#include "GeomEntMark.h"
#include "GeomEntRDev.h"
#include "GeomEntTag.h"
#include "GeomTagId.h"
#include "GeomFunc3d.h"
#include "SampleBuild.h"
#include "VrexDuctline.h"
#include "VrexEquip.h"
#include "VrexFitting.h"
#include "VrexFlex.h"
#include "VrexGrill.h"
#include "VrexHanger.h"
#include "VrexMark.h"
#include "VrexPipe.h"
#include "VrexRDev.h"
#include "VrexSteel.h"
#include "VrexTag.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// Keeps what the builders add, each object with its label, the ids numbered by the order taken.
class CKeepingSite : public CSampleSite
{
public:
    struct Label
    {
        CGeomPoint3d pt;
        std::wstring text;
    };
    bool Add(AcDbEntity* pEntity, const CGeomPoint3d& ptLabel, const wchar_t* szLabel) override
    {
        m_aObjects.emplace_back(pEntity);
        if (szLabel != nullptr && *szLabel != L'\0') m_aLabels.push_back({ptLabel, szLabel});
        return true;
    }
    CGeomObjId IdOf(const AcDbEntity* pEntity) const override
    {
        for (size_t i = 0; i < m_aObjects.size(); ++i)
            if (m_aObjects[i].get() == pEntity) return CGeomObjId(__int64(i + 1));
        return CGeomObjId();
    }
    // The objects of a class, in the order built.
    template <class T>
    std::vector<T*> Of() const
    {
        std::vector<T*> a;
        for (const auto& p : m_aObjects)
            if (T* pT = T::cast(p.get())) a.push_back(pT);
        return a;
    }
    std::vector<std::unique_ptr<AcDbEntity>> m_aObjects;
    std::vector<Label> m_aLabels;
};

class SampleSystemTest : public CEntityFixture
{
protected:
    void SetUp() override
    {
        m_site.SetOrigin(kOriginX, kOriginY);
        BuildSampleSystem(m_site);
        ASSERT_FALSE(m_site.m_aObjects.empty());
    }
    static constexpr double kOriginX = 50000, kOriginY = -30000;  // millimetres
    CKeepingSite m_site;
};

bool Same(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.distanceTo(b) < CSampleSite::Length(0.01);
}

TEST_F(SampleSystemTest, EveryObjectAndLabelStaysOnTheSystemsGround)
{
    const double x0 = CSampleSite::Length(kOriginX), y0 = CSampleSite::Length(kOriginY);
    const double x1 = x0 + CSampleSite::Length(kSampleSystemLength);
    const double y1 = y0 + CSampleSite::Length(kSampleSystemWidth);
    int nMeasured = 0;
    for (const auto& pObject : m_site.m_aObjects) {
        AcDbExtents ext;
        if (pObject->getGeomExtents(ext) != Acad::eOk) continue;
        ++nMeasured;
        const std::string name =
            std::to_string(nMeasured) + ": " +
            std::string(pObject->isA()->name(), pObject->isA()->name() + std::wcslen(pObject->isA()->name()));
        EXPECT_GE(ext.minPoint().x, x0) << name;
        EXPECT_GE(ext.minPoint().y, y0) << name;
        EXPECT_LE(ext.maxPoint().x, x1) << name;
        EXPECT_LE(ext.maxPoint().y, y1) << name;
    }
    EXPECT_GE(nMeasured, 25);
    // A label's text runs right of and below its point, its letters about as wide as high.
    const double fHeight = CSampleSite::Length(100);
    for (const CKeepingSite::Label& label : m_site.m_aLabels) {
        const std::string text(label.text.begin(), label.text.end());
        EXPECT_GE(label.pt.x, x0) << text;
        EXPECT_LE(label.pt.x + fHeight * label.text.size(), x1) << text;
        EXPECT_LE(label.pt.y, y1) << text;
        EXPECT_GE(label.pt.y - fHeight, y0) << text;
    }
}

TEST_F(SampleSystemTest, TheRunsEndsMeetAndJoinAsTheSystemJoinsThem)
{
    const std::vector<CVrexFitting*> fittings = m_site.Of<CVrexFitting>();
    const std::vector<CVrexEquip*> units = m_site.Of<CVrexEquip>();
    const std::vector<CVrexDuctline*> lines = m_site.Of<CVrexDuctline>();
    ASSERT_EQ(3u, fittings.size());
    ASSERT_EQ(1u, units.size());
    ASSERT_EQ(1u, lines.size());
    const CGeomEntDuct& straight = *fittings[0]->getGeom();
    const CGeomEntDuct& tee = *fittings[1]->getGeom();
    const CGeomEntDuct& elbow = *fittings[2]->getGeom();
    const CGeomEntEquip& unit = *units[0]->getGeom();
    AcMemArray<CGeomEntDuct*> aLine;
    const CGeomDuctBase& root = *lines[0]->getGeom()->m_pBase;
    root.getAllDuct(aLine);
    ASSERT_EQ(3, aLine.length());  // two ducts and the node's elbow
    ASSERT_EQ(1, root.sizeNodeLine());
    AcMemArray<CGeomEntDuct*> aTurn;
    root.nodeLine(0)->getAllDuct(aTurn);
    ASSERT_GE(aTurn.length(), 1);

    // The unit's outlet, the three fittings and the duct line, end after end.
    const struct
    {
        const char* szJoint;
        const CGeomConnDuct& a;
        const CGeomConnDuct& b;
    } aJoints[] = {
        {"unit to straight", unit.m_aConnDuct[0], straight.m_connHold},
        {"straight to tee", straight.m_aConn[0], tee.m_connHold},
        {"tee to elbow", tee.m_aConn[0], elbow.m_connHold},
        {"elbow to duct line", elbow.m_aConn[0], aLine[0]->m_connHold},
        {"line's first duct to its second", aLine[0]->m_aConn[0], aLine[1]->m_connHold},
        {"line's second duct to its elbow", aLine[1]->m_aConn[0], aLine[2]->m_connHold},
        {"line's elbow to its turned duct", aLine[2]->m_aConn[0], aTurn[0]->m_connHold},
    };
    for (const auto& joint : aJoints) {
        EXPECT_EQ(kNodeAttachOk, joint.a.TryAttach(joint.b, 0)) << joint.szJoint;
        EXPECT_EQ(kNodeAttachOk, joint.b.TryAttach(joint.a, 0)) << joint.szJoint;
    }

    // The terminals sit in the ends that feed them: the grille in the tee's branch end, the
    // flexible duct between the duct line's tap and the diffuser's neck.
    const std::vector<CVrexGrill*> grilles = m_site.Of<CVrexGrill>();
    const std::vector<CVrexFlex*> flexes = m_site.Of<CVrexFlex>();
    const std::vector<CVrexRDev*> devices = m_site.Of<CVrexRDev>();
    ASSERT_EQ(1u, grilles.size());
    ASSERT_EQ(1u, flexes.size());
    ASSERT_EQ(1u, devices.size());
    const CGeomConnDuct& branch = tee.m_aConn[1];
    const CGeomConnNeck& neck = grilles[0]->getGeom()->m_neck;
    EXPECT_TRUE(Same(branch.getEnd(), neck.m_ptOrigin));
    EXPECT_NEAR(GeomConst::kPi, branch.m_vZDir.angleTo(neck.m_vZDir), 1e-9);
    ASSERT_EQ(1, root.sizeNodeTap());
    const CGeomEntDuct& tap = *root.nodeTap(0)->m_pTapDuct;
    const CGeomEntFlex& flex = *flexes[0]->getGeom();
    EXPECT_TRUE(Same(tap.m_aConn[0].getEnd(), flex.m_pShell->m_ptOrigin));
    EXPECT_TRUE(Same(flex.getFinish().m_ptOrigin, devices[0]->getGeom()->m_neck.m_ptOrigin));

    // The chilled-water branch meets the unit's supply connection.
    const std::vector<CVrexPipe*> pipes = m_site.Of<CVrexPipe>();
    ASSERT_EQ(2u, pipes.size());
    const CGeomEntPipe& pipeBranch = *pipes[0]->getGeom();
    EXPECT_EQ(kNodeAttachOk, pipeBranch.m_aConn[1].TryAttach(unit.m_aConnPipe[0]));

    // The hanger under the straight piece refers to the piece's first end and to the beam above.
    const std::vector<CVrexHanger*> hangers = m_site.Of<CVrexHanger>();
    const std::vector<CVrexSteel*> beams = m_site.Of<CVrexSteel>();
    ASSERT_GE(hangers.size(), 2u);
    ASSERT_EQ(1u, beams.size());
    const CGeomEntHang& hanger = *hangers[0]->getGeom();
    EXPECT_EQ(m_site.IdOf(fittings[0]).m_nValue, hanger.m_connId.m_nValue);
    EXPECT_EQ(int(kObjectDuct), hanger.m_connId.m_nType);
    EXPECT_EQ(0, hanger.m_connId.m_nConn);
    EXPECT_EQ(m_site.IdOf(beams[0]).m_nValue, hanger.m_idHungFrom.m_nValue);

    // The tags on the terminals and on the straight piece, and the mark on the tee, refer to them.
    const std::vector<CVrexTag*> tags = m_site.Of<CVrexTag>();
    const std::vector<CVrexMark*> marks = m_site.Of<CVrexMark>();
    ASSERT_GE(tags.size(), 3u);
    ASSERT_EQ(1u, marks.size());
    EXPECT_EQ(m_site.IdOf(grilles[0]).m_nValue, tags[0]->getGeom()->m_pTagId->m_nValue);
    EXPECT_EQ(m_site.IdOf(devices[0]).m_nValue, tags[1]->getGeom()->m_pTagId->m_nValue);
    EXPECT_EQ(m_site.IdOf(fittings[0]).m_nValue, tags[2]->getGeom()->m_pTagId->m_nValue);
    EXPECT_EQ(m_site.IdOf(fittings[1]).m_nValue, marks[0]->getGeom()->m_pTagId->m_nValue);
}

TEST_F(SampleSystemTest, TheHoseIsOneTubeWithoutGapsOrOverlaps)
{
    // Neighbouring pieces of the hose share their ring: every edge has a face on each side but
    // those of the two open ends, each face is flat and turns the same way as its neighbours, and
    // the ends are round about the tap's end and the neck.
    const std::vector<CVrexFlex*> flexes = m_site.Of<CVrexFlex>();
    ASSERT_EQ(1u, flexes.size());
    const CGeomEntFlex& flex = *flexes[0]->getGeom();
    const CGeomShell& body = *flex.m_pShell;
    ASSERT_GT(body.m_aFaces.length(), 0);
    const double fRadius = CSampleSite::Length(125);
    const CGeomPoint3d aEnds[2] = {body.m_ptOrigin, flex.getFinish().m_ptOrigin};
    int nOpen = 0;
    for (int e = 0; e < body.m_aEdges.length(); ++e) {
        const CGeomEdge& edge = body.m_aEdges[e];
        if (edge.m_nFace2 >= 0) continue;
        ++nOpen;
        for (short n : {edge.m_nPoint1, edge.m_nPoint2}) {
            const CGeomPoint3d& pt = body.m_aPoints[n];
            EXPECT_TRUE(std::fabs(pt.distanceTo(aEnds[0]) - fRadius) < 1e-6 ||
                        std::fabs(pt.distanceTo(aEnds[1]) - fRadius) < 1e-6)
                << "edge " << e << " is open away from the hose's ends";
        }
    }
    EXPECT_EQ(32, nOpen);  // a ring of sixteen at each end
    for (int f = 0; f < body.m_aFaces.length(); ++f) {
        const CGeomFace& face = body.m_aFaces[f];
        const CGeomPoint3d& pt0 = body.m_aPoints[face.m_aLoop[0]];
        for (int i = 1; i < face.m_aLoop.length(); ++i)
            EXPECT_NEAR(0.0, (body.m_aPoints[face.m_aLoop[i]] - pt0).dotProduct(face.m_vNormal), 1e-9)
                << "face " << f << " is not flat";
    }
    for (int e = 0; e < body.m_aEdges.length(); ++e) {
        const CGeomEdge& edge = body.m_aEdges[e];
        if (edge.m_nFace2 < 0) continue;
        const CGeomVector3d& n1 = body.m_aFaces[edge.m_nFace1].m_vNormal;
        const CGeomVector3d& n2 = body.m_aFaces[edge.m_nFace2].m_vNormal;
        EXPECT_GT(n1.dotProduct(n2), 0.5) << "faces " << edge.m_nFace1 << " and " << edge.m_nFace2;
    }
    // The first face turns away from the hose's axis at the start.
    const CGeomFace& first = body.m_aFaces[0];
    EXPECT_GT((body.m_aPoints[first.m_aLoop[0]] - aEnds[0]).dotProduct(first.m_vNormal), 0.0);
}

// The sample drawing as the host program draws its plan.
class SampleDrawingPlanTest : public CEntityFixture
{};

// A box of the plan, x and y only.
struct PlanBox
{
    double x0, y0, x1, y1;
    bool overlaps(const PlanBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Whether the segment from a to b, seen from above, passes through the box.
bool Crosses(const AcGePoint3d& a, const AcGePoint3d& b, const PlanBox& box)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] <= 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 < t1;
}

// The lines a primitive draws, as segments seen from above (shells by the edges of their faces).
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> Segments(const HostGiPrimitive& p)
{
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> out;
    auto chain = [&out](const std::vector<AcGePoint3d>& pts, bool bClosed) {
        for (size_t i = 1; i < pts.size(); ++i) out.emplace_back(pts[i - 1], pts[i]);
        if (bClosed && pts.size() > 2) out.emplace_back(pts.back(), pts.front());
    };
    switch (p.kind) {
        case HostGiPrimitive::kPolyline:
            chain(p.points, false);
            break;
        case HostGiPrimitive::kPolygon:
        case HostGiPrimitive::kCircle:
        case HostGiPrimitive::kArc:
            chain(p.outline(), p.kind != HostGiPrimitive::kArc);
            break;
        case HostGiPrimitive::kShell:
            for (size_t i = 0; i < p.faces.size();) {
                const size_t n = size_t(std::abs(p.faces[i++]));
                std::vector<AcGePoint3d> loop;
                for (size_t k = 0; k < n && i + k < p.faces.size(); ++k) {
                    const Adesk::Int32 v = p.faces[i + k];
                    if (v >= 0 && size_t(v) < p.points.size()) loop.push_back(p.points[size_t(v)]);
                }
                i += n;
                chain(loop, true);
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

// Every dimension's figure reads: no line or text the plan draws runs through it, its own
// dimension's lines among them.
TEST_F(SampleDrawingPlanTest, DimensionFiguresStandClearOfWhatThePlanDraws)
{
    BuildSampleDrawing(m_pDb);
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(m_pDb);
    // The figures, as their dimensions draw them.
    std::vector<std::pair<AcDbObjectId, PlanBox>> figures;
    for (AcDbObjectId id : ids) {
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
        if (AcDbDimension::cast(pEntity) != nullptr) {
            AcDbVoidPtrArray pieces;
            EXPECT_EQ(Acad::eOk, pEntity->explode(pieces));
            for (int i = 0; i < pieces.length(); ++i) {
                std::unique_ptr<AcDbEntity> pPiece(static_cast<AcDbEntity*>(pieces[i]));
                AcDbExtents ext;
                if (AcDbMText::cast(pPiece.get()) != nullptr && pPiece->getGeomExtents(ext) == Acad::eOk)
                    figures.push_back(
                        {id, {ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y}});
            }
        }
        pEntity->close();
    }
    ASSERT_EQ(2u, figures.size());  // the aligned dimension's and the rotated one's
    for (AcDbObjectId id : ids) {
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
        const std::string name(pEntity->isA()->name(),
                               pEntity->isA()->name() + std::wcslen(pEntity->isA()->name()));
        HostWorldDraw world;
        HostViewportDraw plan;
        hostRegenEntity(pEntity, world, plan);
        pEntity->close();
        for (const HostGiRecording* pRecording : {&world.recording(), &plan.recording()}) {
            for (const HostGiPrimitive& p : pRecording->primitives()) {
                for (const auto& figure : figures) {
                    const PlanBox& box = figure.second;
                    if (p.kind == HostGiPrimitive::kText) {
                        if (figure.first == id || p.points.empty()) continue;  // the figure itself
                        const AcGeVector3d up = p.normal.crossProduct(p.direction).normal();
                        PlanBox text = {1e300, 1e300, -1e300, -1e300};
                        for (const AcGePoint3d& c :
                             {p.points[0], p.points[0] + p.direction * p.width, p.points[0] + up * p.height,
                              p.points[0] + p.direction * p.width + up * p.height}) {
                            text = {std::min(text.x0, c.x), std::min(text.y0, c.y), std::max(text.x1, c.x),
                                    std::max(text.y1, c.y)};
                        }
                        EXPECT_FALSE(box.overlaps(text))
                            << name << "'s text \"" << std::string(p.text.begin(), p.text.end()) << "\"";
                        continue;
                    }
                    for (const auto& segment : Segments(p))
                        EXPECT_FALSE(Crosses(segment.first, segment.second, box))
                            << name << " draws through a figure: " << segment.first.x << ", "
                            << segment.first.y << " to " << segment.second.x << ", " << segment.second.y;
                }
            }
        }
    }
}
