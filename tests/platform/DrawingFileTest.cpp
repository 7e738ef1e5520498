#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "AddressCap.h"
#include "DwgChunks.h"
#include "ModelSpace.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"
#include "host/polyface.h"
#include "host/services.h"

namespace fs = std::filesystem;

namespace {

// A custom entity of an outside application: a value and a reference to another object.
class TestDuct : public AcDbEntity
{
public:
    static AcRxClass* gpDesc;
    static AcRxClass* desc() { return gpDesc; }
    AcRxClass* isA() const override { return gpDesc; }
    static AcRxObject* create() { return new TestDuct; }
    double width = 0;
    AcDbObjectId partner;
    bool failSave = false;  // its record cannot be written

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override
    {
        if (failSave) return Acad::eFilerError;
        Acad::ErrorStatus es = AcDbEntity::dwgOutFields(f);
        if (es == Acad::eOk) es = f->writeDouble(width);
        if (es == Acad::eOk) es = f->writeSoftPointerId(AcDbSoftPointerId(partner));
        return es;
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override
    {
        Acad::ErrorStatus es = AcDbEntity::dwgInFields(f);
        if (es == Acad::eOk) es = f->readDouble(&width);
        AcDbSoftPointerId id;
        if (es == Acad::eOk) es = f->readSoftPointerId(&id);
        partner = id;
        return es;
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override
    {
        if (failSave) return Acad::eFilerError;
        Acad::ErrorStatus es = AcDbEntity::dxfOutFields(f);
        if (es == Acad::eOk) es = f->writeString(AcDb::DxfCode(100), L"TestDuct");
        if (es == Acad::eOk) es = f->writeDouble(AcDb::DxfCode(40), width);
        if (es == Acad::eOk) es = f->writeObjectId(AcDb::DxfCode(330), partner);
        return es;
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override
    {
        Acad::ErrorStatus es = AcDbEntity::dxfInFields(f);
        if (es != Acad::eOk) return es;
        if (!f->atSubclassData(L"TestDuct")) return Acad::eDwgObjectImproperlyRead;
        resbuf rb;
        if (f->readResBuf(&rb) != Acad::eOk || rb.restype != 40) return Acad::eDwgObjectImproperlyRead;
        width = rb.resval.rreal;
        if (f->readResBuf(&rb) != Acad::eOk || rb.restype != 330) return Acad::eDwgObjectImproperlyRead;
        partner.setFromOldId(Adesk::Int64(rb.resval.rlname[0]));
        return Acad::eOk;
    }
};
AcRxClass* TestDuct::gpDesc = nullptr;

// Registers the test class for a test's life (or until dropped, to read it as a proxy).
struct TestDuctClass
{
    TestDuctClass()
    {
        TestDuct::gpDesc = newAcRxClass(L"TestDuct", L"AcDbEntity", 0, 0, AcDb::kAllAllowedBits,
                                        TestDuct::create, L"TESTDUCT", L"TestApp|Test duct");
    }
    ~TestDuctClass() { drop(); }
    void drop()
    {
        if (TestDuct::gpDesc) deleteAcRxClass(TestDuct::gpDesc);
        TestDuct::gpDesc = nullptr;
    }
};

AcDbObjectId append(AcDbDatabase& db, AcDbEntity* p)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    AcDbObjectId id;
    db.getBlockTable(pTable);
    pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite);
    pModel->appendAcDbEntity(id, p);
    p->close();
    pModel->close();
    pTable->close();
    return id;
}

// A small drawing: a layer, three lines, a circle and two ducts pointing at each other.
void fill(AcDbDatabase& db, bool withDucts)
{
    db.setInsunits(AcDb::kUnitsMillimeters);
    AcDbLayerTable* pLayers = nullptr;
    db.getLayerTable(pLayers, AcDb::kForWrite);
    AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
    pLayer->setName(L"Ducts");
    AcCmColor c;
    c.setColorIndex(3);
    pLayer->setColor(c);
    AcDbObjectId layerId;
    pLayers->add(layerId, pLayer);
    pLayer->close();
    pLayers->close();
    for (int i = 0; i < 3; ++i) {
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 10, 0));
        pLine->setLayer(layerId);
        append(db, pLine);
    }
    append(db, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.5));
    if (!withDucts) return;
    TestDuct* a = new TestDuct;
    a->width = 400;
    AcDbObjectId aId = append(db, a);
    TestDuct* b = new TestDuct;
    b->width = 250;
    b->partner = aId;
    append(db, b);
}

// The text with its handles numbered by first appearance: two sessions give
// their objects other handles, the drawing is the same.
std::string canonical(const std::string& text)
{
    const std::string comparable = ZHostDrawing::comparableDxf(text);
    EXPECT_NE(std::string::npos, comparable.find("0|EOF"));
    return comparable;
}

std::string saved(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Permission bits as a person reads them.
std::string octal(mode_t mode)
{
    std::ostringstream out;
    out << std::oct << mode;
    return out.str();
}

// What a call gives in a process of its own, made ready first (`ready` answers why it could not be,
// or nothing), within a minute. A process that does not end well (an abort, a call that hangs) says
// how it ended, and an exception that leaves the call says so: the tests do not go on in the copy.
std::string inOwnProcess(const std::function<std::string()>& call,
                         const std::function<std::string()>& ready = std::function<std::string()>())
{
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);
        std::string out;
        try {
            if (ready) out = ready();
            if (out.empty()) out = call();
        } catch (const std::exception& e) {
            out = std::string("an exception left the call: ") + e.what();
        }
        const bool bSent = write(fds[1], out.data(), out.size()) == ssize_t(out.size());
        _exit(bSent ? 0 : 1);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        out += " (no process of its own)";
    else if (WIFSIGNALED(status))
        out += " (the process ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += " (the process failed)";
    return out;
}

// What a call gives as the user nobody when the tests run as root, in a process of its own; as the
// user running them otherwise.
std::string asNobody(const std::function<std::string()>& call)
{
    if (getuid() != 0) return call();
    return inOwnProcess(call, [] {
        const uid_t nobody = 65534;
        return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0
                   ? std::string()
                   : std::string("cannot become nobody");
    });
}

// What a call gives in a process of its own that may map no more than nMore bytes beyond what it
// holds.
std::string underAddressCap(size_t nMore, const std::function<std::string()>& call)
{
    return inOwnProcess(call, [nMore] {
        size_t nPages = 0;
        std::ifstream("/proc/self/statm") >> nPages;
        const rlim_t cap = rlim_t(nPages) * rlim_t(sysconf(_SC_PAGESIZE)) + nMore;
        const rlimit limit = {cap, cap};
        return nPages > 0 && setrlimit(RLIMIT_AS, &limit) == 0 ? std::string()
                                                               : std::string("cannot cap the address space");
    });
}

// How an open of the file ends: its status and the report's refusal ("eFileNotFound: Is a
// directory"); given pDrawing, the drawing it opened as comparable DXF text.
std::string openedAs(const std::string& path, std::string* pDrawing = nullptr)
{
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    const Acad::ErrorStatus es = ZHostDrawing::read(&db, path.c_str(), &report);
    std::string text;
    if (pDrawing && es == Acad::eOk && ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, text) == Acad::eOk)
        *pDrawing = ZHostDrawing::comparableDxf(text);
    const std::wstring status = acadErrorStatusText(es);
    return std::string(status.begin(), status.end()) + ": " +
           std::string(report.refused.begin(), report.refused.end());
}

// The drawing saved in the form and read into back: each line its read reports fails the test.
void readBackUndamaged(AcDbDatabase& db, ZHostDrawing::Form form, AcDbDatabase& back)
{
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), &report));
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << std::string(line.begin(), line.end());
}

}  // namespace

TEST(DrawingFile, DxfHasItsSectionsUniqueHandlesAndOwnersThatResolve)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    HostDxfFiler f;
    ASSERT_TRUE(f.setText(saved(db, ZHostDrawing::kDxf)));
    std::vector<std::string> sections;
    std::set<std::string> handles;
    std::vector<std::string> owners;
    std::map<std::string, std::string> classRow;
    const auto& items = f.items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].code == 0 && items[i].value == "SECTION") sections.emplace_back(items[i + 1].value);
        if (items[i].code == 5 && !(i > 0 && items[i - 1].value == "$HANDSEED")) {
            EXPECT_TRUE(handles.emplace(items[i].value).second) << items[i].value;
        }
        // The owner right after an object's handle.
        if (items[i].code == 330 && i > 0 && items[i - 1].code == 5 && items[i].value != "0")
            owners.emplace_back(items[i].value);
        if (items[i].code == 0 && items[i].value == "CLASS")
            for (size_t k = i + 1; k < items.size() && items[k].code != 0; ++k)
                classRow[std::to_string(items[k].code)] = items[k].value;
    }
    EXPECT_EQ((std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}),
              sections);
    EXPECT_EQ("EOF", items.back().value);
    for (const std::string& o : owners) EXPECT_TRUE(handles.count(o)) << "owner " << o;
    EXPECT_GT(owners.size(), 10u);
    // The registered custom class: DXF name, C++ name, application, proxy flags, count, was-a-proxy, entity.
    EXPECT_EQ("TESTDUCT", classRow["1"]);
    EXPECT_EQ("TestDuct", classRow["2"]);
    EXPECT_EQ("TestApp|Test duct", classRow["3"]);
    EXPECT_EQ(std::to_string(int(AcDb::kAllAllowedBits)), classRow["90"]);
    EXPECT_EQ("2", classRow["91"]);
    EXPECT_EQ("0", classRow["280"]);
    EXPECT_EQ("1", classRow["281"]);
    // The handle seed lies past every handle.
    std::string seed;
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].value == "$HANDSEED") seed = items[i + 1].value;
    for (const std::string& h : handles)
        EXPECT_LT(std::stoull(h, nullptr, 16), std::stoull(seed, nullptr, 16));
}

TEST(DrawingFile, BothFormsReadBackTheDrawingAndDxfRoundTripsToTheSameText)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), &report));
        for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        EXPECT_EQ(AcDb::kUnitsMillimeters, back.insunits());
        std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
        ASSERT_EQ(6u, ids.size());
        AcDbLine* pLine = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, ids[2]));
        EXPECT_EQ(AcGePoint3d(2, 10, 0), pLine->endPoint());
        ACHAR* layer = pLine->layer();
        EXPECT_STREQ(L"Ducts", layer);
        acutDelBuffer(layer);
        pLine->close();
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids[5], AcDb::kForRead));
        TestDuct* pDuct = static_cast<TestDuct*>(pObj);
        ASSERT_EQ(TestDuct::desc(), pDuct->isA());
        EXPECT_EQ(250, pDuct->width);
        EXPECT_EQ(ids[4], pDuct->partner);  // the reference now names the object read for it
        pDuct->close();
        // Handles and all: the objects keep the handles the file gave them.
        EXPECT_EQ(dxf, saved(back, ZHostDrawing::kDxf));
    }
}

TEST(DrawingFile, UnregisteredClassIsKeptAsProxyAndWrittenBackUnchanged)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    const std::string dxf = saved(db, ZHostDrawing::kDxf), dwg = saved(db, ZHostDrawing::kDwg);
    cls.drop();
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk,
                  ZHostDrawing::readFromBytes(&back, form == ZHostDrawing::kDxf ? dxf : dwg, &report));
        EXPECT_TRUE(report.damaged.empty());
        std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
        ASSERT_EQ(6u, ids.size());
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids[5], AcDb::kForRead));
        EXPECT_TRUE(AcDbProxyEntity::cast(pObj));
        pObj->close();
        const std::string again = saved(back, form);
        if (form == ZHostDrawing::kDxf) {
            // The same text but for the class row, which now says it was a proxy.
            std::string expect = canonical(dxf), got = canonical(again);
            const std::string wasProxy = "280|0\n281|1", nowProxy = "280|1\n281|1";
            ASSERT_NE(std::string::npos, expect.find(wasProxy));
            expect.replace(expect.find(wasProxy), wasProxy.size(), nowProxy);
            EXPECT_EQ(expect, got);
        } else {
            // Read with the class registered again, the proxy's record gives the object back.
            TestDuctClass again2;
            AcDbDatabase third(false, true);
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&third, again, &report));
            for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
            std::vector<AcDbObjectId> ids3 = ZHostDrawing::modelSpace(&third);
            ASSERT_EQ(6u, ids3.size());
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids3[5], AcDb::kForRead));
            ASSERT_EQ(TestDuct::desc(), pObj->isA());
            EXPECT_EQ(250, static_cast<TestDuct*>(pObj)->width);
            EXPECT_EQ(ids3[4], static_cast<TestDuct*>(pObj)->partner);
            pObj->close();
            again2.drop();
        }
    }
}

// The bytes of a circle's record: the radius, found nowhere else in the drawing.
size_t radiusAt(const std::string& dwg)
{
    const double radius = 2.5;
    return dwg.find(std::string(reinterpret_cast<const char*>(&radius), sizeof radius));
}

// A flipped byte costs nothing but its own object's reading: the circle is kept as its damaged chunk
// held it, drawing nothing, and a save in the binary form writes those bytes back as they were
// (and says so again on the next open); DXF cannot hold them, so a DXF save is refused.
TEST(DrawingFile, DamagedChunkIsKeptAsItsBytesAndWrittenBackUnchanged)
{
    AcDbDatabase db;
    fill(db, false);
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    const size_t pos = radiusAt(dwg);
    ASSERT_NE(std::string::npos, pos);
    std::string flipped = dwg;
    flipped[pos + 6] = char(flipped[pos + 6] ^ 0x10);
    AcDbDatabase back(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, flipped, &report));
    ASSERT_EQ(1u, report.damaged.size());
    EXPECT_NE(std::wstring::npos, report.damaged[0].find(L"AcDbCircle"));
    EXPECT_NE(std::wstring::npos, report.damaged[0].find(L"kept as read"));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
    ASSERT_EQ(4u, ids.size());  // the three lines and the circle, kept
    AcDbObject* pObj = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids[3], AcDb::kForRead));
    AcDbProxyEntity* pKept = AcDbProxyEntity::cast(pObj);
    ASSERT_TRUE(pKept);
    EXPECT_EQ(ZHostKeptAs::kDamagedChunk, pKept->keptAs);
    EXPECT_EQ(L"AcDbCircle", pKept->originalClassName);
    HostWorldDraw wd;
    pKept->worldDraw(&wd);
    pObj->close();
    EXPECT_TRUE(wd.recording().primitives().empty());

    // Saved in the binary form, the damaged bytes come back as they were, and are kept again.
    std::wstring why;
    std::string again;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDwg, again, &why));
    EXPECT_TRUE(why.empty());
    const std::string damagedRecord = flipped.substr(pos - 40, 60);
    EXPECT_NE(std::string::npos, again.find(damagedRecord));
    AcDbDatabase third(false, true);
    ZHostDrawing::Report thirdReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&third, again, &thirdReport));
    ASSERT_EQ(1u, thirdReport.damaged.size());
    EXPECT_EQ(4u, ZHostDrawing::modelSpace(&third).size());
    std::string fourth;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&third, ZHostDrawing::kDwg, fourth));
    EXPECT_EQ(again, fourth);

    // DXF cannot hold the chunk's bytes: the save is refused, and says which object stops it.
    std::string text;
    EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDxf, text, &why));
    EXPECT_NE(std::wstring::npos, why.find(L"AcDbCircle")) << std::string(why.begin(), why.end());
}

// A drawing cut short lost what came after the cut: it opens with what came before, says so, and is
// not saved in either form (its file would lose the rest).
TEST(DrawingFile, DrawingCutShortOpensButIsNotSaved)
{
    AcDbDatabase db;
    fill(db, false);
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    const size_t pos = radiusAt(dwg);
    ASSERT_NE(std::string::npos, pos);
    AcDbDatabase cut(false, true);
    ZHostDrawing::Report cutReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&cut, dwg.substr(0, pos + 10), &cutReport));
    EXPECT_FALSE(cutReport.damaged.empty());
    EXPECT_EQ(4u, ZHostDrawing::modelSpace(&cut).size());  // the lines, and what was left of the circle
    std::wstring why;
    std::string bytes;
    for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
        EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&cut, form, bytes, &why));
        EXPECT_NE(std::wstring::npos, why.find(L"cut short")) << std::string(why.begin(), why.end());
    }

    // DXF cut inside the circle's record: the circle is kept as the text held it.
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    const size_t circle = dxf.find("CIRCLE\n");
    ASSERT_NE(std::string::npos, circle);
    AcDbDatabase cutDxf(false, true);
    ZHostDrawing::Report dxfReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&cutDxf, dxf.substr(0, circle + 60), &dxfReport));
    EXPECT_EQ(2u, dxfReport.damaged.size());  // the circle, and the end of the file
    EXPECT_EQ(4u, ZHostDrawing::modelSpace(&cutDxf).size());
    EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&cutDxf, ZHostDrawing::kDxf, bytes, &why));
}

TEST(DrawingFile, ForeignMissingAndOtherVersionFilesAreRefused)
{
    struct Case
    {
        std::string bytes;
        Acad::ErrorStatus es;
    };
    std::string otherVersion(ZHostDrawing::kDwgMagic, sizeof ZHostDrawing::kDwgMagic);
    otherVersion += std::string("\x07\0\0\0", 4);
    const Case cases[] = {
        {"PK\x03\x04 a zip file", Acad::eInvalidInput},
        {"", Acad::eInvalidInput},
        {"  0\nLINE\n", Acad::eInvalidInput},
        {otherVersion, Acad::eInvalidInput},
        {std::string(ZHostDrawing::kDwgMagic, sizeof ZHostDrawing::kDwgMagic) + "\x01", Acad::eEndOfFile},
    };
    for (const Case& c : cases) {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(c.es, ZHostDrawing::readFromBytes(&db, c.bytes, &report)) << c.bytes;
        EXPECT_FALSE(report.refused.empty());
    }
    AcDbDatabase db(false, true);
    EXPECT_EQ(Acad::eFileNotFound, ZHostDrawing::read(&db, "/nonexistent/drawing.dwg"));
}

// A file that cannot be read is refused with the system's reason: missing, a folder, or a file the
// user may not read (as nobody when the tests run as root, whom no file's permissions bind).
TEST(DrawingFile, FilesThatCannotBeReadAreRefusedWithTheirCause)
{
    const fs::path dir = fs::temp_directory_path() / ("zolt_unread" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.dxf");
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(dir / "private.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    fs::permissions(dir / "private.dxf", fs::perms::none);
    // A socket, as a program serving others leaves one.
    const std::string socketPath = (dir / "socket.dxf").string();
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(0, bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    const struct
    {
        fs::path path;
        std::string reason;
    } cases[] = {
        {"/nonexistent/drawing.dwg", std::strerror(ENOENT)},
        {dir / "folder.dxf", std::strerror(EISDIR)},
        {dir / "private.dxf", std::strerror(EACCES)},
        // Devices and sockets hold no drawing and may give bytes without end: refused unread.
        {"/dev/zero", "a character device, not a drawing file"},
        {"/dev/urandom", "a character device, not a drawing file"},
        {socketPath, "a socket, not a drawing file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ("eFileNotFound: " + c.reason, asNobody([&c] { return openedAs(c.path); }));
    close(sock);
    fs::remove_all(dir);
}

// Memory that runs out anywhere in an open refuses it rather than ending the process. Under a cap
// on the address space: DXF text larger than the cap (no room for its bytes), and text of a code
// page that fits once but not beside its decoded copy.
TEST(DrawingFile, OpenThatRunsOutOfMemoryIsRefused)
{
    if (kAddressSanitizer) GTEST_SKIP() << kNoCapUnderAddressSanitizer;
    char dir[] = "/tmp/zolt_capXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string r2000 =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n"
        "  3\nANSI_1251\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n"
        "  1\n\xD2\xF0\xEE\xE9\xED\xE8\xEA\n";
    const struct
    {
        const char* name;
        std::string head;
        off_t size;
        size_t cap;  // beyond what the process holds
    } cases[] = {
        {"text.dxf", "  0\nSECTION\n  2\nHEADER\n", off_t(2) << 30, size_t(1) << 30},
        {"R2000.dxf", r2000, off_t(160) << 20, size_t(256) << 20},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(dir) + "/" + c.name;
        ASSERT_TRUE(writeSparseFile(path, c.head, c.size)) << c.name;
        EXPECT_EQ("eOutOfMemory: out of memory while reading",
                  underAddressCap(c.cap, [&path] { return openedAs(path); }))
            << c.name;
        std::remove(path.c_str());
    }
    EXPECT_EQ(0, rmdir(dir));
}

// A drawing that comes through a pipe (another program's output, as `zolthost /dev/stdin` reads it)
// reads as its bytes do, in either form, up to the bound an open reads of a pipe: a drawing past it
// is refused with the bound named, not cut short.
TEST(DrawingFile, DrawingThroughAPipeReadsAsItsBytesUpToTheBound)
{
    AcDbDatabase db;
    fill(db, false);
    char dir[] = "/tmp/zolt_pipeXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string fifo = std::string(dir) + "/drawing";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const struct
    {
        ZHostDrawing::Form form;
        bool bBound;  // the bound set to the drawing's size
        bool bPast;   // or to a byte less
    } cases[] = {
        {ZHostDrawing::kDxf, false, false}, {ZHostDrawing::kDwg, false, false},
        {ZHostDrawing::kDxf, true, false},  {ZHostDrawing::kDwg, true, false},
        {ZHostDrawing::kDxf, true, true},   {ZHostDrawing::kDwg, true, true},
    };
    for (const auto& c : cases) {
        const std::string bytes = saved(db, c.form);
        const size_t bound = bytes.size() - (c.bPast ? 1 : 0);
        SCOPED_TRACE(std::string(c.form == ZHostDrawing::kDxf ? "DXF" : "DWG") +
                     (c.bBound ? ", bound " + std::to_string(bound) : std::string()));
        if (c.bBound) setenv("ZHOST_PIPE_LIMIT", std::to_string(bound).c_str(), 1);
        // The writer, a process of its own: the open waits for it as for any program's output.
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            for (size_t at = 0; fd >= 0 && at < bytes.size();) {
                const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
                if (n <= 0) break;
                at += size_t(n);
            }
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        // Read in a process of its own, so that a read that waits for ever fails.
        const std::string opened = inOwnProcess([&fifo] {
            std::string drawing;
            return openedAs(fifo, &drawing) + "\n" + drawing;
        });
        unsetenv("ZHOST_PIPE_LIMIT");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (c.bPast) {
            EXPECT_EQ("eInvalidInput: more than " + std::to_string(bound) +
                          " bytes from the pipe, the most a drawing is read from one\n",
                      opened);
            continue;
        }
        AcDbDatabase fromBytes(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&fromBytes, bytes, nullptr));
        const size_t eol = opened.find('\n');
        EXPECT_EQ("eOk: ", opened.substr(0, eol));
        EXPECT_TRUE(eol != std::string::npos &&
                    opened.substr(eol + 1) == canonical(saved(fromBytes, ZHostDrawing::kDxf)));
    }
    std::remove(fifo.c_str());
    EXPECT_EQ(0, rmdir(dir));
}

// Every chunk of the DWG form carries the CRC-32 of its bytes (reflected polynomial 0xEDB88320,
// all ones in and out), whatever the length of the chunk: checked against the plain bit-by-bit
// definition, so a faster check sum cannot change the bytes a drawing is stored as.
TEST(DrawingFile, DwgChunksCarryTheCrc32OfTheirBytes)
{
    const unsigned char check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_EQ(0xCBF43926u, bitwiseCrc(check, sizeof check));  // the usual check value of CRC-32

    AcDbDatabase db;
    TestDuctClass cls;
    fill(db, true);
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    EXPECT_EQ(2u, u32(dwg, sizeof ZHostDrawing::kDwgMagic));  // the framed version
    size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;
    std::set<size_t> lengthsMod8, longLengthsMod16;
    int nChunks = 0;
    // Each chunk: the mark "CHNK", its size, the check sum of its bytes, the check sum of those
    // twelve bytes, its bytes.
    while (pos + 16 <= dwg.size()) {
        EXPECT_EQ("CHNK", dwg.substr(pos, 4));
        const uint32_t size = u32(dwg, pos + 4), crc = u32(dwg, pos + 8), headCrc = u32(dwg, pos + 12);
        EXPECT_EQ(bitwiseCrc(reinterpret_cast<const unsigned char*>(dwg.data() + pos), 12), headCrc);
        ASSERT_LE(size, dwg.size() - pos - 16);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(dwg.data() + pos + 16);
        EXPECT_EQ(bitwiseCrc(bytes, size), crc) << "chunk " << nChunks;
        lengthsMod8.insert(size % 8);
        if (size >= 128) longLengthsMod16.insert(size % 16);
        pos += 16 + size;
        ++nChunks;
    }
    EXPECT_EQ(dwg.size(), pos);
    EXPECT_GT(nChunks, 10);
    EXPECT_GT(lengthsMod8.size(), 3u);  // tails of several lengths after the eight-byte steps
    // and long chunks of several lengths after sixteen-byte steps, where those are taken
    EXPECT_GT(longLengthsMod16.size(), 3u);
}

// Objects of classes this session does not have keep the names the file gave them, whether many
// objects share a class or the drawing names more classes than a reading keeps shared: names of
// one length and one hash bucket's worth of neighbours, repeated in turns, each read as written.
TEST(DrawingFile, ProxiesOfManyClassesKeepTheirOwnNames)
{
    AcDbDatabase db;
    // A class and its DXF name (none for some classes).
    auto nameOf = [](int i) { return L"Kind" + std::to_wstring(1000 + i % 400); };
    auto dxfNameOf = [](int i) {
        return i % 400 % 3 ? L"KIND" + std::to_wstring(i % 400 % 7) : std::wstring();
    };
    const int n = 1200;
    for (int i = 0; i < n; ++i) {
        AcDbProxyEntity* p = new AcDbProxyEntity;
        p->originalClassName = nameOf(i);
        p->originalDxfName = dxfNameOf(i);
        append(db, p);
    }
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    AcDbDatabase back(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, dwg, &report));
    EXPECT_TRUE(report.damaged.empty());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
    ASSERT_EQ(size_t(n), ids.size());
    for (int i = 0; i < n; ++i) {
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids[size_t(i)], AcDb::kForRead));
        const AcDbProxyEntity* p = AcDbProxyEntity::cast(pObj);
        ASSERT_TRUE(p);
        EXPECT_EQ(nameOf(i), p->originalClassName) << i;
        EXPECT_EQ(dxfNameOf(i), p->originalDxfName) << i;
        pObj->close();
    }
}

// The same for chunks of every length from a few hundred bytes to some kilobytes (each object kept
// as the bytes of its record): long runs are summed by the processor's widest way where it has one,
// and every count of blocks left after its steps must give the plain sum; the drawing reads back
// whole.
TEST(DrawingFile, DwgChunksOfEveryLengthCarryTheCrc32OfTheirBytes)
{
    AcDbDatabase db;
    uint32_t seed = 1;
    for (size_t n = 180; n < 1400; ++n) {
        AcDbProxyEntity* p = new AcDbProxyEntity;
        p->originalClassName = L"Kept";
        p->dwgRecord.resize(n);
        for (char& b : p->dwgRecord) b = char((seed = seed * 1103515245u + 12345u) >> 24);
        append(db, p);
    }
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    std::set<size_t> longLengthsMod256;
    size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;
    while (pos + 16 <= dwg.size()) {
        const uint32_t size = u32(dwg, pos + 4), crc = u32(dwg, pos + 8);
        ASSERT_LE(size, dwg.size() - pos - 16);
        EXPECT_EQ(bitwiseCrc(reinterpret_cast<const unsigned char*>(dwg.data() + pos + 16), size), crc)
            << "a chunk of " << size << " bytes";
        if (size >= 256) longLengthsMod256.insert(size % 256);
        pos += 16 + size;
    }
    EXPECT_EQ(dwg.size(), pos);
    EXPECT_EQ(256u, longLengthsMod256.size());
    AcDbDatabase back(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, dwg, &report));
    EXPECT_TRUE(report.damaged.empty());
}

