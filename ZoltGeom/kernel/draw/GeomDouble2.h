#pragma once

// A plain pair of doubles: width then height (or x then y). The size of tags, tag frames,
// measured texts and report pages.

struct tagDOUBLE2
{
    double cx;
    double cy;
};
