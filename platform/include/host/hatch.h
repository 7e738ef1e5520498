#pragma once

// Hatches: loops in the plane of the hatch's normal at its elevation, filled
// with a pattern. Known patterns: "SOLID" and the predefined "ANSI31",
// "ANSI32", "ANSI37", "LINE", "NET" and "DOTS" (names ignore case); a
// user-defined hatch ("_U") draws parallel lines; a custom pattern must be a
// pattern file the host finds (findFile of "<name>.pat"). An unknown name
// fails. Tests can make setPattern or evaluateHatch fail (host/hooks.h). A
// hatch read from a drawing file is drawn with the lines of the pattern
// definition the file gave (none without one; the hatches of a file share one
// bound of them), and fills its loops, and draws its lines through them, by
// the island style the file gave; both are saved as read.

#include <utility>
#include <vector>

#include "host/entities.h"

struct ZHostPatternShare;

class PLATFORM_API AcDbHatch : public AcDbEntity
{
    ZHOST_RX_DECLARE_MEMBERS(AcDbHatch)
    ZHOST_DECLARE_FILING
public:
    enum HatchPatternType
    {
        kUserDefined = 0,
        kPreDefined = 1,
        kCustomDefined = 2,
    };
    enum HatchLoopType
    {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 0x10,
    };
    enum HatchEdgeType
    {
        kLine = 1,
        kCirArc = 2,
        kEllArc = 3,
        kSpline = 4,
    };
    AcDbHatch();
    ~AcDbHatch() override;
    AcDbHatch(const AcDbHatch&) = delete;
    AcDbHatch& operator=(const AcDbHatch&) = delete;

    Acad::ErrorStatus setPattern(HatchPatternType type, const ACHAR* name);
    HatchPatternType patternType() const { return mType; }
    const ACHAR* patternName() const { return mpName; }
    bool isSolidFill() const;
    Acad::ErrorStatus setAssociative(bool associative);
    bool associative() const { return mAssociative; }
    double patternScale() const { return mpPattern ? mpPattern->scale : 1.0; }
    Acad::ErrorStatus setPatternScale(double scale);  // non-positive or non-finite scales are refused
    double patternAngle() const { return mpPattern ? mpPattern->angle : 0.0; }
    Acad::ErrorStatus setPatternAngle(double angle);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double elevation() const { return mElevation; }
    Acad::ErrorStatus setElevation(double elevation);

    // A loop of vertices with the bulge of each segment (no bulges: straight); closed by itself.
    // A loop of type kPolyline is kept as its vertices and bulges (a polyline path, as a drawing
    // file gives one); another as its edges.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                 const AcGeDoubleArray& bulges);
    // A loop of edges, AcGeLineSeg2d (kLine) and AcGeCircArc2d (kCirArc). The
    // hatch takes the edges and deletes them; on failure (another edge type,
    // a null edge, counts that differ, a loop of type kPolyline) it takes
    // none and keeps no loop.
    Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                 const AcGeIntArray& edgeTypes);
    int numLoops() const { return mnLoops; }
    Adesk::Int32 loopTypeAt(int loopIndex) const;  // -1 out of range
    // The loop's outline in the hatch plane (arcs and elliptic arcs as chords of at most 5 degrees,
    // a spline as chords of its curve, or through its control points where its values make none).
    Acad::ErrorStatus getLoopPointsAt(int loopIndex, AcGePoint2dArray& points) const;

    // Works out the pattern lines. Fails without a pattern, without a loop of
    // three points, or when made to fail.
    Acad::ErrorStatus evaluateHatch(bool bUnderestimateNumLines = false);
    // Since the last evaluation.
    int numPatternLines() const { return mpPattern ? int(mpPattern->lines.size()) : 0; }

    // From the hatch plane to world coordinates.
    AcGeMatrix3d planeTransform() const;

protected:
    void subViewportDraw(AcGiViewportDraw* pVd) override;  // what the world pass draws
    // Loop outlines; solid fill as a filled shell with the inner loops as holes, else the pattern lines.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

public:
    // A spline edge as its record gives it.
    struct Spline
    {
        Adesk::Int32 degree = 0;
        bool rational = false, periodic = false;
        std::vector<double> knots;
        std::vector<AcGePoint2d> controlPoints;
        std::vector<double> weights;  // one a control point where rational, else none
        std::vector<AcGePoint2d> fitPoints;
        bool hasStartTangent = false, hasEndTangent = false;  // each where the record gives it
        AcGeVector2d startTangent, endTangent;
    };
    struct Edge
    {
        bool arc = false;
        AcGePoint2d start, end;                                 // lines
        AcGePoint2d center;                                     // arcs and elliptic arcs
        double radius = 0.0, startAngle = 0.0, endAngle = 0.0;  // from the plane's x axis
        bool clockwise = false;
        // kEllArc or kSpline: an elliptic arc (its centre, angles from its major axis and turn as
        // an arc's) or a spline, neither with a start, end or radius; else 0.
        Adesk::Int16 curve = 0;
        AcGeVector2d majorAxis;  // an elliptic arc's, from its centre
        double ratio = 0.0;      // of its minor axis to its major one
        Spline spline;
    };

