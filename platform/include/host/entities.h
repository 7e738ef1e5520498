#pragma once

// Host entities the system builds, derives from or meets in drawings. Each
// draws itself into the drawing contexts, transforms, answers its snap and
// grip points, intersects where it is a curve, and files its own data after
// the entity part through both filers, so a clone (a copy through the filer)
// carries its geometry and a class derived from one keeps the host's data
// when it files its base first.

#include "host/db.h"
#include <array>
#include <vector>

#include "host/gecurve.h"

// Curves: a parameter runs along the curve (lines 0 to length, arcs and
// circles by angle, polylines by vertex: k to k + 1 along segment k).
class PLATFORM_API AcDbCurve : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbCurve)
public:
    ~AcDbCurve() override;
    virtual bool isClosed() const { return false; }
    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    // eInvalidInput for a parameter off the curve.
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    AcDbCurve();
    // Snaps by mode: end, mid, centre, quadrant, node (none), nearest and
    // perpendicular (to the last point) on the curve's pieces.
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
};

class PLATFORM_API AcDbLine : public AcDbCurve
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbLine)
    ZHOST_DECLARE_FILING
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
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // start, middle, end
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

private:
    AcGePoint3d mStart, mEnd;
    AcGeVector3d mNormal;
};

// Its centre is in world coordinates; a file gives it in the circle's object coordinate system (the
// frame its normal fixes by the arbitrary-axis rule), which the circle keeps as read. A new normal
// leaves the centre where it stands.
class PLATFORM_API AcDbCircle : public AcDbCurve
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbCircle)
    ZHOST_DECLARE_FILING
public:
    AcDbCircle();
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    ~AcDbCircle() override;
    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& p);
    double radius() const { return mRadius; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    bool isClosed() const override { return true; }
    // Angles from the normal's arbitrary x axis (perpVector), 0 to 2 pi.
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // eNotApplicable for a transform that would make it an ellipse (unequal scales in its plane).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // centre, four quadrants

private:
    AcGePoint3d mCenter;  // in its object coordinate system
    AcGeVector3d mNormal;
    double mRadius;
};

// Angles are measured about the normal from its arbitrary x axis (perpVector). Its centre is in world
// coordinates, and in its object coordinate system in files, as a circle's.
class PLATFORM_API AcDbArc : public AcDbCurve
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbArc)
    ZHOST_DECLARE_FILING
public:
    AcDbArc();
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    ~AcDbArc() override;
    AcGePoint3d center() const;
    Acad::ErrorStatus setCenter(const AcGePoint3d& p);
    double radius() const { return mRadius; }
    Acad::ErrorStatus setRadius(double r);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    double startAngle() const { return mStart; }
    Acad::ErrorStatus setStartAngle(double a);
    double endAngle() const { return mEnd; }
    Acad::ErrorStatus setEndAngle(double a);
    // From the start angle to the end angle (taken above the start).
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // eNotApplicable for a transform that would make it an elliptic arc (unequal scales in its plane).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // start, middle, end, centre

private:
    AcGePoint3d mCenter;  // in its object coordinate system
    AcGeVector3d mNormal;
    double mRadius, mStart, mEnd;
};

// A lightweight polyline: 2D vertices in the plane of its normal at its
// elevation, each with the bulge of the segment that starts there (the tangent
// of a quarter of its included angle, positive counter-clockwise) and the
// segment's start and end widths. One with widths is drawn as the filled band
// they give (straight segments mitred where they meet), else as its centre line.
class PLATFORM_API AcDbPolyline : public AcDbCurve
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbPolyline)
    ZHOST_DECLARE_FILING
public:
    AcDbPolyline();
    explicit AcDbPolyline(unsigned int numVerts);  // room for the vertices; none added
    ~AcDbPolyline() override;
    // Inserts before the vertex at index (appends at numVerts()); a width of -1 keeps the default 0.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    unsigned int numVerts() const { return unsigned(mVerts.size()); }
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& pt) const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& pt) const;  // in world coordinates
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    bool isClosed() const override { return mClosed; }
    void setClosed(bool closed);
    double elevation() const { return mElevation; }
    void setElevation(double elevation);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // From the polyline's plane to world coordinates.
    AcGeMatrix3d planeTransform() const;

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // the vertices
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;  // lines and arcs

