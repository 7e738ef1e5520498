#pragma once

// An object that hides others in one view: its mesh taken into the view's eye space and reduced to
// covers, one per face, with the display records of the parts it hides. Eye space: x right, y up,
// z toward the viewer; a point is hidden when the ray from it along +z meets a cover.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomCover.h"
#include "GeomLayerParam.h"
#include "GeomObjectType.h"
#include "GeomText.h"
#include "GeomViewSet.h"

class CGeomShell;

class ZOLTGEOM_API CGeomViewShell
{
public:
    CGeomViewShell();
    CGeomViewShell(const CGeomViewShell& other);
    CGeomViewShell& operator=(const CGeomViewShell& other);
    virtual ~CGeomViewShell();

    // The mesh in the eye space of the frame (origin, X = up x normal, up, normal): eye vertices and
    // covers. The type and the hide records are not touched. Always 1.
    int CreateViewShell(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp, CGeomShell& mesh);
    // The first hide record of the type; null when objects of that type are not hidden by this one.
    const CGeomLayerParam* FindHideRecord(_OBJECTTYPE nType) const;
    // Splits the eye-space pieces where they pass into or behind a cover; the pieces behind move
    // from the visible list to the hidden one. Always 1.
    int HideLines(CGeomPointPairs& aVisible, CGeomPointPairs& aHidden) const;
    // Moves the texts whose insertion point lies behind a cover. Always 1.
    int HideTexts(AcObjArray<CGeomText>& aVisible, AcObjArray<CGeomText>& aHidden) const;

    int m_nType;  // _OBJECTTYPE of the hiding object
    // Per hidden object type (the record's object type), how its hidden parts are drawn.
    AcObjArray<CGeomLayerParam> m_aHideRecords;

private:
    AcMemArray<CGeomPoint3d> m_aEyePoints;
    AcObjArray<CGeomCover> m_aCovers;
};
