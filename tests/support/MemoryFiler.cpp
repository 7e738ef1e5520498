/*
 * Keeps written values as a list of typed tokens and plays them back in order, so that a record
 * can be compared with an expected sequence, read again or broken off at a chosen call. The set
 * methods build tokens and append them through write; the get methods fetch them through read,
 * which checks the type and moves the read position. Both pass countCall first, so one counter and
 * one forced failure cover writing and reading alike, while the put methods append directly and
 * bypass it. Appending does not move the read position.
 */
#include "MemoryFiler.h"

#include <algorithm>
#include <cmath>
#include <sstream>

typedef CMemoryFiler::Token Token;

namespace {

Token makeToken(CMemoryFiler::Type t)
{
    Token k;
    k.type = t;
    return k;
}

Token makeInteger(CMemoryFiler::Type t, __int64 v)
{
    Token k = makeToken(t);
    k.n = v;
    return k;
}

// The list may hold at most the 16 values that d has room for; slots it does not fill keep their
// 0.
Token makeDoubles(CMemoryFiler::Type t, std::initializer_list<double> v)
{
    Token k = makeToken(t);
    size_t i = 0;
    for (double x : v) k.d[i++] = x;
    return k;
}

// NaN is unequal to itself, so without the second test a token holding NaN would differ from its
// own copy. 0.0 and -0.0 count as equal.
bool sameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A null token is a read that failed: it is passed on as 0 and the target keeps its old value.
// This lets the getters hand over the result of read unchecked.
template <class T>
int storeInteger(const Token* k, T* p)
{
    if (!k) return 0;
    *p = static_cast<T>(k->n);
    return 1;
}

template <class V>
int storeXY(const Token* k, V* p)
{
    if (!k) return 0;
    p->x = k->d[0];
    p->y = k->d[1];
    return 1;
}

// storeXY makes the null check, so k can be used for z once it has answered 1.
template <class V>
int storeXYZ(const Token* k, V* p)
{
    if (!storeXY(k, p)) return 0;
    p->z = k->d[2];
    return 1;
}

std::string narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            std::ostringstream o;
            o << "\\u" << std::hex << static_cast<unsigned long>(c);
            out += o.str();
        }
    }
    return out;
}

}  // namespace

const char* CMemoryFiler::typeName(Type t)
{
    switch (t) {
        case kChar:
            return "char";
        case kShort:
            return "short";
        case kInt:
            return "int";
        case kInt64:
            return "int64";
        case kHostRef:
            return "hostref";
        case kDouble:
            return "double";
        case kString:
            return "string";
        case kPoint2d:
            return "point2d";
        case kVector2d:
            return "vector2d";
        case kPoint3d:
            return "point3d";
        case kVector3d:
            return "vector3d";
        case kMatrix3d:
            return "matrix3d";
        case kBytes:
            return "bytes";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new type is left without a name.
    return "?";
}

// --- Token ---

Token Token::Char(int v)
{
    // Narrowed to a signed byte, so an expectation Char(200) holds -56 and equals the token of the
    // same byte written through set, whether plain char is signed or not.
    return makeInteger(kChar, static_cast<signed char>(v));
}
Token Token::Short(int v)
{
    // Wraps to 16 bits in the same way: Short(40000) holds -25536.
    return makeInteger(kShort, static_cast<short>(v));
}
Token Token::Int(int v)
{
    return makeInteger(kInt, v);
}
Token Token::Int64(__int64 v)
{
    return makeInteger(kInt64, v);
}
// Holds the same kind of number as Int64 but under its own type, so reading one as the other is a
// mismatch.
Token Token::HostRef(__int64 v)
{
    return makeInteger(kHostRef, v);
}
Token Token::Double(double v)
{
    return makeDoubles(kDouble, {v});
}
Token Token::Point2d(double x, double y)
{
    return makeDoubles(kPoint2d, {x, y});
}
Token Token::Vector2d(double x, double y)
{
    return makeDoubles(kVector2d, {x, y});
}
Token Token::Point3d(double x, double y, double z)
{
    return makeDoubles(kPoint3d, {x, y, z});
}
Token Token::Vector3d(double x, double y, double z)
{
    return makeDoubles(kVector3d, {x, y, z});
}

// A null pointer gives the empty string. The text ends at the first null character.
Token Token::String(const wchar_t* v)
{
    Token k = makeToken(kString);
    k.s = v ? v : L"";
    return k;
}

Token Token::Matrix3d(const CGeomMatrix3d& m)
{
    Token k = makeToken(kMatrix3d);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) k.d[static_cast<size_t>(i * 4 + j)] = m.m[i][j];
    return k;
}

