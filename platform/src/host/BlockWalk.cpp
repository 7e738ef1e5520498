// The budget of a walk through block references. A block that inserts another several times, each
// inserting the next several times, nested, multiplies its paths: 64 levels of two give 2^64. Depth
// and circles do not bound that; the count of segments a walk takes out of blocks does. Segments,
// not entities: an array of a million cells of a polyline of a thousand vertices is a million
// entities, and a thousand million vertices to draw.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>
#include <unordered_map>

#include "EntityGeom.h"
#include "HostInternal.h"
#include "host/db.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/polyface.h"
#include "host/services.h"
#include "host/solid3d.h"

namespace {

typedef unsigned long long Count;

// The walk the thread is in: how many operations and references walking are open, how many
// segments the walk has taken out of blocks, and its budget (read at its first block, as most walks
// enter none); and what entering each block it entered takes, counted once: an entity of the
// system's own is counted by drawing it, which an array's every cell would otherwise repeat.
struct Walk
{
    int open = 0;
    unsigned long long taken = 0;
    unsigned long long budget = 0;
    bool budgetRead = false;
    std::unordered_map<Adesk::Int64, Count> entering;
};
thread_local Walk t_walk;

Count saturatingSum(Count a, Count b)
{
    return b > std::numeric_limits<Count>::max() - a ? std::numeric_limits<Count>::max() : a + b;
}

// A text's characters, its format codes among them.
Count characters(ACHAR* pText)
{
    const Count n = pText ? Count(std::wcslen(pText)) : 0;
    acutDelBuffer(pText);
    return n;
}

// What the pieces a dimension is drawn with (its lines, arrowheads and text) take.
Count segmentsOfDimension(const AcDbDimension& dimension)
{
    AcDbVoidPtrArray pieces;
    dimension.explode(pieces);
    Count n = 0;
    for (int i = 0; i < pieces.length(); ++i) {
        const std::unique_ptr<AcRxObject> piece(static_cast<AcRxObject*>(pieces[i]));
        n = saturatingSum(n, zhost::segmentsOf(AcDbEntity::cast(piece.get())));
    }
    return n;
}

Count segmentsOfPolyline(const AcDbPolyline& polyline)
{
    const unsigned n = polyline.numVerts();
    const unsigned pieces = polyline.isClosed() ? n : (n ? n - 1 : 0);
    Count segments = 0;
    for (unsigned i = 0; i < pieces; ++i) {
        double bulge = 0.0;
        polyline.getBulgeAt(i, bulge);
        segments += std::fabs(bulge) < 1e-12 ? 1 : Count(zhost::chordsOf(4 * std::atan(bulge)));
    }
    return segments;
}

// The segments a primitive is drawn with, as the pictures draw it: a polyline's pieces, a polygon's
// sides, a circle's or an arc's chords, a shell's face edges, a text's characters, an image's
// pixels; each primitive at least one.
Count primitiveSegments(const HostGiPrimitive& p)
{
    Count n = 0;
    switch (p.kind) {
        case HostGiPrimitive::kPolyline:
            n = p.points.empty() ? 0 : p.points.size() - 1;
            break;
        case HostGiPrimitive::kPolygon:
            n = p.points.size();
            break;
        case HostGiPrimitive::kCircle:
        case HostGiPrimitive::kArc:
            n = Count(zhost::chordsOf(p.sweep));
            break;
        case HostGiPrimitive::kShell:
            for (size_t i = 0; i < p.faces.size(); i += size_t(std::llabs(p.faces[i])) + 1)
                n += Count(std::llabs(p.faces[i]));
            break;
        case HostGiPrimitive::kText:
            n = p.text.size();
            break;
        case HostGiPrimitive::kImage:
            n = p.pixels.size();
            break;
    }
    return std::max<Count>(n, 1);
}

// What an entity the host has no count of (the system's own) draws in full, as the hidden and
// shaded displays draw it (every edge of its faces, which the standard display works through to
// show the visible ones), whatever the view: its world pass, then its viewport pass where the world
// pass leaves the work to it, whether shown or not (a block's entity on layer 0 shows as the layer
// of the reference that draws it). An entity of a drawing is opened for read to be drawn, as its
// operations ask; one that cannot be drawn is one.
Count segmentsDrawn(const AcDbEntity& entity)
{
    AcDbEntity* pEnt = const_cast<AcDbEntity*>(&entity);
    const bool open = !entity.isReadEnabled();
    if (open && acdbOpenAcDbEntity(pEnt, entity.objectId(), AcDb::kForRead) != Acad::eOk) return 1;
    HostGiRecording rec;
    HostWorldDraw wd(&rec);
    HostViewportDraw vd(&rec);
    wd.setRegenType(kAcGiHideOrShadeCommand);
    vd.setRegenType(kAcGiHideOrShadeCommand);
    Count n = 0;
    try {
        zhost::drawEntity(pEnt, wd, vd);
        for (const HostGiPrimitive& p : rec.primitives()) n = saturatingSum(n, primitiveSegments(p));
    } catch (const AcRxAbortError&) {
        if (open) pEnt->close();
        throw;
    } catch (...) {
        n = 1;
    }
    if (open) pEnt->close();
    return n;
}

Count segmentsOfMLeader(const AcDbMLeader& leader)
{
    // Each leader line through its vertices and its dogleg, and its arrowhead.
    AcArray<int> lines;
    leader.getLeaderLineIndexes(lines);
    Count n = 0;
    for (int i = 0; i < lines.length(); ++i) {
        int vertices = 0;
        if (leader.numVertices(lines[i], vertices) == Acad::eOk) n += Count(vertices) + 4;
    }
    return n;
}

}  // namespace

