// Host entities: their values and transforms.
#include <cmath>

#include "HostInternal.h"
#include "host/entities.h"
#include "host/services.h"

namespace {

// The angle of a transformed in-plane direction, measured about the transformed normal.
double angleAfter(double angle, const AcGeVector3d& normal, const AcGeMatrix3d& m, AcGeVector3d& newNormal)
{
    // Angles are counted from this in-plane axis, which depends on the normal alone.
    // blockTransform starts from the same perpVector axis, so the two must change together or
    // stored rotations would turn.
    AcGeVector3d xAxis = normal.perpVector().normal();
    AcGeVector3d dir = xAxis;
    dir.rotateBy(angle, normal);
    // These are directions, so only the linear part of m acts on them and a translation leaves the
    // angle as it was.
    AcGeVector3d nx = (m * xAxis), nd = (m * dir);
    newNormal = (m * normal).normal();
    if (m.det() < 0.0) newNormal.negate();  // a mirror keeps the normal's side
    // The axis is derived afresh from the new normal, because later readers of the angle have only
    // that normal to find the zero direction from.
    AcGeVector3d refX = newNormal.perpVector().normal();
    (void)nx;
    // Normal cross x gives a right-handed frame, so positive angles run counterclockwise seen from
    // the tip of the new normal.
    AcGeVector3d refY = newNormal.crossProduct(refX);
    // Both arguments carry the length of nd, so a uniform scale cancels out. The result lies
    // between -pi and pi: a quarter turn about the normal takes 0 to pi/2, while 3*pi/2 under the
    // identity comes back as -pi/2.
    return std::atan2(nd.dotProduct(refY), nd.dotProduct(refX));
}

// One NaN or infinite coordinate fails the whole point; the point setters call this before they
// touch the entity.
bool finite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
// Tests that a vector can be normalised, not that its length is 1: (0, 0, 5) passes and the
// callers store (0, 0, 1). Zero length and NaN or infinite lengths fail. Directions in the plane
// are tested with it too.
bool unitNormal(const AcGeVector3d& n)
{
    return !n.isZeroLength() && std::isfinite(n.length());
}

}  // namespace

