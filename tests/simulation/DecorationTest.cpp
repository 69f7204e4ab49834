// Tests of decoration: the seven modes on one pixel, the smudge in each colour space, the brush, line and
// box forms and the fill that follows the rendered picture.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "SimulationTestSupport.h"
#include "gui/game/Brush.h"
#include "simulation/DrawingModes.h"

namespace
{
// X and Y lie far enough inside the field that the smudge ring, brushes and lines of up to a few
// pixels stay within it. Tests of the field's edge give their own coordinates.
constexpr int X = 100;
constexpr int Y = 100;
// Rows in the picture handed to the fill. It must reach at least YRES, because the barrier test
// paints a column down to row YRES - 1.
constexpr int FRAME_HEIGHT = 424;

class Decoration : public testing::Test
{
protected:
	// With PT_PHOT defined as an energy element, photons are kept apart from pmap, so a photon can
	// share a pixel with a particle and both stay readable.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
	}

	// Returns the slot of the new particle. Tests that stack a photon on a particle need it, since
	// a pixel lookup through pmap finds just one of the two. The colour is written straight into
	// the slot, so the starting decoration does not depend on the code under test.
	int Place(int x, int y, uint32_t dcolour = 0, int t = PT_SAND)
	{
		int i = sim->CreatePart(-3, x, y, t);
		EXPECT_GE(i, 0);
		sim->parts[i].dcolour = dcolour;
		return i;
	}

	void PlaceBlock(int x1, int y1, int x2, int y2)
	{
		for (int y = y1; y <= y2; y++)
		{
			for (int x = x1; x <= x2; x++)
			{
				Place(x, y);
			}
		}
	}

	// Needs a particle in pmap at the pixel. A photon is not seen here, so its colour has to be
	// read through the slot that Place returned.
	uint32_t ColourAt(int x, int y) const
	{
		return sim->parts[PmapIndex(sim->pmap[y][x])].dcolour;
	}

	// Walks the particles instead of the pixels, so photons count as well and a colour that landed
	// far from the target shows up too. Any nonzero dcolour counts, even one with alpha 0. Stacked
	// particles give a single entry.
	std::set<std::pair<int, int>> Decorated() const
	{
		std::set<std::pair<int, int>> pixels;
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			const Particle& particle = sim->parts[i];
			if (particle.type && particle.dcolour)
			{
				pixels.insert({PixelOf(particle.x), PixelOf(particle.y)});
			}
		}
		return pixels;
	}

	// The test framework builds a new fixture for each test, so no particle, colour space or
	// decoration carries over from one test to the next.
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct ModeCase
{
	const char* name;
	uint32_t before;
	// Plain ints rather than bytes, so that rows can pass values outside 0..255 and check the
	// clamp: 300 becomes 0xFF and -5 becomes 0.
	int r, g, b, a;
	int mode;
	// Packed as alpha, red, green, blue from the high byte down: alpha 40 with 10, 20, 30 is
	// 0x280A141E.
	uint32_t after;
};