private:
    friend struct ZHostRecordAccess;  // a drawing's read gives a record filed without its constant width
                                      // the one its file kept
    struct Vertex
    {
        AcGePoint2d pt;
        double bulge, startWidth, endWidth;
    };
    std::vector<Vertex> mVerts;
    bool mClosed;
    Adesk::Int16 mOtherFlags;  // the bits of a file's flags but closed, kept as read
    double mConstantWidth;     // a file's (43): every segment's width where not 0, its vertices' own aside
    bool mWidthUnread;         // not filed: read from a binary record without it
    double mElevation;
    AcGeVector3d mNormal;
};

// A 2D solid: a filled triangle or quadrilateral. Its corners are given in
// the host's order: the outline runs 0, 1, 3, 2; three corners repeat the third.
// They are in world coordinates, and in its object coordinate system in files,
// as a circle's centre.
class PLATFORM_API AcDbSolid : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbSolid)
    ZHOST_DECLARE_FILING
public:
    AcDbSolid();
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
    ~AcDbSolid() override;
    Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;  // eInvalidIndex above 3
    Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pnt);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;

private:
    std::array<AcGePoint3d, 4> worldCorners() const;

    AcGePoint3d mPts[4];  // in its object coordinate system
    AcGeVector3d mNormal;
};

// Multi-line text. Its contents may hold format codes: "\P" ends a line,
// "\f...;" "\F...;" "\H...;" "\W...;" "\C...;" "\Q...;" "\T...;" "\A...;" set
// the format of what follows, braces group; none of them is measured. A stack
// ("\S1/2;", "\S3#4;", "\S+0.1^-0.2;") shows its parts on the line, a
// fraction's about a slash ("1/2", "3/4"), a tolerance's a space apart. A text
// of a width (other than 0) breaks its lines at spaces to stay within it; a
// word wider than it stands alone. Actual size: the longest line by the
// text-style rule (0.6 of the height per character, times the style's width
// factor) and the lines' height, each line after the first adding 5/3 of the
// text height times the line spacing factor.
class PLATFORM_API AcDbMText : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbMText)
    ZHOST_DECLARE_FILING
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
    double actualWidth() const;
    double actualHeight() const;
    // The lines as drawn: the contents without format codes, split at "\P" and wrapped within the width.
    std::vector<std::wstring> plainLines() const;

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // the location

private:
    friend struct ZHostRecordAccess;  // a drawing's read gives a record filed without its line spacing the
                                      // one its file kept
    AcGePoint3d mLocation;
    AcGeVector3d mNormal, mDirection;
    std::wstring mContents;
    double mHeight, mWidth;
    double mLineSpacing;  // a file's line spacing factor (44), as read; 1 by default
    bool mSpacingUnread;  // not filed: read from a binary record without it
    AttachmentPoint mAttachment;
    bool mByAngle;  // read by a file's angle alone (50), and saved so
    // The angle read (radians), saved while the direction is the one it gave: worked out of the
    // direction again, it would move at every save.
    double mAngle;
    AcDbObjectId mStyle;
};

