/*
 * Keeps the faces of a spool sheet, finds a face by grid cell and builds the matrices that place
 * image faces. The sheet owns its faces through raw pointers: copying clones them by kind, and
 * deleteFaces is the common way they are freed on assignment, reading, clearing and destruction.
 * Reading creates each face from its kind byte through NewFace and then lets the face read itself.
 * The matrix methods share faceToWorld, which combines the face's cells, the cell size and the
 * sheet's axis.
 */
#include "GeomEntSpool.h"

#include <cstdint>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomConst.h"
#include "GeomCurveUtil.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"
#include "GeomShell.h"

namespace {

const char kInternalVersion = 1;

// Clones by the type the face reports, which must agree with its real class because the casts are
// static. A new kind has to be added here and in NewFace, or copying a sheet turns its faces into
// null entries.
CGeomAccSpoolFace* copyFace(const CGeomAccSpoolFace* pFace)
{
    if (!pFace) return nullptr;
    switch (pFace->getType()) {
        case kSketchFaceReport:
            return new CGeomAccSpoolFaceReport(*static_cast<const CGeomAccSpoolFaceReport*>(pFace));
        case kSketchFaceImage:
            return new CGeomAccSpoolFaceImage(*static_cast<const CGeomAccSpoolFaceImage*>(pFace));
        case kSketchFacePicture:
            return new CGeomAccSpoolFacePicture(*static_cast<const CGeomAccSpoolFacePicture*>(pFace));
    }
    return nullptr;
}

// v x v, stopping at the top of the range where the square would not fit.
int64_t squareSaturated(int64_t v)
{
    // The square of this root is 9223372030926249001, which fits; that of 3037000500 does not.
    const int64_t kRoot = 3037000499;  // floor(sqrt(INT64_MAX))
    if (v > kRoot || v < -kRoot) return INT64_MAX;
    return v * v;
}

int64_t addSaturated(int64_t a, int64_t b)
{
    // Expects b not negative, as squares are: then INT64_MAX - b cannot overflow, and the test
    // comes before the sum could.
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

}  // namespace

CGeomAccSpoolFace* CGeomEntSpool::NewFace(int nKind)
{
    switch (nKind) {
        case kSketchFaceReport:
            return new CGeomAccSpoolFaceReport();
        case kSketchFaceImage:
            return new CGeomAccSpoolFaceImage();
        case kSketchFacePicture:
            return new CGeomAccSpoolFacePicture();
        default:
            return nullptr;
    }
}

CGeomEntSpool::CGeomEntSpool() : m_fCell(0.0) {}

// The default constructor runs first, so the assignment finds an empty face list to free.
CGeomEntSpool::CGeomEntSpool(const CGeomEntSpool& other) : CGeomEntSpool()
{
    *this = other;
}

CGeomEntSpool& CGeomEntSpool::operator=(const CGeomEntSpool& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    AcMemArray<CGeomAccSpoolFace*> aCopies;
    // Null entries are copied as null, so a face keeps its index in the copy.
    for (int i = 0; i < other.m_aFace.length(); ++i) aCopies.append(copyFace(other.m_aFace[i]));
    deleteFaces();
    // Only pointers are copied here; the array does not delete what they point to, so the new
    // faces now belong to m_aFace.
    m_aFace = aCopies;
    m_fCell = other.m_fCell;
    m_aObjId = other.m_aObjId;
    return *this;
}

CGeomEntSpool::~CGeomEntSpool()
{
    deleteFaces();
}

void CGeomEntSpool::deleteFaces()
{
    for (int i = 0; i < m_aFace.length(); ++i) delete m_aFace[i];
    // Dropping the freed pointers lets the method run again without deleting a face twice.
    m_aFace.setLogicalLength(0);
}

void CGeomEntSpool::clear()
{
    CGeomEntity::clear();
    deleteFaces();
    m_fCell = 0.0;
    m_aObjId.setLogicalLength(0);
}

// Turns the point into a column and a row and returns at once on the first face of the kind that
// holds them. Otherwise the smallest squared distance between cells decides. For cell (5, 0), a
// face over columns 0 to 2 and rows 0 to 2 has centre (1, 1) and distance 16 + 1 = 17; one over
// columns 7 to 9 has centre (8, 1) and 9 + 1 = 10, and wins.
int CGeomEntSpool::GetNearestFace(_SKETCHFACETYPE nKind, const CGeomPoint3d& point) const
{
    if (GeomConst::nearZero(m_fCell)) return -1;
    // A point far off the grid, or a quotient that is no number, still gives a cell.
    const int64_t col = GeomCurve::TruncToInt(point.x / m_fCell);
    const int64_t row = GeomCurve::TruncToInt(point.y / m_fCell);
    int nBest = -1;
    int64_t dBest = 0;
    for (int i = 0; i < m_aFace.length(); ++i) {
        const CGeomAccSpoolFace* pFace = m_aFace[i];
        if (!pFace || pFace->getType() != nKind) continue;
        const RECT& rc = pFace->m_rcCell;
        // Right and bottom are exclusive, so faces that share an edge do not both hold a cell on
        // it.
        if (rc.left <= col && col < rc.right && rc.top <= row && row < rc.bottom) return i;
        // Widened before adding, as two large cell numbers could overflow a 32-bit sum. The
        // halving drops the fraction: columns 0 to 3 give centre 1.
        const int64_t dx = (static_cast<int64_t>(rc.left) + rc.right) / 2 - col;
        const int64_t dy = (static_cast<int64_t>(rc.top) + rc.bottom) / 2 - row;
        const int64_t d = addSaturated(squareSaturated(dx), squareSaturated(dy));
        if (nBest < 0 || d <= dBest) {
            nBest = i;
            dBest = d;
        }
    }
    return nBest;
}

const CGeomAccSpoolFaceImage* CGeomEntSpool::imageFace(int nFace) const
{
    if (nFace < 0 || nFace >= m_aFace.length()) return nullptr;
    const CGeomAccSpoolFace* pFace = m_aFace[nFace];
    return pFace && pFace->getType() == kSketchFaceImage ? static_cast<const CGeomAccSpoolFaceImage*>(pFace)
                                                         : nullptr;
}

// The product applies from right to left: scale about the origin, shift to the face's centre, then
// place in the sheet's frame. The shift's y is negated because rows run down. With cell size 10,
// columns 2 to 6 and rows 0 to 4 give the centre (40, -20).
CGeomMatrix3d CGeomEntSpool::faceToWorld(const CGeomAccSpoolFaceImage& face) const
{
    const RECT& rc = face.m_rcCell;
    const CGeomVector3d vCentre((static_cast<double>(rc.left) + rc.right) * m_fCell / 2.0,
                                -(static_cast<double>(rc.top) + rc.bottom) * m_fCell / 2.0, 0.0);
    const CGeomAxis& sheet = *m_pShell;
    const CGeomMatrix3d toSheet = CGeomMatrix3d::alignCoordSys(
        CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1),
        sheet.m_ptOrigin, sheet.m_vXDir, sheet.vYDir(), sheet.m_vZDir);
    CGeomMatrix3d scale;
    scale.setToScaling(face.m_fScale, CGeomPoint3d());
    return toSheet * CGeomMatrix3d::translation(vCentre) * scale;
}

