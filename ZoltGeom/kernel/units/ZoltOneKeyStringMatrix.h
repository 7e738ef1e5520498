#pragma once

#include "ZoltOneKeyMatrix.h"
#include "afx.h"

// A keyed table whose keys are names; names compare ignoring case.
template <class C>
class CZoltOneKeyStringMatrix : public CZoltOneKeyMatrix<CString, C>
{
public:
    int FindKey(const CString& key) const override
    {
        for (int i = 0; i < this->m_nCount; ++i)
            if (this->m_pRows[i].m_key.CompareNoCase(key) == 0) return i;
        return -1;
    }
};
