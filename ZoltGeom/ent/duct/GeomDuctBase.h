#pragma once

// The root of a duct line's tree: a node without parent whose segment starts at its duct line's
// insertion point. The duct line owns it and sets itself as its owner.

#include "GeomDuctNode.h"

class ZOLTGEOM_API CGeomDuctBase : public CGeomDuctNode
{
public:
    explicit CGeomDuctBase(const CGeomEntDuctline* pDuctline = nullptr);
    // A copy has no owner until a duct line takes it.
    CGeomDuctBase(const CGeomDuctBase& other);
    // The tree only: the owner stays.
    CGeomDuctBase& operator=(const CGeomDuctBase& other);

    ~CGeomDuctBase() override;
    // A byte that must be 0, then the node record.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    // The owner's insertion point; the origin without one.
    CGeomPoint3d getStartPoint() const override;
    _DUCTNODETYPE getNodeType() const override;

    const CGeomEntDuctline* m_pDuctline;  // not owned
};
