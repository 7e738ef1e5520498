// The document lock and the work and elevation records of a drawing.

#include <cmath>
#include <functional>
#include <limits>

#include "EntityFixture.h"
#include "VrexDocLock.h"
#include "VrexElev.h"
#include "VrexFiler.h"
#include "VrexWork.h"
#include "host/filer.h"

namespace {

// The current version is a static of CVrexWork and the refusal is a switch of the host, so both
// outlive a test. The destructor puts them back even when an ASSERT leaves the test early.
class VrexDocRecordsTest : public CEntityFixture
{
protected:
    VrexDocRecordsTest() : m_dwVersion(CVrexWork::g_dwCurrentVersion) {}
    ~VrexDocRecordsTest() override
    {
        CVrexWork::g_dwCurrentVersion = m_dwVersion;
        HostHooks::setDocLockRefused(false);
    }
    DWORD m_dwVersion;
};

// Fills the filer as a record would and rewinds it, so that a reader starts at the first value.
// The CVrexFiler is gone afterwards, but the data stays in dwg.
void Write(HostDwgFiler& dwg, const std::function<void(CVrexFiler&)>& fill)
{
    CVrexFiler f(&dwg);
    fill(f);
    dwg.rewind();
}

// The six texts that follow the version byte in the version 0 and version 1 work records. Their
// order matters: the last is read back as the spec name.
void SixNames(CVrexFiler& f)
{
    const wchar_t* names[] = {L"Job", L"Dwg", L"Zone", L"Floor", L"Sys", L"Spec"};
    for (const wchar_t* name : names) f.set(CString(name));
}

}  // namespace

TEST_F(VrexDocRecordsTest, DocumentLockOnlyForWrite)
{
    const int nHeld = HostHooks::docLocksHeld();
    {
        // Locks for reading and for notification report eOk without taking a document lock, so the
        // count does not move.
        CVrexDocLock read(m_pDb, AcDb::kForRead);
        CVrexDocLock notify(m_pDb, AcDb::kForNotify);
        EXPECT_EQ(Acad::eOk, read.lockStatus());
        EXPECT_EQ(Acad::eOk, notify.lockStatus());
        EXPECT_EQ(nHeld, HostHooks::docLocksHeld());
        CVrexDocLock write(m_pDb, AcDb::kForWrite);
        EXPECT_EQ(Acad::eOk, write.lockStatus());
        EXPECT_EQ(nHeld + 1, HostHooks::docLocksHeld());
        // A copy holds no lock of its own. If it shared the pointer, both destructors would
        // release the same lock.
        CVrexDocLock copy(write);
        EXPECT_EQ(nullptr, copy.m_pLock);
        // Assignment releases what the target held.
        CVrexDocLock other(m_pDb, AcDb::kForWrite);
        EXPECT_EQ(nHeld + 2, HostHooks::docLocksHeld());
        // The source holds nothing, so the target gives up its lock and ends empty: from nHeld + 2
        // down to the one still held by write.
        other = read;
        EXPECT_EQ(nHeld + 1, HostHooks::docLocksHeld());
        EXPECT_EQ(nullptr, other.m_pLock);
    }
    EXPECT_EQ(nHeld, HostHooks::docLocksHeld());
    HostHooks::setDocLockRefused(true);
    // A refused lock shows itself in lockStatus() alone, so a caller has to ask before writing.
    CVrexDocLock refused(m_pDb, AcDb::kForWrite);
    EXPECT_NE(Acad::eOk, refused.lockStatus());
}

TEST_F(VrexDocRecordsTest, WorkRecordVersions)
{
    // Version 1: no drawing fields; the numbers not carried keep a new record's 1.
    HostDwgFiler v1;
    Write(v1, [](CVrexFiler& f) {
        f.set(char(1));
        SixNames(f);
        f.set(int(17));
    });
    CVrexWork work;
    // Set to non-zero values first, so the zeros after Open() prove that fields absent from the
    // record are reset and not left over.
    work.SetDrawing(5);
    work.SetDrawingId(6);
    CVrexFiler in1(&v1);
    ASSERT_EQ(1, work.Open(&in1));
    EXPECT_EQ(CString(L"Spec"), work.GetSpecName());
    EXPECT_EQ(17, work.GetPieceNum());
    EXPECT_EQ(1, work.GetTakeoffNum());
    EXPECT_EQ(0, work.GetDrawing());
    EXPECT_EQ(0u, work.GetDrawingId());
    EXPECT_EQ(0u, work.GetDrawingVersion());

    // Version 0: six trailing values consumed.
    HostDwgFiler v0;
    Write(v0, [](CVrexFiler& f) {
        f.set(char(0));
        SixNames(f);
        // The value before the six trailing ones. Those must be read with these exact types and in
        // this order, or atEnd() below would not hold.
        f.set(int(2));
        f.set(char(1));
        f.set(char(2));
        f.set(char(3));
        f.set(int(4));
        f.set(char(5));
        f.set(6.0);
    });
    CVrexFiler in0(&v0);
    ASSERT_EQ(1, work.Open(&in0));
    EXPECT_TRUE(v0.atEnd());

    HostDwgFiler v6;
    Write(v6, [](CVrexFiler& f) { f.set(char(6)); });
    CVrexFiler in6(&v6);
    // Version 6 is refused with 0.
    EXPECT_EQ(0, work.Open(&in6));
}

