// Makes the sample drawing: ZoltEntity started in full-application mode, as
// the product's outside application starts it, then every host class's sample
// objects (the fittings: a straight piece, an elbow with a damper and a collar
// and a tee), each with its label, in a millimetre drawing saved as
// OUTDIR/sample.dxf and OUTDIR/sample.dwg. With --fittings N the fittings' run
// repeats to N fittings, saved as OUTDIR/sample-N.dxf and OUTDIR/sample-N.dwg.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleBuild.h"
#include "ZoltEntityArx.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/services.h"

namespace {

const int kMaxFittings = 1000000;

int usage()
{
    std::fprintf(stderr,
                 "usage: zoltsample [--fittings N] OUTDIR\n"
                 "  writes OUTDIR/sample.dxf and OUTDIR/sample.dwg (every class's sample objects), or with "
                 "--fittings\n"
                 "  a repeating run of N fittings (1 to %d) as OUTDIR/sample-N.dxf and OUTDIR/sample-N.dwg\n",
                 kMaxFittings);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int nFittings = 0;  // 0: the sample drawing
    const char* szOut = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fittings") == 0 && i + 1 < argc) {
            char* pEnd = nullptr;
            const long n = std::strtol(argv[++i], &pEnd, 10);
            if (*pEnd != '\0' || n < 1 || n > kMaxFittings) return usage();
            nFittings = static_cast<int>(n);
        } else if (argv[i][0] == '-' || szOut) {
            return usage();
        } else {
            szOut = argv[i];
        }
    }
    if (!szOut) return usage();
    const std::string stem =
        std::string(szOut) + (nFittings ? "/sample-" + std::to_string(nFittings) : "/sample");
    // Full-application mode: the outside application's descriptor, no request callback.
    tagARXDESCRIPTION desc;
    if (!CZoltEntityArx::GetArx()->Init(&desc)) {
        std::fprintf(stderr, "zoltsample: ZoltEntity did not start\n");
        return 4;
    }
    int rc = 0;
    {
        AcDbDatabase db;
        db.setInsunits(AcDb::kUnitsMillimeters);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        if (nFittings)
            BuildSampleRun(&db, nFittings);
        else
            BuildSampleDrawing(&db);
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            const std::string path = stem + (form == ZHostDrawing::kDxf ? ".dxf" : ".dwg");
            Acad::ErrorStatus es = ZHostDrawing::save(&db, path.c_str(), form);
            if (es != Acad::eOk) {
                std::fprintf(stderr, "zoltsample: %s cannot be saved: %ls\n", path.c_str(),
                             zhost::statusWords(es).c_str());
                rc = 5;
            } else {
                std::printf("zoltsample: wrote %s\n", path.c_str());
            }
        }
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    CZoltEntityArx::GetArx()->Done();
    return rc;
}
