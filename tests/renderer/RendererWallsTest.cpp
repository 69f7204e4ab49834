// The wall pass (cell patterns, halos, glow, streamlines) and the wall icons with their place in the wall tables.
#include "RendererTestSupport.h"

#include "graphics/PixelBuffer.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// Unlike each pattern colour, black included, so a pixel painted black differs from one left
// alone.
constexpr uint32_t BACKGROUND = 0x123456;
constexpr int CX = 10;
constexpr int CY = 12;
// A cell is 4 by 4 pixels, so cell (10, 12) starts at pixel (40, 48).
constexpr int X = CX * 4;
constexpr int Y = CY * 4;

// The pattern tests keep the coloured background to tell black paint from no paint. Tests of halos
// and traces pass 0, so that a blended value comes from the drawing alone.
struct WallScene : test::Scene
{
	explicit WallScene(uint32_t background = BACKGROUND)
	{
		Fill(background);
	}
	// The maps are indexed row first and the cell is not checked against the field. The cast keeps
	// numbers up to 255, so types beyond the wall table can be stored too.
	void Put(int cx, int cy, int wall, uint8_t electricity = 0)
	{
		simulation->wallMap[cy][cx] = uint8_t(wall);
		simulation->electricityMap[cy][cx] = electricity;
	}
	void SetAirVelocity(float vx, float vy)
	{
		// Each map is filled as one run of XCELLS · YCELLS floats from its first element, so the
		// whole field has the same wind.
		std::fill_n(&simulation->velocityXMap[0][0], XCELLS * YCELLS, vx);
		std::fill_n(&simulation->velocityYMap[0][0], XCELLS * YCELLS, vy);
	}
};

// One letter per pixel of a cell, rows top to bottom: '#' the wall's colour, 'g' its second colour, 'd' the
// stripe's dark 0x202020, 'G' grey 0x808080, 'h' the E-hole's 0x242424, 'k' black, '.' not drawn.
struct PatternCase
{
	const char *name;
	int wall;
	uint8_t electricity;
	// Indexed as rows[j][i] with both from 0 to 3, so each string needs at least four letters.
	const char *rows[4];
};

// Any non-zero electricity counts as power, hence the different amounts. Power opens the E-wall
// but closes the stasis wall, with the same two patterns swapped.
const PatternCase PATTERN_CASES[] = {
	{ "detector, style 1", WL_DTECT, 0, { "#.#.", "....", ".#.#", "...." } },
	{ "fan, style 1", WL_FAN, 0, { "#.#.", "....", ".#.#", "...." } },
	{ "liquid wall, style 2", WL_LIQD, 0, { "#.#.", "....", "#.#.", "...." } },
	{ "wall, style 3", WL_WALL, 0, { "####", "####", "####", "####" } },
	{ "gravity wall, style 4", WL_GRVTY, 0, { "#gdd", "d#gd", "dd#g", "gdd#" } },
	{ "energy wall, style 4", WL_ENRGY, 0, { "#gdd", "d#gd", "dd#g", "gdd#" } },
	{ "unpowered E-wall is closed", WL_EWALL, 0, { "####", "#.#.", "####", "#.#." } },
	{ "powered E-wall is open", WL_EWALL, 5, { "....", ".#.#", "....", ".#.#" } },
	{ "unpowered stasis wall is open", WL_STASIS, 0, { "....", ".#.#", "....", ".#.#" } },
	{ "powered stasis wall is closed", WL_STASIS, 16, { "####", "#.#.", "####", "#.#." } },
	{ "conductive wall", WL_CNDTW, 0, { "#G#G", "GGGG", "#G#G", "GGGG" } },
	{ "unpowered E-hole", WL_EHOLE, 0, { "h.h.", "....", "h.h.", "...." } },
	{ "powered E-hole", WL_EHOLE, 1, { "khkh", "hhhh", "khkh", "hhhh" } },
	{ "erase-all draws no pattern", WL_ERASEA, 0, { "....", "....", "....", "...." } },
	{ "no wall", WL_ERASE, 0, { "....", "....", "....", "...." } },
	{ "a wall type beyond the table", WL_NUM, 16, { "....", "....", "....", "...." } },
	{ "byte 255", 255, 16, { "....", "....", "....", "...." } },
};

