// Drawing files: DXF text and the stand-in's binary DWG form, read from and written to files and
// bytes. The parts of the work are DrawingFile*.cpp, each one concern.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "host/wholefile.h"

#include "DrawingFileInternal.h"

ZHOST_RX_DEFINE_MEMBERS(AcDbProxyObject)
AcDbProxyObject::AcDbProxyObject() = default;
AcDbProxyObject::~AcDbProxyObject() = default;
ZHOST_RX_DEFINE_MEMBERS(AcDbProxyEntity)
AcDbProxyEntity::AcDbProxyEntity() = default;
AcDbProxyEntity::~AcDbProxyEntity() = default;

namespace zdrawing {
namespace {

// A drawing of the binary form held in memory: its records are read where they lie.
class DwgBytesInput : public DwgInput
{
public:
    explicit DwgBytesInput(std::string_view bytes) : mBytes(bytes) {}
    bool take(void* p, size_t n) override
    {
        const unsigned char* at = takeInPlace(n);
        if (!at) return false;
        if (n) std::memcpy(p, at, n);
        return true;
    }
    bool holds(size_t n) const override { return mBytes.size() - mPos >= n; }
    const unsigned char* takeInPlace(size_t n) override
    {
        if (!holds(n)) return nullptr;
        const unsigned char* at = reinterpret_cast<const unsigned char*>(mBytes.data()) + mPos;
        mPos += n;
        return at;
    }

private:
    std::string_view mBytes;
    size_t mPos = 0;
};

// A file of known size; one cut short while it is read ends where its bytes end.
class DwgFileInput : public DwgInput
{
public:
    DwgFileInput(std::istream& in, size_t size) : mIn(in), mLeft(size) {}
    bool take(void* p, size_t n) override
    {
        if (!holds(n)) return false;
        mIn.read(static_cast<char*>(p), std::streamsize(n));
        if (size_t(mIn.gcount()) != n) {
            mLeft = 0;
            return false;
        }
        mLeft -= n;
        return true;
    }
    bool holds(size_t n) const override { return mLeft >= n; }

private:
    std::istream& mIn;
    size_t mLeft;
};

// A drawing file of the binary form read through a window of a few hundred kilobytes, twice: its
// chunks in turn as its objects are found, then each object's record again as that object is
// read. The whole file is never held in memory: room the size of the drawing, taken afresh,
// costs a fault per page and several times the reading of its bytes. Nor is the file mapped: a
// page of a mapping that another program cuts off the file (truncating it while it is read) ends
// the process when touched. A file that shrinks as it is read gives what it still held.
class DwgFileWindow : public DwgInput
{
public:
    // The file (its descriptor stays the caller's) of the size it had when opened.
    DwgFileWindow(int fd, size_t size) : mFd(fd), mnLeft(size), mRoom(new unsigned char[kWindow]) {}
    bool take(void* p, size_t n) override
    {
        size_t at = 0;
        const unsigned char* from = takeBriefly(n, at);
        if (!from) return false;
        if (n) std::memcpy(p, from, n);
        return true;
    }
    bool holds(size_t n) const override { return mnLeft >= n; }
    const unsigned char* takeBriefly(size_t n, size_t& at) override
    {
        if (!holds(n)) return nullptr;
        if (mnEnd - mnPos < n && !fill(n)) {
            mnLeft = 0;
            return nullptr;
        }
        const unsigned char* p = mRoom.get() + mnPos;
        at = mnRoomAt + mnPos;
        mnPos += n;
        mnLeft -= n;
        return p;
    }
    const unsigned char* again(size_t at, size_t n) override
    {
        if (mbTaking) {  // the chunks are all taken: the room now holds what is read again
            mbTaking = false;
            mnRoomAt = mnEnd = 0;
        }
        if (at >= mnRoomAt && n <= mnEnd && at - mnRoomAt <= mnEnd - n) return mRoom.get() + (at - mnRoomAt);
        // n was taken from the file before: room for it is no more than the file held.
        grow(n, 0);
        mnRoomAt = at;
        mnEnd = readAt(at, 0, n);
        return mnEnd >= n ? mRoom.get() : nullptr;
    }

private:
    static constexpr size_t kWindow = size_t(256) << 10;

