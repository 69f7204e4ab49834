/*
 * Formats a Lua value by switching on its type, and serves both the Lua function and the error
 * reader.
 */
#include "scripting/LuaValueText.h"

#include <lua.hpp>

#include <cstdio>

ByteString LuaValueText(lua_State *L, int index)
{
	switch (lua_type(L, index))
	{
	case LUA_TNIL:
		return "nil";
	case LUA_TBOOLEAN:
		return lua_toboolean(L, index) ? "true" : "false";
	case LUA_TNUMBER:
	{
		// Lua's own number form.
		char text[LUAI_MAXNUMBER2STR];
		// Formatted here because lua_tolstring would turn the number on the stack into a string.
		std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, lua_tonumber(L, index));
		return text;
	}
	case LUA_TSTRING:
	{
		size_t length = 0;
		const char *text = lua_tolstring(L, index, &length);
		// The explicit length keeps zero bytes inside the string.
		return ByteString(text, length);
	}
	default:
	{
		char text[128];
		std::snprintf(text, sizeof(text), "%s: %p", lua_typename(L, lua_type(L, index)), lua_topointer(L, index));
		return text;
	}
	}
}

int LuaValueToText(lua_State *L)
{
	// Raises a Lua error when there is no argument; an explicit nil passes.
	luaL_checkany(L, 1);
	ByteString text = LuaValueText(L, 1);
	lua_pushlstring(L, text.data(), text.size());
	return 1;
}

String LuaGetError(lua_State *L)
{
	return LuaValueText(L, -1).DecodeUtf8(true);
}
