/*
 * Holds the geometry of a duct end with up to two walls: outside sizes, end point, snap points,
 * elevation, plan side and the items fitted on each wall. Wall 0 uses the stored section, and wall
 * 1 adds the insulation gap on both sides. Sizes are kept in internal units, and
 * CGeomMeasure::ScaleLength turns them into drawing lengths wherever a point is computed. Many
 * methods work from getEnd, which lies the current wall's length along Z from the origin. Open
 * reads versions 0 to 13 through openBody, and Save writes version 13.
 */
#include "GeomConnDuct.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomListFiling.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomPlane.h"
#include "GeomSetting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using GeomConst::kPi;
using GeomConst::kTwoPi;

// Bits of the flag byte in a version 13 record. Their values are stored in files, so changing one
// would make existing records read wrongly.
enum : int
{
    kFlagDraw = 1,
    kFlagOption = 2,
    kFlagHasData = 4,
    kFlagDoubleWall = 8
};

// The lists of a wall replace what was there once their count is read; the failing item stays
// in the list. Older records counted them in ints, newer ones in a signed byte.
template <class Count>
int readItems(IGeomFiler* pFiler, AcObjArray<CGeomConnAcc>& aItems)
{
    // Count is the type the number of items was filed in; it has to fit the record's version, or
    // the items would be read from the wrong place.
    return GeomOpenRecords<Count>(pFiler, aItems, GeomListStart::kClearOnCount, GeomListFailed::kKept);
}

// Reads and drops an int count and that many values, one by one.
template <class T>
int skipIntList(IGeomFiler* pFiler)
{
    // A count of zero or less reads no values and still succeeds.
    int n = 0;
    if (!pFiler->get(&n)) return 0;
    for (int i = 0; i < n; ++i) {
        T value;
        if (!pFiler->get(&value)) return 0;
    }
    return 1;
}

int skipInt(IGeomFiler* pFiler)
{
    int n = 0;
    return pFiler->get(&n);
}

// The comparison does not wrap, so a caller working with full turns has to test both 0 and 2 pi.
bool nearAngle(double a, double b, double tol)
{
    return std::fabs(a - b) < tol;
}

}  // namespace

// With both lengths 0, the end point coincides with the origin until a length is set.
CGeomConnDuct::CGeomConnDuct(int bStartEnd)
    : CGeomConnNeck(),
      m_bStartEnd(bStartEnd),
      m_bDoubleWall(0),
      m_bDraw(1),
      m_bOption(1),
      m_bHasData(1),
      m_fInset{0.0, 0.0},
      m_fLength{0.0, 0.0},
      m_fProfileA{0.0, 0.0},
      m_fProfileB{0.0, 0.0},
      m_nProfile{0, 0},
      m_fInsulationGap(0.0)
{}

// The neck supplies the base part; the lengths, insets, names and item lists keep the defaults of
// a start end.
CGeomConnDuct::CGeomConnDuct(const CGeomConnNeck& neck) : CGeomConnDuct(1)
{
    CGeomConnNeck::operator=(neck);
}

CGeomConnDuct::CGeomConnDuct(const CGeomConnDuct& other) : CGeomConnDuct(0)
{
    *this = other;
}

CGeomConnDuct& CGeomConnDuct::operator=(const CGeomConnDuct& other)
{
    if (&other == this) return *this;
    CGeomConnNeck::operator=(other);
    copyValues(other);
    for (int k = 0; k < 2; ++k) {
        m_strName[k] = other.m_strName[k];
        m_aAcc[k] = other.m_aAcc[k];
        m_aLink[k] = other.m_aLink[k];
    }
    return *this;
}

CGeomConnDuct::CGeomConnDuct(CGeomConnDuct&& other) noexcept : CGeomConnDuct(0)
{
    *this = std::move(other);
}

CGeomConnDuct& CGeomConnDuct::operator=(CGeomConnDuct&& other) noexcept
{
    if (&other == this) return *this;
    CGeomConnNeck::operator=(std::move(other));
    // Reading other after its base part was moved from is fine here: copyValues takes just the
    // members declared in this class, which the base's move does not touch.
    copyValues(other);
    for (int k = 0; k < 2; ++k) {
        m_strName[k] = std::move(other.m_strName[k]);
        m_aAcc[k] = std::move(other.m_aAcc[k]);
        m_aLink[k] = std::move(other.m_aLink[k]);
    }
    return *this;
}

