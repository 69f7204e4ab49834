// Pixel-mode bits that element graphics routines hand to the renderer.
#pragma once

constexpr int PMODE = 0xFFF;
constexpr int PMODE_FLAT = 0x1;
constexpr int PMODE_BLUR = 0x4;
constexpr int PMODE_GLOW = 0x8;
constexpr int DECO_FIRE = 0x2000;
constexpr int FIRE_BLEND = 0x20000;
