/*
 * Reads a text as XML with a small recursive reader and stops a fuzz run when the SVG made of
 * recorded texts does not pass. The reader checks the characters of the whole text first, then
 * goes over it again for markup. Its steps share one cursor and one reason: a step that fails
 * returns false and leaves both as they are, and the message is built from them. The picture check
 * copies text primitives into shares, has each share written as SVG, and aborts with the reader's
 * message on the first one refused.
 */
#include "FuzzPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/gisvg.h"

namespace {

// Whether the code point is a character of XML 1.0 (its production Char).
bool isXmlChar(unsigned long c)
{
    // The gaps leave out the surrogates 0xD800 to 0xDFFF as well as 0xFFFE and 0xFFFF; zero is
    // refused too.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A reading of the text, byte by byte once its characters are known to be UTF-8 of XML's: the
// markup is ASCII.
class XmlReading
{
public:
    explicit XmlReading(const std::string& text) : m_text(text) {}

    bool read(std::string& why)
    {
        // This has to come first: the later steps look at single bytes and would let a control
        // character or broken UTF-8 through.
        if (!characters()) return fail(why);
        if (starts("<?xml") && !skipPast("?>")) return fail(why);
        // An unclosed comment is not reported here, as misc() returns nothing; element() then
        // fails at the same markup and the reason already noted is kept.
        misc();
        if (!element()) return fail(why);
        misc();
        // misc() stops at the first thing it cannot skip, so only a cursor at the very end means
        // that nothing else follows the root.
        if (m_at != m_text.size()) m_what = "something after the root element";
        return m_what.empty() || fail(why);
    }

private:
    // Why, where, and the bytes about it (those past ASCII's printable ones as their numbers).
    bool fail(std::string& why) const
    {
        char buf[48];
        std::snprintf(buf, sizeof buf, " at byte %zu: ", m_at);
        why = m_what + buf;
        // Up to 40 bytes on either side, cut to the text: a failure at byte 10 of 30 shows bytes 0
        // to 29.
        const size_t from = m_at > 40 ? m_at - 40 : 0, to = std::min(m_text.size(), m_at + 40);
        for (size_t k = from; k < to; ++k) {
            const unsigned char c = static_cast<unsigned char>(m_text[k]);
            if (c >= 0x20 && c < 0x7F) {
                why += char(c);
            } else {
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                why += buf;
            }
        }
        return false;
    }
    bool bad(const char* what)
    {
        // The first reason wins, since it is the nearest to the cause; callers further up may call
        // this again.
        if (m_what.empty()) m_what = what;
        return false;
    }
    bool starts(const char* s) const
    {
        return m_text.compare(m_at, std::char_traits<char>::length(s), s) == 0;
    }
    bool skipPast(const char* end)
    {
        const size_t found = m_text.find(end, m_at);
        // The cursor stays on the opening mark, so the message points at where the markup began.
        if (found == std::string::npos) return bad("markup left open");
        m_at = found + std::char_traits<char>::length(end);
        return true;
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void spaces()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at])) ++m_at;
    }
    // Comments, instructions and blanks between the parts of the document.
    void misc()
    {
        for (;;) {
            spaces();
            if (starts("<!--")) {
                if (!skipPast("-->")) return;
            } else if (starts("<?")) {
                if (!skipPast("?>")) return;
            } else {
                return;
            }
        }
    }

    // Every character is UTF-8 (shortest form) of a character XML allows.
    bool characters()
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(m_text.data());
        const size_t n = m_text.size();
        // The cursor itself is the index here, so that a failure names the byte where the bad
        // character starts.
        for (m_at = 0; m_at < n;) {
            const unsigned char lead = p[m_at];
            // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong
            // forms, and leads from 0xF5 lie past 0x10FFFF.
            const size_t length = lead < 0x80                    ? 1
                                  : lead >= 0xC2 && lead <= 0xDF ? 2
                                  : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                 : 0;
            // A sequence cut off by the end of the text is refused before its missing bytes are
            // read.
            if (length == 0 || m_at + length > n) return bad("no UTF-8");
            // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
            // E2 82 AC gives 2, then 0x82, then 0x20AC.
            unsigned long c = length == 1 ? lead : lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) {
                if ((p[m_at + k] & 0xC0) != 0x80) return bad("no UTF-8");
                c = (c << 6) | (p[m_at + k] & 0x3F);
            }
            // Indexed by length, the smallest code point that needs that many bytes. E0 9F BF
            // decodes to 0x7FF, below 0x800, and is refused.
            const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (c < least[length]) return bad("no UTF-8 (an overlong form)");
            // Also catches what the lead ranges let through: ED A0 80 is the surrogate 0xD800, F4
            // 90 80 80 is 0x110000.
            if (!isXmlChar(c)) return bad("a character XML does not allow");
            m_at += length;
        }
        m_at = 0;
        return true;
    }

    static bool isNameChar(char c, bool first)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // Any byte of a non-ASCII character counts as part of a name, without decoding it.
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80 ||
               (!first && ((u >= '0' && u <= '9') || u == '-' || u == '.'));
    }
    bool name(std::string& out)
    {
        const size_t from = m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at], m_at == from)) ++m_at;
        if (m_at == from) return bad("a name expected");
        out.assign(m_text, from, m_at - from);
        return true;
    }
    // A reference at '&': one of the five entities XML predefines, or a character's number.
    bool reference()
    {
        const size_t end = m_text.find(';', m_at);
        // The limit keeps a stray '&' from pairing with a distant ';'. The longest plain form,
        // &#x10FFFF;, has its ';' 9 bytes on.
        if (end == std::string::npos || end - m_at > 12) return bad("an '&' that starts no reference");
        const std::string ref = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        if (ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos") return true;
        if (ref.size() < 2 || ref[0] != '#') return bad("a reference to an entity not declared");
        // Only a small 'x' marks hexadecimal; in &#X41; the 'X' stays among the digits and is
        // refused below.
        const bool hex = ref[1] == 'x';
        const std::string digits = ref.substr(hex ? 2 : 1);
        if (digits.empty() ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return bad("a character reference that is no number");
        // At most ten digits get here; a value too large for the type comes back as its maximum,
        // which isXmlChar refuses.
        const unsigned long c = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        return isXmlChar(c) || bad("a reference to a character XML does not allow");
    }
    // Character data or an attribute's value up to the stop character: no '<', references whole.
    bool text(char stop)
    {
        // Reaching the end of the text also returns true, so callers must check whether the stop
        // character is really there.
        while (m_at < m_text.size() && m_text[m_at] != stop) {
            const char c = m_text[m_at];
            // Met only in attribute values: in character data '<' is the stop and ends the loop
            // first.
            if (c == '<') return bad("a '<' in a value");
            if (c == '&') {
                if (!reference()) return false;
                continue;
            }
            if (stop == '<' && starts("]]>")) return bad("']]>' in character data");
            ++m_at;
        }
        return true;
    }
    // Reads one element from its '<' through its end, calling itself for each child, so the call
    // depth follows the nesting.
    bool element()
    {
        if (!starts("<")) return bad("no root element");
        ++m_at;
        std::string tag;
        if (!name(tag)) return false;
        std::vector<std::string> attributes;
        for (;;) {
            // Tells whether spaces() moved: a="1"b="2" is refused, while > or /> may follow a
            // value directly.
            const size_t before = m_at;
            spaces();
            if (starts("/>")) {
                m_at += 2;
                return true;
            }
            if (starts(">")) {
                ++m_at;
                break;
            }
            std::string attribute;
            if (m_at == before) return bad("no blank before an attribute");
            if (!name(attribute)) return false;
            if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end())
                return bad("an attribute given twice");
            attributes.push_back(attribute);
            spaces();
            if (!starts("=")) return bad("an attribute without its value");
            ++m_at;
            spaces();
            if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\''))
                return bad("a value unquoted");
            // Only the same quote ends the value, so the other kind may stand inside it.
            const char quote = m_text[m_at++];
            if (!text(quote)) return false;
            if (m_at >= m_text.size()) return bad("a value left open");
            ++m_at;
        }
        // The content, up to its end tag.
        for (;;) {
            if (!text('<')) return false;
            if (m_at >= m_text.size()) return bad("an element left open");
            if (starts("</")) {
                m_at += 2;
                std::string end;
                if (!name(end)) return false;
                if (end != tag) return bad("an end tag of another element");
                spaces();
                if (!starts(">")) return bad("an end tag left open");
                ++m_at;
                return true;
            }
            if (starts("<!--") || starts("<?")) {
                if (!skipPast(starts("<!--") ? "-->" : "?>")) return false;
                continue;
            }
            // End tags, comments and instructions are dealt with above, because name() would
            // refuse them here, as it does the '!' of a CDATA section.
            if (!element()) return false;
        }
    }

    // Held by reference: the text must outlive the reader.
    const std::string& m_text;
    size_t m_at = 0;
    std::string m_what;
};

}  // namespace

bool FuzzIsXml(const std::string& text, std::string& why)
{
    return XmlReading(text).read(why);
}

void FuzzCheckPicture(const HostGiRecording& recording, const char* szWhere)
{
    // Of what a picture writes, texts alone come from the drawing (the rest is numbers and colours
    // the writer spells), and they are pictured a share at a time: the picture of every primitive of
    // a large drawing (a hatch of a million dashes) would take more memory than a run may.
    HostGiRecording texts;
    // Emptying the share before the verdict lets the loop below fill it afresh.
    auto check = [&texts, szWhere] {
        const std::string svg = hostSvgFromRecording(texts);
        texts.clear();
        std::string why;
        if (FuzzIsXml(svg, why)) return;
        std::fprintf(stderr, "FINDING: the picture of %s is no XML: %s\n", szWhere, why.c_str());
        // The abort is what makes libFuzzer report the input as a crash.
        std::abort();
    };
    for (const HostGiPrimitive& p : recording.primitives()) {
        if (p.kind != HostGiPrimitive::kText) continue;
        texts.primitives().push_back(p);
        // 2500 texts make pictures of 1000, 1000 and 500, the last one after the loop.
        if (texts.primitives().size() == 1000) check();
    }
    if (!texts.primitives().empty()) check();
}
