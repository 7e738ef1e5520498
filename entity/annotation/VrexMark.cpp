/*
 * Shows a mark of a given kind and size at a point by means of plain host entities that it builds
 * and owns. RecalcLayout is the centre: it deletes the old children, lets one of three builders
 * make new ones about the origin, then carries them to the mark's frame. Opening a record ends
 * with that call, and drawing and moving work on the children the last layout left. The size is
 * held as a property, not as a field of the geometry. A new size or kind therefore reaches the
 * children only when RecalcLayout runs again.
 */
#include "VrexMark.h"

#include <memory>

#include "GeomConst.h"
#include "GeomMatrix3d.h"
#include "GeomPoint2d.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gecurve.h"
#include "host/gi.h"
#include "host/grip.h"
#include "host/hatch.h"
#include "host/solid3d.h"

VREX_DEFINE_ENTITY(CVrexMark, L"VREX_MARK")

namespace {

const wchar_t kMarker[] = L"CVrexMark";
// Save writes this version. Open accepts 0 to 5: versions 4 and 5 go through OpenInternal, 0 to 3
// through openOld.
const char kVersion = 5;

// The kinds by family; any other kind is a collision mark.
const int kKindDuctlineFirst = 2;
const int kKindDuctlineLast = 3;
const int kKindPoint = 4;

const int kPrismSides = 16;

// A layout makes at most two children: the list grows by that much, not by the array's default.
const int kMostChildren = 2;

}  // namespace

CVrexMark::CVrexMark() : m_aChild(0, kMostChildren) {}

// The child list starts empty instead of being copied: each mark deletes its own children, so
// shared pointers would be deleted twice.
CVrexMark::CVrexMark(const CVrexMark& other) : CVrexEntityOf(), m_aChild(0, kMostChildren)
{
    CVrexEntity::operator=(other);
}

CVrexMark::~CVrexMark()
{
    deleteChildren();
}

void CVrexMark::deleteChildren()
{
    for (int i = 0; i < m_aChild.length(); ++i) delete m_aChild[i];
    // The length is reset so that no deleted pointer stays in reach and the builders append to an
    // empty list.
    m_aChild.setLogicalLength(0);
}

const AcDbEntity* CVrexMark::child(int nIndex) const
{
    // The mark keeps ownership. The pointer holds only until the next RecalcLayout, which deletes
    // the children.
    return nIndex >= 0 && nIndex < m_aChild.length() ? m_aChild[nIndex] : nullptr;
}

double CVrexMark::markSize() const
{
    return GetPropDouble(CGeomEntMark::g_szMarkSize);
}

// ------------------------------------------------------------------ palette

int CVrexMark::GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    // The size is held in drawing units, as the children are built, where the length rows of the
    // palette hold the internal unit: it is shown as it stands.
    if (pDesc != nullptr && pDesc->lpszName != nullptr &&
        CString(pDesc->lpszName).CompareNoCase(CGeomEntMark::g_szMarkSize) == 0) {
        value = markSize();
        return 1;
    }
    return CVrexEntity::GetDisplayPropValue(pDesc, value);
}

// ------------------------------------------------------------------ record

int CVrexMark::Save(CVrexFiler* pFiler) const
{
    const CGeomEntMark* pMark = getGeom();
    if (pFiler == nullptr || pMark == nullptr) return 0;
    // Base part, head, then geometry: Open reads them in this same order, and the first failure
    // ends the write.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pMark->SaveInternal(pFiler);
}

int CVrexMark::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntMark* pMark = setGeom();
    if (pMark == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    const int bRead = cVersion >= 4 ? pMark->OpenInternal(pFiler) : openOld(pFiler, *pMark, cVersion);
    if (!bRead) return 0;
    // The children are not part of what Save writes here, so they are built anew once the geometry
    // and the size are known. A failed read returns before this.
    RecalcLayout();
    return 1;
}

// Each version added to the end of the one before: 0 holds origin and size, 1 adds three points, 2
// a string and 3 two ids. A version 2 record thus stops after the string. None of them holds a
// kind, so the geometry keeps the one it has.
int CVrexMark::openOld(CVrexFiler* pFiler, CGeomEntMark& mark, char cVersion)
{
    int nSize = 0;
    if (!pFiler->get(&mark.m_pShell->m_ptOrigin) || !pFiler->get(&nSize)) return 0;
    // The old whole-number size moves into the property that markSize reads; 20 becomes 20.0.
    AddPropDouble(CGeomEntMark::g_szMarkSize, double(nSize));
    if (cVersion >= 1) {
        // The old label points, kept by nothing now.
        CGeomPoint2d ptDropped;
        // The values are dropped but must still be read, or the filer would not stand at the
        // fields that follow.
        for (int i = 0; i < 3; ++i) {
            if (!pFiler->get(&ptDropped)) return 0;
        }
    }
    if (cVersion >= 2) {
        CString strDropped;
        if (!pFiler->get(&strDropped)) return 0;
    }
    if (cVersion >= 3) return pFiler->getAdesk(&mark.m_id1) && pFiler->getAdesk(&mark.m_id2);
    return 1;
}

// ------------------------------------------------------------------ children

