// Pipe records of the older versions 0 to 3, built by hand from the pipe's sample branch: the
// scripted filer never reaches the pipe's own version byte.

#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "GeomWire.h"
#include "OldPipeRecords.h"

std::unique_ptr<AcDbObject> PopulatedCVrexPipe();

std::vector<std::string> OldPipeSeedRecords(FuzzWay way)
{
    std::vector<std::string> records;
    std::unique_ptr<AcDbObject> pObject = PopulatedCVrexPipe();
    // The seed maker registers no class, so the host's cast cannot tell a pipe.
    const CVrexPipe* pPipe = dynamic_cast<const CVrexPipe*>(pObject.get());
    if (pPipe == nullptr || pPipe->getGeom() == nullptr) return records;
    // Version 0's draw block: a wire of one line and the wire drawn first.
    CGeomWire wire;
    wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)));
    OldPipeRecords::DrawBlock block;
    block.cDrawType = 1;
    block.pWire = &wire;
    for (int nVersion = 0; nVersion <= 3; ++nVersion) {
        if (way == kFuzzDwg) {
            HostDwgFiler dwg;
            if (OldPipeRecords::WritePipe(dwg, nVersion, *pPipe, block))
                records.emplace_back(dwg.data().begin(), dwg.data().end());
        } else {
            HostDxfFiler dxf;
            if (OldPipeRecords::WritePipe(dxf, nVersion, *pPipe, block)) records.push_back(dxf.text());
        }
    }
    return records;
}
