#pragma once

// A label placement rule: decides where, and in which direction, a label is drawn next to an object
// in the current view. The object supplies a reference direction (a placement-vector kind); its
// angle in the view picks the first matching position (the built-in one, then the further ones in
// order), which supplies the base point, offsets, text direction, rotation, shifts and alignments.
// The frame is the label frame of the last placement. Lengths are inches, angles degrees.
//
// The virtual operations are those of CGeomAxis; keep their order.

#include "GeomArray.h"
#include "GeomAxis.h"
#include "GeomObjectType.h"
#include "GeomPlacePos.h"
#include "ZoltGeomExport.h"

class CGeomEntity;

// Which placement kinds a user may choose for one object type; the outside application reads it.
struct tagAVAILABLEPLACE
{
    int nType;  // _OBJECTTYPE
    const int* pPoints;
    int nPoints;  // _PLACEPOINT kinds of the base point
    const int* pTexts;
    int nTexts;  // _PLACEVECTOR kinds of the text vector
    const int* pNorms;
    int nNorms;  // _PLACEVECTOR kinds of the normal vector
    const int* pOffsets;
    int nOffsets;  // _PLACEVECTOR kinds of the offset vectors
};

class ZOLTGEOM_API CGeomPlace : public CGeomAxis
{
public:
    CGeomPlace();
    CGeomPlace(const CGeomPlace&) = default;
    CGeomPlace& operator=(const CGeomPlace&) = default;

    ~CGeomPlace() override;
    // Reads version 0 only; writes version 0. 0 for more further positions than a byte counts.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Resolves the reference direction into the view plane; 0 when it vanishes there.
    int InitPlaceByVector(const CGeomAxis& view, const CGeomEntity* pObject, _OBJECTTYPE nType,
                          const wchar_t* szName);
    // The first position whose sector holds the reference direction; null when none does.
    CGeomPlacePos* FindPosition(const CGeomAxis& view);

    static const tagAVAILABLEPLACE g_pAvail[];
    static const int g_nAvail;

    int m_nView;  // _TEXTVIEWDIRECTION
    int m_bKeep;  // without a reference direction the label still lies flat in the view
    CGeomPlaceVector m_vecRef;
    CGeomPlacePos m_posMain;
    AcObjArray<CGeomPlacePos> m_arrPos;
};
