/*
 * Gives scripts access to the simulation: particles, cell maps, brushes, tools, walls, decoration,
 * saves, stamps and signs. A typical call reads and checks its arguments first, then changes the
 * simulation or model inside LuaNativeCall and pushes its results there. Simulation and model are
 * looked up again through the current LuaScriptInterface on each call. The loops over particles,
 * neighbours and brush points are closures that keep their place in upvalues, and sign proxies
 * hold just an id that is resolved at each access. Registration fills one table and publishes it
 * under two names.
 */
#include "scripting/LuaSimulation.h"

#include "client/Client.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "common/CleanText.h"
#include "graphics/Canvas.h"
#include "gui/game/Brush.h"
#include "gui/game/GameController.h"
#include "gui/game/GameView.h"
#include "gui/game/GameModel.h"
#include "gui/game/Tool.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaProperty.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/Particle.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/AirModel.h"
#include "simulation/Element.h"
#include "simulation/Sign.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace
{
// A map entry keeps the element number in its low 9 bits and the particle index above them: index
// 1000 with element 5 is 1000 * 512 + 5 = 512005, and shifting right by 9 gives 1000 again.
constexpr int PMAPBITS = 9;
constexpr int PMAPMASK = (1 << PMAPBITS) - 1;

// The message alone: a native function's errors carry no position, whether or not a script line called it.
template<class... Arguments>
int RaiseError(lua_State *L, const char *format, Arguments... arguments)
{
	// lua_pushfstring knows just a few plain conversions such as %d and %s; widths and precisions
	// are not among them.
	lua_pushfstring(L, format, arguments...);
	return lua_error(L);
}

Simulation &CurrentSimulation()
{
	return *LuaScriptInterface::Current()->GetModel()->GetSimulation();
}

// Numeric strings pass luaL_checknumber as well; other values raise an argument error.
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
	// The range test comes first because it guards the array access. Type 0 marks a free slot.
	return IsParticleIndex(index) && simulation.parts[index].type;
}

// The pixel of a position that a script may have set to anything: off-field values stay off the field.
int PixelOfPosition(float coordinate)
{
	float shifted = coordinate + 0.5f;
	// Written as a negated comparison so that NaN, for which every comparison is false, also lands
	// here.
	if (!(shifted > float(std::numeric_limits<int>::min())))
	{
		return std::numeric_limits<int>::min();
	}
	// The bound is 2147483648 as a float. The largest int has no exact float value, so the
	// smallest int is negated instead.
	if (shifted >= -float(std::numeric_limits<int>::min()))
	{
		return std::numeric_limits<int>::max();
	}
	// With the half added, cutting off the fraction rounds to the nearest pixel: 10.6 becomes 11.1
	// and then 11.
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

// Callers must have found the index live. The pixel is worked out from the stored position, which
// a script may have set off the field.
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
	// Indexes -3 to -1 are passed on to CreatePart as they are. From 0 up the index must name a
	// live particle; everything else gives -1 without touching the simulation.
	if (index < -3 || index >= MAX_PARTICLES || (index >= 0 && !CurrentSimulation().parts[index].type))
	{
		lua_pushinteger(L, -1);
		return 1;
	}
	int element = type;
	int variant = -1;
	// A number outside the element range is taken as an element with a variant above it, packed
	// like a map entry: 1541, if PT_NUM is no larger, gives element 1541 & 511 = 5 and variant
	// 1541 >> 9 = 3.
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
	// Exactly two arguments name a pixel; with any other count the first one is a particle index.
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
		// A read of a dead particle gives two nils, one for each coordinate, while a write to it
		// returns nothing.
		if (count != 1)
		{
			return 0;
		}
		lua_pushnil(L);
		lua_pushnil(L);
		return 2;
	}
	Particle &particle = simulation.parts[index];
	// Just a call with exactly three arguments writes. The values are stored as given, even NaN or
	// off the field, which is why PixelOfPosition has to cope with them.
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
	// The bounds test guards both map lookups and must stay in front of them.
	if (!Simulation::InBounds(x, y) || !EntryAt(simulation, x, y))
	{
		lua_pushnil(L);
		return 1;
	}
	PushIndex(L, EntryAt(simulation, x, y));
	return 1;
}

// Finds a particle field by its row number or by its exact name. A string such as "3" is treated
// as a name, since the Lua type decides and not whether the text converts.
const PropertyDescriptor &ResolveField(lua_State *L, int index)
{
	const std::vector<PropertyDescriptor> &properties = Particle::GetProperties();
	if (lua_type(L, index) == LUA_TNUMBER)
	{
		int number = LuaToInt32(L, index);
		if (number < 0 || number >= int(properties.size()))
		{
			RaiseError(L, "Invalid field ID (%d)", number);
		}
		return properties[number];
	}
	if (lua_type(L, index) != LUA_TSTRING)
	{
		RaiseError(L, "Field ID must be an name (string) or identifier (integer)");
	}
	size_t length = 0;
	const char *name = lua_tolstring(L, index, &length);
	for (const PropertyDescriptor &property : properties)
	{
		// The lengths are compared too, so a string with an embedded zero does not match a shorter
		// name.
		if (property.Name.size() == length && property.Name.compare(0, length, name, length) == 0)
		{
			return property;
		}
	}
	RaiseError(L, "Unknown field (%s)", name);
	// Not reached, because lua_error does not return; it just satisfies the return type.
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
	// Calls with two arguments read the field. A nil third argument still makes three, so it goes
	// to the setter.
	if (count != 3)
	{
		PushPropertyValue(L, property, &particle);
		return 1;
	}
	// The first row is recognised by its address, as ResolveField returns a reference into the
	// same list. It goes through ChangePartType, so the simulation carries out the change instead
	// of having the number overwritten.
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
	// Held in 64 bits so that x - radius and x + radius cannot overflow for extreme arguments.
	int64_t x = LuaToInt32(L, 1);
	int64_t y = LuaToInt32(L, 2);
	int64_t radius = LuaToInt32(L, 3);
	uint32_t type = uint32_t(LuaToInt32(L, 4));
	Simulation &simulation = CurrentSimulation();
	auto matches = [filtered, type](uint32_t entry) {
		// Without a filter an occupied pixel is enough. A negative type matches nothing, as it
		// becomes a huge unsigned number while the masked entry is at most 511.
		return entry && (!filtered || (entry & PMAPMASK) == type);
	};
	lua_newtable(L);
	int key = 0;
	// Only the part of the square inside the field is walked: the rest adds nothing, and a huge radius must not
	// stall the game.
	int64_t firstX = std::max(x - radius, int64_t(0)), lastX = std::min(x + radius, int64_t(XRES - 1));
	// At y = 0 with radius 2 the rows run from 0 to 2, three instead of five.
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
			// The energy particle is looked at when the ordinary one is missing or of another
			// type, so a pixel adds at most one index.
			if (!matches(entry))
			{
				entry = simulation.photons[row][column];
			}
			if (matches(entry))
			{
				PushIndex(L, entry);
				// Keys start at 0, so the first neighbour found is in entry 0 and not in entry 1.
				lua_rawseti(L, -2, key++);
			}
		}
	}
	return 1;
}

