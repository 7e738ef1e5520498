#pragma once

// Restores a process-wide object when the test that changed it ends, by a copy
// taken when the guard was made.

#include "GeomMeasure.h"

template <class T>
class StateGuard
{
public:
    explicit StateGuard(T& object) : m_object(object), m_saved(object) {}
    ~StateGuard() { m_object = m_saved; }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    T& m_object;
    T m_saved;
};

// The units service, saved levels and rate table included.
class MeasureGuard : public StateGuard<CGeomMeasure>
{
public:
    MeasureGuard() : StateGuard<CGeomMeasure>(*CGeomMeasure::GetMeasure()) {}
};
