#pragma once

// The type answer of the classes whose objects tell their kind through a virtual getType
// (accessories, spool faces, and every entity through CGeomEntityOf): such a class derives from
// CGeomTypeOf<Base, kType> in place of Base and answers kType.

#include "ZoltGeomExport.h"

template <class Base, auto kType>
class ZOLTGEOM_API CGeomTypeOf : public Base
{
public:
    using Base::Base;

    decltype(kType) getType() const override { return kType; }
};
