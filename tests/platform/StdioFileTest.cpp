/*
 * Reads real files back through CStdioFile to fix where a line ends, how bytes become wide
 * characters and what a failed Open leaves behind. Each test gets a fresh temporary folder; Write
 * puts raw bytes there and remembers the path for removal, and ReadAll turns a file into a list of
 * lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "afx.h"

namespace {

// A temporary folder removed with the files the test writes into it.
class StdioFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp overwrites the six X's in place with the name it made.
        char pattern[] = "/tmp/zolt_stdiofileXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override
    {
        // The files go first, since rmdir removes only an empty folder; a file made without Write
        // would keep it there.
        for (const std::string& f : m_files) std::remove(f.c_str());
        rmdir(m_dir.c_str());
    }
    // Writes bytes to a file of the folder; answers its wide path.
    CString Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, f);
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
        m_files.push_back(path);
        return CString(path.c_str());
    }
    std::vector<std::wstring> ReadAll(const CString& path)
    {
        std::vector<std::wstring> lines;
        CStdioFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText | CFile::shareDenyNone));
        CString line;
        while (file.ReadString(line)) lines.emplace_back(line.GetString());
        EXPECT_FALSE(file.ReadString(line));  // stays at the end
        file.Close();
        return lines;
    }

    std::string m_dir;
    std::vector<std::string> m_files;
};

using W = std::vector<std::wstring>;

}  // namespace

TEST_F(StdioFileTest, ReadsLinesWithoutTheirEnds)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        W lines;
    };
    // A line end closes a line and opens none: "one\ntwo\n" is two lines, "\n" one empty line. A
    // CR goes only when an LF follows it. The byte order mark is no part of the first line, and E9
    // before a line end is not valid UTF-8, so it is read as Latin-1.
    const Case cases[] = {
        {"crlf", "first\r\nsecond\r\n\r\nlast", {L"first", L"second", L"", L"last"}},
        {"lf", "one\ntwo\n", {L"one", L"two"}},
        {"empty", "", {}},
        {"one empty line", "\n", {L""}},
        {"lone cr kept", "a\rb\r\n", {L"a\rb"}},
        {"utf8 with bom",
         "\xEF\xBB\xBF\xD0\x92\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85\r\nANSI31\n",
         {L"Воздух", L"ANSI31"}},
        {"latin1 line", "ok\nCaf\xE9\n", {L"ok", L"Caf\u00E9"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CString path = Write("case" + std::to_string(n++) + ".pat", c.bytes);
        EXPECT_EQ(c.lines, ReadAll(path)) << c.name;
    }
}

TEST_F(StdioFileTest, WidePathIsOpenedAsUtf8)
{
    // The name's bytes are UTF-8 and the path is wide, so Open has to turn it back into the same
    // bytes to find the file.
    CString path = Write("\xD1\x88\xD1\x82\xD1\x80\xD0\xB8\xD1\x85.pat", "*ANSI31\n");
    EXPECT_NE(-1, path.Find(L"штрих"));
    EXPECT_EQ((W{L"*ANSI31"}), ReadAll(path));
}

TEST_F(StdioFileTest, OpenFailures)
{
    CStdioFile file;
    CFileException error;
    CString missing = CString(m_dir.c_str()) + L"/missing.pat";
    EXPECT_FALSE(file.Open(missing, CFile::modeRead | CFile::typeText, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_STREQ(missing, error.m_strFileName);
    CString line(L"untouched");
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_STREQ(L"untouched", line);

    EXPECT_FALSE(file.Open(missing, CFile::modeRead));  // no exception object wanted

    // On Linux a folder can itself be opened for reading and fails only when read, so the refusal
    // has to come from Open.
    CFileException dirError;
    EXPECT_FALSE(file.Open(CString(m_dir.c_str()), CFile::modeRead, &dirError));
    EXPECT_NE(CFileException::none, dirError.m_cause);

    CString existing = Write("x.pat", "x\n");
    CFileException writeError;
    EXPECT_FALSE(file.Open(existing, CFile::modeWrite, &writeError));
    EXPECT_NE(CFileException::none, writeError.m_cause);
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));

    // After a failed open the same object still opens a good file.
    CFileException ok;
    EXPECT_TRUE(file.Open(existing, CFile::modeRead, &ok));
    EXPECT_EQ(CFileException::none, ok.m_cause);
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_STREQ(L"x", line);
}
