/*
 * Keeps a branch outlet's data beside the pipe joint it extends and files it behind the pipe part,
 * under a version byte of its own. Assigning a plain pipe replaces the inherited part and leaves
 * the outlet fields alone. Save writes version 1; Open also takes version 0, which differs only in
 * how the branch reference is read.
 */
#include "GeomConnOlet.h"

#include "GeomFiler.h"

const wchar_t* const CGeomConnOlet::g_strVarName[] = {
    L"Mount",
    L"Orientation",
    L"TapSettlerRotation",
    L"TapSettlerInInset",
    L"TapSettlerInInsetCenter",
    L"TapSettlerInOutset",
    L"TapSettlerInOutsetCenter",
    L"TapSettlerOutInset",
    L"TapSettlerOutInsetCenter",
    L"TapSettlerOutOutset",
    L"TapSettlerOutOutsetCenter",
};
const int CGeomConnOlet::g_nVarName = static_cast<int>(sizeof(g_strVarName) / sizeof(g_strVarName[0]));

CGeomConnOlet::CGeomConnOlet()
    : CGeomConnPipe(),
      m_idBranch(),
      m_nPathConn(-1),
      m_fPathPosition(12.0),
      m_fSettlerRotation(0.0),
      m_fOrientation(90.0),
      m_strMount(L"Shop")
{}

CGeomConnOlet::CGeomConnOlet(const CGeomConnPipe& pipe) : CGeomConnOlet()
{
    CGeomConnPipe::operator=(pipe);
}

CGeomConnOlet& CGeomConnOlet::operator=(const CGeomConnPipe& pipe)
{
    CGeomConnPipe::operator=(pipe);
    return *this;
}

CGeomConnOlet::~CGeomConnOlet() {}

int CGeomConnOlet::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = 1;
    // The chain stops at the first failed write. Its order is the record layout, so Open has to
    // read the same fields in the same order.
    return pFiler->set(cVersion) && CGeomConnPipe::Save(pFiler) && pFiler->set(m_idBranch) &&
                   pFiler->set(static_cast<char>(m_nPathConn)) && pFiler->set(m_fPathPosition) &&
                   pFiler->set(m_fSettlerRotation) && pFiler->set(m_fOrientation) && pFiler->set(m_strMount)
               ? 1
               : 0;
}

int CGeomConnOlet::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // An unknown version is refused before the pipe part is touched.
    if (cVersion != 0 && cVersion != 1) return 0;
    if (!CGeomConnPipe::Open(pFiler)) return 0;
    // The first records kept the branch as an old object reference.
    if (!(cVersion == 0 ? pFiler->getAdesk(&m_idBranch) : pFiler->get(&m_idBranch))) return 0;
    char cPath = 0;
    if (!pFiler->get(&cPath)) return 0;
    // The byte 0xFF comes back as -1, meaning none, whether plain char is signed or not.
    m_nPathConn = static_cast<signed char>(cPath);
    return pFiler->get(&m_fPathPosition) && pFiler->get(&m_fSettlerRotation) &&
                   pFiler->get(&m_fOrientation) && pFiler->get(&m_strMount)
               ? 1
               : 0;
}
