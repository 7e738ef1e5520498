// Reading DXF text group by group.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "DrawingFileInternal.h"
#include "host/dxfcodepage.h"

namespace zdrawing {

// A handle's hexadecimal text; 0 when it is none.
Adesk::Int64 parseHandle(std::string_view v)
{
    unsigned long long h = 0;
    const char* end = v.data() + v.size();
    std::from_chars_result r = std::from_chars(v.data(), end, h, 16);
    if (!v.empty() && r.ec == std::errc() && r.ptr == end) return Adesk::Int64(h);
    // Anything else reads as strtoull reads it.
    const std::string text(v);
    char* stop = nullptr;
    h = std::strtoull(text.c_str(), &stop, 16);
    return (text.empty() || !stop || *stop) ? 0 : Adesk::Int64(h);
}

namespace {

// The class of a table of a kind (null for a kind the stand-in does not have).
const ACHAR* tableClass(std::string_view kind)
{
    return kind == "LTYPE"          ? L"AcDbLinetypeTable"
           : kind == "LAYER"        ? L"AcDbLayerTable"
           : kind == "STYLE"        ? L"AcDbTextStyleTable"
           : kind == "DIMSTYLE"     ? L"AcDbDimStyleTable"
           : kind == "BLOCK_RECORD" ? L"AcDbBlockTable"
                                    : nullptr;
}

// The kind of record a type names: a record class's DXF name, or that of the class a damaged file
// names a record by (empty for any other type).
std::string_view recordKind(std::string_view type)
{
    const std::string_view kinds[][2] = {{"LTYPE", "AcDbLinetypeTableRecord"},
                                         {"LAYER", "AcDbLayerTableRecord"},
                                         {"STYLE", "AcDbTextStyleTableRecord"},
                                         {"DIMSTYLE", "AcDbDimStyleTableRecord"},
                                         {"BLOCK_RECORD", "AcDbBlockTableRecord"}};
    for (const auto& kind : kinds)
        if (type == kind[0] || type == kind[1]) return kind[0];
    return std::string_view();
}

// The DXF form read group by group: the header's variables, the class rows, the objects of the
// tables, blocks, entities and objects, and the sections the stand-in does not read (kept whole).
// The items of a file's text, split a window of some megabytes at a time as the reading walks
// them: the items of a whole drawing at once would take memory of the size of its text again.
// Items are numbered from the start of the text; the values are views of the text.
class DxfItems
{
public:
    // Whether the whole text splits into items (it is split once through, window by window). The
    // first window stays: the reading starts there, and a text no larger is not split again.
    bool split(std::string_view text)
    {
        mText = text;
        mnCount = mnBase = mnKeep = mnBaseAt = mnComments = 0;
        mWindow.readText(std::string_view());
        // An item's place in the text is held in 32 bits.
        if (text.size() > UINT32_MAX) return false;
        for (size_t at = 0; at < text.size();) {
            const size_t to = piece(at, kWindowSize);
            // The windows after the first are only counted here: they are split again as they
            // are read.
            size_t n = 0, comments = 0;
            const std::string_view window = text.substr(at, to - at);
            if (at == 0 ? !mWindow.readText(window) : !HostDxfFiler::countItems(window, n, &comments)) {
                mnCount = mnComments = 0;
                mWindow.readText(std::string_view());
                return false;
            }
            if (at == 0) {
                n = mWindow.itemCount();
                for (size_t k = 0; k < n; ++k) comments += mWindow.itemCode(k) == AcDb::kDxfComment ? 1 : 0;
            }
            mnCount += n;
            mnComments += comments;
            at = to;
        }
        return true;
    }
    size_t count() const { return mnCount; }
    // The line of the file item k starts on: each item is two lines, and the comments taken out of
    // the text before it were items of the file.
    size_t lineOf(size_t k) const
    {
        const size_t taken = size_t(std::upper_bound(mCommentsBefore.begin(), mCommentsBefore.end(), k) -
                                    mCommentsBefore.begin());
        return 2 * (k + taken) + 1;
    }
    // How many of the items are comments (group 999).
    size_t comments() const { return mnComments; }
    int code(size_t k)
    {
        if (k < mnBase || k >= mnBase + mWindow.itemCount()) load(k);
        return mWindow.itemCode(k - mnBase);
    }
    std::string_view value(size_t k) { return item(k).value; }
    // No item before k is asked for again.
    void keepFrom(size_t k) { mnKeep = k; }
    // The text of items [first, end).
    std::string_view text(size_t first, size_t end)
    {
        const size_t from = startOf(first);
        return mText.substr(from, startOf(end) - from);
    }
    // The text without its comments, every other item as it stands. Walks the items once, window
    // by window.
    std::string withoutComments()
    {
        std::string out;
        out.reserve(mText.size());
        size_t from = 0;  // where the text not yet taken starts
        for (size_t k = 0; k < mnCount; ++k) {
            keepFrom(k);
            if (code(k) != AcDb::kDxfComment) continue;
            mCommentsBefore.push_back(k - mCommentsBefore.size());
            out += mText.substr(from, startOf(k) - from);
            from = startOf(k + 1);
        }
        out += mText.substr(from);
        return out;
    }

private:
    static constexpr size_t kWindowSize = size_t(4) << 20;

