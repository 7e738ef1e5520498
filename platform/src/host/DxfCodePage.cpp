// DXF text taken in UTF-8: before R2007 its values decoded from the header's code page, then from
// the escapes of characters outside it; from R2007 on, a value that is no UTF-8 read as Latin-1.
// Every text value is then read up to a NUL, as the filer reads one.
#include "host/dxfcodepage.h"

#include <iconv.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "../TextCodec.h"
#include "HostInternal.h"
#include "host/filer.h"

namespace {

// The first version whose text is UTF-8 (R2007).
constexpr int kFirstUtf8Version = 1021;
// The page read where the header names none, or one the system does not know.
const char kDefaultPage[] = "ANSI_1252";

// A text's lines as the DXF filer splits them: up to each newline, the carriage returns before
// it not the line's.
class Lines
{
public:
    explicit Lines(std::string_view text, size_t at = 0) : mText(text), mAt(at) {}
    bool next(std::string_view* pLine)
    {
        if (mAt >= mText.size()) return false;
        const size_t eol = std::min(mText.find('\n', mAt), mText.size());
        size_t end = eol;
        while (end > mAt && mText[end - 1] == '\r') --end;
        *pLine = mText.substr(mAt, end - mAt);
        mAt = eol == mText.size() ? eol : eol + 1;
        return true;
    }

private:
    std::string_view mText;
    size_t mAt = 0;
};

// A code line's group code: digits between blanks, a sign before them; -1 for any other line,
// which names no group the header is looked through for.
int codeOf(std::string_view line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos) return -1;
    if (line[i] == '+') ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (negative) ++i;
    const size_t digits = i;
    int code = 0;
    for (; i < line.size() && i - digits < 6 && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
    if (i == digits || line.find_first_not_of(" \t", i) != std::string_view::npos) return -1;
    return negative ? -1 : code;
}

// What the header says of the text: its version's number (-1 when it names none of the form
// "AC" and four digits) and its code page as written (empty when it names none).
struct HeaderFacts
{
    int version = -1;
    std::string_view page;
};

// The header is the file's first section, where every writer puts it: a text that starts
// otherwise names no version here, and the reader takes it as a later one.
HeaderFacts headerOf(std::string_view text)
{
    HeaderFacts facts;
    Lines lines(text);
    std::string_view codeLine, value, name;
    // Comments (999) may stand anywhere, before the header too: passed over.
    auto item = [&](int& code) {
        do {
            if (!lines.next(&codeLine) || !lines.next(&value)) return false;
            code = codeOf(codeLine);
        } while (code == AcDb::kDxfComment);
        return true;
    };
    int code = -1;
    if (!item(code) || code != 0 || value != "SECTION" || !item(code) || code != 2 || value != "HEADER")
        return facts;
    // A variable's value is the item after its name, as the reader takes it; the last of a name
    // given twice is the one read.
    while (item(code) && code != 0) {
        if (code == 9) {
            name = value;
            continue;
        }
        if (name == "$ACADVER" && code == 1) {
            facts.version = -1;
            if (value.size() == 6 && value.substr(0, 2) == "AC" &&
                value.find_first_not_of("0123456789", 2) == std::string_view::npos)
                facts.version = std::stoi(std::string(value.substr(2)));
        } else if (name == "$DWGCODEPAGE" && code == 3) {
            facts.page = value;
        }
        name = std::string_view();
    }
    return facts;
}

// iconv's name of a code page the header names (case ignored), or empty for a page the system
// does not know. The names are those of the pages drawings were written in.
std::string iconvName(std::string_view page)
{
    std::string name;
    for (char c : page) name += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    auto numbered = [&name](std::string_view prefix, std::initializer_list<int> numbers) {
        if (name.compare(0, prefix.size(), prefix) != 0) return -1;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        const int n = std::stoi(digits);
        for (int k : numbers)
            if (k == n && std::to_string(n) == digits) return n;
        return -1;
    };
    if (const int n = numbered(
            "ANSI_", {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361});
        n > 0)
        return "CP" + std::to_string(n);
    if (const int n = numbered("DOS", {437, 850, 852, 855, 857, 860, 861, 863, 864, 865, 866, 869, 932});
        n > 0)
        return (n == 932 ? "CP" : "IBM") + std::to_string(n);
    if (const int n = numbered("ISO8859-", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16}); n > 0)
        return "ISO-8859-" + std::to_string(n);
    const std::pair<const char*, const char*> named[] = {{"MACINTOSH", "MACINTOSH"},
                                                         {"BIG5", "BIG5"},
                                                         {"GB2312", "GB2312"},
                                                         {"KSC5601", "EUC-KR"},
                                                         {"JOHAB", "JOHAB"}};
    for (const auto& [written, iconv] : named)
        if (name == written) return iconv;
    return std::string();
}

