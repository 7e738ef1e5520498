#pragma once

// Hand-built tag records of versions 0 to 14, written value by value through CVrexFiler over a
// host DWG or DXF filer as drawings of earlier releases hold them. Used by the tag's suites and by
// the fuzz seeds, so that the fuzzer starts inside every old layout. Only suites that see the host
// and ZoltEntity include it.
//
//   HostDwgFiler dwg;
//   OldTagRecords::Short old;                     // what versions 0 to 3 file beside the base
//   OldTagRecords::WriteTag(dwg, 3, source, old);  // the whole host record of version 3
//   dwg.rewind();
//   tag.dwgInFields(&dwg);
//
// Versions 4 to 14 take everything from the source tag: its cells in an internal block of the
// old form (version 1, no leader, frame, reference or font in it), its leader's first two vertices
// and switch or its leader record, its frame in the old or the present format, its reference and
// its font as each version filed them.

#include <vector>

#include "GeomAccTagFrame.h"
#include "GeomAccTagFrameRec.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagInfo.h"
#include "GeomAccTagLead.h"
#include "GeomEntTag.h"
#include "GeomLayerInfo.h"
#include "GeomTagId.h"
#include "GeomVarSelect.h"
#include "VrexFiler.h"
#include "VrexTag.h"
#include "host/filer.h"

