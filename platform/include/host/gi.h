#pragma once

// Drawing contexts of the CAD host: the world and viewport passes, their
// geometry, sub-entity traits, the viewport's camera, text styles and images.
//
// The stand-in's contexts (HostWorldDraw, HostViewportDraw) record every
// primitive with the traits in force into a HostGiRecording, in world
// coordinates (the geometry's model transforms already applied), so tests can
// inspect what was drawn and a person can look at it as SVG (host/gisvg.h).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/db.h"

class AcGiSubEntityTraits;
class AcGiTextStyle;
class AcGiWorldDraw;

enum AcGiRegenType
{
    eAcGiRegenTypeInvalid = 0,
    kAcGiStandardDisplay = 2,  // the 2D wireframe display: entities may leave the work to the viewport pass
    kAcGiHideOrShadeCommand = 3,
    kAcGiRenderCommand = 4,
    kAcGiForExplode = 5,
};

enum AcGiFillType
{
    kAcGiFillAlways = 1,
    kAcGiFillNever = 2,
};

enum AcGiArcType
{
    kAcGiArcSimple = 0,  // the arc alone
    kAcGiArcSector,      // closed through the centre
    kAcGiArcChord,       // closed by its chord
};

// Per-shell extras the host may take; the stand-in records none of them.
class AcGiEdgeData;
class AcGiFaceData;
class AcGiVertexData;

// --- images -----------------------------------------------------------------

// One pixel: blue, green, red, alpha. A new pixel is opaque black.
class PLATFORM_API AcGiPixelBGRA32
{
public:
    AcGiPixelBGRA32() : b(0), g(0), r(0), a(255) {}
    AcGiPixelBGRA32(Adesk::UInt8 blue, Adesk::UInt8 green, Adesk::UInt8 red, Adesk::UInt8 alpha)
        : b(blue), g(green), r(red), a(alpha)
    {}
    Adesk::UInt8 blue() const { return b; }
    Adesk::UInt8 green() const { return g; }
    Adesk::UInt8 red() const { return r; }
    Adesk::UInt8 alpha() const { return a; }
    void setBGRA(Adesk::UInt8 blue, Adesk::UInt8 green, Adesk::UInt8 red, Adesk::UInt8 alpha)
    {
        b = blue;
        g = green;
        r = red;
        a = alpha;
    }
    void setRGBA(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue, Adesk::UInt8 alpha)
    {
        setBGRA(blue, green, red, alpha);
    }
    bool operator==(const AcGiPixelBGRA32& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }

private:
    Adesk::UInt8 b, g, r, a;
};

// An image over pixels it does not own: width pixels per row, height rows.
// Row 0 is the bottom row, the one along the image's u vector at its position.
class PLATFORM_API AcGiImageBGRA32
{
public:
    AcGiImageBGRA32() : mWidth(0), mHeight(0), mpData(nullptr) {}
    AcGiImageBGRA32(Adesk::UInt32 imageWidth, Adesk::UInt32 imageHeight, AcGiPixelBGRA32* pImageData)
        : mWidth(imageWidth), mHeight(imageHeight), mpData(pImageData)
    {}
    Adesk::UInt32 width() const { return mWidth; }
    Adesk::UInt32 height() const { return mHeight; }
    AcGiPixelBGRA32* image() const { return mpData; }
    void setImage(Adesk::UInt32 imageWidth, Adesk::UInt32 imageHeight, AcGiPixelBGRA32* pImageData)
    {
        mWidth = imageWidth;
        mHeight = imageHeight;
        mpData = pImageData;
    }

private:
    Adesk::UInt32 mWidth, mHeight;
    AcGiPixelBGRA32* mpData;
};

// --- text style ---------------------------------------------------------------

// A text style as the drawing interfaces take it. Measuring follows one fixed
// rule, the same as AcDbMText's actual size: every character is 0.6 of the
// text size wide, times the width factor, and a line is the text size high.
class PLATFORM_API AcGiTextStyle
{
public:
    explicit AcGiTextStyle(AcDbDatabase* pDb = nullptr);
    ~AcGiTextStyle();
    AcGiTextStyle(const AcGiTextStyle& other);
    AcGiTextStyle& operator=(const AcGiTextStyle& other);