// The record is null for a wall type beyond the table. Only '#' and 'g' read it, so the rows of
// such a case must not contain those letters.
uint32_t PatternColour(char letter, const WallRecord *record)
{
	switch (letter)
	{
	case '#':
		return record->Colour;
	case 'g':
		return record->GlowColour;
	case 'd':
		return 0x202020;
	case 'G':
		return 0x808080;
	case 'h':
		return 0x242424;
	case 'k':
		return 0x000000;
	default:
		return BACKGROUND;
	}
}

TEST(RendererWalls, PatternOfEachStyleOnOneCell)
{
	for (const PatternCase &c : PATTERN_CASES)
	{
		SCOPED_TRACE(c.name);
		WallScene scene;
		scene.Put(CX, CY, c.wall, c.electricity);
		scene.renderer->DrawWalls();
		// Points into the scene's own wall table, so it is valid only while this scene lives.
		const WallRecord *record = c.wall < WL_NUM ? &scene.simulation->wallTypes[c.wall] : nullptr;
		test::PixelSet drawn;
		for (int j = 0; j < 4; ++j)
		{
			for (int i = 0; i < 4; ++i)
			{
				EXPECT_EQ(scene.Pixel(X + i, Y + j), PatternColour(c.rows[j][i], record)) << i << ", " << j;
				if (c.rows[j][i] != '.')
				{
					drawn.insert({ X + i, Y + j });
				}
			}
		}
		// Comparing whole sets finds both stray pixels outside the cell and pattern pixels that
		// were left out.
		EXPECT_EQ(scene.Changed(BACKGROUND), drawn) << "nothing outside the cell";
	}
}

TEST(RendererWalls, HighlightDimsTheRecordColoursOnly)
{
	WallScene scene;
	// Any highlighted element dims the walls, as no wall is itself the highlighted element.
	// Channels are divided by ten and rounded down: 238 gives 23.
	scene.renderer->highlightElement = PT_WATR;
	scene.Put(CX, CY, WL_GRVTY);
	scene.Put(CX + 1, CY, WL_CNDTW);
	scene.Put(CX + 2, CY, WL_EHOLE, 3);
	scene.renderer->DrawWalls();
	EXPECT_EQ(scene.Pixel(X, Y), PixelRgb(25, 23, 0)) << "0xFFEE00 / 10";
	EXPECT_EQ(scene.Pixel(X + 1, Y), PixelRgb(17, 15, 0)) << "0xAA9900 / 10";
	EXPECT_EQ(scene.Pixel(X + 2, Y), 0x202020u) << "the stripe's dark stays";
	// Each cell is four pixels wide, so X + 4 is the first pixel of the conductive wall and X + 9
	// is the second of the E-hole, where its pattern has 'h' and not black.
	EXPECT_EQ(scene.Pixel(X + 4, Y), PixelRgb(19, 19, 19)) << "0xC0C0C0 / 10";
	EXPECT_EQ(scene.Pixel(X + 5, Y), 0x808080u) << "the conductive wall's grey stays";
	EXPECT_EQ(scene.Pixel(X + 9, Y), 0x242424u) << "the E-hole's colour stays";
}

struct GlowCase
{
	const char *name;
	int wall;
	uint8_t electricity;
	bool highlight;
	int red, green, blue;
};

// (channel · 255) >> 8 of the undimmed second colour, only while the cell is powered.
const GlowCase GLOW_CASES[] = {
	{ "powered detector glows red", WL_DTECT, 16, false, 254, 31, 7 },
	{ "even while an element is highlighted", WL_DTECT, 1, true, 254, 31, 7 },
	{ "unpowered detector", WL_DTECT, 0, false, 0, 0, 0 },
	{ "powered conductor", WL_CNDTR, 9, false, 15, 15, 15 },
	{ "powered E-wall", WL_EWALL, 9, false, 127, 127, 127 },
	{ "powered wall without a second colour", WL_WALL, 16, false, 0, 0, 0 },
	{ "powered gravity wall", WL_GRVTY, 16, false, 169, 152, 0 },
};

