// The window's 128 × 128 icon, four bytes a pixel in the order red, green, blue, alpha; the pixels are drawn
// by tools/make_window_icon.py, which writes WindowIcon.cpp.
#pragma once

#include <cstdint>

constexpr int WINDOW_ICON_SIZE = 128;

extern const uint8_t WINDOW_ICON[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 4];
