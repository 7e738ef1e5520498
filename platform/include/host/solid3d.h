#pragma once

// 3D solids. The stand-in keeps no body: a solid records its recipe (each
// operation with its values and copies of the entities it was built from) and
// the boxes that bound what each creation made, placed by every transform;
// it draws those boxes as shells. Tests can make any operation fail by its
// name (host/hooks.h).

#include <memory>
#include <string>

#include "host/entities.h"

namespace AcDb {
enum BoolOperType
{
    kBoolUnite = 0,
    kBoolIntersect = 1,
    kBoolSubtract = 2,
};
}  // namespace AcDb

class PLATFORM_API AcDbSweepOptions
{
public:
    enum AlignOption
    {
        kNoAlignment = 0,
        kAlignSweepEntityToPath = 1,
        kTranslateSweepEntityToPath = 2,
        kTranslatePathToSweepEntity = 3,
    };
    AcDbSweepOptions() : mAlign(kNoAlignment) {}
    AlignOption align() const { return mAlign; }
    void setAlign(AlignOption option) { mAlign = option; }

private:
    AlignOption mAlign;
};

class PLATFORM_API AcDbLoftOptions
{
public:
    AcDbLoftOptions() = default;
};

// One step of a solid's recipe.
struct PLATFORM_API HostSolidStep
{
    std::wstring operation;  // "createBox", "booleanOper", ...
    std::vector<double> values;
    std::vector<std::shared_ptr<AcDbEntity>> inputs;  // copies of the entities handed over, as they were
};

class PLATFORM_API AcDb3dSolid : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDb3dSolid)
    ZHOST_DECLARE_FILING
public:
    AcDb3dSolid();
    ~AcDb3dSolid() override;

    // Each creation replaces what the solid held, centred on the origin as the
    // host makes them: a box and a frustum (along z) centred there, a sphere
    // about it, a pyramid of 3 to 32 sides along z. Sizes must be finite and
    // above 0 (a frustum or pyramid may end in a point); else eInvalidInput.
    Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
    Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
    Acad::ErrorStatus createSphere(double radius);
    Acad::ErrorStatus createPyramid(double height, int sides, double radius, double topRadius = 0.0);
    // The profile must be a circle or a closed polyline, the path a curve.
    Acad::ErrorStatus createSweptSolid(AcDbEntity* pSweepEnt, AcDbEntity* pPathEnt,
                                       AcDbSweepOptions& sweepOptions);
    // At least two cross sections, each a curve; guides and path may be empty.
    Acad::ErrorStatus createLoftedSolid(AcArray<AcDbEntity*>& crossSectionCurves,
                                        AcArray<AcDbEntity*>& guideCurves, AcDbEntity* pPathCurve,
                                        AcDbLoftOptions& loftOptions);
    // The other solid is used up (left empty); uniting takes its boxes.
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* pSolid);
    Acad::ErrorStatus cleanBody();
    bool isNull() const { return mBoxes.empty(); }

    const std::vector<HostSolidStep>& recipe() const { return mRecipe; }
    int numBoxes() const { return int(mBoxes.size() / 8); }

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    Acad::ErrorStatus start(const wchar_t* operation, std::initializer_list<double> values);
    void addBox(const AcGePoint3d& min, const AcGePoint3d& max);
    std::vector<HostSolidStep> mRecipe;
    std::vector<AcGePoint3d> mBoxes;  // eight corners per box, in place
};