void CVrexMark::RecalcLayout()
{
    assertWriteEnabled();
    const CGeomEntMark* pMark = getGeom();
    if (pMark == nullptr) return;
    const CGeomAxis& frame = *pMark->m_pShell;
    CGeomMatrix3d toFrame;
    toFrame.setToAlignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                               CGeomVector3d::kZAxis, frame.m_ptOrigin, frame.m_vXDir, frame.vYDir(),
                               frame.m_vZDir);
    deleteChildren();
    const int nKind = pMark->m_nKind;
    // Kinds 2 and 3 give a prism and 4 a partly filled disc. Any other value, 0 and 1 included,
    // gives a sphere, so an unknown kind still shows.
    if (nKind >= kKindDuctlineFirst && nKind <= kKindDuctlineLast)
        RecalcLayoutDuctline();
    else if (nKind == kKindPoint)
        RecalcLayoutPoint();
    else
        RecalcLayoutCollision();
    // The builders know nothing of the frame. With a frame origin of (100,50,0), a sphere made
    // about (0,0,0) ends up centred there.
    const AcGeMatrix3d xform = CVrexGeomMap::matrix(toFrame);
    for (int i = 0; i < m_aChild.length(); ++i) {
        if (m_aChild[i] != nullptr) m_aChild[i]->transformBy(xform);
    }
}

void CVrexMark::RecalcLayoutCollision()
{
    if (getGeom() == nullptr) return;
    std::unique_ptr<AcDb3dSolid> pSphere(new AcDb3dSolid());
    pSphere->createSphere(markSize() * 0.5);
    // From here the list owns the solid; until then the smart pointer would free it if an
    // exception were thrown.
    m_aChild.append(pSphere.release());
}

void CVrexMark::RecalcLayoutDuctline()
{
    if (getGeom() == nullptr) return;
    const double s = markSize();
    std::unique_ptr<AcDb3dSolid> pPrism(new AcDb3dSolid());
    // Equal bottom and top radii turn the pyramid into a prism. A size of 8 gives a height of 2
    // and radii of 4.
    pPrism->createPyramid(s * 0.25, kPrismSides, s * 0.5, s * 0.5);
    m_aChild.append(pPrism.release());
}

void CVrexMark::RecalcLayoutPoint()
{
    if (getGeom() == nullptr) return;
    const double r = markSize() * 0.5;
    const AcGePoint2d o(0, 0);
    // The first and the third quarter of the disc, as one loop through its centre.
    AcGeVoidPointerArray aEdges;
    AcGeIntArray aTypes;
    // With r = 5 the loop runs from the centre to (5,0), round to (0,5), back to the centre, out
    // to (-5,0), round to (0,-5) and back. aTypes must name the edges in this same order.
    aEdges.append(new AcGeLineSeg2d(o, AcGePoint2d(r, 0)));
    aEdges.append(new AcGeCircArc2d(o, r, 0.0, GeomConst::kPi / 2));
    aEdges.append(new AcGeLineSeg2d(AcGePoint2d(0, r), o));
    aEdges.append(new AcGeLineSeg2d(o, AcGePoint2d(-r, 0)));
    aEdges.append(new AcGeCircArc2d(o, r, GeomConst::kPi, 3 * GeomConst::kPi / 2));
    aEdges.append(new AcGeLineSeg2d(AcGePoint2d(0, -r), o));
    for (int nType : {AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kLine, AcDbHatch::kLine,
                      AcDbHatch::kCirArc, AcDbHatch::kLine})
        aTypes.append(nType);

    std::unique_ptr<AcDbHatch> pHatch(new AcDbHatch());
    if (pHatch->appendLoop(AcDbHatch::kDefault, aEdges, aTypes) != Acad::eOk) {
        // The hatch takes the edges only when it keeps the loop.
        for (int i = 0; i < aEdges.length(); ++i) {
            // The array holds untyped pointers, so the matching entry of aTypes tells which class
            // to delete.
            if (aTypes[i] == AcDbHatch::kCirArc)
                delete static_cast<AcGeCircArc2d*>(aEdges[i]);
            else
                delete static_cast<AcGeLineSeg2d*>(aEdges[i]);
        }
    }
    pHatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    pHatch->evaluateHatch(false);
    m_aChild.append(pHatch.release());
    // The full circle also outlines the two quarters that the hatch leaves empty.
    m_aChild.append(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, r));
}

// ------------------------------------------------------------------ drawing and moving

Adesk::Boolean CVrexMark::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        if (getGeom() == nullptr || pWd == nullptr) return true;
        const Adesk::UInt16 nColor = colorIndex();
        for (int i = 0; i < m_aChild.length(); ++i) {
            AcDbEntity* pChild = m_aChild[i];
            if (pChild == nullptr) continue;
            // Set at each draw, so a change of the mark's colour shows without a new layout.
            pChild->setColorIndex(nColor, true);
            pChild->worldDraw(pWd);
        }
        return true;
    });
}

Acad::ErrorStatus CVrexMark::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        CVrexEntity::subTransformBy(xform);
        // The children already lie in drawing coordinates, so they take the same matrix as the
        // mark and need no rebuilding.
        for (int i = 0; i < m_aChild.length(); ++i) {
            if (m_aChild[i] != nullptr) m_aChild[i]->transformBy(xform);
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips and snaps

Acad::ErrorStatus CVrexMark::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                              int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntMark* pMark = getGeom();
        if (pMark == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without the grip room the mark just has no grip; this is not reported as an error.
        if (pRoom == nullptr) return Acad::eOk;
        if (AcDbGripData* pGrip = pRoom->AllocateAcadData(pMark->m_pShell->m_ptOrigin, kGripGeneral, 0))
            grips.append(pGrip);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexMark::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    assertReadEnabled();
    return osnapInsertionAndNodes(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                  geomIds);
}