    double textSize() const { return mTextSize; }
    void setTextSize(double size);  // non-finite or negative sizes are refused
    double xScale() const { return mXScale; }
    void setXScale(double scale);  // non-finite or non-positive scales are refused
    double obliquingAngle() const { return mOblique; }
    void setObliquingAngle(double angle);

    // The typeface is a copy; the caller frees it (acutDelBuffer).
    Acad::ErrorStatus font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                           int& pitchAndFamily) const;
    Acad::ErrorStatus setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset,
                              int pitchAndFamily);
    const ACHAR* fileName() const { return mFileName.c_str(); }
    void setFileName(const ACHAR* pName);
    const ACHAR* bigFontFileName() const { return mBigFont.c_str(); }
    void setBigFontFileName(const ACHAR* pName);
    const ACHAR* styleName() const { return mStyleName.c_str(); }
    Acad::ErrorStatus setStyleName(const ACHAR* pName);

    // Makes the font usable for drawing: 1 when the style names a typeface or a
    // font file, 0 when it names neither (the host's default font is used).
    int loadStyleRec(AcDbDatabase* pDb = nullptr) const;
    int loadCount() const { return mLoads; }  // how often loadStyleRec was called

    // (width, height) of len characters of pStr (all of it for len -1): width =
    // count x 0.6 x text size x width factor, height = text size (0 for no text).
    // Unless raw, "%%c", "%%d", "%%p" and "%%%" count as the one sign each shows.
    AcGePoint2d extents(const ACHAR* pStr, bool penups, int len, bool raw,
                        AcGiWorldDraw* pCtxt = nullptr) const;

    AcDbDatabase* database() const { return mpDb; }

private:
    AcDbDatabase* mpDb;
    double mTextSize, mXScale, mOblique;
    std::wstring mTypeface, mFileName, mBigFont, mStyleName;
    bool mBold, mItalic;
    int mCharset, mPitchAndFamily;
    mutable int mLoads;
};

// Fills a text style from a text style table record: name, size, width
// factor, typeface and font file. eInvalidInput for an id that is no text style record.
PLATFORM_API Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& textStyleId);

// --- traits and geometry ------------------------------------------------------

class PLATFORM_API AcGiSubEntityTraits : public AcRxObject
{
public:
    ~AcGiSubEntityTraits() override;
    virtual void setColor(Adesk::UInt16 color) = 0;
    virtual Adesk::UInt16 color() const = 0;
    virtual void setTrueColor(const AcCmEntityColor& color) = 0;
    virtual AcCmEntityColor trueColor() const = 0;
    virtual void setLayer(AcDbObjectId layerId) = 0;
    virtual AcDbObjectId layerId() const = 0;
    virtual void setLineType(AcDbObjectId linetypeId) = 0;
    virtual AcDbObjectId lineTypeId() const = 0;
    virtual void setLineTypeScale(double scale) = 0;
    virtual double lineTypeScale() const = 0;
    virtual void setLineWeight(AcDb::LineWeight weight) = 0;
    virtual AcDb::LineWeight lineWeight() const = 0;
    virtual void setFillType(AcGiFillType type) = 0;
    virtual AcGiFillType fillType() const = 0;
    virtual void setSelectionMarker(Adesk::LongPtr marker) = 0;

protected:
    AcGiSubEntityTraits();
};

class PLATFORM_API AcGiGeometry : public AcRxObject
{
public:
    enum TransparencyMode
    {
        kTransparencyOff = 0,   // alpha ignored
        kTransparency1Bit = 1,  // alpha 0 is clear, anything else opaque
        kTransparency8Bit = 2,  // alpha blends
    };
    ~AcGiGeometry() override;

