// Rendering a recorded drawing as SVG.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <type_traits>
#include <unordered_map>

#include "HostInternal.h"
#include "host/gisvg.h"
#include "host/wholefile.h"

namespace {

const double kPi = 3.14159265358979323846;

struct P2
{
    double x, y;
};

// Where a world point lands in the plane of the picture, before fitting. Eye
// coordinates are moved by the camera target's plan position, so that a plan
// viewport lines up with the world passes whatever its target.
P2 project(const HostGiPrimitive& p, const AcGePoint3d& w)
{
    if (!p.viewportPass) return {w.x, w.y};
    AcGePoint3d e = p.worldToEye * w, target = p.worldToEye.inverse() * AcGePoint3d::kOrigin;
    return {e.x + target.x, e.y + target.y};
}
double depth(const HostGiPrimitive& p, const AcGePoint3d& w)
{
    return p.viewportPass ? (p.worldToEye * w).z : w.z;
}

// The points of a primitive that must be in the picture.
void collect(const HostGiPrimitive& p, std::vector<AcGePoint3d>& out)
{
    switch (p.kind) {
        case HostGiPrimitive::kText: {
            if (p.points.empty()) return;
            AcGeVector3d up = p.normal.crossProduct(p.direction) * p.height;
            AcGePoint3d a = p.points[0];
            out.insert(out.end(), {a, a + p.direction * p.width, a + up, a + p.direction * p.width + up});
            return;
        }
        case HostGiPrimitive::kImage:
            if (p.points.empty()) return;
            out.insert(out.end(),
                       {p.points[0], p.points[0] + p.u, p.points[0] + p.v, p.points[0] + p.u + p.v});
            return;
        case HostGiPrimitive::kShell:
            out.insert(out.end(), p.points.begin(), p.points.end());
            return;
        default: {
            std::vector<AcGePoint3d> o = p.outline();
            out.insert(out.end(), o.begin(), o.end());
        }
    }
}

std::string hexColor(Adesk::UInt32 rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(rgb & 0xFFFFFF));
    return buf;
}

// ByLayer is the layer's colour, its true colour where it has one; ByBlock (what a reference's block
// entities have not taken from it: one drawn on its own) draws as white, which shows black on paper.
std::string colorOf(const HostGiTraits& t)
{
    if (t.trueColor.isByColor()) return hexColor(t.trueColor.rgb());
    Adesk::UInt16 index = t.color;
    if (index == 256) {
        const AcDbLayerTableRecord* pLayer = zhost::layerOf(t.layer);
        if (pLayer && pLayer->color().isByColor()) return hexColor(pLayer->color().entityColor().rgb());
        index = pLayer ? pLayer->color().colorIndex() : 7;
        if (index == 0 || index > 255) index = 7;
    }
    if (index == 0 || index == 7) return "#000000";  // white on paper shows black
    return hexColor(AcCmEntityColor::lookUpRGB(index));
}

// A lineweight ByLayer is the layer's; ByBlock and the default draw the thinnest.
double strokeWidth(const HostGiTraits& t)
{
    AcDb::LineWeight weight = t.lineWeight;
    if (weight == AcDb::kLnWtByLayer) {
        const AcDbLayerTableRecord* pLayer = zhost::layerOf(t.layer);
        weight = pLayer ? pLayer->lineWeight() : AcDb::kLnWtByLwDefault;
    }
    return weight > 0 ? std::max(1.0, weight * 96.0 / 2540.0) : 1.0;
}

