#pragma once

// The geometry of a cross-section view: a section line from A to B seen along a view direction,
// the section depth, the objects the section cut (in model coordinates, where they were cut), and
// the annotation: a notation letter at both ends of the line and a header made of the letter
// twice. The view shows the cut objects at the insertion frame (the frame of the main mesh)
// through getCrossMatrix; the host-side entity draws the notation and header at the offsets
// recalcLayout computes.
//
// The section frame: origin A, X = unit(B - A), Z = -view, Y = Z x X.
//
// The virtual operations are those of CGeomEntity.

#include "GeomAccCrossObj.h"
#include "GeomArray.h"
#include "GeomEntityOf.h"
#include "GeomFont.h"
#include "afx.h"

class ZOLTGEOM_API CGeomEntCross : public CGeomEntityOf<CGeomEntCross, kObjectCrossSection>
{
public:
    CGeomEntCross();

    // The main mesh (and with it the insertion frame), the wire and the stored view. The section
    // line, the view direction, the offsets and the cut objects stay where they were cut.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, then every field back to its default.
    void clear() override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0, with nothing written, for more cut objects than a short can count.
    int SaveInternal(IGeomFiler* pFiler) const override;

    // Carries the section frame onto the insertion frame: a cut piece drawn through it shows at
    // the view.
    CGeomMatrix3d getCrossMatrix() const;
    // The header offset from the extent of the cut pieces across the section, and the notation
    // offsets for notation styles 1 and 2. With no cut pieces the header lands far away: the
    // cut objects are filled first.
    void recalcLayout();

    AcObjArray<CGeomAccCrossObj> m_aCross;
    CGeomPoint3d m_ptStart;
    CGeomPoint3d m_ptEnd;
    CGeomVector3d m_vView;
    int m_nNotation;      // 0 none; 1 and 2 the host-side entity's two styles
    int m_nHeader;        // 0 none; 1 and 2 the host-side entity's two styles
    int m_nHeaderAlignH;  // along the section: 0 start, 1 centred, 2 end
    int m_nHeaderAlignV;  // across: 0 above the cut, 1 centred, 2 below
    CGeomVector3d m_vNotationStart;
    CGeomVector3d m_vNotationEnd;
    CGeomVector3d m_vHeader;  // from the insertion point
    double m_fDepth;
    CGeomFont m_fontHeader;
    CGeomFont m_fontNotation;
    CString m_strLetter;
    int m_nLineWeight;  // of the notation strokes; -1 by layer

private:
    // The section frame of the line and the view.
    CGeomAxis sectionAxis() const;
    void resetFields();
};
