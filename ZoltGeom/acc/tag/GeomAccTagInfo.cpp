/*
 * Files the one zero byte that tag contents put after their version, and gives them shared helpers
 * for lists of commands.
 */
#include "GeomAccTagInfo.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

CGeomAccTagInfo::~CGeomAccTagInfo() {}

int CGeomAccTagInfo::Open(IGeomFiler* pFiler)
{
    char cBase = 0;
    // Any byte other than 0 fails the read, and with it the Open of the derived kind that called
    // here.
    return pFiler && pFiler->get(&cBase) && cBase == 0 ? 1 : 0;
}

int CGeomAccTagInfo::Save(IGeomFiler* pFiler) const
{
    const char cBase = 0;
    return pFiler && pFiler->set(cBase) ? 1 : 0;
}

int CGeomAccTagInfo::OpenCommands(IGeomFiler* pFiler, AcObjArray<CGeomSketchCmd>& aList)
{
    return GeomOpenRecords<char>(pFiler, aList, GeomListStart::kClearFirst, GeomListFailed::kDropped);
}

int CGeomAccTagInfo::SaveCommands(IGeomFiler* pFiler, const AcObjArray<CGeomSketchCmd>& aList)
{
    return GeomSaveRecords<char>(pFiler, aList);
}

void CGeomAccTagInfo::SetNumber(double& fField, AcObjArray<CGeomSketchCmd>& aList, double fValue, int nParam1)
{
    fField = fValue;
    // Emptying first keeps old commands from piling up when a value is set again.
    aList.setLogicalLength(0);
    aList.append(CGeomSketchCmd::Number(fValue, nParam1));
}
