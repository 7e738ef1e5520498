#pragma once

// A list of (name, display) pairs offered by an enumerated variable: the name is
// what the variable stores, the display text is what the user sees.

#include "GeomArray.h"
#include "GeomNodeType.h"
#include "ZoltGeomExport.h"
#include "afx.h"
#include "wintypes.h"

class ZOLTGEOM_API CGeomVarEnumList
{
public:
    CGeomVarEnumList();
    CGeomVarEnumList(const CGeomVarEnumList& other);
    CGeomVarEnumList& operator=(const CGeomVarEnumList& other);
    virtual ~CGeomVarEnumList();

    void AddName(LPCTSTR szName);
    void AddValue(LPCTSTR szName, LPCTSTR szDisplay);
    // Inserts before entry nIndex; nIndex == Size() appends, anything else out of range is ignored.
    void InsertValue(int nIndex, LPCTSTR szName, LPCTSTR szDisplay);

    // First entry whose name (display text) equals the text ignoring case; -1 when none.
    int FindName(LPCTSTR szName) const;
    int FindDisplay(LPCTSTR szDisplay) const;

    // Null when the index is out of range.
    LPCTSTR GetName(int nIndex) const;
    LPCTSTR GetDisplay(int nIndex) const;

    // Takes the display texts, one per line, from string nId of module hModule.
    // 0 when the string is missing or has fewer lines than the list has entries.
    int LoadDisplayName(HINSTANCE hModule, UINT nId);

    void SortDisplay();
    void RemoveAll();
    int Size() const;

    // Name of shape code 1 to 3 in g_listShape; empty for other codes or a short list.
    static CString GetShape(_GEOMNODETYPE nShape);
    // Shape code of a name by its place among the first three entries of g_listShape; 0 otherwise.
    static _GEOMNODETYPE GetShape(LPCTSTR szName);

    static CGeomVarEnumList g_listAccessories;
    static CGeomVarEnumList g_listAlMaterial;
    static CGeomVarEnumList g_listConnOval;
    static CGeomVarEnumList g_listConnRect;
    static CGeomVarEnumList g_listConnRound;
    static CGeomVarEnumList g_listCouplingCatalogs;
    static CGeomVarEnumList g_listDamperOval;
    static CGeomVarEnumList g_listDamperRect;
    static CGeomVarEnumList g_listDamperRound;
    static CGeomVarEnumList g_listDrawProfile;
    static CGeomVarEnumList g_listFlangeType;
    static CGeomVarEnumList g_listFloor;
    static CGeomVarEnumList g_listFont;
    static CGeomVarEnumList g_listFrameType;
    static CGeomVarEnumList g_listGauge;
    static CGeomVarEnumList g_listHand;
    static CGeomVarEnumList g_listHandleType;
    static CGeomVarEnumList g_listJoint;
    static CGeomVarEnumList g_listLock;
    static CGeomVarEnumList g_listManufac;
    static CGeomVarEnumList g_listMarkAs;
    static CGeomVarEnumList g_listMaterial;
    static CGeomVarEnumList g_listMount;
    static CGeomVarEnumList g_listNoYes;
    static CGeomVarEnumList g_listOffsetMode;
    static CGeomVarEnumList g_listOrientOval;
    static CGeomVarEnumList g_listOrientRect;
    static CGeomVarEnumList g_listOvalExplode;
    static CGeomVarEnumList g_listOvalSpin;
    static CGeomVarEnumList g_listPatternName;
    static CGeomVarEnumList g_listPatternType;
    static CGeomVarEnumList g_listPipeJoint;
    static CGeomVarEnumList g_listPipeMaterial;
    static CGeomVarEnumList g_listPipeSystem;
    static CGeomVarEnumList g_listPosition;
    static CGeomVarEnumList g_listPressureClass;
    static CGeomVarEnumList g_listRackPosition;
    static CGeomVarEnumList g_listRadiusVane;
    static CGeomVarEnumList g_listRadiusVanesMethod;
    static CGeomVarEnumList g_listRoundVane;
    static CGeomVarEnumList g_listSeam;
    static CGeomVarEnumList g_listShape;
    static CGeomVarEnumList g_listSide;
    static CGeomVarEnumList g_listSingleDouble;
    static CGeomVarEnumList g_listSpecInstr;
    static CGeomVarEnumList g_listSpecification;
    static CGeomVarEnumList g_listStifExt;
    static CGeomVarEnumList g_listSysNo;
    static CGeomVarEnumList g_listTapPosition;
    static CGeomVarEnumList g_listTapType;
    static CGeomVarEnumList g_listTextAlign;
    static CGeomVarEnumList g_listTieRod;
    static CGeomVarEnumList g_listTurningVane;
    static CGeomVarEnumList g_listUnitModel;
    static CGeomVarEnumList g_listZone;

protected:
    typedef AcTwoObject<CString> Entry;

    // Orders two entries by display text, ignoring case: <0, 0 or >0.
    static int compareDisplay(const Entry& a, const Entry& b);

    AcObjArray<Entry> m_entries;
};
