/*
 * Lets scripts read and write particle fields and element properties through Lua tables whose
 * metatables call back into C++. RegisterLegacyProxies builds the tables; a later access to a key
 * that a table does not hold itself reaches an index or newindex handler, which checks the key,
 * finds the record in the current simulation and moves one value. An element proxy carries its
 * number in its own "id" field, while the single particle proxy depends on the shared
 * selectedParticle. Element names resolve to property descriptors, and PushPropertyValue and
 * SetPropertyValue do the typed access from those.
 */
#include "scripting/LuaLegacyProxies.h"

#include "graphics/Renderer.h"
#include "gui/game/GameModel.h"
#include "scripting/CommandInterface.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaProperty.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/Element.h"
#include "simulation/Particle.h"
#include "simulation/PropertyDescriptor.h"
#include "simulation/Simulation.h"

#include <lua.hpp>

#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace
{
// The particle that the one shared proxy acts on: the index "parts" was last indexed with.
int selectedParticle = 0;

using LegacyNames = std::map<ByteString, const PropertyDescriptor *>;

// The two sets are kept apart, so a transition name used on "el", or a plain property name used on
// "eltransition", ends in "Invalid property".
struct LegacyNameTables
{
	LegacyNames element;
	LegacyNames transition;
};

// Each pair holds the script's key first and the descriptor's name second. These keys keep their
// inner capitals, and the lookup is case-sensitive.
const char *const TRANSITION_NAMES[][2] = {
	{ "presLowValue", "LowPressure" },
	{ "presLowType", "LowPressureTransition" },
	{ "presHighValue", "HighPressure" },
	{ "presHighType", "HighPressureTransition" },
	{ "tempLowValue", "LowTemperature" },
	{ "tempLowType", "LowTemperatureTransition" },
	{ "tempHighValue", "HighTemperature" },
	{ "tempHighType", "HighTemperatureTransition" },
};

ByteString LowerCase(ByteString text)
{
	for (char &c : text)
	{
		// std::tolower is undefined for negative values other than EOF, so bytes above 127 have to
		// pass through unsigned char first.
		c = char(std::tolower(static_cast<unsigned char>(c)));
	}
	return text;
}

// The element rows keep their names in lower case, but for three older spellings.
ByteString ElementLegacyName(const ByteString &row)
{
	if (row == "MenuVisible")
	{
		return "menu";
	}
	if (row == "Temperature")
	{
		return "heat";
	}
	if (row == "HeatConduct")
	{
		return "hconduct";
	}
	return LowerCase(row);
}

LegacyNameTables BuildLegacyNames()
{
	LegacyNameTables tables;
	for (const PropertyDescriptor &property : Element::GetProperties())
	{
		bool transition = false;
		for (const auto &names : TRANSITION_NAMES)
		{
			if (property.Name == names[1])
			{
				// The map keeps the descriptor's address for the rest of the run, so the list from
				// Element::GetProperties must stay in place that long.
				tables.transition[names[0]] = &property;
				transition = true;
			}
		}
		// Transition rows stay out of the element names, and PhotonReflectWavelengths gets no
		// legacy name in either table.
		if (!transition && property.Name != "PhotonReflectWavelengths")
		{
			tables.element[ElementLegacyName(property.Name)] = &property;
		}
	}
	return tables;
}

const LegacyNameTables &Names()
{
	static const LegacyNameTables tables = BuildLegacyNames();
	return tables;
}

// lua_error does not return; the int result only lets a handler write "return RaiseMessage(...)".
// SelectedIndex and CheckedAccess call it without a return and rely on control not coming back.
int RaiseMessage(lua_State *L, const char *message)
{
	lua_pushstring(L, message);
	return lua_error(L);
}

Simulation &CurrentSimulation()
{
	return *LuaScriptInterface::Current()->GetModel()->GetSimulation();
}

ByteString OptionalKey(lua_State *L)
{
	size_t length = 0;
	const char *key = luaL_optlstring(L, 2, "", &length);
	return ByteString(key, length);
}

int32_t OptionalInteger(lua_State *L, int index, int32_t fallback)
{
	if (lua_isnoneornil(L, index))
	{
		return fallback;
	}
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

// ---------------------------------------------------------------------------------------------------------------
// Particles

int PartsIndex(lua_State *L)
{
	// A nil index counts as 0, so parts[nil] selects particle 0. Valid indices run from 0 to
	// MAX_PARTICLES - 1, and a rejected one leaves the earlier selection in place.
	int32_t index = OptionalInteger(L, 2, 0);
	if (index < 0 || index >= MAX_PARTICLES)
	{
		return RaiseMessage(L, "array index out of bounds");
	}
	selectedParticle = index;
	// The same proxy is handed out for every index. After a = parts[1] and b = parts[2], both
	// names hold one table, and a.x reads particle 2.
	lua_pushvalue(L, lua_upvalueindex(1));
	return 1;
}

int PartsReadOnly(lua_State *L)
{
	return RaiseMessage(L, "table readonly");
}

char *FieldAddress(Particle &particle, size_t offset)
{
	return reinterpret_cast<char *>(&particle) + offset;
}

// The selected index when the proxy may use it, else the error "Out of range".
int SelectedIndex(lua_State *L)
{
	if (selectedParticle < 0 || selectedParticle >= MAX_PARTICLES)
	{
		RaiseMessage(L, "Out of range");
	}
	return selectedParticle;
}

int ParticleProxyIndex(lua_State *L)
{
	ByteString key = OptionalKey(L);
	int index = SelectedIndex(L);
	CommandInterface::FieldKind kind = CommandInterface::Integer;
	std::optional<size_t> offset = CommandInterface::FindParticleField(key, kind);
	// The field table is asked first; "id" is answered here from the index because it is not
	// stored in the particle. The write handler has no such case, so there "id" is an invalid
	// property unless the field table knows it.
	if (!offset)
	{
		if (key != "id")
		{
			return RaiseMessage(L, "Invalid property");
		}
		lua_pushinteger(L, index);
		return 1;
	}
	char *field = FieldAddress(CurrentSimulation().parts[index], *offset);
	if (kind == CommandInterface::Float)
	{
		lua_pushnumber(L, *reinterpret_cast<float *>(field));
	}
	else
	{
		// ElementType fields are read here too: only writing a type needs special treatment.
		lua_pushinteger(L, *reinterpret_cast<int32_t *>(field));
	}
	return 1;
}

// The pixel of a position that a script may have set to anything, saturated into the int range.
int PixelOf(float coordinate)
{
	// Written as a negated comparison so that NaN, which compares false with everything, also ends
	// here instead of reaching the int conversion, which would be undefined for it.
	if (!(coordinate > float(std::numeric_limits<int>::min())))
	{
		return std::numeric_limits<int>::min();
	}
	// The largest int, 2147483647, has no exact float, so the bound is the negated minimum,
	// exactly 2147483648. A coordinate of 3e9 gives the largest int, and 12.7 passes both tests
	// and is cut to 12.
	if (coordinate >= -float(std::numeric_limits<int>::min()))
	{
		return std::numeric_limits<int>::max();
	}
	return int(coordinate);
}

int ParticleProxyNewIndex(lua_State *L)
{
	ByteString key = OptionalKey(L);
	int index = SelectedIndex(L);
	Simulation &simulation = CurrentSimulation();
	Particle &particle = simulation.parts[index];
	// Checked before the key, so a write to a particle of type 0 reports "Dead particle" even when
	// the property name is wrong too. Reading such a particle is allowed.
	if (!particle.type)
	{
		return RaiseMessage(L, "Dead particle");
	}
	CommandInterface::FieldKind kind = CommandInterface::Integer;
	std::optional<size_t> offset = CommandInterface::FindParticleField(key, kind);
	if (!offset)
	{
		return RaiseMessage(L, "Invalid property");
	}
	char *field = FieldAddress(particle, *offset);
	switch (kind)
	{
	case CommandInterface::Float:
		*reinterpret_cast<float *>(field) = lua_isnoneornil(L, 3) ? 0.0f : float(luaL_checknumber(L, 3));
		return 0;
	case CommandInterface::Integer:
		*reinterpret_cast<int32_t *>(field) = OptionalInteger(L, 3, 0);
		return 0;
	case CommandInterface::ElementType:
		break;
	}
	int type = OptionalInteger(L, 3, 0);
	// A type is not stored directly like the other fields: ChangePartType makes the change, given
	// the pixel the particle is on. A missing value asks for type 0.
	return LuaNativeCall(L, [&simulation, &particle, index, type] {
		simulation.ChangePartType(index, PixelOf(particle.x), PixelOf(particle.y), type);
		return 0;
	});
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

// The row that the key names in the table, and the element of the proxy; the errors in the order scripts meet
// them.
struct ElementAccess
{
	const PropertyDescriptor *row;
	Element *element;
};

// Serves all four element handlers; the caller picks the name table. The key is judged before the
// proxy, so an unknown property is reported even for a bad element number.
ElementAccess CheckedAccess(lua_State *L, const LegacyNames &names)
{
	ByteString key = OptionalKey(L);
	auto found = names.find(key);
	if (found == names.end())
	{
		RaiseMessage(L, "Invalid property");
	}
	luaL_checktype(L, 1, LUA_TTABLE);
	lua_pushliteral(L, "id");
	// The raw read keeps a proxy without an "id" from calling its own index handler again.
	lua_rawget(L, 1);
	int32_t number = LuaToInt32(L, -1);
	lua_pop(L, 1);
	Simulation &simulation = CurrentSimulation();
	// "id" is an ordinary field that a script can overwrite, and an element can be disabled after
	// its proxy was made, so the number is checked at every access. The range tests must come
	// before the array is read.
	if (number < 0 || number >= PT_NUM || !simulation.elements[number].Enabled)
	{
		RaiseMessage(L, "Invalid index");
	}
	return { found->second, &simulation.elements[number] };
}

int ElementProxyIndex(lua_State *L)
{
	ElementAccess access = CheckedAccess(L, Names().element);
	PushPropertyValue(L, *access.row, access.element);
	return 1;
}

int ElementProxyNewIndex(lua_State *L)
{
	ElementAccess access = CheckedAccess(L, Names().element);
	SetPropertyValue(L, *access.row, access.element, 3);
	// Menus, the movement table and cached graphics are derived from element properties, so they
	// are refreshed after the new value is stored. Clearing "ready" for every element drops the
	// cached graphics of them all.
	return LuaNativeCall(L, [] {
		GameModel &model = *LuaScriptInterface::Current()->GetModel();
		model.BuildMenus();
		model.GetSimulation()->InitCanMove();
		Renderer &renderer = *model.GetRenderer();
		for (int number = 0; number < PT_NUM; ++number)
		{
			renderer.graphicsCache[number].ready = 0;
		}
		return 0;
	});
}

int TransitionProxyIndex(lua_State *L)
{
	ElementAccess access = CheckedAccess(L, Names().transition);
	PushPropertyValue(L, *access.row, access.element);
	return 1;
}

int TransitionProxyNewIndex(lua_State *L)
{
	ElementAccess access = CheckedAccess(L, Names().transition);
	if (access.row->Type == PropertyType::TransitionType)
	{
		luaL_checknumber(L, 3);
		int32_t target = LuaToInt32(L, 3);
		// The range tests guard the array read. Besides enabled elements, exactly -1 and PT_NUM
		// are accepted: -1 leaves "enabled" false yet passes the next test, while -2 raises the
		// error before anything is stored.
		bool enabled = target >= 0 && target < PT_NUM && CurrentSimulation().elements[target].Enabled;
		if (target != -1 && target != PT_NUM && !enabled)
		{
			return RaiseMessage(L, "Invalid element");
		}
	}
	SetPropertyValue(L, *access.row, access.element, 3);
	return 0;
}

// Expects the table that receives the metatable on top of the stack and leaves it there.
void SetMetatable(lua_State *L, lua_CFunction index, lua_CFunction newIndex)
{
	lua_createtable(L, 0, 2);
	lua_pushcfunction(L, index);
	lua_setfield(L, -2, "__index");
	lua_pushcfunction(L, newIndex);
	lua_setfield(L, -2, "__newindex");
	lua_setmetatable(L, -2);
}

// A table of proxies {id = n}, one per element number, under the element's name in lower case; equal names end
// in the highest number's proxy.
void PushElementProxies(lua_State *L, lua_CFunction index, lua_CFunction newIndex)
{
	Simulation &simulation = CurrentSimulation();
	lua_newtable(L);
	// Element 0 gets no proxy. Disabled elements do get one, and CheckedAccess refuses it until
	// they are enabled.
	for (int number = 1; number < PT_NUM; ++number)
	{
		ByteString key = LowerCase(simulation.elements[number].Name.EncodeUtf8());
		lua_pushlstring(L, key.data(), key.size());
		lua_createtable(L, 0, 1);
		lua_pushinteger(L, number);
		lua_setfield(L, -2, "id");
		SetMetatable(L, index, newIndex);
		lua_settable(L, -3);
	}
}
}

void RegisterLegacyProxies(lua_State *L)
{
	// The one particle proxy lives as an upvalue of the parts table's index function, which hands it out.
	lua_newtable(L);
	lua_newtable(L);
	SetMetatable(L, ParticleProxyIndex, ParticleProxyNewIndex);
	lua_createtable(L, 0, 2);
	// The stack holds parts, proxy, metatable; the insert swaps the last two, so the proxy is on
	// top for lua_pushcclosure to take as its upvalue and the metatable is left below for the
	// handlers.
	lua_insert(L, -2);
	lua_pushcclosure(L, PartsIndex, 1);
	lua_setfield(L, -2, "__index");
	lua_pushcfunction(L, PartsReadOnly);
	lua_setfield(L, -2, "__newindex");
	lua_setmetatable(L, -2);
	lua_setfield(L, -2, "parts");
	PushElementProxies(L, ElementProxyIndex, ElementProxyNewIndex);
	lua_setfield(L, -2, "el");
	PushElementProxies(L, TransitionProxyIndex, TransitionProxyNewIndex);
	lua_setfield(L, -2, "eltransition");
	// Builds the name tables now, rather than during a script's first element access.
	Names();
}
