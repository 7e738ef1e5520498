/*
 * Holds one option record built at load and hands out its address, so callers share and edit the
 * same object. The two elevations are heap numbers the record owns, with null meaning no value.
 * Copying goes through the setters, which duplicate the number, so two records do not share an
 * elevation.
 */
#include "GeomOption.h"

namespace {

// Built at load, destroyed at unload.
CGeomOption s_option;

void CopyTexts(CStringArray& target, const CStringArray& source)
{
    target.RemoveAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i) target.Add(source.GetAt(i));
}

// Copies the value before freeing the old one: the argument may be the old one.
void ReplaceElev(double*& pElev, const double* pValue)
{
    double* pNew = pValue ? new double(*pValue) : nullptr;
    delete pElev;
    pElev = pNew;
}

}  // namespace

CGeomOption::CGeomOption() : m_nValue1(1), m_nValue2(1), m_pBotElev(nullptr), m_pTopElev(nullptr) {}

// Delegation nulls both elevation pointers first, because the assignment deletes whatever they
// hold.
CGeomOption::CGeomOption(const CGeomOption& other) : CGeomOption()
{
    *this = other;
}

CGeomOption& CGeomOption::operator=(const CGeomOption& other)
{
    // Needed for the text lists: CopyTexts empties its target before reading the source, so
    // self-assignment would lose them.
    if (this == &other) return *this;
    m_strText1 = other.m_strText1;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    m_strText4 = other.m_strText4;
    m_strText5 = other.m_strText5;
    m_strText6 = other.m_strText6;
    m_nValue1 = other.m_nValue1;
    m_nValue2 = other.m_nValue2;
    m_strText7 = other.m_strText7;
    CopyTexts(m_arrText1, other.m_arrText1);
    CopyTexts(m_arrText2, other.m_arrText2);
    CopyTexts(m_arrText3, other.m_arrText3);
    m_arrValues = other.m_arrValues;
    setTopElev(other.m_pTopElev);
    setBotElev(other.m_pBotElev);
    return *this;
}

CGeomOption::~CGeomOption()
{
    delete m_pBotElev;
    delete m_pTopElev;
}

CGeomOption* CGeomOption::GetOption()
{
    return &s_option;
}

// The pointer is the record's own storage and dangles after the next setBotElev.
double* CGeomOption::getBotElev() const
{
    return m_pBotElev;
}

double* CGeomOption::getTopElev() const
{
    return m_pTopElev;
}

void CGeomOption::setBotElev(double* pValue)
{
    ReplaceElev(m_pBotElev, pValue);
}

void CGeomOption::setTopElev(double* pValue)
{
    ReplaceElev(m_pTopElev, pValue);
}