// --- line -------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbLine)
AcDbLine::AcDbLine() : mNormal(AcGeVector3d::kZAxis) {}
// The points are stored as given; the finite check is made in the setters.
AcDbLine::AcDbLine(const AcGePoint3d& s, const AcGePoint3d& e)
    : mStart(s), mEnd(e), mNormal(AcGeVector3d::kZAxis)
{}
AcDbLine::~AcDbLine() = default;
Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p)
{
    // The check comes before assertWriteEnabled, so a refused value returns with the entity
    // unchanged and without needing it open for write. The other checked setters keep this order.
    if (!finite(p)) return Acad::eInvalidInput;
    // This has to precede the assignment: it checks that the object is open for write and lets the
    // database record the old state for undo.
    assertWriteEnabled();
    mStart = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mEnd = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    // The stored normal is kept at unit length, which the later geometry relies on.
    mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mStart.transformBy(m);
    mEnd.transformBy(m);
    AcGeVector3d n = (m * mNormal);
    // A matrix that flattens the normal to nothing, such as a projection along it, leaves no
    // direction to normalise, so the old normal stays.
    if (!n.isZeroLength()) mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::subGetGeomExtents(AcDbExtents& e) const
{
    e = AcDbExtents(mStart, mEnd);
    return Acad::eOk;
}

// --- circle and arc -----------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbCircle)
AcDbCircle::AcDbCircle() : mNormal(AcGeVector3d::kZAxis), mRadius(0.0) {}
// A constructor has no status to return, so unusable input is replaced: a bad normal becomes the z
// axis, and a radius of -2 or NaN becomes 0.
AcDbCircle::AcDbCircle(const AcGePoint3d& c, const AcGeVector3d& n, double r)
    : mCenter(c), mNormal(unitNormal(n) ? n.normal() : AcGeVector3d::kZAxis), mRadius(r >= 0.0 ? r : 0.0)
{}
AcDbCircle::~AcDbCircle() = default;
Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mCenter = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double r)
{
    // Written as !(r >= 0.0) because a NaN fails every comparison and would slip past r < 0.0. A
    // radius of 0 is accepted.
    if (!(r >= 0.0) || !std::isfinite(r)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = r;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mCenter.transformBy(m);
    AcGeVector3d n = m * mNormal;
    if (!n.isZeroLength()) mNormal = n.normal();
    // The radius takes the matrix's single scale factor: 3 becomes 6 under a uniform scale of 2.
    mRadius *= m.scale();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::subGetGeomExtents(AcDbExtents& e) const
{
    // The circle's box in world coordinates: per axis, r * sqrt(1 - n_i^2).
    AcGeVector3d d;
    // With radius 2 and normal (0.6, 0, 0.8) the half sizes come to 1.6, 2 and 1.2; with the z
    // axis as normal they are 2, 2 and 0. The formula holds only for a unit normal.
    for (unsigned i = 0; i < 3; ++i) {
        double s = 1.0 - mNormal[i] * mNormal[i];
        // Rounding can leave a normal's component a hair above 1, making s slightly negative; the
        // clamp keeps the square root from giving NaN.
        d[i] = mRadius * std::sqrt(s > 0.0 ? s : 0.0);
    }
    e = AcDbExtents(mCenter - d, mCenter + d);
    return Acad::eOk;
}

ZHOST_RX_DEFINE_MEMBERS(AcDbArc)
AcDbArc::AcDbArc() : mNormal(AcGeVector3d::kZAxis), mRadius(0.0), mStart(0.0), mEnd(0.0) {}
// The normal and radius fall back as in the circle's constructor, while the two angles are stored
// unchecked and unwrapped.
AcDbArc::AcDbArc(const AcGePoint3d& c, const AcGeVector3d& n, double r, double s, double e)
    : mCenter(c),
      mNormal(unitNormal(n) ? n.normal() : AcGeVector3d::kZAxis),
      mRadius(r >= 0.0 ? r : 0.0),
      mStart(s),
      mEnd(e)
{}
AcDbArc::~AcDbArc() = default;
Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mCenter = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setRadius(double r)
{
    if (!(r >= 0.0) || !std::isfinite(r)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = r;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a)
{
    // Any finite angle in radians is kept as given, without wrapping: -pi/2 and 3*pi/2 remain
    // different stored values for the same direction.
    if (!std::isfinite(a)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mStart = a;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setEndAngle(double a)
{
    if (!std::isfinite(a)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mEnd = a;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    AcGeVector3d n;
    // Both angles are worked out while mNormal still holds the old normal, since they are measured
    // from its reference axis. Assigning mNormal first would read them in the wrong plane. Both
    // calls yield the same n.
    double s = angleAfter(mStart, mNormal, m, n), e = angleAfter(mEnd, mNormal, m, n);
    if (m.det() < 0.0) std::swap(s, e);  // a mirror runs the arc the other way
    mCenter.transformBy(m);
    mNormal = n;
    mStart = s;
    mEnd = e;
    mRadius *= m.scale();
    return Acad::eOk;
}

// --- text ---------------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbMText)
AcDbMText::AcDbMText()
    : mNormal(AcGeVector3d::kZAxis),
      mDirection(AcGeVector3d::kXAxis),
      mHeight(0.2),
      mWidth(0.0),
      mAttachment(kTopLeft)
{}
AcDbMText::~AcDbMText() = default;
Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mLocation = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d)
{
    // The direction needs only a usable length; it is not compared with the normal here, so
    // keeping the two perpendicular is up to the caller.
    if (!unitNormal(d)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mDirection = d.normal();
    return Acad::eOk;
}
ACHAR* AcDbMText::contents() const
{
    // The caller gets its own copy and must release it with acutDelString; later changes to the
    // text do not reach it.
    return acutNewString(mContents.c_str());
}
int AcDbMText::setContents(const ACHAR* text)
{
    assertWriteEnabled();
    // A null pointer clears the text, since a std::wstring cannot be assigned from null. The
    // return value is then 0, otherwise the number of characters stored.
    mContents = text ? text : L"";
    return int(mContents.size());
}
Acad::ErrorStatus AcDbMText::setTextHeight(double h)
{
    // The height must be above zero, whereas setWidth also accepts 0.
    if (!(h > 0.0) || !std::isfinite(h)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mHeight = h;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setWidth(double w)
{
    if (!(w >= 0.0) || !std::isfinite(w)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mWidth = w;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a)
{
    // An enum can hold a value cast from any integer, so the range is checked; this relies on
    // kTopLeft and kBottomRight being the lowest and highest attachment values.
    if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
    assertWriteEnabled();
    mAttachment = a;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id)
{
    // The id is stored without being opened or checked, so a null id is accepted as well.
    assertWriteEnabled();
    mStyle = id;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    double s = m.scale();
    mLocation.transformBy(m);
    AcGeVector3d d = m * mDirection, n = m * mNormal;
    if (!d.isZeroLength()) mDirection = d.normal();
    if (!n.isZeroLength()) mNormal = n.normal();
    // Height and width grow by the same factor, which keeps their proportion: 0.2 and 10 become
    // 0.5 and 25 under a uniform scale of 2.5.
    mHeight *= s;
    mWidth *= s;
    return Acad::eOk;
}

// --- block reference ----------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbBlockReference)
AcDbBlockReference::AcDbBlockReference() : mRotation(0.0), mNormal(AcGeVector3d::kZAxis) {}
// The block id and position are taken unchecked; the reference starts unrotated in a plane facing
// the z axis.
AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& p, AcDbObjectId block)
    : mBlock(block), mPosition(p), mRotation(0.0), mNormal(AcGeVector3d::kZAxis)
{}
AcDbBlockReference::~AcDbBlockReference() = default;
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    assertWriteEnabled();
    mBlock = id;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mPosition = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setRotation(double a)
{
    if (!std::isfinite(a)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mRotation = a;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = n.normal();
    return Acad::eOk;
}
// Builds the matrix from block coordinates to the world: the block's origin lands on mPosition and
// its z axis on the normal. With position (5, 0, 0) and the z axis as normal, block point (0, 0,
// 3) goes to (5, 0, 3) whatever the rotation.
AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    AcGeVector3d x = mNormal.perpVector().normal();
    x.rotateBy(mRotation, mNormal);
    // Taken after x has been turned, so y turns with it and the axes stay square and right-handed.
    AcGeVector3d y = mNormal.crossProduct(x);
    AcGeMatrix3d m;
    m.setCoordSystem(mPosition, x, y, mNormal);
    return m;
}
Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    AcGeVector3d n;
    // The old normal is still needed here, so the new one is received in n and stored only
    // afterwards.
    mRotation = angleAfter(mRotation, mNormal, m, n);
    mNormal = n;
    mPosition.transformBy(m);
    return Acad::eOk;
}

// --- dimensions ---------------------------------------------------------------

ZHOST_RX_DEFINE_MEMBERS(AcDbDimension)
AcDbDimension::AcDbDimension() : mTextRotation(0.0), mNormal(AcGeVector3d::kZAxis) {}
AcDbDimension::~AcDbDimension() = default;
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p)
{
    if (!finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextPosition = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setTextRotation(double a)
{
    if (!std::isfinite(a)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextRotation = a;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n)
{
    if (!unitNormal(n)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = n.normal();
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id)
{
    assertWriteEnabled();
    mStyle = id;
    return Acad::eOk;
}
ACHAR* AcDbDimension::dimensionText() const
{
    return acutNewString(mText.c_str());
}
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text)
{
    assertWriteEnabled();
    // Null clears the text here as well, but the caller gets a status instead of a length.
    mText = text ? text : L"";
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setLinePoint(int which, const AcGePoint3d& p)
{
    // The index is checked before mLinePoints is touched: 0, 1 and 2 are valid, and anything else
    // is refused without a write.
    if (which < 0 || which > 2 || !finite(p)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mLinePoints[which] = p;
    return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subTransformBy(const AcGeMatrix3d& m)
{
    assertWriteEnabled();
    mTextPosition.transformBy(m);
    // The three line points move together with the text position, so the parts of the dimension
    // keep their places relative to each other under a move or turn.
    for (auto& p : mLinePoints) p.transformBy(m);
    AcGeVector3d n = m * mNormal;
    if (!n.isZeroLength()) mNormal = n.normal();
    return Acad::eOk;
}

// This class sets up no values of its own; its starting state is that of AcDbDimension.
ZHOST_RX_DEFINE_MEMBERS(AcDbAlignedDimension)
AcDbAlignedDimension::AcDbAlignedDimension() = default;
AcDbAlignedDimension::~AcDbAlignedDimension() = default;

ZHOST_RX_DEFINE_MEMBERS(AcDbRotatedDimension)
AcDbRotatedDimension::AcDbRotatedDimension() : mRotation(0.0) {}
AcDbRotatedDimension::~AcDbRotatedDimension() = default;
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double a)
{
    // NaN and infinities are refused; any other angle is stored without being reduced to one turn.
    if (!std::isfinite(a)) return Acad::eInvalidInput;
    assertWriteEnabled();
    mRotation = a;
    return Acad::eOk;
}