// Saving to a file writes what saving to memory gives, and the file opens again; a save that fails
// leaves the file it would have replaced as it was.
TEST(DrawingFile, FileHoldsTheSavedBytesAndAFailedSaveLeavesItAsItWas)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        const std::string path = std::string(dir) + (form == ZHostDrawing::kDxf ? "/d.dxf" : "/d.dwg");
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), form));
        const std::string bytes = fileBytes(path);
        EXPECT_EQ(saved(db, form), bytes);
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&back, path.c_str(), &report));
        EXPECT_TRUE(report.damaged.empty());
        EXPECT_EQ(6u, ZHostDrawing::modelSpace(&back).size());

        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ZHostDrawing::modelSpace(&db)[5], AcDb::kForWrite));
        static_cast<TestDuct*>(pObj)->failSave = true;
        pObj->close();
        EXPECT_EQ(Acad::eFilerError, ZHostDrawing::save(&db, path.c_str(), form));
        EXPECT_EQ(bytes, fileBytes(path));
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ZHostDrawing::modelSpace(&db)[5], AcDb::kForWrite));
        static_cast<TestDuct*>(pObj)->failSave = false;
        pObj->close();
        std::remove(path.c_str());
    }
    rmdir(dir);
}

// A drawing of some megabytes goes to its file in pieces as it is made: the file holds what saving to
// memory gives, and a record that fails after pieces went out leaves the file as it was, and nothing
// beside it.
TEST(DrawingFile, DrawingSavedInPiecesIsWholeOrNotAtAll)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, false);
    for (int i = 0; i < 16000; ++i)
        append(db, new AcDbLine(AcGePoint3d(i, 0.25, 0), AcGePoint3d(i, 10.5, 0)));
    TestDuct* pLast = new TestDuct;
    pLast->width = 300;
    const AcDbObjectId lastId = append(db, pLast);
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    auto failLast = [&](bool fail) {
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, lastId, AcDb::kForWrite));
        static_cast<TestDuct*>(pObj)->failSave = fail;
        pObj->close();
    };
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        const std::string path = std::string(dir) + "/d";
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), form));
        const std::string bytes = fileBytes(path);
        EXPECT_GT(bytes.size(), size_t(3) << 19);  // more than one piece
        EXPECT_EQ(saved(db, form), bytes);
        failLast(true);
        EXPECT_EQ(Acad::eFilerError, ZHostDrawing::save(&db, path.c_str(), form));
        EXPECT_EQ(bytes, fileBytes(path));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
        failLast(false);
        std::remove(path.c_str());
    }
    EXPECT_EQ(0, rmdir(dir));
}

// A save over a file keeps the file's permission bits and its group (as root, a group that is not
// root's own); a new file is made as the user's umask says. A file of the name an earlier stand-in
// gave its temporary is the user's: neither written through (here a link to another file) nor removed.
TEST(DrawingFile, SaveKeepsTheModeAndGroupOfTheFileItReplaces)
{
    AcDbDatabase db;
    fill(db, false);
    const fs::path dir = fs::temp_directory_path() / ("zolt_modes" + std::to_string(getpid()));
    fs::create_directories(dir);
    const gid_t group = getuid() == 0 ? 65534 : getegid();
    std::ofstream(dir / "other") << "another file\n";
    fs::create_symlink("other", dir / "d0.dwg.saving");
    const struct
    {
        mode_t mode;  // of the file saved over; 0 for none
        mode_t mask;  // the umask of the save
        mode_t expected;
    } rows[] = {
        {0640, 022, 0640}, {0604, 022, 0604}, {0660, 077, 0660}, {0, 022, 0644}, {0, 027, 0640},
    };
    int nRow = 0;
    for (const auto& r : rows) {
        const std::string path = (dir / ("d" + std::to_string(nRow++) + ".dwg")).string();
        SCOPED_TRACE(path);
        if (r.mode != 0) {
            std::ofstream(path) << "the old drawing\n";
            ASSERT_EQ(0, chmod(path.c_str(), r.mode));
            ASSERT_EQ(0, chown(path.c_str(), uid_t(-1), group));
        }
        const mode_t mask = umask(r.mask);
        EXPECT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), ZHostDrawing::kDwg));
        umask(mask);
        struct stat st;
        ASSERT_EQ(0, stat(path.c_str(), &st));
        EXPECT_EQ(octal(r.expected), octal(st.st_mode & 07777));
        EXPECT_EQ(r.mode != 0 ? group : getegid(), st.st_gid);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_TRUE(saved(db, ZHostDrawing::kDwg) == fileBytes(path));
    }
    EXPECT_TRUE(fileBytes((dir / "other").string()) == "another file\n");
    EXPECT_TRUE(fs::is_symlink(dir / "d0.dwg.saving"));
    EXPECT_EQ(std::size(rows) + 2,
              size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())));
    fs::remove_all(dir);
}

// A save through a link writes the file the link names, whole or not at all, and the link stays:
// a relative link is taken from its own folder, a chain is followed to its end, a dangling link
// makes the file it names, and a loop is refused with the system's reason.
TEST(DrawingFile, SaveThroughALinkWritesTheFileItNames)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    const fs::path dir = fs::temp_directory_path() / ("zolt_links" + std::to_string(getpid()));
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "sub");
    const struct
    {
        // Each link and its text, the one saved through first.
        std::vector<std::pair<std::string, std::string>> links;
        std::string file;  // what the save writes ("" when it is refused)
        bool existing;     // the file holds an earlier drawing
    } rows[] = {
        {{{"sub/up.dwg", "../real/up.dwg"}}, "real/up.dwg", true},
        {{{"chain.dwg", "chain2.dwg"}, {"chain2.dwg", (dir / "real" / "chain.dwg").string()}},
         "real/chain.dwg",
         true},
        {{{"dangling.dwg", "real/new.dwg"}}, "real/new.dwg", false},
        {{{"loop.dwg", "loop2.dwg"}, {"loop2.dwg", "loop.dwg"}}, "", false},
    };
    const std::string earlier = "the earlier drawing\n";
    const std::string bytes = saved(db, ZHostDrawing::kDwg);
    for (const auto& r : rows) {
        const std::string path = (dir / r.links[0].first).string();
        SCOPED_TRACE(path);
        for (const auto& link : r.links) fs::create_symlink(link.second, dir / link.first);
        if (r.existing) std::ofstream(dir / r.file) << earlier;
        std::wstring why;
        if (r.file.empty()) {
            EXPECT_EQ(Acad::eFileNotFound, ZHostDrawing::save(&db, path.c_str(), ZHostDrawing::kDwg, &why));
            const std::string loop = std::strerror(ELOOP);
            EXPECT_EQ(std::wstring(loop.begin(), loop.end()), why);
        } else {
            EXPECT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), ZHostDrawing::kDwg));
            EXPECT_TRUE(bytes == fileBytes((dir / r.file).string()))
                << fileBytes((dir / r.file).string()).substr(0, 100);
            // A save that fails leaves the file the link names as it was.
            AcDbObject* pObj = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ZHostDrawing::modelSpace(&db)[5], AcDb::kForWrite));
            static_cast<TestDuct*>(pObj)->failSave = true;
            pObj->close();
            EXPECT_EQ(Acad::eFilerError, ZHostDrawing::save(&db, path.c_str(), ZHostDrawing::kDxf));
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ZHostDrawing::modelSpace(&db)[5], AcDb::kForWrite));
            static_cast<TestDuct*>(pObj)->failSave = false;
            pObj->close();
            EXPECT_TRUE(bytes == fileBytes((dir / r.file).string()))
                << fileBytes((dir / r.file).string()).substr(0, 100);
        }
        for (const auto& link : r.links) EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
    }
    // Nothing but the links and the files they name.
    std::set<std::string> names;
    for (const char* folder : {"", "real", "sub"})
        for (const fs::directory_entry& e : fs::directory_iterator(dir / folder))
            names.insert((fs::path(folder) / e.path().filename()).string());
    EXPECT_EQ(
        (std::set<std::string>{"chain.dwg", "chain2.dwg", "dangling.dwg", "loop.dwg", "loop2.dwg", "real",
                               "real/chain.dwg", "real/new.dwg", "real/up.dwg", "sub", "sub/up.dwg"}),
        names);
    fs::remove_all(dir);
}

// A save over a file the user may not write is refused with the system's reason before anything is
// written, though the folder would take the temporary: writing the file in place is refused the
// same. A drawing its owner made read-only, another user's drawing, and such a file named by a link
// keep their bytes and mode, with nothing beside them. Root, whom no file's permissions bind, saves
// over them, the mode kept; so does a user over their file in a folder they may write but not read.
// (The user is nobody when the tests run as root; the rows that need root are skipped otherwise.)
TEST(DrawingFile, SaveOverAFileTheUserMayNotWriteIsRefused)
{
    AcDbDatabase db;
    fill(db, false);
    const bool bRoot = getuid() == 0;
    const uid_t nobody = 65534;
    const fs::path dir = fs::temp_directory_path() / ("zolt_readonly" + std::to_string(getpid()));
    const std::string earlier = "the earlier drawing\n";
    const struct
    {
        const char* name;  // in the test's folder; with bLinked, a link to the file of the name in "real"
        ZHostDrawing::Form form;
        mode_t mode;      // of the file saved over
        mode_t folder;    // the mode of the file's folder
        bool bRootsFile;  // the file is root's, not the user's own
        bool bAsRoot;     // root saves, not the user
        bool bLinked;
        bool bRefused;
    } rows[] = {
        {"own.dxf", ZHostDrawing::kDxf, 0444, 0777, false, false, false, true},
        {"own.dwg", ZHostDrawing::kDwg, 0444, 0777, false, false, false, true},
        {"roots.dwg", ZHostDrawing::kDwg, 0644, 0777, true, false, false, true},
        {"linked.dxf", ZHostDrawing::kDxf, 0444, 0777, false, false, true, true},
        {"root.dxf", ZHostDrawing::kDxf, 0444, 0777, false, true, false, false},
        {"root-linked.dwg", ZHostDrawing::kDwg, 0444, 0777, false, true, true, false},
        {"unlisted/own.dwg", ZHostDrawing::kDwg, 0644, 0733, false, false, false, false},
    };
    for (const auto& r : rows) {
        if (!bRoot && (r.bRootsFile || r.bAsRoot)) continue;
        const fs::path path = dir / r.name;
        const fs::path file = r.bLinked ? dir / "real" / r.name : path;
        SCOPED_TRACE(path.string());
        fs::create_directories(dir);
        fs::create_directories(file.parent_path());
        fs::permissions(dir, fs::perms::all);
        std::ofstream(file) << earlier;
        if (r.bLinked) fs::create_symlink(fs::path("real") / r.name, path);
        if (bRoot) {
            ASSERT_EQ(0, chown(file.c_str(), r.bRootsFile || r.bAsRoot ? 0 : nobody, gid_t(-1)));
        }
        ASSERT_EQ(0, chmod(file.c_str(), r.mode));
        ASSERT_EQ(0, chmod(file.parent_path().c_str(), r.folder));
        const auto save = [&] {
            std::wstring why;
            const std::wstring status =
                acadErrorStatusText(ZHostDrawing::save(&db, path.c_str(), r.form, &why));
            return std::string(status.begin(), status.end()) + ": " + std::string(why.begin(), why.end());
        };
        EXPECT_EQ(r.bRefused ? "eFileNotFound: " + std::string(std::strerror(EACCES)) : "eOk: ",
                  r.bAsRoot ? save() : asNobody(save));
        EXPECT_TRUE((r.bRefused ? earlier : saved(db, r.form)) == fileBytes(file))
            << fileBytes(file).substr(0, 100);
        struct stat st;
        ASSERT_EQ(0, stat(file.c_str(), &st));
        EXPECT_EQ(octal(r.mode), octal(st.st_mode & 07777));
        EXPECT_EQ(r.bLinked, fs::is_symlink(path));
        ASSERT_EQ(0, chmod(file.parent_path().c_str(), 0777));
    }
    // Nothing beside the files and the links.
    std::set<std::string> expected, names;
    for (const auto& r : rows) {
        if (!bRoot && (r.bRootsFile || r.bAsRoot)) continue;
        expected.insert(r.name);
        if (r.bLinked) expected.insert(std::string("real/") + r.name);
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) names.insert(e.path().lexically_relative(dir).string());
    EXPECT_EQ(expected, names);
    fs::remove_all(dir);
}

// A save puts the drawing on the disk before it takes the file's place, and the folder's new entry
// after: a sync that fails is a failed save, named by its cause. The stand-in disk's sync fails
// when asked (ZHOST_DISK_SYNC_FAILS): the temporary's, and the drawing is left as it was with
// nothing beside it; the folder's, after the rename, and the file holds the new drawing whole
// though it may not after a crash of the machine.
TEST(DrawingFile, SaveWhoseSyncFailsIsAFailedSave)
{
    AcDbDatabase db;
    fill(db, false);
    char dir[] = "/tmp/zolt_syncXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/d";
    const std::string earlier = "the earlier drawing\n";
    const struct
    {
        const char* fails;  // whose sync fails
        ZHostDrawing::Form form;
        bool bReplaced;  // the file holds the new drawing
    } rows[] = {
        {"file", ZHostDrawing::kDxf, false},
        {"file", ZHostDrawing::kDwg, false},
        {"folder", ZHostDrawing::kDwg, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.fails) + (r.form == ZHostDrawing::kDxf ? " dxf" : " dwg"));
        std::ofstream(path) << earlier;
        setenv("ZHOST_DISK_SYNC_FAILS", r.fails, 1);
        std::wstring why;
        EXPECT_EQ(Acad::eFileNotFound, ZHostDrawing::save(&db, path.c_str(), r.form, &why));
        unsetenv("ZHOST_DISK_SYNC_FAILS");
        EXPECT_EQ(std::strerror(EIO), std::string(why.begin(), why.end()));
        EXPECT_TRUE((r.bReplaced ? saved(db, r.form) : earlier) == fileBytes(path))
            << fileBytes(path).substr(0, 100);
        EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::remove_all(dir);
}

// DXF text of several megabytes is split into items a window at a time: a drawing read from such a
// file, or from its bytes, is the drawing saved, and a malformed line past the first window makes the
// whole text unreadable as it does anywhere.
TEST(DrawingFile, LargeDxfReadsWholeAcrossItsWindows)
{
    AcDbDatabase db;
    fill(db, false);
    const int nLines = 52000;
    for (int i = 0; i < nLines; ++i)
        append(db, new AcDbLine(AcGePoint3d(i, 0.25, 0), AcGePoint3d(i, 10.5, 0)));
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    ASSERT_GT(dxf.size(), size_t(5) << 20);
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/d.dxf";
    ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), ZHostDrawing::kDxf));
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "bytes");
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, fromFile ? ZHostDrawing::read(&back, path.c_str(), &report)
                                      : ZHostDrawing::readFromBytes(&back, dxf, &report));
        EXPECT_TRUE(report.damaged.empty());
        EXPECT_EQ(size_t(nLines + 4), ZHostDrawing::modelSpace(&back).size());
        EXPECT_EQ(dxf, saved(back, ZHostDrawing::kDxf));
    }
    // Each record is split from the file's text where it stands, whatever the line ends.
    AcDbDatabase small;
    fill(small, false);
    const std::string smallDxf = saved(small, ZHostDrawing::kDxf);
    std::string returns;
    for (char c : smallDxf) returns += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    AcDbDatabase fromReturns(false, true);
    ZHostDrawing::Report returnsReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&fromReturns, returns, &returnsReport));
    EXPECT_TRUE(returnsReport.damaged.empty());
    EXPECT_EQ(smallDxf, saved(fromReturns, ZHostDrawing::kDxf));

    std::string malformed = dxf;
    const size_t at = malformed.find("\n 10\n", size_t(9) << 19);
    ASSERT_NE(std::string::npos, at);
    malformed[at + 3] = 'x';
    AcDbDatabase bad(false, true);
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eInvalidInput, ZHostDrawing::readFromBytes(&bad, malformed, &report));
    EXPECT_EQ(L"not DXF group-code text", report.refused);
    std::remove(path.c_str());
    EXPECT_EQ(0, rmdir(dir));
}

// Another program may cut a drawing's file while it is being read (a reading that kept a mapping
// of the file would touch pages that are gone, and end the process). A DXF drawing, read whole
// into memory, opens as the file stood when the reading began. The binary form is read through a
// window and its records taken again from the file as each object is read: cut after its objects
// were found, it opens with every object in place, and each whose record was gone is named as
// lost, beside the word that the file changed.
TEST(DrawingFile, FileCutWhileItIsReadOpensAsItStoodOrNamesWhatWasLost)
{
    AcDbDatabase db;
    fill(db, false);
    const int nLines = 3000;
    for (int i = 0; i < nLines; ++i) append(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        const bool bDxf = form == ZHostDrawing::kDxf;
        SCOPED_TRACE(bDxf ? "DXF" : "DWG");
        const std::string path = std::string(dir) + (bDxf ? "/d.dxf" : "/d.dwg");
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, path.c_str(), form));
        std::string whole;
        {
            std::ifstream in(path, std::ios::binary);
            whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        bool bCut = false;
        report.progress = [&](size_t, size_t) {
            if (!bCut) bCut = truncate(path.c_str(), 0) == 0;
        };
        ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&back, path.c_str(), &report));
        EXPECT_TRUE(bCut);
        EXPECT_EQ(size_t(nLines + 4), ZHostDrawing::modelSpace(&back).size());
        if (bDxf) {
            EXPECT_TRUE(report.damaged.empty());
            EXPECT_TRUE(whole == saved(back, form));
        } else {
            // Cut as the first record was to be read: every record is gone, the first named and the
            // rest counted.
            size_t nLost = 0;
            bool bChanged = false;
            const std::wstring rest = L" more objects' records are no longer in the file";
            for (const std::wstring& line : report.damaged) {
                if (line == L"the file changed while it was read: its objects may differ from it")
                    bChanged = true;
                else if (line.size() > 37 &&
                         line.compare(line.size() - 37, 37, L": its record is no longer in the file") == 0)
                    ++nLost;
                else if (line.rfind(L"and ", 0) == 0 && line.size() > rest.size() &&
                         line.compare(line.size() - rest.size(), rest.size(), rest) == 0)
                    nLost += std::wcstoul(line.c_str() + 4, nullptr, 10);
                else
                    ADD_FAILURE() << "unexpected report line";
            }
            EXPECT_TRUE(bChanged);
            EXPECT_GE(nLost, size_t(nLines + 4));
            // As any drawing that lost objects on reading, it is not saved as if it were whole.
            std::string again;
            EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&back, form, again));
        }
        std::remove(path.c_str());
    }
    EXPECT_EQ(0, rmdir(dir));
}

// A DWG file is read from the file chunk by chunk, bytes in memory from memory: whole, cut short
// anywhere or with a byte changed, both give the same drawing and the same report.
TEST(DrawingFile, DwgFileReadsAsItsBytesDo)
{
    AcDbDatabase db;
    fill(db, false);
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/d.dwg";
    std::vector<std::string> cases;
    for (size_t n :
         {size_t(0), size_t(3), size_t(12), size_t(20), dwg.size() / 3, dwg.size() / 2, dwg.size() - 1})
        cases.push_back(dwg.substr(0, n));
    for (size_t at : {size_t(9), size_t(14), dwg.size() / 2, dwg.size() - 2}) {
        cases.push_back(dwg);
        cases.back()[at] = char(cases.back()[at] ^ 0x5A);
    }
    cases.push_back(dwg);
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        {
            std::ofstream out(path, std::ios::binary);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        AcDbDatabase fromFile(false, true), fromBytes(false, true);
        ZHostDrawing::Report fileReport, bytesReport;
        EXPECT_EQ(ZHostDrawing::readFromBytes(&fromBytes, bytes, &bytesReport),
                  ZHostDrawing::read(&fromFile, path.c_str(), &fileReport));
        EXPECT_TRUE(fileReport.refused == bytesReport.refused);
        EXPECT_TRUE(fileReport.damaged == bytesReport.damaged);
        EXPECT_EQ(ZHostDrawing::modelSpace(&fromBytes).size(), ZHostDrawing::modelSpace(&fromFile).size());
    }
    std::remove(path.c_str());
    rmdir(dir);
}