void appendUtf8(std::string& out, char32_t c)
{
    const wchar_t wide = wchar_t(c);
    out += zplatform::Utf8FromWide(&wide, 1);
}

// Each byte as its Latin-1 character, as text that is no UTF-8 reads.
void appendLatin1(std::string_view in, std::string& out)
{
    for (char c : in) appendUtf8(out, static_cast<unsigned char>(c));
}

// One code page to UTF-8, through iconv. A page iconv cannot open decodes nothing.
class Page
{
public:
    explicit Page(const std::string& name) : mCd(name.empty() ? kNone : iconv_open("UTF-8", name.c_str()))
    {
        if (open()) mBackslash = loneBackslash();
    }
    ~Page()
    {
        if (open()) iconv_close(mCd);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    bool open() const { return mCd != kNone; }

    // Appends the bytes decoded; a byte the page does not decode (every byte, where the page is
    // not open) reads as its Latin-1 character. Every conversion is finished, so the next starts
    // from the converter's first state.
    void append(std::string_view in, std::string& out)
    {
        if (!open()) return appendLatin1(in, out);
        char* src = const_cast<char*>(in.data());  // iconv's signature: it only reads
        size_t left = in.size();
        while (left > 0) {
            char buf[512];
            char* dst = buf;
            size_t room = sizeof buf;
            const size_t done = iconv(mCd, &src, &left, &dst, &room);
            put(buf, dst, out);
            if (done != size_t(-1) || errno == E2BIG) continue;
            finish(out);  // the letter before the byte, which the converter may hold
            appendLatin1(std::string_view(src, 1), out);
            ++src;
            --left;
        }
        finish(out);
    }
    // The one character past ASCII that two bytes stand for, appended; false when they stand for
    // none.
    bool appendPair(const char pair[2], std::string& out)
    {
        if (!open()) return false;
        char in[2] = {pair[0], pair[1]};
        char buf[16];
        char *src = in, *dst = buf;
        size_t left = 2, room = sizeof buf;
        const size_t done = iconv(mCd, &src, &left, &dst, &room);
        iconv(mCd, nullptr, nullptr, &dst, &room);  // finished, so that a letter held is written
        if (done == size_t(-1) || left != 0) return false;
        // One character of two bytes or more: its lead byte counts them.
        const size_t n = size_t(dst - buf);
        const unsigned char lead = static_cast<unsigned char>(buf[0]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (n < 2 || n != length) return false;
        out.append(buf, n);
        return true;
    }

private:
    // Ends a conversion. The converters of pages whose letters take marks after them (Hebrew,
    // Vietnamese) hold a letter until they see what follows it, and give it out only here.
    void finish(std::string& out)
    {
        char buf[16];
        char* dst = buf;
        size_t room = sizeof buf;
        iconv(mCd, nullptr, nullptr, &dst, &room);
        put(buf, dst, out);
    }
    // What the converter makes of a backslash standing alone, where that is not a backslash. Of
    // the pages read only Johab's makes it another letter, the won sign, as Korea's national
    // ASCII has it, where drawings mean the backslash of the page's Windows table that starts
    // escapes and the codes of multi-line text. No character of two bytes decodes to that sign,
    // so where it comes out it is turned back; a backslash that is a letter's trail byte stays
    // the letter's.
    std::string loneBackslash()
    {
        char in[1] = {'\\'};
        char buf[16];
        char *src = in, *dst = buf;
        size_t left = 1, room = sizeof buf;
        iconv(mCd, &src, &left, &dst, &room);
        iconv(mCd, nullptr, nullptr, &dst, &room);
        const std::string made(buf, size_t(dst - buf));
        return made == "\\" ? std::string() : made;
    }
    // Appends what the converter wrote, each lone backslash as a backslash.
    void put(const char* from, const char* to, std::string& out) const
    {
        if (!mBackslash.empty())
            for (const char* at; (at = std::search(from, to, mBackslash.begin(), mBackslash.end())) != to;
                 from = at + mBackslash.size())
                out.append(from, at).push_back('\\');
        out.append(from, to);
    }

    static inline const iconv_t kNone = iconv_t(-1);
    iconv_t mCd;
    std::string mBackslash;  // what the converter makes of a lone backslash, where that is not one
};

int hexValue(std::string_view s)
{
    int v = 0;
    for (char c : s) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// The escapes' pages, by the digit of "\M+n", each opened when first named.
class EscapePages
{
public:
    Page* page(char digit)
    {
        static const char* const kNames[] = {"CP932", "CP950", "CP949", "JOHAB", "CP936"};
        if (digit < '1' || digit > '5') return nullptr;
        std::unique_ptr<Page>& p = mPages[size_t(digit - '1')];
        if (!p) p = std::make_unique<Page>(kNames[digit - '1']);
        return p.get();
    }

private:
    std::array<std::unique_ptr<Page>, 5> mPages;
};

// The character of the escape at s[at] (a backslash) in *pChar, and the escape's length; 0 when it
// is no escape of a character a value can carry (a control character would be a line of its own or
// end the text; half of a surrogate pair alone is no character), and is left as it is.
size_t escapeAt(std::string_view s, size_t at, EscapePages& pages, std::string* pChar)
{
    const std::string_view rest = s.substr(at);
    pChar->clear();
    if (rest.size() >= 7 && rest.substr(0, 3) == "\\U+") {
        int c = hexValue(rest.substr(3, 4));
        size_t used = 7;
        if (c >= 0xD800 && c <= 0xDBFF && rest.size() >= 14 && rest.substr(7, 3) == "\\U+") {
            const int low = hexValue(rest.substr(10, 4));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                used = 14;
            }
        }
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
        // A caret is written "^ " in DXF text: alone it would take the next character for a
        // control character's letter.
        if (c == '^')
            *pChar = "^ ";
        else
            appendUtf8(*pChar, char32_t(c));
        return used;
    }
    if (rest.size() >= 8 && rest.substr(0, 3) == "\\M+") {
        Page* page = pages.page(rest[3]);
        const int first = hexValue(rest.substr(4, 2)), second = hexValue(rest.substr(6, 2));
        if (!page || first < 0 || second < 0) return 0;
        const char pair[2] = {char(first), char(second)};
        return page->appendPair(pair, *pChar) ? 8 : 0;
    }
    return 0;
}

void appendUnescaped(std::string_view s, EscapePages& pages, std::string& out)
{
    std::string c;
    size_t from = 0;
    for (size_t at = s.find('\\'); at != std::string_view::npos;) {
        const size_t used = escapeAt(s, at, pages, &c);
        if (used == 0) {
            at = s.find('\\', at + 1);
            continue;
        }
        out.append(s.substr(from, at - from)).append(c);
        from = at + used;
        at = s.find('\\', from);
    }
    out.append(s.substr(from));
}

// Texts are looked through eight bytes at a time: a byte's high bit marks it.
constexpr uint64_t kHigh = 0x8080808080808080ULL, kLow = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kBackslashes = 0x5C5C5C5C5C5C5C5CULL, kNewlines = 0x0A0A0A0A0A0A0A0AULL;
constexpr uint64_t kCarets = 0x5E5E5E5E5E5E5E5EULL;

// The high bit of each byte of w that is zero, and of no other.
inline uint64_t zeroBytes(uint64_t w)
{
    return ~(((w & kLow) + kLow) | w | kLow);
}

inline uint64_t wordAt(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool isAscii(std::string_view s)
{
    const char* p = s.data();
    const char* const end = p + s.size();
    uint64_t all = 0;
    // Four words a step, each loaded on its own: a whole drawing is looked through this way.
    for (; end - p >= 32; p += 32) all |= wordAt(p) | wordAt(p + 8) | wordAt(p + 16) | wordAt(p + 24);
    for (; end - p >= 8; p += 8) all |= wordAt(p);
    for (; p != end; ++p) all |= static_cast<unsigned char>(*p);
    return (all & kHigh) == 0;
}

bool hasEscape(std::string_view s)
{
    for (size_t at = s.find('\\'); at != std::string_view::npos; at = s.find('\\', at + 1))
        if (s.substr(at + 1, 2) == "U+" || s.substr(at + 1, 2) == "M+") return true;
    return false;
}

// A byte that may need decoding: one past ASCII, or a backslash that may start an escape.
inline bool isMark(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 || c == '\\';
}

// The bytes a reading of values looks for, in a word (the high bit of each) and alone: those that
// may need decoding, and those that may end a text at a NUL (a NUL, a caret).
struct DecodeMarks
{
    static uint64_t inWord(uint64_t w) { return (w & kHigh) | zeroBytes(w ^ kBackslashes); }
    static bool is(char c) { return isMark(c); }
};
struct NulMarks
{
    static uint64_t inWord(uint64_t w) { return zeroBytes(w) | zeroBytes(w ^ kCarets); }
    static bool is(char c) { return c == '\0' || c == '^'; }
};

// The length of the UTF-8 sequence at p (of n bytes left, its lead past ASCII), or 0 where none
// starts there: strict, as the platform decodes UTF-8 (no overlong form, surrogate or code point
// past U+10FFFF).
size_t sequenceAt(const unsigned char* p, size_t n)
{
    const unsigned char lead = p[0];
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || n < length) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    // The second byte bounds what the lead allows: no overlong form, surrogate or code point past
    // U+10FFFF.
    if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0) || (lead == 0xF0 && p[1] < 0x90) ||
        (lead == 0xF4 && p[1] >= 0x90))
        return 0;
    return length;
}

