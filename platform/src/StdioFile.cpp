// Line-by-line reader of text files.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "TextCodec.h"
#include "afx.h"

namespace {

// Maps an errno value to one of the CFileException causes. A value with no case of its own becomes
// genericException, and the raw number still reaches the caller through Fail.
int CauseOf(int err)
{
    switch (err) {
        case ENOENT:
            return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return CFileException::badPath;
        case EACCES:
        case EPERM:
        case EISDIR:
            return CFileException::accessDenied;
        case EMFILE:
        case ENFILE:
            return CFileException::tooManyOpenFiles;
        default:
            return CFileException::genericException;
    }
}

// Fills the error object when the caller gave one and returns FALSE in any case, so Open can
// report and leave in a single statement.
BOOL Fail(CFileException* pError, int cause, int err, const wchar_t* path)
{
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = err;
        pError->m_strFileName = path;
    }
    return FALSE;
}

}  // namespace

CStdioFile::CStdioFile() noexcept : m_pStream(nullptr), m_bAtStart(false) {}

CStdioFile::~CStdioFile()
{
    Close();
}

BOOL CStdioFile::Open(const wchar_t* pszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Closing first lets one object be opened again, and it means a failed Open leaves the object
    // closed rather than on its old file.
    Close();
    if (pError) *pError = CFileException();
    if (!pszFileName || !*pszFileName) return Fail(pError, CFileException::badPath, ENOENT, pszFileName);
    if (nOpenFlags & (modeWrite | modeReadWrite))
        return Fail(pError, CFileException::accessDenied, EACCES, pszFileName);
    std::string path = zplatform::Utf8FromWide(pszFileName, wcslen(pszFileName));
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        // errno is copied at once because later library calls may overwrite it.
        int err = errno;
        return Fail(pError, CauseOf(err), err, pszFileName);
    }
    // A directory opens for reading here but is no file to read lines from.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        fclose(f);
        return Fail(pError, CFileException::accessDenied, EISDIR, pszFileName);
    }
    m_pStream = f;
    m_bAtStart = true;
    return TRUE;
}

// Returns FALSE for a closed file, at the end of the file or for an overlong line. A blank line is
// TRUE with an empty string: "a\n\n" gives "a", then "", then FALSE.
BOOL CStdioFile::ReadString(CString& rString)
{
    FILE* f = static_cast<FILE*>(m_pStream);
    if (!f) return FALSE;
    std::string line;
    bool any = false;
    int c;
    while ((c = getc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return FALSE;
    // c still holds the character that ended the loop, so "ab\r\n" gives "ab" while a final "ab\r"
    // without a newline keeps its "\r".
    if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
    if (m_bAtStart) {
        // A UTF-8 byte-order mark only says how the file is written.
        if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        m_bAtStart = false;
    }
    std::wstring w = zplatform::WideFromNarrow(line.data(), line.size());
    if (w.size() > (1u << 28)) return FALSE;  // no line of a text file is this long
    rString = CString(w.data(), static_cast<int>(w.size()));
    return TRUE;
}

// May be called repeatedly: the stream pointer is cleared, so a second call, or the destructor
// after it, closes nothing.
void CStdioFile::Close() noexcept
{
    if (m_pStream) fclose(static_cast<FILE*>(m_pStream));
    m_pStream = nullptr;
    m_bAtStart = false;
}
