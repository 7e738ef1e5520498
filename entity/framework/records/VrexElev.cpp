/*
 * Files and edits a flat list of elevation marks kept as one record in the drawing. openElevation
 * reaches the record through CVrexDocDict, Open and Save move it through a filer, and the
 * accessors check the host's read or write access before touching the list. Growth is capped so
 * that the count still fits the short that Save writes.
 */
#include "VrexElev.h"

#include <cmath>

#include "VrexDocDict.h"

VREX_DEFINE_MEMBERS(CVrexElev, AcDbObject, L"VREX_ELEVATION", CVrexRxClass::kProxyObject)

namespace {

const wchar_t kMarker[] = L"CVrexElev";
const char kVersion = 2;
const wchar_t kKey[] = L"ELEVATION";
// Marks beyond this size, and marks that are no number, are left out of a record read.
const double kLimit = 1073741823.0;

AcDbObject* NewElev()
{
    return new CVrexElev();
}

}  // namespace

tagELEVATIONMARK::tagELEVATIONMARK() : fValue(0.0), nKind(1) {}

CVrexElev::CVrexElev() {}
CVrexElev::CVrexElev(const CVrexElev& other) : CVrexFiled(other), m_aMarks(other.m_aMarks) {}

CVrexElev& CVrexElev::operator=(const CVrexElev& other)
{
    if (this != &other) {
        CVrexFiled::operator=(other);
        m_aMarks = other.m_aMarks;
    }
    return *this;
}

CVrexElev::~CVrexElev() {}

int CVrexElev::Save(CVrexFiler* pFiler) const
{
    // Checked before the cast to short, which would otherwise turn 32768 into a negative count.
    if (pFiler == nullptr || m_aMarks.length() > kMaxMarks) return 0;
    const short nCount = short(m_aMarks.length());
    if (!pFiler->setHead(kMarker, kVersion) || !pFiler->set(nCount)) return 0;
    for (int i = 0; i < m_aMarks.length(); ++i) {
        const tagELEVATIONMARK& mark = m_aMarks[i];
        // Only the low byte of the kind is kept, so 258 would be read back as 2.
        const char cKind = char(mark.nKind & 0xFF);
        if (!pFiler->set(cKind) || !pFiler->set(mark.fValue) || !pFiler->set(mark.strName)) return 0;
    }
    return 1;
}

int CVrexElev::Open(CVrexFiler* pFiler)
{
    // The old marks go first, so a failed read leaves just the marks read before the failure. A
    // negative count reads as an empty list.
    m_aMarks.setLogicalLength(0);
    char cVersion = 0;
    short nCount = 0;
    if (pFiler == nullptr || !pFiler->getHead(kMarker, cVersion) || cVersion < 0 || cVersion > kVersion ||
        !pFiler->get(&nCount))
        return 0;
    for (int i = 0; i < nCount; ++i) {
        tagELEVATIONMARK mark;
        char cKind = 0;
        if (!pFiler->get(&cKind) || !pFiler->get(&mark.fValue)) return 0;
        // Going through unsigned char keeps kinds above 127 positive: a filed byte of 200 comes
        // back as 200, not -56.
        mark.nKind = static_cast<unsigned char>(cKind);
        // Version 1 filed a one-byte number where version 2 has the name, so byte 12 becomes the
        // name "12". Version 0 has neither, and its marks stay unnamed.
        if (cVersion == 1) {
            char cNumber = 0;
            if (!pFiler->get(&cNumber)) return 0;
            mark.strName.Format(L"%d", int(static_cast<unsigned char>(cNumber)));
        } else if (cVersion == 2) {
            if (!pFiler->get(&mark.strName)) return 0;
        }
        // Tested only after the whole mark is read, so that skipping it leaves the filer at the
        // next one. The negated comparison also catches NaN, for which every ordered comparison is
        // false.
        if (cVersion == 2 && !(std::fabs(mark.fValue) <= kLimit)) continue;
        m_aMarks.append(mark);
    }
    return 1;
}

AcDbDictionary* CVrexElev::openDocumentDictionary(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    return CVrexDocDict::OpenDocumentDictionary(nMode, pDb);
}

CVrexElev* CVrexElev::openElevation(AcDb::OpenMode nMode, AcDbDatabase* pDb)
{
    // OpenRecord gives back either a record checked against desc() or one made by NewElev, so the
    // static cast holds.
    return static_cast<CVrexElev*>(CVrexDocDict::OpenRecord(kKey, desc(), nMode, pDb, &NewElev));
}

int CVrexElev::firstOfKind(int nKind, double& fValue) const
{
    assertReadEnabled();
    // Order matters: with marks of kind 1, 0, 0 the value comes from the second, and the third is
    // never looked at.
    for (int i = 0; i < m_aMarks.length(); ++i) {
        if (m_aMarks[i].nKind == nKind) {
            fValue = m_aMarks[i].fValue;
            return 1;
        }
    }
    return 0;
}

int CVrexElev::GetTop(double& fValue) const
{
    return firstOfKind(0, fValue);
}

int CVrexElev::GetBottom(double& fValue) const
{
    return firstOfKind(2, fValue);
}

int CVrexElev::GetMarkSize() const
{
    assertReadEnabled();
    return m_aMarks.length();
}

const tagELEVATIONMARK& CVrexElev::GetMark(int nIndex) const
{
    assertReadEnabled();
    // One shared default mark lets the method return a reference even for a bad index.
    static const tagELEVATIONMARK s_none;
    if (nIndex < 0 || nIndex >= m_aMarks.length()) return s_none;
    return m_aMarks[nIndex];
}

int CVrexElev::SetMark(int nIndex, const tagELEVATIONMARK& mark)
{
    assertWriteEnabled();
    if (nIndex < 0 || nIndex >= m_aMarks.length()) return 0;
    m_aMarks[nIndex] = mark;
    return 1;
}

int CVrexElev::SetMarkSize(int nSize)
{
    assertWriteEnabled();
    if (nSize > kMaxMarks) return 0;
    // Shrinking drops marks from the end of the list.
    m_aMarks.setLogicalLength(nSize < 0 ? 0 : nSize);
    return 1;
}

int CVrexElev::AddMark(const tagELEVATIONMARK& mark)
{
    assertWriteEnabled();
    if (m_aMarks.length() >= kMaxMarks) return 0;
    m_aMarks.append(mark);
    return 1;
}