// The plain switches and sizes of both ends, for copying and moving alike.
void CGeomConnDuct::copyValues(const CGeomConnDuct& other)
{
    // A new plain member has to be added here, or both copies and moves would lose it.
    m_bStartEnd = other.m_bStartEnd;
    m_bDoubleWall = other.m_bDoubleWall;
    m_bDraw = other.m_bDraw;
    m_bOption = other.m_bOption;
    m_bHasData = other.m_bHasData;
    for (int k = 0; k < 2; ++k) {
        m_fInset[k] = other.m_fInset[k];
        m_fLength[k] = other.m_fLength[k];
        m_fProfileA[k] = other.m_fProfileA[k];
        m_fProfileB[k] = other.m_fProfileB[k];
        m_nProfile[k] = other.m_nProfile[k];
    }
    m_fInsulationGap = other.m_fInsulationGap;
}

// Replaces the base part alone; lengths, insets, profiles, names and item lists stay as they are.
CGeomConnDuct& CGeomConnDuct::operator=(const CGeomConnNeck& neck)
{
    CGeomConnNeck::operator=(neck);
    return *this;
}

CGeomConnDuct::~CGeomConnDuct() {}

double CGeomConnDuct::GetOutputX(int nWall) const
{
    // The gap lies on both sides of the section: width 10 and gap 1 give 12 for wall 1 and 10 for
    // wall 0.
    return m_fDimensionX + (nWall == 1 ? 2.0 * m_fInsulationGap : 0.0);
}

double CGeomConnDuct::GetOutputY(int nWall) const
{
    // A round section may be stored without a height.
    if (GeomConst::nearZero(m_fDimensionY)) return GetOutputX(nWall);
    return m_fDimensionY + (nWall == 1 ? 2.0 * m_fInsulationGap : 0.0);
}

double CGeomConnDuct::GetConnectorX(int nWall) const
{
    // The inset is taken off both sides: an outside width of 12 with an inset of 0.25 leaves 11.5.
    // A wall number other than 1 counts as wall 0.
    return GetOutputX(nWall) - 2.0 * m_fInset[nWall == 1 ? 1 : 0];
}

double CGeomConnDuct::GetConnectorY(int nWall) const
{
    return GetOutputY(nWall) - 2.0 * m_fInset[nWall == 1 ? 1 : 0];
}

CGeomPoint3d CGeomConnDuct::getEnd() const
{
    // The origin is already a drawing point, so just the length is scaled before it is added.
    return m_ptOrigin + m_vZDir * (CGeomMeasure::ScaleLength() * m_fLength[currentWall()]);
}

double CGeomConnDuct::getPerimeter() const
{
    // The gap is included whatever the current wall is, so this is the perimeter of the outside.
    const double Wo = m_fDimensionX + 2.0 * m_fInsulationGap;
    const double Ho = m_fDimensionY + 2.0 * m_fInsulationGap;
    switch (m_nShape) {
        case kGeomNodeRect:
            return 2.0 * (Wo + Ho);
        case kGeomNodeRound:
            return kPi * Wo;
        case kGeomNodeOval:
            // Two straight sides of Wo - Ho plus a full circle of diameter Ho. Wo = 20 and Ho = 10
            // give 20 + 31.42 = 51.42, the same as 40 + 1.1416 * 10.
            return 2.0 * Wo + (kPi - 2.0) * Ho;
        default:
            return 0.0;
    }
}

