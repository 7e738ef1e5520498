#pragma once

// A mark placed in the drawing: a kind, two referenced objects, a value or a flag by kind, and
// the identity of a tagged sub-object. The host side lays marks out by kind: 0, 1 and any kind
// above 4 as a collision mark, 2 and 3 on a duct line, 4 at a point. Its size is not a member but
// the size variable "MarkSize", which the host side reads to draw it.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomEntityOf.h"
#include "GeomObjId.h"

class CGeomTagId;

class ZOLTGEOM_API CGeomEntMark : public CGeomEntityOf<CGeomEntMark, kObjectMark>
{
public:
    CGeomEntMark();
    CGeomEntMark(const CGeomEntMark& other);
    // The tag id is assigned in place: it stays the same object.
    CGeomEntMark& operator=(const CGeomEntMark& other);

    ~CGeomEntMark() override;
    // The entity part; kind, value and flag to 0. Both objects and the tag id stay.
    void clear() override;
    // Reads versions 0 to 4; writes version 4.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    static const wchar_t* const g_szMarkSize;  // the size variable

    int m_nKind;      // filed as one byte
    double m_fValue;  // filed for kind 1 only
    int m_nFlag;      // one byte, filed for kind 2 only
    CGeomObjId m_id1;
    CGeomObjId m_id2;
    CGeomTagId* m_pTagId;  // never null

private:
    int openOld(IGeomFiler* pFiler, char cVersion);
    // The kind's value (kind 1) or flag (kind 2) of the record; nothing for other kinds.
    int openByKind(IGeomFiler* pFiler, int nKind, double& fValue, int& nFlag);
};
