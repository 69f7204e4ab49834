// The firework colour table of FIRW bursts and of old firework particles in saves.
#pragma once

#include <cstdint>

constexpr int FIREWORK_COLOUR_COUNT = 200;

// The colour of entry index as 0xRRGGBB; an index outside 0 to 199 takes the nearest entry.
uint32_t FireworkColour(int index);
