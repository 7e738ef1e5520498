/*
 * Keeps named groups of entities in their own dictionary, with the member ids sorted into buckets.
 * In identical mode each bucket gathers members whose geometry matches its first one; otherwise
 * all members added go into a single bucket. AppendWithCheck does the sorting, SetIdentical
 * re-sorts everything after a change of mode, and Find turns the buckets into numbers counted from
 * 1. The static functions open groups by name or by searching for a member, and a group they
 * return is still open for the caller to close.
 */
#include "VrexGroup.h"

#include <cstring>
#include <memory>

#include "GeomEntity.h"
#include "VrexDocDict.h"
#include "VrexEntity.h"
#include "host/services.h"

VREX_DEFINE_MEMBERS(CVrexGroup, AcDbObject, L"VREX_GROUP", CVrexRxClass::kProxyObject)

namespace {

const wchar_t kMarker[] = L"CVrexGroup";
// Version 0 files the name and one list of ids, 1 adds the identical flag and the colour, 2 splits
// the ids into buckets, and 3 adds the spool after the colour.
const char kVersion = 3;
const wchar_t kGroupDict[] = L"VREX_GROUPDICT";
// A handle has at most 16 hex digits, so 20 characters leave room for the terminator.
const int kHandleBuffer = 20;

AcDbObject* NewGroup()
{
    return new CVrexGroup();
}

// Needed ahead of OpenNamedDictionary, which answers null for a null database instead of falling
// back to the working one.
AcDbDatabase* WorkingDatabase(AcDbDatabase* pDb)
{
    if (pDb != nullptr) return pDb;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    return pServices != nullptr ? pServices->workingDatabase() : nullptr;
}

// count ids, appended one by one; a negative count reads as none.
int OpenIds(CVrexFiler* pFiler, AcDbObjectIdArray& aIds)
{
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        AcDbObjectId id;
        if (!pFiler->get(&id)) return 0;
        aIds.append(id);
    }
    return 1;
}

// The member opened for read as an entity with geometry, or null (closed again). A member its
// caller still holds open for write (one just made and added before it is closed) is read through
// an open for notify, as it stands, rather than left out of the group.
CVrexEntity* OpenWithGeometry(const AcDbObjectId& id)
{
    CVrexEntity* pEntity = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(pEntity, id, AcDb::kForRead);
    if (es == Acad::eWasOpenForWrite) es = acdbOpenObject(pEntity, id, AcDb::kForNotify);
    if (es != Acad::eOk || pEntity == nullptr) return nullptr;
    if (pEntity->getGeometry() == nullptr) {
        pEntity->close();
        return nullptr;
    }
    return pEntity;
}

// Puts back the member's own colour when it can be opened for write.
void ResetColor(const AcDbObjectId& id)
{
    CVrexEntity* pEntity = nullptr;
    if (acdbOpenObject(pEntity, id, AcDb::kForWrite) != Acad::eOk || pEntity == nullptr) return;
    pEntity->ResetSystemColor();
    pEntity->close();
}

}  // namespace

// A new group starts in identical mode, so members are compared by geometry until SetIdentical(0).
CVrexGroup::CVrexGroup() : m_bIdentical(1), m_nColorIndex(256), m_spool()
{
    std::memset(&m_spool, 0, sizeof(m_spool));
}

// The base is built afresh instead of copied; only the group's own fields are taken over.
CVrexGroup::CVrexGroup(const CVrexGroup& other)
    : CVrexFiled(),
      m_strName(other.m_strName),
      m_aBuckets(other.m_aBuckets),
      m_bIdentical(other.m_bIdentical),
      m_nColorIndex(other.m_nColorIndex),
      m_spool(other.m_spool)
{}

CVrexGroup& CVrexGroup::operator=(const CVrexGroup& other)
{
    if (this == &other) return *this;
    m_strName = other.m_strName;
    m_aBuckets = other.m_aBuckets;
    m_bIdentical = other.m_bIdentical;
    m_nColorIndex = other.m_nColorIndex;
    m_spool = other.m_spool;
    return *this;
}

CVrexGroup::~CVrexGroup() {}

// ------------------------------------------------------------------ record

