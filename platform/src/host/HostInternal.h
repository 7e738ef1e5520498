#pragma once
// Internals shared by the sources of the host stand-in.

#include <cstdarg>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/rx.h"

namespace zhost {

// The class registered under the name, or null.
AcRxClass* findClass(const ACHAR* name);
// Registers the host's own classes; run once when the class dictionary is first used.
void registerBuiltinClasses();

// The platform's wide formatting ("%s" takes a wide string) plus the host's
// "%q" (optionally followed by "*"): it takes an int units mode, which must be
// 0 (the drawing's decimal units), and a double, written in decimal with at
// most 15 significant digits.
std::wstring vformat(const ACHAR* format, va_list args);

// The one empty string the host hands out where a caller gets a string to free with acutDelBuffer
// (which leaves it be): an empty string read takes no room of its own. Callers read it; none
// writes into it.
ACHAR* emptyBuffer();

// Room for a string of n characters (the terminator included) handed to a caller who frees it with
// acutDelBuffer. Nearly every such string is freed at once, before the next is asked for: one
// buffer of the host's own is lent to them in turn (no heap block made and freed per string); a
// string asked for while it is out, or longer than it, gets a heap block as before.
ACHAR* newTextBuffer(size_t n);

// A count of bytes a test hook's environment variable gives (ZHOST_DISK_FREE, ZHOST_PIPE_LIMIT);
// false when it is not set or is no such number.
bool envBytes(const char* szName, unsigned long long& n);

// Text as the host shows it where it reads the codes of its texts: "%%c", "%%d" and "%%p" (either
// case) are the diameter, degree and plus-minus signs, "%%%" a percent sign, every other character
// itself; and how many characters that shows (GiText.cpp).
std::wstring withCodeSigns(std::wstring_view s);
size_t shownLength(std::wstring_view s);

// UTF-8 out; UTF-8 in, or Latin-1 where the bytes are no UTF-8.
std::string toUtf8(const std::wstring& s);
std::wstring fromUtf8(const std::string& s);
// DXF text the binary form keeps (items as the DXF filer writes them) taken in UTF-8 as a DXF
// drawing's text of R2007 is (DxfCodePage.cpp): a value that is no UTF-8 reads as Latin-1 whole (the
// pieces of a multi-line text as one value), a comment's stays as it is. True when one did; what
// the read then says, once.
bool keptInUtf8(std::string& text);
// The same text with each text value read up to its NUL (raw or "^@"), as a DXF drawing's text is; a
// comment's stays as it is. True when one was; what the read then says, once.
bool keptUpToNul(std::string& text);
extern const wchar_t kValuesReadAsLatin1[];
extern const wchar_t kValuesReadUpToNul[];
// A value of DXF text as the string it stands for: UTF-8, with "^" and a letter for a control
// character and "^ " for a caret (a caret before any other character stands for itself)
// (DxfFiler.cpp).
std::wstring dxfText(std::string_view value);
// Where the DXF filer's reading of a value of the group code ends: at a NUL of a text, raw or in
// its caret form "^@"; else the value's size (DxfFiler.cpp).
size_t dxfTextEnd(int code, std::string_view value);
// A value of DXF text as the DXF filer reads a number of the group code (a real finite, an integer
// decimal within the group's range); false for any other text (DxfFiler.cpp).
bool dxfInteger(int code, std::string_view value, long long& v);
// Whether a value of DXF text spells a whole number in decimal, as the DXF filer reads an integer
// (blanks and a sign before it, blanks after it), of any size.
bool dxfWhole(std::string_view value);
bool dxfReal(std::string_view value, double& v);

}  // namespace zhost

// Run-time class members of a host class: the class object is looked up by
// the class's name once and kept.
#define ZHOST_RX_DEFINE_MEMBERS(CLASS)                                                                      \
    AcRxClass* CLASS::desc()                                                                                \
    {                                                                                                       \
        static AcRxClass* s_pDesc = zhost::findClass(L"" #CLASS);                                           \
        return s_pDesc;                                                                                     \
    }                                                                                                       \
    AcRxClass* CLASS::isA() const                                                                           \
    {                                                                                                       \
        return CLASS::desc();                                                                               \
    }                                                                                                       \
    CLASS* CLASS::cast(const AcRxObject* p)                                                                 \
    {                                                                                                       \
        return p && p->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) : nullptr; \
    }

class AcDbObject;
class AcDbDatabase;
class AcDbObjectId;
class AcDbBlockTableRecord;
class AcDbLayerTableRecord;