int NextParticle(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	// Upvalue 1 holds the index to look at next. The type and the last index are read afresh on
	// each call, so particles killed during the loop are passed over.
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
	// No results read as nil in a for loop, which ends it.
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
		// All six numbers come from 32-bit arguments, give or take one, so a double holds them
		// exactly.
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
		// Steps before looking, which is why the stored pair is the one handed out last. Past the
		// right end it goes to the start of the next row.
		if (++dx > rx)
		{
			++dy;
			dx = -rx;
		}
		// With y = 3 and ry = 100, dy jumps from -100 to -3, the row at the top edge of the field.
		if (y + dy < 0)
		{
			dy = -y;
			dx = -rx;
		}
		if (dy > ry || y + dy >= YRES)
		{
			// Leaves the pair at the far corner: the next call steps to dy = ry + 1 and ends
			// again, so a finished iterator stays finished.
			store(rx, ry);
			return 0;
		}
		if (x + dx < 0)
		{
			// With x = 3 and rx = 10, dx jumps from -10 to -3. If the centre lies so far left that
			// the whole row is outside, as with x = -5 and rx = 2, dx stops at rx and the next
			// step changes the row.
			dx = std::min(-x, rx);
			if (x + dx < 0)
			{
				continue;
			}
		}
		if (x + dx >= XRES)
		{
			// The rest of the row is beyond the right edge; at dx = rx the next step starts a new
			// row.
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
	// The start lies one column before the first, because NextNeighbour steps first: with radii of
	// 2 it is (-3, -2), and the first offset looked at is (-2, -2).
	for (int64_t value : { rx, ry, x, y, -rx - 1, -ry })
	{
		lua_pushnumber(L, lua_Number(value));
	}
	lua_pushcclosure(L, NextNeighbour, 6);
	return 1;
}

// The map is a template argument, so one body serves both maps. Unlike EntryAt it does not fall
// back from one map to the other.
template<auto Map>
int MapEntry(lua_State *L)
{
	int x = RequiredInteger(L, 1);
	int y = RequiredInteger(L, 2);
	if (!Simulation::InBounds(x, y))
	{
		return RaiseError(L, "coordinates out of range (%d,%d)", x, y);
	}
	uint32_t entry = (CurrentSimulation().*Map)[y][x];
	if (!(entry & PMAPMASK))
	{
		return 0;
	}
	PushIndex(L, entry);
	return 1;
}

// Hands the number back so that the check can wrap the reading of an argument; RaiseError leaves
// the function for a bad one.
int CheckedElement(lua_State *L, int number)
{
	if (number < 0 || number >= PT_NUM)
	{
		RaiseError(L, "Invalid element ID (%d)", number);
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
		// The byte is read as signed so that a stored -1, kept as 255, comes back as -1.
		lua_pushinteger(L, int8_t(entry));
		return 1;
	}
	entry = uint8_t(RequiredInteger(L, 3));
	return 0;
}

float OptionalNumber(lua_State *L, int index, float fallback)
{
	return lua_isnoneornil(L, index) ? fallback : float(luaL_checknumber(L, index));
}

GameModel &CurrentModel()
{
	return *LuaScriptInterface::Current()->GetModel();
}

// The default element of the drawing functions: the tool in the first slot of the model, or 0 when
// there is none.
int CurrentElement()
{
	Tool *tool = CurrentModel().GetActiveTool(0);
	return tool ? tool->toolID : 0;
}

// Reads the optional integers of the given arguments with their defaults, in order.
template<size_t Count>
std::array<int32_t, Count> OptionalIntegers(lua_State *L, int first, const std::array<int32_t, Count> &defaults)
{
	std::array<int32_t, Count> values;
	for (size_t argument = 0; argument < Count; ++argument)
	{
		values[argument] = OptionalInteger(L, first + int(argument), defaults[argument]);
	}
	return values;
}

Brush &CheckedBrush(lua_State *L, int number)
{
	// The list goes away on return, but its entries point to the model's brushes, so the returned
	// reference outlives it.
	std::vector<Brush *> brushes = CurrentModel().GetBrushList();
	if (number < 0 || number >= int(brushes.size()))
	{
		RaiseError(L, "Invalid brush id '%d'", number);
	}
	return *brushes[number];
}

// Holds a brush at a script's radius for one call and gives its own radius back however the call ends.
class BrushRadiusScope
{
public:
	BrushRadiusScope(Brush &brush, int rx, int ry) : brush(brush), saved(brush.GetRadius())
	{
		// The old radius has been saved in the initialiser list by now. Negative radii are raised
		// to 0.
		brush.SetRadius(ui::Point(std::max(rx, 0), std::max(ry, 0)));
	}
	~BrushRadiusScope()
	{
		brush.SetRadius(saved);
	}
	// A copy would give the radius back a second time, possibly in the middle of another use.
	BrushRadiusScope(const BrushRadiusScope &) = delete;
	BrushRadiusScope &operator=(const BrushRadiusScope &) = delete;

private:
	Brush &brush;
	ui::Point saved;
};

// Runs work(brush) with the brush number's brush at the radius; work returns how many results it pushed.
template<class Work>
int WithBrush(lua_State *L, int number, int rx, int ry, Work &&work)
{
	// A wrong number raises here, before the scope exists, so the brush's radius has not been
	// touched when the error leaves.
	Brush &brush = CheckedBrush(L, number);
	return LuaNativeCall(L, [&] {
		BrushRadiusScope scope(brush, rx, ry);
		return work(&brush);
	});
}

int CheckedWall(lua_State *L, int wall)
{
	if (wall < 0 || wall >= int(CurrentSimulation().wallTypes.size()))
	{
		RaiseError(L, "Unrecognised wall id '%d'", wall);
	}
	return wall;
}

int CreateParts(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	// The flags default to the simulation's own replace mode and the element to the user's active
	// tool, so a bare position draws as the user would, with brush 0 and radii of 5.
	auto [x, y, rx, ry, element, brush, flags] =
		OptionalIntegers<7>(L, 1, { -1, -1, 5, 5, CurrentElement(), 0, simulation.replaceModeFlags });
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		lua_pushinteger(L, simulation.CreateParts(x, y, element, held, flags));
		return 1;
	});
}

