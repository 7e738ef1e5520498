#include "GeomConnTapNode.h"

CGeomConnTapNode::CGeomConnTapNode() : CGeomConnTap(), m_idNode() {}

CGeomConnTapNode::CGeomConnTapNode(const CGeomConnTapNode& other)
    : CGeomConnTap(other), m_idNode(other.m_idNode)
{}

CGeomConnTapNode::CGeomConnTapNode(const CGeomConnTap& tap) : CGeomConnTap(tap), m_idNode() {}

CGeomConnTapNode& CGeomConnTapNode::operator=(const CGeomConnTapNode& other)
{
    if (&other == this) return *this;
    CGeomConnTap::operator=(other);
    m_idNode = other.m_idNode;
    return *this;
}

CGeomConnTapNode& CGeomConnTapNode::operator=(const CGeomConnTap& tap)
{
    CGeomConnTap::operator=(tap);
    return *this;
}

CGeomConnTapNode::~CGeomConnTapNode() {}
