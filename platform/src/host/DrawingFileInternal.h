#pragma once

// What the parts of the drawing files share inside the platform library (not exported): an
// object as a file holds it before it becomes an object of the database, the binary form's
// framing, the records of the host's containers, and the steps of reading and writing.

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Fields.h"
#include "HostInternal.h"
#include "host/acestext.h"
#include "host/dbfile.h"
#include "host/services.h"

namespace zdrawing {

using Item = HostDxfFiler::Item;
using ClassRow = ZHostClassRow;

// The drawing's formats of lengths and angles, kept in both forms: their DXF header variable and
// how the database holds each.
struct FormatVar
{
    const char* szName;
    Adesk::Int16 (AcDbDatabase::*get)() const;
    Acad::ErrorStatus (AcDbDatabase::*set)(Adesk::Int16);
};
inline const FormatVar kFormatVars[] = {{"$LUNITS", &AcDbDatabase::lunits, &AcDbDatabase::setLunits},
                                        {"$LUPREC", &AcDbDatabase::luprec, &AcDbDatabase::setLuprec},
                                        {"$AUNITS", &AcDbDatabase::aunits, &AcDbDatabase::setAunits},
                                        {"$AUPREC", &AcDbDatabase::auprec, &AcDbDatabase::setAuprec}};

inline const FormatVar* formatVar(std::string_view name)
{
    for (const FormatVar& v : kFormatVars)
        if (name == v.szName) return &v;
    return nullptr;
}

// A class or DXF name of a file's object. A drawing has many objects of few classes: the objects
// of one class can share one string rather than each hold a copy of its own.
class ObjectName
{
public:
    ObjectName() = default;
    ObjectName(std::wstring s) : mp(std::make_shared<const std::wstring>(std::move(s))) {}
    ObjectName(const ACHAR* s) : ObjectName(std::wstring(s ? s : L"")) {}
    const std::wstring& str() const { return mp ? *mp : none(); }
    operator const std::wstring&() const { return str(); }
    const ACHAR* c_str() const { return str().c_str(); }
    bool empty() const { return str().empty(); }
    bool operator==(const ACHAR* s) const { return str() == s; }
    bool operator!=(const ACHAR* s) const { return str() != s; }

private:
    static const std::wstring& none()
    {
        static const std::wstring none;
        return none;
    }
    std::shared_ptr<const std::wstring> mp;
};

// One object as a file holds it, before it becomes an object of the database.
struct FileObject
{
    Adesk::Int64 handle = 0, owner = 0;
    // Where an object that names no owner belongs (as older files leave them): the object before it
    // in the file that holds it (a table's record, a block's entity), or model space.
    long ownerIndex = -1;
    bool paperSpace = false;  // an entity of the entities that names no owner and is in paper space (67)
    bool entity = false;      // read from a section of entities, or a chunk's entity
    // A record of a sequence (a polyline's vertex, an insert's attribute, the end of either), which
    // belongs to the entity it follows (ownerIndex): under that entity, or, where every record of
    // the sequence names the owner the entity names (or none, as ezdxf and older files give them),
    // beside it in its block.
    enum Sequence : unsigned char
    {
        kNoSequence,
        kUnderHead,
        kBesideHead
    };
    Sequence sequence = kNoSequence;
    ZHostDrawing::Form form = ZHostDrawing::kDxf;  // the form its record is in
    ObjectName cls;                                // the C++ class name (DWG) or the DXF name (DXF)
    ObjectName dxfName;                            // a chunk's record kept as DXF text: its DXF name
    std::wstring key;  // its name in its owner: a record's name or a dictionary key
    // The record (DWG form): a view of the drawing's bytes where they stay in memory while the
    // drawing is read (pDwg), else a copy of its own (more().dwg); or, read from a file through a
    // window (dwgInFile), where it lies in the file (dwgAt, nDwg bytes), taken again as it is read.
    const unsigned char* pDwg = nullptr;
    size_t nDwg = 0;
    bool dwgInFile = false;
    size_t dwgAt = 0;
    // A chunk whose check sum failed, its bytes kept as they are (more().raw; checksumFailed:
    // found so now, not kept so by the file).
    bool damagedChunk = false, checksumFailed = false;
    // The record (DXF form): the file's text of it (inText), or items [dxfFirst, dxfEnd) of pDxf, a
    // filer of its own holding it (a record without sections, without its head; a chunk's).
    bool inText = false;
    std::string_view dxfText;
    const HostDxfFiler* pDxf = nullptr;
    size_t dxfFirst = 0, dxfEnd = 0;
    // What few objects have, kept apart so that each of the many objects of a large drawing stays
    // small.
    struct More
    {
        std::vector<unsigned char> dwg;  // the record copied out of its chunk
        std::vector<unsigned char> raw;  // a damaged chunk's bytes
        std::unique_ptr<HostDxfFiler> pOwnDxf;
        // A dictionary's entries (DXF); the binary form's: those its objects' chunks do not give.
        std::vector<std::pair<std::wstring, Adesk::Int64>> entries;
        std::string head, blockBegin, blockEnd;  // kept as they stood (DXF)
        // A chunk of the binary form: what its object kept of the sections and after them.
        std::vector<std::pair<std::wstring, std::string>> sections;
        std::vector<ZHostKeptPlace> placed;
        std::string tail;
        AcGePoint3d origin;  // a block's base point, from its begin entity (DXF)
        bool hasOrigin = false;
        std::wstring layerName, linetypeName;  // a chunk's: names as its object's file spelled them
        // A block record taken for a begin entity that named as its owner a handle several block
        // records had, none alone of its name: the name the begin gave.
        bool begunAmbiguously = false;
        std::wstring begunAs;
    };
    std::unique_ptr<More> pMore;
    More& more()
    {
        if (!pMore) pMore.reset(new More());
        return *pMore;
    }
    AcDbObject* pObj = nullptr;
    AcDbObjectId id;
    bool added = false, existing = false;
    bool cut = false;      // the last object of a file cut short: its record may be cut too
    bool unnamed = false;  // a table record of the stand-in's classes whose DXF record has no name (2)
    // Where a report finds an object without a handle: the line of the DXF text its group starts on
    // (comments set aside counted), or the number of its chunk in the binary form (inChunk), the
    // header's being 1; 0 for an object the file does not give.
    bool inChunk = false;
    Adesk::UInt32 place = 0;
};

// An object's DWG record, wherever it is kept.
inline std::pair<const unsigned char*, size_t> dwgRecordOf(const FileObject& o)
{
    if (o.pDwg || !o.pMore) return std::make_pair(o.pDwg, o.nDwg);
    return std::make_pair(o.pMore->dwg.data(), o.pMore->dwg.size());
}

// --- handles -------------------------------------------------------------------------------------

std::wstring hexHandle(Adesk::Int64 h);
std::string narrowHex(Adesk::Int64 h);
// A handle's hexadecimal text; 0 when it is none.
Adesk::Int64 parseHandle(std::string_view v);

// --- the binary form's framing -------------------------------------------------------------------

// The check sum of a chunk's bytes.
Adesk::UInt32 crc32(const unsigned char* p, size_t n);
void putU32(std::string& out, Adesk::UInt32 v);

// The bytes of a DWG form as a reader takes them: from memory, or from a file as they are needed
// (one that cannot first be read whole into memory is read as its objects need it).
class DwgInput
{
public:
    virtual ~DwgInput() = default;
    // The next n bytes; false (and nothing to rely on in p) when fewer are left.
    virtual bool take(void* p, size_t n) = 0;
    // Whether n more bytes are there, asked before room is made for them.
    virtual bool holds(size_t n) const = 0;
    // The next n bytes where they lie, staying there while the drawing is read; null (nothing
    // taken) when the input does not keep its bytes in memory or fewer are left.
    virtual const unsigned char* takeInPlace(size_t) { return nullptr; }
    // The next n bytes where they lie until the next call, and where they start in the input (at);
    // null (nothing taken) when the input cannot give them again (again) or fewer are left.
    virtual const unsigned char* takeBriefly(size_t, size_t& /*at*/) { return nullptr; }
    // Once every chunk is taken: n bytes taken briefly before, from where they started, lying
    // where they are answered until the next call; null when the input no longer holds them.
    virtual const unsigned char* again(size_t /*at*/, size_t /*n*/) { return nullptr; }
};

// The mark that starts every chunk of the DWG form ("CHNK").
constexpr Adesk::UInt32 kChunkMark = 0x4B4E4843;
constexpr size_t kChunkHeadSize = 16;

// A drawing written to a file goes out in pieces of about this size, each made in room kept from
// the last: the file's whole bytes are never held in memory at once, nor is memory the size of the
// drawing taken afresh from the system at every save.
constexpr size_t kPieceSize = size_t(1) << 20;

// The DWG form as it is made: its head, then each chunk's head (mark, size, check sums) beside its
// bytes as the filer wrote them. Into a file (pOut), the chunks go out a piece at a time as they
// are made; otherwise each is kept at its exact size and joined only at the end, into a string of
// the exact size: a drawing of many thousand objects is not copied again and again into a growing
// string.
struct DwgForm
{
    struct Chunk
    {
        std::string head;  // mark, size, check sum of the bytes, check sum of the head
        std::vector<unsigned char> data;
    };
    std::string head;
    std::vector<Chunk> chunks;
    std::ostream* pOut = nullptr;
    std::string piece;  // into a file: what is not yet written