int CreateLine(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	auto [x1, y1, x2, y2, rx, ry, element, brush, flags] =
		OptionalIntegers<9>(L, 1, { -1, -1, -1, -1, 5, 5, CurrentElement(), 0, simulation.replaceModeFlags });
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		simulation.CreateLine(x1, y1, x2, y2, element, held, flags);
		return 0;
	});
}

int CreateBox(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	auto [x1, y1, x2, y2, element, flags] =
		OptionalIntegers<6>(L, 1, { -1, -1, -1, -1, CurrentElement(), simulation.replaceModeFlags });
	return LuaNativeCall(L, [&] {
		simulation.CreateBox(x1, y1, x2, y2, element, flags);
		return 0;
	});
}

int FloodParts(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	auto [x, y, element, replace, flags] =
		OptionalIntegers<5>(L, 1, { -1, -1, CurrentElement(), -1, simulation.replaceModeFlags });
	return LuaNativeCall(L, [&] {
		lua_pushinteger(L, simulation.FloodParts(x, y, element, replace, flags));
		return 1;
	});
}

int CreateWalls(lua_State *L)
{
	auto [x, y, rx, ry, wall] = OptionalIntegers<5>(L, 1, { -1, -1, 0, 0, WL_WALL });
	CheckedWall(L, wall);
	return LuaNativeCall(L, [&] {
		// Walls take no brush: the radii go straight to the simulation and the brush pointer is
		// null.
		lua_pushinteger(L, CurrentSimulation().CreateWalls(x, y, rx, ry, wall, nullptr));
		return 1;
	});
}

int CreateWallLine(lua_State *L)
{
	auto [x1, y1, x2, y2, rx, ry, wall] = OptionalIntegers<7>(L, 1, { -1, -1, -1, -1, 0, 0, WL_WALL });
	CheckedWall(L, wall);
	return LuaNativeCall(L, [&] {
		CurrentSimulation().CreateWallLine(x1, y1, x2, y2, rx, ry, wall, nullptr);
		return 0;
	});
}

int CreateWallBox(lua_State *L)
{
	auto [x1, y1, x2, y2, wall] = OptionalIntegers<5>(L, 1, { -1, -1, -1, -1, WL_WALL });
	CheckedWall(L, wall);
	return LuaNativeCall(L, [&] {
		CurrentSimulation().CreateWallBox(x1, y1, x2, y2, wall);
		return 0;
	});
}

int FloodWalls(lua_State *L)
{
	auto [x, y, wall, replace] = OptionalIntegers<4>(L, 1, { -1, -1, WL_WALL, -1 });
	CheckedWall(L, wall);
	// This wall is not flooded: after the id check the call answers 0.
	if (wall == WL_STRM)
	{
		lua_pushinteger(L, 0);
		return 1;
	}
	return LuaNativeCall(L, [&] {
		lua_pushinteger(L, CurrentSimulation().FloodWalls(x, y, wall, replace));
		return 1;
	});
}

// The tool count stands for the wind tool; beyond it, or below 0, there is no tool.
int CheckedTool(lua_State *L, int tool)
{
	if (tool < 0 || tool > int(CurrentSimulation().tools.size()))
	{
		RaiseError(L, "Invalid tool id '%d'", tool);
	}
	return tool;
}

bool IsWindTool(int tool)
{
	// With 8 tools the ids 0 to 7 are the simulation's and 8 is the wind, the same number that
	// SetConstants publishes as TOOL_WIND.
	return tool == int(CurrentSimulation().tools.size());
}

int ToolBrush(lua_State *L)
{
	auto [x, y, rx, ry, tool, brush] = OptionalIntegers<6>(L, 1, { -1, -1, 5, 5, 0, 0 });
	float strength = OptionalNumber(L, 7, 1.0f);
	// The wind works just along lines, so a brush stroke with it does nothing and reports 0.
	if (IsWindTool(tool))
	{
		lua_pushinteger(L, 0);
		return 1;
	}
	CheckedTool(L, tool);
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		lua_pushinteger(L, CurrentSimulation().ApplyToolBrush(x, y, tool, held, strength));
		return 1;
	});
}

// The wind blows along a finished line as the wind tool's own line does, at the script's strength.
void BlowWind(Brush *brush, ui::Point from, ui::Point to, float strength)
{
	Tool *wind = CurrentModel().GetToolFromIdentifier("DEFAULT_UI_WIND");
	if (!wind)
	{
		return;
	}
	// The tool belongs to the model and is the one the user draws with, so its own strength is put
	// back after the line.
	float saved = wind->strength;
	wind->strength = strength;
	wind->DrawLine(&CurrentSimulation(), brush, from, to, false);
	wind->strength = saved;
}

int ToolLine(lua_State *L)
{
	auto [x1, y1, x2, y2, rx, ry, tool, brush] = OptionalIntegers<8>(L, 1, { -1, -1, -1, -1, 5, 5, 0, 0 });
	float strength = OptionalNumber(L, 9, 1.0f);
	CheckedTool(L, tool);
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		// CheckedTool lets the wind's number pass, so it has to be sorted out here before the
		// number reaches ApplyToolLine.
		if (IsWindTool(tool))
		{
			BlowWind(held, ui::Point(x1, y1), ui::Point(x2, y2), strength);
			return 0;
		}
		CurrentSimulation().ApplyToolLine(x1, y1, x2, y2, tool, held, strength);
		return 0;
	});
}

int ToolBox(lua_State *L)
{
	auto [x1, y1, x2, y2, tool] = OptionalIntegers<5>(L, 1, { -1, -1, -1, -1, 0 });
	float strength = OptionalNumber(L, 6, 1.0f);
	if (IsWindTool(tool))
	{
		lua_pushinteger(L, 0);
		return 1;
	}
	CheckedTool(L, tool);
	return LuaNativeCall(L, [&] {
		CurrentSimulation().ApplyToolBox(x1, y1, x2, y2, tool, strength);
		return 0;
	});
}

int DecoBrush(lua_State *L)
{
	// The default colour is opaque white and mode 0 is DECO_DRAW. The colour parts are handed over
	// unclamped, unlike those of decoColour.
	auto [x, y, rx, ry, r, g, b, a, mode, brush] =
		OptionalIntegers<10>(L, 1, { -1, -1, 5, 5, 255, 255, 255, 255, 0, 0 });
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		CurrentSimulation().ApplyDecorationBrush(x, y, r, g, b, a, mode, held);
		return 0;
	});
}

