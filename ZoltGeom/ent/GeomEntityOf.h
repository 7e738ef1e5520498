#pragma once

// What every entity class T of object type kType answers the same way: its type, a copy made by
// its copy constructor (clone), an assignment only from an entity of the same class (copy), and
// the checked cast from any entity. T derives from CGeomEntityOf<T, kType> in place of
// CGeomEntity:
//
//     class ZOLTGEOM_API CGeomEntWall : public CGeomEntityOf<CGeomEntWall, kObjectWall>
//
// No virtual operation is added, so T's own continue the table of CGeomEntity.

#include "GeomEntity.h"
#include "GeomTypeOf.h"

template <class T, _OBJECTTYPE kType>
class ZOLTGEOM_API CGeomEntityOf : public CGeomTypeOf<CGeomEntity, kType>
{
public:
    CGeomEntity* clone() const override { return new T(static_cast<const T&>(*this)); }

    // Anything but a T would be read as one: other entities, and null, change nothing. The type
    // is checked in the library, so that no caller compiles the cast for an entity it can see is
    // of another class.
    void copy(const CGeomEntity* pOther) override
    {
        this->copySameType(pOther, [](CGeomEntity& self, const CGeomEntity& other) {
            static_cast<T&>(self) = static_cast<const T&>(other);
        });
    }

    // The entity as a T when its type is kType, else null.
    static T* cast(CGeomEntity* pEntity)
    {
        return pEntity && pEntity->getType() == kType ? static_cast<T*>(pEntity) : nullptr;
    }

    static const T* cast(const CGeomEntity* pEntity)
    {
        return pEntity && pEntity->getType() == kType ? static_cast<const T*>(pEntity) : nullptr;
    }
};