Token Token::Bytes(std::vector<unsigned char> v)
{
    Token k = makeToken(kBytes);
    k.bytes = std::move(v);
    return k;
}

Token Token::Any(Type t)
{
    Token k = makeToken(t);
    k.any = true;
    return k;
}

// The number of slots of d in use. 0 means that the value lies elsewhere, which sameAs and
// describe rely on to pick n.
int Token::doubleCount() const
{
    switch (type) {
        case kDouble:
            return 1;
        case kPoint2d:
        case kVector2d:
            return 2;
        case kPoint3d:
        case kVector3d:
            return 3;
        case kMatrix3d:
            return 16;
        default:
            return 0;
    }
}

// Not symmetric: only the any flag of the expected token counts. The type is compared before it,
// so Any(kInt) does not match a short.
bool Token::sameAs(const Token& expected) const
{
    if (type != expected.type) return false;
    if (expected.any) return true;
    switch (type) {
        case kString:
            return s == expected.s;
        case kBytes:
            return bytes == expected.bytes;
        default:
            break;
    }
    // Strings and byte blocks have been answered above, so a count of 0 leaves only the integer
    // types.
    const int nd = doubleCount();
    if (nd == 0) return n == expected.n;
    for (size_t i = 0; i < static_cast<size_t>(nd); ++i)
        if (!sameDouble(d[i], expected.d[i])) return false;
    return true;
}

std::string Token::describe() const
{
    std::ostringstream o;
    o << typeName(type);
    if (any) {
        o << " (any)";
        return o.str();
    }
    // 17 significant digits tell any two different doubles apart, so a mismatch in the last bit is
    // visible in the message; 0.1 shows as 0.10000000000000001.
    o.precision(17);
    switch (type) {
        case kString:
            o << " \"" << narrow(s) << "\"";
            break;
        case kBytes:
            o << " [" << bytes.size() << ":";
            // The cast prints each byte as a number instead of a character. Only the first 16 are
            // listed, but the size before the colon is the full one.
            for (size_t i = 0; i < bytes.size() && i < 16; ++i) o << " " << static_cast<int>(bytes[i]);
            if (bytes.size() > 16) o << " ...";
            o << "]";
            break;
        default: {
            const int nd = doubleCount();
            if (nd == 0) {
                o << " " << n;
            } else {
                o << " (";
                for (int i = 0; i < nd; ++i) o << (i ? ", " : "") << d[static_cast<size_t>(i)];
                o << ")";
            }
        }
    }
    return o.str();
}

// --- filer state ---

CMemoryFiler::CMemoryFiler() : m_nRead(0), m_nCalls(0), m_nFailCountdown(0), m_bFailed(false), m_bStrict(true)
{}

CMemoryFiler::~CMemoryFiler() {}

// A forced failure that has already happened stays in force, so reads after a rewind go on failing
// until failAt or clear is called.
void CMemoryFiler::rewind()
{
    m_nRead = 0;
    m_nCalls = 0;
}

// The strict type setting is not reset here.
void CMemoryFiler::clear()
{
    m_tokens.clear();
    m_nRead = 0;
    m_nCalls = 0;
    m_nFailCountdown = 0;
    m_bFailed = false;
}

