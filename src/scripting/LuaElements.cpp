/*
 * Gives scripts the global table "elements", also reachable as "elem", to read, change, create and
 * remove element definitions. Its functions write straight into the current simulation's Element
 * records, mostly through the property descriptors, while script callbacks go into the interface's
 * per-element lists and, for some kinds, also into a slot of the record. Changes that affect
 * derived data are followed by Rebuild or by a narrower refresh. The table carries a key for each
 * enabled element, which allocate, free and loadDefault keep up to date. The current interface and
 * its simulation must exist before the table is built.
 */
#include "scripting/LuaElements.h"

#include "graphics/Renderer.h"
#include "gui/game/GameModel.h"
#include "scripting/LuaElementCallbacks.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaProperty.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/Element.h"
#include "simulation/ElementScripts.h"
#include "simulation/Particle.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/Simulation.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace
{
// The positions matter: InstallCallback's list array and switch use the same order, and
// PropertyFunction tests for 0 and 1.
const char *const CALLBACK_NAMES[] = { "Update", "Graphics", "Create", "CreateAllowed", "ChangeType", "CtypeDraw" };

LuaScriptInterface &Interface()
{
	return *LuaScriptInterface::Current();
}

Simulation &CurrentSimulation()
{
	return *Interface().GetModel()->GetSimulation();
}

int RaiseMessage(lua_State *L, const char *message)
{
	// The message goes out without a script position. lua_error does not return, so the int result
	// only allows callers to write "return RaiseMessage(...)".
	lua_pushstring(L, message);
	return lua_error(L);
}

bool IsElementNumber(int number)
{
	return number >= 0 && number < PT_NUM;
}

// A required element number of an enabled slot.
int CheckedElement(lua_State *L, int index)
{
	luaL_checknumber(L, index);
	int number = LuaToInt32(L, index);
	// The range test must come first, as it guards the array index.
	if (!IsElementNumber(number) || !CurrentSimulation().elements[number].Enabled)
	{
		RaiseMessage(L, "Invalid element");
	}
	return number;
}

void SetGlobalKey(lua_State *L, const ByteString &key, int number)
{
	lua_getglobal(L, "elements");
	// A script can overwrite the global with something else; the key update is then skipped
	// without an error.
	if (!lua_istable(L, -1))
	{
		lua_pop(L, 1);
		return;
	}
	lua_pushlstring(L, key.data(), key.size());
	// A negative number removes the key, as assigning nil does for any Lua table.
	if (number < 0)
	{
		lua_pushnil(L);
	}
	else
	{
		lua_pushinteger(L, number);
	}
	lua_settable(L, -3);
	lua_pop(L, 1);
}

// Menus, the movement matrix and the graphics cache follow the changed definitions; element -1 means all.
void Rebuild(lua_State *L, int element)
{
	LuaNativeCall(L, [element] {
		GameModel &model = *Interface().GetModel();
		// Menus and movement matrix are redone as a whole even for one element; only the cache
		// reset below is limited to it.
		model.BuildMenus();
		model.GetSimulation()->InitCanMove();
		Renderer &renderer = *model.GetRenderer();
		for (int number = 0; number < PT_NUM; ++number)
		{
			if (element < 0 || number == element)
			{
				renderer.graphicsCache[number].ready = 0;
			}
		}
		return 0;
	});
}

const PropertyDescriptor *ElementRow(const char *name)
{
	for (const PropertyDescriptor &property : Element::GetProperties())
	{
		if (property.Name == name)
		{
			return &property;
		}
	}
	// Null tells the caller to try the names handled outside the descriptors, such as the
	// callbacks.
	return nullptr;
}

void PushDefaultProperties(lua_State *L, Particle &particle)
{
	lua_newtable(L);
	for (const PropertyDescriptor &property : Particle::GetProperties())
	{
		PushPropertyValue(L, property, &particle);
		lua_setfield(L, -2, property.Name.c_str());
	}
}

void StoreDefaultProperties(lua_State *L, int table, Particle &particle)
{
	for (const PropertyDescriptor &property : Particle::GetProperties())
	{
		lua_getfield(L, table, property.Name.c_str());
		// An absent key leaves the field as it was, so a script may pass a table with only the
		// values it wants to change.
		if (!lua_isnil(L, -1))
		{
			SetPropertyValue(L, property, &particle, lua_gettop(L));
		}
		lua_pop(L, 1);
	}
}

void PushIdentifier(lua_State *L, const Element &element)
{
	lua_pushlstring(L, element.Identifier.data(), element.Identifier.size());
}

// Installs or removes one callback from the value at the index; values other than a function or false do nothing.
void InstallCallback(lua_State *L, int number, int callback, int index, int updateMode)
{
	bool install = lua_isfunction(L, index);
	// An absent table key arrives as nil and is ignored, which lets ElementFunction pass all six
	// names through here unconditionally.
	if (!install && !(lua_isboolean(L, index) && !lua_toboolean(L, index)))
	{
		return;
	}
	Element &element = CurrentSimulation().elements[number];
	LuaScriptInterface::ElementFunctions &functions = Interface().GetElementFunctions();
	// Must keep the order of CALLBACK_NAMES, because callback indexes both.
	LuaRegistryRef *lists[] = { &functions.update[number], &functions.graphics[number], &functions.create[number],
		&functions.createAllowed[number], &functions.changeType[number], &functions.ctypeDraw[number] };
	LuaRegistryRef &function = *lists[callback];
	if (install)
	{
		function.Assign(index);
	}
	else
	{
		function.Clear();
	}
	switch (callback)
	{
	// Installing leaves the record's own Update in place, and the mode says how the script
	// function relates to it. Passing false removes both.
	case 0:
		ElementScripts::updateModes[number] = install ? updateMode : SCRIPT_UPDATE_NONE;
		if (!install)
		{
			element.Update = nullptr;
		}
		return;
	case 1:
		if (!install)
		{
			element.Graphics = nullptr;
		}
		return;
	case 2:
		// The native function placed here finds the script function through the list filled above,
		// so slot and list entry have to change together. The next cases work the same way.
		element.Create = install ? LuaElementCreate : nullptr;
		return;
	case 3:
		element.CreateAllowed = install ? LuaElementCreateAllowed : nullptr;
		return;
	case 4:
		element.ChangeType = install ? LuaElementChangeType : nullptr;
		return;
	default:
		element.CtypeDraw = install ? LuaElementCtypeDraw : nullptr;
		return;
	}
}

int CallbackNumber(const char *name)
{
	for (int callback = 0; callback < 6; ++callback)
	{
		if (std::string(name) == CALLBACK_NAMES[callback])
		{
			return callback;
		}
	}
	return -1;
}

ByteString UpperCase(ByteString text)
{
	// The unsigned char parameter matters: std::toupper is undefined for negative values, which
	// bytes above 127 can be as plain char.
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
	return text;
}

int FreeSlot(const Simulation &simulation)
{
	// Numbers up to 255 are used up first, from the top down: with 255 taken and 254 free the
	// answer is 254. Only when all of these are taken does the search go on from 511 downwards.
	for (int number = 255; number >= 0; --number)
	{
		if (!simulation.elements[number].Enabled)
		{
			return number;
		}
	}
	for (int number = 511; number >= 255; --number)
	{
		if (!simulation.elements[number].Enabled)
		{
			return number;
		}
	}
	return -1;
}

int Allocate(lua_State *L)
{
	luaL_checktype(L, 1, LUA_TSTRING);
	luaL_checktype(L, 2, LUA_TSTRING);
	ByteString group = UpperCase(lua_tostring(L, 1));
	ByteString name = UpperCase(lua_tostring(L, 2));
	// With underscores barred from both parts, the "_PT_" in the identifier is the only separator
	// and group and name can be told apart.
	if (name.find('_') != ByteString::npos)
	{
		return RaiseMessage(L, "The element name may not contain '_'.");
	}
	if (group.find('_') != ByteString::npos)
	{
		return RaiseMessage(L, "The group name may not contain '_'.");
	}
	// Compared after the conversion to upper case, so "default" is refused too. Free rejects
	// identifiers of this group, so an element made in it could not be removed.
	if (group == "DEFAULT")
	{
		return RaiseMessage(L, "You cannot create elements in the 'DEFAULT' group.");
	}
	// For example, "mymod" and "dust" give "MYMOD_PT_DUST".
	ByteString identifier = group + "_PT_" + name;
	Simulation &simulation = CurrentSimulation();
	for (const Element &element : simulation.elements)
	{
		// Disabled slots do not count, so the identifier of a freed element can be used again.
		if (element.Enabled && element.Identifier == identifier)
		{
			return RaiseMessage(L, "Element identifier already in use");
		}
	}
	int slot = FreeSlot(simulation);
	if (slot >= 0)
	{
		LuaNativeCall(L, [&] {
			Element &element = simulation.elements[slot];
			// A freed slot still holds its old definition, so the record is reset before the new
			// identity goes in.
			element = Element();
			element.Enabled = 1;
			element.Identifier = identifier;
			return 0;
		});
		SetGlobalKey(L, identifier, slot);
	}
	// When no slot is free the script gets -1 and no error, and no key is added.
	lua_pushinteger(L, slot);
	return 1;
}

void PushElementTable(lua_State *L, Element &element)
{
	lua_newtable(L);
	for (const PropertyDescriptor &property : Element::GetProperties())
	{
		// These rows are left out of the result, so a script sees no key for them.
		if (property.Type == PropertyType::Removed)
		{
			continue;
		}
		PushPropertyValue(L, property, &element);
		lua_setfield(L, -2, property.Name.c_str());
	}
	PushIdentifier(L, element);
	lua_setfield(L, -2, "Identifier");
	PushDefaultProperties(L, element.DefaultProperties);
	lua_setfield(L, -2, "DefaultProperties");
}

int ElementFunction(lua_State *L)
{
	int number = CheckedElement(L, 1);
	Element &element = CurrentSimulation().elements[number];
	// With the element number alone this is a read that returns a new table; changing that table
	// does not change the element.
	if (lua_gettop(L) < 2)
	{
		PushElementTable(L, element);
		return 1;
	}
	luaL_checktype(L, 2, LUA_TTABLE);
	for (const PropertyDescriptor &property : Element::GetProperties())
	{
		lua_getfield(L, 2, property.Name.c_str());
		if (!lua_isnil(L, -1))
		{
			SetPropertyValue(L, property, &element, lua_gettop(L));
		}
		lua_pop(L, 1);
	}
	for (int callback = 0; callback < 6; ++callback)
	{
		lua_getfield(L, 2, CALLBACK_NAMES[callback]);
		InstallCallback(L, number, callback, lua_gettop(L), SCRIPT_UPDATE_AFTER);
		lua_pop(L, 1);
	}
	lua_getfield(L, 2, "DefaultProperties");
	if (lua_istable(L, -1))
	{
		StoreDefaultProperties(L, lua_gettop(L), element.DefaultProperties);
	}
	lua_pop(L, 1);
	// Once, after all edits, so that the rebuild sees the finished definition.
	Rebuild(L, number);
	return 0;
}

int UpdateModeFor(int mode)
{
	// Here 1 replaces and 2 runs before; 0 and unknown numbers run after.
	switch (mode)
	{
	case 1:
		return SCRIPT_UPDATE_REPLACE;
	case 2:
		return SCRIPT_UPDATE_BEFORE;
	default:
		return SCRIPT_UPDATE_AFTER;
	}
}

void CheckTransitionTarget(lua_State *L, int index)
{
	luaL_checknumber(L, index);
	int target = LuaToInt32(L, index);
	// These two values lie outside the element range but are accepted as targets, so they must be
	// let through before the range check.
	if (target == -1 || target == PT_NUM)
	{
		return;
	}
	if (!IsElementNumber(target) || !CurrentSimulation().elements[target].Enabled)
	{
		RaiseMessage(L, "Invalid element");
	}
}

int ReadProperty(lua_State *L, Element &element, const char *name)
{
	// Descriptor rows take precedence; the two names below are tried only when no row matches.
	if (const PropertyDescriptor *property = ElementRow(name))
	{
		PushPropertyValue(L, *property, &element);
		return 1;
	}
	if (std::string(name) == "Identifier")
	{
		PushIdentifier(L, element);
		return 1;
	}
	if (std::string(name) == "DefaultProperties")
	{
		PushDefaultProperties(L, element.DefaultProperties);
		return 1;
	}
	return RaiseMessage(L, "Invalid element property");
}

int PropertyFunction(lua_State *L)
{
	int number = CheckedElement(L, 1);
	const char *name = luaL_checkstring(L, 2);
	Element &element = CurrentSimulation().elements[number];
	if (lua_gettop(L) < 3)
	{
		return ReadProperty(L, element, name);
	}
	if (const PropertyDescriptor *property = ElementRow(name))
	{
		// A nil value leaves the property as it is, though the rebuild still takes place.
		if (!lua_isnil(L, 3))
		{
			if (property->Type == PropertyType::TransitionType)
			{
				// Raises before the write, so a bad target leaves the old transition in the
				// record.
				CheckTransitionTarget(L, 3);
			}
			SetPropertyValue(L, *property, &element, 3);
		}
		Rebuild(L, number);
		return 0;
	}
	int callback = CallbackNumber(name);
	if (callback == 0)
	{
		// The comma expression raises the argument error first and then yields the converted
		// number. Without a fourth argument the mode is 0, which runs the function after.
		int mode = lua_isnoneornil(L, 4) ? 0 : (luaL_checknumber(L, 4), LuaToInt32(L, 4));
		InstallCallback(L, number, callback, 3, UpdateModeFor(mode));
		return 0;
	}
	if (callback > 0)
	{
		InstallCallback(L, number, callback, 3, SCRIPT_UPDATE_NONE);
		if (callback == 1)
		{
			// No full rebuild happens on this path, so the cached graphics are marked stale here.
			Interface().GetModel()->GetRenderer()->graphicsCache[number].ready = 0;
		}
		return 0;
	}
	if (std::string(name) == "DefaultProperties")
	{
		// Stricter than ElementFunction, which skips a DefaultProperties value that is not a
		// table.
		luaL_checktype(L, 3, LUA_TTABLE);
		StoreDefaultProperties(L, 3, element.DefaultProperties);
		return 0;
	}
	return RaiseMessage(L, "Invalid element property");
}

int Free(lua_State *L)
{
	int number = CheckedElement(L, 1);
	Element &element = CurrentSimulation().elements[number];
	// rfind with position 0 can match only at the start, so this is a prefix test.
	if (element.Identifier.rfind("DEFAULT_PT_", 0) == 0)
	{
		return RaiseMessage(L, "Cannot free default elements");
	}
	element.Enabled = 0;
	LuaNativeCall(L, [] {
		Interface().GetModel()->BuildMenus();
		return 0;
	});
	// The record keeps its identifier after being disabled, which is why the key can still be
	// found here.
	SetGlobalKey(L, element.Identifier, -1);
	return 0;
}

void RestoreBuiltIn(int number)
{
	const std::vector<Element> &builtIn = GetElementTable();
	// Numbers past the built-in table get an empty definition, which wipes an element that a
	// script had allocated there.
	CurrentSimulation().elements[number] = size_t(number) < builtIn.size() ? builtIn[number] : Element();
}

// Declared ahead because LoadDefault rebuilds the table, while the table's function list in turn
// contains LoadDefault.
void BuildTable(lua_State *L);

int LoadDefault(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		LuaNativeCall(L, [] {
			for (int number = 0; number < PT_NUM; ++number)
			{
				RestoreBuiltIn(number);
			}
			return 0;
		});
		// luaL_register reuses a table found in package.loaded or under the global name. Both are
		// cleared so that a new one is made; otherwise keys of elements that no longer exist would
		// survive.
		lua_pushnil(L);
		lua_setglobal(L, "elements");
		lua_pushnil(L);
		lua_setglobal(L, "elem");
		lua_getglobal(L, "package");
		lua_getfield(L, -1, "loaded");
		lua_pushnil(L);
		lua_setfield(L, -2, "elements");
		lua_pop(L, 2);
		BuildTable(L);
		Rebuild(L, -1);
		return 0;
	}
	luaL_checktype(L, 1, LUA_TNUMBER);
	int number = LuaToInt32(L, 1);
	if (!IsElementNumber(number))
	{
		return RaiseMessage(L, "Invalid element");
	}
	// The old key has to go before the restore, since its name is read from the record that the
	// restore overwrites.
	SetGlobalKey(L, CurrentSimulation().elements[number].Identifier, -1);
	LuaNativeCall(L, [number] {
		RestoreBuiltIn(number);
		return 0;
	});
	SetGlobalKey(L, CurrentSimulation().elements[number].Identifier, number);
	Rebuild(L, -1);
	return 0;
}

