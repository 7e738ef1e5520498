#pragma once

// Where a tag or label attaches to an object. Duct fittings keep tag points keyed by these codes
// (5 to 10 are the ones label placement resolves); the outside application assigns their meaning.
enum _TEXTPOSITION : int
{
    kTextPositionNone = 0
};
