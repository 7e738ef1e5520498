#pragma once

// CMemoryFiler: an IGeomFiler that keeps what is written as a list of typed tokens in memory,
// for record tests (round trips, hand-built records of older versions, exact Save sequences,
// failures at every call).
//
// Writing and reading
//   Every set appends tokens at the end; every get reads from the read position, which starts
//   at 0. rewind() goes back to token 0 (to read back what was written); clear() empties all.
//       CMemoryFiler f;
//       ASSERT_TRUE(rec.Save(&f));
//       f.rewind();
//       ASSERT_TRUE(copy.Open(&f));
//       EXPECT_TRUE(f.atEnd());               // the reader consumed every token
//
// Tokens (one per value; composite values are split the way the host-side filer splits them)
//   char, short, int, __int64, double, CString, point/vector 2d/3d and matrix: one token each.
//   CGeomObjId: kChar flag, then kInt64 value (flag 0) or kHostRef value (flag 1).
//   getAdesk reads a single kHostRef (old records, no flag byte).
//   GUID: kInt Data1, kShort Data2, kShort Data3, 8 x kChar Data4.
//   byte block: kInt count, then (count > 0) one kBytes token with the bytes.
//
// Type checking
//   A get whose type differs from the token at the read position records a test failure
//   (ADD_FAILURE) and answers 0 without reading. setStrictTypes(false) turns the recording off
//   for tests that read wrong types on purpose (the get still answers 0). A get past the last
//   token answers 0 without recording a failure (truncated records).
//   get(char*) stores exactly one byte, get(short*) exactly two; other gets store only on
//   success; get(CGeomObjId*) stores the flag once its byte is read.
//
// Forced failures
//   failAt(n): the n-th token operation (read or write) from this call on fails, and so does
//   every later one, until failAt(0). A failed set writes nothing. calls() counts the token
//   operations since construction, clear() or rewind(), so a test can write once, count, and
//   then make each call fail in turn:
//       for (int n = 1; n <= total; ++n) { f.rewind(); f.failAt(n); EXPECT_FALSE(r.Open(&f)); }
//   A byte-block read allocates before reading the bytes: with the failure there, the block is
//   already handed to the caller, who must delete[] it.
//
// Filling by hand (records of older versions, malformed records): put() appends a token
//   without counting or failing; putGuid/putObjId/putBlock append the tokens of a composite.
//       f.put(FilerTok::Char(2)).put(FilerTok::Short(3)).put(FilerTok::Point3d(1, 2, 3)).putObjId(id);
//   The set API works as well (f.set(char(2))), but it counts calls and honours failAt.
//
// Inspection
//   tokenCount(), tokenType(i), token(i), readPosition(), atEnd(), dump().
//   matches(list) / matches(otherFiler) compare the whole written sequence and answer a
//   testing::AssertionResult naming the first difference:
//       EXPECT_TRUE(f.matches({FilerTok::Char(3), FilerTok::Short(2),
//       FilerTok::Any(CMemoryFiler::kDouble)})); CMemoryFiler expected;
//       expected.put(FilerTok::Char(1)).putGuid(g); EXPECT_TRUE(f.matches(expected));
//   Values compare exactly (doubles by ==, NaN equal to NaN); FilerTok::Any(type) matches any value.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "GeomFiler.h"
#include "GeomObjId.h"
#include "GeomMatrix3d.h"
#include "GeomPoint2d.h"
#include "GeomPoint3d.h"
#include "GeomVector2d.h"
#include "GeomVector3d.h"
#include "afx.h"

class CMemoryFiler : public IGeomFiler
{
public:
    enum Type
    {
        kChar,
        kShort,
        kInt,
        kInt64,
        kHostRef,
        kDouble,
        kString,
        kPoint2d,
        kVector2d,
        kPoint3d,
        kVector3d,
        kMatrix3d,
        kBytes,
    };
    static const char* typeName(Type t);

    struct Token
    {
        Type type = kInt;
        bool any = false;                  // in expectations: any value of this type
        __int64 n = 0;                     // kChar, kShort, kInt, kInt64, kHostRef
        std::array<double, 16> d{};        // kDouble (1), 2d (2), 3d (3), kMatrix3d (16, row by row)
        std::wstring s;                    // kString
        std::vector<unsigned char> bytes;  // kBytes

