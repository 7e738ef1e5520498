// CVrexFlex: the class, its record and older versions, its snaps and grips.

#include "VrexFlex.h"

#include "GeomLine.h"
#include "GeomListFiling.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/grip.h"

// Files a flexible hose, reads it back from current and older records, and offers its snap points
// and grips. Save writes the base entity, a head with marker and version, then the hose's internal
// block; Open reads in that order and hands versions below the current one to openOld. Old layouts
// are positional, so even values no longer wanted must be read to reach the next. Snaps and grips
// take the start from the shell's origin and the finish from m_axisFinish, with the path points
// between them.
VREX_DEFINE_ENTITY(CVrexFlex, L"VREX_FLEX")

namespace {

const wchar_t kMarker[] = L"CVrexFlex";
// Written by Save and the highest version Open accepts. Once it is raised, records of version 7 go
// to openOld, which must then know their layout.
const char kVersion = 7;

// Point lists of old records: a short count, then the points; they replace the hose's.
int OpenPoints(CVrexFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints)
{
    return GeomOpenValues<short>(pFiler, aPoints, GeomListStart::kClearOnCount, GeomListFailed::kDropped);
}

// An old draw block: the hose takes its draw type, its points and its wire (none when it holds no
// item).
int OpenDrawBlock(CVrexFiler* pFiler, CGeomEntFlex& flex)
{
    CGeomWire wire;
    char cDrawType = 0;
    // The points go straight into the hose, but the draw type is stored only after the whole block
    // has been read.
    if (!wire.OpenDrawType(pFiler, flex.m_aPoints, cDrawType)) return 0;
    flex.m_nDrawType = cDrawType;
    flex.setWire(wire.isEmpty() ? nullptr : &wire);
    return 1;
}

// A host object id of an old record, read and dropped.
int SkipHostId(CVrexFiler* pFiler)
{
    AcDbObjectId id;
    return pFiler->get(&id);
}

// The midpoint of two points.
CGeomPoint3d Middle(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a + (b - a) * 0.5;
}

}  // namespace

CVrexFlex::CVrexFlex() {}

