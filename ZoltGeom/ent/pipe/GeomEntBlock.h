#pragma once

// The geometry of a block reference that carries duct connectors and pipe joints. The
// connectors are kept at run time only: the outside application fills them, they are neither
// filed nor moved with the block. The block draws its mesh and its line work straight into the
// world and has an identity rule of its own.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomArray.h"
#include "GeomConnDuct.h"
#include "GeomConnPipe.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntBlock : public CGeomEntityOf<CGeomEntBlock, kObjectBlockRef>
{
public:
    CGeomEntBlock();

    // The mesh as its face list and every wire item as the chord of its ends, in the colour in
    // force and whatever the drawing mode.
    bool worldDraw(CGeomWorld* pWorld) override;
    // No mesh and no line work.
    bool isDrawEmpty() const override;
    // The entity part and both connector lists.
    void clear() override;
    // The same type, every size variable ("Airflow" too) and "Floor", "Zone" and "SysNumber",
    // each equal when both blocks have it and passing when neither has it. The pattern and the
    // settings play no part.
    int IsIdentical(const CGeomEntity* pOther) const override;
    // A single version byte 0.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    AcObjArray<CGeomConnDuct> m_aConnDuct;  // not filed
    AcObjArray<CGeomConnPipe> m_aConnPipe;  // not filed
};
