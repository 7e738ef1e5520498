#pragma once

// What a tag or mark keeps to find its sub-object again: the owner and sub-object, a kind,
// an index and two texts. The outside application and the tag objects give them meaning.

#include "GeomSubId.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomTagId : public CGeomSubId
{
public:
    CGeomTagId();
    CGeomTagId(const CGeomObjId& owner);
    CGeomTagId(const CGeomSubId& sub);
    CGeomTagId(const CGeomTagId&) = default;
    CGeomTagId& operator=(const CGeomTagId&) = default;
    // The owner only.
    CGeomTagId& operator=(const CGeomObjId& owner);
    // Owner and sub-object only.
    CGeomTagId& operator=(const CGeomSubId& sub);
    ~CGeomTagId() override;

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
    // Also index -1 and both texts emptied; the kind stays.
    void clearSub() override;

    int m_nIndex;
    char m_cKind;
    CString m_strFirst;
    CString m_strSecond;
};
