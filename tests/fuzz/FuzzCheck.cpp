#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "FuzzPicture.h"
#include "ModelSpace.h"
#include "ZoltEntityArx.h"
#include "ZoltVariableArx.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/grip.h"
#include "host/services.h"
#include "opm/palette.h"

namespace {

// Executions per class, printed when the process ends (and added to the file ZOLT_FUZZ_STATS
// names, so a campaign of many processes can sum them). A plain array: it outlives the other
// statics the exit handler would otherwise find destroyed.
unsigned long long g_aRuns[256];

FuzzWay g_way = kFuzzDwg;

void PrintRuns()
{
    const char* szWay = g_way == kFuzzDwg ? "dwg" : "dxf";
    unsigned long long nTotal = 0;
    for (int i = 0; i < g_nFuzzClasses; ++i) nTotal += g_aRuns[i];
    if (nTotal == 0) return;
    std::fprintf(stderr, "executions per class (%s):\n", szWay);
    for (int i = 0; i < g_nFuzzClasses; ++i)
        std::fprintf(stderr, "  %-22s %llu\n", g_aFuzzClasses[i].szName, g_aRuns[i]);
    if (const char* szPath = std::getenv("ZOLT_FUZZ_STATS")) {
        if (FILE* f = std::fopen(szPath, "a")) {
            for (int i = 0; i < g_nFuzzClasses; ++i)
                std::fprintf(f, "%s %s %llu\n", szWay, g_aFuzzClasses[i].szName, g_aRuns[i]);
            std::fclose(f);
        }
    }
}

std::string Printable(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == '\n' || (c >= 32 && c < 127)) {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

[[noreturn]] void Finding(const char* szClass, FuzzWay way, const char* szWhat, const std::string& a,
                          const std::string& b)
{
    std::fprintf(stderr, "FINDING in %s (%s): %s\n--- first:\n%s\n--- second:\n%s\n", szClass,
                 way == kFuzzDwg ? "dwg" : "dxf", szWhat, Printable(a).c_str(), Printable(b).c_str());
    std::abort();
}

[[noreturn]] void Finding(const FuzzClass& cls, FuzzWay way, const char* szWhat, const std::string& a,
                          const std::string& b)
{
    Finding(cls.szName, way, szWhat, a, b);
}

// Opens the object from the stored record: false when the record does not open (or, for DXF,
// when the text is no group-code text at all, which clears bParsed).
bool OpenInto(FuzzRecord& object, FuzzWay way, const std::string& record, bool& bParsed)
{
    bParsed = true;
    if (way == kFuzzDwg) {
        HostDwgFiler filer;
        filer.setData(std::vector<unsigned char>(record.begin(), record.end()));
        return object.OpenDwg(filer) != 0;
    }
    HostDxfFiler filer;
    if (!filer.setText(record)) {
        bParsed = false;
        return false;
    }
    return object.OpenDxf(filer) != 0;
}

// A fresh object of the class opened from the stored record; null when it does not open.
std::unique_ptr<FuzzRecord> Open(const FuzzClass& cls, FuzzWay way, const std::string& record, bool& bParsed)
{
    std::unique_ptr<FuzzRecord> pRecord = cls.pfnMake();
    return OpenInto(*pRecord, way, record, bParsed) ? std::move(pRecord) : nullptr;
}

// The entity saved in the given form, opened into a fresh object of its class and saved again: the
// two saves are the same.
void FuzzRefileEdited(AcDbEntity& entity, FuzzWay way)
{
    std::string first, second;
    if (way == kFuzzDwg) {
        HostDwgFiler out;
        if (entity.dwgOutFields(&out) != Acad::eOk) return;  // a list its count cannot hold
        first.assign(out.data().begin(), out.data().end());
    } else {
        HostDxfFiler out;
        if (entity.dxfOutFields(&out) != Acad::eOk) return;
        first = out.text();
    }
    std::unique_ptr<AcRxObject> pMade(entity.isA()->create());
    AcDbEntity* pFresh = AcDbEntity::cast(pMade.get());
    if (pFresh == nullptr) return;
    const char* szFault = nullptr;
    if (way == kFuzzDwg) {
        HostDwgFiler in, again;
        in.setData(std::vector<unsigned char>(first.begin(), first.end()));
        if (pFresh->dwgInFields(&in) != Acad::eOk)
            szFault = "the edited object, saved, does not open again";
        else if (pFresh->dwgOutFields(&again) == Acad::eOk)
            second.assign(again.data().begin(), again.data().end());
    } else {
        HostDxfFiler in, again;
        if (!in.setText(first) || pFresh->dxfInFields(&in) != Acad::eOk)
            szFault = "the edited object, saved, does not open again";
        else if (pFresh->dxfOutFields(&again) == Acad::eOk)
            second = again.text();
    }
    if (szFault == nullptr && second != first)
        szFault = "the edited object, saved and opened again, saves differently";
    if (szFault == nullptr) return;
    const wchar_t* szName = entity.isA()->name();
    Finding(std::string(szName, szName + std::wcslen(szName)).c_str(), way, szFault, first, second);
}

}  // namespace

void FuzzUseEntity(AcDbEntity& entity)
{
    // Drawn as the host program draws it (the world pass, then the viewport pass when the world pass
    // leaves the work to it), in plan and from the south-west, in the standard display and for
    // hiding; then for exploding.
    for (AcGiRegenType type : {kAcGiStandardDisplay, kAcGiHideOrShadeCommand, kAcGiForExplode}) {
        for (bool bIsometric : {false, true}) {
            HostGiRecording recording;
            HostWorldDraw wd(&recording);
            HostViewportDraw vd(&recording);
            wd.setRegenType(type);
            vd.setRegenType(type);
            if (bIsometric)
                vd.hostViewport().setCamera(AcGePoint3d(-1000, -1000, 1000), AcGePoint3d::kOrigin,
                                            AcGeVector3d::kZAxis);
            hostRegenEntity(&entity, wd, vd);
            // The host program's pictures are of the standard display.
            if (type == kAcGiStandardDisplay)
                FuzzCheckPicture(recording,
                                 bIsometric ? "an entity from the south-west" : "an entity in plan");
        }
    }

    AcDbExtents extents;
    entity.getGeomExtents(extents);

    // Every snap, picked at the origin and near the first corner of the extents.
    const AcGeMatrix3d identity;
    const AcDb::OsnapMode aModes[] = {
        AcDb::kOsModeEnd, AcDb::kOsModeMid,  AcDb::kOsModeCen, AcDb::kOsModeNode, AcDb::kOsModeQuad,
        AcDb::kOsModeIns, AcDb::kOsModePerp, AcDb::kOsModeTan, AcDb::kOsModeNear, AcDb::kOsModeStart};
    for (AcDb::OsnapMode mode : aModes) {
        for (const AcGePoint3d& pick : {AcGePoint3d::kOrigin, extents.minPoint()}) {
            AcGePoint3dArray points;
            AcDbIntArray geomIds;
            entity.getOsnapPoints(mode, 0, pick, AcGePoint3d(1, 1, 0), identity, points, geomIds);
        }
    }

    // Where a line across it, and the entity itself, cross it.
    AcDbLine across(AcGePoint3d(-1000, -1000, 0), AcGePoint3d(1000, 1000, 0));
    for (const AcDbEntity* pOther :
         {static_cast<const AcDbEntity*>(&across), static_cast<const AcDbEntity*>(&entity)}) {
        AcGePoint3dArray points;
        entity.intersectWith(pOther, AcDb::kOnBothOperands, points);
    }

    AcGePoint3dArray gripPoints;
    AcDbIntArray osnapModes, geomIds;
    entity.getGripPoints(gripPoints, osnapModes, geomIds);
    AcDbGripDataPtrArray grips;
    entity.getGripPoints(grips, 1.0, 5, AcGeVector3d::kZAxis, 0);
    for (int i = 0; i < grips.length(); ++i) delete grips[i];

    AcDbVoidPtrArray pieces;
    entity.explode(pieces);
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcRxObject*>(pieces[i]);

    // Edited as a user edits it: moved, turned and scaled, every grip dragged; then drawn and filed
    // again.
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(10, -20, 5)) *
                              AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin) *
                              AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin);
    entity.transformBy(move);
    AcDbIntArray indices;
    for (int i = 0; i < gripPoints.length(); ++i) indices.append(i);
    entity.moveGripPointsAt(indices, AcGeVector3d(1, 2, 0));
    HostGiRecording recording;
    HostWorldDraw wd(&recording);
    HostViewportDraw vd(&recording);
    hostRegenEntity(&entity, wd, vd);

    // What the edits leave is filed whole, in either form: saved, it opens into a fresh object that
    // saves the same.
    FuzzRefileEdited(entity, kFuzzDwg);
    FuzzRefileEdited(entity, kFuzzDxf);
}

