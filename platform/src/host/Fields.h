#pragma once
// One description of a host object's fields serves all four filing calls: the
// class lists its fields once through ZHostFields, and the adapters below
// write or read them through a DWG or a DXF filer.

#include <functional>
#include <string>

#include "host/filer.h"

class ZHostFields
{
public:
    virtual ~ZHostFields() = default;
    virtual bool reading() const = 0;
    virtual bool real(int code, double& v) = 0;
    virtual bool int16(int code, Adesk::Int16& v) = 0;
    virtual bool int32(int code, Adesk::Int32& v) = 0;
    virtual bool point(int code, AcGePoint3d& p) = 0;
    virtual bool point2d(int code, AcGePoint2d& p) = 0;
    virtual bool vector(int code, AcGeVector3d& v) = 0;
    virtual bool string(int code, std::wstring& s) = 0;
    virtual bool id(int code, AcDbObjectId& id) = 0;  // a hard pointer
    // A class's section: the DXF subclass marker (100); nothing in DWG.
    virtual bool subclass(const ACHAR* name) = 0;

    // Checked values for what must not come back wild from a file.
    bool finite(int code, double& v);                 // a non-finite value fails the read
    bool positive(int code, double& v, double dflt);  // not above 0 reads as dflt
    bool unitVector(int code, AcGeVector3d& v);       // a zero vector reads as +z
    bool finitePoint(int code, AcGePoint3d& p);
    bool flag(int code, bool& b);
    // A list: its count, then each element through fn(i) (appending while reading).
    // A negative count reads as empty; writing more than an Int32 holds fails.
    bool list(int code, int count, const std::function<bool(int)>& fn);
};

namespace zhost {
typedef std::function<bool(ZHostFields&)> FieldsFn;
Acad::ErrorStatus dwgOut(AcDbDwgFiler* pFiler, const FieldsFn& fn);
Acad::ErrorStatus dwgIn(AcDbDwgFiler* pFiler, const FieldsFn& fn);
Acad::ErrorStatus dxfOut(AcDbDxfFiler* pFiler, const FieldsFn& fn);
Acad::ErrorStatus dxfIn(AcDbDxfFiler* pFiler, const FieldsFn& fn);
// A line weight read from a file: one of the host's values, else by layer.
AcDb::LineWeight lineWeightOf(int v);
}  // namespace zhost

// A host class's part of the chain: its base's fields, its section, its own.
#define ZHOST_DEFINE_FILING(CLASS, BASE)                                            \
    bool CLASS::zhostFileFields(ZHostFields& f)                                     \
    {                                                                               \
        return BASE::zhostFileFields(f) && f.subclass(L"" #CLASS) && fileFields(f); \
    }
