// Host multi-line text, block references and dimensions.
#include <algorithm>
#include <cmath>
#include <memory>

#include "EntityGeom.h"
#include "Fields.h"
#include "HostInternal.h"
#include "host/entities.h"
#include "host/services.h"

using zhost::finite;
using zhost::usableNormal;

namespace {

// The width factor of a text style record, 1 without one.
double styleWidthFactor(AcDbObjectId style)
{
    AcDbTextStyleTableRecord* p = AcDbTextStyleTableRecord::cast(zhost::objectOf(style.asOldId()));
    return p ? p->xScale() : 1.0;
}

// A dimension's figure: the texts it shows about its text position, and their box, centred there
// along the first text's direction.
struct Figure
{
    std::vector<AcDbMText*> texts;
    AcGePoint3d centre;
    AcGeVector3d u, v;
    double halfW = 0.0, halfH = 0.0, gap = 0.0;  // gap: how far a line stops short of the box
};

// Where a figure crosses the segment from a to b: t0 < t1, the part of the segment (0 at a, 1 at b)
// inside the figure's box widened by its gap on every side, when the box itself meets the segment;
// t0 >= t1 when it does not.
void figureOnLine(const Figure& figure, const AcGePoint3d& a, const AcGePoint3d& b, double& t0, double& t1)
{
    const AcGeVector3d &u = figure.u, &v = figure.v;
    const double halfW = figure.halfW, halfH = figure.halfH;
    const AcGeVector3d fromCentre = a - figure.centre, along = b - a;
    // The segment's stretch within |offset along each axis| <= half, for the box itself (grown 0)
    // and for the gap round it.
    auto inside = [&](double grow, double& lo, double& hi) {
        lo = 0.0;
        hi = 1.0;
        const struct
        {
            AcGeVector3d axis;
            double half;
        } sides[2] = {{u, halfW + grow}, {v, halfH + grow}};
        for (const auto& side : sides) {
            const double c = fromCentre.dotProduct(side.axis), dc = along.dotProduct(side.axis);
            if (std::fabs(dc) < 1e-12) {
                if (std::fabs(c) > side.half) return false;
                continue;
            }
            double e0 = (-side.half - c) / dc, e1 = (side.half - c) / dc;
            if (e0 > e1) std::swap(e0, e1);
            lo = std::max(lo, e0);
            hi = std::min(hi, e1);
        }
        return lo <= hi;
    };
    t0 = 1.0;
    t1 = 0.0;
    double lo = 0.0, hi = 0.0;
    if (halfW <= 0.0 || halfH <= 0.0 || !inside(0.0, lo, hi) || !inside(figure.gap, lo, hi)) return;
    t0 = lo;
    t1 = hi;
}

// The part of a dimension's own text after its "\X", which DXF puts below the dimension line: a text
// of the height given, centred under the figure above it, its top below the lower of that figure and
// the line (which runs through onLine along dir) by the gap the line leaves about a text, a quarter
// of the height.
AcDbMText* textBelowLine(const Figure& above, const std::wstring& contents, double height,
                         const AcGePoint3d& onLine, const AcGeVector3d& dir)
{
    const AcGePoint3d& at = above.centre;
    const AcGePoint3d lineAt = onLine + dir * (at - onLine).dotProduct(dir);
    const double down = std::max(above.halfH, (at - lineAt).dotProduct(above.v));
    AcDbMText* p = new AcDbMText;
    p->setContents(contents.c_str());
    p->setTextHeight(height);
    p->setAttachment(AcDbMText::kTopCenter);
    p->setNormal(above.u.crossProduct(above.v));
    p->setDirection(above.u);
    p->setLocation(at - above.v * (down + height / 4));
    return p;
}

// The angle of a text's direction about its normal from the x axis of its plane; false where the
// direction leaves the plane.
bool angleInPlane(const AcGeVector3d& normal, const AcGeVector3d& direction, double& angle)
{
    if (!direction.isPerpendicularTo(normal)) return false;
    angle = std::atan2(direction.dotProduct(zhost::ocsY(normal)), direction.dotProduct(zhost::ocsX(normal)));
    return true;
}

// The direction of a text at the angle about its normal from the x axis of its plane.
AcGeVector3d directionAt(const AcGeVector3d& normal, double angle)
{
    return zhost::ocsX(normal) * std::cos(angle) + zhost::ocsY(normal) * std::sin(angle);
}

// The angle a text read by its angle is saved by: the angle read (kept) while its direction is the
// one that angle gives, else its direction's angle in its plane. Worked out of the direction, the
// angle read would not come back (the axes of a tilted plane turned 0 into -1.6e-15) and would move
// further at each save read again.
bool angleToSave(const AcGeVector3d& normal, const AcGeVector3d& direction, double kept, double& angle)
{
    const AcGeVector3d given = directionAt(normal, kept);
    if (given.x == direction.x && given.y == direction.y && given.z == direction.z) {
        angle = kept;
        return true;
    }
    return angleInPlane(normal, direction, angle);
}

}  // namespace

