/*
 * Lets scripts add and remove event handlers, held in one registry list per event number. Register
 * and Unregister check their arguments and fetch the list through PushCheckedList, which relies on
 * PushEventList to create it on first use. The lists are plain arrays from 1 without gaps, and
 * both ways of removing entries keep them so.
 */
#include "scripting/LuaEvents.h"

#include "gui/toolkit/FrontEnd.h"
#include "scripting/Event.h"

#include <lua.hpp>

#include <array>
#include <string>
#include <utility>

namespace
{
const std::array<std::pair<const char *, EventType>, 10> EVENT_NAMES = { {
	{ "keypress", EventType::keypress },
	{ "keyrelease", EventType::keyrelease },
	{ "textinput", EventType::textinput },
	{ "mousedown", EventType::mousedown },
	{ "mouseup", EventType::mouseup },
	{ "mousemove", EventType::mousemove },
	{ "mousewheel", EventType::mousewheel },
	{ "tick", EventType::tick },
	{ "blur", EventType::blur },
	{ "close", EventType::close },
} };

// Checks the arguments of register and unregister and pushes the list of the event number.
int PushCheckedList(lua_State *L)
{
	// Any integer passes, not just those in EVENT_NAMES: 7 leads to the list "qzlevents-7". Both
	// checks come before the string is built, so a bad argument raises its error with no C++
	// object alive.
	lua_Integer number = luaL_checkinteger(L, 1);
	luaL_checktype(L, 2, LUA_TFUNCTION);
	std::string key = "qzlevents-" + std::to_string(number);
	PushEventList(L, key.c_str());
	return lua_gettop(L);
}

// Appends without looking for duplicates, so a function registered twice is stored twice. The
// function itself is returned to the script.
int Register(lua_State *L)
{
	int list = PushCheckedList(L);
	lua_pushvalue(L, 2);
	lua_rawseti(L, list, int(lua_objlen(L, list)) + 1);
	lua_pushvalue(L, 2);
	return 1;
}

// Takes out every copy of the function by compacting the list in place: removing f from [f, g, f]
// leaves [g]. A function that is not in the list changes nothing.
int Unregister(lua_State *L)
{
	int list = PushCheckedList(L);
	int kept = 0;
	int length = int(lua_objlen(L, list));
	for (int i = 1; i <= length; ++i)
	{
		lua_rawgeti(L, list, i);
		if (lua_equal(L, -1, 2))
		{
			lua_pop(L, 1);
			continue;
		}
		// The write position never passes i, so no entry is overwritten before it has been read.
		lua_rawseti(L, list, ++kept);
	}
	// Clears the leftover tail; in the example slots 2 and 3 would otherwise still hold g and f.
	for (int i = kept + 1; i <= length; ++i)
	{
		lua_pushnil(L);
		lua_rawseti(L, list, i);
	}
	return 0;
}

int GetModifiers(lua_State *L)
{
	lua_pushinteger(L, ui::GetModifiers());
	return 1;
}
}

void PushEventList(lua_State *L, const char *key)
{
	lua_pushstring(L, key);
	lua_rawget(L, LUA_REGISTRYINDEX);
	if (lua_istable(L, -1))
	{
		return;
	}
	lua_pop(L, 1);
	lua_newtable(L);
	lua_pushstring(L, key);
	// The registry takes this copy, while the table itself stays on the stack for the caller, as
	// on the early return.
	lua_pushvalue(L, -2);
	lua_rawset(L, LUA_REGISTRYINDEX);
}

// The index of the list must be absolute, since the pushes here would shift a relative one. Entry
// i must lie within 1 to the length, because the last slot is cleared whatever i is: with i = 2,
// [a, b, c] becomes [a, c, c] and then [a, c].
void RemoveEventListEntry(lua_State *L, int list, int i)
{
	int length = int(lua_objlen(L, list));
	for (int next = i + 1; next <= length; ++next)
	{
		lua_rawgeti(L, list, next);
		lua_rawseti(L, list, next - 1);
	}
	lua_pushnil(L);
	lua_rawseti(L, list, length);
}

void RegisterEventTable(lua_State *L)
{
	lua_newtable(L);
	const luaL_Reg functions[] = {
		{ "register", Register },
		{ "unregister", Unregister },
		{ "getmodifiers", GetModifiers },
	};
	for (const luaL_Reg &function : functions)
	{
		lua_pushcfunction(L, function.func);
		lua_setfield(L, -2, function.name);
	}
	for (auto [name, number] : EVENT_NAMES)
	{
		lua_pushinteger(L, int(number));
		lua_setfield(L, -2, name);
	}
	// Each lua_setglobal pops a value, so the second name needs its own reference to the table.
	lua_pushvalue(L, -1);
	lua_setglobal(L, "event");
	lua_setglobal(L, "evt");
}
