// Text values of a DXF drawing read alike wherever they stand: a value holding a NUL reads up to
// it, and the pieces of a long multi-line text are decoded as the one value they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DwgChunks.h"
#include "DxfItemsText.h"

#include "host/db.h"
#include "host/dbfile.h"
#include "host/dxfcodepage.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/services.h"

using namespace std::string_literals;

namespace {

const std::wstring kNul = L"the drawing's text holds values with a NUL character; each is read up to it";
const std::wstring kLatin1 = L"the drawing's text holds values that are not UTF-8; they are read as Latin-1";

// A drawing's text: a header of the version and code page given (where given), then the entities.
std::string drawing(const char* version, const char* page, const std::string& entities, const char* eol)
{
    std::string header = "0 SECTION;2 HEADER";
    if (version) header += ";9 $ACADVER;1 "s + version;
    if (page) header += ";9 $DWGCODEPAGE;3 "s + page;
    return dxfItemsText(header + ";0 ENDSEC;0 SECTION;2 ENTITIES;" + entities + ";0 ENDSEC;0 EOF", eol);
}

struct Case
{
    const char* what;
    const char* version;
    const char* page;
    std::string entities;  // as the file holds them
    std::string expected;  // as they are read; "" where the text is read as it stands
    std::vector<std::wstring> reports;
};

// Each case's text read by dxfInUtf8, with LF and CRLF lines: what it reads and reports.
void expectRead(const Case& c)
{
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(std::string(c.what) + (eol[0] == '\r' ? ", CRLF" : ""));
        const std::string text = drawing(c.version, c.page, c.entities, eol);
        std::string room;
        std::string_view read;
        ZHostDrawing::Report report;
        ASSERT_TRUE(ZHostDrawing::dxfInUtf8(text, room, &read, report));
        EXPECT_EQ(c.reports, report.damaged);
        if (c.expected.empty())
            EXPECT_EQ(text.data(), read.data()) << "copied";
        else
            EXPECT_EQ(drawing(c.version, c.page, c.expected, eol), std::string(read));
    }
}

std::string saved(AcDbDatabase& db, ZHostDrawing::Form form)
{
    std::string bytes;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
    return bytes;
}