// A file is read through a window of a few hundred kilobytes, its records taken again as each
// object is read: a drawing of many windows, chunks across every window's edge and one record
// larger than a window, opens from its file as from its bytes, whole or cut short.
TEST(DrawingFile, DwgFileOfManyWindowsReadsAsItsBytesDo)
{
    AcDbDatabase db;
    fill(db, false);
    AcDbPolyline* pLong = new AcDbPolyline;
    for (unsigned int i = 0; i < 40000; ++i) pLong->addVertexAt(i, AcGePoint2d(i, i % 7));
    append(db, pLong);
    for (int i = 0; i < 6000; ++i) append(db, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 3, 1)));
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    ASSERT_GT(dwg.size(), size_t(2) << 20);
    char dir[] = "/tmp/zolt_drawingXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/d.dwg";
    for (size_t n : {dwg.size(), dwg.size() - 1000, size_t(700000)}) {
        SCOPED_TRACE(n);
        {
            std::ofstream out(path, std::ios::binary);
            out.write(dwg.data(), std::streamsize(n));
        }
        AcDbDatabase fromFile(false, true), fromBytes(false, true);
        ZHostDrawing::Report fileReport, bytesReport;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&fromBytes, dwg.substr(0, n), &bytesReport));
        ASSERT_EQ(Acad::eOk, ZHostDrawing::read(&fromFile, path.c_str(), &fileReport));
        EXPECT_TRUE(fileReport.damaged == bytesReport.damaged);
        EXPECT_EQ(n == dwg.size(), fileReport.damaged.empty());
        EXPECT_EQ(ZHostDrawing::modelSpace(&fromBytes).size(), ZHostDrawing::modelSpace(&fromFile).size());
        if (n == dwg.size()) {
            EXPECT_TRUE(dwg == saved(fromFile, ZHostDrawing::kDwg));
        }
    }
    std::remove(path.c_str());
    rmdir(dir);
}

namespace {

// DXF text from "code value" items separated by ';', as another program lays a drawing out.
std::string dxfOf(const std::string& items)
{
    std::string out;
    size_t at = 0;
    while (at < items.size()) {
        size_t end = items.find(';', at);
        if (end == std::string::npos) end = items.size();
        const std::string item = items.substr(at, end - at);
        const size_t space = item.find(' ');
        out +=
            item.substr(0, space) + "\n" + (space == std::string::npos ? "" : item.substr(space + 1)) + "\n";
        at = end + 1;
    }
    return out;
}

Adesk::UInt64 handleOf(AcDbObjectId id)
{
    return id.handle().value();
}

}  // namespace

// A chunk that kept another program's record as its DXF text is kept as its bytes too when damaged:
// those bytes are no DXF, so a DXF save is refused as for any damaged chunk, rather than writing the
// object without its record.
TEST(DrawingFile, DamagedChunkOfAKeptDxfRecordIsNotWrittenAsDxf)
{
    const std::string dxf = dxfOf(
        "0 SECTION;2 CLASSES;0 CLASS;1 ZOLT_SHAPE;2 ZoltShape;3 App;90 0;91 1;280 0;281 1;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;0 ZOLT_SHAPE;5 31;100 AcDbEntity;8 0;100 ZoltShape;40 12.5;1 keep me;"
        "0 ENDSEC;0 EOF");
    AcDbDatabase first(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&first, dxf, nullptr));
    std::string dwg = saved(first, ZHostDrawing::kDwg);
    const size_t pos = dwg.find("keep me");
    ASSERT_NE(std::string::npos, pos);
    dwg[pos] = 'K';  // the chunk's check sum no longer holds
    AcDbDatabase back(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, dwg, &report));
    ASSERT_EQ(1u, report.damaged.size());
    EXPECT_NE(std::wstring::npos, report.damaged[0].find(L"kept as read"));
    std::wstring why;
    std::string text;
    EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDxf, text, &why));
    EXPECT_NE(std::wstring::npos, why.find(L"ZoltShape")) << std::string(why.begin(), why.end());
    // The binary form writes the damaged bytes back as they were.
    std::string again;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDwg, again, &why));
    EXPECT_NE(std::string::npos, again.find("Keep me"));
}

// Another program's drawing: table heads with their kind first, a dimension style's handle under
// 105, reactors, an entity that names no owner, tables and objects the stand-in does not have, data
// of records it does not use, a section it does not read. It opens whole with the file's handles,
// and a save writes back what it did not use as it stood; saved again, the text is the same.
TEST(DrawingFile, ForeignDrawingOpensWithItsHandlesAndKeepsWhatItDoesNotUse)
{
    const std::string foreign = dxfOf(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1027;9 $HANDSEED;5 60;9 $LTSCALE;40 2.5;0 ENDSEC;"
        "0 SECTION;2 CLASSES;0 CLASS;1 ZOLT_SHAPE;2 ZoltShape;3 TestApp;90 0;91 1;280 0;281 1;0 ENDSEC;"
        "0 SECTION;2 TABLES;"
        "0 TABLE;2 VPORT;5 8;330 0;100 AcDbSymbolTable;70 1;"
        "0 VPORT;5 23;330 8;100 AcDbSymbolTableRecord;100 AcDbViewportTableRecord;2 *Active;70 0;40 1000.0;"
        "0 ENDTAB;"
        "0 TABLE;2 LTYPE;5 2;330 0;100 AcDbSymbolTable;70 1;"
        "0 LTYPE;5 14;330 2;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Continuous;70 0;3 Solid;"
        "72 65;73 0;40 0.0;0 ENDTAB;"
        "0 TABLE;2 LAYER;5 1;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 10;330 1;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 3;6 "
        "Continuous;"
        "290 0;370 -3;0 ENDTAB;"
        "0 TABLE;2 STYLE;5 3;330 0;100 AcDbSymbolTable;70 1;"
        "0 STYLE;5 11;330 3;100 AcDbSymbolTableRecord;100 AcDbTextStyleTableRecord;2 Mono;70 0;40 0.0;41 0.8;"
        "3 cour.ttf;0 ENDTAB;"
        "0 TABLE;2 DIMSTYLE;5 4;330 0;100 AcDbSymbolTable;70 1;100 AcDbDimStyleTable;71 1;"
        "0 DIMSTYLE;105 12;330 4;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Big;70 0;41 5.0;"
        "140 3.5;0 ENDTAB;"
        "0 TABLE;2 BLOCK_RECORD;5 9;330 0;100 AcDbSymbolTable;70 1;"
        "0 BLOCK_RECORD;5 17;330 9;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;340 1A;"
        "70 0;0 ENDTAB;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;"
        "0 BLOCK;5 18;330 17;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 *Model_Space;70 0;10 0.0;20 0.0;30 0.0;"
        "0 ENDBLK;5 19;330 17;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;"
        "0 LINE;5 30;102 {ACAD_REACTORS;330 C;102 };330 17;100 AcDbEntity;8 Walls;62 1;100 AcDbLine;39 2.0;"
        "10 1.0;20 2.0;30 0.0;11 4.0;21 6.0;31 0.0;"
        "0 ZOLT_SHAPE;5 31;330 17;100 AcDbEntity;8 Walls;100 ZoltShape;40 12.5;1 keep me;"
        "0 ARC;5 32;100 AcDbEntity;8 0;100 AcDbCircle;10 0.0;20 0.0;30 0.0;40 3.0;100 AcDbArc;50 0.0;51 90.0;"
        "0 ENDSEC;"
        "0 SECTION;2 OBJECTS;"
        "0 DICTIONARY;5 C;330 0;100 AcDbDictionary;281 1;3 ACAD_GROUP;350 D;"
        "0 DICTIONARY;5 D;330 C;100 AcDbDictionary;281 1;0 ENDSEC;"
        "0 SECTION;2 THUMBNAILIMAGE;90 3;310 010203;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, foreign, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(0x30u, handleOf(ids[0]));
    EXPECT_EQ(0x31u, handleOf(ids[1]));
    EXPECT_EQ(0x32u, handleOf(ids[2]));  // no owner named: model space's
    AcDbLine* pLine = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, ids[0]));
    EXPECT_EQ(AcGePoint3d(4, 6, 0), pLine->endPoint());
    ACHAR* layer = pLine->layer();
    EXPECT_STREQ(L"Walls", layer);
    acutDelBuffer(layer);
    EXPECT_EQ(1, pLine->colorIndex());
    EXPECT_EQ(0x10u, handleOf(pLine->layerId()));
    pLine->close();
    AcDbArc* pArc = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pArc, ids[2]));
    EXPECT_NEAR(3.14159265358979323846 / 2, pArc->endAngle(), 1e-15);  // degrees in the file
    pArc->close();
    AcDbObject* pShape = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pShape, ids[1], AcDb::kForRead));
    EXPECT_TRUE(AcDbProxyEntity::cast(pShape));
    pShape->close();

    // A new object takes a handle above the file's seed.
    AcDbLine* pNew = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    const AcDbObjectId newId = append(db, pNew);
    EXPECT_GE(handleOf(newId), 0x60u);

    const std::string text = saved(db, ZHostDrawing::kDxf);
    for (const char* kept : {"  0\nTABLE\n  2\nVPORT\n  5\n8\n330\n0\n",
                             "  2\n*Active\n 70\n0\n 40\n1000.0\n",
                             "  3\ncour.ttf\n",
                             " 41\n0.8\n",
                             "  0\nDIMSTYLE\n105\n12\n",
                             " 41\n5\n140\n3.5\n",  // the style's sizes, read and written again
                             "100\nAcDbDimStyleTable\n 71\n1\n",
                             "102\n{ACAD_REACTORS\n330\nC\n102\n}\n330\n17\n",
                             " 39\n2.0\n",
                             "  0\nZOLT_SHAPE\n  5\n31\n330\n17\n",
                             "  1\nkeep me\n",
                             "290\n0\n",
                             "340\n1A\n",
                             "  9\n$LTSCALE\n 40\n2.5\n",
                             "THUMBNAILIMAGE\n 90\n3\n310\n010203\n",
                             "281\n1\n",
                             "  0\nBLOCK\n  5\n18\n",
                             "  0\nENDBLK\n  5\n19\n",
                             "  0\nARC\n  5\n32\n330\n17\n",
                             " 50\n0\n 51\n90\n",
                             "  1\nZOLT_SHAPE\n  2\nZoltShape\n  3\nTestApp\n"})
        EXPECT_NE(std::string::npos, text.find(kept)) << kept;
    AcDbDatabase again(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, text, &report));
    EXPECT_EQ(text, saved(again, ZHostDrawing::kDxf));
}

// 2D and 3D polylines carry the DXF name of the stand-in's polyface mesh but not its record: they and
// their vertices, with subclass markers or without (R12's), are kept as read and written back as they
// stood, in place, in either form; the stand-in's own polyface mesh still reads as one.
TEST(DrawingFile, PolylinesOtherThanPolyfaceMeshesAreKeptAsRead)
{
    const std::string polylines =
        "0 POLYLINE;5 40;100 AcDbEntity;8 0;100 AcDb2dPolyline;66 1;10 0.0;20 0.0;30 0.0;70 0;"
        "0 VERTEX;5 41;100 AcDbEntity;8 0;100 AcDbVertex;100 AcDb2dVertex;10 1.0;20 1.0;30 0.0;70 0;"
        "0 SEQEND;5 42;100 AcDbEntity;8 0;"
        "0 POLYLINE;5 43;8 0;66 1;10 0.0;20 0.0;30 0.0;70 8;"
        "0 VERTEX;5 44;8 0;10 2.0;20 0.0;30 2.0;70 32;"
        "0 SEQEND;5 45;8 0;";
    const std::string mesh =
        "0 POLYLINE;5 46;100 AcDbEntity;8 0;100 AcDbPolyFaceMesh;90 3;10 0;20 0;30 0;10 1;20 0;30 0;"
        "10 0;20 1;30 0;91 1;71 1;72 2;73 3;74 0;";
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk,
              ZHostDrawing::readFromBytes(
                  &db, dxfOf("0 SECTION;2 ENTITIES;" + polylines + mesh + "0 ENDSEC;0 EOF"), &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(7u, ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, ids[i], AcDb::kForRead));
        if (i < 6) {
            EXPECT_TRUE(AcDbProxyEntity::cast(pObj)) << i;
        } else {
            AcDbPolyFaceMesh* pMesh = AcDbPolyFaceMesh::cast(pObj);
            ASSERT_TRUE(pMesh);
            EXPECT_EQ(3, pMesh->numVertices());
            EXPECT_EQ(1, pMesh->numFaces());
        }
        pObj->close();
    }
    const std::string text = saved(db, ZHostDrawing::kDxf);
    for (const char* kept : {"  5\n40\n",
                             "100\nAcDbEntity\n  8\n0\n100\nAcDb2dPolyline\n 66\n1\n 10\n0.0\n 20\n0.0\n "
                             "30\n0.0\n 70\n0\n  0\nVERTEX\n  5\n41\n",
                             "100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n 10\n1.0\n "
                             "20\n1.0\n 30\n0.0\n 70\n0\n  0\nSEQEND\n  5\n42\n",
                             "  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n8\n  0\nVERTEX\n  5\n44\n",
                             "  8\n0\n 10\n2.0\n 20\n0.0\n 30\n2.0\n 70\n32\n  0\nSEQEND\n  5\n45\n",
                             "100\nAcDbPolyFaceMesh\n 90\n3\n"})
        EXPECT_NE(std::string::npos, text.find(kept)) << kept << text;
    AcDbDatabase again(false, true), throughDwg(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, text, &report));
    EXPECT_EQ(text, saved(again, ZHostDrawing::kDxf));
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&throughDwg, saved(db, ZHostDrawing::kDwg), &report));
    EXPECT_EQ(text, saved(throughDwg, ZHostDrawing::kDxf));
}

// Handles and a seed at the end of the numbers (or past them, read as negative) leave the drawing
// no room for the handles it gives next: their objects are given new ones, and the seed stays where
// new handles can follow.
TEST(DrawingFile, HandlesOutOfRangeAreGivenNewOnes)
{
    const std::string text = dxfOf(
        "0 SECTION;2 HEADER;9 $HANDSEED;5 7FFFFFFFFFFFFFFF;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;"
        "0 LINE;5 7FFFFFFFFFFFFFFF;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;"
        "0 LINE;5 FFFFFFFFFFFFFFFF;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 2.0;21 0.0;31 0.0;"
        "0 LINE;5 40;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 3.0;21 0.0;31 0.0;"
        "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    int nOutOfRange = 0;
    for (const std::wstring& line : report.damaged)
        nOutOfRange += line.find(L"its handle is out of range; it is given a new one") != std::wstring::npos;
    EXPECT_EQ(2, nOutOfRange);
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(3u, ids.size());
    const unsigned long long kLargest = 1ull << 62;
    std::set<unsigned long long> handles;
    for (AcDbObjectId id : ids) {
        EXPECT_GT(handleOf(id), 0u);
        EXPECT_LE(handleOf(id), kLargest);
        handles.insert(handleOf(id));
    }
    EXPECT_EQ(1u, handles.count(0x40));
    EXPECT_EQ(3u, handles.size());

    // A new object takes a free handle in range, and the drawing travels whole.
    const AcDbObjectId newId = append(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    EXPECT_EQ(0u, handles.count(handleOf(newId)));
    EXPECT_GT(handleOf(newId), 0u);
    EXPECT_LE(handleOf(newId), kLargest);
    AcDbDatabase again(false, true);
    ZHostDrawing::Report back;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, saved(db, ZHostDrawing::kDwg), &back));
    EXPECT_TRUE(back.damaged.empty());
    EXPECT_EQ(4u, ZHostDrawing::modelSpace(&again).size());
}

namespace {

AcDbObjectId idOf(AcDbDatabase& db, Adesk::UInt64 handle)
{
    AcDbObjectId id;
    db.getAcDbObjectId(id, false, AcDbHandle(handle));
    return id;
}

// The named-object dictionary's entry of the key (null when it has none).
AcDbObjectId rootEntry(AcDbDatabase& db, const ACHAR* key)
{
    AcDbObjectId id;
    AcDbDictionary* pRoot = nullptr;
    if (acdbOpenObject(pRoot, db.namedObjectsDictionaryId()) != Acad::eOk) return id;
    pRoot->getAt(key, id);
    pRoot->close();
    return id;
}

AcDbObjectId ownerOf(AcDbObjectId id)
{
    AcDbObject* p = nullptr;
    if (acdbOpenAcDbObject(p, id, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    const AcDbObjectId owner = p->ownerId();
    p->close();
    return owner;
}

std::string hexOf(Adesk::UInt64 handle)
{
    std::ostringstream out;
    out << std::hex << std::uppercase << handle;
    return out.str();
}

// The lines of a report saying that a reference to the handle was ambiguous.
std::vector<std::string> ambiguities(const ZHostDrawing::Report& report, const std::wstring& handle)
{
    std::vector<std::string> out;
    for (const std::wstring& line : report.damaged)
        if (line.find(L" names " + handle + L", which ") != std::wstring::npos)
            out.emplace_back(line.begin(), line.end());
    return out;
}

// The binary form with the object of one handle given another, its chunk's check sums made again,
// as a damaged file may hold it.
std::string withHandle(std::string dwg, uint64_t from, uint64_t to)
{
    size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;
    while (pos + 16 <= dwg.size()) {
        const uint32_t size = u32(dwg, pos + 4);
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&dwg[pos + 16]);
        uint64_t handle = 0;
        // An object's chunk: its kind, then its handle.
        if (size >= 11 && bytes[2] == HostDwgFiler::kTInt64) std::memcpy(&handle, bytes + 3, 8);
        if (handle == from) {
            std::memcpy(bytes + 3, &to, 8);
            putU32(dwg, pos + 8, bitwiseCrc(bytes, size));
            putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos]), 12));
        }
        pos += 16 + size;
    }
    return dwg;
}

const char* const kLineAndCircleOf30 =
    "0 LINE;5 30;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;"
    "0 CIRCLE;5 30;100 AcDbEntity;8 0;100 AcDbCircle;10 0.0;20 0.0;30 0.0;40 2.0;";

}  // namespace

// Two objects of one handle: the later is given a new one, and a reference of a third that named
// the handle is taken as the first. Each such reference is reported with the record and group (or
// reference of the binary form) that named it, whether read (a duct's partner) or kept as the file
// held it (an object of no class of this session); a flood of them is cut short.
TEST(DrawingFile, ReferencesToAHandleTwoObjectsHadSayWhichTheyAreTakenAs)
{
    TestDuctClass cls;
    const std::string text =
        dxfOf(std::string("0 SECTION;2 ENTITIES;") + kLineAndCircleOf30 +
              "0 TESTDUCT;5 31;100 AcDbEntity;8 0;100 TestDuct;40 400.0;330 30;0 ENDSEC;"
              "0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;3 Mine;350 40;"
              "0 XRECORD;5 40;330 C;100 AcDbXrecord;1 x;340 30;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(0x30u, handleOf(ids[0]));
    std::vector<std::string> lines = ambiguities(report, L"30");
    const std::string taken = ", which 2 objects had; it is taken as object 30 (LINE), not object " +
                              hexOf(handleOf(ids[1])) + " (CIRCLE)";
    EXPECT_EQ((std::vector<std::string>{"object 31 (TESTDUCT): its group 330 names 30" + taken,
                                        "object 40 (XRECORD): its group 340 names 30" + taken}),
              lines);
    TestDuct* pDuct = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDuct, ids[2]));
    EXPECT_EQ(ids[0], pDuct->partner);
    pDuct->close();
    // Saved, the drawing has one object of each handle, and nothing is ambiguous any more.
    for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
        AcDbDatabase back(false, true);
        readBackUndamaged(db, form, back);
    }

    // The binary form: a duct naming a line whose handle a circle has too.
    AcDbDatabase made;
    const AcDbObjectId line = append(made, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId other = append(made, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.5));
    TestDuct* pPartnered = new TestDuct;
    pPartnered->partner = line;
    const AcDbObjectId duct = append(made, pPartnered);
    const std::string dwg = withHandle(saved(made, ZHostDrawing::kDwg), handleOf(other), handleOf(line));
    AcDbDatabase binary(false, true);
    ZHostDrawing::Report binaryReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&binary, dwg, &binaryReport));
    const std::string lineHex = hexOf(handleOf(line));
    lines = ambiguities(binaryReport, std::wstring(lineHex.begin(), lineHex.end()));
    ASSERT_EQ(1u, lines.size());
    const std::vector<AcDbObjectId> read = ZHostDrawing::modelSpace(&binary);
    ASSERT_EQ(3u, read.size());
    // After the entity's layer and linetype.
    EXPECT_EQ("object " + hexOf(handleOf(duct)) + " (TestDuct): its reference 3 (a soft pointer) names " +
                  lineHex + ", which 2 objects had; it is taken as object " + lineHex +
                  " (AcDbLine), not object " + hexOf(handleOf(read[1])) + " (AcDbCircle)",
              lines[0]);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDuct, idOf(binary, handleOf(duct))));
    EXPECT_EQ(idOf(binary, handleOf(line)), pDuct->partner);
    pDuct->close();

    // Very many references to the handle: the first are said, then how many more there are.
    std::string many =
        std::string("0 SECTION;2 ENTITIES;") + kLineAndCircleOf30 + "0 ENDSEC;0 SECTION;2 OBJECTS;";
    for (int i = 0; i < 60; ++i)
        many += "0 XRECORD;5 " + std::to_string(100 + i) + ";330 0;100 AcDbXrecord;340 30;";
    AcDbDatabase flood(false, true);
    ZHostDrawing::Report floodReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&flood, dxfOf(many + "0 ENDSEC;0 EOF"), &floodReport));
    EXPECT_EQ(50u, ambiguities(floodReport, L"30").size());
    EXPECT_EQ(L"and 10 more references name a handle several objects had; they are not listed",
              floodReport.damaged.back());
}

// A reference that links an object to its owner names one of two objects of a handle without doubt
// when the file says which: the block whose begin and end it stands between, the dictionary whose
// entry names it, the only one of the two that can own it. Each is taken so and not reported; where
// the file does not say, the owner is the first and is reported. Saved, each stays where it was taken.
TEST(DrawingFile, OwnersOfAHandleTwoObjectsHadAreTakenAsTheFileSays)
{
    const struct
    {
        const char* what;
        std::string text;
        size_t nAmbiguous;  // of handle 20
        std::function<void(AcDbDatabase&)> check;
    } cases[] = {
        {"an entry of the dictionary that owns it",
         dxfOf("0 SECTION;2 ENTITIES;0 LINE;5 20;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;"
               "21 0.0;31 0.0;0 ENDSEC;0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;3 "
               "Mine;350 "
               "20;0 XRECORD;5 20;330 C;100 AcDbXrecord;1 x;0 ENDSEC;0 EOF"),
         0,
         [](AcDbDatabase& db) {
             AcDbObject* p = nullptr;
             ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, rootEntry(db, L"Mine"), AcDb::kForRead));
             EXPECT_TRUE(AcDbProxyObject::cast(p));
             p->close();
         }},
        {"two blocks of one handle",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 2;"
               "0 BLOCK_RECORD;5 20;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 First;70 0;"
               "0 BLOCK_RECORD;5 20;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 Second;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
               "0 BLOCK;5 21;330 20;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 Second;70 0;10 0.0;20 0.0;30 0.0;"
               "0 CIRCLE;5 22;330 20;100 AcDbEntity;8 0;100 AcDbCircle;10 0.0;20 0.0;30 0.0;40 2.0;"
               "0 ENDBLK;5 23;330 20;100 AcDbEntity;8 0;100 AcDbBlockEnd;"
               "0 BLOCK;5 24;330 20;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 First;70 0;10 0.0;20 0.0;30 0.0;"
               "0 LINE;5 25;330 20;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;"
               "0 ENDBLK;5 26;330 20;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;0 EOF"),
         0,
         [](AcDbDatabase& db) {
             EXPECT_EQ(blockNamed(db, L"First"), ownerOf(idOf(db, 0x25)));
             EXPECT_EQ(blockNamed(db, L"Second"), ownerOf(idOf(db, 0x22)));
         }},
        {"a layer and a block of one handle",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
               "0 LAYER;5 20;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 7;"
               "0 ENDTAB;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 1;"
               "0 BLOCK_RECORD;5 20;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 Box;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
               "0 LINE;5 30;330 20;100 AcDbEntity;8 Walls;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 "
               "0.0;"
               "0 ENDSEC;0 EOF"),
         0, [](AcDbDatabase& db) { EXPECT_EQ(blockNamed(db, L"Box"), ownerOf(idOf(db, 0x30))); }},
        {"two dictionaries of one handle, each an entry",
         dxfOf("0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;3 A;350 20;3 B;350 20;"
               "0 DICTIONARY;5 20;330 C;100 AcDbDictionary;0 DICTIONARY;5 20;330 C;100 AcDbDictionary;"
               "0 XRECORD;5 40;330 20;100 AcDbXrecord;1 x;0 ENDSEC;0 EOF"),
         3,  // the two entries and the record's owner
         [](AcDbDatabase& db) {
             const AcDbObjectId a = rootEntry(db, L"A"), b = rootEntry(db, L"B");
             EXPECT_FALSE(a.isNull() || b.isNull());
             EXPECT_NE(a, b);
             EXPECT_EQ(a, ownerOf(idOf(db, 0x40)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, c.text, &report));
        std::string said;
        for (const std::string& line : ambiguities(report, L"20")) said += line + "\n";
        EXPECT_EQ(c.nAmbiguous, ambiguities(report, L"20").size()) << said;
        for (const std::wstring& line : report.damaged)
            EXPECT_EQ(std::wstring::npos, line.find(L"cannot hold")) << std::string(line.begin(), line.end());
        c.check(db);
        for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
            AcDbDatabase back(false, true);
            readBackUndamaged(db, form, back);
            c.check(back);
        }
    }
}

