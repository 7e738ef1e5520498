#pragma once

// CVrexBlockRef: a host block reference that carries the product's data: the catalogue item it
// stands for (the pattern GUID) and two variable scopes, and, worked out from the block's
// contents whenever they are asked for, its frame, its outline and the free duct and pipe ends of
// the product objects inside the block. Object type 42.
//
// It derives from the host's block reference alone, not from CVrexEntity: it has its own variable
// accessors and its own display-value operations, which the palette calls by their exported
// names with the object's address unadjusted (so the class keeps a single base). Its own virtual
// operations follow the host's in this order: allocGeometry, GetElevation, SetElevation,
// IsDisplayPropExist, GetDisplayElevValue, GetDisplayTapValue, GetDisplayPropValue; do not
// reorder.
//
// Record, after the host's part (the part AcDbEntity's filing writes): the class marker, version
// 3, the pattern GUID, the size scope, the identification scope. Versions 0 to 2 filed the GUID
// alone (version 1 a file name after it) and kept the variables in old records of the extension
// dictionary.

#include "GeomElevationType.h"
#include "GeomVariable.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "com/comutil.h"
#include "host/entities.h"

class CGeomEntBlock;
class CGeomVarScope;
class CVrexFiler;
struct tagVARDESCRIPTION;

class ZOLTENTITY_API CVrexBlockRef : public AcDbBlockReference
{
    VREX_DECLARE_MEMBERS(CVrexBlockRef)
public:
    CVrexBlockRef();
    ~CVrexBlockRef() override;

    // --- host operations
    // The host's block change; its status 16 is answered as success.
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    // The host's part, then the record; 301 (2) for a record that fails while the host filer
    // reports no error.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Acad::ErrorStatus subGetClassID(CLSID* pClsid) const override;
    // End (1): the free duct ends, then the free pipe ends, also to the preview snap cache under
    // this object's id. Other modes: the block's entities, the product's own answering for this
    // object; without them the host entity base's answer. Asked from inside its own block (through
    // the block's entities) or nested more than 64 blocks deep: none.
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The block inside another block: the free ends for mode 1, nothing for the others.
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds,
                                        const AcGeMatrix3d& insertionMat) const override;
    bool subIsContentSnappable() const override;
    // The host block reference's own transform, grips and grip move; the geometry then follows.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    using AcDbEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    using AcDbEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

    // --- own virtual operations, in this order
    // A new, empty geometry.
    virtual CGeomEntBlock* allocGeometry();

public:
    // The Z of the insertion point in the internal unit, for every reference.
    virtual double GetElevation(_ELEVATIONTYPE nType) const;
    // The centre moves the insertion point to the elevation; top and bottom change nothing.
    virtual void SetElevation(_ELEVATIONTYPE nType, double fValue);
    // The palette's questions about one description row. An extended row shows when the size scope
    // is missing or empty or holds the row's name; every other row shows.
    virtual int IsDisplayPropExist(tagVARDESCRIPTION* pDesc);
    virtual int GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value);
    virtual int GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value);
    // Converted in the block's insert units while the block's record opens, else in the current
    // length unit.
    virtual int GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value);

    // --- geometry
    // Read access: brought up to date from the block; null without.
    const CGeomEntBlock* getGeometry() const;
    // Write access: created when missing.
    CGeomEntBlock* setGeometry();
    // Rebuilds the frame, the outline and the free ends from the block; nothing without geometry,
    // nor while the thread rebuilds another reference's (for the copies that work makes of the
    // references inside its block, whose own are not read).
    void initGeometry() const;

    // --- record
    int Open(CVrexFiler* pFiler);
    int Save(CVrexFiler* pFiler) const;
    // The variables of the old records of the extension dictionary into the two scopes.
    void readOldVariable();

    // Adds this new object to the working drawing's model space; the null id when it cannot.
    AcDbObjectId appendToDatabase();
    // Appends the whole block as new host lines (in no database), nested blocks, meshes and the
    // product's objects turned into lines; the caller owns them. A reference met inside its own
    // block gives no lines there; blocks nested more than 64 deep give none, nor does any once the
    // explodes have given more than nMaxSegments segments (zhost::segmentsOf; as many as the host
    // draws of one reference).
    void ExplodeToLine(AcDbVoidPtrArray& aLines, size_t nMaxSegments = zhost::kMaxBlockSegments) const;

    // --- variables of the size scope (Prop) and of the identification scope (ExProp)
    int GetPropValue(const wchar_t* szName, CGeomVariable& var) const;
    int GetPropInteger(const wchar_t* szName) const;
    double GetPropDouble(const wchar_t* szName) const;
    CString GetPropString(const wchar_t* szName) const;
    // Set and the string Add only change a variable the scope holds; the others add one too.
    int SetPropDouble(const wchar_t* szName, double fValue);
    int SetPropInteger(const wchar_t* szName, int nValue);
    int SetPropString(const wchar_t* szName, const wchar_t* szValue);
    int AddPropDouble(const wchar_t* szName, double fValue);
    int AddPropInteger(const wchar_t* szName, int nValue);
    int AddPropString(const wchar_t* szName, const wchar_t* szValue);
    int DelProperty(const wchar_t* szName);

    int GetExPropValue(const wchar_t* szName, CGeomVariable& var) const;
    int GetExPropInteger(const wchar_t* szName) const;
    double GetExPropDouble(const wchar_t* szName) const;
    CString GetExPropString(const wchar_t* szName) const;
    int SetExPropDouble(const wchar_t* szName, double fValue);
    int SetExPropInteger(const wchar_t* szName, int nValue);
    int SetExPropString(const wchar_t* szName, const wchar_t* szValue);
    int AddExPropDouble(const wchar_t* szName, double fValue);
    int AddExPropInteger(const wchar_t* szName, int nValue);
    int AddExPropString(const wchar_t* szName, const wchar_t* szValue);
    int DelExProperty(const wchar_t* szName);
    // 0 only for an existing, unlocked variable.
    int IsExPropReadOnly(const wchar_t* szName) const;
    // 1 also without geometry.
    int IsExPropExist(const wchar_t* szName) const;

    CGeomEntBlock* m_pGeometry;  // owned; null until created

private:
    CVrexBlockRef(const CVrexBlockRef&) = delete;
    CVrexBlockRef& operator=(const CVrexBlockRef&) = delete;

    // The scope of one family (1 size, else identification), as it is (reading; may be null) or
    // created with the geometry (writing).
    const CGeomVarScope* readScope(int nWhich) const;
    CGeomVarScope* writeScope(int nWhich);
    // The scope after the geometry was brought up to date, as the value getters read it.
    const CGeomVarScope* currentScope(int nWhich) const;
    int setValue(int nWhich, const CGeomVariable& var);
    int addValue(int nWhich, const CGeomVariable& var);
    // The end snap: the free ends, handed to the preview snap cache and appended.
    void endSnaps(AcGePoint3dArray& snapPoints) const;
};
