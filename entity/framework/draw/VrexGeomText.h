#pragma once

// CVrexGeomText: draws, measures and explodes a kernel text cell as host text, single-line through
// a host text style or as a host multi-line text. The cell's text font is tried first, then its
// second font, then the drawing's "STANDARD" style with the cell's own height and face. It borrows
// the cell (and a draw call's font lookup, when given one) and owns nothing.

#include <memory>

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcDbMText;
class AcGiCommonDraw;
class AcGiTextStyle;
class CGeomCell;
class CGeomEntTag;
class CGeomFont;
class CGeomText;
class CVrexFontLookup;

class ZOLTENTITY_API CVrexGeomText
{
public:
    explicit CVrexGeomText(const CGeomCell* pCell, CVrexFontLookup* pLookup = nullptr);
    virtual ~CVrexGeomText();
    void set(const CGeomCell* pCell) { m_pCell = pCell; }

    // 1 without a cell or with an empty string.
    int IsEmpty() const;
    // The cell's text style through the font fallback chain; 1 when a style was loaded.
    int createtGiStyle(AcGiTextStyle& style) const;
    // The cell as multi-line text (place, directions, contents), then its style; 1 when loaded.
    int createtDbText(AcDbMText& text) const;
    // A text createtDbText built for the cell's string and fonts at another place, moved to the
    // cell's place and directions: its contents, height and style stand as they were built.
    int placeDbText(AcDbMText& built) const;

    void commonDrawSingle(const AcGiCommonDraw* pDraw, const AcDbEntity* pEntity);
    // pBuilt: a text built for the cell (see placeDbText), placed and drawn itself; null builds
    // the text afresh.
    void commonDrawMulti(const AcGiCommonDraw* pDraw, const AcDbEntity* pEntity, AcDbMText* pBuilt = nullptr);

    // (width, height) of the text; fHeight receives the text height.
    tagDOUBLE2 getExtentsSingle(double& fHeight);
    tagDOUBLE2 getExtentsMulti(double& fHeight) const;
    // The same, keeping the multi-line text it measured in pBuilt (null when it measured none). A
    // text pBuilt holds already (one built here for another cell or string) is built again, as a
    // fresh one would be, rather than made anew.
    tagDOUBLE2 getExtentsMulti(double& fHeight, std::unique_ptr<AcDbMText>& pBuilt) const;

    // The axis-aligned box of the text rectangle; without a cell min stays above max.
    void MinMaxBoxSingle(AcGePoint3d& ptMin, AcGePoint3d& ptMax);
    void MinMaxBoxMulti(AcGePoint3d& ptMin, AcGePoint3d& ptMax) const;
    AcGePoint3d CenterSingle();
    AcGePoint3d CenterMulti() const;

    // Appends a new host multi-line text; nothing when it cannot be built.
    void explode(AcMemArray<AcDbEntity*>& aEntities) const;

    // Measures the cell and stores its width, height and font height; always 1.
    static int CalcTextSize(CGeomCell& cell);
    // Writes the height and typeface the drawing resolves into the text's font.
    static void AbsoluteTextStyle(CGeomText& text, const CGeomFont& fallback);
    // AbsoluteTextStyle for every filled cell of a tag (not arrows and areas).
    static void ConvertToAbsolute(CGeomEntTag* pTag);

protected:
    CVrexGeomText(const CVrexGeomText&) = default;
    CVrexGeomText& operator=(const CVrexGeomText&) = default;

    // The box of the rectangle w x h on the cell's axis.
    void boxOf(const tagDOUBLE2& size, AcGePoint3d& ptMin, AcGePoint3d& ptMax) const;

    const CGeomCell* m_pCell;    // borrowed; may be null
    CVrexFontLookup* m_pLookup;  // borrowed; may be null
};
