#pragma once

// Elevation tag content: three reference blocks (absolute, up, down), each with four points
// (top, centre, bottom, tag leader). The value of block b and point p is named by the keyword
// of the point's word and the block's word ("TopAbs", "CenterUp", "TagLeaderDown").

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagElevPoint
{
public:
    CGeomAccTagElevPoint() : m_bShow(1) {}

    CString m_strPrefix;
    CString m_strSuffix;
    CString m_strText;  // the value text last shown
    int m_bShow;
};

class ZOLTGEOM_API CGeomAccTagElevBlock
{
public:
    enum
    {
        kTop = 0,
        kCenter = 1,
        kBottom = 2,
        kTagLeader = 3,
        kPointCount = 4,
    };

    CGeomAccTagElevBlock() : m_bShow(1) {}

    int m_bShow;
    CString m_strHead;  // a text line above the points
    CString m_strFoot;  // a text line below them
    CGeomAccTagElevPoint m_aPoint[kPointCount];
};

class ZOLTGEOM_API CGeomAccTagElev : public CGeomAccTagInfo
{
public:
    enum
    {
        kAbs = 0,
        kUp = 1,
        kDown = 2,
        kBlockCount = 3,
    };

    CGeomAccTagElev() = default;
    CGeomAccTagElev(const CGeomAccTagElev& other) = default;
    CGeomAccTagElev& operator=(const CGeomAccTagElev& other) = default;

    ~CGeomAccTagElev() override;
    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomAccTagElevBlock m_aBlock[kBlockCount];
};
