/*
 * Reads a stack value as a 32-bit integer, wrapping rather than saturating.
 */
#include "scripting/LuaInteger.h"

#include <lua.hpp>

#include <cmath>

int32_t LuaToInt32(lua_State *L, int index)
{
	if (!std::isfinite(lua_tonumber(L, index)))
	{
		return 0;
	}
	return int32_t(uint32_t(uint64_t(lua_tointeger(L, index))));
}
