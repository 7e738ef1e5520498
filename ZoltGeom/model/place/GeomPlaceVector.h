#pragma once

// A direction of a label placement rule with the kind that says where it comes from and a length in
// inches. Rules store kinds, never absolute directions: every placement resolves each kind against
// the labelled object and the current view (the static GetVector operations) and stores the result
// in the three coordinates. The static operations ask the entity classes, so they are defined
// above them, in place/.
//
// The virtual operations continue after those of no base (CGeomVector3d has none); keep their order.

#include "GeomObjectType.h"
#include "GeomTextPosition.h"
#include "GeomVector3d.h"
#include "ZoltGeomExport.h"

class CGeomAxis;
class CGeomEntBar;
class CGeomEntBlock;
class CGeomEntColumn;
class CGeomEntDuct;
class CGeomEntFlex;
class CGeomEntPipe;
class CGeomEntSteel;
class CGeomEntity;
class IGeomFiler;

// Where a direction comes from. 1-6 view and world axes; 7-9 the object's own frame; 10-33
// connector directions ((k - 10) / 6 the connector, (k - 10) % 6 the variant); 34-42 and 57-59
// layout directions from connector 0; 43-48 the fitting's tag points 5-10; 51-56 the damper's
// frame; 60-71 flow directions from connector 0. Every other kind is the zero vector.
enum _PLACEVECTOR : int
{
    kPlaceVectorNone = 0,
    kPlaceVectorWorldX = 1,
    kPlaceVectorWorldY = 2,
    kPlaceVectorWorldZ = 3,
    kPlaceVectorViewX = 4,
    kPlaceVectorViewY = 5,
    kPlaceVectorViewZ = 6,
    kPlaceVectorObjectX = 7,
    kPlaceVectorObjectY = 8,
    kPlaceVectorObjectZ = 9,
    kPlaceVectorConn0X = 10,
    kPlaceVectorLayout1 = 34,
    kPlaceVectorTagPoint5 = 43,
    kPlaceVectorDamperX = 51,
    kPlaceVectorDamperY = 52,
    kPlaceVectorDamperZ = 53,
    kPlaceVectorFlow1 = 60,
};

class ZOLTGEOM_API CGeomPlaceVector : public CGeomVector3d
{
public:
    CGeomPlaceVector();
    CGeomPlaceVector(const CGeomPlaceVector&) = default;
    // That direction, kind 0, length 0.
    CGeomPlaceVector(const CGeomVector3d& v);
    CGeomPlaceVector& operator=(const CGeomPlaceVector&) = default;
    // The direction only.
    CGeomPlaceVector& operator=(const CGeomVector3d& v);

    virtual ~CGeomPlaceVector();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void setLength(double fLength) { m_dLength = fLength; }

    double getLength() const { return m_dLength; }
    // The stored direction as a unit vector times the drawing scale times the length.
    CGeomVector3d GetVector() const;

    // A kind resolved for an object of a type. Every result is unscaled.
    static CGeomVector3d GetVector(const CGeomAxis& view, _PLACEVECTOR nKind, const CGeomEntity* pObject,
                                   _OBJECTTYPE nType, const wchar_t* szName);
    static CGeomVector3d GetVectorFitting(const CGeomAxis& view, _PLACEVECTOR nKind,
                                          const CGeomEntDuct* pDuct);
    // The object is the fitting that holds the damper of that name.
    static CGeomVector3d GetVectorDamper(const CGeomAxis& view, _PLACEVECTOR nKind, const CGeomEntDuct* pDuct,
                                         const wchar_t* szName);
    // Members: 34 the member's axis (Z; a bar joist's X), 35 and 36 that axis in the view plane
    // turned towards +view X or +view Y, 57 the frame's X (a bar joist's -Y).
    static CGeomVector3d GetVectorColumn(const CGeomAxis& view, _PLACEVECTOR nKind,
                                         const CGeomEntColumn* pColumn);
    static CGeomVector3d GetVectorSteel(const CGeomAxis& view, _PLACEVECTOR nKind,
                                        const CGeomEntSteel* pSteel);
    static CGeomVector3d GetVectorBar(const CGeomAxis& view, _PLACEVECTOR nKind, const CGeomEntBar* pBar);
    static CGeomVector3d GetVectorPipe(const CGeomAxis& view, _PLACEVECTOR nKind, const CGeomEntPipe* pPipe);
    // Ends 0 (the start) and 1 (the finish) only, and the one path between them.
    static CGeomVector3d GetVectorFlex(const CGeomAxis& view, _PLACEVECTOR nKind, const CGeomEntFlex* pFlex);
    // The block's own frame, then the view kinds.
    static CGeomVector3d GetVectorBlockRef(const CGeomAxis& view, _PLACEVECTOR nKind,
                                           const CGeomEntBlock* pBlock);
    static CGeomVector3d GetVectorEntity(const CGeomAxis& view, _PLACEVECTOR nKind,
                                         const CGeomEntity* pObject);
    static CGeomVector3d GetVectorView(const CGeomAxis& view, _PLACEVECTOR nKind);

    int m_nKind;  // _PLACEVECTOR
    double m_dLength;

protected:
    static CGeomVector3d GetVectorFitConn(const CGeomAxis& view, int nVariant, const CGeomEntDuct* pDuct,
                                          int nConn);
    static CGeomVector3d GetVectorFitLayout(const CGeomAxis& view, int nVariant, const CGeomEntDuct* pDuct,
                                            int nConn);
    static CGeomVector3d GetVectorFitFlow(const CGeomAxis& view, int nVariant, const CGeomEntDuct* pDuct,
                                          int nConn);
    static CGeomVector3d GetVectorFitPoint(const CGeomAxis& view, const CGeomEntDuct* pDuct,
                                           _TEXTPOSITION nPosition);
    static CGeomVector3d GetVectorPipeConn(const CGeomAxis& view, int nVariant, const CGeomEntPipe* pPipe,
                                           int nConn);
    static CGeomVector3d GetVectorPipeLayout(const CGeomAxis& view, int nVariant, const CGeomEntPipe* pPipe,
                                             int nConn);
    static CGeomVector3d GetVectorPipeFlow(const CGeomAxis& view, int nVariant, const CGeomEntPipe* pPipe,
                                           int nConn);
    static CGeomVector3d GetVectorFlexConn(const CGeomAxis& view, int nVariant, const CGeomEntFlex* pFlex,
                                           int nEnd);
    static CGeomVector3d GetVectorFlexLayout(const CGeomAxis& view, int nVariant, const CGeomEntFlex* pFlex);
    static CGeomVector3d GetVectorFlexFlow(const CGeomAxis& view, int nVariant, const CGeomEntFlex* pFlex);
    // Connector (1-3) and variant (0-3) of a layout kind; false for any other kind.
    static bool DecodeLayout(int nKind, int& nConn, int& nVariant);
    // The line where the plane through a point with normal N crosses the view plane, as a unit
    // direction chosen by the section-line variant 3, 4 or 5; the view X when the planes are parallel.
    static CGeomVector3d SectionLine(const CGeomAxis& view, const CGeomVector3d& vNormal, int nVariant);
    // Variants 0-3 of a layout or flow base direction.
    static CGeomVector3d DirectionVariant(const CGeomAxis& view, const CGeomVector3d& vBase, int nVariant);
    // The member kinds of a member along vAxis whose kind 57 is vSide; every other kind as any entity.
    static CGeomVector3d GetVectorMember(const CGeomAxis& view, _PLACEVECTOR nKind,
                                         const CGeomEntity* pObject, const CGeomVector3d& vAxis,
                                         const CGeomVector3d& vSide);
};