// --- text ---------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbMText)
ZHOST_VIEWPORT_AS_WORLD(AcDbMText)
ZHOST_DEFINE_FILING(AcDbMText, AcDbEntity)
AcDbMText::AcDbMText()
    : mNormal(AcGeVector3d::kZAxis),
      mDirection(AcGeVector3d::kXAxis),
      mHeight(0.2),
      mWidth(0.0),
      mLineSpacing(1.0),
      mSpacingUnread(false),
      mAttachment(kTopLeft),
      mByAngle(false),
      mAngle(0.0)
{}
AcDbMText::~AcDbMText() = default;
bool AcDbMText::fileFields(ZHostFields& f)
{
    Adesk::Int16 attach = Adesk::Int16(mAttachment);
    // GDAL's labels and ezdxf turn a text by its angle (50) alone, from the x axis of the text's plane;
    // a direction given beside it wins, as DXF has it (the angle then stays as read). A text read by
    // its angle is saved by it while its direction lies in its plane. The heights of columns (50 too)
    // follow their count (76).
    double angle = 0.0;
    const bool byAngle = f.reading() ? f.dxf() && !f.present(11) && f.presentBefore(50, 76)
                                     : f.dxf() && mByAngle && angleToSave(mNormal, mDirection, mAngle, angle);
    auto direction = [&] {
        if (byAngle) return f.angle(50, angle);
        // Beside an angle kept as read, a direction at its default is written all the same: a read
        // would take the angle without it.
        if (!f.reading() && f.dxf() && !f.mayLeaveOut(50)) return f.unitVector(11, mDirection);
        return f.byDefault(11, mDirection, AcGeVector3d::kXAxis,
                           [&](AcGeVector3d& v) { return f.unitVector(11, v); });
    };
    if (!(f.finitePoint(10, mLocation) && f.normalOr(210, mNormal) && direction() &&
          f.positive(40, mHeight, 0.2) && f.realOr(41, mWidth, 0.0) && f.int16(71, attach) &&
          (!f.dxf() || f.realOr(44, mLineSpacing, 1.0))))
        return false;
    if (f.reading() && f.dxf()) {
        mByAngle = byAngle;
        mAngle = byAngle ? angle : 0.0;
    }
    if (f.reading() && byAngle) mDirection = directionAt(mNormal, angle);
    // A long text comes in pieces of group 3 before its last piece (group 1).
    std::wstring head, piece;
    while (f.reading() && f.dxf() && f.present(3)) {
        if (!f.string(3, piece)) return false;
        head += piece;
    }
    // The last piece of a text in pieces is what group 1 holds, nothing when it is missing.
    std::wstring last = head.empty() ? mContents : std::wstring();
    if (!(f.string(1, last) &&
          f.byDefault(340, mStyle, AcDbObjectId(), [&](AcDbObjectId& id) { return f.id(340, id); })))
        return false;
    // The binary form gives whether the text is saved by its angle after its fields; a record filed
    // before it did is not.
    if (!f.dxf() && f.reading() && !f.more())
        mByAngle = false;
    else if (!f.dxf() && !f.flag(50, mByAngle))
        return false;
    // It gives the line spacing after that; a record filed before it did has none (but among the
    // items it kept of its DXF file, which the drawing's read gives it).
    if (f.reading()) mSpacingUnread = !f.dxf() && !f.more();
    if (f.reading() && mSpacingUnread)
        mLineSpacing = 1.0;
    else if (!f.dxf() && !f.finite(44, mLineSpacing))
        return false;
    // And the angle read after that; a record filed before it did keeps none (0, which no
    // direction but the plane's x axis matches).
    if (!f.dxf() && f.reading() && !f.more())
        mAngle = 0.0;
    else if (!f.dxf() && !f.finite(50, mAngle))
        return false;
    mContents = head.empty() ? std::move(last) : head + last;
    if (attach < kTopLeft || attach > kBottomRight) attach = kTopLeft;
    mAttachment = AttachmentPoint(attach);
    if (!(mWidth >= 0.0)) mWidth = 0.0;
    return true;
}
Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p)
{
    return zhost::assign(this, mLocation, p, finite(p));
}
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n)
{
    return zhost::assign(this, mNormal, n.normal(), usableNormal(n));
}
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d)
{
    return zhost::assign(this, mDirection, d.normal(), usableNormal(d));
}
ACHAR* AcDbMText::contents() const
{
    return acutNewString(mContents.c_str());
}
int AcDbMText::setContents(const ACHAR* text)
{
    assertWriteEnabled();
    mContents = text ? text : L"";
    return int(mContents.size());
}
Acad::ErrorStatus AcDbMText::setTextHeight(double h)
{
    return zhost::assign(this, mHeight, h, (h > 0.0) && std::isfinite(h));
}
Acad::ErrorStatus AcDbMText::setWidth(double w)
{
    return zhost::assign(this, mWidth, w, (w >= 0.0) && std::isfinite(w));
}
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a)
{
    return zhost::assign(this, mAttachment, a, !(a < kTopLeft || a > kBottomRight));
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id)
{
    return zhost::assign(this, mStyle, id, true);
}

namespace {

bool plainChar(wchar_t c)
{
    return c != L'{' && c != L'}' && c != L'\n' && c != L'\\';
}

// Shows a stack's parts, from s[i] up to its ';' (or the end of the contents): the first '/', '#' or
// '^' not escaped divides them; an escaped character is its part's own. A fraction's parts are
// shown about a slash, a tolerance's (^) a space apart, an empty part (a super- or subscript's) not
// at all. A fraction or tolerance (both parts shown) is drawn on the line as one and stands apart
// from the characters about it: it is set off by a space from one shown before it (before: the line's
// last character shown, 0 at its start), "1\S3/8;" reading 1 3/8, not 13/8, and the walk sets off one
// shown after it. A super- or subscript belongs to the character before it: "m\S3^ ;/h" reads m3/h.
// Gives where the stack ends, and in *pApart whether it stands apart.
template <class Text>
size_t showStack(const std::wstring& s, size_t i, wchar_t before, Text text, bool* pApart)
{
    std::wstring parts[2];
    wchar_t divider = 0;
    for (; i < s.size() && s[i] != L';'; ++i) {
        wchar_t c = s[i];
        if (c == L'\\' && i + 1 < s.size()) {
            c = s[++i];
        } else if (divider == 0 && (c == L'/' || c == L'#' || c == L'^')) {
            divider = c;
            continue;
        } else if (!plainChar(c)) {
            continue;
        }
        parts[divider == 0 ? 0 : 1] += c;
    }
    // The stack stands as one, with what it is set off from: a line does not break inside it.
    static const wchar_t kSpace = L' ';
    *pApart = !parts[0].empty() && !parts[1].empty();
    if (*pApart && before != 0 && before != kSpace) text(&kSpace, 1, false);
    for (std::wstring& part : parts) part = zhost::withCodeSigns(part);
    if (!parts[0].empty()) text(parts[0].data(), parts[0].size(), false);
    const wchar_t between = divider == L'^' ? L' ' : L'/';
    if (*pApart) text(&between, 1, false);
    if (!parts[1].empty()) text(parts[1].data(), parts[1].size(), false);
    return i;
}

// Walks a multi-line text's contents as shown: text(first, count, breaks) for each run of characters
// that shows (breaks: whether a line may break at its spaces, which a "\~" or a stack's may not),
// line(at, code) at each line break (at: where it stands in the contents, code: 'P', or '\n' for a
// line feed, 'N' for a column break, which a text of one column shows as a line break, 'X' for a wrap
// at a dimension line, which a dimension's text draws below its line); format codes, braces and the
// underline, overline and strike switches show nothing, a stack its parts, "%%" codes their signs. A
// backslash before a character that is no code shows as written (a folder's name).
template <class Text, class Line>
void walkPlain(const std::wstring& s, Text shown, Line newLine)
{
    static const wchar_t kSpace = L' ';
    static const wchar_t kBackslash = L'\\';
    wchar_t last = 0;         // the line's last character shown, 0 at its start
    bool apartAfter = false;  // whether a stack just shown stands apart from a character after it
    auto text = [&](const wchar_t* p, size_t count, bool breaks) {
        if (count == 0) return;
        // Set off as a stack is from what stands before it, and kept with it: "\S1/2;2" reads 1/2 2.
        if (apartAfter && p[0] != kSpace) shown(&kSpace, 1, false);
        apartAfter = false;
        shown(p, count, breaks);
        last = p[count - 1];
    };
    auto line = [&](size_t at, wchar_t code) {
        newLine(at, code);
        last = 0;
        apartAfter = false;
    };
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = s[i];
        if (c == L'{' || c == L'}') continue;
        if (c == L'\n') {
            line(i, c);
            continue;
        }
        if (c != L'\\' || i + 1 >= n) {
            // Plain characters up to the next one that is not, all at once.
            size_t j = i + 1;
            while (j < n && plainChar(s[j])) ++j;
            const std::wstring_view run(s.data() + i, j - i);
            if (run.find(L"%%") == std::wstring_view::npos) {
                text(run.data(), run.size(), true);
            } else {
                const std::wstring signs = zhost::withCodeSigns(run);
                text(signs.data(), signs.size(), true);
            }
            i = j - 1;
            continue;
        }
        wchar_t code = s[++i];
        switch (code) {
            case L'P':
            case L'N':
            case L'X':
                line(i - 1, code);
                break;
            case L'~':
                text(&kSpace, 1, false);
                break;
            case L'\\':
            case L'{':
            case L'}':
                text(s.data() + i, 1, true);
                break;
            case L'L':
            case L'l':
            case L'O':
            case L'o':
            case L'K':
            case L'k':
                break;  // underline, overline, strike: no width
            case L'S': {
                bool apart = false;
                i = showStack(s, i + 1, last, text, &apart);
                apartAfter = apart;
                break;
            }
            case L'f':
            case L'F':
            case L'H':
            case L'W':
            case L'C':
            case L'c':
            case L'Q':
            case L'T':
            case L'A':
            case L'p': {
                size_t end = s.find(L';', i);
                i = end == std::wstring::npos ? s.size() : end;
                break;
            }
            default:
                text(&kBackslash, 1, true);
                text(s.data() + i, 1, true);
        }
    }
}

