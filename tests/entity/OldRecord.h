#pragma once

// Host records of ZoltEntity's classes written by hand: the entity base record of a source
// object, then a class's own marker, version byte and fields, read back into a new object; and
// the newest record's round trip through both host filers; a class's registration.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GeomPoint3d.h"
#include "GeomShell.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "host/filer.h"

typedef std::function<void(CVrexFiler&)> OldFields;

// The whole host record of an entity whose own part, after its marker and version byte, fields
// writes; read back into target. The entity base record is the source's, so its variables (and
// its wire) are those the old layouts take their sizes from.
template <class T>
Acad::ErrorStatus ReadOld(T& target, T& source, const wchar_t* szMarker, int nVersion,
                          const OldFields& fields)
{
    HostDwgFiler dwg;
    EXPECT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&dwg));
    {
        CVrexFiler f(&dwg);
        EXPECT_TRUE(source.CVrexEntity::Save(&f));
        EXPECT_TRUE(f.setHead(szMarker, char(nVersion)));
        fields(f);
    }
    dwg.rewind();
    return target.dwgInFields(&dwg);
}

// A point list of an old record: a short count, then the points.
inline void PointList(CVrexFiler& f, const std::vector<CGeomPoint3d>& points)
{
    f.set(short(points.size()));
    for (const CGeomPoint3d& pt : points) f.set(pt);
}

// The source of an old record: insertion frame at (1, 2, 3) facing up Z, the given size variables.
template <class T>
void Source(T& source, std::initializer_list<std::pair<const wchar_t*, double>> vars)
{
    auto* pGeom = source.setGeom();
    pGeom->m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    pGeom->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pGeom->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    for (const auto& var : vars) source.AddPropDouble(var.first, var.second);
}

// A host class of the module as the class list registers it: its name and DXF name, under the
// entity base, its proxy flags, and a new object of it of the type, without geometry.
struct tagHOSTCLASS
{
    AcRxClass* pClass;
    const wchar_t* szName;
    const wchar_t* szDxf;
    int nType;
};
inline void ExpectHostClass(const tagHOSTCLASS& c)
{
    SCOPED_TRACE(c.nType);
    ASSERT_NE(nullptr, c.pClass);
    EXPECT_STREQ(c.szName, c.pClass->name());
    EXPECT_STREQ(L"CVrexEntity", c.pClass->parentName());
    EXPECT_STREQ(c.szDxf, c.pClass->dxfName());
    EXPECT_EQ(0xBFF, c.pClass->proxyFlags());
    AcRxObject* pObject = c.pClass->create();
    CVrexEntity* pEntity = CVrexEntity::cast(pObject);
    EXPECT_NE(nullptr, pEntity);
    if (pEntity != nullptr) {
        EXPECT_EQ(c.nType, int(pEntity->GetType()));
        EXPECT_EQ(nullptr, pEntity->getGeometry());
    }
    delete pObject;
}

template <class T>
std::vector<unsigned char> Internal(const T& entity)
{
    HostDwgFiler dwg;
    CVrexFiler f(&dwg);
    EXPECT_NE(nullptr, entity.getGeom());
    if (entity.getGeom() != nullptr) {
        EXPECT_TRUE(entity.getGeom()->SaveInternal(&f));
    }
    return dwg.data();
}

// The newest record round-trips through both filers; one version above it is refused; an object
// without geometry writes nothing.
template <class T>
void NewestRoundTripsAndNextIsRefused(T& original, const wchar_t* szMarker, int nNewest)
{
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
    dwg.rewind();
    T fromDwg;
    ASSERT_EQ(Acad::eOk, fromDwg.dwgInFields(&dwg));
    EXPECT_TRUE(dwg.atEnd());
    EXPECT_EQ(Internal(original), Internal(fromDwg));

    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
    dxf.rewind();
    T fromDxf;
    ASSERT_EQ(Acad::eOk, fromDxf.dxfInFields(&dxf));
    EXPECT_EQ(Internal(original), Internal(fromDxf));

    T newer;
    EXPECT_EQ(Acad::eDwgObjectImproperlyRead,
              ReadOld(newer, original, szMarker, nNewest + 1,
                      [&](CVrexFiler& f) { original.getGeom()->SaveInternal(&f); }));
    T none;
    HostDwgFiler out;
    EXPECT_EQ(Acad::eNotApplicable, none.dwgOutFields(&out));
}
