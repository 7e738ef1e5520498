// A drawing the CAD host saved in its own binary format (a .dwg starting with the host's version
// tag), or DXF in its binary form, is refused as what it is rather than as text that is not DXF.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/dbfile.h"
#include "host/entities.h"

namespace {

std::string narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

// The host's version tag, then bytes of no meaning made here: no file of the host's is used.
std::string hostBinary(const std::string& tag)
{
    std::string bytes = tag + std::string("\0\0\0\0\0\x1f\x01\x03\0\0\0\x80\x02\xfe", 14);
    for (int i = 0; i < 200; ++i) bytes += char((i * 37 + 11) & 0xff);
    return bytes;
}

// The bytes read from memory and from a file holding them (at path): each refused as invalid
// input with nothing read. Their refusals, from memory first.
std::vector<std::wstring> refusals(const std::string& bytes, const std::string& path)
{
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<std::wstring> out;
    for (bool bFile : {false, true}) {
        SCOPED_TRACE(bFile ? "from its file" : "from its bytes");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eInvalidInput, bFile ? ZHostDrawing::read(&db, path.c_str(), &report)
                                             : ZHostDrawing::readFromBytes(&db, bytes, &report));
        EXPECT_TRUE(ZHostDrawing::modelSpace(&db).empty());
        out.push_back(report.refused);
    }
    return out;
}

TEST(HostBinaryDrawing, IsRefusedNamingItsFormatAndVersion)
{
    const struct
    {
        const char* tag;
        const char* release;  // empty where the release is not named
    } cases[] = {
        {"AC1012", "R13"},   {"AC1014", "R14"},   {"AC1015", "R2000"}, {"AC1018", "R2004"},
        {"AC1021", "R2007"}, {"AC1024", "R2010"}, {"AC1027", "R2013"}, {"AC1032", "R2018"},
        {"AC1040", ""},      {"AC1009", ""},
    };
    char dir[] = "/tmp/zolt_hostdwgXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/drawing.dwg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        for (const std::wstring& refused : refusals(hostBinary(c.tag), path)) {
            const std::string why = narrow(refused);
            EXPECT_NE(std::string::npos, why.find("the CAD host's own binary format")) << why;
            EXPECT_NE(std::string::npos, why.find(c.tag)) << why;
            EXPECT_NE(std::string::npos, why.find("reads the host's drawings as DXF")) << why;
            if (*c.release) {
                EXPECT_NE(std::string::npos, why.find(std::string("(") + c.release + ")")) << why;
            }
        }
    }
    std::remove(path.c_str());
    EXPECT_EQ(0, rmdir(dir));
}

// Binary DXF: the standard's sentinel ("AutoCAD Binary DXF", CR LF, Ctrl-Z, NUL), then items of a
// group code in two bytes and a value, as a program writes R2000 (bytes made here). Refused naming
// it, from its bytes and from its file, whatever follows the sentinel; text that only starts with
// the sentinel's words is refused as before.
TEST(HostBinaryDrawing, BinaryDxfIsRefusedNamingIt)
{
    const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    const char items[] = "\0\0SECTION\0\x02\0HEADER\0\x09\0$ACADVER\0\x01\0AC1015\0\0\0ENDSEC\0\0\0EOF";
    const std::string drawing = sentinel + std::string(items, sizeof items);
    char dir[] = "/tmp/zolt_binarydxfXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/drawing.dxf";
    for (const std::string& bytes : {drawing, sentinel, sentinel + "  0\nSECTION\n"}) {
        SCOPED_TRACE(bytes.size());
        const std::wstring refused = L"a binary DXF, which the stand-in does not read: save it as text DXF";
        EXPECT_EQ(std::vector<std::wstring>(2, refused), refusals(bytes, path));
    }
    for (const std::string& bytes :
         {std::string("AutoCAD Binary DXF\n"), std::string("AutoCAD Binary DXF\r\n\x1a", 21)}) {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eInvalidInput, ZHostDrawing::readFromBytes(&db, bytes, &report));
        EXPECT_EQ(L"not DXF group-code text", report.refused);
    }
    std::remove(path.c_str());
    EXPECT_EQ(0, rmdir(dir));
}

// What only looks like the tag is refused as before; DXF text and the stand-in's own binary form,
// of a drawing whose header names AC1032, open.
TEST(HostBinaryDrawing, OtherFilesAreReadOrRefusedAsBefore)
{
    for (const std::string& bytes :
         {std::string("AC103"), std::string("AC10x2\0\0\0", 9), std::string("ac1032\n")}) {
        SCOPED_TRACE(bytes.c_str());
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eInvalidInput, ZHostDrawing::readFromBytes(&db, bytes, &report));
        EXPECT_EQ(L"not DXF group-code text", report.refused);
    }
    AcDbDatabase db;
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pModel = nullptr;
    ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable));
    ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite));
    pTable->close();
    AcDbObjectId id;
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
    ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(id, pLine));
    pLine->close();
    pModel->close();
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "DXF" : "the stand-in's binary form");
        std::string bytes;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
        if (form == ZHostDrawing::kDxf) {
            ASSERT_NE(std::string::npos, bytes.find("\nAC1032\n"));
        }
        AcDbDatabase back(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&back, bytes, &report)) << narrow(report.refused);
        EXPECT_TRUE(report.damaged.empty());
        EXPECT_EQ(1u, ZHostDrawing::modelSpace(&back).size());
    }
}

}  // namespace
