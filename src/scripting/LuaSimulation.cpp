#include "scripting/LuaSimulation.h"

#include "gui/game/GameModel.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaProperty.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/Particle.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/Simulation.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
constexpr int PMAPBITS = 9;
constexpr int PMAPMASK = (1 << PMAPBITS) - 1;

Simulation &CurrentSimulation()
{
	return *LuaScriptInterface::Current()->GetModel()->GetSimulation();
}

int32_t RequiredInteger(lua_State *L, int index)
{
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

int32_t OptionalInteger(lua_State *L, int index, int32_t fallback)
{
	return lua_isnoneornil(L, index) ? fallback : RequiredInteger(L, index);
}

bool IsParticleIndex(int64_t index)
{
	return index >= 0 && index < MAX_PARTICLES;
}

bool IsLive(Simulation &simulation, int index)
{
	return IsParticleIndex(index) && simulation.parts[index].type;
}

// The pixel of a position that a script may have set to anything: off-field values stay off the field.
int PixelOfPosition(float coordinate)
{
	float shifted = coordinate + 0.5f;
	if (!(shifted > float(std::numeric_limits<int>::min())))
	{
		return std::numeric_limits<int>::min();
	}
	if (shifted >= -float(std::numeric_limits<int>::min()))
	{
		return std::numeric_limits<int>::max();
	}
	return int(shifted);
}

// The map entry at a pixel of the field: the ordinary particle's, else the energy particle's.
uint32_t EntryAt(Simulation &simulation, int x, int y)
{
	uint32_t entry = simulation.pmap[y][x];
	return entry ? entry : simulation.photons[y][x];
}

void PushIndex(lua_State *L, uint32_t entry)
{
	lua_pushinteger(L, lua_Integer(entry >> PMAPBITS));
}

int ChangeTypeInPlace(lua_State *L, int index, int type)
{
	return LuaNativeCall(L, [index, type] {
		Simulation &simulation = CurrentSimulation();
		const Particle &particle = simulation.parts[index];
		simulation.ChangePartType(index, PixelOfPosition(particle.x), PixelOfPosition(particle.y), type);
		return 0;
	});
}

int PartCreate(lua_State *L)
{
	int index = LuaToInt32(L, 1);
	int x = LuaToInt32(L, 2);
	int y = LuaToInt32(L, 3);
	int type = LuaToInt32(L, 4);
	if (index < -3 || index >= MAX_PARTICLES || (index >= 0 && !CurrentSimulation().parts[index].type))
	{
		lua_pushinteger(L, -1);
		return 1;
	}
	int element = type;
	int variant = -1;
	if (type < 0 || type >= PT_NUM)
	{
		element = type & PMAPMASK;
		variant = type >> PMAPBITS;
	}
	return LuaNativeCall(L, [L, index, x, y, element, variant] {
		lua_pushinteger(L, CurrentSimulation().CreatePart(index, x, y, element, variant));
		return 1;
	});
}

int PartKill(lua_State *L)
{
	if (lua_gettop(L) == 2)
	{
		int x = LuaToInt32(L, 1);
		int y = LuaToInt32(L, 2);
		return LuaNativeCall(L, [x, y] {
			CurrentSimulation().DeletePartAt(x, y);
			return 0;
		});
	}
	int index = LuaToInt32(L, 1);
	if (!IsLive(CurrentSimulation(), index))
	{
		return 0;
	}
	return LuaNativeCall(L, [index] {
		CurrentSimulation().KillPart(index);
		return 0;
	});
}

int PartChangeType(lua_State *L)
{
	int index = LuaToInt32(L, 1);
	int type = LuaToInt32(L, 2);
	if (!IsLive(CurrentSimulation(), index))
	{
		return 0;
	}
	return ChangeTypeInPlace(L, index, type);
}

int PartPosition(lua_State *L)
{
	int count = lua_gettop(L);
	int index = LuaToInt32(L, 1);
	Simulation &simulation = CurrentSimulation();
	if (!IsLive(simulation, index))
	{
		if (count != 1)
		{
			return 0;
		}
		lua_pushnil(L);
		lua_pushnil(L);
		return 2;
	}
	Particle &particle = simulation.parts[index];
	if (count == 3)
	{
		particle.x = float(lua_tonumber(L, 2));
		particle.y = float(lua_tonumber(L, 3));
		return 0;
	}
	lua_pushnumber(L, particle.x);
	lua_pushnumber(L, particle.y);
	return 2;
}

int PartID(lua_State *L)
{
	int x = LuaToInt32(L, 1);
	int y = LuaToInt32(L, 2);
	Simulation &simulation = CurrentSimulation();
	if (!Simulation::InBounds(x, y) || !EntryAt(simulation, x, y))
	{
		lua_pushnil(L);
		return 1;
	}
	PushIndex(L, EntryAt(simulation, x, y));
	return 1;
}

const PropertyDescriptor &ResolveField(lua_State *L, int index)
{
	const std::vector<PropertyDescriptor> &properties = Particle::GetProperties();
	if (lua_type(L, index) == LUA_TNUMBER)
	{
		int number = LuaToInt32(L, index);
		if (number < 0 || number >= int(properties.size()))
		{
			luaL_error(L, "Invalid field ID (%d)", number);
		}
		return properties[number];
	}
	if (lua_type(L, index) != LUA_TSTRING)
	{
		luaL_error(L, "Field ID must be an name (string) or identifier (integer)");
	}
	size_t length = 0;
	const char *name = lua_tolstring(L, index, &length);
	for (const PropertyDescriptor &property : properties)
	{
		if (property.Name.size() == length && property.Name.compare(0, length, name, length) == 0)
		{
			return property;
		}
	}
	luaL_error(L, "Unknown field (%s)", name);
	return properties.front();
}

int PartProperty(lua_State *L)
{
	int count = lua_gettop(L);
	int index = RequiredInteger(L, 1);
	Simulation &simulation = CurrentSimulation();
	if (!IsLive(simulation, index))
	{
		lua_pushnil(L);
		return 1;
	}
	const PropertyDescriptor &property = ResolveField(L, 2);
	Particle &particle = simulation.parts[index];
	if (count != 3)
	{
		PushPropertyValue(L, property, &particle);
		return 1;
	}
	if (&property == &Particle::GetProperties().front())
	{
		return ChangeTypeInPlace(L, index, RequiredInteger(L, 3));
	}
	SetPropertyValue(L, property, &particle, 3);
	return 0;
}

int PartNeighbours(lua_State *L)
{
	bool filtered = lua_gettop(L) == 4;
	int64_t x = LuaToInt32(L, 1);
	int64_t y = LuaToInt32(L, 2);
	int64_t radius = LuaToInt32(L, 3);
	uint32_t type = uint32_t(LuaToInt32(L, 4));
	Simulation &simulation = CurrentSimulation();
	auto matches = [filtered, type](uint32_t entry) {
		return entry && (!filtered || (entry & PMAPMASK) == type);
	};
	lua_newtable(L);
	int key = 0;
	// Only the part of the square inside the field is walked: the rest adds nothing, and a huge radius must not
	// stall the game.
	int64_t firstX = std::max(x - radius, int64_t(0)), lastX = std::min(x + radius, int64_t(XRES - 1));
	int64_t firstY = std::max(y - radius, int64_t(0)), lastY = std::min(y + radius, int64_t(YRES - 1));
	for (int64_t column = firstX; column <= lastX; ++column)
	{
		for (int64_t row = firstY; row <= lastY; ++row)
		{
			if (column == x && row == y)
			{
				continue;
			}
			uint32_t entry = simulation.pmap[row][column];
			if (!matches(entry))
			{
				entry = simulation.photons[row][column];
			}
			if (matches(entry))
			{
				PushIndex(L, entry);
				lua_rawseti(L, -2, key++);
			}
		}
	}
	return 1;
}

int NextParticle(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	int64_t next = int64_t(lua_tonumber(L, lua_upvalueindex(1)));
	for (int64_t index = next; index <= simulation.lastParticleIndex; ++index)
	{
		if (simulation.parts[index].type)
		{
			lua_pushinteger(L, lua_Integer(index + 1));
			lua_replace(L, lua_upvalueindex(1));
			lua_pushinteger(L, lua_Integer(index));
			return 1;
		}
	}
	return 0;
}

int Parts(lua_State *L)
{
	lua_pushinteger(L, 0);
	lua_pushcclosure(L, NextParticle, 1);
	return 1;
}

// Upvalues: rx, ry, x, y, dx, dy. Rows wholly above the field and columns beside it are jumped over rather than
// walked, so that a huge radius costs no more than the field.
int NextNeighbour(lua_State *L)
{
	int64_t values[6];
	for (int upvalue = 0; upvalue < 6; ++upvalue)
	{
		values[upvalue] = int64_t(lua_tonumber(L, lua_upvalueindex(upvalue + 1)));
	}
	auto [rx, ry, x, y, dx, dy] = values;
	auto store = [L](int64_t storedX, int64_t storedY) {
		lua_pushnumber(L, lua_Number(storedX));
		lua_replace(L, lua_upvalueindex(5));
		lua_pushnumber(L, lua_Number(storedY));
		lua_replace(L, lua_upvalueindex(6));
	};
	Simulation &simulation = CurrentSimulation();
	while (true)
	{
		if (++dx > rx)
		{
			++dy;
			dx = -rx;
		}
		if (y + dy < 0)
		{
			dy = -y;
			dx = -rx;
		}
		if (dy > ry || y + dy >= YRES)
		{
			store(rx, ry);
			return 0;
		}
		if (x + dx < 0)
		{
			dx = std::min(-x, rx);
			if (x + dx < 0)
			{
				continue;
			}
		}
		if (x + dx >= XRES)
		{
			dx = rx;
			continue;
		}
		if (dx == 0 && dy == 0)
		{
			continue;
		}
		uint32_t entry = EntryAt(simulation, int(x + dx), int(y + dy));
		if (entry & PMAPMASK)
		{
			store(dx, dy);
			PushIndex(L, entry);
			lua_pushinteger(L, lua_Integer(x + dx));
			lua_pushinteger(L, lua_Integer(y + dy));
			return 3;
		}
	}
}

int Neighbours(lua_State *L)
{
	int64_t x = RequiredInteger(L, 1);
	int64_t y = RequiredInteger(L, 2);
	int64_t rx = OptionalInteger(L, 3, 2);
	int64_t ry = OptionalInteger(L, 4, 2);
	for (int64_t value : { rx, ry, x, y, -rx - 1, -ry })
	{
		lua_pushnumber(L, lua_Number(value));
	}
	lua_pushcclosure(L, NextNeighbour, 6);
	return 1;
}

template<auto Map>
int MapEntry(lua_State *L)
{
	int x = RequiredInteger(L, 1);
	int y = RequiredInteger(L, 2);
	if (!Simulation::InBounds(x, y))
	{
		return luaL_error(L, "coordinates out of range (%d,%d)", x, y);
	}
	uint32_t entry = (CurrentSimulation().*Map)[y][x];
	if (!(entry & PMAPMASK))
	{
		return 0;
	}
	PushIndex(L, entry);
	return 1;
}

int CheckedElement(lua_State *L, int number)
{
	if (number < 0 || number >= PT_NUM)
	{
		luaL_error(L, "Invalid element ID (%d)", number);
	}
	return number;
}

int ElementCount(lua_State *L)
{
	int type = CheckedElement(L, OptionalInteger(L, 1, 0));
	lua_pushinteger(L, CurrentSimulation().elementCount[type]);
	return 1;
}

int CanMove(lua_State *L)
{
	int moving = CheckedElement(L, RequiredInteger(L, 1));
	int target = CheckedElement(L, RequiredInteger(L, 2));
	uint8_t &entry = CurrentSimulation().can_move[moving][target];
	if (lua_gettop(L) < 3)
	{
		lua_pushinteger(L, int8_t(entry));
		return 1;
	}
	entry = uint8_t(RequiredInteger(L, 3));
	return 0;
}

const luaL_Reg FUNCTIONS[] = {
	{ "partNeighbours", PartNeighbours },
	{ "partChangeType", PartChangeType },
	{ "partCreate", PartCreate },
	{ "partProperty", PartProperty },
	{ "partPosition", PartPosition },
	{ "partID", PartID },
	{ "partKill", PartKill },
	{ "elementCount", ElementCount },
	{ "can_move", CanMove },
	{ "parts", Parts },
	{ "pmap", MapEntry<&Simulation::pmap> },
	{ "photons", MapEntry<&Simulation::photons> },
	{ "neighbours", Neighbours },
	{ nullptr, nullptr },
};

void SetInteger(lua_State *L, const char *name, lua_Integer value)
{
	lua_pushinteger(L, value);
	lua_setfield(L, -2, name);
}

void SetConstants(lua_State *L)
{
	const std::pair<const char *, lua_Integer> constants[] = {
		{ "XRES", XRES }, { "YRES", YRES }, { "CELL", CELL }, { "NT", -1 }, { "ST", PT_NUM }, { "ITH", 10000 },
		{ "ITL", -1 }, { "IPH", 257 }, { "IPL", -257 }, { "PT_NUM", PT_NUM }, { "NUM_PARTS", 0 }, { "R_TEMP", 22 },
		{ "MAX_TEMP", 9999 }, { "MIN_TEMP", 0 }, { "TOOL_HEAT", 0 }, { "TOOL_COOL", 1 }, { "TOOL_AIR", 2 },
		{ "TOOL_VAC", 3 }, { "TOOL_PGRV", 4 }, { "TOOL_NGRV", 5 }, { "TOOL_MIX", 6 }, { "TOOL_CYCL", 7 },
		{ "DECO_DRAW", 0 }, { "DECO_CLEAR", 1 }, { "DECO_ADD", 2 }, { "DECO_SUBTRACT", 3 },
		{ "DECO_MULTIPLY", 4 }, { "DECO_DIVIDE", 5 }, { "DECO_SMUDGE", 6 }, { "PMAPBITS", PMAPBITS },
		{ "PMAPMASK", PMAPMASK },
	};
	for (auto [name, value] : constants)
	{
		SetInteger(L, name, value);
	}
	SetInteger(L, "TOOL_WIND", lua_Integer(CurrentSimulation().tools.size()));
}

void SetFieldNumbers(lua_State *L)
{
	const std::vector<PropertyDescriptor> &properties = Particle::GetProperties();
	for (size_t row = 0; row < properties.size(); ++row)
	{
		std::string name = "FIELD_" + properties[row].Name;
		std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
		SetInteger(L, name.c_str(), lua_Integer(row));
	}
}

// Second names of functions, which must be the same function values.
const std::pair<const char *, const char *> ALIASES[] = {
	{ "partNeighbors", "partNeighbours" },
	{ "neighbors", "neighbours" },
};
}

void RegisterSimulationTable(lua_State *L)
{
	luaL_register(L, "simulation", FUNCTIONS);
	for (auto [alias, name] : ALIASES)
	{
		lua_getfield(L, -1, name);
		lua_setfield(L, -2, alias);
	}
	lua_pushvalue(L, -1);
	lua_setglobal(L, "sim");
	SetConstants(L);
	SetFieldNumbers(L);
	lua_pop(L, 1);
}