// Where a dimension's own text wraps at the dimension line: its first "\X" code, npos without one.
size_t dimensionLineWrap(const std::wstring& s)
{
    size_t wrap = std::wstring::npos;
    walkPlain(
        s, [](const wchar_t*, size_t, bool) {},
        [&wrap](size_t at, wchar_t code) {
            if (code == L'X' && wrap == std::wstring::npos) wrap = at;
        });
    return wrap;
}

// A line of the contents as shown (up to a line break), and which of its characters are spaces a
// line may break at.
struct Paragraph
{
    std::wstring text;
    std::vector<bool> breaks;
};

std::vector<Paragraph> paragraphsOf(const std::wstring& s)
{
    std::vector<Paragraph> out(1);
    walkPlain(
        s,
        [&out](const wchar_t* p, size_t n, bool breaks) {
            out.back().text.append(p, n);
            for (size_t k = 0; k < n; ++k) out.back().breaks.push_back(breaks && p[k] == L' ');
        },
        [&out](size_t, wchar_t) { out.emplace_back(); });
    return out;
}

// Appends the paragraph's lines within the width (none for a width of 0): each as many of its words
// as fit, a word wider than the width alone; the spaces a line breaks at are left out. Each word and
// each run of spaces is measured once, widths adding up character by character as the style rule has
// them, so that a long paragraph takes time in step with its length.
void wrapInto(const Paragraph& para, double width, const AcGiTextStyle& style,
              std::vector<std::wstring>& lines)
{
    const std::wstring& s = para.text;
    if (!(width > 0.0)) {
        lines.push_back(s);
        return;
    }
    auto measure = [&](size_t from, size_t to) {
        return from == to ? 0.0 : style.extents(s.substr(from, to - from).c_str(), false, -1, true).x;
    };
    const double limit = width * (1.0 + 1e-9);  // a line of the width exactly, whatever the sum's rounding
    size_t start = 0, end = 0;                  // the line being filled, up to the end of its last word
    double used = 0.0;
    for (size_t pos = 0; pos < s.size();) {
        const size_t gap = pos;
        while (pos < s.size() && para.breaks[pos]) ++pos;
        if (pos == s.size()) break;
        const size_t word = pos;
        while (pos < s.size() && !para.breaks[pos]) ++pos;
        const double spaces = measure(gap, word), wordWidth = measure(word, pos);
        if (end > start && used + spaces + wordWidth > limit) {
            lines.push_back(s.substr(start, end - start));
            start = word;
            used = wordWidth;
        } else {
            used += spaces + wordWidth;
        }
        end = pos;
    }
    lines.push_back(s.substr(start));
}

// The style a text is measured by: its height and its style's width factor.
AcGiTextStyle measuringStyle(const AcDbMText& text)
{
    AcGiTextStyle style;
    style.setTextSize(text.textHeight());
    style.setXScale(styleWidthFactor(text.textStyle()));
    return style;
}

std::vector<std::wstring> linesOf(const std::wstring& contents, double width, const AcGiTextStyle& style)
{
    std::vector<std::wstring> lines;
    for (const Paragraph& para : paragraphsOf(contents)) wrapInto(para, width, style, lines);
    return lines;
}

}  // namespace

std::vector<std::wstring> AcDbMText::plainLines() const
{
    return linesOf(mContents, mWidth, measuringStyle(*this));
}
namespace {
// Where the text that shows starts: after the format codes with an argument (font, height and the
// like, each up to its ';') the contents may open with; the whole length when one runs to the end.
size_t leadingCodesEnd(const std::wstring& s)
{
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == L'\\' && s[i + 1] != L'\0' && std::wcschr(L"fFHWCcQTAp", s[i + 1])) {
        const size_t end = s.find(L';', i + 1);
        if (end == std::wstring::npos) return s.size();
        i = end + 1;
    }
    return i;
}
// The lines a text shows. A text that is one run of plain characters after its leading codes (a
// table cell with its font code), without "%%" codes, within the text's width, shows that run,
// pointed to in the contents themselves; any other text is walked into its lines.
struct ShownLines
{
    ShownLines(const AcDbMText& text, const std::wstring& contents, const AcGiTextStyle& style)
    {
        const size_t start = leadingCodesEnd(contents);
        if (std::all_of(contents.begin() + std::ptrdiff_t(start), contents.end(),
                        [](wchar_t c) { return plainChar(c); }) &&
            contents.find(L"%%", start) == std::wstring::npos &&
            !(text.width() > 0.0 &&
              style.extents(contents.c_str() + start, false, -1, true).x > text.width())) {
            pSingle = contents.c_str() + start;
            nSingle = contents.size() - start;
            nLines = 1;
            return;
        }
        owned = linesOf(contents, text.width(), style);
        nLines = owned.size();
    }
    const wchar_t* line(size_t i) const { return pSingle != nullptr ? pSingle : owned[i].c_str(); }
    bool empty(size_t i) const { return pSingle != nullptr ? nSingle == 0 : owned[i].empty(); }
    std::vector<std::wstring> owned;
    const wchar_t* pSingle = nullptr;
    size_t nSingle = 0;
    size_t nLines = 0;
};
// The widest of the lines by the style's size and width factor alone.
double linesWidth(const ShownLines& lines, const AcGiTextStyle& style)
{
    double w = 0.0;
    for (size_t i = 0; i < lines.nLines; ++i)
        w = std::max(w, style.extents(lines.line(i), false, -1, true).x);
    return w;
}
// How far a baseline lies below the one before, in heights: 5/3 times the line spacing factor, which
// the host takes from a quarter to four.
double lineStep(double spacing)
{
    return 5.0 / 3.0 * (spacing > 0.0 ? std::min(std::max(spacing, 0.25), 4.0) : 1.0);
}
double linesHeight(size_t n, double height, double spacing, bool bEmpty)
{
    return bEmpty ? 0.0 : height * (1.0 + (double(n) - 1.0) * lineStep(spacing));
}
}  // namespace

