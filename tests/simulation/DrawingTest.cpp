// Tests of drawing particles: the replace modes of one pixel, brushes, line shapes, boxes, rectangles,
// lightning and Tesla-coil sizes.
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
using PixelList = std::vector<std::pair<int, int>>;
using PixelSet = std::set<std::pair<int, int>>;

constexpr int X = 100;
constexpr int Y = 100;

// Keeps the extra value a particle was created with, so tests can read the lightning and Tesla sizes.
void KeepExtraValue(Simulation* sim, int i, int, int, int, int v)
{
	// The extra value travels in the bits above PMAPBITS of the element argument and would
	// otherwise leave no trace that a test can rely on.
	sim->parts[i].tmp = v;
}

class Drawing : public testing::Test
{
protected:
	// Lightning is an energy element, so its bolts are looked up through photons, while the solid
	// Tesla coil is found in pmap. A size read from the wrong map would belong to another particle
	// or to none.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY);
		test::DefineElement(*sim, PT_LIGH, TYPE_ENERGY).Create = KeepExtraValue;
		test::DefineElement(*sim, PT_TESC, TYPE_SOLID).Create = KeepExtraValue;
	}

	// The slot stays valid as a handle after something else covers the pixel, which lets a test
	// tell a covered particle from a changed one.
	int Place(int x, int y, int t)
	{
		int i = sim->CreatePart(-3, x, y, t);
		EXPECT_GE(i, 0);
		return i;
	}

	// Gives 0 for a pixel with nothing in pmap, so the result can be compared directly with the 0
	// used for none in the case tables. PhotonTypeAt does the same for photons.
	int PmapTypeAt(int x, int y) const
	{
		return PmapType(sim->pmap[y][x]);
	}

	int PhotonTypeAt(int x, int y) const
	{
		return PmapType(sim->photons[y][x]);
	}

	// Live particles in index order, as (x, y) pixels.
	PixelList ParticlePixels(int type) const
	{
		PixelList pixels;
		// A fresh simulation hands out slots in rising order, so as long as a test deletes
		// nothing, index order is also the order of drawing. The tests of drawing order depend on
		// this.
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			const Particle& particle = sim->parts[i];
			if (particle.type == type)
			{
				pixels.emplace_back(PixelOf(particle.x), PixelOf(particle.y));
			}
		}
		return pixels;
	}

	// Drops order and repeated pixels, for tests in which just the covered area matters.
	PixelSet ParticleSet(int type) const
	{
		PixelList pixels = ParticlePixels(type);
		return PixelSet(pixels.begin(), pixels.end());
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct PixelRuleCase
{
	const char* name;
	int under;  // element in pmap before drawing, 0 for none
	int over;   // element in photons before drawing, 0 for none
	int replaceElement;
	int flags;
	int c;
	// 1 means that a creation was refused. A mode that finds no target, such as a replace on an
	// empty pixel or on another element, still gives 0.
	int result;
	int pmapAfter;
	int photonAfter;
	int underSlotAfter;  // the type of the slot of the particle that was under, when there was one
};

// A photon is looked at before the particle under it, and it hides that particle: replacing
// PT_SAND under a photon changes neither. A replaceElement of 0 matches whatever is on top.
// Erasing needs the whole argument to be 0; 1 << PMAPBITS is element 0 with extra value 1, so it
// is treated as a creation and refused on sand.
const PixelRuleCase PIXEL_RULE_CASES[] = {
	{"PlainOnEmptyCreates", 0, 0, 0, 0, PT_STNE, 0, PT_STNE, 0, 0},
	{"PlainOnParticleFails", PT_SAND, 0, 0, 0, PT_STNE, 1, PT_SAND, 0, PT_SAND},
	{"UncheckedStacksOnParticle", PT_SAND, 0, 0, DRAW_WITHOUT_CHECKS, PT_STNE, 0, PT_STNE, 0, PT_SAND},
	{"PlainNonEnergyUnderPhotonFailsOnParticle", PT_SAND, PT_PHOT, 0, 0, PT_STNE, 1, PT_SAND, PT_PHOT, PT_SAND},
	{"EraseTakesThePhotonFirst", PT_SAND, PT_PHOT, 0, 0, 0, 0, PT_SAND, 0, PT_SAND},
	{"EraseTakesTheParticle", PT_SAND, 0, 0, 0, 0, 0, 0, 0, 0},
	{"ElementZeroWithExtraValueIsNoEraser", PT_SAND, 0, 0, 0, 1 << PMAPBITS, 1, PT_SAND, 0, PT_SAND},
	{"ReplaceOnEmptyCreatesNothing", 0, 0, 0, REPLACE_MODE, PT_STNE, 0, 0, 0, 0},
	{"ReplaceAnyChangesParticle", PT_SAND, 0, 0, REPLACE_MODE, PT_STNE, 0, PT_STNE, 0, PT_STNE},
	{"ReplaceAnyChangesThePhotonNotTheParticle", PT_SAND, PT_PHOT, 0, REPLACE_MODE, PT_STNE, 0, PT_STNE, 0, PT_SAND},
	{"ReplaceMatchingParticle", PT_SAND, 0, PT_SAND, REPLACE_MODE, PT_STNE, 0, PT_STNE, 0, PT_STNE},
	{"ReplaceLeavesOtherElement", PT_SALT, 0, PT_SAND, REPLACE_MODE, PT_STNE, 0, PT_SALT, 0, PT_SALT},
	{"ReplaceIgnoresMatchUnderOtherPhoton", PT_SAND, PT_PHOT, PT_SAND, REPLACE_MODE, PT_STNE, 0, PT_SAND, PT_PHOT,
		PT_SAND},
	{"ReplaceEraseDeletesMatch", PT_SAND, 0, PT_SAND, REPLACE_MODE, 0, 0, 0, 0, 0},
	{"ReplaceEraseKeepsOther", PT_SALT, 0, PT_SAND, REPLACE_MODE, 0, 0, PT_SALT, 0, PT_SALT},
	{"SpecificDeleteRemovesMatch", PT_SAND, 0, PT_SAND, SPECIFIC_DELETE, PT_STNE, 0, 0, 0, 0},
	{"SpecificDeleteKeepsOther", PT_SALT, 0, PT_SAND, SPECIFIC_DELETE, PT_STNE, 0, PT_SALT, 0, PT_SALT},
	{"SpecificDeleteCreatesNothing", 0, 0, PT_SAND, SPECIFIC_DELETE, PT_STNE, 0, 0, 0, 0},
	{"SpecificDeleteEraseDeletesAnything", PT_SALT, 0, PT_SAND, SPECIFIC_DELETE, 0, 0, 0, 0, 0},
	{"SpecificDeleteAnyTakesThePhoton", PT_SAND, PT_PHOT, 0, SPECIFIC_DELETE, PT_STNE, 0, PT_SAND, 0, PT_SAND},
	{"ReplaceWinsOverSpecificDelete", PT_SAND, 0, PT_SAND, REPLACE_MODE | SPECIFIC_DELETE, PT_STNE, 0, PT_STNE, 0,
		PT_STNE},
};

class DrawingPixelRule : public Drawing, public testing::WithParamInterface<PixelRuleCase>
{
};

TEST_P(DrawingPixelRule, ActsOnTheTargetOfTheMode)
{
	const PixelRuleCase& row = GetParam();
	// The lower particle goes in first so that the photon ends up over it; -1 marks a row without
	// one.
	int under = row.under ? Place(X, Y, row.under) : -1;
	if (row.over)
	{
		Place(X, Y, row.over);
	}
	sim->replaceModeElement = row.replaceElement;
	EXPECT_EQ(sim->CreatePartFlags(X, Y, row.c, row.flags), row.result);
	EXPECT_EQ(PmapTypeAt(X, Y), row.pmapAfter);
	EXPECT_EQ(PhotonTypeAt(X, Y), row.photonAfter);
	if (under >= 0)
	{
		// The map alone cannot tell replacing from stacking. In both cases pmap shows PT_STNE, but
		// after stacking the slot still holds PT_SAND.
		EXPECT_EQ(sim->parts[under].type, row.underSlotAfter);
	}
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawingPixelRule, testing::ValuesIn(PIXEL_RULE_CASES),
	[](const testing::TestParamInfo<PixelRuleCase>& info) { return info.param.name; });

// The two draws together identify the mode: a plain draw would fail on the sand and create on the
// empty pixel, while replacing does the opposite.
TEST_F(Drawing, FlagsMinusOneTakeTheSimulationsReplaceMode)
{
	Place(X, Y, PT_SAND);
	sim->replaceModeFlags = REPLACE_MODE;
	Brush brush(ui::Point(0, 0));
	sim->CreateParts(X, Y, PT_STNE, &brush, -1);
	sim->CreateParts(X + 1, Y, PT_STNE, &brush, -1);
	EXPECT_EQ(PmapTypeAt(X, Y), PT_STNE);
	EXPECT_EQ(PmapTypeAt(X + 1, Y), 0);
}

// The spark has to be drawn first, since the mark stays set once made. Erasing an empty pixel sets
// it too, so the mark follows the call and not a change in the field.
TEST_F(Drawing, EveryDrawnElementButSparkMarksTheParticleOrder)
{
	sim->CreatePartFlags(X, Y, PT_SPRK, 0);
	EXPECT_EQ(sim->particleOrderDirty, 0);
	sim->CreatePartFlags(X, Y, 0, 0);
	EXPECT_EQ(sim->particleOrderDirty, 1);
}

// A pixel outside gives 0, the same as success, so the set of particles is needed to show that
// nothing was drawn there. Inside the field the result is passed on, here the 1 of a refused
// creation.
TEST_F(Drawing, CheckedFormIgnoresPixelsOutsideTheField)
{
	EXPECT_EQ(sim->CreatePartFlagsChecked(XRES, 10, PT_SAND, 0), 0);
	EXPECT_EQ(sim->CreatePartFlagsChecked(-1, 10, PT_SAND, 0), 0);
	EXPECT_EQ(sim->CreatePartFlagsChecked(10, 10, PT_SAND, 0), 0);
	Place(11, 10, PT_SAND);
	EXPECT_EQ(sim->CreatePartFlagsChecked(11, 10, PT_STNE, 0), 1);
	EXPECT_EQ(ParticleSet(PT_SAND), (PixelSet{{10, 10}, {11, 10}}));
}

// Comparing the list rather than the set fixes the order of creation, which decides the slot each
// particle gets.
TEST_F(Drawing, BrushIsDrawnFromItsBottomRowUpAndEachRowLeftToRight)
{
	Brush brush(ui::Point(1, 1));
	EXPECT_EQ(sim->CreateParts(X, Y, PT_SAND, &brush, 0), 0);
	PixelList expected = {{X - 1, Y + 1}, {X, Y + 1}, {X + 1, Y + 1}, {X - 1, Y}, {X, Y}, {X + 1, Y}, {X - 1, Y - 1},
		{X, Y - 1}, {X + 1, Y - 1}};
	EXPECT_EQ(ParticlePixels(PT_SAND), expected);
}

// A radius of 2 reaches five pixels each way, of which three by three remain at a corner. One loop
// builds both expected corners, the second as the mirror image of the first.
TEST_F(Drawing, BrushAtTheCornerDrawsOnlyInsideTheField)
{
	Brush brush(ui::Point(2, 2));
	sim->CreateParts(0, 0, PT_SAND, &brush, 0);
	sim->CreateParts(XRES - 1, YRES - 1, PT_STNE, &brush, 0);
	PixelSet corner, farCorner;
	for (int y = 0; y <= 2; y++)
	{
		for (int x = 0; x <= 2; x++)
		{
			corner.insert({x, y});
			farCorner.insert({XRES - 1 - x, YRES - 1 - y});
		}
	}
	EXPECT_EQ(ParticleSet(PT_SAND), corner);
	EXPECT_EQ(ParticleSet(PT_STNE), farCorner);
}

// A missing brush is not reported as a failure: the result is 0, as for a successful draw.
TEST_F(Drawing, WithoutBrushNothingIsDrawn)
{
	EXPECT_EQ(sim->CreateParts(X, Y, PT_SAND, nullptr, 0), 0);
	sim->CreateLine(X, Y, X + 5, Y, PT_SAND, nullptr, 0);
	EXPECT_TRUE(ParticlePixels(PT_SAND).empty());
}

// INT_MAX plus the radius of 3, or INT_MIN minus it, does not fit an int, so the reach of the
// brush has to be limited before such a sum is formed.
TEST_F(Drawing, BrushFarOutsideTheFieldDrawsNothing)
{
	Brush brush(ui::Point(3, 3));
	sim->CreateParts(INT_MAX, INT_MIN, PT_SAND, &brush, 0);
	sim->CreateLine(INT_MIN, 0, INT_MIN + 5, 0, PT_SAND, &brush, 0);
	EXPECT_TRUE(ParticlePixels(PT_SAND).empty());
}

struct LineCase
{
	const char* name;
	// Offsets from (X, Y), as are the two point lists; the tests add the base before drawing and
	// comparing.
	int x1, y1, x2, y2;
	PixelList thin;   // the points of a line drawn with a brush of radius 0
	PixelList thick;  // the centres of a line drawn with a larger brush
};

// The rows fit one rule: add the slope after each major step, and move in the minor direction once
// the sum reaches 0.5. For slope 1/3 the sum is 0.33 at x = 0 and 0.67 at x = 1, so the thin line
// has both (1, 0) and (1, 1). No minor move follows the end point. ShallowReversed lists the same
// points in the same order, so the walk does not start from the first given end.
const LineCase LINE_CASES[] = {
	{"ShallowRising", 0, 0, 3, 1, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
	{"ShallowReversed", 3, 1, 0, 0, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
	{"Steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
	{"ShallowFalling", 0, 1, 3, 0, {{0, 1}, {1, 1}, {1, 0}, {2, 0}, {3, 0}}, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
	{"Diagonal", 0, 0, 2, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
	{"HalfSlope", 0, 0, 2, 1, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}, {{0, 0}, {1, 1}, {2, 1}}},
	{"Horizontal", 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
	{"SinglePoint", 0, 0, 0, 0, {{0, 0}}, {{0, 0}}},
};

// Keeps the order of the points, so the result also serves comparisons of drawing order.
PixelList Shifted(const PixelList& pixels, int dx, int dy)
{
	PixelList shifted;
	for (auto [x, y] : pixels)
	{
		shifted.emplace_back(x + dx, y + dy);
	}
	return shifted;
}

class DrawingLineShape : public Drawing, public testing::WithParamInterface<LineCase>
{
};

TEST_P(DrawingLineShape, ThinBrushDrawsTheFourConnectedPoints)
{
	const LineCase& row = GetParam();
	Brush brush(ui::Point(0, 0));
	sim->CreateLine(X + row.x1, Y + row.y1, X + row.x2, Y + row.y2, PT_SAND, &brush, 0);
	PixelList expected = Shifted(row.thin, X, Y);
	EXPECT_EQ(ParticleSet(PT_SAND), PixelSet(expected.begin(), expected.end()));
}

// The list is compared in order here, so this form must also walk each line from the same end,
// whichever way it is given.
TEST_P(DrawingLineShape, SingleParticleLineDrawsTheThinPoints)
{
	const LineCase& row = GetParam();
	sim->CreatePartsAlongLine(X + row.x1, Y + row.y1, X + row.x2, Y + row.y2, PT_SAND);
	EXPECT_EQ(ParticlePixels(PT_SAND), Shifted(row.thin, X, Y));
}

// One nonzero radius selects the thick list. In the diagonal, drawing the thin point (0, 1) as
// well would put sand at (-1, 1), which the expected set lacks. Neighbouring centres overlap, and
// the set counts such pixels once.
TEST_P(DrawingLineShape, WiderBrushIsCentredOnTheMajorStepsOnly)
{
	const LineCase& row = GetParam();
	Brush brush(ui::Point(1, 0));
	sim->CreateLine(X + row.x1, Y + row.y1, X + row.x2, Y + row.y2, PT_SAND, &brush, 0);
	PixelSet expected;
	for (auto [x, y] : Shifted(row.thick, X, Y))
	{
		expected.insert({x - 1, y});
		expected.insert({x, y});
		expected.insert({x + 1, y});
	}
	EXPECT_EQ(ParticleSet(PT_SAND), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, DrawingLineShape, testing::ValuesIn(LINE_CASES),
	[](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(Drawing, SingleParticleLineHandsTheExtraValueOn)
{
	sim->CreatePartsAlongLine(X, Y, X + 1, Y, (9 << PMAPBITS) | PT_TESC);
	// Checked with ASSERT because the lookup below makes sense only if a coil is there.
	ASSERT_EQ(ParticlePixels(PT_TESC).size(), 2u);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X])].tmp, 9);
}

// The first corner is the lower right one, so the corners must be sorted before the rows are
// walked from Y + 1 up to Y.
TEST_F(Drawing, BoxIsDrawnFromTheBottomRowUpWithCornersInEitherOrder)
{
	sim->CreateBox(X + 2, Y + 1, X, Y, PT_SAND, 0);
	PixelList expected = {{X, Y + 1}, {X + 1, Y + 1}, {X + 2, Y + 1}, {X, Y}, {X + 1, Y}, {X + 2, Y}};
	EXPECT_EQ(ParticlePixels(PT_SAND), expected);
}

// Columns -3..1 shrink to 0..1 and rows YRES - 2..YRES + 4 to the last two rows.
TEST_F(Drawing, BoxPartlyOutsideTheFieldDrawsTheInsidePixels)
{
	sim->CreateBox(-3, YRES - 2, 1, YRES + 4, PT_SAND, 0);
	EXPECT_EQ(ParticleSet(PT_SAND), (PixelSet{{0, YRES - 2}, {1, YRES - 2}, {0, YRES - 1}, {1, YRES - 1}}));
}

// The span from INT_MIN to INT_MAX does not fit an int, so the corners have to be clamped first.
// The expected count is the full particle capacity.
TEST_F(Drawing, BoxWithExtremeCornersCoversTheFieldOnce)
{
	sim->CreateBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PT_SAND, DRAW_WITHOUT_CHECKS);
	EXPECT_EQ(sim->elementCount[PT_SAND], MAX_PARTICLES);
}

struct RectangleCase
{
	const char* name;
	int rx;
	int ry;
	bool occupyCentre;
	// CreatePartsRect gives 1 for success and 0 if a creation failed, the reverse of CreateParts,
	// so the two results must not be mixed up.
	int result;
	size_t created;
};

// Radii 1 and 2 make 3 * 5 = 15 pixels, or 14 with the centre taken; the remaining pixels are
// still drawn after a failure. A negative radius leaves no pixel to try, hence no failure and a
// result of 1.
const RectangleCase RECTANGLE_CASES[] = {
	{"AllCreated", 1, 2, false, 1, 15},
	{"OneFailed", 1, 2, true, 0, 14},
	{"NegativeHeightDrawsNothing", 1, -1, false, 1, 0},
	{"NegativeWidthDrawsNothing", -1, 1, false, 1, 0},
};

class DrawingRectangle : public Drawing, public testing::WithParamInterface<RectangleCase>
{
};

TEST_P(DrawingRectangle, ReportsWhetherEveryCreationSucceeded)
{
	const RectangleCase& row = GetParam();
	if (row.occupyCentre)
	{
		Place(X, Y, PT_STNE);
	}
	EXPECT_EQ(sim->CreatePartsRect(X, Y, row.rx, row.ry, PT_SAND, 0), row.result);
	EXPECT_EQ(ParticlePixels(PT_SAND).size(), row.created);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawingRectangle, testing::ValuesIn(RECTANGLE_CASES),
	[](const testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });

// The rows run opposite to those of a brush or box, so the same square gives its particles other
// slots.
TEST_F(Drawing, RectangleIsDrawnFromTheTopRowDown)
{
	sim->CreatePartsRect(X, Y, 1, 1, PT_SAND, 0);
	PixelList expected = {{X - 1, Y - 1}, {X, Y - 1}, {X + 1, Y - 1}, {X - 1, Y}, {X, Y}, {X + 1, Y}, {X - 1, Y + 1},
		{X, Y + 1}, {X + 1, Y + 1}};
	EXPECT_EQ(ParticlePixels(PT_SAND), expected);
}

TEST_F(Drawing, LightningBrushDrawsOneBoltSizedByTheBrushAndHoldsTheNextBack)
{
	Brush brush(ui::Point(10, 10));
	sim->frameCount = 100;
	EXPECT_EQ(sim->CreateParts(X, Y, PT_LIGH, &brush, 0), 0);
	ASSERT_EQ(ParticlePixels(PT_LIGH), (PixelList{{X, Y}}));
	// The bolt's size is the sum of the radii, 10 + 10, and a quarter of it is the wait: 100 + 20
	// / 4 = 105.
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X])].tmp, 20);
	EXPECT_EQ(sim->nextLightningFrame, 105);

	sim->frameCount = 104;
	EXPECT_EQ(sim->CreateParts(X + 20, Y, PT_LIGH, &brush, 0), 1);
	// For a rectangle 1 is also the value of success, so the count of bolts below is what shows
	// that the gate held.
	EXPECT_EQ(sim->CreatePartsRect(X + 20, Y, 3, 3, PT_LIGH, 0), 1);
	EXPECT_EQ(ParticlePixels(PT_LIGH).size(), 1u);

	// The gate opens on the stored frame itself, not one frame later.
	sim->frameCount = 105;
	EXPECT_EQ(sim->CreateParts(X + 20, Y, PT_LIGH, &brush, 0), 0);
	EXPECT_EQ(ParticlePixels(PT_LIGH).size(), 2u);
}