bool FuzzStartAsObjectEnabler()
{
    CZoltEntityArx::g_bArx = 0;
    if (!CZoltEntityArx::InitRXClasses()) return false;
    try {
        return CZoltVariableArx::InitVariables() != 0;
    } catch (...) {
        return false;
    }
}

void FuzzListEntity(AcDbEntity* pEntity)
{
    AcDbDatabase* pDb = new AcDbDatabase();
    AcDbDatabase* pWorking = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(pDb);
    const AcDbObjectId id = AppendToModelSpace(pDb, pEntity);
    if (id.isNull()) {
        delete pEntity;
    } else {
        pEntity->close();
        CHostPalette palette;
        const std::vector<HostPaletteRow> rows = palette.inspect(id);
        CHostPalette::format(rows);
    }
    acdbHostApplicationServices()->setWorkingDatabase(pWorking);
    delete pDb;
}

bool FuzzSave(FuzzRecord& record, FuzzWay way, std::string& out)
{
    if (way == kFuzzDwg) {
        HostDwgFiler filer;
        if (!record.SaveDwg(filer)) return false;
        out.assign(filer.data().begin(), filer.data().end());
        return true;
    }
    HostDxfFiler filer;
    if (!record.SaveDxf(filer)) return false;
    out = filer.text();
    return true;
}

