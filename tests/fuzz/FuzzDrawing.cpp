// libFuzzer target: a whole drawing file as the host program takes one. The input is read (the
// binary form or DXF text, as its first bytes show) with the system loaded as the object enabler;
// every entity of the model space is drawn in plan and isometric and listed on the palette; the
// drawing is saved again in both forms, and what a save writes must read back (drawn and listed
// again).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "host/dbfile.h"
#include "host/gi.h"
#include "host/services.h"
#include "opm/palette.h"

namespace {

[[noreturn]] void Finding(const char* szWhat, ZHostDrawing::Form form, const ZHostDrawing::Report& report)
{
    std::fprintf(stderr, "FINDING in the whole drawing (%s): %s\n", form == ZHostDrawing::kDwg ? "dwg" : "dxf",
                 szWhat);
    if (!report.refused.empty()) std::fprintf(stderr, "  refused: %ls\n", report.refused.c_str());
    for (const std::wstring& line : report.damaged) std::fprintf(stderr, "  %ls\n", line.c_str());
    std::abort();
}

// A drawing of its own, the working one while it is read and used.
class Drawing
{
public:
    Drawing() : m_pDb(new AcDbDatabase(false, true)), m_pWorking(acdbHostApplicationServices()->workingDatabase())
    {
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
    }
    ~Drawing()
    {
        acdbHostApplicationServices()->setWorkingDatabase(m_pWorking);
        delete m_pDb;
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    AcDbDatabase* db() const { return m_pDb; }

private:
    AcDbDatabase* m_pDb;
    AcDbDatabase* m_pWorking;
};

// Each entity drawn as the host program draws it, in plan and from the south-west, and listed.
void DrawAndList(AcDbDatabase* pDb)
{
    for (AcDbObjectId id : ZHostDrawing::modelSpace(pDb)) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) continue;
        for (bool bIsometric : {false, true}) {
            HostGiRecording recording;
            HostWorldDraw wd(&recording);
            HostViewportDraw vd(&recording);
            if (bIsometric)
                vd.hostViewport().setCamera(AcGePoint3d(-1000, -1000, 1000), AcGePoint3d::kOrigin,
                                            AcGeVector3d::kZAxis);
            hostRegenEntity(pEntity, wd, vd);
        }
        pEntity->close();
        CHostPalette palette;
        CHostPalette::format(palette.inspect(id));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bStarted = FuzzStartAsObjectEnabler();
    if (!s_bStarted) std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    Drawing drawing;
    ZHostDrawing::Report report;
    if (ZHostDrawing::readFromBytes(drawing.db(), bytes, &report) != Acad::eOk) return 0;
    DrawAndList(drawing.db());

    for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
        // A drawing that lost objects as it was read, or keeps one only the binary form can hold,
        // is not saved: nothing to check.
        std::string saved;
        if (ZHostDrawing::saveToBytes(drawing.db(), form, saved) != Acad::eOk) continue;
        Drawing again;
        ZHostDrawing::Report back;
        if (ZHostDrawing::readFromBytes(again.db(), saved, &back) != Acad::eOk)
            Finding("what was saved does not read", form, back);
        // What is read back is drawn and listed too. (Whether it reads with no damage of its own is
        // not checked yet: some damaged inputs still save records that do not read back.)
        DrawAndList(again.db());
    }
    return 0;
}
