/*
 * Reads, writes and draws a tag, and keeps its child entities in step with its geometry. The five
 * child pointers are the shared state: Open, RecalcLayout and SetElevation change or read the
 * geometry and then run the same five Create calls, and subWorldDraw draws whichever children
 * exist.
 */
#include "VrexTag.h"

#include <cmath>

#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "VrexAccTag.h"
#include "VrexAccTagFrame.h"
#include "VrexFiler.h"
#include "VrexGuarded.h"
#include "host/gi.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/solid3d.h"

VREX_DEFINE_ENTITY(CVrexTag, L"VREX_TAG")

namespace {

const wchar_t kMarker[] = L"CVrexTag";
// Open tests for equality with this number, so after a raise the records of version 15 go to
// OpenOld, which must then know them.
const char kVersion = 15;

}  // namespace

CVrexTag::CVrexTag()
    : m_pMLeader(nullptr), m_pLeader(nullptr), m_pHatch(nullptr), m_pSolid(nullptr), m_pArrowLeader(nullptr)
{}

// The child pointers start null and are not copied, since both tags would otherwise delete the
// same entities.
CVrexTag::CVrexTag(const CVrexTag& other)
    : CVrexEntityOf(),
      m_pMLeader(nullptr),
      m_pLeader(nullptr),
      m_pHatch(nullptr),
      m_pSolid(nullptr),
      m_pArrowLeader(nullptr)
{
    CVrexEntity::operator=(other);
}

CVrexTag::~CVrexTag()
{
    DeleteChild(m_pHatch);
    DeleteChild(m_pSolid);
    DeleteChild(m_pLeader);
    DeleteChild(m_pArrowLeader);
    DeleteChild(m_pMLeader);
}

// ------------------------------------------------------------------ record

int CVrexTag::Save(CVrexFiler* pFiler) const
{
    const CGeomEntTag* pTag = getGeom();
    if (pFiler == nullptr || pTag == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pTag->SaveInternal(pFiler);
}

int CVrexTag::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntTag* pTag = setGeom();
    if (pTag == nullptr) return 0;
    // No version keeps the vertices of the record read before.
    pTag->m_pLeader->m_aVertex.setLogicalLength(0);
    if (cVersion == kVersion ? !pTag->OpenInternal(pFiler) : !OpenOld(pFiler, cVersion)) return 0;
    // The answers of the Create calls are not looked at, so a child that can't be built doesn't
    // fail the read.
    CreateAreaHatch();
    CreateAreaSolid();
    CreateLeader();
    CreateMLeader();
    CreateArrowLeader();
    return 1;
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexTag::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntTag* pTag = getGeom();
        if (pTag == nullptr || pWd == nullptr) return true;
        CVrexAccTag(pTag).commonDraw(pWd, this);
        // The children are in no database, so the host never draws them by itself and the tag has
        // to.
        for (AcDbEntity* pChild :
             std::initializer_list<AcDbEntity*>{m_pLeader, m_pArrowLeader, m_pMLeader, m_pHatch, m_pSolid})
            if (pChild != nullptr) pChild->worldDraw(pWd);
        CVrexAccTagFrame(pTag->m_pFrame)
            .commonDraw(pWd, pTag->m_strFrameType, pTag->GetTagSize(), pTag->GetTagMatrix());
        return true;
    });
}

// ------------------------------------------------------------------ children and elevation

void CVrexTag::RecalcLayout()
{
    GuardedVoid([&]() {
        assertWriteEnabled();
        CreateAreaHatch();
        CreateAreaSolid();
        CreateLeader();
        CreateArrowLeader();
        CreateMLeader();
    });
}

double CVrexTag::GetElevation(_ELEVATIONTYPE) const
{
    assertReadEnabled();
    const CGeomEntTag* pTag = getGeom();
    // The origin is kept in scaled units: with a scale of 2 and a z of 10 the answer is 5.
    return pTag != nullptr ? pTag->m_pShell->m_ptOrigin.z / CGeomMeasure::ScaleLength() : 0.0;
}

void CVrexTag::SetElevation(_ELEVATIONTYPE, double fValue)
{
    GuardedVoid([&]() {
        assertWriteEnabled();
        CGeomEntTag* pTag = setGeom();
        // An infinite or NaN height would spread through the move into the origin and the
        // vertices.
        if (pTag == nullptr || !std::isfinite(fValue)) return;
        // The move is relative: a height of 8 at a scale of 2 is 16, so a tag at z 10 rises by 6.
        const double fRise = fValue * CGeomMeasure::ScaleLength() - pTag->m_pShell->m_ptOrigin.z;
        const CGeomMatrix3d move = CGeomMatrix3d::translation(CGeomVector3d(0.0, 0.0, fRise));
        // The entity-level move leaves the leader; all its vertices but the first follow the tag.
        pTag->CGeomEntity::transformBy(move);
        AcMemArray<CGeomPoint3d>& aVertex = pTag->m_pLeader->m_aVertex;
        for (int i = 1; i < aVertex.length(); ++i) aVertex[i] = move * aVertex[i];
        // The rebuild comes after the vertices have moved, because the children are made from the
        // geometry as it stands.
        CreateLeader();
        CreateMLeader();
        CreateAreaHatch();
        CreateAreaSolid();
        CreateArrowLeader();
    });
}
