#pragma once

// Failure at every filer call of a record, written once for every test.
//
// expectEveryFilerCallFailure(record): makes each filer call of the record's Save, and then of
// reading that record back into a fresh T (default-constructed) with Open, fail in turn, and
// expects Save and Open to answer 0 every time.
//
//   const CGeomText text = ...;
//   expectEveryFilerCallFailure(text);
//
// The two halves on their own, for records that need more than a default object or a check of
// what a failed call left behind. The callables answer what Save or Open answered; they may take
// the failing call's number as a second argument (0 for the first save, which counts the calls).
// A step above 1 tries every step-th call only (for large records).
//
//   expectEveryWriteFailure([&](CMemoryFiler& w) { return scope.Save(&w); });
//   expectEveryReadFailure(written, [](CMemoryFiler& r) {
//       CGeomVarScope back;
//       const int nOk = back.Open(&r);
//       EXPECT_LE(back.Size(), 1);  // what a failed read may leave
//       return nOk;
//   });

#include <gtest/gtest.h>

#include <type_traits>

#include "MemoryFiler.h"

namespace RecordFailures {

template <class F>
int call(F& f, CMemoryFiler& filer, int n)
{
    if constexpr (std::is_invocable_v<F&, CMemoryFiler&, int>)
        return f(filer, n);
    else
        return f(filer);
}

}  // namespace RecordFailures

// Saves once to count the calls, then makes each call fail in turn on a fresh filer; every
// save must answer 0.
template <class Save>
void expectEveryWriteFailure(Save save, int nStep = 1)
{
    CMemoryFiler written;
    ASSERT_NE(0, RecordFailures::call(save, written, 0));
    const int total = written.calls();
    ASSERT_GT(total, 0);
    for (int n = 1; n <= total; n += nStep) {
        SCOPED_TRACE(testing::Message() << "Save, failing call " << n << " of " << total);
        CMemoryFiler w;
        w.failAt(n);
        EXPECT_EQ(0, RecordFailures::call(save, w, n));
    }
}

// Makes each read of the record held in the filer (one per token) fail in turn, reading from its
// start each time; every open must answer 0. The filer is left rewound, without a failure set.
template <class Open>
void expectEveryReadFailure(CMemoryFiler& record, Open open, int nStep = 1)
{
    const int total = record.tokenCount();
    ASSERT_GT(total, 0);
    for (int n = 1; n <= total; n += nStep) {
        SCOPED_TRACE(testing::Message() << "Open, failing call " << n << " of " << total);
        record.rewind();
        record.failAt(n);
        EXPECT_EQ(0, RecordFailures::call(open, record, n));
    }
    record.failAt(0);
    record.rewind();
}

template <class T>
void expectEveryFilerCallFailure(const T& record)
{
    expectEveryWriteFailure([&record](CMemoryFiler& w) { return record.Save(&w); });
    CMemoryFiler written;
    ASSERT_EQ(1, record.Save(&written));
    written.rewind();
    expectEveryReadFailure(written, [](CMemoryFiler& r) {
        T back;
        return back.Open(&r);
    });
}
