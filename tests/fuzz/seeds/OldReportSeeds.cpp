// Report records of versions 0 and 1 and spool-sheet records of version 1, built by hand from the
// sample objects: the scripted filer never reaches their own version bytes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "VrexFiler.h"
#include "VrexReport.h"
#include "VrexSpool.h"
#include "host/filer.h"

std::unique_ptr<AcDbObject> PopulatedCVrexReport();
std::unique_ptr<AcDbObject> PopulatedCVrexSpool();

namespace {

typedef std::function<int(CVrexFiler&)> OldBody;

// The host part and the entity base record of the source, the class marker, the version, the body.
std::string OldRecord(FuzzWay way, const CVrexEntity& source, const wchar_t* szMarker, int nVersion,
                      const OldBody& body)
{
    auto write = [&](auto& host, auto hostPart) -> bool {
        if (hostPart() != Acad::eOk) return false;
        CVrexFiler f(&host);
        return source.CVrexEntity::Save(&f) && f.setHead(szMarker, char(nVersion)) && body(f);
    };
    if (way == kFuzzDwg) {
        HostDwgFiler dwg;
        if (!write(dwg, [&] { return source.AcDbEntity::dwgOutFields(&dwg); })) return std::string();
        return std::string(dwg.data().begin(), dwg.data().end());
    }
    HostDxfFiler dxf;
    if (!write(dxf, [&] { return source.AcDbEntity::dxfOutFields(&dxf); })) return std::string();
    return dxf.text();
}

}  // namespace

std::vector<std::string> OldReportSeedRecords(const std::string& name, FuzzWay way)
{
    std::vector<std::string> records;
    if (name == "CVrexReport") {
        std::unique_ptr<AcDbObject> pObject = PopulatedCVrexReport();
        // The seed maker registers no class, so the host's cast cannot tell a report.
        const CVrexReport* pReport = dynamic_cast<const CVrexReport*>(pObject.get());
        if (pReport == nullptr || pReport->getGeom() == nullptr) return records;
        for (int nVersion : {0, 1}) {
            records.push_back(OldRecord(way, *pReport, L"CVrexReport", nVersion, [&](CVrexFiler& f) {
                // One dropped pair in version 0, no old references.
                return pReport->getGeom()->SaveInternal(&f) &&
                       (nVersion != 0 || (f.set(int(1)) && f.set(char(2)) && f.set(CString(L"pair")))) &&
                       f.set(int(0));
            }));
        }
    } else if (name == "CVrexSpool") {
        std::unique_ptr<AcDbObject> pObject = PopulatedCVrexSpool();
        const CVrexSpool* pSpool = dynamic_cast<const CVrexSpool*>(pObject.get());
        if (pSpool == nullptr || pSpool->getGeom() == nullptr) return records;
        const CGeomEntSpool& sheet = *pSpool->getGeom();
        records.push_back(OldRecord(way, *pSpool, L"CVrexSpool", 1, [&](CVrexFiler& f) {
            if (!f.set(int(0)) || !f.set(int(sheet.m_aFace.length()))) return 0;
            for (int i = 0; i < sheet.m_aFace.length(); ++i) {
                if (!f.set(char(sheet.m_aFace[i]->getType())) || !sheet.m_aFace[i]->Save(&f)) return 0;
            }
            return f.set(sheet.m_fCell);
        }));
    }
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].empty()) records.erase(records.begin() + i);
    }
    return records;
}