// The fire planes hold one value per cell, not per pixel, and are indexed row first. A new scene
// for each case keeps one wall's glow out of the next. The gravity wall's 0xAA9900 gives (170 ·
// 255) >> 8 = 169 and (153 · 255) >> 8 = 152.
TEST(RendererWalls, PoweredWallsFeedTheFirePlanes)
{
	for (const GlowCase &c : GLOW_CASES)
	{
		SCOPED_TRACE(c.name);
		WallScene scene;
		scene.renderer->highlightElement = c.highlight ? PT_DUST : 0;
		scene.Put(CX, CY, c.wall, c.electricity);
		scene.renderer->DrawWalls();
		EXPECT_EQ(scene.renderer->fireRed[CY][CX], c.red);
		EXPECT_EQ(scene.renderer->fireGreen[CY][CX], c.green);
		EXPECT_EQ(scene.renderer->fireBlue[CY][CX], c.blue);
		// The wall pass writes only the powered cell; spreading the glow over the neighbours is
		// left to the fire pass.
		EXPECT_EQ(scene.renderer->fireRed[CY][CX + 1], 0);
	}
}

TEST(RendererWalls, PoweredDetectorGlowsThroughTheFirePass)
{
	WallScene scene(0);
	scene.renderer->SetRenderModes({ RENDER_FIRE });
	scene.Put(CX, CY, WL_DTECT, 16);
	// The second detector has no power and stands 20 cells, or 80 pixels, away, beyond the reach
	// of the first one's glow.
	scene.Put(CX + 20, CY, WL_DTECT, 0);
	// A whole frame is needed here: DrawWalls alone fills the fire planes, but does not put their
	// glow on the screen.
	scene.renderer->RenderSimulation();
	EXPECT_GT(PixelRed(scene.Pixel(X + 1, Y + 1)), 100) << "a pixel the pattern leaves dark";
	EXPECT_EQ(scene.Pixel(X + 81, Y + 1), 0u);
}

TEST(RendererWalls, HalosBleedIntoTheNeighbours)
{
	WallScene scene(0);
	// The blob mode is what switches the halos on; without it only the 4 by 4 pattern is drawn.
	scene.renderer->SetRenderModes({ RENDER_BLOB });
	scene.Put(CX, CY, WL_WALL);
	scene.renderer->DrawWalls();
	// Left of row 0: the side halo of (0, 0) at alpha 112 gives (128 · 112) >> 8 = 56; the corner halo of (0, 1)
	// at alpha 64 then gives (128 · 64 + 56 · 191) >> 8 = 73. The corner beyond (0, 0) gets (128 · 64) >> 8.
	EXPECT_EQ(scene.Pixel(X - 1, Y), PixelRgb(73, 73, 73));
	EXPECT_EQ(scene.Pixel(X - 1, Y - 1), PixelRgb(32, 32, 32));
	// A halo reaches one pixel from its centre, so the cell's halos stay within the 6 by 6 square
	// around it, which the loop below checks.
	EXPECT_EQ(scene.Pixel(X - 2, Y), 0u);
	EXPECT_EQ(scene.Pixel(X + 4, Y + 4), PixelRgb(32, 32, 32));
	for (auto [x, y] : scene.Changed(0))
	{
		EXPECT_TRUE(x >= X - 1 && x <= X + 4 && y >= Y - 1 && y <= Y + 4) << x << ", " << y;
	}
}

// Pixels and halos are painted in turn, so a later halo tints a pixel already drawn unless that
// pixel is painted again. Changing this order changes the picture even though each colour and
// alpha stays the same.
TEST(RendererWalls, StripeHalosRepaintTheOffDiagonal)
{
	WallScene scene(0);
	scene.renderer->SetRenderModes({ RENDER_BLOB });
	scene.Put(CX, CY, WL_GRVTY);
	scene.renderer->DrawWalls();
	// Painted again after the halos that reach them: (3, 0), (0, 3) and (1, 3) keep their stripe colours.
	EXPECT_EQ(scene.Pixel(X + 3, Y), 0x202020u);
	EXPECT_EQ(scene.Pixel(X, Y + 3), 0xAA9900u);
	EXPECT_EQ(scene.Pixel(X + 1, Y + 3), 0x202020u);
	// (1, 0) is painted before the halo of (1, 1) reaches it at alpha 112: (c · 112 + gc · 143) >> 8.
	EXPECT_EQ(scene.Pixel(X + 1, Y), PixelRgb(206, 189, 0));
	// (0, 0) keeps its colour under the corner halo of (1, 1): (c · 64 + c · 191) >> 8.
	EXPECT_EQ(scene.Pixel(X, Y), PixelRgb(254, 237, 0));
}