// The linetypes of the primitives' traits, their patterns read once for a picture.
class Linetypes
{
public:
    // The pattern a primitive is stroked with, in drawing units: its linetype's (ByLayer its layer's)
    // scaled by its own scale and its drawing's; null for a continuous one (ByBlock, which a
    // reference's block entities have taken from it where they have one, among them).
    const std::vector<double>* patternOf(const HostGiTraits& t)
    {
        const Linetype* pType = &linetype(t.linetype);
        if (pType->byLayer) {
            const AcDbLayerTableRecord* pLayer = zhost::layerOf(t.layer);
            pType = &linetype(pLayer ? pLayer->linetypeObjectId() : AcDbObjectId());
        }
        if (pType->dashes.empty()) return nullptr;
        mScaled.clear();
        for (double length : pType->dashes) mScaled.push_back(length * pType->scale * t.linetypeScale);
        return &mScaled;
    }

private:
    struct Linetype
    {
        bool byLayer = false;
        std::vector<double> dashes;
        double scale = 1.0;  // the drawing's
    };
    const Linetype& linetype(AcDbObjectId id)
    {
        auto found = mTypes.find(id.asOldId());
        if (found != mTypes.end()) return found->second;
        Linetype made;
        made.byLayer = id.isNull() || zhost::isRecordNamed(id, L"BYLAYER");
        if (!made.byLayer && !zhost::isRecordNamed(id, L"BYBLOCK")) {
            made.dashes = zhost::linetypeDashes(id);
            if (const AcDbObject* pRecord = zhost::objectOf(id.asOldId()))
                made.scale = zhost::drawingLinetypeScale(pRecord->database());
        }
        return mTypes.emplace(id.asOldId(), std::move(made)).first->second;
    }
    std::unordered_map<Adesk::Int64, Linetype> mTypes;
    std::vector<double> mScaled;
};

// A text as XML holds it: its markup characters as references, control characters but the tab left
// out, and a character XML 1.0 does not allow (U+FFFE, U+FFFF, half of a pair, past U+10FFFF) as
// U+FFFD, the replacement character: a picture holding one is no XML, and shows nothing at all.
std::string escape(const std::wstring& w)
{
    std::wstring allowed;
    allowed.reserve(w.size());
    for (wchar_t c : w) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code < 0x20 && c != L'\t') continue;
        allowed += code == 0xFFFE || code == 0xFFFF || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF
                       ? wchar_t(0xFFFD)
                       : c;
    }
    std::string s = zhost::toUtf8(allowed), out;
    for (char ch : s) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// --- PNG of an image: rows top first, stored (uncompressed) deflate blocks ---

unsigned long crc32(const unsigned char* p, size_t n, unsigned long c = 0xFFFFFFFFul)
{
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
    }
    return c;
}

void put32(std::string& s, unsigned long v)
{
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    put32(png, data.size());
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xFFFFFFFFul);
}

