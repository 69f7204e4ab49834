/*
 * Implements a flat set of script functions over the simulation, the game's controller and model,
 * the screen and the dialogs, and adds them to the table on top of the Lua stack. A function
 * usually reads and checks its arguments first, raising errors with RaiseError, and then does the
 * work that may run deep into the program inside LuaNativeCall. The game objects are fetched
 * afresh through the current script interface instead of being stored. Between calls only the
 * particle cursor and the screenshot counter are kept here.
 */
#include "scripting/LuaLegacy.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "client/http/Request.h"
#include "client/http/StatusText.h"
#include "common/ImageWriters.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "graphics/WindowSize.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/dialogs/ErrorMessage.h"
#include "gui/dialogs/InformationMessage.h"
#include "gui/dialogs/TextPrompt.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "scripting/CommandInterface.h"
#include "scripting/LuaInteger.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaScriptInterface.h"
#include "simulation/Element.h"
#include "simulation/Gravity.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A map entry holds the element number in its low 9 bits and the particle's index above them: 1541
// is 3 * 512 + 5, so particle 3 of element 5.
constexpr int PMAPBITS = 9;
constexpr int MENU_COUNT = 16;
constexpr int HIGHEST_WALL = WL_NUM - 1;
// 64 bits wide, so that sums and differences with any 32-bit script argument cannot overflow.
constexpr int64_t SCREEN_WIDTH = WINDOWW;
constexpr int64_t SCREEN_HEIGHT = WINDOWH;

// The particle cursor of "start_getPartIndex" and its partners, and the number of the next script screenshot;
// both live as long as the program.
int startedCursor = 0;
int screenshotCounter = 0;

// The message alone, formatted with printf's rules, without the position of the calling line.
template<class... Arguments>
int RaiseError(lua_State *L, const char *format, Arguments... arguments)
{
	// Longer messages are cut at 511 bytes. lua_pushstring makes its own copy, so the buffer is no
	// longer needed when lua_error leaves.
	char message[512];
	std::snprintf(message, sizeof(message), format, arguments...);
	lua_pushstring(L, message);
	// This does not return; the int result only lets callers write "return RaiseError(...)".
	return lua_error(L);
}

LuaScriptInterface &Interface()
{
	// This accessor and the three below it test no pointer, so they may be used only while a
	// script interface with its model, controller and simulation exists.
	return *LuaScriptInterface::Current();
}

GameModel &Model()
{
	return *Interface().GetModel();
}

GameController &Controller()
{
	return *Interface().GetController();
}

Simulation &CurrentSimulation()
{
	return *Model().GetSimulation();
}

Canvas &Screen(lua_State *L)
{
	// The canvas may be null, and then the drawing function ends in a script error; RaiseError
	// does not come back, so the dereference below is reached with a canvas only.
	Canvas *canvas = ui::Engine::Instance().canvas;
	if (!canvas)
	{
		RaiseError(L, "No drawing surface");
	}
	return *canvas;
}

int32_t RequiredInteger(lua_State *L, int index)
{
	// Checked first because LuaToInt32 would turn a value that is no number into 0 without
	// complaint. Texts that read as numbers, such as "12", pass.
	luaL_checknumber(L, index);
	return LuaToInt32(L, index);
}

int32_t OptionalInteger(lua_State *L, int index, int32_t fallback)
{
	// The fallback covers a missing argument or nil only; any other value that is no number still
	// raises an error.
	return lua_isnoneornil(L, index) ? fallback : RequiredInteger(L, index);
}

// The absolute value, taken in 64 bits so that the most negative integer has one.
int64_t Absolute(int32_t value)
{
	return value < 0 ? -int64_t(value) : int64_t(value);
}

int64_t OptionalAbsolute(lua_State *L, int index, int32_t fallback)
{
	return Absolute(OptionalInteger(L, index, fallback));
}

float OptionalNumber(lua_State *L, int index, float fallback)
{
	return lua_isnoneornil(L, index) ? fallback : float(luaL_checknumber(L, index));
}

ByteString OptionalBytes(lua_State *L, int index, const char *fallback)
{
	size_t length = 0;
	const char *text = luaL_optlstring(L, index, fallback, &length);
	// Built with the length from Lua, so zero bytes inside the text do not end it.
	return ByteString(text, length);
}

String OptionalText(lua_State *L, int index, const char *fallback)
{
	return OptionalBytes(L, index, fallback).DecodeUtf8(true);
}

void PushText(lua_State *L, const String &text)
{
	ByteString bytes = text.EncodeUtf8();
	lua_pushlstring(L, bytes.data(), bytes.size());
}

// Pushes the number 1 or 0, not a boolean, and returns the result count that a Lua function has to
// report.
int PushFlag(lua_State *L, bool flag)
{
	lua_pushinteger(L, flag ? 1 : 0);
	return 1;
}

int ColourComponent(lua_State *L, int index)
{
	// Out-of-range values go to the nearest limit, -5 to 0 and 300 to 255; a missing component
	// counts as 255.
	return std::clamp(OptionalInteger(L, index, 255), 0, 255);
}

struct Colour
{
	int r, g, b, a;
};

Colour ColourArguments(lua_State *L, int first)
{
	return { ColourComponent(L, first), ColourComponent(L, first + 1), ColourComponent(L, first + 2),
		ColourComponent(L, first + 3) };
}

bool IsEnabledElement(int64_t number)
{
	// The range test has to stand before the array access, since the number may come straight from
	// a script.
	return number >= 0 && number < PT_NUM && CurrentSimulation().elements[number].Enabled;
}

int ElementByName(lua_State *L, int index)
{
	ByteString name = OptionalBytes(L, index, "");
	int element = CurrentSimulation().ElementIdByName(name);
	// A negative result stands for an unknown name, so callers only ever receive a number from 0
	// up.
	if (element < 0)
	{
		RaiseError(L, "Unrecognised element '%s'", name.c_str());
	}
	return element;
}

