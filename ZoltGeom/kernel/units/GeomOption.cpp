#include "GeomOption.h"

namespace {

// Built at load, destroyed at unload.
CGeomOption s_option;

}  // namespace

CGeomOption::CGeomOption() : m_nValue1(1), m_nValue2(1) {}
CGeomOption::CGeomOption(const CGeomOption& other) = default;
CGeomOption& CGeomOption::operator=(const CGeomOption& other) = default;
CGeomOption::~CGeomOption() = default;

CGeomOption* CGeomOption::GetOption()
{
    return &s_option;
}

double* CGeomOption::getBotElev() const
{
    return m_pBotElev.get();
}

double* CGeomOption::getTopElev() const
{
    return m_pTopElev.get();
}

// The value is copied before the old one is freed: the argument may be the old one.
void CGeomOption::setBotElev(double* pValue)
{
    m_pBotElev.reset(pValue ? new double(*pValue) : nullptr);
}

void CGeomOption::setTopElev(double* pValue)
{
    m_pTopElev.reset(pValue ? new double(*pValue) : nullptr);
}
