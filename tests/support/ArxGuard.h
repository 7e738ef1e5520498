#pragma once

// CArxGuard: saves a module object's descriptor (value, pointer, request callback)
// and puts it back when the test ends, whatever the test did to it.
//
//   CArxGuard guard;                                  // ZoltGeom's module object
//   CArxGuard guard2(pOtherLibraryModuleObject);      // any tagARXDESCRIPTION
//   CZoltgeomArx::GetArx()->Init(&myDescriptor);      // undone at scope end
//
// The module handle of CZoltgeomArx is not touched.

#include "ZoltgeomArx.h"

class CArxGuard
{
public:
    explicit CArxGuard(tagARXDESCRIPTION* pTarget = CZoltgeomArx::GetArx())
        : m_pTarget(pTarget),
          m_nValue(pTarget->m_nValue),
          m_pValue(pTarget->m_pValue),
          m_pfnRequest(pTarget->m_pfnRequest)
    {}
    ~CArxGuard()
    {
        m_pTarget->m_nValue = m_nValue;
        m_pTarget->m_pValue = m_pValue;
        m_pTarget->m_pfnRequest = m_pfnRequest;
    }
    CArxGuard(const CArxGuard&) = delete;
    CArxGuard& operator=(const CArxGuard&) = delete;

private:
    tagARXDESCRIPTION* m_pTarget;
    int m_nValue;
    void* m_pValue;
    ARXREQUESTPROC m_pfnRequest;
};
