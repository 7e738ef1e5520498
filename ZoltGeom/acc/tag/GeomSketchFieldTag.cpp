/*
 * Adds to a grid cell two box points, a text position and a list of commands, and files them in
 * eight record versions. Open sets defaults, reads the version and hands the rest to OpenInline
 * for versions 0 to 3 or to OpenCurrent for 4 to 7; last, it mirrors the text position of older
 * records. Save writes version 7 and must match the reading order of OpenCurrent. RecalcAlign
 * works from the two points, so they must be set before it is called.
 */
#include "GeomSketchFieldTag.h"

#include <climits>

#include "GeomFiler.h"
#include "GeomFilerField.h"

#include <type_traits>

static_assert(std::is_nothrow_move_assignable<CGeomSketchFieldTag>::value,
              "a tag's fields move, not copy, as their list grows");

namespace {
const char kVersion = 7;
}  // namespace

CGeomSketchFieldTag::CGeomSketchFieldTag()
    : m_cByteA(0), m_cByteB(0), m_nParam{0, 0, 0, 0}, m_nFlag1(0), m_nFlag2(0)
{
    // The bounds are inclusive, so rows 0 to -1 cover nothing: a new field occupies no row until
    // its rectangle is set.
    m_rcCell = {-1, 0, -1, -1};
}

CGeomSketchFieldTag::~CGeomSketchFieldTag() {}

CGeomSketchCmd& CGeomSketchFieldTag::AddCommand(const CGeomSketchCmd& cmd)
{
    m_aCommand.append(cmd);
    // The reference is to the stored copy, not to cmd; a later append can move the storage and
    // leave it dangling.
    return m_aCommand[m_aCommand.length() - 1];
}

void CGeomSketchFieldTag::ClearCommand()
{
    // Cutting the physical length also releases the storage, while the logical cut in OpenCommands
    // keeps it for the commands to come.
    m_aCommand.setPhysicalLength(0);
}

const CGeomSketchCmd& CGeomSketchFieldTag::Command(int i) const
{
    // One shared default command answers for an index out of range, so the caller still gets a
    // valid reference, with kind 0.
    static const CGeomSketchCmd kNone;
    return i >= 0 && i < m_aCommand.length() ? m_aCommand[i] : kNone;
}

void CGeomSketchFieldTag::DelCommand(int i)
{
    if (i >= 0 && i < m_aCommand.length()) m_aCommand.removeAt(i);
}

void CGeomSketchFieldTag::RecalcAlign(const tagDOUBLE2& size, int nDefaultAlign)
{
    // A field alignment above 2, such as the base default 255, gives way to nDefaultAlign; a
    // default other than 1 or 2 then places the text at the left.
    const int nAlign = m_cAlign <= 2 ? m_cAlign : nDefaultAlign;
    const double x1 = m_ptFirst.x, x2 = m_ptSecond.x;
    // For x from 10 to 30 and a text width of 8, centre gives (10 + 30 - 8) / 2 = 16, right gives
    // 22 and left 10.
    if (nAlign == 1)
        m_ptText.x = (x1 + x2 - size.cx) / 2.0;
    else if (nAlign == 2)
        m_ptText.x = x2 - size.cx;
    else
        m_ptText.x = x1;
    // Points at y 0 and 10 with a text height of 4 give 7, half the text's height above the middle
    // of the box.
    m_ptText.y = (m_ptFirst.y + m_ptSecond.y + size.cy) / 2.0;
}

int CGeomSketchFieldTag::OpenCommands(IGeomFiler* pFiler)
{
    m_aCommand.setLogicalLength(0);
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // Grown one command at a time, so that a damaged count allocates nothing.
    for (int i = 0; i < nCount; ++i) {
        CGeomSketchCmd cmd;
        if (!cmd.Open(pFiler)) return 0;
        m_aCommand.append(cmd);
    }
    return 1;
}

int CGeomSketchFieldTag::SaveCommands(IGeomFiler* pFiler) const
{
    if (m_aCommand.length() > SHRT_MAX) return 0;
    const short nCount = static_cast<short>(m_aCommand.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!m_aCommand[i].Save(pFiler)) return 0;
    }
    return 1;
}

