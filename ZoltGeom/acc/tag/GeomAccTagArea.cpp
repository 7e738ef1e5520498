/*
 * Files an area tag's content: a version byte, the base class's record, three sizes each followed
 * by its command list, and four pattern fields. Open and Save go through the fields in one fixed
 * order, so a field changed in one must change in the other. The height depends on the version,
 * and the pattern may be absent at the end of a record.
 */
#include "GeomAccTagArea.h"

#include "GeomFiler.h"

namespace {
const char kVersion = 1;
const int kLengthParam = 1;
}  // namespace

CGeomAccTagArea::CGeomAccTagArea()
    : m_fLength(6.0),
      m_fWidth(3.0),
      m_fHeight(0.0),
      m_strPatternType(L"Custom"),
      m_fPatternScale(1.0),
      m_fPatternAngle(0.0)
{}

CGeomAccTagArea::~CGeomAccTagArea() {}

void CGeomAccTagArea::setLength(double fLength)
{
    SetNumber(m_fLength, m_aLength, fLength, kLengthParam);
}

void CGeomAccTagArea::setWidth(double fWidth)
{
    SetNumber(m_fWidth, m_aWidth, fWidth, kLengthParam);
}

void CGeomAccTagArea::setHeight(double fHeight)
{
    SetNumber(m_fHeight, m_aHeight, fHeight, kLengthParam);
}

// Stops at the first field that cannot be read: the fields after it keep their values.
int CGeomAccTagArea::OpenPattern(IGeomFiler* pFiler)
{
    return pFiler->get(&m_strPattern) && pFiler->get(&m_strPatternType) && pFiler->get(&m_fPatternScale) &&
                   pFiler->get(&m_fPatternAngle)
               ? 1
               : 0;
}

int CGeomAccTagArea::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != kVersion) || !CGeomAccTagInfo::Open(pFiler))
        return 0;
    // From here on a failed read returns 0 with the fields before it already replaced, so the
    // object holds a mix of new and old values.
    if (!pFiler->get(&m_fLength) || !OpenCommands(pFiler, m_aLength) || !pFiler->get(&m_fWidth) ||
        !OpenCommands(pFiler, m_aWidth))
        return 0;
    // A version 0 record has no height: the height and its list keep what the object held, which
    // in a new one is 0.0 and so no box.
    if (cVersion == 1 && (!pFiler->get(&m_fHeight) || !OpenCommands(pFiler, m_aHeight))) return 0;
    // Records written before the pattern was added end here; they open whole.
    OpenPattern(pFiler);
    return 1;
}

int CGeomAccTagArea::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccTagInfo::Save(pFiler) && pFiler->set(m_fLength) &&
                   SaveCommands(pFiler, m_aLength) && pFiler->set(m_fWidth) &&
                   SaveCommands(pFiler, m_aWidth) && pFiler->set(m_fHeight) &&
                   SaveCommands(pFiler, m_aHeight) && pFiler->set(m_strPattern) &&
                   pFiler->set(m_strPatternType) && pFiler->set(m_fPatternScale) &&
                   pFiler->set(m_fPatternAngle)
               ? 1
               : 0;
}
