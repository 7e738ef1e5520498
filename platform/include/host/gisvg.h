#pragma once

// A recorded drawing as an SVG picture a person can open in a browser. World
// passes are shown in plan view, viewport passes through their viewport's eye
// projection, placed at the plan position of the camera target. Colours come from the colour index through
// the host palette (by layer takes the layer record's colour; by block and 7 show black on the white page),
// lineweights set the stroke width, shells are drawn as filled faces with their edges (farthest first), texts
// as SVG text and images as embedded PNG.

#include <string>

#include "host/gi.h"

struct PLATFORM_API HostSvgOptions
{
    HostSvgOptions() : width(800), height(600), margin(20) {}
    int width, height;  // of the picture, in pixels
    int margin;         // kept free on every side
};

PLATFORM_API std::string hostSvgFromRecording(const HostGiRecording& recording,
                                              const HostSvgOptions& options = HostSvgOptions());
// Writes the picture to a file; false when it cannot be written.
PLATFORM_API bool hostWriteSvg(const HostGiRecording& recording, const char* path,
                               const HostSvgOptions& options = HostSvgOptions());