namespace zhost {

EntityWalk::EntityWalk()
{
    if (t_walk.open++ > 0) return;
    t_walk.taken = 0;
    t_walk.budgetRead = false;
    // Let go rather than cleared: a clear goes through every bucket a walk through many blocks
    // left, and every operation on every entity starts a walk.
    if (!t_walk.entering.empty()) std::unordered_map<Adesk::Int64, Count>().swap(t_walk.entering);
}
EntityWalk::~EntityWalk()
{
    --t_walk.open;
}

unsigned long long segmentsOf(const AcDbEntity* pEnt)
{
    // A line and a reference (whose block is taken as it is entered) take one; an entity the host
    // has no count of (the system's own), what it draws.
    Count n = 1;
    if (!pEnt || AcDbLine::cast(pEnt) || AcDbBlockReference::cast(pEnt)) {
        n = 1;
    } else if (AcDbCircle::cast(pEnt)) {
        n = Count(chordsOf(2 * kPi));
    } else if (const AcDbArc* pArc = AcDbArc::cast(pEnt)) {
        const double sweep = angle0(pArc->endAngle() - pArc->startAngle());
        n = Count(chordsOf(sweep > 0.0 ? sweep : 2 * kPi));
    } else if (const AcDbPolyline* pPolyline = AcDbPolyline::cast(pEnt)) {
        n = segmentsOfPolyline(*pPolyline);
    } else if (AcDbSolid::cast(pEnt)) {
        n = 4;
    } else if (const AcDbMText* pText = AcDbMText::cast(pEnt)) {
        n = characters(pText->contents());
    } else if (const AcDbDimension* pDim = AcDbDimension::cast(pEnt)) {
        n = segmentsOfDimension(*pDim);
    } else if (const AcDbLeader* pLeader = AcDbLeader::cast(pEnt)) {
        n = Count(pLeader->numVertices()) + 4;  // its line and its arrowhead
    } else if (const AcDbMLeader* pMLeader = AcDbMLeader::cast(pEnt)) {
        n = segmentsOfMLeader(*pMLeader);
    } else if (const AcDbHatch* pHatch = AcDbHatch::cast(pEnt)) {
        n = ZHostRecordAccess::segments(*pHatch);
    } else if (const AcDbPolyFaceMesh* pMesh = AcDbPolyFaceMesh::cast(pEnt)) {
        n = 4 * Count(pMesh->numFaces());  // each face's edges drawn one by one
    } else if (const AcDb3dSolid* pSolid = AcDb3dSolid::cast(pEnt)) {
        n = 24 * Count(pSolid->numBoxes());  // six faces of four edges a box
    } else {
        n = segmentsDrawn(*pEnt);
    }
    // Whatever it holds, an entity is work of its own.
    return std::max<Count>(n, 1);
}

unsigned long long enteringTakes(const AcDbBlockTableRecord* pBlock)
{
    Count n = 0;
    for (size_t i = 0, count = ZHostRecordAccess::entityCount(pBlock); i < count; ++i) {
        const AcDbEntity* pEnt = AcDbEntity::cast(objectOf(ZHostRecordAccess::entityAt(pBlock, i).asOldId()));
        if (pEnt && !pEnt->isErased()) n = saturatingSum(n, segmentsOf(pEnt));
    }
    return n == 0 ? 1 : n;
}

unsigned long long blockEntityBudget()
{
    unsigned long long n = 0;
    return envBytes("ZHOST_BLOCK_BUDGET", n) ? n : kMaxBlockSegments;
}

bool takeBlockSegments(AcDbObjectId block)
{
    const AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(objectOf(block.asOldId()));
    if (!t_walk.budgetRead) {
        AcDbDatabase* pDb = pBlock ? pBlock->database() : nullptr;
        t_walk.budget = std::min(blockEntityBudget(), pDb ? drawingState(pDb).blockBudget : ~0ULL);
        t_walk.budgetRead = true;
    }
    if (t_walk.taken > t_walk.budget) return false;
    const auto counted = t_walk.entering.find(block.asOldId());
    Count n = 0;
    if (counted != t_walk.entering.end()) {
        n = counted->second;
    } else {
        // Counting may draw, and the drawing walk through blocks, this one too (an entity that
        // draws a reference to its own block): while it is counted, the block takes one.
        t_walk.entering.emplace(block.asOldId(), 1);
        n = enteringTakes(pBlock);
        t_walk.entering[block.asOldId()] = n;
    }
    t_walk.taken = saturatingSum(t_walk.taken, n);
    return true;
}

}  // namespace zhost
