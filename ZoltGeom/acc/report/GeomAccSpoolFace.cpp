/*
 * Files what the kinds of face have in common, the cell rectangle and the border flag. Sides are
 * LONGs in memory and shorts in the record, so they are range-checked before saving and widened on
 * loading. The derived faces call this Open and Save inside their own records, right after their
 * own version byte.
 */
#include "GeomAccSpoolFace.h"

#include <climits>

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {

const char kVersion = 1;

// Keeps the narrowing free of loss: 32767 passes, while 32768 would turn into -32768 as a short.
bool fitsShort(LONG n)
{
    return n >= SHRT_MIN && n <= SHRT_MAX;
}

// Leaves nSide as it was when the read fails.
int getSide(IGeomFiler* pFiler, LONG& nSide)
{
    short s = 0;
    if (!pFiler->get(&s)) return 0;
    nSide = s;
    return 1;
}

}  // namespace

CGeomAccSpoolFace::CGeomAccSpoolFace() : m_rcCell{0, 0, 0, 0}, m_bBorder(0) {}

CGeomAccSpoolFace::~CGeomAccSpoolFace() {}

int CGeomAccSpoolFace::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_rcCell = RECT{0, 0, 0, 0};
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    // The filed order is top, bottom, left, right, not RECT's own left, top, right, bottom; Save
    // must keep to it.
    if (!getSide(pFiler, m_rcCell.top) || !getSide(pFiler, m_rcCell.bottom) ||
        !getSide(pFiler, m_rcCell.left) || !getSide(pFiler, m_rcCell.right))
        return 0;
    if (cVersion == 0) return 1;
    m_bBorder = 0;
    return GeomGetLowByte(pFiler, m_bBorder);
}

int CGeomAccSpoolFace::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !fitsShort(m_rcCell.top) || !fitsShort(m_rcCell.bottom) || !fitsShort(m_rcCell.left) ||
        !fitsShort(m_rcCell.right))
        return 0;
    return pFiler->set(kVersion) && GeomSetShort(pFiler, m_rcCell.top) &&
                   GeomSetShort(pFiler, m_rcCell.bottom) && GeomSetShort(pFiler, m_rcCell.left) &&
                   GeomSetShort(pFiler, m_rcCell.right) && GeomSetByte(pFiler, m_bBorder)
               ? 1
               : 0;
}