// Channel arithmetic on the 0..1 scale, rounded as (int)(v * 255 + 0.5) and clamped; 100 / 255 moved by
// 0.01 of a full given channel gives 102.55 + 0.5, of 51 (0.2) gives 100.51 + 0.5, and so on.
const ModeCase MODE_CASES[] = {
	{"DrawStoresTheColour", 0x12345678, 10, 20, 30, 40, DECO_DRAW, 0x280A141E},
	{"DrawClampsEachChannel", 0, 300, -5, 128, 255, DECO_DRAW, 0xFFFF0080},
	{"ClearRemovesTheDecoration", 0xFF808080, 1, 2, 3, 4, DECO_CLEAR, 0},
	{"AddMovesByAHundredthOfTheColour", 0x80646464, 255, 0, 51, 255, DECO_ADD, 0x80676465},
	{"SubtractMovesDown", 0x80646464, 255, 0, 51, 255, DECO_SUBTRACT, 0x80616463},
	{"MultiplyScales", 0x80646464, 255, 0, 51, 255, DECO_MULTIPLY, 0x80656464},
	{"DivideScalesDown", 0x80646464, 255, 0, 51, 255, DECO_DIVIDE, 0x80636464},
	{"AddOnUndecoratedLeavesAlphaAtZero", 0, 255, 255, 255, 255, DECO_ADD, 0x00030303},
	{"AddClampsAtFull", 0xFFFFFFFF, 255, 255, 255, 255, DECO_ADD, 0xFFFFFFFF},
	{"SubtractClampsAtZero", 0x80010101, 255, 255, 255, 255, DECO_SUBTRACT, 0x80000000},
	{"TransparentBlendChangesNothing", 0x80646464, 255, 255, 255, 0, DECO_ADD, 0x80646464},
	{"UnknownModeChangesNothing", 0x80646464, 255, 255, 255, 255, 9, 0x80646464},
	{"NegativeModeChangesNothing", 0x80646464, 255, 255, 255, 255, -1, 0x80646464},
};

class DecorationMode : public Decoration, public testing::WithParamInterface<ModeCase>
{
};

// Multiply and divide scale by one plus a hundredth of the given channel: red 100 with a full
// channel gives 100 * 1.01 = 101 (0x65) or 100 / 1.01 = 99.01 (0x63), while a given green of 0
// leaves 0x64 as it is. Alpha is kept by these modes.
TEST_P(DecorationMode, ChangesTheColourByTheModesFormula)
{
	const ModeCase& row = GetParam();
	Place(X, Y, row.before);
	sim->ApplyDecoration(X, Y, row.r, row.g, row.b, row.a, row.mode);
	EXPECT_EQ(ColourAt(X, Y), row.after);
}

