#pragma once

// A branch of a duct line that leaves from the side of its parent's segment: a node whose segment
// starts on the parent's duct near its tap point, plus the tap fitting that makes the branch.

#include "GeomDuctNode.h"

class ZOLTGEOM_API CGeomDuctTap : public CGeomDuctNode
{
public:
    explicit CGeomDuctTap(const CGeomDuctNode* pParent = nullptr);
    CGeomDuctTap(const CGeomDuctTap& other);
    CGeomDuctTap& operator=(const CGeomDuctTap& other);

    ~CGeomDuctTap() override;
    // Tap records of versions 0 to 3.
    int Open(IGeomFiler* pFiler) override;
    // Writes version 3.
    int Save(IGeomFiler* pFiler) const override;
    // The tap point and the tap fitting, then the node part.
    void transformBy(const CGeomMatrix3d& m) override;
    // The tap fitting first, then as a node.
    int getAllDuct(AcMemArray<CGeomEntDuct*>& aDuct) const override;
    // "TAP" for the tap fitting, else as a node.
    CString getDuctName(const CGeomEntDuct* pDuct) override;
    // On the plane through the tap point across the parent's section (its X or Y side, whichever
    // the branch leaves by), nearest to the node point; the origin without a parent.
    CGeomPoint3d getStartPoint() const override;
    _DUCTNODETYPE getNodeType() const override;

    tagDUCTNODELINK* m_pTapLink;  // or null
    CGeomPoint3d m_ptTap;
    CGeomEntDuct* m_pTapDuct;  // or null

private:
    friend class CGeomDuctNode;

    void clearTap();
    void swapTap(CGeomDuctTap& other);
    int openTap(IGeomFiler* pFiler, int nDepth);
    int saveTap(IGeomFiler* pFiler) const;
};