    HostDxfFiler::Item item(size_t k)
    {
        if (k < mnBase || k >= mnBase + mWindow.itemCount()) load(k);
        return mWindow.item(k - mnBase);
    }
    // Where item k's group-code line starts (the text's end for the count).
    size_t startOf(size_t k)
    {
        if (k >= mnCount) return mText.size();
        if (k == mnBase) return mnBaseAt;
        const std::string_view v = value(k - 1);
        size_t at = size_t(v.data() + v.size() - mText.data());
        while (at < mText.size() && mText[at] == '\r') ++at;  // a value ends before its carriage returns
        return at < mText.size() ? at + 1 : at;
    }
    // A window from the first item still asked for, holding item k.
    void load(size_t k)
    {
        size_t first = std::min(mnKeep, k), at = 0;
        if (first >= mnBase && first <= mnBase + mWindow.itemCount())
            at = startOf(first);
        else
            first = 0;  // before the window: split again from the start
        for (size_t size = kWindowSize;; size *= 2) {
            const size_t to = piece(at, size);
            mWindow.readText(mText.substr(at, to - at));
            if (k - first < mWindow.itemCount() || to == mText.size()) break;
        }
        mnBase = first;
        mnBaseAt = at;
    }
    // The end of a piece of whole items from at (an item's start), about size long.
    size_t piece(size_t at, size_t size) const
    {
        if (mText.size() - at <= size) return mText.size();
        auto lineAfter = [this](size_t p) {
            const size_t nl = mText.find('\n', p);
            return nl == std::string_view::npos ? mText.size() : nl + 1;
        };
        size_t to = lineAfter(at + size - 1);
        // An item is two lines: an odd count ends inside one.
        if (newlines(mText.data() + at, mText.data() + to) % 2) to = lineAfter(to);
        return to;
    }
    // The newlines in [p, end), eight bytes at a time: each window's are counted.
    static size_t newlines(const char* p, const char* end)
    {
        const uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL, kNewlines = 0x0A0A0A0A0A0A0A0AULL;
        size_t n = 0;
        for (; end - p >= 8; p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint64_t x = w ^ kNewlines;  // a zero byte where a newline stands
            // The high bit of each byte that is zero, and only of those.
            const uint64_t zero = ~(((x & kLow) + kLow) | x | kLow);
            n += size_t(((zero >> 7) * 0x0101010101010101ULL) >> 56);  // the bytes' sum
        }
        for (; p != end; ++p) n += *p == '\n' ? 1 : 0;
        return n;
    }

    std::string_view mText;
    HostDxfFiler mWindow;
    size_t mnCount = 0, mnBase = 0, mnKeep = 0, mnBaseAt = 0, mnComments = 0;
    // Of each comment taken out of the text, the item of the text without them that followed it.
    std::vector<size_t> mCommentsBefore;
};

class DxfReader
{
public:
    DxfReader(AcDbDatabase* pDb, ZHostDrawing::Report& report) : mpDb(pDb), mReport(report) {}

