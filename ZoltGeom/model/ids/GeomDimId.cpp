/*
 * Keeps and files the anchor of a dimension. Saving writes one current layout, while reading
 * accepts four and fills the same fields from each, so an old record becomes a version 3 record
 * once it is saved again. The inherited id is the anchored object, and assigning an id or a number
 * changes that part alone.
 */
#include "GeomDimId.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

CGeomDimId::CGeomDimId()
    : m_nAnchorKind(0), m_cFirst(0), m_cSecond(-1), m_cThird(-1), m_nFirst(1), m_nSecond(1)
{}

CGeomDimId::CGeomDimId(const CGeomObjId& id) : CGeomDimId()
{
    CGeomObjId::operator=(id);
}

CGeomDimId::CGeomDimId(const __int64& nValue) : CGeomDimId()
{
    m_nValue = nValue;
}

CGeomDimId::CGeomDimId(const CGeomDimId& other) = default;

CGeomDimId& CGeomDimId::operator=(const CGeomDimId& other) = default;

CGeomDimId& CGeomDimId::operator=(const CGeomObjId& id)
{
    CGeomObjId::operator=(id);
    return *this;
}

CGeomDimId& CGeomDimId::operator=(const __int64& nValue)
{
    m_nValue = nValue;
    return *this;
}

CGeomDimId::~CGeomDimId() {}

void CGeomDimId::clear()
{
    m_nAnchorKind = 0;
    setNull();
    m_idSecond.setNull();
    m_cSecond = -1;
    m_cThird = -1;
    m_nFirst = 1;
    m_nSecond = 1;
}

// Version 3: char version, char anchor kind, anchored object, second object, the byte values
// second, third, first, then both int values as chars. Older versions hold the ids without
// flags and fewer fields; fields a version lacks keep their values, except the anchor kind and
// the int values, which start from 0.
int CGeomDimId::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // These resets come before the version test, so a record of an unknown version still leaves
    // the kind and both ints at 0.
    m_nAnchorKind = 0;
    m_nFirst = 0;
    m_nSecond = 0;
    if (cVersion < 0 || cVersion > 3) return 0;
    // The kind is read ahead of the switch because the version 0 layout depends on it.
    if (!GeomGetLowByte(pFiler, m_nAnchorKind)) return 0;

    switch (cVersion) {
        case 0:
            if (!pFiler->getAdesk(this)) return 0;
            // In version 0 the kind decides what follows the id: kinds 2 and 3 hold four more
            // bytes, kind 4 one, other kinds none. A kind 4 record therefore ends with both ints
            // at 0. The case returns by itself, since the shared read of the ints below would run
            // past its record.
            if (m_nAnchorKind == 2 || m_nAnchorKind == 3) {
                if (!pFiler->get(&m_cThird) || !pFiler->get(&m_cFirst) || !GeomGetLowByte(pFiler, m_nFirst) ||
                    !GeomGetLowByte(pFiler, m_nSecond))
                    return 0;
            } else if (m_nAnchorKind == 4) {
                if (!pFiler->get(&m_cThird)) return 0;
            }
            return 1;
        case 1:
            if (!pFiler->getAdesk(this) || !pFiler->get(&m_cThird) || !pFiler->get(&m_cFirst)) return 0;
            break;
        case 2:
            if (!pFiler->getAdesk(this) || !pFiler->getAdesk(&m_idSecond) || !pFiler->get(&m_cSecond) ||
                !pFiler->get(&m_cThird) || !pFiler->get(&m_cFirst))
                return 0;
            break;
        // Only version 3 gets here, as the range test has turned away everything else.
        default:
            if (!pFiler->get(static_cast<CGeomObjId*>(this)) || !pFiler->get(&m_idSecond) ||
                !pFiler->get(&m_cSecond) || !pFiler->get(&m_cThird) || !pFiler->get(&m_cFirst))
                return 0;
            break;
    }
    if (!GeomGetLowByte(pFiler, m_nFirst) || !GeomGetLowByte(pFiler, m_nSecond)) return 0;
    return 1;
}

int CGeomDimId::Save(IGeomFiler* pFiler) const
{
    // The order of the writes must match the version 3 branch of Open; a changed layout needs a
    // new version number and its own case there.
    const char cVersion = 3;
    if (!pFiler->set(cVersion) || !GeomSetByte(pFiler, m_nAnchorKind) ||
        !pFiler->set(static_cast<const CGeomObjId&>(*this)) || !pFiler->set(m_idSecond) ||
        !pFiler->set(m_cSecond) || !pFiler->set(m_cThird) || !pFiler->set(m_cFirst) ||
        !GeomSetByte(pFiler, m_nFirst) || !GeomSetByte(pFiler, m_nSecond))
        return 0;
    return 1;
}