// Counts from this call, not from calls(): after 5 operations, failAt(2) hits the seventh. A
// negative n is taken as 0, and an earlier failure is lifted in each case.
void CMemoryFiler::failAt(int n)
{
    m_nFailCountdown = n > 0 ? n : 0;
    m_bFailed = false;
}

// Refused operations are counted too. With failAt(3) the countdown goes 3, 2, 1, 0 and the third
// call fails; from then on m_bFailed does the refusing, as the countdown rests at 0.
bool CMemoryFiler::countCall()
{
    ++m_nCalls;
    if (m_bFailed) return false;
    if (m_nFailCountdown > 0 && --m_nFailCountdown == 0) {
        m_bFailed = true;
        return false;
    }
    return true;
}

int CMemoryFiler::write(const Token& t)
{
    if (!countCall()) return 0;
    m_tokens.push_back(t);
    return 1;
}

// The read position moves only on success, though a refused read still counts as a call. The
// pointer leads into m_tokens, so it must be used before anything is appended or cleared; the
// getters copy from it at once.
const Token* CMemoryFiler::read(Type t)
{
    if (!countCall()) return nullptr;
    if (atEnd()) return nullptr;
    const Token& k = m_tokens[static_cast<size_t>(m_nRead)];
    if (k.type != t) {
        if (m_bStrict)
            ADD_FAILURE() << "memory filer: read of " << typeName(t) << " at token " << m_nRead
                          << ", which is " << k.describe();
        return nullptr;
    }
    ++m_nRead;
    return &k;
}

// --- writing ---

int CMemoryFiler::set(unsigned char* const pData, int n)
{
    // Refused before any token is written or any call counted.
    if (n < 0 || (n > 0 && !pData)) return 0;
    // A block takes two operations, an empty one only this. If the second fails, the count stays
    // behind as the last token.
    if (!write(Token::Int(n))) return 0;
    if (n == 0) return 1;
    return write(Token::Bytes(std::vector<unsigned char>(pData, pData + n)));
}

// The flag goes first because the reader needs it to know which type the value token has.
int CMemoryFiler::set(const CGeomObjId& id)
{
    if (!write(Token::Char(id.m_bHost ? 1 : 0))) return 0;
    return write(id.m_bHost ? Token::HostRef(id.m_nValue) : Token::Int64(id.m_nValue));
}

int CMemoryFiler::set(const CGeomVector2d& v)
{
    return write(Token::Vector2d(v));
}
int CMemoryFiler::set(const CGeomPoint2d& p)
{
    return write(Token::Point2d(p));
}
int CMemoryFiler::set(const CGeomMatrix3d& m)
{
    return write(Token::Matrix3d(m));
}
int CMemoryFiler::set(const CGeomVector3d& v)
{
    return write(Token::Vector3d(v));
}
int CMemoryFiler::set(const CGeomPoint3d& p)
{
    return write(Token::Point3d(p));
}

// Eleven tokens in all. The unsigned parts keep their bits through the signed types: a Data1 of
// 0xFFFFFFFF is stored as -1 and cast back by the getter.
int CMemoryFiler::set(const _GUID& g)
{
    if (!write(Token::Int(static_cast<int>(g.Data1)))) return 0;
    if (!write(Token::Short(static_cast<short>(g.Data2)))) return 0;
    if (!write(Token::Short(static_cast<short>(g.Data3)))) return 0;
    for (int i = 0; i < 8; ++i)
        if (!write(Token::Char(static_cast<signed char>(g.Data4[i])))) return 0;
    return 1;
}

int CMemoryFiler::set(const CString& s)
{
    // The length is passed explicitly to keep characters after an embedded null, which
    // Token::String would cut off.
    Token k = Token::String(L"");
    k.s.assign(s.GetString(), static_cast<size_t>(s.GetLength()));
    return write(k);
}

