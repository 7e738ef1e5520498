/*
 * Owns a list of entities and finds them by the value of their id with a linear scan. A successful
 * appendEntity hands the entity over, and the store deletes it in deleteEntity, clearDatabase or
 * its destructor. The static functions work on the current store, which is only pointed to, and
 * give 0 or null when none is set.
 */
#include "GeomDataBase.h"

#include "GeomEntity.h"

CGeomDataBase* CGeomDataBase::m_pCurrent = nullptr;

namespace {

const __int64 kFirstNewId = 1000;

}  // namespace

CGeomDataBase::CGeomDataBase() : m_nValue(0) {}

CGeomDataBase::CGeomDataBase(const CGeomDataBase& other) : m_nValue(other.m_nValue)
{
    *this = other;
}

CGeomDataBase& CGeomDataBase::operator=(const CGeomDataBase& other)
{
    if (&other == this) return *this;
    m_nValue = other.m_nValue;
    // Deletes the entities held so far, so pointers to them end here.
    clearDatabase();
    // Each entity copies itself, so that it keeps its class and its own data; the ids are
    // already unique in the other store.
    for (int i = 0; i < other.m_aEntity.length(); ++i) m_aEntity.append(other.m_aEntity[i]->clone());
    return *this;
}

CGeomDataBase::~CGeomDataBase()
{
    // Keeps the static functions from reaching a store that is gone.
    if (m_pCurrent == this) m_pCurrent = nullptr;
    clearDatabase();
}

int CGeomDataBase::findIndex(const CGeomObjId& id) const
{
    for (int i = 0; i < m_aEntity.length(); ++i) {
        if (m_aEntity[i]->m_pId->m_nValue == id.m_nValue) return i;
    }
    return -1;
}

int CGeomDataBase::appendEntity(CGeomEntity* pEntity)
{
    if (!pEntity) return 0;
    // Held twice, it would be deleted twice.
    for (int i = 0; i < m_aEntity.length(); ++i) {
        // On 0 the store has not taken the entity and the caller still owns it.
        if (m_aEntity[i] == pEntity) return 0;
    }
    pEntity->m_pId->m_bHost = false;
    // An id already in use is replaced: with 1000 and 1001 held, an incoming 1000 becomes 1002.
    if (findIndex(*pEntity->m_pId) >= 0) *pEntity->m_pId = generateNewId();
    m_aEntity.append(pEntity);
    return 1;
}

CGeomObjId CGeomDataBase::generateNewId()
{
    CGeomObjId id(kFirstNewId);
    id.m_bHost = false;
    // Every hit restarts the scan; the number that survives a whole scan is free.
    for (int i = 0; i < m_aEntity.length(); ++i) {
        if (m_aEntity[i]->m_pId->m_nValue == id.m_nValue) {
            ++id.m_nValue;
            i = -1;
        }
    }
    return id;
}

CGeomEntity* CGeomDataBase::GetEntity(const CGeomObjId& id)
{
    const int i = findIndex(id);
    return i < 0 ? nullptr : m_aEntity[i];
}

CGeomEntity* CGeomDataBase::getEntity(int nIndex)
{
    return nIndex < 0 || nIndex >= m_aEntity.length() ? nullptr : m_aEntity[nIndex];
}

int CGeomDataBase::getEntitySize() const
{
    return m_aEntity.length();
}

int CGeomDataBase::removeEntity(CGeomObjId& id)
{
    for (int i = 0; i < m_aEntity.length(); ++i) {
        CGeomEntity* pEntity = m_aEntity[i];
        if (pEntity->m_pId->m_nValue == id.m_nValue && pEntity->m_bErased != 1) {
            // Only marks the entity: it stays in the list, GetEntity still finds it and its id
            // stays taken. A second call for it returns 0.
            pEntity->m_bErased = 1;
            return 1;
        }
    }
    return 0;
}

int CGeomDataBase::deleteEntity(CGeomObjId& id)
{
    const int i = findIndex(id);
    if (i < 0) return 0;
    CGeomEntity* pEntity = m_aEntity[i];
    // Taken out before it is deleted, so the list never holds a dead pointer. The id may be the
    // entity's own, so it is not read after the delete.
    m_aEntity.removeAt(i);
    delete pEntity;
    return 1;
}

void CGeomDataBase::clearDatabase()
{
    for (int i = 0; i < m_aEntity.length(); ++i) delete m_aEntity[i];
    m_aEntity.setLogicalLength(0);
}

void CGeomDataBase::setCurrentDatabase(CGeomDataBase* pDataBase)
{
    m_pCurrent = pDataBase;
}

CGeomDataBase* CGeomDataBase::getCurrentDatabase()
{
    return m_pCurrent;
}

int CGeomDataBase::appendToDatabase(CGeomEntity* pEntity)
{
    return m_pCurrent ? m_pCurrent->appendEntity(pEntity) : 0;
}

CGeomEntity* CGeomDataBase::openEntity(const CGeomObjId& id)
{
    return m_pCurrent ? m_pCurrent->GetEntity(id) : nullptr;
}
