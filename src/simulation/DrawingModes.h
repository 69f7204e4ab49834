// The mode values of the drawing operations: the replace-mode bit that skips the pixel checks, the
// decoration modes and the colour spaces of the decoration smudge.
#pragma once

// With this replace-mode bit plain drawing creates without the occupancy and wall checks, so it can stack
// particles (REPLACE_MODE and SPECIFIC_DELETE are in SimulationConfig.h).
constexpr int DRAW_WITHOUT_CHECKS = 0x4;

// Decoration modes, as the scripting interface numbers them; any other value changes nothing.
constexpr int DECO_DRAW = 0;
constexpr int DECO_CLEAR = 1;
constexpr int DECO_ADD = 2;
constexpr int DECO_SUBTRACT = 3;
constexpr int DECO_MULTIPLY = 4;
constexpr int DECO_DIVIDE = 5;
constexpr int DECO_SMUDGE = 6;

// Colour spaces in which the smudge averages decorations (Simulation::decoSpace).
constexpr int DECOSPACE_SRGB = 0;
constexpr int DECOSPACE_LINEAR = 1;
constexpr int DECOSPACE_GAMMA22 = 2;
constexpr int DECOSPACE_GAMMA18 = 3;