CGeomMatrix3d CGeomEntSpool::getImageMatrix(int nFace) const
{
    const CGeomAccSpoolFaceImage* pFace = imageFace(nFace);
    if (!pFace) return CGeomMatrix3d();
    // Turns the view's axes onto X, Y and Z. Up x view gives the right-hand X: up (0, 1, 0) and
    // view (0, 0, 1) give (1, 0, 0), hence no turn. Both vectors must be perpendicular unit
    // vectors for this to be a pure rotation.
    const CGeomMatrix3d fromView = CGeomMatrix3d::alignCoordSys(
        CGeomPoint3d(), pFace->m_vUp.crossProduct(pFace->m_vView), pFace->m_vUp, pFace->m_vView,
        CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    // The base point is subtracted after the turn, so it is in view coordinates; it lands on the
    // face's centre.
    return faceToWorld(*pFace) * CGeomMatrix3d::translation(-pFace->m_ptBase.asVector()) * fromView;
}

CGeomMatrix3d CGeomEntSpool::getToWorldMatrix(int nFace) const
{
    const CGeomAccSpoolFaceImage* pFace = imageFace(nFace);
    return pFace ? faceToWorld(*pFace) : CGeomMatrix3d();
}

// The record holds the version, the ids, the face count, the faces and last the cell size. A
// failure before that last step leaves the cell size 0, with which GetNearestFace finds nothing.
int CGeomEntSpool::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    deleteFaces();
    m_fCell = 0.0;
    m_aObjId.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (!GeomOpenList<short>(pFiler, m_aObjId, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                             [pFiler, cVersion](CGeomObjId& id) {
                                 return cVersion == 0 ? pFiler->getAdesk(&id) : pFiler->get(&id);
                             }))
        return 0;
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // A negative count runs no pass and so reads as no faces.
    for (int i = 0; i < nCount; ++i) {
        char cKind = 0;
        if (!pFiler->get(&cKind)) return 0;
        CGeomAccSpoolFace* pFace = NewFace(cKind);
        if (!pFace) return 0;
        m_aFace.append(pFace);  // owned from here, whether or not its record reads
        if (!pFace->Open(pFiler)) return 0;
    }
    return pFiler->get(&m_fCell);
}

int CGeomEntSpool::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler || !GeomListFits<short>(m_aFace) || !GeomListFits<short>(m_aObjId)) return 0;
    // Checked ahead of the first byte, because the writing loop uses each pointer without a test.
    for (int i = 0; i < m_aFace.length(); ++i) {
        if (!m_aFace[i]) return 0;
    }
    if (!pFiler->set(kInternalVersion) || !GeomSaveValues<short>(pFiler, m_aObjId) ||
        !pFiler->set(static_cast<short>(m_aFace.length())))
        return 0;
    for (int i = 0; i < m_aFace.length(); ++i) {
        // This byte is what OpenInternal hands to NewFace, so a kind must keep its number and fit
        // in a char.
        const char cKind = static_cast<char>(m_aFace[i]->getType());
        if (!pFiler->set(cKind) || !m_aFace[i]->Save(pFiler)) return 0;
    }
    return pFiler->set(m_fCell);
}
