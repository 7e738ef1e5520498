#pragma once

// The process-wide units service. Sizes, weights and times are held in fixed
// internal units (inch, pound, hour, currency 1); the service knows the current
// unit of each quantity, gives the factor from the internal unit to it, and
// converts values for display by their unit exponents.

#include "VrexDbUnits.h"
#include "ZoltGeomExport.h"
#include "ZoltOneKeyMatrix.h"

class IGeomFiler;

// The unit of a value as exponents of length, area, volume, weight, time and money.
struct tagMEASUREDESCRIPTION
{
    signed char cLength;
    signed char cArea;
    signed char cVolume;
    signed char cWeight;
    signed char cTime;
    signed char cMoney;
};

class ZOLTGEOM_API CGeomMeasure
{
public:
    typedef CZoltOneKeyMatrix<VrexDb::MoneyValue, double> RateMatrix;

    CGeomMeasure();
    CGeomMeasure(const CGeomMeasure& other);
    CGeomMeasure& operator=(const CGeomMeasure& other);
    ~CGeomMeasure();

    // The single instance, alive from library load to unload.
    static CGeomMeasure* GetMeasure();

    static VrexDb::LengthValue CurLength();
    static VrexDb::LengthValue CurArea();
    static VrexDb::LengthValue CurVolume();
    static VrexDb::WeightValue CurWeight();
    static VrexDb::TimeValue CurTime();
    static VrexDb::MoneyValue CurMoney();

    // One saved level per quantity: a push saves the current code (overwriting
    // what was saved) and makes the argument current; a pop restores the saved code.
    static void PushLength(VrexDb::LengthValue nCode);
    static void PushArea(VrexDb::LengthValue nCode);
    static void PushVolume(VrexDb::LengthValue nCode);
    static void PushWeight(VrexDb::WeightValue nCode);
    static void PushTime(VrexDb::TimeValue nCode);
    static void PushMoney(VrexDb::MoneyValue nCode);
    static void PopLength();
    static void PopArea();
    static void PopVolume();
    static void PopWeight();
    static void PopTime();
    static void PopMoney();

    // Current units in one internal unit.
    static double ScaleLength();
    static double ScaleArea();
    static double ScaleVolume();
    static double ScaleWeight();
    static double ScaleTime();
    static double ScaleMoney();

    // A null description leaves the value unchanged.
    static double InternalToScreen(double fValue, const tagMEASUREDESCRIPTION* pDesc);
    static double ScreenToInternal(double fValue, const tagMEASUREDESCRIPTION* pDesc);

    // 0 for the metric codes 4 to 7 and 11 to 20, 1 otherwise.
    static int IsStandardLength();
    // Refills the duct-size list with the standard sizes of the current length unit (defined with the
    // variables, whose list it fills).
    static void FillDuctSizeList();

    int Open(IGeomFiler* pFiler);
    int Save(IGeomFiler* pFiler) const;

    static const tagMEASUREDESCRIPTION g_measureLength;
    static const tagMEASUREDESCRIPTION g_measureArea;
    static const tagMEASUREDESCRIPTION g_measureWeight;
    static const tagMEASUREDESCRIPTION g_measureWeightPerLength;
    static const tagMEASUREDESCRIPTION g_measureVolumeDensity;
    static const tagMEASUREDESCRIPTION g_measureVolumePerTime;
    static const tagMEASUREDESCRIPTION g_measureMoney;
    static const tagMEASUREDESCRIPTION g_measureMoneyPerLength;
    static const tagMEASUREDESCRIPTION g_measureNoUnits;

    VrexDb::LengthValue m_nLength;
    VrexDb::LengthValue m_nLengthSaved;
    VrexDb::LengthValue m_nArea;
    VrexDb::LengthValue m_nAreaSaved;
    VrexDb::LengthValue m_nVolume;
    VrexDb::LengthValue m_nVolumeSaved;
    VrexDb::WeightValue m_nWeight;
    VrexDb::WeightValue m_nWeightSaved;
    VrexDb::TimeValue m_nTime;
    VrexDb::TimeValue m_nTimeSaved;
    VrexDb::MoneyValue m_nMoney;
    VrexDb::MoneyValue m_nMoneySaved;
    // One symmetric rate per unordered pair of money codes, the diagonal included.
    RateMatrix m_rates;
};
