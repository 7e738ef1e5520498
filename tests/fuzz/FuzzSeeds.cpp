// Makes the seed corpus of the fuzz targets: for every class, records of the versions it reads
// and records saved from populated objects, each through the DWG and the DXF filer.
//
// A class is opened from a scripted filer that answers every read with a plain value (the first
// byte read, the version of most records, runs over 0 .. 40; the other values follow one of a few
// patterns). Each script that opens is a record of some version: the values it handed out are
// written through CVrexFiler as that record. The object it opened is populated, and its Save
// gives a record of the newest version. The fuzzer starts from there inside every version branch.
//
//   fuzz_seeds <dir>     writes <dir>/dwg/<class>-<n> and <dir>/dxf/<class>-<n>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FuzzCheck.h"
#include "ModelSpace.h"
#include "ZoltEntityArx.h"
#include "GeomEntity.h"
#include "GeomMatrix3d.h"
#include "GeomObjId.h"
#include "GeomPoint2d.h"
#include "GeomPoint3d.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "GeomVector2d.h"
#include "GeomVector3d.h"
#include "GeomViewPort.h"
#include "SampleBuild.h"
#include "VrexEntity.h"
#include "afx.h"
#include "host/dbfile.h"
#include "host/services.h"

namespace {

const int kMaxReads = 20000;  // a script that reads more is stopped
const int kSeedsPerWay = 24;  // per class and way
const int kVersions = 41;     // first bytes tried
const int kPatterns = 8;

class ScriptedFiler : public IGeomFiler
{
public:
    ScriptedFiler(int nFirst, int nPattern) : m_nFirst(nFirst), m_nPattern(nPattern) {}

    // The record the script handed out, written through a filer.
    int WriteRecord(CVrexFiler& f) const
    {
        for (const auto& write : m_writes)
            if (!write(f)) return 0;
        return 1;
    }

    int get(unsigned char*& pData, int& n) override
    {
        pData = nullptr;
        n = 0;
        if (!Next()) return 0;
        const int nLength = Small() + 1;
        std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
        for (int i = 0; i < nLength; ++i) bytes[size_t(i)] = static_cast<unsigned char>(i + m_nPattern);
        m_writes.push_back([bytes](CVrexFiler& f) {
            std::vector<unsigned char> copy(bytes);
            return f.set(copy.data(), int(copy.size()));
        });
        pData = new unsigned char[size_t(nLength)];
        std::copy(bytes.begin(), bytes.end(), pData);
        n = nLength;
        ++m_nReads;
        return 1;
    }
    int get(CGeomObjId* pId) override
    {
        if (!Next()) return 0;
        CGeomObjId id(__int64(Small() + 1));
        id.m_bHost = false;
        *pId = id;
        m_writes.push_back([id](CVrexFiler& f) { return f.set(id); });
        ++m_nReads;
        return 1;
    }
    int get(CGeomVector2d* pV) override { return Value(pV, CGeomVector2d(Real(), Real())); }
    int get(CGeomPoint2d* pP) override { return Value(pP, CGeomPoint2d(Real(), Real())); }
    int get(CGeomMatrix3d* pM) override
    {
        CGeomMatrix3d m;
        m(0, 3) = Real();
        m(1, 3) = Real();
        return Value(pM, m);
    }
    int get(CGeomVector3d* pV) override { return Value(pV, CGeomVector3d(0.0, 0.0, 1.0)); }
    int get(CGeomPoint3d* pP) override { return Value(pP, CGeomPoint3d(Real(), Real(), Real())); }
    int get(_GUID* pG) override
    {
        _GUID g = {0x12345678u + unsigned(m_nPattern), 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
        return Value(pG, g);
    }
    int get(CString* pS) override
    {
        CString s;
        s.Format(L"s%d", m_nReads % 10);
        return Value(pS, s);
    }
    int get(double* pD) override { return Value(pD, Real()); }
    int get(__int64* pN) override { return Value(pN, __int64(Small())); }
    int get(int* pN) override { return Value(pN, Small()); }
    int get(short* pN) override { return Value(pN, short(Small())); }
    int get(char* pC) override
    {
        const char c = char(m_nReads == 0 ? m_nFirst : Small());
        return Value(pC, c);
    }
    int getAdesk(CGeomObjId* pId) override
    {
        if (!Next()) return 0;
        const __int64 nValue = Small() + 1;
        pId->m_nValue = nValue;
        m_writes.push_back([nValue](CVrexFiler& f) {
            AcDbObjectId id;
            id.setFromOldId(nValue);
            return f.set(id);
        });
        ++m_nReads;
        return 1;
    }

    // Nothing is written through the script.
    int set(unsigned char* const, int) override { return 0; }
    int set(const CGeomObjId&) override { return 0; }
    int set(const CGeomVector2d&) override { return 0; }
    int set(const CGeomPoint2d&) override { return 0; }
    int set(const CGeomMatrix3d&) override { return 0; }
    int set(const CGeomVector3d&) override { return 0; }
    int set(const CGeomPoint3d&) override { return 0; }
    int set(const _GUID&) override { return 0; }
    int set(const CString&) override { return 0; }
    int set(const double&) override { return 0; }
    int set(const __int64&) override { return 0; }
    int set(const int&) override { return 0; }
    int set(const short&) override { return 0; }
    int set(const char&) override { return 0; }

private:
    bool Next() { return m_nReads < kMaxReads; }

    // Small values: counts, flags, kinds and inner versions.
    int Small() const
    {
        switch (m_nPattern) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return 2;
            case 3:
                return m_nReads % 4;
            case 4:
                return 3;
            case 5:
                return (m_nReads * 7) % 11;
            case 6:
                return m_nFirst;
            default:
                return 5;
        }
    }
    double Real() const { return 1.0 + 0.5 * (m_nReads % 9); }

