#pragma once

// Leaders: the plain leader (vertices in a plane, an optional arrowhead at the
// first vertex, straight or spline), the multileader (leader lines with a
// dogleg each) and the multileader style it takes its dogleg, landing gap and
// arrow size from.

#include "host/entities.h"

class PLATFORM_API AcDbLeader : public AcDbCurve
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbLeader)
    ZHOST_DECLARE_FILING
public:
    AcDbLeader();
    ~AcDbLeader() override;
    void setPlane(const AcGePlane& plane);
    AcGePlane plane() const { return mPlane; }
    AcGeVector3d normal() const { return mPlane.normal(); }
    // Appends the point as given (callers project it onto the plane); false for a point that is not finite.
    Adesk::Boolean appendVertex(const AcGePoint3d& point);
    void removeLastVertex();
    int numVertices() const { return int(mVertices.size()); }
    AcGePoint3d vertexAt(int index) const;  // the origin for an index out of range
    Adesk::Boolean setVertexAt(int index, const AcGePoint3d& point);
    void setDimensionStyle(const AcDbHardPointerId& styleId);
    AcDbHardPointerId dimensionStyle() const { return mStyle; }
    void enableArrowHead();
    void disableArrowHead();
    bool hasArrowHead() const { return mArrow; }
    void setToSplineLeader();
    void setToStraightLeader();
    bool isSplined() const { return mSpline; }
    // The colour of the leader line (by block until set).
    void setDimclrd(const AcCmColor& color);
    AcCmColor dimclrd() const { return mDimclrd; }
    Acad::ErrorStatus getEndParam(double& param) const override;  // vertex k at parameter k
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

protected:
    // The line through the vertices, then the arrowhead (the style's arrow size, 0.18 without one).
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // the vertices
    Acad::ErrorStatus subExplode(
        AcDbVoidPtrArray& entitySet) const override;  // lines and the arrowhead solid

private:
    std::vector<AcDbEntity*> pieces() const;
    AcGePlane mPlane;
    std::vector<AcGePoint3d> mVertices;
    AcDbObjectId mStyle;
    bool mArrow, mSpline;
    AcCmColor mDimclrd;
};

class PLATFORM_API AcDbMLeaderStyle : public AcDbObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbMLeaderStyle)
    ZHOST_DECLARE_FILING
public:
    AcDbMLeaderStyle();  // dogleg 0.36, landing gap 0.09, arrow size 0.18
    ~AcDbMLeaderStyle() override;
    double doglegLength() const { return mDogleg; }
    Acad::ErrorStatus setDoglegLength(double length);  // negative or non-finite lengths are refused
    double landingGap() const { return mGap; }
    Acad::ErrorStatus setLandingGap(double gap);
    double arrowSize() const { return mArrow; }
    Acad::ErrorStatus setArrowSize(double size);

private:
    double mDogleg, mGap, mArrow;
};

class PLATFORM_API AcDbMLeader : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbMLeader)
    ZHOST_DECLARE_FILING
public:
    AcDbMLeader();
    ~AcDbMLeader() override;
    Acad::ErrorStatus setPlane(const AcGePlane& plane);
    AcGePlane plane() const { return mPlane; }
    // A new leader line starting at the point (where its arrowhead is); answers its index.
    Acad::ErrorStatus addLeaderLine(const AcGePoint3d& point, int& leaderLineIndex);
    Acad::ErrorStatus addLastVertex(int leaderLineIndex, const AcGePoint3d& point);
    Acad::ErrorStatus numVertices(int leaderLineIndex, int& num) const;
    Acad::ErrorStatus getVertex(int leaderLineIndex, int index, AcGePoint3d& point) const;
    Acad::ErrorStatus getLeaderLineIndexes(AcArray<int>& leaderLineIndexes) const;
    Acad::ErrorStatus setDoglegDirection(int leaderLineIndex, const AcGeVector3d& vector);
    Acad::ErrorStatus getDoglegDirection(int leaderLineIndex, AcGeVector3d& vector) const;
    Acad::ErrorStatus setMLeaderStyle(AcDbObjectId styleId);
    AcDbObjectId MLeaderStyle() const { return mStyle; }

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    // Each leader line, its dogleg of the style's length from its last vertex, and its arrowhead.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;

private:
    struct Line
    {
        std::vector<AcGePoint3d> vertices;
        AcGeVector3d dogleg;
    };
    AcGePlane mPlane;
    std::vector<Line> mLines;
    AcDbObjectId mStyle;
};
