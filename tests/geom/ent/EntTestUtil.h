#pragma once
// An entity class of the tests' own, with an internal block of its own, and the parts the entity
// tests fill entities with.

#include "GeomBody.h"
#include "GeomEntityOf.h"
#include "GeomFiler.h"
#include "GeomImage.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "GeomWire.h"

// Follows the conventions of every entity class; its internal block is a version byte and one
// double, and it counts how often that block was read.
class CTestEntity : public CGeomEntityOf<CTestEntity, kObjectWall>
{
public:
    CTestEntity() : m_nInternalReads(0), m_fOwn(0.0) {}
    int OpenInternal(IGeomFiler* pFiler) override
    {
        ++m_nInternalReads;
        char c = 0;
        return pFiler->get(&c) && pFiler->get(&m_fOwn) ? 1 : 0;
    }
    int SaveInternal(IGeomFiler* pFiler) const override
    {
        const char c = 0;
        return pFiler->set(c) && pFiler->set(m_fOwn) ? 1 : 0;
    }

    int m_nInternalReads;
    double m_fOwn;
};

inline CGeomShell entBox(const CGeomPoint3d& lo, const CGeomPoint3d& hi)
{
    CGeomShell s;
    s.createBox(lo, hi);
    return s;
}

inline CGeomWire entWire(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    CGeomWire w;
    w.appendLine(new CGeomLine(a, b));
    return w;
}

inline CGeomBody entBody()
{
    CGeomBody b;
    CGeomSolid* pSolid = new CGeomSolid(CString(L"s"));
    pSolid->appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 0, 10)));
    b.appendSolid(pSolid);
    return b;
}

inline CGeomImage entImage()
{
    CGeomImage img;
    unsigned long pixels[2] = {1, 2};
    img.setImage(2, 1, pixels);
    return img;
}

inline CGeomViewPort entView()
{
    CGeomViewPort v;
    v.m_bActive = 1;
    v.m_vNormal = CGeomVector3d(0, -1, 0);
    return v;
}

// A view, a wire from (0,0,0) to (0,1,0), an image and a body.
inline void addOptionalParts(CGeomEntity& e)
{
    const CGeomViewPort v = entView();
    e.setView(&v);
    const CGeomWire w = entWire(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
    e.setWire(&w);
    const CGeomImage img = entImage();
    e.setImage(&img);
    const CGeomBody b = entBody();
    e.setBody(&b);
}