CGeomPoint3d CGeomConnDuct::getSnapPoint(_HOLDTYPEH nHorz, _HOLDTYPEV nVert) const
{
    const double fScale = CGeomMeasure::ScaleLength();
    // A round end stored without a height snaps round its width, as its outside height does.
    const double h = GeomConst::nearZero(m_fDimensionY) ? m_fDimensionX : m_fDimensionY;
    // Half sizes of the outside section, gap included: width 10 and gap 1 reach 6 internal units
    // from the centre, then scaled. The point is taken in the plane of the origin, not of the end
    // point. A hold value that is neither minus nor plus leaves the centre on that axis.
    const double s = (m_fDimensionX / 2.0 + m_fInsulationGap) * fScale;
    const double t = (h / 2.0 + m_fInsulationGap) * fScale;
    CGeomPoint3d pt = m_ptOrigin;
    if (nHorz == kHoldHMinus)
        pt -= m_vXDir * s;
    else if (nHorz == kHoldHPlus)
        pt += m_vXDir * s;
    const CGeomVector3d y = vYDir();
    if (nVert == kHoldVMinus)
        pt -= y * t;
    else if (nVert == kHoldVPlus)
        pt += y * t;
    return pt;
}

int CGeomConnDuct::getElevation(_ELEVATIONTYPE nType, double& fOut) const
{
    // The height is divided by the scale, so the result is in internal units like the sizes added
    // to it below.
    const double z = getEnd().z / CGeomMeasure::ScaleLength();
    // Set before the type is checked, so an unknown type returns 0 but still leaves the centre's
    // height in fOut.
    fOut = z;
    if (nType == kElevationCentre) return 1;
    if (nType != kElevationTop && nType != kElevationBottom) return 0;

    const double hw = m_fDimensionX / 2.0 + m_fInsulationGap;
    double b = 0.0;
    if (m_nShape == kGeomNodeRound) {
        // The cosine of 90 degrees minus alpha is the sine of alpha. A vertical axis gives no
        // reach, because the circle lies level, and a horizontal axis gives the full outside
        // radius.
        const double alpha = m_vZDir.angleTo(CGeomVector3d::kZAxis);
        b = std::fabs(std::cos(kPi / 2.0 - alpha)) * hw;
    } else {
        // The larger vertical reach of the two half diagonals of the outside rectangle.
        const double hh = m_fDimensionY / 2.0 + m_fInsulationGap;
        const CGeomVector3d y = vYDir();
        const CGeomVector3d d1 = m_vXDir * hw + y * hh;
        const CGeomVector3d d2 = y * hh - m_vXDir * hw;
        // Length times cosine is the vertical part of the half diagonal. The other two corners lie
        // opposite these two, so the absolute value covers them as well.
        const double b1 = d1.length() * std::fabs(std::cos(d1.angleTo(CGeomVector3d::kZAxis)));
        const double b2 = d2.length() * std::fabs(std::cos(d2.angleTo(CGeomVector3d::kZAxis)));
        b = std::max(b1, b2);
    }
    fOut = nType == kElevationTop ? z + b : z - b;
    return 1;
}

const wchar_t* CGeomConnDuct::GetPlanSideName() const
{
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const double fSetting = pSetting ? pSetting->m_fPlanSideAngleTol * kPi / 180.0 : 0.0;
    // The setting is in degrees and is turned into radians; the fixed tolerance is the lower
    // limit, also when there are no settings.
    const double tol = std::max(GeomConst::kFixedEps, fSetting);

    const double alpha = m_vZDir.angleTo(CGeomVector3d::kZAxis);
    // An end looking straight up or down has no side in plan.
    if (nearAngle(alpha, 0.0, tol) || nearAngle(alpha, kPi, tol)) return nullptr;
    // A horizontal axis at right angles to the duct's Z. Turning about it by 90 degrees minus
    // alpha brings Z level: at alpha = 60 degrees that is a further 30 degrees away from the
    // vertical. X gets the same turn, so it keeps its angle to Z.
    const CGeomVector3d n = CGeomVector3d::kZAxis.crossProduct(m_vZDir);
    if (n.length() < GeomConst::kFixedEps) return nullptr;

    // Lay a tilted end horizontal, then read the turn of its X axis about its Z axis.
    CGeomVector3d z = m_vZDir, x = m_vXDir;
    z.rotateBy(kPi / 2.0 - alpha, n);
    x.rotateBy(kPi / 2.0 - alpha, n);
    // Measured from x to the world's Z about z, over a full turn: 0 when x points up, which is
    // "Far", and pi when it points down, which is "Near". Angles just below a full turn also mean
    // up, hence the second test. An end not within the tolerance of a quarter turn gets no name.
    const double c = x.angleTo(CGeomVector3d::kZAxis, z);
    if (nearAngle(c, 0.0, tol) || nearAngle(c, kTwoPi, tol)) return L"Far";
    if (nearAngle(c, kPi / 2.0, tol)) return L"Bottom";
    if (nearAngle(c, kPi, tol)) return L"Near";
    if (nearAngle(c, 3.0 * kPi / 2.0, tol)) return L"Top";
    return nullptr;
}