// The base is built empty; the content then comes through the base class assignment.
CVrexFlex::CVrexFlex(const CVrexFlex& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexFlex::~CVrexFlex() {}

CGeomConnNeck CVrexFlex::GetStartNeck() const
{
    const CGeomEntFlex* pFlex = getGeom();
    return pFlex != nullptr ? pFlex->GetStartNeck() : CGeomConnNeck();
}

CGeomConnNeck CVrexFlex::GetFinishNeck() const
{
    const CGeomEntFlex* pFlex = getGeom();
    return pFlex != nullptr ? pFlex->GetFinishNeck() : CGeomConnNeck();
}

void CVrexFlex::subViewportDraw(AcGiViewportDraw* pVd)
{
    viewportDrawAsEntity(pVd);
}

// ------------------------------------------------------------------ record

int CVrexFlex::Save(CVrexFiler* pFiler) const
{
    const CGeomEntFlex* pFlex = getGeom();
    if (pFiler == nullptr || pFlex == nullptr) return 0;
    // The chain stops at the first part that fails, and Open depends on this order.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pFlex->SaveInternal(pFiler);
}

int CVrexFlex::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntFlex* pFlex = setGeom();
    // A version above the current one has a layout unknown here, so the record is refused rather
    // than misread.
    if (pFlex == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pFlex->OpenInternal(pFiler);
    return openOld(pFiler, *pFlex, cVersion);
}

int CVrexFlex::openOld(CVrexFiler* pFiler, CGeomEntFlex& flex, int nVersion)
{
    // After version 0, which is points alone, the layouts are: 1 to 4 start with a draw block; 1
    // then files both ends in its own form; 2 has two host ids before the finish axis; 3 and 6 end
    // with that axis; 4 and 5 add a point list after it.
    if (nVersion == 0) {
        if (!OpenPoints(pFiler, flex.m_aPoints)) return 0;
        // The path as a chain of straight lines.
        CGeomWire wire;
        // Four points give three lines; a single point or none leaves the wire empty, and the hose
        // then gets no wire.
        for (int i = 1; i < flex.m_aPoints.length(); ++i)
            wire.appendLine(new CGeomLine(flex.m_aPoints[i - 1], flex.m_aPoints[i]));
        flex.setWire(wire.isEmpty() ? nullptr : &wire);
        return 1;
    }
    if (nVersion <= 4 && !OpenDrawBlock(pFiler, flex)) return 0;
    if (nVersion == 1) {
        // Each end's origin and Z; the X directions stay as they were.
        CGeomPoint3d ptOrigin;
        CGeomVector3d vZ;
        // Each end is filed as host id, origin, Z. All three are read before the start is changed,
        // so a failed read leaves it as it was.
        if (!SkipHostId(pFiler) || !pFiler->get(&ptOrigin) || !pFiler->get(&vZ)) return 0;
        flex.m_pShell->m_ptOrigin = ptOrigin;
        flex.m_pShell->m_vZDir = vZ;
        if (!SkipHostId(pFiler) || !pFiler->get(&ptOrigin) || !pFiler->get(&vZ)) return 0;
        // Starts from the present finish axis, so that its X direction survives when only origin
        // and Z are replaced.
        CGeomAxis finish = flex.getFinish();
        finish.m_ptOrigin = ptOrigin;
        finish.m_vZDir = vZ;
        flex.setFinish(finish);
        // The record closes with an integer that is not kept, but failing to read it still fails
        // the record.
        int nUnused = 0;
        return pFiler->get(&nUnused);
    }
    if (nVersion == 2 && (!SkipHostId(pFiler) || !SkipHostId(pFiler))) return 0;
    CGeomAxis finish;
    if (!finish.Open(pFiler)) return 0;
    flex.setFinish(finish);
    // In version 4 this list replaces the points the draw block has just filled in.
    if ((nVersion == 4 || nVersion == 5) && !OpenPoints(pFiler, flex.m_aPoints)) return 0;
    return 1;
}

// ------------------------------------------------------------------ snaps and grips

Acad::ErrorStatus CVrexFlex::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // The start is the insertion point; the finish follows it.
        const Acad::ErrorStatus es = osnapInsertionAndNodes(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                            viewXform, snapPoints, geomIds);
        const CGeomEntFlex* pFlex = getGeom();
        // Only the end snap adds the finish, and only when the shared snaps succeeded.
        if (es == Acad::eOk && osnapMode == AcDb::kOsModeEnd && pFlex != nullptr)
            snapPoints.append(CVrexGeomMap::point(pFlex->m_axisFinish.m_ptOrigin));
        return es;
    });
}

Acad::ErrorStatus CVrexFlex::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                              int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntFlex* pFlex = getGeom();
        if (pFlex == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip room the hose simply has no grips; this is not reported as an error.
        if (pRoom == nullptr) return Acad::eOk;
        auto add = [&](const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex) {
            // An allocation that yields nothing is skipped, so no null pointer enters the list.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(pt, nType, nIndex)) grips.append(pGrip);
        };
        const CGeomPoint3d ptStart = pFlex->m_pShell->m_ptOrigin;
        const CGeomPoint3d ptFinish = pFlex->m_axisFinish.m_ptOrigin;
        add(ptStart, kGripGeneral, 0);
        // With no request callback set, only the two end grips are offered.
        add(ptFinish, kGripGeneral, 1);
        // Moving a path point is the outside application's work.
        if (CZoltEntityArx::GetArx()->m_pfnRequest == nullptr) return Acad::eOk;
        const AcMemArray<CGeomPoint3d>& aPath = pFlex->m_aPoints;
        CGeomPoint3d ptPrevious = ptStart;
        // Vertex grip i lies halfway between path point i and the point before it, the start for i
        // = 0. Two path points give point grips 0 and 1 and vertex grips 0, 1 and 2, the last from
        // the line after the loop.
        for (int i = 0; i < aPath.length(); ++i) {
            add(aPath[i], kGripFlexPoint, i);
            add(Middle(ptPrevious, aPath[i]), kGripFlexVertex, i);
            ptPrevious = aPath[i];
        }
        // With an empty path ptPrevious is still the start, so one vertex grip with index 0 sits
        // midway between the ends.
        add(Middle(ptPrevious, ptFinish), kGripFlexVertex, aPath.length());
        return Acad::eOk;
    });
}