int CVrexGroup::Save(CVrexFiler* pFiler) const
{
    if (pFiler == nullptr) return 0;
    // The order of the fields is the file format and must match what Open reads for version 3.
    if (!pFiler->setHead(kMarker, kVersion) || !pFiler->set(m_strName) || !pFiler->set(m_bIdentical) ||
        !pFiler->set(m_nColorIndex) || !pFiler->set(m_spool) || !pFiler->set(m_aBuckets.length()))
        return 0;
    for (int i = 0; i < m_aBuckets.length(); ++i) {
        const AcDbObjectIdArray& aBucket = m_aBuckets[i];
        if (!pFiler->set(aBucket.length())) return 0;
        for (int j = 0; j < aBucket.length(); ++j) {
            if (!pFiler->set(aBucket[j])) return 0;
        }
    }
    return 1;
}

int CVrexGroup::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion)) return 0;
    if (cVersion < 0 || cVersion > kVersion) return 0;
    // Cleared only once the head is accepted, so a foreign or newer record leaves the group as it
    // was.
    m_aBuckets.setLogicalLength(0);
    if (!pFiler->get(&m_strName)) return 0;
    // Fields an older layout lacks keep the values the object already had, which in a new group
    // are the constructor's.
    if (cVersion >= 1 && (!pFiler->get(&m_bIdentical) || !pFiler->get(&m_nColorIndex))) return 0;
    if (cVersion >= 3 && !pFiler->get(&m_spool)) return 0;
    if (cVersion < 2) {
        // The first layouts kept every member in one bucket.
        AcDbObjectIdArray aIds;
        if (!OpenIds(pFiler, aIds)) return 0;
        m_aBuckets.append(aIds);
        return 1;
    }
    int nBuckets = 0;
    if (!pFiler->get(&nBuckets)) return 0;
    for (int i = 0; i < nBuckets; ++i) {
        AcDbObjectIdArray aIds;
        if (!OpenIds(pFiler, aIds)) return 0;
        m_aBuckets.append(aIds);
    }
    return 1;
}

// ------------------------------------------------------------------ opening

AcDbDictionary* CVrexGroup::openGroupDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return CVrexDocDict::OpenNamedDictionary(kGroupDict, nMode, WorkingDatabase(pDb));
}

CVrexGroup* CVrexGroup::openGroup(CString strName, AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    // OpenRecordIn passes the key through to NewGroup's object only as a dictionary entry, so the
    // group itself does not yet know its name here.
    CVrexGroup* pGroup = CVrexGroup::cast(
        CVrexDocDict::OpenRecordIn(kGroupDict, strName, CVrexGroup::desc(), nMode, pDb, &NewGroup));
    // A group made just now carries its key as its name.
    if (pGroup != nullptr && nMode == AcDb::kForWrite && pGroup->m_strName.IsEmpty())
        pGroup->SetName(strName);
    return pGroup;
}

// Opens the groups one after another in nMode and returns the first that passes the test, still
// open; the others are closed as it goes. A group that cannot be opened in nMode is skipped, so it
// is not found even if it would match.
template <class Test>
CVrexGroup* CVrexGroup::findGroup(AcDb::OpenMode nMode, AcDbDatabase* pDb, Test test)
{
    // Read access is enough even when nMode is write, as the search changes groups but not the
    // dictionary's entries.
    AcDbDictionary* pDict =
        CVrexDocDict::OpenNamedDictionary(kGroupDict, AcDb::kForRead, WorkingDatabase(pDb));
    if (pDict == nullptr) return nullptr;
    std::unique_ptr<AcDbDictionaryIterator> pIter(pDict->newIterator());
    CVrexGroup* pFound = nullptr;
    for (; pIter && !pIter->done() && pFound == nullptr; pIter->next()) {
        CVrexGroup* pGroup = nullptr;
        if (acdbOpenObject(pGroup, pIter->objectId(), nMode) != Acad::eOk || pGroup == nullptr) continue;
        if (test(*pGroup))
            pFound = pGroup;
        else
            pGroup->close();
    }
    // The iterator walks the dictionary, so it is released before the dictionary is closed.
    pIter.reset();
    pDict->close();
    return pFound;
}

CVrexGroup* CVrexGroup::findObjectAndOpenGroup(const AcDbObjectId& id, AcDb::OpenMode nMode,
                                               AcDbDatabase* pDb)
{
    return findGroup(nMode, pDb, [&](const CVrexGroup& group) { return group.Contains(id) != 0; });
}

