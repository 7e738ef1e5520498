#pragma once

// CVrexElev: the drawing's elevation marks (a value, a kind and a name each), kept under
// "ELEVATION" in the document dictionary. The first mark of kind 0 is the drawing's top, the
// first of kind 2 its bottom. Only the outside application reads it.

#include "GeomArray.h"
#include "VrexFilingShell.h"
#include "VrexRxClass.h"
#include "ZoltEntityExport.h"
#include "afx.h"
#include "host/db.h"

struct ZOLTENTITY_API tagELEVATIONMARK
{
    tagELEVATIONMARK();
    double fValue;
    int nKind;  // 0 top, 2 bottom, 1 (new) neither; filed as one byte
    CString strName;
};

class ZOLTENTITY_API CVrexElev : public CVrexFiled<AcDbObject>
{
    VREX_DECLARE_MEMBERS(CVrexElev)
public:
    CVrexElev();
    CVrexElev(const CVrexElev& other);
    CVrexElev& operator=(const CVrexElev& other);
    ~CVrexElev() override;

    // Marker, version 2 written (0 to 2 read), short count and the marks. More marks than a short
    // counts cannot be written: 0.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // The drawing's elevation record open in the mode (created, empty, when missing and the mode
    // is write); the caller closes it. A null database means the working database.
    static CVrexElev* openElevation(AcDb::OpenMode nMode, AcDbDatabase* pDb);

    // The value of the first mark of kind 0 (2); 0, the value untouched, without one.
    int GetTop(double& fValue) const;
    int GetBottom(double& fValue) const;
    int GetMarkSize() const;
    // The mark at the index; an index out of range answers a default mark.
    const tagELEVATIONMARK& GetMark(int nIndex) const;
    // 0, changing nothing, for an index out of range.
    int SetMark(int nIndex, const tagELEVATIONMARK& mark);
    // New marks get the defaults; a negative size gives none. 0, changing nothing, beyond the
    // marks a record can hold.
    int SetMarkSize(int nSize);
    // 0, adding nothing, when the record is full.
    int AddMark(const tagELEVATIONMARK& mark);

    // The most marks a record holds: its count is filed as a short.
    static constexpr int kMaxMarks = 0x7FFF;

protected:
    static AcDbDictionary* openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb);

private:
    int firstOfKind(int nKind, double& fValue) const;

    AcObjArray<tagELEVATIONMARK> m_aMarks;
};
