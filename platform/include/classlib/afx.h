#pragma once

// The class-library part of the platform: the wide string, the string array and
// the line-by-line text file reader. Included nearly everywhere, so it stays lean.

#include <cstdarg>

#include "wintypes.h"

// Wide string with shared, reference-counted storage: copies share one buffer
// until one of them writes. The object is a single pointer to the characters,
// which are always null-terminated (never a null pointer).
class PLATFORM_API CString
{
public:
    CString() noexcept;
    CString(const CString& src);
    CString(CString&& src) noexcept;
    CString(const wchar_t* psz);
    CString(const wchar_t* pch, int nLength);
    // Narrow text is read as UTF-8 when valid, otherwise each byte as Latin-1.
    CString(const char* psz);
    CString(wchar_t ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& src);
    CString& operator=(CString&& src) noexcept;
    CString& operator=(const wchar_t* psz);
    CString& operator=(const char* psz);
    CString& operator=(wchar_t ch);

    int GetLength() const noexcept;
    BOOL IsEmpty() const noexcept;
    void Empty() noexcept;

    // Out-of-range reads answer 0; out-of-range writes are ignored.
    wchar_t GetAt(int nIndex) const noexcept;
    void SetAt(int nIndex, wchar_t ch);
    wchar_t operator[](int nIndex) const noexcept { return GetAt(nIndex); }

    operator const wchar_t*() const noexcept { return m_pszData; }
    const wchar_t* GetString() const noexcept { return m_pszData; }

    CString& operator+=(const CString& str);
    CString& operator+=(const wchar_t* psz);
    CString& operator+=(wchar_t ch);

    // Ordinal comparison of character codes; the no-case form folds letters of
    // Latin, Greek and Cyrillic alphabets by a fixed table, whatever the locale.
    int Compare(const wchar_t* psz) const noexcept;
    int CompareNoCase(const wchar_t* psz) const noexcept;

    int Find(wchar_t ch, int nStart = 0) const noexcept;
    int Find(const wchar_t* pszSub, int nStart = 0) const noexcept;
    int ReverseFind(wchar_t ch) const noexcept;

    // Counts and positions out of range are clamped to the string.
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    CString& TrimLeft();
    CString& TrimLeft(wchar_t chTarget);
    CString& TrimLeft(const wchar_t* pszTargets);
    CString& TrimRight();
    CString& TrimRight(wchar_t chTarget);
    CString& TrimRight(const wchar_t* pszTargets);
    CString& Trim();
    CString& Trim(wchar_t chTarget);
    CString& Trim(const wchar_t* pszTargets);

    // Each answers the new length.
    int Delete(int nIndex, int nCount = 1);
    int Insert(int nIndex, wchar_t ch);
    int Insert(int nIndex, const wchar_t* psz);
    // Answers the number of replacements.
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);

    CString& MakeUpper();
    CString& MakeLower();

    // Wide-format rules of the platform: %s and %c take wide arguments, %S and
    // %C narrow ones; %ld is 32-bit, %lld and %I64d 64-bit. Numbers always use
    // the C locale.
    void Format(const wchar_t* pszFormat, ...);
    void AppendFormat(const wchar_t* pszFormat, ...);
    void FormatV(const wchar_t* pszFormat, va_list args);
    void AppendFormatV(const wchar_t* pszFormat, va_list args);

    // Writable buffer of at least nMinBufferLength characters plus the
    // terminator; ReleaseBuffer fixes the length (up to the first null when -1).
    wchar_t* GetBuffer(int nMinBufferLength);
    wchar_t* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    void Assign(const wchar_t* pch, int nLength);
    void Append(const wchar_t* pch, int nLength);
    wchar_t* PrepareWrite(int nMinCapacity);
    void SetLength(int nLength) noexcept;

    wchar_t* m_pszData;
};

PLATFORM_API CString operator+(const CString& a, const CString& b);
PLATFORM_API CString operator+(const CString& a, const wchar_t* b);
PLATFORM_API CString operator+(const wchar_t* a, const CString& b);
PLATFORM_API CString operator+(const CString& a, wchar_t b);
PLATFORM_API CString operator+(wchar_t a, const CString& b);

inline bool operator==(const CString& a, const CString& b) noexcept
{
    return a.Compare(b) == 0;
}
inline bool operator==(const CString& a, const wchar_t* b) noexcept
{
    return a.Compare(b) == 0;
}
inline bool operator==(const wchar_t* a, const CString& b) noexcept
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) noexcept
{
    return a.Compare(b) != 0;
}
inline bool operator!=(const CString& a, const wchar_t* b) noexcept
{
    return a.Compare(b) != 0;
}
inline bool operator!=(const wchar_t* a, const CString& b) noexcept
{
    return b.Compare(a) != 0;
}
inline bool operator<(const CString& a, const CString& b) noexcept
{
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, const wchar_t* b) noexcept
{
    return a.Compare(b) < 0;
}
inline bool operator<(const wchar_t* a, const CString& b) noexcept
{
    return b.Compare(a) > 0;
}

// Growable array of strings. Indexes out of range read as an empty string and
// are ignored by the writing calls.
class PLATFORM_API CStringArray
{
public:
    CStringArray() noexcept;
    ~CStringArray();
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    INT_PTR GetSize() const noexcept { return m_nSize; }
    INT_PTR GetCount() const noexcept { return m_nSize; }
    INT_PTR GetUpperBound() const noexcept { return m_nSize - 1; }
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void RemoveAll();

    const CString& GetAt(INT_PTR nIndex) const noexcept;
    void SetAt(INT_PTR nIndex, const CString& str);
    CString& ElementAt(INT_PTR nIndex) noexcept;
    const CString& operator[](INT_PTR nIndex) const noexcept { return GetAt(nIndex); }
    CString& operator[](INT_PTR nIndex) noexcept { return ElementAt(nIndex); }

    INT_PTR Add(const CString& str);
    INT_PTR Append(const CStringArray& src);
    void Copy(const CStringArray& src);
    void InsertAt(INT_PTR nIndex, const CString& str, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

private:
    void Reserve(INT_PTR nCapacity);

    CString* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
};

// Why a file operation failed.
class PLATFORM_API CFileException
{
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1) noexcept
        : m_cause(cause), m_lOsError(lOsError)
    {}

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_API CFile
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
};

// Reads a text file line by line. Lines are UTF-8 (a line that is not valid
// UTF-8 is read as Latin-1); the line end, \n or \r\n, is not part of the line.
// Only reading is supported: an open for writing fails.
class PLATFORM_API CStdioFile : public CFile
{
public:
    CStdioFile() noexcept;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    BOOL Open(const wchar_t* pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // FALSE at the end of the file (or when not open).
    BOOL ReadString(CString& rString);
    void Close() noexcept;

private:
    void* m_pStream;
    bool m_bAtStart;
};
