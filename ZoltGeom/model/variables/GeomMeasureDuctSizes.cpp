// CGeomMeasure: the standard duct sizes of the current length unit. They fill a variable list, so
// they live with the variables; the units service itself is the kernel's.

#include "GeomMeasure.h"
#include "GeomVarDblList.h"

namespace {

// Metric lengths in which duct sizes are listed in millimetres: the decimal multiples of the
// metre from the millimetre to the gigametre, without the three smallest.
bool HasMetricDuctSizes(int nCode)
{
    switch (nCode) {
        case VrexDb::kLengthMillimeters:
        case VrexDb::kLengthCentimeters:
        case VrexDb::kLengthMeters:
        case VrexDb::kLengthKilometers:
        case VrexDb::kLengthDecimeters:
        case VrexDb::kLengthDekameters:
        case VrexDb::kLengthHectometers:
        case VrexDb::kLengthGigameters:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CGeomMeasure::FillDuctSizeList()
{
    CGeomVarDblList& list = CGeomVarDblList::g_listDuctSize;
    list.RemoveAll();
    if (HasMetricDuctSizes(CurLength())) {
        // Metric sizes in millimetres, held in inches.
        list.m_fMin = 50.0 / 25.4;
        for (int a = 50; a < 2000; a += a < 500 ? 50 : (a < 1000 ? 100 : 200)) list.AddValue(a / 25.4);
        list.m_fMax = 250000.0 / 25.4;
    } else {
        list.m_fMin = 1.0;
        for (int a = 1; a < 72; a += a < 18 ? 1 : (a < 48 ? 2 : 4)) list.AddValue(a);
        list.m_fMax = 1000.0;
    }
}
