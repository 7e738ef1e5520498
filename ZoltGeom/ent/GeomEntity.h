#pragma once

// The geometry object of every model entity (duct fitting, duct line, pipe, wall, tag...): the
// catalogue pattern it was made from, a kind word that each class interprets, its variables and
// value lists, an optional raster image and an optional stored view, over the mesh, points,
// wire and body of CGeomEntDraw. The host-side entity owns exactly one.
//
// Every entity class follows the same conventions. It derives from CGeomEntityOf (GeomEntityOf.h),
// which gives it getType, clone (a copy by the copy constructor), copy (an assignment only from an
// entity of the same class) and the static cast() that answers an entity as the class when its
// type matches, else null. Its copy constructor and operator= copy the CGeomEntity part first,
// then its own fields, deeply: the defaults where its fields copy themselves, its own where it
// owns objects through pointers (copying before it frees, so that assigning an entity to itself
// keeps it). clear empties its own lists after the base's; OpenInternal and SaveInternal file
// its own block, version byte first.
//
// The virtual operations continue the table of CGeomEntDraw; do not reorder.

#include "GeomElevationType.h"
#include "GeomEntDraw.h"
#include "GeomObjectType.h"
#include "ZoltGeomExport.h"
#include "wintypes.h"

class CGeomImage;
class CGeomNote;
class CGeomVarListScope;
class CGeomVarScope;
class CGeomViewPort;
class IGeomFiler;

class ZOLTGEOM_API CGeomEntity : public CGeomEntDraw
{
public:
    CGeomEntity();

    ~CGeomEntity() override;
    // The mesh only, and only when drawing for every view at once; false per viewport.
    bool worldDraw(CGeomWorld* pWorld) override;
    void viewportDraw(CGeomWorld* pWorld) override;
    bool isDrawEmpty() const override;
    // Moves the image along. A stored view no longer matches a moved object and is dropped,
    // unless the matrix is the identity within the tolerance.
    void transformBy(const CGeomMatrix3d& m) override;
    // Also empties the variables and lists. View, image, pattern, kind word and draw type stay.
    void clear() override;

    // The complete representation into caller-owned values: the base gives its own mesh, no
    // text, and its wire when it has one (else out is left as it is).
    virtual void CreateFullShell(CGeomShell& out) const;
    virtual void CreateFullText(CGeomNote& out) const;
    virtual void CreateFullWire(CGeomWire& out) const;
    virtual _OBJECTTYPE getType() const;
    virtual CGeomEntity* clone() const;
    // The base copies the data common to all entities from any entity.
    virtual void copy(const CGeomEntity* pOther);
    // The insertion point: the mesh frame's origin.
    virtual CGeomPoint3d pointHold() const;
    // In inches: the insertion point's z over the current length scale, for every reference.
    virtual double GetElevation(_ELEVATIONTYPE nType) const;
    // Only the centre reference moves the object, through transformBy; others do nothing.
    virtual void SetElevation(_ELEVATIONTYPE nType, double fValue);
    // The same manufactured piece: type, pattern, sizes ("Airflow" aside) and the identifying
    // values the settings ask to compare. 0 for a null one.
    virtual int IsIdentical(const CGeomEntity* pOther) const;
    // The base's internal block is one byte: written 0, read whatever it holds.
    virtual int OpenInternal(IGeomFiler* pFiler);
    virtual int SaveInternal(IGeomFiler* pFiler) const;

    // 1: the size scope; anything else: the identification scope.
    CGeomVarScope* getVars(int nWhich);
    const CGeomVarScope* getVars(int nWhich) const;
    CGeomVarListScope* getList() { return m_pList; }
    const CGeomVarListScope* getList() const { return m_pList; }
    const CGeomImage* getImage() const { return m_pImage; }
    const CGeomViewPort* getView() const { return m_pView; }
    // Store a copy of the argument in place of the present part (null: none); answer the new one.
    CGeomImage* setImage(const CGeomImage* pImage);
    CGeomViewPort* setView(const CGeomViewPort* pView);

    // The public block, common to every entity class, of versions 0 to 4; written as 4.
    int OpenPublic(IGeomFiler* pFiler);
    int SavePublic(IGeomFiler* pFiler) const;
    // The stand-alone record: a version byte 0, the public block, the internal block.
    int Open(IGeomFiler* pFiler);
    int Save(IGeomFiler* pFiler) const;

    _GUID m_Id;  // the catalogue pattern, shared by every piece made from it
    DWORD m_dwKind;
    CGeomVarScope* m_pSizeVars;   // never null
    CGeomVarScope* m_pIdentVars;  // never null
    CGeomVarListScope* m_pList;   // never null
    int m_bErased;                // set by the entity store; copied, never filed
    CGeomImage* m_pImage;         // or null
    CGeomViewPort* m_pView;       // or null

protected:
    CGeomEntity(const CGeomEntity& other);
    CGeomEntity& operator=(const CGeomEntity& other);

    // The parts of IsIdentical that entity classes comparing more reuse: the same type and pattern,
    // and the identification values the settings ask to compare (texts ignoring case).
    int IsSamePattern(const CGeomEntity* pOther) const;
    int IsSameIdentification(const CGeomEntity* pOther) const;

    // The copy of the entity classes: calls assign(*this, *pOther) only when pOther is another
    // entity of this one's type, since anything else would be read as this one's class.
    void copySameType(const CGeomEntity* pOther, void (*assign)(CGeomEntity& self, const CGeomEntity& other));

private:
    int openLegacyWire(IGeomFiler* pFiler);
    int openPoints(IGeomFiler* pFiler);
    int openFlaggedParts(IGeomFiler* pFiler, char cVersion);
};