int CheckedElementNumber(lua_State *L, int32_t number)
{
	if (!IsEnabledElement(number))
	{
		RaiseError(L, "Unrecognised element number '%d'", int(number));
	}
	return number;
}

// The entry of the particle at a pixel of the field: the ordinary particle's, else the energy particle's.
uint32_t EntryAt(Simulation &simulation, int x, int y)
{
	uint32_t entry = simulation.pmap[y][x];
	return entry ? entry : simulation.photons[y][x];
}

// The offset must be one that FindParticleField gave for an integer kind; with a float's offset
// the raw bits would be read as an integer. FloatField has the mirrored rule.
int32_t &IntegerField(Particle &particle, size_t offset)
{
	return *reinterpret_cast<int32_t *>(reinterpret_cast<char *>(&particle) + offset);
}

float &FloatField(Particle &particle, size_t offset)
{
	return *reinterpret_cast<float *>(reinterpret_cast<char *>(&particle) + offset);
}

// The pixel of a position that a script may have set to anything, saturated into the int range.
int PixelOf(float coordinate)
{
	// Phrased as a negated comparison so that NaN, which fails every comparison, ends up here too.
	// Converting NaN or an out-of-range float to int is undefined.
	if (!(coordinate > float(std::numeric_limits<int>::min())))
	{
		return std::numeric_limits<int>::min();
	}
	// The limit is 2147483648, which a float holds exactly. The highest int, 2147483647, has no
	// float of its own, hence the detour over the lowest one.
	if (coordinate >= -float(std::numeric_limits<int>::min()))
	{
		return std::numeric_limits<int>::max();
	}
	return int(coordinate);
}

// ---------------------------------------------------------------------------------------------------------------
// Simulation and particles

int Create(lua_State *L)
{
	// Negative coordinates are mirrored, not refused: -5 becomes 5. Only the upper bounds are left
	// to check.
	int64_t x = OptionalAbsolute(L, 1, 0);
	int64_t y = OptionalAbsolute(L, 2, 0);
	if (x >= XRES || y >= YRES)
	{
		return RaiseError(L, "Coordinates out of range (%lld,%lld)", (long long)x, (long long)y);
	}
	int element = PT_DUST;
	// Tests the actual type, not lua_isnumber, so a text made of digits is looked up as an element
	// name.
	if (lua_type(L, 3) == LUA_TNUMBER)
	{
		element = CheckedElementNumber(L, OptionalInteger(L, 3, PT_DUST));
	}
	else if (!lua_isnoneornil(L, 3))
	{
		element = ElementByName(L, 3);
	}
	return LuaNativeCall(L, [L, x, y, element] {
		lua_pushinteger(L, CurrentSimulation().CreatePart(-1, int(x), int(y), element, -1));
		return 1;
	});
}

// Deletes by particle index when given one argument and by pixel when given two.
int Delete(lua_State *L)
{
	int64_t i = OptionalAbsolute(L, 1, 0);
	// -1 doubles as the mark for "no second argument", so a script that passes -1 also gets the
	// index form. Other negative values are mirrored into a pixel row, -3 to 3.
	int32_t y = OptionalInteger(L, 2, -1);
	if (y == -1 && i < MAX_PARTICLES)
	{
		return LuaNativeCall(L, [i] {
			// A type of 0 marks a free slot, which is left alone.
			if (CurrentSimulation().parts[i].type)
			{
				CurrentSimulation().KillPart(int(i));
			}
			return 0;
		});
	}
	int64_t pixelY = Absolute(y);
	if (pixelY >= YRES || i >= XRES)
	{
		return RaiseError(L, "Invalid coordinates or particle ID");
	}
	return LuaNativeCall(L, [i, pixelY] {
		CurrentSimulation().DeletePartAt(int(i), int(pixelY));
		return 0;
	});
}

// The value to store, read from argument 2: a number, or the number of the element that a text names.
struct PropertyValue
{
	float number;
	int32_t integer;
};

// The kind must already be known, as it decides which member of the result is filled from a
// number.
PropertyValue ReadPropertyValue(lua_State *L, CommandInterface::FieldKind kind)
{
	// lua_isnumber also accepts texts of digits, so "12" is stored as the number 12; only other
	// texts are taken as element names.
	if (!lua_isnumber(L, 2))
	{
		if (lua_type(L, 2) != LUA_TSTRING)
		{
			RaiseError(L, "Expected number or element name as argument 2");
		}
		return { 0.0f, ElementByName(L, 2) };
	}
	if (kind == CommandInterface::Float)
	{
		return { OptionalNumber(L, 2, 0.0f), 0 };
	}
	int32_t integer = OptionalInteger(L, 2, 0);
	// A new type has to be an enabled element. Other integer fields take any 32-bit value.
	if (kind == CommandInterface::ElementType)
	{
		CheckedElementNumber(L, integer);
	}
	return { 0.0f, integer };
}

// One request of set_property, worked out once and then applied to one particle or many. The
// offset and the kind come from the same lookup and must stay together.
struct FieldChange
{
	size_t offset;
	CommandInterface::FieldKind kind;
	PropertyValue value;
	// -1 when every element is changed.
	int filter;
};

bool Matches(const Particle &particle, const FieldChange &change)
{
	// Free slots never match, whatever the filter, so a change cannot write into an unused
	// particle.
	return particle.type && (change.filter < 0 || particle.type == change.filter);
}

void ApplyChange(Simulation &simulation, int index, int x, int y, const FieldChange &change)
{
	Particle &particle = simulation.parts[index];
	switch (change.kind)
	{
	case CommandInterface::ElementType:
		// The type is not written as a raw field because map entries carry the element number as
		// well; the simulation gets the pixel along with the new type.
		simulation.ChangePartType(index, x, y, change.value.integer);
		return;
	case CommandInterface::Float:
		FloatField(particle, change.offset) = change.value.number;
		return;
	case CommandInterface::Integer:
		IntegerField(particle, change.offset) = change.value.integer;
		return;
	}
}

