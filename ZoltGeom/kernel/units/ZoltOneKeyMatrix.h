#pragma once

// A table of one value per unordered pair of keys. The relation is symmetric, so
// only the lower triangle is kept: the cell of keys i and j lives in row
// max(i, j) at position min(i, j), and row i holds i + 1 cells.

template <class K, class C>
struct CZoltOneKeyRow
{
    K m_key;
    int m_nCells = 0;
    C* m_pCells = nullptr;

    C* GetCell(int nPos) { return m_pCells + nPos; }
    const C* GetCell(int nPos) const { return m_pCells + nPos; }
};

template <class K, class C>
class CZoltOneKeyMatrix
{
public:
    typedef CZoltOneKeyRow<K, C> Row;

    CZoltOneKeyMatrix() {}
    CZoltOneKeyMatrix(const CZoltOneKeyMatrix& other) { *this = other; }
    // Not virtual: the tables are never deleted through a base pointer.
    ~CZoltOneKeyMatrix() { Discard(); }

    // Index of the first row whose key equals the argument; -1 when none does.
    virtual int FindKey(const K& key) const
    {
        for (int i = 0; i < m_nCount; ++i)
            if (m_pRows[i].m_key == key) return i;
        return -1;
    }

    int GetCount() const { return m_nCount; }

    int GetKey(int nIndex, K& key) const
    {
        if (nIndex < 0 || nIndex >= m_nCount) return 0;
        key = m_pRows[nIndex].m_key;
        return 1;
    }

    // No index check: callers take indexes from FindKey or GetCount.
    Row* GetRow(int nIndex) { return m_pRows + nIndex; }
    const Row* GetRow(int nIndex) const { return m_pRows + nIndex; }

    int GetCell(const K& a, const K& b, C& cell) const
    {
        const C* p = Locate(a, b);
        if (!p) return 0;
        cell = *p;
        return 1;
    }

    int SetCell(const K& a, const K& b, const C& cell)
    {
        C* p = const_cast<C*>(Locate(a, b));
        if (!p) return 0;
        *p = cell;
        return 1;
    }

    // Replaces the table by nCount rows of cells set to value; the caller sets the keys.
    void SetSize(int nCount, const C& value)
    {
        if (nCount < 0) nCount = 0;
        Row* pRows = nCount > 0 ? new Row[nCount] : nullptr;
        for (int i = 0; i < nCount; ++i) {
            pRows[i].m_nCells = i + 1;
            pRows[i].m_pCells = new C[i + 1];
            for (int j = 0; j <= i; ++j) pRows[i].m_pCells[j] = value;
        }
        Discard();
        m_nCount = nCount;
        m_pRows = pRows;
    }

    CZoltOneKeyMatrix& operator=(const CZoltOneKeyMatrix& other)
    {
        if (this == &other) return *this;
        // Copy first, so that nothing of the old table is freed before the copy exists.
        Row* pRows = other.m_nCount > 0 ? new Row[other.m_nCount] : nullptr;
        for (int i = 0; i < other.m_nCount; ++i) {
            const Row& src = other.m_pRows[i];
            pRows[i].m_key = src.m_key;
            pRows[i].m_nCells = src.m_nCells;
            pRows[i].m_pCells = src.m_nCells > 0 ? new C[src.m_nCells] : nullptr;
            for (int j = 0; j < src.m_nCells; ++j) pRows[i].m_pCells[j] = src.m_pCells[j];
        }
        Discard();
        m_nCount = other.m_nCount;
        m_pRows = pRows;
        return *this;
    }

protected:
    const C* Locate(const K& a, const K& b) const
    {
        const int i = FindKey(a);
        const int j = FindKey(b);
        if (i < 0 || j < 0) return nullptr;
        return i > j ? m_pRows[i].m_pCells + j : m_pRows[j].m_pCells + i;
    }

    // Each row's cells are destroyed one by one (cells may own strings), then the rows.
    void Discard()
    {
        for (int i = 0; i < m_nCount; ++i) {
            delete[] m_pRows[i].m_pCells;
            m_pRows[i].m_pCells = nullptr;
        }
        delete[] m_pRows;
        m_pRows = nullptr;
        m_nCount = 0;
    }

    int m_nCount = 0;
    Row* m_pRows = nullptr;
};
