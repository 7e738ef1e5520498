// What follows a DXF drawing's EOF marker is not the drawing's: empty lines an editor leaves,
// a transfer's Ctrl-Z, another program's bytes. The drawing opens as it opens without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/dbfile.h"

namespace {

// A drawing of one line, its text ending in EOF (the line ends of the text as given).
std::string oneLine(const std::string& eol)
{
    std::string text;
    for (const char* line :
         {"  0", "SECTION",  "  2", "ENTITIES", "  0", "LINE",   "100", "AcDbEntity", "  8", "0",
          "100", "AcDbLine", " 10", "1.0",      " 20", "2.0",    " 30", "0.0",        " 11", "4.0",
          " 21", "6.0",      " 31", "0.0",      "  0", "ENDSEC", "  0", "EOF"})
        text += std::string(line) + eol;
    return text;
}

std::string savedDxf(AcDbDatabase& db)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, bytes));
    return bytes;
}

std::string narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

TEST(DxfTail, WhatFollowsTheEofMarkerIsNeitherReadNorJudged)
{
    const struct
    {
        const char* what;
        std::string tail;
    } cases[] = {
        {"one empty line", "\n"},
        {"two empty lines", "\n\n"},
        {"three empty lines", "\n\n\n"},
        {"forty empty lines", std::string(40, '\n')},
        {"two empty lines and spaces", "\n\n   "},
        {"two empty lines and a line of spaces", "\n\n   \n"},
        {"empty lines ended by CRLF", "\r\n\r\n\r\n\r\n"},
        {"a Ctrl-Z", "\x1a"},
        {"empty lines and a Ctrl-Z", "\n\n\n\x1a"},
        {"a line of text", "saved by an editor\n"},
        {"lines of text", "one\ntwo\nthree\nfour\nfive\n"},
        {"binary bytes", std::string("\0\xff\x01\n\n\x80 \0\n\n\n\x1a\0", 13)},
        {"items of another drawing", "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n"},
        {"items, then lines that are none", "  0\nLINE\n\n\n\nnot a group code\n"},
    };
    // The drawing of a line, with either line end; and an empty one, so short that the bytes after
    // it stand among the first that tell text from the binary form.
    const struct
    {
        const char* what;
        std::string text;
        size_t nEntities;
    } drawings[] = {
        {"", oneLine("\n"), 1},
        {", CRLF drawing", oneLine("\r\n"), 1},
        {", empty drawing", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", 0},
    };
    for (const auto& d : drawings) {
        const std::string& drawing = d.text;
        AcDbDatabase clean(false, true);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&clean, drawing, nullptr));
        const std::string expected = savedDxf(clean);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + d.what);
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing + c.tail, &report))
                << narrow(report.refused);
            EXPECT_TRUE(report.damaged.empty()) << (report.damaged.empty() ? "" : narrow(report.damaged[0]));
            EXPECT_EQ(d.nEntities, ZHostDrawing::modelSpace(&db).size());
            EXPECT_TRUE(expected == savedDxf(db));
        }
    }
}

// A drawing that ends before its EOF is still cut short, whatever follows where the EOF is missing;
// and a fault before the EOF still refuses the text, whatever follows the EOF.
TEST(DxfTail, ADrawingWithoutItsEofIsCutShortAndAFaultBeforeItRefuses)
{
    const std::string drawing = oneLine("\n");
    const std::string noEof = drawing.substr(0, drawing.rfind("  0\nEOF\n"));
    for (const std::string tail : {"", "\n", "\n\n", "text\n"}) {
        SCOPED_TRACE("without its EOF, then " + std::to_string(tail.size()) + " bytes");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, noEof + tail, &report));
        EXPECT_NE(report.damaged.end(), std::find(report.damaged.begin(), report.damaged.end(),
                                                  L"the drawing is cut short: it ends before its EOF"));
    }
    std::string damaged = drawing;
    damaged.replace(damaged.find(" 11\n"), 4, "x11\n");
    for (const std::string tail : {"", "\n\n\n"}) {
        SCOPED_TRACE("a damaged group code, then " + std::to_string(tail.size()) + " bytes");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eInvalidInput, ZHostDrawing::readFromBytes(&db, damaged + tail, &report));
        EXPECT_EQ(L"not DXF group-code text", report.refused);
    }
}

}  // namespace
