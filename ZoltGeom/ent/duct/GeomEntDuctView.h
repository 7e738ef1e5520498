#pragma once

// The stored view of a duct fitting for one viewing direction (the hidden-line projection a
// drawing shows in place of drawing the fitting again), built in the kernel: the body with its
// ends, the couplings of the joints this fitting draws, the closing caps of its joined ends and the
// up/down marks of the ends that face or leave the viewer; then the inner and gap shells and the
// accessories, each hidden by the hiders and kept under its display record.
//
// What only the drawing around the fitting knows comes through IGeomDuctDrawing, asked at the
// moment the view needs it; the host class gives the display records and the zone and stores the
// view in the fitting. Other entities' views follow the same shape: a builder over the kernel
// entity, an interface for what the host answers, a thin host call.

#include "GeomArray.h"
#include "GeomLayerParam.h"
#include "GeomObjectType.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class CGeomConnDuct;
class CGeomEntDuct;
class CGeomLayerSet;
class CGeomLine;
class CGeomPoint3d;
class CGeomShell;
class CGeomVector3d;
class CGeomViewPort;
class CGeomViewShell;

// What the drawing around a duct fitting answers while the fitting is drawn.
class IGeomDuctDrawing
{
public:
    // The outside application's answer about the end joined to one connector.
    struct tagJOINED
    {
        const CGeomConnDuct* pConn;  // the joined connector; null when not given
        int bObject;                 // the answer names the joined object
        int bCouples;  // that object's id is not below the fitting's: the fitting draws the couplings
    };
    // Nonzero when the application answers for the connector (0 the hold connector).
    virtual int JoinedEnd(int nIndex, tagJOINED& joined) const = 0;
    // The current length scale in the fitting's drawing, which sizes the up/down marks.
    virtual double LengthScale() const = 0;

protected:
    ~IGeomDuctDrawing() = default;
};

// The closing cap of one joined end: the connector and the cap's size.
struct tagGEOMDUCTCAP
{
    const CGeomConnDuct* pConn;
    double fX;
    double fY;
};

class ZOLTGEOM_API CGeomEntDuctView
{
public:
    // The fitting's own look (own) is where every part's record starts; the table (null for none)
    // completes it.
    CGeomEntDuctView(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing, const CGeomLayerSet* pSet,
                     const CGeomLayerParam& own);

    // Builds the view for the viewing direction and the camera's up direction into view.
    void Build(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vNormal, const CGeomVector3d& vUp,
               const AcMemArray<CGeomViewShell*>& aHiders, CGeomViewPort& view) const;

    // Only a fitting in a drawing (one with an id) draws couplings and up/down marks.
    int m_bInDrawing;
    // The fitting's zone, which picks the up/down mark records.
    CString m_strZone;

    // The caps of the joined ends of a shell drawn under the display key (kObjectDuct the body,
    // kDuctPartInner and kDuctPartGap the extra shells), in the order they are appended; the
    // drawing is asked once per end, and an answer without the joined object ends the caps.
    static void Caps(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing, _OBJECTTYPE nKey,
                     AcMemArray<tagGEOMDUCTCAP>& aCaps);
    // The width and height of the closing cap of one of the duct's ends drawn under the display
    // key: the outer size; under the inner shell's key less twice the inner wall each way, under
    // any other the height less twice the deeper of the two wall insets.
    static void CapSize(const CGeomEntDuct& duct, const CGeomConnDuct& conn, _OBJECTTYPE nKey, double& fX,
                        double& fY);
    static void AppendCaps(const CGeomEntDuct& duct, const IGeomDuctDrawing& drawing, _OBJECTTYPE nKey,
                           CGeomShell& shell);
    // The curves of one up/down mark (the caller deletes them) for the view direction, the camera's
    // up direction, the end and the mark style; none for an end of no known shape.
    static void UpDnMark(const CGeomVector3d& vView, const CGeomVector3d& vUp, const CGeomConnDuct& conn,
                         char cStyle, const IGeomDuctDrawing& drawing, AcMemArray<CGeomLine*>& aCurves);

private:
    const CGeomEntDuct& m_duct;
    const IGeomDuctDrawing& m_drawing;
    const CGeomLayerSet* m_pSet;
    CGeomLayerParam m_own;
};