private:
    friend struct ZHostRecordAccess;  // a walk through blocks counts what a hatch draws; a drawing's read
                                      // gives a record filed without its style and definition those
                                      // its file kept
    struct Loop
    {
        Loop(Adesk::Int32 t, std::vector<Edge> e) : type(t), edges(std::move(e)) {}
        Adesk::Int32 type;
        std::vector<Edge> edges;
        // A polyline loop (kPolyline in its type): its vertices, the bulge of the segment from
        // each (none held when all are 0), whether its path says it has bulges and is closed.
        std::vector<AcGePoint2d> vertices;
        std::vector<double> bulges;
        bool hasBulge = false, closed = true;
    };
    // The loops are held in one block of numbers (see Hatch.cpp): a loop is made of it to be filed
    // and kept into it when built or read.
    Loop loopAt(size_t& at) const;  // the loop whose cells start there; at moves past it
    void keepLoop(const Loop& loop);
    size_t loopStart(int loopIndex) const;  // where the loop's numbers start
    // The outline of the loop whose numbers start at the index.
    std::vector<AcGePoint2d> outline(size_t at) const;
    bool standardFields(ZHostFields& f);  // the layout DXF gives a hatch
    static bool polylinePathFields(ZHostFields& f, Loop& loop);
    static bool splineFields(ZHostFields& f, Spline& spline);
    // The island style (75) where a file gave one, and the pattern definition (78 and its lines)
    // where a file gave one.
    bool styleField(ZHostFields& f);
    bool patternDefinitionFields(ZHostFields& f);
    // Each loop's outline, in loop order.
    std::vector<std::vector<AcGePoint2d>> outlines() const;
    // Which of the loops the fill and the pattern lines go through, by the island style; pCut is
    // set where telling which lie within which stopped short.
    std::vector<bool> loopsFilled(const std::vector<std::vector<AcGePoint2d>>& polys,
                                  bool* pCut = nullptr) const;
    // The pattern lines across the outlines of the loops the island style fills: those of the
    // definition a file gave, where it gave one, else the pattern's own; within what the share
    // leaves of the bounds, where it has one (a drawing read), which they are taken out of.
    void computeLines(const std::vector<std::vector<AcGePoint2d>>& polys,
                      ZHostPatternShare* pShare = nullptr);
    void forgetAsRead();    // before a read: no style, no definition
    void evaluateAsRead();  // after one: the lines of the definition read
    // After a read of a binary record filed before the style and the definition were: those a DXF
    // file gave, which the record kept among its items, become its fields.
    void takeKeptAsRead();
    HatchPatternType mType;
    int mnLoops;
    bool mAssociative;
    bool mSolid;  // drawn as a fill: the flag a file gives, else whether the pattern is the predefined SOLID
    // The island style a file gave (0 normal, 1 outer, 2 ignore; another value fills as the
    // normal one), and whether it gave one: a hatch made here has none, and none is saved.
    Adesk::Int16 mStyle;
    bool mStyleGiven;
    bool mAsReadUnread;   // not filed: read from a binary record without the style and definition
    const ACHAR* mpName;  // a copy of its own, or the one text every hatch of a known name shares
    double mElevation;
    AcGeVector3d mNormal;
    std::vector<std::uint64_t> mLoopCells;
    // A line of a pattern as a drawing file defines it, in the hatch plane: its angle in degrees,
    // a point it passes through, the offset from one line of its family to the next, and its dashes
    // (drawn where positive, gaps where negative, dots where 0; none: whole lines).
    struct PatternLine
    {
        double angle = 0.0;
        AcGePoint2d base;
        AcGeVector2d offset;
        std::vector<double> dashes;
    };

    // The pattern's scale and angle and its lines in the plane (a dot as a line of no length): a
    // solid fill, the most, has none of its own. A hatch read from a file keeps the definition of
    // its pattern the file gave (held where the file gave one, even of no lines), and what its last
    // evaluation stopped short of (the kinds Hatch.cpp names).
    struct Pattern
    {
        double scale = 1.0, angle = 0.0;
        std::vector<std::pair<AcGePoint2d, AcGePoint2d>> lines;
        bool defined = false;
        std::vector<PatternLine> definition;
        int cut = 0;
    };
    Pattern* mpPattern;                            // or null: scale 1, angle 0, no lines
    Pattern& pattern();                            // made on first use
    void keepPattern(double scale, double angle);  // its block made only for other values
    void clearLines();
    void forgetDefinition();  // the pattern changed: the file's definition is no longer its own
};
