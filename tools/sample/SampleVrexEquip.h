#pragma once

// Where the air handling unit's chilled-water connections stand, in millimetres from the place's
// corner, so that the pipe's branch can meet the supply one.

namespace SampleEquip {
const double kPipe = 60;                        // the connections' outside diameter
const double kSupplyX = -450, kReturnX = -300;  // along the unit's south side
const double kPipeY = -550, kPipeZ = -300;      // where their joints are, facing -Y
}  // namespace SampleEquip
