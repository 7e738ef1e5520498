// A hatch record holding every kind of boundary path and edge: a polyline path with bulges, and an
// edge path of a line, an arc, an elliptic arc and two splines (a rational one with fit points and
// tangents, and one as DXF before R2010 gives it, without a number of fit points, ending its loop),
// of the outer island style, with a pattern definition of a whole line and one of a dash, a gap and
// a dot.
// A hatch made through its calls holds only lines and arcs, so it is read from DXF.

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "host/hatch.h"

std::vector<std::string> HatchSeedRecords(FuzzWay way)
{
    const std::string items =
        "100=AcDbEntity 8=0 100=AcDbHatch 10=0 20=0 30=0 210=0 220=0 230=1 2=ANSI31 70=0 71=0 91=2 "
        "92=3 72=1 73=1 93=3 10=0 20=0 42=0 10=10 20=0 42=0.5 10=10 20=10 42=0 97=0 "
        "92=1 93=5 72=1 10=0 20=0 11=4 21=0 72=2 10=4 20=1 40=1 50=270 51=90 73=1 "
        "72=3 10=2 20=2 11=2 21=0 40=0.5 50=0 51=180 73=0 "
        "72=4 94=3 73=1 74=0 95=8 96=4 40=0 40=0 40=0 40=0 40=1 40=1 40=1 40=1 10=0 20=2 42=1 10=-1 20=3 "
        "42=2 10=-1 20=-1 42=2 10=0 20=0 42=1 97=2 11=0 21=2 11=0 21=0 12=-1 22=0 13=1 23=0 "
        "72=4 94=2 73=0 74=0 95=6 96=3 40=0 40=0 40=0 40=1 40=1 40=1 10=0 20=0 10=0 20=-1 10=0 20=0 97=0 "
        "75=1 76=1 52=0 41=1 77=0 78=2 53=45 43=0 44=0 45=-2.2450640303 46=2.2450640303 79=0 "
        "53=135 43=1 44=0 45=-2.2450640303 46=-2.2450640303 79=3 49=3 49=-1 49=0 98=0 ";
    std::string text;
    for (size_t at = 0, end; (end = items.find(' ', at)) != std::string::npos; at = end + 1) {
        const size_t eq = items.find('=', at);
        text += items.substr(at, eq - at) + "\n" + items.substr(eq + 1, end - eq - 1) + "\n";
    }
    // Beside it, an empty hatch's record: a class given records here is seeded with no other.
    HostDxfFiler in;
    AcDbHatch empty, hatch;
    std::vector<const AcDbHatch*> hatches = {&empty};
    if (in.setText(text) && hatch.dxfInFields(&in) == Acad::eOk) hatches.push_back(&hatch);
    std::vector<std::string> records;
    for (const AcDbHatch* pHatch : hatches) {
        if (way == kFuzzDwg) {
            HostDwgFiler dwg;
            if (pHatch->dwgOutFields(&dwg) == Acad::eOk)
                records.emplace_back(dwg.data().begin(), dwg.data().end());
        } else {
            HostDxfFiler dxf;
            if (pHatch->dxfOutFields(&dxf) == Acad::eOk) records.push_back(dxf.text());
        }
    }
    return records;
}
