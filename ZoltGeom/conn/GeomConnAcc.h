#pragma once

// An item fitted on a duct end: a flat frame (a flange ring in the section plane) or a sleeve (a
// coupling band round the joint). A duct connector keeps two lists of them per wall, accessories
// drawn on the end and couplings that join it to a mating end. Each item carries its own mesh,
// built from the connector it sits on, and optionally its own display record.
//
// Lengths are internal-unit lengths (inch). The virtual operations are those of CGeomShell.

#include "ZoltGeomExport.h"
#include "GeomShell.h"
#include "afx.h"

class CGeomConnDuct;
class CGeomLayerInfo;

enum _CONNACCKIND : int
{
    kConnAccFrame = 256,
    kConnAccSleeve = 512
};

class ZOLTGEOM_API CGeomConnAcc : public CGeomShell
{
public:
    CGeomConnAcc();
    CGeomConnAcc(const CGeomConnAcc& other);
    CGeomConnAcc& operator=(const CGeomConnAcc& other);
    // Mesh and names taken without copying, the layer record exchanged.
    CGeomConnAcc(CGeomConnAcc&& other) noexcept;
    CGeomConnAcc& operator=(CGeomConnAcc&& other) noexcept;

    ~CGeomConnAcc() override;
    int Open(IGeomFiler* pFiler) override;
    // Fails for an item that is neither a frame nor a sleeve.
    int Save(IGeomFiler* pFiler) const override;

    // The gap a coupling leaves between the two end points it joins: 2·offset + length for a
    // sleeve, 0 for anything else.
    double realLength() const;

    const CGeomLayerInfo* getLayer() const { return m_pLayer; }
    CGeomLayerInfo* getLayer() { return m_pLayer; }
    // Keeps a copy of the record, or none for null; the record held before is freed.
    void setLayer(const CGeomLayerInfo* pLayer);

    // Rebuild the mesh for one wall of the connector; 0, with the frame set and no mesh, for an
    // item that is neither a frame nor a sleeve.
    int ConstructShellRect(const CGeomConnDuct* pConn, int nWall);
    int ConstructShellRound(const CGeomConnDuct* pConn, int nWall);
    int ConstructShellOval(const CGeomConnDuct* pConn, int nWall);

    CGeomLayerInfo* m_pLayer;  // owned; null: drawn with the owner's display
    CString m_strMateName;     // name of the connector the item fits
    CString m_strName;
    int m_nKind;          // _CONNACCKIND
    double m_fWidth;      // frame: radial width of the ring
    double m_fOffset;     // sleeve: from the connector's end point to the band
    double m_fLength;     // sleeve: length of the band along the axis
    double m_fThickness;  // sleeve: added to the band's section

private:
    int startShell(const CGeomConnDuct* pConn, int nWall, bool bAtEnd);
};
