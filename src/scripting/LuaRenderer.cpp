/*
 * Lets scripts read and change how the game draws. Called without arguments, a setting's function
 * pushes its value; called with arguments, it checks or converts them and writes to the live
 * renderer or controller, which it looks up through the current LuaScriptInterface on each call.
 * The zoom window and the zoom scope depend on each other through the scope size, so each setter
 * tests its new values against what the other has stored. Registration puts the functions and the
 * mode constants into one table.
 */
#include "scripting/LuaRenderer.h"

#include "graphics/RenderModes.h"
#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaScriptInterface.h"

#include <lua.hpp>

#include <cstdint>
#include <vector>

namespace
{
constexpr int64_t FIELD_WIDTH = 612;
constexpr int64_t FIELD_HEIGHT = 384;

Renderer &CurrentRenderer()
{
	return *LuaScriptInterface::Current()->GetModel()->GetRenderer();
}

// The message alone, without the position of the calling line.
int RaiseError(lua_State *L, const char *message)
{
	lua_pushstring(L, message);
	return lua_error(L);
}

// Absent and nil arguments both take the fallback. Anything else must be a number or a string that
// converts to one, or luaL_checknumber raises an argument error before the conversion runs.
int32_t OptionalInteger(lua_State *L, int index, int32_t fallback)
{
	if (lua_isnoneornil(L, index))
	{
		return fallback;
	}
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

// A table's raw entries 1 to its length, each read as an integer (anything else non-numeric is 0).
std::vector<uint32_t> ReadModeList(lua_State *L)
{
	luaL_checktype(L, 1, LUA_TTABLE);
	std::vector<uint32_t> modes;
	size_t length = lua_objlen(L, 1);
	for (size_t index = 1; index <= length; index++)
	{
		lua_rawgeti(L, 1, int(index));
		modes.push_back(uint32_t(LuaToInt32(L, -1)));
		// Each entry is popped at once, so the stack stays level however long the list is.
		lua_pop(L, 1);
	}
	return modes;
}

int PushModeList(lua_State *L, const std::vector<uint32_t> &modes)
{
	lua_createtable(L, int(modes.size()), 0);
	for (size_t index = 0; index < modes.size(); index++)
	{
		// Flags are pushed as signed 32-bit values, so one with the top bit set reads as negative
		// in Lua: 0x80000000 becomes -2147483648. The cast back to uint32_t in ReadModeList
		// restores the bits.
		lua_pushinteger(L, int32_t(modes[index]));
		lua_rawseti(L, -2, int(index + 1));
	}
	return 1;
}

int RenderModes(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		return PushModeList(L, CurrentRenderer().GetRenderModes());
	}
	// ReadModeList raises for a non-table before the setter is called, so a bad argument leaves
	// the modes as they were.
	CurrentRenderer().SetRenderModes(ReadModeList(L));
	return 0;
}

int DisplayModes(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		return PushModeList(L, CurrentRenderer().GetDisplayModes());
	}
	CurrentRenderer().SetDisplayModes(ReadModeList(L));
	return 0;
}

int ColourMode(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, int32_t(CurrentRenderer().GetColourMode()));
		return 1;
	}
	luaL_checknumber(L, 1);
	CurrentRenderer().SetColourMode(uint32_t(LuaToInt32(L, 1)));
	return 0;
}

int Decorations(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushboolean(L, CurrentRenderer().decorationsShown);
		return 1;
	}
	CurrentRenderer().decorationsShown = lua_toboolean(L, 1);
	return 0;
}

int Grid(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, CurrentRenderer().gridSize);
		return 1;
	}
	// An explicit nil still counts as an argument, so grid(nil) writes -1 instead of reading the
	// size.
	CurrentRenderer().gridSize = OptionalInteger(L, 1, -1);
	return 0;
}

