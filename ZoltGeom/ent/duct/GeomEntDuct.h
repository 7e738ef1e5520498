#pragma once

// The geometry of one duct fitting: its body mesh (the entity shell) plus its ends (the hold
// connector, further duct connectors), the accessories fitted to it, one list per accessory type,
// the points tags attach to, a sub-object identity, two extra meshes and one thickness.
//
// Connector index 0 is the hold connector; the list connectors follow as 1 to n, and indexes
// wrap round (Connector). The accessory types of a fitting, in the fixed order of GetAccessories:
// rod, collar, damper, radius vanes, round vanes, turning vanes, internal and external stiffener
// sets, duct grille, access door. Every filed list holds at most 127 items.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomAccAccessDoor.h"
#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomAccDuctGrill.h"
#include "GeomAccRod.h"
#include "GeomAccStifExt.h"
#include "GeomAccStifInt.h"
#include "GeomAccVaneRad.h"
#include "GeomAccVaneRound.h"
#include "GeomAccVaneTurn.h"
#include "GeomConnDuct.h"
#include "GeomConnMulti.h"
#include "GeomConnTap.h"
#include "GeomEntityOf.h"
#include "GeomPoint.h"
#include "GeomSubId.h"
#include "GeomTextPosition.h"

class CGeomPlace;
class CGeomText;

class ZOLTGEOM_API CGeomEntDuct : public CGeomEntityOf<CGeomEntDuct, kObjectDuct>
{
public:
    CGeomEntDuct();

    // The body, the ends, every visible accessory, the damper labels and the extra meshes.
    bool worldDraw(CGeomWorld* pWorld) override;
    // The body with its ends' edges after its own, then every visible accessory's edges.
    void viewportDraw(CGeomWorld* pWorld) override;
    // Only the body counts.
    bool isDrawEmpty() const override;
    // End points (mode 1) only.
    void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                        AcMemArray<CGeomPoint3d>& aPoints) override;
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, the hold connector's mesh, every list, the thickness and the sub-object id;
    // the two extra meshes stay.
    void clear() override;
    void CreateFullShell(CGeomShell& out) const override;
    void CreateFullText(CGeomNote& out) const override;
    // Measured at the hold-side connector's end section.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    int IsIdentical(const CGeomEntity* pOther) const override;
    // Reads versions 0 to 4; writes version 4.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0 when a list holds more than its one-byte count can describe.
    int SaveInternal(IGeomFiler* pFiler) const override;

    // Connectors: the hold connector, then the list; the index wraps round and the result is
    // never null.
    int ConnectorSize() const;
    const CGeomConnDuct* Connector(int i) const;
    // The connector the settings hold a fitting by.
    const CGeomConnDuct* ConnectorHold() const;

    // Taps are told apart by their branch object: AddTap replaces the tap of the same branch or
    // appends a copy, and answers the stored tap.
    CGeomConnTap& AddTap(const CGeomConnTap& tap);
    int DelTap(const CGeomObjId& id);
    CGeomConnTap* GetTap(const CGeomObjId& id);
    const CGeomConnTap* GetTap(const CGeomObjId& id) const;

    // Accessories of one of the ten fitting types.
    int AccessorySize(_OBJECTTYPE nType) const;
    const CGeomAccFitBase* GetAccessory(_OBJECTTYPE nType, int i) const;
    // The first of the type whose name matches ignoring case; null when none.
    const CGeomAccFitBase* GetAccessory(_OBJECTTYPE nType, const wchar_t* szName) const;
    // Appended in list order; the array is not emptied first.
    void GetAccessories(_OBJECTTYPE nType, AcMemArray<const CGeomAccFitBase*>& aOut) const;
    void GetAccessories(AcMemArray<const CGeomAccFitBase*>& aOut) const;

    // Every connector's end point that carries data, then every collar's snap point.
    void getSnapEndPoints(_GEOMOSNAPMODE nMode, const CGeomPoint3d& ptPick, const CGeomMatrix3d& matView,
                          AcMemArray<CGeomPoint3d>& aPoints);
    // Places a damper label by the rule; 1 when placed.
    int moveText(const CGeomAccDamper* pDamper, CGeomText& text, CGeomPlace& rule) const;
    // The first tag point of that kind, or null.
    const CGeomPoint* FindTagPoint(_TEXTPOSITION nKind) const;
    // Carries the fitting so that its hold-side connector lies on the axis.
    CGeomMatrix3d calculateDefaultMatrix(const CGeomAxis& axis);
    // Width, height and length in inches, measured from the hold connector.
    CGeomPoint3d getDuctExtend() const;
    // 1 when the fitting has exactly two ends that face each other on one line.
    int IsAxisSymmetrical() const;
    // Appends the insulation-gap half sides of the hold and list connectors, merged into pieces,
    // to the gap mesh (which is not emptied first).
    void AddGapHalfObject(double fGap);

    double m_fInnerThickness;
    CGeomSubId m_subId;
    CGeomConnDuct m_connHold;
    AcObjArray<CGeomConnDuct> m_aConn;
    AcObjArray<CGeomConnMulti> m_aMulti;
    AcObjArray<CGeomConnTap> m_aTap;
    AcObjArray<CGeomAccCollar> m_aCollar;
    AcObjArray<CGeomAccDuctGrill> m_aDuctGrill;
    AcObjArray<CGeomAccAccessDoor> m_aAccessDoor;
    AcObjArray<CGeomAccDamper> m_aDamper;
    AcObjArray<CGeomAccRod> m_aRod;
    AcObjArray<CGeomAccVaneTurn> m_aVaneTurn;
    AcObjArray<CGeomAccVaneRad> m_aVaneRad;
    AcObjArray<CGeomAccVaneRound> m_aVaneRound;
    AcObjArray<CGeomAccStifInt> m_aStifInt;
    AcObjArray<CGeomAccStifExt> m_aStifExt;
    AcObjArray<CGeomPoint> m_aTagPoint;
    CGeomShell m_shellInner;
    CGeomShell m_shellGap;

private:
    // Calls v(type, list) for the ten accessory lists in the fixed order.
    template <class Self, class Visitor>
    static void visitAccessories(Self& self, Visitor&& v);
    // The labels of every visible damper.
    void collectDamperTexts(AcObjArray<CGeomText>& aTexts) const;
};

template <class Self, class Visitor>
void CGeomEntDuct::visitAccessories(Self& self, Visitor&& v)
{
    v(kObjectRod, self.m_aRod);
    v(kObjectCollar, self.m_aCollar);
    v(kObjectDamper, self.m_aDamper);
    v(kObjectRadiusVane, self.m_aVaneRad);
    v(kObjectRoundVane, self.m_aVaneRound);
    v(kObjectTurningVane, self.m_aVaneTurn);
    v(kObjectInternalStiffener, self.m_aStifInt);
    v(kObjectExternalStiffener, self.m_aStifExt);
    v(kObjectDuctGrille, self.m_aDuctGrill);
    v(kObjectAccessDoor, self.m_aAccessDoor);
}