std::string pngOf(const HostGiPrimitive& p)
{
    std::string raw;
    const Adesk::UInt32 w = p.imageWidth, h = p.imageHeight;
    for (Adesk::UInt32 row = 0; row < h; ++row) {
        raw += char(0);                                                  // no filter
        const AcGiPixelBGRA32* px = &p.pixels[size_t(h - 1 - row) * w];  // host row 0 is the bottom
        for (Adesk::UInt32 i = 0; i < w; ++i) {
            Adesk::UInt8 a = px[i].alpha();
            if (p.transparency == AcGiGeometry::kTransparencyOff) a = 255;
            if (p.transparency == AcGiGeometry::kTransparency1Bit) a = a ? 255 : 0;
            raw += char(px[i].red());
            raw += char(px[i].green());
            raw += char(px[i].blue());
            raw += char(a);
        }
    }
    std::string z = "\x78\x01";
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z += char(pos + n == raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    unsigned long a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n", ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

std::string base64(const std::string& in)
{
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    if (i + 1 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16;
        out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
    }
    return out;
}

// The extent of the picture's content, before fitting, grown primitive by primitive.
struct Bounds
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void add(const HostGiPrimitive& p)
    {
        std::vector<AcGePoint3d> pts;
        collect(p, pts);
        for (const AcGePoint3d& w : pts) {
            P2 q = project(p, w);
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
    }
};

HostSvgOptions checked(const HostSvgOptions& opt)
{
    HostSvgOptions o = opt;
    o.width = std::max(16, std::min(o.width, 20000));
    o.height = std::max(16, std::min(o.height, 20000));
    o.margin = std::max(0, std::min(o.margin, std::min(o.width, o.height) / 4));
    return o;
}

std::string svgHead(const HostSvgOptions& o)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << o.width << "\" height=\"" << o.height
        << "\" viewBox=\"0 0 " << o.width << ' ' << o.height << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    return out.str();
}

const char kSvgTail[] = "</svg>\n";

// The dashes and gaps one picture draws at most: past them, lines of a pattern are drawn whole.
const double kPictureDashes = 2e6;

class Painter
{
public:
    Painter(Bounds b, const HostSvgOptions& o) : mOpt(o)
    {
        if (b.x0 > b.x1) b.x0 = b.y0 = 0, b.x1 = b.y1 = 1;
        const double w = std::max(1, o.width - 2 * o.margin), h = std::max(1, o.height - 2 * o.margin);
        const double dx = std::max(b.x1 - b.x0, 1e-9), dy = std::max(b.y1 - b.y0, 1e-9);
        mScale = std::min(w / dx, h / dy);
        mX = o.margin + (w - dx * mScale) / 2 - b.x0 * mScale;
        mY = o.margin + (h - dy * mScale) / 2 + b.y1 * mScale;
    }
    P2 screen(const HostGiPrimitive& p, const AcGePoint3d& w) const
    {
        P2 q = project(p, w);
        return {mX + q.x * mScale, mY - q.y * mScale};
    }
    // The numbers as a stream of precision 10 writes them (%.10g), without a stream per path.
    std::string path(const HostGiPrimitive& p, const std::vector<AcGePoint3d>& pts, bool close) const
    {
        std::string s;
        s.reserve(pts.size() * 24 + 2);
        auto number = [&s](double v) {
            char buf[32];
            const std::to_chars_result r =
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
            s.append(buf, r.ptr);
        };
        for (size_t i = 0; i < pts.size(); ++i) {
            P2 q = screen(p, pts[i]);
            s += i ? " L" : "M";
            number(q.x);
            s += ' ';
            number(q.y);
        }
        if (close && !pts.empty()) s += " Z";
        return s;
    }
    void draw(const HostGiPrimitive& p, std::ostringstream& out)
    {
        if (gathered(p, out)) return;
        const std::string color = colorOf(p.traits);
        std::ostringstream stroke;
        stroke << " stroke=\"" << color << "\" stroke-width=\"" << strokeWidth(p.traits)
               << "\" stroke-linejoin=\"round\"";
        const bool filled = p.traits.fillType == kAcGiFillAlways;
        switch (p.kind) {
            case HostGiPrimitive::kPolyline:
                if (p.points.size() == 1) {
                    P2 q = screen(p, p.points[0]);
                    out << "<circle cx=\"" << q.x << "\" cy=\"" << q.y << "\" r=\"1\" fill=\"" << color
                        << "\"/>\n";
                } else if (!p.points.empty()) {
                    out << "<path d=\"" << stroked(p, p.points, false) << "\" fill=\"none\"" << stroke.str()
                        << ends() << "/>\n";
                }
                return;
            case HostGiPrimitive::kPolygon:
            case HostGiPrimitive::kCircle:
            case HostGiPrimitive::kArc: {
                std::vector<AcGePoint3d> o = p.outline();
                if (o.empty()) return;
                bool close = p.kind != HostGiPrimitive::kArc || p.arcType != kAcGiArcSimple;
                if (p.kind == HostGiPrimitive::kArc && p.arcType == kAcGiArcSector) o.push_back(p.center);
                // A filled outline is the fill's edge, drawn whole.
                mRoundEnds = false;
                out << "<path d=\"" << (filled && close ? path(p, o, close) : stroked(p, o, close))
                    << "\" fill=\"" << (filled && close ? color : std::string("none")) << "\"" << stroke.str()
                    << ends() << "/>\n";
                return;
            }
            case HostGiPrimitive::kShell:
                shell(p, color, stroke.str(), out);
                return;
            case HostGiPrimitive::kText:
                text(p, color, out);
                return;
            case HostGiPrimitive::kImage:
                image(p, out);
                return;
        }
    }

    // Draws a run gathered so far (see gathered): the picture's last primitive may have left one.
    void endRun(std::ostringstream& out)
    {
        if (mRun.points.empty()) return;
        HostGiPrimitive whole;
        std::swap(whole, mRun);
        whole.linetypeGoesOn = false;
        draw(whole, out);
    }

private:
    const char* ends() const { return mRoundEnds ? " stroke-linecap=\"round\"" : ""; }
    // Pieces of one linetype pattern (a polyline's straight runs and arcs, each but the last going on
    // into the next) gather into one polyline, drawn at the last, along which the pattern runs on
    // across every joint as along any polyline. A continuous line has no pattern to carry: its
    // pieces are drawn each as its own.
    bool gathered(const HostGiPrimitive& p, std::ostringstream& out)
    {
        const bool piece = (p.kind == HostGiPrimitive::kPolyline && p.points.size() > 1) ||
                           (p.kind == HostGiPrimitive::kArc && p.arcType == kAcGiArcSimple);
        if (!piece || (mRun.points.empty() && !p.linetypeGoesOn) || !mLinetypes.patternOf(p.traits)) {
            endRun(out);
            return false;
        }
        if (mRun.points.empty()) {
            mRun = p;
            mRun.kind = HostGiPrimitive::kPolyline;
            mRun.points.clear();
        }
        for (const AcGePoint3d& q : p.outline())
            if (mRun.points.empty() || !q.isEqualTo(mRun.points.back())) mRun.points.push_back(q);
        if (!p.linetypeGoesOn) endRun(out);
        return true;
    }
    // An outline's path as its linetype strokes it: each dash a path of its own, a dot one of no
    // length, which only round ends draw (mRoundEnds).
    std::string stroked(const HostGiPrimitive& p, const std::vector<AcGePoint3d>& pts, bool close)
    {
        mRoundEnds = false;
        const std::vector<double>* pPattern = mLinetypes.patternOf(p.traits);
        if (!pPattern || pts.size() < 2) return path(p, pts, close);
        std::vector<AcGePoint3d> round;
        if (close) {
            round = pts;
            round.push_back(pts.front());
        }
        std::string d;
        if (!dashes(p, close ? round : pts, *pPattern, d)) return path(p, pts, close);
        mRoundEnds = std::find(pPattern->begin(), pPattern->end(), 0.0) != pPattern->end();
        return d;
    }
    // The dashes of the pattern along the points, from the pattern's start at the first; false, d
    // untouched, where they are not drawn: a pattern that ends in less than a pixel (a line of it
    // shows whole), or one that would take the picture past its dashes.
    bool dashes(const HostGiPrimitive& p, const std::vector<AcGePoint3d>& pts,
                const std::vector<double>& pattern, std::string& d)
    {
        double period = 0.0, length = 0.0;
        for (double element : pattern) period += std::fabs(element);
        for (size_t i = 0; i + 1 < pts.size(); ++i) length += pts[i].distanceTo(pts[i + 1]);
        if (!(period * mScale >= 1.0) || !std::isfinite(period) || !std::isfinite(length)) return false;
        // Every element met along the points, the last pattern begun included.
        const double elements = (std::floor(length / period) + 1.0) * double(pattern.size());
        if (!(elements <= mDashesLeft)) return false;
        mDashesLeft -= elements;
        const double tiny = period * 1e-9;
        auto along = [](const AcGePoint3d& a, const AcGePoint3d& b, double ab, double at) {
            return ab > 0.0 ? a + (b - a) * (at / ab) : a;
        };
        std::vector<AcGePoint3d> dash;
        auto drawDash = [&] {
            d += d.empty() ? "" : " ";
            d += path(p, dash, false);
            dash.clear();
        };
        size_t k = 0;
        double left = std::fabs(pattern[0]);
        bool on = pattern[0] >= 0.0;
        auto finish = [&](const AcGePoint3d& at) {
            if (on) {
                dash.push_back(at);
                drawDash();
            }
            k = (k + 1) % pattern.size();
            left = std::fabs(pattern[k]);
            on = pattern[k] >= 0.0;
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const AcGePoint3d &a = pts[i], &b = pts[i + 1];
            const double ab = a.distanceTo(b);
            double at = 0.0;
            for (;;) {
                if (on && dash.empty()) dash.push_back(along(a, b, ab, at));
                if (left > ab - at) {
                    left -= ab - at;
                    break;
                }
                at += left;
                finish(along(a, b, ab, at));
            }
            if (on && !dash.empty() && at < ab) dash.push_back(b);
        }
        // A dash cut off at the end, unless it only begins there.
        double last = 0.0;
        for (size_t i = 0; i + 1 < dash.size(); ++i) last += dash[i].distanceTo(dash[i + 1]);
        if (on && last > tiny) drawDash();
        return true;
    }
    void shell(const HostGiPrimitive& p, const std::string& color, const std::string& stroke,
               std::ostringstream& out) const
    {
        struct Face
        {
            double depth;
            std::string d;
        };
        std::vector<Face> faces;
        const int nv = int(p.points.size());
        size_t i = 0;
        while (i < p.faces.size()) {
            const Adesk::Int32 n = p.faces[i++];
            const size_t count = size_t(n < 0 ? -int64_t(n) : n);
            if (count > p.faces.size() - i) break;  // a face list cut short
            std::vector<AcGePoint3d> loop;
            for (size_t k = 0; k < count; ++k) {
                Adesk::Int32 v = p.faces[i + k];
                if (v >= 0 && v < nv) loop.push_back(p.points[size_t(v)]);
            }
            i += count;
            if (loop.size() < 2) continue;
            if (n > 0 || faces.empty()) {
                double z = 0;
                for (const AcGePoint3d& w : loop) z += depth(p, w);
                faces.push_back({z / loop.size(), path(p, loop, true)});
            } else {
                faces.back().d += " " + path(p, loop, true);  // a hole of the face before
            }
        }
        std::stable_sort(faces.begin(), faces.end(),
                         [](const Face& a, const Face& b) { return a.depth < b.depth; });
        for (const Face& f : faces)
            out << "<path d=\"" << f.d << "\" fill=\"" << color
                << "\" fill-opacity=\"0.3\" fill-rule=\"evenodd\"" << stroke << "/>\n";
    }
    void text(const HostGiPrimitive& p, const std::string& color, std::ostringstream& out) const
    {
        if (p.points.empty() || p.text.empty()) return;
        AcGePoint3d a = p.points[0];
        AcGeVector3d up = p.normal.crossProduct(p.direction);
        P2 s = screen(p, a), e = screen(p, a + p.direction * std::max(p.width, 1e-9)),
           u = screen(p, a + up * p.height);
        double angle = std::atan2(e.y - s.y, e.x - s.x) * 180.0 / kPi;
        double h = std::hypot(u.x - s.x, u.y - s.y), w = std::hypot(e.x - s.x, e.y - s.y);
        if (!(h > 0.01)) return;  // seen edge-on, or too small to show
        out << "<text x=\"" << s.x << "\" y=\"" << s.y << "\" font-family=\"Arial, sans-serif\" font-size=\""
            << h / 0.72 << "\" fill=\"" << color << "\"";
        if (w > 0.01) out << " textLength=\"" << w << "\" lengthAdjust=\"spacingAndGlyphs\"";
        out << " transform=\"rotate(" << angle << ' ' << s.x << ' ' << s.y << ")\">" << escape(p.text)
            << "</text>\n";
    }
    void image(const HostGiPrimitive& p, std::ostringstream& out) const
    {
        if (p.points.empty() || p.pixels.empty()) return;
        const double w = p.imageWidth, h = p.imageHeight;
        P2 o = screen(p, p.points[0]), pu = screen(p, p.points[0] + p.u), pv = screen(p, p.points[0] + p.v);
        out << "<image width=\"" << w << "\" height=\"" << h << "\" preserveAspectRatio=\"none\""
            << " style=\"image-rendering:pixelated\" transform=\"matrix(" << (pu.x - o.x) / w << ' '
            << (pu.y - o.y) / w << ' ' << (o.x - pv.x) / h << ' ' << (o.y - pv.y) / h << ' ' << pv.x << ' '
            << pv.y << ")\" href=\"data:image/png;base64," << base64(pngOf(p)) << "\"/>\n";
    }

    HostSvgOptions mOpt;
    double mScale, mX, mY;
    Linetypes mLinetypes;
    double mDashesLeft = kPictureDashes;
    bool mRoundEnds = false;
    HostGiPrimitive mRun;  // the pieces gathered so far, as one polyline
};

}  // namespace

