// The text of a Lua value as scripts and the console see it, without consulting metamethods.
#pragma once

#include "common/String.h"

struct lua_State;

// Pushes the text of the value at the index (which must exist) and returns 1; a Lua function.
int LuaValueToText(lua_State *L);
// The same text, read without pushing anything, so it cannot fail for want of memory.
ByteString LuaValueText(lua_State *L, int index);
// The text of the error value on top of the stack, read as UTF-8 with invalid bytes kept as their own values;
// the error value stays for the caller to pop.
String LuaGetError(lua_State *L);
