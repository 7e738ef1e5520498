#pragma once

// The display records of one family of objects (ducts or pipes), at most one
// per object type.

#include "GeomLayerParam.h"
#include "GeomObjectType.h"

class ZOLTGEOM_API CGeomLayerSet
{
public:
    CGeomLayerSet();
    CGeomLayerSet(const CGeomLayerSet& other);
    virtual ~CGeomLayerSet();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    CGeomLayerSet& operator=(const CGeomLayerSet& other);

    CGeomLayerParam* GetRecord(_OBJECTTYPE nType);
    const CGeomLayerParam* GetRecord(_OBJECTTYPE nType) const;
    CGeomLayerParam* AddRecord(const CGeomLayerParam& record);
    CGeomLayerParam* AddRecord(_OBJECTTYPE nType);
    void AddRecord(const CGeomLayerSet& other);
    void AddRecord(const AcObjArray<CGeomLayerParam>& aRecord);
    int InitRecord(CGeomLayerParam& record) const;
    int IsVisible(_OBJECTTYPE nType) const;

    // The same queries for a set that may be missing (a layer table without
    // its set): null, null, 0 and 1 for a null set.
    static CGeomLayerParam* GetRecord(CGeomLayerSet* pSet, _OBJECTTYPE nType);
    static const CGeomLayerParam* GetRecord(const CGeomLayerSet* pSet, _OBJECTTYPE nType);
    static CGeomLayerParam* AddRecord(CGeomLayerSet* pSet, const CGeomLayerParam& record);
    static CGeomLayerParam* AddRecord(CGeomLayerSet* pSet, _OBJECTTYPE nType);
    static int InitRecord(const CGeomLayerSet* pSet, CGeomLayerParam& record);
    static int IsVisible(const CGeomLayerSet* pSet, _OBJECTTYPE nType);

    // Brings the records to exactly the kinds the set type requires, in their
    // order; answers 1 when the records changed.
    int CheckLayerRecords();

    static CString getLineWeightDisplayName(VrexDb::LineWeight nLineWeight);
    // The host lineweight a stored code stands for: the code itself when it is one of
    // g_aLineWeight, else (a code from a damaged or foreign record) by layer, as a new object draws.
    static VrexDb::LineWeight HostLineWeight(int nCode);

    static const VrexDb::LineWeight g_aLineWeight[];
    static const int g_nLineWeight;
    static int g_nLWUnits;  // 1: millimetres; anything else: inches

    int m_nType;  // 3 ducts, 36 pipes, 0 unset; filed as one byte
    AcObjArray<CGeomLayerParam> m_aRecord;
};
