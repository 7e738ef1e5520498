/*
 * Keeps the geometry of a section view: it resets, moves, files and lays it out. The section line
 * and the view vector define one frame, built in a single place, which both the drawing matrix and
 * the layout use, so the offsets and the drawn pieces agree. The layout reads the cut objects, the
 * fonts and the letter, so these must be set before it runs. Its results are filed with the rest,
 * and a reopened view has its offsets without a new layout.
 */
#include "GeomEntCross.h"

#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "GeomWire.h"

#include <algorithm>

namespace {

const char kInternalVersion = 0;
// The largest value of the signed short in which the object count is filed.
const short kMaxCrossObjects = 32767;

}  // namespace

CGeomEntCross::CGeomEntCross()
{
    resetFields();
}

void CGeomEntCross::resetFields()
{
    m_aCross.setLogicalLength(0);
    m_ptStart = CGeomPoint3d();
    m_ptEnd = CGeomPoint3d();
    m_vView = CGeomVector3d();
    m_nNotation = 0;
    m_nHeader = 0;
    // By default the header is centred along the section and stands below the cut.
    m_nHeaderAlignH = 1;
    m_nHeaderAlignV = 2;
    m_vNotationStart = CGeomVector3d();
    m_vNotationEnd = CGeomVector3d();
    m_vHeader = CGeomVector3d();
    m_fDepth = 0.0;
    m_fontHeader.reset();
    m_fontNotation.reset();
    m_strLetter.Empty();
    m_nLineWeight = -1;
}

void CGeomEntCross::transformBy(const CGeomMatrix3d& m)
{
    // Only the view moves: the section and what it cut stay in the model.
    m_pShell->transformBy(m);
    if (m_pWire) m_pWire->transformBy(m);
    if (m_pView) m_pView->transformBy(m);
}

void CGeomEntCross::clear()
{
    CGeomEntity::clear();
    resetFields();
}

CGeomAxis CGeomEntCross::sectionAxis() const
{
    // Z points against the view, back towards the viewer. With A at (0,0,0), B at (10,0,0) and
    // view (0,1,0), X is (1,0,0), Z is (0,-1,0) and Y comes out as (0,0,1), so up in the model is
    // up in the section.
    return CGeomAxis(m_ptStart, (m_ptEnd - m_ptStart).normal(CGeomFunc3d::g_fTolerance), -m_vView);
}

CGeomMatrix3d CGeomEntCross::getCrossMatrix() const
{
    // Computed at each call from the current main mesh, so it follows every transformBy without a
    // stored matrix to keep in step.
    return sectionAxis().getAlignMatrix(*m_pShell);
}

void CGeomEntCross::recalcLayout()
{
    const CGeomVector3d vLine = m_ptEnd - m_ptStart;
    const double fLength = vLine.length();
    const CGeomAxis section = sectionAxis();

    // The extent of the cut pieces across the section, in the section frame.
    const CGeomMatrix3d toSection = section.getAlignMatrix(CGeomAxis());
    // The range starts inside out, so the first piece with a box replaces both ends.
    double fMinY = GeomConst::kBoxStart, fMaxY = -GeomConst::kBoxStart;
    for (int i = 0; i < m_aCross.length(); ++i) {
        const AcObjArray<CGeomAccCrossShell>& aShell = m_aCross[i].m_aShell;
        for (int k = 0; k < aShell.length(); ++k) {
            if (aShell[k].isEmpty()) continue;
            // A copy is turned into the section frame, as the stored piece must stay in model
            // coordinates. The box is taken after the turn because only there does its y measure
            // the extent across the section.
            CGeomShell piece(aShell[k]);
            piece.transformBy(toSection);
            CGeomPoint3d lo, hi;
            if (!piece.MinMaxBox(lo, hi)) continue;
            fMaxY = std::max(fMaxY, hi.y);
            fMinY = std::min(fMinY, lo.y);
        }
    }

    // The offsets run along the insertion frame's axes. The extents measured in the section frame
    // hold there too, since getCrossMatrix lays one frame on the other.
    const CGeomAxis& insertion = *m_pShell;
    const CGeomVector3d vX = insertion.m_vXDir;
    const CGeomVector3d vY = insertion.vYDir();
    // The two cells serve only to measure the texts in their fonts.
    CGeomCell header(insertion);
    header.m_font = m_fontHeader;
    // Letter A gives "A - A".
    header.m_strText.Format(L"%s - %s", m_strLetter.GetString(), m_strLetter.GetString());
    header.InitTextSize();
    CGeomCell notation(insertion);
    notation.m_font = m_fontNotation;
    notation.m_strText = m_strLetter;
    notation.InitTextSize();

    m_vHeader = CGeomVector3d();
    // For a line of 100 and a header 20 wide, centred moves it by 40 and end by 80; start adds
    // nothing.
    if (m_nHeaderAlignH != 0)
        m_vHeader += vX * ((fLength - header.m_fWidth) * (m_nHeaderAlignH == 2 ? 1.0 : 0.5));
    double s = 0.0;
    // For a cut from -10 to 30 and a header 5 high, above gives 35, below gives -20 and centred
    // gives 7.5. Above and below thus leave one text height free, as the offset is that of the
    // text's lower edge.
    if (m_nHeaderAlignV == 0)
        s = fMaxY + header.m_fHeight;
    else if (m_nHeaderAlignV == 2)
        s = fMinY - 2.0 * header.m_fHeight;
    else
        s = (fMinY + fMaxY - header.m_fHeight) / 2.0;
    m_vHeader += vY * s;

    double k = 0.0;
    // Any other style returns with the header offset set and the notation offsets as they were.
    if (m_nNotation == 1)
        k = 2.0 * m_fontNotation.m_fHeight;
    else if (m_nNotation == 2)
        k = m_fontNotation.m_fHeight;
    else
        return;
    const CGeomVector3d vDir = vLine.normal(CGeomFunc3d::g_fTolerance);
    // Half the text size is taken off so that the middle of the letter, not its corner, lands on
    // the chosen point.
    const CGeomVector3d vCentre = vX * (notation.m_fWidth / 2.0) + vY * (notation.m_fHeight / 2.0);
    // Both letters go back against the view and inward along the line. With direction (1,0,0),
    // view (0,1,0) and k of 5, the middles lie at (5,-5,0) from A and (-5,-5,0) from B.
    m_vNotationStart = (vDir - m_vView) * k - vCentre;
    m_vNotationEnd = (-vDir - m_vView) * k - vCentre;
}

