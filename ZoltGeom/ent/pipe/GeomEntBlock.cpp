/*
 * Draws a block's mesh and line work, empties the block, compares it with another entity and files
 * a version byte. Drawing counts on the mesh being there but allows for a missing wire. Once the
 * types agree, the comparison rests on variables from two scopes: the first must match in full,
 * the second only in three names.
 */
#include "GeomEntBlock.h"

#include "GeomFiler.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "GeomWire.h"
#include "GeomWorld.h"

namespace {

const char kInternalVersion = 0;

// 1 when the variable of that name is equal in both scopes or missing from both.
int sameWhenPresent(const CGeomVarScope* pMine, const CGeomVarScope* pTheirs, const wchar_t* szName)
{
    const CGeomVariable* pA = pMine->Variable(szName);
    const CGeomVariable* pB = pTheirs->Variable(szName);
    if (!pA && !pB) return 1;
    return pA && pB && *pA == *pB ? 1 : 0;
}

}  // namespace

CGeomEntBlock::CGeomEntBlock() {}

bool CGeomEntBlock::worldDraw(CGeomWorld* pWorld)
{
    if (!pWorld) return false;
    m_pShell->worldDraw(pWorld);
    if (m_pWire) {
        for (int i = 0; i < m_pWire->m_aItems.length(); ++i) {
            const CGeomLine* pItem = m_pWire->m_aItems[i];
            if (!pItem) continue;
            // An arc is drawn as its chord: a block's line work is symbols, not curves.
            const CGeomPoint3d aPoints[2] = {pItem->GetStart(), pItem->GetFinish()};
            pWorld->polyline(2, aPoints);
        }
    }
    return true;
}

bool CGeomEntBlock::isDrawEmpty() const
{
    return m_pShell->isEmpty() && CGeomWire::isEmpty(m_pWire);
}

void CGeomEntBlock::clear()
{
    CGeomEntity::clear();
    m_aConnDuct.setLogicalLength(0);
    m_aConnPipe.setLogicalLength(0);
}

int CGeomEntBlock::IsIdentical(const CGeomEntity* pOther) const
{
    if (!pOther || pOther->getType() != getType()) return 0;

    const CGeomVarScope* pMine = getVars(1);
    const CGeomVarScope* pTheirs = pOther->getVars(1);
    if (pMine->Size() != pTheirs->Size()) return 0;
    for (int i = 0; i < pMine->Size(); ++i) {
        const CGeomVariable* pVar = pMine->Variable(i);
        if (!pVar) return 0;
        const CGeomVariable* pMatch = pTheirs->Variable(pVar->getName());
        // Matching by name makes the order of the variables irrelevant. Because the sizes are
        // equal, one pass is enough as long as no name occurs twice in a scope.
        if (!pMatch || !(*pVar == *pMatch)) return 0;
    }

    const wchar_t* const aIdent[] = {L"Floor", L"Zone", L"SysNumber"};
    for (const wchar_t* szName : aIdent) {
        // Two blocks without a "Zone" agree here, but a block that has one differs from a block
        // that has none.
        if (!sameWhenPresent(getVars(0), pOther->getVars(0), szName)) return 0;
    }
    return 1;
}

int CGeomEntBlock::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    // The byte starts at 0, which is also the valid version, so the result of the read has to be
    // tested as well as the value.
    return pFiler->get(&cVersion) && cVersion == kInternalVersion ? 1 : 0;
}

int CGeomEntBlock::SaveInternal(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kInternalVersion) ? 1 : 0;
}