    Acad::ErrorStatus read(std::string_view in)
    {
        // The items are views of the bytes, which outlive every filer reading them.
        std::string_view text(in);
        bool parsed = all.split(text);
        // What follows the EOF marker is not the drawing's (an editor's empty lines, a
        // transfer's Ctrl-Z, any other bytes): a text that does not split is taken up to it.
        if (!parsed) {
            const size_t eof = HostDxfFiler::lengthThroughEof(text);
            if (eof != std::string_view::npos) parsed = all.split(text = text.substr(0, eof));
        }
        // A file cut short may end inside a group: what comes before it still reads.
        for (int tries = 0; !parsed && tries < 2 && !text.empty(); ++tries) {
            size_t nl = text.find_last_of('\n', text.size() - 2);
            text = text.substr(0, nl == std::string::npos ? 0 : nl + 1);
            parsed = all.split(text);
        }
        if (!parsed || text.empty()) {
            mReport.refused = L"not DXF group-code text";
            return Acad::eInvalidInput;
        }
        // Comments (999) may stand anywhere and are no one's. Those before the first item (other
        // programs begin their files with their name) are passed over where they stand; where
        // others stand, the text is read without them: kept with a group, each would be read as one
        // of its items and written back.
        size_t i = 0;
        for (; i < all.count() && all.code(i) == AcDb::kDxfComment; ++i) all.keepFrom(i);
        if (all.comments() > i) {
            mUncommented = all.withoutComments();
            if (!all.split(mUncommented)) {
                mReport.refused = L"not DXF group-code text";
                return Acad::eInvalidInput;
            }
            i = 0;
        }
        mnItems = all.count();
        if (i == mnItems || code(i) != 0 || value(i) != "SECTION") {
            mReport.refused = L"not a DXF drawing";
            return Acad::eInvalidInput;
        }
        bool sawEof = false;
        while (i < mnItems) {
            all.keepFrom(i);
            if (code(i) != 0) {  // stray items between objects are skipped
                ++i;
                continue;
            }
            // One group: from this 0 to the next.
            size_t end = i + 1;
            while (end < mnItems && code(end) != 0) ++end;
            const std::string_view type = value(i);
            if (type == "SECTION") {
                mSection = (i + 1 < end && code(i + 1) == 2) ? value(i + 1) : std::string_view();
                if (mSection == "HEADER") header(i + 2, end);
                if (!known(mSection)) {
                    i = keepSection(i);
                    continue;
                }
            } else if (type == "ENDSEC") {
                mSection = std::string_view();
            } else if (type == "EOF") {
                sawEof = true;
                break;
            } else if (mSection == "CLASSES" && type == "CLASS") {
                classRow(i, end);
            } else if (mSection == "TABLES" && type == "TABLE") {
                mTable = long(add(i, end, false));
            } else if (mSection == "TABLES" && type == "ENDTAB") {
                mTable = -1;
            } else if (mSection == "BLOCKS" && type == "BLOCK") {
                blockBegin(i, end);
            } else if (mSection == "BLOCKS" && type == "ENDBLK") {
                blockEnd(i, end);
            } else if (structureWord(type) || structureWord(decoded(type))) {
                // Out of its place a word of the file's structure is no object: kept, it would be
                // written back where it is read as structure.
                if (known(mSection))
                    mReport.damaged.push_back(L"a " + zhost::dxfText(type) +
                                              L" group stands among the objects of " +
                                              zhost::dxfText(mSection) + L"; it is left out");
            } else if (mSection == "TABLES") {
                mObjs[add(i, end, false)].ownerIndex = mTable;
            } else if (mSection == "BLOCKS") {
                const size_t k = add(i, end, true);
                mObjs[k].ownerIndex = mBlock;
                follow(k, i, end);
            } else if (mSection == "ENTITIES") {
                follow(add(i, end, true), i, end);
            } else if (mSection == "OBJECTS") {
                add(i, end, false);
            }
            i = end;
        }
        endSequence();
        mMisnamedSequences.sayRest(
            mReport,
            L"sequences' records name another owner than their entity; each is kept in its sequence");
        mBegunUnderOthers.sayRest(mReport,
                                  L"begins of blocks name the record of another block as their owner");
        mBegunAgain.sayRest(mReport, L"blocks are begun again; each of those begins is left out");
        if (!sawEof) {
            lose(mpDb, mReport, L"the drawing is cut short: it ends before its EOF");
            if (!mObjs.empty()) mObjs.back().cut = true;
        }
        ownersNamingBegins();
        if (r12Layout()) {
            takeR12Spaces();
            mReport.notSaved =
                L"the drawing is in R12's layout" +
                (versionNumber() >= 0 ? L" (" + zhost::dxfText(mVersion) + L")" : std::wstring()) +
                L", which the stand-in can show but not save";
            zhost::drawingState(mpDb).notSaved = mReport.notSaved;
        }
        spaceRecords();
        zhost::raiseHandseed(mpDb, mHandseed);
        zhost::raiseHandseed(mpDb, mTopHandle + 1);
        adopt(mpDb, mObjs, ZHostDrawing::kDxf, mClasses, mReport);
        return Acad::eOk;
    }

private:
    int code(size_t k) { return all.code(k); }
    std::string_view value(size_t k) { return all.value(k); }
    static bool structureWord(std::string_view s)
    {
        return s == "TABLE" || s == "ENDTAB" || s == "BLOCK" || s == "ENDBLK" || s == "CLASS" ||
               s == "SECTION" || s == "ENDSEC" || s == "EOF";
    }
    // A type name as it is read and written back: escapes decoded, cut at a NUL. Only a name with
    // either differs from its text.
    static std::string decoded(std::string_view type)
    {
        if (type.find_first_of(std::string_view("\0^", 2)) == std::string_view::npos) return std::string();
        return zhost::toUtf8(zhost::dxfText(type));
    }
    static bool known(std::string_view s)
    {
        return s == "HEADER" || s == "CLASSES" || s == "TABLES" || s == "BLOCKS" || s == "ENTITIES" ||
               s == "OBJECTS";
    }
    void keepItems(size_t from, size_t end, std::string& out)
    {
        HostDxfFiler kept;
        for (size_t k = from; k < end; ++k) kept.appendItem(code(k), value(k));
        out += kept.takeText();
    }
    // The largest handle the file gives in range (one beyond it is given a new one).
    void seen(std::string_view h)
    {
        const Adesk::Int64 handle = parseHandle(h);
        if (handle <= zhost::kLargestHandle) mTopHandle = std::max(mTopHandle, handle);
    }