    // A chunk: its mark, size and check sum, then the check sum of those, then its bytes (copied:
    // the caller's room is used again for the next chunk).
    void add(const std::vector<unsigned char>& data)
    {
        Chunk c;
        putU32(c.head, kChunkMark);
        putU32(c.head, Adesk::UInt32(data.size()));
        putU32(c.head, crc32(data.data(), data.size()));
        putU32(c.head, crc32(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size()));
        if (!pOut) {
            c.data = data;
            chunks.push_back(std::move(c));
            return;
        }
        if (piece.capacity() < kPieceSize) piece.reserve(kPieceSize + kPieceSize / 2);
        if (!head.empty()) {  // the form's own head goes before the first chunk
            piece += head;
            head.clear();
        }
        piece += c.head;
        piece.append(reinterpret_cast<const char*>(data.data()), data.size());
        if (piece.size() >= kPieceSize) flush();
    }
    // Into a file: writes what is not yet written.
    bool flush()
    {
        if (pOut && !piece.empty()) pOut->write(piece.data(), std::streamsize(piece.size()));
        piece.clear();
        return !pOut || bool(*pOut);
    }
    // Every piece in order to write(const char*, size_t).
    template <class Write>
    void each(Write write) const
    {
        write(head.data(), head.size());
        for (const Chunk& c : chunks) {
            write(c.head.data(), c.head.size());
            write(reinterpret_cast<const char*>(c.data.data()), c.data.size());
        }
    }
    size_t size() const
    {
        size_t n = 0;
        each([&n](const char*, size_t k) { n += k; });
        return n;
    }
};

// Text (DXF kept as it stood) in a chunk: its length, then its bytes.
void putText(HostDwgFiler& f, const std::string& text);
bool getText(HostDwgFiler& f, std::string& text);
std::wstring getString(HostDwgFiler& f, bool& ok);
// A string's characters as the binary form holds them (n of 32 bits each at chars), up to the first
// null one.
void charsOf(const unsigned char* chars, size_t n, std::wstring& s);
// For a filer reading the bytes at `bytes` in place: the filer checks the next value is a string
// and passes over it; answers where its characters lie and how many the value holds (null when it
// does not read).
const unsigned char* stringInPlace(HostDwgFiler& f, const unsigned char* bytes, bool& ok, size_t& n);
// As getString, with the characters taken from where they lie into s; s is empty when the string
// does not read.
void getStringInPlace(HostDwgFiler& f, const unsigned char* bytes, bool& ok, std::wstring& s);
// What an object keeps of a file, in a chunk: a flag, then the kept items, then (flag 2) the names
// as the file spelled them.
void putKept(HostDwgFiler& f, const ZHostKept* pKept);
bool getKept(HostDwgFiler& f, FileObject& o);

// The kinds of chunk and how an object chunk holds its record.
enum ChunkKind : Adesk::UInt8
{
    kHeaderChunk = 'H',
    kObjectChunk = 'O',
    kEndChunk = 'E'
};
enum RecordForm : Adesk::UInt8
{
    kRecordValues = 0,  // the object's record, value after value
    kRecordDxf = 1,     // a record kept as DXF text
    kRecordDamaged = 2  // the bytes of a damaged chunk, kept as they are
};

// --- the records of the host's containers --------------------------------------------------------

typedef std::vector<std::pair<std::wstring, std::string>> KeptSections;

// Where a DXF table record's name stands among its items [from, to) (up to the next object): the
// first 2 of its own class's section (ownMarker), as DXF names a record; where that has none, the
// first 2 of the common section, as the stand-in's older files named it; in a record without
// markers, its first 2. The sections are found as the fields' reader finds them. Any other 2 is an
// item the record keeps where it stood: taken for the name, a save would give the record another.
// Without ownMarker (a kind the stand-in has no record class of), the record's first 2.
struct RecordName
{
    size_t at;    // the item, or kNoName
    bool common;  // it stands in the common section (or in a record without markers)
};
constexpr size_t kNoName = size_t(-1);
template <class Code, class Value>
RecordName recordNameAt(size_t from, size_t to, Code code, Value value, const std::string& ownMarker)
{
    size_t end = from;
    bool markers = false;
    for (; end < to && code(end) != 0; ++end) markers = markers || code(end) == 100;
    auto sectionEnd = [&](size_t k) {
        while (k < end && code(k) != 100) ++k;
        return k;
    };
    auto firstName = [&](size_t k, size_t stop) {
        while (k < stop && code(k) != 2) ++k;
        return k < stop ? k : kNoName;
    };
    if (!markers || ownMarker.empty()) return RecordName{firstName(from, end), true};
    auto section = [&](size_t k, const std::string& marker, size_t& lo, size_t& hi) {
        for (; k < end; ++k)
            if (code(k) == 100 && value(k) == marker) {
                lo = k + 1;
                hi = sectionEnd(lo);
                return true;
            }
        return false;
    };
    size_t commonLo = from, commonHi = from, ownLo = from, ownHi = from;
    section(from, "AcDbSymbolTableRecord", commonLo, commonHi);
    section(commonHi, ownMarker, ownLo, ownHi);
    const size_t own = firstName(ownLo, ownHi);
    return own != kNoName ? RecordName{own, false} : RecordName{firstName(commonLo, commonHi), true};
}

// The fields the stand-in keeps for symbol-table records, in one description for both forms.
// pFileSections, reading the binary form, are the sections the record's chunk kept. nameInCommon,
// reading DXF: the record's name stands in its common section (recordNameAt).
bool recordFields(AcDbObject* pObj, ZHostFields& f, AcDbDatabase* pDb, KeptSections* pFileSections = nullptr,
                  bool nameInCommon = false);
// A table's head: its count of records (as written; a file's is passed over).
bool tableFields(AcDbObject* pTable, ZHostFields& f, AcDbDatabase* pDb);
// A dictionary's entries; read, they were already taken when the drawing was placed.
bool dictionaryFields(AcDbDictionary* pDict, ZHostFields& f);
// Whether two items of a DXF dictionary's record, by their codes, are one of its entries: a key and
// the object it names (350, or 360 as some programs give it).
inline bool isEntry(int code, int next)
{
    return code == 3 && (next == 350 || next == 360);
}
// A DXF dictionary's record without its entries: placing it took them wherever they stand, in a
// section of another class too, so that what its read keeps of the record holds none of them.
void dropEntries(HostDxfFiler& f);
// The binary form's record of a dictionary: the entries its objects' chunks do not give. Read to the
// record's end, into pOut when given (handles as the filer maps them); false where it holds
// anything else.
Acad::ErrorStatus otherEntriesOut(AcDbDictionary* pDict, HostDwgFiler& f);
bool otherEntriesIn(HostDwgFiler& f, std::vector<std::pair<std::wstring, Adesk::Int64>>* pOut);
bool isContainer(AcDbObject* p);

// What a proxy keeps: the form, how, and the record.
struct ProxyRecord
{
    ZHostDrawing::Form form;
    ZHostKeptAs keptAs;
    const std::string* pRecord;
    bool entity;
};
bool proxyRecord(AcDbObject* p, ProxyRecord& out);

// A proxy's records, to be filled (null for an object that is no proxy).
struct ProxyRecordRef
{
    std::string* dwg = nullptr;
    std::string* dxf = nullptr;
};
ProxyRecordRef proxyRecordOf(AcDbObject* p);

// The record of an object: the host's fields, or the stand-in's for containers.
Acad::ErrorStatus dwgOutRecord(AcDbObject* p, HostDwgFiler& f);
Acad::ErrorStatus dxfOutRecord(AcDbObject* p, HostDxfFiler& f);

// --- writing -------------------------------------------------------------------------------------

// Why the drawing cannot be saved as asked, or empty.
std::wstring refusal(AcDbDatabase* pDb, Acad::ErrorStatus es, AcDbObject* pObj);
// The drawing in the form asked: DXF text in text, the binary form's pieces in dwg; or, given
// pOut, either form written to it as it is made.
Acad::ErrorStatus make(AcDbDatabase* pDb, ZHostDrawing::Form form, std::string& text, DwgForm& dwg,
                       std::wstring* pWhy, std::ostream* pOut = nullptr);

// --- reading -------------------------------------------------------------------------------------

// A report the read gives of many objects alike (a drawing of many thousand entities may name a
// missing owner for each): the first kMostSaid are said, and the rest counted in one line.
class ManyAlike
{
public:
    static constexpr size_t kMostSaid = 50;
    // Whether the next object's line is said; past the first kMostSaid it is only counted.
    bool said()
    {
        if (mnSaid == kMostSaid) {
            ++mnMore;
            return false;
        }
        ++mnSaid;
        return true;
    }
    // The line counting those not said ("and N more " and what of them), once they are all seen;
    // none where every one was said.
    void sayRest(ZHostDrawing::Report& report, const std::wstring& what) const
    {
        if (mnMore) report.damaged.push_back(L"and " + std::to_wstring(mnMore) + L" more " + what);
    }

private:
    size_t mnSaid = 0, mnMore = 0;
};

// A piece of the file that could be neither read nor kept: reported, and the drawing is not saved.
void lose(AcDbDatabase* pDb, ZHostDrawing::Report& report, const std::wstring& what);
// The same of one of many objects alike: each is lost, its line said only as alike says.
void lose(AcDbDatabase* pDb, ZHostDrawing::Report& report, const std::wstring& what, ManyAlike& alike);

// A drawing file being taken into a database: its objects, the ids they were given by handle, and
// what the read found.
struct Reading
{
    AcDbDatabase* pDb;
    std::vector<FileObject>& objs;
    ZHostDrawing::Form form;
    const std::map<std::wstring, ClassRow>& fileClasses;
    ZHostDrawing::Report& report;
    HostFilerFaults::HandleMap map;  // file handle to id
    zhost::HandleTable<FileObject*> byHandle;
    bool nodTaken = false;
    // The filer each DXF record is read through, one for all: its items' room, taken for the
    // largest record, is used again rather than taken afresh for every object.
    std::unique_ptr<HostDxfFiler> pRecordFiler;
    DwgInput* pIn = nullptr;  // where the records left in the file are taken again
    // Handles several of the file's objects had: the objects of each, in file order.
    std::unordered_map<Adesk::Int64, std::vector<FileObject*>> shared;
    // The owner taken for an object that names one of those handles as its owner.
    std::unordered_map<const FileObject*, const FileObject*> ownerTaken;
    // Those handles whose first object stands in the drawing beside another: what names one is
    // taken as the first, and is reported.
    HostFilerFaults::HandleSet watched;
    struct Ambiguity
    {
        size_t order;  // the naming object's place in the file
        std::wstring from, how;
        Adesk::Int64 handle;
        const FileObject* pTaken;
    };
    std::vector<Ambiguity> ambiguities;
    // The records placed in each table by name (its key upper-cased): the file's first record of
    // the name. Hashed, as a drawing may hold many thousand names.
    struct TableAndName
    {
        size_t operator()(const std::pair<Adesk::Int64, std::wstring>& k) const
        {
            return std::hash<std::wstring>()(k.second) ^
                   (std::hash<Adesk::Int64>()(k.first) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<std::pair<Adesk::Int64, std::wstring>, const FileObject*, TableAndName> recordNames;
    // Each entry of the file's dictionaries, with the object placed under its key (null for one the
    // dictionary does not own, or another key of one it does).
    struct Entry
    {
        const FileObject* pDict;
        const std::pair<std::wstring, Adesk::Int64>* pEntry;
        const FileObject* pKeyed;
    };
    std::vector<Entry> entries;
    // The tables kept as read (of kinds the stand-in has no class of), by kind, in file order.
    std::map<std::wstring, std::vector<const FileObject*>> keptTables{};
    // What placing the objects says of many alike.
    struct Placing
    {
        ManyAlike ownerMissing, ownerCannotHold, nameTaken, unplaced, ownOwner, listedInBlock;
        // Objects whose owner would make them their own (waiting on one another in a ring), each
        // with the object it waited on: placed as objects whose owner is not in the drawing.
        std::unordered_map<const FileObject*, const FileObject*> inRing;
    } placing{};
};

// An object as a report names it: by its handle, else (R12's records, a damaged chunk's) by its kind
// and where it stands in the file.
std::wstring describe(const FileObject& o);
// DXF defines a sequence by its place: the vertices after a polyline, the attributes after an insert
// and the end (SEQEND) after either are that entity's. Whether a record of the DXF name heads one,
// and whether one goes on the sequence of a head of headName.
bool headsSequence(const std::wstring& dxfName);
bool goesOnSequence(const std::wstring& headName, const std::wstring& dxfName);
// DXF gives several kinds one name, and a record of one of these is told its kind by its markers
// (dimensionClass, ofAnotherPolyline, insertClass), not by the class row of its name.
bool toldByMarkers(const std::wstring& dxfName);
// What tells a class row from another: its DXF name, and its class where the markers tell the kinds
// of that name apart. A file gives a key one row; a save writes one row of each.
std::pair<std::wstring, std::wstring> classRowKey(const ClassRow& row);
// The class rows a read takes. A row of the key of one taken before (a damaged file's) is left out:
// an object would take one row and the save write the other. So is a row of DXF without a DXF name,
// which no object of DXF has; written in the binary form beside another row of its class, the
// objects of that class would take it.
class ClassRowsTaken
{
public:
    // Whether the row is taken; one left out is reported.
    bool take(const ClassRow& row, ZHostDrawing::Form form, ZHostDrawing::Report& report);

private:
    std::set<std::pair<std::wstring, std::wstring>> mKeys;
};
AcDbObjectId blockId(AcDbDatabase* pDb, const ACHAR* name);

// The objects by handle, and the keys of dictionary entries.
void indexHandles(Reading& r);
// The owners of objects that name a handle several objects had.
void takeSharedOwners(Reading& r);
// Once every object is placed: each dictionary's entries that no object was placed under.
void keepEntries(Reading& r);
// Every object placed takes the handle it had in the file, where it can.
void keepFileHandles(Reading& r);
// The handles several objects had whose first stands in the drawing beside another.
void watchSharedHandles(Reading& r);
// What of an object's record names a watched handle.
void noteSharedReferences(Reading& r, const FileObject& o, AcDbObject* p,
                          const std::vector<HostFilerFaults::HandleNamed>& named);
// Each reference to a handle several objects had, where they stand apart in the drawing.
void reportAmbiguities(Reading& r);

// Reports, once for the drawing, a block that holds a reference to itself and blocks nested
// deeper than the host draws (DrawingFileBlocks.cpp); both are kept as they were read.
void reportBlockNesting(AcDbDatabase* pDb, ZHostDrawing::Report& report);
// Reports each insert that names no block the drawing has (DrawingFileReferences.cpp); it is kept as
// it was read.
void reportReferencesWithoutBlock(Reading& r);
// Gives each object read from a binary record filed without a field its class has now (a reference's
// scale factors, a text's line spacing, a polyline's constant width, a hatch's island style and
// pattern definition) the field it kept of its DXF file (DrawingFileReferences.cpp); a hatch whose
// pattern is then drawn only in part is named.
void takeKeptFields(Reading& r);

// Takes the file's objects into the database: each made, placed under its owner, given its file
// handle and read.
void adopt(AcDbDatabase* pDb, std::vector<FileObject>& objs, ZHostDrawing::Form form,
           const std::map<std::wstring, ClassRow>& fileClasses, ZHostDrawing::Report& report,
           DwgInput* pIn = nullptr);

Acad::ErrorStatus readDwg(AcDbDatabase* pDb, DwgInput& in, ZHostDrawing::Report& report);
Acad::ErrorStatus readDxf(AcDbDatabase* pDb, std::string_view in, ZHostDrawing::Report& report);

}  // namespace zdrawing
