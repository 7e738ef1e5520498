#pragma once

// CGeomOwned<T>: an object a record owns through a pointer (null when unset) and copies with
// itself, so the record's own copy members can be the defaults. A copy holds a copy of the
// object; an assignment copies first and frees after, so assigning a record to itself is safe.

template <class T>
class CGeomOwned
{
public:
    CGeomOwned() = default;
    explicit CGeomOwned(T* p) : m_p(p) {}
    CGeomOwned(const CGeomOwned& other) : m_p(other.m_p ? new T(*other.m_p) : nullptr) {}
    CGeomOwned& operator=(const CGeomOwned& other)
    {
        reset(other.m_p ? new T(*other.m_p) : nullptr);
        return *this;
    }
    ~CGeomOwned() { delete m_p; }

    T* get() const { return m_p; }
    // Takes p (which may be null) and frees what was held.
    void reset(T* p = nullptr)
    {
        T* pOld = m_p;
        m_p = p;
        delete pOld;
    }

private:
    T* m_p = nullptr;
};
