#pragma once

// CVrexFitting: the host object of one piece of ductwork (a fitting, a straight duct, a tap
// fitting). It holds nothing of its own beyond the entity base: everything it knows lives in its
// CGeomEntDuct. The duct line draws each of its ducts through a scratch fitting, so the drawing
// must work for an object that is in no drawing.
//
// Record, after the entity base record: the class marker, version 22, the duct's internal block.

#include "GeomConnDuct.h"
#include "GeomObjectType.h"
#include "VrexEntity.h"
#include "ZoltEntityExport.h"

class CGeomEntDuct;

class ZOLTENTITY_API CVrexFitting : public CVrexEntity
{
    VREX_DECLARE_MEMBERS(CVrexFitting)
public:
    CVrexFitting();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexFitting(const CVrexFitting& other);
    ~CVrexFitting() override;

protected:
    CGeomEntity* allocGeometry() override;

public:
    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    _OBJECTTYPE GetType() const override;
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

    // Repair of old records: taps that never got a section take it from connector 0 of their
    // branch fitting; a tap fitting of the two settler patterns turns its connector 0 round and
    // its settler rotation by half a turn.
    void PatchTapDimension();

    // The duct geometry for reading or writing; null without (reading) or when none can be made.
    const CGeomEntDuct* getDuct() const;
    CGeomEntDuct* setDuct();

private:
    CVrexFitting& operator=(const CVrexFitting& other);
};
