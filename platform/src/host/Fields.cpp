// Filing adapters of the host's own object data.
#include "Fields.h"

#include <climits>
#include <cmath>

#include "HostInternal.h"
#include "host/services.h"

bool ZHostFields::finite(int code, double& v)
{
    return real(code, v) && std::isfinite(v);
}
bool ZHostFields::positive(int code, double& v, double dflt)
{
    if (!real(code, v)) return false;
    if (!(v > 0.0) || !std::isfinite(v)) v = dflt;
    return true;
}
bool ZHostFields::unitVector(int code, AcGeVector3d& v)
{
    if (!vector(code, v)) return false;
    if (v.isZeroLength() || !std::isfinite(v.length())) v = AcGeVector3d::kZAxis;
    if (!v.isUnitLength()) v.normalize();  // a unit vector reads back bit for bit
    return true;
}
bool ZHostFields::finitePoint(int code, AcGePoint3d& p)
{
    return point(code, p) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool ZHostFields::flag(int code, bool& b)
{
    Adesk::Int16 v = b ? 1 : 0;
    if (!int16(code, v)) return false;
    b = v != 0;
    return true;
}
bool ZHostFields::list(int code, int count, const std::function<bool(int)>& fn)
{
    if (!reading() && count < 0) return false;  // more than a count can hold
    Adesk::Int32 n = count;
    if (!int32(code, n)) return false;
    if (n < 0) n = 0;
    for (Adesk::Int32 i = 0; i < n; ++i)
        if (!fn(int(i))) return false;
    return true;
}

namespace {

class DwgOut : public ZHostFields
{
public:
    explicit DwgOut(AcDbDwgFiler* f) : m(f) {}
    bool reading() const override { return false; }
    bool real(int, double& v) override { return m->writeDouble(v) == Acad::eOk; }
    bool int16(int, Adesk::Int16& v) override { return m->writeInt16(v) == Acad::eOk; }
    bool int32(int, Adesk::Int32& v) override { return m->writeInt32(v) == Acad::eOk; }
    bool point(int, AcGePoint3d& p) override { return m->writePoint3d(p) == Acad::eOk; }
    bool point2d(int, AcGePoint2d& p) override { return m->writePoint2d(p) == Acad::eOk; }
    bool vector(int, AcGeVector3d& v) override { return m->writeVector3d(v) == Acad::eOk; }
    bool string(int, std::wstring& s) override { return m->writeString(s.c_str()) == Acad::eOk; }
    bool id(int, AcDbObjectId& id) override { return m->writeHardPointerId(id) == Acad::eOk; }
    bool subclass(const ACHAR*) override { return true; }

private:
    AcDbDwgFiler* m;
};

class DwgIn : public ZHostFields
{
public:
    explicit DwgIn(AcDbDwgFiler* f) : m(f) {}
    bool reading() const override { return true; }
    bool real(int, double& v) override { return m->readDouble(&v) == Acad::eOk; }
    bool int16(int, Adesk::Int16& v) override { return m->readInt16(&v) == Acad::eOk; }
    bool int32(int, Adesk::Int32& v) override { return m->readInt32(&v) == Acad::eOk; }
    bool point(int, AcGePoint3d& p) override { return m->readPoint3d(&p) == Acad::eOk; }
    bool point2d(int, AcGePoint2d& p) override { return m->readPoint2d(&p) == Acad::eOk; }
    bool vector(int, AcGeVector3d& v) override { return m->readVector3d(&v) == Acad::eOk; }
    bool string(int, std::wstring& s) override
    {
        ACHAR* p = nullptr;
        if (m->readString(&p) != Acad::eOk) return false;
        s = p ? p : L"";
        acutDelBuffer(p);
        return true;
    }
    bool id(int, AcDbObjectId& id) override
    {
        AcDbHardPointerId h;
        if (m->readHardPointerId(&h) != Acad::eOk) return false;
        id = h;
        return true;
    }
    bool subclass(const ACHAR*) override { return true; }

private:
    AcDbDwgFiler* m;
};

class DxfOut : public ZHostFields
{
public:
    explicit DxfOut(AcDbDxfFiler* f) : m(f) {}
    bool reading() const override { return false; }
    bool real(int c, double& v) override { return m->writeDouble(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool int16(int c, Adesk::Int16& v) override { return m->writeInt16(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool int32(int c, Adesk::Int32& v) override { return m->writeInt32(AcDb::DxfCode(c), v) == Acad::eOk; }
    bool point(int c, AcGePoint3d& p) override { return m->writePoint3d(AcDb::DxfCode(c), p) == Acad::eOk; }
    bool point2d(int c, AcGePoint2d& p) override { return m->writePoint2d(AcDb::DxfCode(c), p) == Acad::eOk; }
    bool vector(int c, AcGeVector3d& v) override
    {
        return m->writeVector3d(AcDb::DxfCode(c), v) == Acad::eOk;
    }
    bool string(int c, std::wstring& s) override
    {
        return m->writeString(AcDb::DxfCode(c), s.c_str()) == Acad::eOk;
    }
    bool id(int c, AcDbObjectId& id) override { return m->writeObjectId(AcDb::DxfCode(c), id) == Acad::eOk; }
    bool subclass(const ACHAR* name) override
    {
        return m->writeString(AcDb::kDxfSubclass, name) == Acad::eOk;
    }

private:
    AcDbDxfFiler* m;
};

// Reads strictly in order: each field must come under its own group code.
class DxfIn : public ZHostFields
{
public:
    explicit DxfIn(AcDbDxfFiler* f) : m(f) {}
    bool reading() const override { return true; }
    bool real(int c, double& v) override { return next(c) && (v = rb.resval.rreal, true); }
    bool int16(int c, Adesk::Int16& v) override { return next(c) && (v = rb.resval.rint, true); }
    bool int32(int c, Adesk::Int32& v) override
    {
        if (!next(c)) return false;
        Adesk::Int64 n = rb.resval.mnLongLong;
        if (n < INT32_MIN || n > INT32_MAX) return false;
        v = Adesk::Int32(n);
        return true;
    }
    bool point(int c, AcGePoint3d& p) override
    {
        return next(c) && (p.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), true);
    }
    bool point2d(int c, AcGePoint2d& p) override
    {
        return next(c) && (p.set(rb.resval.rpoint[0], rb.resval.rpoint[1]), true);
    }
    bool vector(int c, AcGeVector3d& v) override
    {
        return next(c) && (v.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), true);
    }
    bool string(int c, std::wstring& s) override
    {
        if (!next(c)) return false;
        s = rb.resval.rstring ? rb.resval.rstring : L"";
        return true;
    }
    bool id(int c, AcDbObjectId& id) override
    {
        if (!next(c)) return false;
        id.setFromOldId(Adesk::Int64(rb.resval.rlname[0]));
        return true;
    }
    bool subclass(const ACHAR* name) override { return m->atSubclassData(name); }

private:
    bool next(int code)
    {
        rb = resbuf();
        if (m->readResBuf(&rb) != Acad::eOk) return false;
        if (rb.restype != code) {
            m->pushBackItem();
            return false;
        }
        return true;
    }
    AcDbDxfFiler* m;
    resbuf rb;
};

template <class Filer>
Acad::ErrorStatus finish(Filer* pFiler, bool ok, Acad::ErrorStatus failed)
{
    if (ok) return pFiler->filerStatus();
    return pFiler->filerStatus() != Acad::eOk ? pFiler->filerStatus() : failed;
}

}  // namespace

namespace zhost {

Acad::ErrorStatus dwgOut(AcDbDwgFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DwgOut f(pFiler);
    return finish(pFiler, fn(f), Acad::eNotApplicable);
}
Acad::ErrorStatus dwgIn(AcDbDwgFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DwgIn f(pFiler);
    return finish(pFiler, fn(f), Acad::eDwgObjectImproperlyRead);
}
Acad::ErrorStatus dxfOut(AcDbDxfFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DxfOut f(pFiler);
    return finish(pFiler, fn(f), Acad::eNotApplicable);
}
Acad::ErrorStatus dxfIn(AcDbDxfFiler* pFiler, const FieldsFn& fn)
{
    if (!pFiler) return Acad::eNullObjectPointer;
    DxfIn f(pFiler);
    return finish(pFiler, fn(f), Acad::eDwgObjectImproperlyRead);
}

AcDb::LineWeight lineWeightOf(int v)
{
    static const int known[] = {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                                70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
    for (int k : known)
        if (k == v) return AcDb::LineWeight(v);
    return AcDb::kLnWtByLayer;
}

}  // namespace zhost