void CGeomConnDuct::transformBy(const CGeomMatrix3d& m)
{
    CGeomShell::transformBy(m);
    // Each item carries its own mesh and frame, so it has to be moved along with the connector or
    // it would stay behind.
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < m_aAcc[k].length(); ++i) m_aAcc[k][i].transformBy(m);
        for (int i = 0; i < m_aLink[k].length(); ++i) m_aLink[k][i].transformBy(m);
    }
}

void CGeomConnDuct::reset()
{
    // The insets, the double-wall flag and the other switches are not reset below and keep their
    // values.
    CGeomAxis::reset();
    for (int k = 0; k < 2; ++k) {
        m_fLength[k] = 0.0;
        m_fProfileA[k] = 0.0;
        m_fProfileB[k] = 0.0;
        m_nProfile[k] = 0;
        m_strName[k].Empty();
        m_aAcc[k].setPhysicalLength(0);
        m_aLink[k].setPhysicalLength(0);
    }
    m_nShape = kGeomNodeNone;
    m_fDimensionX = 0.0;
    m_fDimensionY = 0.0;
    m_fInsulationGap = 0.0;
}

void CGeomConnDuct::reverse()
{
    // Taken before the transformation, while the origin and directions are still the old ones.
    const double L = m_fLength[currentWall()] * CGeomMeasure::ScaleLength();
    const CGeomVector3d y = vYDir();
    // Turns the connector by half a turn about its Y direction through the end point. With L = 4
    // the origin goes from 0 to 8 along the old Z, and as Z now points back, the end point stays
    // at 4. Negating both X and Z keeps the frame right-handed, so bodies are not mirrored.
    const CGeomMatrix3d m = CGeomMatrix3d::alignCoordSys(
        m_ptOrigin, m_vXDir, y, m_vZDir, m_ptOrigin + m_vZDir * (2.0 * L), -m_vXDir, y, -m_vZDir);
    transformBy(m);
    // The same section seen from the other side is the opposite kind of end.
    m_bStartEnd = m_bStartEnd ? 0 : 1;
}

void CGeomConnDuct::rotate(double angle)
{
    // Turning about the connector's own axis leaves both the end point and the origin where they
    // are.
    transformBy(CGeomMatrix3d::rotation(angle, m_vZDir, getEnd()));
}

double CGeomConnDuct::signedZDistanceTo(const CGeomPoint3d& p) const
{
    // Positive on the side Z points to, beyond the end. The result is in drawing lengths, not
    // internal units.
    return CGeomPlane(getEnd(), m_vZDir).signedDistanceTo(p);
}

int CGeomConnDuct::swapToComplement()
{
    CGeomConnNeck::swapToComplement();
    // Both complements are found before either name is replaced, so neither result can depend on a
    // name already changed.
    const CString strInner = ComplementName(0);
    const CString strOuter = ComplementName(1);
    m_strName[0] = strInner;
    m_strName[1] = strOuter;
    return 1;
}

int CGeomConnDuct::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A count byte holds no more than 127 items: such a list cannot be written.
    for (int k = 0; k < 2; ++k) {
        // Checked before the first write, so a list that is too long leaves nothing in the filer.
        if (!GeomListFits<char>(m_aAcc[k]) || !GeomListFits<char>(m_aLink[k])) return 0;
    }
    const char cVersion = 13;
    const char cFlags =
        static_cast<char>((m_bDraw ? kFlagDraw : 0) | (m_bOption ? kFlagOption : 0) |
                          (m_bHasData ? kFlagHasData : 0) | (m_bDoubleWall ? kFlagDoubleWall : 0));
    if (!pFiler->set(cVersion) || !pFiler->set(cFlags)) return 0;
    // A connector without data is filed as these two bytes alone, and openBody stops at the same
    // place.
    if (!m_bHasData) return 1;
    if (!CGeomConnNeck::Save(pFiler) || !pFiler->set(m_fInsulationGap)) return 0;
    // Each wall's values go together, with profile B before profile A. openBody reads version 13
    // in exactly this order, so a change here needs a new version.
    for (int k = 0; k < 2; ++k) {
        if (!pFiler->set(m_strName[k]) || !pFiler->set(m_fLength[k]) || !pFiler->set(m_fProfileB[k]) ||
            !pFiler->set(m_fProfileA[k]) || !pFiler->set(m_fInset[k]) ||
            !GeomSetByte(pFiler, m_nProfile[k]) || !GeomSaveRecords<char>(pFiler, m_aAcc[k]) ||
            !GeomSaveRecords<char>(pFiler, m_aLink[k]))
            return 0;
    }
    return 1;
}