namespace zhost {
// How many blocks deep the host follows references into blocks (to draw, measure, explode or snap
// to them): a reference nested deeper gives nothing, so that a long chain of blocks ends well
// inside the stack of a host's thread.
constexpr int kMaxBlockNesting = 64;
// How many segments one walk through a reference (its drawing, extents, explode or snaps, asked
// from outside every block) takes out of the blocks it enters, on all its paths together: once the
// walk has taken more, a reference it meets gives nothing. What is counted is the work each entity
// brings to drawing, measuring and snapping, as segmentsOf gives it, so that a block of few entities
// of many vertices takes as much as its vertices. Far above a block of a whole floor plan inserted
// once; only blocks that insert blocks several times, nested, and arrays of many cells multiply
// past it.
constexpr unsigned long long kMaxBlockSegments = 1000000;
// The walks a drawing read starts from its layouts take, together, at most kWalksOfADrawing walks'
// budgets, or one for each kSegmentsPerWalk segments the drawing draws itself (what its spaces hold
// and, once each, the blocks their references reach; not a block nothing inserts): past that each
// walk's budget is lowered, so that a small file of many references to such blocks is drawn in the
// time of a few. A drawing of a 500-line block inserted ten thousand times, nested or not, stays
// within it.
constexpr unsigned long long kWalksOfADrawing = 8;
constexpr unsigned long long kSegmentsPerWalk = 1000;
// The segments an entity is drawn with, which its extents, snaps and explode go through too: a
// line one, a polyline one for each straight piece, an arc, a circle or a polyline's arc one for
// each chord of at most 5 degrees the pictures draw it with (a circle 72), a text one for each
// character, a mesh or a solid the edges of its faces, a hatch the points of its loops and its
// pattern lines, a dimension or a leader those of the pieces it is drawn with; a reference one (its
// block is taken as it is entered), and any other entity (the system's own) those of what it draws
// in full, as the hidden and shaded displays draw it (every edge of its faces), whatever the view.
PLATFORM_API unsigned long long segmentsOf(const AcDbEntity* pEntity);
}  // namespace zhost

// An insert of a block: its entities drawn, exploded and measured through the
// block transform (block origin to the position, scaled by the scale factors
// along the block's axes, turned by the rotation about the normal, whose
// arbitrary x axis is the block's x axis). The position is in world
// coordinates, and in the normal's object coordinate system in files, as a
// circle's centre; a negative scale factor mirrors the block. A reference met
// inside its own block (directly or through other blocks: a damaged drawing's),
// nested deeper than zhost::kMaxBlockNesting, or met once its walk has taken
// more than zhost::kMaxBlockSegments out of blocks, draws, measures, explodes
// and snaps to nothing there.
class PLATFORM_API AcDbBlockReference : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbBlockReference)
    ZHOST_DECLARE_FILING
public:
    AcDbBlockReference();
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
    ~AcDbBlockReference() override;
    AcDbObjectId blockTableRecord() const { return mBlock; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
    AcGePoint3d position() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& p);
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double a);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n);
    // Block coordinates to world coordinates.
    AcGeMatrix3d blockTransform() const;
    // The extents of the block's entities placed by the block transform, then by parentXform;
    // eNotApplicable inside its own block or nested too deep.
    Acad::ErrorStatus geomExtentsBestFit(AcDbExtents& extents,
                                         const AcGeMatrix3d& parentXform = AcGeMatrix3d::kIdentity) const;

protected:
    // The block's entities that asked for a viewport pass in the last world pass, placed.
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // Every entity of the block, placed; false when one of them asks for a viewport pass.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // Moves, turns, scales (its scale factors) and mirrors it (its x scale, turned half round);
    // eNotApplicable, unchanged, for a transform that would shear its block's axes.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // New clones of the block's entities, transformed into place, in no database.
    // eNotApplicable without a block record that opens, inside its own block or nested too deep,
    // or where one of them cannot take the transform (a circle its unequal scales make an ellipse).
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The insertion point for kOsModeIns; other modes from the block's entities, placed.
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;  // the position
    // Grip 0 moves the position; other indices move nothing.
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The reference's fields but its normal, and its normal, which DXF gives after an array's (and
    // the binary form the scale factors after it).
    bool filePlacement(ZHostFields& f);
    bool fileNormal(ZHostFields& f);
    // Transforms the placement, and the lengths given along the block's x and y axes (an array's
    // spacings, when given) with it; eNotApplicable, all unchanged, where it cannot.
    Acad::ErrorStatus transformPlacement(const AcGeMatrix3d& xform, double* pAlongX, double* pAlongY);

private:
    friend struct ZHostRecordAccess;  // a drawing's read gives a record filed without its scale factors
                                      // those its file kept
    bool fileScale(ZHostFields& f);

    AcDbObjectId mBlock;
    AcGePoint3d mPosition;  // in its object coordinate system
    double mRotation;
    AcGeVector3d mNormal;
    AcGeVector3d mScale;                       // along the block's x, y and z axes
    bool mScaleUnread;                         // not filed: read from a binary record without them
    std::vector<AcDbObjectId> mViewportItems;  // not filed: the last world pass's
};

