/*
 * Files the frame of a tag and draws it. commonDraw picks the current record and its passes,
 * commonDrawRecord turns one pass into calls on the world, and createFrame finds the outline
 * builder by shape name and places the result with the matrix. Drawing and shape lookup both go
 * through CurrentRecord, so an index out of range acts as no record. ExtendTag stands apart: it
 * needs no frame, just a shape name and a size.
 */
#include "GeomAccTagFrame.h"

#include <cmath>

#include "GeomArc.h"
#include "GeomConst.h"
#include "GeomCut.h"
#include "GeomFiler.h"
#include "GeomLayerInfo.h"
#include "GeomListFiling.h"
#include "GeomMatrix3d.h"
#include "GeomWorld.h"

namespace {

const char kVersion = 0;

typedef bool (CGeomAccTagFrame::*FrameBuilder)(CGeomCut&, tagDOUBLE2, tagDOUBLE2) const;

}  // namespace

CGeomAccTagFrame::CGeomAccTagFrame() : m_fWidth(0.0), m_fHeight(0.0), m_nCurrent(-1) {}

CGeomAccTagFrame::~CGeomAccTagFrame() {}

// Version 0: char version, char current record, short count, the records, width, height.
int CGeomAccTagFrame::Open(IGeomFiler* pFiler)
{
    // Emptied before the null test, so even an Open that fails at once leaves no old records,
    // while the index and the sizes keep their values.
    m_aRecords.setPhysicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    char cCurrent = 0;
    if (!pFiler->get(&cCurrent)) return 0;
    // The byte 0xFF becomes -1, no current record, whether the platform's plain char is signed or
    // not.
    m_nCurrent = static_cast<signed char>(cCurrent);
    return GeomOpenRecords<short>(pFiler, m_aRecords, GeomListStart::kAppend, GeomListFailed::kDropped) &&
                   pFiler->get(&m_fWidth) && pFiler->get(&m_fHeight)
               ? 1
               : 0;
}

int CGeomAccTagFrame::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Tested before the first write, so a list too long to count leaves the filer untouched.
    if (!GeomListFits<short>(m_aRecords)) return 0;
    const char cCurrent = static_cast<char>(m_nCurrent);
    return pFiler->set(kVersion) && pFiler->set(cCurrent) && GeomSaveRecords<short>(pFiler, m_aRecords) &&
                   pFiler->set(m_fWidth) && pFiler->set(m_fHeight)
               ? 1
               : 0;
}

const CGeomAccTagFrameRec* CGeomAccTagFrame::CurrentRecord() const
{
    // Open takes the index unchecked, so it is tested at each use: index 5 with 2 records gives
    // null, and the tag is drawn by its own shape name. The pointer is into the list and holds
    // only until the list changes.
    if (m_nCurrent < 0 || m_nCurrent >= m_aRecords.length()) return nullptr;
    return &m_aRecords[m_nCurrent];
}

int CGeomAccTagFrame::ExtendTag(const CString& strName, tagDOUBLE2& size)
{
    const double w = size.cx;
    const double h = size.cy;
    // Comes before the name test, so a box without width or height gives 0 even for "Rectangular";
    // the "Bubble" case divides by both sides.
    if (std::fabs(w) < GeomConst::kFixedEps || std::fabs(h) < GeomConst::kFixedEps) return 0;
    const double d = std::sqrt(w * w + h * h);
    const double root2 = std::sqrt(2.0);
    auto is = [&strName](const wchar_t* psz) { return strName.CompareNoCase(psz) == 0; };
    if (is(L"Rectangular")) return 1;
    if (is(L"Circle") || is(L"Semicircle")) {
        size = {d, d};
    } else if (is(L"Bubble")) {
        // The same bulges as the "Bubble" outline: the arcs over the top and bottom rise by m - a,
        // those at the sides by n - b.
        const double a = w * w / (2.0 * h);
        const double m = std::sqrt(w * w / 4.0 + a * a);
        const double b = h * h / (2.0 * w);
        const double n = std::sqrt(h * h / 4.0 + b * b);
        // For a 4 by 2 box a = 4, m = 4.47, b = 0.5 and n = 1.12, so the size becomes about 5.24
        // by 2.94.
        size = {w + 2.0 * (n - b), h + 2.0 * (m - a)};
    } else if (is(L"Hexagon") || is(L"Diamond")) {
        // The outline's outer radius is d * root2 / 2, and twice that is root2 * d: a 3 by 4 box
        // has d = 5 and becomes about 7.07 each way.
        size = {root2 * d, root2 * d};
    } else if (is(L"Square") || is(L"Triangle")) {
        const double q = w > h ? w : h;
        size = {q, q};
    } else if (is(L"Stretched Hexagon")) {
        size = {root2 * d, 2.0 * h};
    } else {
        return 0;
    }
    return 1;
}

