// Rendering a recorded drawing as SVG.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "HostInternal.h"
#include "host/gisvg.h"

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

std::string colorOf(const HostGiTraits& t)
{
    if (t.trueColor.isByColor()) return hexColor(t.trueColor.rgb());
    Adesk::UInt16 index = t.color;
    if (index == 256) {
        AcDbLayerTableRecord* pLayer = AcDbLayerTableRecord::cast(zhost::objectOf(t.layer.asOldId()));
        index = pLayer ? pLayer->color().colorIndex() : 7;
        if (index == 0 || index > 255) index = 7;
    }
    if (index == 0 || index == 7) return "#000000";  // white on paper shows black
    return hexColor(AcCmEntityColor::lookUpRGB(index));
}

double strokeWidth(const HostGiTraits& t)
{
    return t.lineWeight > 0 ? std::max(1.0, t.lineWeight * 96.0 / 2540.0) : 1.0;
}

std::string escape(const std::wstring& w)
{
    std::string s = zhost::toUtf8(w), out;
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
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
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

class Painter
{
public:
    Painter(const HostGiRecording& rec, const HostSvgOptions& o) : mOpt(o)
    {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const HostGiPrimitive& p : rec.primitives()) {
            std::vector<AcGePoint3d> pts;
            collect(p, pts);
            for (const AcGePoint3d& w : pts) {
                P2 q = project(p, w);
                if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
        }
        if (x0 > x1) x0 = y0 = 0, x1 = y1 = 1;
        const double w = std::max(1, o.width - 2 * o.margin), h = std::max(1, o.height - 2 * o.margin);
        const double dx = std::max(x1 - x0, 1e-9), dy = std::max(y1 - y0, 1e-9);
        mScale = std::min(w / dx, h / dy);
        mX = o.margin + (w - dx * mScale) / 2 - x0 * mScale;
        mY = o.margin + (h - dy * mScale) / 2 + y1 * mScale;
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
    void draw(const HostGiPrimitive& p, std::ostringstream& out) const
    {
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
                    out << "<path d=\"" << path(p, p.points, false) << "\" fill=\"none\"" << stroke.str()
                        << "/>\n";
                }
                return;
            case HostGiPrimitive::kPolygon:
            case HostGiPrimitive::kCircle:
            case HostGiPrimitive::kArc: {
                std::vector<AcGePoint3d> o = p.outline();
                if (o.empty()) return;
                bool close = p.kind != HostGiPrimitive::kArc || p.arcType != kAcGiArcSimple;
                if (p.kind == HostGiPrimitive::kArc && p.arcType == kAcGiArcSector) o.push_back(p.center);
                out << "<path d=\"" << path(p, o, close) << "\" fill=\""
                    << (filled && close ? color : std::string("none")) << "\"" << stroke.str() << "/>\n";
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

private:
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
};

}  // namespace

std::string hostSvgFromRecording(const HostGiRecording& rec, const HostSvgOptions& opt)
{
    HostSvgOptions o = opt;
    o.width = std::max(16, std::min(o.width, 20000));
    o.height = std::max(16, std::min(o.height, 20000));
    o.margin = std::max(0, std::min(o.margin, std::min(o.width, o.height) / 4));
    Painter painter(rec, o);
    std::ostringstream out;
    out.precision(10);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << o.width << "\" height=\"" << o.height
        << "\" viewBox=\"0 0 " << o.width << ' ' << o.height << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    for (const HostGiPrimitive& p : rec.primitives()) painter.draw(p, out);
    out << "</svg>\n";
    return out.str();
}

bool hostWriteSvg(const HostGiRecording& rec, const char* path, const HostSvgOptions& opt)
{
    if (!path) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::string s = hostSvgFromRecording(rec, opt);
    bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    return std::fclose(f) == 0 && ok;
}
