// Drawing files: DXF text and the stand-in's binary DWG form, read from and written to files and
// bytes. The parts of the work are DrawingFile*.cpp, each one concern.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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

// A read that runs out of memory is refused, not thrown. The refusal's own few bytes are the last
// thing to fail: then the status alone says it.
template <class Read>
Acad::ErrorStatus guardedRead(Report& r, Read read)
{
    try {
        return read();
    } catch (const std::exception&) {
        try {
            r.refused = L"out of memory while reading";
        } catch (const std::exception&) {}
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

// Why a drawing the CAD host saved in its own binary format is not read, or empty for other bytes.
// Such a file starts with the host's version tag, "AC" and four digits; DXF text starts with a group
// code.
std::wstring hostBinaryRefusal(std::string_view bytes)
{
    const std::string_view tag = bytes.substr(0, 6);
    if (tag.size() != 6 || tag.substr(0, 2) != "AC" || tag.find_first_not_of("0123456789", 2) != tag.npos)
        return std::wstring();
    static const struct
    {
        const char* tag;
        const wchar_t* release;
    } kReleases[] = {{"AC1012", L"R13"},   {"AC1014", L"R14"},   {"AC1015", L"R2000"}, {"AC1018", L"R2004"},
                     {"AC1021", L"R2007"}, {"AC1024", L"R2010"}, {"AC1027", L"R2013"}, {"AC1032", L"R2018"}};
    std::wstring version(tag.begin(), tag.end());
    for (const auto& k : kReleases)
        if (tag == k.tag) version += std::wstring(L" (") + k.release + L")";
    return L"a drawing in the CAD host's own binary format, version " + version +
           L": the stand-in reads the host's drawings as DXF";
}

// Binary DXF starts with the standard's sentinel: "AutoCAD Binary DXF", CR LF, Ctrl-Z and a NUL.
bool binaryDxf(std::string_view bytes)
{
    static const char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // its NUL too
    return bytes.substr(0, sizeof kSentinel) == std::string_view(kSentinel, sizeof kSentinel);
}

// Bytes that are not of the binary form: DXF text, a binary drawing whose head is damaged, a
// drawing of the host's own binary format, or binary DXF.
Acad::ErrorStatus readText(AcDbDatabase* pDb, std::string_view bytes, Report& r)
{
    if (std::wstring why = hostBinaryRefusal(bytes); !why.empty()) {
        r.refused = std::move(why);
        return Acad::eInvalidInput;
    }
    if (binaryDxf(bytes)) {
        r.refused = L"a binary DXF, which the stand-in does not read: save it as text DXF";
        return Acad::eInvalidInput;
    }
    if (damagedDwgHead(bytes)) {
        r.refused = bytes.size() < sizeof kDwgMagic ? L"a drawing of the binary form cut short in its header"
                                                    : L"a drawing of the binary form whose header is damaged";
        return Acad::eInvalidInput;
    }
    return readDxf(pDb, bytes, r);
}

// A drawing held whole in memory, in either form.
Acad::ErrorStatus readBytes(AcDbDatabase* pDb, std::string_view bytes, Report& r)
{
    if (bytes.substr(0, sizeof kDwgMagic) == std::string_view(kDwgMagic, sizeof kDwgMagic)) {
        DwgBytesInput dwg(bytes);
        return readDwg(pDb, dwg, r);
    }
    return readText(pDb, bytes, r);
}

// Room for a file's bytes, of the reader's own. The file itself is not mapped: a page of a mapping
// that another program cuts off the file (truncating it while it is read) ends the process when
// touched. Memory taken afresh costs a fault per page on first touch, several times the reading
// itself for a large drawing: the room is asked for in huge pages where the system gives them, a
// fault per 2 MB, and grows by moving its pages rather than copying them. Room that cannot be had
// is memory run out (bad_alloc), as for any other allocation.
class Room
{
public:
    Room() = default;
    ~Room()
    {
        if (mpMap) munmap(mpMap, mnMap);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    char* data() const { return static_cast<char*>(mpMap) + mnAt; }
    size_t size() const { return mnMap - mnAt; }
    // Room for at least n bytes, those it holds kept.
    void reserve(uint64_t n)
    {
        if (n <= size()) return;
        if (n >= uint64_t(SIZE_MAX) / 2) throw std::bad_alloc();
        const size_t nMap = (size_t(n) + kHuge - 1) / kHuge * kHuge + kHuge;  // and room to align
        void* p = mpMap ? mremap(mpMap, mnMap, nMap, MREMAP_MAYMOVE)
                        : mmap(nullptr, nMap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        if (!mpMap)
            mnAt = ((reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~uintptr_t(kHuge - 1)) - uintptr_t(p);
        mpMap = p;
        mnMap = nMap;
        madvise(data(), size(), MADV_HUGEPAGE);  // a hint: without it the reading is only slower
    }

private:
    static constexpr size_t kHuge = size_t(2) << 20;
    void* mpMap = nullptr;
    size_t mnMap = 0;
    size_t mnAt = 0;  // where the room starts in the mapping, on a huge page's bound
};

// Reads from the descriptor into the room from `into` on, up to n bytes or the end of the file;
// answers how many were read.
size_t readInto(int fd, Room& room, size_t into, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t k = ::read(fd, room.data() + into + got, n - got);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += size_t(k);
    }
    return got;
}

}  // namespace

Acad::ErrorStatus readFromBytes(AcDbDatabase* pDb, const std::string& bytes, Report* pReport)
{
    Report local;
    Report& r = pReport ? *pReport : local;
    if (!pDb) return Acad::eNullObjectPointer;
    return guardedRead(r, [&] { return readBytes(pDb, bytes, r); });
}

namespace {

// The most read of a file that tells no size as it is opened (a pipe): a stream that does not end
// (a program that writes without end into the pipe) would otherwise take every byte of memory
// before it failed. A drawing past it is refused, not cut short.
constexpr uint64_t kUnsizedBound = uint64_t(1024) << 20;

// The bound; ZHOST_PIPE_LIMIT=BYTES sets another (a test hook, as ZHOST_DISK_FREE is).
uint64_t unsizedBound()
{
    unsigned long long n = 0;
    return zhost::envBytes("ZHOST_PIPE_LIMIT", n) ? std::min<uint64_t>(n, SIZE_MAX / 2) : kUnsizedBound;
}

// A size as a person reads it: whole megabytes as such, any other in bytes.
std::wstring sizeInWords(uint64_t n)
{
    const uint64_t kMb = uint64_t(1) << 20;
    return n >= kMb && n % kMb == 0 ? std::to_wstring(n / kMb) + L" MB" : std::to_wstring(n) + L" bytes";
}

// A file that tells no size (a pipe, or a file of the system's that says 0), read as it comes up
// to the bound.
Acad::ErrorStatus readUnsized(AcDbDatabase* pDb, int fd, bool bPipe, Report& r)
{
    const uint64_t bound = unsizedBound();
    const size_t kFirst = size_t(4) << 20;
    Room room;
    size_t n = 0;
    for (;;) {
        if (n == room.size()) room.reserve(std::min<uint64_t>(n + std::max(n / 2, kFirst), bound + 1));
        const size_t got = readInto(fd, room, n, room.size() - n);
        if (got == 0) break;
        n += got;
        if (n > bound) {
            r.refused = L"more than " + sizeInWords(bound) + L" from " +
                        (bPipe ? L"the pipe" : L"a file that tells no size") +
                        L", the most a drawing is read from one";
            return Acad::eInvalidInput;
        }
    }
    return readBytes(pDb, std::string_view(room.data(), n), r);
}

// A regular file of the binary form read through a window, its records taken again as they are
// read, rather than each copied into room of its own or the whole held at once.
Acad::ErrorStatus readDwgFile(AcDbDatabase* pDb, int fd, const struct stat& st, Report& r)
{
    DwgFileWindow dwg(fd, size_t(st.st_size));
    const Acad::ErrorStatus es = readDwg(pDb, dwg, r);
    // Its records were checked as the objects were found and read after: a file written over in
    // between may not hold what was read.
    struct stat now;
    if (es == Acad::eOk &&
        (fstat(fd, &now) != 0 || now.st_size != st.st_size || now.st_mtim.tv_sec != st.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != st.st_mtim.tv_nsec))
        r.damaged.push_back(L"the file changed while it was read: its objects may differ from it");
    return es;
}

// A regular file that tells its size: the binary form through a window, text held whole.
Acad::ErrorStatus readSized(AcDbDatabase* pDb, int fd, const struct stat& st, Report& r)
{
    char magic[sizeof kDwgMagic];
    if (st.st_size >= off_t(sizeof magic) && pread(fd, magic, sizeof magic, 0) == ssize_t(sizeof magic) &&
        std::memcmp(magic, kDwgMagic, sizeof magic) == 0)
        return readDwgFile(pDb, fd, st, r);
    // A file that shrinks as it is read gives what it still held.
    Room room;
    room.reserve(uint64_t(st.st_size));
    return readText(pDb, std::string_view(room.data(), readInto(fd, room, 0, size_t(st.st_size))), r);
}

// Why a file of this kind is not read; empty for a regular file or a pipe. A folder is named as the
// system names it; a device or a socket may give bytes without end (/dev/zero) or act as it is
// opened, and holds no drawing.
std::wstring unreadKind(const struct stat& st)
{
    if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return std::wstring();
    if (S_ISDIR(st.st_mode)) return zhost::fromUtf8(std::strerror(EISDIR));
    const wchar_t* kind = S_ISCHR(st.st_mode)    ? L"a character device"
                          : S_ISBLK(st.st_mode)  ? L"a block device"
                          : S_ISSOCK(st.st_mode) ? L"a socket"
                                                 : L"a special file";
    return std::wstring(kind) + L", not a drawing file";
}

// Closes a descriptor however the reading ends.
struct FdCloser
{
    int fd;
    ~FdCloser() { close(fd); }
};

// The file is opened once and read as what it is: refused (with the system's reason, or its kind)
// before a byte of it is read where it cannot hold a drawing.
Acad::ErrorStatus readFile(AcDbDatabase* pDb, const char* path, Report& r)
{
    auto refuse = [&r](std::wstring why) {
        r.refused = std::move(why);
        return Acad::eFileNotFound;
    };
    // A device or a socket is refused before it is opened.
    struct stat st;
    if (!path || stat(path, &st) != 0) return refuse(zhost::fromUtf8(std::strerror(path ? errno : ENOENT)));
    if (std::wstring why = unreadKind(st); !why.empty()) return refuse(why);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);  // a pipe waits here for its writer
    if (fd < 0) return refuse(zhost::fromUtf8(std::strerror(errno)));
    const FdCloser closer{fd};
    // What was opened is what is read: the name may have been given to another file in between.
    if (fstat(fd, &st) != 0) return refuse(zhost::fromUtf8(std::strerror(errno)));
    if (std::wstring why = unreadKind(st); !why.empty()) return refuse(why);
    if (!pDb) return Acad::eNullObjectPointer;
    if (S_ISREG(st.st_mode) && st.st_size > 0) return readSized(pDb, fd, st, r);
    return readUnsized(pDb, fd, S_ISFIFO(st.st_mode), r);
}

}  // namespace

Acad::ErrorStatus read(AcDbDatabase* pDb, const char* path, Report* pReport)
{
    Report local;
    Report& r = pReport ? *pReport : local;
    // Memory that runs out anywhere in the open refuses it; nothing is thrown to the host.
    return guardedRead(r, [&] { return readFile(pDb, path, r); });
}

}  // namespace ZHostDrawing