    template <class T>
    int Value(T* pOut, const T& value)
    {
        if (!Next()) return 0;
        *pOut = value;
        m_writes.push_back([value](CVrexFiler& f) { return f.set(value); });
        ++m_nReads;
        return 1;
    }

    int m_nFirst;
    int m_nPattern;
    int m_nReads = 0;
    std::vector<std::function<int(CVrexFiler&)>> m_writes;
};

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && bOk;
}

// The stored record a script handed out, as a filer of the way holds it.
std::string ScriptRecord(const ScriptedFiler& script, FuzzWay way)
{
    if (way == kFuzzDwg) {
        HostDwgFiler dwg;
        CVrexFiler f(&dwg);
        if (!script.WriteRecord(f)) return std::string();
        return std::string(dwg.data().begin(), dwg.data().end());
    }
    HostDxfFiler dxf;
    CVrexFiler f(&dxf);
    if (!script.WriteRecord(f)) return std::string();
    return dxf.text();
}

// Host objects open from no script, and a default entity holds no geometry to save: these
// classes get the records of a populated object as well.
void FillEntity(CGeomEntity& g)
{
    g.m_Id = {0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    g.m_dwKind = 0x55AA;
    g.m_pShell->createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 3, 0), 4.0);
    g.m_aPoints.append(CGeomPoint3d(7, 8, 9));
    g.m_pSizeVars->AddVariable(CGeomVariable(L"Width", 12.5));
    g.m_pIdentVars->AddVariable(CGeomVariable(L"Zone", L"North"));
    g.m_nDrawType = 2;
    CGeomViewPort view;
    view.m_bActive = 1;
    g.setView(&view);
}

}  // namespace

// The populated object of each built class of the class list: a function of its own, beside what
// fills it (tests/fuzz/seeds), named after the class; a host class with sample objects has its
// function from its line among the sample classes (tools/sample/SampleClasses.cpp).
#define VREX_BUILT(CLASS, REMOVE, TYPE) std::unique_ptr<AcDbObject> Populated##CLASS();
#include "VrexClassList.h"

