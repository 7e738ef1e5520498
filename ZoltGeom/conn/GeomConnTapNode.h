#pragma once

// A tap with a second object reference kept for the outside application; filed as a plain tap.

#include "ZoltGeomExport.h"
#include "GeomConnTap.h"

class ZOLTGEOM_API CGeomConnTapNode : public CGeomConnTap
{
public:
    CGeomConnTapNode();
    CGeomConnTapNode(const CGeomConnTapNode&) = default;
    // The tap part copied; the node at its default.
    explicit CGeomConnTapNode(const CGeomConnTap& tap);
    CGeomConnTapNode& operator=(const CGeomConnTapNode&) = default;
    // The tap part only.
    CGeomConnTapNode& operator=(const CGeomConnTap& tap);
    ~CGeomConnTapNode() override;

    CGeomObjId m_idNode;
};
