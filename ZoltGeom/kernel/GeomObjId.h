#pragma once

// The kernel's reference to another object: a host drawing-database object id (host flag 1, the
// default) or a plain 64-bit number that the kernel assigns itself (host flag 0). Value 0 is the
// null id. Comparisons look at the value only.
//
// The flag has no accessor: the entity store, the duct-line nodes, the filer and the host-side
// conversion read and set m_bHost directly.

#include "ZoltGeomExport.h"
#include "wintypes.h"

class ZOLTGEOM_API CGeomObjId
{
public:
    constexpr CGeomObjId() : m_bHost(true), m_nValue(0) {}
    constexpr CGeomObjId(const __int64& v) : m_bHost(true), m_nValue(v) {}

    // Sets the value only; the flag stays as it was.
    CGeomObjId& operator=(const __int64& v)
    {
        m_nValue = v;
        return *this;
    }
    CGeomObjId& set(__int64 v)
    {
        m_nValue = v;
        return *this;
    }
    void setNull() { m_nValue = 0; }

    __int64 get() const { return m_nValue; }
    operator __int64() const { return m_nValue; }
    bool isNull() const { return m_nValue == 0; }

    bool operator==(const CGeomObjId& o) const { return m_nValue == o.m_nValue; }
    bool operator!=(const CGeomObjId& o) const { return m_nValue != o.m_nValue; }
    bool operator==(__int64 v) const { return m_nValue == v; }
    bool operator!=(__int64 v) const { return m_nValue != v; }
    // A plain int literal would otherwise be ambiguous between the overloads above and the
    // built-in comparison through operator __int64.
    bool operator==(int v) const { return m_nValue == v; }
    bool operator!=(int v) const { return m_nValue != v; }

    static const CGeomObjId kNull;

    bool m_bHost;
    __int64 m_nValue;
};
