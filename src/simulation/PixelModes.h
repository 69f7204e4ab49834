// Pixel-mode bits that element graphics routines hand to the renderer.
#pragma once

// One 32-bit layout in four groups: drawing style (PMODE), options, fire modes and effects. Render modes
// combine the same bits, so a mode word masked with the render flags keeps what the render mode offers.
constexpr int PMODE = 0xFFF;
constexpr int PMODE_NONE = 0x0;
constexpr int PMODE_FLAT = 0x1;
constexpr int PMODE_BLOB = 0x2;
constexpr int PMODE_BLUR = 0x4;
constexpr int PMODE_GLOW = 0x8;
constexpr int PMODE_SPARK = 0x10;
constexpr int PMODE_FLARE = 0x20;
constexpr int PMODE_LFLARE = 0x40;
constexpr int PMODE_ADD = 0x80;
constexpr int PMODE_BLEND = 0x100;
constexpr int PSPEC_STICKMAN = 0x200;

constexpr int OPTIONS = 0xF000;
constexpr int NO_DECO = 0x1000;
constexpr int DECO_FIRE = 0x2000;

constexpr int FIREMODE = 0xFF0000;
constexpr int FIRE_ADD = 0x10000;
constexpr int FIRE_BLEND = 0x20000;
constexpr int FIRE_FAINT = 0x40000;

// The top bit makes the group mask negative as an int; compare and mask, never order, these words.
constexpr int EFFECT = static_cast<int>(0xFF000000u);
constexpr int EFFECT_GRAVIN = 0x1000000;
constexpr int EFFECT_GRAVOUT = 0x2000000;
constexpr int EFFECT_LINES = 0x4000000;
constexpr int EFFECT_DBGLINES = 0x8000000;