int DecoLine(lua_State *L)
{
	auto [x1, y1, x2, y2, rx, ry, r, g, b, a, mode, brush] =
		OptionalIntegers<12>(L, 1, { -1, -1, -1, -1, 5, 5, 255, 255, 255, 255, 0, 0 });
	return WithBrush(L, brush, rx, ry, [&](Brush *held) {
		CurrentSimulation().ApplyDecorationLine(x1, y1, x2, y2, r, g, b, a, mode, held);
		return 0;
	});
}

int DecoBox(lua_State *L)
{
	auto [x1, y1, x2, y2, r, g, b, a, mode] =
		OptionalIntegers<9>(L, 1, { -1, -1, -1, -1, 255, 255, 255, 255, 0 });
	return LuaNativeCall(L, [&] {
		CurrentSimulation().ApplyDecorationBox(x1, y1, x2, y2, r, g, b, a, mode);
		return 0;
	});
}

uint8_t ColourPart(lua_State *L, int index)
{
	// Out-of-range parts are clamped and not wrapped: 300 becomes 255 and -5 becomes 0.
	return uint8_t(std::clamp(OptionalInteger(L, index, 255), 0, 255));
}

// The number read as an unsigned 32-bit integer, alpha in the top byte, then red, green and blue.
ui::Colour UnpackedColour(lua_Number value)
{
	constexpr lua_Number RANGE = 4294967296.0;
	// A direct conversion of a double outside the range of uint32_t is undefined, so the value is
	// brought into range first. 4294967297 gives 1, -1 gives 4294967295 (all four parts 255), and
	// NaN or an infinity gives 0.
	lua_Number wrapped = std::isfinite(value) ? std::fmod(std::trunc(value), RANGE) : 0.0;
	uint32_t packed = uint32_t(wrapped < 0 ? wrapped + RANGE : wrapped);
	return ui::Colour(uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed), uint8_t(packed >> 24));
}

int DecoColour(lua_State *L)
{
	int count = lua_gettop(L);
	if (count == 0)
	{
		ui::Colour colour = CurrentModel().GetColourSelectorColour();
		// Pushed as a number because a set alpha goes beyond a signed 32-bit integer: opaque red
		// is 0xFF000000 + 0x00FF0000 = 4294901760, the same value that a nil argument stands for.
		lua_pushnumber(L, lua_Number(uint32_t(colour.Alpha) << 24 | uint32_t(colour.Red) << 16 |
			uint32_t(colour.Green) << 8 | uint32_t(colour.Blue)));
		return 1;
	}
	ui::Colour colour;
	if (count == 1)
	{
		lua_Number value = lua_isnoneornil(L, 1) ? 4294901760.0 : luaL_checknumber(L, 1);
		colour = UnpackedColour(value);
	}
	else
	{
		// With two to four arguments the parts come one by one, and a missing one is 255.
		colour = ui::Colour(ColourPart(L, 1), ColourPart(L, 2), ColourPart(L, 3), ColourPart(L, 4));
	}
	return LuaNativeCall(L, [colour] {
		CurrentModel().SetColourSelectorColour(colour);
		return 0;
	});
}

int ClearSim(lua_State *L)
{
	return LuaNativeCall(L, [] {
		CurrentSimulation().ClearSim();
		// The author record is emptied with the field, so it no longer describes what was cleared.
		Client::Instance().SetAuthorInfo(Json::Value(Json::objectValue));
		return 0;
	});
}

int SaturatedInt(int64_t value)
{
	return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClearRect(lua_State *L)
{
	int x = RequiredInteger(L, 1);
	int y = RequiredInteger(L, 2);
	int64_t w = RequiredInteger(L, 3);
	int64_t h = RequiredInteger(L, 4);
	return LuaNativeCall(L, [&] {
		// ClearArea takes one less than the script's width and height: 10 becomes 9. The
		// subtraction is done in 64 bits and then limited, so the lowest int does not overflow.
		CurrentSimulation().ClearArea(x, y, SaturatedInt(w - 1), SaturatedInt(h - 1));
		return 0;
	});
}

int ResetTemp(lua_State *L)
{
	// Any non-zero argument limits the reset to elements that conduct heat.
	bool onlyConductors = OptionalInteger(L, 1, 0) != 0;
	Simulation &simulation = CurrentSimulation();
	for (int index = 0; index <= simulation.lastParticleIndex; ++index)
	{
		Particle &particle = simulation.parts[index];
		// Free slots and types outside the element table are skipped before the type is used as an
		// index.
		if (particle.type <= 0 || particle.type >= PT_NUM)
		{
			continue;
		}
		const Element &element = simulation.elements[particle.type];
		if (element.HeatConduct || !onlyConductors)
		{
			particle.temp = element.DefaultProperties.temp;
		}
	}
	return 0;
}

// The cells x to x + w and y to y + h (exclusive) that lie in the map, with x and y capped to the last cell.
struct CellRectangle
{
	int64_t left, top, right, bottom;
};

CellRectangle CellsOf(int64_t x, int64_t y, int64_t w, int64_t h)
{
	// A start beyond the map is moved to the last cell rather than dropped, so x = 1000000 with w
	// = 1 covers column XCELLS - 1.
	x = std::min<int64_t>(x, XCELLS - 1);
	y = std::min<int64_t>(y, YCELLS - 1);
	return { x, y, std::min<int64_t>(x + w, XCELLS), std::min<int64_t>(y + h, YCELLS) };
}

void Fill(float (*map)[XCELLS], const CellRectangle &cells, float value)
{
	// The left and top of a rectangle may be negative, so the loops start at 0 at the earliest; an
	// empty or reversed rectangle writes nothing.
	for (int64_t y = std::max<int64_t>(cells.top, 0); y < cells.bottom; ++y)
	{
		for (int64_t x = std::max<int64_t>(cells.left, 0); x < cells.right; ++x)
		{
			map[y][x] = value;
		}
	}
}

int ResetPressure(lua_State *L)
{
	int count = lua_gettop(L);
	// The sign is removed in 64 bits, where the lowest 32-bit value has a positive counterpart.
	int64_t x = std::abs(int64_t(OptionalInteger(L, 1, 0)));
	int64_t y = std::abs(int64_t(OptionalInteger(L, 2, 0)));
	// No arguments mean the whole map, one or two a single cell. With three, as in
	// resetPressure(10, 10, 5), the missing height reaches down to the last row.
	int64_t w = count == 0 ? XCELLS : 1, h = count == 0 ? YCELLS : 1;
	if (count > 2)
	{
		w = std::abs(int64_t(OptionalInteger(L, 3, XCELLS)));
		h = std::abs(int64_t(OptionalInteger(L, 4, YCELLS)));
	}
	Fill(CurrentSimulation().pressureMap, CellsOf(x, y, w, h), 0.0f);
	return 0;
}

// Describes a map for CellMapFunction through pointers to members, so the description is constant
// and the simulation is supplied at the call. Values written are limited to lowest and highest.
struct CellMap
{
	float (*Simulation::*read)[XCELLS];
	float (*Simulation::*written)[XCELLS];
	float lowest, highest;
};

constexpr float UNCLAMPED = std::numeric_limits<float>::infinity();

template<const CellMap &Map>
int CellMapFunction(lua_State *L)
{
	int count = lua_gettop(L);
	// luaL_checktype takes real numbers alone; a numeric string, which luaL_checknumber would
	// accept, raises an error here.
	luaL_checktype(L, 1, LUA_TNUMBER);
	luaL_checktype(L, 2, LUA_TNUMBER);
	int64_t x = LuaToInt32(L, 1);
	int64_t y = LuaToInt32(L, 2);
	// The whole cell has to lie in the field: its right edge, x * CELL + CELL, may be at most
	// XRES, and likewise below. The check also guards the direct read that follows.
	if (x < 0 || y < 0 || x * CELL > XRES - CELL || y * CELL > YRES - CELL)
	{
		return RaiseError(L, "coordinates out of range (%d,%d)", int(x), int(y));
	}
	Simulation &simulation = CurrentSimulation();
	if (count == 2)
	{
		lua_pushnumber(L, (simulation.*Map.read)[y][x]);
		return 1;
	}
	luaL_checktype(L, 3, LUA_TNUMBER);
	int64_t w = 1, h = 1;
	int valueIndex = 3;
	// Three arguments set one cell, as in pressure(10, 10, 5). With more, the size comes before
	// the value: pressure(10, 10, 4, 2, 5) sets 4 by 2 cells to 5.
	if (count != 3)
	{
		luaL_checktype(L, 4, LUA_TNUMBER);
		luaL_checktype(L, 5, LUA_TNUMBER);
		w = LuaToInt32(L, 3);
		h = LuaToInt32(L, 4);
		valueIndex = 5;
	}
	// A pressure of 1000 is stored as 256. The infinite limits of the gravity map let its values
	// through.
	float value = std::clamp(float(lua_tonumber(L, valueIndex)), Map.lowest, Map.highest);
	Fill(simulation.*Map.written, CellsOf(x, y, w, h), value);
	return 0;
}

constexpr CellMap PRESSURE{ &Simulation::pressureMap, &Simulation::pressureMap, -256.0f, 256.0f };
constexpr CellMap AMBIENT_HEAT{ &Simulation::ambientHeatMap, &Simulation::ambientHeatMap, 0.0f, 9999.0f };
constexpr CellMap VELOCITY_X{ &Simulation::velocityXMap, &Simulation::velocityXMap, -256.0f, 256.0f };
constexpr CellMap VELOCITY_Y{ &Simulation::velocityYMap, &Simulation::velocityYMap, -256.0f, 256.0f };
// Gravity is read from one map and written to another: a script sets the mass, and what it reads
// is the value map, so a number just written does not come straight back.
constexpr CellMap GRAVITY{ &Simulation::gravityValueMap, &Simulation::gravityMassMap, -UNCLAMPED, UNCLAMPED };

// A setting read without arguments and written from the first argument by write(L).
template<class Read, class Write>
int Setting(lua_State *L, Read &&read, Write &&write)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushnumber(L, lua_Number(read()));
		return 1;
	}
	write();
	return 0;
}

