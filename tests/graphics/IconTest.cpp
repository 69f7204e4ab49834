// Icons: each value's glyphs, positions and colours, the inverted set, and the special drawing of two of them.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks DrawIcon by drawing the same picture a second way: a reference canvas gets each Layer of
// the table through DrawChar, and ExpectSameScreen compares the two canvases pixel by pixel. A
// Layer holds a glyph, its offset from the icon position and its colour for the normal and the
// inverted set. Icons with an empty entry are skipped by the table test. The tests of the vote and
// render settings icons spell out their drawing by hand.
struct Layer
{
	uint32_t glyph;
	int dx, dy;
	uint32_t normal, inverted;
};

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;

// The icon table as the system's documentation gives it, value by value.
const std::vector<std::vector<Layer>> expectedIcons = {
	{ { 't', 0, -1, WHITE, BLACK } },
	{ { 0xE001, 0, -1, WHITE, BLACK } },
	{ { 0xE011, 0, -1, WHITE, BLACK } },
	{ { 0xE002, 0, -1, WHITE, BLACK } },
	{},
	{ { 0xE04A, 0, -1, 0xBB2800, 0x640A00 } },
	{ { 0xE003, 0, -1, WHITE, BLACK } },
	{ { 0xE012, 0, -1, WHITE, BLACK } },
	{ { 0xE004, 0, 0, WHITE, BLACK } },
	{},
	{ { 0xE04F, 0, 0, WHITE, BLACK } },
	{ { 0xE010, 0, -1, WHITE, BLACK } },
	{ { 0xE029, 0, -1, 0x903020, 0x2C3020 }, { 0xE028, 0, -1, 0x209020, 0x202C20 },
		{ 0xE027, 0, -1, WHITE, 0x808080 } },
	{ { 0xE026, 0, -1, WHITE, 0x202020 } },
	{ { 0xE014, 0, -1, 0xC0A040, 0xC0A040 }, { 0xE013, 0, -1, WHITE, 0x202020 } },
	{ { 0xE04C, 0, -1, 0xC0A040, 0x645020 } },
	{ { 0xE00E, 0, -1, 0x1E1EB4, 0x1E1EB4 }, { 0xE00F, 0, -1, WHITE, WHITE } },
	{ { 0xE006, 0, -1, 0x9F2F1F, 0x9F2F1F }, { 0xE005, 0, -1, WHITE, BLACK } },
	{ { 0xE006, 0, -1, 0x209020, 0x209020 }, { 0xE009, 0, -1, WHITE, BLACK } },
	{ { 0xE063, 0, -1, 0xFFFF00, 0x8C8C00 } },
	{ { 0xE00B, 0, -1, 0x204080, 0x204080 }, { 0xE00A, 0, -1, WHITE, BLACK } },
	{ { 0xE00C, 0, -1, 0xA09020, 0xA09020 }, { 0xE004, 0, -1, WHITE, BLACK } },
	{ { 0xE02A, 0, -1, 0xE6E6E6, 0x141414 } },
	{ { 0xE061, 1, -1, 0xFFFFA0, 0xFFFFA0 } },
	{ { 0xE01B, 1, 0, 0xFF0000, 0xFF0000 }, { 0xE01C, 1, 0, 0xFFFF40, 0xFFFF40 } },
	{ { 0xE05F, 1, -1, 0xC8FFFF, 0xC8FFFF } },
	{ { 0xE044, 1, -1, 0x6496FF, 0x3246B4 } },
	{ { 0xE03F, 1, -1, 0x37FF37, 0x37B437 } },
	{ { 0xE05B, 1, 0, 0xFFFFC8, 0x323200 } },
	{ { 0xE054, 1, 0, 0xFF3737, 0xB43737 }, { 0xE055, 1, 0, 0x37FF37, 0x37B437 } },
	{ { 0xE019, 1, 0, 0xFFD420, 0xB4A010 } },
	{ { 0xE018, 1, -1, 0x80A0FF, 0x80A0FF } },
	{ { 0xE05E, 1, -1, WHITE, WHITE } },
	{ { 0xE01A, 1, 0, 0xD4D4D4, 0x141414 } },
	{ { 0xE03E, 3, -1, 0xFF0000, 0xFF0000 }, { 0xE03D, 3, -1, WHITE, BLACK } },
	{ { 0xE060, 0, 0, WHITE, BLACK } },
	{ { 0xE053, 1, 0, 0xCD32CD, 0xFF32FF } },
};

void ExpectSameScreen(const Canvas &actual, const Canvas &expected, const std::string &what)
{
	for (int i = 0; i < WINDOWW * WINDOWH; ++i)
	{
		// The fatal assertion stops at the first difference, which avoids a message for each pixel
		// of the screen. It leaves just this function, so the calling test goes on with its next
		// icon.
		ASSERT_EQ(actual.Pixels()[i], expected.Pixels()[i]) << what << " at " << i % WINDOWW << "," << i / WINDOWW;
	}
}

TEST(Icons, EachValueDrawsItsGlyphsInItsColours)
{
	// Fatal because the loop indexes the table by icon value; a shorter table would be read past
	// its end.
	ASSERT_EQ(int(expectedIcons.size()), ICON_COUNT);
	for (int icon = 0; icon < ICON_COUNT; ++icon)
	{
		if (expectedIcons[icon].empty())
		{
			continue;
		}
		for (bool invert : { false, true })
		{
			Canvas drawn, expected;
			// A background with three different channels and an alpha of 200 let the blending
			// show, so a wrong alpha changes the result as well as a wrong colour.
			FillScreen(drawn, 0x306090);
			FillScreen(expected, 0x306090);
			drawn.DrawIcon(100, 50, Icon(icon), 200, invert);
			// Layers go down in table order. They may overlap, and the later one is blended over
			// the earlier.
			for (const Layer &layer : expectedIcons[icon])
			{
				uint32_t colour = invert ? layer.inverted : layer.normal;
				expected.DrawChar(100 + layer.dx, 50 + layer.dy, layer.glyph, PixelRed(colour), PixelGreen(colour),
					PixelBlue(colour), 200);
			}
			ExpectSameScreen(drawn, expected, "icon " + std::to_string(icon) + (invert ? " inverted" : ""));
		}
	}
}

