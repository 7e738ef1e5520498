#pragma once

// CVrexGroup: a named set of drawing objects, one record per group in the dictionary
// "VREX_GROUPDICT". An identity group (the default) sorts its members into buckets of identical
// parts, so that it can say for any member which bucket it belongs to and how large that bucket
// is; a plain group keeps every member once in one bucket. A group also carries a colour index and
// the identity of a spool.

#include "GeomArray.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "host/db.h"
#include "windows.h"

class CStringArray;
class CVrexEntity;

class ZOLTENTITY_API CVrexGroup : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexGroup)
public:
    CVrexGroup();
    CVrexGroup(const CVrexGroup& other);
    CVrexGroup& operator=(const CVrexGroup& other);
    ~CVrexGroup() override;

    // Marker, version 3 written (0 to 3 read); reading replaces the buckets.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // The group of that name open in the mode (created, named and empty, when missing and the mode
    // is write); the caller closes it. A null database means the working database.
    static CVrexGroup* openGroup(CString strName, AcDb::OpenMode nMode, AcDbDatabase* pDb);
    // The first group, in dictionary order, that holds the object, open in the mode; null when none.
    static CVrexGroup* findObjectAndOpenGroup(const AcDbObjectId& id, AcDb::OpenMode nMode,
                                              AcDbDatabase* pDb);
    // The same by Find; nFind and nCount receive its answer and count, both -1 when no group holds it.
    static CVrexGroup* findObjectAndOpenGroup(const AcDbObjectId& id, AcDb::OpenMode nMode, AcDbDatabase* pDb,
                                              int& nFind, int& nCount);
    static CVrexGroup* findObjectAndOpenGroup(CVrexEntity* pEntity, AcDb::OpenMode nMode, AcDbDatabase* pDb,
                                              int& nFind, int& nCount);

    // The stored names of every group, in dictionary order.
    static void getGroupsName(CStringArray& aNames, AcDbDatabase* pDb);
    // Renames a group; 0 when the old name is missing, the new one is taken or nothing can be opened.
    static int setGroupName(CString strOld, CString strNew, AcDbDatabase* pDb);
    // The object's handle as hexadecimal text; empty for a null object.
    static CString getEntityDbHandle(AcDbObject* pObject);

    void SetName(CString strName);
    CString GetName() const;
    void SetColorIndex(int nColor);
    int GetColorIndex() const;
    void SetSpool(_GUID spool);
    _GUID GetSpool() const;
    // Stores the flag and sorts every member again.
    void SetIdentical(int bIdentical);
    int GetIdentical() const;

    // Adds the object: to the bucket of its identical parts (identity group) or to the one bucket.
    void AppendWithCheck(const AcDbObjectId& id);
    // Puts back the member's own colour and removes its first entry.
    void Remove(const AcDbObjectId& id);
    // Puts back every member's own colour and drops every bucket.
    void Clear();
    int Contains(const AcDbObjectId& id) const;
    // Identity group: the bucket's position from 1 and its size; plain group: the member's position
    // from 1 and 1. -1 when no bucket holds the object.
    int Find(const AcDbObjectId& id, int& nCount) const;
    int Find(CVrexEntity* pEntity, int& nCount) const;
    int GetSize() const;
    // Appends every member, bucket by bucket; the array's length.
    int GetObjects(AcDbObjectIdArray& aIds) const;
    int GetBucketSize() const;

protected:
    static AcDbDictionary* openGroupDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb);
    // Walks the group dictionary; the first group the test accepts stays open and is answered.
    template <class Test>
    static CVrexGroup* findGroup(AcDb::OpenMode nMode, AcDbDatabase* pDb, Test test);

    CString m_strName;
    AcObjArray<AcDbObjectIdArray> m_aBuckets;
    int m_bIdentical;
    int m_nColorIndex;
    _GUID m_spool;
};
