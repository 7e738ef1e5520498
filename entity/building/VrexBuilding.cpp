/*
 * Free functions that keep no state between calls; what they work on is passed in. The readers
 * take values from the filer in the order they were filed and return 0 on a failed read, so a
 * caller can end its own Open there. The region helpers then serve contours already read: one
 * fills the outer contour from a wire, the others draw the holes.
 */
#include "VrexBuilding.h"

#include "GeomCutset.h"
#include "GeomEntity.h"
#include "GeomListFiling.h"
#include "GeomMeasure.h"
#include "GeomVector2d.h"
#include "GeomWire.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "VrexGeomCut.h"
#include "host/gi.h"

namespace VrexBuilding {

int OpenPoints(CVrexFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints)
{
    return GeomOpenList<short>(pFiler, aPoints, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                               [pFiler](CGeomPoint3d& pt) { return pFiler->get(&pt); });
}

int OpenOldWire(CVrexFiler* pFiler, CGeomEntity& geometry)
{
    CGeomWire wire;
    char cDrawType = 0;
    // The wire and draw type are read into locals first, so a failed read leaves those of the
    // geometry as they were; the point list is handed over directly and has no such protection.
    if (!wire.OpenDrawType(pFiler, geometry.m_aPoints, cDrawType)) return 0;
    geometry.m_nDrawType = cDrawType;
    geometry.setWire(&wire);
    return 1;
}

int OpenPair(CVrexFiler* pFiler, double& fFirst, double& fSecond)
{
    CGeomVector2d v;
    // Both sizes are set only after the whole vector is read, so on failure the caller's values
    // stand.
    if (!pFiler->get(&v)) return 0;
    fFirst = v.x;
    fSecond = v.y;
    return 1;
}

double SizeOf(const CVrexEntity& entity, const wchar_t* szName)
{
    return entity.GetPropDouble(szName) * CGeomMeasure::ScaleLength();
}

void WireToOuter(const CGeomEntity& geometry, CGeomCutset& region)
{
    const CGeomWire* pWire = geometry.getWire();
    if (pWire == nullptr) return;
    for (int i = 0; i < pWire->m_aItems.length(); ++i) region.m_cut.append(pWire->m_aItems[i]->MakeCopy());
}

void DrawHoles(const CGeomCutset& region, AcGiCommonDraw* pDraw)
{
    for (int i = 0; i < region.m_aHoles.length(); ++i) CVrexGeomCut(&region.m_aHoles[i]).commonDraw(pDraw);
}

bool WorldDrawRegion(CVrexEntity& entity, const CGeomCutset& region, AcGiWorldDraw* pWd)
{
    // The qualified name calls the base drawing itself. A virtual call from an override that uses
    // this helper would come back here without end.
    if (!entity.CVrexEntity::subWorldDraw(pWd)) return false;
    DrawHoles(region, pWd);
    return true;
}

bool ElevationRow(const wchar_t* szName, _ELEVATIONTYPE& nType, bool& bEnd)
{
    static const struct
    {
        const wchar_t* szName;
        _ELEVATIONTYPE nType;
        bool bEnd;
    } kRows[] = {{L"TopAbs", kElevationTop, false},         {L"CenterAbs", kElevationCentre, false},
                 {L"BottomAbs", kElevationBottom, false},   {L"EndTopAbs", kElevationTop, true},
                 {L"EndCenterAbs", kElevationCentre, true}, {L"EndBottomAbs", kElevationBottom, true}};
    if (szName == nullptr) return false;
    for (const auto& row : kRows) {
        // For example, "endtopabs" gives kElevationTop with bEnd true. Without a match neither
        // output is touched.
        if (CString(szName).CompareNoCase(row.szName) == 0) {
            nType = row.nType;
            bEnd = row.bEnd;
            return true;
        }
    }
    return false;
}

}  // namespace VrexBuilding
