#include "GeomDrawable.h"

#include "GeomColor.h"
#include "GeomObjId.h"

#include <new>

namespace {

// The id and the colour share one block, made and freed with the object: one allocation for the
// two, for every drawable a drawing makes. The id opens the block.
const size_t kColorAt =
    (sizeof(CGeomObjId) + alignof(CGeomColor) - 1) / alignof(CGeomColor) * alignof(CGeomColor);
static_assert(alignof(CGeomObjId) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                  alignof(CGeomColor) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
              "the block is taken with the default alignment");

}  // namespace

CGeomDrawable::CGeomDrawable() : m_nDrawType(0)
{
    unsigned char* pBlock = static_cast<unsigned char*>(::operator new(kColorAt + sizeof(CGeomColor)));
    // Neither constructor does more than set its numbers: once the block is taken, nothing fails.
    m_pId = ::new (pBlock) CGeomObjId();
    m_pColor = ::new (pBlock + kColorAt) CGeomColor();
}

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
    m_pColor->CGeomColor::~CGeomColor();
    m_pId->~CGeomObjId();
    ::operator delete(static_cast<void*>(m_pId));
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