bool isUtf8(std::string_view s)
{
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p != end) {
        // ASCII four words a step, then a word: a whole drawing is looked through this way.
        while (end - p >= 32 && ((wordAt(p) | wordAt(p + 8) | wordAt(p + 16) | wordAt(p + 24)) & kHigh) == 0)
            p += 32;
        while (end - p >= 8 && (wordAt(p) & kHigh) == 0) p += 8;
        if (p == end) break;
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        const size_t length = sequenceAt(reinterpret_cast<const unsigned char*>(p), size_t(end - p));
        if (length == 0) return false;
        p += length;
    }
    return true;
}

// A value's line decoded into out.
void appendValue(std::string_view line, Page& page, EscapePages& pages, std::string& value, std::string& out)
{
    value.clear();
    if (isAscii(line))
        value.assign(line);
    else
        page.append(line, value);
    // A page that made a line end of a byte would split the value: that line reads byte by byte.
    if (value.find('\n') != std::string::npos || (!value.empty() && value.back() == '\r')) {
        value.clear();
        appendLatin1(line, value);
    }
    appendUnescaped(value, pages, out);
}

// Room of a large text is asked for in huge pages, a fault per 2 MB, as the file's bytes are read
// into: a fault per page of a copy the size of the drawing costs several times the decoding. A
// hint; without it the reading is only slower.
void adviseHugePages(std::string& room)
{
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(room.data()) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(room.data()) + room.capacity()) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The line before the one that starts at start (past the text's start), without its carriage
// returns.
std::string_view lineBefore(std::string_view text, size_t start)
{
    size_t end = start - 1;                                            // its newline
    const size_t from = end == 0 ? 0 : text.rfind('\n', end - 1) + 1;  // the text's first line: npos + 1
    while (end > from && text[end - 1] == '\r') --end;
    return text.substr(from, end - from);
}

// The text with each value decoded by appendValue(its code's line, its line, out); group-code
// lines and line ends as they were, so that the decoded text splits into the same items. Every
// second line is a value: the lines are counted up to each one that holds a byte of Marks, and
// the text between such values is copied whole.
template <class Marks = DecodeMarks, class AppendValue>
void decode(std::string_view text, AppendValue appendValue, std::string& out)
{
    out.reserve(text.size() + text.size() / 8);
    adviseHugePages(out);
    const char* const p = text.data();
    const size_t n = text.size();
    size_t copied = 0;     // the text before it is in out
    size_t at = 0;         // a line's start, the lines before it counted
    bool isValue = false;  // whether that line is a value
    while (at < n) {
        size_t k = at;
        for (; n - k >= 8; k += 8) {
            const uint64_t w = wordAt(p + k);
            if (Marks::inWord(w) != 0) break;
            isValue ^= (((zeroBytes(w ^ kNewlines) >> 7) * 0x0101010101010101ULL) >> 56 & 1) != 0;
        }
        for (; k < n && !Marks::is(p[k]); ++k) isValue ^= p[k] == '\n';
        if (k == n) break;
        size_t start = k;
        while (start > at && p[start - 1] != '\n') --start;
        const size_t eol = std::min(text.find('\n', k), n);
        if (isValue) {
            size_t end = eol;
            while (p[end - 1] == '\r') --end;  // the mark at k is none
            out.append(p + copied, start - copied);
            appendValue(lineBefore(text, start), text.substr(start, end - start), out);
            copied = end;
        }
        at = eol == n ? n : eol + 1;
        isValue ^= eol != n;
    }
    out.append(p + copied, n - copied);
}

// An item of a text: where its group-code line starts, its code and its value.
struct Item
{
    size_t at = 0;
    int code = -1;
    std::string_view value;
};

// The item before the one that starts at at, in *pItem; false where none is.
bool itemBefore(std::string_view text, size_t at, Item* pItem)
{
    if (at == 0) return false;
    pItem->value = lineBefore(text, at);
    const size_t valueAt = size_t(pItem->value.data() - text.data());
    if (valueAt == 0) return false;
    const std::string_view code = lineBefore(text, valueAt);
    pItem->at = size_t(code.data() - text.data());
    pItem->code = codeOf(code);
    return true;
}

// The item after the one whose value is value, in *pItem; false where none is.
bool itemAfter(std::string_view text, std::string_view value, Item* pItem)
{
    Lines lines(text, size_t(value.data() - text.data()));
    std::string_view code;
    if (!lines.next(&code) || !lines.next(&code) || !lines.next(&pItem->value)) return false;
    pItem->at = size_t(code.data() - text.data());
    pItem->code = codeOf(code);
    return true;
}

// A long multi-line text comes in pieces of group 3 before its last piece (group 1), as one value:
// a writer that cuts the text into its pieces by bytes may cut a letter in two, which no piece
// alone then reads as UTF-8. Its pieces are read joined: where they are UTF-8, each letter stands
// whole in the piece where it ends; where they are not, every piece reads as Latin-1.
class Pieces
{
public:
    explicit Pieces(std::string_view text) : mText(text) {}

    // The value line (of the text) of the code read as its run's piece into out, latin1 set when
    // the run reads as Latin-1; false, with nothing appended, for a value that is no piece of a
    // multi-line text in several.
    bool append(int code, std::string_view line, std::string& out, bool& latin1)
    {
        if (code != 3 && code != 1) return false;
        const size_t at = size_t(line.data() - mText.data());
        if (at >= mRunEnd && !find(code, line)) return false;
        // The values of a run are read in their order, pieces without a byte to decode passed over.
        while (mNext < mPieces.size() && mPieces[mNext].first < at) ++mNext;
        if (mNext == mPieces.size() || mPieces[mNext].first != at) return false;
        out += mPieces[mNext].second;
        latin1 = latin1 || mLatin1;
        return true;
    }

private:
    // The run of pieces the value is one of, read into mPieces where it is a multi-line text's
    // (left empty where it is another record's); false where the value is the only piece.
    bool find(int code, std::string_view line)
    {
        const size_t valueAt = size_t(line.data() - mText.data());
        if (valueAt == 0) return false;
        Item first;
        first.at = size_t(lineBefore(mText, valueAt).data() - mText.data());
        first.code = code;
        first.value = line;
        for (Item before; itemBefore(mText, first.at, &before) && before.code == 3;) first = before;
        std::vector<Item> run{first};
        for (Item after; run.back().code == 3 && itemAfter(mText, run.back().value, &after) &&
                         (after.code == 3 || after.code == 1);)
            run.push_back(after);
        if (run.size() == 1) return false;
        mRunEnd = size_t(run.back().value.data() - mText.data()) + run.back().value.size();
        mPieces.clear();
        mNext = 0;
        if (!inMText(run.front().at)) return true;
        std::string joined;
        for (const Item& piece : run) joined += piece.value;
        mLatin1 = !isUtf8(joined);
        // Each piece from the start of the letter its first byte is of to that of the next piece's.
        auto letterAt = [&joined](size_t at) {
            while (at > 0 && at < joined.size() && (static_cast<unsigned char>(joined[at]) & 0xC0) == 0x80)
                --at;
            return at;
        };
        size_t from = 0, next = 0;
        for (const Item& piece : run) {
            next += piece.value.size();
            std::string read;
            if (mLatin1)
                appendLatin1(piece.value, read);
            else
                read = joined.substr(from, letterAt(next) - from);
            from = letterAt(next);
            mPieces.emplace_back(size_t(piece.value.data() - mText.data()), std::move(read));
        }
        return true;
    }

    // Whether the record an item starting at at stands in is a multi-line text. The records are
    // looked for in the order of the text: the look goes back no further than the last.
    bool inMText(size_t at)
    {
        Item item;
        item.at = at;
        bool mtext = mKnownMText;
        while (item.at > mKnownAt) {
            if (!itemBefore(mText, item.at, &item)) {
                mtext = false;
                break;
            }
            if (item.code == 0) {
                mtext = item.value == "MTEXT";
                break;
            }
        }
        mKnownAt = at;
        mKnownMText = mtext;
        return mtext;
    }

    std::string_view mText;
    size_t mRunEnd = 0;                                   // the end of the last run found
    std::vector<std::pair<size_t, std::string>> mPieces;  // its pieces as read, by where each value starts
    size_t mNext = 0;                                     // the piece read next
    bool mLatin1 = false;                                 // whether they read as Latin-1
    size_t mKnownAt = 0;  // where the record was last looked for, and whether it is a multi-line text
    bool mKnownMText = false;
};

// The text with each value that is no UTF-8 read as Latin-1 whole into out (the pieces of a
// multi-line text as one value), a comment's left as it is; whether out is other than the text,
// and in latin1 whether a value was read as Latin-1.
bool latin1Values(std::string_view text, std::string& out, bool& latin1)
{
    bool changed = false;
    Pieces pieces(text);
    decode(
        text,
        [&](std::string_view code, std::string_view line, std::string& to) {
            const int c = codeOf(code);
            const size_t from = to.size();
            if (pieces.append(c, line, to, latin1))
                changed = changed || std::string_view(to).substr(from) != line;
            else if (c == AcDb::kDxfComment || isUtf8(line))
                to.append(line);
            else {
                appendLatin1(line, to);
                latin1 = changed = true;
            }
        },
        out);
    return changed;
}

// The text with each text value read up to its NUL into out, as the filer reads one, a comment's
// left as it is; whether one was.
bool valuesUpToNul(std::string_view text, std::string& out)
{
    bool cut = false;
    decode<NulMarks>(
        text,
        [&cut](std::string_view code, std::string_view line, std::string& to) {
            const int c = codeOf(code);
            const size_t end = c == AcDb::kDxfComment ? line.size() : zhost::dxfTextEnd(c, line);
            to.append(line.substr(0, end));
            cut = cut || end < line.size();
        },
        out);
    return cut;
}

}  // namespace

