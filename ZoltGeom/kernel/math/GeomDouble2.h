#pragma once

// Two doubles: a width and a height (or an x and a y). The size of tags, tag frames, measured
// texts and report pages is passed around in this form.

struct tagDOUBLE2
{
    double x;
    double y;
};
