/*
 * Files an elevation tag's content: after the version byte and the base class's record come three
 * blocks, each a show flag, two text lines and its points. Open and Save loop over the same
 * arrays, with openPoint and savePoint as a pair that must keep one field order. The version
 * decides only how many points a block has when read.
 */
#include "GeomAccTagElev.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {
const char kVersion = 1;

int openPoint(IGeomFiler* pFiler, CGeomAccTagElevPoint& pt)
{
    pt.m_bShow = 0;
    return GeomGetLowByte(pFiler, pt.m_bShow) && pFiler->get(&pt.m_strPrefix) &&
                   pFiler->get(&pt.m_strSuffix) && pFiler->get(&pt.m_strText)
               ? 1
               : 0;
}

int savePoint(IGeomFiler* pFiler, const CGeomAccTagElevPoint& pt)
{
    return GeomSetByte(pFiler, pt.m_bShow) && pFiler->set(pt.m_strPrefix) && pFiler->set(pt.m_strSuffix) &&
                   pFiler->set(pt.m_strText)
               ? 1
               : 0;
}
}  // namespace

CGeomAccTagElev::~CGeomAccTagElev() {}

int CGeomAccTagElev::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != kVersion) || !CGeomAccTagInfo::Open(pFiler))
        return 0;
    // The first records had no tag-leader point: it keeps what it held.
    const int nPoints = cVersion == 0 ? CGeomAccTagElevBlock::kTagLeader : CGeomAccTagElevBlock::kPointCount;
    // Version 0 gives 3 points a block, 9 in all, and version 1 gives 4, so 12; a wrong count
    // would take the next block's flag and texts for a point.
    for (CGeomAccTagElevBlock& block : m_aBlock) {
        block.m_bShow = 0;
        if (!GeomGetLowByte(pFiler, block.m_bShow) || !pFiler->get(&block.m_strHead) ||
            !pFiler->get(&block.m_strFoot))
            return 0;
        for (int i = 0; i < nPoints; ++i) {
            if (!openPoint(pFiler, block.m_aPoint[i])) return 0;
        }
    }
    return 1;
}

int CGeomAccTagElev::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !pFiler->set(kVersion) || !CGeomAccTagInfo::Save(pFiler)) return 0;
    for (const CGeomAccTagElevBlock& block : m_aBlock) {
        if (!GeomSetByte(pFiler, block.m_bShow) || !pFiler->set(block.m_strHead) ||
            !pFiler->set(block.m_strFoot))
            return 0;
        // Goes over all four points, tag leader included, as Open expects of version 1.
        for (const CGeomAccTagElevPoint& pt : block.m_aPoint) {
            if (!savePoint(pFiler, pt)) return 0;
        }
    }
    return 1;
}