double AcDbMText::actualWidth() const
{
    const AcGiTextStyle style = measuringStyle(*this);
    return linesWidth(ShownLines(*this, mContents, style), style);
}
double AcDbMText::actualHeight() const
{
    return linesHeight(ShownLines(*this, mContents, measuringStyle(*this)).nLines, mHeight, mLineSpacing,
                       mContents.empty());
}
Adesk::Boolean AcDbMText::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    AcGiTextStyle style = measuringStyle(*this);
    if (AcDbTextStyleTableRecord* p = AcDbTextStyleTableRecord::cast(zhost::objectOf(mStyle.asOldId())))
        ZHostRecordAccess::setFont(*p, style);
    const AcGeVector3d up = mNormal.crossProduct(mDirection).normal();
    const ShownLines lines(*this, mContents, style);  // once for the sizes and the drawing
    const double w = linesWidth(lines, style),        // its size and width factor set as above
        h = linesHeight(lines.nLines, mHeight, mLineSpacing, mContents.empty());
    const int col = (int(mAttachment) - 1) % 3, row = (int(mAttachment) - 1) / 3;
    const AcGePoint3d topLeft = mLocation - mDirection * (w * col / 2) + up * (h * row / 2);
    for (size_t i = 0; i < lines.nLines; ++i) {
        if (lines.empty(i)) continue;
        const wchar_t* line = lines.line(i);
        double lw = style.extents(line, false, -1, true).x;
        AcGePoint3d base = topLeft - up * (mHeight * (1.0 + double(i) * lineStep(mLineSpacing))) +
                           mDirection * ((w - lw) * col / 2);
        pWd->geometry().text(base, mNormal, mDirection, line, -1, Adesk::kTrue, style);
    }
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    double s = m.scale();
    mLocation.transformBy(m);
    AcGeVector3d d = m * mDirection, n = m * mNormal;
    if (!d.isZeroLength()) mDirection = d.normal();
    if (!n.isZeroLength()) mNormal = n.normal();
    mHeight *= s;
    mWidth *= s;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& e) const
{
    const AcGeVector3d up = mNormal.crossProduct(mDirection).normal();
    const double w = actualWidth(), h = actualHeight();
    const int col = (int(mAttachment) - 1) % 3, row = (int(mAttachment) - 1) / 3;
    const AcGePoint3d tl = mLocation - mDirection * (w * col / 2) + up * (h * row / 2);
    AcDbExtents out;
    for (const AcGePoint3d& p : {tl, tl + mDirection * w, tl - up * h, tl + mDirection * w - up * h})
        out.addPoint(p);
    e = out;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    pts.append(mLocation);
    return Acad::eOk;
}

// --- block reference ----------------------------------------------------------

