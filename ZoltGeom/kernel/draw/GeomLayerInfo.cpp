/*
 * Holds the display settings of one kind of part, files them, and reads their older layouts. Open
 * and Save share one field order behind a version byte of 0, and OpenOldBody picks its fields by
 * format number. Reads go straight into the members and stop at the first failure, so a failed
 * read can leave the record partly changed.
 */
#include "GeomLayerInfo.h"

#include "GeomFilerField.h"

CGeomLayerInfo::CGeomLayerInfo()
    : m_bVisible(1),
      m_nColor(256),
      m_nLineWeight(VrexDb::kLnWtByLayer),
      m_strLineType(),
      m_fLineTypeScale(1.0)
{}

CGeomLayerInfo::CGeomLayerInfo(int bVisible, int nColor, VrexDb::LineWeight nLineWeight,
                               const wchar_t* pszLineType, double fLineTypeScale)
    : m_bVisible(bVisible),
      m_nColor(nColor),
      m_nLineWeight(nLineWeight),
      m_strLineType(pszLineType ? pszLineType : L""),
      m_fLineTypeScale(fLineTypeScale)
{}

CGeomLayerInfo::~CGeomLayerInfo() {}

void CGeomLayerInfo::set(int bVisible, int nColor, VrexDb::LineWeight nLineWeight, const char* pszLineType,
                         double fLineTypeScale)
{
    m_bVisible = bVisible;
    m_nColor = nColor;
    m_nLineWeight = nLineWeight;
    // A null linetype is stored as an empty string.
    m_strLineType = CString(pszLineType ? pszLineType : "");
    m_fLineTypeScale = fLineTypeScale;
}

namespace {

int GetLineWeight(IGeomFiler* pFiler, VrexDb::LineWeight& nLineWeight)
{
    int n = 0;
    if (!pFiler->get(&n)) return 0;
    nLineWeight = static_cast<VrexDb::LineWeight>(n);
    return 1;
}

int GetVisible(IGeomFiler* pFiler, int& bVisible)
{
    bVisible = 0;
    return GeomGetLowByte(pFiler, bVisible);
}

}  // namespace

int CGeomLayerInfo::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion) || nVersion != 0) return 0;
    return GetVisible(pFiler, m_bVisible) && pFiler->get(&m_nColor) && GetLineWeight(pFiler, m_nLineWeight) &&
           pFiler->get(&m_strLineType) && pFiler->get(&m_fLineTypeScale);
}

int CGeomLayerInfo::Save(IGeomFiler* pFiler) const
{
    const int nLineWeight = m_nLineWeight;
    return GeomSetByte(pFiler, 0) && GeomSetByte(pFiler, m_bVisible) && pFiler->set(m_nColor) &&
           pFiler->set(nLineWeight) && pFiler->set(m_strLineType) && pFiler->set(m_fLineTypeScale);
}

// After kind, visibility and colour, format 0 ends. Format 1 adds the lineweight and a dropped
// reference, format 2 also the scale; format 3 puts the linetype before the reference, and format
// 4 is format 3 without the reference.
int CGeomLayerInfo::OpenOldBody(IGeomFiler* pFiler, int nFormat, char* pKind)
{
    // Here the kind follows the record as a char, whereas the earlier formats lead with it as a
    // short. The qualified call keeps an override of Open from running.
    if (nFormat == 5) return CGeomLayerInfo::Open(pFiler) && pFiler->get(pKind);
    if (nFormat < 0 || nFormat > 4) return 0;

    short nKind = 0;
    if (!pFiler->get(&nKind)) return 0;
    *pKind = static_cast<char>(nKind);
    if (!GetVisible(pFiler, m_bVisible) || !pFiler->get(&m_nColor)) return 0;
    if (nFormat == 0) return 1;

    if (!GetLineWeight(pFiler, m_nLineWeight)) return 0;
    if (nFormat >= 3 && !pFiler->get(&m_strLineType)) return 0;
    if (nFormat != 4) {
        // An old host reference the record no longer uses.
        __int64 nDropped = 0;
        // The value must still be read, or formats 2 and 3 would take their scale from the wrong
        // place.
        if (!pFiler->get(&nDropped)) return 0;
    }
    if (nFormat == 1) return 1;
    return pFiler->get(&m_fLineTypeScale);
}