INSTANTIATE_TEST_SUITE_P(Modes, DecorationMode, testing::ValuesIn(MODE_CASES),
	[](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(Decoration, EmptyPixelIsLeftAlone)
{
	sim->ApplyDecoration(X, Y, 255, 255, 255, 255, DECO_DRAW);
	EXPECT_TRUE(Decorated().empty());
}

// The photon is placed second and lies on top. Both slots are checked, because colouring the two
// of them would pass a test of the photon alone.
TEST_F(Decoration, PhotonOverAParticleTakesTheDecoration)
{
	int particle = Place(X, Y);
	int photon = Place(X, Y, 0, PT_PHOT);
	sim->ApplyDecoration(X, Y, 255, 0, 0, 255, DECO_DRAW);
	EXPECT_EQ(sim->parts[photon].dcolour, 0xFFFF0000u);
	EXPECT_EQ(sim->parts[particle].dcolour, 0u);
}

struct SmudgeCase
{
	const char* name;
	int space;
	std::vector<uint32_t> ring;  // colours of decorated particles on the outer ring
	// Most rows start from alpha 1 instead of 0, so that the target counts as decorated and the
	// plain average comes out. A start of 0 takes the other path, where the averaged alpha ends
	// three lower: 0xFF becomes 0xFC.
	uint32_t before;
	uint32_t after;
};

// Two neighbours of red 0 and 255 average to 0.5 in linear light: sRGB gives 0.5^(1/2.4) * 1.055 - 0.055 =
// 0.7354 (188), gamma 2.2 0.5^0.4545 = 0.7297 (186), gamma 1.8 0.5^0.5556 = 0.6804 (174), linear 128.
// Reds 64 and 192 average to 146 (sRGB), 146 (gamma 2.2), 140 (gamma 1.8) and 128 (linear).
const SmudgeCase SMUDGE_CASES[] = {
	{"SrgbAverage", DECOSPACE_SRGB, {0xFF000000, 0xFFFF0000}, 0x01000000, 0xFFBC0000},
	{"LinearAverage", DECOSPACE_LINEAR, {0xFF000000, 0xFFFF0000}, 0x01000000, 0xFF800000},
	{"Gamma22Average", DECOSPACE_GAMMA22, {0xFF000000, 0xFFFF0000}, 0x01000000, 0xFFBA0000},
	{"Gamma18Average", DECOSPACE_GAMMA18, {0xFF000000, 0xFFFF0000}, 0x01000000, 0xFFAE0000},
	{"SrgbMidTones", DECOSPACE_SRGB, {0xFF400000, 0xFFC00000}, 0x01000000, 0xFF920000},
	{"LinearMidTones", DECOSPACE_LINEAR, {0xFF400000, 0xFFC00000}, 0x01000000, 0xFF800000},
	{"Gamma22MidTones", DECOSPACE_GAMMA22, {0xFF400000, 0xFFC00000}, 0x01000000, 0xFF920000},
	{"Gamma18MidTones", DECOSPACE_GAMMA18, {0xFF400000, 0xFFC00000}, 0x01000000, 0xFF8C0000},
	{"SrgbRoundTrip", DECOSPACE_SRGB, {0xFF808080}, 0x01000000, 0xFF808080},
	{"Gamma22RoundTrip", DECOSPACE_GAMMA22, {0xFF808080}, 0x01000000, 0xFF808080},
	{"Gamma18RoundTrip", DECOSPACE_GAMMA18, {0xFF808080}, 0x01000000, 0xFF808080},
	{"UndecoratedTargetGetsAlphaThreeStepsLower", DECOSPACE_LINEAR, {0xFF402010, 0xFF402010}, 0, 0xFC402010},
	{"AlphaIsAveragedToo", DECOSPACE_LINEAR, {0x80402010, 0xFF402010}, 0x01000000, 0xC0402010},
	{"NoDecoratedNeighbourKeepsTheColour", DECOSPACE_SRGB, {}, 0x12345678, 0x12345678},
};

class DecorationSmudge : public Decoration, public testing::WithParamInterface<SmudgeCase>
{
};

// Ring pixels with |dx| + |dy| > 2, taken in the order dx = -2..2, dy = -2..2.
const std::pair<int, int> RING[] = {{-2, -2}, {-2, -1}, {-2, 1}, {-2, 2}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2},
	{2, -2}, {2, -1}, {2, 1}, {2, 2}};

// The first ring.size() offsets of RING receive the row's colours; the rest of the ring stays
// empty and must not weigh in the average. The zeros passed as colour show that the smudge takes
// its result from the neighbours. Alpha is averaged without the colour space: 0x80 and 0xFF give
// 191.5, rounded to 0xC0.
TEST_P(DecorationSmudge, AveragesTheOuterRingInTheColourSpace)
{
	const SmudgeCase& row = GetParam();
	sim->SetDecoSpace(row.space);
	for (size_t k = 0; k < row.ring.size(); k++)
	{
		Place(X + RING[k].first, Y + RING[k].second, row.ring[k]);
	}
	Place(X, Y, row.before);
	sim->ApplyDecoration(X, Y, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(ColourAt(X, Y), row.after);
}

INSTANTIATE_TEST_SUITE_P(Spaces, DecorationSmudge, testing::ValuesIn(SMUDGE_CASES),
	[](const testing::TestParamInfo<SmudgeCase>& info) { return info.param.name; });

// Each white neighbour has |dx| + |dy| of 1 or 2. Reading a single one of them would brighten the
// target.
TEST_F(Decoration, SmudgeIgnoresTheInnerDiamond)
{
	for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 1}, std::pair{0, 2}, std::pair{-2, 0}, std::pair{1, -1}})
	{
		Place(10 + dx, 10 + dy, 0xFFFFFFFF);
	}
	Place(10, 10, 0x80102030);
	sim->ApplyDecoration(10, 10, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(ColourAt(10, 10), 0x80102030u);
}

