// Files written whole or not at all, through a temporary beside the target.
#include "host/wholefile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <streambuf>

#include "HostInternal.h"

namespace {

// The stand-in full disk: bytes the files written this way hold, against ZHOST_DISK_FREE.
std::atomic<unsigned long long> g_nDiskUsed{0};

// Whether the stand-in disk's sync fails for this file ("file", the temporary's before the rename)
// or for its folder ("folder", after it), as ZHOST_DISK_SYNC_FAILS asks.
bool syncFails(const char* szWhose)
{
    const char* sz = std::getenv("ZHOST_DISK_SYNC_FAILS");
    return sz && std::strcmp(sz, szWhose) == 0;
}

// The links the system itself follows in one name before it calls it a loop.
const int kMaxLinks = 40;

// The bytes free, or false when no full disk is asked for.
bool diskFree(unsigned long long& nFree)
{
    unsigned long long n = 0;
    if (!zhost::envBytes("ZHOST_DISK_FREE", n)) return false;
    const unsigned long long nUsed = g_nDiskUsed.load();
    nFree = n > nUsed ? n - nUsed : 0;
    return true;
}

// The folder a path names its file in.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// 0 when the link a path names may be followed, else the errno that refuses it. In a sticky folder
// that others may write (as the system's folder for temporary files), a link neither the user nor the
// folder's owner made may have been planted to turn a save onto a file of the user's; the system
// refuses to follow such a link where links are protected, but a save that follows its links itself
// never meets that check, so it makes it whatever the system's setting.
int mayFollow(const std::string& path, const struct stat& link)
{
    if (link.st_uid == ::geteuid()) return 0;
    struct stat folder;
    if (::stat(folderOf(path).c_str(), &folder) != 0) return errno;
    const bool bShared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !bShared || link.st_uid == folder.st_uid ? 0 : EACCES;
}

// The file a path names once its links are followed, so that a save through a link writes the file
// it names and the link stays; a link's relative text is taken from the link's folder. The last name
// need not exist (a dangling link makes the file it names). False, with the system's errno, for a
// link that cannot be read, one planted where it may not be followed (EACCES), or a chain of them too
// long to be anything but a loop.
bool followLinks(std::string& path, int& nError)
{
    for (int nLinks = 0;; ++nLinks) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (nLinks == kMaxLinks) {
            nError = ELOOP;
            return false;
        }
        if ((nError = mayFollow(path, st)) != 0) return false;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n < 0 || size_t(n) == sizeof buf) {
            nError = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string text(buf, size_t(n));
        const size_t slash = path.rfind('/');
        path = text[0] == '/' || slash == std::string::npos ? text : path.substr(0, slash + 1) + text;
    }
}

// The longest part of the target's name a temporary's name repeats: with the dot before it and the
// six letters after, it fits beside any name the folder takes.
const size_t kTempStem = 32;

// Six letters that no other save is likely to pick: from the system's random bytes, or, where it
// has none to give, from the time, the process and a count.
std::string tempLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned long long> s_nCount{0};
    unsigned long long n = 0;
    if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != ssize_t(sizeof n)) {
        struct timespec ts = {};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        n = static_cast<unsigned long long>(ts.tv_nsec) ^
            (static_cast<unsigned long long>(::getpid()) << 32) ^ (++s_nCount * 0x9E3779B97F4A7C15ull);
    }
    std::string out;
    for (int i = 0; i < 6; ++i, n /= 62) out += kLetters[n % 62];
    return out;
}

