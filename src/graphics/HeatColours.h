// The heat colour table: 1024 RGB triplets from violet-blue through green, yellow and red to crimson, indexed
// by temperature (about T / 9 kelvin per entry).
#pragma once

#include <array>
#include <cstdint>

constexpr int HEAT_COLOUR_ENTRIES = 1024;

// Entry i is the bytes 3i (red), 3i + 1 (green) and 3i + 2 (blue).
extern const std::array<uint8_t, HEAT_COLOUR_ENTRIES * 3> heatColourTable;
