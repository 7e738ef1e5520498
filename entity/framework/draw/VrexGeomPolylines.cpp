/*
 * Sends each point list to the host as one polyline, converting its points into a buffer shared by
 * all the lists of a call.
 */
#include "VrexGeomPolylines.h"

#include <vector>

#include "VrexGeomMap.h"
#include "host/gi.h"

CVrexGeomPolylines::CVrexGeomPolylines(const AcObjArray<AcMemArray<CGeomPoint3d>>* pPolylines)
    : m_pPolylines(pPolylines)
{}

CVrexGeomPolylines::~CVrexGeomPolylines() {}

int CVrexGeomPolylines::commonDraw(AcGiCommonDraw* pDraw) const
{
    if (m_pPolylines == nullptr || pDraw == nullptr) return 1;
    AcGiGeometry* pGeometry = pDraw->rawGeometry();
    if (pGeometry == nullptr) return 1;
    std::vector<AcGePoint3d> aPoints;
    for (int i = 0; i < m_pPolylines->length(); ++i) {
        const AcMemArray<CGeomPoint3d>& polyline = (*m_pPolylines)[i];
        if (polyline.length() < 2) continue;
        // Clearing keeps the capacity, so a later list allocates only when it is longer than those
        // before it.
        aPoints.clear();
        for (int k = 0; k < polyline.length(); ++k) aPoints.push_back(CVrexGeomMap::point(polyline[k]));
        // The host gets the points as given; a closed outline must repeat its first point.
        pGeometry->polyline(Adesk::UInt32(aPoints.size()), aPoints.data(), nullptr, -1);
    }
    return 1;
}
