#pragma once

// DXF text written by hand in a test, as other programs lay it out. Only the standard library: the
// platform and loader suites, which link none of the shared doubles, include it too.

#include <string>

// DXF text from "code value" items separated by ';' (a value may hold a NUL), each group code
// right-aligned in three places (as dia, ezdxf and most writers give it) on a line of its own, its
// value on the next, each line ended by eol.
inline std::string dxfItemsText(const std::string& items, const char* eol = "\n")
{
    std::string out;
    for (size_t at = 0; at <= items.size();) {
        size_t end = items.find(';', at);
        if (end == std::string::npos) end = items.size();
        const std::string item = items.substr(at, end - at);
        at = end + 1;
        if (item.empty()) continue;
        const size_t space = item.find(' ');
        const std::string code = item.substr(0, space);
        out += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + eol +
               (space == std::string::npos ? "" : item.substr(space + 1)) + eol;
    }
    return out;
}