// A particle that a pixel names, when it matches the filter: the ordinary one first, then the energy one.
std::optional<int> MatchingAt(Simulation &simulation, int x, int y, const FieldChange &change)
{
	for (uint32_t entry : { simulation.pmap[y][x], simulation.photons[y][x] })
	{
		// An ordinary particle that fails the filter does not end the search, so a matching energy
		// particle on the same pixel is still found.
		if (entry && (change.filter < 0 || int(entry & ((1 << PMAPBITS) - 1)) == change.filter))
		{
			return int(entry >> PMAPBITS);
		}
	}
	return std::nullopt;
}

int SetOneParticle(lua_State *L, const FieldChange &change)
{
	Simulation &simulation = CurrentSimulation();
	int64_t i = Absolute(RequiredInteger(L, 3));
	// Argument 3 is an x coordinate if argument 4 is a number, otherwise a particle index.
	if (lua_isnumber(L, 4))
	{
		int64_t y = Absolute(RequiredInteger(L, 4));
		if (i >= XRES || y >= YRES)
		{
			return RaiseError(L, "Coordinates out of range (%lld,%lld)", (long long)i, (long long)y);
		}
		std::optional<int> found = MatchingAt(simulation, int(i), int(y), change);
		if (!found)
		{
			// A pixel without a match is no error: the call changes nothing and returns nothing.
			return 0;
		}
		// From here on i is a particle index, whichever form the script used.
		i = *found;
	}
	if (i >= MAX_PARTICLES)
	{
		return RaiseError(L, "Invalid particle ID '%lld'", (long long)i);
	}
	const Particle &particle = simulation.parts[i];
	if (!Matches(particle, change))
	{
		return 0;
	}
	int index = int(i);
	return LuaNativeCall(L, [&simulation, index, &change] {
		const Particle &target = simulation.parts[index];
		ApplyChange(simulation, index, PixelOf(target.x), PixelOf(target.y), change);
		return 0;
	});
}

// The left and top limits are inclusive, the right and bottom ones exclusive.
int SetInArea(lua_State *L, const FieldChange &change, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
	Simulation &simulation = CurrentSimulation();
	return LuaNativeCall(L, [&] {
		// Goes through the particle slots, not the pixel maps: a map names one particle per pixel,
		// so others stacked on the same pixel would be missed.
		for (int index = 0; index < MAX_PARTICLES; ++index)
		{
			const Particle &particle = simulation.parts[index];
			if (!Matches(particle, change))
			{
				continue;
			}
			// Adding a half rounds a non-negative position to the nearest pixel: 10.6 becomes 11,
			// 10.4 stays 10.
			int x = PixelOf(particle.x + 0.5f), y = PixelOf(particle.y + 0.5f);
			if (x >= left && x < right && y >= top && y < bottom)
			{
				ApplyChange(simulation, index, x, y, change);
			}
		}
		return 0;
	});
}

int SetProperty(lua_State *L)
{
	int count = lua_gettop(L);
	ByteString name = OptionalBytes(L, 1, "");
	FieldChange change{ 0, CommandInterface::Integer, {}, -1 };
	// The lookup also sets change.kind, which ReadPropertyValue needs further down.
	std::optional<size_t> offset = CommandInterface::FindParticleField(name, change.kind);
	if (!offset)
	{
		return RaiseError(L, "Invalid property '%s'", name.c_str());
	}
	change.offset = *offset;
	// A text in last place is the element filter. With fewer than three arguments that text is the
	// value itself, or the property's name.
	if (count >= 3 && !lua_isnumber(L, count) && lua_type(L, count) == LUA_TSTRING)
	{
		change.filter = ElementByName(L, count);
	}
	change.value = ReadPropertyValue(L, change.kind);
	// Six arguments or more mean a rectangle in arguments 3 to 6; a filter may follow as the
	// seventh.
	if (count >= 6)
	{
		int64_t x = Absolute(RequiredInteger(L, 3));
		int64_t y = Absolute(RequiredInteger(L, 4));
		int64_t w = Absolute(RequiredInteger(L, 5));
		int64_t h = Absolute(RequiredInteger(L, 6));
		if (x >= XRES || y >= YRES)
		{
			return RaiseError(L, "Coordinates out of range (%lld,%lld)", (long long)x, (long long)y);
		}
		// The sums are made in 64 bits and cut at the field's edge, so a huge width reaches the
		// edge and does not overflow.
		return SetInArea(L, change, x, y, std::min<int64_t>(x + w, XRES), std::min<int64_t>(y + h, YRES));
	}
	if (lua_isnumber(L, 3))
	{
		return SetOneParticle(L, change);
	}
	// Without a position the change goes to the whole field, still limited by the filter: a
	// property, a value and an element name alter each particle of that element.
	return SetInArea(L, change, 0, 0, XRES, YRES);
}

