// Size of the screen surface: the 612 × 384 field, a 17-pixel menu column and a 40-pixel button strip.
#pragma once

constexpr int WINDOWW = 629;
constexpr int WINDOWH = 424;
