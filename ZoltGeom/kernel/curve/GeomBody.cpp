/*
 * Owns, copies and files the two lists that make up a solid recipe. Open and Save go through the
 * same list templates, solids first and operations second, and that order is the file layout. The
 * destructor, Open and assignment delete the objects held, so the lists must contain heap objects
 * that nobody else frees.
 */
#include "GeomBody.h"

#include "GeomFiler.h"

namespace {

const int kMaxFiled = 32767;

template <class T>
int saveList(IGeomFiler* pFiler, const AcMemArray<T*>& aList)
{
    // The first 32767 at most: the count is a short.
    const short nCount = static_cast<short>(aList.length() > kMaxFiled ? kMaxFiled : aList.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!aList[i]->Save(pFiler)) return 0;
    }
    return 1;
}

// Each element is appended only after it read successfully.
template <class T>
int openList(IGeomFiler* pFiler, AcMemArray<T*>& aList)
{
    // A zero or negative count reads nothing and still succeeds.
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        T* p = new T();
        if (!p->Open(pFiler)) {
            delete p;
            return 0;
        }
        aList.append(p);
    }
    return 1;
}

template <class T>
void copyList(AcMemArray<T*>& aTo, const AcMemArray<T*>& aFrom)
{
    // The copies are complete before the old objects are deleted, so the target never shares
    // objects with the source.
    AcMemArray<T*> aCopies;
    for (int i = 0; i < aFrom.length(); ++i) aCopies.append(new T(*aFrom[i]));
    aTo.deleteAll();
    aTo = aCopies;
}

}  // namespace

CGeomBody::CGeomBody() {}

CGeomBody::CGeomBody(const CGeomBody& other)
{
    *this = other;
}

CGeomBody& CGeomBody::operator=(const CGeomBody& other)
{
    if (&other == this) return *this;
    copyList(m_aSolids, other.m_aSolids);
    copyList(m_aOpers, other.m_aOpers);
    return *this;
}

CGeomBody::~CGeomBody()
{
    clear();
}

// The old contents go before the version is checked, so a failed read leaves the body empty or
// holding just the elements read so far.
int CGeomBody::Open(IGeomFiler* pFiler)
{
    clear();
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    if (!openList(pFiler, m_aSolids)) return 0;
    return openList(pFiler, m_aOpers);
}

int CGeomBody::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    if (!saveList(pFiler, m_aSolids)) return 0;
    return saveList(pFiler, m_aOpers);
}

// Operations stay untouched, as they refer to the solids by name.
void CGeomBody::transformBy(const CGeomMatrix3d& mat)
{
    for (int i = 0; i < m_aSolids.length(); ++i) m_aSolids[i]->transformBy(mat);
}

bool CGeomBody::worldDraw(CGeomWorld*) const
{
    return true;
}

void CGeomBody::clear()
{
    m_aSolids.deleteAll();
    m_aOpers.deleteAll();
}

// pSolid must come from new and be appended only once, because clear deletes each entry.
int CGeomBody::appendSolid(CGeomSolid* pSolid)
{
    m_aSolids.append(pSolid);
    return m_aSolids.length() - 1;
}

int CGeomBody::appendOper(CGeomSolidOper* pOper)
{
    m_aOpers.append(pOper);
    return m_aOpers.length() - 1;
}

bool CGeomBody::isEmpty() const
{
    return m_aSolids.length() == 0;
}

bool CGeomBody::isEmpty(const CGeomBody* pBody)
{
    return pBody == nullptr || pBody->isEmpty();
}