    // Makes the room hold at least n bytes from the next one on (n the file holds), reading as
    // many as fit.
    bool fill(size_t n)
    {
        if (mnPos > 0) {
            std::memmove(mRoom.get(), mRoom.get() + mnPos, mnEnd - mnPos);
            mnRoomAt += mnPos;
            mnEnd -= mnPos;
            mnPos = 0;
        }
        grow(n, mnEnd);
        mnEnd = readAt(mnRoomAt + mnEnd, mnEnd, n);
        return mnEnd >= n;
    }
    // Room for at least n bytes, its first nKeep kept.
    void grow(size_t n, size_t nKeep)
    {
        if (n <= mnRoom) return;
        std::unique_ptr<unsigned char[]> p(new unsigned char[n]);
        if (nKeep) std::memcpy(p.get(), mRoom.get(), nKeep);
        mRoom.swap(p);
        mnRoom = n;
    }
    // Reads the file from offset at into the room from `into` on, until it holds at least n bytes
    // or the room is full or the file ends; answers how far the room is filled.
    size_t readAt(size_t at, size_t into, size_t n)
    {
        while (into < n) {
            const ssize_t got = pread(mFd, mRoom.get() + into, mnRoom - into, off_t(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            into += size_t(got);
            at += size_t(got);
        }
        return into;
    }

    int mFd;
    size_t mnLeft;  // bytes of the file not yet taken
    // The window: bytes [mnPos, mnEnd) are the next ones. Not cleared when made: every byte is read
    // into before it is taken.
    std::unique_ptr<unsigned char[]> mRoom;
    size_t mnRoom = kWindow;
    size_t mnRoomAt = 0;  // where the room's first byte lies in the file
    size_t mnPos = 0, mnEnd = 0;
    bool mbTaking = true;
};

}  // namespace
}  // namespace zdrawing

using namespace zdrawing;

namespace ZHostDrawing {

std::vector<AcDbObjectId> modelSpace(AcDbDatabase* pDb)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    if (!pDb || pDb->getBlockTable(pTable) != Acad::eOk) return ids;
    if (pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableRecordIterator* it = nullptr;
        if (pModel->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) {
                AcDbObjectId id;
                if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
            }
            delete it;
        }
        pModel->close();
    }
    pTable->close();
    return ids;
}

Form formOf(const std::string& bytes)
{
    return bytes.size() >= sizeof kDwgMagic && std::memcmp(bytes.data(), kDwgMagic, sizeof kDwgMagic) == 0
               ? kDwg
               : kDxf;
}

std::string comparableDxf(const std::string& text)
{
    HostDxfFiler f;
    if (!f.setText(text)) return std::string();
    std::map<std::string, int> numbers;
    std::string out;
    bool seed = false;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const Item item = f.item(i);
        std::string v(item.value);
        const int c = item.code;
        const bool handle = c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399);
        if (seed)
            v = "seed";
        else if (handle && v != "0")
            v = "#" + std::to_string(numbers.emplace(v, int(numbers.size()) + 1).first->second);
        seed = c == 9 && item.value == "$HANDSEED";
        out += std::to_string(c) + "|" + v + "\n";
    }
    return out;
}

Acad::ErrorStatus saveToBytes(AcDbDatabase* pDb, Form form, std::string& bytes, std::wstring* pWhy)
{
    DwgForm dwg;
    std::string text;
    Acad::ErrorStatus es = make(pDb, form, text, dwg, pWhy);
    if (es != Acad::eOk) return es;
    if (form != kDwg) {
        bytes.swap(text);
        return Acad::eOk;
    }
    bytes.clear();
    bytes.reserve(dwg.size());
    dwg.each([&bytes](const char* p, size_t n) { bytes.append(p, n); });
    return Acad::eOk;
}