int FrameRender(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Setting(L, [&] { return simulation.framerender; }, [&] {
		int frames = RequiredInteger(L, 1);
		// Raising leaves before the assignment, so a refused number keeps the old setting.
		if (frames < 0)
		{
			RaiseError(L, "Can't simulate a negative number of frames");
		}
		simulation.framerender = frames;
	});
}

int GSpeed(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Setting(L, [&] { return simulation.gspeed; }, [&] {
		int speed = RequiredInteger(L, 1);
		if (speed <= 0)
		{
			RaiseError(L, "GSPEED must be at least 1");
		}
		simulation.gspeed = speed;
	});
}

int GravityMode(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Setting(L, [&] { return simulation.gravityMode; },
		[&] { simulation.gravityMode = OptionalInteger(L, 1, 0); });
}

int AirMode(lua_State *L)
{
	AirModel &air = *CurrentSimulation().air;
	return Setting(L, [&] { return air.airMode; }, [&] { air.airMode = OptionalInteger(L, 1, 0); });
}

int WaterEqualisation(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Setting(L, [&] { return simulation.waterEqualisation; },
		[&] { simulation.waterEqualisation = OptionalInteger(L, 1, 0); });
}

int AmbientAirTemp(lua_State *L)
{
	AirModel &air = *CurrentSimulation().air;
	return Setting(L, [&] { return air.ambientAirTemp; },
		[&] { air.ambientAirTemp = OptionalNumber(L, 1, 295.15f); });
}

int PrettyVuzidos(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Setting(L, [&] { return simulation.prettyVuzidos; }, [&] {
		simulation.prettyVuzidos = OptionalInteger(L, 1, 0);
		// The quick options are updated after the new value is stored, since they are to reflect
		// it.
		LuaNativeCall(L, [] {
			CurrentModel().UpdateQuickOptions();
			return 0;
		});
	});
}

int GravityGrid(lua_State *L)
{
	GameModel &model = CurrentModel();
	// Given as 1 or 0 because Setting pushes numbers, not booleans.
	return Setting(L, [&] { return model.GetGravityGrid() ? 1 : 0; }, [&] {
		bool shown = OptionalInteger(L, 1, 0) != 0;
		LuaNativeCall(L, [&] {
			model.SetGravityGrid(shown);
			model.UpdateQuickOptions();
			return 0;
		});
	});
}

int EdgeMode(lua_State *L)
{
	GameModel &model = CurrentModel();
	return Setting(L, [&] { return model.GetEdgeMode(); }, [&] {
		// The argument is read before the native call, so an argument error comes up before the
		// model is touched.
		int mode = OptionalInteger(L, 1, 0);
		LuaNativeCall(L, [&] {
			model.SetEdgeMode(mode);
			return 0;
		});
	});
}

