#pragma once

// Base of every accessory a duct fitting carries (dampers, collars, doors, grilles, rods,
// stiffeners, vanes): a mesh on its own frame, in drawing coordinates, with a name within its
// fitting, the key of its definition and a visible flag. The product's application builds the
// geometry and parameters; the kernel keeps, copies, files, moves, compares and assembles them.
//
// Identity of accessories: the same type and exactly the same key (case-sensitive); a class
// that compares more compares its own fields after that, doubles within the strict accessory
// tolerance unless its record says otherwise. Name, visible flag and mesh never take part.
//
// The virtual operations continue the table of CGeomShell; do not reorder.

#include "GeomObjectType.h"
#include "GeomShell.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccFitBase : public CGeomShell
{
public:
    CGeomAccFitBase();

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    virtual _OBJECTTYPE getType() const;
    // 1 when the other is the same kind of accessory; 0 for a null one.
    virtual int IsIdentical(const CGeomAccFitBase* pOther) const;
    // The complete mesh into out; the base replaces what out held by its own mesh.
    virtual int CreateFullShell(CGeomShell& out) const;

    CString m_strName;
    CString m_strKey;
    int m_bVisible;  // 0: kept and filed, but neither meshed nor drawn by the fitting

protected:
    // Doubles of accessories are equal when their difference lies strictly within +-1e-6.
    static bool isSameValue(double a, double b);
    // Records older than the base record carry only some of its fields: the others keep their
    // defaults (no name, no key, visible), whatever the object held before.
    void ResetBase();
    // The opening of records older than the base record: the name, then a GUID read and dropped.
    int OpenHeading(IGeomFiler* pFiler);
    // The GUID that follows the base record in its first versions, present only when the
    // record has no key.
    int OpenKeyGuid(IGeomFiler* pFiler) const;
    // The opening of a stiffener set's record, versions 0 to 2: the version byte, then the
    // heading (0), the base record and the key GUID (1) or the base record (2).
    int OpenSetHead(IGeomFiler* pFiler);
    // The record of accessories that are a base accessory and nothing more (turning and round
    // vanes): their version byte 1, then the base record; version 0 holds the bare mesh.
    int OpenPlain(IGeomFiler* pFiler);
    int SavePlain(IGeomFiler* pFiler) const;
};