namespace {

// A dictionary that lists what it does not own beside what it owns: a layer, an object under a key
// of its own dictionary, another dictionary of the named-object dictionary, and an object that is
// not in the drawing; and a dictionary that lists its object under two keys.
const char* const kHeldEntries =
    "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
    "0 LAYER;5 20;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 7;6 Continuous;"
    "0 ENDTAB;0 ENDSEC;0 SECTION;2 OBJECTS;"
    "0 DICTIONARY;5 C;330 0;100 AcDbDictionary;3 Links;350 40;3 Store;350 50;3 Sub;350 60;"
    "0 DICTIONARY;5 40;330 C;100 AcDbDictionary;3 Walls layer;350 20;3 Mine;350 41;3 Note;350 51;"
    "3 Sub too;350 60;3 Gone;350 99;"
    "0 XRECORD;5 41;330 40;100 AcDbXrecord;1 mine;"
    "0 DICTIONARY;5 50;330 C;100 AcDbDictionary;3 Note;350 51;3 Note again;350 51;"
    "0 XRECORD;5 51;330 50;100 AcDbXrecord;1 note;"
    "0 DICTIONARY;5 60;330 C;100 AcDbDictionary;0 ENDSEC;0 EOF";

// A dictionary's entries in their order: each key and its object's handle.
std::vector<std::pair<std::string, Adesk::UInt64>> entriesOf(AcDbObjectId dictId)
{
    std::vector<std::pair<std::string, Adesk::UInt64>> out;
    AcDbDictionary* pDict = nullptr;
    if (acdbOpenObject(pDict, dictId) != Acad::eOk) return out;
    std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
    for (; !it->done(); it->next()) {
        const std::wstring name = it->name();
        out.emplace_back(std::string(name.begin(), name.end()), handleOf(it->objectId()));
    }
    pDict->close();
    return out;
}

}  // namespace

// A dictionary's entry of an object held elsewhere (a layer, another dictionary's entry, a dictionary
// of the named-object dictionary), and a second key of one object, are kept: each names the same
// object, whose owner stays its own, and a save writes each object once and each entry again (in
// DXF with the code of a soft owner, 350, which gives it no owner) so that they read back the same in
// either form. An entry naming an object that is not in the drawing is reported with its dictionary
// and left out.
TEST(DrawingFile, DictionaryEntriesOfObjectsHeldElsewhereAreKept)
{
    typedef std::vector<std::pair<std::string, Adesk::UInt64>> Entries;
    auto check = [](AcDbDatabase& db) {
        EXPECT_EQ((Entries{{"Links", 0x40}, {"Store", 0x50}, {"Sub", 0x60}}),
                  entriesOf(db.namedObjectsDictionaryId()));
        EXPECT_EQ((Entries{{"Mine", 0x41}, {"Note", 0x51}, {"Sub too", 0x60}, {"Walls layer", 0x20}}),
                  entriesOf(idOf(db, 0x40)));
        EXPECT_EQ((Entries{{"Note", 0x51}, {"Note again", 0x51}}), entriesOf(idOf(db, 0x50)));
        const std::pair<Adesk::UInt64, AcDbObjectId> owners[] = {{0x20, db.layerTableId()},
                                                                 {0x41, idOf(db, 0x40)},
                                                                 {0x51, idOf(db, 0x50)},
                                                                 {0x60, db.namedObjectsDictionaryId()}};
        for (const auto& o : owners) EXPECT_EQ(o.second, ownerOf(idOf(db, o.first))) << std::hex << o.first;
    };
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfOf(kHeldEntries), &report));
    std::vector<std::string> damaged;
    for (const std::wstring& line : report.damaged) damaged.emplace_back(line.begin(), line.end());
    EXPECT_EQ(
        std::vector<std::string>{"object 40 (DICTIONARY): its entry \"Gone\" names 99, which is not in the "
                                 "drawing; it is left out"},
        damaged);
    check(db);
    const std::string text = saved(db, ZHostDrawing::kDxf);
    EXPECT_NE(std::string::npos, text.find("  3\nWalls layer\n350\n20\n"));
    for (const char* handle : {"20", "41", "51", "60"}) {
        const std::string group = std::string("\n  5\n") + handle + "\n";
        const size_t first = text.find(group);
        EXPECT_TRUE(first != std::string::npos && text.find(group, first + 1) == std::string::npos) << handle;
    }
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "DXF" : "DWG");
        AcDbDatabase back(false, true);
        readBackUndamaged(db, form, back);
        check(back);
        EXPECT_EQ(saved(db, form), saved(back, form));
    }
}

// Removing or replacing an entry of an object held elsewhere leaves that object as it is, owner and
// all; an owned object replaced is erased as before. An erased object leaves every entry that names
// it, of either kind.
TEST(DrawingFile, EntriesOfObjectsHeldElsewhereLeaveThemAsTheyAre)
{
    typedef std::vector<std::pair<std::string, Adesk::UInt64>> Entries;
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfOf(kHeldEntries), &report));
    const AcDbObjectId layer = idOf(db, 0x20), sub = idOf(db, 0x60), mine = idOf(db, 0x41);
    AcDbDictionary* pLinks = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLinks, idOf(db, 0x40), AcDb::kForWrite));
    ACHAR* pName = nullptr;
    ASSERT_EQ(Acad::eOk, pLinks->nameAt(layer, pName));
    EXPECT_EQ(std::wstring(L"Walls layer"), pName);
    acutDelBuffer(pName);
    EXPECT_TRUE(pLinks->has(layer));
    EXPECT_EQ(4u, pLinks->numEntries());
    AcDbObjectId removed;
    EXPECT_EQ(Acad::eOk, pLinks->remove(L"WALLS layer", removed));
    EXPECT_EQ(layer, removed);
    EXPECT_FALSE(pLinks->has(layer));
    AcDbObjectId replaced[2];
    AcDbDictionary* pNew[2] = {new AcDbDictionary, new AcDbDictionary};
    ASSERT_EQ(Acad::eOk, pLinks->setAt(L"Sub too", pNew[0], replaced[0]));
    ASSERT_EQ(Acad::eOk, pLinks->setAt(L"Mine", pNew[1], replaced[1]));
    for (AcDbDictionary* p : pNew) p->close();
    pLinks->close();
    EXPECT_EQ(db.layerTableId(), ownerOf(layer));
    EXPECT_FALSE(layer.isErased());
    EXPECT_EQ(db.namedObjectsDictionaryId(), ownerOf(sub));
    EXPECT_FALSE(sub.isErased());
    EXPECT_EQ(sub, rootEntry(db, L"Sub"));
    EXPECT_TRUE(mine.isErased());

    AcDbObject* pNote = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pNote, idOf(db, 0x51), AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, pNote->erase());
    pNote->close();
    EXPECT_EQ((Entries{{"Mine", handleOf(replaced[1])}, {"Sub too", handleOf(replaced[0])}}),
              entriesOf(idOf(db, 0x40)));
    EXPECT_EQ(Entries{}, entriesOf(idOf(db, 0x50)));
}

// A dictionary's entries that stand in a section of a class the stand-in does not know (a damaged
// file's: its own marker misspelt, or another marker before or after its own, or its own given
// twice) are its entries: each is read once and saved once, in the dictionary's section, and one
// naming an object the drawing lacks is reported and left out of the save too. The other marker is
// kept, and the saves settle in either form.
TEST(DrawingFile, DictionaryEntriesBesideAnUnknownMarkerAreSavedOnce)
{
    typedef std::vector<std::pair<std::string, Adesk::UInt64>> Entries;
    const struct
    {
        const char* what;
        const char* record;
    } cases[] = {
        {"after its own section",
         "100 AcDbDictionary;281 1;3 Mine;350 41;100 AcDbDictkonary;3 Also;350 42;3 Gone;350 99;"},
        {"in its only section, misspelt",
         "100 AcDbDictkonary;281 1;3 Mine;350 41;3 Also;350 42;3 Gone;350 99;"},
        {"before its own section",
         "100 AcDbDictkonary;3 Also;350 42;3 Gone;350 99;100 AcDbDictionary;281 1;3 Mine;350 41;"},
        {"in its own section given again",
         "100 AcDbDictionary;281 1;3 Mine;350 41;100 AcDbDictionary;3 Also;350 42;3 Gone;350 99;"},
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string drawing =
            dxfOf(std::string("0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 "
                              "AcDbDictionary;3 Links;350 40;0 DICTIONARY;5 40;330 C;") +
                  c.record +
                  "0 XRECORD;5 41;330 40;100 AcDbXrecord;1 mine;"
                  "0 XRECORD;5 42;330 40;100 AcDbXrecord;1 also;0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing, &report));
        std::vector<std::string> damaged;
        for (const std::wstring& line : report.damaged) damaged.emplace_back(line.begin(), line.end());
        EXPECT_EQ(
            std::vector<std::string>{
                "object 40 (DICTIONARY): its entry \"Gone\" names 99, which is not in the "
                "drawing; it is left out"},
            damaged);
        EXPECT_EQ((Entries{{"Also", 0x42}, {"Mine", 0x41}}), entriesOf(idOf(db, 0x40)));
        const std::string first = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(1u, count(first, "\n  3\nAlso\n350\n42\n")) << first;
        EXPECT_EQ(1u, count(first, "\n  3\nMine\n350\n41\n")) << first;
        EXPECT_EQ(0u, count(first, "Gone")) << first;
        EXPECT_EQ(std::string(c.record).find("Dictkonary") == std::string::npos ? 0u : 1u,
                  count(first, "\n100\nAcDbDictkonary\n"));
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            SCOPED_TRACE(form == ZHostDrawing::kDxf ? "DXF" : "binary form");
            AcDbDatabase back(false, true);
            readBackUndamaged(db, form, back);
            EXPECT_EQ((Entries{{"Also", 0x42}, {"Mine", 0x41}}), entriesOf(idOf(back, 0x40)));
            EXPECT_TRUE(first == saved(back, ZHostDrawing::kDxf));
        }
    }
}

// DXF text writes a caret as "^ " and a control character as "^" and a letter: the names the
// drawing's own reading takes (dictionary keys, table records) read them back as they were.
TEST(DrawingFile, NamesWithCaretsAndControlCharactersTravelInDxf)
{
    const std::wstring key = std::wstring(L"Plan^2") + wchar_t(0x1d) + L"B";
    const std::wstring layer = L"Ducts^A";
    AcDbDatabase db;
    AcDbDictionary* pNamed = nullptr;
    ASSERT_EQ(Acad::eOk, db.getNamedObjectsDictionary(pNamed, AcDb::kForWrite));
    AcDbObjectId dictId;
    AcDbDictionary* pDict = new AcDbDictionary;
    ASSERT_EQ(Acad::eOk, pNamed->setAt(key.c_str(), pDict, dictId));
    pDict->close();
    pNamed->close();
    AcDbLayerTable* pLayers = nullptr;
    db.getLayerTable(pLayers, AcDb::kForWrite);
    AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
    pLayer->setName(layer.c_str());
    AcDbObjectId layerId;
    ASSERT_EQ(Acad::eOk, pLayers->add(layerId, pLayer));
    pLayer->close();
    pLayers->close();

    const std::string text = saved(db, ZHostDrawing::kDxf);
    EXPECT_NE(std::string::npos, text.find("Plan^ 2^]B")) << "the key as DXF writes it";
    AcDbDatabase back(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, text, &report));
    EXPECT_TRUE(report.damaged.empty());
    ASSERT_EQ(Acad::eOk, back.getNamedObjectsDictionary(pNamed, AcDb::kForRead));
    AcDbObjectId found;
    EXPECT_EQ(Acad::eOk, pNamed->getAt(key.c_str(), found));
    EXPECT_EQ(handleOf(dictId), handleOf(found));
    pNamed->close();
    back.getLayerTable(pLayers, AcDb::kForRead);
    EXPECT_EQ(Acad::eOk, pLayers->getAt(layer.c_str(), found));
    pLayers->close();
    EXPECT_EQ(text, saved(back, ZHostDrawing::kDxf));

    // An object of another program's class whose names hold a caret is kept and written back as
    // it stood, the names as they were read.
    const std::string foreign = dxfOf(
        "0 SECTION;2 CLASSES;0 CLASS;1 ZOLT^ SHAPE;2 Zolt^ Shape;3 Test^ App;90 0;91 1;280 0;281 1;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;0 ZOLT^ SHAPE;5 31;100 AcDbEntity;8 0;100 Zolt^ Shape;40 12.5;0 ENDSEC;0 EOF");
    AcDbDatabase other(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&other, foreign, &report));
    const std::string first = saved(other, ZHostDrawing::kDxf);
    EXPECT_NE(std::string::npos, first.find("  0\nZOLT^ SHAPE\n  5\n31\n"));
    EXPECT_NE(std::string::npos, first.find("  1\nZOLT^ SHAPE\n  2\nZolt^ Shape\n  3\nTest^ App\n"));
    AcDbDatabase otherAgain(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&otherAgain, first, &report));
    EXPECT_EQ(first, saved(otherAgain, ZHostDrawing::kDxf));
}

// A drawing of R2000 reads its names and texts in the code page its header names, escapes
// decoded: the layer is found by its letters, and the DXF save holds them in UTF-8 in the layer,
// the text, its layer and its xdata, with the page as the file named it; through the binary form
// the DXF is the same. A page the system does not know is reported and read as ANSI_1252.
TEST(DrawingFile, DrawingsBeforeR2007ReadInTheirCodePage)
{
    const struct
    {
        const char* page;
        std::wstring layer;
        std::string layerText, text, xdata;
        std::wstring report;
    } cases[] = {
        {"ANSI_1251", L"ВоздухŽ", "ВоздухŽ", "Приток Ж", "Приток", L""},
        {"ANSI_9999", L"ÂîçäóõŽ", "ÂîçäóõŽ", "Ïðèòîê Ж", "Ïðèòîê",
         L"the drawing's code page ANSI_9999 is not known; its text is read as ANSI_1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string drawing = dxfOf(
            std::string("0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $DWGCODEPAGE;3 ") + c.page +
            ";0 ENDSEC;0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 1;330 0;100 AcDbSymbolTable;70 1;"
            "0 LAYER;5 10;330 1;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 \xC2\xEE\xE7\xE4\xF3\xF5"
            "\\U+017D;70 0;62 3;6 Continuous;0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;0 TEXT;5 20;100 "
            "AcDbEntity;8 \xC2\xEE\xE7\xE4\xF3\xF5\\U+017D;100 AcDbText;10 0.0;20 0.0;30 0.0;40 2.5;1 "
            "\xCF\xF0\xE8\xF2\xEE\xEA \\U+0416;1001 ZOLT;1000 \xCF\xF0\xE8\xF2\xEE\xEA;0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing, &report));
        const std::vector<std::wstring> reported =
            c.report.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>{c.report};
        EXPECT_EQ(reported, report.damaged);
        AcDbLayerTable* pLayers = nullptr;
        ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForRead));
        AcDbObjectId found;
        EXPECT_EQ(Acad::eOk, pLayers->getAt(c.layer.c_str(), found));
        pLayers->close();
        const std::string text = saved(db, ZHostDrawing::kDxf);
        for (const std::string& held :
             {"  2\n" + c.layerText + "\n", "  8\n" + c.layerText + "\n", "  1\n" + c.text + "\n",
              "1000\n" + c.xdata + "\n", std::string("$DWGCODEPAGE\n  3\n") + c.page + "\n"})
            EXPECT_NE(std::string::npos, text.find(held)) << held;
        AcDbDatabase back(false, true);
        readBackUndamaged(db, ZHostDrawing::kDwg, back);
        EXPECT_EQ(text, saved(back, ZHostDrawing::kDxf));
    }
}

namespace {

// The binary form with the values of its chunks' kept DXF text that hold letters of Latin-1 in
// UTF-8 (ASCII and two-byte letters alone) given in Latin-1's bytes, each value's group code
// padded with blanks so that the text keeps its length; the chunks' check sums made again.
std::string withKeptInLatin1(std::string dwg)
{
    size_t nValues = 0;
    for (size_t pos = sizeof ZHostDrawing::kDwgMagic + 4; pos + 16 <= dwg.size();
         pos += 16 + u32(dwg, pos + 4)) {
        const size_t size = u32(dwg, pos + 4);
        std::string bytes = dwg.substr(pos + 16, size);
        // A value line after a code line: the letters past ASCII are pairs of a lead C2 or C3.
        for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at) {
            const size_t code = bytes.rfind('\n', at - 1) + 1, end = bytes.find('\n', at + 1);
            if (at == 0 || end == std::string::npos || at - code > 4 ||
                bytes.find_first_not_of(" 0123456789", code) < at)
                continue;
            std::string latin1;
            bool pairs = true, any = false;
            for (size_t k = at + 1; k < end && pairs; ++k) {
                const unsigned char c = static_cast<unsigned char>(bytes[k]);
                if (c < 0x80) {
                    latin1 += char(c);
                    continue;
                }
                pairs = (c == 0xC2 || c == 0xC3) && k + 1 < end;
                if (pairs)
                    latin1 += char(((c & 0x03) << 6) | (static_cast<unsigned char>(bytes[++k]) & 0x3F));
                any = true;
            }
            if (!pairs || !any) continue;
            const std::string item = std::string(end - (at + 1) - latin1.size(), ' ') +
                                     bytes.substr(code, at - code) + "\n" + latin1;
            bytes.replace(code, end - code, item);
            ++nValues;
        }
        dwg.replace(pos + 16, size, bytes);
        putU32(dwg, pos + 8, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos + 16]), size));
        putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos]), 12));
    }
    EXPECT_GE(nValues, 4u) << "the header's current layer, the text's layer, its text and xdata";
    return dwg;
}

}  // namespace

// A drawing of R2007 whose text holds values that are no UTF-8 (a code page's bytes, as some
// programs write whatever the version) reads each such value as Latin-1, the same wherever it
// stands: the layer's record, the header's current layer, a kept text on the layer with its xdata,
// and a line on it with xdata and a section the stand-in does not read. The open says so once; the
// save holds UTF-8 in which each name still names the layer, reads back without a word and saves
// the same bytes again, through the binary form too. A value of UTF-8 beside them stays as it is.
TEST(DrawingFile, ValuesOfR2007ThatAreNoUtf8ReadAsLatin1Everywhere)
{
    const std::string drawing = dxfOf(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1021;9 $DWGCODEPAGE;3 ANSI_1252;9 $CLAYER;8 Schicht_\xC4;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 2;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Schicht_\xC4;70 0;62 3;"
        "6 Continuous;0 LAYER;5 11;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Zuluft_Ä;"
        "70 0;62 5;6 Continuous;0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 TEXT;5 20;100 AcDbEntity;8 Schicht_\xC4;100 AcDbText;10 0.0;20 0.0;30 0.0;40 2.5;"
        "1 \xC4u\xDF\x65re Stra\xDF\x65;100 AcDbText;1001 ZOLT;1000 Gr\xF6\xDF\x65;"
        "0 LINE;5 21;100 AcDbEntity;8 Schicht_\xC4;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;"
        "100 ZoltNote;1 Gr\xF6\xDF\x65;1001 ZOLT;1000 L\xE4nge;"
        "0 LINE;5 22;100 AcDbEntity;8 Zuluft_Ä;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;"
        "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing, &report));
    EXPECT_EQ(
        std::vector<std::wstring>{L"the drawing's text holds values that are not UTF-8; they are read as "
                                  L"Latin-1"},
        report.damaged);
    AcDbLayerTable* pLayers = nullptr;
    ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForRead));
    AcDbObjectId found;
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Schicht_Ä", found));
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Zuluft_Ä", found));
    pLayers->close();
    const std::string text = saved(db, ZHostDrawing::kDxf);
    EXPECT_EQ(std::string::npos, text.find("\xC4")) << "a byte that is no UTF-8";
    for (const char* held :
         {"$CLAYER\n  8\nSchicht_Ä\n", "  2\nSchicht_Ä\n", "  0\nTEXT\n", "  1\nÄußere Straße\n",
          "1000\nGröße\n", "  1\nGröße\n", "1000\nLänge\n", "  2\nZuluft_Ä\n", "  8\nZuluft_Ä\n"})
        EXPECT_NE(std::string::npos, text.find(held)) << held;
    // The current layer, the kept text and the line name the layer as its record does.
    size_t nOnLayer = 0;
    for (size_t at = text.find("  8\nSchicht_Ä\n"); at != std::string::npos;
         at = text.find("  8\nSchicht_Ä\n", at + 1))
        ++nOnLayer;
    EXPECT_EQ(3u, nOnLayer);
    AcDbDatabase back(false, true);
    readBackUndamaged(db, ZHostDrawing::kDxf, back);
    EXPECT_EQ(text, saved(back, ZHostDrawing::kDxf));
    AcDbDatabase binary(false, true);
    readBackUndamaged(db, ZHostDrawing::kDwg, binary);
    EXPECT_EQ(text, saved(binary, ZHostDrawing::kDxf));

    // The binary form as a save wrote it before such values were read as Latin-1 as the drawing was
    // read: the text it keeps of the header, of the kept text and of the line with their bytes. It
    // reads as the drawing above does, says so once and saves the same DXF.
    const std::string dwg = withKeptInLatin1(saved(db, ZHostDrawing::kDwg));
    AcDbDatabase old(false, true);
    ZHostDrawing::Report oldReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&old, dwg, &oldReport));
    EXPECT_EQ(
        std::vector<std::wstring>{L"the drawing's text holds values that are not UTF-8; they are read as "
                                  L"Latin-1"},
        oldReport.damaged);
    EXPECT_EQ(text, saved(old, ZHostDrawing::kDxf));
}

// Units a file may name beyond those the system names (nanometres, parsecs...) are read and
// saved as they stand, in the drawing's header and in a block's record.
TEST(DrawingFile, UnitsBeyondKilometresReadAndSaveAsTheyStand)
{
    const std::string text = dxfOf(
        "0 SECTION;2 HEADER;9 $INSUNITS;70 12;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 1;"
        "0 BLOCK_RECORD;5 D;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 Far;70 20;"
        "0 ENDTAB;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
        AcDbDatabase back(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), &report));
        for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        EXPECT_EQ(12, int(back.insunits()));
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, back.getBlockTable(pTable, AcDb::kForRead));
        AcDbBlockTableRecord* pBlock = nullptr;
        ASSERT_EQ(Acad::eOk, pTable->getAt(L"Far", pBlock, AcDb::kForRead));
        EXPECT_EQ(20, int(pBlock->blockInsertUnits()));
        pBlock->close();
        pTable->close();
    }
}

