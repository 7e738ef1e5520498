#pragma once

// The checks every fuzz input goes through, beyond the sanitizers: the record read from the input
// into two fresh objects saves the same (no value comes from memory the input does not hold), read
// again into the object it was read into saves the same (no reader keeps what the last record
// held), and what it saves opens again and saves the same a second time (round trip). A failed check prints
// the class, the way in and what differed, then aborts, so libFuzzer keeps the input. An entity read
// from the input is also drawn, snapped, gripped, exploded and edited as the host would
// (FuzzUseEntity), what the edits leave saved in either form opens into a fresh object that saves
// the same, and its properties are listed on the palette (FuzzListEntity), under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzRecord.h"

enum FuzzWay
{
    kFuzzDwg,
    kFuzzDxf
};

// Runs one input: data[0] is the class index, the rest the stored record (a DWG stream of the
// stand-in's typed values, or DXF group-code text). Inputs naming no class are skipped.
void FuzzOneInput(FuzzWay way, const uint8_t* data, size_t size);

// The stored record of a saved object: the DWG stream's bytes or the DXF text; false when Save
// answers 0.
bool FuzzSave(FuzzRecord& record, FuzzWay way, std::string& out);

// The points the DXF text holds split: an x (10-18, 110-112, 210, 1010-1013) that its y (code + 10)
// does not follow, or a y that follows no x, which a reader refuses the whole file for (ezdxf:
// "Missing required y coordinate"); -1 for text that does not read as DXF. A save of text holding
// none holds none.
int FuzzPointSplits(const std::string& dxf);

// The system as the host program loads it through ZoltDBX: ZoltEntity's classes registered in
// object-enabler mode and ZoltVariable's properties bound; false when either fails.
bool FuzzStartAsObjectEnabler();
