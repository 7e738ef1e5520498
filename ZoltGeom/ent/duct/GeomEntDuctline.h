#pragma once

// The geometry of a duct line: a whole run of ductwork with its branches as one drawing object. Its
// tree of segments (CGeomDuctBase and below) starts at the insertion point. The selected item of
// the run is kept as a graphics-system marker in the size variable "CurrentItem": the low word is a
// node number, the high word the 1-based position of a piece in that node's getAllDuct list (0 for
// the node's segment itself).
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomDuctBase.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntDuctline : public CGeomEntityOf<CGeomEntDuctline, kObjectDuctLine>
{
public:
    CGeomEntDuctline();
    CGeomEntDuctline(const CGeomEntDuctline& other);
    CGeomEntDuctline& operator=(const CGeomEntDuctline& other);

    ~CGeomEntDuctline() override;
    // The entity part, then the whole tree.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part only: the tree stays.
    void clear() override;
    // At the end of the selected node's segment, in inches.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the whole line when the root is selected, else the selected node's subtree only;
    // nothing for a reference the section cannot measure.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 and 1; writes version 1.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomEntDuct* findDuct(const CGeomObjId& id);
    CGeomDuctNode* findNode(const CGeomObjId& id);
    const CGeomDuctNode* getNodeByPoint(const CGeomPoint3d& pt) const;
    void receiveDuct(AcMemArray<CGeomEntDuct*>& aDuct) const;
    void receiveNode(AcMemArray<CGeomDuctNode*>& aNode) const;
    // From the insertion point, grown by the whole tree.
    void getExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const;
    // Appends the free ends of the run: the start, turned outward, then the end of every node
    // without children that does not end where its parent ends.
    void getConnectors(AcObjArray<CGeomConnDuct>& aConn) const;

    unsigned long readGsMarker() const;
    void writeGsMarker(unsigned long nMarker);

    CGeomDuctBase* m_pBase;  // never null; owned, with this duct line as its owner

private:
    // The node numbered by the marker's low word; the root when none is.
    CGeomDuctNode* selectedNode() const;
};
