// libFuzzer target: a whole drawing file as the host program takes one. The input is read (the
// binary form or DXF text, as its first bytes show) with the system loaded as the object enabler;
// every entity of the model space is drawn in plan and isometric and listed on the palette; the
// drawing is saved again in both forms (one in R12's layout must be refused). What a save writes
// must read back with no damage but the records the input held damaged, be drawn and listed
// again, and save again to the same bytes; the DXF save must go through the binary form unchanged,
// and hold every point whole (an x with its y) where the input did.
// With ZOLT_FUZZ_SAVES=PREFIX set, two saves that differ are written to PREFIX.1 and PREFIX.2.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzPicture.h"
#include "host/dbfile.h"
#include "host/gi.h"
#include "host/services.h"
#include "opm/palette.h"

namespace {

[[noreturn]] void Finding(const char* szWhat, ZHostDrawing::Form form, const ZHostDrawing::Report& report)
{
    std::fprintf(stderr, "FINDING in the whole drawing (%s): %s\n",
                 form == ZHostDrawing::kDwg ? "dwg" : "dxf", szWhat);
    if (!report.refused.empty()) std::fprintf(stderr, "  refused: %ls\n", report.refused.c_str());
    if (!report.notSaved.empty()) std::fprintf(stderr, "  not saved: %ls\n", report.notSaved.c_str());
    for (const std::wstring& line : report.damaged) std::fprintf(stderr, "  %ls\n", line.c_str());
    std::abort();
}

// A drawing of its own, the working one while it is read and used.
class Drawing
{
public:
    Drawing()
        : m_pDb(new AcDbDatabase(false, true)), m_pWorking(acdbHostApplicationServices()->workingDatabase())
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
            FuzzCheckPicture(recording, bIsometric ? "an entity from the south-west" : "an entity in plan");
        }
        pEntity->close();
        CHostPalette palette;
        CHostPalette::format(palette.inspect(id));
    }
}

// How many lines of a read's report say objects were kept as the file held them, their records
// damaged (one, or the many counted after the first of a kind).
size_t KeptAsRead(const ZHostDrawing::Report& report)
{
    auto endsWith = [](const std::wstring& line, const std::wstring& end) {
        return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    };
    size_t n = 0;
    for (const std::wstring& line : report.damaged)
        if (endsWith(line, L"; it is kept as read") || endsWith(line, L"; each is kept as read")) ++n;
    return n;
}

// A save written where ZOLT_FUZZ_SAVES points, to be compared.
void WriteSave(const char* szWhich, const std::string& bytes)
{
    const char* szPrefix = std::getenv("ZOLT_FUZZ_SAVES");
    if (!szPrefix) return;
    if (FILE* f = std::fopen((std::string(szPrefix) + "." + szWhich).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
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

    // A drawing of the binary form keeps DXF items as it read them, split points too.
    const bool bBinary =
        bytes.compare(0, sizeof ZHostDrawing::kDwgMagic,
                      std::string(ZHostDrawing::kDwgMagic, sizeof ZHostDrawing::kDwgMagic)) == 0;
    std::string textSave;
    for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
        // A drawing that lost objects as it was read, keeps one only the binary form can hold, or
        // was read from records in R12's layout is not saved: nothing to check, but that the last
        // is never saved.
        std::string saved;
        if (ZHostDrawing::saveToBytes(drawing.db(), form, saved) != Acad::eOk) continue;
        if (!report.notSaved.empty()) Finding("a drawing the open said is not saved was saved", form, report);
        if (form == ZHostDrawing::kDxf) textSave = saved;
        if (form == ZHostDrawing::kDxf && !bBinary && FuzzPointSplits(bytes) == 0 &&
            FuzzPointSplits(saved) != 0)
            Finding("the save splits a point of the drawing (an x without its y)", form, report);
        Drawing again;
        ZHostDrawing::Report back;
        if (ZHostDrawing::readFromBytes(again.db(), saved, &back) != Acad::eOk)
            Finding("what was saved does not read", form, back);
        // Whatever the input lacked was made whole as it was read, so what a save writes is whole
        // but for the records the input held damaged: those are kept as they were read.
        if (KeptAsRead(back) != back.damaged.size() || KeptAsRead(back) > KeptAsRead(report))
            Finding("what was saved reads with damage of its own", form, back);
        DrawAndList(again.db());
        // And it travels unchanged from then on.
        std::string second;
        if (ZHostDrawing::saveToBytes(again.db(), form, second) != Acad::eOk)
            Finding("what was saved, read again, does not save", form, back);
        if (second != saved) {
            WriteSave("1", saved);
            WriteSave("2", second);
            Finding("what was saved, read again, saves differently", form, back);
        }
    }
    // The binary form holds what DXF does: the DXF save, read, saved in the binary form and read
    // again, saves as DXF the same text. (Not the reverse: a drawing made here and saved in the
    // binary form first gains the handles DXF gives its blocks' begin and end.)
    if (textSave.empty()) return 0;
    Drawing fromText, fromBinary;
    ZHostDrawing::Report back;
    std::string binary, text;
    if (ZHostDrawing::readFromBytes(fromText.db(), textSave, &back) != Acad::eOk ||
        ZHostDrawing::saveToBytes(fromText.db(), ZHostDrawing::kDwg, binary) != Acad::eOk ||
        ZHostDrawing::readFromBytes(fromBinary.db(), binary, &back) != Acad::eOk ||
        ZHostDrawing::saveToBytes(fromBinary.db(), ZHostDrawing::kDxf, text) != Acad::eOk ||
        text != textSave) {
        WriteSave("1", textSave);
        WriteSave("2", text);
        Finding("the DXF save, through the binary form, saves as other DXF", ZHostDrawing::kDxf, back);
    }
    return 0;
}