int CGeomEntCross::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler || m_aCross.length() > kMaxCrossObjects) return 0;
    const short nCount = static_cast<short>(m_aCross.length());
    if (!pFiler->set(kInternalVersion) || !pFiler->set(m_ptStart) || !pFiler->set(m_ptEnd) ||
        !pFiler->set(m_vView) || !pFiler->set(m_fDepth) || !pFiler->set(nCount))
        return 0;
    for (int i = 0; i < m_aCross.length(); ++i) {
        if (!m_aCross[i].Save(pFiler)) return 0;
    }
    // OpenInternal reads these in the same order, so the two must change together.
    return pFiler->set(m_nHeaderAlignH) && pFiler->set(m_nHeaderAlignV) && pFiler->set(m_nHeader) &&
                   pFiler->set(m_nNotation) && pFiler->set(m_vNotationStart) && pFiler->set(m_vNotationEnd) &&
                   pFiler->set(m_vHeader) && m_fontHeader.Save(pFiler) && m_fontNotation.Save(pFiler) &&
                   pFiler->set(m_strLetter) && pFiler->set(m_nLineWeight)
               ? 1
               : 0;
}

int CGeomEntCross::OpenInternal(IGeomFiler* pFiler)
{
    // Emptied before any check, so a failed read never leaves the former cut objects behind.
    m_aCross.setLogicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    short nCount = 0;
    if (!pFiler->get(&cVersion) || cVersion != kInternalVersion) return 0;
    if (!pFiler->get(&m_ptStart) || !pFiler->get(&m_ptEnd) || !pFiler->get(&m_vView) ||
        !pFiler->get(&m_fDepth) || !pFiler->get(&nCount))
        return 0;
    // One object at a time as it is read: the count sizes nothing.
    for (int i = 0; i < nCount; ++i) {
        m_aCross.append(CGeomAccCrossObj());
        if (!m_aCross[i].Open(pFiler)) {
            // Drops the object that failed and keeps those before it: when the third fails, two
            // remain.
            m_aCross.setLogicalLength(i);
            return 0;
        }
    }
    return pFiler->get(&m_nHeaderAlignH) && pFiler->get(&m_nHeaderAlignV) && pFiler->get(&m_nHeader) &&
                   pFiler->get(&m_nNotation) && pFiler->get(&m_vNotationStart) &&
                   pFiler->get(&m_vNotationEnd) && pFiler->get(&m_vHeader) && m_fontHeader.Open(pFiler) &&
                   m_fontNotation.Open(pFiler) && pFiler->get(&m_strLetter) && pFiler->get(&m_nLineWeight)
               ? 1
               : 0;
}