// The sum of 200 is capped at 55 before the wait is taken from it: 55 / 4 = 13 in whole numbers.
// The small brush has size 3, and 3 / 4 = 0, so a second bolt in the same frame is allowed.
TEST_F(Drawing, LightningSizeIsCappedAndSmallBrushesDoNotHoldBack)
{
	Brush large(ui::Point(100, 100));
	sim->CreateParts(X, Y, PT_LIGH, &large, 0);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X])].tmp, 55);
	EXPECT_EQ(sim->nextLightningFrame, 13);

	sim->frameCount = 13;
	Brush small(ui::Point(1, 2));
	EXPECT_EQ(sim->CreateParts(X + 10, Y, PT_LIGH, &small, 0), 0);
	EXPECT_EQ(sim->CreateParts(X + 20, Y, PT_LIGH, &small, 0), 0);
	EXPECT_EQ(ParticlePixels(PT_LIGH).size(), 3u);
}

// The wait of 8 / 4 = 2 frames is set although no bolt appears, and the call still gives 0.
TEST_F(Drawing, LightningOutsideTheFieldStillMovesTheGate)
{
	Brush brush(ui::Point(4, 4));
	EXPECT_EQ(sim->CreateParts(-1, Y, PT_LIGH, &brush, 0), 0);
	EXPECT_EQ(sim->nextLightningFrame, 2);
	EXPECT_TRUE(ParticlePixels(PT_LIGH).empty());
}