namespace zhost {

// The object of an id number, or null (process-wide registry).
AcDbObject* objectOf(Adesk::Int64 id);
// Counts steps of a search (HostHooks::lookupSteps); objectOf counts its own.
void countLookupSteps(unsigned long long n);
// Makes a new object resident: a new id, the database, the owner; it is then open for write.
Acad::ErrorStatus addObject(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId ownerId, AcDbObjectId& outId);
// Database bookkeeping of its objects (Database.cpp).
void databaseAdopt(AcDbDatabase* pDb, AcDbObject* pObj);
// Room for n more objects in the database and among all objects (a drawing being read knows how many).
void reserveObjects(AcDbDatabase* pDb, size_t n);
void databaseReserve(AcDbDatabase* pDb, size_t n);
void databaseForget(AcDbDatabase* pDb, AcDbObject* pObj);
// The database's objects in the order they were added.
const std::vector<AcDbObject*>& databaseObjects(AcDbDatabase* pDb);
// After a drawing was read: its current layer and linetypes by name.
void databaseSetDefaults(AcDbDatabase* pDb);
// Marks an object erased whatever its open state (a replaced dictionary entry).
void forceErase(AcDbObject* pObj);

// Handles: each object of a database has one, unique in the database and kept from the file it
// was read from; a new object takes the database's handle seed, which stays above every handle.
// Handles run from 1 to kLargestHandle: far above any a drawing reaches, and below the largest
// number, so that the seed above them cannot overflow. A file's handle beyond it is not kept, nor a
// seed beyond the one past it. Once the largest handle is taken, a new object takes the lowest free
// one, and the seed stays past the largest.
constexpr Adesk::Int64 kLargestHandle = Adesk::Int64(1) << 62;
Adesk::Int64 handleOf(const AcDbObject* pObj);
Adesk::Int64 handleOfId(Adesk::Int64 id);  // 0 for an id without an object
void setObjectHandle(AcDbObject* pObj,
                     Adesk::Int64 handle);  // the object's field only (Database.cpp keeps the map)
// Gives the object the handle (one out of range is not given); an object of the database that had
// it takes a new one.
void setHandle(AcDbObject* pObj, Adesk::Int64 handle);
Adesk::Int64 handseed(AcDbDatabase* pDb);
// Raises the seed to seed; a seed beyond the one past the largest handle is none.
void raiseHandseed(AcDbDatabase* pDb, Adesk::Int64 seed);
// The seed just above every handle in use, and at least floor.
void settleHandseed(AcDbDatabase* pDb, Adesk::Int64 floor);
AcDbObject* objectOfHandle(AcDbDatabase* pDb, Adesk::Int64 handle);
// Puts pNew in pOld's place in its database (id, owner, handle, extension dictionary, open state
// and place in the database's list) and deletes pOld.
void replaceObject(AcDbObject* pOld, AcDbObject* pNew);
void databaseReplace(AcDbDatabase* pDb, AcDbObject* pOld, AcDbObject* pNew);
// An object's extension dictionary, as a file links it.
void setExtensionDictionary(AcDbObject* pObj, AcDbObjectId dictId);
// Case-insensitive key of a name.
std::wstring upperKey(const ACHAR* s);
// Whether the name's key (as upperKey makes it) is key, without making the copy.
bool isUpperKey(const ACHAR* name, const ACHAR* key);
// A database going away stops being the working database (Services.cpp).
void servicesForgetDatabase(AcDbDatabase* pDb);

// While it lives, the thread walks through an entity for what the host asks of it (drawing,
// extents, explode, snaps); made by those operations and by each reference entering its block, the
// outermost starts the walk's count of segments taken out of blocks (BlockWalk.cpp), which the
// references met on the way share.
class EntityWalk
{
public:
    EntityWalk();
    ~EntityWalk();
    EntityWalk(const EntityWalk&) = delete;
    EntityWalk& operator=(const EntityWalk&) = delete;
};
// Whether a reference may enter the block: it takes the block's segments (counted at the walk's
// first entering of the block) into the walk's count unless the count is past the budget already.
bool takeBlockSegments(AcDbObjectId block);
// What entering the block takes of a walk's budget: the segments of its entities (segmentsOf), and
// one for a block that brings none, since entering it is work of its own (an array of many cells
// of an empty block).
unsigned long long enteringTakes(const AcDbBlockTableRecord* pBlock);
// The budget of a walk: kMaxBlockSegments, or ZHOST_BLOCK_BUDGET=COUNT (a test hook). A drawing
// read may have its walks share a lower one.
unsigned long long blockEntityBudget();

}  // namespace zhost

// A class row of a drawing file: the class's C++ and DXF names, its application, proxy flags,
// whether it was kept as a proxy, whether its objects are entities, and how many the file holds.
struct ZHostClassRow
{
    std::wstring name, dxfName, appName;
    int proxyFlags = 0;
    bool wasProxy = false, entity = false;
    int count = 0;
};

// The bounds the pattern lines of a drawing's hatches share as its read works them out (Hatch.cpp):
// one hatch's bound of segments and of steps for them all, wherever each stands (model or paper
// space, a block), as a picture's dashes share one. A file of many hatches each at the bound would
// otherwise hold and draw that many times as many. Each hatch read takes what its lines take out of
// what is left; once the share is spent, a hatch read keeps none.
struct ZHostPatternShare
{
    unsigned long long segments = 0, steps = 0;  // taken
    Adesk::Int64 spentIn = 0;                    // the id of the hatch whose lines spent it; 0 while it lasts
    int cut = 0;                                 // what that hatch ran out of (Hatch.cpp's kinds)
    size_t linesThere = 0;                       // and the lines it keeps
    size_t hatchesPast = 0;                      // the hatches read after it, kept without lines
};

