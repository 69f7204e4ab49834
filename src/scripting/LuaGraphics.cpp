/*
 * Lets scripts measure text, draw on the engine's current canvas and convert between packed
 * colours and components. A drawing function reads its coordinates leniently and its colour
 * strictly, then fetches the canvas through Screen for that one call. The colour conversions and
 * text measuring need no canvas.
 */
#include "scripting/LuaGraphics.h"

#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Engine.h"
#include "scripting/LuaInteger.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The canvas is looked up on every call and not kept. Without one the script gets a Lua error;
// lua_error does not return, so the null pointer is never dereferenced.
Canvas &Screen(lua_State *L)
{
	Canvas *canvas = ui::Engine::Instance().canvas;
	if (!canvas)
	{
		lua_pushstring(L, "No drawing surface");
		lua_error(L);
	}
	return *canvas;
}

// Coordinates and sizes: anything that is not a number reads as 0.
int Lenient(lua_State *L, int index)
{
	return LuaToInt32(L, index);
}

// A missing or nil component is 255, so a call without colour arguments draws in opaque white.
// Others are clamped: 300 becomes 255 and -5 becomes 0.
int ColourComponent(lua_State *L, int index)
{
	if (lua_isnoneornil(L, index))
	{
		return 255;
	}
	// Raises an error for a value that is not a number, which the conversion below would quietly
	// read as 0.
	luaL_checknumber(L, index);
	return std::clamp(LuaToInt32(L, index), 0, 255);
}

struct Colour
{
	int r, g, b, a;
};

Colour ColourArguments(lua_State *L, int first)
{
	// Braces evaluate from left to right, so the first bad component is the one reported.
	return { ColourComponent(L, first), ColourComponent(L, first + 1), ColourComponent(L, first + 2),
		ColourComponent(L, first + 3) };
}

// A missing or nil argument gives empty text; other values that are neither strings nor numbers
// raise an error.
String TextArgument(lua_State *L, int index)
{
	size_t length = 0;
	const char *text = luaL_optlstring(L, index, "", &length);
	return ByteString(text, length).DecodeUtf8(true);
}

// The radius' size; the most negative integer has none in 32 bits and keeps the largest.
int Radius(int32_t value)
{
	// Negating this value would overflow a 32-bit int, which is undefined behaviour, so it is
	// handled before the sign change.
	if (value == std::numeric_limits<int32_t>::min())
	{
		return std::numeric_limits<int32_t>::max();
	}
	return value < 0 ? -value : value;
}

int TextSize(lua_State *L)
{
	int width = 0, height = 0;
	Canvas::TextSize(TextArgument(L, 1), width, height);
	lua_pushinteger(L, width);
	lua_pushinteger(L, height);
	return 2;
}

// Whether text at (x, y) may touch the screen. Far off it the text draws nothing, and its glyph positions would
// leave the int range; the margin covers the glyphs' reach beyond the measured size.
bool MayReachScreen(int64_t x, int64_t y, const String &text)
{
	constexpr int64_t TEXT_MARGIN = 64;
	int width = 0, height = 0;
	Canvas::TextSize(text, width, height);
	// The 64-bit coordinates keep these sums from overflowing near the int limits. With a width of
	// 30, x = -95 gives -1 and the text is skipped, while x = -93 gives 1 and passes this test.
	return x < WINDOWW + TEXT_MARGIN && y < WINDOWH + TEXT_MARGIN && x + width + TEXT_MARGIN > 0 &&
		y + height + TEXT_MARGIN > 0;
}

int DrawText(lua_State *L)
{
	int x = Lenient(L, 1), y = Lenient(L, 2);
	String text = TextArgument(L, 3);
	Colour colour = ColourArguments(L, 4);
	// Arguments are checked even for text that is skipped, but the canvas is not asked for then,
	// so its absence raises no error.
	if (MayReachScreen(x, y, text))
	{
		Screen(L).DrawText(x, y, text, colour.r, colour.g, colour.b, colour.a);
	}
	return 0;
}