// The radii 6 and 2 go into the size of 8 and the wait of 2 frames, then a single bolt is drawn in
// place of the 13 by 5 area.
TEST_F(Drawing, LightningRectangleShrinksToItsCentre)
{
	EXPECT_EQ(sim->CreatePartsRect(X, Y, 6, 2, PT_LIGH, 0), 1);
	ASSERT_EQ(ParticlePixels(PT_LIGH), (PixelList{{X, Y}}));
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X])].tmp, 8);
	EXPECT_EQ(sim->nextLightningFrame, 2);
}

// A box passes on no radii, so each bolt has size 0 and a wait of 0 frames. The gate therefore
// stays at 50 and lets all 3 * 2 pixels through; set to 51 beforehand, it stops the whole box.
TEST_F(Drawing, LightningBoxDrawsEveryPixelUnlessTheGateWasClosed)
{
	sim->frameCount = 50;
	sim->CreateBox(X, Y, X + 2, Y + 1, PT_LIGH, 0);
	EXPECT_EQ(ParticlePixels(PT_LIGH).size(), 6u);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X])].tmp, 0);
	EXPECT_EQ(sim->nextLightningFrame, 50);

	sim->nextLightningFrame = 51;
	sim->CreateBox(X, Y + 10, X + 2, Y + 11, PT_LIGH, 0);
	EXPECT_EQ(ParticlePixels(PT_LIGH).size(), 6u);
}

