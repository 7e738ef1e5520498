#pragma once

// The geometry of one piece of piping: a pipe run, a pipe fitting or a valve. Its ends are pipe
// joints; branch outlets cut into it name the branch object that leaves through each. It answers
// a branch's tap variables by measuring along the air path between two of its joints, and gives
// its centre point, its elevation at the hold joint and its axis symmetry.
//
// Joint indexes wrap round (Connector); a pipe without joints answers null joints.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomConnOlet.h"
#include "GeomConnPipe.h"
#include "GeomEntityOf.h"
#include "GeomShell.h"
#include "GeomSubId.h"

class CGeomVariable;

class ZOLTGEOM_API CGeomEntPipe : public CGeomEntityOf<CGeomEntPipe, kObjectPipe>
{
public:
    CGeomEntPipe();

    // The entity part, every joint, every outlet and the extra mesh.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, both lists, the sub-object identity and the extra mesh.
    void clear() override;
    // At the hold joint, in inches; 0 without joints.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the pipe so that the hold joint takes the elevation; nothing where the joint has none.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 to 2; writes version 2.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0 when a list holds more than its one-byte count can describe.
    int SaveInternal(IGeomFiler* pFiler) const override;

    int ConnectorSize() const;
    // Joint max(i, 0) mod n; null without joints.
    const CGeomConnPipe* Connector(int i) const;
    // The joint the settings hold a pipe by; null without joints.
    const CGeomConnPipe* ConnectorHold() const;

    // The first outlet of that branch object; null when none.
    CGeomConnOlet* FindOutlet(const CGeomObjId& id);
    const CGeomConnOlet* FindOutlet(const CGeomObjId& id) const;

    // One tap variable of the branch, named by var (ignoring case); 1 when a value was set. On
    // failure var holds no value.
    int CalcTapVariable(const CGeomEntity* pBranch, CGeomVariable& var) const;
    // All eleven tap variables of the branch, appended in the order of CGeomConnOlet::g_strVarName;
    // 1 when appended, 0 with the array unchanged.
    int CalcTapVariable(const CGeomEntity* pBranch, AcObjArray<CGeomVariable>& aOut) const;

    CGeomPoint3d getCenterPoint() const;
    // Two joints, each on the other's inward ray, and kind bit kKindNotSymmetrical clear.
    int IsAxisSymmetrical() const;

    // A kind-word bit that marks a two-joint piece as not symmetrical (a valve with a direction).
    static const DWORD kKindNotSymmetrical = 0x4000;

    CGeomSubId m_subId;
    CGeomShell m_shellGap;  // the extra mesh, drawn as its own pipe layer kind
    AcObjArray<CGeomConnPipe> m_aConn;
    AcObjArray<CGeomConnOlet> m_aOutlet;
};