std::string hostSvgFromRecording(const HostGiRecording& rec, const HostSvgOptions& opt)
{
    const HostSvgOptions o = checked(opt);
    Bounds bounds;
    for (const HostGiPrimitive& p : rec.primitives()) bounds.add(p);
    Painter painter(bounds, o);
    std::ostringstream out;
    out.precision(10);
    out << svgHead(o);
    for (const HostGiPrimitive& p : rec.primitives()) painter.draw(p, out);
    painter.endRun(out);
    out << kSvgTail;
    return out.str();
}

bool hostWriteSvg(const HostGiRecording& rec, const char* path, const HostSvgOptions& opt)
{
    if (!path) return false;
    int nError = 0;
    {
        HostWholeFile file(path);
        const std::string s = hostSvgFromRecording(rec, opt);
        file.stream().write(s.data(), std::streamsize(s.size()));
        if (file.commit()) return true;
        nError = file.error();
    }
    errno = nError;
    return false;
}

// ------------------------------------------------------------------ streamed pictures

namespace {

// The primitives wait in a scratch file in this process's own layout: plain values as their
// bytes, lists as a count and their elements. A primitive's view is written only when it differs
// from the one before, which is nearly never within a pass.
static_assert(std::is_trivially_copyable<AcGeMatrix3d>::value, "written as bytes");
static_assert(std::is_trivially_copyable<AcGePoint3d>::value, "written as bytes");
static_assert(std::is_trivially_copyable<AcGeVector3d>::value, "written as bytes");
static_assert(std::is_trivially_copyable<HostGiTraits>::value, "written as bytes");
static_assert(std::is_trivially_copyable<AcGiPixelBGRA32>::value, "written as bytes");

class Scratch
{
public:
    explicit Scratch(std::FILE* f) : mFile(f) {}
    bool ok() const { return mOk; }

