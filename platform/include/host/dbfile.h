#pragma once

// Drawing files: a database saved to and read from a file, as DXF group-code
// text or as the stand-in's own binary DWG form (a named, versioned header,
// then one checked chunk per object written through the DWG filer, each chunk
// framed by a mark and a check sum of its own head, so that a reader finds the
// chunk after a damaged one).
//
// Reading reports each object it could not take in and still opens the rest.
// Every object keeps the handle the file gave it. An object of a class that is
// not registered, and one whose record does not read, is kept as a proxy
// holding its record as read, draws nothing and is written back unchanged in
// the same form; an object a damaged chunk held is kept as that chunk's bytes.
// A drawing that lost objects when it was read is not saved.

#include <functional>
#include <string>
#include <vector>

#include "host/db.h"
#include "host/filer.h"

namespace ZHostDrawing {
enum Form
{
    kDwg,
    kDxf
};

// What a read found: one line per object it could not take in (and one for
// the drawing's blocks that cannot be drawn to their end: a block that holds a
// reference to itself, blocks nested deeper than the host follows, blocks whose
// references take more entities out of blocks than the host draws of one), and
// whether the file as a whole was refused (foreign, of another version, empty).
struct Report
{
    std::vector<std::wstring> damaged;
    std::wstring refused;
    // Why a drawing that opens is not saved, in either form (its records are in R12's layout,
    // which the stand-in reads but does not write); empty when it can be.
    std::wstring notSaved;
    // When set, called as the objects' records are read: how many of how many so far.
    std::function<void(size_t done, size_t total)> progress;
};

// The DWG form's file header: the version written; the first version, which
// framed its chunks by their size alone, still reads.
constexpr char kDwgMagic[8] = {'Z', 'O', 'L', 'T', 'D', 'W', 'G', '\0'};
constexpr Adesk::UInt32 kDwgVersion = 2;
constexpr Adesk::UInt32 kDwgVersionFirst = 1;
// The drawing version written to a DXF header.
constexpr const char* kDxfVersion = "AC1032";

// eOk, or the status of the first failure (eFileNotFound when the file cannot be written, with the
// system's reason in pWhy: "Permission denied", "No space left on device"...); the file is written
// only when the whole drawing could be made and written (host/wholefile.h). A save is refused
// (eNotApplicable, with the reason in pWhy) when the drawing lost objects as it was read, when it
// was read from records in R12's layout, or when it keeps an object as the binary form held it and
// the form asked is DXF.
PLATFORM_API Acad::ErrorStatus save(AcDbDatabase* pDb, const char* path, Form form,
                                    std::wstring* pWhy = nullptr);
PLATFORM_API Acad::ErrorStatus saveToBytes(AcDbDatabase* pDb, Form form, std::string& bytes,
                                           std::wstring* pWhy = nullptr);
// Reads into a database (normally made without the default drawing). Records
// and dictionary entries whose names the database already has are taken as
// those. eOk with damaged objects listed in the report; eFileNotFound (the
// file missing, a folder or not the user's to read: the report's refusal is the
// system's reason, "Is a directory", "Permission denied"; a device or a socket,
// refused before it is read: "a character device, not a drawing file"),
// eInvalidInput (a foreign file, a drawing of the CAD host's own binary format, refused with
// its version, binary DXF, or another version) or eEndOfFile (a header cut
// short) when nothing could be read; eOutOfMemory ("out of memory while
// reading") when memory runs out anywhere in the open. A pipe is read as it comes,
// up to 1024 MB: one that gives more is refused (eInvalidInput), the report
// naming the bound. Test hook: ZHOST_PIPE_LIMIT=BYTES sets another bound.
PLATFORM_API Acad::ErrorStatus read(AcDbDatabase* pDb, const char* path, Report* pReport = nullptr);
PLATFORM_API Acad::ErrorStatus readFromBytes(AcDbDatabase* pDb, const std::string& bytes, Report* pReport);
// DXF text as "code|value" lines with its handles numbered by first
// appearance and the handle seed left out: two sessions give their objects
// other handles, the drawing is the same. Empty for malformed text.
PLATFORM_API std::string comparableDxf(const std::string& text);
// The form a file's first bytes show.
PLATFORM_API Form formOf(const std::string& bytes);
// The entities of the model space in their drawing order (empty when it cannot be opened).
PLATFORM_API std::vector<AcDbObjectId> modelSpace(AcDbDatabase* pDb);
}  // namespace ZHostDrawing

// How a proxy keeps what a file held of its object: the record of a class
// that is not registered; the record of a class that did not read (read again
// when the drawing next opens); or the bytes of a chunk of the binary form
// whose check sum failed (never read as a record).
enum class ZHostKeptAs
{
    kUnregistered,
    kUnread,
    kDamagedChunk
};

// An object whose class is not registered, kept as read: its record's
// references name the objects by their handles, which the drawing keeps.
class PLATFORM_API AcDbProxyObject : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbProxyObject)
public:
    AcDbProxyObject();
    ~AcDbProxyObject() override;
    std::wstring originalClassName, originalDxfName, originalAppName;
    int originalProxyFlags = 0;
    ZHostDrawing::Form form = ZHostDrawing::kDwg;
    ZHostKeptAs keptAs = ZHostKeptAs::kUnregistered;
    std::string dwgRecord;  // the record's bytes as read (DWG form)
    std::string dxfRecord;  // its group codes as read, as DXF text (DXF form)
};

class PLATFORM_API AcDbProxyEntity : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbProxyEntity)
public:
    AcDbProxyEntity();
    ~AcDbProxyEntity() override;
    std::wstring originalClassName, originalDxfName, originalAppName;
    int originalProxyFlags = 0;
    ZHostDrawing::Form form = ZHostDrawing::kDwg;
    ZHostKeptAs keptAs = ZHostKeptAs::kUnregistered;
    std::string dwgRecord;
    std::string dxfRecord;
};
