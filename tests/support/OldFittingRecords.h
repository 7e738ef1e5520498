#pragma once

// Hand-built records of old duct fittings and of the damper, handle and collar records they embed,
// written value by value through CVrexFiler over a host DWG or DXF filer, as drawings of earlier
// releases hold them. Used by the suites of the fitting and its old-record readers, and by the fuzz
// seeds, so that the fuzzer starts inside the old branches. Only suites that see the host and
// ZoltEntity include it.
//
//   HostDwgFiler dwg;
//   OldFittingRecords::WriteFitting(dwg, 13, source);   // the whole host record of version 13
//   dwg.rewind();
//   fitting.dwgInFields(&dwg);

#include <vector>

#include "GeomAccDamper.h"
#include "GeomAccCollar.h"
#include "GeomEntDuct.h"
#include "GeomOldTextPlace.h"
#include "GeomPlace.h"
#include "GeomPoint2d.h"
#include "GeomVariable.h"
#include "VrexFiler.h"
#include "VrexFitting.h"
#include "host/filer.h"

namespace OldFittingRecords {

const _GUID kGuid = {0x12345678u, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Damper versions 0 to 4: a name, an old type code, the angle as filed and the damper's mesh
// (its frame is the damper's), the other values fixed: depth 1.5, parameter 3, shaft diameter
// 0.3, kind 6 and extension 2 where the version files them. Versions 3 and 4 file a point count
// and at most two points, whatever the count says, then a frame.
inline void WriteDamper(IGeomFiler& f, int nVersion, int nType, double fAngle, const CGeomShell& shell,
                        int nPoints = 2, const wchar_t* szName = L"D")
{
    f.set(char(nVersion));
    if (nVersion == 4) {
        CGeomAccFitBase base;
        base.m_strName = szName;
        static_cast<CGeomShell&>(base) = shell;
        base.Save(&f);
        f.set(kGuid);  // the key is empty
        f.set(char(6));
        f.set(char(nType));
        f.set(int(3));
        f.set(0.3);
        f.set(2.0);
        f.set(fAngle);
        f.set(1.5);
    } else {
        f.set(CString(szName));
        if (nVersion == 0) f.set(char(nType));
        f.set(kGuid);
        if (nVersion == 0) f.set(99.0);
        if (nVersion >= 2) f.set(char(6));
        if (nVersion >= 1) f.set(char(nType));
        f.set(1.5);
        f.set(fAngle);
        f.set(int(3));
        f.set(0.3);
        if (nVersion >= 2) f.set(2.0);
        shell.CGeomShell::Save(&f);
        if (nVersion != 3) return;
    }
    f.set(nPoints);
    for (int i = 0; i < nPoints && i < 2; ++i) f.set(CGeomPoint3d(i, 0, 0));
    CGeomAxis().Save(&f);
}

// One old label placement record, field by field.
inline void WriteOldTextPlace(IGeomFiler& f, const CGeomOldTextPlace& place)
{
    f.set(char(0));
    f.set(char(place.m_nValue1));
    f.set(char(place.m_nValue2));
    f.set(char(place.m_nOffsetDir1));
    f.set(char(place.m_nOffsetDir2));
    f.set(place.m_dOffset1);
    f.set(place.m_dOffset2);
    f.set(char(place.m_nTextDir));
    f.set(place.m_dAngle);
    f.set(char(place.m_nAlignH));
    f.set(char(place.m_nAlignV));
    f.set(place.m_dShiftAlong);
    f.set(place.m_dShiftAcross);
    f.set(char(place.m_arrIntervals.length()));
    for (int i = 0; i < place.m_arrIntervals.length(); ++i)
        f.set(CGeomPoint2d(place.m_arrIntervals[i].cx, place.m_arrIntervals[i].cy));
}

// An old handle record: a part with "Diameter" 4, the offset (0, 0, 2) from version 1, the type;
// a text handle then carries a rule of view 4 with one further position (version 2) or view
// kind 3, the old placements given and the axis X (0, 1, 0), Z (0, 0, -1) (versions 0 and 1).
inline void WriteHandle(IGeomFiler& f, int nVersion, int nType,
                        const std::vector<const CGeomOldTextPlace*>& aPlaces = {})
{
    f.set(char(nVersion));
    CGeomAccDamperBase part;
    part.m_vars.AddVariable(CGeomVariable(L"Diameter", 4.0));
    part.Save(&f);
    if (nVersion >= 1) f.set(CGeomVector3d(0, 0, 2));
    f.set(char(nType));
    if (nType != kDamperHandleText) return;
    if (nVersion == 2) {
        CGeomPlace rule;
        rule.m_nView = 4;
        rule.m_arrPos.append(CGeomPlacePos());
        rule.Save(&f);
        return;
    }
    f.set(char(3));
    f.set(char(aPlaces.size()));
    for (const CGeomOldTextPlace* pPlace : aPlaces) WriteOldTextPlace(f, *pPlace);
    f.set(CGeomVector3d(0, 1, 0));
    f.set(CGeomVector3d(0, 0, -1));
}

// Damper versions 5 to 7: name "D5", key "K", the kind given, width 14, height 6, angle 30,
// depth 1.5 (and parameter 3, shaft diameter 0.4, extension 2 in 5 and 6, frame style 4 in 5,
// text "TEXT" in 7), then a parts block of the version given: a sphere handle of version 0, a
// cone handle of version 1, a frame of style 9 (block version 1), a shaft of style 3 and the
// extensions of styles 0 and 1.
inline void WriteDamperWithParts(IGeomFiler& f, int nVersion, int nKind, int nView = 1)
{
    f.set(char(nVersion));
    CGeomAccFitBase base;
    base.m_strName = L"D5";
    base.m_strKey = L"K";
    base.Save(&f);
    f.set(char(nKind));
    if (nVersion <= 6) {
        f.set(int(3));
        f.set(0.4);
        f.set(2.0);
    }
    f.set(14.0);
    f.set(6.0);
    f.set(30.0);
    f.set(1.5);
    if (nVersion == 5) f.set(char(4));
    if (nVersion == 7) f.set(CString(L"TEXT"));
    f.set(char(nView));
    WriteHandle(f, 0, kDamperHandleSphere);
    WriteHandle(f, 1, kDamperHandleCone);
    if (nView == 1) {
        CGeomAccDamperFrame frame;
        frame.m_nStyle = 9;
        frame.Save(&f);
    }
    CGeomAccDamperRod rod;
    rod.m_nStyle = 3;
    rod.Save(&f);
    CGeomAccDamperRodAdd add0, add1;
    add1.m_nStyle = 1;
    add0.Save(&f);
    add1.Save(&f);
}

// What an old collar record holds beside the collar's own values.
struct Collar
{
    int nVersion = 0;
    CGeomPoint2d ptAngle{0.5, 0.0};  // versions 0 to 2
    int nDefinition = 0;             // versions 5 to 9
    int nMount = 0;                  // version 7
    int nDamperType = 2;             // versions 10 and 11 carry a damper of version 0
    CGeomPoint3d ptPlace{10, 0, 0};  // versions 1 and 2: the exit end and the collar's direction
    CGeomVector3d vPlace{1, 0, 0};
};

// A collar record of the version, from the collar's name, kind, sizes, texts (version 10 on) and
// mesh, and its damper's name, angle and mesh.
inline void WriteCollar(CVrexFiler& f, const Collar& c, const CGeomAccCollar& collar)
{
    const int v = c.nVersion;
    const char cKind = char(collar.m_nFlags);
    const CGeomShell& shell = collar;
    f.set(char(v));
    if (v <= 2) {
        f.set(collar.m_strName);
        f.set(cKind);
        f.set(char(77));  // dropped
        f.set(kGuid);
        f.set(CGeomPoint2d(collar.m_dSize1, collar.m_dSize2));
        f.set(CGeomPoint2d(collar.m_dExitDiameter, 99));
        f.set(CGeomPoint2d(collar.m_dExitLength, 99));
        f.set(c.ptAngle);
        f.set(CGeomPoint2d(collar.m_dSize3, collar.m_dSize4));
        shell.CGeomShell::Save(&f);
        if (v >= 1) {
            f.set(c.ptPlace);
            f.set(c.vPlace);
        }
        if (v == 2) f.set(int(55));
        return;
    }
    if (v >= 9) {
        CGeomAccFitBase base;
        static_cast<CGeomShell&>(base) = shell;
        base.m_strName = collar.m_strName;
        base.Save(&f);
        f.set(kGuid);
    } else {
        f.set(collar.m_strName);
        f.set(kGuid);
    }
    f.set(cKind);
    if (v == 11) {
        f.set(collar.m_dSize1);
        f.set(collar.m_dSize2);
    } else {
        f.set(CGeomPoint2d(collar.m_dSize1, collar.m_dSize2));
    }
    if (v == 3)
        f.set(CGeomPoint2d(collar.m_dExitDiameter, 99));
    else
        f.set(collar.m_dExitDiameter);
    if (v == 3 || v == 4) {
        f.set(collar.m_dExitLength);
        f.set(99.0);
    } else if (v == 5) {
        f.set(99.0);
        f.set(char(c.nDefinition));
        f.set(collar.m_dExitLength);
    } else {
        f.set(collar.m_dExitLength);
        if (v >= 10)
            f.set(collar.m_strKind);
        else
            f.set(char(c.nDefinition));
        if (v == 7) f.set(char(c.nMount));
        if (v >= 8) f.set(collar.m_strInstall);
    }
    f.set(collar.m_dSize5);
    f.set(collar.m_dSize3);
    f.set(collar.m_dSize4);
    if (v >= 4) f.set(AcDbObjectId());
    if (v <= 8) shell.CGeomShell::Save(&f);
    if (v >= 10) {
        const CGeomAccDamper& damper = *collar.m_pDamper;
        WriteDamper(f, 0, c.nDamperType, damper.m_dValue6 / 90.0, damper, 2, damper.m_strName);
    }
}

// How a fitting's body is filed beside what its duct holds.
struct Fitting
{
    int nDamperVersion = 0;  // dampers of fitting versions 6 to 18, in an old record of 0 to 4
    int nDamperType = 2;
    Collar collar;           // collars of fitting versions 0 to 18: version and flags
    double fOuterGap = 1.0;  // version 13: each outer wall is this much wider on each side
    int nExtraWalls = 0;     // version 13: outer-wall records beyond the list connectors
    AcDbObjectId idOwner;    // from version 7
};

// A list of the body: the count byte, then each element's record by write(element).
template <class T, class Write>
void WriteList(CVrexFiler& f, const AcObjArray<T>& a, Write write)
{
    f.set(char(a.length()));
    for (int i = 0; i < a.length(); ++i) write(a[i]);
}

template <class T>
void WriteList(CVrexFiler& f, const AcObjArray<T>& a)
{
    WriteList(f, a, [&f](const T& item) { item.Save(&f); });
}

// The record of a connector's outer wall, as version 13 filed it: the connector as wide as its
// outer wall, its inner wall named and shaped as the outer wall.
inline void WriteOuterWall(CVrexFiler& f, const CGeomConnDuct& conn, double fGap)
{
    CGeomConnDuct wall(conn);
    wall.m_fDimensionX = conn.getDimensionX() + 2.0 * fGap;
    wall.m_strName[0] = L"Outer";
    wall.m_fProfileA[0] = 0.75;
    wall.m_nProfile[0] = 2;
    wall.Save(&f);
}

// The body of a fitting record of versions 0 to 19 from what the duct holds, in the order each
// version filed its elements (versions 20 on are the duct's internal block).
inline void WriteFittingBody(CVrexFiler& f, int v, const CGeomEntDuct& duct, const Fitting& how = Fitting())
{
    duct.m_connHold.Save(&f);
    if (v == 13) WriteOuterWall(f, duct.m_connHold, how.fOuterGap);
    WriteList(f, duct.m_aConn);
    if (v == 13) {
        f.set(char(duct.m_aConn.length() + how.nExtraWalls));
        for (int i = 0; i < duct.m_aConn.length(); ++i) WriteOuterWall(f, duct.m_aConn[i], how.fOuterGap);
        for (int i = 0; i < how.nExtraWalls; ++i) WriteOuterWall(f, duct.m_connHold, 5.0);
    }
    if (v >= 7) f.set(how.idOwner);
    if (v >= 17) f.set(char(0));
    if (v >= 7) WriteList(f, duct.m_aTap);
    WriteList(f, duct.m_aRod);
    if (v <= 18)
        WriteList(f, duct.m_aCollar, [&](const CGeomAccCollar& collar) {
            Collar c = how.collar;
            c.ptAngle = CGeomPoint2d(collar.m_dSize5 / 90.0, 0.0);
            c.ptPlace = collar.m_ptOrigin + collar.m_vZDir * collar.m_dExitLength;
            c.vPlace = collar.m_vZDir;
            WriteCollar(f, c, collar);
        });
    else
        WriteList(f, duct.m_aCollar);
    if (v >= 1) WriteList(f, duct.m_aVaneTurn);
    if (v >= 3) WriteList(f, duct.m_aVaneRad);
    if (v >= 4) WriteList(f, duct.m_aVaneRound);
    if (v >= 6 && v <= 18)
        WriteList(f, duct.m_aDamper, [&](const CGeomAccDamper& damper) {
            WriteDamper(f, how.nDamperVersion, how.nDamperType, damper.m_dValue6 / 90.0, damper, 2,
                        damper.m_strName);
        });
    else if (v == 19)
        WriteList(f, duct.m_aDamper);
    if (v >= 8) WriteList(f, duct.m_aTagPoint);
    if (v >= 9) WriteList(f, duct.m_aStifInt);
    if (v >= 12) WriteList(f, duct.m_aStifExt);
    if (v <= 4) f.set(AcDbObjectId());
    if (v >= 2) duct.m_shellInner.Save(&f);
    if (v >= 3 && v <= 10) {
        // Two shell lists nothing reads any more: one shell, then none.
        f.set(char(1));
        duct.m_shellInner.Save(&f);
        f.set(char(0));
    }
    if (v >= 10 && v <= 15) f.set(char(0));
    if (v >= 11) f.set(duct.m_fInnerThickness);
    if (v >= 18) duct.m_shellGap.Save(&f);
}

inline Acad::ErrorStatus WriteHostPart(const CVrexFitting& source, HostDwgFiler& host)
{
    return source.AcDbEntity::dwgOutFields(&host);
}

inline Acad::ErrorStatus WriteHostPart(const CVrexFitting& source, HostDxfFiler& host)
{
    return source.AcDbEntity::dxfOutFields(&host);
}

// The whole host record of a fitting of the version (0 to 22) from the source fitting: the host's
// part and the entity's base record as the source writes them, the class marker, the version and
// its body. 0 when the source has no geometry.
template <class HostFiler>
int WriteFitting(HostFiler& host, int nVersion, const CVrexFitting& source, const Fitting& how = Fitting())
{
    const CGeomEntDuct* pDuct = source.getDuct();
    if (pDuct == nullptr || WriteHostPart(source, host) != Acad::eOk) return 0;
    CVrexFiler f(&host);
    if (!source.CVrexEntity::Save(&f) || !f.setClass(L"CVrexFitting") || !f.set(char(nVersion))) return 0;
    if (nVersion >= 20) {
        // The internal block files the owner with the rest of the duct.
        CGeomEntDuct duct(*pDuct);
        if (!how.idOwner.isNull()) duct.m_subId = CGeomSubId(CGeomObjId(__int64(how.idOwner.asOldId())));
        return duct.SaveInternal(&f);
    }
    WriteFittingBody(f, nVersion, *pDuct, how);
    return 1;
}

}  // namespace OldFittingRecords
