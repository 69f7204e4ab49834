// Element behaviour written in Lua: the per-element function lists, the trampolines through which the
// simulation and the renderer call them, and the main table's element, element_func and graphics_func.
#include "scripting/LuaElementCallbacks.h"

#include "gui/game/GameModel.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/ElementScripts.h"
#include "simulation/Simulation.h"

#include <initializer_list>
#include <string>

namespace
{
// qzl.element_func's mode argument to the particle loop's update mode.
int UpdateModeFor(int mode)
{
	// Numbers other than 0 and 2 mean replace, so 1 and 7 act alike. The function of the same name
	// in LuaElements.cpp falls back to running after instead.
	switch (mode)
	{
	case 0:
		return SCRIPT_UPDATE_AFTER;
	case 2:
		return SCRIPT_UPDATE_BEFORE;
	default:
		return SCRIPT_UPDATE_REPLACE;
	}
}

bool IsElementNumber(int number)
{
	return number >= 0 && number < PT_NUM;
}

bool IsEnabledElement(int number)
{
	Simulation *simulation = LuaScriptInterface::Current()->GetModel()->GetSimulation();
	// The range test comes first because it guards the array index.
	return IsElementNumber(number) && simulation->elements[number].Enabled;
}

// The API's own errors carry the message alone, without a position.
int RaiseMessage(lua_State *L, const std::string &message)
{
	lua_pushlstring(L, message.data(), message.size());
	return lua_error(L);
}

// Calls one callback; a failure is logged after the prefix, and a callback that the user stopped through the
// watchdog is forgotten with forget, so that it cannot ask again for every particle. True on success, with the
// results on the stack.
template<class Forget>
bool CallElementCallback(LuaScriptInterface &lua, const char *prefix, const LuaRegistryRef &function,
	std::initializer_list<int> arguments, int resultCount, Forget &&forget)
{
	String error;
	// Zero means success, and the caller must then pop resultCount values. On failure there are no
	// results to pop.
	if (lua.CallElementFunction(function, arguments, resultCount, error) == 0)
	{
		return true;
	}
	// An ordinary script error leaves the function registered, so it is called and logged again
	// next time; only a stopped call is forgotten.
	if (lua.CallStopped())
	{
		forget();
		LuaScriptInterface::ResetWatchdog();
	}
	lua.Log(CommandInterface::Error, ByteString(prefix).DecodeUtf8(true) + error);
	return false;
}

int ElementUpdateTrampoline(Simulation *, int i, int x, int y, int surroundSpace, int nt, Particle *parts)
{
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	// Without a current interface the answer is 0, the same as for an element without an update
	// function.
	return lua ? lua->LuaElementUpdate(i, x, y, surroundSpace, nt, parts[i].type) : 0;
}

int ElementName(lua_State *L)
{
	Simulation *simulation = LuaScriptInterface::Current()->GetModel()->GetSimulation();
	// lua_isnumber also accepts numeric strings, so "12" is looked up as element number 12 and not
	// as a name.
	if (lua_isnumber(L, 1))
	{
		int number = LuaToInt32(L, 1);
		if (!IsEnabledElement(number))
		{
			return RaiseMessage(L, "Unrecognised element number '" + std::to_string(number) + "'");
		}
		ByteString name = simulation->elements[number].Name.EncodeUtf8();
		lua_pushlstring(L, name.data(), name.size());
		return 1;
	}
	ByteString name = luaL_checkstring(L, 1);
	int number = simulation->ElementIdByName(name);
	if (number < 0)
	{
		return RaiseMessage(L, "Unrecognised element '" + name + "'");
	}
	lua_pushinteger(L, number);
	return 1;
}

// The checks that qzl.element_func and qzl.graphics_func share; the element number.
int CheckedElementArgument(lua_State *L)
{
	int type = lua_type(L, 1);
	// A missing first argument has the type LUA_TNONE, which is neither of the two, so removing a
	// function takes an explicit nil.
	if (type != LUA_TFUNCTION && type != LUA_TNIL)
	{
		RaiseMessage(L, "Not a function");
	}
	if (!lua_isnoneornil(L, 2))
	{
		luaL_checknumber(L, 2);
	}
	int number = LuaToInt32(L, 2);
	if (!IsEnabledElement(number))
	{
		// Raising does not return, so callers can index the per-element lists with the result
		// unchecked.
		RaiseMessage(L, "Invalid element");
	}
	return number;
}

int ElementFunction(lua_State *L)
{
	int number = CheckedElementArgument(L);
	if (!lua_isnoneornil(L, 3))
	{
		luaL_checknumber(L, 3);
	}
	int mode = LuaToInt32(L, 3);
	LuaRegistryRef &function = LuaScriptInterface::Current()->GetElementFunctions().update[number];
	if (lua_isfunction(L, 1))
	{
		function.Assign(1);
		// Function and mode change together, here and in the removal below, so that no mode other
		// than SCRIPT_UPDATE_NONE stays behind for an empty slot.
		ElementScripts::updateModes[number] = UpdateModeFor(mode);
		return 0;
	}
	function.Clear();
	ElementScripts::updateModes[number] = SCRIPT_UPDATE_NONE;
	return 0;
}

int GraphicsFunction(lua_State *L)
{
	int number = CheckedElementArgument(L);
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	LuaRegistryRef &function = lua->GetElementFunctions().graphics[number];
	if (lua_isfunction(L, 1))
	{
		function.Assign(1);
	}
	else
	{
		function.Clear();
	}
	// Whatever was cached came from the previous function or from none, so it is marked stale
	// after an assignment and a removal alike.
	lua->GetModel()->GetRenderer()->graphicsCache[number].ready = 0;
	return 0;
}
}

