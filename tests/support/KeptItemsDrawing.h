#pragma once

// DXF text of a drawing whose one lightweight polyline of n vertices holds, when asked, an item
// nothing of the stand-in reads after every second vertex (a vertex's identifier, 91, as writers
// of R2010 and later give one), so that a read keeps n / 2 items with its section. Without them it
// is the same polyline. Only the standard library: the platform suite and the drawing benchmark
// build it.

#include <string>

inline std::string keptItemsPolylineText(int n, bool bKept)
{
    std::string text =
        "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
        "100\nAcDbPolyline\n 90\n" +
        std::to_string(n) + "\n 70\n0\n";
    for (int i = 0; i < n; ++i) {
        text += " 10\n" + std::to_string(i) + "\n 20\n" + std::to_string(i % 7) + "\n";
        if (bKept && i % 2 == 1) text += " 91\n" + std::to_string(i) + "\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
}