// Damaged drawings are made whole as they are read: what a save writes reads with no damage, in
// either form, and saving what was read back writes the same again.
TEST(DrawingFile, DamagedDrawingsSaveWholeAndSettle)
{
    const char* const tables = "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;";
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        // A table within a table, naming it as its owner (and no kind): not the table's entry too.
        {"table within a table",
         dxfOf(std::string(tables) +
               "0 TABLE;5 C;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 0;70 0;62 7;"
               "0 ENDTAB;0 ENDSEC;0 EOF")},
        // A layer an entity names and the file lacks: made, with the linetype a save names for it.
        {"layer only named",
         dxfOf("0 SECTION;2 ENTITIES;0 LINE;5 30;100 AcDbEntity;8 Walls;100 AcDbLine;10 0.0;20 0.0;30 0.0;"
               "11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // A record a damaged file repeats among its entities: the table's record of its name.
        {"record among the entities",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 3;330 0;100 AcDbSymbolTable;70 1;"
               "0 LTYPE;5 A;330 3;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Dashed;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
               "0 LTYPE;5 A;330 3;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Dashed;70 0;"
               "0 ENDSEC;0 EOF")},
        // A type name with a NUL in it: the name before the NUL, as a save writes it.
        {"type name with a NUL", dxfOf("0 SECTION;2 OBJECTS;0 MLEADERSTYLE" + std::string("\0 X^@Y", 6) +
                                       ";5 17;330 0;20 53.1;40 2.9;0 ENDSEC;0 EOF")},
        // Words of the file's structure where they are not: a block's begin and end among the
        // entities, a class among the objects.
        {"structure among the objects",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 1;"
               "0 BLOCK_RECORD;5 8;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 "
               "*Paper_Space;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;0 LINE;5 30;330 8;100 AcDbEntity;8 0;100 AcDbLine;"
               "10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDBLK;5 41;330 8;100 AcDbEntity;8 0;100 "
               "AcDbBlockEnd;"
               "0 BLOCK;5 42;330 8;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 *Paper_Space;0 ENDSEC;"
               "0 SECTION;2 OBJECTS;0 CLASS;1 X;0 ENDSEC;0 EOF")},
        // A type name that is such a word up to a NUL in it.
        {"structure word up to a NUL",
         dxfOf("0 SECTION;2 OBJECTS;0 ENDSEC" + std::string("\0x", 2) + ";5 22;330 0;0 ENDSEC;0 EOF")},
        // Header items before its first variable.
        {"header items of no variable",
         dxfOf("0 SECTION;2 HEADER;40 1.5;1 Weld;9 $INSUNITS;70 4;0 ENDSEC;0 EOF")},
        // Owners that cannot hold what names them: a block record in a table of another kind, a
        // line owned by a layer.
        {"owners that cannot hold",
         dxfOf(std::string(tables) +
               "0 LAYER;5 C;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 7;"
               "0 BLOCK_RECORD;5 D;330 2;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 Extra;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;0 LINE;5 30;330 C;100 AcDbEntity;8 Walls;100 AcDbLine;"
               "10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // A block whose begin names as its owner an object of another kind.
        {"block begun under another kind",
         dxfOf(
             "0 SECTION;2 OBJECTS;0 MLEADERSTYLE;5 7;330 0;0 ENDSEC;0 SECTION;2 BLOCKS;"
             "0 BLOCK;5 13;330 7;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 Box;70 0;10 0.0;20 0.0;30 0.0;3 Box;"
             "0 ENDBLK;5 14;330 7;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;0 EOF")},
        // Another program's object whose class row has no name: no row without a name is its.
        {"class row without a name",
         dxfOf("0 SECTION;2 CLASSES;0 CLASS;1 ;2 ;3 App;90 0;91 0;280 0;281 1;0 ENDSEC;"
               "0 SECTION;2 OBJECTS;0 ZOLT_THING;5 40;330 0;100 ZoltThing;1 x;0 ENDSEC;0 EOF")},
        // A record that names itself after another of its table, and a class row of the file for
        // a class no object has (its count is the drawing's, which the binary form does not keep).
        {"record named after another",
         dxfOf(
             "0 SECTION;2 CLASSES;0 CLASS;1 ZOLT_GONE;2 ZoltGone;3 App;90 0;91 5;280 0;281 1;0 ENDSEC;"
             "0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 3;330 0;100 AcDbSymbolTable;70 2;"
             "0 LTYPE;5 A;330 3;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Dashed;70 0;"
             "0 LTYPE;5 B;330 3;100 AcDbSymbolTableRecord;2 Other;100 AcDbLinetypeTableRecord;2 Dashed;70 0;"
             "0 ENDTAB;0 ENDSEC;0 EOF")},
        // An object of a table whose type is the class name of an entity's row, not its DXF name:
        // of no row, an object and not an entity, in the binary form too.
        {"type that is a row's class name",
         dxfOf("0 SECTION;2 CLASSES;0 CLASS;1 ZOLT_SHAPE;2 ZoltShape;3 App;90 0;91 0;280 0;281 1;0 ENDSEC;" +
               std::string(tables) + "0 ZoltShape;5 1E;100 ZoltShape;40 1.5;0 ENDTAB;0 ENDSEC;0 EOF")},
        // An entity naming its layer and linetype with empty names, in a drawing without the layer
        // a save names for none.
        {"empty layer and linetype names",
         dxfOf("0 SECTION;2 ENTITIES;0 LINE;5 30;100 AcDbEntity;8 ;6 ;100 AcDbLine;10 0.0;20 0.0;30 0.0;"
               "11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // An entity whose layer and linetype are handles of nothing (the older layout), in a
        // drawing without the layer and linetype a save names for none.
        {"layer and linetype of no record", dxfOf("0 SECTION;2 ENTITIES;0 LINE;5 30;100 AcDbEntity;347 "
                                                  "7A;348 7B;63 192;100 AcDbLine;10 0.0;20 0.0;"
                                                  "30 0.0;11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // And one whose layer and linetype are each a record of the other's table.
        {"layer and linetype of the other table",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 3;330 0;100 AcDbSymbolTable;70 1;"
               "0 LTYPE;5 A;330 3;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Dashed;70 0;"
               "0 ENDTAB;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
               "0 LAYER;5 C;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 7;6 "
               "Dashed;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;0 LINE;5 30;100 AcDbEntity;347 A;348 C;63 192;100 "
               "AcDbLine;"
               "10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // Two dictionaries of one handle, their only subclass one of no known name, each naming
        // one object under a key of its own: the object is the first's, under its key.
        {"object named by two dictionaries of one handle",
         dxfOf(
             "0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;3 Sub;350 D;"
             "0 DICTIONARY;5 D;330 C;100 AcDbX;3 First;350 E;0 DICTIONARY;5 D;330 C;100 AcDbX;3 Second;350 E;"
             "0 DICTIONARY;5 E;330 D;100 AcDbDictionary;0 ENDSEC;0 EOF")},
        // An entity two dictionaries of one handle name as their owner, the first before the
        // entity: one extension dictionary, the same after every save.
        {"two dictionaries of one entity",
         dxfOf("0 SECTION;2 OBJECTS;0 DICTIONARY;5 52;330 30;100 AcDbDictionary;3 Mine;350 53;0 XRECORD;5 53;"
               "330 52;100 AcDbXrecord;1 x;0 ENDSEC;0 SECTION;2 ENTITIES;0 LINE;5 30;102 {ACAD_XDICTIONARY;"
               "360 52;102 };100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 "
               "ENDSEC;"
               "0 SECTION;2 OBJECTS;0 DICTIONARY;5 52;330 30;100 AcDbDictionary;0 ENDSEC;0 EOF")},
        // An entity naming two owners, the second empty.
        {"two owners", dxfOf("0 SECTION;2 ENTITIES;0 LINE;5 30;330 6;330 ;100 AcDbEntity;8 0;100 AcDbLine;"
                             "10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDSEC;0 EOF")},
        // An object of no type name naming an owner of nothing, then an empty one: a save names
        // owner 0 for it, which is its owner too.
        {"owner of nothing, then an empty one", dxfOf("0 SECTION;2 TABLES;0 ;330 A;330 ;0 EOF")},
        // Another program's object whose class row names a class of this session, of another DXF
        // name: kept as read, in the binary form too.
        {"row naming a class of another DXF name",
         dxfOf("0 SECTION;2 CLASSES;0 CLASS;1 THING;2 AcDbLine;3 App;90 0;91 0;280 0;281 0;0 ENDSEC;"
               "0 SECTION;2 OBJECTS;0 THING;5 31;330 0;100 AcDbThing;1 x;0 ENDSEC;0 EOF")},
        // A binary drawing whose model space lost its name: made again.
        {"model space renamed",
         [] {
             AcDbDatabase db;
             AcDbBlockTable* pTable = nullptr;
             AcDbBlockTableRecord* pModel = nullptr;
             db.getBlockTable(pTable, AcDb::kForRead);
             EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite));
             pTable->close();
             if (pModel) {
                 pModel->setName(L"*Xodel_Space");
                 pModel->close();
             }
             return saved(db, ZHostDrawing::kDwg);
         }()},
    };
    for (const auto& c : cases)
        for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
            SCOPED_TRACE(std::string(c.what) + (form == ZHostDrawing::kDwg ? ", binary form" : ", DXF"));
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            if (ZHostDrawing::readFromBytes(&db, c.text, &report) != Acad::eOk) {
                ADD_FAILURE() << "does not read";
                continue;
            }
            std::string first;
            if (ZHostDrawing::saveToBytes(&db, form, first) != Acad::eOk) {
                ADD_FAILURE() << "is not saved";
                continue;
            }
            AcDbDatabase back(false, true);
            ZHostDrawing::Report backReport;
            if (ZHostDrawing::readFromBytes(&back, first, &backReport) != Acad::eOk) {
                ADD_FAILURE() << "what was saved does not read";
                continue;
            }
            for (const std::wstring& line : backReport.damaged)
                ADD_FAILURE() << std::string(line.begin(), line.end());
            EXPECT_TRUE(first == saved(back, form));
            // The binary form holds what DXF does: DXF through it is the same DXF.
            if (form == ZHostDrawing::kDxf) {
                AcDbDatabase binary(false, true);
                ZHostDrawing::Report binaryReport;
                ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&binary, saved(back, ZHostDrawing::kDwg),
                                                                 &binaryReport));
                EXPECT_TRUE(first == saved(binary, ZHostDrawing::kDxf)) << "through the binary form";
            }
        }
}

// An older file: no handles, no owners, no subclass markers, no block records.
TEST(DrawingFile, OlderFileWithoutHandlesOrOwnersOpens)
{
    const std::string old = dxfOf(
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;70 1;0 LAYER;2 WALLS;70 0;62 3;6 CONTINUOUS;0 ENDTAB;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;0 BLOCK;8 0;2 DOOR;70 0;10 1.0;20 2.0;30 0.0;3 DOOR;"
        "0 LINE;8 0;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDBLK;8 0;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;0 LINE;8 WALLS;62 1;10 0.0;20 0.0;30 0.0;11 10.0;21 5.0;31 0.0;"
        "0 INSERT;8 0;2 DOOR;10 3.0;20 3.0;30 0.0;50 90.0;0 TEXT;8 0;10 1.0;20 1.0;30 0.0;40 2.5;1 Old text;"
        "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, old, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(3u, ids.size());
    AcDbLine* pLine = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, ids[0]));
    EXPECT_EQ(AcGePoint3d(10, 5, 0), pLine->endPoint());
    ACHAR* layer = pLine->layer();
    EXPECT_STREQ(L"WALLS", layer);
    acutDelBuffer(layer);
    pLine->close();
    AcDbBlockReference* pRef = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRef, ids[1]));
    AcDbBlockTableRecord* pDoor = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDoor, pRef->blockTableRecord()));
    EXPECT_EQ(AcGePoint3d(1, 2, 0), pDoor->origin());
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(Acad::eOk, pDoor->newIterator(it));
    int parts = 0;
    for (; !it->done(); it->step()) ++parts;
    delete it;
    EXPECT_EQ(1, parts);
    pDoor->close();
    pRef->close();
    // Every object has a handle of its own.
    std::set<Adesk::UInt64> handles;
    for (AcDbObjectId id : ids) EXPECT_TRUE(handles.insert(handleOf(id)).second);
    EXPECT_EQ(0u, handles.count(0));
}

namespace {

// The drawing's blocks by name, each with the DXF names of its entities (a proxy's as it keeps it).
std::map<std::wstring, std::vector<std::wstring>> blocksOf(AcDbDatabase& db)
{
    std::map<std::wstring, std::vector<std::wstring>> out;
    AcDbBlockTable* pTable = nullptr;
    if (db.getBlockTable(pTable) != Acad::eOk) return out;
    AcDbBlockTableIterator* it = nullptr;
    pTable->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* pBlock = nullptr;
        if (it->getRecord(pBlock, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* name = nullptr;
        pBlock->getName(name);
        std::vector<std::wstring>& entities = out[name];
        AcDbBlockTableRecordIterator* in = nullptr;
        pBlock->newIterator(in);
        for (; !in->done(); in->step()) {
            AcDbEntity* pEntity = nullptr;
            if (in->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
            const AcDbProxyEntity* pProxy = AcDbProxyEntity::cast(pEntity);
            entities.push_back(pProxy ? pProxy->originalDxfName : pEntity->isA()->dxfName());
            pEntity->close();
        }
        delete in;
        pBlock->close();
    }
    delete it;
    pTable->close();
    return out;
}

}  // namespace

// R12 keeps model and paper space as the blocks $MODEL_SPACE and $PAPER_SPACE (any case), and an
// entity of the entities in paper space by its 67: the drawing's two spaces, no second model space
// made. Its records are in R12's layout, which the stand-in shows but does not write: the open says
// so, and a save in either form is refused with that reason before anything is written.
TEST(DrawingFile, R12DrawingOpensInItsSpacesButIsNotSaved)
{
    const std::string r12 = dxfOf(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1009;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;0 BLOCK;8 0;2 $MODEL_SPACE;70 0;10 0.0;20 0.0;30 0.0;3 $MODEL_SPACE;0 ENDBLK;8 0;"
        "0 BLOCK;8 0;2 $Paper_Space;70 0;10 0.0;20 0.0;30 0.0;3 $Paper_Space;0 ENDBLK;8 0;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;0 LINE;5 20;8 0;10 0.0;20 0.0;30 0.0;11 10.0;21 5.0;31 0.0;"
        "0 CIRCLE;5 21;8 0;67 0;10 5.0;20 5.0;30 0.0;40 2.0;"
        "0 LINE;5 22;8 0;67 1;10 0.0;20 0.0;30 0.0;11 1.0;21 1.0;31 0.0;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, r12, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    EXPECT_EQ(L"the drawing is in R12's layout (AC1009), which the stand-in can show but not save",
              report.notSaved);
    const std::map<std::wstring, std::vector<std::wstring>> blocks = blocksOf(db);
    EXPECT_EQ(2u, blocks.size());
    ASSERT_EQ(1u, blocks.count(ACDB_MODEL_SPACE));
    ASSERT_EQ(1u, blocks.count(ACDB_PAPER_SPACE));
    EXPECT_EQ((std::vector<std::wstring>{L"LINE", L"CIRCLE"}), blocks.at(ACDB_MODEL_SPACE));
    EXPECT_EQ((std::vector<std::wstring>{L"LINE"}), blocks.at(ACDB_PAPER_SPACE));
    EXPECT_EQ(2u, ZHostDrawing::modelSpace(&db).size());

    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        std::string bytes;
        std::wstring why;
        EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::saveToBytes(&db, form, bytes, &why));
        EXPECT_EQ(report.notSaved, why);
        EXPECT_TRUE(bytes.empty());
        // A file of the name keeps its bytes, and nothing is written beside it.
        char dir[] = "/tmp/zolt-r12-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        const std::string path = std::string(dir) + "/drawing";
        {
            std::ofstream(path, std::ios::binary) << "kept";
        }
        why.clear();
        EXPECT_EQ(Acad::eNotApplicable, ZHostDrawing::save(&db, path.c_str(), form, &why));
        EXPECT_EQ(report.notSaved, why);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ("kept", std::string(std::istreambuf_iterator<char>(in), {}));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
        std::remove(path.c_str());
        rmdir(dir);
    }
}

// An R12 file may give a space under both its names (LibreCAD's gives $MODEL_SPACE and
// *MODEL_SPACE, $PAPER_SPACE and *PAPER_SPACE): the space is the first block of either name, and a
// later one is the same space. Empty, it is nothing to say; holding entities, they are kept in that
// space, and the block is said by its name and the line of the file where it begins.
TEST(DrawingFile, SpaceNamedTwiceInR12IsOneSpace)
{
    auto block = [](const std::string& name, const std::string& entities) {
        return "0 BLOCK;8 0;2 " + name + ";70 0;10 0.0;20 0.0;30 0.0;3 " + name + ";" + entities +
               "0 ENDBLK;8 0;";
    };
    const std::string line = "0 LINE;8 0;10 0.0;20 0.0;30 0.0;11 1.0;21 1.0;31 0.0;";
    const std::string circle = "0 CIRCLE;8 0;10 5.0;20 5.0;30 0.0;40 2.0;";
    const std::string head = "0 SECTION;2 HEADER;9 $ACADVER;1 AC1009;0 ENDSEC;0 SECTION;2 BLOCKS;";
    const std::string entities = "0 ENDSEC;0 SECTION;2 ENTITIES;" + line + "0 ENDSEC;0 EOF";
    const struct
    {
        const char* what;
        std::string text;
        const char* named;  // the block said, or none
        std::vector<std::wstring> model, paper;
    } cases[] = {
        {"each empty",
         head + block("$MODEL_SPACE", "") + block("$PAPER_SPACE", "") + block("*MODEL_SPACE", "") +
             block("*PAPER_SPACE", "") + entities,
         nullptr,
         {L"LINE"},
         {}},
        {"the second model space holding a circle",
         head + block("$MODEL_SPACE", "") + block("$PAPER_SPACE", "") + block("*MODEL_SPACE", circle) +
             block("*PAPER_SPACE", "") + entities,
         "*MODEL_SPACE",
         {L"CIRCLE", L"LINE"},
         {}},
        {"the second paper space, of R12's name, holding a circle",
         head + block("*Model_Space", "") + block("*Paper_Space", "") + block("$MODEL_SPACE", "") +
             block("$PAPER_SPACE", circle) + entities,
         "$PAPER_SPACE",
         {L"LINE"},
         {L"CIRCLE"}},
        // Comments the file holds between its items are lines of the file too.
        {"after comments",
         head + "999 written by;999 a program;" + block("$MODEL_SPACE", "") + "999 between blocks;" +
             block("$PAPER_SPACE", "") + block("*MODEL_SPACE", circle) + entities,
         "*MODEL_SPACE",
         {L"CIRCLE", L"LINE"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = dxfOf(c.text);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        std::vector<std::wstring> expected;
        if (c.named) {
            const std::string name = c.named;
            const size_t at = text.rfind("0\nBLOCK\n", text.find("\n2\n" + name + "\n"));
            ASSERT_NE(std::string::npos, at);
            const std::string said =
                "block \"" + name + "\" at line " +
                std::to_string(std::count(text.begin(), text.begin() + long(at), '\n') + 1) + " is " +
                (name.find("MODEL") != std::string::npos ? "model" : "paper") +
                " space under a second name; its entities are kept in that space";
            expected.emplace_back(said.begin(), said.end());
        }
        EXPECT_EQ(expected, report.damaged);
        const std::map<std::wstring, std::vector<std::wstring>> blocks = blocksOf(db);
        EXPECT_EQ(2u, blocks.size());
        ASSERT_EQ(1u, blocks.count(ACDB_MODEL_SPACE));
        ASSERT_EQ(1u, blocks.count(ACDB_PAPER_SPACE));
        EXPECT_EQ(c.model, blocks.at(ACDB_MODEL_SPACE));
        EXPECT_EQ(c.paper, blocks.at(ACDB_PAPER_SPACE));
    }
}

// Which drawings are in R12's layout: those whose header names a version before R13, and, where
// it names none, those whose entities carry no subclass markers. Every other drawing saves, and an
// entity of the entities that names no owner stays in the space its 67 gives, saved and read again.
TEST(DrawingFile, OnlyDrawingsInR12sLayoutAreNotSaved)
{
    const std::string line = "0 LINE;8 0;10 0.0;20 0.0;30 0.0;11 1.0;21 1.0;31 0.0;";
    const std::string marked =
        "0 LINE;5 30;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 1.0;"
        "31 0.0;0 LINE;5 31;100 AcDbEntity;67 1;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;"
        "11 2.0;21 2.0;31 0.0;";
    const struct
    {
        const char* what;
        std::string text;
        bool r12;
        size_t model, paper;
    } cases[] = {
        {"R10",
         "0 SECTION;2 HEADER;9 $ACADVER;1 AC1006;0 ENDSEC;0 SECTION;2 ENTITIES;" + line + "0 ENDSEC;0 EOF",
         true, 1, 0},
        {"R13",
         "0 SECTION;2 HEADER;9 $ACADVER;1 AC1012;0 ENDSEC;0 SECTION;2 ENTITIES;" + marked + "0 ENDSEC;0 EOF",
         false, 1, 1},
        {"no version, no markers", "0 SECTION;2 ENTITIES;" + line + "0 ENDSEC;0 EOF", true, 1, 0},
        {"no version, markers", "0 SECTION;2 ENTITIES;" + marked + "0 ENDSEC;0 EOF", false, 1, 1},
        {"a version of no known form",
         "0 SECTION;2 HEADER;9 $ACADVER;1 AC10-9;0 ENDSEC;0 SECTION;2 ENTITIES;" + marked + "0 ENDSEC;0 EOF",
         false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfOf(c.text), &report));
        for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        EXPECT_EQ(c.r12, !report.notSaved.empty());
        auto spaces = [&c](AcDbDatabase& d) {
            std::map<std::wstring, std::vector<std::wstring>> blocks = blocksOf(d);
            EXPECT_EQ(c.model, blocks[ACDB_MODEL_SPACE].size());
            EXPECT_EQ(c.paper, blocks[ACDB_PAPER_SPACE].size());
        };
        spaces(db);
        std::string bytes;
        std::wstring why;
        const Acad::ErrorStatus es = ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, bytes, &why);
        EXPECT_EQ(report.notSaved, why);
        if (c.r12) {
            EXPECT_EQ(Acad::eNotApplicable, es);
            continue;
        }
        ASSERT_EQ(Acad::eOk, es);
        AcDbDatabase back(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, bytes, &report));
        spaces(back);
    }
}

TEST(DrawingFile, TheFormatsOfLengthsAndAnglesTravelInBothForms)
{
    AcDbDatabase db;
    ASSERT_EQ(Acad::eOk, db.setLunits(4));
    ASSERT_EQ(Acad::eOk, db.setLuprec(3));
    ASSERT_EQ(Acad::eOk, db.setAunits(1));
    ASSERT_EQ(Acad::eOk, db.setAuprec(2));
    auto formats = [](const AcDbDatabase& d) {
        return std::vector<int>{d.lunits(), d.luprec(), d.aunits(), d.auprec()};
    };
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        AcDbDatabase back(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), nullptr));
        EXPECT_EQ(formats(db), formats(back));
    }
    // Another program's header: what is in range is taken, the rest keeps the defaults.
    AcDbDatabase other(false, true);
    ASSERT_EQ(Acad::eOk,
              ZHostDrawing::readFromBytes(
                  &other, dxfOf("0 SECTION;2 HEADER;9 $LUPREC;70 2;9 $AUNITS;70 9;0 ENDSEC;0 EOF"), nullptr));
    EXPECT_EQ((std::vector<int>{2, 2, 0, 0}), formats(other));
    // A binary form of before the formats (its header chunk ends at the kept DXF sections) opens
    // with the defaults. The header chunk's head: mark, size, check sum of the bytes, of the head.
    std::string dwg = saved(db, ZHostDrawing::kDwg);
    HostDwgFiler four;
    for (int i = 0; i < 4; ++i) four.writeInt16(0);
    const size_t nHead = sizeof ZHostDrawing::kDwgMagic + 4, nOld = u32(dwg, nHead + 4) - four.data().size();
    dwg.erase(nHead + 16 + nOld, four.data().size());
    auto bytes = [&dwg](size_t pos) { return reinterpret_cast<const unsigned char*>(dwg.data() + pos); };
    putU32(dwg, nHead + 4, uint32_t(nOld));
    putU32(dwg, nHead + 8, bitwiseCrc(bytes(nHead + 16), nOld));
    putU32(dwg, nHead + 12, bitwiseCrc(bytes(nHead), 12));
    AcDbDatabase old(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&old, dwg, &report));
    EXPECT_TRUE(report.damaged.empty());
    EXPECT_EQ((std::vector<int>{2, 4, 0, 0}), formats(old));
}

namespace {

// A dimension style's arrow size and text height; -1s when the drawing has no style of the name.
std::pair<double, double> dimSizes(AcDbDatabase& db, const ACHAR* name)
{
    std::pair<double, double> out(-1, -1);
    AcDbDimStyleTable* pTable = nullptr;
    if (db.getDimStyleTable(pTable) != Acad::eOk) return out;
    AcDbDimStyleTableRecord* pStyle = nullptr;
    if (pTable->getAt(name, pStyle, AcDb::kForRead) == Acad::eOk) {
        out = {pStyle->dimasz(), pStyle->dimtxt()};
        pStyle->close();
    }
    pTable->close();
    return out;
}

}  // namespace

