#include "GeomDrawable.h"

#include "GeomColor.h"
#include "GeomObjId.h"

CGeomDrawable::CGeomDrawable() : m_pId(new CGeomObjId()), m_pColor(new CGeomColor()), m_nDrawType(0) {}

CGeomDrawable::CGeomDrawable(const CGeomDrawable& other) : CGeomDrawable()
{
    *this = other;
}

CGeomDrawable& CGeomDrawable::operator=(const CGeomDrawable& other)
{
    m_pId->m_bHost = other.m_pId->m_bHost;
    m_pId->m_nValue = other.m_pId->m_nValue;
    *m_pColor = *other.m_pColor;
    m_nDrawType = other.m_nDrawType;
    return *this;
}

CGeomDrawable::~CGeomDrawable()
{
    delete m_pId;
    delete m_pColor;
}

bool CGeomDrawable::worldDraw(CGeomWorld*)
{
    return true;
}

void CGeomDrawable::viewportDraw(CGeomWorld*) {}

bool CGeomDrawable::isDrawEmpty() const
{
    return true;
}

void CGeomDrawable::getOsnapPoints(_GEOMOSNAPMODE, CGeomPoint3d&, CGeomMatrix3d&, AcMemArray<CGeomPoint3d>&)
{}

bool CGeomDrawable::getGeomExtents(CGeomPoint3d&, CGeomPoint3d&)
{
    return true;
}