    // Every primitive answers true when the host wants the drawing stopped.
    virtual Adesk::Boolean circle(const AcGePoint3d& center, double radius,
                                  const AcGeVector3d& normal) const = 0;
    virtual Adesk::Boolean circle(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                  const AcGePoint3d& p3) const = 0;
    virtual Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                                       const AcGeVector3d& startVector, double sweepAngle,
                                       AcGiArcType arcType = kAcGiArcSimple) const = 0;
    virtual Adesk::Boolean circularArc(const AcGePoint3d& start, const AcGePoint3d& point,
                                       const AcGePoint3d& end,
                                       AcGiArcType arcType = kAcGiArcSimple) const = 0;
    virtual Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                                    const AcGeVector3d* pNormal = nullptr,
                                    Adesk::LongPtr lBaseSubEntMarker = -1) const = 0;
    virtual Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) const = 0;
    // The face list holds, per face, the vertex count and the vertex indices; a
    // negative count starts a hole loop of the face before it.
    virtual Adesk::Boolean shell(Adesk::Int32 nbVertex, const AcGePoint3d* pVertexList,
                                 Adesk::Int32 faceListSize, const Adesk::Int32* pFaceList,
                                 const AcGiEdgeData* pEdgeData = nullptr,
                                 const AcGiFaceData* pFaceData = nullptr,
                                 const AcGiVertexData* pVertexData = nullptr, const resbuf* pResBuf = nullptr,
                                 bool bAutoGenerateNormals = true) const = 0;
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, double height, double width, double oblique,
                                const ACHAR* pMsg) const = 0;
    // Unless raw, the text shows "%%c", "%%d", "%%p" and "%%%" as their signs (Ø, °, ±, %); the
    // overload above is not raw.
    virtual Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                                const AcGeVector3d& direction, const ACHAR* pMsg, Adesk::Int32 length,
                                Adesk::Boolean raw, const AcGiTextStyle& textStyle) const = 0;
    virtual Adesk::Boolean image(const AcGiImageBGRA32& imageSource, const AcGePoint3d& position,
                                 const AcGeVector3d& u, const AcGeVector3d& v,
                                 TransparencyMode transparencyMode = kTransparency8Bit) const = 0;
    // Model transforms apply to everything drawn until they are popped.
    virtual Adesk::Boolean pushModelTransform(const AcGeMatrix3d& xMat) = 0;
    virtual Adesk::Boolean popModelTransform() = 0;

protected:
    AcGiGeometry();
};

class PLATFORM_API AcGiWorldGeometry : public AcGiGeometry
{
public:
    ~AcGiWorldGeometry() override;
    // Two points: the corners of the box the entity will occupy.
    virtual void setExtents(AcGePoint3d* pNewExtents) const = 0;

protected:
    AcGiWorldGeometry();
};

class PLATFORM_API AcGiViewportGeometry : public AcGiGeometry
{
public:
    ~AcGiViewportGeometry() override;

protected:
    AcGiViewportGeometry();
};

// The viewport of a viewport pass. Eye coordinates have the camera target at
// the origin, x to the right, y up the screen and z towards the viewer.
class PLATFORM_API AcGiViewport : public AcRxObject
{
public:
    ~AcGiViewport() override;
    virtual void getModelToEyeTransform(AcGeMatrix3d& m) const = 0;
    virtual void getEyeToModelTransform(AcGeMatrix3d& m) const = 0;
    virtual void getWorldToEyeTransform(AcGeMatrix3d& m) const = 0;
    virtual void getEyeToWorldTransform(AcGeMatrix3d& m) const = 0;
    virtual void getCameraLocation(AcGePoint3d& location) const = 0;
    virtual void getCameraTarget(AcGePoint3d& target) const = 0;
    virtual void getCameraUpVector(AcGeVector3d& upVector) const = 0;
    // From the target towards the camera.
    virtual AcGeVector3d viewDir() const = 0;
    virtual void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldpt, AcGePoint2d& pixelArea,
                                          bool includePerspective = true) const = 0;

protected:
    AcGiViewport();
};

// --- contexts -----------------------------------------------------------------

class PLATFORM_API AcGiCommonDraw : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiCommonDraw)
public:
    ~AcGiCommonDraw() override;
    virtual AcGiGeometry* rawGeometry() const = 0;
    // The same geometry as rawGeometry; the passes hide it with their own typed form.
    AcGiGeometry* geometry() const { return rawGeometry(); }
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
    virtual AcGiRegenType regenType() const = 0;
    virtual bool regenAbort() const { return false; }
    virtual bool isDragging() const { return false; }

