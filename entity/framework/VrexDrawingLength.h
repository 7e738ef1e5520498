#pragma once

// CVrexDrawingLength: while it lives, the length unit of an object's drawing (its insertion
// units; inches for an object in no drawing) is the current length unit of CGeomMeasure.

#include "GeomMeasure.h"
#include "host/db.h"

class CVrexDrawingLength
{
public:
    explicit CVrexDrawingLength(const AcDbObject* pObject)
    {
        AcDbDatabase* pDb = pObject != nullptr ? pObject->database() : nullptr;
        CGeomMeasure::PushLength(pDb != nullptr ? VrexDb::LengthValue(pDb->insunits())
                                                : VrexDb::kLengthInches);
    }
    ~CVrexDrawingLength() { CGeomMeasure::PopLength(); }
    CVrexDrawingLength(const CVrexDrawingLength&) = delete;
    CVrexDrawingLength& operator=(const CVrexDrawingLength&) = delete;
};
