// CVrexJigEntity: access, record, markers, drawing, transformation, extents and explosion. The
// converters are in VrexJigEntityAdd.cpp.

#include "VrexJigEntity.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "host/entities.h"
#include "host/gi.h"

VREX_DEFINE_MEMBERS(CVrexJigEntity, AcDbEntity, L"VREX_JIGENTITY", CVrexRxClass::kProxyEntity)

namespace {

const wchar_t kMarker[] = L"CVrexJigEntity";
const char kVersion = 0;

// A projected line shorter than this is seen end-on.
const double kEndOn = 1e-6;

// The projections of the lines drawn so far, to tell whether a new one repeats one of them (equal
// either way round within the point tolerance). Equal ends differ by less than the tolerance on
// every axis, so only projections starting near one of the new line's ends in x need the test:
// they are kept in the order of their start's x. A start that is not finite equals nothing.
class CSeenLines
{
public:
    // Room for every line of the wire: the kept projections are held by value, none moves.
    explicit CSeenLines(int nLines) { m_aLines.reserve(static_cast<size_t>(nLines > 0 ? nLines : 0)); }
    bool repeats(CGeomLine& seen)
    {
        const double tol = CGeomFunc3d::g_fTolerance;
        if (!(tol > 0.0) || !std::isfinite(tol)) {
            for (CGeomLine& other : m_aLines)
                if (other.IsEqualTo(&seen, 1)) return true;
            return false;
        }
        for (const double x : {seen.GetStart().x, seen.GetFinish().x}) {
            if (!std::isfinite(x)) continue;
            // Wider than the tolerance by far more than the rounding of a difference near x.
            const double fReach = 2.0 * tol + std::fabs(x) * 1e-12;
            auto it =
                std::lower_bound(m_aByX.begin(), m_aByX.end(), x - fReach,
                                 [](const std::pair<double, size_t>& a, double v) { return a.first < v; });
            for (; it != m_aByX.end() && it->first <= x + fReach; ++it)
                if (m_aLines[it->second].IsEqualTo(&seen, 1)) return true;
        }
        return false;
    }
    void add(const CGeomLine& seen)
    {
        const double x = seen.GetStart().x;
        if (std::isfinite(x)) {
            auto it =
                std::upper_bound(m_aByX.begin(), m_aByX.end(), x,
                                 [](double v, const std::pair<double, size_t>& a) { return v < a.first; });
            m_aByX.insert(it, std::make_pair(x, m_aLines.size()));
        }
        m_aLines.push_back(seen);
    }

private:
    std::vector<CGeomLine> m_aLines;  // in the order drawn
    std::vector<std::pair<double, size_t>> m_aByX;
};

}  // namespace

CVrexJigEntity::CVrexJigEntity() {}

CVrexJigEntity::CVrexJigEntity(const CVrexJigEntity& other) : CVrexFiled(other), m_wire(other.m_wire) {}

CVrexJigEntity& CVrexJigEntity::operator=(const CVrexJigEntity& other)
{
    // The wire's assignment copies before it frees, so a self-assignment keeps the items.
    m_wire = other.m_wire;
    return *this;
}

CVrexJigEntity::~CVrexJigEntity() {}

// ------------------------------------------------------------------ record

int CVrexJigEntity::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr) return 0;
    return pFiler->setHead(kMarker, kVersion) && m_wire.Save(pFiler);
}

int CVrexJigEntity::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion)) return 0;
    m_wire.clear();
    if (cVersion != kVersion) return 0;
    return m_wire.Open(pFiler);
}

// ------------------------------------------------------------------ access

const CGeomWire& CVrexJigEntity::GetWire() const
{
    assertReadEnabled();
    return m_wire;
}

void CVrexJigEntity::SetWire(const CGeomWire& wire)
{
    assertWriteEnabled();
    m_wire = wire;
}

void CVrexJigEntity::Clear()
{
    assertWriteEnabled();
    m_wire.clear();
}

int CVrexJigEntity::is2DRegenMode(AcGiWorldDraw* pWd) const
{
    assertReadEnabled();
    return pWd != nullptr && pWd->regenType() == kAcGiStandardDisplay ? 1 : 0;
}

