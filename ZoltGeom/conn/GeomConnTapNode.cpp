/*
 * Adds a node reference to a tap; assigning a plain tap leaves that reference as it is.
 */
#include "GeomConnTapNode.h"

CGeomConnTapNode::CGeomConnTapNode() : CGeomConnTap(), m_idNode() {}

CGeomConnTapNode::CGeomConnTapNode(const CGeomConnTap& tap) : CGeomConnTap(tap), m_idNode() {}

CGeomConnTapNode& CGeomConnTapNode::operator=(const CGeomConnTap& tap)
{
    CGeomConnTap::operator=(tap);
    return *this;
}

CGeomConnTapNode::~CGeomConnTapNode() {}
