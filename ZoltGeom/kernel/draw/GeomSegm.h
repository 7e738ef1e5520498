#pragma once

// An eye-space segment of the view code with a visible flag: the view code sets
// it for the segments it keeps for drawing.

#include "GeomArray.h"
#include "GeomLineSeg3d.h"

class ZOLTGEOM_API CGeomSegm : public CGeomLineSeg3d
{
public:
    CGeomSegm() : m_bVisible(0) {}
    CGeomSegm(const CGeomPoint3d& p1, const CGeomPoint3d& p2) : CGeomLineSeg3d(p1, p2), m_bVisible(0) {}
    CGeomSegm(const CGeomSegm&) = default;
    CGeomSegm& operator=(const CGeomSegm&) = default;
    ~CGeomSegm() override;

    CGeomSegm& transformBy(const CGeomMatrix3d& m) override;

    char m_bVisible;
};

// Eye-space segment lists are AcMemArrays in the exported view signatures: a segment is two
// points and a flag behind its table pointer, so a bitwise copy of one segment into another
// is a whole copy.
template <>
struct AcBitwiseItem<CGeomSegm> : std::true_type
{};
