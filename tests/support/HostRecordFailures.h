#pragma once

// Failure at every call of reading a record back from the stand-in host's DWG filer, for the
// suites that see the host (RecordFailures.h does the same over the memory filer).
//
// read(filer, n) reads the record from the filer's start and answers whether it read it; n is the
// call made to fail (0 for the first read, which counts the calls and must succeed). Each failure
// leaves the filer's status unset, so the record itself must answer it.
//
//   expectEveryHostReadFailure(dwg, [](HostDwgFiler& f, int) {
//       CVrexFitting fitting;
//       return fitting.dwgInFields(&f) == Acad::eOk;
//   });

#include <gtest/gtest.h>

#include "host/filer.h"

template <class Read>
void expectEveryHostReadFailure(HostDwgFiler& dwg, Read read)
{
    auto restart = [&dwg]() {
        dwg.rewind();
        dwg.resetCallCount();
        dwg.resetFilerStatus();
    };
    restart();
    ASSERT_TRUE(read(dwg, 0));
    const int nCalls = dwg.callCount();
    ASSERT_GT(nCalls, 0);
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(testing::Message() << "failing call " << n << " of " << nCalls);
        restart();
        dwg.failAt(n, Acad::eFilerError, false);
        EXPECT_FALSE(read(dwg, n));
        dwg.clearFailure();
    }
    restart();
}