std::unique_ptr<AcDbObject> PopulatedCVrexEntity()
{
    auto pEntity = std::make_unique<CVrexEntity>();
    if (CGeomEntity* pGeometry = pEntity->setGeometry()) FillEntity(*pGeometry);
    pEntity->m_nSystemColor = 5;
    return pEntity;
}

// Records of older versions built by hand (tests/fuzz/seeds), for classes whose old layouts no
// script reaches.
std::vector<std::string> HandBuiltRecords(const std::string& name, FuzzWay way);

namespace {

std::unique_ptr<AcDbObject> PopulatedHostObject(const std::string& name)
{
#define VREX_BUILT(CLASS, REMOVE, TYPE) \
    if (name == #CLASS) return Populated##CLASS();
#include "VrexClassList.h"
    return nullptr;
}

bool SaveHostObject(const AcDbObject& object, FuzzWay way, std::string& out)
{
    if (way == kFuzzDwg) {
        HostDwgFiler dwg;
        if (object.dwgOutFields(&dwg) != Acad::eOk) return false;
        out.assign(dwg.data().begin(), dwg.data().end());
        return true;
    }
    HostDxfFiler dxf;
    if (object.dxfOutFields(&dxf) != Acad::eOk) return false;
    out = dxf.text();
    return true;
}

// A DXF drawing the stand-in wrote, as a program of R2000 writes it in ANSI_1251: a text and its
// layer named in the page's bytes, and letters outside the page as escapes (empty when the text is
// not of the form the stand-in writes).
std::string InCodePage1251(std::string text)
{
    const std::string version = "$ACADVER\n  1\nAC1032\n", entities = "  2\nENTITIES\n";
    const size_t at = text.find(version), body = text.find(entities);
    if (at == std::string::npos || body == std::string::npos || body < at) return std::string();
    const std::string layer = "\xC2\xEE\xE7\xE4\xF3\xF5";  // "Воздух"
    text.insert(body + entities.size(), "  0\nTEXT\n  5\nFFF1\n100\nAcDbEntity\n  8\n" + layer +
                                            "\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\n"
                                            "\xCF\xF0\xE8\xF2\xEE\xEA \\U+20AC \\M+1834F\n"
                                            "1001\nACAD\n1000\n\xCF\xF0\xE8\n");
    text.replace(at, version.size(), "$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n");
    return text;
}

// Whole drawings for fuzz_drawing, in both forms: an empty one, one for each class with sample
// objects holding them, and the sample drawing; and the empty one in a code page. The number of
// files written, or -1.
int WriteDrawingSeeds(const std::string& dir)
{
    tagARXDESCRIPTION desc;
    if (!CZoltEntityArx::GetArx()->Init(&desc)) return -1;
    ::mkdir(dir.c_str(), 0777);
    int nFiles = 0;
    auto write = [&](const std::string& name, const std::function<void(AcDbDatabase*)>& fill) {
        AcDbDatabase db;
        db.setInsunits(AcDb::kUnitsMillimeters);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        fill(&db);
        for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
            std::string bytes;
            const std::string path = dir + "/" + name + (form == ZHostDrawing::kDwg ? ".dwg" : ".dxf");
            if (ZHostDrawing::saveToBytes(&db, form, bytes) == Acad::eOk && WriteFile(path, bytes))
                ++nFiles;
            else
                std::fprintf(stderr, "fuzz_seeds: %s cannot be written\n", path.c_str());
        }
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    };
    write("empty", [](AcDbDatabase*) {});
    {
        AcDbDatabase db;
        std::string bytes;
        const std::string path = dir + "/empty-r2000-ansi1251.dxf";
        if (ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, bytes) == Acad::eOk &&
            !(bytes = InCodePage1251(bytes)).empty() && WriteFile(path, bytes))
            ++nFiles;
        else
            std::fprintf(stderr, "fuzz_seeds: %s cannot be written\n", path.c_str());
    }
    for (const CSampleClass* pClass : SampleClasses()) {
        const std::wstring wide = pClass->szClass;
        write(std::string(wide.begin(), wide.end()), [&](AcDbDatabase* pDb) {
            for (std::unique_ptr<AcDbEntity>& pEntity : SampleObjectsOf(pClass->szClass))
                if (!AppendToModelSpace(pDb, pEntity.get()).isNull()) pEntity.release()->close();
        });
    }
    write("sample", [](AcDbDatabase* pDb) { BuildSampleDrawing(pDb); });
    CZoltEntityArx::GetArx()->Done();
    return nFiles;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const char* const aWay[2] = {"dwg", "dxf"};
    ::mkdir(dir.c_str(), 0777);
    for (const char* szWay : aWay) ::mkdir((dir + "/" + szWay).c_str(), 0777);

