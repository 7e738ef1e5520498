#pragma once

// CVrexGeomDamper: draws a volume damper sitting in a duct fitting: its own mesh, frame, shaft,
// the two extensions and the two handles, a text handle as a label placed around the duct by its
// placement rule. It borrows the damper and the fitting and owns nothing.

#include "ZoltEntityExport.h"

class AcGiCommonDraw;
class AcGiViewportDraw;
class AcGiWorldDraw;
class CGeomAccDamper;
class CGeomEntDuct;
class CGeomPlace;
class CGeomText;

class ZOLTENTITY_API CVrexGeomDamper
{
public:
    CVrexGeomDamper(const CGeomAccDamper* pDamper, const CGeomEntDuct* pDuct);
    virtual ~CVrexGeomDamper();

    // Every part in the world pass; always 1.
    int worldDraw(AcGiWorldDraw* pDraw);
    // Every part in the viewport pass.
    void viewportDraw(AcGiViewportDraw* pDraw);
    // The viewport or the world drawing, by the kind of the context.
    void commonDraw(AcGiCommonDraw* pDraw);

    // Places a handle label around the duct with the working rule; 1 when placed.
    int moveText(CGeomText& text, CGeomPlace& rule);

protected:
    CVrexGeomDamper(const CVrexGeomDamper&) = default;
    CVrexGeomDamper& operator=(const CVrexGeomDamper&) = default;

    void draw(AcGiCommonDraw* pDraw);

    const CGeomAccDamper* m_pDamper;  // borrowed; may be null
    const CGeomEntDuct* m_pDuct;      // borrowed; may be null
};
