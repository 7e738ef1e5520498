// 3D solids as recipes with their bounding boxes.
#include <cmath>
#include <map>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/hooks.h"
#include "host/solid3d.h"

namespace {

// The failing operations and how many calls of each still fail; -1 for every call.
std::map<std::wstring, int>& failing()
{
    // Built at the first call and kept for the process, so a failure that is set stays until it is
    // used up or cleared.
    static std::map<std::wstring, int> s;
    return s;
}

// Whether this call of the operation fails; a counted failure is used up.
bool fails(const wchar_t* operation)
{
    auto it = failing().find(operation);
    if (it == failing().end()) return false;
    // A count of 2 drops to 1 at the first call and to 0 at the second, which still fails and
    // removes the entry; the third call succeeds. A count of -1 is not above 0, so it stays.
    if (it->second > 0 && --it->second == 0) failing().erase(it);
    return true;
}

bool positive(double v)
{
    // A NaN fails the comparison and an infinity fails isfinite.
    return v > 0.0 && std::isfinite(v);
}
bool nonNegative(double v)
{
    return v >= 0.0 && std::isfinite(v);
}

std::shared_ptr<AcDbEntity> copyOf(const AcDbEntity* p)
{
    // The recipe owns a clone, so later changes to the caller's entity do not reach it. A null
    // entity gives an empty pointer.
    return std::shared_ptr<AcDbEntity>(p ? AcDbEntity::cast(p->clone()) : nullptr);
}

bool isClosedProfile(const AcDbEntity* p)
{
    if (AcDbCircle::cast(p)) return AcDbCircle::cast(p)->radius() > 0.0;
    const AcDbPolyline* pl = AcDbPolyline::cast(p);
    return pl && pl->isClosed() && pl->numVerts() >= 3;
}

AcDbExtents extentsOf(const AcDbEntity* p)
{
    AcDbExtents e;
    // The status is not looked at here; callers test isEmpty() on the result instead.
    if (p) p->getGeomExtents(e);
    return e;
}

}  // namespace

namespace HostHooks {
void failSolidOperation(const ACHAR* operation, int calls)
{
    // Zero calls changes nothing, and a new count replaces the one before it. Any negative count
    // is stored as -1, the value fails() does not use up.
    if (operation && calls != 0) failing()[operation] = calls < 0 ? -1 : calls;
}
void clearSolidFailures()
{
    failing().clear();
}
}  // namespace HostHooks

ZHOST_RX_DEFINE_MEMBERS(AcDb3dSolid)
ZHOST_VIEWPORT_AS_WORLD(AcDb3dSolid)
ZHOST_DEFINE_FILING(AcDb3dSolid, AcDbEntity)
AcDb3dSolid::AcDb3dSolid() = default;
AcDb3dSolid::~AcDb3dSolid() = default;

// One body serves both directions, with f.reading() choosing between them, so the order of the
// fields is the same for both. The input entities of a step are not filed: a solid read back has
// its operations and values, with empty inputs.
bool AcDb3dSolid::fileFields(ZHostFields& f)
{
    // Reading replaces the old content. The count passed to list() below is then 0, and the real
    // one comes from the filer.
    if (f.reading()) mRecipe.clear(), mBoxes.clear();
    bool ok = f.list(90, int(mRecipe.size()), [&](int i) {
        HostSolidStep step = f.reading() ? HostSolidStep() : mRecipe[size_t(i)];
        if (!f.string(1, step.operation)) return false;
        std::vector<double>& v = step.values;
        if (f.reading()) v.clear();
        if (!f.list(91, int(v.size()), [&](int k) {
                double d = f.reading() ? 0.0 : v[size_t(k)];
                if (!f.finite(40, d)) return false;
                if (f.reading()) v.push_back(d);
                return true;
            }))
            return false;
        if (f.reading()) mRecipe.push_back(step);
        return true;
    });
    if (!ok) return false;
    // Whole boxes only: eight corners each.
    int boxes = int(mBoxes.size() / 8);
    return f.list(92, boxes, [&](int i) {
        for (int k = 0; k < 8; ++k) {
            // Corner k of box i lies at i * 8 + k: corner 3 of box 2 is point 19.
            AcGePoint3d p = f.reading() ? AcGePoint3d() : mBoxes[size_t(i * 8 + k)];
            if (!f.finitePoint(10, p)) return false;
            if (f.reading()) mBoxes.push_back(p);
        }
        return true;
    });
}

