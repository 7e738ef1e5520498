// The host program's plan picture of a drawing shows what the drawing says of polylines' widths,
// multi-line texts and dimensions, as ezdxf's drawing add-on draws them: a polyline with widths is a
// filled band, a stacked fraction shows its characters apart from the whole number before it and from
// what follows it, the codes "%%c", "%%d" and "%%p" show their signs, a text of a width wraps within
// it and one of a line spacing steps by it, and a dimension measures and is sized by its style and its
// overrides.
//
// The stored drawing (tests/loader/data/widths-stacks-dimensions.dxf, written by hand in the layout of
// R2018; ezdxf audits it clean) holds a red reference line from (0,0) to (10,0), by which the
// picture's coordinates are taken back to the drawing's; a polyline of constant width 0.5 round a
// corner (green), one tapering from 0 to 1 (blue), one of constant width 0.5 along a half circle
// (magenta); texts of height 1 (stacked; wrapped within 5; at a line spacing of 2; fractions after
// whole numbers; codes); and three dimensions of 6, by a style measuring a hundredfold in text 0.25
// and arrows 0.18 high, by a style of sizes 2.5 with overrides of a factor 2 and those small sizes,
// and by the first style with its own text "%%c<>". Each dimension's block, as its writer drew it,
// shows 600, 12 and %%c600 (which ezdxf shows as Ø600).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlanPicture.h"

namespace fs = std::filesystem;

namespace {

struct Point
{
    double x, y;
};

// A filled outline of the picture, in drawing units, and its fill.
struct Fill
{
    std::string color;
    std::vector<Point> points;
};

// A text of the picture: its baseline's start and its height, in drawing units.
struct Text
{
    std::string text;
    Point at;
    double height;
};

// The plan picture taken back to drawing units by its red reference line from (0,0) to (10,0).
class Picture
{
public:
    explicit Picture(const std::string& svg)
    {
        const std::vector<SvgStroke> strokes = svgStrokes(svg);
        m_map = svgPlanMap(strokes, "#FF0000", 10.0);
        if (!m_map.found) {
            ADD_FAILURE() << "no reference line";
            return;
        }
        for (const SvgStroke& stroke : strokes) {
            if (stroke.fill.empty() || stroke.fill[0] != '#') continue;
            Fill fill{stroke.fill, {}};
            for (const std::vector<SvgPoint>& piece : stroke.pieces)
                for (const SvgPoint& q : piece) fill.points.push_back(drawn(q.x, q.y));
            fills.push_back(fill);
        }
        for (const SvgText& t : svgTexts(svg))
            texts.push_back({t.text, drawn(t.at.x, t.at.y), t.height / m_map.scale});
    }
    std::vector<Fill> fills;
    std::vector<Text> texts;

private:
    Point drawn(double x, double y) const
    {
        const SvgPoint q = m_map.drawn(SvgPoint{x, y});
        return {q.x, q.y};
    }
    SvgPlanMap m_map;
};

// Whether the outline holds each of the points, and only points near them.
bool sameCorners(const std::vector<Point>& outline, const std::vector<Point>& corners)
{
    auto near = [](const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; };
    auto holds = [&near](const std::vector<Point>& all, const Point& p) {
        return std::any_of(all.begin(), all.end(), [&](const Point& q) { return near(p, q); });
    };
    return std::all_of(corners.begin(), corners.end(), [&](const Point& p) { return holds(outline, p); }) &&
           std::all_of(outline.begin(), outline.end(), [&](const Point& p) { return holds(corners, p); });
}

const Fill* fillOf(const Picture& picture, const std::string& color)
{
    for (const Fill& fill : picture.fills)
        if (fill.color == color) return &fill;
    return nullptr;
}

const Text* textOf(const Picture& picture, const std::string& text)
{
    for (const Text& t : picture.texts)
        if (t.text == text) return &t;
    return nullptr;
}

// The plan picture of the stored drawing, drawn once for the suite by the host program.
class WidthsTextsDimensionsPicture : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
        const fs::path out =
            fs::temp_directory_path() / ("widths-texts-dimensions-" + std::to_string(getpid()));
        const std::string drawing =
            (fs::path(ZOLT_LOADER_SOURCE) / "data" / "widths-stacks-dimensions.dxf").string();
        s_status = std::system(((bin / "zolthost").string() + " --quiet --out " + out.string() + " --save " +
                                (out / "saved.dxf").string() + " " + drawing + " >/dev/null 2>&1")
                                   .c_str());
        auto contents = [&out](const char* name) {
            std::ifstream in(out / name);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        s_pPicture = new Picture(contents("plan.svg"));
        s_saved = contents("saved.dxf");
        fs::remove_all(out);
    }
    static void TearDownTestSuite()
    {
        delete s_pPicture;
        s_pPicture = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(WIFEXITED(s_status) && WEXITSTATUS(s_status) == 0); }
    static const Picture& picture() { return *s_pPicture; }
    static const std::string& saved() { return s_saved; }

private:
    static int s_status;
    static Picture* s_pPicture;
    static std::string s_saved;
};
int WidthsTextsDimensionsPicture::s_status = -1;
Picture* WidthsTextsDimensionsPicture::s_pPicture = nullptr;
std::string WidthsTextsDimensionsPicture::s_saved;

}  // namespace

