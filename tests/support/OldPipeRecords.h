#pragma once

// Hand-built records of old pipes (versions 0 to 3), written value by value through CVrexFiler over
// a host DWG or DXF filer as drawings of earlier releases hold them. Used by the pipe's suite and
// by the fuzz seeds, so that the fuzzer starts inside the old layouts. Only suites that see the
// host and ZoltEntity include it.
//
//   HostDwgFiler dwg;
//   OldPipeRecords::WritePipe(dwg, 3, source);   // the whole host record of version 3
//   dwg.rewind();
//   pipe.dwgInFields(&dwg);

#include "GeomEntPipe.h"
#include "GeomLine.h"
#include "GeomWire.h"
#include "VrexFiler.h"
#include "VrexPipe.h"
#include "host/filer.h"

namespace OldPipeRecords {

// The draw block of version 0 in its newest form (3): the draw type, the wire's items and the
// points.
inline int WriteDrawBlock(CVrexFiler& f, char cDrawType, const CGeomWire* pWire,
                          const AcMemArray<CGeomPoint3d>& aPoints)
{
    const int nItems = pWire != nullptr ? pWire->m_aItems.length() : 0;
    if (!f.set(char(3)) || !f.set(cDrawType) || !f.set(nItems)) return 0;
    for (int i = 0; i < nItems; ++i) {
        const CGeomLine& item = *pWire->m_aItems[i];
        if (!f.set(char(item.IsArc() ? 1 : 0)) || !item.Save(&f)) return 0;
    }
    if (!f.set(aPoints.length())) return 0;
    for (int i = 0; i < aPoints.length(); ++i) {
        if (!f.set(aPoints[i])) return 0;
    }
    return 1;
}

// What version 0 kept in its draw block beside the pipe's points.
struct DrawBlock
{
    char cDrawType = 0;
    const CGeomWire* pWire = nullptr;
};

// The fields of a version after its version byte, from the pipe: the joints, then version 0 the
// draw block, version 2 the extra mesh, version 3 the owner in the old form, the outlets and the
// extra mesh.
inline int WriteBody(CVrexFiler& f, int nVersion, const CGeomEntPipe& pipe, const DrawBlock& block)
{
    if (!f.set(char(pipe.m_aConn.length()))) return 0;
    for (int i = 0; i < pipe.m_aConn.length(); ++i) {
        if (!pipe.m_aConn[i].Save(&f)) return 0;
    }
    switch (nVersion) {
        case 0:
            return WriteDrawBlock(f, block.cDrawType, block.pWire, pipe.m_aPoints);
        case 1:
            return 1;
        case 2:
            return pipe.m_shellGap.Save(&f);
        default: {
            AcDbObjectId idOwner;
            idOwner.setFromOldId(pipe.m_subId.get());
            if (!f.set(idOwner) || !f.set(char(pipe.m_aOutlet.length()))) return 0;
            for (int i = 0; i < pipe.m_aOutlet.length(); ++i) {
                if (!pipe.m_aOutlet[i].Save(&f)) return 0;
            }
            return pipe.m_shellGap.Save(&f);
        }
    }
}

inline Acad::ErrorStatus WriteHostPart(const CVrexPipe& source, HostDwgFiler& host)
{
    return source.AcDbEntity::dwgOutFields(&host);
}

inline Acad::ErrorStatus WriteHostPart(const CVrexPipe& source, HostDxfFiler& host)
{
    return source.AcDbEntity::dxfOutFields(&host);
}

// The whole host record of a pipe of the version (0 to 3) from the source pipe: the host's part
// and the entity's base record as the source writes them, the class marker, the version and its
// fields. 0 when the source has no geometry.
template <class HostFiler>
int WritePipe(HostFiler& host, int nVersion, const CVrexPipe& source, const DrawBlock& block = DrawBlock())
{
    const CGeomEntPipe* pPipe = source.getGeom();
    if (pPipe == nullptr || WriteHostPart(source, host) != Acad::eOk) return 0;
    CVrexFiler f(&host);
    if (!source.CVrexEntity::Save(&f) || !f.setHead(L"CVrexPipe", char(nVersion))) return 0;
    return WriteBody(f, nVersion, *pPipe, block);
}

}  // namespace OldPipeRecords
