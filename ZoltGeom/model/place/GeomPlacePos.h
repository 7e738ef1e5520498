#pragma once

// One candidate position of a label placement rule: its sector (angle intervals, base point,
// offsets), the direction of the text, an alternative label plane, a rotation of the text about the
// view Z, two shifts (inches) and the two alignments of the label about its base point.

#include "GeomDouble2.h"
#include "GeomPlaceSector.h"

class CGeomEntity;

class ZOLTGEOM_API CGeomPlacePos : public CGeomPlaceSector
{
public:
    CGeomPlacePos();
    CGeomPlacePos(const CGeomPlacePos&) = default;
    CGeomPlacePos& operator=(const CGeomPlacePos&) = default;

    ~CGeomPlacePos() override;
    // Reads versions 0 and 1 (0 has no normal vector); writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Resolves every offset vector's kind; always 1.
    int InitOffsetVectors(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                          const wchar_t* szName);
    // Resolves the text direction into the view plane and turns it by the angle; 0 when it vanishes.
    int InitTextVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                       const wchar_t* szName);
    // The label plane: the view frame, or with the object's own axes a frame whose X is the next
    // axis of the object. 0 when the normal kind gives no direction.
    int InitNormVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                       const wchar_t* szName, CGeomAxis& out);
    // Adds every offset vector to the base point.
    void OffsetBasePoint();
    // Moves the base point along the text and across it by the two shifts.
    void ShiftBasePoint(const CGeomVector3d& vViewZ);
    // Moves the base point so that the label of that size (drawing units) sits aligned on it.
    void AlignBasePoint(const CGeomVector3d& vViewZ, const tagDOUBLE2& size);

    CGeomPlaceVector m_vecText;
    CGeomPlaceVector m_vecNorm;
    double m_dAngle;
    double m_dShiftAlong;
    double m_dShiftAcross;
    int m_nAlignH;  // 0 centre, 1 start, 2 end
    int m_nAlignV;  // 0 middle, 1 top, 2 baseline

private:
    // The text direction as a unit vector and the unit vector across it in the view.
    void textAxes(const CGeomVector3d& vViewZ, CGeomVector3d& t, CGeomVector3d& u) const;
};