// What a drawing file held beyond its objects, kept to be written back: the header's variables the
// stand-in does not write itself and the sections it does not read (DXF text), and the file's class
// rows; and what of the file could be neither read nor kept, for which the drawing is not saved;
// and why a drawing that read whole is still not saved (a layout the stand-in reads but does not
// write), or empty.
struct ZHostDrawingState
{
    std::string headerVars;
    std::string sections;
    std::vector<ZHostClassRow> classes;
    std::vector<std::wstring> lost;
    std::wstring notSaved;
    // The budget of the drawing's walks through references where its references together take more
    // segments out of blocks than a drawing may (DrawingFileBlocks.cpp); a walk's is lower, if any.
    unsigned long long blockBudget = ~0ULL;
    // What its hatches share of the bounds of their pattern lines, while the drawing is read; null
    // else (a hatch evaluated then has the bounds to itself).
    ZHostPatternShare* pPatternShare = nullptr;
    // The lineweights off the host's list that the records read gave, each with the one it was read
    // as (zhost::lineWeightOf), for the open to say.
    std::map<int, int> weightsTaken;
    // The codes of items before a record's first marker that could not be told to be one field of the
    // record (more than one of its classes lacks a field of the code, or a list reads it), which are
    // left out, for the open to say.
    std::set<int> untoldLeadCodes;
};

namespace zhost {
ZHostDrawingState& drawingState(AcDbDatabase* pDb);
// A linetype's pattern as its drawing file gave it: each dash's length, a gap's negative, a dot's
// 0; empty for a continuous linetype (or none).
std::vector<double> linetypeDashes(AcDbObjectId linetype);
// The drawing's linetype scale, $LTSCALE of its header; 1 where it gives none that is above 0.
double drawingLinetypeScale(AcDbDatabase* pDb);
// The layer (or linetype) of the name, case ignored; one a file names but does not hold is made,
// as DXF lets them be named without a record. Null for no name, or one that cannot be made.
AcDbObjectId recordNamed(AcDbDatabase* pDb, bool layer, const std::wstring& name);
// Whether the id is a symbol-table record of the name, case ignored (ByLayer, ByBlock, layer 0).
bool isRecordNamed(AcDbObjectId id, const ACHAR* key);
// The layer record of the id, or null.
AcDbLayerTableRecord* layerOf(AcDbObjectId id);
}  // namespace zhost

class AcDbSymbolTableRecord;
// The name of a record, or null for an id that is not a symbol-table record;
// read without asserting an open mode.
class AcDbDictionary;
class AcDbBlockReference;
class AcDbHatch;
class AcDbTextStyleTableRecord;
class AcDbLinetypeTableRecord;
class AcGiTextStyle;
class ZHostFields;
struct ZHostRecordAccess
{
    static const ACHAR* name(Adesk::Int64 id);
    // A block's entities in their order, erased ones too; read without asserting an open mode.
    static std::vector<AcDbObjectId> entities(const AcDbBlockTableRecord* pBlock);
    // How many they are, and the one at an index (null past them), without the copy.
    static size_t entityCount(const AcDbBlockTableRecord* pBlock);
    static AcDbObjectId entityAt(const AcDbBlockTableRecord* pBlock, size_t i);
    // The points of a hatch's loops and its pattern lines (zhost::segmentsOf).
    static unsigned long long segments(const AcDbHatch& hatch);
    // What the hatch's evaluation as read stopped short of, in words a read says after the object's
    // name; empty where it stopped short of nothing. Its pattern's lines cut short are said by the
    // share (patternShareCut).
    static std::wstring evaluationCut(const AcDbHatch& hatch);
    // How the share was spent, in words a read says once after the name of the hatch that spent it,
    // with the hatches read after it; empty where it was not.
    static std::wstring patternShareCut(const ZHostPatternShare& share);
    // The style record's typeface and its traits set on a text style, the typeface not copied out
    // first: every text drawn asks for it.
    static void setFont(const AcDbTextStyleTableRecord& record, AcGiTextStyle& style);
    // A linetype's pattern head, in the order DXF gives it; a length that is not finite fails.
    static bool linetypeFields(AcDbLinetypeTableRecord& record, ZHostFields& f);
    // The colour index a layer with a true colour is written with beside it.
    static Adesk::UInt16& indexBesideRgb(AcDbLayerTableRecord& layer);
    // An entry of the dictionary (open for write) naming an object of its database that it does not
    // own, as a drawing file lists one: the object's owner stays its own. eDuplicateKey when the key
    // names a live entry.
    static Acad::ErrorStatus holdEntry(AcDbDictionary& dict, const ACHAR* key, AcDbObjectId id);
    // An object read from a binary record filed before the binary form gave a field of its class (a
    // reference's scale factors, a multi-line text's line spacing, a lightweight polyline's constant
    // width, a hatch's island style and pattern definition): the items of those fields it kept of the
    // DXF file it came from become them. False for an object of none of these.
    static bool takeKeptFields(AcDbObject& object);
};