// Shifting the ring two pixels right still leaves white particles at (4, 98) and (4, 102), which
// are offsets (1, -2) and (1, 2) from the target. The colour is therefore kept because column 3 is
// too close to the edge, not for want of neighbours.
TEST_F(Decoration, SmudgeNearTheEdgeChangesNothing)
{
	for (auto [dx, dy] : RING)
	{
		Place(3 + dx + 2, 100 + dy, 0xFFFFFFFF);
	}
	Place(3, 100, 0x80102030);
	sim->ApplyDecoration(3, 100, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(ColourAt(3, 100), 0x80102030u);
}

// The black photon sits on a ring pixel but not in pmap, so the target has no neighbour to average
// and keeps its colour.
TEST_F(Decoration, SmudgeReadsOnlyTheParticlesOfPmap)
{
	Place(X - 2, Y - 2, 0xFF000000, PT_PHOT);
	Place(X, Y, 0x80102030);
	sim->ApplyDecoration(X, Y, 0, 0, 0, 0, DECO_SMUDGE);
	EXPECT_EQ(ColourAt(X, Y), 0x80102030u);
}

struct SpaceCase
{
	int given;
	int stored;
};

TEST_F(Decoration, DecoSpaceKeepsOnlyTheKnownSpaces)
{
	for (SpaceCase row : {SpaceCase{1, 1}, SpaceCase{2, 2}, SpaceCase{3, 3}, SpaceCase{0, 0}, SpaceCase{4, 0},
			 SpaceCase{-1, 0}})
	{
		// Starting from 3 tells a reset apart from a refusal: 4 and -1 must store 0, not leave the
		// previous space in place.
		sim->SetDecoSpace(3);
		sim->SetDecoSpace(row.given);
		EXPECT_EQ(sim->decoSpace, row.stored) << row.given;
	}
}

TEST_F(Decoration, BrushColoursOnlyThePixelsInsideTheField)
{
	// The block is larger than the brush's reach of one pixel, so colour spilling onto column or
	// row 2 would be noticed.
	PlaceBlock(0, 0, 3, 3);
	Brush brush(ui::Point(1, 1));
	sim->ApplyDecorationBrush(0, 0, 255, 255, 255, 255, DECO_DRAW, &brush);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
	// Clearing without a brush must do nothing, so the four decorated pixels remain.
	sim->ApplyDecorationBrush(0, 0, 255, 255, 255, 255, DECO_CLEAR, nullptr);
	EXPECT_EQ(Decorated().size(), 4u);
}

// Top-down order shows in the smudge: the middle particle takes its colour from the upper one before the
// lower particle, whose only decorated ring neighbour it then is, is smudged.
TEST_F(Decoration, BrushWorksFromTheTopRowDown)
{
	Place(X - 2, Y - 2, 0xFF000000);
	Place(X, Y);
	Place(X + 1, Y + 2);
	sim->SetDecoSpace(DECOSPACE_LINEAR);
	Brush brush(ui::Point(2, 2));
	sim->ApplyDecorationBrush(X, Y, 0, 0, 0, 0, DECO_SMUDGE, &brush);
	// Each smudge of an undecorated particle costs three steps of alpha, which records the order:
	// 0xFF above gives 0xFC in the middle, and that gives 0xF9 below. Taken from the bottom up,
	// the lower particle would find no decorated neighbour and stay at 0.
	EXPECT_EQ(ColourAt(X - 2, Y - 2), 0xFF000000u);
	EXPECT_EQ(ColourAt(X, Y), 0xFC000000u);
	EXPECT_EQ(ColourAt(X + 1, Y + 2), 0xF9000000u);
}

// At slope 1/2 the minor step comes at x = 0 and again at x = 2, where it adds (X + 2, Y + 2).
// CreateLine leaves that last point out for the same slope, so the two line forms are not
// interchangeable.
TEST_F(Decoration, ThinLineColoursOnePixelBeyondItsEndInTheMinorDirection)
{
	PlaceBlock(X, Y, X + 3, Y + 3);
	Brush brush(ui::Point(0, 0));
	sim->ApplyDecorationLine(X, Y, X + 2, Y + 1, 255, 255, 255, 255, DECO_DRAW, &brush);
	EXPECT_EQ(Decorated(),
		(std::set<std::pair<int, int>>{{X, Y}, {X, Y + 1}, {X + 1, Y + 1}, {X + 2, Y + 1}, {X + 2, Y + 2}}));
}

// One nonzero radius is enough to make the brush wide. The centres are (X + 1, Y + 1), (X + 2, Y +
// 2) and (X + 3, Y + 2); an extra centre at (X + 1, Y + 2) would also colour (X + 1, Y + 3), which
// the block holds.
TEST_F(Decoration, WideLineHasNoExtraPoints)
{
	PlaceBlock(X, Y, X + 3, Y + 3);
	Brush brush(ui::Point(0, 1));
	sim->ApplyDecorationLine(X + 1, Y + 1, X + 3, Y + 2, 255, 255, 255, 255, DECO_DRAW, &brush);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{X + 1, Y}, {X + 1, Y + 1}, {X + 1, Y + 2}, {X + 2, Y + 1},
							   {X + 2, Y + 2}, {X + 2, Y + 3}, {X + 3, Y + 1}, {X + 3, Y + 2}, {X + 3, Y + 3}}));
}