CVrexGroup* CVrexGroup::findObjectAndOpenGroup(const AcDbObjectId& id, AcDb::OpenMode nMode,
                                               AcDbDatabase* pDb, int& nFind, int& nCount)
{
    nFind = -1;
    nCount = -1;
    return findGroup(nMode, pDb, [&](const CVrexGroup& group) {
        // The results go through locals, so nFind and nCount stay -1 unless a group matches.
        int nSize = -1;
        const int nAt = group.Find(id, nSize);
        if (nAt < 0) return false;
        nFind = nAt;
        nCount = nSize;
        return true;
    });
}

CVrexGroup* CVrexGroup::findObjectAndOpenGroup(CVrexEntity* pEntity, AcDb::OpenMode nMode, AcDbDatabase* pDb,
                                               int& nFind, int& nCount)
{
    nFind = -1;
    nCount = -1;
    if (pEntity == nullptr) return nullptr;
    return findObjectAndOpenGroup(pEntity->objectId(), nMode, pDb, nFind, nCount);
}

void CVrexGroup::getGroupsName(CStringArray& aNames, AcDbDatabase* pDb)
{
    aNames.RemoveAll();
    // The test answers false each time, which makes findGroup visit and close every group it can
    // open, and return null.
    findGroup(AcDb::kForRead, pDb, [&](const CVrexGroup& group) {
        aNames.Add(group.GetName());
        return false;
    });
}

int CVrexGroup::setGroupName(CString strOld, CString strNew, AcDbDatabase* pDb)
{
    AcDbDictionary* pDict = openGroupDictionary(AcDb::kForWrite, pDb);
    if (pDict == nullptr) return 0;
    int bRenamed = 0;
    // The name is held twice, as the dictionary key and inside the group, and both have to change
    // together for openGroup and GetName to agree.
    if (pDict->setName(strOld, strNew)) {
        // The group is reached through the dictionary already open for write.
        AcDbObject* pObject = nullptr;
        if (pDict->getAt(strNew, pObject, AcDb::kForWrite) == Acad::eOk && pObject != nullptr) {
            if (CVrexGroup* pGroup = CVrexGroup::cast(pObject)) {
                pGroup->SetName(strNew);
                bRenamed = 1;
            }
            pObject->close();
        }
    }
    pDict->close();
    return bRenamed;
}

CString CVrexGroup::getEntityDbHandle(AcDbObject* pObject)
{
    if (pObject == nullptr) return CString();
    AcDbHandle handle;
    pObject->getAcDbHandle(handle);
    ACHAR szBuffer[kHandleBuffer] = {0};
    handle.getIntoAsciiBuffer(szBuffer, kHandleBuffer);
    return CString(szBuffer);
}

// ------------------------------------------------------------------ members

void CVrexGroup::SetName(CString strName)
{
    assertWriteEnabled();
    m_strName = strName;
}

CString CVrexGroup::GetName() const
{
    assertReadEnabled();
    return m_strName;
}

void CVrexGroup::SetColorIndex(int nColor)
{
    assertWriteEnabled();
    m_nColorIndex = nColor;
}

int CVrexGroup::GetColorIndex() const
{
    assertReadEnabled();
    return m_nColorIndex;
}

void CVrexGroup::SetSpool(_GUID spool)
{
    assertWriteEnabled();
    m_spool = spool;
}

_GUID CVrexGroup::GetSpool() const
{
    assertReadEnabled();
    return m_spool;
}

int CVrexGroup::GetIdentical() const
{
    assertReadEnabled();
    return m_bIdentical;
}

void CVrexGroup::SetIdentical(int bIdentical)
{
    assertWriteEnabled();
    // The new mode is set before the members are added again, because AppendWithCheck sorts by it.
    m_bIdentical = bIdentical;
    AcDbObjectIdArray aIds;
    // The ids are gathered before the buckets are emptied. Buckets {A, B} and {C} become {A, B, C}
    // when the mode is turned off; turning it on compares the geometry of each member anew.
    GetObjects(aIds);
    m_aBuckets.setLogicalLength(0);
    for (int i = 0; i < aIds.length(); ++i) AppendWithCheck(aIds[i]);
}