// A dimension style's sizes travel in both forms; a style filed before they were kept, in either
// form, and sizes out of range read as a new style's.
TEST(DrawingFile, DimensionStyleSizesTravelAndOlderStylesReadAsNew)
{
    const std::pair<double, double> fresh(0.18, 0.18), mm(90, 100);
    AcDbDatabase db;
    AcDbDimStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getDimStyleTable(pTable, AcDb::kForWrite));
    AcDbDimStyleTableRecord* pStyle = new AcDbDimStyleTableRecord;
    pStyle->setName(L"Millimetres");
    pStyle->setDimasz(mm.first);
    pStyle->setDimtxt(mm.second);
    ASSERT_EQ(Acad::eOk, pTable->add(pStyle));
    pStyle->close();
    pTable->close();
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        AcDbDatabase back(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), nullptr));
        EXPECT_EQ(mm, dimSizes(back, L"Millimetres"));
        EXPECT_EQ(fresh, dimSizes(back, L"Standard"));
    }
    EXPECT_NE(std::string::npos, saved(db, ZHostDrawing::kDxf).find(" 41\n90\n140\n100\n"));

    // DXF: the record's own codes; a record without them, or with sizes out of range.
    const struct
    {
        const char* szItems;
        std::pair<double, double> sizes;
    } dxfCases[] = {
        {"41 2.5;140 3.5;", {2.5, 3.5}},
        {"", fresh},
        {"41 -1;140 0;", fresh},
    };
    for (const auto& c : dxfCases) {
        AcDbDatabase other(false, true);
        const std::string text = dxfOf(std::string("0 SECTION;2 TABLES;0 TABLE;2 DIMSTYLE;70 1;0 DIMSTYLE;"
                                                   "100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;"
                                                   "2 Old;70 0;") +
                                       c.szItems + "0 ENDTAB;0 ENDSEC;0 EOF");
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&other, text, nullptr)) << c.szItems;
        EXPECT_EQ(c.sizes, dimSizes(other, L"Old")) << c.szItems;
    }

    // The binary form of before: the style's chunk ends at its name. The chunk's head: mark, size,
    // check sum of the bytes, of the head.
    std::string dwg = saved(db, ZHostDrawing::kDwg);
    HostDwgFiler sizes;
    sizes.writeDouble(mm.first);
    sizes.writeDouble(mm.second);
    const std::string tail(sizes.data().begin(), sizes.data().end());
    size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;
    bool cut = false;
    while (!cut && pos + 16 <= dwg.size()) {
        const size_t size = u32(dwg, pos + 4);
        ASSERT_LE(size, dwg.size() - pos - 16);
        if (size >= tail.size() && dwg.compare(pos + 16 + size - tail.size(), tail.size(), tail) == 0) {
            dwg.erase(pos + 16 + size - tail.size(), tail.size());
            const size_t nOld = size - tail.size();
            putU32(dwg, pos + 4, uint32_t(nOld));
            putU32(dwg, pos + 8,
                   bitwiseCrc(reinterpret_cast<const unsigned char*>(dwg.data() + pos + 16), nOld));
            putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(dwg.data() + pos), 12));
            cut = true;
        }
        pos += 16 + size;
    }
    ASSERT_TRUE(cut);
    AcDbDatabase old(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&old, dwg, &report));
    EXPECT_TRUE(report.damaged.empty());
    EXPECT_EQ(fresh, dimSizes(old, L"Millimetres"));
}

namespace {

// Each record of the type in DXF text, as its items of the codes asked ("code=value", in order).
std::vector<std::string> recordsOf(const std::string& dxf, const std::string& type,
                                   const std::set<int>& codes)
{
    HostDxfFiler f;
    std::vector<std::string> out;
    EXPECT_TRUE(f.setText(dxf));
    bool in = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            in = item.value == type;
            if (in) out.emplace_back();
        } else if (in && codes.count(item.code)) {
            out.back() +=
                (out.back().empty() ? "" : " ") + std::to_string(item.code) + "=" + std::string(item.value);
        }
    }
    return out;
}

const std::set<int> kLinetypeCodes = {2, 70, 3, 72, 73, 40, 49, 74};

AcDbObjectId linetypeNamed(AcDbDatabase& db, const ACHAR* name)
{
    AcDbLinetypeTable* pTable = nullptr;
    AcDbObjectId id;
    if (db.getLinetypeTable(pTable, AcDb::kForRead) != Acad::eOk) return id;
    pTable->getAt(name, id);
    pTable->close();
    return id;
}

// The lines of a report that contain the text.
size_t reported(const ZHostDrawing::Report& report, const std::wstring& text)
{
    size_t n = 0;
    for (const std::wstring& line : report.damaged) n += line.find(text) != std::wstring::npos ? 1 : 0;
    return n;
}

// The drawing saved in each form and read again: nothing damaged, what check asks of it holds, and
// its DXF save is first.
void expectSavesSettle(AcDbDatabase& db, const std::string& first,
                       const std::function<void(AcDbDatabase&)>& check = nullptr)
{
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDwg ? "binary" : "DXF");
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), &report));
        for (const std::wstring& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        if (check) check(back);
        EXPECT_TRUE(first == saved(back, ZHostDrawing::kDxf));
    }
}

}  // namespace

// Every linetype is written with the groups of its pattern ahead of its dashes, in their order: the
// ones a session makes, and one made for a layer's linetype the file lacks, as continuous lines. A
// file without ByBlock, ByLayer or Continuous (another program's save may leave the table empty) is
// given them again as it opens, under handles of their own past the file's; saved and read again,
// the drawing keeps them where they are.
TEST(DrawingFile, EveryLinetypeIsWrittenWithItsPatternAndTheStandardOnesAreMadeOnOpen)
{
    AcDbDatabase session;
    const std::vector<std::string> made = {"2=ByBlock 70=0 3= 72=65 73=0 40=0",
                                           "2=ByLayer 70=0 3= 72=65 73=0 40=0",
                                           "2=Continuous 70=0 3= 72=65 73=0 40=0"};
    EXPECT_EQ(made, recordsOf(saved(session, ZHostDrawing::kDxf), "LTYPE", kLinetypeCodes));

    const std::string lacking = dxfOf(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $HANDSEED;5 30;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 5;330 0;100 AcDbSymbolTable;70 3;0 ENDTAB;"
        "0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 3;6 "
        "HIDDEN;370 -3;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 LINE;5 20;100 AcDbEntity;8 Walls;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, lacking, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    EXPECT_EQ(db.byBlockLinetype(), linetypeNamed(db, L"ByBlock"));
    EXPECT_EQ(db.byLayerLinetype(), linetypeNamed(db, L"ByLayer"));
    std::set<Adesk::UInt64> madeHandles;
    for (const ACHAR* name : {L"ByBlock", L"ByLayer", L"Continuous", L"HIDDEN"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        const AcDbObjectId id = linetypeNamed(db, name);
        ASSERT_FALSE(id.isNull());
        EXPECT_TRUE(madeHandles.insert(handleOf(id)).second);
        EXPECT_GE(handleOf(id), 0x30u);  // past the file's
    }
    const std::string first = saved(db, ZHostDrawing::kDxf);
    const std::vector<std::string> expected = {made[0], made[1], made[2], "2=HIDDEN 70=0 3= 72=65 73=0 40=0"};
    EXPECT_EQ(expected, recordsOf(first, "LTYPE", kLinetypeCodes));
    // The file's handles stay; every handle is one object's, below the seed written (the header's
    // only handle).
    EXPECT_EQ((std::vector<std::string>{"5=10 2=Walls"}), recordsOf(first, "LAYER", {2, 5}));
    EXPECT_EQ((std::vector<std::string>{"5=20"}), recordsOf(first, "LINE", {5}));
    const std::string seed = recordsOf(first, "SECTION", {5}).at(0);
    ASSERT_EQ("5=", seed.substr(0, 2));
    std::set<std::string> handles;
    for (const char* type :
         {"LTYPE", "LAYER", "LINE", "TABLE", "BLOCK_RECORD", "BLOCK", "ENDBLK", "DICTIONARY"})
        for (const std::string& h : recordsOf(first, type, {5})) {
            ASSERT_EQ("5=", h.substr(0, 2)) << type;
            EXPECT_TRUE(handles.insert(h).second) << h;
            EXPECT_LT(std::stoull(h.substr(2), nullptr, 16), std::stoull(seed.substr(2), nullptr, 16)) << h;
        }
    expectSavesSettle(db, first);
}

// DXF compares names without case: a file may name a record otherwise than the record spells
// itself. Each name is found (no record is made for a name that differs only in case) and is
// written back as the file spelled it: the records' names, a layer's linetype, an entity's layer
// and linetype, in DXF and through the binary form. A reference set again names its record's
// own spelling.
TEST(DrawingFile, NamesAreFoundWithoutCaseAndWrittenAsRead)
{
    const std::string text = dxfOf(
        "0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 5;330 0;100 AcDbSymbolTable;70 4;"
        "0 LTYPE;5 14;330 5;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 BYBLOCK;70 0;3 ;72 65;73 "
        "0;"
        "40 0.0;"
        "0 LTYPE;5 15;330 5;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 BYLAYER;70 0;3 ;72 65;73 "
        "0;"
        "40 0.0;"
        "0 LTYPE;5 16;330 5;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 CONTINUOUS;70 0;3 Solid "
        "line;"
        "72 65;73 0;40 0.0;"
        "0 LTYPE;5 17;330 5;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;2 Dashed;70 0;3 __ __;72 "
        "65;"
        "73 2;40 0.75;49 0.5;74 0;49 -0.25;74 0;"
        "0 ENDTAB;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 2;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 0;70 0;62 7;6 "
        "Continuous;370 -3;"
        "0 LAYER;5 11;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 3;6 "
        "continuous;"
        "370 -3;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 LINE;5 20;100 AcDbEntity;8 WALLS;6 DASHED;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;"
        "0 LINE;5 21;100 AcDbEntity;8 0;6 ByBlock;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;"
        "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const AcDbObjectId continuous = linetypeNamed(db, L"Continuous");
    EXPECT_EQ(0x16u, handleOf(continuous));
    EXPECT_EQ(0x14u, handleOf(linetypeNamed(db, L"ByBlock")));
    EXPECT_EQ(0x14u, handleOf(db.byBlockLinetype()));
    const std::vector<std::string> linetypes = {"2=BYBLOCK", "2=BYLAYER", "2=CONTINUOUS", "2=Dashed"};
    const std::vector<std::string> layers = {"2=0 6=Continuous", "2=Walls 6=continuous"};
    const std::vector<std::string> lines = {"5=20 8=WALLS 6=DASHED", "5=21 8=0 6=ByBlock"};
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    AcDbDatabase binary(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&binary, saved(db, ZHostDrawing::kDwg), nullptr));
    for (const std::string& out : {dxf, saved(binary, ZHostDrawing::kDxf)}) {
        EXPECT_EQ(linetypes, recordsOf(out, "LTYPE", {2}));
        EXPECT_EQ(layers, recordsOf(out, "LAYER", {2, 6}));
        EXPECT_EQ(lines, recordsOf(out, "LINE", {5, 8, 6}));
    }
    AcDbLine* pLine = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLine, ZHostDrawing::modelSpace(&db)[1], AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, pLine->setLinetype(continuous));
    pLine->close();
    EXPECT_EQ("5=21 8=0 6=CONTINUOUS", recordsOf(saved(db, ZHostDrawing::kDxf), "LINE", {5, 8, 6})[1]);
}

// A table holds one record of a name, compared without case. A damaged file may give two: the
// later one is taken as the first, what it names is the first's, and the open says so (it held
// fields of its own, which are left out); saved, the drawing has the one record.
TEST(DrawingFile, ARecordNamedAsAnEarlierOneIsTakenAsItAndReported)
{
    const std::string text = dxfOf(
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 2;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;70 0;62 3;6 "
        "Continuous;370 -3;"
        "0 LAYER;5 11;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 WALLS;70 0;62 5;6 "
        "Continuous;370 -3;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 LINE;5 20;100 AcDbEntity;8 WALLS;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    ASSERT_EQ(1u, report.damaged.size());
    EXPECT_EQ(1u, reported(report, L"object 11 (LAYER): its name \"WALLS\" is record 10's"));
    const std::string first = saved(db, ZHostDrawing::kDxf);
    EXPECT_EQ((std::vector<std::string>{"5=10 2=Walls 62=3"}), recordsOf(first, "LAYER", {2, 5, 62}));
    EXPECT_EQ((std::vector<std::string>{"5=20 8=WALLS"}), recordsOf(first, "LINE", {5, 8}));
    expectSavesSettle(db, first);
}

// A record of a table the file gives out of it (among the objects, named by its class) is its table's
// under its name, as a record in the table is: taken as the record of its name the table has (said),
// else the record a layer or an entity finds by that name, and the one a save writes of it. So is a
// record of the binary form whose chunk gives it no name: it is kept without one, beside the record
// made for the name its own fields give. Saved in either form, the drawing holds one record of the
// name and opens with no report.
TEST(DrawingFile, ARecordOutOfItsTableIsOneOfItsNamesRecords)
{
    const struct
    {
        const char* what;
        std::string text;
        const char *kind, *name;
        std::wstring said;
    } cases[] = {
        {"a linetype named by its class, which a layer of no name names",
         dxfOf("0 SECTION;2 OBJECTS;0 AcDbLinetypeTableRecord;2 FZ2;0 LAYER;6 FZ2;0 EOF"), "LTYPE", "FZ2",
         L"LAYER at line 9: it has no name; it is kept with an empty one"},
        {"a layer named by its class, which a line names",
         dxfOf(
             "0 SECTION;2 OBJECTS;0 AcDbLayerTableRecord;5 40;2 Walls;0 ENDSEC;0 SECTION;2 ENTITIES;"
             "0 LINE;5 50;100 AcDbEntity;8 Walls;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;0 ENDSEC;0 EOF"),
         "LAYER", "Walls", L""},
        {"layer 0 named by its class, a line naming no layer",
         dxfOf("0 SECTION;2 OBJECTS;0 AcDbLayerTableRecord;5 40;2 0;0 ENDSEC;0 SECTION;2 ENTITIES;"
               "0 LINE;5 50;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;0 ENDSEC;0 EOF"),
         "LAYER", "0", L""},
        {"a text style named by its class after the record of its name",
         dxfOf("0 SECTION;2 TABLES;0 TABLE;2 STYLE;5 3;330 0;100 AcDbSymbolTable;70 1;"
               "0 STYLE;5 30;330 3;100 AcDbSymbolTableRecord;100 AcDbTextStyleTableRecord;2 Mono;70 0;"
               "0 ENDTAB;0 ENDSEC;0 SECTION;2 OBJECTS;0 AcDbTextStyleTableRecord;5 40;2 Mono;0 ENDSEC;0 EOF"),
         "STYLE", "Mono",
         L"object 40 (STYLE): its name \"Mono\" is record 30's; it is taken as that record, its own fields "
         L"left out"},
        {"a linetype whose chunk gives no name, which a layer names",
         [] {
             AcDbDatabase db(false, true);
             ZHostDrawing::Report report;
             EXPECT_EQ(Acad::eOk,
                       ZHostDrawing::readFromBytes(
                           &db,
                           dxfOf("0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 3;330 0;100 AcDbSymbolTable;70 1;"
                                 "0 LTYPE;5 30;330 3;100 AcDbSymbolTableRecord;100 AcDbLinetypeTableRecord;"
                                 "2 FZ2;70 0;0 ENDTAB;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
                                 "0 LAYER;5 31;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 L1;"
                                 "70 0;62 7;6 FZ2;0 ENDTAB;0 ENDSEC;0 EOF"),
                           &report));
             return withChunkKey(saved(db, ZHostDrawing::kDwg), 0x30, L"");
         }(),
         "LTYPE", "FZ2", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, c.text, &report));
        EXPECT_EQ(c.said.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>{c.said},
                  report.damaged);
        const std::string first = saved(db, ZHostDrawing::kDxf);
        const std::vector<std::string> records = recordsOf(first, c.kind, {2});
        EXPECT_EQ(1, std::count(records.begin(), records.end(), "2=" + std::string(c.name))) << first;
        expectSavesSettle(db, first);
    }
}

namespace {

// The kind of the table a DXF record of the handle stands in ("" when it stands in none).
std::string tableHolding(const std::string& dxf, const std::string& handle)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::string kind;
    bool head = false;  // in the table's head, before its first record
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) {
            head = item.value == "TABLE";
            if (head || item.value == "ENDTAB" || item.value == "ENDSEC") kind.clear();
        } else if (head && item.code == 2 && kind.empty()) {
            kind = std::string(item.value);
        } else if (!head && (item.code == 5 || item.code == 105) && item.value == handle) {
            return kind;
        }
    }
    return std::string();
}

}  // namespace

// A table record its file gives no name (no 2) is kept in the table of its kind with an empty name,
// as a save writes it (readers refuse a record without a name: ezdxf the whole file), and the open
// says so: of every kind, the stand-in's own and those it keeps as read (an application name, a
// viewport, a view, a UCS), standing among the objects, in its table, or in another table. Saved
// in either form, each record has its name, and the drawing opens with no report.
TEST(DrawingFile, ATableRecordWithoutANameIsKeptWithAnEmptyOneAndSaid)
{
    const struct
    {
        const char *kind, *marker;
    } kinds[] = {{"APPID", "AcDbRegAppTableRecord"},      {"VPORT", "AcDbViewportTableRecord"},
                 {"VIEW", "AcDbViewTableRecord"},         {"UCS", "AcDbUCSTableRecord"},
                 {"LAYER", "AcDbLayerTableRecord"},       {"LTYPE", "AcDbLinetypeTableRecord"},
                 {"STYLE", "AcDbTextStyleTableRecord"},   {"DIMSTYLE", "AcDbDimStyleTableRecord"},
                 {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
    enum Place
    {
        kAmongObjects,
        kInItsTable,
        kInAnotherTable
    };
    for (const auto& k : kinds)
        for (Place place : {kAmongObjects, kInItsTable, kInAnotherTable}) {
            const std::string kind = k.kind, other = kind == "LAYER" ? "LTYPE" : "LAYER";
            SCOPED_TRACE(kind + (place == kAmongObjects ? " among the objects"
                                 : place == kInItsTable ? " in its table"
                                                        : " in the " + other + " table"));
            const std::string record =
                "0 " + kind + ";5 40;100 AcDbSymbolTableRecord;100 " + k.marker + ";70 0;";
            auto table = [&record](const std::string& of, bool holding) {
                return "0 TABLE;2 " + of + ";100 AcDbSymbolTable;70 1;" + (holding ? record : "") +
                       "0 ENDTAB;";
            };
            const std::string text =
                dxfOf("0 SECTION;2 TABLES;" + table(kind, place == kInItsTable) +
                      table(other, place == kInAnotherTable) + "0 ENDSEC;0 SECTION;2 OBJECTS;" +
                      (place == kAmongObjects ? record : "") + "0 ENDSEC;0 EOF");
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
            EXPECT_EQ(1u, reported(report, L"object 40 (" + std::wstring(kind.begin(), kind.end()) +
                                               L"): it has no name; it is kept with an empty one"));
            const std::string first = saved(db, ZHostDrawing::kDxf);
            for (const std::string& r : recordsOf(first, kind, {2})) EXPECT_EQ(0u, r.find("2=")) << first;
            EXPECT_EQ(kind, tableHolding(first, "40"));
            expectSavesSettle(db, first);
        }

    // A binary drawing keeping an application name of no name (as a save wrote it before): its name
    // item given another code, the chunk's check sums made again. It reads as the DXF does.
    AcDbDatabase db(false, true);
    ASSERT_EQ(
        Acad::eOk,
        ZHostDrawing::readFromBytes(
            &db,
            dxfOf("0 SECTION;2 OBJECTS;0 APPID;5 40;100 AcDbSymbolTableRecord;100 AcDbRegAppTableRecord;"
                  "70 0;0 ENDSEC;0 EOF"),
            nullptr));
    std::string dwg = saved(db, ZHostDrawing::kDwg);
    const std::string named = "AcDbRegAppTableRecord\n  2\n\n";
    const size_t at = dwg.find(named);
    ASSERT_NE(std::string::npos, at);
    dwg.replace(at, named.size(), "AcDbRegAppTableRecord\n 71\n\n");
    for (size_t pos = sizeof ZHostDrawing::kDwgMagic + 4; pos + 16 <= dwg.size();
         pos += 16 + u32(dwg, pos + 4))
        if (at > pos && at < pos + 16 + u32(dwg, pos + 4)) {
            putU32(dwg, pos + 8,
                   bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos + 16]), u32(dwg, pos + 4)));
            putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos]), 12));
        }
    AcDbDatabase binary(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&binary, dwg, &report));
    EXPECT_EQ(std::vector<std::wstring>{L"object 40 (APPID): it has no name; it is kept with an empty one"},
              report.damaged);
    const std::string fromBinary = saved(binary, ZHostDrawing::kDxf);
    EXPECT_EQ(std::vector<std::string>{"2="}, recordsOf(fromBinary, "APPID", {2}));
    expectSavesSettle(binary, fromBinary);
}

// Every table record goes in the table of its kind, whatever owner the file gives it: a viewport, a
// view, a UCS and an application name (of tables the stand-in keeps as read) as a text style does,
// naming the layer table as their owner (as libdxfrw gives the *ACTIVE viewport), or standing in it
// without an owner. Each is said, kept in its own table, and saved there in either form, which
// opens with no report.
TEST(DrawingFile, TableRecordsGoInTheTableOfTheirKind)
{
    const char* const layers =
        "0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 0;70 0;"
        "62 7;6 Continuous;";
    const struct
    {
        const char* kind;
        const char* marker;
    } kinds[] = {{"VPORT", "AcDbViewportTableRecord"},
                 {"VIEW", "AcDbViewTableRecord"},
                 {"UCS", "AcDbUCSTableRecord"},
                 {"APPID", "AcDbRegAppTableRecord"},
                 {"STYLE", "AcDbTextStyleTableRecord"}};
    for (const auto& k : kinds)
        for (bool inLayers : {false, true}) {
            SCOPED_TRACE(std::string(k.kind) + (inLayers ? ", in the layer table" : ", owned by it"));
            const std::string kind = k.kind;
            const std::string record = "0 " + kind + ";5 31;" + (inLayers ? "" : "330 2;") +
                                       "100 AcDbSymbolTableRecord;100 " + k.marker + ";2 Mine;70 0;";
            const std::string text =
                dxfOf("0 SECTION;2 TABLES;" + std::string(layers) + (inLayers ? record : "") +
                      "0 ENDTAB;0 TABLE;2 " + kind + ";5 8;330 0;100 AcDbSymbolTable;70 1;" +
                      (inLayers ? "" : record) + "0 ENDTAB;0 ENDSEC;0 EOF");
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
            EXPECT_EQ(std::vector<std::wstring>{L"object 31 (" + std::wstring(kind.begin(), kind.end()) +
                                                L"): its owner 2 cannot hold it; it is kept in its table"},
                      report.damaged);
            const std::string first = saved(db, ZHostDrawing::kDxf);
            EXPECT_EQ(kind, tableHolding(first, "31"));
            expectSavesSettle(db, first);
        }
}

// A viewport, a view, a UCS or an application name in a drawing that has no table of its kind:
// naming the layer table as its owner, standing in it without one (each said), or among the objects
// naming none (as an earlier save left it). The save writes one table of its kind holding the records
// of the kind, in either form, so that the drawing opens again with no report and saves the same.
TEST(DrawingFile, TableRecordsWithoutATableOfTheirKindAreSavedInOne)
{
    const char* const kinds[][2] = {{"VPORT", "AcDbViewportTableRecord"},
                                    {"VIEW", "AcDbViewTableRecord"},
                                    {"UCS", "AcDbUCSTableRecord"},
                                    {"APPID", "AcDbRegAppTableRecord"}};
    const char* const layers = "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 0;";
    const struct
    {
        const char* what;
        const char *before, *owner, *after;  // the records' owner item, and what stands round them
        bool said;
    } places[] = {
        {"owned by the layer table", layers, "330 2;", "0 ENDTAB;0 ENDSEC;0 EOF", true},
        {"in the layer table", layers, "", "0 ENDTAB;0 ENDSEC;0 EOF", true},
        {"among the objects", "0 SECTION;2 OBJECTS;", "", "0 ENDSEC;0 EOF", false},
    };
    for (const auto& k : kinds)
        for (const auto& p : places) {
            const std::string kind = k[0];
            const std::wstring wideKind(kind.begin(), kind.end());
            SCOPED_TRACE(kind + ", " + p.what);
            std::string records;
            std::vector<std::wstring> said;
            for (const char* handle : {"31", "32"}) {
                records += "0 " + kind + ";5 " + handle + ";" + p.owner + "100 AcDbSymbolTableRecord;100 " +
                           k[1] + ";2 Mine" + handle + ";70 0;";
                if (p.said)
                    said.push_back(L"object " + std::wstring(handle, handle + 2) + L" (" + wideKind +
                                   L"): its owner 2 cannot hold it; it is kept in a table of its kind");
            }
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk,
                      ZHostDrawing::readFromBytes(&db, dxfOf(p.before + records + p.after), &report));
            EXPECT_EQ(said, report.damaged);
            const std::string first = saved(db, ZHostDrawing::kDxf);
            EXPECT_EQ(kind, tableHolding(first, "31"));
            EXPECT_EQ(kind, tableHolding(first, "32"));
            const std::vector<std::string> tables = recordsOf(first, "TABLE", {2, 70});
            EXPECT_EQ(1, std::count(tables.begin(), tables.end(), "2=" + kind + " 70=2"));
            expectSavesSettle(db, first);
        }
}

