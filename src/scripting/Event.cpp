/*
 * Pushes each event's fields onto the Lua stack in a fixed order, which is the order in which a
 * handler receives its arguments. The number returned must equal the number of pushes. Tick, blur
 * and close events use the base version and push none.
 */
#include "scripting/Event.h"

#include <lua.hpp>

int Event::PushToStack(lua_State *) const
{
	return 0;
}

int KeyEvent::PushToStack(lua_State *L) const
{
	lua_pushinteger(L, key);
	lua_pushinteger(L, scan);
	lua_pushboolean(L, repeat);
	lua_pushboolean(L, shift);
	lua_pushboolean(L, ctrl);
	lua_pushboolean(L, alt);
	return 6;
}

int TextInputEvent::PushToStack(lua_State *L) const
{
	ByteString bytes = text.EncodeUtf8();
	// Passes the length explicitly, so text containing a zero byte is not cut short; Lua keeps its
	// own copy.
	lua_pushlstring(L, bytes.data(), bytes.size());
	return 1;
}

int MouseDownEvent::PushToStack(lua_State *L) const
{
	lua_pushinteger(L, x);
	lua_pushinteger(L, y);
	lua_pushinteger(L, button);
	return 3;
}

int MouseUpEvent::PushToStack(lua_State *L) const
{
	lua_pushinteger(L, x);
	lua_pushinteger(L, y);
	lua_pushinteger(L, button);
	lua_pushinteger(L, reason);
	return 4;
}

int MouseMoveEvent::PushToStack(lua_State *L) const
{
	lua_pushinteger(L, x);
	lua_pushinteger(L, y);
	lua_pushinteger(L, dx);
	lua_pushinteger(L, dy);
	return 4;
}

int MouseWheelEvent::PushToStack(lua_State *L) const
{
	lua_pushinteger(L, x);
	lua_pushinteger(L, y);
	lua_pushinteger(L, d);
	return 3;
}