protected:
    AcGiCommonDraw();
};

class PLATFORM_API AcGiWorldDraw : public AcGiCommonDraw
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiWorldDraw)
public:
    ~AcGiWorldDraw() override;
    virtual AcGiWorldGeometry& geometry() const = 0;

protected:
    AcGiWorldDraw();
};

class PLATFORM_API AcGiViewportDraw : public AcGiCommonDraw
{
    ZHOST_RX_DECLARE_MEMBERS(AcGiViewportDraw)
public:
    ~AcGiViewportDraw() override;
    virtual AcGiViewportGeometry& geometry() const = 0;
    virtual AcGiViewport& viewport() const = 0;

protected:
    AcGiViewportDraw();
};

// --- the stand-in's recording contexts ------------------------------------------

// The traits in force when a primitive was drawn, those set ByBlock inside a reference's block as the
// reference's.
struct PLATFORM_API HostGiTraits
{
    HostGiTraits();
    Adesk::UInt16 color;        // colour index; 256 by layer, 0 by block
    AcCmEntityColor trueColor;  // the index again, or a true colour set after it
    AcDbObjectId layer, linetype;
    double linetypeScale;
    AcDb::LineWeight lineWeight;
    AcGiFillType fillType;
    Adesk::LongPtr marker;  // the selection marker
};

// One recorded primitive. Points are in world coordinates.
struct PLATFORM_API HostGiPrimitive
{
    enum Kind
    {
        kPolyline,
        kPolygon,
        kCircle,
        kArc,
        kShell,
        kText,
        kImage,
    };
    HostGiPrimitive();
    Kind kind;
    bool viewportPass;                // drawn by a viewport pass (else a world pass)
    AcGeMatrix3d worldToEye;          // the viewport's view at the time; identity for world passes
    std::vector<AcGePoint3d> points;  // polyline and polygon points, shell vertices,
                                      // arcs given by three points: start, point on the arc, end
    std::vector<Adesk::Int32> faces;  // shell face list as given
    AcGePoint3d center;               // circles and arcs
    double radius;
    AcGeVector3d normal;  // circles, arcs, texts; polylines when one was given
    bool hasNormal;
    AcGeVector3d startVector;  // arcs: from the centre to the start (unit)
    double sweep;              // arcs: counter-clockwise about the normal, radians
    AcGiArcType arcType;
    Adesk::LongPtr baseMarker;  // polylines
    bool linetypeGoesOn;        // the next primitive goes on in this one's linetype pattern
    // Texts: the position is the baseline start; direction is a unit vector; the text as it shows.
    std::wstring text;
    AcGeVector3d direction;
    double height, widthFactor, oblique, width;  // width: the text's extents by the style rule
    std::wstring typeface, fontFile;
    // Images: the pixels are copied; u runs along a row, v up the rows.
    Adesk::UInt32 imageWidth, imageHeight;
    std::vector<AcGiPixelBGRA32> pixels;
    AcGeVector3d u, v;
    int transparency;
    HostGiTraits traits;

    // Points along the primitive's outline: polylines and polygons as given,
    // circles and arcs as chords of at most 5 degrees.
    std::vector<AcGePoint3d> outline() const;
};

// What a run of drawing calls drew, with the extents the world passes set.
class PLATFORM_API HostGiRecording
{
public:
    HostGiRecording();
    // A deque: a regeneration of a large drawing records hundreds of thousands of primitives,
    // which a vector would copy to fresh memory every time it grows.
    typedef std::deque<HostGiPrimitive> List;
    const List& primitives() const { return mItems; }
    List& primitives() { return mItems; }
    int count(HostGiPrimitive::Kind kind) const;
    bool hasExtents() const { return mbExtents; }
    AcDbExtents extents() const { return mExtents; }
    void setExtents(const AcGePoint3d& a, const AcGePoint3d& b);
    void clear();

private:
    List mItems;
    AcDbExtents mExtents;
    bool mbExtents;
};

class HostGiContext;

