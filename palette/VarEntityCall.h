#pragma once

// ZoltEntity's operations that the palette asks of an object, reached by their exported names.
//
// ZoltVariable and ZoltEntity may be built against different host releases, whose entity
// classes have different numbers of virtual operations, so the palette never calls an
// operation of ZoltEntity through its virtual slot. It walks the object's class and the classes
// above it and calls the first exported definition it finds: the derived class's override is the
// one that answers, as a virtual call would make it.

#include <new>

#include "GeomObjectType.h"
#include "com/comutil.h"
#include "host/db.h"

struct tagVARDESCRIPTION;

class CVarEntityCall
{
public:
    // The display-value operations, chosen by the row's category.
    enum DisplayValue
    {
        kPropValue,
        kTapValue,
        kElevValue
    };

    // The type of a custom entity (its GetType), 42 for the system's block reference, else 0.
    static _OBJECTTYPE GetType(const AcDbEntity* pEnt);
    // The object's own IsDisplayPropExist for the row; 0 for an object of no such class.
    static int IsDisplayPropExist(AcDbEntity* pEnt, tagVARDESCRIPTION* pDesc);
    // The object's own display-value operation; 0 for an object of no such class.
    static int GetDisplayValue(AcDbEntity* pEnt, DisplayValue nWhich, tagVARDESCRIPTION* pDesc,
                               _variant_t& value);
    // Whether the object is the system's block reference (its class may not be registered).
    static bool IsBlockRef(const AcDbEntity* pEnt);
};

// The object the palette names by its id number, open as an entity (for read unless asked) while
// this lives.
class CVarOpenEntity
{
public:
    explicit CVarOpenEntity(LONG_PTR objectID, AcDb::OpenMode nMode = AcDb::kForRead);
    ~CVarOpenEntity();
    CVarOpenEntity(const CVarOpenEntity&) = delete;
    CVarOpenEntity& operator=(const CVarOpenEntity&) = delete;

    // Null when the object does not open or is not an entity.
    AcDbEntity* get() const { return m_pEnt; }

private:
    AcDbEntity* m_pEnt;
};

// Runs a palette operation that calls into ZoltEntity: nothing raised there reaches the host's
// palette; it becomes the operation's result code.
template <class Fn>
HRESULT VarGuarded(Fn fn)
{
    try {
        return fn();
    } catch (const _com_error& e) {
        return e.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