TEST(RendererWalls, ElectricHoleHalosAreGrey)
{
	WallScene scene(0);
	scene.renderer->SetRenderModes({ RENDER_BLOB });
	scene.Put(CX, CY, WL_EHOLE, 4);
	scene.renderer->DrawWalls();
	// These are the 'k' places of the powered pattern. The halos of the grey pixels next to them
	// would leave them lighter if black were not painted last.
	for (auto [i, j] : { std::pair{ 0, 0 }, { 2, 0 }, { 0, 2 }, { 2, 2 } })
	{
		EXPECT_EQ(scene.Pixel(X + i, Y + j), 0u) << "black again after the halos";
	}
	EXPECT_EQ(scene.Pixel(X - 1, Y - 1), PixelRgb(9, 9, 9)) << "(36 · 64) >> 8";
}

// The streamline glyph as the Canvas draws it, for comparison.
void DrawGlyph(Canvas &canvas, int x, int y)
{
	// The glyph starts two rows above the cell and is blended at half strength, so its order
	// relative to the trace matters.
	canvas.DrawChar(x, y - 2, 0xE00D, 255, 255, 255, 128);
}

TEST(RendererWalls, StreamlineInStillAirShowsTheGlyphAndADot)
{
	WallScene scene(0);
	scene.Put(CX, CY, WL_STRM);
	scene.renderer->DrawWalls();
	Canvas expected;
	expected.Clear();
	DrawGlyph(expected, X, Y);
	// In still air the trace is a single dot at full alpha, added after the glyph. A moving trace
	// uses alpha 64 and comes before the glyph.
	expected.AddPixel(X + 2, Y + 2, 255, 255, 255, 255);
	EXPECT_TRUE(std::equal(expected.Pixels(), expected.Pixels() + WINDOWW * WINDOWH, scene.canvas->Pixels()));
	// Adding white at alpha 255 gives at least (255 · 255) >> 8 = 254, however little the glyph
	// left below it.
	EXPECT_GE(PixelRed(scene.Pixel(X + 2, Y + 2)), 254);
}

TEST(RendererWalls, StreamlineFollowsTheAirToTheFieldEdge)
{
	WallScene scene(0);
	scene.SetAirVelocity(8.0f, 0.0f);  // one pixel per step
	scene.Put(CX, CY, WL_STRM);
	scene.renderer->DrawWalls();
	Canvas expected;
	expected.Clear();
	// The trace starts at the cell's centre and must add each pixel once: over black that gives
	// (255 · 64) >> 8 = 63, and a second visit would make it brighter.
	for (int x = X + 2; x < XRES; ++x)
	{
		expected.AddPixel(x, Y + 2, 255, 255, 255, 64);
	}
	DrawGlyph(expected, X, Y);
	EXPECT_TRUE(std::equal(expected.Pixels(), expected.Pixels() + WINDOWW * WINDOWH, scene.canvas->Pixels()));
	EXPECT_EQ(scene.Pixel(XRES - 1, Y + 2), PixelRgb(63, 63, 63));
	// The canvas goes on to the right of the field, so the trace has to stop at XRES itself and
	// cannot rely on clipping at the canvas edge.
	EXPECT_EQ(scene.Pixel(XRES, Y + 2), 0u);
}

TEST(RendererWalls, StreamlineStopsAtAnotherStreamlineDiagonallyAway)
{
	// Up and to the right, one pixel per step, from (42, 82): the trace follows y = 124 − x.
	WallScene scene(0);
	// Equal speeds to the right and up make the trace a diagonal, so it enters the second
	// streamline's cell from another row.
	scene.SetAirVelocity(8.0f, -8.0f);
	scene.Put(10, 20, WL_STRM);
	scene.renderer->DrawWalls();
	EXPECT_EQ(scene.Pixel(70, 54), PixelRgb(63, 63, 63)) << "alone, the trace runs on";

	WallScene stopped(0);
	stopped.SetAirVelocity(8.0f, -8.0f);
	stopped.Put(10, 20, WL_STRM);
	// The cell's corner is (60, 64), and 124 − 60 = 64 puts it on the first trace. Its own trace
	// starts at (62, 66) and follows y = 128 − x, so it passes (70, 58) and leaves (70, 54) to the
	// first trace alone.
	stopped.Put(15, 16, WL_STRM);  // reached at (60, 64)
	stopped.renderer->DrawWalls();
	EXPECT_EQ(stopped.Pixel(70, 54), 0u) << "the first trace stopped";
	EXPECT_EQ(stopped.Pixel(70, 58), PixelRgb(63, 63, 63)) << "the second one runs from its own centre";
}