// The drawing's save, read again in either form, saves the same DXF without a word.
void expectSavedAgainAlike(AcDbDatabase& db)
{
    const std::string text = saved(db, ZHostDrawing::kDxf);
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "read again from DXF" : "read again from the binary form");
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, saved(db, form), &report));
        EXPECT_TRUE(report.damaged.empty());
        EXPECT_TRUE(text == saved(back, ZHostDrawing::kDxf));
    }
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The binary form with each value of the DXF text its chunks keep that reads `from` given as `to`, the
// texts' lengths and the chunks' sizes and check sums made again; how many in *pn.
std::string withKeptValue(const std::string& dwg, const std::string& from, const std::string& to, size_t* pn)
{
    size_t pos = sizeof ZHostDrawing::kDwgMagic + 4;
    std::string out = dwg.substr(0, pos);
    for (; pos + 16 <= dwg.size(); pos += 16 + u32(dwg, pos + 4)) {
        std::string data = dwg.substr(pos + 16, u32(dwg, pos + 4));
        HostDwgFiler chunk;
        chunk.readData(reinterpret_cast<const unsigned char*>(data.data()), data.size());
        const std::vector<std::pair<HostDwgFiler::Type, size_t>> values = chunk.layout();
        // A text is its length, then bytes of that count; from the last, so that those before stay put.
        for (size_t k = values.size(); k-- > 1;) {
            const size_t at = values[k - 1].second, bytesAt = values[k].second;
            if (values[k - 1].first != HostDwgFiler::kTInt32 || values[k].first != HostDwgFiler::kTBytes ||
                u32(data, at + 1) != u32(data, bytesAt + 1))
                continue;
            const std::string text = data.substr(bytesAt + 5, u32(data, bytesAt + 1));
            std::string edited;
            size_t line = 0;
            for (size_t start = 0; start < text.size(); ++line) {
                const size_t end = std::min(text.find('\n', start), text.size());
                const bool value = line % 2 == 1 && text.compare(start, end - start, from) == 0;
                edited += (value ? to : text.substr(start, end - start)) + text.substr(end, 1);
                *pn += value ? 1 : 0;
                start = end + 1;
            }
            std::string record(10, '\0');
            record[0] = char(HostDwgFiler::kTInt32);
            record[5] = char(HostDwgFiler::kTBytes);
            putU32(record, 1, uint32_t(edited.size()));
            putU32(record, 6, uint32_t(edited.size()));
            data.replace(at, bytesAt + 5 + text.size() - at, record + edited);
        }
        std::string head = dwg.substr(pos, 16);
        putU32(head, 4, uint32_t(data.size()));
        putU32(head, 8, bitwiseCrc(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
        putU32(head, 12, bitwiseCrc(reinterpret_cast<const unsigned char*>(head.data()), 12));
        out += head + data;
    }
    return out + dwg.substr(std::min(pos, dwg.size()));
}

}  // namespace

// The filer reads a text up to a NUL, raw or in DXF's caret form "^@" (a caret code takes the
// character after its caret): every text value of the drawing is read so, whatever its version or
// code page, and the read says so once. A comment and a number's value are no text read; carets
// that spell no NUL (a caret before a NUL stands for itself) and a code page's trail byte that is a
// caret stay as they are.
TEST(DxfTextValues, ValuesHoldingANulReadUpToIt)
{
    const Case cases[] = {
        {"a raw NUL", "AC1021", nullptr, "0 LAYER;2 Dim\0Lines"s, "0 LAYER;2 Dim", {kNul}},
        {"the caret form, in several values",
         "AC1032",
         nullptr,
         "0 TEXT;8 Dim^@Lines;1 a^@;1000 ^@b",
         "0 TEXT;8 Dim;1 a;1000 ",
         {kNul}},
        {"a NUL after a caret", nullptr, nullptr, "0 TEXT;1 a^\0b"s, "0 TEXT;1 a^", {kNul}},
        {"carets that spell no NUL", "AC1021", nullptr, "0 TEXT;1 ^^@ ^ @ x^", "", {}},
        {"a comment and a number", "AC1021", nullptr, "999 a\0b;0 LINE;40 2.5\0;1 x^"s, "", {}},
        {"a value of a code page", "AC1015", "ANSI_1251", "0 TEXT;1 \xC6^@x", "0 TEXT;1 Ж", {kNul}},
        {"a trail byte that is a caret before an @",
         "AC1015",
         "ANSI_932",
         "0 TEXT;1 \x83^@",
         "0 TEXT;1 タ@",
         {}},
        {"a value that is no UTF-8",
         "AC1021",
         nullptr,
         "0 TEXT;8 \xC4^@x;1 \xC4",
         "0 TEXT;8 Ä;1 Ä",
         {kLatin1, kNul}},
    };
    for (const Case& c : cases) expectRead(c);
}

// A writer that cuts a long text into its pieces (groups 3, then group 1) by bytes may cut a letter
// of UTF-8 in two. The pieces of a multi-line text are one value: where they are UTF-8 joined, each
// letter stands whole in one piece and nothing is said; where they are not, every piece reads as
// Latin-1, as one such value does. Pieces of another record stay values of their own.
TEST(DxfTextValues, PiecesOfAMultiLineTextAreDecodedJoined)
{
    const Case cases[] = {
        {"a letter cut between two pieces",
         "AC1021",
         nullptr,
         "0 MTEXT;5 24;100 AcDbMText;40 2.5;3 xxGr\xC3;1 \xB6ße;0 LINE",
         "0 MTEXT;5 24;100 AcDbMText;40 2.5;3 xxGr;1 öße;0 LINE",
         {}},
        {"a letter of four bytes over four pieces",
         "AC1032",
         nullptr,
         "0 MTEXT;3 a\xF0;3 \x9F;3 \x98;1 \x80z",
         "0 MTEXT;3 a;3 ;3 ;1 \U0001F600z",
         {}},
        {"pieces that are no UTF-8 joined",
         "AC1021",
         nullptr,
         "0 MTEXT;3 Größe;3 x;1 \xC4",
         "0 MTEXT;3 Gr\u00C3\u00B6\u00C3\u009Fe;3 x;1 Ä",
         {kLatin1}},
        {"pieces of other records",
         "AC1021",
         nullptr,
         "0 ZOLT_NOTE;3 Gr\xC3;1 \xB6;0 MTEXT;8 0;3 Gr\xC3;1 \xB6ße;0 ZOLT_NOTE;3 \xC3;1 \xB6",
         "0 ZOLT_NOTE;3 GrÃ;1 ¶;0 MTEXT;8 0;3 Gr;1 öße;0 ZOLT_NOTE;3 Ã;1 ¶",
         {kLatin1}},
    };
    for (const Case& c : cases) expectRead(c);
}

// A layer named with a NUL, raw or in its caret form, named so by the header's current layer, a
// text kept as read (with xdata), a line the stand-in reads and a section of the line it keeps:
// every name reads up to the NUL, so that the save names the one layer its table holds everywhere,
// and the open says so once. The save read again saves the same bytes, through the binary form too.
TEST(DxfTextValues, ANameWithANulNamesOneLayerEverywhere)
{
    for (const std::string& name : {"Dim\0Lines"s, "Dim^@Lines"s}) {
        SCOPED_TRACE(name[3] == '^' ? "caret form" : "raw NUL");
        const std::string text = dxfItemsText(
            "0 SECTION;2 HEADER;9 $ACADVER;1 AC1021;9 $CLAYER;8 " + name +
            ";0 ENDSEC;0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;330 0;100 AcDbSymbolTable;70 1;"
            "0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 " +
            name +
            ";70 0;62 3;6 Continuous;0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;"
            "0 TEXT;5 20;100 AcDbEntity;8 " +
            name + ";100 AcDbText;10 0.0;20 0.0;30 0.0;40 2.5;1 Zuluft;100 AcDbText;1001 ZOLT;1000 " + name +
            ";0 LINE;5 21;100 AcDbEntity;8 " + name +
            ";100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;100 ZoltNote;1 " + name +
            ";0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        EXPECT_EQ(std::vector<std::wstring>{kNul}, report.damaged);
        AcDbLayerTable* pLayers = nullptr;
        ASSERT_EQ(Acad::eOk, db.getLayerTable(pLayers, AcDb::kForRead));
        AcDbObjectId found;
        EXPECT_EQ(Acad::eOk, pLayers->getAt(L"Dim", found));
        pLayers->close();
        const std::string out = saved(db, ZHostDrawing::kDxf);
        EXPECT_EQ(std::string::npos, out.find("Lines")) << "a name past its NUL";
        for (const char* held : {"$CLAYER\n  8\nDim\n", "  2\nDim\n", "1000\nDim\n", "  1\nDim\n"})
            EXPECT_NE(std::string::npos, out.find(held)) << held;
        EXPECT_EQ(3u, countOf(out, "  8\nDim\n")) << "the current layer, the text and the line";
        expectSavedAgainAlike(db);

        // The binary form as a save wrote it before each value was read up to its NUL: its records
        // hold the name up to it, the text it keeps of the header, of the kept text and of the line
        // holds it whole. It reads as the drawing above does, says so once and saves the same DXF.
        size_t nWhole = 0;
        const std::string dwg = withKeptValue(saved(db, ZHostDrawing::kDwg), "Dim", name, &nWhole);
        EXPECT_EQ(4u, nWhole) << "the current layer, the text's layer and xdata, the line's section";
        AcDbDatabase old(false, true);
        ZHostDrawing::Report oldReport;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&old, dwg, &oldReport));
        EXPECT_EQ(std::vector<std::wstring>{kNul}, oldReport.damaged);
        EXPECT_TRUE(out == saved(old, ZHostDrawing::kDxf));
    }
}