// Makes a save's temporary beside the target under a name of its own (".<the target's name, cut>.
// <six letters>"), so that saves that meet on one target never share one, and a file of the user's
// of any name is neither written through nor removed: the name is taken only if nothing has it (not
// even a link). The descriptor, with the name in temp; -1 with the errno when none could be made.
int makeTemp(const std::string& target, mode_t mode, std::string& temp)
{
    const size_t slash = target.rfind('/');
    const size_t from = slash == std::string::npos ? 0 : slash + 1;
    size_t n = std::min(target.size() - from, kTempStem);
    // Cut between characters, not inside one of UTF-8's.
    while (n > 0 && from + n < target.size() && (static_cast<unsigned char>(target[from + n]) & 0xC0) == 0x80)
        --n;
    const std::string stem = target.substr(0, from) + "." + target.substr(from, n) + ".";
    for (int nTry = 0; nTry < 100; ++nTry) {
        temp = stem + tempLetters();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Puts a file's bytes on the disk; the errno of a failure, 0 when none.
int syncFile(int fd)
{
    if (syncFails("file")) return EIO;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Puts the folder of a file just renamed on the disk, so that the new name outlives a crash of the
// machine; the errno of a failure, 0 when none. A folder the user may write but not read cannot be
// opened: its whole file system is synced instead, through the file. A file system that cannot
// sync a folder (EINVAL) keeps its names in order by itself.
int syncFolder(const std::string& path, int fdFile)
{
    if (syncFails("folder")) return EIO;
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno != EACCES ? errno : ::syncfs(fdFile) == 0 ? 0 : errno;
    const int nError = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return nError == EINVAL ? 0 : nError;
}

}  // namespace

struct HostWholeFile::Impl : std::streambuf
{
    std::string target, temp;
    int fd = -1;
    int error = 0;
    unsigned long long nWritten = 0;
    char buf[1 << 16];
    std::ostream out{this};

    Impl() { setp(buf, buf + sizeof buf); }
    void fail(int e)
    {
        if (error == 0) error = e ? e : EIO;
        out.setstate(std::ios::badbit);
    }
    // Writes what waits in the buffer, as many calls as the system needs; false from the first
    // failure on.
    bool drain()
    {
        const char* p = pbase();
        size_t n = size_t(pptr() - pbase());
        setp(buf, buf + sizeof buf);
        if (error != 0 || fd < 0) return false;
        while (n > 0) {
            size_t nAsk = n;
            unsigned long long nFree = 0;
            if (diskFree(nFree)) {
                if (nFree == 0) {
                    fail(ENOSPC);
                    return false;
                }
                if (nAsk > nFree) nAsk = size_t(nFree);  // a full disk takes what fits first
            }
            const ssize_t k = ::write(fd, p, nAsk);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                fail(k < 0 ? errno : EIO);
                return false;
            }
            nWritten += size_t(k);
            g_nDiskUsed += size_t(k);
            p += k;
            n -= size_t(k);
        }
        return true;
    }
    int_type overflow(int_type c) override
    {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }
    // The temporary closed and removed; what it held is free again. Only the save's own is removed:
    // a name someone else put in its place is left.
    void discard()
    {
        struct stat mine, named;
        if (!temp.empty() && fd >= 0 && ::fstat(fd, &mine) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            ::unlink(temp.c_str());
        if (fd >= 0) ::close(fd);
        fd = -1;
        temp.clear();
        g_nDiskUsed -= nWritten;
        nWritten = 0;
    }
};

HostWholeFile::HostWholeFile(const char* path) : mpImpl(new Impl)
{
    Impl& m = *mpImpl;
    m.target = path ? path : "";
    struct stat st;
    bool bReplaces = false;
    int nError = 0;
    if (m.target.empty()) {
        m.fail(ENOENT);
    } else if (!followLinks(m.target, nError)) {
        m.fail(nError);
    } else if (::stat(m.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        // Nothing is written for a file that could never take the folder's place.
        m.fail(EISDIR);
    } else if ((bReplaces = ::lstat(m.target.c_str(), &st) == 0) &&
               ::faccessat(AT_FDCWD, m.target.c_str(), W_OK, AT_EACCESS) != 0) {
        // A file the user may not write is not theirs to replace, though the folder would take the
        // temporary: writing it in place is refused the same. Root may write any file.
        m.fail(errno);
    } else {
        // Replacing a file, the temporary is the user's alone until it has the file's group and bits.
        m.fd = makeTemp(m.target, bReplaces ? 0600 : 0666, m.temp);
        if (m.fd < 0) {
            m.fail(errno);
            m.temp.clear();
        }
    }
    if (m.fd >= 0 && bReplaces) {
        // The group first: a change of owner clears the set-id bits.
        if (::fchown(m.fd, uid_t(-1), st.st_gid) != 0) {
            // The group is not the user's to give: the new file stays in the user's own.
        }
        if (::fchmod(m.fd, st.st_mode & 07777) != 0) m.fail(errno);
    }
}

HostWholeFile::~HostWholeFile()
{
    mpImpl->discard();
}

std::ostream& HostWholeFile::stream()
{
    return mpImpl->out;
}

bool HostWholeFile::commit()
{
    Impl& m = *mpImpl;
    if (m.out.good() && m.drain()) {
        // The bytes reach the disk before the name: a crash of the machine after the rename must not
        // find the target empty or cut short, as a file system that writes the rename first would.
        if (const int nError = syncFile(m.fd)) {
            m.fail(nError);
        } else if (std::rename(m.temp.c_str(), m.target.c_str()) != 0) {
            m.fail(errno);
        } else {
            // The file is the target's now: its bytes stay counted, it is no longer removed.
            m.temp.clear();
            m.nWritten = 0;
            int nError = syncFolder(m.target, m.fd);
            const int fd = m.fd;
            m.fd = -1;
            if (::close(fd) != 0 && nError == 0) nError = errno;
            if (nError == 0) return true;
            m.fail(nError);
        }
    }
    if (m.error == 0) m.fail(EIO);  // the stream failed on its own (a writer set its state)
    m.discard();
    return false;
}

int HostWholeFile::error() const
{
    return mpImpl->error;
}

std::string HostWholeFile::reason() const
{
    return mpImpl->error ? std::strerror(mpImpl->error) : std::string();
}
