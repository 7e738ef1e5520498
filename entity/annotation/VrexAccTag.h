#pragma once

// CVrexAccTag: draws the content of a tag through the host and explodes it into plain host
// entities: the grid of text cells with their borders (general, size, elevation and property
// tags), the area outline (area tags) or the arrow (arrow tags). The frame and the tag's own host
// children are drawn by others. It is made on the stack around one tag for one call, borrows the
// tag and owns nothing; what explode appends belongs to the caller.

#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "ZoltEntityExport.h"

class AcDbEntity;
class AcGiCommonDraw;
class CGeomAccTagArrow;
class CGeomEntTag;

class ZOLTENTITY_API CVrexAccTag
{
public:
    // The construction points of an arrow in world coordinates: the tail P0, the tip P1, the
    // middle of the head's base P2 and the head's corners P3 and P4; the shaft's length and unit
    // direction, the head's length and half base, and the thickness offset along the tag's Y.
    struct tagARROW
    {
        CGeomPoint3d pt[5];
        double fShaft;
        CGeomVector3d vDir;
        double fHead;
        double fHalfBase;
        CGeomVector3d vThick;
    };

    explicit CVrexAccTag(const CGeomEntTag* pTag);
    CVrexAccTag(const CVrexAccTag&) = default;
    virtual ~CVrexAccTag();

    // The content by the tag's type (5 arrow, 6 area, any other the cells); 1 whatever it drew.
    int commonDraw(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const;
    // The content as new host entities appended to the list; nothing without a tag.
    void explode(AcMemArray<AcDbEntity*>& aOut) const;

    // Each 0 without a tag or a drawing geometry (and, for area and arrow, without the tag's
    // content), else 1.
    int commonDrawFields(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const;
    int commonDrawArea(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const;
    int commonDrawArrow(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity) const;
    void explodeFields(AcMemArray<AcDbEntity*>& aOut) const;
    void explodeArea(AcMemArray<AcDbEntity*>& aOut) const;
    void explodeArrow(AcMemArray<AcDbEntity*>& aOut) const;

    // The arrow of a tag: an angle of 0 reads as a right angle; the head's longer side, length or
    // half base, is half the arrow's width.
    static tagARROW ArrowPoints(const CGeomEntTag& tag, const CGeomAccTagArrow& arrow);

protected:
    CVrexAccTag& operator=(const CVrexAccTag&) = default;

    const CGeomEntTag* m_pTag;  // borrowed; may be null
};