TEST(RendererWalls, StreamlinePassesStreamlinesInItsOwnRow)
{
	// The wind blows along the row, so the first trace runs straight through the second
	// streamline's cell. Unlike the diagonal case it must go on, and both traces overlap from
	// column 82.
	WallScene scene(0);
	scene.SetAirVelocity(8.0f, 0.0f);
	scene.Put(CX, CY, WL_STRM);
	scene.Put(CX + 10, CY, WL_STRM);
	scene.renderer->DrawWalls();
	// Both traces add white at alpha 64: 63, then (63 · 255 + 255 · 64) >> 8.
	EXPECT_EQ(scene.Pixel(X + 60, Y + 2), PixelRgb(126, 126, 126));
}

TEST(RendererWalls, StreamlineInNaNAirStaysInItsCell)
{
	WallScene scene(0);
	// A NaN compares as neither equal to zero nor greater or less, so this air does not count as
	// still, and no usable next position can be computed from it.
	scene.SetAirVelocity(std::numeric_limits<float>::quiet_NaN(), 0.0f);
	scene.Put(CX, CY, WL_STRM);
	scene.renderer->DrawWalls();
	Canvas expected;
	expected.Clear();
	// One dot at the moving trace's alpha 64, added before the glyph, not the full dot of still
	// air.
	expected.AddPixel(X + 2, Y + 2, 255, 255, 255, 64);
	DrawGlyph(expected, X, Y);
	EXPECT_TRUE(std::equal(expected.Pixels(), expected.Pixels() + WINDOWW * WINDOWH, scene.canvas->Pixels()));
}

// Icons: one letter per pixel, '#' the record's colour, 'g' its second colour, 'd' (31, 31, 31), 'G' (127, 127,
// 127), '.' black; every channel c stored as (c · 255) >> 8.
struct IconCase
{
	int wall;
	int width;
	// The number of rows gives the icon's height, and each row needs as many letters as the width.
	std::vector<std::string> rows;
};

uint32_t IconColour(char letter, const WallRecord &record)
{
	// Even opaque paint loses a little in storage: 255 becomes 254, and a channel of 0 stays 0.
	// The fixed greys follow the same rule, 32 giving 31 and 128 giving 127.
	auto stored = [](uint32_t colour) {
		return PixelRgb((PixelRed(colour) * 255) >> 8, (PixelGreen(colour) * 255) >> 8,
			(PixelBlue(colour) * 255) >> 8);
	};
	switch (letter)
	{
	case '#':
		return stored(record.Colour);
	case 'g':
		return stored(record.GlowColour);
	case 'd':
		return PixelRgb(31, 31, 31);
	case 'G':
		return PixelRgb(127, 127, 127);
	default:
		return 0;
	}
}

// Widths and heights that are no multiple of four show how a pattern repeats and is cut off. The
// E-wall, E-hole and stasis icons show both states, split by a slanted line: row j changes at
// column j + 2, so row 0 of the E-wall has two closed pixels and row 2 has four. The E-wall has
// its closed state on the left, the other two on the right.
const IconCase ICON_CASES[] = {
	{ WL_DTECT, 6, { "#.#.#.", "......", ".#.#.#", "......", "#.#.#." } },
	{ WL_LIQD, 5, { "#.#.#", ".....", "#.#.#" } },
	{ WL_WALL, 3, { "###", "###" } },
	{ WL_GRVTY, 6, { "#gdd#g", "d#gdd#", "dd#gdd", "gdd#gd", "#gdd#g" } },
	{ WL_EWALL, 8, { "##......", "#.##.#.#", "####....", "#.#.##.#" } },
	{ WL_EHOLE, 8, { "..######", ".#..#.#.", "....####", ".#.#..#." } },
	{ WL_STASIS, 8, { "..######", ".#..#.#.", "....####", ".#.#..#." } },
	{ WL_CNDTW, 4, { "#G#G", "GGGG", "#G#G" } },
	{ WL_ERASE, 8, { ".#.#####", "....####", "..#.####", "....####" } },
	{ WL_ABSRB, 4, { "#.#.", "....", ".#.#" } },
};