// The viewport of HostViewportDraw: a camera (plan view from above by
// default), a model transform and a fixed pixel density.
class PLATFORM_API HostViewport : public AcGiViewport
{
public:
    HostViewport();
    ~HostViewport() override;
    // The up vector is made perpendicular to the view; a zero or parallel one
    // takes the world y axis (or x when looking along y).
    void setCamera(const AcGePoint3d& location, const AcGePoint3d& target, const AcGeVector3d& upVector);
    void setModelTransform(const AcGeMatrix3d& modelToWorld) { mModel = modelToWorld; }
    void setPixelsPerUnit(double x, double y);

    void getModelToEyeTransform(AcGeMatrix3d& m) const override;
    void getEyeToModelTransform(AcGeMatrix3d& m) const override;
    void getWorldToEyeTransform(AcGeMatrix3d& m) const override;
    void getEyeToWorldTransform(AcGeMatrix3d& m) const override;
    void getCameraLocation(AcGePoint3d& location) const override { location = mLocation; }
    void getCameraTarget(AcGePoint3d& target) const override { target = mTarget; }
    void getCameraUpVector(AcGeVector3d& upVector) const override { upVector = mUp; }
    AcGeVector3d viewDir() const override;
    void getNumPixelsInUnitSquare(const AcGePoint3d& givenWorldpt, AcGePoint2d& pixelArea,
                                  bool includePerspective = true) const override;

private:
    // Every primitive of a viewport pass records the view, so it is kept, not rebuilt per call.
    void updateView();
    AcGePoint3d mLocation, mTarget;
    AcGeVector3d mUp;
    AcGeMatrix3d mModel;
    AcGeMatrix3d mWorldToEye, mEyeToWorld;  // from the camera, made when it changes
    AcGePoint2d mPixels;
};

// A world pass that records. The regeneration type is the standard display
// unless set otherwise. With no recording given it keeps its own.
class PLATFORM_API HostWorldDraw : public AcGiWorldDraw
{
public:
    explicit HostWorldDraw(HostGiRecording* pRecording = nullptr);
    ~HostWorldDraw() override;
    AcGiGeometry* rawGeometry() const override;
    AcGiWorldGeometry& geometry() const override;
    AcGiSubEntityTraits& subEntityTraits() const override;
    AcGiRegenType regenType() const override { return mRegen; }
    void setRegenType(AcGiRegenType type) { mRegen = type; }
    HostGiRecording& recording() const;

private:
    HostWorldDraw(const HostWorldDraw&) = delete;
    HostWorldDraw& operator=(const HostWorldDraw&) = delete;
    std::unique_ptr<HostGiContext> mpCtx;
    AcGiRegenType mRegen;
};

class PLATFORM_API HostViewportDraw : public AcGiViewportDraw
{
public:
    explicit HostViewportDraw(HostGiRecording* pRecording = nullptr);
    ~HostViewportDraw() override;
    AcGiGeometry* rawGeometry() const override;
    AcGiViewportGeometry& geometry() const override;
    AcGiSubEntityTraits& subEntityTraits() const override;
    AcGiViewport& viewport() const override { return const_cast<HostViewport&>(mViewport); }
    HostViewport& hostViewport() { return mViewport; }
    AcGiRegenType regenType() const override { return mRegen; }
    void setRegenType(AcGiRegenType type) { mRegen = type; }
    HostGiRecording& recording() const;

private:
    HostViewportDraw(const HostViewportDraw&) = delete;
    HostViewportDraw& operator=(const HostViewportDraw&) = delete;
    HostViewport mViewport;
    std::unique_ptr<HostGiContext> mpCtx;
    AcGiRegenType mRegen;
};

// Draws an entity as the host regenerates it: the world pass, then the
// viewport pass when the world pass answers false. Answers the world pass's answer. An entity
// the host does not show (flagged invisible, or on a layer that is frozen, or off but for a
// reference) draws nothing and answers true.
PLATFORM_API Adesk::Boolean hostRegenEntity(AcDbEntity* pEnt, HostWorldDraw& worldDraw,
                                            HostViewportDraw& viewportDraw);
