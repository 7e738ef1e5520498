// The sixteen frame outlines. Each builder appends its items in a fixed order and direction, which
// the host-side renderer and exploded tags rely on; the items are not necessarily chained.

#include <cmath>

#include "GeomAccTagFrame.h"
#include "GeomArc.h"
#include "GeomConst.h"
#include "GeomCut.h"

namespace {

using GeomConst::kPi;

// The box between a top-left and a bottom-right corner.
struct FrameBox
{
    FrameBox(tagDOUBLE2 pt1, tagDOUBLE2 pt2)
        : x1(pt1.cx),
          y1(pt1.cy),
          x2(pt2.cx),
          y2(pt2.cy),
          w(x2 - x1),
          h(y1 - y2),
          cx((x1 + x2) / 2.0),
          cy((y1 + y2) / 2.0),
          d(std::sqrt(w * w + h * h)),
          r(d * std::sqrt(2.0) / 2.0)
    {}

    double larger() const { return w > h ? w : h; }

    double x1, y1, x2, y2;
    double w, h;
    double cx, cy;
    double d;  // diagonal
    double r;  // the outer radius of the hexagon and diamond
};

CGeomPoint3d pt(double x, double y)
{
    return CGeomPoint3d(x, y, 0.0);
}

void addLine(CGeomCut& cut, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    cut.append(new CGeomLine(a, b));
}

void addArc(CGeomCut& cut, const CGeomPoint3d& a, const CGeomPoint3d& m, const CGeomPoint3d& b)
{
    cut.append(new CGeomArc(a, m, b));
}

// Segments through the points and back to the first.
void addClosed(CGeomCut& cut, const CGeomPoint3d* pts, int n)
{
    for (int i = 0; i < n; ++i) addLine(cut, pts[i], pts[(i + 1) % n]);
}

// Point k of a ring about the centre: the start vector turned clockwise by k eighths of a turn.
CGeomPoint3d ringPoint(double cx, double cy, double vx, double vy, int k)
{
    const double a = k * kPi / 4.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return pt(cx + vx * c + vy * s, cy - vx * s + vy * c);
}

// Arcs P0 P1 P2, P2 P3 P4 and, for a full ring, P4 P5 P6, P6 P7 P0.
void addRing(CGeomCut& cut, double cx, double cy, double vx, double vy, int nQuarters)
{
    for (int q = 0; q < nQuarters; ++q) {
        addArc(cut, ringPoint(cx, cy, vx, vy, 2 * q), ringPoint(cx, cy, vx, vy, 2 * q + 1),
               ringPoint(cx, cy, vx, vy, (2 * q + 2) % 8));
    }
}

// A square of side q over the box, centred on a side shorter than q: top-left, bottom-left,
// bottom-right, top-right, top-left.
void addSquare(CGeomCut& cut, const FrameBox& box, double q)
{
    const double left = box.w < q ? box.x1 - (q - box.w) / 2.0 : box.x1;
    const double top = box.h < q ? box.y1 + (q - box.h) / 2.0 : box.y1;
    const CGeomPoint3d pts[4] = {pt(left, top), pt(left, top - q), pt(left + q, top - q), pt(left + q, top)};
    addClosed(cut, pts, 4);
}

// Left half ring from the bottom, top segment leftwards, right half ring from the top, bottom
// segment rightwards; radius r at the ends and the long sides e outside the box.
void addFlatOval(CGeomCut& cut, const FrameBox& box, double r, double e)
{
    addRing(cut, box.x1, box.cy, 0.0, -r, 2);
    addLine(cut, pt(box.x2, box.y1 + e), pt(box.x1, box.y1 + e));
    addRing(cut, box.x2, box.cy, 0.0, r, 2);
    addLine(cut, pt(box.x1, box.y2 - e), pt(box.x2, box.y2 - e));
}

}  // namespace

bool CGeomAccTagFrame::createFrameRect(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const CGeomPoint3d pts[4] = {pt(b.x1, b.y1), pt(b.x1, b.y2), pt(b.x2, b.y2), pt(b.x2, b.y1)};
    addClosed(cut, pts, 4);
    return true;
}

bool CGeomAccTagFrame::createFrameCircle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    addRing(cut, b.cx, b.cy, -b.d / 2.0, 0.0, 4);
    return true;
}

bool CGeomAccTagFrame::createFrameBubble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    // Each side is bulged by the arc through its two corners whose centre lies on the far side.
    if (std::fabs(b.w) < GeomConst::kFixedEps || std::fabs(b.h) < GeomConst::kFixedEps) return true;
    const double a = b.w * b.w / (2.0 * b.h);
    const double m = std::sqrt(b.w * b.w / 4.0 + a * a);
    const double c = b.h * b.h / (2.0 * b.w);
    const double n = std::sqrt(b.h * b.h / 4.0 + c * c);
    addArc(cut, pt(b.x1, b.y1), pt(b.cx, b.y1 + m - a), pt(b.x2, b.y1));
    addArc(cut, pt(b.x1, b.y2), pt(b.x1 - (n - c), b.cy), pt(b.x1, b.y1));
    addArc(cut, pt(b.x2, b.y2), pt(b.cx, b.y2 - (m - a)), pt(b.x1, b.y2));
    addArc(cut, pt(b.x2, b.y1), pt(b.x2 + n - c, b.cy), pt(b.x2, b.y2));
    return true;
}