TEST(RendererWallIcons, PatternsOfSmallIcons)
{
	for (const IconCase &c : ICON_CASES)
	{
		SCOPED_TRACE(c.wall);
		int height = int(c.rows.size());
		std::unique_ptr<PixelBuffer> icon = Renderer::WallIcon(c.wall, c.width, height);
		// A null icon or a wrong size ends the test here, before the loop below could read through
		// a null pointer or past the pixels.
		ASSERT_NE(icon, nullptr);
		ASSERT_EQ(icon->Width(), c.width);
		ASSERT_EQ(icon->Height(), height);
		const WallRecord &record = RendererWallTable[c.wall];
		for (int j = 0; j < height; ++j)
		{
			for (int i = 0; i < c.width; ++i)
			{
				EXPECT_EQ(icon->Pixels()[j * c.width + i], IconColour(c.rows[j][i], record)) << i << ", " << j;
			}
		}
	}
}

TEST(RendererWallIcons, NoIconOutsideTheTable)
{
	// WL_NUM is the first number past the table and −1 the last one before it; both give a null
	// pointer, which a caller has to check for.
	EXPECT_EQ(Renderer::WallIcon(WL_NUM, 26, 14), nullptr);
	EXPECT_EQ(Renderer::WallIcon(-1, 26, 14), nullptr);
}

test::PixelSet RedPixels(const PixelBuffer &icon)
{
	test::PixelSet red;
	for (int j = 0; j < icon.Height(); ++j)
	{
		for (int i = 0; i < icon.Width(); ++i)
		{
			// Opaque red is stored as 254, not 255; the exact match leaves out mixed colours such
			// as those of the rainbow.
			if (icon.Pixels()[j * icon.Width() + i] == PixelRgb(254, 0, 0))
			{
				red.insert({ i, j });
			}
		}
	}
	return red;
}

TEST(RendererWallIcons, EraserCrossDependsOnTheWidth)
{
	// Rows 3 up to (width − 4) / 2, two pixels at j + 6 and at 19 − j.
	std::unique_ptr<PixelBuffer> wide = Renderer::WallIcon(WL_ERASE, 26, 14);
	test::PixelSet red = RedPixels(*wide);
	// Rows 3 to 10 with four pixels each make 32, but the strokes share column 13 in rows 6 and 7,
	// which leaves 30.
	EXPECT_EQ(red.size(), 30u);
	for (auto pixel : { std::pair{ 9, 3 }, { 10, 3 }, { 16, 3 }, { 17, 3 }, { 12, 6 }, { 14, 6 }, { 16, 10 } })
	{
		EXPECT_EQ(red.count(pixel), 1u) << pixel.first << ", " << pixel.second;
	}
	for (auto [i, j] : red)
	{
		EXPECT_TRUE(j >= 3 && j <= 10) << i << ", " << j;
	}
	// At width 14 the last row is (14 − 4) / 2 − 1 = 4. The other stroke would start at column 16,
	// outside the icon, so only the first stroke is left. Width 10 gives (10 − 4) / 2 = 3 and so
	// no row at all.
	test::PixelSet narrow = { { 9, 3 }, { 10, 3 }, { 10, 4 }, { 11, 4 } };
	EXPECT_EQ(RedPixels(*Renderer::WallIcon(WL_ERASE, 14, 14)), narrow);
	EXPECT_TRUE(RedPixels(*Renderer::WallIcon(WL_ERASE, 10, 14)).empty());
}

