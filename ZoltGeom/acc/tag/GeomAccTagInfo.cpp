#include "GeomAccTagInfo.h"

#include "GeomFiler.h"

CGeomAccTagInfo::~CGeomAccTagInfo() {}

int CGeomAccTagInfo::Open(IGeomFiler* pFiler)
{
    char cBase = 0;
    return pFiler && pFiler->get(&cBase) && cBase == 0 ? 1 : 0;
}

int CGeomAccTagInfo::Save(IGeomFiler* pFiler) const
{
    const char cBase = 0;
    return pFiler && pFiler->set(cBase) ? 1 : 0;
}

int CGeomAccTagInfo::OpenCommands(IGeomFiler* pFiler, AcObjArray<CGeomSketchCmd>& aList)
{
    aList.setLogicalLength(0);
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    for (int i = 0; i < cCount; ++i) {
        CGeomSketchCmd cmd;
        if (!cmd.Open(pFiler)) return 0;
        aList.append(cmd);
    }
    return 1;
}

int CGeomAccTagInfo::SaveCommands(IGeomFiler* pFiler, const AcObjArray<CGeomSketchCmd>& aList)
{
    if (aList.length() > kMaxCommands) return 0;
    const char cCount = static_cast<char>(aList.length());
    if (!pFiler->set(cCount)) return 0;
    for (int i = 0; i < aList.length(); ++i) {
        if (!aList[i].Save(pFiler)) return 0;
    }
    return 1;
}

void CGeomAccTagInfo::SetNumber(double& fField, AcObjArray<CGeomSketchCmd>& aList, double fValue, int nParam1)
{
    fField = fValue;
    aList.setLogicalLength(0);
    aList.append(CGeomSketchCmd::Number(fValue, nParam1));
}