int CMemoryFiler::set(const double& d)
{
    return write(Token::Double(d));
}
int CMemoryFiler::set(const __int64& n)
{
    return write(Token::Int64(n));
}
int CMemoryFiler::set(const int& n)
{
    return write(Token::Int(n));
}
int CMemoryFiler::set(const short& n)
{
    return write(Token::Short(n));
}
int CMemoryFiler::set(const char& c)
{
    return write(Token::Char(c));
}

// --- reading ---

int CMemoryFiler::get(unsigned char*& pData, int& n)
{
    // Cleared first, so that on every failing path the caller holds either null or a block to
    // delete, never a stale pointer.
    pData = nullptr;
    n = 0;
    const Token* pCount = read(kInt);
    if (!pCount) return 0;
    const __int64 count = pCount->n;
    if (count == 0) return 1;
    if (count < 0) return 0;
    // Allocate only what the stored bytes can fill: the count is untrusted.
    if (atEnd()) return 0;
    // Looks ahead without counting a call, so a size that contradicts the count is refused before
    // anything is allocated. A token of another type is left for the read below to report.
    const Token& next = m_tokens[static_cast<size_t>(m_nRead)];
    if (next.type == kBytes && static_cast<__int64>(next.bytes.size()) != count) return 0;
    if (next.type == kBytes) pData = new unsigned char[static_cast<size_t>(count)];
    const Token* pBytes = read(kBytes);
    if (!pBytes) return 0;  // the caller owns pData, allocated or not
    // Fits exactly: the read succeeded, so this is the token looked at above, whose size equals
    // the count allocated.
    std::copy(pBytes->bytes.begin(), pBytes->bytes.end(), pData);
    n = static_cast<int>(count);
    return 1;
}

// If the value cannot be read, the new flag is already stored while m_nValue is still the old one.
int CMemoryFiler::get(CGeomObjId* pId)
{
    const Token* pFlag = read(kChar);
    if (!pFlag) return 0;
    pId->m_bHost = pFlag->n != 0;
    const Token* pValue = read(pId->m_bHost ? kHostRef : kInt64);
    if (!pValue) return 0;
    pId->m_nValue = pValue->n;
    return 1;
}

int CMemoryFiler::get(CGeomVector2d* pV)
{
    return storeXY(read(kVector2d), pV);
}
int CMemoryFiler::get(CGeomPoint2d* pP)
{
    return storeXY(read(kPoint2d), pP);
}

int CMemoryFiler::get(CGeomMatrix3d* pM)
{
    const Token* k = read(kMatrix3d);
    if (!k) return 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) pM->m[i][j] = k->d[static_cast<size_t>(i * 4 + j)];
    return 1;
}

int CMemoryFiler::get(CGeomVector3d* pV)
{
    return storeXYZ(read(kVector3d), pV);
}
int CMemoryFiler::get(CGeomPoint3d* pP)
{
    return storeXYZ(read(kPoint3d), pP);
}

int CMemoryFiler::get(_GUID* pG)
{
    // Filled locally, so that a failure at any of the eleven reads leaves the caller's GUID whole
    // instead of half replaced.
    _GUID g;
    int n1 = 0;
    short n2 = 0, n3 = 0;
    if (!get(&n1) || !get(&n2) || !get(&n3)) return 0;
    g.Data1 = static_cast<uint32_t>(n1);
    g.Data2 = static_cast<uint16_t>(n2);
    g.Data3 = static_cast<uint16_t>(n3);
    for (int i = 0; i < 8; ++i) {
        char c = 0;
        if (!get(&c)) return 0;
        g.Data4[i] = static_cast<uint8_t>(c);
    }
    *pG = g;
    return 1;
}

// The stored size is handed over with the text, so an embedded null does not shorten the string.
int CMemoryFiler::get(CString* pS)
{
    const Token* k = read(kString);
    if (!k) return 0;
    *pS = CString(k->s.c_str(), static_cast<int>(k->s.size()));
    return 1;
}

