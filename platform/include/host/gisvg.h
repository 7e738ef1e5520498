#pragma once

// A recorded drawing as an SVG picture a person can open in a browser. World
// passes are shown in plan view, viewport passes through their viewport's eye
// projection, placed at the plan position of the camera target. Colours come from the colour index through
// the host palette (by layer takes the layer record's colour; by block and 7 show black on the white page),
// lineweights set the stroke width, shells are drawn as filled faces with their edges (farthest first), texts
// as SVG text and images as embedded PNG.

#include <functional>
#include <memory>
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
// Writes the picture to a file, whole or not at all (host/wholefile.h); false when it cannot be
// written, with errno the system's reason.
PLATFORM_API bool hostWriteSvg(const HostGiRecording& recording, const char* path,
                               const HostSvgOptions& options = HostSvgOptions());

// A picture written while a drawing is regenerated, in bounded memory: each object's primitives
// are handed over as soon as they are drawn and wait on disk, not in memory, until the picture's
// extent is known; write then makes the same picture hostWriteSvg makes of all of them at once.
class PLATFORM_API HostSvgStream
{
public:
    explicit HostSvgStream(const HostSvgOptions& options = HostSvgOptions());
    ~HostSvgStream();
    // Takes the recording's primitives and empties their list (its extents stay).
    void take(HostGiRecording& recording);
    // The primitives taken so far.
    size_t count() const;
    // Writes the picture of every primitive taken, whole or not at all, telling progress
    // (primitives written, of all) when asked; false when the file, or the scratch the primitives
    // wait in, cannot be written, with errno the file's failure (0 for the scratch's).
    bool write(const char* path, const std::function<void(size_t done, size_t total)>& progress = {});

private:
    HostSvgStream(const HostSvgStream&) = delete;
    HostSvgStream& operator=(const HostSvgStream&) = delete;
    struct Impl;
    std::unique_ptr<Impl> mpImpl;
};
