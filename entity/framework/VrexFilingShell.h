#pragma once

// The filing shell shared by ZoltEntity's host classes: each of the four host filing overrides
// lets the host file its own part first, then wraps the host filer in a CVrexFiler on the stack
// and calls the class's Open or Save. A record that fails while the host filer reports no error
// of its own is reported as an improperly read object (301) or a failed write (2).
//
// A host object that is one record takes the shell from its base:
//
//   class ZOLTENTITY_API CVrexWork : public CVrexFiled<AcDbObject> {
//       VREX_DECLARE_MEMBERS(CVrexWork)
//   public:
//       int Open(CVrexFiler* pFiler) override;
//       int Save(CVrexFiler* pFiler) const override;
//   };

#include "VrexFiler.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class ZOLTENTITY_API CVrexFilingShell
{
public:
    // The status of a read: the filer's when the record was read or the filer already reports an
    // error, else 301.
    static Acad::ErrorStatus ReadStatus(int bRead, const CVrexFiler& filer);
    // The same for a write, with 2.
    static Acad::ErrorStatus WriteStatus(int bWritten, const CVrexFiler& filer);

    // The bodies of the four overrides of an object whose host class is Base (AcDbObject,
    // AcDbEntity, ...), for either host filer. Nothing escapes into the host: an exception inside
    // a record reads as a failed record.
    template <class Base, class Object, class HostFiler>
    static Acad::ErrorStatus In(Object* pObject, HostFiler* pFiler)
    {
        try {
            pObject->assertWriteEnabled();
            const Acad::ErrorStatus es = HostIn<Base>(pObject, pFiler);
            if (es != Acad::eOk) return es;
            CVrexFiler filer(pFiler);
            return ReadStatus(pObject->Open(&filer), filer);
        } catch (...) {
            return ReadStatus(0, CVrexFiler(pFiler));
        }
    }
    template <class Base, class Object, class HostFiler>
    static Acad::ErrorStatus Out(const Object* pObject, HostFiler* pFiler)
    {
        try {
            pObject->assertReadEnabled();
            const Acad::ErrorStatus es = HostOut<Base>(pObject, pFiler);
            if (es != Acad::eOk) return es;
            CVrexFiler filer(pFiler);
            return WriteStatus(pObject->Save(&filer), filer);
        } catch (...) {
            return WriteStatus(0, CVrexFiler(pFiler));
        }
    }

private:
    // The host class's own part, called past the object's overrides.
    template <class Base>
    static Acad::ErrorStatus HostIn(Base* pObject, AcDbDwgFiler* pFiler)
    {
        return pObject->Base::dwgInFields(pFiler);
    }
    template <class Base>
    static Acad::ErrorStatus HostIn(Base* pObject, AcDbDxfFiler* pFiler)
    {
        return pObject->Base::dxfInFields(pFiler);
    }
    template <class Base>
    static Acad::ErrorStatus HostOut(const Base* pObject, AcDbDwgFiler* pFiler)
    {
        return pObject->Base::dwgOutFields(pFiler);
    }
    template <class Base>
    static Acad::ErrorStatus HostOut(const Base* pObject, AcDbDxfFiler* pFiler)
    {
        return pObject->Base::dxfOutFields(pFiler);
    }
};

// The base of a host object that files one record through CVrexFiler: the four host filing
// overrides, each the host's part and then the record. Base is the host class it derives from.
template <class Base>
class CVrexFiled : public Base
{
public:
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override
    {
        return CVrexFilingShell::In<Base>(this, pFiler);
    }
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override
    {
        return CVrexFilingShell::Out<Base>(this, pFiler);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override
    {
        return CVrexFilingShell::In<Base>(this, pFiler);
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override
    {
        return CVrexFilingShell::Out<Base>(this, pFiler);
    }

    // The record: nonzero when it was read (written) whole.
    virtual int Open(CVrexFiler* pFiler) = 0;
    virtual int Save(CVrexFiler* pFiler) const = 0;

protected:
    CVrexFiled() = default;
    CVrexFiled(const CVrexFiled& other) = default;
    CVrexFiled& operator=(const CVrexFiled& other) = default;
};