// A block's begin (its BLOCK entity) is no object of the drawing, but other programs (dxf-writer)
// give its handle as the owner of the block's entities: that owner is the block's record, in either
// space and in a block of the drawing's own, with nothing said; saved, each entity stays there.
TEST(DrawingFile, OwnerNamingABlocksBeginIsThatBlocksRecord)
{
    const std::string record = "100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 ";
    auto block = [](const std::string& name, const std::string& begin, const std::string& end,
                    const std::string& owner, const std::string& entities) {
        return "0 BLOCK;5 " + begin + ";330 " + owner + ";100 AcDbEntity;8 0;100 AcDbBlockBegin;2 " + name +
               ";70 0;10 0;20 0;30 0;3 " + name + ";" + entities + "0 ENDBLK;5 " + end + ";330 " + owner +
               ";100 AcDbEntity;8 0;100 AcDbBlockEnd;";
    };
    auto line = [](const std::string& handle, const std::string& owner) {
        return "0 LINE;5 " + handle + ";330 " + owner +
               ";100 AcDbEntity;8 0;100 AcDbLine;10 0;20 0;30 0;11 1;21 1;31 0;";
    };
    const std::string text = dxfOf(
        "0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 3;0 BLOCK_RECORD;5 "
        "1F;330 1;" +
        record + "*Model_Space;0 BLOCK_RECORD;5 1E;330 1;" + record +
        "*Paper_Space;0 BLOCK_RECORD;5 30;330 1;" + record + "Door;0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;" +
        block("*Model_Space", "20", "21", "1F", "") + block("*Paper_Space", "22", "23", "1E", "") +
        block("Door", "24", "25", "30", line("40", "24")) + "0 ENDSEC;0 SECTION;2 ENTITIES;" +
        line("41", "20") + line("42", "22") + "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_EQ(std::vector<std::wstring>(), report.damaged);
    const std::map<std::wstring, std::vector<std::wstring>> expected = {
        {L"*Model_Space", {L"LINE"}}, {L"*Paper_Space", {L"LINE"}}, {L"Door", {L"LINE"}}};
    EXPECT_EQ(expected, blocksOf(db));
    const std::string first = saved(db, ZHostDrawing::kDxf);
    std::vector<std::string> lines = recordsOf(first, "LINE", {5, 330});
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ((std::vector<std::string>{"5=40 330=30", "5=41 330=1F", "5=42 330=1E"}), lines);
    expectSavesSettle(db, first, [&expected](AcDbDatabase& back) { EXPECT_EQ(expected, blocksOf(back)); });
}

// A report the read gives of many objects alike says the first 50 and counts the rest in one line:
// a large drawing whose every entity names a missing owner is not answered with a line for each.
TEST(DrawingFile, ManyObjectsReportedAlikeAreCountedAfterTheFirst)
{
    const std::string layers =
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Walls;"
        "70 0;62 7;6 Continuous;";
    auto lines = [](const std::function<std::string(int)>& head, const char* start = "10 0") {
        std::string out;
        for (int i = 0; i < 60; ++i)
            out += "0 LINE;" + head(i) + "100 AcDbEntity;8 0;100 AcDbLine;" + start +
                   ";20 0;30 0;11 1;21 1;31 0;";
        return out;
    };
    auto hex = [](int i) { return hexOf(Adesk::UInt64(0x100 + i)); };
    const struct
    {
        const char* what;
        std::string text;
        std::wstring each;  // in each object's line
        std::wstring rest;  // the last line
    } cases[] = {
        {"owners not in the drawing", "0 SECTION;2 ENTITIES;" + lines([&hex](int i) {
                                          return "5 " + hex(i) + ";330 99;";
                                      }) + "0 ENDSEC;0 EOF",
         L"(LINE): its owner 99 is not in the drawing; it is kept in model space",
         L"and 10 more objects name an owner that is not in the drawing; each is kept where it would go "
         L"without one"},
        {"owners that cannot hold them",
         layers + "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;" +
             lines([&hex](int i) { return "5 " + hex(i) + ";330 10;"; }) + "0 ENDSEC;0 EOF",
         L"(LINE): its owner 10 cannot hold it; it is kept in model space",
         L"and 10 more objects name an owner that cannot hold them; each is kept where it would go without "
         L"one"},
        {"sequences naming another owner",
         [] {
             std::string text = "0 SECTION;2 ENTITIES;";
             for (int i = 0; i < 60; ++i) {
                 auto handle = [i](int k) { return "5 " + hexOf(Adesk::UInt64(0x100 + 3 * i + k)) + ";"; };
                 text += "0 POLYLINE;" + handle(0) + "100 AcDbEntity;8 0;100 AcDb3dPolyline;66 1;70 8;" +
                         "0 VERTEX;" + handle(1) + "330 99;100 AcDbEntity;8 0;100 AcDbVertex;" +
                         "100 AcDb3dPolylineVertex;10 0;20 0;30 0;70 32;" + "0 SEQEND;" + handle(2) +
                         "330 99;100 AcDbEntity;8 0;";
             }
             return text + "0 ENDSEC;0 EOF";
         }(),
         L"(POLYLINE): the records of its sequence name 99 as their owner; they are kept in its sequence",
         L"and 10 more sequences' records name another owner than their entity; each is kept in its "
         L"sequence"},
        {"owners that would make them their own",
         [&hex] {
             std::string text =
                 "0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 60;";
             for (int i = 0; i < 60; ++i)
                 text += "0 BLOCK_RECORD;5 " + hex(i) + ";330 " + hex(i) +
                         ";100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 B" + std::to_string(i) + ";";
             return text + "0 ENDTAB;0 ENDSEC;0 EOF";
         }(),
         L" would make it its own owner; it is kept in its table",
         L"and 10 more objects name an owner that would make them their own; each is kept where it would go "
         L"without one"},
        {"records damaged",
         "0 SECTION;2 ENTITIES;" + lines([&hex](int i) { return "5 " + hex(i) + ";"; }, "10 x") +
             "0 ENDSEC;0 EOF",
         L"(LINE): its record is damaged", L"and 10 more objects' records are damaged; each is kept as read"},
        {"handles out of range", "0 SECTION;2 ENTITIES;" + lines([](int i) {
                                     return "5 " + hexOf(Adesk::UInt64(0x4000000000000010ull + i)) + ";";
                                 }) + "0 ENDSEC;0 EOF",
         L"(LINE): its handle is out of range; it is given a new one",
         L"and 10 more objects' handles are out of range; each is given a new one"},
        {"names of an earlier record",
         [&layers] {
             std::string text = layers;
             for (int i = 0; i < 60; ++i)
                 text += "0 LAYER;5 " + hexOf(Adesk::UInt64(0x100 + i)) +
                         ";330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 WALLS;70 0;62 7;6 "
                         "Continuous;";
             return text + "0 ENDTAB;0 ENDSEC;0 EOF";
         }(),
         L"(LAYER): its name \"WALLS\" is record 10's; it is taken as that record, its own fields left out",
         L"and 10 more records are named as an earlier record of their table; each is taken as that record, "
         L"its own fields left out"},
        {"entries of nothing",
         [] {
             std::string text = "0 SECTION;2 OBJECTS;0 DICTIONARY;5 C;330 0;100 AcDbDictionary;";
             for (int i = 0; i < 60; ++i)
                 text += "3 Key" + std::to_string(i) + ";350 " + hexOf(Adesk::UInt64(0x900 + i)) + ";";
             return text + "0 ENDSEC;0 EOF";
         }(),
         L"object C (DICTIONARY): its entry \"Key",
         L"and 10 more entries name objects that are not in the drawing; each is left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dxfOf(c.text), &report));
        EXPECT_EQ(51u, report.damaged.size());
        EXPECT_EQ(50u, reported(report, c.each));
        ASSERT_FALSE(report.damaged.empty());
        EXPECT_EQ(c.rest, report.damaged.back());
    }
}

// A damaged chunk of the binary form may name a standard linetype by one name and hold a record of
// another: read as it stands, the record takes its own name, and the drawing is given the standard
// one again, so that it saves what it will read.
TEST(DrawingFile, AStandardLinetypeRenamedByItsDamagedChunkIsMadeAgain)
{
    AcDbDatabase session;
    std::string dwg = saved(session, ZHostDrawing::kDwg);
    // Names are UTF-32: the chunk gives the record's name after its key.
    std::string name;
    for (const char c : std::string("ByBlock")) name += std::string(1, c) + std::string(3, '\0');
    const size_t key = dwg.find(name), own = dwg.find(name, key + name.size());
    ASSERT_NE(std::string::npos, own);
    dwg[own + name.size() - 4] = 'x';
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, dwg, &report));
    EXPECT_EQ(1u, report.damaged.size());
    EXPECT_FALSE(linetypeNamed(db, L"ByBlocx").isNull());
    EXPECT_FALSE(linetypeNamed(db, L"ByBlock").isNull());
    EXPECT_EQ(db.byBlockLinetype(), linetypeNamed(db, L"ByBlock"));
    expectSavesSettle(db, saved(db, ZHostDrawing::kDxf));
}

namespace {

// The DIMENSION records of DXF text by handle: their items but the handle and the owner.
std::map<std::string, std::vector<std::pair<int, std::string>>> dimensionRecords(const std::string& dxf)
{
    HostDxfFiler f;
    std::map<std::string, std::vector<std::pair<int, std::string>>> out;
    EXPECT_TRUE(f.setText(dxf));
    std::vector<std::pair<int, std::string>>* pRecord = nullptr;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) pRecord = item.value == "DIMENSION" ? &out[""] : nullptr;
        if (!pRecord || item.code == 0 || item.code == 330) continue;
        if (item.code == 5)
            pRecord = &out[std::string(item.value)];
        else
            pRecord->emplace_back(item.code, std::string(item.value));
    }
    out.erase("");
    return out;
}

// The first value of each group code of a record but its markers.
std::map<int, std::string> firstValues(const std::vector<std::pair<int, std::string>>& record)
{
    std::map<int, std::string> out;
    for (const auto& item : record)
        if (item.first != 100) out.insert(item);
    return out;
}

}  // namespace

// DXF writes reals as finite decimals and integers as decimals within their group's range. Another
// text where an entity's number is read (a coordinate, a radius, a colour index, a true colour)
// makes its record damaged: reported, the entity kept as read (a proxy, which draws nothing), and
// the record saved back as the file held it, never as a number; read again, it is the same.
TEST(DrawingFile, NonNumbersInAnEntityKeepItsRecordAsRead)
{
    std::vector<std::pair<const char*, std::string>> records;
    for (const char* real : {"1e999", "-1e999", "inf", "nan", "NaN", "0x10", "1.5x", "", "1e"}) {
        records.emplace_back(real, std::string("LINE;5 30;100 AcDbEntity;8 0;100 AcDbLine;10 ") + real +
                                       ";20 2.0;30 0.0;11 4.0;21 6.0;31 0.0");
        records.emplace_back(real,
                             std::string("CIRCLE;5 30;100 AcDbEntity;8 0;100 AcDbCircle;10 1.0;20 2.0;30 "
                                         "0.0;40 ") +
                                 real);
    }
    for (const char* index : {"0x10", "1.5", "70000"})
        records.emplace_back(index, std::string("LINE;5 30;100 AcDbEntity;8 0;62 ") + index +
                                        ";100 AcDbLine;10 1.0;20 2.0;30 0.0;11 4.0;21 6.0;31 0.0");
    records.emplace_back("99999999999",
                         "LINE;5 30;100 AcDbEntity;8 0;420 99999999999;100 AcDbLine;10 1.0;"
                         "20 2.0;30 0.0;11 4.0;21 6.0;31 0.0");
    for (const auto& r : records) {
        SCOPED_TRACE(r.second);
        const std::string text = dxfOf("0 SECTION;2 ENTITIES;0 " + r.second + ";0 ENDSEC;0 EOF");
        // The record as the file holds it, from its first section (its code lines as a save writes
        // them).
        HostDxfFiler items;
        ASSERT_TRUE(items.setText(dxfOf(r.second.substr(r.second.find("100 AcDbEntity")))));
        const std::string record = items.text();
        std::string first;
        for (int round = 0; round < 2; ++round) {
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, round == 0 ? text : first, &report));
            EXPECT_EQ(1u, reported(report, L"its record is damaged"));
            ASSERT_EQ(1u, report.damaged.size());
            EXPECT_NE(std::wstring::npos, report.damaged[0].find(L"; it is kept as read"));
            const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
            ASSERT_EQ(1u, ids.size());
            AcDbObject* p = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, ids[0], AcDb::kForRead));
            EXPECT_TRUE(AcDbProxyEntity::cast(p));
            p->close();
            const std::string again = saved(db, ZHostDrawing::kDxf);
            EXPECT_NE(std::string::npos, again.find(record));
            if (round == 1) {
                EXPECT_EQ(first, again);
            }
            first = again;
        }
    }
}

// The header's variables, the class rows, the tables' records and the blocks' begins are read too:
// a value there that is no number of its group is reported and not taken (the drawing keeps its
// own, which a save writes as a number), or, for a block's begin, kept as the file held it.
TEST(DrawingFile, NonNumbersInTheDrawingsStructureAreReportedAndNotTaken)
{
    const AcDbDatabase fresh(false, true);
    const std::string text = dxfOf(
        "0 SECTION;2 HEADER;9 $INSUNITS;70 0x10;9 $LUNITS;70 1.5;0 ENDSEC;"
        "0 SECTION;2 CLASSES;0 CLASS;1 ZOLT_SHAPE;2 ZoltShape;3 App;90 0x10;91 1;280 0;281 1;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 DIMSTYLE;5 4;330 0;100 AcDbSymbolTable;70 1;"
        "0 DIMSTYLE;105 12;330 4;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Big;70 0;41 nan;"
        "140 1e999;0 ENDTAB;"
        "0 TABLE;2 BLOCK_RECORD;5 9;330 0;100 AcDbSymbolTable;70 1;"
        "0 BLOCK_RECORD;5 17;330 9;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 Box;70 0;"
        "0 ENDTAB;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;0 BLOCK;5 18;330 17;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 Box;70 0;10 0x10;"
        "20 inf;30 0.0;3 Box;0 ENDBLK;5 19;330 17;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_EQ(1u, reported(report, L"header variable $INSUNITS is not a number"));
    EXPECT_EQ(1u, reported(report, L"header variable $LUNITS is not a number"));
    EXPECT_EQ(1u, reported(report, L"class row of ZOLT_SHAPE has a value that is not a number"));
    EXPECT_EQ(1u, reported(report, L"(DIMSTYLE): its record is damaged"));
    EXPECT_EQ(1u, reported(report, L"block Box: its base point is not a number"));
    EXPECT_EQ(5u, report.damaged.size());
    EXPECT_EQ(fresh.insunits(), db.insunits());
    EXPECT_EQ(fresh.lunits(), db.lunits());
    const AcDbDimStyleTableRecord newStyle;
    EXPECT_EQ(std::make_pair(newStyle.dimasz(), newStyle.dimtxt()), dimSizes(db, L"Big"));
    AcDbBlockTable* pBlocks = nullptr;
    ASSERT_EQ(Acad::eOk, db.getBlockTable(pBlocks, AcDb::kForRead));
    AcDbBlockTableRecord* pBox = nullptr;
    ASSERT_EQ(Acad::eOk, pBlocks->getAt(L"Box", pBox, AcDb::kForRead));
    pBlocks->close();
    EXPECT_EQ(AcGePoint3d::kOrigin, pBox->origin());
    pBox->close();

    // Saved, the drawing holds numbers where it read none, but in the block's begin, kept as read.
    const std::string again = saved(db, ZHostDrawing::kDxf);
    EXPECT_NE(std::string::npos, again.find(" 10\n0x10\n 20\ninf\n 30\n0.0\n"));
    for (const char* none : {"nan", "1e999", " 90\n16\n"})
        EXPECT_EQ(std::string::npos, again.find(none)) << none;
    AcDbDatabase back(false, true);
    ZHostDrawing::Report backReport;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, again, &backReport));
    ASSERT_EQ(1u, backReport.damaged.size());
    EXPECT_EQ(1u, reported(backReport, L"block Box: its base point is not a number"));
    EXPECT_EQ(again, saved(back, ZHostDrawing::kDxf));
}

// DXF names every kind of dimension DIMENSION. Each record is made as the class it names: by its
// markers (another program's, or the stand-in's earlier layout with the angle in a section of its
// own), or, without markers, by the kind in its type's low bits; a kind the stand-in has no class of
// (angular, ordinate) is kept as read and draws nothing. Each draws along its kind's line and comes
// back the same through DXF and through the binary form: another program's records with their groups
// as read (those without markers each group's first value), the stand-in's in its layout of now.
TEST(DrawingFile, DimensionsAreMadeAsTheKindTheirRecordsName)
{
    // The same points for all: a rotated dimension at 30 degrees measures them along its angle, an
    // aligned one along the extension-line points, at 30.96 degrees.
    const std::string points = "10 20;20 5;30 0;11 22.5;21 6;31 0;";
    const std::string xLines = "13 20;23 0;33 0;14 25;24 3;34 0;";
    const std::string angular = "15 30;25 0;35 0;16 30;26 5;36 0;";
    const std::string marked = "100 AcDbEntity;8 0;100 AcDbDimension;" + points;
    const double kDegree = std::atan(1.0) / 45, kAligned = std::atan2(3.0, 5.0) / kDegree, kNothing = -1;
    enum Back
    {
        kAsRead,        // every item
        kGroupsAsRead,  // the first value of every group code
        kLayoutOfNow    // the stand-in's own records
    };
    const struct
    {
        const char* what;
        std::string record;  // after its handle
        const wchar_t* cls;
        double drawnAt;  // the angle of the drawn dimension line, in degrees
        Back back;
    } cases[] = {
        {"rotated",
         marked + "2 *D1;70 32;100 AcDbAlignedDimension;" + xLines + "50 30;100 AcDbRotatedDimension;",
         L"AcDbRotatedDimension", 30, kAsRead},
        {"aligned", marked + "2 *D2;70 33;100 AcDbAlignedDimension;" + xLines, L"AcDbAlignedDimension",
         kAligned, kAsRead},
        {"rotated without markers", "8 0;2 *D3;" + points + "70 32;" + xLines + "50 30;",
         L"AcDbRotatedDimension", 30, kGroupsAsRead},
        {"aligned without markers", "8 0;2 *D4;" + points + "70 33;" + xLines, L"AcDbAlignedDimension",
         kAligned, kGroupsAsRead},
        {"the stand-in's earlier rotated",
         "100 AcDbEntity;8 0;100 AcDbDimension;" + xLines + points +
             "53 0;1 <>;100 AcDbRotatedDimension;50 0.5;",
         L"AcDbRotatedDimension", 0.5 / kDegree, kLayoutOfNow},
        {"the stand-in's earlier aligned",
         "100 AcDbEntity;8 0;100 AcDbDimension;" + xLines + points + "53 0;1 <>;100 AcDbAlignedDimension;",
         L"AcDbAlignedDimension", kAligned, kLayoutOfNow},
        {"angular", marked + "2 *D5;70 34;100 AcDb2LineAngularDimension;" + xLines + angular,
         L"AcDbProxyEntity", kNothing, kAsRead},
        {"angular without markers", "8 0;2 *D6;" + points + "70 2;" + xLines + angular, L"AcDbProxyEntity",
         kNothing, kAsRead},
        {"ordinate", marked + "2 *D7;70 102;100 AcDbOrdinateDimension;" + xLines, L"AcDbProxyEntity",
         kNothing, kAsRead},
    };
    std::string entities;
    for (size_t i = 0; i < std::size(cases); ++i)
        entities += "0 DIMENSION;5 " + std::to_string(40 + i) + ";" + cases[i].record;
    const std::string text = dxfOf("0 SECTION;2 ENTITIES;" + entities + "0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    for (auto& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    AcDbDatabase again(false, true), throughDwg(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, dxf, &report));
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&throughDwg, saved(db, ZHostDrawing::kDwg), &report));
    EXPECT_EQ(dxf, saved(again, ZHostDrawing::kDxf));
    EXPECT_EQ(dxf, saved(throughDwg, ZHostDrawing::kDxf));
    const auto read = dimensionRecords(text), written = dimensionRecords(dxf);
    for (AcDbDatabase* pDb : {&db, &again, &throughDwg}) {
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(pDb);
        ASSERT_EQ(std::size(cases), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.what);
            AcDbEntity* pEnt = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[i], AcDb::kForRead));
            EXPECT_STREQ(c.cls, pEnt->isA()->name());
            HostWorldDraw wd;
            pEnt->worldDraw(&wd);
            pEnt->close();
            const HostGiRecording::List& drawn = wd.recording().primitives();
            if (c.drawnAt == kNothing) {
                EXPECT_TRUE(drawn.empty());
                continue;
            }
            // The figure stands along the dimension line.
            const auto figure = std::find_if(drawn.begin(), drawn.end(), [](const HostGiPrimitive& p) {
                return p.kind == HostGiPrimitive::kText;
            });
            ASSERT_NE(drawn.end(), figure);
            EXPECT_NEAR(c.drawnAt, std::atan2(figure->direction.y, figure->direction.x) / kDegree, 1e-9);
        }
    }
    ASSERT_EQ(std::size(cases), read.size());
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string handle = std::to_string(40 + i);
        if (cases[i].back == kAsRead) {
            EXPECT_EQ(read.at(handle), written.at(handle));
        } else if (cases[i].back == kGroupsAsRead) {
            EXPECT_EQ(firstValues(read.at(handle)), firstValues(written.at(handle)));
        }
    }
}

// A record may name the stand-in's class rather than its DXF name; a dimension's is then made as its
// markers say, as the DIMENSION record its save writes will be read: the next read takes the same.
TEST(DrawingFile, DimensionNamedByItsClassIsMadeAsItsMarkersSay)
{
    const std::string text = dxfOf(
        "0 SECTION;2 ENTITIES;0 AcDbAlignedDimension;5 40;100 AcDbEntity;8 0;100 AcDbDimension;10 20;20 5;"
        "30 0;11 22.5;21 6;31 0;100 AcDbAlignedDimension;13 20;23 0;33 0;14 25;24 3;34 0;50 30;"
        "100 AcDbRotatedDimension;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_TRUE(report.damaged.empty());
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(1u, ids.size());
    AcDbEntity* pEnt = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, ids[0], AcDb::kForRead));
    EXPECT_STREQ(L"AcDbRotatedDimension", pEnt->isA()->name());
    pEnt->close();
    const std::string dxf = saved(db, ZHostDrawing::kDxf);
    AcDbDatabase again(false, true);
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, dxf, &report));
    EXPECT_EQ(dxf, saved(again, ZHostDrawing::kDxf));
}

namespace {

// What each entity of model space is: the class it was made as, or, kept as read, "kept" and the class
// name it keeps (none for a kind the stand-in has no class of).
std::vector<std::wstring> kindsOf(AcDbDatabase& db)
{
    std::vector<std::wstring> out;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
        AcDbObject* p = nullptr;
        if (acdbOpenAcDbObject(p, id, AcDb::kForRead) != Acad::eOk) {
            out.push_back(L"does not open");
            continue;
        }
        const AcDbProxyEntity* pKept = AcDbProxyEntity::cast(p);
        out.push_back(pKept ? L"kept " + pKept->originalClassName : p->isA()->name());
        p->close();
    }
    return out;
}

// DXF's records of kinds that share their DXF name with a class of the stand-in: dimensions, their
// extension-line points damaged where marked (a real that is no number), and polylines.
const char kRotatedDim[] =
    "0 DIMENSION;5 40;100 AcDbEntity;8 0;100 AcDbDimension;2 *D1;10 20;20 5;30 0;11 22.5;21 6;31 0;70 32;"
    "100 AcDbAlignedDimension;13 20;23 0;33 0;14 $;24 3;34 0;50 30;100 AcDbRotatedDimension;";
const char kAlignedDim[] =
    "0 DIMENSION;5 41;100 AcDbEntity;8 0;100 AcDbDimension;2 *D2;10 20;20 5;30 0;11 22.5;21 6;31 0;70 33;"
    "100 AcDbAlignedDimension;13 20;23 0;33 0;14 $;24 3;34 0;";
const char kAngularDim[] =
    "0 DIMENSION;5 42;100 AcDbEntity;8 0;100 AcDbDimension;2 *D3;10 20;20 5;30 0;11 22.5;21 6;31 0;70 34;"
    "100 AcDb2LineAngularDimension;13 20;23 0;33 0;14 25;24 3;34 0;15 30;25 0;35 0;16 30;26 5;36 0;";
