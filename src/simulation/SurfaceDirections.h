// The direction sets of the surface walks: eight directions clockwise from east, one bit each.
#pragma once

#include <cstdint>

// Bit d is set when direction d lies within 90 degrees of (a, b).
uint8_t DirectionMask(float a, float b);