TEST_F(Decoration, BoxColoursEveryFieldPixelBetweenItsCorners)
{
	PlaceBlock(XRES - 3, 0, XRES - 1, 2);
	// The corners come in reverse order and reach past the right and top edges. What is left is
	// columns XRES - 2 and XRES - 1 in rows 0 and 1, both ends included.
	sim->ApplyDecorationBox(XRES + 5, 1, XRES - 2, -4, 255, 255, 255, 255, DECO_DRAW);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{XRES - 2, 0}, {XRES - 1, 0}, {XRES - 2, 1}, {XRES - 1, 1}}));
	// Corners at the limits of int have to be clamped to the field before looping, since a loop up
	// to and including INT_MAX cannot end by its own condition.
	sim->ApplyDecorationBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0, DECO_CLEAR);
	EXPECT_TRUE(Decorated().empty());
}

class DecorationFill : public Decoration
{
protected:
	// Rows are RENDERED_FRAME_WIDTH apart, so a pixel must not be addressed with XRES as the row
	// length. The position is not checked.
	void Paint(int x, int y, uint32_t pixel)
	{
		frame[size_t(y) * Simulation::RENDERED_FRAME_WIDTH + size_t(x)] = pixel;
	}

	// Fills with one fixed colour, stored as 0x44112233. The last three arguments are the colour
	// the area has to resemble.
	void Fill(int x, int y, int sr, int sg, int sb)
	{
		sim->ApplyDecorationFill(frame.data(), x, y, 0x11, 0x22, 0x33, 0x44, sr, sg, sb);
	}

	// The picture starts black throughout, so unpainted pixels form one connected area. The vector
	// is spelled out after the equals sign because a member initialiser cannot use parentheses.
	std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(Simulation::RENDERED_FRAME_WIDTH) * FRAME_HEIGHT, 0);
};

TEST_F(DecorationFill, ParticleUnlikeItsSurroundingsIsColouredAlone)
{
	PlaceBlock(X - 1, Y - 1, X + 1, Y + 1);
	// Red 15 is the smallest distance from black that no longer counts as similar, so the eight
	// black neighbours are left out.
	Paint(X, Y, 0x0F0000);
	Fill(X, Y, 0x0F, 0, 0);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{X, Y}}));
	EXPECT_EQ(ColourAt(X, Y), 0x44112233u);
}

struct SimilarityCase
{
	const char* name;
	uint32_t neighbour;
	bool followed;
};