int CGeomConnDuct::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Done after the version has been read, so a filer that fails at once leaves the connector
    // unchanged; an unknown version, however, already costs it its mesh. The defaults below are
    // needed because older records do not hold all of these values. Other members missing from a
    // record keep what they had.
    clear();
    m_nShape = kGeomNodeNone;
    m_bDoubleWall = 0;
    m_nProfile[0] = 0;
    m_nProfile[1] = 0;
    const int nVersion = cVersion;
    if (nVersion < 0 || nVersion > 13) return 0;
    if (!openBody(pFiler, nVersion)) return 0;

    if (nVersion >= 3 && nVersion <= 5) {
        // These old bodies never hide other lines.
        for (int i = 0; i < m_aFaces.length(); ++i) m_aFaces[i].m_cOpaque = 0;
    }
    // This has to wait until openBody has read the shape and sizes the body is built from.
    if (nVersion == 2) {
        // The record kept no mesh that can be used: the body is built from the data read. A shape
        // without a body leaves the connector without one; the record itself is sound.
        CreateShell();
    }
    return 1;
}

// Reads what follows the version number, returning 1 where the record of that version ends. Values
// read before a failure stay in the connector.
int CGeomConnDuct::openBody(IGeomFiler* pFiler, int nVersion)
{
    IGeomFiler* f = pFiler;
    // Versions 0 to 2 file the axis and the values of wall 0. Version 0 ends after the name,
    // version 1 adds an int that is dropped, and version 2 adds the profile and three lists.
    if (nVersion <= 2) {
        if (!CGeomAxis::Open(f) || !f->get(&m_fLength[0]) || !f->get(&m_fProfileA[0]) ||
            !f->get(&m_fProfileB[0]) || !GeomGetLowShort(f, m_nShape) || !f->get(&m_fDimensionX) ||
            !f->get(&m_fDimensionY) || !f->get(&m_strName[0]))
            return 0;
        if (nVersion == 0) return 1;
        if (!skipInt(f)) return 0;
        if (nVersion == 1) return 1;
        // The lists are not kept but have to be read through, so that the filer stands behind this
        // record for whatever comes next.
        return f->get(&m_nProfile[0]) && skipIntList<CGeomPoint3d>(f) && skipIntList<int>(f) &&
                       skipIntList<int>(f)
                   ? 1
                   : 0;
    }
    // From here on the record holds a mesh; the values are still those of wall 0.
    if (nVersion == 3) {
        return CGeomShell::Open(f) && f->get(&m_fLength[0]) && f->get(&m_fProfileA[0]) &&
                       f->get(&m_fProfileB[0]) && GeomGetLowShort(f, m_nShape) && f->get(&m_fDimensionX) &&
                       f->get(&m_fDimensionY) && f->get(&m_strName[0]) && skipInt(f) && f->get(&m_nProfile[0])
                   ? 1
                   : 0;
    }
    // Both walls have profile sizes, a profile and a name, but just one length is filed, that of
    // wall 0.
    if (nVersion == 4) {
        if (!CGeomShell::Open(f) || !f->get(&m_fLength[0]) || !f->get(&m_fProfileA[0]) ||
            !f->get(&m_fProfileB[0]) || !f->get(&m_fProfileA[1]) || !f->get(&m_fProfileB[1]) ||
            !GeomGetLowShort(f, m_nShape) || !f->get(&m_fDimensionX) || !f->get(&m_fDimensionY) ||
            !f->get(&m_fInsulationGap) || !f->get(&m_strName[0]) || !f->get(&m_strName[1]) || !skipInt(f) ||
            !f->get(&m_nProfile[0]) || !f->get(&m_nProfile[1]))
            return 0;
        // The record knew no flag: a gap made the end double-walled.
        m_bDoubleWall = std::fabs(m_fInsulationGap) >= GeomConst::kFixedEps ? 1 : 0;
        return 1;
    }
    // Versions 5 to 10 share this beginning, with the shape and the double-wall flag in a byte
    // each.
    if (nVersion <= 10) {
        if (!CGeomShell::Open(f) || !GeomGetLowByte(f, m_nShape) || !GeomGetLowByte(f, m_bDoubleWall) ||
            !f->get(&m_fDimensionX) || !f->get(&m_fDimensionY) || !f->get(&m_fInsulationGap))
            return 0;
        // Versions 5 to 7 file both names and then both lengths. Version 7 adds the accessory
        // lists, counted in ints.
        if (nVersion <= 7) {
            if (!f->get(&m_strName[0]) || !f->get(&m_strName[1]) || !f->get(&m_fLength[0]) ||
                !f->get(&m_fLength[1]))
                return 0;
            if (nVersion <= 6) return 1;
            return readItems<int>(f, m_aAcc[0]) && readItems<int>(f, m_aAcc[1]) ? 1 : 0;
        }
        // From version 8 on the values are grouped by wall. Version 8 has no profile sizes or
        // insets and counts its items in an int; versions 9 and 10 have both and use a byte for
        // the count.
        for (int k = 0; k < 2; ++k) {
            if (nVersion == 8) {
                if (!f->get(&m_strName[k]) || !f->get(&m_fLength[k]) || !f->get(&m_nProfile[k]) ||
                    !readItems<int>(f, m_aAcc[k]))
                    return 0;
            } else if (!f->get(&m_strName[k]) || !f->get(&m_fLength[k]) || !f->get(&m_fProfileB[k]) ||
                       !f->get(&m_fProfileA[k]) || !f->get(&m_fInset[k]) ||
                       !GeomGetLowByte(f, m_nProfile[k]) || !readItems<char>(f, m_aAcc[k])) {
                return 0;
            }
        }
        // Version 10 puts the draw switch at the very end; for the versions before it the member
        // keeps its value.
        if (nVersion == 10 && !GeomGetLowByte(f, m_bDraw)) return 0;
        return 1;
    }

    int nFlags = 0;
    // Version 13 packs all the switches into one byte at the front. Versions 11 and 12 file the
    // double-wall flag before the gap and the draw switch after the walls, and leave m_bOption and
    // m_bHasData as they are.
    if (nVersion == 13) {
        if (!GeomGetLowByte(f, nFlags)) return 0;
        m_bDraw = (nFlags & kFlagDraw) ? 1 : 0;
        m_bOption = (nFlags & kFlagOption) ? 1 : 0;
        m_bHasData = (nFlags & kFlagHasData) ? 1 : 0;
        m_bDoubleWall = (nFlags & kFlagDoubleWall) ? 1 : 0;
        if (!m_bHasData) return 1;
    }
    if (!CGeomConnNeck::Open(f)) return 0;
    if (nVersion < 13 && !GeomGetLowByte(f, m_bDoubleWall)) return 0;
    if (!f->get(&m_fInsulationGap)) return 0;
    for (int k = 0; k < 2; ++k) {
        if (!f->get(&m_strName[k]) || !f->get(&m_fLength[k]) || !f->get(&m_fProfileB[k]) ||
            !f->get(&m_fProfileA[k]) || !f->get(&m_fInset[k]) || !GeomGetLowByte(f, m_nProfile[k]) ||
            !readItems<char>(f, m_aAcc[k]))
            return 0;
        // The couplings are filed from version 12 on; a version 11 record leaves that list
        // untouched.
        if (nVersion >= 12 && !readItems<char>(f, m_aLink[k])) return 0;
    }
    if (nVersion < 13 && !GeomGetLowByte(f, m_bDraw)) return 0;
    return 1;
}