// The bands: mitred round the corner as ezdxf draws it, a triangle, and a half ring.
TEST_F(WidthsTextsDimensionsPicture, PolylinesWithWidthsAreFilledBands)
{
    const Fill* pCorner = fillOf(picture(), "#00FF00");
    ASSERT_NE(nullptr, pCorner);
    EXPECT_TRUE(sameCorners(pCorner->points,
                            {{0, 9.75}, {4.25, 9.75}, {4.25, 13}, {3.75, 13}, {3.75, 10.25}, {0, 10.25}}));
    const Fill* pTaper = fillOf(picture(), "#0000FF");
    ASSERT_NE(nullptr, pTaper);
    EXPECT_TRUE(sameCorners(pTaper->points, {{10, 10}, {14, 9.5}, {14, 10.5}}));
    // The half circle of radius 2 about (22, 12), below it, between radii 1.75 and 2.25.
    const Fill* pArc = fillOf(picture(), "#FF00FF");
    ASSERT_NE(nullptr, pArc);
    double inner = 1e9, outer = 0.0;
    for (const Point& p : pArc->points) {
        const double r = std::hypot(p.x - 22, p.y - 12);
        inner = std::min(inner, r);
        outer = std::max(outer, r);
        EXPECT_LE(p.y, 12 + 1e-6);
    }
    EXPECT_NEAR(1.75, inner, 1e-6);
    EXPECT_NEAR(2.25, outer, 1e-6);
}

// The texts' lines where their baselines stand, each of height 1, as the picture writes them (in
// UTF-8, escaped as XML): the stacks' characters shown, a space setting each apart from the characters
// before and after it (ezdxf draws the parts stacked between them), the codes' signs (ezdxf 0.18 shows "%%%"
// as written, CAD programs as "%"), the text of width 5 wrapped as ezdxf wraps it, the spaced text's
// baselines twice as far apart.
TEST_F(WidthsTextsDimensionsPicture, TextsShowTheirStacksAndCodesWrapAndSpaceTheirLines)
{
    const double step = 5.0 / 3.0;
    const struct
    {
        const char* text;
        Point at;
    } lines[] = {
        {"A 1/2 B C 3/4 D", {0, 29}},
        {"1 3/8 &quot;", {0, 69}},
        {"12 1/2 x8", {10, 69}},
        {"\xC3\x98"
         "250 FLEX",
         {0, 74}},
        {"90\xC2\xB0 ELBOW", {10, 74}},
        {"\xC2\xB1"
         "0.5",
         {20, 74}},
        {"\xC3\x98"
         "300 \xC2\xB0 \xC2\xB1",
         {0, 79}},
        {"100%", {10, 79}},
        {"one two", {10, 29}},
        {"three", {10, 29 - step}},
        {"four", {10, 29 - 2 * step}},
        {"five six", {10, 29 - 3 * step}},
        {"one", {20, 29}},
        {"two", {20, 29 - 2 * step}},
        {"three", {20, 29 - 4 * step}},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        const auto found =
            std::find_if(picture().texts.begin(), picture().texts.end(), [&line](const Text& t) {
                return t.text == line.text && std::fabs(t.at.x - line.at.x) < 1e-6 &&
                       std::fabs(t.at.y - line.at.y) < 1e-6;
            });
        ASSERT_NE(picture().texts.end(), found);
        EXPECT_NEAR(1.0, found->height, 1e-6);
    }
}

// The dimensions: the measurements their blocks show (the diameter sign of the code in the third's
// own text), in text 0.25 high, each between two arrowheads 0.18 long.
TEST_F(WidthsTextsDimensionsPicture, DimensionsMeasureAndAreSizedByTheirStyleAndOverrides)
{
    const struct
    {
        const char* text;
        double line;  // the dimension line's y
    } dimensions[] = {{"600", 43},
                      {"12", 53},
                      {"\xC3\x98"
                       "600",
                       63}};
    for (const auto& dimension : dimensions) {
        const char* measured = dimension.text;
        SCOPED_TRACE(measured);
        const Text* pText = textOf(picture(), measured);
        ASSERT_NE(nullptr, pText);
        EXPECT_NEAR(0.25, pText->height, 1e-6);
        const double line = dimension.line;
        size_t arrows = 0;
        for (const Fill& fill : picture().fills) {
            if (fill.points.size() != 3 || std::fabs(fill.points[0].y - line) > 1e-6) continue;
            const Point base{(fill.points[1].x + fill.points[2].x) / 2,
                             (fill.points[1].y + fill.points[2].y) / 2};
            EXPECT_NEAR(0.18, std::hypot(base.x - fill.points[0].x, base.y - fill.points[0].y), 1e-6);
            ++arrows;
        }
        EXPECT_EQ(2u, arrows);
    }
}

// The drawing's save keeps the texts as they were read: the stacks and the codes as written.
TEST_F(WidthsTextsDimensionsPicture, TheSaveKeepsTheTextsAsRead)
{
    for (const char* text : {"1\\S3/8;\"", "12\\S1/2;x8", "%%c250 FLEX", "90%%d ELBOW", "%%p0.5",
                             "%%C300 %%D %%P", "100%%%", "%%c<>"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(std::string::npos, saved().find("\n  1\n" + std::string(text) + "\n"));
    }
}