bool CGeomAccTagFrame::createFrameHexagon(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double s = b.r * std::sin(kPi / 6.0);
    const double t = b.r * std::cos(kPi / 6.0);
    const CGeomPoint3d pts[6] = {pt(b.cx - s, b.cy + t), pt(b.cx - b.r, b.cy), pt(b.cx - s, b.cy - t),
                                 pt(b.cx + s, b.cy - t), pt(b.cx + b.r, b.cy), pt(b.cx + s, b.cy + t)};
    addClosed(cut, pts, 6);
    return true;
}

bool CGeomAccTagFrame::createFrameDiamond(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const CGeomPoint3d pts[4] = {pt(b.cx - b.r, b.cy), pt(b.cx, b.cy - b.r), pt(b.cx + b.r, b.cy),
                                 pt(b.cx, b.cy + b.r)};
    addClosed(cut, pts, 4);
    return true;
}

bool CGeomAccTagFrame::createFrameSemiCircle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double r = b.d / 2.0;
    addRing(cut, b.cx, b.cy, -r, 0.0, 2);
    addLine(cut, pt(b.cx + r, b.cy), pt(b.cx + r, b.y2));
    addLine(cut, pt(b.cx + r, b.y2), pt(b.cx - r, b.y2));
    addLine(cut, pt(b.cx - r, b.y2), pt(b.cx - r, b.cy));
    return true;
}

bool CGeomAccTagFrame::createFrameSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    addSquare(cut, b, b.larger());
    return true;
}

bool CGeomAccTagFrame::createFrameTriangle(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double tan60 = std::tan(kPi / 3.0);
    const double t = b.h / tan60;
    const CGeomPoint3d pts[3] = {pt(b.x1 - t, b.y2), pt(b.cx, b.y1 + b.w / 2.0 * tan60), pt(b.x2 + t, b.y2)};
    addClosed(cut, pts, 3);
    return true;
}

bool CGeomAccTagFrame::createFrameHexagonStretched(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double u = std::tan(kPi / 6.0) * b.h / 2.0;
    const CGeomPoint3d pts[6] = {pt(b.x1, b.y1), pt(b.x2, b.y1), pt(b.x2 + u, b.cy),
                                 pt(b.x2, b.y2), pt(b.x1, b.y2), pt(b.x1 - u, b.cy)};
    addClosed(cut, pts, 6);
    return true;
}

bool CGeomAccTagFrame::createFrameFlatOval(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    addFlatOval(cut, b, b.h / 2.0, 0.0);
    return true;
}

bool CGeomAccTagFrame::createFrameCircleDouble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    createFrameCircle(cut, pt1, pt2);
    addRing(cut, b.cx, b.cy, -0.55 * b.d, 0.0, 4);
    return true;
}

bool CGeomAccTagFrame::createFrameFlatOvalDouble(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double e = 0.05 * b.larger();
    createFrameFlatOval(cut, pt1, pt2);
    addFlatOval(cut, b, b.h / 2.0 + e, e);
    return true;
}

bool CGeomAccTagFrame::createFrameCircleSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    createFrameCircle(cut, pt1, pt2);
    addSquare(cut, b, 1.1 * b.larger());
    return true;
}

bool CGeomAccTagFrame::createFrameFlatOvalRect(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    const double r = b.h / 2.0;
    const double e = 0.05 * (b.w + b.h);
    createFrameFlatOval(cut, pt1, pt2);
    const double left = b.x1 - r - e;
    const double right = b.x2 + r + e;
    const double top = b.y1 + e;
    const double bottom = b.y2 - e;
    const CGeomPoint3d pts[4] = {pt(left, top), pt(left, bottom), pt(right, bottom), pt(right, top)};
    addClosed(cut, pts, 4);
    return true;
}

bool CGeomAccTagFrame::createFrameDiamondSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    createFrameDiamond(cut, pt1, pt2);
    addSquare(cut, b, 2.0 * b.r + 0.1 * b.larger());
    return true;
}

bool CGeomAccTagFrame::createFrameHexagonSquare(CGeomCut& cut, tagDOUBLE2 pt1, tagDOUBLE2 pt2) const
{
    const FrameBox b(pt1, pt2);
    createFrameHexagon(cut, pt1, pt2);
    addSquare(cut, b, 2.0 * b.r + 0.1 * b.larger());
    return true;
}
