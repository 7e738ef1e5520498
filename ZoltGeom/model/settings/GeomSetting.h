#pragma once

// The process-wide settings record: per-type hold and snap choices, identity
// comparison switches, tolerances, stock lengths, connector marks and the
// default display records of the duct and pipe families. The outside
// application fills and files it; the rest of the system reads its fields.
//
// The record is filed as 16 groups, each a block with its own version byte.
// Group by group (numbered by their position in the file) the fields are
// declared below; fields only the outside application reads carry the number
// of their group and their place in it.

#include "ZoltGeomExport.h"
#include "afx.h"
#include "wintypes.h"
#include "GeomArray.h"
#include "GeomLayerParam.h"
#include "GeomObjectType.h"
#include "GeomUpDnInfo.h"

class IGeomFiler;

// Where an object is held when it is placed or moved (or where it snaps).
struct tagHOLDSETTING
{
    int nVertical;   // 0, 1 or 2
    int nLength;     // 0 start side, 1 centre, 2 other side
    int nWidth;      // 0 one side, 1 centre, 2 other side
    int nConnector;  // index of the connector the object is held by
};

// The fields of the settings record. They copy themselves (a defaulted copy);
// CGeomSetting adds the connector marks, which it owns.
struct ZOLTGEOM_API CGeomSettingFields
{
    // Object type codes run 0 to 53.
    enum
    {
        kTypeCount = 54,
        kRectCount = 7,
        kStockCount = 3
    };

    CGeomSettingFields();  // the defaults of a new record

    // Group 1: per object type.
    unsigned char m_aTypeByte[kTypeCount];
    AcMemArray<unsigned char> m_aTypeList[kTypeCount];
    tagHOLDSETTING m_aHold[kTypeCount];
    tagHOLDSETTING m_aSnap[kTypeCount];
    unsigned char m_cObjByte1;
    unsigned char m_cObjByte2;
    int m_bCompareSpecInstructions;
    int m_bCompareSpecification;
    int m_bCompareZone;
    int m_bCompareSysNumber;
    int m_nObjValue5;
    int m_nObjValue6;
    RECT m_aRect[kRectCount];

    // Group 2.
    unsigned char m_cGroup2Byte1;
    unsigned char m_cGroup2Byte2;
    double m_aGroup2Number[3];

    // Group 3: rotation.
    int m_nRotationValue;
    int m_nRotationSnap;  // 0 free step, 1 .. 6: 5, 10, 15, 30, 45, 90 degrees

    // Group 12 (declared here, filed after group 11).
    int m_aGroup12Value[2];
    unsigned char m_aGroup12Byte[2];

    // Group 4: ducts. Unnamed values carry their item number.
    int m_nDuctValue1;
    int m_nDuctValue2;
    int m_nDuctValue3;
    int m_nDuctValue4;
    _GUID m_guidDuctValue5;
    int m_nDuctValue6;
    int m_nDuctValue7;
    double m_fPlanSideAngleTol;  // degrees
    int m_nDuctValue9;
    int m_nDuctValue10;
    int m_nDoubleWallCompare;
    int m_nDuctValue12;
    int m_bKeepRotatedNames;
    int m_nDuctValue14;
    int m_aDuctValue15[9];
    AcMemArray<double> m_aStockLength[kStockCount];  // stock kinds 1, 2, 4
    int m_nStockDefault[kStockCount];
    int m_nDuctValue18;
    int m_nDuctValue19;
    int m_nDuctValue20;
    double m_fMinLeftOver[kStockCount];
    int m_nDuctValue22;
    int m_nDuctValue23;
    int m_nDuctValue24;
    int m_nDuctValue25;
    double m_fDuctValue26;
    double m_fDuctValue27;
    int m_nDuctValue28;
    // (the connector marks of group 4 are CGeomSetting's)
    int m_bFreeConnMark;
    double m_fFreeConnMarkSize;
    int m_nFreeConnMarkColor;
    AcObjArray<CGeomLayerParam> m_aDuctLayer;
    int m_nDuctValue35;

    // Group 5: pipes.
    int m_nPipeValue1;
    int m_nPipeValue2;
    double m_fPipeAngleTol;  // degrees
    int m_bPipeElevSecondDiameter;
    int m_aPipeValue[8];
    AcObjArray<CGeomLayerParam> m_aPipeLayer;

    // Group 6: number pairs with a current index.
    int m_nPairIndex;
    AcMemArray<AcTwoObject<double> > m_aPair;

    // Groups 7 to 11, 13 to 16.
    double m_aGroup7[2];
    double m_aGroup8[2];
    int m_aGroup9[2];
    int m_nGroup10;
    CString m_strGroup10;
    CString m_strGroup11;
    int m_aGroup13[4];
    int m_aGroup14[4];
    double m_aGroup14Number[2];
    int m_aGroup15[5];  // a, b, c, d, e
    int m_aGroup16[7];  // filed as ints
};

class ZOLTGEOM_API CGeomSetting : public CGeomSettingFields
{
public:
    CGeomSetting();
    CGeomSetting(const CGeomSetting& other);
    ~CGeomSetting();
    CGeomSetting& operator=(const CGeomSetting& other);

    static CGeomSetting* GetSetting();

    int Save(IGeomFiler* pFiler) const;
    int Open(IGeomFiler* pFiler);
    // One old default-display-record list, as records before version 3 hold them.
    int OpenOldLayer(IGeomFiler* pFiler, AcObjArray<CGeomLayerParam>& aLayer);

    // The display record of the named connector mark (ignoring case), or of
    // the default mark when the name is null, empty or unknown. Never null.
    CGeomLayerParam* GetConnMark(const wchar_t* pszName, int bUp);
    // Stock kinds are a bit set: 1 first list, 2 second, 4 third; the lowest wins.
    double DefaultStockLength(unsigned long nKinds) const;
    double SnapStockLength(unsigned long nKinds, double fLength) const;
    double GetMinLeftOver(unsigned long nKinds) const;
    // The angle (radians) snapped to the grid of m_nRotationSnap, in [0, 2 pi).
    double DiscretRotationAngle(double fAngle, double fStep) const;

    // Group 4: the connector marks.
    CGeomUpDnInfo* m_pConnMarkDefault;       // owned, never null
    AcMemArray<CGeomUpDnInfo*> m_aConnMark;  // owned marks

private:
    // A copy always comes out with these hold and snap choices.
    void SetCopyChoices();
    void ClearConnMarks();
    const AcMemArray<double>* StockList(unsigned long nKinds, int* pIndex) const;

    int OpenBlock(IGeomFiler* pFiler, int nGroup);
    int SaveBlock(IGeomFiler* pFiler, int nGroup) const;
    int OpenItem(IGeomFiler* pFiler, int nItem);
    int SaveItem(IGeomFiler* pFiler, int nItem) const;
    int OpenSpecial(IGeomFiler* pFiler, int nItem);
    int SaveSpecial(IGeomFiler* pFiler, int nItem) const;
};
