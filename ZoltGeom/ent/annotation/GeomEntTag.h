#pragma once

// The geometry of a tag: a label that states values of another object (its variables, its
// section size, its elevations, one property) in a grid of text cells, or shows an arrow or an
// area symbol. It owns one content of six kinds, the cells built from it, a frame, a leader, the
// reference to the tagged object, a default font and a frame shape name.
//
// Tag coordinates: the insertion axis (the mesh frame) is the tag's top-left corner; x runs
// along its X, y along Z x X; a tag box of size (w, h) spans (0, 0) to (w, -h) and grid rows run
// downward. The kind and the content always agree: kinds 1 to 6 own a content of that kind's
// class, kind 0 owns none.
//
// The fields are public: the host-side tag class and its renderers read and fill them directly.

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "GeomEntityOf.h"
#include "GeomFont.h"
#include "GeomSketchFieldTag.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomAccTagArea;
class CGeomAccTagArrow;
class CGeomAccTagElev;
class CGeomAccTagFrame;
class CGeomAccTagGen;
class CGeomAccTagInfo;
class CGeomAccTagLead;
class CGeomAccTagProp;
class CGeomAccTagSize;
class CGeomCell;
class CGeomCut;
class CGeomTagId;

class ZOLTGEOM_API CGeomEntTag : public CGeomEntityOf<CGeomEntTag, kObjectTag>
{
public:
    // The content kinds.
    static constexpr int kTagNone = 0;
    static constexpr int kTagGen = 1;  // general rows
    static constexpr int kTagSize = 2;
    static constexpr int kTagElev = 3;
    static constexpr int kTagProp = 4;  // one property
    static constexpr int kTagArrow = 5;
    static constexpr int kTagArea = 6;

    CGeomEntTag();
    CGeomEntTag(const CGeomEntTag& other);
    CGeomEntTag& operator=(const CGeomEntTag& other);

    ~CGeomEntTag() override;
    // The arrow or the cells in the world's colour, then the frame in the entity's colour.
    bool worldDraw(CGeomWorld* pWorld) override;
    // An arrow tag never is; any other is empty when none of its cells has a text.
    bool isDrawEmpty() const override;
    // The leader's vertices move along.
    void transformBy(const CGeomMatrix3d& m) override;
    // Drops the content; the grid, the sizes, the frame, the leader and the font stay.
    void clear() override;
    // One text per cell with a text, placed as drawn.
    void CreateFullText(CGeomNote& out) const override;
    // Versions 0 to 4; written as 4. A kind from 1 to 6 without content cannot be written.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    int GetTagType() const { return m_nTagType; }
    const CGeomAccTagInfo* GetTagInfo() const { return m_pTagInfo; }
    // Each stores a copy of the content (the tag's own content may be passed) and sets its kind.
    void SetTagInfo(const CGeomAccTagGen& info);
    void SetTagInfo(const CGeomAccTagSize& info);
    void SetTagInfo(const CGeomAccTagElev& info);
    void SetTagInfo(const CGeomAccTagProp& info);
    void SetTagInfo(const CGeomAccTagArrow& info);
    void SetTagInfo(const CGeomAccTagArea& info);

    // The frame's fixed size (its current record's sides overriding) when both sides are set,
    // else the layout size.
    tagDOUBLE2 GetTagSize() const;
    // Tag coordinates to world coordinates.
    CGeomMatrix3d GetTagMatrix() const;
    // Grid coordinates to world coordinates: the grid centred in the tag box.
    CGeomMatrix3d GetGridMatrix() const;

    // The point of the frame outline, or of the tag box when there is no outline, nearest to the
    // point projected onto the tag plane.
    CGeomPoint3d closestPointTo(const CGeomPoint3d& pt) const;

    // Rebuilds the cells and the grid from the content: 0 without content (the grid stays) or
    // when the content cannot give a grid.
    int CreateInfoLayout();
    // Sizes the grid from the measured texts and places every cell; cells without an alignment
    // of their own take nDefaultAlign (0 left, 1 centre, 2 right).
    void recalcLayout(int nDefaultAlign);
    // The drawn extent of the texts, borders and frame outline.
    void CalcRealSize();

    CGeomTagId* m_pTagId;        // the tagged object; never null
    CGeomAccTagLead* m_pLeader;  // never null
    CGeomAccTagFrame* m_pFrame;  // never null
    tagDOUBLE2 m_sizeLayout;     // the grid or the symbol, from recalcLayout
    tagDOUBLE2 m_sizeReal;       // the drawn extent, from CalcRealSize
    // Its face fills an empty face of a cell font, its height a cell height below 1e-6.
    CGeomFont m_font;
    CString m_strFrameType;  // the frame shape while the frame has no current record
    AcObjArray<CGeomSketchFieldTag> m_aFields;
    AcMemArray<short> m_aColumns;  // width units of the grid columns
    AcMemArray<short> m_aRows;     // height units of the grid rows
    int m_nOption;                 // filed as one byte; kept for the outside application

protected:
    CGeomAccTagInfo* m_pTagInfo;  // or null, exactly when the kind is 0
    signed char m_nTagType;

    bool commonDrawArrow(CGeomWorld* pWorld);
    bool commonDrawField(CGeomWorld* pWorld);

    int CreateGenLayout();
    int CreateSizeLayout();
    int CreateElevLayout();
    int CreatePropLayout();

private:
    // Stores pInfo (owned, or null) with its kind in place of the present content.
    void replaceInfo(CGeomAccTagInfo* pInfo, int nType);
    // A new copy of the content, or null when it is missing or not of the kind's class.
    static CGeomAccTagInfo* copyInfo(int nType, const CGeomAccTagInfo* pInfo);
    // A new default content of a kind from 1 to 6, else null.
    static CGeomAccTagInfo* newInfo(int nType);

    // Measures a cell's text on a CGeomCell on the tag axis, with the tag font filling what the
    // cell's font leaves unset and as the second font.
    void measureField(const CGeomSketchFieldTag& field, CGeomCell& cell) const;
    // The cell's text font with the tag font filling an empty face and a height below 1e-6.
    CGeomFont fieldFont(const CGeomSketchFieldTag& field) const;
    // The end points of the cell's set borders, in drawing order (top, right, bottom, left).
    static int fieldBorders(const CGeomSketchFieldTag& field, CGeomPoint3d aEnds[8]);
    // The frame outline of pass 0; false when there is none or it holds no item.
    bool buildOutline(CGeomCut& cut, const CGeomMatrix3d& mat) const;

    int openFields(IGeomFiler* pFiler);
    int saveFields(IGeomFiler* pFiler) const;
    int openParts(IGeomFiler* pFiler);
    int saveParts(IGeomFiler* pFiler) const;

    // A new cell over columns l..r and rows t..b with the text; answers it.
    CGeomSketchFieldTag& addField(int l, int t, int r, int b, const CString& strText);
    bool validField(const CGeomSketchFieldTag& field) const;
};
