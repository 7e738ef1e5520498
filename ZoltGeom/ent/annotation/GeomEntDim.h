#pragma once

// The geometry of an aligned or rotated dimension between two anchored points of other objects.
// Only the two anchors are filed: the measured points, the text position and the dimension
// settings are working values that the outside application computes and the host dimension
// copies into itself when it lays itself out.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomDimId.h"
#include "GeomEntityOf.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "afx.h"

class ZOLTGEOM_API CGeomEntDim : public CGeomEntityOf<CGeomEntDim, kObjectDimension>
{
public:
    CGeomEntDim();

    // The entity part and both anchors; the working values stay.
    void clear() override;
    // Version 0: the two anchors. Reading leaves the working values as they are.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomDimId m_aAnchor[2];
    // Working values, never filed.
    CGeomPoint3d m_ptXLine1;
    CGeomPoint3d m_ptXLine2;
    CGeomPoint3d m_ptText;
    CGeomVector3d m_vecNormal;
    double m_fLinearFactor;
    double m_fRotation;
    double m_fTextRotation;
    CString m_strDimStyle;  // the drawing's dimension style by name; none when empty
};