namespace OldTagRecords {

// What versions 0 to 3 file after the base record.
struct Short
{
    std::vector<CGeomAccTagGenRow> aRows;
    int nKind = 0;             // 0 general, 1 size, 2 elevation, 3 property
    CString strSize;           // the size label
    int nAlign = 0;            // 0 left
    int nFrame = 0;            // the old frame number
    int nRotation = 0;         // 0 none, 1 a quarter turn, else the angle
    double fAngle = 0.0;       // radians
    double fFontHeight = 5.0;  // not filed by version 0
    __int64 nTagged = 0;       // the tagged object's handle
    CGeomPoint3d ptP;          // the tag's offset
    CGeomPoint3d ptQ;          // the second leader point, not filed by version 0
    int nDroppedPoints = 2;    // the point list nothing reads
};

// An object reference of the old form: the host id alone.
inline int SetOldId(CVrexFiler& f, __int64 nValue)
{
    AcDbObjectId id;
    id.setFromOldId(nValue);
    return f.set(id);
}

inline int WriteShort(CVrexFiler& f, int v, const Short& old)
{
    if (!f.set(short(old.nDroppedPoints))) return 0;
    for (int i = 0; i < old.nDroppedPoints; ++i) f.set(CGeomPoint3d(i, i, 0));
    if (v == 3) f.set(char(7));
    f.set(short(old.aRows.size()));
    for (const CGeomAccTagGenRow& row : old.aRows) {
        if (v == 3) f.set(char(7));
        f.set(row.m_strName);
        if (v >= 2) f.set(row.m_strLabel);
        f.set(row.m_strText);
        f.set(row.m_bShow);
        f.set(row.m_bLabel);
    }
    f.set(char(old.nKind));
    if (v <= 2) f.set(old.strSize);
    f.set(char(old.nAlign));
    f.set(char(7));
    f.set(char(old.nFrame));
    f.set(char(7));
    f.set(char(7));
    f.set(char(old.nRotation));
    f.set(old.fAngle);
    if (v >= 1) f.set(old.fFontHeight);
    if (v == 3) f.set(old.strSize);
    SetOldId(f, old.nTagged);
    f.set(old.ptP);
    return v == 0 || f.set(old.ptQ);
}

// The tag's content and cells as internal block version 1 filed them.
inline int WriteBlock(CVrexFiler& f, const CGeomEntTag& tag)
{
    f.set(char(1));
    f.set(char(tag.GetTagType()));
    if (tag.GetTagInfo() != nullptr && !tag.GetTagInfo()->Save(&f)) return 0;
    f.set(short(tag.m_aFields.length()));
    for (int i = 0; i < tag.m_aFields.length(); ++i) tag.m_aFields[i].Save(&f);
    f.set(tag.m_sizeLayout.cx);
    f.set(tag.m_sizeLayout.cy);
    for (const AcMemArray<short>* pList : {&tag.m_aColumns, &tag.m_aRows}) {
        f.set(short(pList->length()));
        for (int i = 0; i < pList->length(); ++i) f.set((*pList)[i]);
    }
    return 1;
}

// The frame in the old format: frame version 2 with records of version 2.
inline int WriteOldFrame(CVrexFiler& f, const CGeomAccTagFrame& frame)
{
    f.set(char(2));
    f.set(char(frame.m_nCurrent));
    f.set(short(frame.m_aRecords.length()));
    for (int i = 0; i < frame.m_aRecords.length(); ++i) {
        const CGeomAccTagFrameRec& rec = frame.m_aRecords[i];
        f.set(char(2));
        f.set(rec.m_strName);
        f.set(rec.m_strShape);
        f.set(rec.m_fWidth);
        f.set(rec.m_fHeight);
        rec.m_pSelect->Save(&f);
        rec.m_pLayerOuter->Save(&f);
        rec.m_pLayerInner->Save(&f);
    }
    f.set(frame.m_fWidth);
    return f.set(frame.m_fHeight);
}

// The body of a version from 4 to 14 after the version byte, from the tag.
inline int WriteBlockBody(CVrexFiler& f, int v, const CGeomEntTag& tag)
{
    if (!WriteBlock(f, tag)) return 0;
    const CGeomAccTagLead& lead = *tag.m_pLeader;
    const CGeomTagId& id = *tag.m_pTagId;
    if (v >= 9) lead.Save(&f);
    if (v >= 10 && v <= 13) WriteOldFrame(f, *tag.m_pFrame);
    if (v == 14) tag.m_pFrame->Save(&f);
    if (v <= 11) SetOldId(f, id.get());
    if (v >= 7 && v <= 11) SetOldId(f, id.m_idSub.get());
    if (v >= 8 && v <= 11) f.set(id.m_nIndex);
    if (v >= 12) id.Save(&f);
    if (v <= 8) {
        for (int i = 0; i < 2; ++i)
            f.set(i < lead.m_aVertex.length() ? lead.m_aVertex[i] : CGeomPoint3d::kOrigin);
        f.set(lead.m_bLeader);
    }
    if (v == 5) f.set(CGeomVector3d(0, 0, 1));
    if (v == 11 || v == 12) {
        f.set(tag.m_font.m_strStyle);
        f.set(tag.m_font.m_strFace);
        f.set(tag.m_strFrameType);
        f.set(tag.m_font.m_fHeight);
    }
    if (v >= 13) {
        tag.m_font.Save(&f);
        f.set(tag.m_strFrameType);
    }
    return 1;
}

inline Acad::ErrorStatus WriteHostPart(const CVrexTag& source, HostDwgFiler& host)
{
    return source.AcDbEntity::dwgOutFields(&host);
}

inline Acad::ErrorStatus WriteHostPart(const CVrexTag& source, HostDxfFiler& host)
{
    return source.AcDbEntity::dxfOutFields(&host);
}

// The whole host record of a tag of the version (0 to 14, or any version byte with the body of
// the nearest): the host's part and the entity's base record as the source writes them, the class
// marker, the version and its body. 0 when the source has no geometry.
template <class HostFiler>
int WriteTag(HostFiler& host, int nVersion, const CVrexTag& source, const Short& old = Short())
{
    const CGeomEntTag* pTag = source.getGeom();
    if (pTag == nullptr || WriteHostPart(source, host) != Acad::eOk) return 0;
    CVrexFiler f(&host);
    if (!source.CVrexEntity::Save(&f) || !f.setHead(L"CVrexTag", char(nVersion))) return 0;
    if (nVersion <= 3) return WriteShort(f, nVersion < 0 ? 0 : nVersion, old);
    return WriteBlockBody(f, nVersion > 14 ? 14 : nVersion, *pTag);
}

}  // namespace OldTagRecords
