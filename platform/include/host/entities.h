#pragma once

// Host entities the system builds, derives from or meets in drawings. So far
// they hold their defining values and transform them; drawing, snaps and
// filing of these entities come with the drawing contexts.

#include "host/db.h"

class PLATFORM_API AcDbLine : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbLine)
public:
    AcDbLine();
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
    ~AcDbLine() override;
    AcGePoint3d startPoint() const { return mStart; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
    AcGePoint3d endPoint() const { return mEnd; }
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d mStart, mEnd;
    AcGeVector3d mNormal;
};

class PLATFORM_API AcDbCircle : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbCircle)
public:
    AcDbCircle();
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    ~AcDbCircle() override;
    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& p);
    double radius() const { return mRadius; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

private:
    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    double mRadius;
};

class PLATFORM_API AcDbArc : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbArc)
public:
    AcDbArc();
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    ~AcDbArc() override;
    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& p);
    double radius() const { return mRadius; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double startAngle() const { return mStart; }
    Acad::ErrorStatus setStartAngle(double a);
    double endAngle() const { return mEnd; }
    Acad::ErrorStatus setEndAngle(double a);

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    double mRadius, mStart, mEnd;
};

class PLATFORM_API AcDbMText : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbMText)
public:
    enum AttachmentPoint
    {
        kTopLeft = 1,
        kTopCenter,
        kTopRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight,
    };
    AcDbMText();
    ~AcDbMText() override;
    AcGePoint3d location() const { return mLocation; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& p);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    AcGeVector3d direction() const { return mDirection; }
    Acad::ErrorStatus setDirection(const AcGeVector3d& d);
    ACHAR* contents() const;  // a copy; the caller frees it (acutDelBuffer)
    int setContents(const ACHAR* text);
    double textHeight() const { return mHeight; }
    Acad::ErrorStatus setTextHeight(double h);
    double width() const { return mWidth; }
    Acad::ErrorStatus setWidth(double w);
    AttachmentPoint attachment() const { return mAttachment; }
    Acad::ErrorStatus setAttachment(AttachmentPoint a);
    AcDbObjectId textStyle() const { return mStyle; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId id);

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    AcGePoint3d mLocation;
    AcGeVector3d mNormal, mDirection;
    std::wstring mContents;
    double mHeight, mWidth;
    AttachmentPoint mAttachment;
    AcDbObjectId mStyle;
};

class PLATFORM_API AcDbBlockReference : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbBlockReference)
public:
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    ~AcDbBlockReference() override;
    AcDbObjectId blockTableRecord() const { return mBlock; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double a);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // Block coordinates to world coordinates.
    AcGeMatrix3d blockTransform() const;

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    AcDbObjectId mBlock;
    AcGePoint3d mPosition;
    double mRotation;
    AcGeVector3d mNormal;
};

class PLATFORM_API AcDbDimension : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDimension)
public:
    ~AcDbDimension() override;
    AcGePoint3d textPosition() const { return mTextPosition; }
    Acad::ErrorStatus setTextPosition(const AcGePoint3d& p);
    double textRotation() const { return mTextRotation; }
    Acad::ErrorStatus setTextRotation(double a);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    AcDbObjectId dimensionStyle() const { return mStyle; }
    Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
    ACHAR* dimensionText() const;  // a copy; the caller frees it (acutDelBuffer)
    Acad::ErrorStatus setDimensionText(const ACHAR* text);

protected:
    AcDbDimension();
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The extension-line and dimension-line points of the linear dimensions.
    Acad::ErrorStatus setLinePoint(int which, const AcGePoint3d& p);
    AcGePoint3d mLinePoints[3];

private:
    AcGePoint3d mTextPosition;
    double mTextRotation;
    AcGeVector3d mNormal;
    AcDbObjectId mStyle;
    std::wstring mText;
};

#define ZHOST_LINEAR_DIMENSION_POINTS                       \
    AcGePoint3d xLine1Point() const                         \
    {                                                       \
        return mLinePoints[0];                              \
    }                                                       \
    Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p)  \
    {                                                       \
        return setLinePoint(0, p);                          \
    }                                                       \
    AcGePoint3d xLine2Point() const                         \
    {                                                       \
        return mLinePoints[1];                              \
    }                                                       \
    Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p)  \
    {                                                       \
        return setLinePoint(1, p);                          \
    }                                                       \
    AcGePoint3d dimLinePoint() const                        \
    {                                                       \
        return mLinePoints[2];                              \
    }                                                       \
    Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& p) \
    {                                                       \
        return setLinePoint(2, p);                          \
    }

class PLATFORM_API AcDbAlignedDimension : public AcDbDimension
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbAlignedDimension)
public:
    AcDbAlignedDimension();
    ~AcDbAlignedDimension() override;
    ZHOST_LINEAR_DIMENSION_POINTS
};

class PLATFORM_API AcDbRotatedDimension : public AcDbDimension
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbRotatedDimension)
public:
    AcDbRotatedDimension();
    ~AcDbRotatedDimension() override;
    ZHOST_LINEAR_DIMENSION_POINTS
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double a);

private:
    double mRotation;
};
