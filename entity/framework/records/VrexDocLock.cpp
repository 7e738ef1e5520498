#include "VrexDocLock.h"

#include "host/services.h"

CVrexDocLock::CVrexDocLock(AcDbDatabase* pDb, AcDb::OpenMode nMode) : m_pLock(nullptr)
{
    if (nMode == AcDb::kForWrite) m_pLock = new AcAxDocLock(pDb, AcAxDocLock::kNormal);
}

CVrexDocLock::CVrexDocLock(const CVrexDocLock&) : m_pLock(nullptr) {}

CVrexDocLock& CVrexDocLock::operator=(const CVrexDocLock& other)
{
    // A held lock is released, else the document would stay locked with no guard to free it.
    if (this != &other) {
        delete m_pLock;
        m_pLock = nullptr;
    }
    return *this;
}

CVrexDocLock::~CVrexDocLock()
{
    delete m_pLock;
}

Acad::ErrorStatus CVrexDocLock::lockStatus() const
{
    return m_pLock != nullptr ? m_pLock->lockStatus() : Acad::eOk;
}
