// How detectors and sensors hand a number to FILT: every straight FILT line that leaves them.
#pragma once

#include <cstdint>

class Simulation;

// Writes the number into the "ctype" of each FILT in the straight lines that start at the eight neighbours of
// (x, y) and run outwards, each line ending at the first pixel that is not FILT or lies outside the field.
void WriteFilterLines(Simulation* sim, int x, int y, int32_t number);