    int nFiles = 0;
    for (int nClass = 0; nClass < g_nFuzzClasses; ++nClass) {
        const FuzzClass& cls = g_aFuzzClasses[nClass];
        std::set<std::string> seeds[2];
        for (int nPattern = 0; nPattern < kPatterns; ++nPattern) {
            for (int nFirst = 0; nFirst < kVersions; ++nFirst) {
                ScriptedFiler script(nFirst, nPattern);
                std::unique_ptr<FuzzRecord> pRecord = cls.pfnMake();
                if (!pRecord->OpenGeom(script)) continue;
                for (int way = kFuzzDwg; way <= kFuzzDxf; ++way) {
                    if (seeds[way].size() >= size_t(kSeedsPerWay)) continue;
                    const std::string old = ScriptRecord(script, FuzzWay(way));
                    if (!old.empty()) seeds[way].insert(old);
                    std::string saved;
                    if (FuzzSave(*pRecord, FuzzWay(way), saved)) seeds[way].insert(saved);
                }
            }
        }
        // A class no script opens still gets its default object's record; a class with sample
        // objects gets the records of every one of them.
        std::vector<std::unique_ptr<AcDbObject>> aPopulated;
        aPopulated.push_back(PopulatedHostObject(cls.szName));
        const std::wstring wideName(cls.szName, cls.szName + std::strlen(cls.szName));
        for (std::unique_ptr<AcDbEntity>& pSample : SampleObjectsOf(wideName.c_str()))
            aPopulated.emplace_back(pSample.release());
        for (int way = kFuzzDwg; way <= kFuzzDxf; ++way) {
            std::string saved;
            for (const std::unique_ptr<AcDbObject>& pPopulated : aPopulated) {
                if (!pPopulated) continue;
                if (SaveHostObject(*pPopulated, FuzzWay(way), saved))
                    seeds[way].insert(saved);
                else
                    std::fprintf(stderr, "fuzz_seeds: the populated %s does not save (%s)\n", cls.szName,
                                 aWay[way]);
            }
            for (const std::string& record : HandBuiltRecords(cls.szName, FuzzWay(way)))
                seeds[way].insert(record);
            if (seeds[way].empty() && FuzzSave(*cls.pfnMake(), FuzzWay(way), saved)) seeds[way].insert(saved);
            int n = 0;
            for (const std::string& seed : seeds[way]) {
                const std::string path = dir + "/" + aWay[way] + "/" + cls.szName + "-" + std::to_string(n++);
                if (!WriteFile(path, std::string(1, char(nClass)) + seed)) {
                    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
                    return 1;
                }
                ++nFiles;
            }
            if (seeds[way].empty())
                std::fprintf(stderr, "fuzz_seeds: no %s seed for %s\n", aWay[way], cls.szName);
        }
    }
    std::printf("fuzz_seeds: %d seeds of %d classes in %s\n", nFiles, g_nFuzzClasses, dir.c_str());
    const int nDrawings = WriteDrawingSeeds(dir + "/drawing");
    if (nDrawings < 0) {
        std::fprintf(stderr, "fuzz_seeds: ZoltEntity did not start\n");
        return 1;
    }
    std::printf("fuzz_seeds: %d whole drawings in %s/drawing\n", nDrawings, dir.c_str());
    return 0;
}