// Finds the particle first and looks at the property's name afterwards. The index stays unset for
// an empty pixel or a free slot, and both cases share one answer below.
int GetProperty(lua_State *L)
{
	ByteString name = OptionalBytes(L, 1, "");
	int32_t i = OptionalInteger(L, 2, 0);
	// Without argument 3, or with -1, argument 2 is a particle index instead of an x coordinate.
	int32_t y = OptionalInteger(L, 3, -1);
	Simulation &simulation = CurrentSimulation();
	std::optional<int64_t> index;
	if (y >= 0 && y < YRES)
	{
		if (i < 0 || i >= XRES)
		{
			return RaiseError(L, "Coordinates out of range (%d,%d)", int(i), int(y));
		}
		if (uint32_t entry = EntryAt(simulation, i, y))
		{
			index = entry >> PMAPBITS;
		}
	}
	else if (y != -1)
	{
		return RaiseError(L, "Coordinates out of range (%d,%d)", int(i), int(y));
	}
	else
	{
		if (i < 0 || i >= MAX_PARTICLES)
		{
			return RaiseError(L, "Invalid particle ID '%d'", int(i));
		}
		if (simulation.parts[i].type)
		{
			index = i;
		}
	}
	if (!index)
	{
		// Asking for the type of nothing gives 0, which lets scripts test whether a pixel is
		// empty. Any other property raises an error there.
		if (name == "type")
		{
			lua_pushinteger(L, 0);
			return 1;
		}
		return RaiseError(L, "Particle does not exist");
	}
	CommandInterface::FieldKind kind = CommandInterface::Integer;
	std::optional<size_t> offset = CommandInterface::FindParticleField(name, kind);
	if (!offset)
	{
		// "id" is not a field of the particle but its index, so it is recognised only after the
		// field lookup has failed.
		if (name != "id")
		{
			return RaiseError(L, "Invalid property");
		}
		lua_pushinteger(L, lua_Integer(*index));
		return 1;
	}
	Particle &particle = simulation.parts[*index];
	if (kind == CommandInterface::Float)
	{
		lua_pushnumber(L, FloatField(particle, *offset));
	}
	else
	{
		lua_pushinteger(L, IntegerField(particle, *offset));
	}
	return 1;
}

int GetNumOfParts(lua_State *L)
{
	lua_pushinteger(L, CurrentSimulation().particleCount);
	return 1;
}

int StartGetPartIndex(lua_State *)
{
	// One before the first slot, since NextGetPartIndex begins its search at the slot after the
	// cursor.
	startedCursor = -1;
	return 0;
}

// Moves the cursor to the next used slot and tells whether there was one. With slots 2 and 7 in
// use, calls after a start stop at 2, then at 7, then give false.
int NextGetPartIndex(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	for (int index = std::max(startedCursor + 1, 0); index < MAX_PARTICLES; ++index)
	{
		if (simulation.parts[index].type)
		{
			startedCursor = index;
			lua_pushboolean(L, true);
			return 1;
		}
	}
	// The cursor goes back before the first slot, so the next call begins a new round.
	startedCursor = -1;
	lua_pushboolean(L, false);
	return 1;
}

int GetPartIndex(lua_State *L)
{
	lua_pushinteger(L, startedCursor < 0 ? -1 : startedCursor);
	return 1;
}

int ResetSpark(lua_State *L)
{
	return LuaNativeCall(L, [] {
		Controller().ResetSpark();
		return 0;
	});
}

int WaterTest(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	simulation.waterEqualisation = simulation.waterEqualisation == 0 ? 1 : 0;
	lua_pushinteger(L, simulation.waterEqualisation);
	return 1;
}

// A switch read without arguments and written from a required integer.
template<class Read, class Write>
int Switch(lua_State *L, Read &&read, Write &&write)
{
	// Any argument makes the call a write, and a write returns nothing to the script.
	if (lua_gettop(L) == 0)
	{
		return PushFlag(L, read());
	}
	// Switches take numbers: 1 works, while true is refused with a type error.
	int32_t value = RequiredInteger(L, 1);
	return LuaNativeCall(L, [&write, value] {
		write(value);
		return 0;
	});
}

int Heat(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	// The simulation's flag has the opposite sense, so both directions invert it. Only 1 turns
	// heat on; any other number, 2 included, turns it off.
	return Switch(L, [&] { return simulation.legacyEnable == 0; },
		[&](int32_t value) { simulation.legacyEnable = value != 1; });
}

int AmbientHeat(lua_State *L)
{
	Simulation &simulation = CurrentSimulation();
	return Switch(L, [&] { return simulation.aheatEnable != 0; }, [&](int32_t value) {
		simulation.aheatEnable = value != 0;
		// Called after the flag is set, so that the update finds the new value.
		Model().UpdateQuickOptions();
	});
}

int NewtonianGravity(lua_State *L)
{
	return Switch(L, [] { return Model().GetNewtonianGravity(); }, [](int32_t value) {
		Gravity &gravity = *CurrentSimulation().gravity;
		// There is no flag to write here: any non-zero number starts the gravity work and 0 stops
		// it.
		if (value)
		{
			gravity.start_grav_async();
		}
		else
		{
			gravity.stop_grav_async();
		}
		Model().UpdateQuickOptions();
	});
}

int SetPause(lua_State *L)
{
	return Switch(L, [] { return Model().GetPaused(); }, [](int32_t value) { Model().SetPaused(value != 0); });
}

int TogglePause(lua_State *L)
{
	return LuaNativeCall(L, [L] {
		Model().SetPaused(!Model().GetPaused());
		// Reports what the model holds after the change, not the value that was asked for.
		return PushFlag(L, Model().GetPaused());
	});
}

int AutoreloadEnable(lua_State *L)
{
	// Only 1 switches this on, unlike the pause, where any non-zero number counts.
	return Switch(L, [] { return Controller().autoReload; },
		[](int32_t value) { Controller().autoReload = value == 1; });
}

// ---------------------------------------------------------------------------------------------------------------
// Cell maps

// A rectangle of cells from script arguments: the corner made non-negative and kept on the map, the far corner
// exclusive and cut at the map's edge.
struct CellArea
{
	int left, top, right, bottom;
};

// Arguments 1 to 4 are x, y, width and height, and without them the area is the whole map. For x =
// -3 and a width of 5 the columns are 3 to 7. A width or height of 0 gives an empty area.
CellArea ReadCellArea(lua_State *L)
{
	// A corner beyond the map is moved to the last cell; it raises no error.
	int64_t x = std::min<int64_t>(OptionalAbsolute(L, 1, 0), XCELLS - 1);
	int64_t y = std::min<int64_t>(OptionalAbsolute(L, 2, 0), YCELLS - 1);
	int64_t w = OptionalAbsolute(L, 3, XCELLS);
	int64_t h = OptionalAbsolute(L, 4, YCELLS);
	return { int(x), int(y), int(std::min<int64_t>(x + w, XCELLS)), int(std::min<int64_t>(y + h, YCELLS)) };
}