    // The header's variables: units and handle seed read, the rest kept but those written anew.
    void header(size_t from, size_t end)
    {
        std::string& kept = zhost::drawingState(mpDb).headerVars;
        kept.clear();
        for (size_t k = from; k < end;) {
            size_t next = k + 1;
            while (next < end && code(next) != 9) ++next;
            const std::string_view name = code(k) == 9 ? value(k) : std::string_view();
            long long n = 0;
            if (name == "$INSUNITS" && k + 1 < next && code(k + 1) == 70) {
                if (headerNumber(name, k + 1, n) && n >= 0 && n <= 24) mpDb->setInsunits(AcDb::UnitsValue(n));
            } else if (name == "$HANDSEED" && k + 1 < next) {
                mHandseed = parseHandle(value(k + 1));
            } else if (const FormatVar* pVar = formatVar(name); pVar && k + 1 < next && code(k + 1) == 70) {
                // Formats out of range keep the defaults.
                if (headerNumber(name, k + 1, n) && n >= INT16_MIN && n <= INT16_MAX)
                    (mpDb->*pVar->set)(Adesk::Int16(n));
            } else if (code(k) != 9) {
                // Items before the first variable belong to none: kept, they would be written
                // after the variables written first and taken for a part of the last of those.
                mReport.damaged.push_back(
                    L"the drawing's header has items before its first variable; they are left out");
            } else if (name != "$ACADVER") {
                keepItems(k, next, kept);
            } else if (k + 1 < next && code(k + 1) == 1) {
                mVersion = std::string(value(k + 1));
            }
            k = next;
        }
    }
    // A header variable's number, item k; false, and reported, for a value that is no number of its
    // group: the drawing keeps its own, which a save writes.
    bool headerNumber(std::string_view name, size_t k, long long& n)
    {
        if (zhost::dxfInteger(code(k), value(k), n)) return true;
        mReport.damaged.push_back(L"the drawing's header variable " + zhost::dxfText(name) +
                                  L" is not a number; it is left out");
        return false;
    }
    // A section the stand-in does not read, kept whole; where reading goes on.
    size_t keepSection(size_t from)
    {
        size_t end = from + 1;
        while (end < mnItems && !(code(end) == 0 && (value(end) == "ENDSEC" || value(end) == "EOF"))) ++end;
        if (end < mnItems && value(end) == "ENDSEC") ++end;
        keepItems(from, end, zhost::drawingState(mpDb).sections);
        mSection = std::string_view();
        return end;
    }
    void classRow(size_t i, size_t end)
    {
        ClassRow row;
        bool numbers = true;
        for (size_t k = i + 1; k < end; ++k) {
            const int c = code(k);
            const std::string_view v = value(k);
            if (c == 1) row.dxfName = zhost::dxfText(v);
            if (c == 2) row.name = zhost::dxfText(v);
            if (c == 3) row.appName = zhost::dxfText(v);
            if (c != 90 && c != 91 && c != 280 && c != 281) continue;
            // A value that is no number of its group reads as none.
            long long n = 0;
            if (!zhost::dxfInteger(c, v, n) || n < INT32_MIN || n > INT32_MAX) {
                numbers = false;
                n = 0;
            }
            if (c == 90) row.proxyFlags = int(n);
            if (c == 91) row.count = int(n);
            if (c == 280) row.wasProxy = n != 0;
            if (c == 281) row.entity = n != 0;
        }
        if (!numbers)
            mReport.damaged.push_back(L"the class row of " + row.dxfName +
                                      L" has a value that is not a number; it reads as 0");
        if (!mClassRows.take(row, ZHostDrawing::kDxf, mReport)) return;
        mClasses[row.dxfName] = row;
        zhost::drawingState(mpDb).classes.push_back(row);
    }

