#pragma once

// The plan the host program draws of a drawing's model space, and its strokes read back for a test:
// each path's colour, width and pieces (the points of each of its subpaths), in the picture's pixels
// or, mapped by a reference line of known ends, in drawing units. Only the stand-in's headers: the
// platform suite, which links none of the shared doubles, includes it too.

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/gisvg.h"

// Each entity of the model space drawn into rec as the host program regenerates it (its world pass,
// then its viewport pass from above where the world pass leaves the work to it).
inline void planRecording(AcDbDatabase& db, HostGiRecording& rec)
{
    HostViewportDraw vd(&rec);
    for (AcDbObjectId id : ZHostDrawing::modelSpace(&db)) {
        AcDbEntity* pEnt = nullptr;
        if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) continue;
        HostWorldDraw wd(&rec);
        hostRegenEntity(pEnt, wd, vd);
        pEnt->close();
    }
}

// The host program's size of a picture.
inline HostSvgOptions planOptions()
{
    HostSvgOptions options;
    options.width = 1600;
    options.height = 1200;
    return options;
}

// The model space drawn as the host program regenerates it, at the program's size.
inline std::string planPicture(AcDbDatabase& db)
{
    HostGiRecording rec;
    planRecording(db, rec);
    return hostSvgFromRecording(rec, planOptions());
}

struct SvgPoint
{
    double x = 0.0, y = 0.0;
};

struct SvgStroke
{
    std::string color, fill;
    double width = 0.0;
    bool roundEnds = false;
    std::vector<std::vector<SvgPoint>> pieces;  // one for each subpath ("M ... L ...")

    // The length of a piece, along its points.
    double length(size_t piece) const
    {
        double n = 0.0;
        const std::vector<SvgPoint>& p = pieces[piece];
        for (size_t i = 0; i + 1 < p.size(); ++i) n += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
        return n;
    }
};

// The value of the attribute in the element's text, or empty.
inline std::string svgAttribute(const std::string& element, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos) return std::string();
    const size_t from = at + key.size();
    return element.substr(from, element.find('"', from) - from);
}

// Every <path> of the picture in its order.
inline std::vector<SvgStroke> svgStrokes(const std::string& svg)
{
    std::vector<SvgStroke> out;
    for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) {
        const std::string element = svg.substr(at, svg.find("/>", at) - at);
        SvgStroke s;
        s.color = svgAttribute(element, "stroke");
        s.fill = svgAttribute(element, "fill");
        s.width = std::atof(svgAttribute(element, "stroke-width").c_str());
        s.roundEnds = svgAttribute(element, "stroke-linecap") == "round";
        const std::string d = svgAttribute(element, "d");
        const char* p = d.c_str();
        while (*p) {
            if (*p == 'M') s.pieces.emplace_back();
            if (*p == 'M' || *p == 'L') {
                char* end = nullptr;
                SvgPoint q;
                q.x = std::strtod(p + 1, &end);
                q.y = std::strtod(end, &end);
                if (!s.pieces.empty()) s.pieces.back().push_back(q);
                p = end;
            } else {
                ++p;
            }
        }
        out.push_back(s);
    }
    return out;
}

// How a plan maps back to drawing units: by the stroke of the colour given, a line from (0, 0) to
// (length, 0), which the picture draws first of its colour.
struct SvgPlanMap
{
    bool found = false;    // whether the picture has such a stroke
    size_t reference = 0;  // its place among the strokes
    SvgPoint origin;
    double scale = 1.0;  // pixels to the drawing's unit

    SvgPoint drawn(const SvgPoint& q) const
    {
        return SvgPoint{(q.x - origin.x) / scale, (origin.y - q.y) / scale};
    }
};

inline SvgPlanMap svgPlanMap(const std::vector<SvgStroke>& strokes, const std::string& referenceColor,
                             double length)
{
    SvgPlanMap map;
    while (map.reference < strokes.size() && strokes[map.reference].color != referenceColor) ++map.reference;
    if (map.reference == strokes.size() || strokes[map.reference].pieces.size() != 1 ||
        strokes[map.reference].pieces[0].size() != 2)
        return map;
    const SvgPoint o = strokes[map.reference].pieces[0][0], e = strokes[map.reference].pieces[0][1];
    if (e.x <= o.x) return map;
    map.found = true;
    map.origin = o;
    map.scale = (e.x - o.x) / length;
    return map;
}

// The strokes mapped into drawing units of a plan by its reference stroke (svgPlanMap), which is
// left out. Empty when the picture has no such stroke.
inline std::vector<SvgStroke> svgStrokesInDrawing(const std::string& svg, const std::string& referenceColor,
                                                  double length)
{
    std::vector<SvgStroke> strokes = svgStrokes(svg), out;
    const SvgPlanMap map = svgPlanMap(strokes, referenceColor, length);
    if (!map.found) return out;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i == map.reference) continue;
        SvgStroke s = strokes[i];
        for (std::vector<SvgPoint>& piece : s.pieces)
            for (SvgPoint& q : piece) q = map.drawn(q);
        out.push_back(s);
    }
    return out;
}

// A text of a picture: what it shows (as the picture writes it: UTF-8, escaped as XML), where its
// baseline starts and its height (the picture writes a font size of the height over 0.72).
struct SvgText
{
    std::string text;
    SvgPoint at;
    double height = 0.0;
};

// Every <text> of the picture in its order, in the picture's pixels.
inline std::vector<SvgText> svgTexts(const std::string& svg)
{
    static const std::regex text(
        "<text x=\"(\\S+)\" y=\"(\\S+)\" [^>]*font-size=\"(\\S+)\"[^>]*>([^<]*)</text>");
    std::vector<SvgText> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
        out.push_back(
            {(*it)[4], SvgPoint{std::stod((*it)[1]), std::stod((*it)[2])}, std::stod((*it)[3]) * 0.72});
    return out;
}

// The texts of a plan mapped into drawing units by its reference stroke (svgPlanMap). Empty when the
// picture has no such stroke.
inline std::vector<SvgText> svgTextsInDrawing(const std::string& svg, const std::string& referenceColor,
                                              double length)
{
    std::vector<SvgText> out;
    const SvgPlanMap map = svgPlanMap(svgStrokes(svg), referenceColor, length);
    if (!map.found) return out;
    for (SvgText t : svgTexts(svg)) {
        t.at = map.drawn(t.at);
        t.height /= map.scale;
        out.push_back(t);
    }
    return out;
}