// The null pair at the end tells luaL_register where the list stops.
const luaL_Reg FUNCTIONS[] = {
	{ "allocate", Allocate },
	{ "element", ElementFunction },
	{ "property", PropertyFunction },
	{ "free", Free },
	{ "loadDefault", LoadDefault },
	{ nullptr, nullptr },
};

// The nonzero TYPE_ and PROP_ values are distinct powers of two, so they can be added up:
// TYPE_SOLID with PROP_CONDUCTS is 4 + 32 = 36. Those with the value 0 add nothing.
const std::pair<const char *, int> CONSTANTS[] = {
	{ "TYPE_PART", 1 }, { "TYPE_LIQUID", 2 }, { "TYPE_SOLID", 4 }, { "TYPE_GAS", 8 }, { "TYPE_ENERGY", 16 },
	{ "PROP_CONDUCTS", 32 }, { "PROP_BLACK", 64 }, { "PROP_NEUTPENETRATE", 128 }, { "PROP_NEUTABSORB", 256 },
	{ "PROP_NEUTPASS", 512 }, { "PROP_DEADLY", 1024 }, { "PROP_HOT_GLOW", 2048 }, { "PROP_LIFE", 4096 },
	{ "PROP_RADIOACTIVE", 8192 }, { "PROP_LIFE_DEC", 16384 }, { "PROP_LIFE_KILL", 32768 },
	{ "PROP_LIFE_KILL_DEC", 65536 }, { "PROP_SPARKSETTLE", 131072 }, { "PROP_NOAMBHEAT", 262144 },
	{ "PROP_DRAWONCTYPE", 0 }, { "PROP_NOCTYPEDRAW", 1048576 }, { "FLAG_STAGNANT", 1 }, { "FLAG_SKIPMOVE", 2 },
	{ "FLAG_MOVABLE", 8 }, { "FLAG_PHOTDECO", 8 }, { "ST_NONE", 0 }, { "ST_SOLID", 0 }, { "ST_LIQUID", 0 },
	{ "ST_GAS", 0 }, { "SC_WALL", 0 }, { "SC_ELEC", 1 }, { "SC_POWERED", 2 }, { "SC_SENSOR", 3 },
	{ "SC_FORCE", 4 }, { "SC_EXPLOSIVE", 5 }, { "SC_GAS", 6 }, { "SC_LIQUID", 7 }, { "SC_VUZIDOS", 8 },
	{ "SC_SOLIDS", 9 }, { "SC_NUCLEAR", 10 }, { "SC_SPECIAL", 11 }, { "SC_LIFE", 12 }, { "SC_TOOL", 13 },
	{ "SC_DECO", 15 },
};