        static Token Char(int v);
        static Token Short(int v);
        static Token Int(int v);
        static Token Int64(__int64 v);
        static Token HostRef(__int64 v);
        static Token Double(double v);
        static Token String(const wchar_t* v);
        static Token Point2d(double x, double y);
        static Token Vector2d(double x, double y);
        static Token Point3d(double x, double y, double z);
        static Token Vector3d(double x, double y, double z);
        static Token Point2d(const CGeomPoint2d& p) { return Point2d(p.x, p.y); }
        static Token Vector2d(const CGeomVector2d& v) { return Vector2d(v.x, v.y); }
        static Token Point3d(const CGeomPoint3d& p) { return Point3d(p.x, p.y, p.z); }
        static Token Vector3d(const CGeomVector3d& v) { return Vector3d(v.x, v.y, v.z); }
        static Token Matrix3d(const CGeomMatrix3d& m);
        static Token Bytes(std::vector<unsigned char> v);
        static Token Any(Type t);

        int doubleCount() const;
        bool sameAs(const Token& expected) const;  // honours expected.any
        std::string describe() const;
    };

    CMemoryFiler();
    ~CMemoryFiler() override;
    CMemoryFiler(const CMemoryFiler&) = delete;
    CMemoryFiler& operator=(const CMemoryFiler&) = delete;

    // --- IGeomFiler ---
    int set(unsigned char* const pData, int n) override;
    int set(const CGeomObjId& id) override;
    int set(const CGeomVector2d& v) override;
    int set(const CGeomPoint2d& p) override;
    int set(const CGeomMatrix3d& m) override;
    int set(const CGeomVector3d& v) override;
    int set(const CGeomPoint3d& p) override;
    int set(const _GUID& g) override;
    int set(const CString& s) override;
    int set(const double& d) override;
    int set(const __int64& n) override;
    int set(const int& n) override;
    int set(const short& n) override;
    int set(const char& c) override;

    int get(unsigned char*& pData, int& n) override;
    int get(CGeomObjId* pId) override;
    int get(CGeomVector2d* pV) override;
    int get(CGeomPoint2d* pP) override;
    int get(CGeomMatrix3d* pM) override;
    int get(CGeomVector3d* pV) override;
    int get(CGeomPoint3d* pP) override;
    int get(_GUID* pG) override;
    int get(CString* pS) override;
    int get(double* pD) override;
    int get(__int64* pN) override;
    int get(int* pN) override;
    int get(short* pN) override;
    int get(char* pC) override;

    int getAdesk(CGeomObjId* pId) override;

    // --- control ---
    void rewind();       // read position and call count back to 0; failAt stays as set
    void clear();        // no tokens, read position and call count 0, no forced failure
    void failAt(int n);  // n-th token operation from now on fails (and all later); 0: never
    int calls() const { return m_nCalls; }
    bool hasFailed() const { return m_bFailed; }  // a forced failure happened
    void setStrictTypes(bool strict) { m_bStrict = strict; }

    // --- filling by hand (no counting, no forced failure) ---
    CMemoryFiler& put(const Token& t);
    CMemoryFiler& putGuid(const _GUID& g);
    CMemoryFiler& putObjId(const CGeomObjId& id);
    CMemoryFiler& putBlock(const unsigned char* pData, int n);

    // --- inspection ---
    int tokenCount() const { return static_cast<int>(m_tokens.size()); }
    Type tokenType(int i) const { return m_tokens.at(static_cast<size_t>(i)).type; }
    const Token& token(int i) const { return m_tokens.at(static_cast<size_t>(i)); }
    int readPosition() const { return m_nRead; }
    bool atEnd() const { return m_nRead >= tokenCount(); }
    std::string dump() const;
    testing::AssertionResult matches(const std::vector<Token>& expected) const;
    testing::AssertionResult matches(const CMemoryFiler& expected) const;

private:
    // One counted operation: false when a forced failure applies.
    bool countCall();
    int write(const Token& t);
    // The token at the read position when it has type t (consumed), else null.
    const Token* read(Type t);

    std::vector<Token> m_tokens;
    int m_nRead;
    int m_nCalls;
    int m_nFailCountdown;  // calls left before the forced failure; 0: none
    bool m_bFailed;
    bool m_bStrict;
};

typedef CMemoryFiler::Token FilerTok;