// Followed colour (0x40, 0x40, 0x40): the neighbour is similar while the channel differences sum to at most 14.
const SimilarityCase SIMILARITY_CASES[] = {
	{"SumFourteenIsSimilar", 0x484442, true},
	{"SumFifteenIsNot", 0x484443, false},
	{"DifferencesBelowCountToo", 0x363F40, true},
	{"OneChannelFifteenAwayIsNot", 0x40404F, false},
};

class DecorationFillSimilarity : public DecorationFill, public testing::WithParamInterface<SimilarityCase>
{
};

// Differences are summed without sign: 8 + 4 + 2 = 14 is followed, and 0x363F40 gives 10 + 1 + 0 =
// 11. The rest of the picture is black, 192 away, so the neighbour can be reached only directly
// from the start.
TEST_P(DecorationFillSimilarity, FollowsOnlySimilarPixels)
{
	const SimilarityCase& row = GetParam();
	Place(X, Y);
	Place(X + 1, Y);
	Paint(X, Y, 0x404040);
	Paint(X + 1, Y, row.neighbour);
	Fill(X, Y, 0x40, 0x40, 0x40);
	EXPECT_EQ(ColourAt(X + 1, Y) != 0, row.followed);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, DecorationFillSimilarity, testing::ValuesIn(SIMILARITY_CASES),
	[](const testing::TestParamInfo<SimilarityCase>& info) { return info.param.name; });

// The start pixel holds no particle. The fill spreads over pixels of the picture, not from
// particle to particle, and reaches two opposite corners of the field.
TEST_F(DecorationFill, AreaFollowsThePictureAcrossEmptySpace)
{
	Place(50, 50);
	Place(500, 300);
	Place(0, 0);
	Place(XRES - 1, YRES - 1);
	Fill(200, 200, 0, 0, 0);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{50, 50}, {500, 300}, {0, 0}, {XRES - 1, YRES - 1}}));
}

TEST_F(DecorationFill, BarrierOfOtherColourStopsTheArea)
{
	Place(X - 10, Y);
	Place(X + 10, Y);
	// The white column spans all rows of the field; a single black gap would let the fill through
	// to the right-hand particle.
	for (int y = 0; y < YRES; y++)
	{
		Paint(X, y, 0xFFFFFF);
	}
	Fill(X - 10, Y, 0, 0, 0);
	EXPECT_EQ(Decorated(), (std::set<std::pair<int, int>>{{X - 10, Y}}));
}

// The start pixel is compared as well: black is 384 away from the given grey, so not even the
// particle there is coloured.
TEST_F(DecorationFill, DissimilarStartColoursNothing)
{
	Place(X, Y);
	Fill(X, Y, 0x80, 0x80, 0x80);
	EXPECT_TRUE(Decorated().empty());
}

TEST_F(DecorationFill, PhotonTakesTheColourOverTheParticle)
{
	int particle = Place(X, Y);
	int photon = Place(X, Y, 0, PT_PHOT);
	Paint(X, Y, 0x0F0000);
	Fill(X, Y, 0x0F, 0, 0);
	EXPECT_EQ(sim->parts[photon].dcolour, 0x44112233u);
	EXPECT_EQ(sim->parts[particle].dcolour, 0u);
}

// The first two calls name black, which matches the whole picture, so a start that was not refused
// could spread to the particle and colour it.
TEST_F(DecorationFill, StartOutsideTheFieldOrWithoutPictureDoesNothing)
{
	Place(X, Y);
	sim->ApplyDecorationFill(frame.data(), XRES, 10, 1, 2, 3, 4, 0, 0, 0);
	sim->ApplyDecorationFill(frame.data(), 10, -1, 1, 2, 3, 4, 0, 0, 0);
	sim->ApplyDecorationFill(nullptr, X, Y, 1, 2, 3, 4, 0, 0, 0);
	EXPECT_TRUE(Decorated().empty());
}
}
