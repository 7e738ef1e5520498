#pragma once

// Helpers of the accessory sets (stiffener sets: a parameter list and an owned element array).
// Internal to ZoltGeom.
//
// A set lists its parameters once, in filed order, as calls of a visitor on each one-byte
// field and each double; the visitors below write, read and compare such a list.

#include <vector>

#include "GeomArray.h"
#include "GeomFiler.h"
#include "GeomShell.h"

class GeomAccParamWriter
{
public:
    explicit GeomAccParamWriter(IGeomFiler* pFiler) : m_pFiler(pFiler), m_bOk(true) {}
    void operator()(const char& c) { m_bOk = m_bOk && m_pFiler->set(c); }
    void operator()(const double& d) { m_bOk = m_bOk && m_pFiler->set(d); }
    bool ok() const { return m_bOk; }

private:
    IGeomFiler* m_pFiler;
    bool m_bOk;
};

// Stops reading at the first failed call; the fields read so far keep their new values.
class GeomAccParamReader
{
public:
    explicit GeomAccParamReader(IGeomFiler* pFiler) : m_pFiler(pFiler), m_bOk(true) {}
    void operator()(char& c) { m_bOk = m_bOk && m_pFiler->get(&c); }
    void operator()(double& d) { m_bOk = m_bOk && m_pFiler->get(&d); }
    bool ok() const { return m_bOk; }

private:
    IGeomFiler* m_pFiler;
    bool m_bOk;
};

// The values of one parameter list, to compare two of them: bytes exactly, doubles within the
// strict accessory tolerance.
class GeomAccParamValues
{
public:
    void operator()(const char& c) { m_items.push_back({true, static_cast<double>(c)}); }
    void operator()(const double& d) { m_items.push_back({false, d}); }
    template <class Same>
    bool same(const GeomAccParamValues& other, Same isSameValue) const
    {
        if (m_items.size() != other.m_items.size()) return false;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& a = m_items[i];
            const Item& b = other.m_items[i];
            if (a.bByte ? a.fValue != b.fValue : !isSameValue(a.fValue, b.fValue)) return false;
        }
        return true;
    }

private:
    struct Item
    {
        bool bByte;
        double fValue;
    };
    std::vector<Item> m_items;
};

// Equal counts and each element identical to the one at the same index.
template <class T>
bool GeomAccSameElements(const AcObjArray<T>& a, const AcObjArray<T>& b)
{
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i) {
        if (!a[i].IsIdentical(&b[i])) return false;
    }
    return true;
}

template <class T>
void GeomAccMoveElements(AcObjArray<T>& a, const CGeomMatrix3d& m)
{
    for (int i = 0; i < a.length(); ++i) a[i].transformBy(m);
}

// Appends the meshes of the elements, in array order.
template <class T>
void GeomAccCombineElements(const AcObjArray<T>& a, CGeomShell& out)
{
    for (int i = 0; i < a.length(); ++i) out.CombineShells(a[i]);
}