template<class Cell, class Value>
void FillCells(Cell (*map)[XCELLS], const CellArea &area, Value value)
{
	// Nothing is checked here, so the area has to lie on the map already, as ReadCellArea makes
	// sure.
	for (int y = area.top; y < area.bottom; ++y)
	{
		for (int x = area.left; x < area.right; ++x)
		{
			map[y][x] = Cell(value);
		}
	}
}

float ClampedCellValue(lua_State *L)
{
	// The value is read as an integer, so 3.7 counts as 3; it is then held between -256 and 256.
	// Without argument 5 the cells are set to 0.
	return float(std::clamp(OptionalInteger(L, 5, 0), -256, 256));
}

int SetPressure(lua_State *L)
{
	CellArea area = ReadCellArea(L);
	FillCells(CurrentSimulation().pressureMap, area, ClampedCellValue(L));
	return 0;
}

int SetGravity(lua_State *L)
{
	CellArea area = ReadCellArea(L);
	FillCells(CurrentSimulation().gravityMassMap, area, ClampedCellValue(L));
	return 0;
}

int ResetGravityField(lua_State *L)
{
	CellArea area = ReadCellArea(L);
	Simulation &simulation = CurrentSimulation();
	// Clears the two field components and the value map. The mass map that SetGravity writes is
	// not touched.
	FillCells(simulation.gravityFieldX, area, 0.0f);
	FillCells(simulation.gravityFieldY, area, 0.0f);
	FillCells(simulation.gravityValueMap, area, 0.0f);
	return 0;
}

int ResetVelocity(lua_State *L)
{
	CellArea area = ReadCellArea(L);
	Simulation &simulation = CurrentSimulation();
	FillCells(simulation.velocityXMap, area, 0.0f);
	FillCells(simulation.velocityYMap, area, 0.0f);
	return 0;
}

// The value is the last argument; five arguments give a rectangle, any other count the one cell (x, y).
void SetCellMap(lua_State *L, uint8_t (*map)[XCELLS], bool checkWall)
{
	int count = lua_gettop(L);
	int32_t value = OptionalInteger(L, count, 0);
	// Checked before any cell is written, so a wrong wall number leaves the map as it was.
	if (checkWall && (value < 0 || value > HIGHEST_WALL))
	{
		RaiseError(L, "Unrecognised wall number %d", int(value));
	}
	CellArea area = ReadCellArea(L);
	if (count != 5)
	{
		// With three arguments ReadCellArea has taken the value for a width, so both far edges are
		// replaced: (4, 6, 2) sets only the cell in column 4, row 6.
		area.right = area.left + 1;
		area.bottom = area.top + 1;
	}
	// Keeps the low 8 bits, which matters for the map without a value check: 300 is stored as 44
	// and -1 as 255.
	FillCells(map, area, uint8_t(uint32_t(value)));
}

int GetCellMap(lua_State *L, const uint8_t (*map)[XCELLS])
{
	int64_t x = OptionalAbsolute(L, 1, 0);
	int64_t y = OptionalAbsolute(L, 2, 0);
	// A position off the map is an error here, whereas the setters move it to the last cell.
	if (x >= XCELLS || y >= YCELLS)
	{
		return RaiseError(L, "Out of range");
	}
	lua_pushinteger(L, map[y][x]);
	return 1;
}

int SetWallMap(lua_State *L)
{
	SetCellMap(L, CurrentSimulation().wallMap, true);
	return 0;
}

int GetWallMap(lua_State *L)
{
	return GetCellMap(L, CurrentSimulation().wallMap);
}

int SetElecMap(lua_State *L)
{
	SetCellMap(L, CurrentSimulation().electricityMap, false);
	return 0;
}

int GetElecMap(lua_State *L)
{
	return GetCellMap(L, CurrentSimulation().electricityMap);
}

// ---------------------------------------------------------------------------------------------------------------
// Drawing on the screen

void CheckScreenPosition(lua_State *L, int64_t x, int64_t y)
{
	// The parameters have 64 bits because FillRect passes x + 1 and y + 1, which could overflow an
	// int.
	if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT)
	{
		RaiseError(L, "Screen coordinates out of range (%lld,%lld)", (long long)x, (long long)y);
	}
}

