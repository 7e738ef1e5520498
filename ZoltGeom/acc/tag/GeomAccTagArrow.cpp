/*
 * Files an arrow tag's content and brings older layouts up to the present one. Open reads the
 * version byte, the base class's record and the style number, then hands versions 0 to 2 to
 * OpenOld, which reads bare sizes and passes them through the setters so that number and command
 * list go together. Later versions hold each list beside its number and are read by OpenValue, the
 * mirror of SaveValue.
 */
#include "GeomAccTagArrow.h"

#include "GeomFiler.h"

namespace {
const char kVersion = 4;
const int kAngleParam = 0;
const int kLengthParam = 1;
}  // namespace

CGeomAccTagArrow::CGeomAccTagArrow()
    : m_nStyle(0), m_fAngle(0.0), m_fLength(6.0), m_fWidth(3.0), m_fThick(1.0), m_dReverse(0.0)
{
    // The angle alone goes through its setter here, so SetNumber is given its list too; length,
    // width and thickness get only their numbers.
    setAngle(90.0);
}

CGeomAccTagArrow::~CGeomAccTagArrow() {}

void CGeomAccTagArrow::setAngle(double fAngle)
{
    SetNumber(m_fAngle, m_aAngle, fAngle, kAngleParam);
}

void CGeomAccTagArrow::setLength(double fLength)
{
    SetNumber(m_fLength, m_aLength, fLength, kLengthParam);
}

void CGeomAccTagArrow::setWidth(double fWidth)
{
    SetNumber(m_fWidth, m_aWidth, fWidth, kLengthParam);
}

void CGeomAccTagArrow::setThick(double fThick)
{
    SetNumber(m_fThick, m_aThick, fThick, kLengthParam);
}

int CGeomAccTagArrow::OpenValue(IGeomFiler* pFiler, double& fValue, AcObjArray<CGeomSketchCmd>& aList)
{
    return pFiler->get(&fValue) && OpenCommands(pFiler, aList) ? 1 : 0;
}

int CGeomAccTagArrow::SaveValue(IGeomFiler* pFiler, double fValue, const AcObjArray<CGeomSketchCmd>& aList)
{
    return pFiler->set(fValue) && SaveCommands(pFiler, aList) ? 1 : 0;
}

int CGeomAccTagArrow::OpenOld(IGeomFiler* pFiler, char cVersion)
{
    double fAngle = 90.0, fLength = 0.0, fWidth = 0.0, fThick = 0.0;
    // Version 0 holds three ints and no angle, version 1 three doubles and no angle, and version 2
    // puts the angle before them. Without a filed angle it becomes 90.
    if (cVersion == 0) {
        int nLength = 0, nWidth = 0, nThick = 0;
        if (!pFiler->get(&nLength) || !pFiler->get(&nWidth) || !pFiler->get(&nThick)) return 0;
        setLength(nLength);
        setWidth(nWidth);
        setThick(nThick);
        setAngle(90.0);
        return 1;
    }
    if (cVersion == 2 && !pFiler->get(&fAngle)) return 0;
    // Everything is read into locals before the first setter runs, so a short record leaves the
    // old sizes whole.
    if (!pFiler->get(&fLength) || !pFiler->get(&fWidth) || !pFiler->get(&fThick)) return 0;
    setAngle(fAngle);
    setLength(fLength);
    setWidth(fWidth);
    setThick(fThick);
    return 1;
}

int CGeomAccTagArrow::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion || !CGeomAccTagInfo::Open(pFiler))
        return 0;
    if (!pFiler->get(&m_nStyle)) return 0;
    if (cVersion <= 2) return OpenOld(pFiler, cVersion);
    if (!OpenValue(pFiler, m_fAngle, m_aAngle) || !OpenValue(pFiler, m_fLength, m_aLength) ||
        !OpenValue(pFiler, m_fWidth, m_aWidth) || !OpenValue(pFiler, m_fThick, m_aThick))
        return 0;
    // A version 3 record ends here: the reverse value, the style name and their lists keep what
    // they held.
    if (cVersion == 3) return 1;
    return OpenValue(pFiler, m_dReverse, m_aReverse) && pFiler->get(&m_strStyle) &&
                   OpenCommands(pFiler, m_aStyle)
               ? 1
               : 0;
}

int CGeomAccTagArrow::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccTagInfo::Save(pFiler) && pFiler->set(m_nStyle) &&
                   SaveValue(pFiler, m_fAngle, m_aAngle) && SaveValue(pFiler, m_fLength, m_aLength) &&
                   SaveValue(pFiler, m_fWidth, m_aWidth) && SaveValue(pFiler, m_fThick, m_aThick) &&
                   SaveValue(pFiler, m_dReverse, m_aReverse) && pFiler->set(m_strStyle) &&
                   SaveCommands(pFiler, m_aStyle)
               ? 1
               : 0;
}
