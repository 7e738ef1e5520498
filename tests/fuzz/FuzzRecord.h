#pragma once

// The fuzz targets' view of a persistent class: a fresh object of it, opened from and saved to the
// stand-in's DWG and DXF filers the way a drawing reaches it. Kernel records (Open/Save over an
// IGeomFiler) go through CVrexFiler; host objects (dwgInFields/dxfInFields) take the host filer.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "VrexFiler.h"
#include "host/db.h"
#include "host/filer.h"

class FuzzRecord
{
public:
    virtual ~FuzzRecord() = default;
    // 1 when the record opens (or saves); the filers are the stand-in's.
    virtual int OpenDwg(HostDwgFiler& filer) = 0;
    virtual int SaveDwg(HostDwgFiler& filer) = 0;
    virtual int OpenDxf(HostDxfFiler& filer) = 0;
    virtual int SaveDxf(HostDxfFiler& filer) = 0;
    // The record opened from any filer of the kernel's interface (the seed maker's scripted one).
    virtual int OpenGeom(IGeomFiler& filer) = 0;
    // What the host asks of an entity once it is read: drawn, its extents, snaps and grips, exploded
    // (FuzzUseEntity). Nothing for other records.
    virtual void Use() {}
    // An entity read from the record into a drawing (a fresh one), its properties listed on the
    // palette as the host lists them (FuzzListEntity). Nothing for other records.
    virtual void List(bool bDwg, const std::string& record) { (void)bDwg, (void)record; }
};

// The host's questions put to an entity opened from a fuzzed record.
void FuzzUseEntity(AcDbEntity& entity);
// Puts the entity into a fresh drawing (which then owns it) and lists its palette properties.
void FuzzListEntity(AcDbEntity* pEntity);

// Records that are only read (kept for old drawings) have no Save: their readers are fuzzed all
// the same, and a save answers 0, as one that refuses its record.
template <class C, class = void>
struct FuzzHasSave : std::false_type
{};
template <class C>
struct FuzzHasSave<C, std::void_t<decltype(std::declval<const C&>().Save(static_cast<IGeomFiler*>(nullptr)))>>
    : std::true_type
{};

template <class C, bool kHostObject = std::is_base_of<AcDbObject, C>::value>
class FuzzRecordOf : public FuzzRecord
{
public:
    int OpenDwg(HostDwgFiler& filer) override { return OpenThrough(filer); }
    int SaveDwg(HostDwgFiler& filer) override { return SaveThrough(filer); }
    int OpenDxf(HostDxfFiler& filer) override { return OpenThrough(filer); }
    int SaveDxf(HostDxfFiler& filer) override { return SaveThrough(filer); }
    int OpenGeom(IGeomFiler& filer) override { return m_object.Open(&filer) ? 1 : 0; }

private:
    template <class HostFiler>
    int OpenThrough(HostFiler& filer)
    {
        CVrexFiler f(&filer);
        return m_object.Open(&f) ? 1 : 0;
    }
    template <class HostFiler>
    int SaveThrough(HostFiler& filer)
    {
        if constexpr (FuzzHasSave<C>::value) {
            CVrexFiler f(&filer);
            return m_object.Save(&f) ? 1 : 0;
        } else {
            return 0;
        }
    }

    C m_object;
};

// A host object files itself through the host's filers.
template <class C>
class FuzzRecordOf<C, true> : public FuzzRecord
{
public:
    int OpenDwg(HostDwgFiler& filer) override { return m_object.dwgInFields(&filer) == Acad::eOk; }
    int SaveDwg(HostDwgFiler& filer) override { return m_object.dwgOutFields(&filer) == Acad::eOk; }
    int OpenDxf(HostDxfFiler& filer) override { return m_object.dxfInFields(&filer) == Acad::eOk; }
    int SaveDxf(HostDxfFiler& filer) override { return m_object.dxfOutFields(&filer) == Acad::eOk; }
    int OpenGeom(IGeomFiler&) override { return 0; }
    void Use() override
    {
        if constexpr (std::is_base_of<AcDbEntity, C>::value) FuzzUseEntity(m_object);
    }
    void List(bool bDwg, const std::string& record) override
    {
        if constexpr (std::is_base_of<AcDbEntity, C>::value) {
            std::unique_ptr<C> pEntity(new C);
            if (bDwg) {
                HostDwgFiler filer;
                filer.setData(std::vector<unsigned char>(record.begin(), record.end()));
                if (pEntity->dwgInFields(&filer) != Acad::eOk) return;
            } else {
                HostDxfFiler filer;
                if (!filer.setText(record) || pEntity->dxfInFields(&filer) != Acad::eOk) return;
            }
            FuzzListEntity(pEntity.release());
        }
    }

private:
    C m_object;
};

struct FuzzClass
{
    const char* szName;
    std::unique_ptr<FuzzRecord> (*pfnMake)();
};

template <class C>
std::unique_ptr<FuzzRecord> MakeFuzzRecord()
{
    return std::unique_ptr<FuzzRecord>(new FuzzRecordOf<C>);
}

// Every persistent class, in the order of classes.txt: an input's first byte is the index.
extern const FuzzClass g_aFuzzClasses[];
extern const int g_nFuzzClasses;
