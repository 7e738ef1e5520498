#include "GeomVarScope.h"

#include "GeomVarFiling.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace {

// A scope's variables read a few at a time, each made where it is read, then moved into the
// scope's list together: the list takes a block of the size it needs (most scopes hold one or two
// variables) rather than a growth step of default-made variables for each scope.
class VariableRun
{
public:
    VariableRun() = default;
    VariableRun(const VariableRun&) = delete;
    VariableRun& operator=(const VariableRun&) = delete;
    ~VariableRun() { clear(); }

    bool full() const { return m_n == kSize; }
    // A new variable at the end of the run.
    CGeomVariable& add()
    {
        CGeomVariable* p = new (slot(m_n)) CGeomVariable();
        ++m_n;
        return *p;
    }
    // The last variable, which did not read, leaves the run.
    void dropLast() { slot(--m_n)->~CGeomVariable(); }
    // The run joins the list (its block growing to what it needs, or doubling) and is emptied.
    void moveInto(AcObjArray<CGeomVariable>& aVars)
    {
        const long long nNeed = static_cast<long long>(aVars.length()) + m_n;
        if (nNeed > aVars.physicalLength()) {
            const long long nRoom =
                std::min<long long>(std::max(nNeed, 2LL * aVars.physicalLength()), INT_MAX);
            aVars.setPhysicalLength(static_cast<int>(nRoom));
        }
        for (int i = 0; i < m_n; ++i) aVars.append(std::move(*slot(i)));
        clear();
    }

    static constexpr int kSize = 8;

private:
    CGeomVariable* slot(int i)
    {
        return std::launder(reinterpret_cast<CGeomVariable*>(m_room + sizeof(CGeomVariable) * i));
    }
    void clear()
    {
        while (m_n > 0) dropLast();
    }
    alignas(CGeomVariable) unsigned char m_room[kSize * sizeof(CGeomVariable)];
    int m_n = 0;
};

}  // namespace

CGeomVarScope::CGeomVarScope() {}

CGeomVarScope::CGeomVarScope(const wchar_t* szName) : m_strName(szName ? szName : L"") {}

CGeomVarScope::CGeomVarScope(const CGeomVarScope& other) : m_strName(other.m_strName), m_aVars(other.m_aVars)
{}

CGeomVarScope& CGeomVarScope::operator=(const CGeomVarScope& other)
{
    m_strName = other.m_strName;
    m_aVars = other.m_aVars;  // nothing when it is the same array
    return *this;
}

CGeomVarScope::CGeomVarScope(CGeomVarScope&& other) noexcept
    : m_strName(std::move(other.m_strName)), m_aVars(std::move(other.m_aVars))
{}

CGeomVarScope& CGeomVarScope::operator=(CGeomVarScope&& other) noexcept
{
    m_strName = std::move(other.m_strName);
    m_aVars = std::move(other.m_aVars);
    return *this;
}

CGeomVarScope::~CGeomVarScope() {}

CGeomVariable* CGeomVarScope::Variable(int nIndex)
{
    return nIndex >= 0 && nIndex < m_aVars.length() ? &m_aVars[nIndex] : nullptr;
}

const CGeomVariable* CGeomVarScope::Variable(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_aVars.length() ? &m_aVars[nIndex] : nullptr;
}

CGeomVariable* CGeomVarScope::Variable(const wchar_t* szName)
{
    return Variable(GeomFindLastByName(m_aVars, szName));
}

const CGeomVariable* CGeomVarScope::Variable(const wchar_t* szName) const
{
    return Variable(GeomFindLastByName(m_aVars, szName));
}

CGeomVariable* CGeomVarScope::AddVariable(const CGeomVariable& var)
{
    const int i = GeomFindLastByName(m_aVars, var.getName());
    if (i >= 0) {
        m_aVars[i] = var;
        return &m_aVars[i];
    }
    m_aVars.append(var);
    return &m_aVars[m_aVars.length() - 1];
}

CGeomVariable* CGeomVarScope::SetVariable(const CGeomVariable& var)
{
    CGeomVariable* pVar = Variable(var.getName());
    if (pVar) pVar->setValue(var);
    return pVar;
}

int CGeomVarScope::DelVariable(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_aVars.length()) return 0;
    m_aVars.removeAt(nIndex);
    return 1;
}

int CGeomVarScope::DelVariable(const wchar_t* szName)
{
    return DelVariable(GeomFindLastByName(m_aVars, szName));
}

double CGeomVarScope::GetVarDblValue(const wchar_t* szName) const
{
    const CGeomVariable* pVar = Variable(szName);
    return pVar ? pVar->getDouble() : 0.0;
}

int CGeomVarScope::GetVarIntValue(const wchar_t* szName) const
{
    const CGeomVariable* pVar = Variable(szName);
    return pVar ? pVar->getInteger() : 0;
}

CString CGeomVarScope::GetVarStrValue(const wchar_t* szName) const
{
    const CGeomVariable* pVar = Variable(szName);
    return pVar ? pVar->getString() : CString();
}

void CGeomVarScope::setLock(int nLock)
{
    for (int i = m_aVars.length() - 1; i >= 0; --i) m_aVars[i].setLock(nLock);
}

void CGeomVarScope::clear()
{
    m_aVars.setPhysicalLength(0);
}

// Version 1: char version, name, short count, the variables. Version 0 had no name.
int CGeomVarScope::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    m_strName.Empty();
    m_aVars.setPhysicalLength(0);
    if (cVersion != 0 && cVersion != 1) return 0;
    if (cVersion == 1 && !pFiler->get(&m_strName)) return 0;
    // A short count, then each variable; a negative count reads none, and a variable that does not
    // read ends the list with those before it.
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    if (nCount > 0 && nCount <= VariableRun::kSize) {
        // No more than a run holds: the variables are made in the list itself (no more ahead of
        // the file than the run would make) and read where they stay; the list ends as the run
        // would leave it, with those read before a failure, at exactly that room.
        m_aVars.setLogicalLength(nCount);
        for (int i = 0; i < nCount; ++i) {
            if (!m_aVars[i].Open(pFiler)) {
                m_aVars.setPhysicalLength(i);
                return 0;
            }
        }
        return 1;
    }
    VariableRun run;
    for (int i = 0; i < nCount; ++i) {
        if (!run.add().Open(pFiler)) {
            run.dropLast();
            run.moveInto(m_aVars);
            return 0;
        }
        if (run.full()) run.moveInto(m_aVars);
    }
    run.moveInto(m_aVars);
    return 1;
}

int CGeomVarScope::Save(IGeomFiler* pFiler) const
{
    if (!GeomListFits<short>(GeomFiledVariableCount(m_aVars))) return 0;
    const char cVersion = 1;
    if (!pFiler->set(cVersion) || !pFiler->set(m_strName)) return 0;
    return GeomSaveVariables(pFiler, m_aVars);
}