    // An object's group: its head (handle, owner, reactors and the like, a table's kind) and its
    // record, from its first section marker to the end, or, for a record without markers, all but
    // its head. Answers its place in the objects.
    size_t add(size_t i, size_t end, bool entity)
    {
        FileObject o;
        // A record named by its class is one of its kind, as a save names it: its table's, and a
        // block's record found by the begins.
        const std::string_view kind = recordKind(value(i));
        o.cls = zhost::dxfText(kind.empty() ? value(i) : kind);
        o.entity = entity;
        o.place = Adesk::UInt32(all.lineOf(i));
        const bool table = value(i) == "TABLE";
        size_t first = i + 1;
        while (first < end && code(first) != 100) ++first;
        const bool sections = first < end;
        std::unique_ptr<HostDxfFiler> own(sections ? nullptr : new HostDxfFiler(AcDb::kFileFiler, mpDb));
        HostDxfFiler head;
        bool otherOwners = false;
        bool ownerNamed = false;  // owner 0 (none) is named too, as a save names it
        for (size_t k = i + 1; k < (sections ? first : end); ++k) {
            const int c = code(k);
            if ((c == 5 || c == 105) && o.handle == 0) {
                o.handle = parseHandle(value(k));
                seen(value(k));
            } else if (c == 330 && !ownerNamed) {
                ownerNamed = true;
                // A table is the drawing's own, whatever owner its group names: one taken as
                // another's entry would be written twice, as a table and as that entry.
                if (!table) o.owner = parseHandle(value(k));
            } else if (c == 330 && sections) {
                // Another owner before the record: kept in the head, it would be written before
                // the owner and be taken for it when read again.
                otherOwners = true;
            } else if (c == 2 && table && o.key.empty()) {
                // A kind the stand-in has no table of stays in the head, which its proxy keeps.
                o.key = zhost::dxfText(value(k));
                if (!tableClass(value(k))) head.appendItem(c, value(k));
            } else if (c == 102 && !value(k).empty() && value(k)[0] == '{') {
                // An application's group: kept, but the extension dictionary's link, which the
                // dictionary's owner gives again. One not closed before the record is its opening
                // item alone: taken to run on, it would take in the owner a save writes after it
                // (and the record's items, kept with the record too).
                const size_t headEnd = sections ? first : end;
                size_t close = k + 1;
                while (close < headEnd && !(code(close) == 102 && value(close) == "}")) ++close;
                if (close == headEnd) {
                    head.appendItem(c, value(k));
                    continue;
                }
                if (value(k) != "{ACAD_XDICTIONARY")
                    for (size_t g = k; g <= close; ++g) head.appendItem(code(g), value(g));
                k = close;
            } else if (sections) {
                head.appendItem(c, value(k));
            } else {
                own->appendItem(c, value(k));
            }
        }
        if (otherOwners)
            mReport.damaged.push_back(describe(o) +
                                      L": it names more than one owner; the others are left out");
        if (sections)
            ++mnMarked;
        else if (entity)
            ++mnUnmarkedEntities;
        // An entity of the entities that names no owner (as R12 gives them all) is in paper space
        // when its 67 says so; one that names its owner is that owner's.
        if (entity && !ownerNamed && mSection == "ENTITIES")
            for (size_t k = i + 1; k < end; ++k)
                if (code(k) == 67) {
                    // A flag that is no number is not set.
                    long long flag = 0;
                    o.paperSpace = zhost::dxfInteger(67, value(k), flag) && flag == 1;
                    mPaperSpace = mPaperSpace || o.paperSpace;
                    break;
                }
        std::string headText = head.takeText();
        if (!headText.empty()) o.more().head = std::move(headText);
        if (table) {
            const ACHAR* cls = tableClass(zhost::toUtf8(o.key));
            if (cls) o.cls = cls;
        }
        if (own) {
            o.dxfFirst = 0;
            o.dxfEnd = own->itemCount();
            o.pDxf = own.get();
            o.more().pOwnDxf = std::move(own);
        } else {
            o.inText = true;
            o.dxfText = all.text(first, end);
        }
        // The record's items: the file's [first, end), or those of its own filer.
        const HostDxfFiler* pOwn = o.pDxf;
        const size_t from = pOwn ? 0 : first, to = pOwn ? pOwn->itemCount() : end;
        auto codeAt = [&](size_t k) { return pOwn ? pOwn->item(k).code : code(k); };
        auto valueAt = [&](size_t k) { return pOwn ? pOwn->item(k).value : value(k); };
        if (o.cls == L"DICTIONARY")
            for (size_t e = from; e + 1 < to; ++e)
                if (isEntry(codeAt(e), codeAt(e + 1)))
                    o.more().entries.emplace_back(zhost::dxfText(valueAt(e)), parseHandle(valueAt(e + 1)));
        // A record is named wherever it stands: one that a damaged file put among the entities or
        // the objects, or named by its class, is still its table's, and taken as the record of its
        // name the table has (unnamed, it would be kept beside that record).
        const ACHAR* tableOfKind = tableClass(kind);
        if (!table && (mSection == "TABLES" || tableOfKind)) {
            const std::string ownMarker = tableOfKind ? zhost::toUtf8(tableOfKind) + "Record" : std::string();
            const size_t at = recordNameAt(from, to, codeAt, valueAt, ownMarker).at;
            if (at != kNoName) o.key = zhost::dxfText(valueAt(at));
            o.unnamed = at == kNoName && tableOfKind;
        }
        if (o.cls == L"BLOCK_RECORD" && o.handle) mBlockRecords[o.handle].push_back(mObjs.size());
        if (o.cls == L"BLOCK_RECORD")
            mBlockRecordsNamed.emplace(zhost::upperKey(o.key.c_str()), mObjs.size());
        if (o.handle) mHandles.insert(o.handle, true);
        mObjs.push_back(std::move(o));
        return mObjs.size() - 1;
    }

