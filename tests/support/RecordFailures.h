#pragma once

// expectEveryFilerCallFailure(record): makes each filer call of the record's Save,
// and then of reading that record back into a fresh T (default-constructed) with
// Open, fail in turn, and expects Save and Open to answer 0 every time.
//
//   const CGeomText text = ...;
//   expectEveryFilerCallFailure(text);

#include <gtest/gtest.h>

#include "MemoryFiler.h"

template <class T>
void expectEveryFilerCallFailure(const T& record)
{
    CMemoryFiler written;
    ASSERT_EQ(1, record.Save(&written));
    const int total = written.calls();
    ASSERT_GT(total, 0);
    for (int n = 1; n <= total; ++n) {
        CMemoryFiler w;
        w.failAt(n);
        EXPECT_EQ(0, record.Save(&w)) << "Save, failing call " << n;
        written.rewind();
        written.failAt(n);
        T back;
        EXPECT_EQ(0, back.Open(&written)) << "Open, failing call " << n;
        written.failAt(0);
    }
}
