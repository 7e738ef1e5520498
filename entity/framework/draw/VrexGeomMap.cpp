/*
 * Carries values between the kernel's types and the host's, one component or element at a time and
 * without scaling. The array forms share CopyArray and differ in the single-value conversion they
 * pass to it.
 */
#include "VrexGeomMap.h"

namespace {

// The destination is sized before the loop because elements are assigned by index, not appended.
// What it held before is replaced, and an empty source leaves it with length 0.
template <class Dest, class Source, class Convert>
void CopyArray(const Source& aSource, Dest& aDest, Convert convert)
{
    const int n = aSource.length();
    aDest.setLogicalLength(n);
    for (int i = 0; i < n; ++i) aDest[i] = convert(aSource[i]);
}

}  // namespace

CGeomMatrix3d CVrexGeomMap::matrix(const AcGeMatrix3d& m)
{
    CGeomMatrix3d result;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) result(i, j) = m(i, j);
    return result;
}

AcGeMatrix3d CVrexGeomMap::matrix(const CGeomMatrix3d& m)
{
    AcGeMatrix3d result;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j) result(i, j) = m(i, j);
    return result;
}

AcGePoint3d CVrexGeomMap::center(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return AcGePoint3d((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

AcGeLineSeg3d CVrexGeomMap::segment(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return AcGeLineSeg3d(point(a), point(b));
}

CGeomObjId CVrexGeomMap::id(const AcDbObjectId& id)
{
    return CGeomObjId(__int64(id.asOldId()));
}

AcDbObjectId CVrexGeomMap::id(const CGeomObjId& id)
{
    AcDbObjectId result;
    // Without the flag the number is not a host id, so the result keeps the null value it was
    // constructed with.
    if (id.m_bHost) result.setFromOldId(id.m_nValue);
    return result;
}

void CVrexGeomMap::point(const AcMemArray<CGeomPoint3d>& aSource, AcGePoint3dArray& aDest)
{
    // The lambda's parameter type picks the overload of point; the name alone would be ambiguous
    // as a template argument.
    CopyArray(aSource, aDest, [](const CGeomPoint3d& p) { return point(p); });
}

void CVrexGeomMap::point(const AcGePoint3dArray& aSource, AcMemArray<CGeomPoint3d>& aDest)
{
    CopyArray(aSource, aDest, [](const AcGePoint3d& p) { return point(p); });
}

void CVrexGeomMap::idarray(const AcObjArray<CGeomObjId>& aSource, AcDbObjectIdArray& aDest)
{
    CopyArray(aSource, aDest, [](const CGeomObjId& i) { return id(i); });
}

void CVrexGeomMap::idarray(const AcDbObjectIdArray& aSource, AcObjArray<CGeomObjId>& aDest)
{
    CopyArray(aSource, aDest, [](const AcDbObjectId& i) { return id(i); });
}
