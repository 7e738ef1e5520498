#pragma once

// The frame of one tag: an outline of one of sixteen named shapes around the tag's box, drawn in
// one or two passes, with an optional list of named frame records of which one may be current.
//
// Tag coordinates: a box of size (w, h) spans (0, 0) to (w, -h), its top-left corner at the
// insertion point. Pass 0 is the box itself; any other pass grows it by a tenth on every side.
//
// The sizes, the index and the records are public: the readers of old tag records in ZoltEntity
// fill them directly.

#include "GeomAccTagFrameRec.h"
#include "GeomArray.h"
#include "GeomDouble2.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomCut;
class CGeomMatrix3d;
class CGeomWorld;
class IGeomFiler;

class ZOLTGEOM_API CGeomAccTagFrame
{
public:
    CGeomAccTagFrame();
    CGeomAccTagFrame(const CGeomAccTagFrame& other) = default;
    CGeomAccTagFrame& operator=(const CGeomAccTagFrame& other) = default;

    virtual ~CGeomAccTagFrame();
    // Version 0, the only one.
    virtual int Open(IGeomFiler* pFiler);
    // 0 when there are more records than a short can count.
    virtual int Save(IGeomFiler* pFiler) const;

    // Grows a size to the outer size of the named shape; 0 (the size left as it was) for a shape
    // without an outer size or a side below 1e-6.
    static int ExtendTag(const CString& strName, tagDOUBLE2& size);

    // Appends the outline of the current record's shape, or of the named one without a current
    // record, then transforms the whole cut. False, with nothing appended, for an unknown name.
    bool createFrame(CGeomCut& cut, const CString& strName, tagDOUBLE2 size, const CGeomMatrix3d& mat,
                     int nPass) const;
    // The plain box outline, four segments.
    bool createEmpty(CGeomCut& cut, tagDOUBLE2 size, const CGeomMatrix3d& mat) const;
    // With a current record: the passes its display records show, each in its own colour (true even
    // when none is shown). Without one: pass 0 in the world's colour.
    bool commonDraw(CGeomWorld* pWorld, const CString& strName, tagDOUBLE2 size, const CGeomMatrix3d& mat);
    bool commonDrawRecord(CGeomWorld* pWorld, const CString& strName, tagDOUBLE2 size,
                          const CGeomMatrix3d& mat, int nPass);

    double m_fWidth;         // fixed tag width without a current record or when its width is 0
    double m_fHeight;        // fixed tag height without a current record or when its height is 0
    signed char m_nCurrent;  // index into the records; negative or past the end: none
    AcObjArray<CGeomAccTagFrameRec> m_aRecords;

protected:
    // The current record, or null.
    const CGeomAccTagFrameRec* CurrentRecord() const;

    // Each appends one shape for the box corners (top-left, bottom-right) to the cut.
    bool createFrameRect(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameCircle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameBubble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameHexagon(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameDiamond(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameSemiCircle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameTriangle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameHexagonStretched(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameFlatOval(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameCircleDouble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameFlatOvalDouble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameCircleSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameFlatOvalRect(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameDiamondSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;
    bool createFrameHexagonSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const;

    // The host-side frame renderer draws and explodes through the current record.
    friend class CVrexAccTagFrame;
};