const char kRadialDim[] =
    "0 DIMENSION;5 43;100 AcDbEntity;8 0;100 AcDbDimension;2 *D4;10 60;20 0;30 0;11 62.5;21 2.5;31 0;70 36;"
    "100 AcDbRadialDimension;15 62.1;25 2.1;35 0;40 0;";
const char kPolyfaceMesh[] =
    "0 POLYLINE;5 44;100 AcDbEntity;8 0;100 AcDbPolyFaceMesh;90 3;10 $;20 0;30 0;10 1;20 0;30 0;"
    "10 0;20 1;30 0;91 1;71 1;72 2;73 3;74 0;";
const char kArrayInsert[] =
    "0 INSERT;5 48;100 AcDbEntity;8 0;100 AcDbMInsertBlock;2 B;10 $;20 0.0;30 0.0;70 2;44 5.0;";
const char kPlainInsert[] = "0 INSERT;5 49;100 AcDbEntity;8 0;100 AcDbBlockReference;2 B;10 $;20 0.0;30 0.0;";
const char kPolyline2d[] =
    "0 POLYLINE;5 45;100 AcDbEntity;8 0;100 AcDb2dPolyline;66 1;10 0.0;20 0.0;30 0.0;70 0;"
    "0 VERTEX;5 46;100 AcDbEntity;8 0;100 AcDbVertex;100 AcDb2dVertex;10 1.0;20 1.0;30 0.0;70 0;"
    "0 SEQEND;5 47;100 AcDbEntity;8 0;";

// The record with its marked value as given.
std::string withValue(const char* record, const char* value)
{
    std::string out = record;
    for (size_t at = out.find('$'); at != std::string::npos; at = out.find('$')) out.replace(at, 1, value);
    return out;
}

}  // namespace

// DXF gives every kind of dimension one name, a 2D polyline the polyface mesh's, and an array insert
// the plain insert's; the read tells a record of these its kind by its markers. A damaged record of
// the stand-in's class is kept as read under that class, and the class row a save writes for it
// counts it alone, not the records of other kinds beside it that are kept as read too (angular and
// radial dimensions, a 2D polyline, an insert of the other kind); a read of the save, DXF or through
// the binary form, gives those no class, and each comes back as read, where it stood (one among the
// objects is no entity of model space). The binary form saves the same again.
TEST(DrawingFile, ClassRowOfADamagedRecordCountsOnlyTheRecordsOfItsClass)
{
    const struct
    {
        const char* what;
        std::string entities;
        std::vector<std::string> rows;  // the first save's class rows
        std::vector<std::wstring> kinds;
    } cases[] = {
        {"rotated dimension",
         withValue(kRotatedDim, "nan") + kAngularDim + kRadialDim,
         {"1=DIMENSION 2=AcDbRotatedDimension 91=1"},
         {L"kept AcDbRotatedDimension", L"kept ", L"kept "}},
        {"rotated and aligned dimensions",
         withValue(kRotatedDim, "nan") + kRadialDim + withValue(kAlignedDim, "nan"),
         {"1=DIMENSION 2=AcDbRotatedDimension 91=1", "1=DIMENSION 2=AcDbAlignedDimension 91=1"},
         {L"kept AcDbRotatedDimension", L"kept ", L"kept AcDbAlignedDimension"}},
        {"polyface mesh",
         withValue(kPolyfaceMesh, "nan") + kPolyline2d,
         {"1=POLYLINE 2=AcDbPolyFaceMesh 91=1"},
         {L"kept AcDbPolyFaceMesh", L"kept ", L"kept ", L"kept "}},
        {"array and plain inserts",
         withValue(kArrayInsert, "nan") + withValue(kPlainInsert, "nan"),
         {"1=INSERT 2=AcDbMInsertBlock 91=1", "1=INSERT 2=AcDbBlockReference 91=1"},
         {L"kept AcDbMInsertBlock", L"kept AcDbBlockReference"}},
        // An angular dimension standing among the objects without an owner stays there.
        {"rotated dimension beside one of another kind among the objects",
         withValue(kRotatedDim, "nan") + "0 ENDSEC;0 SECTION;2 OBJECTS;" + kAngularDim,
         {"1=DIMENSION 2=AcDbRotatedDimension 91=1"},
         {L"kept AcDbRotatedDimension"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = dxfOf("0 SECTION;2 ENTITIES;" + c.entities + "0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        EXPECT_EQ(c.rows.size(), reported(report, L"its record is damaged"));  // one row for each
        EXPECT_EQ(c.kinds, kindsOf(db));
        const std::string first = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(c.rows, recordsOf(first, "CLASS", {1, 2, 91}));
        AcDbDatabase again(false, true), throughDwg(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, first, &report));
        EXPECT_EQ(c.kinds, kindsOf(again));
        const std::string dwg = saved(again, ZHostDrawing::kDwg);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&throughDwg, dwg, &report));
        EXPECT_EQ(c.kinds, kindsOf(throughDwg));
        EXPECT_EQ(first, saved(again, ZHostDrawing::kDxf));
        EXPECT_EQ(first, saved(throughDwg, ZHostDrawing::kDxf));
        EXPECT_TRUE(dwg == saved(throughDwg, ZHostDrawing::kDwg));
        const auto read = dimensionRecords(text),
                   written = dimensionRecords(saved(throughDwg, ZHostDrawing::kDxf));
        EXPECT_EQ(read, written);
    }
}

// A binary drawing may keep a record as DXF text under the class of another kind of its DXF name (an
// earlier save gave a kept radial dimension the rotated one's class, a 2D polyline the polyface
// mesh's): the record is told its kind by its markers, as DXF reads it, is kept as read under no class,
// counts in no class row, and comes back as it was read.
TEST(DrawingFile, RecordKeptAsDxfInTheBinaryFormIsToldItsKindByItsMarkers)
{
    const struct
    {
        const char* what;
        std::string type, entity;  // the entity's type and its records, its own first
        const wchar_t* cls;
    } cases[] = {
        {"radial dimension", "DIMENSION", kRadialDim, L"AcDbRotatedDimension"},
        {"2D polyline", "POLYLINE", kPolyline2d, L"AcDbPolyFaceMesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The entity's record as a proxy keeps it: from its first section to the next entity.
        const size_t from = c.entity.find("100 AcDbEntity");
        HostDxfFiler items;
        ASSERT_TRUE(items.setText(dxfOf(c.entity.substr(from, c.entity.find(";0 ", from) - from))));
        AcDbDatabase db;
        AcDbProxyEntity* p = new AcDbProxyEntity;
        p->originalClassName = c.cls;
        p->originalDxfName = std::wstring(c.type.begin(), c.type.end());
        p->form = ZHostDrawing::kDxf;
        p->dxfRecord = items.text();
        append(db, p);
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, ZHostDrawing::kDwg), &report));
        for (const std::wstring& d : report.damaged) ADD_FAILURE() << std::string(d.begin(), d.end());
        EXPECT_EQ(std::vector<std::wstring>{L"kept "}, kindsOf(back));
        const std::string dxf = saved(back, ZHostDrawing::kDxf);
        EXPECT_NE(std::string::npos, dxf.find(items.text())) << dxf;
        // The row the file held for the class stays, counting none.
        const std::wstring cls = c.cls;
        EXPECT_EQ(
            std::vector<std::string>{"1=" + c.type + " 2=" + std::string(cls.begin(), cls.end()) + " 91=0"},
            recordsOf(dxf, "CLASS", {1, 2, 91}));
    }
}

// A table record is named by the first 2 of its own class's section; where that has none (the
// stand-in's older layout), by the first of its common section; without markers, by its first. Any
// other 2 is an item the record keeps where it stood: a save writes the name in the record's own
// section, and a read of the save takes the record by that name again, not by the stray one.
TEST(DrawingFile, RecordsKeepTheirNamesAndAStrayNameWhereItStood)
{
    const struct
    {
        const char* what;
        const char* record;
        const char* names;  // record A's 5 and 2 items as saved
    } cases[] = {
        {"older layout",
         "100 AcDbSymbolTableRecord;50 X;2 DASHED;70 0;2 ByLayer;100 AcDbLinetypeTableRecord;3 Dashes",
         "5=A 2=ByLayer 2=DASHED"},
        {"older layout, no section of its class", "100 AcDbSymbolTableRecord;50 X;2 DASHED;70 0;2 ByLayer",
         "5=A 2=ByLayer 2=DASHED"},
        {"stray ahead of the name",
         "100 AcDbSymbolTableRecord;2 ByLayer;100 AcDbLinetypeTableRecord;2 DASHED;70 0",
         "5=A 2=ByLayer 2=DASHED"},
        {"no markers", "2 DASHED;70 0;2 ByLayer", "5=A 2=DASHED 2=ByLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = dxfOf(
            "0 SECTION;2 TABLES;0 TABLE;2 LTYPE;5 3;330 0;100 AcDbSymbolTable;70 1;"
            "0 LTYPE;5 A;330 3;" +
            std::string(c.record) + ";0 ENDTAB;0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, nullptr));
        EXPECT_EQ(0xAu, handleOf(linetypeNamed(db, L"DASHED")));
        const std::string first = saved(db, ZHostDrawing::kDxf);
        std::vector<std::string> names = recordsOf(first, "LTYPE", {5, 2});
        EXPECT_EQ(1, std::count(names.begin(), names.end(), c.names));
        expectSavesSettle(db, first, [](AcDbDatabase& back) {
            EXPECT_EQ(0xAu, handleOf(linetypeNamed(back, L"DASHED")));
            EXPECT_NE(linetypeNamed(back, L"DASHED"), back.byLayerLinetype());
        });
    }
}

// The class rows of the objects a drawing keeps are the same whatever order the objects are placed
// in: an entity that names no owner, in a file without model space, waits for the space to be made,
// after an object the file has after it; a read of the save places it first. The rows stand in the
// file's order, and a row shared by an object and an entity says its objects are not all entities
// (were it to say they are, a read of the save would move the object into model space).
TEST(DrawingFile, ClassRowsAreTheSameWhateverOrderTheObjectsArePlacedIn)
{
    const struct
    {
        const char* what;
        const char* classes;
        const char* entity;
        const char* object;
        std::vector<std::string> rows;  // as the first save writes them
    } cases[] = {
        {"a row each",
         "0 CLASS;1 ZOLT_A;2 ZoltA;3 App;90 0;91 1;280 0;281 1;"
         "0 CLASS;1 ZOLT_B;2 ZoltB;3 App;90 0;91 1;280 0;281 0;",
         "0 ZOLT_A;5 30;100 AcDbEntity;8 0;100 ZoltA;40 1.0;",
         "0 ZOLT_B;5 31;100 ZoltB;40 2.0;",
         {"1=ZOLT_A 91=1 281=1", "1=ZOLT_B 91=1 281=0"}},
        {"a row shared",
         "0 CLASS;1 ZOBJ;2 ZoltObj;3 App;90 0;91 2;280 0;281 0;",
         "0 ZOBJ;5 30;100 AcDbEntity;8 0;100 ZoltObj;40 1.0;",
         "0 ZOBJ;5 31;100 ZoltObj;40 2.0;",
         {"1=ZOBJ 91=2 281=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text =
            dxfOf(std::string("0 SECTION;2 CLASSES;") + c.classes + "0 ENDSEC;" + "0 SECTION;2 ENTITIES;" +
                  c.entity + "0 ENDSEC;" + "0 SECTION;2 OBJECTS;" + c.object + "0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, nullptr));
        const std::string first = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(c.rows, recordsOf(first, "CLASS", {1, 91, 281}));
        expectSavesSettle(db, first);
    }
}

// An application's group (102) not closed before the record's first marker, or at all in a record
// without markers, is its opening item alone: the owner and the record after it read as they stand,
// the record written once (the owner, 0, is none, and the save names none), and a save read again
// saves the same.
TEST(DrawingFile, ApplicationGroupLeftOpenIsItsOpeningItemAlone)
{
    const struct
    {
        const char* what;
        const char* type;
        const char* object;
        const char* saved;  // as the save writes it
    } cases[] = {
        {"before the record's first marker", "VISUALSTYLE",
         "5 6A;102 {ACAD_REACTORS;330 0;100 AcDbVisualStyle;2 Flat;70 21",
         "5=6A 102={ACAD_REACTORS 100=AcDbVisualStyle 2=Flat 70=21"},
        {"in a record without markers", "MATERIAL", "5 20;102 {ACAD_REACTORS;330 0;46 1.0;94 63",
         "5=20 102={ACAD_REACTORS 46=1.0 94=63"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db,
                                                         dxfOf(std::string("0 SECTION;2 OBJECTS;0 ") +
                                                               c.type + ";" + c.object + ";0 ENDSEC;0 EOF"),
                                                         nullptr));
        const std::string first = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(std::vector<std::string>{c.saved},
                  recordsOf(first, c.type, {5, 102, 330, 100, 2, 70, 46, 94}));
        expectSavesSettle(db, first);
    }
}

// The binary form holds finite reals only, as DXF does. A NaN or an infinity in a record (a double,
// a point's coordinate or a vector's, of a host entity or of another application's) makes the record
// damaged: reported as a value of another type, the object kept as read (a proxy, which draws
// nothing), a binary save writing the record back as the file held it; read again, the same.
TEST(DrawingFile, RealsThatAreNotFiniteNumbersInABinaryRecordKeepItAsRead)
{
    TestDuctClass cls;
    AcDbDatabase db;
    fill(db, true);
    const std::string dwg = saved(db, ZHostDrawing::kDwg);
    const struct
    {
        const wchar_t* cls;
        HostDwgFiler::Type type;
        int nth, coordinate;
    } places[] = {
        {L"AcDbLine", HostDwgFiler::kTDouble, 1, 0},    // its linetype scale
        {L"AcDbLine", HostDwgFiler::kTPoint3d, 1, 1},   // its start
        {L"AcDbLine", HostDwgFiler::kTVector3d, 1, 2},  // its normal
        {L"AcDbCircle", HostDwgFiler::kTDouble, 2, 0},  // its radius
        {L"AcDbCircle", HostDwgFiler::kTPoint3d, 1, 0},
        {L"TestDuct", HostDwgFiler::kTDouble, 2, 0},  // its width
    };
    for (const auto& place : places) {
        for (uint64_t bits : {0x7FF8000000000000u, 0x7FF0000000000000u, 0xFFF0000000000000u}) {
            SCOPED_TRACE(std::string(place.cls, place.cls + std::wcslen(place.cls)) + " value " +
                         std::to_string(place.type) + "#" + std::to_string(place.nth) + "[" +
                         std::to_string(place.coordinate) + "] = " + std::to_string(bits));
            std::string record;
            const std::string damaged =
                withRealBits(dwg, place.cls, place.type, place.nth, place.coordinate, bits, &record);
            ASSERT_FALSE(damaged.empty());
            std::string first;
            for (int round = 0; round < 2; ++round) {
                AcDbDatabase back(false, true);
                ZHostDrawing::Report report;
                ASSERT_EQ(Acad::eOk,
                          ZHostDrawing::readFromBytes(&back, round == 0 ? damaged : first, &report));
                ASSERT_EQ(1u, report.damaged.size());
                EXPECT_EQ(1u, reported(report, std::wstring(L"(") + place.cls +
                                                   L"): its record is damaged (wrong data type"));
                EXPECT_EQ(1u, reported(report, L"; it is kept as read"));
                const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
                ASSERT_EQ(6u, ids.size());
                size_t nKept = 0;
                for (AcDbObjectId id : ids) {
                    AcDbObject* p = nullptr;
                    ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, id, AcDb::kForRead));
                    if (AcDbProxyEntity* pKept = AcDbProxyEntity::cast(p)) {
                        ++nKept;
                        EXPECT_EQ(place.cls, pKept->originalClassName);
                        HostWorldDraw wd;
                        pKept->worldDraw(&wd);
                        EXPECT_TRUE(wd.recording().primitives().empty());
                    }
                    p->close();
                }
                EXPECT_EQ(1u, nKept);
                std::string again;
                std::wstring why;
                ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDwg, again, &why));
                EXPECT_NE(std::string::npos, again.find(record));
                if (round == 1) {
                    EXPECT_EQ(first, again);
                }
                first = again;
                // DXF cannot hold a record the binary form holds: that save is refused and says why.
                EXPECT_EQ(Acad::eNotApplicable,
                          ZHostDrawing::saveToBytes(&back, ZHostDrawing::kDxf, again, &why));
                EXPECT_NE(std::wstring::npos, why.find(L"kept as the binary form holds it"));
            }
        }
    }
}

// A real the session made that is not a finite number (a custom record's value, a line carried out
// of the doubles' range, a block's origin) is written by neither form: the save is refused and names
// the object and the cause. The ends of the finite doubles, where the session holds them, travel
// exactly.
TEST(DrawingFile, RealsOfTheSessionThatAreNotFiniteNumbersAreNotSaved)
{
    TestDuctClass cls;
    const double inf = std::numeric_limits<double>::infinity();
    enum Place
    {
        kWidth,  // the last duct's
        kLine,   // the last line, scaled twice by the value
        kOrigin  // model space's, its x
    };
    const struct
    {
        Place place;
        double value;
        const wchar_t* cls;  // the object named, or none
    } cases[] = {
        {kWidth, std::numeric_limits<double>::quiet_NaN(), L"TestDuct"},
        {kWidth, inf, L"TestDuct"},
        {kWidth, -inf, L"TestDuct"},
        {kLine, 1e200, L"AcDbLine"},
        {kOrigin, -inf, L"AcDbBlockTableRecord"},
        {kWidth, std::numeric_limits<double>::max(), nullptr},
        {kWidth, std::numeric_limits<double>::denorm_min(), nullptr},
        {kWidth, -0.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.place)) + ": " + std::to_string(c.value));
        AcDbDatabase db;
        fill(db, true);
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
        AcDbObjectId changed = c.place == kWidth ? ids[5] : ids[2];
        if (c.place == kOrigin) {
            AcDbBlockTable* pTable = nullptr;
            ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForRead));
            ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, changed));
            pTable->close();
        }
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, changed, AcDb::kForWrite));
        if (c.place == kWidth) static_cast<TestDuct*>(pObj)->width = c.value;
        for (int i = 0; c.place == kLine && i < 2; ++i)
            AcDbEntity::cast(pObj)->transformBy(AcGeMatrix3d::scaling(c.value));
        if (c.place == kOrigin) AcDbBlockTableRecord::cast(pObj)->setOrigin(AcGePoint3d(c.value, 0, 0));
        pObj->close();
        for (ZHostDrawing::Form form : {ZHostDrawing::kDwg, ZHostDrawing::kDxf}) {
            SCOPED_TRACE(form == ZHostDrawing::kDxf ? "dxf" : "dwg");
            std::string bytes;
            std::wstring why;
            const Acad::ErrorStatus es = ZHostDrawing::saveToBytes(&db, form, bytes, &why);
            if (c.cls) {
                EXPECT_EQ(Acad::eInvalidInput, es);
                std::wostringstream named;
                named << L"object " << std::hex << std::uppercase << handleOf(changed) << L" (" << c.cls
                      << L") holds a value that is not a finite number";
                EXPECT_NE(std::wstring::npos, why.find(named.str())) << std::string(why.begin(), why.end());
                continue;
            }
            ASSERT_EQ(Acad::eOk, es);
            AcDbDatabase back(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, bytes, &report));
            EXPECT_TRUE(report.damaged.empty());
            ASSERT_EQ(Acad::eOk,
                      acdbOpenAcDbObject(pObj, ZHostDrawing::modelSpace(&back)[5], AcDb::kForRead));
            const double width = static_cast<TestDuct*>(pObj)->width;
            pObj->close();
            EXPECT_EQ(0, std::memcmp(&c.value, &width, sizeof width));
        }
    }
}

// A damaged file may give a class its row twice, under other applications, or a row without a DXF
// name (of items run together, a later 1 taking the place of the first): the first row of a key is
// the class's, the other is reported and left out, as is a row of no DXF name, and the save writes
// the rows taken, in either form, the same again when read back. A class may have rows of two DXF
// names, each the row of its objects.
TEST(DrawingFile, ClassRowGivenTwiceIsTakenOnce)
{
    const std::string objects = "0 SECTION;2 OBJECTS;0 ZOBJ;5 31;100 ZoltObj;40 2.0;0 ENDSEC;";
    const std::string row = "0 CLASS;1 ZOBJ;2 ZoltObj;3 First;90 0;91 1;280 0;281 0;";
    // The binary form's header chunk with a second row of another class renamed to be of the first.
    auto givenTwiceInBinary = [&] {
        AcDbDatabase db(false, true);
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(
                                 &db,
                                 dxfOf("0 SECTION;2 CLASSES;" + row +
                                       "0 CLASS;1 ZOB2;2 ZoltOb2;3 Second;90 0;91 0;280 0;281 0;0 ENDSEC;" +
                                       objects + "0 EOF"),
                                 nullptr));
        std::string dwg = saved(db, ZHostDrawing::kDwg);
        const size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;  // the first chunk, the header's
        const uint32_t size = u32(dwg, pos + 4);
        std::string head = dwg.substr(pos + 16, size);
        auto wide = [](const std::wstring& w) {
            return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
        };
        for (const auto& rename :
             {std::make_pair(L"ZOB2", L"ZOBJ"), std::make_pair(L"ZoltOb2", L"ZoltObj")}) {
            const size_t at = head.find(wide(rename.first));
            EXPECT_NE(std::string::npos, at);
            if (at != std::string::npos) head.replace(at, wide(rename.second).size(), wide(rename.second));
        }
        dwg.replace(pos + 16, size, head);
        putU32(dwg, pos + 8, bitwiseCrc(reinterpret_cast<const unsigned char*>(head.data()), size));
        putU32(dwg, pos + 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(&dwg[pos]), 12));
        return dwg;
    };
    const std::wstring again = L"the class row of ZOBJ is given again; it is left out";
    const std::string zob2 = "0 ZOB2;5 32;100 ZoltObj;40 3.0;";
    const struct
    {
        const char* what;
        std::string file;
        std::vector<std::string> rows;
        std::vector<std::wstring> reported;
    } cases[] = {
        {"DXF, with an object of the class",
         dxfOf("0 SECTION;2 CLASSES;" + row + "0 ENDSEC;0 SECTION;2 CLASSES;" +
               "0 CLASS;1 ZOBJ;2 ZoltObj;3 Second;90 0;91 1;280 0;281 0;0 ENDSEC;" + objects + "0 EOF"),
         {"1=ZOBJ 3=First 91=1"},
         {again}},
        {"DXF, without one",
         dxfOf("0 SECTION;2 CLASSES;" + row + "0 CLASS;1 ZOBJ;2 ZoltObj;3 Second;90 0;91 1;280 0;281 0;" +
               "0 ENDSEC;0 EOF"),
         {"1=ZOBJ 3=First 91=0"},
         {again}},
        {"DXF, the class under two DXF names",
         dxfOf("0 SECTION;2 CLASSES;" + row + "0 CLASS;1 ZOB2;2 ZoltObj;3 Second;90 0;91 1;280 0;281 0;" +
               "0 ENDSEC;" + objects.substr(0, objects.size() - 9) + zob2 + "0 ENDSEC;0 EOF"),
         {"1=ZOBJ 3=First 91=1", "1=ZOB2 3=Second 91=1"},
         {}},
        {"DXF, a row of no DXF name first",
         dxfOf("0 SECTION;2 CLASSES;0 CLASS;1 ZOBJ;2 ZoltObj;3 Second;1 ;90 0;91 1;280 0;281 0;" + row +
               "0 ENDSEC;" + objects + "0 EOF"),
         {"1=ZOBJ 3=First 91=1"},
         {L"the class row of ZoltObj gives no DXF name; it is left out"}},
        {"binary", givenTwiceInBinary(), {"1=ZOBJ 3=First 91=1"}, {again}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, c.file, &report));
        EXPECT_EQ(c.reported, report.damaged);
        const std::string first = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(c.rows, recordsOf(first, "CLASS", {1, 3, 91}));
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            SCOPED_TRACE(form == ZHostDrawing::kDwg ? "saved in the binary form" : "saved as DXF");
            const std::string once = saved(db, form);
            AcDbDatabase back(false, true);
            ZHostDrawing::Report backReport;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, once, &backReport));
            EXPECT_TRUE(backReport.damaged.empty());
            EXPECT_TRUE(once == saved(back, form));
            EXPECT_TRUE(first == saved(back, ZHostDrawing::kDxf));
        }
    }
}