bool CVrexJigEntity::isPlanar() const
{
    return false;
}

// ------------------------------------------------------------------ markers

void CVrexJigEntity::CreateArrow(const CGeomPoint3d& ptStart, const CGeomVector3d& vToTip, double fSize)
{
    assertWriteEnabled();
    m_wire.createArrow(ptStart, vToTip, fSize);
}

void CVrexJigEntity::CreatePlane(const CGeomAxis& axis, double fStep, double fSize)
{
    assertWriteEnabled();
    m_wire.clear();
    // A step count that is not a finite int would run without end or overflow.
    const double fCount = fSize / 2.0 / fStep;
    if (!std::isfinite(fCount) || fCount >= double(INT_MAX)) return;
    m_wire.createPlane(axis, fStep, fSize);
}

void CVrexJigEntity::CreateSphere(const CGeomPoint3d& ptCenter, const CGeomVector3d& vPole)
{
    assertWriteEnabled();
    m_wire.createSphere(ptCenter, vPole, GeomConst::kPi / 3.0);
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexJigEntity::subWorldDraw(AcGiWorldDraw*)
{
    // The preview depends on the view: the host asks for the viewport pass.
    assertReadEnabled();
    return false;
}

void CVrexJigEntity::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        if (pVd == nullptr) return;
        AcGeMatrix3d toEye;
        pVd->viewport().getModelToEyeTransform(toEye);
        const CGeomMatrix3d eye = CVrexGeomMap::matrix(toEye);
        const CGeomPlane screen(CGeomPoint3d(), CGeomVector3d(0, 0, 1));
        std::vector<const CGeomLine*> aKept;  // the wire's own items: drawing only reads them
        CSeenLines projected(m_wire.m_aItems.length());
        for (int i = 0; i < m_wire.m_aItems.length(); ++i) {
            const CGeomLine* pItem = m_wire.m_aItems[i];
            if (pItem == nullptr) continue;
            if (pItem->IsArc()) {
                aKept.push_back(pItem);
                continue;
            }
            // Every item that is not an arc is a plain line: its projection is made on the stack.
            CGeomLine seen(*pItem);
            seen.transformBy(eye);
            seen.projectToPlane(screen);
            if (std::fabs(seen.GetLength()) < kEndOn || projected.repeats(seen)) continue;
            aKept.push_back(pItem);
            projected.add(seen);
        }
        AcGiViewportGeometry& geometry = pVd->geometry();
        for (const CGeomLine* pItem : aKept) {
            const AcGePoint3d ptStart = CVrexGeomMap::point(pItem->GetStart());
            const AcGePoint3d ptEnd = CVrexGeomMap::point(pItem->GetFinish());
            if (pItem->IsArc()) {
                const CGeomPoint3d ptOn = static_cast<const CGeomArc*>(pItem)->GetPoint();
                geometry.circularArc(ptStart, CVrexGeomMap::point(ptOn), ptEnd, kAcGiArcSimple);
            } else {
                const AcGePoint3d aPoints[2] = {ptStart, ptEnd};
                geometry.polyline(2, aPoints, nullptr, -1);
            }
        }
    });
}

Acad::ErrorStatus CVrexJigEntity::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        m_wire.transformBy(CVrexGeomMap::matrix(xform));
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexJigEntity::subGetGeomExtents(AcDbExtents& extents) const
{
    assertReadEnabled();
    if (m_wire.isEmpty()) return AcDbEntity::subGetGeomExtents(extents);
    extents.set(CVrexGeomMap::point(m_wire.Minimum()), CVrexGeomMap::point(m_wire.Maximum()));
    return Acad::eOk;
}

Acad::ErrorStatus CVrexJigEntity::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        for (int i = 0; i < m_wire.m_aItems.length(); ++i) {
            const CGeomLine* pItem = m_wire.m_aItems[i];
            if (pItem == nullptr) continue;
            entitySet.append(new AcDbLine(CVrexGeomMap::point(pItem->GetStart()),
                                          CVrexGeomMap::point(pItem->GetFinish())));
        }
        return Acad::eOk;
    });
}