TEST(Icons, ValuesBeyondTheEnumerationDrawAsNoIcon)
{
	// 37 is the first value after the last icon, and -3 tests the negative side.
	for (int value : { 37, 200, -3 })
	{
		Canvas drawn, expected;
		drawn.Clear();
		expected.Clear();
		drawn.DrawIcon(20, 30, Icon(value), 255, false);
		// The fallback is what the table lists first: a white 't' one row above the icon position,
		// 30 - 1 = 29.
		expected.DrawChar(20, 29, 't', 255, 255, 255, 255);
		ExpectSameScreen(drawn, expected, "value " + std::to_string(value));
	}
}

TEST(Icons, SomeIconsLookTheSameInverted)
{
	for (Icon icon : { IconSearch, IconFire, IconEffect, IconGlow, IconAirVelocity, IconWarp })
	{
		Canvas normal, inverted;
		// Mid grey lets both light and dark colours leave a mark, so a difference between the two
		// sets can't vanish into the background.
		FillScreen(normal, 0x808080);
		FillScreen(inverted, 0x808080);
		normal.DrawIcon(40, 40, icon, 255, false);
		inverted.DrawIcon(40, 40, icon, 255, true);
		ExpectSameScreen(inverted, normal, "icon " + std::to_string(int(icon)));
	}
	Canvas normal, inverted;
	normal.Clear();
	inverted.Clear();
	normal.DrawIcon(40, 40, IconOpen, 255, false);
	inverted.DrawIcon(40, 40, IconOpen, 255, true);
	// The counterexample: if the invert flag were ignored altogether, the loop above would still
	// pass, but this line would not.
	EXPECT_NE(ChangedPixels(normal, 0), ChangedPixels(inverted, 0));
}

TEST(Icons, VoteUpDrawsItsChevronLeftAndItsTextRight)
{
	for (bool invert : { false, true })
	{
		uint32_t colour = invert ? 0x006400 : 0x00BB12;
		Canvas drawn, expected;
		drawn.Clear();
		expected.Clear();
		drawn.DrawIcon(100, 50, IconVoteUp, 255, invert);
		// Both variants have no red, hence the literal 0. The chevron starts 11 left of the icon
		// position and the word 2 right of it.
		expected.DrawChar(89, 50, 0xE04B, 0, PixelGreen(colour), PixelBlue(colour), 255);
		expected.DrawText(102, 50, "Vote", 0, PixelGreen(colour), PixelBlue(colour), 255);
		ExpectSameScreen(drawn, expected, invert ? "inverted" : "normal");
		int leftmost = WINDOWW;
		for (auto [x, y] : ChangedPixels(drawn, 0))
		{
			leftmost = std::min(leftmost, x);
		}
		// The leftmost lit pixel must come from the chevron: not left of its cell at 89, but left
		// of the icon position.
		EXPECT_GE(leftmost, 89);
		EXPECT_LT(leftmost, 100);
	}
}

TEST(Icons, RenderSettingsBarsAddUpOnBlack)
{
	Canvas canvas;
	canvas.Clear();
	canvas.DrawIcon(100, 50, IconRenderSettings, 255, false);
	PixelSet red, green, blue, mixed;
	for (auto [x, y] : ChangedPixels(canvas, 0))
	{
		uint32_t pixel = PixelAt(canvas, x, y);
		int lit = (PixelRed(pixel) > 0) + (PixelGreen(pixel) > 0) + (PixelBlue(pixel) > 0);
		// Adding a colour at full coverage onto black gives (255 * 255) >> 8 = 254, so a fully lit
		// bar shows 0xFE and not 0xFF. Partly covered pixels of a single colour fall into none of
		// the four sets.
		if (pixel == 0xFE0000)
		{
			red.insert({ x, y });
		}
		else if (pixel == 0x00FE00)
		{
			green.insert({ x, y });
		}
		else if (pixel == 0x0000FE)
		{
			blue.insert({ x, y });
		}
		else if (lit >= 2)
		{
			// Two or more lit channels mean that bars overlap and that their colours were added
			// instead of one replacing the other.
			mixed.insert({ x, y });
		}
		// A channel at 255 would mean that the same colour had been added more than once at that
		// spot.
		EXPECT_TRUE(PixelRed(pixel) < 255 && PixelGreen(pixel) < 255 && PixelBlue(pixel) < 255) << x << "," << y;
	}
	EXPECT_FALSE(red.empty());
	EXPECT_FALSE(green.empty());
	EXPECT_FALSE(blue.empty());
	EXPECT_FALSE(mixed.empty());

	Canvas inverted;
	inverted.Clear();
	inverted.DrawIcon(100, 50, IconRenderSettings, 255, true);
	Canvas expected;
	expected.Clear();
	// The inverted variant is blended with DrawChar, so the order matters: where bars overlap,
	// green goes over red and blue over both.
	expected.DrawChar(100, 50, 0xE058, 255, 0, 0, 255);
	expected.DrawChar(100, 50, 0xE059, 0, 255, 0, 255);
	expected.DrawChar(100, 50, 0xE05A, 0, 0, 255, 255);
	ExpectSameScreen(inverted, expected, "inverted render settings");
}
}
