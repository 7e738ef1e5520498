#pragma once

// CVrexDimOf: what the product's aligned and rotated dimensions share. Each is a host dimension
// that owns a CGeomEntDim: the two anchors that tie it to the product's objects, and a cache of
// its layout (its two points, text position, normal, measurement factor, rotation, text rotation
// and style name). The outside application fills the cache and calls RecalcLayout to lay the
// host dimension out by it; the cache is read back from the host dimension (initGeometry) before
// every save and whenever the geometry is asked for. Grip moves go to the outside application
// first (request subject 40).
//
//   class ZOLTENTITY_API CVrexAlignedDim : public CVrexDimOf<CVrexAlignedDim, AcDbAlignedDimension>
//
// Derived names the class (its kMarker, its registered name); HostBase is the host dimension it
// derives from. Its own virtual operation follows the host's: allocGeometry.
//
// Record, after the host's part (the part AcDbEntity's filing writes): the class marker, version
// 1, the pattern GUID, the geometry's internal block. Version 0 filed the two anchors without the
// internal block's version. The cache is not filed.

#include "GeomEntDim.h"
#include "VrexFiler.h"
#include "ZoltEntityExport.h"
#include "host/entities.h"

template <class Derived, class HostBase>
class ZOLTENTITY_API CVrexDimOf : public HostBase
{
public:
    ~CVrexDimOf() override;

    // The host's part, then the record; 301 (2) for a record that fails while the host filer
    // reports no error.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // Read access: the cache read back from the host dimension; null without geometry.
    const CGeomEntDim* getGeometry() const;
    // Write access: created when missing.
    CGeomEntDim* setGeometry();
    // Reads the cache back from the host dimension: points, text position, factor, rotation (0 for
    // the aligned dimension) and text rotation; the normal and the style name keep their values.
    void initGeometry() const;
    // Lays the host dimension out by the cache: factor (and rotation), points, normal, the
    // elevation of the plane through the points' middle, text rotation and position, and the
    // style of the cached name when the working drawing has it.
    void RecalcLayout();
    // Adds this new object to the working drawing's model space; the null id when it cannot.
    AcDbObjectId appendToDatabase();

    int Open(CVrexFiler* pFiler);
    int Save(CVrexFiler* pFiler) const;

    CGeomEntDim* m_pGeometry;  // owned; null until created

protected:
    CVrexDimOf();

    Acad::ErrorStatus subGetClassID(CLSID* pClsid) const override;
    // 157 for a zero offset, 24 without grips or without the actual grip; the outside
    // application's move when it answers; else the host dimension's own grip move.
    using AcDbEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

    // A new, empty geometry.
    virtual CGeomEntDim* allocGeometry();

private:
    CVrexDimOf(const CVrexDimOf&) = delete;
    CVrexDimOf& operator=(const CVrexDimOf&) = delete;
};