struct TeslaCase
{
	const char* name;
	int rx;
	int ry;
	int size;
};

// The sizes fit 4 * (rx + ry) + 7, capped at 300: 2 and 3 give 27, 36 and 36 give 295, and 50 and
// 50 would give 407.
const TeslaCase TESLA_CASES[] = {
	{"SmallBrush", 2, 3, 27},
	{"PointBrush", 0, 0, 7},
	{"CappedAtThreeHundred", 50, 50, 300},
	{"JustBelowTheCap", 36, 36, 295},
};

class DrawingTeslaSize : public Drawing, public testing::WithParamInterface<TeslaCase>
{
};

TEST_P(DrawingTeslaSize, BrushAndRectangleSizeTheCoil)
{
	const TeslaCase& row = GetParam();
	Brush brush(ui::Point(row.rx, row.ry));
	sim->CreateParts(X, Y, PT_TESC, &brush, 0);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y][X])].tmp, row.size);
	// Without clearing, the coils of the brush would block the rectangle's unstacked creations,
	// and the second check would read the old ones.
	sim->ClearSim();
	sim->CreatePartsRect(X, Y, row.rx, row.ry, PT_TESC, 0);
	// Reading the corner pixel also shows that a coil rectangle keeps its full area, unlike one of
	// lightning.
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y - row.ry][X - row.rx])].tmp, row.size);
}

