// The tag's host children: the plain leader, the multileader, the arrow leader, the area hatch and
// the area solid, each built from the geometry by its own Create. The drawing's styles they take
// are looked up with every table, record and dictionary closed again before the call ends.

#include <cmath>
#include <memory>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagLead.h"
#include "GeomConst.h"
#include "GeomShell.h"
#include "VrexGeomMap.h"
#include "VrexTag.h"
#include "VrexTagStyles.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/solid3d.h"

namespace {

const double kTiny = GeomConst::kFixedEps;

// The id of the drawing's dimension style of that name, null when the drawing or the style is
// missing; pArrowSize, when given, receives the style's arrow size (0 without a style).
AcDbObjectId DimStyle(AcDbDatabase* pDb, const CString& strName, double* pArrowSize)
{
    if (pArrowSize != nullptr) *pArrowSize = 0.0;
    CVrexReadOpen<AcDbDimStyleTable> table;
    if (pDb == nullptr || pDb->getDimStyleTable(table.ref(), AcDb::kForRead) != Acad::eOk ||
        table.get() == nullptr)
        return AcDbObjectId();
    if (pArrowSize == nullptr) {
        AcDbObjectId id;
        return table.get()->getAt(strName, id) == Acad::eOk ? id : AcDbObjectId();
    }
    CVrexReadOpen<AcDbSymbolTableRecord> record;
    if (table.get()->getAt(strName, record.ref(), AcDb::kForRead) != Acad::eOk || record.get() == nullptr)
        return AcDbObjectId();
    const AcDbDimStyleTableRecord* pStyle = AcDbDimStyleTableRecord::cast(record.get());
    if (pStyle == nullptr) return AcDbObjectId();
    *pArrowSize = pStyle->dimasz();
    return pStyle->objectId();
}

// A leader or multileader plane: through the point, the tag's normal.
AcGePlane PlaneAt(const CGeomPoint3d& pt, const CGeomEntTag& tag)
{
    return AcGePlane(CVrexGeomMap::point(pt), CVrexGeomMap::vector(tag.m_pShell->m_vZDir));
}

// The dogleg of a multileader whose last vertex is pt: away from the side of the tag box the
// point lies beyond (left, right, above, below, tested in that order), along +X inside the box.
CGeomVector3d DoglegDirection(const CGeomEntTag& tag, const CGeomPoint3d& pt)
{
    const CGeomAxis& axis = *tag.m_pShell;
    const tagDOUBLE2 size = tag.GetTagSize();
    const CGeomVector3d vX = axis.m_vXDir, vY = axis.vYDir();
    const CGeomPoint3d& O = axis.m_ptOrigin;
    if ((pt - O).dotProduct(-vX) > -kTiny) return vX;
    if ((pt - (O + vX * size.cx)).dotProduct(vX) > -kTiny) return -vX;
    if ((pt - O).dotProduct(vY) > -kTiny) return -vY;
    if ((pt - (O - vY * size.cy)).dotProduct(-vY) > -kTiny) return vY;
    return vX;
}

}  // namespace

void CVrexTag::giveTraits(AcDbEntity& child) const
{
    child.setLayer(layerId(), true, false);
    child.setColorIndex(colorIndex(), true);
}

int CVrexTag::CreateLeader()
{
    assertWriteEnabled();
    DeleteChild(m_pLeader);
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return 0;
    const CGeomAccTagLead& lead = *pTag->m_pLeader;
    if (!lead.m_bLeader || lead.m_bMLeader || lead.m_aVertex.length() < 2) return 0;

    std::unique_ptr<AcDbLeader> pLeader(new AcDbLeader());
    const AcGePlane plane = PlaneAt(lead.m_aVertex[0], *pTag);
    pLeader->setPlane(plane);
    for (int i = 0; i < lead.m_aVertex.length(); ++i)
        pLeader->appendVertex(plane.closestPointTo(CVrexGeomMap::point(lead.m_aVertex[i])));
    const AcDbObjectId idStyle = DimStyle(database(), lead.m_strStyle, nullptr);
    pLeader->setDimensionStyle(idStyle);
    // Arrowhead and spline only with the style.
    if (!idStyle.isNull() && lead.m_bArrow)
        pLeader->enableArrowHead();
    else
        pLeader->disableArrowHead();
    if (!idStyle.isNull() && lead.m_bSpline)
        pLeader->setToSplineLeader();
    else
        pLeader->setToStraightLeader();
    giveTraits(*pLeader);
    pLeader->setDimclrd(color());
    m_pLeader = pLeader.release();
    return 1;
}

int CVrexTag::CreateMLeader()
{
    assertWriteEnabled();
    DeleteChild(m_pMLeader);
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return 0;
    const CGeomAccTagLead& lead = *pTag->m_pLeader;
    if (!lead.m_bLeader || !lead.m_bMLeader || lead.m_aVertex.length() < 2) return 0;

    m_pMLeader = new AcDbMLeader();
    const AcGePlane plane = PlaneAt(lead.m_aVertex[0], *pTag);
    m_pMLeader->setPlane(plane);
    int nLine = 0;
    m_pMLeader->addLeaderLine(plane.closestPointTo(CVrexGeomMap::point(lead.m_aVertex[0])), nLine);
    for (int i = 1; i < lead.m_aVertex.length(); ++i)
        m_pMLeader->addLastVertex(nLine, plane.closestPointTo(CVrexGeomMap::point(lead.m_aVertex[i])));

    // Without the style the multileader stays as built so far, with the host's defaults.
    const CGeomPoint3d ptLast = lead.m_aVertex[lead.m_aVertex.length() - 1];
    AcDbMLeader* pLeader = m_pMLeader;
    if (!WithMLeaderStyle(database(), lead.m_strStyle, [&](const AcDbMLeaderStyle& style) {
            pLeader->setMLeaderStyle(style.objectId());
            pLeader->setDoglegDirection(nLine, CVrexGeomMap::vector(DoglegDirection(*pTag, ptLast)));
        }))
        return 0;
    giveTraits(*m_pMLeader);
    return 1;
}

