#pragma once

// A drawable with a body: the mesh (whose frame is the object's insertion axis), a point list
// whose meaning belongs to each entity class, and an optional wireframe and solid recipe. The
// middle link of every model entity; it is never created on its own.
//
// The virtual operations continue the table of CGeomDrawable; do not reorder.

#include "GeomArray.h"
#include "GeomDrawable.h"
#include "GeomPoint3d.h"
#include "ZoltGeomExport.h"

class CGeomBody;
class CGeomMatrix3d;
class CGeomShell;
class CGeomWire;

class ZOLTGEOM_API CGeomEntDraw : public CGeomDrawable
{
public:
    CGeomEntDraw();

    ~CGeomEntDraw() override;
    // The colour, the mesh and the wire.
    bool worldDraw(CGeomWorld* pWorld) override;
    // Empty when the mesh is empty and there is no wire or it is empty.
    bool isDrawEmpty() const override;
    // The box of the mesh and the wire together; false, outputs untouched, when neither has one.
    bool getGeomExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) override;
    // The mesh with its frame, the points and the wire. A solid recipe is never moved.
    virtual void transformBy(const CGeomMatrix3d& m);
    // Empties the mesh, the points, the wire and the body; wire and body stay allocated.
    virtual void clear();

    // The index of the first point within the tolerance of p; else p is appended.
    int addPoint(const CGeomPoint3d& p);
    const CGeomWire* getWire() const { return m_pWire; }
    const CGeomBody* getBody() const { return m_pBody; }
    // Store a copy of the argument in place of the present part (null: none); answer the new one.
    CGeomWire* setWire(const CGeomWire* pWire);
    CGeomBody* setBody(const CGeomBody* pBody);

    CGeomShell* m_pShell;  // never null
    AcMemArray<CGeomPoint3d> m_aPoints;
    CGeomWire* m_pWire;  // or null
    CGeomBody* m_pBody;  // or null

protected:
    CGeomEntDraw(const CGeomEntDraw& other);
    CGeomEntDraw& operator=(const CGeomEntDraw& other);

    // Replaces an owned optional part by a copy of the argument (null: none) and answers it. It
    // copies before it frees, since the argument may be the part itself.
    template <class T>
    static T* replacePart(T*& pOwned, const T* pNew)
    {
        T* pCopy = pNew ? new T(*pNew) : nullptr;
        delete pOwned;
        pOwned = pCopy;
        return pOwned;
    }
};
