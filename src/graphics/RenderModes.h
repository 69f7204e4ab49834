// The renderer's mode words: render modes (combinations of pixel-mode bits), display flags and colour modes.
#pragma once

#include "simulation/PixelModes.h"

#include <cstdint>

// Render modes share the pixel-mode layout of simulation/PixelModes.h; the render flags are their OR.
constexpr uint32_t RENDER_BASC = 0x0400F381;
constexpr uint32_t RENDER_FIRE = 0x0003F380;
constexpr uint32_t RENDER_FAINT = 0x0004F380;
constexpr uint32_t RENDER_GLOW = 0x0000F388;
constexpr uint32_t RENDER_BLUR = 0x0000F384;
constexpr uint32_t RENDER_BLOB = 0x0000F382;
constexpr uint32_t RENDER_EFFE = 0xFF00F270;
constexpr uint32_t RENDER_NONE = 0x0000F201;

constexpr uint32_t DISPLAY_AIRC = 0x1;
constexpr uint32_t DISPLAY_AIRP = 0x2;
constexpr uint32_t DISPLAY_AIRV = 0x4;
constexpr uint32_t DISPLAY_AIRH = 0x8;
constexpr uint32_t DISPLAY_AIR = 0xF;
constexpr uint32_t DISPLAY_WARP = 0x10;
constexpr uint32_t DISPLAY_PERS = 0x20;
// Offered to scripts and the options screen; no pass tests it.
constexpr uint32_t DISPLAY_EFFE = 0x40;

// One value, tested bit by bit by the particle pass.
constexpr uint32_t COLOUR_DEFAULT = 0x0;
constexpr uint32_t COLOUR_HEAT = 0x1;
constexpr uint32_t COLOUR_LIFE = 0x2;
constexpr uint32_t COLOUR_GRAD = 0x4;
constexpr uint32_t COLOUR_BASC = 0x8;
