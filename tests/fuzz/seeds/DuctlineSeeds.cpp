// The populated duct line, whose saved record seeds the fuzz corpus: a root with two ducts and a
// node fitting, a child with a section, a branch tap with its tap fitting, the current item.

#include <memory>

#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "VrexDuctline.h"

namespace {

// A straight piece from a to b with its two ends and a box body.
CGeomEntDuct* NewPiece(const CGeomPoint3d& a, const CGeomPoint3d& b, __int64 nId)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct();
    pDuct->m_pId->m_nValue = nId;
    pDuct->m_pShell->createBox(a + CGeomVector3d(0, -5, -3), b + CGeomVector3d(0, 5, 3));
    pDuct->m_connHold.m_nShape = 1;
    pDuct->m_connHold.m_fDimensionX = 10;
    pDuct->m_connHold.m_fDimensionY = 6;
    pDuct->m_connHold.m_ptOrigin = a;
    pDuct->m_connHold.m_vZDir = CGeomVector3d(-1, 0, 0);
    pDuct->m_connHold.m_vXDir = CGeomVector3d(0, 1, 0);
    CGeomConnDuct end = pDuct->m_connHold;
    end.m_ptOrigin = b;
    end.m_vZDir = CGeomVector3d(1, 0, 0);
    end.m_vXDir = CGeomVector3d(0, -1, 0);
    pDuct->m_aConn.append(end);
    return pDuct;
}

}  // namespace

std::unique_ptr<AcDbObject> PopulatedCVrexDuctline()
{
    auto pLine = std::make_unique<CVrexDuctline>();
    CGeomEntDuctline* pGeometry = pLine->setDuctline();
    if (pGeometry == nullptr) return pLine;
    CGeomDuctBase* pRoot = pGeometry->m_pBase;
    pRoot->m_nValue = 1;
    pRoot->m_ptNode = CGeomPoint3d(100, 0, 0);
    pRoot->m_pVars->AddVariable(CGeomVariable(L"DimensionX", 10.0));
    pRoot->m_pVars->AddVariable(CGeomVariable(L"ShapeBody", L"Rectangular"));
    pRoot->m_aDuct.append(NewPiece(CGeomPoint3d(0, 0, 0), CGeomPoint3d(50, 0, 0), 11));
    pRoot->m_aDuct.append(NewPiece(CGeomPoint3d(50, 0, 0), CGeomPoint3d(100, 0, 0), 12));
    pRoot->m_pNodeDuct = NewPiece(CGeomPoint3d(95, 0, 0), CGeomPoint3d(105, 0, 0), 13);
    CGeomDuctNode* pChild = pRoot->addNodeLine(new CGeomDuctNode());
    pChild->m_nValue = 2;
    pChild->m_nKind = 1;
    pChild->m_ptNode = CGeomPoint3d(100, 60, 0);
    pChild->m_pVars->AddVariable(CGeomVariable(L"DimensionY", 6.0));
    CGeomDuctTap* pTap = pRoot->addNodeTap(new CGeomDuctTap());
    pTap->m_nValue = 3;
    pTap->m_ptTap = CGeomPoint3d(30, 0, 0);
    pTap->m_ptNode = CGeomPoint3d(30, -40, 0);
    pTap->m_pTapDuct = NewPiece(CGeomPoint3d(30, -5, 0), CGeomPoint3d(30, -40, 0), 14);
    pLine->writeGsMarker((1ul << 16) | 1);
    pLine->AddExPropString(L"Zone", L"North");
    pLine->m_nSystemColor = 2;
    return pLine;
}
