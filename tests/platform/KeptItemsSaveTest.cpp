// A record that keeps many items nothing of the stand-in reads is saved in steps in proportion to
// what it writes: a field left out at its default asks whether a kept item has its code, and the
// kept items are looked through once for the record's save, not once for each such field.

#include <gtest/gtest.h>

#include <string>

#include "DrawingBytes.h"
#include "KeptItemsDrawing.h"
#include "host/dbfile.h"
#include "host/hooks.h"

namespace {

// A line whose section holds n items nothing reads after its points, or none.
std::string keptItemsLineText(int n, bool bKept)
{
    std::string text =
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
        "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
    for (int i = 0; bKept && i < n; ++i) text += " 91\n" + std::to_string(i) + "\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

// The steps the DXF save of the drawing read from the text takes (HostHooks::lookupSteps), the
// save in saved.
unsigned long long saveSteps(const std::string& text, std::string& saved)
{
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report)) << narrowText(report.refused);
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << narrowText(line);
    HostHooks::resetLookupSteps();
    std::wstring why;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved, &why)) << narrowText(why);
    return HostHooks::lookupSteps();
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Beyond what the save of the same drawing without them takes, the kept items cost a step each at
// most: a polyline's vertices each leave their widths and bulge out at their defaults, and an
// entity's common fields at their defaults each ask of the sections after the entity's (where
// other programs write them), which here keep the items.
TEST(KeptItemsSave, KeptItemsAreLookedThroughOnceForTheSave)
{
    const int n = 2000;
    const struct
    {
        const char* what;
        std::string (*text)(int, bool);
        size_t kept;
    } cases[] = {
        {"a polyline keeping an item after every second vertex", keptItemsPolylineText, n / 2},
        {"a line keeping many items", keptItemsLineText, n},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string plain, keeping;
        const unsigned long long base = saveSteps(c.text(n, false), plain);
        const unsigned long long steps = saveSteps(c.text(n, true), keeping);
        // The save writes the kept items back.
        EXPECT_EQ(c.kept, countOf(keeping, "\n 91\n") - countOf(plain, "\n 91\n"));
        EXPECT_LE(steps, base + c.kept) << base << " without them";
    }
}

}  // namespace