    template <class T>
    void put(const T& v)
    {
        mOk = mOk && std::fwrite(&v, sizeof v, 1, mFile) == 1;
    }
    template <class T>
    void putList(const std::vector<T>& v)
    {
        put(uint64_t(v.size()));
        if (!v.empty()) mOk = mOk && std::fwrite(v.data(), sizeof(T), v.size(), mFile) == v.size();
    }
    void putText(const std::wstring& s) { putList(std::vector<wchar_t>(s.begin(), s.end())); }

    template <class T>
    void get(T& v)
    {
        mOk = mOk && std::fread(&v, sizeof v, 1, mFile) == 1;
    }
    template <class T>
    void getList(std::vector<T>& v)
    {
        uint64_t n = 0;
        get(n);
        // Written by this process a moment ago; a size beyond what remains is damage all the same.
        if (!mOk || n > (uint64_t(1) << 40) / sizeof(T)) {
            mOk = false;
            v.clear();
            return;
        }
        v.resize(size_t(n));
        if (n) mOk = mOk && std::fread(v.data(), sizeof(T), v.size(), mFile) == v.size();
    }
    void getText(std::wstring& s)
    {
        std::vector<wchar_t> v;
        getList(v);
        s.assign(v.begin(), v.end());
    }

    void write(const HostGiPrimitive& p)
    {
        put(p.kind);
        put(p.viewportPass);
        put(p.linetypeGoesOn);
        const bool bNewView = !mbView || std::memcmp(&mView, &p.worldToEye, sizeof mView) != 0;
        put(bNewView);
        if (bNewView) {
            put(p.worldToEye);
            mView = p.worldToEye;
            mbView = true;
        }
        put(p.traits);
        putList(p.points);
        putList(p.faces);
        switch (p.kind) {
            case HostGiPrimitive::kCircle:
            case HostGiPrimitive::kArc:
                put(p.center);
                put(p.radius);
                put(p.normal);
                put(p.startVector);
                put(p.sweep);
                put(p.arcType);
                break;
            case HostGiPrimitive::kText:
                put(p.normal);
                put(p.direction);
                put(p.height);
                put(p.width);
                putText(p.text);
                break;
            case HostGiPrimitive::kImage:
                put(p.imageWidth);
                put(p.imageHeight);
                put(p.u);
                put(p.v);
                put(p.transparency);
                putList(p.pixels);
                break;
            default:
                break;
        }
    }
    void read(HostGiPrimitive& p)
    {
        get(p.kind);
        get(p.viewportPass);
        get(p.linetypeGoesOn);
        bool bNewView = false;
        get(bNewView);
        if (bNewView) get(mView);
        p.worldToEye = mView;
        get(p.traits);
        getList(p.points);
        getList(p.faces);
        switch (p.kind) {
            case HostGiPrimitive::kCircle:
            case HostGiPrimitive::kArc:
                get(p.center);
                get(p.radius);
                get(p.normal);
                get(p.startVector);
                get(p.sweep);
                get(p.arcType);
                break;
            case HostGiPrimitive::kText:
                get(p.normal);
                get(p.direction);
                get(p.height);
                get(p.width);
                getText(p.text);
                break;
            case HostGiPrimitive::kImage:
                get(p.imageWidth);
                get(p.imageHeight);
                get(p.u);
                get(p.v);
                get(p.transparency);
                getList(p.pixels);
                break;
            default:
                break;
        }
    }
    // A new pass over the file starts without a view.
    void restart() { mbView = false; }

private:
    std::FILE* mFile;
    bool mOk = true;
    AcGeMatrix3d mView;
    bool mbView = false;
};

}  // namespace