namespace {
// While it lives, the thread is inside the block, when it could enter: every walk through a
// reference (drawing, extents, explode, snaps) enters its block first. A block the thread is
// already inside of is not entered again (a reference in its own block would follow itself without
// end), nor one past the deepest nesting the host follows, nor any once the walk has taken more
// segments out of blocks than its budget (blocks inserting blocks several times multiply their
// paths). Made on the walk's stack, each links to the one it is inside of.
class BlockEntered
{
public:
    explicit BlockEntered(AcDbObjectId block);
    ~BlockEntered();
    BlockEntered(const BlockEntered&) = delete;
    BlockEntered& operator=(const BlockEntered&) = delete;
    explicit operator bool() const { return mEntered; }

private:
    const zhost::EntityWalk mWalk;  // the walk of the operation, or of this reference alone
    AcDbObjectId mBlock;
    const BlockEntered* mpOuter;
    int mDepth;
    bool mEntered;
};

// The innermost block the thread is inside of; null outside every block.
thread_local const BlockEntered* t_pInnermost = nullptr;

BlockEntered::BlockEntered(AcDbObjectId block)
    : mBlock(block), mpOuter(t_pInnermost), mDepth(mpOuter ? mpOuter->mDepth + 1 : 1), mEntered(false)
{
    if (mDepth > zhost::kMaxBlockNesting) return;
    for (const BlockEntered* p = mpOuter; p; p = p->mpOuter)
        if (p->mBlock == block) return;
    if (!zhost::takeBlockSegments(block)) return;
    mEntered = true;
    t_pInnermost = this;
}
BlockEntered::~BlockEntered()
{
    if (mEntered) t_pInnermost = mpOuter;
}

// Calls fn for each entity of a block, open for read.
template <class Fn>
bool forEachInBlock(AcDbObjectId block, Fn fn)
{
    AcDbBlockTableRecord* pBlock = nullptr;
    if (acdbOpenObject(pBlock, block, AcDb::kForRead) != Acad::eOk) return false;
    AcDbBlockTableRecordIterator* pIt = nullptr;
    if (pBlock->newIterator(pIt) == Acad::eOk) {
        for (; !pIt->done(); pIt->step()) {
            AcDbEntity* pEnt = nullptr;
            if (pIt->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
            fn(pEnt);
            pEnt->close();
        }
        delete pIt;
    }
    pBlock->close();
    return true;
}

// Adds the box of an entity of a block placed by m: its own extents, transformed; for one that
// cannot take the transform (a circle unequal scales make an ellipse), the box of what it draws so.
void addPlacedExtents(AcDbEntity* pEnt, const AcGeMatrix3d& m, AcDbExtents& out)
{
    const std::unique_ptr<AcDbEntity> pCopy(AcDbEntity::cast(pEnt->clone()));
    if (!pCopy) return;
    AcDbExtents e;
    if (pCopy->transformBy(m) == Acad::eOk) {
        if (pCopy->getGeomExtents(e) == Acad::eOk) out.addExt(e);
        return;
    }
    HostWorldDraw wd;
    wd.geometry().pushModelTransform(m);
    pEnt->worldDraw(&wd);
    for (const HostGiPrimitive& p : wd.recording().primitives())
        for (const AcGePoint3d& q : p.outline()) out.addPoint(q);
}

// The block's x axis in the world: the normal's arbitrary x axis turned by the rotation.
AcGeVector3d blockXAxis(const AcGeVector3d& normal, double rotation)
{
    AcGeVector3d x = zhost::ocsX(normal);
    x.rotateBy(rotation, normal);
    return x;
}

// The cells a reference puts its block in: one for an insert; an array's grid, each cell the first
// moved by whole steps along the block's x axis (columns) and y axis (rows).
struct Grid
{
    int columns = 1, rows = 1;
    AcGeVector3d columnStep, rowStep;
};
Grid gridOf(const AcDbBlockReference& ref)
{
    Grid g;
    const AcDbMInsertBlock* pArray = AcDbMInsertBlock::cast(&ref);
    if (!pArray) return g;
    const AcGeVector3d x = blockXAxis(ref.normal(), ref.rotation());
    g.columns = pArray->columns();
    g.rows = pArray->rows();
    g.columnStep = x * pArray->columnSpacing();
    g.rowStep = ref.normal().crossProduct(x) * pArray->rowSpacing();
    return g;
}

// Calls fn(m) with the block transform of each cell, row by row, inside the block: each cell enters
// it on its own, so that every cell counts as a walk into the block. Stops, false, at a cell where
// the block cannot be entered or fn answers false (a block that does not open).
template <class Fn>
bool forEachCell(const AcDbBlockReference& ref, Fn fn)
{
    const Grid g = gridOf(ref);
    const AcGeMatrix3d m = ref.blockTransform();
    for (int row = 0; row < g.rows; ++row)
        for (int column = 0; column < g.columns; ++column) {
            const BlockEntered entered(ref.blockTableRecord());
            if (!entered) return false;
            const AcGeVector3d offset = g.columnStep * double(column) + g.rowStep * double(row);
            if (!fn(AcGeMatrix3d::translation(offset) * m)) return false;
        }
    return true;
}
}  // namespace

ZHOST_RX_DEFINE_MEMBERS(AcDbBlockReference)
ZHOST_DEFINE_FILING(AcDbBlockReference, AcDbEntity)
AcDbBlockReference::AcDbBlockReference()
    : mRotation(0.0), mNormal(AcGeVector3d::kZAxis), mScale(1.0, 1.0, 1.0), mScaleUnread(false)
{}
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& p, AcDbObjectId block)
    : mBlock(block),
      mPosition(p),
      mRotation(0.0),
      mNormal(AcGeVector3d::kZAxis),
      mScale(1.0, 1.0, 1.0),
      mScaleUnread(false)
{}
AcDbBlockReference::~AcDbBlockReference() = default;
bool AcDbBlockReference::fileFields(ZHostFields& f)
{
    return filePlacement(f) && fileNormal(f);
}
bool AcDbBlockReference::filePlacement(ZHostFields& f)
{
    if (!f.standard())
        return f.id(340, mBlock) && f.finitePoint(10, mPosition) && f.finite(50, mRotation) &&
               (!f.dxf() || fileScale(f));
    // DXF names the block; a block without a name goes by handle.
    return f.named(2, 340, mBlock, &AcDbDatabase::blockTableId, database()) && f.finitePoint(10, mPosition) &&
           fileScale(f) && f.angleOr(50, mRotation);
}
bool AcDbBlockReference::fileScale(ZHostFields& f)
{
    return f.realOr(41, mScale.x, 1.0) && f.realOr(42, mScale.y, 1.0) && f.realOr(43, mScale.z, 1.0);
}
bool AcDbBlockReference::fileNormal(ZHostFields& f)
{
    if (f.reading()) mScaleUnread = false;
    if (f.standard()) return f.normalOr(210, mNormal);
    if (!f.unitVector(210, mNormal)) return false;
    if (f.dxf()) return true;
    // The binary form gives the scale factors after the normal, where a record filed before they were
    // drawn holds what a class built on this one files (and the items kept of a DXF file, its scale
    // factors among them, which the drawing's read gives it).
    if (f.reading() && !f.nextIsVector()) {
        mScale.set(1.0, 1.0, 1.0);
        mScaleUnread = true;
        return true;
    }
    return f.vector(41, mScale) && std::isfinite(mScale.x) && std::isfinite(mScale.y) &&
           std::isfinite(mScale.z);
}
AcGePoint3d AcDbBlockReference::position() const
{
    return zhost::ocsToWorld(mPosition, mNormal);
}
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    return zhost::assign(this, mBlock, id, true);
}
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    return zhost::assign(this, mPosition, zhost::worldToOcs(p, mNormal), finite(p));
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double a)
{
    return zhost::assign(this, mRotation, a, std::isfinite(a));
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n)
{
    const AcGePoint3d p = position();
    const Acad::ErrorStatus es = zhost::assign(this, mNormal, n.normal(), usableNormal(n));
    if (es == Acad::eOk) mPosition = zhost::worldToOcs(p, mNormal);
    return es;
}
AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    const AcGeVector3d x = blockXAxis(mNormal, mRotation);
    AcGeVector3d y = mNormal.crossProduct(x);
    AcGeMatrix3d m;
    m.setCoordSystem(position(), x * mScale.x, y * mScale.y, mNormal * mScale.z);
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(zhost::objectOf(mBlock.asOldId()));
    if (pBlock) m = m * AcGeMatrix3d::translation(-pBlock->origin().asVector());
    return m;
}
Acad::ErrorStatus AcDbBlockReference::geomExtentsBestFit(AcDbExtents& extents,
                                                         const AcGeMatrix3d& parent) const
{
    const BlockEntered entered(mBlock);
    if (!entered) return Acad::eNotApplicable;
    const AcGeMatrix3d m = parent * blockTransform();
    AcDbExtents out;
    if (!forEachInBlock(mBlock, [&](AcDbEntity* pEnt) { addPlacedExtents(pEnt, m, out); }))
        return Acad::eInvalidInput;
    if (out.isEmpty()) out.addPoint(parent * position());
    // The other cells of an array are the first moved along the grid: its box, stretched by the
    // grid's far corners, holds them all, without a walk through each.
    const Grid g = gridOf(*this);
    if (g.columns > 1 || g.rows > 1) {
        AcGeVector3d lo, hi;
        for (const AcGeVector3d& across :
             {parent * (g.columnStep * double(g.columns - 1)), parent * (g.rowStep * double(g.rows - 1))})
            for (unsigned i = 0; i < 3; ++i) {
                lo[i] += std::min(across[i], 0.0);
                hi[i] += std::max(across[i], 0.0);
            }
        out.addPoint(out.minPoint() + lo);
        out.addPoint(out.maxPoint() + hi);
    }
    extents = out;
    return Acad::eOk;
}
Adesk::Boolean AcDbBlockReference::subWorldDraw(AcGiWorldDraw* pWd)
{
    // Inside its own block the reference draws nothing, and leaves the list of the pass that is
    // drawing it (this very object, for a reference in its own block) as it is. Every cell of an
    // array draws the same entities: the first cell's ask for the viewport pass. Each entity is
    // drawn in its own traits, those it has ByBlock (and its layer, on layer 0) the reference's;
    // one the host does not show there is left out.
    if (!pWd) return Adesk::kTrue;
    AcGiWorldGeometry& g = pWd->geometry();
    AcGiSubEntityTraits& traits = pWd->subEntityTraits();
    const zhost::TraitsInForce outer(traits);
    bool first = true;
    forEachCell(*this, [&](const AcGeMatrix3d& m) {
        if (first) mViewportItems.clear();
        g.pushModelTransform(m);
        const bool opened = forEachInBlock(mBlock, [&](AcDbEntity* pEnt) {
            if (!zhost::setBlockEntityTraits(pEnt, outer, traits)) return;
            if (!pEnt->worldDraw(pWd) && first) mViewportItems.push_back(pEnt->objectId());
            outer.restore(traits);
        });
        g.popModelTransform();
        first = false;
        return opened;
    });
    return first || mViewportItems.empty() ? Adesk::kTrue : Adesk::kFalse;
}
void AcDbBlockReference::subViewportDraw(AcGiViewportDraw* pVd)
{
    if (!pVd || mViewportItems.empty()) return;
    AcGiViewportGeometry& g = pVd->geometry();
    AcGiSubEntityTraits& traits = pVd->subEntityTraits();
    const zhost::TraitsInForce outer(traits);
    forEachCell(*this, [&](const AcGeMatrix3d& m) {
        g.pushModelTransform(m);
        for (const AcDbObjectId& id : mViewportItems) {
            AcDbEntity* pEnt = nullptr;
            if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) continue;
            if (zhost::setBlockEntityTraits(pEnt, outer, traits)) {
                pEnt->viewportDraw(pVd);
                outer.restore(traits);
            }
            pEnt->close();
        }
        g.popModelTransform();
        return true;
    });
}
Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& m)
{
    return transformPlacement(m, nullptr, nullptr);
}
Acad::ErrorStatus AcDbBlockReference::transformPlacement(const AcGeMatrix3d& m, double* pAlongX,
                                                         double* pAlongY)
{
    // The block's axes through the transform: still square to each other, they are the new axes,
    // their lengths the new scale factors.
    const AcGeVector3d x = blockXAxis(mNormal, mRotation);
    const AcGeVector3d mx = m * x, my = m * mNormal.crossProduct(x), mz = m * mNormal;
    const double lx = mx.length(), ly = my.length(), lz = mz.length();
    const double tol = 1e-9 * std::max(lx, std::max(ly, lz));
    if (!(lx > 0.0 && ly > 0.0 && lz > 0.0) || !std::isfinite(lx * ly * lz) ||
        std::fabs(mx.dotProduct(my)) > tol * std::max(lx, ly) ||
        std::fabs(mx.dotProduct(mz)) > tol * std::max(lx, lz) ||
        std::fabs(my.dotProduct(mz)) > tol * std::max(ly, lz))
        return Acad::eNotApplicable;
    const AcGeVector3d n = mz / lz;
    AcGeVector3d nx = mx / lx;
    AcGeVector3d scale(mScale.x * lx, mScale.y * ly, mScale.z * lz);
    double alongX = lx;
    // A mirror turns the y axis over: the reference takes it as its x scale's sign, turned half round,
    // as CAD programs mirror a block.
    if (n.crossProduct(nx).dotProduct(my) < 0.0) {
        nx.negate();
        scale.x = -scale.x;
        alongX = -lx;
    }
    const AcGePoint3d p = m * position();
    const double stepX = pAlongX ? *pAlongX * alongX : 0.0, stepY = pAlongY ? *pAlongY * ly : 0.0;
    if (!finite(p) || !finite(AcGePoint3d::kOrigin + scale) || !std::isfinite(stepX) || !std::isfinite(stepY))
        return Acad::eNotApplicable;
    assertWriteEnabled();
    mNormal = n;
    mRotation = std::atan2(nx.dotProduct(zhost::ocsY(n)), nx.dotProduct(zhost::ocsX(n)));
    mScale = scale;
    mPosition = zhost::worldToOcs(p, mNormal);
    if (pAlongX) *pAlongX = stepX;
    if (pAlongY) *pAlongY = stepY;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::subGetGeomExtents(AcDbExtents& extents) const
{
    return geomExtentsBestFit(extents);
}
Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& set) const
{
    // A copy placed may work out what it holds (a host class built on this one): inside its own
    // block, it finds it cannot be entered again. An array whose cells cannot all be entered gives
    // none of them.
    std::vector<std::unique_ptr<AcDbEntity>> pieces;
    bool placed = true;
    if (!forEachCell(*this,
                     [&](const AcGeMatrix3d& m) {
                         return forEachInBlock(mBlock, [&](AcDbEntity* pEnt) {
                             AcDbEntity* pCopy = AcDbEntity::cast(pEnt->clone());
                             if (!pCopy) return;
                             pieces.emplace_back(pCopy);
                             placed = placed && pCopy->transformBy(m) == Acad::eOk;
                         });
                     }) ||
        !placed)
        return Acad::eNotApplicable;
    for (std::unique_ptr<AcDbEntity>& p : pieces) set.append(p.release());
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::subGetOsnapPoints(AcDb::OsnapMode mode, Adesk::GsMarker marker,
                                                        const AcGePoint3d& pick, const AcGePoint3d& last,
                                                        const AcGeMatrix3d& view, AcGePoint3dArray& pts,
                                                        AcDbIntArray& ids) const
{
    assertReadEnabled();
    if (mode == AcDb::kOsModeIns) {
        pts.append(position());
        return Acad::eOk;
    }
    forEachCell(*this, [&](const AcGeMatrix3d& m) {
        return forEachInBlock(mBlock, [&](AcDbEntity* pEnt) {
            pEnt->getOsnapPoints(mode, marker, pick, last, view, pts, ids, m);
        });
    });
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&,
                                                       AcDbIntArray&) const
{
    pts.append(position());
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::subMoveGripPointsAt(const AcDbIntArray& indices,
                                                          const AcGeVector3d& offset)
{
    assertWriteEnabled();
    for (int i = 0; i < indices.length(); ++i)
        if (indices[i] == 0) return setPosition(position() + offset);
    return Acad::eOk;
}

// --- array insert -------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbMInsertBlock)
ZHOST_DEFINE_FILING_SECTIONS(AcDbMInsertBlock, AcDbEntity)
AcDbMInsertBlock::AcDbMInsertBlock() : mColumns(1), mRows(1), mColumnSpacing(0.0), mRowSpacing(0.0) {}
AcDbMInsertBlock::~AcDbMInsertBlock() = default;
// DXF gives the reference's fields in the array's own section, the normal after the array's; a count
// or spacing at its default is left out.
bool AcDbMInsertBlock::fileFields(ZHostFields& f)
{
    return f.subclass(L"AcDbMInsertBlock") && filePlacement(f) && f.int16Or(70, mColumns, 1) &&
           f.int16Or(71, mRows, 1) && f.realOr(44, mColumnSpacing, 0.0) && f.realOr(45, mRowSpacing, 0.0) &&
           fileNormal(f);
}
Adesk::UInt16 AcDbMInsertBlock::columns() const
{
    return Adesk::UInt16(std::max<Adesk::Int16>(mColumns, 1));
}
Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 n)
{
    return zhost::assign(this, mColumns, Adesk::Int16(n), n >= 1 && n <= 32767);
}
Adesk::UInt16 AcDbMInsertBlock::rows() const
{
    return Adesk::UInt16(std::max<Adesk::Int16>(mRows, 1));
}
Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 n)
{
    return zhost::assign(this, mRows, Adesk::Int16(n), n >= 1 && n <= 32767);
}
Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double d)
{
    return zhost::assign(this, mColumnSpacing, d, std::isfinite(d));
}
Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double d)
{
    return zhost::assign(this, mRowSpacing, d, std::isfinite(d));
}
Acad::ErrorStatus AcDbMInsertBlock::subTransformBy(const AcGeMatrix3d& m)
{
    // The spacings run along the block's axes, and scale and turn over with them.
    return transformPlacement(m, &mColumnSpacing, &mRowSpacing);
}

