#pragma once

// The precomputed view of one model object in one direction, with the parts other objects hide
// taken out: the visible line sets and texts, and those hidden, grouped by the hiding object's
// type. Everything stored is in world coordinates. The frame is origin, X = up x normal, Y = up,
// Z = normal (from the model toward the viewer); eye space is that frame's coordinate system.
//
// The caller sets the frame before the first Create call; several calls add to one viewport.
//
// The virtual operations are the class's table layout; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomObjectType.h"
#include "GeomPoint3d.h"
#include "GeomViewSet.h"
#include "GeomViewText.h"

class IGeomFiler;
class CGeomMatrix3d;
class CGeomShell;
class CGeomViewShell;
class CGeomLayerParam;

class ZOLTGEOM_API CGeomViewPort
{
public:
    CGeomViewPort();
    CGeomViewPort(const CGeomViewPort& other);
    CGeomViewPort& operator=(const CGeomViewPort& other);

    virtual ~CGeomViewPort();
    virtual int Open(IGeomFiler* pFiler);
    // 0 for more sets or text lists than a short can count.
    virtual int Save(IGeomFiler* pFiler) const;
    // Every line set and text list; the frame stays.
    virtual void transformBy(const CGeomMatrix3d& m);

    // Inactive, the default frame, no sets and no texts.
    void clear();

    // Adds the view of an object given as polylines, or as a mesh, of the given type: the hiders
    // (null entries skipped) take out what they cover, and record gives the display of the visible
    // parts. 0, with nothing changed, for a null record; else 1.
    int CreateViewportSet(_OBJECTTYPE nType, const AcObjArray<AcMemArray<CGeomPoint3d>>& aPolylines,
                          const AcMemArray<CGeomViewShell*>& aHiders, const CGeomLayerParam* pRecord);
    int CreateViewportSet(_OBJECTTYPE nType, const CGeomShell& shell,
                          const AcMemArray<CGeomViewShell*>& aHiders, const CGeomLayerParam* pRecord);
    // Adds the object's texts; the given texts are not changed.
    int CreateViewportText(_OBJECTTYPE nType, AcObjArray<CGeomText>& aTexts,
                           const AcMemArray<CGeomViewShell*>& aHiders, const CGeomLayerParam* pRecord);

    // Nonzero when something was found hidden when it was built, or it was read from a record
    // holding a view.
    int m_bActive;
    CGeomPoint3d m_ptOrigin;
    CGeomVector3d m_vUp;
    CGeomVector3d m_vNormal;
    AcObjArray<CGeomViewSet> m_aVisibleSets;
    AcObjArray<CGeomViewSet> m_aHiddenSets;
    AcObjArray<CGeomViewText> m_aVisibleTexts;
    AcObjArray<CGeomViewText> m_aHiddenTexts;

private:
    // The eye matrix maps the view frame onto the standard axes; the world matrix the other way.
    CGeomMatrix3d eyeMatrix() const;
    CGeomMatrix3d worldMatrix() const;
    // The hiding and grouping shared by both forms of CreateViewportSet; V is in eye space.
    void addEyeLines(_OBJECTTYPE nType, CGeomPointPairs& aEyeLines,
                     const AcMemArray<CGeomViewShell*>& aHiders, const CGeomLayerParam& record);
};