int DrawText(lua_State *L)
{
	int32_t x = OptionalInteger(L, 1, 0);
	int32_t y = OptionalInteger(L, 2, 0);
	String text = OptionalText(L, 3, "");
	Colour colour = ColourArguments(L, 4);
	CheckScreenPosition(L, x, y);
	// The position has been checked by now, so a bad one is reported even if there is no canvas.
	Screen(L).DrawText(x, y, text, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int DrawPixel(lua_State *L)
{
	int32_t x = OptionalInteger(L, 1, 0);
	int32_t y = OptionalInteger(L, 2, 0);
	Colour colour = ColourArguments(L, 3);
	CheckScreenPosition(L, x, y);
	Screen(L).BlendPixel(x, y, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int DrawRect(lua_State *L)
{
	int32_t x = OptionalInteger(L, 1, 0);
	int32_t y = OptionalInteger(L, 2, 0);
	int64_t w = OptionalInteger(L, 3, 10);
	int64_t h = OptionalInteger(L, 4, 10);
	Colour colour = ColourArguments(L, 5);
	CheckScreenPosition(L, x, y);
	// The outline is one pixel larger than the given size and is cut at the screen's edge: a width
	// of 10 asks for 11 pixels, but only 5 remain when x is 5 short of the screen's width.
	Screen(L).DrawRect(x, y, int(std::min(w + 1, SCREEN_WIDTH - x)), int(std::min(h + 1, SCREEN_HEIGHT - y)),
		colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int FillRect(lua_State *L)
{
	int64_t x = OptionalInteger(L, 1, 0);
	int64_t y = OptionalInteger(L, 2, 0);
	int64_t w = OptionalInteger(L, 3, 10);
	int64_t h = OptionalInteger(L, 4, 10);
	Colour colour = ColourArguments(L, 5);
	CheckScreenPosition(L, x + 1, y + 1);
	// Fills the inside of the frame that DrawRect draws for the same arguments: with x = 20 and w
	// = 10 the frame covers 20 to 30 and the filling 21 to 29.
	Screen(L).FillRect(int(x + 1), int(y + 1), int(std::min(w - 1, SCREEN_WIDTH - 1 - x)),
		int(std::min(h - 1, SCREEN_HEIGHT - 1 - y)), colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int DrawLine(lua_State *L)
{
	int32_t x1 = OptionalInteger(L, 1, 0);
	int32_t y1 = OptionalInteger(L, 2, 0);
	int32_t x2 = OptionalInteger(L, 3, 10);
	int32_t y2 = OptionalInteger(L, 4, 10);
	Colour colour = ColourArguments(L, 5);
	Screen(L).DrawLine(x1, y1, x2, y2, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int TextWidth(lua_State *L)
{
	// Measuring needs no canvas, so this works even when nothing can be drawn.
	lua_pushinteger(L, Canvas::TextWidth(OptionalText(L, 1, "")));
	return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Screen, settings and dialogs

int SetConsole(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		ui::Window *view = Controller().GetView();
		// Any window above the game view counts as an open console, a dialog included.
		return PushFlag(L, ui::Engine::Instance().GetTopWindow() != view);
	}
	int32_t open = RequiredInteger(L, 1);
	return LuaNativeCall(L, [open] {
		if (open)
		{
			Controller().ShowConsole();
		}
		else
		{
			Controller().HideConsole();
		}
		return 0;
	});
}

int Hud(lua_State *L)
{
	return Switch(L, [] { return Controller().GetHudEnable(); },
		[](int32_t value) { Controller().SetHudEnable(value != 0); });
}

int SetDebug(lua_State *L)
{
	// The number is taken as a set of bits: no argument clears them all and -1 sets them all.
	Controller().debugFlags = uint32_t(OptionalInteger(L, 1, 0));
	return 0;
}

int CheckedMenu(lua_State *L, int index)
{
	int32_t menu = RequiredInteger(L, index);
	if (menu < 0 || menu >= MENU_COUNT)
	{
		RaiseError(L, "Invalid menu");
	}
	return menu;
}

int ActiveMenu(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, Model().GetActiveMenu());
		return 1;
	}
	int menu = CheckedMenu(L, 1);
	return LuaNativeCall(L, [menu] {
		Controller().SetActiveMenu(menu);
		return 0;
	});
}

int MenuEnabled(lua_State *L)
{
	int menu = CheckedMenu(L, 1);
	// The index is within the sections only because CheckedMenu has raised an error for anything
	// else.
	MenuSection &section = CurrentSimulation().menuSections[menu];
	if (lua_gettop(L) == 1)
	{
		lua_pushboolean(L, section.visible);
		return 1;
	}
	// Strictly a boolean: 0 or 1 is refused, in contrast to the numeric switches above.
	luaL_checktype(L, 2, LUA_TBOOLEAN);
	section.visible = lua_toboolean(L, 2);
	return LuaNativeCall(L, [] {
		// The menus are rebuilt after the flag has changed, so the new state is what they are
		// built from.
		Model().BuildMenus();
		return 0;
	});
}

int NumMenus(lua_State *L)
{
	// Hidden menus are counted only when the script passes false.
	bool onlyVisible = true;
	if (!lua_isnoneornil(L, 1))
	{
		luaL_checktype(L, 1, LUA_TBOOLEAN);
		onlyVisible = lua_toboolean(L, 1);
	}
	lua_pushinteger(L, Controller().GetNumMenus(onlyVisible));
	return 1;
}

int DecorationsEnable(lua_State *L)
{
	return Switch(L, [] { return Model().GetDecoration(); }, [](int32_t value) {
		Model().SetDecoration(value != 0);
		Model().UpdateQuickOptions();
	});
}

int DisplayMode(lua_State *L)
{
	int32_t mode = OptionalInteger(L, 1, 3);
	if (mode < -1 || mode > 10)
	{
		return RaiseError(L, "Invalid display mode");
	}
	// Presets are numbered one higher than modes: -1 gives 0, the default 3 gives 4 and 9 gives
	// 10. Mode 10 would fall past these and goes to preset 0 as well.
	int preset = mode == 10 ? 0 : mode + 1;
	return LuaNativeCall(L, [preset] {
		Controller().LoadRenderPreset(preset);
		return 0;
	});
}

int SetFire(lua_State *L)
{
	float intensity = OptionalNumber(L, 1, 1.0f);
	int32_t size = OptionalInteger(L, 2, 4);
	// Scripts give the intensity first and the size second; PrepareAlpha takes them the other way
	// round.
	Model().GetRenderer()->PrepareAlpha(size, intensity);
	return 0;
}

int SetFpsCap(lua_State *L)
{
	ui::Engine &engine = ui::Engine::Instance();
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, lua_Integer(engine.frameRateLimit));
		return 1;
	}
	int32_t cap = RequiredInteger(L, 1);
	// Fractions are already dropped here, so 1.9 counts as 1 and is refused.
	if (cap < 2)
	{
		return RaiseError(L, "fps cap too small");
	}
	engine.frameRateLimit = float(cap);
	return 0;
}

int SetWindowSize(lua_State *L)
{
	int32_t scale = OptionalInteger(L, 1, 1);
	int32_t fullscreen = OptionalInteger(L, 2, 0);
	ui::Engine &engine = ui::Engine::Instance();
	// A scale outside 1 to 10 becomes 1, not the nearest limit: 12 gives 1.
	engine.scale = scale < 1 || scale > 10 ? 1 : scale;
	engine.fullscreen = fullscreen == 1;
	return 0;
}

// The first screenshot number from the counter on whose file does not exist yet, so no earlier shot is replaced.
ByteString NextScreenshotName(const char *extension)
{
	// The counter begins at 0 in each run, so the loop steps over files left by earlier ones. If
	// numbers 0 and 1 are taken it returns number 2, and the next search begins at 3.
	for (;;)
	{
		char name[64];
		std::snprintf(name, sizeof(name), "screenshot_%06d%s", screenshotCounter, extension);
		++screenshotCounter;
		if (!Client::PathExists(name))
		{
			return name;
		}
	}
}

int Screenshot(lua_State *L)
{
	int32_t wholeScreen = OptionalInteger(L, 1, 0);
	int32_t format = OptionalInteger(L, 2, 0);
	// Fetched before the native call, because Screen may raise a script error. A null canvas tells
	// the lambda to copy the simulation area from the renderer.
	Canvas *canvas = wholeScreen ? &Screen(L) : nullptr;
	return LuaNativeCall(L, [L, canvas, format] {
		std::unique_ptr<PixelBuffer> picture =
			canvas ? canvas->CopyScreen() : Model().GetRenderer()->CopySimulationArea();
		std::vector<char> bytes;
		ByteString name;
		// Format 1 is BMP and 2 is PPM; every other number gives PNG.
		switch (format)
		{
		case 1:
			bytes = EncodeBmp(*picture);
			name = NextScreenshotName(".bmp");
			break;
		case 2:
			bytes = EncodePpm(*picture);
			name = NextScreenshotName(".ppm");
			break;
		default:
			bytes = EncodePng(*picture);
			name = NextScreenshotName(".png");
			break;
		}
		Client::WriteWholeFile(bytes, name);
		lua_pushlstring(L, name.data(), name.size());
		return 1;
	});
}

int Record(lua_State *L)
{
	int top = lua_gettop(L);
	// The state is the last argument, however many come before it, and it must be a real boolean.
	if (top == 0 || !lua_isboolean(L, top))
	{
		return luaL_typerror(L, 1, lua_typename(L, LUA_TBOOLEAN));
	}
	bool state = lua_toboolean(L, top);
	return LuaNativeCall(L, [L, state] {
		lua_pushinteger(L, Controller().Record(state, false));
		return 1;
	});
}

int SetRecordInterval(lua_State *L)
{
	if (lua_gettop(L) == 0)
	{
		lua_pushinteger(L, Controller().GetRecordInterval());
		return 1;
	}
	int32_t interval = RequiredInteger(L, 1);
	if (interval <= 0)
	{
		return RaiseError(L, "record interval too small");
	}
	return LuaNativeCall(L, [interval] {
		Controller().SetRecordInterval(interval);
		return 0;
	});
}

int GetName(lua_State *L)
{
	User user = Model().GetUser();
	// A user with the ID 0 is reported as an empty name.
	if (user.UserID == 0)
	{
		lua_pushstring(L, "");
		return 1;
	}
	lua_pushlstring(L, user.Username.data(), user.Username.size());
	return 1;
}

int ThrowError(lua_State *L)
{
	String text = OptionalText(L, 1, "Error text");
	return LuaNativeCall(L, [&text] {
		// Shows the text in a dialog and waits for it; no Lua error is raised, so the script
		// carries on afterwards.
		ErrorMessage::Blocking(String("Error"), text);
		return 0;
	});
}

int Input(lua_State *L)
{
	// The texts are read before the native call, since a wrong argument type leaves through a Lua
	// error.
	String title = OptionalText(L, 1, "Title");
	String message = OptionalText(L, 2, "Enter some text:");
	String text = OptionalText(L, 3, "");
	String placeholder = OptionalText(L, 4, "");
	return LuaNativeCall(L, [&] {
		PushText(L, TextPrompt::Blocking(title, message, text, placeholder, false));
		return 1;
	});
}

int MessageBox(lua_State *L)
{
	String title = OptionalText(L, 1, "Title");
	String message = OptionalText(L, 2, "Message");
	bool large = lua_toboolean(L, 3);
	return LuaNativeCall(L, [&] {
		// The dialog shows itself and deletes itself when dismissed.
		new InformationMessage(title, message, large);
		return 0;
	});
}

int Confirm(lua_State *L)
{
	String title = OptionalText(L, 1, "Title");
	String message = OptionalText(L, 2, "Message");
	String button = OptionalText(L, 3, "Confirm");
	return LuaNativeCall(L, [&] {
		lua_pushboolean(L, ConfirmPrompt::Blocking(title, message, button));
		return 1;
	});
}

// ---------------------------------------------------------------------------------------------------------------
// The script download

// What a download ended with: the bytes to write, or the message of the error to raise.
struct ScriptDownload
{
	// If this stays false and error is empty, the user declined, and GetScript returns quietly.
	bool proceed = false;
	ByteString body;
	ByteString error;
};

// Asks before every download, whatever run and ask say: a file written unasked could run later on its own.
ScriptDownload DownloadScript(const ByteString &address, const ByteString &file, bool ask)
{
	ScriptDownload download;
	if (!ConfirmPrompt::Blocking(String("Do you want to install script?"), address.DecodeUtf8(true),
			String("Install")))
	{
		return download;
	}
	// The script comes from the configured host alone: a redirect elsewhere is an answer that is no script.
	auto *request = new http::Request(address);
	request->FollowNoRedirects();
	request->Start();
	int status = 0;
	ByteString body = request->Finish(&status);
	// Tested before the status, so an empty answer is reported as missing data whatever its status
	// code.
	if (body.empty())
	{
		download.error = "Server did not return data";
		return download;
	}
	if (status != 200)
	{
		download.error = http::StatusText(status).EncodeUtf8();
		return download;
	}
	// Reached with status 200 only: an unknown script is recognised by the text of the answer,
	// which the status alone would not reveal.
	if (body.find("Invalid script ID") != ByteString::npos)
	{
		download.error = "Invalid Script ID";
		return download;
	}
	// The second question comes only if the file exists and the script did not switch it off; a
	// refusal leaves proceed false.
	if (ask && Client::PathExists(file) &&
		!ConfirmPrompt::Blocking(String("File already exists, overwrite?"), file.DecodeUtf8(true),
			String("Overwrite")))
	{
		return download;
	}
	download.proceed = true;
	// The body is kept up to its first zero byte.
	download.body = body.substr(0, std::strlen(body.c_str()));
	return download;
}

int GetScript(lua_State *L)
{
	int32_t id = RequiredInteger(L, 1);
	size_t length = 0;
	const char *path = luaL_checklstring(L, 2, &length);
	ByteString file(path, length);
	int32_t run = OptionalInteger(L, 3, 0);
	int32_t ask = OptionalInteger(L, 4, 1);
	ByteString address =
		"https://" + ClientSettings::Current().alternativeServer + "/scripts/main.lua?get=" + std::to_string(id);
	// Declared outside the native call so that the outcome survives it; errors are raised from it
	// only after that call has ended.
	ScriptDownload download;
	LuaNativeCall(L, [&] {
		download = DownloadScript(address, file, ask != 0);
		return 0;
	});
	if (!download.error.empty())
	{
		// Passed through "%s" so that percent signs in the message are not read as formats.
		return RaiseError(L, "%s", download.error.c_str());
	}
	if (!download.proceed)
	{
		return 0;
	}
	// WriteWholeFile returns true when it fails.
	if (Client::WriteWholeFile(std::vector<char>(download.body.begin(), download.body.end()), file))
	{
		return RaiseError(L, "Unable to write to file");
	}
	if (!run)
	{
		return 0;
	}
	int top = lua_gettop(L);
	// The leading "@" tells Lua that the chunk's name is a file name, which then appears in error
	// messages.
	ByteString chunkName = "@" + file;
	// Runs the downloaded bytes directly, without reading the file back. A script that does not
	// compile or fails while running is no error for the caller, unless CallStopped says that it
	// was stopped.
	if (luaL_loadbuffer(L, download.body.data(), download.body.size(), chunkName.c_str()) == 0 &&
		Interface().CallScript(0, 0) != 0 && Interface().CallStopped())
	{
		// The user stopped the script, which includes the one that downloaded it.
		return lua_error(L);
	}
	// Drops whatever loading or running left on the stack, such as an error message.
	lua_settop(L, top);
	return 0;
}

// There is no closing null entry, because the table is walked with a range-based loop and not by
// luaL_register.
const luaL_Reg FUNCTIONS[] = {
	{ "drawtext", DrawText },
	{ "create", Create },
	{ "set_pause", SetPause },
	{ "toggle_pause", TogglePause },
	{ "set_console", SetConsole },
	{ "set_pressure", SetPressure },
	{ "set_gravity", SetGravity },
	{ "reset_gravity_field", ResetGravityField },
	{ "reset_velocity", ResetVelocity },
	{ "reset_spark", ResetSpark },
	{ "set_property", SetProperty },
	{ "get_property", GetProperty },
	{ "set_wallmap", SetWallMap },
	{ "get_wallmap", GetWallMap },
	{ "set_elecmap", SetElecMap },
	{ "get_elecmap", GetElecMap },
	{ "drawpixel", DrawPixel },
	{ "drawrect", DrawRect },
	{ "fillrect", FillRect },
	{ "drawline", DrawLine },
	{ "textwidth", TextWidth },
	{ "get_name", GetName },
	{ "delete", Delete },
	{ "input", Input },
	{ "message_box", MessageBox },
	{ "confirm", Confirm },
	{ "get_numOfParts", GetNumOfParts },
	{ "start_getPartIndex", StartGetPartIndex },
	{ "next_getPartIndex", NextGetPartIndex },
	{ "getPartIndex", GetPartIndex },
	{ "hud", Hud },
	{ "newtonian_gravity", NewtonianGravity },
	{ "ambient_heat", AmbientHeat },
	{ "active_menu", ActiveMenu },
	{ "menu_enabled", MenuEnabled },
	{ "num_menus", NumMenus },
	{ "decorations_enable", DecorationsEnable },
	{ "display_mode", DisplayMode },
	{ "throw_error", ThrowError },
	{ "heat", Heat },
	{ "setfire", SetFire },
	{ "setdebug", SetDebug },
	{ "autoreload_enable", AutoreloadEnable },
	{ "setfpscap", SetFpsCap },
	{ "getscript", GetScript },
	{ "setwindowsize", SetWindowSize },
	{ "watertest", WaterTest },
	{ "screenshot", Screenshot },
	{ "record", Record },
	{ "setrecordinterval", SetRecordInterval },
};
}

// Expects the table to fill on top of the stack and leaves it there.
void RegisterLegacyFunctions(lua_State *L)
{
	for (const luaL_Reg &function : FUNCTIONS)
	{
		lua_pushcfunction(L, function.func);
		lua_setfield(L, -2, function.name);
	}
	// The clipboard entries are the platform table's own functions.
	lua_getglobal(L, "platform");
	// The platform table must be registered earlier; without it the two clipboard entries are left
	// out.
	if (!lua_istable(L, -1))
	{
		lua_pop(L, 1);
		return;
	}
	lua_getfield(L, -1, "clipboardCopy");
	// The stack holds the target table, the platform table and the function, so the target is at
	// -3.
	lua_setfield(L, -3, "get_clipboard");
	lua_getfield(L, -1, "clipboardPaste");
	lua_setfield(L, -3, "set_clipboard");
	lua_pop(L, 1);
}