struct HostSvgStream::Impl
{
    HostSvgOptions options;
    Bounds bounds;
    std::FILE* pScratch = nullptr;
    std::unique_ptr<Scratch> pWriter;
    size_t count = 0;
    bool ok = true;
};

HostSvgStream::HostSvgStream(const HostSvgOptions& options) : mpImpl(new Impl)
{
    mpImpl->options = checked(options);
    mpImpl->pScratch = std::tmpfile();
    mpImpl->ok = mpImpl->pScratch != nullptr;
    if (mpImpl->pScratch) mpImpl->pWriter.reset(new Scratch(mpImpl->pScratch));
}

HostSvgStream::~HostSvgStream()
{
    if (mpImpl->pScratch) std::fclose(mpImpl->pScratch);
}

void HostSvgStream::take(HostGiRecording& rec)
{
    for (const HostGiPrimitive& p : rec.primitives()) {
        mpImpl->bounds.add(p);
        if (mpImpl->pWriter) mpImpl->pWriter->write(p);
        ++mpImpl->count;
    }
    rec.primitives().clear();
    mpImpl->ok = mpImpl->ok && mpImpl->pWriter && mpImpl->pWriter->ok();
}

size_t HostSvgStream::count() const
{
    return mpImpl->count;
}

bool HostSvgStream::write(const char* path, const std::function<void(size_t, size_t)>& progress)
{
    if (!path || !mpImpl->ok || std::fflush(mpImpl->pScratch) != 0) return false;
    int nError = 0;
    bool ok = false;
    {
        HostWholeFile file(path);
        std::ostream& f = file.stream();
        Painter painter(mpImpl->bounds, mpImpl->options);
        const std::string head = svgHead(mpImpl->options);
        f.write(head.data(), std::streamsize(head.size()));
        std::rewind(mpImpl->pScratch);
        Scratch reader(mpImpl->pScratch);
        HostGiPrimitive p;
        std::ostringstream out;
        out.precision(10);
        bool read = true;
        for (size_t i = 0; f && i < mpImpl->count; ++i) {
            reader.read(p);
            if (!reader.ok()) {
                read = false;
                break;
            }
            out.str(std::string());
            painter.draw(p, out);
            const std::string s = out.str();
            f.write(s.data(), std::streamsize(s.size()));
            if (progress) progress(i + 1, mpImpl->count);
        }
        out.str(std::string());
        painter.endRun(out);
        const std::string rest = out.str();
        f.write(rest.data(), std::streamsize(rest.size()));
        f.write(kSvgTail, sizeof kSvgTail - 1);
        // The scratch is read again from its end for further primitives.
        std::fseek(mpImpl->pScratch, 0, SEEK_END);
        mpImpl->pWriter->restart();
        // A picture missing primitives is not written.
        ok = read && file.commit();
        nError = file.error();
    }
    if (!ok) errno = nError;
    return ok;
}
