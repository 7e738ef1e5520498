#pragma once

// One model object as a cross section cuts it: the pieces of its meshes that lie in the section
// box, each under the display record of its part kind, and the cut labels of its dampers. The
// product's application builds it through Construct and sets the id and the frame of the
// section; the kernel files, copies, moves and measures it. The builders read the entity classes,
// so they are defined with them (ent/annotation/GeomAccCrossObjBuild.cpp).
//
// The section box of Construct lies on a frame (origin O, X, Z, Y = Z x X) and spans x from -w/2
// to w/2, y from -h/2 to h/2 and z from 0 to d; a size below 1e-6 leaves its sides open (for d,
// the far side).
//
// The virtual operations keep this slot order: destructor, Open, Save, transformBy, then the
// builders ConstructVrex, ConstructDuct, ConstructPipe; do not reorder.

#include "GeomAccCrossShell.h"
#include "GeomAccCrossText.h"
#include "GeomArray.h"
#include "GeomAxis.h"
#include "GeomObjId.h"
#include "ZoltGeomExport.h"

class CGeomEntDuct;
class CGeomEntity;
class CGeomEntPipe;
class CGeomLayerSet;
class IGeomFiler;

class ZOLTGEOM_API CGeomAccCrossObj
{
public:
    CGeomAccCrossObj();
    CGeomAccCrossObj(const CGeomAccCrossObj& other) = default;
    CGeomAccCrossObj& operator=(const CGeomAccCrossObj& other) = default;
    CGeomAccCrossObj(CGeomAccCrossObj&&) = default;
    CGeomAccCrossObj& operator=(CGeomAccCrossObj&&) = default;

    virtual ~CGeomAccCrossObj();
    // Reads versions 0 to 5 into emptied lists; writes version 5.
    virtual int Open(IGeomFiler* pFiler);
    // 0, with nothing written, when a list holds more than its one-byte count can describe.
    virtual int Save(IGeomFiler* pFiler) const;
    // Every piece, every label and the frame.
    virtual void transformBy(const CGeomMatrix3d& m);

    // Rebuilds the object from the entity: a fitting by its parts, a pipe and any other entity
    // by its main mesh. An entity that gives nothing (null, or of type 0) leaves no pieces and
    // state 2; so does a pipe, whose piece stays. Always 1.
    int Construct(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers, const CGeomAxis& axis, double w,
                  double h, double d);

    // The box of every piece, labels aside; an empty piece counts with its frame origin. Without
    // pieces the start values: min 2147483647 and max -2147483647 in every coordinate. Always 1.
    int MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const;
    CGeomPoint3d Center() const;

    // Cuts a mesh to the section box. What lies outside is dropped from the vertex list as well,
    // so a mesh the box does not meet comes out empty and the box of a piece is that of its cut.
    static void CutToBox(CGeomShell& shell, const CGeomAxis& axis, double w, double h, double d);

    // State 1: drawn from its pieces; 2: drawn as a clone of the object (pipes, and objects that
    // gave nothing). Set to 0 while Construct runs.
    enum
    {
        kStateBuilding = 0,
        kStatePieces = 1,
        kStateClone = 2
    };

    CGeomObjId m_id;  // the host object that was cut
    char m_nState;
    AcObjArray<CGeomAccCrossShell> m_aShell;
    AcObjArray<CGeomAccCrossText> m_aText;
    CGeomAxis m_axis;  // the frame of the section the object was cut in

protected:
    // Each answers 0 only for a null entity.
    virtual int ConstructVrex(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                              double w, double h, double d);
    virtual int ConstructDuct(const CGeomEntDuct* pDuct, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                              double w, double h, double d);
    virtual int ConstructPipe(const CGeomEntPipe* pPipe, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                              double w, double h, double d);

    // Empties the pieces and labels (and, for a spool object, its connectors).
    void EmptyLists();

private:
    // The main mesh of the entity as the one piece, cut; for ConstructVrex and ConstructPipe.
    int ConstructMain(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                      double w, double h, double d);
};
