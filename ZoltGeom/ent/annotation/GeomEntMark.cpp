/*
 * Copies, resets and files a mark: its kind, two ids, a tag id and the value or flag that some
 * kinds carry. Saving writes the newest layout only, while reading also takes the four older ones
 * through openOld. Both readers collect into locals and assign the members once everything has
 * been read, so a failed read leaves the mark's own fields as they were.
 */
#include "GeomEntMark.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomPoint2d.h"
#include "GeomShell.h"
#include "GeomTagId.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"

namespace {

const char kInternalVersion = 4;

enum
{
    // Marks of other kinds file neither.
    kKindValue = 1,  // the kind that files a value
    kKindFlag = 2,   // the kind that files a flag
};

}  // namespace

const wchar_t* const CGeomEntMark::g_szMarkSize = L"MarkSize";

CGeomEntMark::CGeomEntMark() : m_nKind(0), m_fValue(0.0), m_nFlag(0), m_pTagId(new CGeomTagId()) {}

// Delegates first so that this mark has a tag id of its own for the assignment to write into.
CGeomEntMark::CGeomEntMark(const CGeomEntMark& other) : CGeomEntMark()
{
    *this = other;
}

// The tag id is copied by value into the object this mark owns; taking over the pointer would make
// two destructors delete the same one.
CGeomEntMark& CGeomEntMark::operator=(const CGeomEntMark& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    *m_pTagId = *other.m_pTagId;
    m_nKind = other.m_nKind;
    m_fValue = other.m_fValue;
    m_nFlag = other.m_nFlag;
    m_id1 = other.m_id1;
    m_id2 = other.m_id2;
    return *this;
}

CGeomEntMark::~CGeomEntMark()
{
    delete m_pTagId;
}

void CGeomEntMark::clear()
{
    CGeomEntity::clear();
    m_nKind = 0;
    m_fValue = 0.0;
    m_nFlag = 0;
}

int CGeomEntMark::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion >= 0 && cVersion < kInternalVersion) return openOld(pFiler, cVersion);
    if (cVersion != kInternalVersion) return 0;

    // The locals start from the present values, so what the kind does not file stays unchanged.
    int nKind = 0, nFlag = m_nFlag;
    double fValue = m_fValue;
    CGeomObjId id1 = m_id1, id2 = m_id2;
    CGeomTagId tagId(*m_pTagId);
    if (!GeomGetLowByte(pFiler, nKind) || !pFiler->get(&id1) || !pFiler->get(&id2) ||
        !openByKind(pFiler, nKind, fValue, nFlag) || !tagId.Open(pFiler))
        return 0;
    m_nKind = nKind;
    m_fValue = fValue;
    m_nFlag = nFlag;
    m_id1 = id1;
    m_id2 = id2;
    *m_pTagId = tagId;
    return 1;
}

int CGeomEntMark::openOld(IGeomFiler* pFiler, char cVersion)
{
    // Version 0 files no kind, so its marks become value marks that keep the value already held.
    int nKind = kKindValue, nFlag = m_nFlag;
    double fValue = m_fValue;
    CGeomObjId id1 = m_id1, id2 = m_id2;
    CGeomTagId tagId(*m_pTagId);
    CGeomPoint3d ptInsert = m_pShell->m_ptOrigin;
    bool bSize = false;
    double fSize = 0.0;

    // The three outline points go into one variable, and the label into a local, merely to move
    // the filer past them.
    if (cVersion == 0) {
        // The first marks kept their insertion point, outline points and a label of their own.
        CGeomPoint2d ptDropped;
        CString strDropped;
        int nSize = 0;
        if (!pFiler->get(&ptInsert) || !pFiler->get(&ptDropped) || !pFiler->get(&ptDropped) ||
            !pFiler->get(&ptDropped) || !pFiler->get(&nSize) || !pFiler->get(&strDropped) ||
            !pFiler->getAdesk(&id1) || !pFiler->getAdesk(&id2))
            return 0;
        bSize = true;
        fSize = nSize;
    } else {
        // Versions 1 to 3 begin alike. Version 1 then has the size ahead of the kind's data,
        // version 3 ends with the tag id, and version 2 has neither.
        if (!GeomGetLowByte(pFiler, nKind) || !pFiler->getAdesk(&id1) || !pFiler->getAdesk(&id2)) return 0;
        if (cVersion == 1) {
            if (!pFiler->get(&fSize)) return 0;
            bSize = true;
        }
        if (!openByKind(pFiler, nKind, fValue, nFlag)) return 0;
        if (cVersion == 3 && !tagId.Open(pFiler)) return 0;
    }

    m_nKind = nKind;
    m_fValue = fValue;
    m_nFlag = nFlag;
    m_id1 = id1;
    m_id2 = id2;
    *m_pTagId = tagId;
    // Moves the origin for version 0 only; for the others this is the origin it already had.
    m_pShell->m_ptOrigin = ptInsert;
    // The size of versions 0 and 1 lives on as a variable, added only after the whole record has
    // been read.
    if (bSize) getVars(1)->AddVariable(CGeomVariable(g_szMarkSize, fSize));
    return 1;
}

int CGeomEntMark::openByKind(IGeomFiler* pFiler, int nKind, double& fValue, int& nFlag)
{
    if (nKind == kKindValue) return pFiler->get(&fValue);
    if (nKind == kKindFlag) {
        nFlag = 0;
        return GeomGetLowByte(pFiler, nFlag);
    }
    // A kind without data reads nothing and counts as success.
    return 1;
}

int CGeomEntMark::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The kind as it reads back decides what follows it.
    const char cKind = static_cast<char>(m_nKind);
    // A kind of 257 is filed as byte 1, so the value must follow it, because the reader will see
    // kind 1.
    const int nKind = static_cast<unsigned char>(cKind);
    if (!pFiler->set(kInternalVersion) || !pFiler->set(cKind) || !pFiler->set(m_id1) || !pFiler->set(m_id2))
        return 0;
    if (nKind == kKindValue && !pFiler->set(m_fValue)) return 0;
    if (nKind == kKindFlag && !pFiler->set(static_cast<char>(m_nFlag))) return 0;
    return m_pTagId->Save(pFiler);
}