    // A block's begin entity, kept with its block record (made when the file has none, as older
    // files leave them); the entities up to its end entity are the block's.
    void blockBegin(size_t i, size_t end)
    {
        Adesk::Int64 handle = 0, owner = 0;
        std::wstring name;
        AcGePoint3d origin;
        bool originRead = true;
        for (size_t k = i + 1; k < end; ++k) {
            const int c = code(k);
            if (c == 5 && handle == 0) handle = parseHandle(value(k));
            if (c == 330 && owner == 0) owner = parseHandle(value(k));
            if (c == 2 && name.empty()) name = zhost::dxfText(value(k));
            if (c == 10) originRead = zhost::dxfReal(value(k), origin.x) && originRead;
            if (c == 20) originRead = zhost::dxfReal(value(k), origin.y) && originRead;
            if (c == 30) originRead = zhost::dxfReal(value(k), origin.z) && originRead;
        }
        // The begin is kept as it stands, whatever it holds.
        if (!originRead)
            mReport.damaged.push_back(
                L"the begin of block " + name +
                L": its base point is not a number and is not taken; it is kept as read");
        if (handle) seen(narrowHex(handle));
        // The block's record: the one the begin names as its owner, else the one of its name. Of
        // several records of the owner's handle (a damaged file's), the one of its name; where
        // none or several are, the first, and the owner is ambiguous.
        mBlock = -1;
        bool ownerTaken = false, ambiguous = false;
        auto records = owner ? mBlockRecords.find(owner) : mBlockRecords.end();
        if (records != mBlockRecords.end()) {
            const std::vector<size_t>& all = records->second;
            mBlock = long(all.front());
            if (all.size() > 1) {
                long named = -1;
                size_t nNamed = 0;
                for (size_t k : all)
                    if (isNamed(k, name)) {
                        named = long(k);
                        ++nNamed;
                    }
                if (nNamed == 1)
                    mBlock = named;
                else
                    ambiguous = true;
            }
        }
        // A begin whose owner is the record of another block (a damaged file's) is the block's of its
        // name: of the record of that name where no begin took it before, else, where another begin
        // took the owner's, of the record of its name as an older file's (made where there is none).
        // The entities after it stay in the block the file put them in, as readers that go by the
        // name take them. A begin that gives no name, or under a record without one, names no other
        // block.
        long otherOwner = -1;
        if (mBlock >= 0 && !ambiguous && !name.empty() && !mObjs[size_t(mBlock)].key.empty() &&
            !isNamed(size_t(mBlock), name)) {
            otherOwner = mBlock;
            auto ofName = mBlockRecordsNamed.find(zhost::upperKey(name.c_str()));
            if (ofName != mBlockRecordsNamed.end() && !mBeginLines.count(ofName->second))
                mBlock = long(ofName->second);
            else if (mBeginLines.count(size_t(mBlock)))
                mBlock = -1;
        }
        if (owner && mBlock < 0) {
            zhost::countLookupSteps(1);
            ownerTaken = mHandles.contains(owner);
        }
        if (mBlock < 0) {
            auto named = mBlockRecordsNamed.find(zhost::upperKey(name.c_str()));
            if (named != mBlockRecordsNamed.end()) mBlock = long(named->second);
        }
        // None: made (an older file has no records), with the handle the begin names unless an
        // object of another kind has it.
        if (mBlock < 0) {
            FileObject o;
            o.cls = L"BLOCK_RECORD";
            o.key = name;
            o.handle = ownerTaken ? 0 : owner;
            mObjs.push_back(std::move(o));
            mBlock = long(mObjs.size() - 1);
            if (mObjs.back().handle) {
                mBlockRecords[mObjs.back().handle].push_back(size_t(mBlock));
                mHandles.insert(mObjs.back().handle, true);
            }
            mBlockRecordsNamed.emplace(zhost::upperKey(name.c_str()), size_t(mBlock));
        }
        if (otherOwner >= 0 && mBegunUnderOthers.said())
            mReport.damaged.push_back(
                L"the begin of block \"" + name + L"\" at line " + std::to_wstring(all.lineOf(i)) +
                L" names the record of block \"" + mObjs[size_t(otherOwner)].key +
                L"\" as its owner; it is taken as block \"" + mObjs[size_t(mBlock)].key + L"\"'s");
        if (handle) mBegins.emplace(handle, size_t(mBlock));
        FileObject& rec = mObjs[size_t(mBlock)];
        if (ambiguous && !rec.more().begunAmbiguously) {
            rec.more().begunAmbiguously = true;
            rec.more().begunAs = name;
        }
        // A block the file begins twice keeps its first begin (its base point too) and end; what
        // follows the second is the block's all the same.
        if (!mBeginLines.emplace(size_t(mBlock), all.lineOf(i)).second) {
            if (mBegunAgain.said())
                mReport.damaged.push_back(L"block \"" + rec.key + L"\" is begun again at line " +
                                          std::to_wstring(all.lineOf(i)) +
                                          L"; that begin is left out, what follows it kept in the block");
            return;
        }
        rec.more().origin = origin;
        rec.more().hasOrigin = originRead;
        keepItems(i + 1, end, rec.more().blockBegin);
    }
    // Whether the block record k is of the name, as DXF compares names.
    bool isNamed(size_t k, const std::wstring& name) const
    {
        return zhost::upperKey(mObjs[k].key.c_str()) == zhost::upperKey(name.c_str());
    }
    void blockEnd(size_t i, size_t end)
    {
        for (size_t k = i + 1; k < end; ++k)
            if (code(k) == 5) seen(value(k));
        if (mBlock >= 0 && mObjs[size_t(mBlock)].more().blockEnd.empty())
            keepItems(i + 1, end, mObjs[size_t(mBlock)].more().blockEnd);
        mBlock = -1;
    }
    // The entity of group i (ending before end), object k: a record that goes on the sequence of the
    // entity right before it in the file (its head's, or its last record's; a block's begin or end
    // between them ends it) belongs to that head, whatever owner it names; the end (SEQEND) closes
    // the sequence. A polyline or an insert heads one.
    void follow(size_t k, size_t i, size_t end)
    {
        FileObject& o = mObjs[k];
        if (mHead >= 0 && i == mSequenceGoesOnAt && goesOnSequence(mObjs[size_t(mHead)].cls, o.cls)) {
            o.ownerIndex = mHead;
            mSequenceEnd = k + 1;
            mSequenceGoesOnAt = end;
            if (o.cls == L"SEQEND") endSequence();
            return;
        }
        endSequence();
        if (!headsSequence(o.cls)) return;
        mHead = long(k);
        mSequenceEnd = k + 1;
        mSequenceGoesOnAt = end;
    }
    // The records of the sequence read: beside their head where each names the owner the head names
    // (or none where it names none), else under it. A record naming an owner other than the head or
    // the head's owner is said once for the sequence.
    void endSequence()
    {
        if (mHead < 0) return;
        const FileObject& head = mObjs[size_t(mHead)];
        bool beside = true;
        Adesk::Int64 other = 0;
        for (size_t k = size_t(mHead) + 1; k < mSequenceEnd; ++k) {
            const Adesk::Int64 owner = mObjs[k].owner;
            beside = beside && owner == head.owner;
            if (other == 0 && owner != 0 && owner != head.handle && owner != head.owner) other = owner;
        }
        for (size_t k = size_t(mHead) + 1; k < mSequenceEnd; ++k)
            mObjs[k].sequence = beside ? FileObject::kBesideHead : FileObject::kUnderHead;
        if (other != 0 && mMisnamedSequences.said())
            mReport.damaged.push_back(describe(head) + L": the records of its sequence name " +
                                      hexHandle(other) + L" as their owner; they are kept in its sequence");
        mHead = -1;
    }
    // An owner that names a block's begin (its BLOCK entity, which is no object here; dxf-writer gives
    // its handle as the owner of the block's entities) is the block's record, where no object has
    // that handle. A record of a sequence belongs to its head whatever it names.
    void ownersNamingBegins()
    {
        if (mBegins.empty()) return;
        for (FileObject& o : mObjs) {
            if (o.owner == 0 || o.sequence != FileObject::kNoSequence || mHandles.contains(o.owner)) continue;
            auto begun = mBegins.find(o.owner);
            // An entity listed in another block is that block's all the same (placing it says so).
            if (begun == mBegins.end() ||
                (o.entity && o.ownerIndex >= 0 && size_t(o.ownerIndex) != begun->second))
                continue;
            o.owner = 0;
            o.ownerIndex = long(begun->second);
        }
    }
    // Whether the records are in R12's layout: the header names a version before R13 (AC1012), or,
    // where it names none (or none of that form), the entities carry no subclass markers and no
    // record does.
    bool r12Layout() const
    {
        const int version = versionNumber();
        if (version >= 0) return version < 1012;
        return mnUnmarkedEntities > 0 && mnMarked == 0;
    }
    // The number of the header's version ("AC" and four digits), or -1.
    int versionNumber() const
    {
        if (mVersion.size() != 6 || mVersion.compare(0, 2, "AC") != 0) return -1;
        int version = 0;
        for (size_t k = 2; k < mVersion.size(); ++k) {
            if (mVersion[k] < '0' || mVersion[k] > '9') return -1;
            version = version * 10 + (mVersion[k] - '0');
        }
        return version;
    }
    // R12 keeps model and paper space as the blocks $MODEL_SPACE and $PAPER_SPACE: they are the
    // drawing's, not blocks of those names beside them. A file may give a space under both names
    // (LibreCAD's does, each empty): the first block of either is the space, and a later one is
    // left out, what it holds kept in the space; where it holds anything, it is said by its name and
    // the line where it begins, as the file has no handles to name it by.
    void takeR12Spaces()
    {
        const struct
        {
            const wchar_t *r12, *name, *said;
        } spaces[] = {{L"$MODEL_SPACE", ACDB_MODEL_SPACE, L"model space"},
                      {L"$PAPER_SPACE", ACDB_PAPER_SPACE, L"paper space"}};
        std::vector<long> spaceOf(mObjs.size(), -1);  // of a block left out, the space's block
        std::vector<const wchar_t*> saidOf(mObjs.size(), nullptr);
        bool leftOut = false;
        for (const auto& space : spaces) {
            long first = -1;
            for (size_t k = 0; k < mObjs.size(); ++k) {
                FileObject& o = mObjs[k];
                if (o.cls != L"BLOCK_RECORD") continue;
                const std::wstring key = zhost::upperKey(o.key.c_str());
                if (key != space.r12 && key != zhost::upperKey(space.name)) continue;
                if (first < 0) {
                    first = long(k);
                    if (key == space.r12) o.key = space.name;
                    continue;
                }
                spaceOf[k] = first;
                saidOf[k] = space.said;
                leftOut = true;
            }
        }
        if (!leftOut) return;
        // What a block left out holds is its space's: what stands in it, and what names it by a
        // handle no other object has. It is said where it holds entities.
        std::unordered_map<Adesk::Int64, long> byHandle;  // a block left out, or -1 where shared
        for (size_t k = 0; k < mObjs.size(); ++k)
            if (spaceOf[k] >= 0 && mObjs[k].handle) byHandle.emplace(mObjs[k].handle, long(k));
        for (size_t k = 0; k < mObjs.size() && !byHandle.empty(); ++k) {
            auto named = byHandle.find(mObjs[k].handle);
            if (named != byHandle.end() && named->second != long(k)) named->second = -1;
        }
        std::vector<bool> holds(mObjs.size(), false);
        for (FileObject& o : mObjs) {
            long in = o.owner == 0 ? o.ownerIndex : -1;
            if (o.owner != 0) {
                auto named = byHandle.find(o.owner);
                if (named != byHandle.end()) in = named->second;
            }
            if (in < 0 || spaceOf[size_t(in)] < 0) continue;
            holds[size_t(in)] = holds[size_t(in)] || o.entity;
            o.owner = 0;
            o.ownerIndex = spaceOf[size_t(in)];
        }
        for (size_t k = 0; k < mObjs.size(); ++k) {
            if (!holds[k]) continue;
            auto begun = mBeginLines.find(k);
            mReport.damaged.push_back(
                L"block \"" + mObjs[k].key + L"\"" +
                (begun == mBeginLines.end() ? std::wstring()
                                            : L" at line " + std::to_wstring(begun->second)) +
                L" is " + saidOf[k] + L" under a second name; its entities are kept in that space");
        }
        // The blocks left out are taken out of the objects, and the places of those after them move up.
        std::vector<long> movedTo(mObjs.size(), -1);
        size_t to = 0;
        for (size_t k = 0; k < mObjs.size(); ++k)
            if (spaceOf[k] < 0) movedTo[k] = long(to++);
        to = 0;
        for (size_t k = 0; k < mObjs.size(); ++k) {
            if (spaceOf[k] >= 0) continue;
            FileObject& o = mObjs[k];
            if (o.ownerIndex >= 0) o.ownerIndex = movedTo[size_t(o.ownerIndex)];
            if (to != k) mObjs[to] = std::move(o);
            ++to;
        }
        mObjs.resize(to);
    }
    // Model space, which a file without block records (an older one) has only in its entities; and
    // paper space, when an entity is in it and the file has no record of it.
    void spaceRecords()
    {
        spaceRecord(ACDB_MODEL_SPACE);
        if (mPaperSpace) spaceRecord(ACDB_PAPER_SPACE);
    }
    void spaceRecord(const ACHAR* name)
    {
        const std::wstring key = zhost::upperKey(name);
        for (const FileObject& o : mObjs)
            if (o.cls == L"BLOCK_RECORD" && zhost::upperKey(o.key.c_str()) == key) return;
        if (!blockId(mpDb, name).isNull()) return;
        FileObject o;
        o.cls = L"BLOCK_RECORD";
        o.key = name;
        mObjs.push_back(std::move(o));
    }