Acad::ErrorStatus AcDb3dSolid::start(const wchar_t* operation, std::initializer_list<double> values)
{
    // Tested before anything is cleared, so a failing operation leaves the solid with its former
    // recipe and boxes. Callers check their arguments before they come here for the same reason.
    if (fails(operation)) return Acad::eGeneralModelingFailure;
    assertWriteEnabled();
    mRecipe.clear();
    mBoxes.clear();
    mRecipe.push_back(HostSolidStep{operation, values, {}});
    return Acad::eOk;
}

void AcDb3dSolid::addBox(const AcGePoint3d& a, const AcGePoint3d& b)
{
    // Each bit of i picks one coordinate from b instead of a: corner 5, binary 101, is (b.x, a.y,
    // b.z). The face table in subWorldDraw() relies on this order.
    for (int i = 0; i < 8; ++i)
        mBoxes.push_back(AcGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
}

Acad::ErrorStatus AcDb3dSolid::createBox(double x, double y, double z)
{
    if (!positive(x) || !positive(y) || !positive(z)) return Acad::eInvalidInput;
    Acad::ErrorStatus es = start(L"createBox", {x, y, z});
    // The box is centred on the origin: 10 by 20 by 30 runs from (-5, -10, -15) to (5, 10, 15).
    // After a failed start() the old boxes are still there, so none may be added.
    if (es == Acad::eOk) addBox(AcGePoint3d(-x / 2, -y / 2, -z / 2), AcGePoint3d(x / 2, y / 2, z / 2));
    return es;
}
Acad::ErrorStatus AcDb3dSolid::createFrustum(double h, double xr, double yr, double topXr)
{
    // Either end may shrink to a point, but not both, and the base's y radius must be above zero
    // even when xr is 0.
    if (!positive(h) || !nonNegative(xr) || !nonNegative(yr) || !nonNegative(topXr) ||
        !(xr > 0 || topXr > 0) || !(yr > 0))
        return Acad::eInvalidInput;
    Acad::ErrorStatus es = start(L"createFrustum", {h, xr, yr, topXr});
    // The top keeps the base's proportions.
    const double rx = std::max(xr, topXr), ry = xr > 0 ? std::max(yr, yr * topXr / xr) : yr;
    // With xr 2, yr 1 and topXr 4, the top is twice the base, so rx is 4 and ry is 2. With xr 0
    // there is no ratio to scale by and yr is used as given.
    if (es == Acad::eOk) addBox(AcGePoint3d(-rx, -ry, -h / 2), AcGePoint3d(rx, ry, h / 2));
    return es;
}
Acad::ErrorStatus AcDb3dSolid::createSphere(double r)
{
    if (!positive(r)) return Acad::eInvalidInput;
    Acad::ErrorStatus es = start(L"createSphere", {r});
    if (es == Acad::eOk) addBox(AcGePoint3d(-r, -r, -r), AcGePoint3d(r, r, r));
    return es;
}
Acad::ErrorStatus AcDb3dSolid::createPyramid(double h, int sides, double r, double topR)
{
    if (!positive(h) || sides < 3 || sides > 32 || !nonNegative(r) || !nonNegative(topR) ||
        !(r > 0 || topR > 0))
        return Acad::eInvalidInput;
    Acad::ErrorStatus es = start(L"createPyramid", {h, double(sides), r, topR});
    // The larger of the two radii bounds the box in x and y, whatever the number of sides.
    const double m = std::max(r, topR);
    if (es == Acad::eOk) addBox(AcGePoint3d(-m, -m, -h / 2), AcGePoint3d(m, m, h / 2));
    return es;
}
Acad::ErrorStatus AcDb3dSolid::createSweptSolid(AcDbEntity* pSweep, AcDbEntity* pPath,
                                                AcDbSweepOptions& options)
{
    if (!isClosedProfile(pSweep) || !AcDbCurve::cast(pPath)) return Acad::eInvalidInput;
    Acad::ErrorStatus es = start(L"createSweptSolid", {double(options.align())});
    if (es != Acad::eOk) return es;
    // start() has just pushed the step with no inputs; the profile goes first, the path second.
    mRecipe.back().inputs = {copyOf(pSweep), copyOf(pPath)};
    // The path's box grown by the profile's half diagonal.
    AcDbExtents profile = extentsOf(pSweep), path = extentsOf(pPath);
    // A flat profile of 3 by 4 has a diagonal of 5, so the path's box grows by 2.5 on every side.
    const double grow = profile.isEmpty() ? 0.0 : (profile.maxPoint() - profile.minPoint()).length() / 2;
    if (!path.isEmpty())
        addBox(path.minPoint() - AcGeVector3d(grow, grow, grow),
               path.maxPoint() + AcGeVector3d(grow, grow, grow));
    return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::createLoftedSolid(AcArray<AcDbEntity*>& sections, AcArray<AcDbEntity*>& guides,
                                                 AcDbEntity* pPath, AcDbLoftOptions&)
{
    if (sections.length() < 2) return Acad::eInvalidInput;
    for (int i = 0; i < sections.length(); ++i)
        if (!AcDbCurve::cast(sections[i])) return Acad::eInvalidInput;
    if (pPath && !AcDbCurve::cast(pPath)) return Acad::eInvalidInput;
    // The two counts and the path flag tell how to split the inputs, which follow as sections,
    // guides and path: two sections, one guide and a path give {2, 1, 1} and four inputs.
    Acad::ErrorStatus es =
        start(L"createLoftedSolid", {double(sections.length()), double(guides.length()), pPath ? 1.0 : 0.0});
    if (es != Acad::eOk) return es;
    AcDbExtents all;
    // Writes to the last step of the recipe, so it may run only after start() has succeeded.
    auto take = [&](AcDbEntity* p) {
        mRecipe.back().inputs.push_back(copyOf(p));
        all.addExt(extentsOf(p));
    };
    for (int i = 0; i < sections.length(); ++i) take(sections[i]);
    for (int i = 0; i < guides.length(); ++i) take(guides[i]);
    if (pPath) take(pPath);
    if (!all.isEmpty()) addBox(all.minPoint(), all.maxPoint());
    return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::booleanOper(AcDb::BoolOperType op, AcDb3dSolid* pSolid)
{
    if (!pSolid || pSolid == this || op < AcDb::kBoolUnite || op > AcDb::kBoolSubtract)
        return Acad::eInvalidInput;
    // Tested before either solid is touched, so after a failure the other solid still has its
    // boxes.
    if (fails(L"booleanOper")) return Acad::eGeneralModelingFailure;
    assertWriteEnabled();
    mRecipe.push_back(HostSolidStep{L"booleanOper", {double(op)}, {}});
    // The other operations keep this solid's boxes whole, since neither an intersection nor a
    // subtraction can reach outside them.
    if (op == AcDb::kBoolUnite) mBoxes.insert(mBoxes.end(), pSolid->mBoxes.begin(), pSolid->mBoxes.end());
    // Without boxes the other solid draws nothing and reports no extents; its recipe stays.
    pSolid->mBoxes.clear();  // used up, as on the host
    return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::cleanBody()
{
    if (fails(L"cleanBody")) return Acad::eGeneralModelingFailure;
    assertWriteEnabled();
    mRecipe.push_back(HostSolidStep{L"cleanBody", {}, {}});
    return Acad::eOk;
}

Adesk::Boolean AcDb3dSolid::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    static const Adesk::Int32 faces[] = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                                         4, 1, 3, 7, 5, 4, 3, 2, 6, 7, 4, 2, 0, 4, 6};
    // The face list has 30 entries: six faces, each a count of 4 and four corner numbers.
    for (size_t i = 0; i + 8 <= mBoxes.size(); i += 8) pWd->geometry().shell(8, &mBoxes[i], 30, faces);
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDb3dSolid::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    // The corners move one by one, so a rotated box stays rotated and is not squared up to the
    // axes again.
    for (AcGePoint3d& p : mBoxes) p.transformBy(m);
    return Acad::eOk;
}
Acad::ErrorStatus AcDb3dSolid::subGetGeomExtents(AcDbExtents& extents) const
{
    if (mBoxes.empty()) return Acad::eNotApplicable;
    // Gathered apart, so that the result does not take in what the caller's extents held before.
    // With no boxes the caller's extents are left alone.
    AcDbExtents e;
    for (const AcGePoint3d& p : mBoxes) e.addPoint(p);
    extents = e;
    return Acad::eOk;
}