int CMemoryFiler::get(double* pD)
{
    const Token* k = read(kDouble);
    if (!k) return 0;
    *pD = k->d[0];
    return 1;
}

// Each stores exactly the size of its type.
int CMemoryFiler::get(__int64* pN)
{
    return storeInteger(read(kInt64), pN);
}
int CMemoryFiler::get(int* pN)
{
    return storeInteger(read(kInt), pN);
}
int CMemoryFiler::get(short* pN)
{
    return storeInteger(read(kShort), pN);
}
int CMemoryFiler::get(char* pC)
{
    return storeInteger(read(kChar), pC);
}

// Sets only the value; m_bHost stays as the caller had it.
int CMemoryFiler::getAdesk(CGeomObjId* pId)
{
    const Token* k = read(kHostRef);
    if (!k) return 0;
    pId->m_nValue = k->n;
    return 1;
}

// --- filling by hand ---

CMemoryFiler& CMemoryFiler::put(const Token& t)
{
    Token k = t;
    // An Any token thus becomes an ordinary one with its default value, 0 or empty. A filer used
    // as an expectation therefore has no wildcards; those need the token list form of matches.
    k.any = false;
    m_tokens.push_back(k);
    return *this;
}

// Must keep the order and types of set(const _GUID&), or records built by hand would no longer
// read back.
CMemoryFiler& CMemoryFiler::putGuid(const _GUID& g)
{
    put(Token::Int(static_cast<int>(g.Data1)));
    put(Token::Short(static_cast<short>(g.Data2)));
    put(Token::Short(static_cast<short>(g.Data3)));
    for (int i = 0; i < 8; ++i) put(Token::Char(static_cast<signed char>(g.Data4[i])));
    return *this;
}

CMemoryFiler& CMemoryFiler::putObjId(const CGeomObjId& id)
{
    put(Token::Char(id.m_bHost ? 1 : 0));
    return put(id.m_bHost ? Token::HostRef(id.m_nValue) : Token::Int64(id.m_nValue));
}

// The count is stored as given, even when no bytes follow, so contradictory blocks can be built:
// putBlock(nullptr, 5) leaves a count of 5 alone, which set would refuse.
CMemoryFiler& CMemoryFiler::putBlock(const unsigned char* pData, int n)
{
    put(Token::Int(n));
    if (n > 0 && pData) put(Token::Bytes(std::vector<unsigned char>(pData, pData + n)));
    return *this;
}

// --- inspection ---

std::string CMemoryFiler::dump() const
{
    std::ostringstream o;
    for (size_t i = 0; i < m_tokens.size(); ++i) o << "  [" << i << "] " << m_tokens[i].describe() << "\n";
    return o.str();
}

testing::AssertionResult CMemoryFiler::matches(const std::vector<Token>& expected) const
{
    // Runs to the longer of the two lengths, so a missing tail and surplus tokens are both found.
    // With 3 tokens written and 5 expected, the first 3 are compared and index 3 reports the early
    // end. The length tests must come before either list is indexed.
    const size_t n = std::max(m_tokens.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= m_tokens.size())
            return testing::AssertionFailure() << "written sequence ends at token " << i << ", expected "
                                               << expected[i].describe() << "\nwritten:\n"
                                               << dump();
        if (i >= expected.size())
            return testing::AssertionFailure()
                   << "written sequence has more than the " << expected.size() << " expected tokens, next "
                   << m_tokens[i].describe() << "\nwritten:\n"
                   << dump();
        if (!m_tokens[i].sameAs(expected[i]))
            return testing::AssertionFailure() << "token " << i << " is " << m_tokens[i].describe()
                                               << ", expected " << expected[i].describe() << "\nwritten:\n"
                                               << dump();
    }
    return testing::AssertionSuccess();
}

// Compares tokens only; the read positions, call counts and forced failures of the two filers play
// no part.
testing::AssertionResult CMemoryFiler::matches(const CMemoryFiler& expected) const
{
    return matches(expected.m_tokens);
}