// --- dimensions ---------------------------------------------------------------

namespace {

// A text of a dimension's figure beside the one given: in its plane and direction, of the height given,
// its attachment point where given.
AcDbMText* besideText(const AcDbMText& like, const std::wstring& contents, double height,
                      AcDbMText::AttachmentPoint attachment, const AcGePoint3d& where)
{
    AcDbMText* p = new AcDbMText;
    p->setContents(contents.c_str());
    p->setTextHeight(height);
    p->setAttachment(attachment);
    p->setNormal(like.normal());
    p->setDirection(like.direction());
    p->setLocation(where);
    return p;
}

// The figure a dimension's text (middle-centred on its text position) makes with the stack: the text,
// the stack at the height given, then the text after the measurement where limits stand in its place,
// side by side on one foot and centred as one on the text position, as ezdxf's drawing add-on shows a
// dimension's block: the stack's parts centred over each other, the lower (or one value alone) on the
// foot, the upper's foot 1.4 times their height above it (a stack 1.2 times their two heights high).
// The text without anything beside it stays as it is; an empty one is left out. Takes the texts.
Figure figureOf(AcDbMText* pText, const std::wstring& after, const zhost::DimensionStack& stack,
                double stackHeight)
{
    Figure figure;
    figure.centre = pText->location();
    figure.u = pText->direction().normal();
    figure.v = pText->normal().crossProduct(figure.u).normal();
    const double height = pText->textHeight(), w = pText->actualWidth(), h = pText->actualHeight();
    figure.gap = height / 4;
    if (stack.upper.empty() && after.empty()) {
        figure.texts = {pText};
        figure.halfW = w / 2;
        figure.halfH = h / 2;
        return figure;
    }
    std::vector<AcDbMText*> parts;
    for (const std::wstring* pPart : {&stack.upper, &stack.lower})
        if (!pPart->empty())
            parts.push_back(besideText(*pText, *pPart, stackHeight, AcDbMText::kBottomCenter, figure.centre));
    double stackW = 0.0;
    for (const AcDbMText* p : parts) stackW = std::max(stackW, p->actualWidth());
    const double stackH = parts.size() == 2 ? 2.4 * stackHeight : parts.empty() ? 0.0 : stackHeight;
    AcDbMText* pAfter =
        after.empty() ? nullptr : besideText(*pText, after, height, AcDbMText::kMiddleCenter, figure.centre);
    const double afterW = pAfter ? pAfter->actualWidth() : 0.0,
                 afterH = pAfter ? pAfter->actualHeight() : 0.0;
    const double width = w + stackW + afterW, tall = std::max({h, stackH, afterH});
    // Each text placed by how far along its left side or middle stands from the figure's left, and
    // its foot or middle from the figure's foot.
    const AcGePoint3d corner = figure.centre - figure.u * (width / 2) - figure.v * (tall / 2);
    auto place = [&](AcDbMText* p, double along, double up) {
        p->setLocation(corner + figure.u * along + figure.v * up);
    };
    if (w > 0.0 || h > 0.0) {
        place(pText, w / 2, h / 2);
        figure.texts.push_back(pText);
    } else {
        delete pText;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        place(parts[i], w + stackW / 2, parts.size() == 2 && i == 0 ? 1.4 * stackHeight : 0.0);
        figure.texts.push_back(parts[i]);
    }
    if (pAfter) {
        place(pAfter, w + stackW + afterW / 2, afterH / 2);
        figure.texts.push_back(pAfter);
    }
    figure.halfW = width / 2;
    figure.halfH = tall / 2;
    return figure;
}

}  // namespace