int DebugHUD(lua_State *L)
{
	GameController &controller = *LuaScriptInterface::Current()->GetController();
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, controller.GetDebugHUD() ? 1 : 0);
		return 1;
	}
	// A nil argument becomes -1, which is not 0 and so turns the display on.
	controller.SetDebugHUD(OptionalInteger(L, 1, -1) != 0);
	return 0;
}

int Depth3d(lua_State *L)
{
	return RaiseError(L, "This feature is no longer supported");
}

int ZoomEnabled(lua_State *L)
{
	int count = lua_gettop(L);
	if (count == 0)
	{
		lua_pushboolean(L, CurrentRenderer().zoomEnabled);
		return 1;
	}
	// The last argument is the one checked and used, and it must be a real boolean: 0 or 1 raises
	// an error.
	luaL_checktype(L, count, LUA_TBOOLEAN);
	CurrentRenderer().zoomEnabled = lua_toboolean(L, count);
	return 0;
}

// Where a magnified copy of the given size would reach; 64 bits so that script values cannot overflow.
bool WindowOutsideField(int64_t x, int64_t y, int64_t factor, int64_t size)
{
	// The far edge may touch the field's edge: with factor 8 and size 32 the copy is 256 pixels
	// wide, so x = 356 fits (356 + 256 = 612) and x = 357 does not.
	return x < 0 || y < 0 || x + factor * size > FIELD_WIDTH || y + factor * size > FIELD_HEIGHT;
}

int ZoomWindow(lua_State *L)
{
	Renderer &renderer = CurrentRenderer();
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, renderer.zoomWindowX);
		lua_pushinteger(L, renderer.zoomWindowY);
		lua_pushinteger(L, renderer.zoomFactor);
		lua_pushinteger(L, int32_t(int64_t(renderer.zoomFactor) * renderer.zoomScopeSize));
		return 4;
	}
	int32_t x = OptionalInteger(L, 1, 0);
	int32_t y = OptionalInteger(L, 2, 0);
	int32_t factor = OptionalInteger(L, 3, 0);
	// Checked before the bounds, since a negative factor would pull the far edge back and let a
	// large x or y pass.
	if (factor <= 0)
	{
		return RaiseError(L, "Zoom factor must be greater than 0");
	}
	if (WindowOutsideField(x, y, factor, renderer.zoomScopeSize))
	{
		return RaiseError(L, "Zoom window outside of bounds");
	}
	renderer.zoomFactor = factor;
	renderer.zoomWindowX = x;
	renderer.zoomWindowY = y;
	return 0;
}

int ZoomScope(lua_State *L)
{
	Renderer &renderer = CurrentRenderer();
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, renderer.zoomScopeX);
		lua_pushinteger(L, renderer.zoomScopeY);
		lua_pushinteger(L, renderer.zoomScopeSize);
		return 3;
	}
	int32_t x = OptionalInteger(L, 1, 0);
	int32_t y = OptionalInteger(L, 2, 0);
	int32_t size = OptionalInteger(L, 3, 0);
	if (size <= 0)
	{
		return RaiseError(L, "Zoom scope size must be greater than 0");
	}
	// The scope itself is not magnified, hence a factor of 1.
	if (WindowOutsideField(x, y, 1, size))
	{
		return RaiseError(L, "Zoom scope outside of bounds");
	}
	// A larger scope also enlarges the window on screen. A window at x = 400 with factor 8 takes a
	// size of 26 (400 + 208 = 608) but not 27 (400 + 216 = 616).
	if (WindowOutsideField(renderer.zoomWindowX, renderer.zoomWindowY, renderer.zoomFactor, size))
	{
		return RaiseError(L, "Zoom window outside of bounds");
	}
	// Written after all the tests, so a refused call leaves the old scope whole.
	renderer.zoomScopeSize = size;
	renderer.zoomScopeX = x;
	renderer.zoomScopeY = y;
	return 0;
}

