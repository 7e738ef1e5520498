/*
 * Files the job data of a drawing, opens its record through CVrexDocDict and builds the accessors
 * from two macros. Save writes one layout, version 5; Open also reads the five older ones, taking
 * the seven fields they share and then switching on the version for the rest. The static
 * g_dwCurrentVersion links construction and saving: a new record starts with it, and Save writes
 * it in place of the member, so it has to be set before a save that should carry it.
 */
#include "VrexWork.h"

#include "VrexDocDict.h"

VREX_DEFINE_MEMBERS(CVrexWork, AcDbObject, L"VREX_WORK", CVrexRxClass::kProxyObject)

DWORD CVrexWork::g_dwCurrentVersion = 0;

namespace {

const wchar_t kMarker[] = L"CVrexWork";
const char kVersion = 5;
const wchar_t kKey[] = L"WORK";

// Factory given to OpenRecord, which needs a way to make a record; no pointer to the new object is
// kept here.
AcDbObject* NewWork()
{
    return new CVrexWork();
}

// Reads an int into an unsigned 32-bit field.
int GetDword(CVrexFiler* pFiler, DWORD& dwValue)
{
    // The cast keeps all 32 bits: an id of 4294967295 is filed as -1 and comes back unchanged.
    int nValue = 0;
    if (!pFiler->get(&nValue)) return 0;
    dwValue = DWORD(nValue);
    return 1;
}

}  // namespace

CVrexWork::CVrexWork()
    : m_nPiece(1), m_nTakeoff(1), m_nDrawing(0), m_dwDrawingId(0), m_dwDrawingVersion(g_dwCurrentVersion)
{}

// Takes a non-const reference, so a const record or a temporary cannot be copied. A new field must
// be added both here and in operator=.
CVrexWork::CVrexWork(CVrexWork& other)
    : CVrexFiled(other),
      m_strJob(other.m_strJob),
      m_strDrawing(other.m_strDrawing),
      m_strZone(other.m_strZone),
      m_strFloor(other.m_strFloor),
      m_strSystem(other.m_strSystem),
      m_strSpec(other.m_strSpec),
      m_nPiece(other.m_nPiece),
      m_nTakeoff(other.m_nTakeoff),
      m_nDrawing(other.m_nDrawing),
      m_dwDrawingId(other.m_dwDrawingId),
      m_dwDrawingVersion(other.m_dwDrawingVersion)
{}

CVrexWork& CVrexWork::operator=(CVrexWork& other)
{
    if (this != &other) {
        CVrexFiled::operator=(other);
        m_strJob = other.m_strJob;
        m_strDrawing = other.m_strDrawing;
        m_strZone = other.m_strZone;
        m_strFloor = other.m_strFloor;
        m_strSystem = other.m_strSystem;
        m_strSpec = other.m_strSpec;
        m_nPiece = other.m_nPiece;
        m_nTakeoff = other.m_nTakeoff;
        m_nDrawing = other.m_nDrawing;
        m_dwDrawingId = other.m_dwDrawingId;
        m_dwDrawingVersion = other.m_dwDrawingVersion;
    }
    return *this;
}

CVrexWork::~CVrexWork() {}

int CVrexWork::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr) return 0;
    const int nDrawingId = int(m_dwDrawingId);
    const int nVersion = int(g_dwCurrentVersion);
    // The chain fixes the field order and stops at the first failure. The empty string fills the
    // slot that Open reads into "dropped" for version 5; without it every later field would shift.
    return pFiler->setHead(kMarker, kVersion) && pFiler->set(m_strJob) && pFiler->set(m_strDrawing) &&
           pFiler->set(m_strZone) && pFiler->set(m_strFloor) && pFiler->set(m_strSystem) &&
           pFiler->set(m_strSpec) && pFiler->set(m_nPiece) && pFiler->set(m_nTakeoff) &&
           pFiler->set(CString()) && pFiler->set(m_nDrawing) && pFiler->set(nDrawingId) &&
           pFiler->set(nVersion);
}