void RegisterElementFunctions(lua_State *L)
{
	const luaL_Reg functions[] = {
		{ "element", ElementName },
		{ "element_func", ElementFunction },
		{ "graphics_func", GraphicsFunction },
	};
	for (const luaL_Reg &function : functions)
	{
		lua_pushcfunction(L, function.func);
		// lua_setfield pops the function, which leaves the table on top for the next turn.
		lua_setfield(L, -2, function.name);
	}
}

void LuaScriptInterface::FillElementFunctions()
{
	for (auto *list : { &elementFunctions.update, &elementFunctions.graphics, &elementFunctions.create,
			 &elementFunctions.createAllowed, &elementFunctions.changeType, &elementFunctions.ctypeDraw })
	{
		// Gives every list PT_NUM empty references. The callbacks index them by element number, so
		// this has to happen before the hooks below are set.
		list->assign(PT_NUM, LuaRegistryRef(L));
	}
	for (int32_t &mode : ElementScripts::updateModes)
	{
		mode = SCRIPT_UPDATE_NONE;
	}
	ElementScripts::update = ElementUpdateTrampoline;
	model->GetRenderer()->scriptGraphics = this;
}

void LuaScriptInterface::ReleaseElementFunctions()
{
	// The reverse of the setup: the renderer and the particle loop are unhooked first, because an
	// index into the emptied lists would be out of range.
	model->GetRenderer()->scriptGraphics = nullptr;
	ElementScripts::update = nullptr;
	for (int32_t &mode : ElementScripts::updateModes)
	{
		mode = SCRIPT_UPDATE_NONE;
	}
	for (auto *list : { &elementFunctions.update, &elementFunctions.graphics, &elementFunctions.create,
			 &elementFunctions.createAllowed, &elementFunctions.changeType, &elementFunctions.ctypeDraw })
	{
		list->clear();
	}
}

int LuaScriptInterface::LuaElementUpdate(int i, int x, int y, int surroundSpace, int nt, int type)
{
	LuaRegistryRef &function = elementFunctions.update[type];
	if (!function.IsSet())
	{
		return 0;
	}
	// One result is requested, so Lua supplies nil when the function returns nothing. The forget
	// step also resets the mode, as an emptied function has no use for one.
	bool called = CallElementCallback(*this, "", function, { i, x, y, surroundSpace, nt }, 1, [&] {
		function.Clear();
		ElementScripts::updateModes[type] = SCRIPT_UPDATE_NONE;
	});
	if (!called)
	{
		return 0;
	}
	// Only the boolean true gives 1. A returned number such as 1 gives 0, although Lua itself
	// would treat it as true.
	int result = lua_isboolean(L, -1) && lua_toboolean(L, -1);
	lua_pop(L, 1);
	return result;
}

bool LuaScriptInterface::IsSet(int element) const
{
	// The range test lets callers ask about any number.
	return IsElementNumber(element) && elementFunctions.graphics[element].IsSet();
}

