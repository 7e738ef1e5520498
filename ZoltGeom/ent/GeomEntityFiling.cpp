// The records of CGeomEntity: the public block shared by every entity class and the stand-alone
// record that puts the public and the internal block behind a version byte.

#include "GeomBody.h"
#include "GeomEntity.h"
#include "GeomFiler.h"
#include "GeomImage.h"
#include "GeomShell.h"
#include "GeomVarListScope.h"
#include "GeomVarScope.h"
#include "GeomViewPort.h"
#include "GeomWire.h"

namespace {

const char kPublicVersion = 4;
const char kRecordVersion = 0;
const char kInternalVersion = 0;
// The point count is filed as a short; more points are cut to the first ones.
const int kMaxPoints = 0x7FFF;

// The flag byte of the public block: the draw type in the low bits, then one bit for each
// optional part that follows it.
const int kFlagDrawType = 0x07;
const int kFlagView = 0x08;
const int kFlagWire = 0x10;
const int kFlagImage = 0x20;
const int kFlagBody = 0x40;

// Creates the part empty and reads it; the entity owns it even when the read fails.
template <class T>
int openPart(IGeomFiler* pFiler, T*& pPart)
{
    delete pPart;
    pPart = new T();
    return pPart->Open(pFiler);
}

template <class T>
void dropPart(T*& pPart)
{
    delete pPart;
    pPart = nullptr;
}

}  // namespace

int CGeomEntity::SavePublic(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const int nKind = static_cast<int>(m_dwKind);
    if (!pFiler->set(kPublicVersion) || !pFiler->set(m_Id) || !pFiler->set(nKind) || !m_pShell->Save(pFiler))
        return 0;
    const int nPoints = m_aPoints.length() < kMaxPoints ? m_aPoints.length() : kMaxPoints;
    const short nCount = static_cast<short>(nPoints);
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < nPoints; ++i) {
        if (!pFiler->set(m_aPoints[i])) return 0;
    }
    if (!m_pSizeVars->Save(pFiler) || !m_pIdentVars->Save(pFiler) || !m_pList->Save(pFiler)) return 0;

    int nFlags = m_nDrawType & kFlagDrawType;
    if (m_pView) nFlags |= kFlagView;
    if (m_pWire) nFlags |= kFlagWire;
    if (m_pImage) nFlags |= kFlagImage;
    if (m_pBody) nFlags |= kFlagBody;
    const char cFlags = static_cast<char>(nFlags);
    if (!pFiler->set(cFlags)) return 0;
    if (m_pView && !m_pView->Save(pFiler)) return 0;
    if (m_pWire && !m_pWire->Save(pFiler)) return 0;
    if (m_pImage && !m_pImage->Save(pFiler)) return 0;
    if (m_pBody && !m_pBody->Save(pFiler)) return 0;
    return 1;
}

int CGeomEntity::OpenPublic(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    // Wire and body are emptied but kept: the older versions leave the body as it is now.
    clear();
    dropPart(m_pView);
    dropPart(m_pImage);

    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kPublicVersion) return 0;
    int nKind = 0;
    switch (cVersion) {
        case 0:
        case 1:
            // Version 0 has no pattern and kind word: they keep what they held before the read.
            if (!m_pShell->Open(pFiler) || !openLegacyWire(pFiler) || !m_pSizeVars->Open(pFiler) ||
                !m_pIdentVars->Open(pFiler))
                return 0;
            if (cVersion == 1) {
                if (!pFiler->get(&m_Id) || !pFiler->get(&nKind)) return 0;
                m_dwKind = static_cast<DWORD>(nKind);
            }
            // These versions carry the class's internal block inside the public one.
            return OpenInternal(pFiler);
        case 2:
            if (!pFiler->get(&m_Id) || !pFiler->get(&nKind)) return 0;
            m_dwKind = static_cast<DWORD>(nKind);
            return m_pShell->Open(pFiler) && openLegacyWire(pFiler) && openPart(pFiler, m_pView) &&
                           m_pSizeVars->Open(pFiler) && m_pIdentVars->Open(pFiler) && m_pList->Open(pFiler)
                       ? 1
                       : 0;
        default:
            if (!pFiler->get(&m_Id) || !pFiler->get(&nKind)) return 0;
            m_dwKind = static_cast<DWORD>(nKind);
            return m_pShell->Open(pFiler) && openPoints(pFiler) && m_pSizeVars->Open(pFiler) &&
                           m_pIdentVars->Open(pFiler) && m_pList->Open(pFiler) &&
                           openFlaggedParts(pFiler, cVersion)
                       ? 1
                       : 0;
    }
}

// The wireframe record of versions 0 to 2, which also holds the points and the draw type. A
// wire that holds nothing is not kept.
int CGeomEntity::openLegacyWire(IGeomFiler* pFiler)
{
    CGeomWire* pWire = new CGeomWire();
    char cDrawType = 0;
    const int bOk = pWire->OpenDrawType(pFiler, m_aPoints, cDrawType);
    delete m_pWire;
    m_pWire = pWire;
    if (m_pWire->isEmpty()) dropPart(m_pWire);
    if (bOk) m_nDrawType = cDrawType;
    return bOk;
}

// A signed short count: a negative one reads as no point. Points are appended as they are
// read, a run at a time where they stay, so a damaged count allocates no more than a run ahead;
// a failed read keeps the points before it.
int CGeomEntity::openPoints(IGeomFiler* pFiler)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    const int kRun = 64;
    for (int nDone = 0; nDone < nCount;) {
        const int nRun = nCount - nDone < kRun ? nCount - nDone : kRun;
        const int nHeld = m_aPoints.length();
        m_aPoints.setLogicalLength(nHeld + nRun);
        const int nRead = pFiler->getPoints(m_aPoints.asArrayPtr() + nHeld, nRun);
        if (nRead != nRun) {
            m_aPoints.setLogicalLength(nHeld + (nRead > 0 && nRead < nRun ? nRead : 0));
            return 0;
        }
        nDone += nRun;
    }
    return 1;
}

// The flag byte of versions 3 and 4 and the optional parts it announces. Version 3 knows no
// body: its bit is not looked at and the body stays as the reset left it.
int CGeomEntity::openFlaggedParts(IGeomFiler* pFiler, char cVersion)
{
    char cFlags = 0;
    if (!pFiler->get(&cFlags)) return 0;
    m_nDrawType = cFlags & kFlagDrawType;
    dropPart(m_pWire);
    if (cVersion >= 4) dropPart(m_pBody);
    if ((cFlags & kFlagView) && !openPart(pFiler, m_pView)) return 0;
    if ((cFlags & kFlagWire) && !openPart(pFiler, m_pWire)) return 0;
    if ((cFlags & kFlagImage) && !openPart(pFiler, m_pImage)) return 0;
    if (cVersion >= 4 && (cFlags & kFlagBody) && !openPart(pFiler, m_pBody)) return 0;
    return 1;
}

int CGeomEntity::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kRecordVersion) && SavePublic(pFiler) && SaveInternal(pFiler) ? 1 : 0;
}

int CGeomEntity::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kRecordVersion) return 0;
    return OpenPublic(pFiler) && OpenInternal(pFiler) ? 1 : 0;
}

int CGeomEntity::OpenInternal(IGeomFiler* pFiler)
{
    char cVersion = 0;
    return pFiler && pFiler->get(&cVersion) ? 1 : 0;
}

int CGeomEntity::SaveInternal(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kInternalVersion) ? 1 : 0;
}
