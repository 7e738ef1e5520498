// Fitting records of older versions, built by hand as the fitting's suite builds them: the scripted
// filer never reaches the fitting's own version byte, so without them the fuzzer would not start
// inside the old layouts and their conversions.

#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "OldFittingRecords.h"

std::unique_ptr<AcDbObject> PopulatedCVrexFitting();

namespace {

const int kOldVersions[] = {0, 6, 13, 14, 16, 18, 21};

// A settler tap of an owner with the variables and lists the conversions act on.
void PrepareOldFitting(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    if (pDuct == nullptr) return;
    pDuct->m_Id = {0xED07B0D0u, 0x6145, 0x11D7, {0x88, 0xC7, 0x00, 0xE0, 0x29, 0x2A, 0xBA, 0xA2}};
    fitting.AddPropDouble(L"TapSettlerRotation", 90.0);
    fitting.AddPropInteger(L"TapSettlerOrientation", 2);
    fitting.AddPropDouble(L"TapSettlerMount", 1.0);
    fitting.AddPropString(L"EXPLODENAMELIN", L"Line");
    CGeomVarListItem explode(L"EXPLODENAME");
    explode.m_aValues.append(CString(L"Line"));
    pDuct->m_pList->AddVariable(explode);
    CGeomConnTap tap;
    tap.m_nShape = 1;
    pDuct->m_aTap.append(tap);
    pDuct->m_aRod.append(CGeomAccRod());
    pDuct->m_aVaneTurn.append(CGeomAccVaneTurn());
    pDuct->m_aTagPoint.append(CGeomPoint());
}

}  // namespace

std::vector<std::string> OldPipeSeedRecords(FuzzWay way);
std::vector<std::string> OldReportSeedRecords(const std::string& name, FuzzWay way);
std::vector<std::string> OldTagSeedRecords(FuzzWay way);
std::vector<std::string> HatchSeedRecords(FuzzWay way);

// The records of a class built by hand (of its old layouts, or holding what its calls do not make),
// in the form of the way; none for classes without them.
std::vector<std::string> HandBuiltRecords(const std::string& name, FuzzWay way)
{
    std::vector<std::string> records;
    if (name == "CVrexPipe") return OldPipeSeedRecords(way);
    if (name == "CVrexReport" || name == "CVrexSpool") return OldReportSeedRecords(name, way);
    if (name == "CVrexTag") return OldTagSeedRecords(way);
    if (name == "AcDbHatch") return HatchSeedRecords(way);
    if (name != "CVrexFitting") return records;
    std::unique_ptr<AcDbObject> pObject = PopulatedCVrexFitting();
    // The seed maker registers no class, so the host's cast cannot tell a fitting.
    CVrexFitting* pFitting = dynamic_cast<CVrexFitting*>(pObject.get());
    if (pFitting == nullptr) return records;
    PrepareOldFitting(*pFitting);
    OldFittingRecords::Fitting how;
    how.idOwner.setFromOldId(0x2A);
    how.nExtraWalls = 1;
    how.collar.nVersion = 10;
    for (int nVersion : kOldVersions) {
        if (way == kFuzzDwg) {
            HostDwgFiler dwg;
            if (OldFittingRecords::WriteFitting(dwg, nVersion, *pFitting, how))
                records.emplace_back(dwg.data().begin(), dwg.data().end());
        } else {
            HostDxfFiler dxf;
            if (OldFittingRecords::WriteFitting(dxf, nVersion, *pFitting, how)) records.push_back(dxf.text());
        }
    }
    return records;
}