TEST_F(VrexDocRecordsTest, WorkRecordStampsTheCurrentVersion)
{
    // Set before the record is made, because both the constructor and the writing of a record take
    // the version from this static.
    CVrexWork::g_dwCurrentVersion = 0;
    CVrexWork work;
    work.SetJobName(L"J");
    work.SetTakeoffNum(4);
    // This 7 does not survive: writing stamps the current version 0, which shows as the last item
    // and again in the record read back.
    work.SetDrawingVersion(7);
    HostDxfFiler dxf;
    ASSERT_EQ(Acad::eOk, work.dxfOutFields(&dxf));
    // The empty text between the take-off number and the drawing.
    const std::vector<HostDxfFiler::Item>& items = dxf.items();
    // Guards the indexing from the end. The empty text is the fourth item from the back, followed
    // by three more, the last being the drawing version.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(90, items[items.size() - 1].code);
    EXPECT_EQ("0", items[items.size() - 1].value);
    EXPECT_EQ(1, items[items.size() - 4].code);
    EXPECT_EQ("", items[items.size() - 4].value);
    dxf.rewind();
    CVrexWork back;
    ASSERT_EQ(Acad::eOk, back.dxfInFields(&dxf));
    EXPECT_EQ(0u, back.GetDrawingVersion());
    EXPECT_EQ(4, back.GetTakeoffNum());
    EXPECT_EQ(CString(L"J"), back.GetJobName());

    CVrexWork::g_dwCurrentVersion = 31;
    CVrexWork fresh;
    EXPECT_EQ(31u, fresh.GetDrawingVersion());
}

TEST_F(VrexDocRecordsTest, OpeningWorkAndElevationRecords)
{
    // Opening for read does not create anything: the result is null and, as checked below, not
    // even the dictionary is made.
    EXPECT_EQ(nullptr, CVrexWork::openWork(AcDb::kForRead, m_pDb));
    EXPECT_EQ(nullptr, CVrexElev::openElevation(AcDb::kForRead, nullptr));
    AcDbDictionary* pNamed = nullptr;
    m_pDb->getNamedObjectsDictionary(pNamed, AcDb::kForRead);
    EXPECT_FALSE(pNamed->has(L"VREX_DOCUMENTDICT"));
    pNamed->close();

    // For write a missing record is created, and a null database stands for the working one.
    // Reading the zone name back through m_pDb proves that they are the same.
    CVrexWork* pWork = CVrexWork::openWork(AcDb::kForWrite, nullptr);
    ASSERT_NE(nullptr, pWork);
    pWork->SetZoneName(L"East");
    pWork->close();
    CVrexElev* pElev = CVrexElev::openElevation(AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pElev);
    EXPECT_EQ(0, pElev->GetMarkSize());
    pElev->close();

    pWork = CVrexWork::openWork(AcDb::kForRead, m_pDb);
    ASSERT_NE(nullptr, pWork);
    EXPECT_EQ(CString(L"East"), pWork->GetZoneName());
    pWork->close();
    // Done last, because the calls above that pass null need a working database. Without one, even
    // opening for write gives null.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(nullptr, CVrexWork::openWork(AcDb::kForWrite, nullptr));
}