// An array insert: its block placed at each cell of a grid of rows and columns, the first cell at
// the position, columns along the block's x axis (turned by the rotation) and rows along its y axis,
// each a spacing apart. Drawing, explode and snaps walk every cell, each entering the block on its
// own; the extents are one cell's stretched over the grid. The counts are kept as the file gave
// them; one below 1 places a single row or column.
class PLATFORM_API AcDbMInsertBlock : public AcDbBlockReference
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbMInsertBlock)
    ZHOST_DECLARE_FILING
public:
    AcDbMInsertBlock();
    ~AcDbMInsertBlock() override;
    Adesk::UInt16 columns() const;
    Acad::ErrorStatus setColumns(Adesk::UInt16 n);  // eInvalidInput for 0 or above 32767
    Adesk::UInt16 rows() const;
    Acad::ErrorStatus setRows(Adesk::UInt16 n);
    double columnSpacing() const { return mColumnSpacing; }
    Acad::ErrorStatus setColumnSpacing(double d);
    double rowSpacing() const { return mRowSpacing; }
    Acad::ErrorStatus setRowSpacing(double d);

protected:
    // As a reference's; the spacings scale with the block's axes.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    Adesk::Int16 mColumns, mRows;  // as read: DXF's are 16-bit
    double mColumnSpacing, mRowSpacing;
};

// Dimensions keep their points, text and style; they draw their extension
// lines, dimension line, arrowheads and the measurement (or their own text),
// at the arrow size and text height their overrides (the ACAD application's
// DSTYLE extended data, kept as read) or else their style give, times the
// overall scale found so, and explode into lines, solids and text.
class PLATFORM_API AcDbDimension : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbDimension)
    ZHOST_DECLARE_FILING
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
    double elevation() const { return mElevation; }
    Acad::ErrorStatus setElevation(double elevation);
    double dimlfac() const { return mDimlfac; }  // the dimension's own measurement factor, 1 by default
    Acad::ErrorStatus setDimlfac(double factor);
    // The measured length (linear dimensions) times the measurement factor: the dimension's own where
    // it is not 1, else its overrides' or its style's.
    double measurement() const;

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    AcDbDimension();
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // The three line points (first and second extension line, dimension line), then the text.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    // Each grip named moves its point; other indices move nothing.
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    // The direction the dimension line runs (unit), for the linear dimensions.
    virtual AcGeVector3d lineDirection() const;
    std::vector<AcDbEntity*> pieces() const;  // what it draws, as new entities
    // The extension-line and dimension-line points of the linear dimensions.
    Acad::ErrorStatus setLinePoint(int which, const AcGePoint3d& p);
    // The sections of a linear dimension, a rotated one's angle at pRotation (null for an aligned one).
    bool fileLinear(ZHostFields& f, double* pRotation);
    AcGePoint3d mLinePoints[3];

private:
    AcGePoint3d mTextPosition;
    double mTextRotation;
    AcGeVector3d mNormal;
    AcDbObjectId mStyle;
    std::wstring mText;
    double mElevation, mDimlfac;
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
    ZHOST_DECLARE_FILING
public:
    AcDbAlignedDimension();
    ~AcDbAlignedDimension() override;
    ZHOST_LINEAR_DIMENSION_POINTS

protected:
    AcGeVector3d lineDirection() const override;
};

class PLATFORM_API AcDbRotatedDimension : public AcDbDimension
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbRotatedDimension)
    ZHOST_DECLARE_FILING
public:
    AcDbRotatedDimension();
    ~AcDbRotatedDimension() override;
    ZHOST_LINEAR_DIMENSION_POINTS
    double rotation() const { return mRotation; }
    Acad::ErrorStatus setRotation(double a);

protected:
    AcGeVector3d lineDirection() const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

private:
    double mRotation;
};
