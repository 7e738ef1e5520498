#pragma once

// What the building classes share: the pieces of their older records (a point list, the old wire
// record, a pair of sizes, sizes kept as variables), the outline of a region built from an old
// wire, the drawing of a region's holes, and the elevation rows of the palette.

#include "GeomArray.h"
#include "GeomElevationType.h"
#include "GeomPoint3d.h"

class AcGiCommonDraw;
class AcGiWorldDraw;
class CGeomCutset;
class CGeomEntity;
class CVrexEntity;
class CVrexFiler;

namespace VrexBuilding {

// A short count, then that many points, which replace the list.
int OpenPoints(CVrexFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints);
// The old wire record: it becomes the geometry's wire, fills its point list and gives its draw
// type. 0 when the record cannot be read whole: a damaged record is not reported as read.
int OpenOldWire(CVrexFiler* pFiler, CGeomEntity& geometry);
// Two sizes filed as one 2D vector: the first from x, the second from y.
int OpenPair(CVrexFiler* pFiler, double& fFirst, double& fSecond);
// A size older records kept only as a variable of the size scope (internal unit), in drawing
// units at the current length unit; 0 when the variable is absent.
double SizeOf(const CVrexEntity& entity, const wchar_t* szName);

// Copies of the wire's curves appended to the region's outer contour, in order; nothing without
// a wire.
void WireToOuter(const CGeomEntity& geometry, CGeomCutset& region);
// Every hole contour of the region; the outer contour is the mesh's business.
void DrawHoles(const CGeomCutset& region, AcGiCommonDraw* pDraw);
// The world drawing of an object with a region: the entity's drawing, then the holes. False,
// without the holes, when the entity leaves the drawing to the viewport pass.
bool WorldDrawRegion(CVrexEntity& entity, const CGeomCutset& region, AcGiWorldDraw* pWd);

// The palette's elevation rows of a member (ignoring case): "TopAbs", "CenterAbs", "BottomAbs",
// and with bEnd the same at the member's far end ("EndTopAbs", ...). False for any other name.
bool ElevationRow(const wchar_t* szName, _ELEVATIONTYPE& nType, bool& bEnd);

}  // namespace VrexBuilding