// Upvalues: x, y, rx, ry, the bitmap's width and height, the column and row to look at next, the bitmap.
int NextBrushPoint(lua_State *L)
{
	int64_t values[8];
	for (int upvalue = 0; upvalue < 8; ++upvalue)
	{
		values[upvalue] = int64_t(lua_tonumber(L, lua_upvalueindex(upvalue + 1)));
	}
	auto [x, y, rx, ry, width, height, i, j] = values;
	// The string is one of the closure's own values, so the pointer stays valid for this call. It
	// is indexed by position, which makes the zero bytes in it harmless.
	const char *bitmap = lua_tostring(L, lua_upvalueindex(9));
	for (; j < height; ++i)
	{
		if (i >= width)
		{
			// The loop's own ++i follows the continue and turns -1 into column 0 of the next row.
			i = -1;
			++j;
			continue;
		}
		// The bitmap's point (rx, ry) falls on the given position: for x = 100 and rx = 5, column
		// 0 is pixel 95.
		int64_t px = i + x - rx, py = j + y - ry;
		if (bitmap[j * width + i] && px >= 0 && px < XRES && py >= 0 && py < YRES)
		{
			// Keeps the column after the one handed out, so the next call starts past it; the row
			// stays the same until the width is reached.
			lua_pushnumber(L, lua_Number(i + 1));
			lua_replace(L, lua_upvalueindex(7));
			lua_pushnumber(L, lua_Number(j));
			lua_replace(L, lua_upvalueindex(8));
			lua_pushinteger(L, lua_Integer(px));
			lua_pushinteger(L, lua_Integer(py));
			return 2;
		}
	}
	// With the row at the height the loop condition fails at once, so further calls also end.
	lua_pushnumber(L, lua_Number(j));
	lua_replace(L, lua_upvalueindex(8));
	return 0;
}

int BrushPoints(lua_State *L)
{
	int count = lua_gettop(L);
	int x = RequiredInteger(L, 1);
	int y = RequiredInteger(L, 2);
	GameModel &model = CurrentModel();
	ui::Point radius;
	// With fewer than four arguments the user's current brush supplies the radius. If there is no
	// such brush, arguments 3 and 4 are required.
	if (count <= 3 && model.GetBrush())
	{
		radius = model.GetBrush()->GetRadius();
	}
	else
	{
		radius = ui::Point(RequiredInteger(L, 3), RequiredInteger(L, 4));
	}
	int number = OptionalInteger(L, 5, int(model.GetBrushID()));
	return WithBrush(L, number, radius.X, radius.Y, [&](Brush *brush) {
		// The radius is read back from the brush, since negative values were raised to 0 and the
		// radius must fit the size and bitmap taken with it.
		ui::Point held = brush->GetRadius();
		ui::Point size = brush->GetSize();
		for (int64_t value : { int64_t(x), int64_t(y), int64_t(held.X), int64_t(held.Y), int64_t(size.X),
				 int64_t(size.Y), int64_t(0), int64_t(0) })
		{
			lua_pushnumber(L, lua_Number(value));
		}
		std::span<const unsigned char> bitmap = brush->GetBitmap();
		// The bitmap is copied into a Lua string because the brush gets its own radius back when
		// this call ends, before the script asks for the first point.
		lua_pushlstring(L, reinterpret_cast<const char *>(bitmap.data()), bitmap.size());
		lua_pushcclosure(L, NextBrushPoint, 9);
		return 1;
	});
}

GameController &CurrentController()
{
	return *LuaScriptInterface::Current()->GetController();
}

int TakeSnapshot(lua_State *L)
{
	return LuaNativeCall(L, [] {
		CurrentController().HistorySnapshot();
		return 0;
	});
}

int ReloadParticleOrder(lua_State *L)
{
	return LuaNativeCall(L, [] {
		CurrentModel().ReloadParticleOrder();
		return 0;
	});
}

int LoadSave(lua_State *L)
{
	auto [id, instant, date] = OptionalIntegers<3>(L, 1, { 0, 0, 0 });
	return LuaNativeCall(L, [id, instant, date] {
		// Scripts give the instant flag before the date, while the controller takes the date
		// first.
		CurrentController().OpenSavePreview(id, date, instant != 0);
		return 0;
	});
}

int ReloadSave(lua_State *L)
{
	return LuaNativeCall(L, [] {
		CurrentController().ReloadSim();
		return 0;
	});
}

int GetSaveID(lua_State *L)
{
	SaveInfo *save = CurrentModel().GetSave();
	if (!save)
	{
		return 0;
	}
	lua_pushinteger(L, save->GetID());
	return 1;
}

int AdjustCoords(lua_State *L)
{
	auto [x, y] = OptionalIntegers<2>(L, 1, { 0, 0 });
	ui::Point point = CurrentController().TranslatePoint(ui::Point(x, y));
	lua_pushinteger(L, point.X);
	lua_pushinteger(L, point.Y);
	return 2;
}

int SaveStamp(lua_State *L)
{
	// The defaults cover the whole field. Width and height are added to the start to give the
	// second corner: x = 10 with w = 20 reaches 30.
	auto [x, y, w, h] = OptionalIntegers<4>(L, 1, { 0, 0, XRES - 1, YRES - 1 });
	return LuaNativeCall(L, [&] {
		ByteString name = CurrentController().StampRegion(ui::Point(x, y),
			ui::Point(SaturatedInt(int64_t(x) + w), SaturatedInt(int64_t(y) + h)));
		lua_pushlstring(L, name.data(), name.size());
		return 1;
	});
}

// The text of a string or number argument, read from a copy: converting the argument itself would turn a number
// into a string.
ByteString TextOf(lua_State *L, int index)
{
	lua_pushvalue(L, index);
	size_t length = 0;
	const char *text = lua_tolstring(L, -1, &length);
	// Copied before the pop, after which the string may be collected.
	ByteString copy(text, length);
	lua_pop(L, 1);
	return copy;
}

// The stamp name that a number gives: its entry in the stamp list.
ByteString NumberedStamp(lua_State *L, int index)
{
	int number = OptionalInteger(L, index, 0);
	Client &client = Client::Instance();
	int count = client.GetStampCount();
	// List positions count from 0, so a number equal to the count is already invalid.
	if (number < 0 || number >= count)
	{
		RaiseError(L, "Invalid stamp ID: %d", number);
	}
	return client.GetStamps(0, count)[number];
}

int LoadStamp(lua_State *L)
{
	int x = OptionalInteger(L, 2, 0);
	int y = OptionalInteger(L, 3, 0);
	// A number is first tried as a stamp's name and, if that loads no usable save, as a position
	// in the stamp list. A string is a name and nothing else.
	bool numbered = lua_type(L, 1) == LUA_TNUMBER;
	if (!numbered && lua_type(L, 1) != LUA_TSTRING)
	{
		lua_pushnil(L);
		return 1;
	}
	Client &client = Client::Instance();
	std::unique_ptr<SaveFile> stamp = client.LoadStamp(TextOf(L, 1));
	if (!stamp || (numbered && !stamp->GetGameSave()))
	{
		// Let go before NumberedStamp, which may leave with a Lua error.
		stamp.reset();
		if (!numbered)
		{
			lua_pushnil(L);
			return 1;
		}
		ByteString name = NumberedStamp(L, 1);
		stamp = client.LoadStamp(name);
	}
	return LuaNativeCall(L, [&] {
		GameSave *save = stamp ? stamp->GetGameSave() : nullptr;
		// Pressure is loaded too unless the view reports its shift behaviour.
		bool includePressure = !CurrentController().GetView()->ShiftBehaviour();
		// A missing stamp, one without a save and a failed load (LoadAt not 0) all give nil.
		if (!save || CurrentSimulation().LoadAt(save, includePressure, x, y) != 0)
		{
			lua_pushnil(L);
			return 1;
		}
		if (!save->authors.empty())
		{
			// The type is set on a copy, so the save keeps its own author record while the client
			// merges the marked one.
			Json::Value authors = save->authors;
			authors["type"] = "luastamp";
			client.MergeAuthorship(authors);
		}
		lua_pushinteger(L, 1);
		return 1;
	});
}

