#pragma once

// A CStringArray that copies itself, for records whose copy members are the defaults.

#include "afx.h"

class CGeomStringArray : public CStringArray
{
public:
    CGeomStringArray() = default;
    CGeomStringArray(const CGeomStringArray& other) : CStringArray() { Copy(other); }
    CGeomStringArray& operator=(const CGeomStringArray& other)
    {
        if (&other != this) Copy(other);
        return *this;
    }
};