    AcDbDatabase* mpDb;
    ZHostDrawing::Report& mReport;
    std::string mUncommented;  // the text read, where comments stood after its first item
    DxfItems all;
    size_t mnItems = 0;
    std::string_view mSection;
    std::vector<FileObject> mObjs;
    std::map<std::wstring, ClassRow> mClasses;
    ClassRowsTaken mClassRows;
    long mTable = -1, mBlock = -1;  // the table and the block being read
    Adesk::Int64 mHandseed = 0, mTopHandle = 0;
    std::string mVersion;                         // the header's $ACADVER
    size_t mnMarked = 0, mnUnmarkedEntities = 0;  // records with subclass markers, entities without
    bool mPaperSpace = false;                     // an entity of the entities is in paper space
    // The block records by handle (several, a damaged file's, of one), as read so far; and the
    // first of each name, by its key, for a begin that names no record of them (an older file's,
    // R12's): a search of every object for each block took the square of their number.
    std::unordered_map<Adesk::Int64, std::vector<size_t>> mBlockRecords;
    std::unordered_map<std::wstring, size_t> mBlockRecordsNamed;
    // The handles the objects read so far have: a begin naming an owner of no record makes it with
    // that handle only where no other object has it.
    zhost::HandleTable<bool> mHandles;
    // The block record of each begin's handle (of the first begin that gives it), and the line where
    // each block record's first begin stands.
    std::unordered_map<Adesk::Int64, size_t> mBegins;
    std::unordered_map<size_t, size_t> mBeginLines;
    // The sequence being read: its head (or -1), the object after its last record, and the item where
    // its next record would begin.
    long mHead = -1;
    size_t mSequenceEnd = 0, mSequenceGoesOnAt = 0;
    ManyAlike mMisnamedSequences, mBegunUnderOthers, mBegunAgain;
};

}  // namespace

Acad::ErrorStatus readDxf(AcDbDatabase* pDb, std::string_view in, ZHostDrawing::Report& report)
{
    // Text before R2007 is read in UTF-8 from its code page: the items are views of the copy.
    std::string decoded;
    if (!ZHostDrawing::dxfInUtf8(in, decoded, &in, report)) return Acad::eOutOfMemory;
    DxfReader reader(pDb, report);
    return reader.read(in);
}

}  // namespace zdrawing
