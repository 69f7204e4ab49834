// How a number from a script becomes a 32-bit integer everywhere the program needs one.
#pragma once

#include <cstdint>

struct lua_State;

// The engine's own conversion (truncation), narrowed to the low 32 bits; NaN and infinities give 0.
int32_t LuaToInt32(lua_State *L, int index);
