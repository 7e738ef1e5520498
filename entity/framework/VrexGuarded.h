#pragma once

// Nothing escapes into the host: a failure inside a host callback (memory) ends it with the
// fallback answer. The host's own abort is the host's to finish.

#include "host/rx.h"

template <class R, class F>
R Guarded(R fallback, F body)
{
    try {
        return body();
    } catch (const AcRxAbortError&) {
        throw;
    } catch (...) {
        return fallback;
    }
}

template <class F>
void GuardedVoid(F body)
{
    try {
        body();
    } catch (const AcRxAbortError&) {
        throw;
    } catch (...) {}
}
