#pragma once

// An in-memory store of model entities for work outside a host drawing. It owns its entities and
// gives each a plain-number id (flag 0) unique within the store; entities are found by id, marked
// as removed or deleted. One store at a time may be the current store of the static operations.
//
// Every lookup is a linear scan.

#include "GeomArray.h"
#include "GeomObjId.h"
#include "ZoltGeomExport.h"

class CGeomEntity;

class ZOLTGEOM_API CGeomDataBase
{
public:
    CGeomDataBase();
    CGeomDataBase(const CGeomDataBase& other);
    // A copy of every entity of the other store, of its own class, in order.
    CGeomDataBase& operator=(const CGeomDataBase& other);
    // Deletes every entity; a current store stops being current.
    virtual ~CGeomDataBase();

    // Takes the entity: its id becomes a plain number, replaced by a new one when another entity
    // of the store has its value. 0 for null, and for an entity the store already holds.
    int appendEntity(CGeomEntity* pEntity);
    // The first entity with the id's value (flags are not compared); null when none.
    CGeomEntity* GetEntity(const CGeomObjId& id);
    // Null outside 0 .. size - 1.
    CGeomEntity* getEntity(int nIndex);
    // Removed entities included.
    int getEntitySize() const;
    // Marks the first entity of that id not yet marked; it stays in the store. 0 when none.
    int removeEntity(CGeomObjId& id);
    // Deletes the first entity of that id, keeping the order of the others; 0 when none.
    int deleteEntity(CGeomObjId& id);
    // Deletes every entity; the list's block stays allocated.
    void clearDatabase();

    static void setCurrentDatabase(CGeomDataBase* pDataBase);
    static CGeomDataBase* getCurrentDatabase();
    // appendEntity on the current store; 0 when there is none.
    static int appendToDatabase(CGeomEntity* pEntity);
    // The entity of that id in the current store; null when there is no current store or no entity.
    static CGeomEntity* openEntity(const CGeomObjId& id);

    int m_nValue;  // copied with the store; nothing reads it

protected:
    // The smallest number from 1000 up that no entity of the store uses, as a plain-number id.
    CGeomObjId generateNewId();

    AcMemArray<CGeomEntity*> m_aEntity;

    static CGeomDataBase* m_pCurrent;

private:
    int findIndex(const CGeomObjId& id) const;
};