Acad::ErrorStatus save(AcDbDatabase* pDb, const char* path, Form form, std::wstring* pWhy)
{
    // A save that is refused is refused before the file is touched. The drawing is written beside
    // the file as it is made, and takes the file's place only when written whole: a save that
    // fails leaves the file as it was.
    if (!pDb) return Acad::eNullObjectPointer;
    const std::wstring why = refusal(pDb, Acad::eOk, nullptr);
    if (!why.empty()) {
        if (pWhy) *pWhy = why;
        return Acad::eNotApplicable;
    }
    HostWholeFile file(path);
    std::string text;
    DwgForm dwg;
    Acad::ErrorStatus es =
        file.error() ? Acad::eFileNotFound : make(pDb, form, text, dwg, pWhy, &file.stream());
    if (es == Acad::eOk && !file.commit()) es = Acad::eFileNotFound;
    // A file that cannot be written says why, in the system's words.
    if (es == Acad::eFileNotFound && file.error() && pWhy) *pWhy = zhost::fromUtf8(file.reason());
    return es;
}

// A read that runs out of memory is refused, not thrown.
template <class Read>
Acad::ErrorStatus guardedRead(Report& r, Read read)
{
    try {
        return read();
    } catch (const std::exception&) {
        r.refused = L"out of memory while reading";
        return Acad::eOutOfMemory;
    }
}

namespace {

// A file of the binary form whose magic is damaged or cut short: binary bytes (text never holds a
// NUL) with the magic's bytes mostly in place. Reported as such rather than as text that is not DXF.
bool damagedDwgHead(std::string_view bytes)
{
    const size_t n = std::min(bytes.size(), sizeof kDwgMagic);
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) same += bytes[i] == kDwgMagic[i] ? 1 : 0;
    const bool binary =
        bytes.substr(0, 64).find('\0') != std::string_view::npos || bytes.size() < sizeof kDwgMagic;
    return n > 0 && binary && same * 2 >= n;
}

// Bytes that are not of the binary form: DXF text, or a binary drawing whose head is damaged.
Acad::ErrorStatus readText(AcDbDatabase* pDb, std::string_view bytes, Report& r)
{
    if (damagedDwgHead(bytes)) {
        r.refused = bytes.size() < sizeof kDwgMagic ? L"a drawing of the binary form cut short in its header"
                                                    : L"a drawing of the binary form whose header is damaged";
        return Acad::eInvalidInput;
    }
    return readDxf(pDb, bytes, r);
}

// A file's bytes, read into memory of the reader's own. The file itself is not mapped: a page
// of a mapping that another program cuts off the file (truncating it while it is read) ends the
// process when touched. Memory taken afresh costs a fault per page on first touch, several times
// the reading itself for a large drawing: the room is asked for in huge pages where the system
// gives them, a fault per 2 MB. Empty when the file cannot be read this way (a pipe, a file of no
// size); a file that shrinks as it is read gives what it still held.
class FileBytes
{
public:
    explicit FileBytes(const char* path)
    {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            uint64_t(st.st_size) < uint64_t(SIZE_MAX) / 2) {
            const size_t size = size_t(st.st_size);
            mnRoom = (size + kHuge - 1) / kHuge * kHuge + kHuge;  // and room to align
            void* p = mmap(nullptr, mnRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                mpRoom = p;
                char* const data = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + kHuge - 1) &
                                                           ~uintptr_t(kHuge - 1));
                madvise(data, size, MADV_HUGEPAGE);  // a hint: without it the reading is only slower
                size_t got = 0;
                while (got < size) {
                    const ssize_t n = ::read(fd, data + got, size - got);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    got += size_t(n);
                }
                mpData = data;
                mnSize = got;
            }
        }
        close(fd);
    }
    ~FileBytes()
    {
        if (mpRoom) munmap(mpRoom, mnRoom);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    bool read() const { return mpRoom != nullptr; }
    std::string_view bytes() const { return std::string_view(mpData, mnSize); }

private:
    static constexpr size_t kHuge = size_t(2) << 20;
    void* mpRoom = nullptr;
    size_t mnRoom = 0;
    const char* mpData = nullptr;
    size_t mnSize = 0;
};

}  // namespace