int FuzzPointSplits(const std::string& dxf)
{
    HostDxfFiler f;
    if (!f.setText(dxf)) return -1;
    auto isX = [](int code) {
        return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
               (code >= 1010 && code <= 1013);
    };
    int n = 0;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const int code = f.itemCode(i);
        if (isX(code) && (i + 1 == f.itemCount() || f.itemCode(i + 1) != code + 10)) ++n;
        if (isX(code - 10) && (i == 0 || f.itemCode(i - 1) != code - 10)) ++n;
    }
    return n;
}

void FuzzOneInput(FuzzWay way, const uint8_t* data, size_t size)
{
    static const bool s_bAtExit = (g_way = way, std::atexit(PrintRuns) == 0);
    (void)s_bAtExit;
    static const bool s_bStarted = FuzzStartAsObjectEnabler();
    if (!s_bStarted) std::abort();
    if (size == 0 || data[0] >= g_nFuzzClasses) return;
    const FuzzClass& cls = g_aFuzzClasses[data[0]];
    ++g_aRuns[data[0]];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Determinism: two fresh objects from the same record.
    bool bParsed = true;
    std::unique_ptr<FuzzRecord> pFirst = Open(cls, way, input, bParsed);
    if (!bParsed) return;
    std::unique_ptr<FuzzRecord> pSecond = Open(cls, way, input, bParsed);
    if (!pFirst != !pSecond) Finding(cls, way, "the same record opened once and failed once", input, input);
    if (!pFirst) return;
    std::string first, second;
    const bool bFirst = FuzzSave(*pFirst, way, first);
    const bool bSecond = FuzzSave(*pSecond, way, second);
    if (bFirst != bSecond || first != second)
        Finding(cls, way, "the same record opened twice saves differently", first, second);
    if (bFirst && way == kFuzzDxf && FuzzPointSplits(input) == 0 && FuzzPointSplits(first) != 0)
        Finding(cls, way, "the save splits a point of the record (an x without its y)", first, input);
    // What the host does with an entity it has read: no crash, no hang, no runaway allocation.
    pSecond->Use();
    pSecond->List(way == kFuzzDwg, input);
    if (!bFirst) return;  // a record Save refuses (a list its count cannot hold) is not filed

    // No stale state: the record opened again into the object it was read into saves the same.
    if (!OpenInto(*pFirst, way, input, bParsed))
        Finding(cls, way, "the record opened again into its object fails", input, input);
    std::string reread;
    if (!FuzzSave(*pFirst, way, reread) || reread != first)
        Finding(cls, way, "the record opened again into its object saves differently", first, reread);

    // Round trip: what was saved opens again and saves the same.
    std::unique_ptr<FuzzRecord> pAgain = Open(cls, way, first, bParsed);
    if (!pAgain) Finding(cls, way, "what was saved does not open again", first, input);
    std::string again;
    if (!FuzzSave(*pAgain, way, again) || again != first)
        Finding(cls, way, "what was saved, opened again, saves differently", first, again);

    // A binary record saved as DXF (as a drawing read in one form is often saved in the other):
    // the text opens, and what it opens to travels through the binary form and back to the same
    // text. (Not the reverse: DXF keeps a foreign record's items a record of the binary form does
    // not hold, and the drawing carries them beside it.)
    if (way != kFuzzDwg) return;
    std::string text;
    if (!FuzzSave(*pAgain, kFuzzDxf, text)) return;  // what the text's count cannot hold
    std::unique_ptr<FuzzRecord> pText = Open(cls, kFuzzDxf, text, bParsed);
    if (!pText) Finding(cls, kFuzzDxf, "the binary record saved as DXF does not open", text, first);
    std::string binary, textAgain;
    std::unique_ptr<FuzzRecord> pBinary;
    if (!FuzzSave(*pText, kFuzzDwg, binary) || !(pBinary = Open(cls, kFuzzDwg, binary, bParsed)) ||
        !FuzzSave(*pBinary, kFuzzDxf, textAgain) || textAgain != text)
        Finding(cls, kFuzzDxf, "DXF of a binary record, through the binary form again, is other DXF", text,
                textAgain);
}