namespace zhost {

const wchar_t kValuesReadAsLatin1[] =
    L"the drawing's text holds values that are not UTF-8; they are read as Latin-1";
const wchar_t kValuesReadUpToNul[] =
    L"the drawing's text holds values with a NUL character; each is read up to it";

bool keptInUtf8(std::string& text)
{
    std::string out;
    bool latin1 = false;
    if (isUtf8(text) || !latin1Values(text, out, latin1)) return false;
    text.swap(out);
    return latin1;
}

bool keptUpToNul(std::string& text)
{
    std::string out;
    if ((text.find('\0') == std::string::npos && text.find("^@") == std::string::npos) ||
        !valuesUpToNul(text, out))
        return false;
    text.swap(out);
    return true;
}

}  // namespace zhost

namespace ZHostDrawing {

namespace {

bool outOfMemory(std::string& room, std::string_view* pRead, Report& report)
{
    room = std::string();
    *pRead = std::string_view();
    report.refused = L"out of memory while reading";
    return false;
}

// The text in UTF-8, as dxfInUtf8 reads it but for its NULs.
bool inUtf8(std::string_view text, std::string& room, std::string_view* pRead, Report& report) noexcept
{
    if (!pRead) return true;
    *pRead = text;
    try {
        room.clear();
        const HeaderFacts header = headerOf(text);
        if (header.version < 0 || header.version >= kFirstUtf8Version) {
            // UTF-8, but where a program wrote its code page's bytes whatever the version. Such a
            // value reads as Latin-1 whole, as the filer reads one, here where every value is read
            // alike: kept records, header variables and xdata name what the records read name. A
            // comment, which no one reads, stays as it is.
            if (isUtf8(text)) return true;
            bool latin1 = false;
            if (!latin1Values(text, room, latin1)) {
                std::string().swap(room);
                return true;
            }
            *pRead = room;
            if (latin1) report.damaged.push_back(zhost::kValuesReadAsLatin1);
            return true;
        }
        const std::string_view named = header.page.empty() ? std::string_view(kDefaultPage) : header.page;
        const std::string name = iconvName(named);
        // A page is opened only where there is text to decode; one iconv cannot open is unknown.
        const bool plain = isAscii(text) && !hasEscape(text);
        Page page(plain ? std::string() : name);
        if (name.empty() || (!plain && !page.open()))
            report.damaged.push_back(L"the drawing's code page " + zhost::dxfText(named) +
                                     L" is not known; its text is read as " + zhost::fromUtf8(kDefaultPage));
        if (plain) return true;
        Page fallback(page.open() ? std::string() : iconvName(kDefaultPage));
        Page& used = page.open() ? page : fallback;
        EscapePages pages;
        std::string value;
        decode(
            text,
            [&](std::string_view, std::string_view line, std::string& out) {
                appendValue(line, used, pages, value, out);
            },
            room);
        *pRead = room;
        return true;
    } catch (const std::exception&) {
        return outOfMemory(room, pRead, report);
    }
}

}  // namespace

bool dxfInUtf8(std::string_view text, std::string& room, std::string_view* pRead, Report& report) noexcept
{
    if (!inUtf8(text, room, pRead, report)) return false;
    // A text ends at a NUL, as the filer reads one, here where every value is read alike: kept
    // records, header variables and xdata name what the records read name.
    if (!pRead ||
        (pRead->find('\0') == std::string_view::npos && pRead->find("^@") == std::string_view::npos))
        return true;
    try {
        // What follows the EOF marker is not the drawing's: neither read nor judged.
        const std::string_view drawing = pRead->substr(0, HostDxfFiler::lengthThroughEof(*pRead));
        std::string cut;
        if (!valuesUpToNul(drawing, cut)) return true;
        cut.append(pRead->substr(drawing.size()));
        room.swap(cut);
        *pRead = room;
        report.damaged.push_back(zhost::kValuesReadUpToNul);
        return true;
    } catch (const std::exception&) {
        return outOfMemory(room, pRead, report);
    }
}

}  // namespace ZHostDrawing