Acad::ErrorStatus readFromBytes(AcDbDatabase* pDb, const std::string& bytes, Report* pReport)
{
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) return Acad::eNullObjectPointer;
    return guardedRead(r, [&] {
        DwgBytesInput dwg(bytes);
        if (formOf(bytes) == kDwg) return readDwg(pDb, dwg, r);
        return readText(pDb, bytes, r);
    });
}

namespace {

// A file of the binary form read through a window, its records taken again as they are read,
// rather than each copied into room of its own or the whole held at once. Not done (false) for a
// file that is not a regular file of the binary form; es is then untouched.
bool readDwgFile(AcDbDatabase* pDb, const char* path, Report* pReport, Acad::ErrorStatus& es)
{
    const int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return false;
    struct stat st;
    char magic[sizeof kDwgMagic];
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < off_t(sizeof magic) ||
        pread(fd, magic, sizeof magic, 0) != ssize_t(sizeof magic) ||
        std::memcmp(magic, kDwgMagic, sizeof magic) != 0) {
        close(fd);
        return false;
    }
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) {
        es = Acad::eNullObjectPointer;
    } else {
        DwgFileWindow dwg(fd, size_t(st.st_size));
        es = guardedRead(r, [&] { return readDwg(pDb, dwg, r); });
        // Its records were checked as the objects were found and read after: a file written over
        // in between may not hold what was read.
        struct stat now;
        if (es == Acad::eOk &&
            (fstat(fd, &now) != 0 || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
             now.st_mtim.tv_nsec != st.st_mtim.tv_nsec))
            r.damaged.push_back(L"the file changed while it was read: its objects may differ from it");
    }
    close(fd);
    return true;
}

// Why a file cannot be read, in the system's words ("Permission denied"); empty when it opened and
// is no folder (a folder opens as a file does, but holds no drawing). The stream keeps no errno: an
// open that failed is tried again for it.
std::wstring whyUnread(const char* path, bool bOpened)
{
    struct stat st;
    int nError = EISDIR;
    if (bOpened) {
        if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return std::wstring();
    } else {
        const int fd = path ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
        nError = !path ? ENOENT : fd < 0 ? errno : 0;
        if (fd >= 0) close(fd);
    }
    // A file that opens when tried again changed in between: the system gave no reason.
    return nError ? zhost::fromUtf8(std::strerror(nError)) : L"the file cannot be opened";
}

}  // namespace

Acad::ErrorStatus read(AcDbDatabase* pDb, const char* path, Report* pReport)
{
    Acad::ErrorStatus es = Acad::eOk;
    if (readDwgFile(pDb, path, pReport, es)) return es;
    std::ifstream in(path ? path : "", std::ios::binary);
    if (const std::wstring why = whyUnread(path, bool(in)); !why.empty()) {
        if (pReport) pReport->refused = why;
        return Acad::eFileNotFound;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    // The DWG form of a file of known size.
    char magic[sizeof kDwgMagic];
    if (size > 0 && in.read(magic, sizeof magic) && std::memcmp(magic, kDwgMagic, sizeof magic) == 0) {
        Report local;
        Report& r = pReport ? *pReport : local;
        if (!pDb) return Acad::eNullObjectPointer;
        // Not a regular file (or one no longer there): read as the stream gives it.
        in.seekg(0, std::ios::beg);
        DwgFileInput dwg(in, size_t(size));
        return guardedRead(r, [&] { return readDwg(pDb, dwg, r); });
    }
    if (size > 0) {
        const FileBytes file(path);
        if (file.read()) {
            Report local;
            Report& r = pReport ? *pReport : local;
            if (!pDb) return Acad::eNullObjectPointer;
            return guardedRead(r, [&] { return readText(pDb, file.bytes(), r); });
        }
    }
    in.clear();
    in.seekg(0, std::ios::beg);
    // Other files are read straight into storage of the file's size rather than through a growing
    // stream and a copy of it; a file without a size (a pipe) or one still growing gives the rest
    // as it comes.
    if (size > 0) {
        bytes.resize(size_t(size));
        in.read(&bytes[0], size);
        bytes.resize(size_t(in.gcount()));
    }
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, size_t(in.gcount()));
    return readFromBytes(pDb, bytes, pReport);
}

}  // namespace ZHostDrawing
