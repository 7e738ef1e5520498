#pragma once

// CVrexAccDamperView: the readers of the damper, collar and handle records that fittings older
// than their current accessory records embed (damper versions 0 to 7, collar versions 0 to 11,
// the damper's parts block and its old handles). They fill the current kernel classes in place
// and convert what the old layouts meant on the way in; nothing of an old layout survives, and
// the classes' own Save writes their current records.
//
// Every operation is static, answers nonzero on success and stops at the first failing read. A
// failed read leaves what was read in the object and runs no conversion. No instance is needed.

#include "ZoltEntityExport.h"

class CGeomAccCollar;
class CGeomAccDamper;
class CGeomAccDamperHandle;
class CGeomOldTextPlace;
class CGeomPlacePos;
class CVrexFiler;

class ZOLTENTITY_API CVrexAccDamperView
{
public:
    CVrexAccDamperView();
    virtual ~CVrexAccDamperView();

    // One old damper record (versions 0 to 7) into an existing damper. The records before 5
    // stored no section: it is measured from the damper's mesh, and their type code becomes kind
    // bits and a built set of parts.
    static int Open(CGeomAccDamper* pDamper, CVrexFiler* pFiler);
    // One old collar record (versions 0 to 11) into an existing collar; fields a version does not
    // file keep what the collar held.
    static int Open(CGeomAccCollar* pCollar, CVrexFiler* pFiler);
    // The parts block of damper versions 5 to 7 (versions 0 and 1): the handles in their old
    // record, the frame (1 only), the shaft and the two extensions in their own.
    static int OpenView(CGeomAccDamper* pDamper, CVrexFiler* pFiler);
    // One old handle record (versions 0 to 2). A text handle of versions 0 and 1 carries the old
    // label placements, turned into the positions of its placement rule.
    static int OpenHandle(CGeomAccDamperHandle* pHandle, CVrexFiler* pFiler);

protected:
    // The kind bits, shaft and side-1 handle that an old type code stood for, then every part
    // shell built again from them; always 1.
    static int PatchOldDamperTypes(CGeomAccDamper* pDamper, int nType);
    // One old label placement as a position of a placement rule; always 1.
    static int ConvertNewAuto(CGeomPlacePos* pPos, CGeomOldTextPlace* pOld);

private:
    static int OpenOldPlacement(CGeomAccDamperHandle* pHandle, CVrexFiler* pFiler);
    static void MeasureSection(CGeomAccDamper* pDamper);
};
