// Makes the sample drawing: ZoltEntity started in full-application mode, as
// the product's outside application starts it, then one small ductwork system
// holding every host class's sample objects (an air handling unit feeding a
// straight piece, a tee and an elbow with a damper and a collar, and on), each
// that does not name itself with its label, in a millimetre drawing saved as
// OUTDIR/sample.dxf and OUTDIR/sample.dwg. With --fittings N the fittings' run
// repeats to N fittings, saved as OUTDIR/sample-N.dxf and OUTDIR/sample-N.dwg;
// with --objects N the whole system repeats to N objects of every class, saved as
// OUTDIR/objects-N.dxf and OUTDIR/objects-N.dwg. OUTDIR is made when it is not
// there; a file that cannot be written says why and is left as it was.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "SampleBuild.h"
#include "ZoltEntityArx.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/services.h"

namespace {

const int kMaxCount = 1000000;

int usage(FILE* f = stderr, int rc = 1)
{
    std::fprintf(f,
                 "usage: zoltsample [--fittings N | --objects N] OUTDIR   (or --help)\n"
                 "  writes OUTDIR/sample.dxf and OUTDIR/sample.dwg (every class's sample objects), or\n"
                 "  --fittings N: a repeating run of N fittings as OUTDIR/sample-N.dxf and .dwg\n"
                 "  --objects N:  the whole sample system repeated side by side to N objects of every\n"
                 "                class, the last copy cut short, as OUTDIR/objects-N.dxf and .dwg\n"
                 "  N is 1 to %d and counts the system's objects; an object that does not name\n"
                 "  itself also has its label (a text), which is not counted.\n",
                 kMaxCount);
    return rc;
}

// The count after an option, or 0 when it is not a whole number in range.
int count(const char* sz)
{
    char* pEnd = nullptr;
    const long n = std::strtol(sz, &pEnd, 10);
    return *pEnd != '\0' || n < 1 || n > kMaxCount ? 0 : static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv)
{
    int nFittings = 0, nObjects = 0;  // neither: the sample drawing
    const char* szOut = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool bFittings = std::strcmp(argv[i], "--fittings") == 0;
        if ((bFittings || std::strcmp(argv[i], "--objects") == 0) && i + 1 < argc && !nFittings &&
            !nObjects) {
            (bFittings ? nFittings : nObjects) = count(argv[++i]);
            if (!nFittings && !nObjects) return usage();
        } else if (std::strcmp(argv[i], "--help") == 0) {
            return usage(stdout, 0);
        } else if (argv[i][0] == '-' || szOut) {
            return usage();
        } else {
            szOut = argv[i];
        }
    }
    if (!szOut) return usage();
    // The folder is made with its parents, as the host program makes its output folder.
    std::error_code ec;
    std::filesystem::create_directories(szOut, ec);
    if (ec || !std::filesystem::is_directory(szOut)) {
        std::fprintf(stderr, "zoltsample: cannot make the folder %s (%s)\n", szOut,
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 5;
    }
    std::string stem = std::string(szOut) + "/sample";
    if (nFittings) stem += "-" + std::to_string(nFittings);
    if (nObjects) stem = std::string(szOut) + "/objects-" + std::to_string(nObjects);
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
        else if (nObjects)
            BuildSampleSystems(&db, nObjects);
        else
            BuildSampleDrawing(&db);
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            const std::string path = stem + (form == ZHostDrawing::kDxf ? ".dxf" : ".dwg");
            std::wstring why;  // the system's reason when the file cannot be written
            Acad::ErrorStatus es = ZHostDrawing::save(&db, path.c_str(), form, &why);
            if (es != Acad::eOk) {
                std::fprintf(stderr, "zoltsample: %s cannot be saved: %ls\n", path.c_str(),
                             (why.empty() ? zhost::statusWords(es) : why).c_str());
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