TEST(RendererWallIcons, EraseAllRainbowAndCrosses)
{
	std::unique_ptr<PixelBuffer> icon = Renderer::WallIcon(WL_ERASEA, 26, 14);
	auto at = [&icon](int i, int j) { return icon->Pixels()[j * 26 + i]; };
	// Column 0 is (115, 135, 35); red climbs by 15 to 205 at column 6 and turns; green falls to 0 at column 9
	// and turns; blue falls to 5 at column 2 and turns. Stored through (c · 255) >> 8 after clamping.
	EXPECT_EQ(at(0, 0), PixelRgb(114, 134, 34));
	// The colour depends on the column only, so any row that the crosses leave free can be read.
	EXPECT_EQ(at(2, 13), PixelRgb(144, 104, 4));
	// Red has reached 115 + 3 · 15 = 160 here but is clamped to 150, which is stored as 149.
	// Column 9 has the same red, on the way down from 205.
	EXPECT_EQ(at(3, 1), PixelRgb(149, 89, 19));
	EXPECT_EQ(at(9, 0), PixelRgb(149, 0, 109));
	EXPECT_EQ(at(10, 12), PixelRgb(144, 14, 124));
	test::PixelSet red = RedPixels(*icon);
	// In row 3 the first cross has its strokes at columns 3 and 10; the second cross is the same
	// shape moved 11 columns to the right.
	for (auto pixel : { std::pair{ 3, 3 }, { 4, 3 }, { 10, 3 }, { 11, 3 }, { 14, 3 }, { 15, 3 }, { 21, 3 }, { 22, 3 } })
	{
		EXPECT_EQ(red.count(pixel), 1u) << pixel.first << ", " << pixel.second;
	}
	EXPECT_EQ(red.count({ 3, 2 }), 0u);
	// Row 10 ends the first stroke at columns 10 and 11; one more row would paint this pixel.
	EXPECT_EQ(red.count({ 11, 11 }), 0u) << "the crosses end at row 10";
}

TEST(RendererWallIcons, StreamlineFrameGlyphAndWave)
{
	std::unique_ptr<PixelBuffer> icon = Renderer::WallIcon(WL_STRM, 26, 14);
	auto at = [&icon](int i, int j) { return icon->Pixels()[j * 26 + i]; };
	for (auto [i, j] : { std::pair{ 0, 0 }, { 0, 7 }, { 20, 0 }, { 25, 3 }, { 25, 13 }, { 12, 13 } })
	{
		// The frame's 160 is stored as (160 · 255) >> 8 = 159.
		EXPECT_EQ(at(i, j), PixelRgb(159, 159, 159)) << i << ", " << j;
	}
	// Row (int)(cos(0.3 i) · 3.9) + 7 from column 26 / 3 = 8 on.
	for (auto [i, j] : { std::pair{ 8, 5 }, { 10, 4 }, { 20, 10 }, { 25, 8 } })
	{
		// The cast cuts toward zero and does not round down: at column 8, cos(2.4) · 3.9 is about
		// −2.9 and becomes −2, so the row is 5 and not 4.
		EXPECT_EQ(at(i, j), PixelRgb(254, 254, 254)) << i << ", " << j;
	}
	EXPECT_EQ(at(20, 9), 0u);
	PixelBuffer glyph(26, 14);
	// Drawn alone on a new buffer, the glyph gives the value expected inside the frame at a place
	// the wave does not cross.
	glyph.AddCharacter(4, 2, 0xE00D, 255, 255, 255, 255);
	EXPECT_EQ(at(5, 5), glyph.Pixels()[5 * 26 + 5]) << "the glyph added over the black inside";
}

TEST(RendererWallIcons, EveryTableRecordPaintsTheRenderersIcon)
{
	Simulation simulation;
	const std::vector<WallRecord> built = BuildWallTable();
	// The renderer's own table, a newly built one and the simulation's copy must all lead to the
	// same icons, since callers may take a callback from any of them.
	const std::vector<WallRecord> *tables[] = { &RendererWallTable, &built, &simulation.wallTypes };
	for (const std::vector<WallRecord> *table : tables)
	{
		ASSERT_EQ(table->size(), size_t(WL_NUM));
		for (int wall = 0; wall < WL_NUM; ++wall)
		{
			SCOPED_TRACE(wall);
			// The callback gets the wall's number as well as the size, so the number passed must
			// be the record's own index in the table.
			WallIconCallback callback = (*table)[wall].IconCallback;
			ASSERT_NE(callback, nullptr);
			std::unique_ptr<PixelBuffer> painted = callback(wall, 26, 14);
			std::unique_ptr<PixelBuffer> expected = Renderer::WallIcon(wall, 26, 14);
			ASSERT_NE(painted, nullptr);
			EXPECT_TRUE(std::equal(painted->Pixels(), painted->Pixels() + 26 * 14, expected->Pixels()));
		}
	}
}
}
