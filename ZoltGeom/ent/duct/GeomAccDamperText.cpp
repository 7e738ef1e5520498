// CGeomAccDamper: the labels of its text handles, placed around the fitting that holds the damper.
// Placing asks the fitting, so this lives with the fittings.

#include "GeomAccDamper.h"
#include "GeomEntDuct.h"
#include "GeomPlace.h"

int CGeomAccDamper::CreateFullText(AcObjArray<CGeomText>& aTexts, const CGeomEntDuct* pDuct) const
{
    if (!pDuct) return 0;
    const int nBefore = aTexts.length();
    for (int i = 0; i < 2; ++i) {
        const CGeomAccDamperHandle& handle = m_pHandles[i];
        if (handle.getType() != kDamperHandleText || !handle.getTextInfo()) continue;
        // Placing writes the label frame into the rule: work on a copy, the handle's stays.
        CGeomPlace rule(*handle.getTextInfo());
        CGeomText text = handle.getText();
        if (!pDuct->moveText(this, text, rule)) continue;
        text.m_ptOrigin += handle.m_vecOffset;
        aTexts.append(text);
    }
    return aTexts.length() != nBefore ? 1 : 0;
}