ZHOST_RX_DEFINE_MEMBERS(AcDbDimension)
ZHOST_VIEWPORT_AS_WORLD(AcDbDimension)
ZHOST_DEFINE_FILING(AcDbDimension, AcDbEntity)
AcDbDimension::AcDbDimension()
    : mTextRotation(0.0), mNormal(AcGeVector3d::kZAxis), mElevation(0.0), mDimlfac(1.0)
{}
AcDbDimension::~AcDbDimension() = default;
// The stand-in's own layout, which the binary form keeps (and DXF had before it took DXF's): the
// extension-line points with the dimension's fields, the angles in radians, the style by handle.
bool AcDbDimension::fileFields(ZHostFields& f)
{
    return f.finitePoint(13, mLinePoints[0]) && f.finitePoint(14, mLinePoints[1]) &&
           f.finitePoint(10, mLinePoints[2]) && f.finitePoint(11, mTextPosition) &&
           f.finite(53, mTextRotation) && f.unitVector(210, mNormal) && f.id(340, mStyle) &&
           f.string(1, mText) && f.finite(38, mElevation) && f.positive(144, mDimlfac, 1.0);
}
// DXF's layout: the dimension's section (the dimension line's point, the text's position, text and
// angle, the normal, the style by name, and the elevation and measurement factor where they are not
// their defaults), the aligned dimension's (the extension-line points, a rotated one's angle), then
// a rotated dimension's marker. A record without markers (R12's) holds them all. The stand-in's own
// layout, read from a record that gives the extension-line points in the dimension's section (and not
// in an aligned dimension's section, as every record written since does), has a rotated dimension's
// angle in a section of its own.
bool AcDbDimension::fileLinear(ZHostFields& f, double* pRotation)
{
    if (!f.subclass(L"AcDbDimension")) return false;
    if (!f.standard() ||
        (f.reading() && !f.whole() && f.present(13) && !f.hasSection(L"AcDbAlignedDimension", 13)))
        return fileFields(f) && f.subclass(pRotation ? L"AcDbRotatedDimension" : L"AcDbAlignedDimension") &&
               (!pRotation || f.finite(50, *pRotation));
    if (!(f.finitePoint(10, mLinePoints[2]) && f.finitePoint(11, mTextPosition) &&
          f.byDefault(1, mText, std::wstring(), [&](std::wstring& s) { return f.string(1, s); }) &&
          f.angleOr(53, mTextRotation) && f.normalOr(210, mNormal) &&
          f.named(3, 340, mStyle, &AcDbDatabase::dimStyleTableId, database()) &&
          f.realOr(38, mElevation, 0.0) &&
          f.byDefault(144, mDimlfac, 1.0, [&](double& v) { return f.positive(144, v, 1.0); })))
        return false;
    return f.subclass(L"AcDbAlignedDimension") && f.finitePoint(13, mLinePoints[0]) &&
           f.finitePoint(14, mLinePoints[1]) &&
           (!pRotation || (f.angle(50, *pRotation) && f.subclass(L"AcDbRotatedDimension")));
}
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p)
{
    return zhost::assign(this, mTextPosition, p, finite(p));
}
Acad::ErrorStatus AcDbDimension::setTextRotation(double a)
{
    return zhost::assign(this, mTextRotation, a, std::isfinite(a));
}
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n)
{
    return zhost::assign(this, mNormal, n.normal(), usableNormal(n));
}
Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id)
{
    return zhost::assign(this, mStyle, id, true);
}
ACHAR* AcDbDimension::dimensionText() const
{
    return acutNewString(mText.c_str());
}
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text)
{
    return zhost::assign(this, mText, text ? text : L"", true);
}
Acad::ErrorStatus AcDbDimension::setElevation(double elevation)
{
    return zhost::assign(this, mElevation, elevation, std::isfinite(elevation));
}
Acad::ErrorStatus AcDbDimension::setDimlfac(double factor)
{
    return zhost::assign(this, mDimlfac, factor, (factor > 0.0) && std::isfinite(factor));
}
Acad::ErrorStatus AcDbDimension::setLinePoint(int which, const AcGePoint3d& p)
{
    return zhost::assign(this, mLinePoints[which], p, !(which < 0 || which > 2 || !finite(p)));
}
AcGeVector3d AcDbDimension::lineDirection() const
{
    AcGeVector3d d = mLinePoints[1] - mLinePoints[0];
    d = d - mNormal * d.dotProduct(mNormal);
    return d.isZeroLength() ? zhost::ocsX(mNormal) : d.normal();
}
double AcDbDimension::measurement() const
{
    return std::fabs((mLinePoints[1] - mLinePoints[0]).dotProduct(lineDirection())) *
           zhost::dimensionLook(*this).factor;
}
std::vector<AcDbEntity*> AcDbDimension::pieces() const
{
    const AcGeVector3d dir = lineDirection(), side = mNormal.crossProduct(dir);
    const AcGePoint3d& x1 = mLinePoints[0];
    const AcGePoint3d& x2 = mLinePoints[1];
    const AcGePoint3d& dl = mLinePoints[2];
    const AcGePoint3d d1 = dl + dir * (x1 - dl).dotProduct(dir), d2 = dl + dir * (x2 - dl).dotProduct(dir);
    const zhost::DimensionLook look = zhost::dimensionLook(*this);
    const double a = look.arrowSize;
    const AcGeVector3d in = (d2 - d1).isZeroLength() ? dir : (d2 - d1).normal();
    // The measurement, or the dimension's own text with "<>" standing for it, a tolerance right after
    // it; limits stand in the measurement's place (a text that does not show it shows none). What
    // the text has after the measurement follows the stack.
    const double measured = measurement();
    zhost::DimensionStack stack = zhost::dimensionStack(look, measured);
    std::wstring text = mText.empty() ? L"<>" : mText, after;
    const size_t at = text.find(L"<>");
    if (at == std::wstring::npos) {
        if (stack.limits) stack = zhost::DimensionStack();
    } else {
        if (!stack.upper.empty()) after = text.substr(at + 2);
        text = text.substr(0, at) + (stack.limits ? std::wstring() : zhost::dimensionNumber(look, measured)) +
               (stack.upper.empty() ? text.substr(at + 2) : std::wstring());
    }
    // What follows the first "\X" stands below the line; the tolerance or limits stay above it.
    std::wstring below;
    bool wrapped = false;
    for (std::wstring* pPart : {&text, &after}) {
        const size_t wrap = dimensionLineWrap(*pPart);
        if (wrapped || wrap == std::wstring::npos) continue;
        wrapped = true;
        below = pPart->substr(wrap + 2) + (pPart == &text ? after : std::wstring());
        pPart->erase(wrap);
        if (pPart == &text) after.clear();
    }
    AcDbMText* pText = new AcDbMText;
    pText->setContents(text.c_str());
    pText->setTextHeight(look.textHeight);
    pText->setAttachment(AcDbMText::kMiddleCenter);
    pText->setNormal(mNormal);
    AcGeVector3d textDir = dir;
    if (mTextRotation != 0.0) {
        textDir = zhost::ocsX(mNormal);
        textDir.rotateBy(mTextRotation, mNormal);
    }
    pText->setDirection(textDir);
    pText->setLocation(mTextPosition);
    const Figure figure = figureOf(pText, after, stack, look.stackHeight);
    std::vector<AcDbEntity*> out = {new AcDbLine(x1, d1), new AcDbLine(x2, d2)};
    // Arrows that do not fit between the extension lines stand outside them, pointing in, and the
    // dimension line is carried out past them by an arrow's length, as CAD programs draw them.
    const bool outside = a > 0.0 && 2 * a > d1.distanceTo(d2);
    AcGePoint3d e1 = d1, e2 = d2;
    if (outside && zhost::finite(d1 - in * (2 * a)) && zhost::finite(d2 + in * (2 * a))) {
        e1 = d1 - in * (2 * a);
        e2 = d2 + in * (2 * a);
    }
    // The dimension line stops short of a figure that stands on it, as a host's centred text does.
    double t0 = 1.0, t1 = 0.0;
    figureOnLine(figure, e1, e2, t0, t1);
    if (t0 >= t1) {
        out.push_back(new AcDbLine(e1, e2));
    } else {
        if (t0 > 0.0) out.push_back(new AcDbLine(e1, e1 + (e2 - e1) * t0));
        if (t1 < 1.0) out.push_back(new AcDbLine(e1 + (e2 - e1) * t1, e2));
    }
    if (a > 0.0) {
        const AcGeVector3d back = in * (outside ? -a : a), wide = side * (a / 6);
        out.push_back(new AcDbSolid(d1, d1 + back + wide, d1 + back - wide));
        out.push_back(new AcDbSolid(d2, d2 - back + wide, d2 - back - wide));
    }
    out.insert(out.end(), figure.texts.begin(), figure.texts.end());
    if (wrapped) out.push_back(textBelowLine(figure, below, look.textHeight, dl, dir));
    for (AcDbEntity* p : out) p->setPropertiesFrom(this);
    return out;
}
Adesk::Boolean AcDbDimension::subWorldDraw(AcGiWorldDraw* pWd)
{
    if (!pWd) return Adesk::kTrue;
    for (AcDbEntity* p : pieces()) {
        p->worldDraw(pWd);
        delete p;
    }
    return Adesk::kTrue;
}
Acad::ErrorStatus AcDbDimension::subExplode(AcDbVoidPtrArray& set) const
{
    for (AcDbEntity* p : pieces()) set.append(p);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subGetGeomExtents(AcDbExtents& e) const
{
    AcDbExtents out;
    for (AcDbEntity* p : pieces()) {
        AcDbExtents pe;
        if (p->getGeomExtents(pe) == Acad::eOk) out.addExt(pe);
        delete p;
    }
    e = out;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const
{
    for (const AcGePoint3d& p : mLinePoints) pts.append(p);
    pts.append(mTextPosition);
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset)
{
    assertWriteEnabled();
    std::vector<bool> moved(4, false);  // a grip named twice moves once
    for (int i = 0; i < indices.length(); ++i) {
        const int n = indices[i];
        if (n < 0 || n > 3 || moved[size_t(n)]) continue;
        moved[size_t(n)] = true;
        const Acad::ErrorStatus es =
            n < 3 ? setLinePoint(n, mLinePoints[n] + offset) : setTextPosition(mTextPosition + offset);
        if (es != Acad::eOk) return es;
    }
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mTextPosition.transformBy(m);
    for (auto& p : mLinePoints) p.transformBy(m);
    AcGeVector3d n = m * mNormal;
    if (!n.isZeroLength()) mNormal = n.normal();
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbAlignedDimension)
ZHOST_DEFINE_FILING_SECTIONS(AcDbAlignedDimension, AcDbEntity)
AcDbAlignedDimension::AcDbAlignedDimension() = default;
AcDbAlignedDimension::~AcDbAlignedDimension() = default;
bool AcDbAlignedDimension::fileFields(ZHostFields& f)
{
    return fileLinear(f, nullptr);
}
AcGeVector3d AcDbAlignedDimension::lineDirection() const
{
    return AcDbDimension::lineDirection();
}

ZHOST_RX_DEFINE_MEMBERS(AcDbRotatedDimension)
ZHOST_DEFINE_FILING_SECTIONS(AcDbRotatedDimension, AcDbEntity)
AcDbRotatedDimension::AcDbRotatedDimension() : mRotation(0.0) {}
AcDbRotatedDimension::~AcDbRotatedDimension() = default;
bool AcDbRotatedDimension::fileFields(ZHostFields& f)
{
    return fileLinear(f, &mRotation);
}
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double a)
{
    return zhost::assign(this, mRotation, a, std::isfinite(a));
}
AcGeVector3d AcDbRotatedDimension::lineDirection() const
{
    AcGeVector3d d = zhost::ocsX(normal());
    d.rotateBy(mRotation, normal());
    return d;
}
Acad::ErrorStatus AcDbRotatedDimension::subTransformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d n;
    double r = zhost::angleAfter(mRotation, normal(), m, n);
    Acad::ErrorStatus es = AcDbDimension::subTransformBy(m);
    if (es == Acad::eOk) mRotation = r;
    return es;
}
