// Host services: application services, document lock, regeneration queue, buffers.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <vector>

#include "HostInternal.h"
#include "host/hooks.h"
#include "host/services.h"

namespace {

// Holds the state behind the host services in one ServiceState per process, reached through
// state(). The service functions change it, and HostHooks presets, reads or clears the same
// fields: setFindFile() fills the map that findFile() searches, and setDocLockRefused() decides
// what the next AcAxDocLock gets. Text buffers stand apart from that state: newTextBuffer() lends
// one static array or allocates, and acutDelBuffer() tells by the address how a buffer is given
// back.
struct ServiceState
{
    AcDbHostApplicationServices services;
    std::map<std::wstring, std::wstring> files;  // by upper-case name
    int lastHint = -1;
    bool lockRefused = false;
    int locksHeld = 0;
    int locksAsked = 0;
    std::vector<AcDbObjectId> regen;
};

ServiceState& state()
{
    static ServiceState s;
    return s;
}

}  // namespace

namespace zhost {

bool envBytes(const char* szName, unsigned long long& n)
{
    const char* sz = std::getenv(szName);
    if (!sz || !*sz) return false;
    char* pEnd = nullptr;
    // strtoull sets errno on overflow but does not reset it, so an older error would be taken for
    // one of this call.
    errno = 0;
    n = std::strtoull(sz, &pEnd, 10);
    // The whole text must be a number: "64k" stops at the k and gives false, although n already
    // holds 64. An unset or empty variable leaves n as it was.
    return *pEnd == '\0' && errno == 0;
}
// A database going away stops being the working one.
void servicesForgetDatabase(AcDbDatabase* pDb)
{
    if (state().services.workingDatabase() == pDb) state().services.setWorkingDatabase(nullptr);
}

ACHAR* emptyBuffer()
{
    static ACHAR s_empty[1] = {0};
    return s_empty;
}
}  // namespace zhost

namespace {
// The buffer newTextBuffer lends: static, so that no heap block shares its address and
// acutDelBuffer knows it by the address alone; taken and given back through the flag, so that
// two callers (or threads) never hold it at once.
const size_t kLentChars = 512;
ACHAR g_lentText[kLentChars];
std::atomic<bool> g_bTextLent{false};
}  // namespace

namespace zhost {
ACHAR* newTextBuffer(size_t n)
{
    // The size is tested first, so a request for 513 characters goes to the heap without taking
    // the flag. exchange() returns the old value, so one caller alone sees false and gets the
    // array.
    if (n <= kLentChars && !g_bTextLent.exchange(true, std::memory_order_acquire)) return g_lentText;
    return new ACHAR[n];
}
}  // namespace zhost

AcDbHostApplicationServices::AcDbHostApplicationServices() : mpWorkingDb(nullptr) {}
AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;
AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const
{
    return mpWorkingDb;
}
void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* pDb)
{
    mpWorkingDb = pDb;
}

Acad::ErrorStatus AcDbHostApplicationServices::findFile(ACHAR* pOut, int nBufferLength, const ACHAR* pName,
                                                        AcDbDatabase*, FindFileHint hint)
{
    ServiceState& s = state();
    // Noted before the checks, so that lastFindFileHint() also tells of a call that fails.
    s.lastHint = int(hint);
    if (pOut && nBufferLength > 0) pOut[0] = 0;
    if (!pName || !*pName) return Acad::eInvalidInput;
    auto it = s.files.find(zhost::upperKey(pName));
    if (it == s.files.end()) return Acad::eFileNotFound;
    // The terminator needs room too: a path of 9 characters fits a buffer of 10, not of 9.
    if (!pOut || nBufferLength <= 0 || it->second.size() + 1 > size_t(nBufferLength))
        return Acad::eBufferTooSmall;
    std::wmemcpy(pOut, it->second.c_str(), it->second.size() + 1);
    return Acad::eOk;
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    return &state().services;
}

AcAxDocLock::AcAxDocLock() : mStatus(Acad::eOk)
{
    take();
}
AcAxDocLock::AcAxDocLock(const AcDbObjectId&, DocLockType) : mStatus(Acad::eOk)
{
    take();
}
AcAxDocLock::AcAxDocLock(AcDbDatabase*, DocLockType) : mStatus(Acad::eOk)
{
    take();
}
void AcAxDocLock::take()
{
    // A refused lock counts as asked but not as held, and its status keeps the destructor from
    // lowering a count it did not raise.
    ++state().locksAsked;
    if (state().lockRefused) {
        mStatus = Acad::eLockViolation;
        return;
    }
    ++state().locksHeld;
}
AcAxDocLock::~AcAxDocLock()
{
    if (mStatus == Acad::eOk) --state().locksHeld;
}

Acad::ErrorStatus acdbQueueForRegen(const AcDbObjectId* pIdArray, int numIds)
{
    // No ids with a null array is accepted and queues nothing.
    if (numIds < 0 || (numIds > 0 && !pIdArray)) return Acad::eInvalidInput;
    for (int i = 0; i < numIds; ++i) state().regen.push_back(pIdArray[i]);
    return Acad::eOk;
}

void acutDelBuffer(ACHAR*& pBuffer)
{
    if (pBuffer == g_lentText)
        g_bTextLent.store(false, std::memory_order_release);
    else if (pBuffer != zhost::emptyBuffer())
        delete[] pBuffer;
    // Cleared so that a second call with the same variable frees nothing.
    pBuffer = nullptr;
}

ACHAR* acutNewString(const ACHAR* pInput)
{
    if (!pInput) return nullptr;
    size_t n = std::wcslen(pInput);
    ACHAR* p = new ACHAR[n + 1];
    std::wmemcpy(p, pInput, n + 1);
    return p;
}

int acutSPrintf(ACHAR* pBuffer, size_t nBufLen, const ACHAR* pFormat, ...)
{
    if (!pBuffer || nBufLen == 0) return -1;
    va_list ap;
    va_start(ap, pFormat);
    std::wstring text = zhost::vformat(pFormat, ap);
    va_end(ap);
    // Longer text is cut to leave room for the terminator: "12345" into 4 characters gives "123"
    // and returns 3, the length written rather than the length needed.
    size_t n = text.size() < nBufLen ? text.size() : nBufLen - 1;
    std::wmemcpy(pBuffer, text.c_str(), n);
    pBuffer[n] = 0;
    return int(n);
}

namespace HostHooks {
void setFindFile(const ACHAR* name, const ACHAR* path)
{
    if (!name) return;
    if (path)
        state().files[zhost::upperKey(name)] = path;
    else
        state().files.erase(zhost::upperKey(name));
}
void clearFindFiles()
{
    state().files.clear();
    state().lastHint = -1;
}
int lastFindFileHint()
{
    return state().lastHint;
}
void setDocLockRefused(bool refuse)
{
    state().lockRefused = refuse;
}
bool docLockRefused()
{
    return state().lockRefused;
}
int docLocksHeld()
{
    return state().locksHeld;
}
int docLocksAsked()
{
    return state().locksAsked;
}
const std::vector<AcDbObjectId>& regenQueue()
{
    return state().regen;
}
void clearRegenQueue()
{
    state().regen.clear();
}
}  // namespace HostHooks
