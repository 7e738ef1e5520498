/*
 * Keeps the drawable parts of an entity and owns them: a mesh that exists for the object's whole
 * life, a point list, and a wire and body that stay null until set. Copying runs through
 * operator=, which assigns into the existing mesh but puts new copies in place of wire and body.
 * Drawing and extents use only the mesh and the wire.
 */
#include "GeomEntDraw.h"

#include "GeomBody.h"
#include "GeomColor.h"
#include "GeomFunc3d.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "GeomWorld.h"

CGeomEntDraw::CGeomEntDraw() : m_pShell(new CGeomShell()), m_pWire(nullptr), m_pBody(nullptr) {}

// The delegated constructor makes the mesh that operator= assigns into. Once it has returned, a
// throw from the assignment runs the destructor, so the parts made so far are freed.
CGeomEntDraw::CGeomEntDraw(const CGeomEntDraw& other) : CGeomEntDraw()
{
    *this = other;
}

CGeomEntDraw& CGeomEntDraw::operator=(const CGeomEntDraw& other)
{
    CGeomDrawable::operator=(other);
    *m_pShell = *other.m_pShell;
    m_aPoints = other.m_aPoints;
    setWire(other.m_pWire);
    setBody(other.m_pBody);
    return *this;
}

CGeomEntDraw::~CGeomEntDraw()
{
    delete m_pShell;
    delete m_pWire;
    delete m_pBody;
}

bool CGeomEntDraw::worldDraw(CGeomWorld* pWorld)
{
    if (!pWorld) return false;
    pWorld->setColor(m_pColor->getRGB());
    m_pShell->worldDraw(pWorld);
    if (m_pWire) m_pWire->worldDraw(pWorld);
    pWorld->restoreColor();
    return true;
}

bool CGeomEntDraw::isDrawEmpty() const
{
    return m_pShell->isEmpty() && CGeomWire::isEmpty(m_pWire);
}

bool CGeomEntDraw::getGeomExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax)
{
    CGeomPoint3d lo, hi;
    const bool bShell = m_pShell->MinMaxBox(lo, hi) != 0;
    CGeomPoint3d wireLo, wireHi;
    const bool bWire = CGeomWire::MinMaxBox(m_pWire, wireLo, wireHi) != 0;
    if (!bShell && !bWire) return false;
    // A missing box must not take part in the merge. With both present, a mesh from z 0 to 10 and
    // a wire from 5 to 12 give 0 to 12.
    if (!bShell) {
        lo = wireLo;
        hi = wireHi;
    } else if (bWire) {
        lo.setToMin(wireLo);
        hi.setToMax(wireHi);
    }
    ptMin = lo;
    ptMax = hi;
    return true;
}

void CGeomEntDraw::transformBy(const CGeomMatrix3d& m)
{
    m_pShell->transformBy(m);
    for (int i = 0; i < m_aPoints.length(); ++i) m_aPoints[i].transformBy(m);
    if (m_pWire) m_pWire->transformBy(m);
}

void CGeomEntDraw::clear()
{
    m_pShell->clear();
    m_aPoints.setLogicalLength(0);
    if (m_pWire) m_pWire->clear();
    if (m_pBody) m_pBody->clear();
}

int CGeomEntDraw::addPoint(const CGeomPoint3d& p)
{
    for (int i = 0; i < m_aPoints.length(); ++i) {
        // The first match wins even if a later point lies nearer, and the stored point is not
        // adjusted to p.
        if (m_aPoints[i].isEqualTo(p, CGeomFunc3d::g_fTolerance)) return i;
    }
    m_aPoints.append(p);
    return m_aPoints.length() - 1;
}

CGeomWire* CGeomEntDraw::setWire(const CGeomWire* pWire)
{
    return replacePart(m_pWire, pWire);
}

CGeomBody* CGeomEntDraw::setBody(const CGeomBody* pBody)
{
    return replacePart(m_pBody, pBody);
}