int LuaScriptInterface::LuaElementGraphics(Renderer *, Particle *particle, int, int, int &pixelMode, int &cola,
	int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb, int index)
{
	// The cache flag followed by the nine values in the order of the reference parameters. Lua
	// fills missing results with nil, so there are always ten to pop.
	constexpr int RESULTS = 10;
	int type = particle->type;
	if (!CallElementCallback(*this, "", elementFunctions.graphics[type], { index, colr, colg, colb }, RESULTS,
			[&] { ClearGraphicsCache(type); }))
	{
		return 0;
	}
	// Index of the first result: with 14 values on the stack it is 14 - 10 + 1 = 5, and the
	// results occupy 5 to 14.
	int first = lua_gettop(L) - RESULTS + 1;
	// All results are checked before one is stored, so a wrong type leaves every output as the
	// caller set it. Numeric strings count as wrong here.
	for (int result = first; result <= lua_gettop(L); ++result)
	{
		if (!lua_isnil(L, result) && lua_type(L, result) != LUA_TNUMBER)
		{
			lua_pop(L, RESULTS);
			return 0;
		}
	}
	int cache = LuaToInt32(L, first);
	int *values[RESULTS - 1] = { &pixelMode, &cola, &colr, &colg, &colb, &firea, &firer, &fireg, &fireb };
	for (int value = 0; value < RESULTS - 1; ++value)
	{
		// A nil keeps the caller's value. Returning 1, nil, 255 gives the cache flag 1, leaves
		// pixelMode alone, sets cola to 255 and keeps the other seven.
		if (!lua_isnil(L, first + 1 + value))
		{
			*values[value] = LuaToInt32(L, first + 1 + value);
		}
	}
	lua_pop(L, RESULTS);
	return cache;
}

void LuaScriptInterface::ClearGraphicsCache(int element)
{
	// With the function gone, the cached entry must not outlive it, so it is marked as not ready.
	elementFunctions.graphics[element].Clear();
	model->GetRenderer()->graphicsCache[element].ready = 0;
}

void LuaElementCreate(Simulation *simulation, int i, int x, int y, int t, int v)
{
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	// The function is chosen by the type the particle has at this moment; t is merely passed on to
	// the script.
	LuaRegistryRef &function = lua->GetElementFunctions().create[simulation->parts[i].type];
	if (function.IsSet())
	{
		CallElementCallback(*lua, "In create func: ", function, { i, x, y, t, v }, 0, [&] { function.Clear(); });
	}
}

bool LuaElementCreateAllowed(Simulation *, int i, int x, int y, int t)
{
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	// Here the list is chosen by t, the type asked for, since i need not be a particle of that
	// type.
	if (!IsElementNumber(t))
	{
		return false;
	}
	LuaRegistryRef &function = lua->GetElementFunctions().createAllowed[t];
	// Without a function, and after a failed call, the creation is refused; otherwise one result
	// is on the stack and is popped below.
	if (!function.IsSet() ||
		!CallElementCallback(*lua, "In create allowed: ", function, { i, x, y, t }, 1, [&] { function.Clear(); }))
	{
		return false;
	}
	lua_State *L = lua->State();
	bool allowed = lua_isboolean(L, -1) && lua_toboolean(L, -1);
	lua_pop(L, 1);
	return allowed;
}

void LuaElementChangeType(Simulation *simulation, int i, int x, int y, int from, int to)
{
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	// As in LuaElementCreate, the particle's present type selects the function, while from and to
	// are only arguments.
	LuaRegistryRef &function = lua->GetElementFunctions().changeType[simulation->parts[i].type];
	if (function.IsSet())
	{
		CallElementCallback(
			*lua, "In change type: ", function, { i, x, y, from, to }, 0, [&] { function.Clear(); });
	}
}

bool LuaElementCtypeDraw(Simulation *simulation, int i, int t, int v)
{
	LuaScriptInterface *lua = LuaScriptInterface::Current();
	int type = simulation->parts[i].type;
	if (!IsElementNumber(type))
	{
		return false;
	}
	LuaRegistryRef &function = lua->GetElementFunctions().ctypeDraw[type];
	if (!function.IsSet() ||
		!CallElementCallback(*lua, "", function, { i, t, v }, 1, [&] { function.Clear(); }))
	{
		return false;
	}
	lua_State *L = lua->State();
	// Anything but the boolean true counts as not drawn, as does a failed call above.
	bool drawn = lua_isboolean(L, -1) && lua_toboolean(L, -1);
	lua_pop(L, 1);
	return drawn;
}
