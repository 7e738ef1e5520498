#pragma once

// CVrexAccTagFrame: draws the frame of a tag through the host and explodes it into host lines and
// arcs. With a current frame record the frame is drawn in up to two passes, the outline itself
// (pass 0) and the outline grown by a tenth on every side (pass 1), each only while its display
// record is shown and in that record's colour, lineweight and linetype; without one, the outline
// of the tag's frame shape in the entity's own traits. It is made on the stack around one frame,
// borrows it and owns nothing.
//
// The class also reads the frame records older tag records hold (frame versions 0 to 2, frame
// record versions 0 to 2 with their inline display records); newer records file the frame
// through the frame's own Open and Save.

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "GeomMatrix3d.h"
#include "ZoltEntityExport.h"
#include "afx.h"

class AcDbEntity;
class AcGiCommonDraw;
class CGeomAccTagFrame;
class CGeomAccTagFrameRec;
class CGeomLayerInfo;
class CVrexFiler;

class ZOLTENTITY_API CVrexAccTagFrame
{
public:
    explicit CVrexAccTagFrame(const CGeomAccTagFrame* pFrame);
    CVrexAccTagFrame(const CVrexAccTagFrame&) = default;
    virtual ~CVrexAccTagFrame();

    // With a current record: its shown passes, inner first, each under its display record's
    // traits; 1 even when none is shown. Without one: pass 0 in the traits in force, its result.
    // 0 without a frame.
    int commonDraw(AcGiCommonDraw* pDraw, CString strName, tagDOUBLE2 size, CGeomMatrix3d mat);
    // One pass, never filled (the fill type is put back after); 0 for a shape the frame does not
    // know, else what the outline's drawing answers.
    int commonDrawRec(AcGiCommonDraw* pDraw, CString strName, tagDOUBLE2 size, CGeomMatrix3d mat, int nPass);
    // The passes the drawing would show, each once, as new host lines and arcs appended to the
    // list; the display records' traits are not given to them.
    void explode(AcMemArray<AcDbEntity*>& aOut, CString strName, tagDOUBLE2 size, CGeomMatrix3d mat) const;

    // The old frame record (versions 0 to 2) into the frame, its record list read anew.
    static int Open(CGeomAccTagFrame& frame, CVrexFiler* pFiler);
    // The old frame record's record (versions 0 to 2); versions 0 and 1 keep the sizes it has.
    static int Open(CGeomAccTagFrameRec& rec, CVrexFiler* pFiler);

protected:
    CVrexAccTagFrame& operator=(const CVrexAccTagFrame&) = default;

    const CGeomAccTagFrame* m_pFrame;  // borrowed; may be null
};