int CGeomSketchFieldTag::OpenPoints(IGeomFiler* pFiler)
{
    return pFiler->get(&m_ptFirst) && pFiler->get(&m_ptSecond) && pFiler->get(&m_ptText) ? 1 : 0;
}

int CGeomSketchFieldTag::OpenParams(IGeomFiler* pFiler)
{
    for (int& nParam : m_nParam) {
        nParam = 0;
        if (!GeomGetLowByte(pFiler, nParam)) return 0;
    }
    return 1;
}

int CGeomSketchFieldTag::OpenByte(IGeomFiler* pFiler, unsigned char& c)
{
    char cRead = 0;
    if (!pFiler->get(&cRead)) return 0;
    c = static_cast<unsigned char>(cRead);
    return 1;
}

int CGeomSketchFieldTag::OpenInline(IGeomFiler* pFiler, char cVersion)
{
    // Each version adds to this layout: 1 brings the two bytes before the alignment, 2 the
    // parameters after the commands, 3 the font with its style at the end.
    if (!pFiler->get(&m_text.m_strText) || !OpenPoints(pFiler) || !OpenRect(pFiler) || !OpenBorders(pFiler))
        return 0;
    if (!GeomGetLowByte(pFiler, m_nMode)) return 0;
    if (cVersion >= 1 && (!OpenByte(pFiler, m_cByteA) || !OpenByte(pFiler, m_cByteB))) return 0;
    if (!OpenByte(pFiler, m_cAlign) || !OpenCommands(pFiler)) return 0;
    if (cVersion >= 2 && !OpenParams(pFiler)) return 0;
    return cVersion < 3 || OpenInlineFont(pFiler, true) ? 1 : 0;
}

int CGeomSketchFieldTag::OpenCurrent(IGeomFiler* pFiler, char cVersion)
{
    if (!CGeomSketchField::Open(pFiler) || !OpenPoints(pFiler)) return 0;
    if (!OpenByte(pFiler, m_cByteA) || !OpenByte(pFiler, m_cByteB)) return 0;
    if (!OpenCommands(pFiler) || !OpenParams(pFiler)) return 0;
    // A version 4 record ends with the parameters; 5 adds the first flag and 6 the second.
    if (cVersion >= 5) {
        m_nFlag1 = 0;
        if (!GeomGetLowByte(pFiler, m_nFlag1)) return 0;
    }
    if (cVersion >= 6) {
        m_nFlag2 = 0;
        if (!GeomGetLowByte(pFiler, m_nFlag2)) return 0;
    }
    return 1;
}

int CGeomSketchFieldTag::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_rcCell.left = m_rcCell.right = m_rcCell.bottom = -1;
    m_cAlign = 0;
    m_nMode = 0;
    for (int& nParam : m_nParam) nParam = 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    const int nOk = cVersion <= 3 ? OpenInline(pFiler, cVersion) : OpenCurrent(pFiler, cVersion);
    if (!nOk) return 0;
    // Older records held the text position with the vertical axis reversed within the box.
    const bool bUpright = cVersion == kVersion || (cVersion >= 5 && m_nFlag1 != 0);
    // Mirrors y about the middle of the two points: with these at 0 and 10, a filed 7 becomes 3.
    // It needs both points, so it runs after the whole record is read.
    if (!bUpright) m_ptText.y = m_ptFirst.y + m_ptSecond.y - m_ptText.y;
    return 1;
}

int CGeomSketchFieldTag::Save(IGeomFiler* pFiler) const
{
    // The base Save writes a version byte of its own after this one, and the base Open called from
    // OpenCurrent expects it there.
    if (!pFiler || !pFiler->set(kVersion) || !CGeomSketchField::Save(pFiler)) return 0;
    if (!pFiler->set(m_ptFirst) || !pFiler->set(m_ptSecond) || !pFiler->set(m_ptText)) return 0;
    const char cA = static_cast<char>(m_cByteA), cB = static_cast<char>(m_cByteB);
    if (!pFiler->set(cA) || !pFiler->set(cB) || !SaveCommands(pFiler)) return 0;
    for (int nParam : m_nParam) {
        if (!GeomSetByte(pFiler, nParam)) return 0;
    }
    return GeomSetByte(pFiler, m_nFlag1) && GeomSetByte(pFiler, m_nFlag2) ? 1 : 0;
}