const luaL_Reg FUNCTIONS[] = {
	{ "renderModes", RenderModes },
	{ "displayModes", DisplayModes },
	{ "colourMode", ColourMode },
	{ "decorations", Decorations },
	{ "grid", Grid },
	{ "debugHUD", DebugHUD },
	{ "depth3d", Depth3d },
	{ "zoomEnabled", ZoomEnabled },
	{ "zoomWindow", ZoomWindow },
	{ "zoomScope", ZoomScope },
	{ nullptr, nullptr },
};

struct Constant
{
	const char *name;
	uint32_t value;
};

const Constant CONSTANTS[] = {
	{ "PMODE", PMODE },
	{ "PMODE_NONE", PMODE_NONE },
	{ "PMODE_FLAT", PMODE_FLAT },
	{ "PMODE_BLOB", PMODE_BLOB },
	{ "PMODE_BLUR", PMODE_BLUR },
	{ "PMODE_GLOW", PMODE_GLOW },
	{ "PMODE_SPARK", PMODE_SPARK },
	{ "PMODE_FLARE", PMODE_FLARE },
	{ "PMODE_LFLARE", PMODE_LFLARE },
	{ "PMODE_ADD", PMODE_ADD },
	{ "PMODE_BLEND", PMODE_BLEND },
	{ "PSPEC_STICKMAN", PSPEC_STICKMAN },
	{ "OPTIONS", OPTIONS },
	{ "NO_DECO", NO_DECO },
	{ "DECO_FIRE", DECO_FIRE },
	{ "FIREMODE", FIREMODE },
	{ "FIRE_ADD", FIRE_ADD },
	{ "FIRE_BLEND", FIRE_BLEND },
	{ "EFFECT", uint32_t(EFFECT) },
	{ "EFFECT_GRAVIN", EFFECT_GRAVIN },
	{ "EFFECT_GRAVOUT", EFFECT_GRAVOUT },
	{ "EFFECT_LINES", EFFECT_LINES },
	{ "EFFECT_DBGLINES", EFFECT_DBGLINES },
	{ "RENDER_EFFE", RENDER_EFFE },
	{ "RENDER_FIRE", RENDER_FIRE },
	{ "RENDER_GLOW", RENDER_GLOW },
	{ "RENDER_BLUR", RENDER_BLUR },
	{ "RENDER_BLOB", RENDER_BLOB },
	{ "RENDER_BASC", RENDER_BASC },
	{ "RENDER_NONE", RENDER_NONE },
	{ "COLOUR_HEAT", COLOUR_HEAT },
	{ "COLOUR_LIFE", COLOUR_LIFE },
	{ "COLOUR_GRAD", COLOUR_GRAD },
	{ "COLOUR_BASC", COLOUR_BASC },
	{ "COLOUR_DEFAULT", COLOUR_DEFAULT },
	{ "DISPLAY_AIRC", DISPLAY_AIRC },
	{ "DISPLAY_AIRP", DISPLAY_AIRP },
	{ "DISPLAY_AIRV", DISPLAY_AIRV },
	{ "DISPLAY_AIRH", DISPLAY_AIRH },
	{ "DISPLAY_AIR", DISPLAY_AIR },
	{ "DISPLAY_WARP", DISPLAY_WARP },
	{ "DISPLAY_PERS", DISPLAY_PERS },
	{ "DISPLAY_EFFE", DISPLAY_EFFE },
};
}

void RegisterRendererTable(lua_State *L)
{
	// luaL_register leaves the new table on the stack, where the fields below are added to it; the
	// closing lua_setglobal pops it.
	luaL_register(L, "renderer", FUNCTIONS);
	// One function under both spellings, so that scripts comparing them find them equal.
	lua_getfield(L, -1, "colourMode");
	lua_setfield(L, -2, "colorMode");
	for (const Constant &constant : CONSTANTS)
	{
		lua_pushinteger(L, int32_t(constant.value));
		lua_setfield(L, -2, constant.name);
	}
	lua_setglobal(L, "ren");
}
