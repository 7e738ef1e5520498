/*
 * Routes a module object's requests to the newest scripted instance by way of one static callback.
 * The constructor saves the target's descriptor fields and links the instance in front of the
 * previous one; the destructor undoes both. In between, each request is logged and then passed to
 * the handler stored for its kind.
 */
#include "ScriptedArx.h"

#include "GeomAxis.h"
#include "GeomCell.h"

namespace {
CScriptedArx* g_pCurrent = nullptr;
}  // namespace

CScriptedArx::CScriptedArx(tagARXDESCRIPTION* pTarget)
    : m_pTarget(pTarget),
      m_nSavedValue(pTarget->m_nValue),
      m_pSavedValue(pTarget->m_pValue),
      m_pfnSaved(pTarget->m_pfnRequest),
      m_pPrevious(g_pCurrent)
{
    // Set before Init, so that a request raised during Init already reaches this instance.
    g_pCurrent = this;
    tagARXDESCRIPTION desc;
    desc.m_pfnRequest = &CScriptedArx::Callback;
    m_pTarget->Init(&desc);
}

CScriptedArx::~CScriptedArx()
{
    m_pTarget->m_nValue = m_nSavedValue;
    m_pTarget->m_pValue = m_pSavedValue;
    m_pTarget->m_pfnRequest = m_pfnSaved;
    g_pCurrent = m_pPrevious;
}

void CScriptedArx::answer(int kind, int result)
{
    on(kind, [result](tagARXREQUEST*) { return result; });
}

void CScriptedArx::answerViewAxis(const CGeomPoint3d& origin, const CGeomVector3d& x, const CGeomVector3d& z,
                                  int result)
{
    // The values are captured by copy because the handler runs after this call has returned. The
    // axis is written even when result is 0.
    on(ARXREQ_VIEWAXIS, [origin, x, z, result](tagARXREQUEST* r) {
        CGeomAxis* pAxis = static_cast<CGeomAxis*>(r->m_pData);
        pAxis->m_ptOrigin = origin;
        pAxis->m_vXDir = x;
        pAxis->m_vZDir = z;
        return result;
    });
}

void CScriptedArx::answerCellSize(double width, double height, int result)
{
    on(ARXREQ_CELLSIZE, [width, height, result](tagARXREQUEST* r) {
        CGeomCell* pCell = static_cast<CGeomCell*>(r->m_pData);
        pCell->m_fWidth = width;
        pCell->m_fHeight = height;
        return result;
    });
}

int CScriptedArx::count(int kind) const
{
    int n = 0;
    for (const Request& r : m_requests)
        if (r.kind == kind) ++n;
    return n;
}

int CScriptedArx::handle(tagARXREQUEST* pRequest)
{
    // Logged before the handler runs, so a handler that calls count() sees its own request
    // included. Only the data pointer is kept, not what it points to.
    m_requests.push_back({pRequest->m_nType, pRequest->m_nSubject, pRequest->m_pData});
    auto it = m_handlers.find(pRequest->m_nType);
    return it == m_handlers.end() ? 0 : it->second(pRequest);
}

int CScriptedArx::Callback(tagARXREQUEST* pRequest)
{
    return g_pCurrent != nullptr && pRequest != nullptr ? g_pCurrent->handle(pRequest) : 0;
}