int DeleteStamp(lua_State *L)
{
	Client &client = Client::Instance();
	std::vector<ByteString> names = client.GetStamps(0, client.GetStampCount());
	if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER)
	{
		ByteString given = TextOf(L, 1);
		// Names go before positions: with a stamp named "3", deleteStamp(3) removes that one and
		// not the entry at position 3.
		auto found = std::find(names.begin(), names.end(), given);
		if (found != names.end())
		{
			return LuaNativeCall(L, [&] {
				client.RemoveStamp(*found);
				return 0;
			});
		}
	}
	if (lua_type(L, 1) == LUA_TNUMBER)
	{
		ByteString name = NumberedStamp(L, 1);
		return LuaNativeCall(L, [&] {
			client.RemoveStamp(name);
			return 0;
		});
	}
	// An unknown name is ignored without a result; an argument that is neither string nor number
	// gives -1.
	if (lua_type(L, 1) == LUA_TSTRING)
	{
		return 0;
	}
	lua_pushinteger(L, -1);
	return 1;
}

constexpr int MAX_SIGNS = 16;
constexpr size_t MAX_SIGN_TEXT = 45;

// The proxy's sign position (0-based) as its "id" field gives it.
int SignPosition(lua_State *L)
{
	lua_getfield(L, 1, "id");
	// Scripts count signs from 1 and can overwrite the proxy's id, so callers must check the
	// position before using it.
	int position = LuaToInt32(L, -1) - 1;
	lua_pop(L, 1);
	return position;
}

String SignText(lua_State *L, int index)
{
	size_t length = 0;
	const char *text = luaL_checklstring(L, index, &length);
	String cleaned = CleanText(ByteString(text, length).DecodeUtf8(true), false, true, true, false);
	// Cut after cleaning, so the 45 characters are counted in the text that remains.
	return cleaned.substr(0, MAX_SIGN_TEXT);
}

void PushText(lua_State *L, const String &text)
{
	ByteString bytes = text.EncodeUtf8();
	lua_pushlstring(L, bytes.data(), bytes.size());
}

// Runs for fields that the proxy table lacks, so "id" is found there and does not arrive here. An
// id outside 1 to 16 raises, while a valid id with no sign behind it reads as nil.
int SignIndex(lua_State *L)
{
	std::string key = luaL_checkstring(L, 2);
	int position = SignPosition(L);
	if (position < 0 || position >= MAX_SIGNS)
	{
		return RaiseError(L, "Invalid sign ID (stop messing with things): %d", position);
	}
	Simulation &simulation = CurrentSimulation();
	if (position >= int(simulation.signs.size()))
	{
		lua_pushnil(L);
		return 1;
	}
	const Sign &sign = simulation.signs[position];
	if (key == "text" || key == "displayText")
	{
		PushText(L, key == "text" ? sign.text : sign.GetDisplayText(&simulation, false, nullptr));
		return 1;
	}
	// The stored numbers are tried first; the rectangle below has to be computed from the display
	// text.
	const std::pair<const char *, int> numbers[] = { { "justification", int(sign.justification) }, { "x", sign.x },
		{ "y", sign.y } };
	for (auto [name, value] : numbers)
	{
		if (key == name)
		{
			lua_pushinteger(L, value);
			return 1;
		}
	}
	int x0 = 0, y0 = 0, width = 0, height = 0;
	sign.GetDisplayText(&simulation, x0, y0, width, height, true, nullptr, &Canvas::TextWidth);
	const std::pair<const char *, int> rectangle[] = { { "screenX", x0 }, { "screenY", y0 }, { "width", width },
		{ "height", height } };
	for (auto [name, value] : rectangle)
	{
		if (key == name)
		{
			lua_pushinteger(L, value);
			return 1;
		}
	}
	lua_pushnil(L);
	return 1;
}

int CheckedJustification(lua_State *L, int justification)
{
	if (justification < 0 || justification > 3)
	{
		RaiseError(L, "Invalid justification");
	}
	return justification;
}

int CheckedCoordinate(lua_State *L, int value, int limit, const char *message)
{
	if (value < 0 || value >= limit)
	{
		// The message goes through %s so that a percent sign in it would not be read as a format.
		RaiseError(L, "%s", message);
	}
	return value;
}

// Handles assignments to fields that the proxy lacks. Each value is checked before it is stored,
// and an unknown name is ignored without an error.
int SignNewIndex(lua_State *L)
{
	std::string key = luaL_checkstring(L, 2);
	int position = SignPosition(L);
	if (position < 0 || position >= MAX_SIGNS)
	{
		return RaiseError(L, "Invalid sign ID (stop messing with things)");
	}
	Simulation &simulation = CurrentSimulation();
	if (position >= int(simulation.signs.size()))
	{
		return RaiseError(L, "Sign doesn't exist");
	}
	Sign &sign = simulation.signs[position];
	if (key == "text")
	{
		String text = SignText(L, 3);
		// Tested after cleaning, which may have removed everything from a text that was not empty.
		if (text.empty())
		{
			return RaiseError(L, "Text is empty");
		}
		sign.text = text;
	}
	else if (key == "justification")
	{
		sign.justification = Sign::Justification(CheckedJustification(L, RequiredInteger(L, 3)));
	}
	else if (key == "x")
	{
		sign.x = CheckedCoordinate(L, RequiredInteger(L, 3), XRES, "Invalid X coordinate");
	}
	else if (key == "y")
	{
		sign.y = CheckedCoordinate(L, RequiredInteger(L, 3), YRES, "Invalid Y coordinate");
	}
	else if (key == "displayText" || key == "screenX" || key == "screenY" || key == "width" || key == "height")
	{
		return RaiseError(L, "That property can't be directly set");
	}
	return 0;
}

