// The rotated dimension, which the sample drawing does not hold: one with its pattern and two
// anchors.

#include <memory>

#include "GeomEntDim.h"
#include "VrexRotatedDim.h"

std::unique_ptr<AcDbObject> PopulatedCVrexRotatedDim()
{
    auto pDim = std::make_unique<CVrexRotatedDim>();
    CGeomEntDim* pGeometry = pDim->setGeometry();
    pGeometry->m_Id = {0x0D1E5EEDu, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};
    for (int i = 0; i < 2; ++i) {
        CGeomDimId& anchor = pGeometry->m_aAnchor[i];
        anchor = CGeomDimId(__int64(0x40 + i));
        anchor.m_nAnchorKind = 2;
        anchor.m_idSecond = CGeomObjId(__int64(0x50 + i));
        anchor.m_cFirst = char('a' + i);
        anchor.m_nSecond = 3;
    }
    pDim->setXLine2Point(AcGePoint3d(10, 0, 0));
    pDim->setRotation(0.5);
    return pDim;
}
