/*
 * Gives a duct line's tree its root, which ends the climb through parents and supplies the first
 * segment's start from the owner. Copying and assigning carry the tree but not the owner.
 */
#include "GeomDuctBase.h"

#include "GeomEntDuctline.h"
#include "GeomFiler.h"
#include "GeomShell.h"

CGeomDuctBase::CGeomDuctBase(const CGeomEntDuctline* pDuctline)
    : CGeomDuctNode(nullptr), m_pDuctline(pDuctline)
{}

CGeomDuctBase::CGeomDuctBase(const CGeomDuctBase& other) : CGeomDuctNode(other), m_pDuctline(nullptr) {}

CGeomDuctBase& CGeomDuctBase::operator=(const CGeomDuctBase& other)
{
    CGeomDuctNode::operator=(other);
    return *this;
}

CGeomDuctBase::~CGeomDuctBase() {}

int CGeomDuctBase::Open(IGeomFiler* pFiler)
{
    // Starts at a value the test rejects, so the byte must be read as 0 to pass.
    char cVersion = 1;
    if (!pFiler || !pFiler->get(&cVersion) || cVersion != 0) return 0;
    return openNode(pFiler, 1);
}

int CGeomDuctBase::Save(IGeomFiler* pFiler) const
{
    // canSave comes first, so a refused tree writes nothing.
    return pFiler && canSave(1) && pFiler->set(char(0)) && saveNode(pFiler) ? 1 : 0;
}

CGeomPoint3d CGeomDuctBase::getStartPoint() const
{
    return m_pDuctline ? m_pDuctline->m_pShell->m_ptOrigin : CGeomPoint3d::kOrigin;
}

_DUCTNODETYPE CGeomDuctBase::getNodeType() const
{
    return kDuctNodeBase;
}
