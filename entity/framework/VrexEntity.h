#pragma once

// CVrexEntity: the base of every custom host entity of the product. It owns exactly one geometry
// object (a CGeomEntity or a class derived from it), created on first write access or while
// reading, and carries it into the host: filing through CVrexFiler, drawing through the drawing
// adapters, snaps, grips, explosion, and the variables by name.
//
// Its own virtual operations follow the host's in a fixed order (allocGeometry, Open, Save,
// GetType, RecalcLayout, GetElevation, SetElevation, GetOsnapPointByObject, IsDisplayPropExist,
// GetDisplayElevValue, GetDisplayTapValue, GetDisplayPropValue, CreateViewportView); do not
// reorder. The palette calls GetType, IsDisplayPropExist and the display-value operations by name.

#include "GeomArray.h"
#include "GeomElevationType.h"
#include "GeomObjectType.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "GeomVariable.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "com/comutil.h"
#include "host/db.h"

class CGeomEntity;
class CGeomLayerParam;
class CGeomVarScope;
class CGeomViewShell;
class CVrexFiler;
struct tagVARDESCRIPTION;

class ZOLTENTITY_API CVrexEntity : public AcDbEntity
{
    VREX_DECLARE_MEMBERS(CVrexEntity)
public:
    CVrexEntity();
    ~CVrexEntity() override;

    // --- host overrides
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
    Acad::ErrorStatus subGetClassID(CLSID* pClsid) const override;
    bool isPlanar() const override;
    using AcDbEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    using AcDbEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    using AcDbEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       const AcGePlane& projPlane, AcGePoint3dArray& points,
                                       Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;

protected:
    // --- own virtual operations, in this order
    // A new geometry object of the class's own geometry class.
    virtual CGeomEntity* allocGeometry();

public:
    // The base record: marker, version (14 written, 0 to 14 read), the public block, the saved
    // colour. Nonzero on success.
    virtual int Open(CVrexFiler* pFiler);
    virtual int Save(CVrexFiler* pFiler) const;
    virtual _OBJECTTYPE GetType() const;
    // Rebuilds what a class derives from its geometry; nothing in the base.
    virtual void RecalcLayout();
    virtual double GetElevation(_ELEVATIONTYPE nType) const;
    virtual void SetElevation(_ELEVATIONTYPE nType, double fValue);
    // The object snap made on behalf of another object (the block reference holding the entity):
    // the preview snap cache files the points under that object's id.
    virtual Acad::ErrorStatus GetOsnapPointByObject(
        AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
        const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
        AcDbIntArray& geomIds, const AcDbObjectId& objectId) const;
    // The palette's questions about one description row.
    virtual int IsDisplayPropExist(tagVARDESCRIPTION* pDesc);
    virtual int GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value);
    virtual int GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value);
    virtual int GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value);
    // Builds the stored view of the object for one viewing direction; 0 when no geometry can be made.
    virtual int CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                   const AcMemArray<CGeomViewShell*>& aHiders);

    // --- geometry
    // Read access; may be null.
    const CGeomEntity* getGeometry() const;
    // Write access; created when missing.
    CGeomEntity* setGeometry();
    void SetId(_GUID id);
    // The all-zero GUID without geometry.
    _GUID GetId() const;

    // 1 when there is geometry, the regeneration is the standard display and the mesh can be drawn
    // per viewport.
    int is2DRegenMode(AcGiWorldDraw* pWd);

    // Shows a group colour, saving the entity's own first; puts the entity's own colour back.
    void SetGroupColor(int nColor);
    void ResetSystemColor();

    // Takes over the variables that older drawings kept in the extension dictionary.
    void readOldVariable();
    // Adds this new entity to the working drawing's model space; the null id when it cannot.
    AcDbObjectId appendToDatabase();

    // --- variables of the size scope (Prop) and of the identification scope (ExProp)
    int GetPropValue(const wchar_t* szName, CGeomVariable& var) const;
    int GetPropInteger(const wchar_t* szName) const;
    double GetPropDouble(const wchar_t* szName) const;
    CString GetPropString(const wchar_t* szName) const;
    tagSIZEVAR GetPropSize(const wchar_t* szName) const;
    int SetPropString(const wchar_t* szName, const wchar_t* szValue);
    int SetPropDouble(const wchar_t* szName, double fValue);
    int SetPropInteger(const wchar_t* szName, int nValue);
    int SetPropSize(const wchar_t* szName, tagSIZEVAR& size);
    int AddPropString(const wchar_t* szName, const wchar_t* szValue);
    int AddPropDouble(const wchar_t* szName, double fValue);
    int AddPropInteger(const wchar_t* szName, int nValue);
    int AddPropSize(const wchar_t* szName, tagSIZEVAR& size);
    int DelProperty(const wchar_t* szName);

    // "GroupName" and "EntityId" are answered before the scope.
    int GetExPropValue(const wchar_t* szName, CGeomVariable& var) const;
    int GetExPropInteger(const wchar_t* szName) const;
    double GetExPropDouble(const wchar_t* szName) const;
    CString GetExPropString(const wchar_t* szName) const;
    tagSIZEVAR GetExPropSize(const wchar_t* szName) const;
    int SetExPropString(const wchar_t* szName, const wchar_t* szValue);
    int SetExPropDouble(const wchar_t* szName, double fValue);
    int SetExPropInteger(const wchar_t* szName, int nValue);
    int SetExPropSize(const wchar_t* szName, tagSIZEVAR& size);
    int AddExPropString(const wchar_t* szName, const wchar_t* szValue);
    int AddExPropDouble(const wchar_t* szName, double fValue);
    int AddExPropInteger(const wchar_t* szName, int nValue);
    int AddExPropSize(const wchar_t* szName, tagSIZEVAR& size);
    int DelExProperty(const wchar_t* szName);
    // 0 only for an existing, unlocked variable.
    int IsExPropReadOnly(const wchar_t* szName) const;
    int IsExPropExist(const wchar_t* szName) const;

    int m_nSystemColor;        // own colour index saved while a group colour shows; -1 none
    CGeomEntity* m_pGeometry;  // owned; null until created

