#pragma once

// CVrexViewPort: the adapter of a stored view (the precomputed projection of one object for one
// viewing direction). It borrows the view and owns nothing. Its static readers take the view
// from the layouts older entity records stored it in.

#include "ZoltEntityExport.h"

class AcDbDatabase;
class AcGiViewportDraw;
class CGeomLayerParam;
class CGeomViewPort;
class CGeomViewSet;
class CGeomViewText;
class CVrexFiler;

class ZOLTENTITY_API CVrexViewPort
{
public:
    explicit CVrexViewPort(const CGeomViewPort* pView);
    virtual ~CVrexViewPort();

    // The whole view, when the viewport looks along the view's normal: hidden line sets, then
    // visible ones, each unless its part is switched off in the drawing's duct table; then the
    // hidden and the visible texts. 1 when drawn, 0 when the object must draw itself.
    int viewportDraw(AcGiViewportDraw* pDraw, AcDbDatabase* pDb);
    // One line set under its own display record.
    static void viewportDraw(const CGeomViewSet& set, AcGiViewportDraw* pDraw);
    // One text set in its colour.
    static void viewportDraw(const CGeomViewText& text, AcGiViewportDraw* pDraw);

    // The old view record (versions 0 to 2); the valid flag is left as it is. In versions 0 and 1
    // each line set is merged on the view's plane as it is read.
    static int Open(CGeomViewPort& view, CVrexFiler* pFiler);
    // One old line set (versions 0 and 1).
    static int Open(CGeomViewSet& set, CVrexFiler* pFiler);
    // One old text set (versions 0 and 1).
    static int Open(CGeomViewText& text, CVrexFiler* pFiler);
    // One old display item: a kind byte 0 to 5 and the fields that kind carries, over a record
    // set to the defaults first. The layer tables of older drawings hold the same items.
    static int OpenOldItem(CGeomLayerParam& record, CVrexFiler* pFiler);

protected:
    CVrexViewPort(const CVrexViewPort&) = default;
    CVrexViewPort& operator=(const CVrexViewPort&) = default;

    const CGeomViewPort* m_pView;  // borrowed; may be null
};
