#pragma once

// CVrexFitting: the host object of one piece of ductwork (a fitting, a straight duct, a tap
// fitting). It holds nothing of its own beyond the entity base: everything it knows lives in its
// CGeomEntDuct. The duct line draws each of its ducts through a scratch fitting, so the drawing
// must work for an object that is in no drawing.
//
// Record, after the entity base record: the class marker, version 22, the duct's internal block.
// Every older version is read too and converted on the way in (VrexFittingOld.cpp).

#include <memory>

#include "GeomArray.h"
#include "GeomConnDuct.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;
class CGeomEntDuct;
class CGeomLine;
class CGeomShell;
class CGeomShellDuct;
class CVrexLayerTable;

class ZOLTENTITY_API CVrexFitting : public CVrexEntityOf<CGeomEntDuct, kObjectDuct>
{
    VREX_DECLARE_ENTITY(CVrexFitting)
public:
    CVrexFitting();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexFitting(const CVrexFitting& other);
    ~CVrexFitting() override;

    // False, drawing nothing, only in the host's 2D display, which then asks for the viewport pass.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // Ends (1), end-face nodes (4) and near points (10) of its own; other modes as the base.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The main shell, the extra shells, the ends, then the shells of the accessories that have one.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The hold end; with the outside application also the middle of a straight piece, the other
    // ends and the damper labels.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // A damper label moves by itself; every other grip moves as the entity's grips do.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;
    // No points between a tap branch and the fitting it is cut into.
    using CVrexEntity::subIntersectWith;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    Acad::ErrorStatus GetOsnapPointByObject(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                            const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                            const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                            AcDbIntArray& geomIds,
                                            const AcDbObjectId& objectId) const override;
    // The palette's rows: a tap row only on a tap fitting, a connection row only for an existing
    // connector, rotated names under the name they are stored with.
    int IsDisplayPropExist(tagVARDESCRIPTION* pDesc) override;
    // "Orientation" of a tap fitting, the object joined at a connection, and values stored under
    // the name (and sign) the fitting's turn in plan gives them.
    int GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;

    // Read access to the connectors of the duct; null (or 0) without geometry. Connector indices
    // wrap round the connector count.
    const CGeomConnDuct* ConnectorHold() const;
    const CGeomConnDuct* Connector(int nIndex) const;
    int ConnectorSize() const;

    // Freezes the hidden-line view of the fitting for a viewing direction into its geometry: the
    // body with its ends, couplings and up/down marks, the extra shells and the accessories, each
    // under its display record. 0 without geometry.
    int CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                           const AcMemArray<CGeomViewShell*>& aHiders) override;

    // Whether a connection row's name ("ConnectionIn", "ConnectionOut<n>") names a connector.
    int IsConnectionExist(CString strName) const;
    // The handle, as hexadecimal text, of the object joined at the named connection; an empty
    // string when none is known.
    void GetConnection(const wchar_t* szName, CGeomVariable& var);
    // The turn of a tap fitting on its owner's duct in degrees, in [0, 360); 0 when it is no tap.
    double CalcDisplayOrient() const;

    // The outside application's answer about the end at a connector index: nonzero when it
    // handled the request; the joined object's id and its connector, each null when not given.
    int SendIsConnected(int nIndex, const AcDbObjectId*& pJoinedId, const CGeomConnDuct*& pJoinedConn) const;
    // Handled, with the joined object and its connector both given.
    int IsJoined(int nIndex) const;

    // Appends the closing caps of the joined ends to a shell drawn under the display key (3 the
    // body, 10 and 11 the extra shells).
    void AddCapForDraw(CGeomShell& shell, _OBJECTTYPE nKey);
    // The width and height of the closing cap of one of the duct's ends drawn under the display
    // key: the outer size; under the inner shell's key (10) less twice the cap inset each way,
    // under any other the height less twice the deeper of the two wall insets.
    static void CapSizeForDraw(const CGeomEntDuct& duct, const CGeomConnDuct& conn, _OBJECTTYPE nKey,
                               double& fX, double& fY);
    // The accessories of the connectors and, at a joint drawn by this fitting, its couplings.
    void commonDrawConnAccessory(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable);
    // A circle on every free end, when the settings ask for it.
    void viewportDrawFreeConn(AcGiViewportDraw* pVd);
    // The up/down mark of every end that faces or leaves the viewer.
    void viewportDrawUpDnMark(AcGiViewportDraw* pVd);
    // The curves of one up/down mark (the caller deletes them) for the view direction, the
    // camera's up direction, the end and the mark style.
    void getDrawUpDnMark(const CGeomVector3d& vView, const CGeomVector3d& vUp, const CGeomConnDuct& conn,
                         char cStyle, AcMemArray<CGeomLine*>& aCurves);

    // Repair of old records: taps that never got a section take it from connector 0 of their
    // branch fitting; a tap fitting of the two settler patterns is then turned
    // (PatchSettlerTurn).
    void PatchTapDimension();

    // The duct geometry (getGeom, setGeom) under the name the fitting's callers know it by.
    const CGeomEntDuct* getDuct() const;
    CGeomEntDuct* setDuct();

protected:
    // The body of the record after its version byte, every version from 0 to 22: the lists it
    // fills are emptied first, even for a version that is then refused; older layouts are
    // converted on the way in.
    int OpenBody(CVrexFiler* pFiler, int nVersion);
    // The positional layouts of versions 0 to 19.
    int OpenOldBody(CVrexFiler* pFiler, int nVersion);
    // Version 14 named two tap variables apart; a tap fitting takes the current names, as doubles.
    void PatchTapNames();
    // A tap fitting of the two settler patterns turns its connector 0 round and its settler
    // rotation by half a turn.
    void PatchSettlerTurn();
    // Records before 22 kept one explode-name list for both ways of exploding: it is copied under
    // the names of the ways the fitting has a variable for.
    void PatchExplodeNames();

    // The snap points of one mode, appended to the host's list and handed to the preview snap
    // cache under the given id; 506 without geometry.
    Acad::ErrorStatus getOsnapEndPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints,
                                        const AcDbObjectId& objectId) const;
    Acad::ErrorStatus getOsnapNodePoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints,
                                         const AcDbObjectId& objectId) const;
    Acad::ErrorStatus getOsnapNearPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                         const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                         const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                         AcDbIntArray& geomIds, const AcDbObjectId& objectId) const;

    void geometryChanging() override;

private:
    // The body with the meshes of its drawn ends merged in: built on the first drawing after a
    // change of the geometry and kept until the next (merging the ends is most of a redraw).
    const CGeomShellDuct& ductShell() const;
    // The accessory lists in their drawing order, each under its display record.
    void drawAccessories(AcGiCommonDraw* pDraw, CVrexLayerTable* pTable);
    // The up/down mark of one end, when its record is there and visible.
    void drawUpDnMark(AcGiViewportDraw* pVd, const CGeomVector3d& vView, const CGeomVector3d& vUp,
                      const CGeomConnDuct& conn);

    CVrexFitting& operator=(const CVrexFitting& other);

    mutable std::unique_ptr<CGeomShellDuct> m_pDuctShell;  // see ductShell(); null until drawn
    mutable double m_fDuctShellTolerance = 0.0;            // the point tolerance it was merged with
    mutable bool m_bDuctShellStale = false;                // merged before the last change of the geometry
};
