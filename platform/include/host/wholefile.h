#pragma once

// A file written whole or not at all. What is written goes to a temporary file beside the target
// (in its folder, so that the rename stays on one file system); every write and the close are
// checked, and the temporary takes the target's place only when all of it is written. A file that
// fails is removed, and the target is left as it was. A failure keeps the system's own reason.
// A target the user may not write is refused (EACCES) before anything is written, as writing it in
// place would be, though its folder would take the temporary; root may write any.
// A target that is a link is written through: the file the link names (through every link of a
// chain) is the one replaced, and the link stays. A file replaced keeps its permission bits, and its
// group where the user may give it; a new one is made as the user's files are (umask).
//
// Test hook: the environment variable ZHOST_DISK_FREE=BYTES makes the files written this way see a
// disk with that many bytes free (less what they have written and kept since the process
// started): a write past them fails as on a full disk.

#include <memory>
#include <ostream>
#include <string>

#include "platform_export.h"

class PLATFORM_API HostWholeFile
{
public:
    // Opens the temporary; a target that is a folder (EISDIR) or a file the user may not write
    // (EACCES) fails at once.
    explicit HostWholeFile(const char* path);
    // Removes the temporary of a file not committed.
    ~HostWholeFile();
    // Where to write: it fails (badbit) from the first write that fails.
    std::ostream& stream();
    // Writes what the stream still holds, closes the temporary and renames it over the target;
    // false, the temporary removed and the target as it was, when any of it failed.
    bool commit();
    // The errno of the first failure; 0 while none.
    int error() const;
    // The system's text of that errno ("No space left on device"); empty while none.
    std::string reason() const;

private:
    HostWholeFile(const HostWholeFile&) = delete;
    HostWholeFile& operator=(const HostWholeFile&) = delete;
    struct Impl;
    std::unique_ptr<Impl> mpImpl;
};
