#pragma once

// The base of a host entity whose geometry is one kernel entity class: it makes that geometry
// (allocGeometry), hands it out typed (getGeom, setGeom) and carries the entity's object type.
//
//   class ZOLTENTITY_API CVrexFitting : public CVrexEntityOf<CGeomEntDuct, kObjectDuct> {
//       VREX_DECLARE_ENTITY(CVrexFitting)
//   public:
//       int Open(CVrexFiler* pFiler) override;       // after the entity base record:
//       int Save(CVrexFiler* pFiler) const override; // its head, then its geometry
//   };
//   VREX_DEFINE_ENTITY(CVrexFitting, L"VREX_FITTING")   // in its .cpp
//
// The two macros add the run-time members (VrexRxClass.h, registered under CVrexEntity) and
// GetType, which the class itself defines and exports: the palette calls it by the class's own
// exported name, not through the table of virtual functions.

#include <new>

#include "GeomObjectType.h"
#include "VrexEntity.h"

template <class Geometry, _OBJECTTYPE kType>
class CVrexEntityOf : public CVrexEntity
{
public:
    static constexpr _OBJECTTYPE kObjectType = kType;

    // The geometry for reading (null without) and for writing (created when missing; null when
    // none can be made).
    const Geometry* getGeom() const { return Geometry::cast(getGeometry()); }
    Geometry* setGeom() { return Geometry::cast(setGeometry()); }

protected:
    CVrexEntityOf() = default;
    CGeomEntity* allocGeometry() override { return new (std::nothrow) Geometry(); }
};

#define VREX_DECLARE_ENTITY(CLASS)        \
    VREX_DECLARE_MEMBERS(CLASS)           \
public:                                   \
    _OBJECTTYPE GetType() const override; \
                                          \
private:

#define VREX_DEFINE_ENTITY(CLASS, DXFNAME)                                       \
    VREX_DEFINE_MEMBERS(CLASS, CVrexEntity, DXFNAME, CVrexRxClass::kProxyEntity) \
    _OBJECTTYPE CLASS::GetType() const                                           \
    {                                                                            \
        return CLASS::kObjectType;                                               \
    }