void CVrexGroup::AppendWithCheck(const AcDbObjectId& id)
{
    assertWriteEnabled();
    // Without identical mode the geometry does not matter, so the entity is not even opened;
    // bucket 0 takes every id once.
    if (!m_bIdentical) {
        if (m_aBuckets.length() == 0) m_aBuckets.append(AcDbObjectIdArray());
        if (!m_aBuckets[0].contains(id)) m_aBuckets[0].append(id);
        return;
    }
    CVrexEntity* pNew = OpenWithGeometry(id);
    // In identical mode an id that does not open as an entity with geometry is not added, since
    // there is nothing to compare.
    if (pNew == nullptr) return;
    bool bPlaced = false;
    // Runs from the last bucket to the first, so that removing an empty one does not shift those
    // still to be visited. Such buckets are left behind by Remove.
    for (int i = m_aBuckets.length() - 1; i >= 0 && !bPlaced; --i) {
        if (m_aBuckets[i].length() == 0) {
            m_aBuckets.removeAt(i);
            continue;
        }
        // The first member stands for its whole bucket, so one comparison per bucket is enough.
        CVrexEntity* pFirst = OpenWithGeometry(m_aBuckets[i][0]);
        if (pFirst == nullptr) continue;
        const bool bSame = pNew->getGeometry()->IsIdentical(pFirst->getGeometry()) != 0;
        pFirst->close();
        if (!bSame) continue;
        // An id already in the matching bucket still counts as placed, otherwise it would get a
        // bucket of its own below.
        if (!m_aBuckets[i].contains(id)) m_aBuckets[i].append(id);
        bPlaced = true;
    }
    if (!bPlaced) {
        AcDbObjectIdArray aBucket;
        aBucket.append(id);
        m_aBuckets.append(aBucket);
    }
    pNew->close();
}

void CVrexGroup::Remove(const AcDbObjectId& id)
{
    assertWriteEnabled();
    // Done before the search, so the colour is reset even when the id is not in this group.
    ResetColor(id);
    for (int i = 0; i < m_aBuckets.length(); ++i) {
        const int nAt = m_aBuckets[i].find(id);
        if (nAt < 0) continue;
        // A bucket that loses its last id stays in the list, which keeps the numbers Find gives
        // for later buckets unchanged until the next append in identical mode.
        m_aBuckets[i].removeAt(nAt);
        return;
    }
}

void CVrexGroup::Clear()
{
    assertWriteEnabled();
    // The colours are reset while the ids are still known; afterwards the members could no longer
    // be reached from here.
    for (int i = 0; i < m_aBuckets.length(); ++i) {
        for (int j = 0; j < m_aBuckets[i].length(); ++j) ResetColor(m_aBuckets[i][j]);
    }
    m_aBuckets.setLogicalLength(0);
}

int CVrexGroup::Contains(const AcDbObjectId& id) const
{
    assertReadEnabled();
    for (int i = 0; i < m_aBuckets.length(); ++i) {
        if (m_aBuckets[i].contains(id)) return 1;
    }
    return 0;
}

// In identical mode the answer is the bucket's number and nCount its size: with {A, B} and {C}, B
// gives 1 and 2, C gives 2 and 1. Otherwise it is the member's position with a count of 1, so C in
// {A, B, C} gives 3 and 1. Without a match the result is -1 and nCount is untouched.
int CVrexGroup::Find(const AcDbObjectId& id, int& nCount) const
{
    assertReadEnabled();
    for (int i = 0; i < m_aBuckets.length(); ++i) {
        const int nAt = m_aBuckets[i].find(id);
        if (nAt < 0) continue;
        if (m_bIdentical) {
            nCount = m_aBuckets[i].length();
            return i + 1;
        }
        nCount = 1;
        return nAt + 1;
    }
    return -1;
}

int CVrexGroup::Find(CVrexEntity* pEntity, int& nCount) const
{
    return pEntity != nullptr ? Find(pEntity->objectId(), nCount) : -1;
}

int CVrexGroup::GetSize() const
{
    assertReadEnabled();
    int nSize = 0;
    for (int i = 0; i < m_aBuckets.length(); ++i) nSize += m_aBuckets[i].length();
    return nSize;
}

int CVrexGroup::GetObjects(AcDbObjectIdArray& aIds) const
{
    assertReadEnabled();
    // The ids are added behind whatever the array already holds, and the returned length includes
    // those, so pass an empty array to get the number of members.
    for (int i = 0; i < m_aBuckets.length(); ++i) aIds.append(m_aBuckets[i]);
    return aIds.length();
}

int CVrexGroup::GetBucketSize() const
{
    assertReadEnabled();
    // Counts buckets, not members, including one that Remove has emptied.
    return m_aBuckets.length();
}