// A multi-line text of 254 bytes cut after 250 into two pieces, inside its "ö": the stand-in reads
// it whole without a word and saves it in UTF-8, again the same.
TEST(DxfTextValues, AMultiLineTextCutInsideALetterReadsWhole)
{
    const std::string whole = std::string(247, 'x') + "Größe";
    const std::string text = dxfItemsText(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1021;0 ENDSEC;0 SECTION;2 ENTITIES;0 MTEXT;5 20;100 AcDbEntity;"
        "8 0;100 AcDbMText;10 0.0;20 0.0;30 0.0;40 2.5;71 1;3 " +
        whole.substr(0, 250) + ";1 " + whole.substr(250) + ";0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_TRUE(report.damaged.empty())
        << (report.damaged.empty() ? "" : std::string(report.damaged[0].begin(), report.damaged[0].end()));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(1u, ids.size());
    AcDbMText* pText = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pText, ids[0]));
    ACHAR* contents = pText->contents();
    EXPECT_EQ(std::wstring(247, L'x') + L"Größe", contents);
    acutDelBuffer(contents);
    pText->close();
    const std::string out = saved(db, ZHostDrawing::kDxf);
    EXPECT_NE(std::string::npos, out.find("  1\n" + whole + "\n"));
    expectSavedAgainAlike(db);
}

