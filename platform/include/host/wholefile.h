#pragma once

// A file written whole or not at all. What is written goes to a temporary file beside the target
// (in its folder, so that the rename stays on one file system); every write and the close are
// checked, and the temporary takes the target's place only when all of it is written and on the
// disk (synced), so that a crash of the machine finds the old file or the new one whole, never an
// empty or short one. A file that fails is removed, and the target is left as it was. A failure
// keeps the system's own reason.
// Each save's temporary has a name of its own, short enough to fit beside any name the folder takes,
// made only where nothing has that name: saves that meet on one target each write a whole file and
// the last to finish stays, and no save writes or removes a file but its own.
// A target the user may not write is refused (EACCES) before anything is written, as writing it in
// place would be, though its folder would take the temporary; root may write any.
// After the rename the folder is synced too, so that the new name outlives a crash. A folder that
// fails to sync fails the save with its cause, though the target already holds the new file whole
// (a rename cannot be taken back, and the old file is gone): the disk has not said that the save
// will outlive a crash, so the user is not told it is done, and may save again or elsewhere.
// A target that is a link is written through: the file the link names (through every link of a
// chain) is the one replaced, and the link stays. A link in a sticky folder that others may write,
// made neither by the user nor by the folder's owner, is not followed (EACCES), whatever the system's
// own setting: someone else may have planted it there to have the save replace a file of the user's.
// A file replaced keeps its permission bits, and its group where the user may give it; a new one is
// made as the user's files are (umask).
//
// Test hooks: the environment variable ZHOST_DISK_FREE=BYTES makes the files written this way see a
// disk with that many bytes free (less what they have written and kept since the process
// started): a write past them fails as on a full disk. ZHOST_DISK_SYNC_FAILS=file makes the sync of
// each temporary fail as a failing disk's does (EIO), before the rename; ZHOST_DISK_SYNC_FAILS=folder
// makes the sync of the folder fail so, after it.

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
    // Writes what the stream still holds, syncs and closes the temporary and renames it over the
    // target, then syncs the folder; false, the temporary removed and the target as it was, when any
    // of it failed (but the folder's sync, which fails with the target replaced).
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