protected:
    // The display record of the entity's own look (colour, linetype, lineweight, linetype scale),
    // visible and keyed by its type: the record of a stored view's body.
    void InitOwnRecord(CGeomLayerParam& record) const;

    // An elevation of the internal unit as the palette shows it: a length in the drawing's unit
    // (inches for an entity in no drawing), as a double.
    void elevationToDisplay(double fInternal, _variant_t& value) const;

    // Only the saved colour is copied: a copy starts without geometry, an assignment keeps its own.
    CVrexEntity(const CVrexEntity& other);
    CVrexEntity& operator=(const CVrexEntity& other);

    // Called whenever the geometry is opened for change: a class drops what it keeps built from it.
    virtual void geometryChanging() {}

    // --- bodies shared by several classes' overrides
    // The viewport drawing of the classes that draw there exactly as the entity base does, once
    // read access is asserted: the flexible duct, the hanger, the bar joist, the column, the steel.
    void viewportDrawAsEntity(AcGiViewportDraw* pVd);
    // The snaps of the classes that snap at their insertion point and their points (the hanger,
    // the light): end (1) the origin of the shell's axis, node (4) every point of the point list,
    // both status 0 and nothing handed to the preview snap cache; any other mode as the entity
    // base. 506 without geometry.
    Acad::ErrorStatus osnapInsertionAndNodes(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& geomIds) const;

private:
    // The fields of the record versions before 14.
    int openOldVersion(CVrexFiler* pFiler, char cVersion);
    // The snap answer shared by both snap forms.
    Acad::ErrorStatus osnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                  AcDbIntArray& geomIds, const AcDbObjectId& cacheId) const;
    // The scope of one family (1 size, else identification): for reading (may be null) and for
    // writing (created with the geometry; null only when none can be made).
    const CGeomVarScope* readScope(int nWhich) const;
    CGeomVarScope* writeScope(int nWhich);
    int getScopeValue(int nWhich, const wchar_t* szName, CGeomVariable& var) const;
    int setScopeValue(int nWhich, const CGeomVariable& var);
    int addScopeValue(int nWhich, const CGeomVariable& var);
};