TEST_F(VrexDocRecordsTest, ElevationRecordVersions)
{
    // Version 2 drops values beyond 2^30 - 1 and values that are no number (a copy filer carries one;
    // a drawing file holds none, and its record does not read).
    HostDwgFiler v2(AcDb::kCopyFiler);
    Write(v2, [](CVrexFiler& f) {
        f.set(char(2));
        f.set(short(5));
        // Of the five, 1073741824 and the NaN are dropped and the other three become marks 0, 1
        // and 2. The name of a dropped mark must still be read, or the marks after it would be out
        // of step.
        const double values[] = {1073741823.0, 1073741824.0, -5.0, std::nan(""), -1073741823.0};
        for (double v : values) {
            f.set(char(200));
            f.set(v);
            f.set(CString(L"m"));
        }
    });
    CVrexElev elev;
    CVrexFiler in2(&v2);
    ASSERT_EQ(1, elev.Open(&in2));
    ASSERT_EQ(3, elev.GetMarkSize());
    EXPECT_EQ(1073741823.0, elev.GetMark(0).fValue);
    EXPECT_EQ(-5.0, elev.GetMark(1).fValue);
    EXPECT_EQ(-1073741823.0, elev.GetMark(2).fValue);
    // The kind is filed as a char, where 200 may be stored as -56. It has to be read as an
    // unsigned byte to come back as 200.
    EXPECT_EQ(200, elev.GetMark(0).nKind);

    // Version 1 names a mark by its number; version 0 leaves it empty.
    HostDwgFiler v1;
    Write(v1, [](CVrexFiler& f) {
        f.set(char(1));
        f.set(short(1));
        f.set(char(0));
        f.set(3.0);
        f.set(char(200));
    });
    CVrexFiler in1(&v1);
    ASSERT_EQ(1, elev.Open(&in1));
    EXPECT_EQ(CString(L"200"), elev.GetMark(0).strName);
    HostDwgFiler v0;
    Write(v0, [](CVrexFiler& f) {
        f.set(char(0));
        // A negative count reads as no marks, and the record still opens.
        f.set(short(-2));
    });
    CVrexFiler in0(&v0);
    ASSERT_EQ(1, elev.Open(&in0));
    EXPECT_EQ(0, elev.GetMarkSize());
    HostDwgFiler v3;
    Write(v3, [](CVrexFiler& f) { f.set(char(3)); });
    CVrexFiler in3(&v3);
    EXPECT_EQ(0, elev.Open(&in3));
}

TEST_F(VrexDocRecordsTest, ElevationMarks)
{
    CVrexElev elev;
    ASSERT_EQ(1, elev.SetMarkSize(3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(1, elev.GetMark(i).nKind);
        EXPECT_EQ(0.0, elev.GetMark(i).fValue);
        EXPECT_TRUE(elev.GetMark(i).strName.IsEmpty());
    }
    tagELEVATIONMARK mark;
    mark.nKind = 2;
    mark.fValue = 10.0;
    // One mark of kind 2 at 10 and two of kind 0 at 20 and 30. The bottom comes out as 10, and the
    // top as 20 and not the higher 30.
    EXPECT_EQ(1, elev.SetMark(0, mark));
    mark.nKind = 0;
    mark.fValue = 20.0;
    EXPECT_EQ(1, elev.SetMark(1, mark));
    mark.fValue = 30.0;
    EXPECT_EQ(1, elev.SetMark(2, mark));
    double fValue = -1.0;
    ASSERT_EQ(1, elev.GetTop(fValue));
    EXPECT_EQ(20.0, fValue);
    ASSERT_EQ(1, elev.GetBottom(fValue));
    EXPECT_EQ(10.0, fValue);
    EXPECT_EQ(0, elev.SetMark(3, mark));
    EXPECT_EQ(0, elev.SetMark(-1, mark));
    EXPECT_EQ(1, elev.GetMark(7).nKind);  // out of range: a default mark
    elev.SetMarkSize(-4);
    EXPECT_EQ(0, elev.GetMarkSize());
    // A failed query must leave its output alone, which the -1 makes visible.
    fValue = -1.0;
    EXPECT_EQ(0, elev.GetBottom(fValue));
    EXPECT_EQ(-1.0, fValue);

    // The count is filed as a short: the record holds at most 32767 marks.
    EXPECT_EQ(0, elev.SetMarkSize(CVrexElev::kMaxMarks + 1));
    ASSERT_EQ(1, elev.SetMarkSize(CVrexElev::kMaxMarks));
    // A full record refuses another mark and keeps its size. One more would make 32768, which as a
    // short turns into -32768, a negative count like the -2 read above.
    EXPECT_EQ(0, elev.AddMark(mark));
    EXPECT_EQ(CVrexElev::kMaxMarks, elev.GetMarkSize());
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, elev.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexElev back;
    ASSERT_EQ(Acad::eOk, back.dwgInFields(&dwg));
    EXPECT_EQ(CVrexElev::kMaxMarks, back.GetMarkSize());
}
