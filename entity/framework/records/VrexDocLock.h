#pragma once

// CVrexDocLock: the scoped guard of a drawing's document lock, taken only for write access. The
// drawing-level records take one around every open for write; reading never locks.

#include "ZoltEntityExport.h"
#include "host/db.h"

class AcAxDocLock;

class ZOLTENTITY_API CVrexDocLock
{
public:
    // Locks the document of the database when the mode is write; holds nothing otherwise.
    CVrexDocLock(AcDbDatabase* pDb, AcDb::OpenMode nMode);
    // A copy holds no lock: the lock belongs to the guard that took it.
    CVrexDocLock(const CVrexDocLock& other);
    // Releases the lock this guard holds; the target then holds none.
    CVrexDocLock& operator=(const CVrexDocLock& other);
    virtual ~CVrexDocLock();

    // The host's lock status; eOk when no lock was asked for.
    Acad::ErrorStatus lockStatus() const;

    AcAxDocLock* m_pLock;  // owned; null when no lock was taken
};