int CVrexTag::CreateArrowLeader()
{
    assertWriteEnabled();
    DeleteChild(m_pArrowLeader);
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return 0;
    if (pTag->GetTagType() != CGeomEntTag::kTagArrow) return 1;
    const CGeomAccTagArrow* pArrow = dynamic_cast<const CGeomAccTagArrow*>(pTag->GetTagInfo());
    if (pArrow == nullptr) return 0;
    double fLength = pArrow->m_fLength;
    if (pArrow->m_nStyle != 5 || std::fabs(fLength) < kTiny) return 1;

    const CGeomAxis& axis = *pTag->m_pShell;
    std::unique_ptr<AcDbLeader> pLeader(new AcDbLeader());
    const AcGePlane plane = PlaneAt(axis.m_ptOrigin, *pTag);
    pLeader->setPlane(plane);
    double fArrowSize = 0.0;
    const AcDbObjectId idStyle = DimStyle(database(), pArrow->m_strStyle, &fArrowSize);
    // Always a little longer than its two arrowheads.
    if (fArrowSize > kTiny && fLength - 2.0 * fArrowSize < -kTiny) fLength = 2.001 * fArrowSize;
    const CGeomPoint3d ptFar = axis.m_ptOrigin + axis.m_vXDir * fLength;
    // The arrowhead sits at the first vertex: at the far end unless the arrow is reversed.
    const bool bReverse = std::fabs(pArrow->m_dReverse) >= kTiny;
    for (const CGeomPoint3d& pt : {bReverse ? axis.m_ptOrigin : ptFar, bReverse ? ptFar : axis.m_ptOrigin})
        pLeader->appendVertex(plane.closestPointTo(CVrexGeomMap::point(pt)));
    pLeader->setDimensionStyle(idStyle);
    pLeader->enableArrowHead();
    pLeader->setToStraightLeader();
    giveTraits(*pLeader);
    pLeader->setDimclrd(color());
    m_pArrowLeader = pLeader.release();
    return 1;
}

int CVrexTag::CreateAreaHatch()
{
    assertWriteEnabled();
    DeleteChild(m_pHatch);
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return 0;
    if (pTag->GetTagType() != CGeomEntTag::kTagArea) return 1;
    const CGeomAccTagArea* pArea = dynamic_cast<const CGeomAccTagArea*>(pTag->GetTagInfo());
    if (pArea == nullptr) return 0;

    // The pattern type words compare case-sensitively; "Custom" and any unknown word are custom.
    AcDbHatch::HatchPatternType nType = AcDbHatch::kCustomDefined;
    CString strName = pArea->m_strPattern;
    if (pArea->m_strPatternType == L"UserDefined") {
        nType = AcDbHatch::kUserDefined;
        strName = L"_U";
    } else if (pArea->m_strPatternType == L"Predefined") {
        nType = AcDbHatch::kPreDefined;
    }
    // The hatch becomes the child only once it is whole: a failed step leaves no child behind.
    std::unique_ptr<AcDbHatch> pHatch(new AcDbHatch());
    if (pHatch->setPattern(nType, strName) != Acad::eOk) return 0;
    pHatch->setDatabaseDefaults();
    pHatch->setAssociative(false);
    const double l = pArea->m_fLength, w = pArea->m_fWidth;
    AcGePoint2dArray aLoop;
    for (const AcGePoint2d& pt :
         {AcGePoint2d(0, 0), AcGePoint2d(0, -w), AcGePoint2d(l, -w), AcGePoint2d(l, 0), AcGePoint2d(0, 0)})
        aLoop.append(pt);
    pHatch->appendLoop(AcDbHatch::kExternal, aLoop, AcGeDoubleArray());
    pHatch->setPatternScale(std::fabs(pArea->m_fPatternScale) < kTiny ? 1.0 : pArea->m_fPatternScale);
    pHatch->setPatternAngle(pArea->m_fPatternAngle * GeomConst::kPi / 180.0);
    if (pHatch->setPattern(nType, strName) != Acad::eOk) return 0;
    pHatch->setNormal(AcGeVector3d::kZAxis);
    if (pHatch->evaluateHatch(false) != Acad::eOk) return 0;
    pHatch->transformBy(CVrexGeomMap::matrix(pTag->GetTagMatrix()));
    m_pHatch = pHatch.release();
    return 1;
}

int CVrexTag::CreateAreaSolid()
{
    assertWriteEnabled();
    DeleteChild(m_pSolid);
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return 0;
    if (pTag->GetTagType() != CGeomEntTag::kTagArea) return 1;
    const CGeomAccTagArea* pArea = dynamic_cast<const CGeomAccTagArea*>(pTag->GetTagInfo());
    if (pArea == nullptr) return 0;
    const double l = pArea->m_fLength, w = pArea->m_fWidth, h = pArea->m_fHeight;
    if (std::fabs(h) < kTiny) return 1;

    std::unique_ptr<AcDb3dSolid> pSolid(new AcDb3dSolid());
    if (pSolid->createBox(l, w, h) != Acad::eOk) return 0;
    pSolid->setDatabaseDefaults();
    // The box spans x 0 to l, y -w to 0 and z 0 to h of the tag plane.
    pSolid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(l / 2.0, -w / 2.0, h / 2.0)));
    pSolid->transformBy(CVrexGeomMap::matrix(pTag->GetTagMatrix()));
    m_pSolid = pSolid.release();
    return 1;
}