INSTANTIATE_TEST_SUITE_P(Radii, DrawingTeslaSize, testing::ValuesIn(TESLA_CASES),
	[](const testing::TestParamInfo<TeslaCase>& info) { return info.param.name; });

// A box hands over no radii, so its 21 by 21 pixels still get the size of a point brush, 7.
TEST_F(Drawing, TeslaBoxUsesTheBaseSize)
{
	sim->CreateBox(X, Y, X + 20, Y + 20, PT_TESC, 0);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y + 10][X + 10])].tmp, 7);
}

// Both end points belong to the line, and a point shifted off row Y would add a pixel that the set
// does not hold.
TEST_F(Drawing, JaggedLineWithoutJitterJoinsTheEvenlySpacedPoints)
{
	sim->CreateJaggedLine(X, Y, X + 4, Y, 1, 1, PT_SAND);
	EXPECT_EQ(ParticleSet(PT_SAND), (PixelSet{{X, Y}, {X + 1, Y}, {X + 2, Y}, {X + 3, Y}, {X + 4, Y}}));
}

// Not even the two end points are drawn when the count is -3.
TEST_F(Drawing, JaggedLineWithNegativePointCountDrawsNothing)
{
	sim->CreateJaggedLine(X, Y, X + 4, Y, -3, 1, PT_SAND);
	EXPECT_TRUE(ParticlePixels(PT_SAND).empty());
}
}