// Element numbers whose name never gives a second key.
bool KeepsOneKey(int number)
{
	return number == 0 || number == 150 || number == 151;
}

void BuildTable(lua_State *L)
{
	luaL_register(L, "elements", FUNCTIONS);
	// lua_setglobal pops its value, so a copy is given away and the table stays for the fields
	// below. Both globals name the same table, so a key set through one shows in the other.
	lua_pushvalue(L, -1);
	lua_setglobal(L, "elem");
	for (auto [name, value] : CONSTANTS)
	{
		lua_pushinteger(L, value);
		lua_setfield(L, -2, name);
	}
	Simulation &simulation = CurrentSimulation();
	for (int number = 0; number < PT_NUM; ++number)
	{
		const Element &element = simulation.elements[number];
		if (!element.Enabled)
		{
			continue;
		}
		PushIdentifier(L, element);
		lua_pushinteger(L, number);
		lua_settable(L, -3);
		ByteString fromName = "DEFAULT_PT_" + element.Name.EncodeUtf8();
		// An element with the identifier DEFAULT_PT_A and the name B is found under DEFAULT_PT_A
		// and DEFAULT_PT_B, both giving its number. When the two strings are equal, the first key
		// is enough.
		if (!KeepsOneKey(number) && fromName != element.Identifier)
		{
			lua_pushlstring(L, fromName.data(), fromName.size());
			lua_pushinteger(L, number);
			lua_settable(L, -3);
		}
	}
	// Drops the table that luaL_register left, so the stack ends as it began.
	lua_pop(L, 1);
}
}

void RegisterElementsTable(lua_State *L)
{
	BuildTable(L);
}
