/*
 * Turns drawing calls into a list of primitives to inspect afterwards. Each drawing method takes a
 * fresh entry from add(), stamped with the colour and mode in force, and copies its arguments into
 * it, so the record doesn't depend on the caller's buffers. Colour calls work a stack beside that
 * list.
 */
#include "RecordingWorld.h"

CRecordingWorld::CRecordingWorld()
    : m_clrCurrent(0xFFFFFF), m_nUnbalanced(0), m_bWorldMode(true), m_bPolylineResult(true)
{}

CRecordingWorld::~CRecordingWorld() {}

void CRecordingWorld::setEye(const CGeomPoint3d& origin, const CGeomVector3d& x, const CGeomVector3d& z)
{
    m_ptOrigin = origin;
    m_vXDir = x;
    m_vZDir = z;
}

void CRecordingWorld::setLayer(const wchar_t* pszLayer)
{
    m_layers.push_back(pszLayer ? pszLayer : L"");
}

// From 0xFFFFFF, setColor(0x0000FF) stacks 0xFFFFFF; the matching restore brings it back, but
// 0x0000FF stays in m_setColors.
void CRecordingWorld::setColor(unsigned long rgb)
{
    m_colorStack.push_back(m_clrCurrent);
    m_setColors.push_back(rgb);
    m_clrCurrent = rgb;
}

void CRecordingWorld::setLineType(const wchar_t* pszLineType)
{
    m_lineTypes.push_back(pszLineType ? pszLineType : L"");
}

void CRecordingWorld::restoreColor()
{
    // Popping an empty vector is undefined, so a surplus restore is only counted and the colour
    // stays.
    if (m_colorStack.empty()) {
        ++m_nUnbalanced;
        return;
    }
    m_clrCurrent = m_colorStack.back();
    m_colorStack.pop_back();
}

// The reference is good only until the next add() or clear(), since growth may move the entries.
CRecordingWorld::Primitive& CRecordingWorld::add(Kind kind)
{
    m_primitives.emplace_back();
    Primitive& p = m_primitives.back();
    p.kind = kind;
    p.color = m_clrCurrent;
    p.worldMode = m_bWorldMode;
    return p;
}

void CRecordingWorld::circle(const CGeomPoint3d& ptCentre, double fRadius, const CGeomVector3d& vNormal)
{
    Primitive& p = add(kCircle);
    p.points.push_back(ptCentre);
    p.radius = fRadius;
    p.normal = vNormal;
}

void CRecordingWorld::shell(int nVertices, const CGeomPoint3d* pVertices, int nFaceList, const int* pFaceList)
{
    Primitive& p = add(kShell);
    // A null array or a count below 1 leaves the list empty, but the shell is still recorded.
    if (pVertices != nullptr && nVertices > 0) p.points.assign(pVertices, pVertices + nVertices);
    if (pFaceList != nullptr && nFaceList > 0) p.faces.assign(pFaceList, pFaceList + nFaceList);
}

bool CRecordingWorld::polyline(int nPoints, const CGeomPoint3d* pPoints)
{
    Primitive& p = add(kPolyline);
    if (pPoints != nullptr && nPoints > 0) p.points.assign(pPoints, pPoints + nPoints);
    return m_bPolylineResult;
}

void CRecordingWorld::arc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptEnd)
{
    Primitive& p = add(kArc);
    p.points = {ptStart, ptOnArc, ptEnd};
}

void CRecordingWorld::text(const CGeomPoint3d& ptPosition, const CGeomVector3d& vNormal,
                           const CGeomVector3d& vDirection, const wchar_t* pszText, const wchar_t* pszFace,
                           double fHeight)
{
    Primitive& p = add(kText);
    p.points.push_back(ptPosition);
    p.normal = vNormal;
    p.direction = vDirection;
    p.text = pszText ? pszText : L"";
    p.face = pszFace ? pszFace : L"";
    p.height = fHeight;
}

size_t CRecordingWorld::count(Kind kind) const
{
    size_t n = 0;
    for (const Primitive& p : m_primitives)
        if (p.kind == kind) ++n;
    return n;
}

// The colour in force also stays, while its stacked predecessor is dropped, so a restoreColor that
// follows counts as unbalanced.
void CRecordingWorld::clear()
{
    m_primitives.clear();
    m_colorStack.clear();
    m_setColors.clear();
    m_layers.clear();
    m_lineTypes.clear();
    m_nUnbalanced = 0;
}