int DrawLine(lua_State *L)
{
	int x1 = Lenient(L, 1), y1 = Lenient(L, 2), x2 = Lenient(L, 3), y2 = Lenient(L, 4);
	Colour colour = ColourArguments(L, 5);
	Screen(L).DrawLine(x1, y1, x2, y2, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int DrawRect(lua_State *L)
{
	int x = Lenient(L, 1), y = Lenient(L, 2), w = Lenient(L, 3), h = Lenient(L, 4);
	Colour colour = ColourArguments(L, 5);
	Screen(L).DrawRect(x, y, w, h, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int FillRect(lua_State *L)
{
	int x = Lenient(L, 1), y = Lenient(L, 2), w = Lenient(L, 3), h = Lenient(L, 4);
	Colour colour = ColourArguments(L, 5);
	Screen(L).FillRect(x, y, w, h, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int DrawCircle(lua_State *L)
{
	// Negative radii count by their size, so -5 draws the same circle as 5.
	int x = Lenient(L, 1), y = Lenient(L, 2), rx = Radius(Lenient(L, 3)), ry = Radius(Lenient(L, 4));
	Colour colour = ColourArguments(L, 5);
	Screen(L).DrawCircle(x, y, rx, ry, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

int FillCircle(lua_State *L)
{
	int x = Lenient(L, 1), y = Lenient(L, 2), rx = Radius(Lenient(L, 3)), ry = Radius(Lenient(L, 4));
	Colour colour = ColourArguments(L, 5);
	Screen(L).FillCircle(x, y, rx, ry, colour.r, colour.g, colour.b, colour.a);
	return 0;
}

// Returns red, green, blue and then alpha, although alpha sits in the top byte: 0x40FF8020 gives
// 255, 128, 32, 64.
int GetColors(lua_State *L)
{
	// Unsigned, so that shifting a negative colour down by 24 yields an alpha of 0 to 255 instead
	// of a negative number.
	uint32_t colour = uint32_t(Lenient(L, 1));
	lua_pushinteger(L, (colour >> 16) & 0xFF);
	lua_pushinteger(L, (colour >> 8) & 0xFF);
	lua_pushinteger(L, colour & 0xFF);
	lua_pushinteger(L, colour >> 24);
	return 4;
}

// Packed without masking: components beyond a byte spill into their neighbours, as scripts have always seen.
int GetHexColor(lua_State *L)
{
	uint32_t r = uint32_t(Lenient(L, 1)), g = uint32_t(Lenient(L, 2)), b = uint32_t(Lenient(L, 3));
	// Alpha defaults to 0 here, unlike the 255 of the drawing functions.
	uint32_t a = lua_gettop(L) >= 4 ? uint32_t(Lenient(L, 4)) : 0;
	// (255, 128, 32, 64) packs to 0x40FF8020. The result is signed, so an alpha of 128 to 255 with
	// the others in byte range gives a negative number: alpha 255 over black is -16777216. A green
	// of 256 adds 1 to red.
	lua_pushinteger(L, int32_t((a << 24) + (r << 16) + (g << 8) + b));
	return 1;
}

const luaL_Reg FUNCTIONS[] = {
	{ "textSize", TextSize },
	{ "drawText", DrawText },
	{ "drawLine", DrawLine },
	{ "drawRect", DrawRect },
	{ "fillRect", FillRect },
	{ "drawCircle", DrawCircle },
	{ "fillCircle", FillCircle },
	{ "getColors", GetColors },
	{ "getHexColor", GetHexColor },
	{ nullptr, nullptr },
};
}

void RegisterGraphicsTable(lua_State *L)
{
	// The table stays on the stack after this call, so the size fields go into it before
	// lua_setglobal pops it as "gfx".
	luaL_register(L, "graphics", FUNCTIONS);
	lua_pushinteger(L, WINDOWW);
	lua_setfield(L, -2, "WIDTH");
	lua_pushinteger(L, WINDOWH);
	lua_setfield(L, -2, "HEIGHT");
	lua_setglobal(L, "gfx");
}