int SignNew(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	if (simulation.signs.size() >= MAX_SIGNS)
	{
		lua_pushnil(L);
		return 1;
	}
	String text = SignText(L, 1);
	int x = RequiredInteger(L, 2);
	int y = RequiredInteger(L, 3);
	int justification = CheckedJustification(L, OptionalInteger(L, 4, 1));
	CheckedCoordinate(L, x, XRES, "Invalid X coordinate");
	CheckedCoordinate(L, y, YRES, "Invalid Y coordinate");
	return LuaNativeCall(L, [&] {
		simulation.signs.emplace_back(text, x, y, Sign::Justification(justification));
		// The new sign goes to the end, so the count is also its id: the third sign returns 3.
		lua_pushinteger(L, lua_Integer(simulation.signs.size()));
		return 1;
	});
}

int SignDelete(lua_State *L)
{
	int id = RequiredInteger(L, 1);
	std::vector<Sign> &signs = CurrentSimulation().signs;
	if (id < 1 || id > int(signs.size()))
	{
		return RaiseError(L, "Sign doesn't exist");
	}
	// Later signs move down by one: after deleting 2 of 3, the former sign 3 is reached as
	// signs[2].
	signs.erase(signs.begin() + (id - 1));
	return 0;
}

void SetSignTable(lua_State *L)
{
	lua_newtable(L);
	// All 16 proxies are made once, whether or not a sign exists; each looks its sign up by
	// position at the moment of use.
	for (int id = 1; id <= MAX_SIGNS; ++id)
	{
		lua_newtable(L);
		lua_pushinteger(L, id);
		lua_setfield(L, -2, "id");
		lua_newtable(L);
		lua_pushcfunction(L, SignIndex);
		lua_setfield(L, -2, "__index");
		lua_pushcfunction(L, SignNewIndex);
		lua_setfield(L, -2, "__newindex");
		lua_setmetatable(L, -2);
		lua_rawseti(L, -2, id);
	}
	lua_pushcfunction(L, SignNew);
	lua_setfield(L, -2, "new");
	lua_pushcfunction(L, SignDelete);
	lua_setfield(L, -2, "delete");
	lua_setfield(L, -2, "signs");
}

const luaL_Reg FUNCTIONS[] = {
	{ "partNeighbours", PartNeighbours },
	{ "partChangeType", PartChangeType },
	{ "partCreate", PartCreate },
	{ "partProperty", PartProperty },
	{ "partPosition", PartPosition },
	{ "partID", PartID },
	{ "partKill", PartKill },
	{ "pressure", CellMapFunction<PRESSURE> },
	{ "ambientHeat", CellMapFunction<AMBIENT_HEAT> },
	{ "velocityX", CellMapFunction<VELOCITY_X> },
	{ "velocityY", CellMapFunction<VELOCITY_Y> },
	{ "gravMap", CellMapFunction<GRAVITY> },
	{ "createParts", CreateParts },
	{ "createLine", CreateLine },
	{ "createBox", CreateBox },
	{ "floodParts", FloodParts },
	{ "createWalls", CreateWalls },
	{ "createWallLine", CreateWallLine },
	{ "createWallBox", CreateWallBox },
	{ "floodWalls", FloodWalls },
	{ "toolBrush", ToolBrush },
	{ "toolLine", ToolLine },
	{ "toolBox", ToolBox },
	{ "decoBrush", DecoBrush },
	{ "decoLine", DecoLine },
	{ "decoBox", DecoBox },
	{ "decoColour", DecoColour },
	{ "clearSim", ClearSim },
	{ "clearRect", ClearRect },
	{ "resetTemp", ResetTemp },
	{ "resetPressure", ResetPressure },
	{ "saveStamp", SaveStamp },
	{ "loadStamp", LoadStamp },
	{ "deleteStamp", DeleteStamp },
	{ "loadSave", LoadSave },
	{ "reloadSave", ReloadSave },
	{ "getSaveID", GetSaveID },
	{ "adjustCoords", AdjustCoords },
	{ "prettyVuzidos", PrettyVuzidos },
	{ "gravityGrid", GravityGrid },
	{ "edgeMode", EdgeMode },
	{ "gravityMode", GravityMode },
	{ "airMode", AirMode },
	{ "waterEqualisation", WaterEqualisation },
	{ "ambientAirTemp", AmbientAirTemp },
	{ "elementCount", ElementCount },
	{ "can_move", CanMove },
	{ "brush", BrushPoints },
	{ "parts", Parts },
	{ "pmap", MapEntry<&Simulation::pmap> },
	{ "photons", MapEntry<&Simulation::photons> },
	{ "neighbours", Neighbours },
	{ "framerender", FrameRender },
	{ "gspeed", GSpeed },
	{ "takeSnapshot", TakeSnapshot },
	{ "reloadParticleOrder", ReloadParticleOrder },
	{ nullptr, nullptr },
};

void SetInteger(lua_State *L, const char *name, lua_Integer value)
{
	lua_pushinteger(L, value);
	lua_setfield(L, -2, name);
}

void SetConstants(lua_State *L)
{
	// NUM_PARTS is just a starting value here; the frame tick stores the current count in it.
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
	// Taken from the tool list and not written as a number, so it keeps matching IsWindTool when
	// tools are added.
	SetInteger(L, "TOOL_WIND", lua_Integer(CurrentSimulation().tools.size()));
}

void SetFieldNumbers(lua_State *L)
{
	const std::vector<PropertyDescriptor> &properties = Particle::GetProperties();
	for (size_t row = 0; row < properties.size(); ++row)
	{
		std::string name = "FIELD_" + properties[row].Name;
		// The parameter is unsigned because toupper is undefined for negative character values.
		std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
		// The row number is what ResolveField accepts: a property named "life" in row 4 would give
		// FIELD_LIFE = 4.
		SetInteger(L, name.c_str(), lua_Integer(row));
	}
}

// Second names of functions, which must be the same function values.
const std::pair<const char *, const char *> ALIASES[] = {
	{ "partNeighbors", "partNeighbours" },
	{ "neighbors", "neighbours" },
	{ "decoColor", "decoColour" },
	{ "waterEqualization", "waterEqualisation" },
};
}

void RegisterSimulationTable(lua_State *L)
{
	luaL_register(L, "simulation", FUNCTIONS);
	// The table must be filled by now, since each alias copies a function value out of it.
	for (auto [alias, name] : ALIASES)
	{
		lua_getfield(L, -1, name);
		lua_setfield(L, -2, alias);
	}
	// Duplicated because lua_setglobal pops its value and the calls below still need the table on
	// top. The constants they add show under both names, as it is one table.
	lua_pushvalue(L, -1);
	lua_setglobal(L, "sim");
	SetConstants(L);
	SetFieldNumbers(L);
	SetSignTable(L);
	lua_pop(L, 1);
}