bool CGeomAccTagFrame::createFrame(CGeomCut& cut, const CString& strName, tagDOUBLE2 size,
                                   const CGeomMatrix3d& mat, int nPass) const
{
    static const struct
    {
        const wchar_t* pszName;
        FrameBuilder pBuild;
    } kShapes[] = {
        {L"Rectangular", &CGeomAccTagFrame::createFrameRect},
        {L"Circle", &CGeomAccTagFrame::createFrameCircle},
        {L"Bubble", &CGeomAccTagFrame::createFrameBubble},
        {L"Hexagon", &CGeomAccTagFrame::createFrameHexagon},
        {L"Diamond", &CGeomAccTagFrame::createFrameDiamond},
        {L"Semicircle", &CGeomAccTagFrame::createFrameSemiCircle},
        {L"Square", &CGeomAccTagFrame::createFrameSquare},
        {L"Triangle", &CGeomAccTagFrame::createFrameTriangle},
        {L"Stretched Hexagon", &CGeomAccTagFrame::createFrameHexagonStretched},
        {L"Flat Oval", &CGeomAccTagFrame::createFrameFlatOval},
        {L"Circle Double", &CGeomAccTagFrame::createFrameCircleDouble},
        {L"Flat Oval Double", &CGeomAccTagFrame::createFrameFlatOvalDouble},
        {L"Circle Square", &CGeomAccTagFrame::createFrameCircleSquare},
        {L"Flat Oval Rectangular", &CGeomAccTagFrame::createFrameFlatOvalRect},
        {L"Diamond Square", &CGeomAccTagFrame::createFrameDiamondSquare},
        {L"Hexagon Square", &CGeomAccTagFrame::createFrameHexagonSquare},
    };

    const double w = size.cx;
    const double h = size.cy;
    tagDOUBLE2 pt1 = {0.0, 0.0};
    tagDOUBLE2 pt2 = {w, -h};
    if (nPass != 0) {
        // A 10 by 4 box gets the corners (-1, 0.4) and (11, -4.4), which is 12 by 4.8 about the
        // same centre.
        pt1 = {-0.1 * w, 0.1 * h};
        pt2 = {1.1 * w, -1.1 * h};
    }
    const CGeomAccTagFrameRec* pRec = CurrentRecord();
    const CString& strShape = pRec ? pRec->m_strShape : strName;
    for (const auto& shape : kShapes) {
        if (strShape.CompareNoCase(shape.pszName) != 0) continue;
        const bool bResult = (this->*shape.pBuild)(cut, pt1, pt2);
        // Moves everything in the cut, so items put there earlier would move as well;
        // commonDrawRecord uses a new cut for each pass.
        cut.transformBy(mat);
        return bResult;
    }
    return false;
}

bool CGeomAccTagFrame::createEmpty(CGeomCut& cut, tagDOUBLE2 size, const CGeomMatrix3d& mat) const
{
    CGeomPoint3d pts[4] = {CGeomPoint3d(0.0, 0.0, 0.0), CGeomPoint3d(0.0, -size.cy, 0.0),
                           CGeomPoint3d(size.cx, -size.cy, 0.0), CGeomPoint3d(size.cx, 0.0, 0.0)};
    // The points are placed before the lines are made, so unlike createFrame this leaves items
    // already in the cut where they are.
    for (CGeomPoint3d& pt : pts) pt.transformBy(mat);
    for (int i = 0; i < 4; ++i) cut.append(new CGeomLine(pts[i], pts[(i + 1) % 4]));
    return true;
}

bool CGeomAccTagFrame::commonDraw(CGeomWorld* pWorld, const CString& strName, tagDOUBLE2 size,
                                  const CGeomMatrix3d& mat)
{
    if (!pWorld) return false;
    const CGeomAccTagFrameRec* pRec = CurrentRecord();
    if (!pRec) return commonDrawRecord(pWorld, strName, size, mat, 0);
    for (int nPass = 0; nPass < 2; ++nPass) {
        const CGeomLayerInfo* pLayer = nPass == 0 ? pRec->m_pLayerInner : pRec->m_pLayerOuter;
        // A hidden pass is skipped before the colour is set, which keeps setColor and restoreColor
        // paired.
        if (!pLayer->m_bVisible) continue;
        // The world takes a display record's colour value as it stands.
        pWorld->setColor(static_cast<unsigned long>(pLayer->m_nColor));
        commonDrawRecord(pWorld, strName, size, mat, nPass);
        pWorld->restoreColor();
    }
    return true;
}

bool CGeomAccTagFrame::commonDrawRecord(CGeomWorld* pWorld, const CString& strName, tagDOUBLE2 size,
                                        const CGeomMatrix3d& mat, int nPass)
{
    if (!pWorld) return false;
    CGeomCut cut;
    // An unknown shape name draws nothing and still counts as success; only a null world gives
    // false.
    if (!createFrame(cut, strName, size, mat, nPass)) return true;
    for (int i = 0; i < cut.length(); ++i) {
        const CGeomLine* pItem = cut[i];
        if (pItem->IsArc()) {
            const CGeomArc* pArc = static_cast<const CGeomArc*>(pItem);
            pWorld->arc(pArc->GetStart(), pArc->GetPoint(), pArc->GetFinish());
        } else {
            const CGeomPoint3d pts[2] = {pItem->GetStart(), pItem->GetFinish()};
            pWorld->polyline(2, pts);
        }
    }
    return true;
}
