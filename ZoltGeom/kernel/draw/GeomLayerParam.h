#pragma once

// A display record for one object type.

#include "GeomLayerInfo.h"
#include "GeomArray.h"

class ZOLTGEOM_API CGeomLayerParam : public CGeomLayerInfo
{
public:
    CGeomLayerParam();
    CGeomLayerParam(const CGeomLayerParam&) = default;
    explicit CGeomLayerParam(const CGeomLayerInfo& info);
    CGeomLayerParam(char nType, int bVisible, int nColor, VrexDb::LineWeight nLineWeight,
                    const wchar_t* pszLineType, double fLineTypeScale);
    ~CGeomLayerParam() override;

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomLayerParam& operator=(const CGeomLayerParam&) = default;
    // Copies the display fields and keeps the object type.
    CGeomLayerParam& operator=(const CGeomLayerInfo& info);

    typedef int (*PFNREAD)(IGeomFiler* pFiler, CGeomLayerParam& record);

    // Reads count records into the emptied array, one by one, stopping at the
    // first failure (the failed record is dropped). When the array's storage
    // already holds count slots they are reused and keep what a reader does not
    // overwrite; otherwise the records start at the defaults. The reader is
    // Open unless one is given.
    static int OpenArray(IGeomFiler* pFiler, AcObjArray<CGeomLayerParam>& aRecord, int nCount,
                         PFNREAD pfnRead = nullptr);
    // A record of an old list: char format code, the linetype scale set to 1.0,
    // the old body of that format; the kind in the body becomes the object type.
    static int OpenOldRecord(IGeomFiler* pFiler, CGeomLayerParam& record);
    // A short count, then each record. More records than a short can count
    // cannot be written: answers 0.
    static int SaveArray(IGeomFiler* pFiler, const AcObjArray<CGeomLayerParam>& aRecord);

    char m_nType;  // _OBJECTTYPE, held and compared as a signed byte
};