int CVrexWork::Open(CVrexFiler* pFiler)
{
    // Reset because older layouts lack some of these: version 1 has none of them, version 2 no
    // drawing version. m_nTakeoff is not reset, so below version 4 it keeps its value, 1 in a new
    // record.
    m_nDrawing = 0;
    m_dwDrawingId = 0;
    m_dwDrawingVersion = 0;
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion)) return 0;
    if (cVersion < 0 || cVersion > kVersion) return 0;
    if (!pFiler->get(&m_strJob) || !pFiler->get(&m_strDrawing) || !pFiler->get(&m_strZone) ||
        !pFiler->get(&m_strFloor) || !pFiler->get(&m_strSystem) || !pFiler->get(&m_strSpec) ||
        !pFiler->get(&m_nPiece))
        return 0;
    switch (cVersion) {
        case 0: {
            // Values of the first records that nothing uses any more.
            char c = 0;
            int n = 0;
            double d = 0.0;
            // The values are discarded but still read, so a record cut short fails. The types must
            // stay in this order to match the stored layout.
            return pFiler->get(&c) && pFiler->get(&c) && pFiler->get(&c) && pFiler->get(&n) &&
                   pFiler->get(&c) && pFiler->get(&d);
        }
        case 1:
            return 1;
        case 2:
            return pFiler->get(&m_nDrawing) && GetDword(pFiler, m_dwDrawingId);
        case 3:
            return pFiler->get(&m_nDrawing) && GetDword(pFiler, m_dwDrawingId) &&
                   GetDword(pFiler, m_dwDrawingVersion);
        // Only versions 4 and 5 get here, after the range check above. Version 4 skips the dropped
        // string, which version 5 holds between take-off number and drawing flag.
        default: {
            CString dropped;
            return pFiler->get(&m_nTakeoff) && (cVersion == 4 || pFiler->get(&dropped)) &&
                   pFiler->get(&m_nDrawing) && GetDword(pFiler, m_dwDrawingId) &&
                   GetDword(pFiler, m_dwDrawingVersion);
        }
    }
}

AcDbDictionary* CVrexWork::openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return CVrexDocDict::OpenDocumentDictionary(nMode, pDb);
}

CVrexWork* CVrexWork::openWork(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return static_cast<CVrexWork*>(CVrexDocDict::OpenRecord(kKey, desc(), nMode, pDb, &NewWork));
}

// A null pointer is stored as empty text. The asserts come first, so the record must be open for
// write to set and for read to get.
#define VREX_WORK_TEXT(NAME, FIELD)              \
    void CVrexWork::Set##NAME(const wchar_t* sz) \
    {                                            \
        assertWriteEnabled();                    \
        FIELD = sz != nullptr ? sz : L"";        \
    }                                            \
    CString CVrexWork::Get##NAME() const         \
    {                                            \
        assertReadEnabled();                     \
        return FIELD;                            \
    }

// The same open rules for numbers, with no range check: SetPieceNum(-3) stores -3.
#define VREX_WORK_NUMBER(NAME, TYPE, FIELD) \
    void CVrexWork::Set##NAME(TYPE value)   \
    {                                       \
        assertWriteEnabled();               \
        FIELD = value;                      \
    }                                       \
    TYPE CVrexWork::Get##NAME() const       \
    {                                       \
        assertReadEnabled();                \
        return FIELD;                       \
    }

// Each line makes a pair, here SetJobName and GetJobName over m_strJob; name and type must match
// the declarations in the class.
VREX_WORK_TEXT(JobName, m_strJob)
VREX_WORK_TEXT(DrawingName, m_strDrawing)
VREX_WORK_TEXT(ZoneName, m_strZone)
VREX_WORK_TEXT(FloorName, m_strFloor)
VREX_WORK_TEXT(SystemName, m_strSystem)
VREX_WORK_TEXT(SpecName, m_strSpec)
VREX_WORK_NUMBER(PieceNum, int, m_nPiece)
VREX_WORK_NUMBER(TakeoffNum, int, m_nTakeoff)
VREX_WORK_NUMBER(Drawing, int, m_nDrawing)
VREX_WORK_NUMBER(DrawingId, unsigned long, m_dwDrawingId)
VREX_WORK_NUMBER(DrawingVersion, unsigned long, m_dwDrawingVersion)
