/*
 * Holds the data of a branch tap beside its duct end and files both, reading back every version
 * from 0 to 11. Open checks the version, openBody reads the layout that belongs to it, and
 * convertSide then adapts records up to version 3, which needs the side and the frame already
 * read. Assigning a duct end or a neck changes the inherited part only; the tap's own fields are
 * copied in one place, copyTapFields.
 */
#include "GeomConnTap.h"

#include "GeomFiler.h"

#include <cmath>

namespace {

const int kVersion = 11;

const double kDefaultParams[5] = {0.0, 12.0, 0.0, 90.0, 90.0};

int readParams(IGeomFiler* pFiler, double* pParams, int n)
{
    // Stops at the first failure; parameters read before it keep their new values.
    for (int i = 0; i < n; ++i) {
        if (!pFiler->get(&pParams[i])) return 0;
    }
    return 1;
}

int skipDoubles(IGeomFiler* pFiler, int n)
{
    for (int i = 0; i < n; ++i) {
        double f = 0.0;
        if (!pFiler->get(&f)) return 0;
    }
    return 1;
}

// Into [0, 360] as the first records expect: above 360 comes down to at most 360, below 0 comes
// up to at least 0. A value that is not a number stays as it is.
double wrapDegrees(double f)
{
    if (!std::isfinite(f)) return f;
    if (f > 360.0) {
        // 725 gives 5, while 720 gives 360 and not 0, so a full turn stays a full turn.
        const double r = std::fmod(f, 360.0);
        return r == 0.0 ? 360.0 : r;
    }
    if (f < 0.0) {
        // -90 gives 270. A multiple of 360, or a value so close below 0 that the sum rounds to
        // 360, gives 0.
        const double r = std::fmod(f, 360.0) + 360.0;
        return r >= 360.0 ? 0.0 : r;
    }
    return f;
}

}  // namespace

CGeomConnTap::CGeomConnTap() : CGeomConnDuct(0), m_idBranch(), m_strMount(L"Shop")
{
    for (int i = 0; i < 5; ++i) m_fTapParam[i] = kDefaultParams[i];
}

CGeomConnTap::CGeomConnTap(const CGeomConnDuct& conn) : CGeomConnTap()
{
    CGeomConnDuct::operator=(conn);
}

CGeomConnTap::CGeomConnTap(const CGeomConnNeck& neck) : CGeomConnTap()
{
    CGeomConnDuct::operator=(neck);
}

CGeomConnTap::CGeomConnTap(const CGeomConnTap& other) : CGeomConnDuct(other)
{
    // The tap's own parameters have no value until this call, so a field added to the class has to
    // be added to copyTapFields too.
    copyTapFields(other);
}

CGeomConnTap& CGeomConnTap::operator=(const CGeomConnTap& other)
{
    if (&other == this) return *this;
    CGeomConnDuct::operator=(other);
    copyTapFields(other);
    return *this;
}

CGeomConnTap& CGeomConnTap::operator=(const CGeomConnDuct& conn)
{
    CGeomConnDuct::operator=(conn);
    return *this;
}

CGeomConnTap& CGeomConnTap::operator=(const CGeomConnNeck& neck)
{
    CGeomConnDuct::operator=(neck);
    return *this;
}

CGeomConnTap::~CGeomConnTap() {}

void CGeomConnTap::copyTapFields(const CGeomConnTap& other)
{
    m_idBranch = other.m_idBranch;
    m_strSide = other.m_strSide;
    for (int i = 0; i < 5; ++i) m_fTapParam[i] = other.m_fTapParam[i];
    m_strMount = other.m_strMount;
}

int CGeomConnTap::IsIdentical(const CGeomConnTap& other) const
{
    // Text is compared with case, so "shop" and "Shop" differ. A parameter that is not a number
    // makes the taps differ, even a tap from itself.
    if (m_strSide != other.m_strSide || m_strMount != other.m_strMount) return 0;
    for (int i = 0; i < 5; ++i) {
        if (m_fTapParam[i] != other.m_fTapParam[i]) return 0;
    }
    return 1;
}

int CGeomConnTap::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = kVersion;
    if (!pFiler->set(cVersion) || !CGeomConnDuct::Save(pFiler) || !pFiler->set(m_idBranch) ||
        !pFiler->set(m_strSide))
        return 0;
    for (int i = 0; i < 5; ++i) {
        if (!pFiler->set(m_fTapParam[i])) return 0;
    }
    return pFiler->set(m_strMount);
}

int CGeomConnTap::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Read as signed, the byte 0xFF becomes -1 and is refused.
    const int nVersion = static_cast<signed char>(cVersion);
    if (nVersion < 0 || nVersion > kVersion) return 0;
    if (!openBody(pFiler, nVersion)) return 0;
    if (nVersion <= 3) convertSide();
    return 1;
}

int CGeomConnTap::openBody(IGeomFiler* pFiler, int nVersion)
{
    IGeomFiler* f = pFiler;
    // These records hold only the frame of the end, so the rest of the duct part stays as it was.
    if (nVersion <= 2) {
        if (!CGeomAxis::Open(f) || !f->getAdesk(&m_idBranch) || !f->get(&m_strSide) ||
            !readParams(f, m_fTapParam, 4))
            return 0;
        // Version 0 has no mount and leaves the present one, "Shop" in a new tap; version 1 has a
        // flag byte and version 2 the text.
        if (nVersion == 1) {
            char cField = 0;
            if (!f->get(&cField)) return 0;
            m_strMount = cField ? L"Field" : L"Shop";
        } else if (nVersion == 2 && !f->get(&m_strMount)) {
            return 0;
        }
        return 1;
    }

    if (!CGeomConnDuct::Open(f)) return 0;
    int bRef = 0;
    if (nVersion == 10 && !m_idBranch.m_bHost) {
        // This version wrote the plain value where the reference was not the host's.
        bRef = f->get(&m_idBranch.m_nValue);
    } else if (nVersion >= 11) {
        bRef = f->get(&m_idBranch);
    } else {
        bRef = f->getAdesk(&m_idBranch);
    }
    // Up to version 4 the fifth parameter is not stored and keeps its value, 90 in a new tap.
    const int nParams = nVersion <= 4 ? 4 : 5;
    if (!bRef || !f->get(&m_strSide) || !readParams(f, m_fTapParam, nParams) || !f->get(&m_strMount))
        return 0;
    // Versions 6, 7 and 9 end with one or two further numbers, which are read past so that the
    // next object starts at the right place.
    if (nVersion == 6) return skipDoubles(f, 1);
    if (nVersion == 7 || nVersion == 9) return skipDoubles(f, 2);
    return 1;
}

void CGeomConnTap::convertSide()
{
    if (m_strSide.CompareNoCase(L"In") == 0) return;
    // Y follows as Z x X, so negating X alone turns the section half round about Z.
    m_vXDir = -m_vXDir;
    m_fTapParam[2] = wrapDegrees(m_fTapParam[2] + 180.0);
}