// DXF's caret codes are a caret and a character from "@" to "_" (a control character, "^^" among
// them) or a space (a caret). A caret before anything else stands for itself, as other programs
// write one: ezdxf's multi-line text "1\S1^2;" (a tolerance stack), a text or a name ending in a
// caret, a caret before a digit, a brace or a letter past ASCII: each reads as written, wherever it
// stands. A caret is written "^ " wherever it stands, as CAD programs and ezdxf write one (ezdxf
// reads "^2" as another character), and every text written reads back as it was: a caret before a
// letter of the codes, a space or a control character too.
TEST(DxfTextValues, CaretsThatStartNoCodeStandAsWritten)
{
    const struct
    {
        std::string file;
        std::wstring text;
        std::string written;
    } values[] = {
        {"1\\S1^2;", L"1\\S1^2;", "1\\S1^ 2;"},
        {"x^", L"x^", "x^ "},
        {"^a^{^1^\xC3\xA9", L"^a^{^1^\u00E9", "^ a^ {^ 1^ \xC3\xA9"},
        {"^J^ ^^", L"\n^\x1E", "^J^ ^^"},
        {"^ J", L"^J", "^ J"},
        {"^  ", L"^ ", "^  "},
        {"^ ^J", L"^\n", "^ ^J"},
        {"^ ^ ", L"^^", "^ ^ "},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.file);
        for (const std::string& file : {v.file, v.written}) {
            HostDxfFiler in;
            ASSERT_TRUE(in.setText("  1\n" + file + "\n"));
            resbuf rb;
            std::memset(&rb, 0, sizeof rb);
            ASSERT_EQ(Acad::eOk, in.readResBuf(&rb));
            EXPECT_EQ(v.text, std::wstring(rb.resval.rstring)) << file;
        }
        HostDxfFiler out;
        ASSERT_EQ(Acad::eOk, out.writeString(AcDb::kDxfText, v.text.c_str()));
        EXPECT_EQ("  1\n" + v.written + "\n", out.text());
    }

    // In a drawing: a multi-line text's and a layer's name, written by the stand-in's records, and a
    // text on the layer and a section of a line, kept as read as they were spelled. Read again, the
    // save gives each the text the file did, and saves again the same.
    const std::string text =
        dxfItemsText(
            "0 SECTION;2 HEADER;9 $ACADVER;1 AC1032;0 ENDSEC;0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 2;"
            "330 0;100 AcDbSymbolTable;70 1;0 LAYER;5 10;330 2;100 AcDbSymbolTableRecord;"
            "100 AcDbLayerTableRecord;2 Ducts^2;70 0;62 3;6 Continuous;0 ENDTAB;0 ENDSEC;"
            "0 SECTION;2 ENTITIES;"
            "0 MTEXT;5 20;100 AcDbEntity;8 0;100 AcDbMText;10 0.0;20 0.0;30 0.0;40 2.5;71 1") +
        "  1\n1\\S1^2;\n" +
        dxfItemsText(
            "0 TEXT;5 21;100 AcDbEntity;8 Ducts^2;100 AcDbText;10 0.0;20 0.0;30 0.0;40 2.5;1 x^;"
            "100 AcDbText;1001 ZOLT;1000 ^a^{;0 LINE;5 22;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;"
            "20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;100 ZoltNote;1 ^1^;0 ENDSEC;0 EOF");
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
    EXPECT_TRUE(report.damaged.empty());
    const std::string out = saved(db, ZHostDrawing::kDxf);
    for (const std::string& held : {"  1\n1\\S1^ 2;\n"s, "  2\nDucts^ 2\n"s, "  8\nDucts^2\n"s, "  1\nx^\n"s,
                                    "1000\n^a^{\n"s, "  1\n^1^\n"s})
        EXPECT_NE(std::string::npos, out.find(held)) << held << out;
    expectSavedAgainAlike(db);
}
