// Tests of the organic matter: wood recording its heat, vines growing, yeast multiplying and dying, and the
// smoke that burnt-out fire leaves.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "../simulation/FrameTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/WallType.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/SMKE.h"
#include "simulation/elements/VINE.h"
#include "simulation/elements/WOOD.h"
#include "simulation/elements/YEST.h"

namespace
{
namespace support = test::element;

constexpr int X = 99;
constexpr int Y = 100;

// SMKE has no update function in its row, so its fading rests entirely on the two life properties
// listed there.
TEST(OrganicRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_WOOD, &Element::Element_WOOD, "DEFAULT_PT_WOOD", "WOOD", "Wood, flammable.", 0xC0A040, SC_SOLIDS, 1, 1,
			TYPE_SOLID | PROP_NEUTPENETRATE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 20, 0, 0, 15,
			0x3FFFFFFF, 100, 164, -257.0f, NT, 257.0f, NT, -1.0f, NT, 873.0f, PT_FIRE, &Element_WOOD::update,
			&Element_WOOD::graphics, nullptr, 295.15f, 0, 0 },
		{ PT_VINE, &Element::Element_VINE, "DEFAULT_PT_VINE", "VINE", "Vine, can grow along WOOD.", 0x079A00, SC_SOLIDS,
			1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 20, 0, 0, 10, 0x3FFFFFFF, 100, 65,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 573.0f, PT_FIRE, &Element_VINE::update, &Element_VINE::graphics, nullptr,
			295.15f, 0, 1 },
		{ PT_YEST, &Element::Element_YEST, "DEFAULT_PT_YEST", "YEST", "Yeast, grows when warm (~37C).", 0xEEE0C0,
			SC_VUZIDOS, 1, 1, TYPE_PART, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 1, 15, 0, 0, 30,
			0x3FFFFFFF, 80, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 373.0f, PT_DYST, &Element_YEST::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_SMKE, &Element::Element_SMKE, "DEFAULT_PT_SMKE", "SMKE", "Smoke, created by fire.", 0x222222, SC_GAS, 1, 1,
			TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0.9f, 0.04f, 0.97f, 0.2f, 0.0f, -0.1f, 1.0f, 0.0f, 0.001f, 1, 0,
			0, 0, 1, 0x3FFFFFFF, 1, 88, -257.0f, NT, 257.0f, NT, -1.0f, NT, 625.0f, PT_FIRE, nullptr,
			&Element_SMKE::graphics, nullptr, 615.15f, 0, 0 },
	});
}

struct WoodCase
{
	float tmpBefore;  // as a whole number
	float temp;
	int expectedTmp;
};

class WoodRecords : public testing::TestWithParam<WoodCase>
{
};

// Wood keeps a maximum in tmp: the temperature is cut to a whole number and stored only when it is
// above 450 and above what is already there.
TEST_P(WoodRecords, TheHighestTemperatureAbove450)
{
	const WoodCase& c = GetParam();
	auto sim = test::MakeSimulation();
	int wood = support::Place(*sim, PT_WOOD, X, Y);
	sim->parts[wood].tmp = int(c.tmpBefore);
	sim->parts[wood].temp = c.temp;
	EXPECT_EQ(support::RunUpdate(*sim, wood), 0);
	EXPECT_EQ(sim->parts[wood].tmp, c.expectedTmp);
}

// Exactly 450 is not recorded, while 450.9 is and becomes 450. A record of 800 survives a later
// 700. The last case is beyond the range of int32_t, where a plain cast would be undefined, so the
// result has to be the largest value.
INSTANTIATE_TEST_SUITE_P(Cases, WoodRecords,
	testing::Values(WoodCase{ 0.0f, 450.0f, 0 }, WoodCase{ 0.0f, 450.9f, 450 }, WoodCase{ 450.0f, 300.0f, 450 },
		WoodCase{ 800.0f, 700.0f, 800 }, WoodCase{ 500.0f, 700.5f, 700 },
		WoodCase{ 0.0f, 3.0e9f, std::numeric_limits<int32_t>::max() }));

class Organic : public testing::Test
{
protected:
	void SetUp() override
	{
		// A vine that grows or stops turns into PLNT, so that element needs a definition before
		// the vine's update runs.
		test::DefineElement(*sim, PT_PLNT, TYPE_SOLID, 100);
	}

	// Created together with the fixture and so before SetUp, which already uses it. Each test gets
	// its own field.
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// The vine's one draw: the direction from bits 0-3, the stopping test from bits 4 up.
struct VineDraw
{
	int dx, dy;
	bool stops;
};

// Repeats the arithmetic of the vine's update on a single draw, so a test can tell in advance what
// a seed will do. A draw of 240 gives dx = 240 % 3 - 1 = -1, dy = 60 % 3 - 1 = -1, and 240 >> 4 =
// 15, which divides by 15 and means stop. The update and this copy have to change together.
VineDraw DrawVine(RandomGenerator& random)
{
	int r = random();
	return { r % 3 - 1, (r >> 2) % 3 - 1, (r >> 4) % 15 == 0 };
}

enum class Surroundings
{
	Free,
	Occupied,
	Walled,
};

struct VineCase
{
	const char* name;
	// Picks the seed: the test searches for one whose first draw satisfies this condition, so the
	// case does not depend on luck.
	std::function<bool(const VineDraw&)> draw;
	Surroundings surroundings;
	int expectedType;
	int expectedTmp2;
	bool grows;
};

void PrintTo(const VineCase& c, std::ostream* os)
{
	*os << c.name;
}

class VineGrowth : public Organic, public testing::WithParamInterface<VineCase>
{
};

TEST_P(VineGrowth, OneStepAFrameLeavingPlantBehind)
{
	const VineCase& c = GetParam();
	int vine = support::Place(*sim, PT_VINE, X, Y);
	// The half degree shows the difference between the two uses: tmp2 holds 400, a whole number,
	// while the new tip inherits the exact 400.5.
	sim->parts[vine].temp = 400.5f;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			// All eight neighbours are filled, so the result is the same whichever direction the
			// chosen seed gives.
			if ((dx || dy) && c.surroundings == Surroundings::Occupied)
			{
				support::Place(*sim, PT_DMND, X + dx, Y + dy);
			}
			if (c.surroundings == Surroundings::Walled)
			{
				// Walls are kept per cell of CELL by CELL pixels, so several of the nine pixels
				// write the same entry. The vine's own cell is walled too, which does not disturb
				// the vine already in it.
				sim->wallMap[(Y + dy) / CELL][(X + dx) / CELL] = WL_WALL;
			}
		}
	}
	int32_t seed = support::SeedWhere([&c](RandomGenerator& random) { return c.draw(DrawVine(random)); });
	RandomGenerator replay = support::SeedInstance(seed);
	// Drawing from the copy tells the test the direction, and also moves the copy on by exactly
	// one draw for the comparison after the update.
	VineDraw draw = DrawVine(replay);
	int before = sim->elementCount[PT_VINE] + sim->elementCount[PT_DMND];

	EXPECT_EQ(support::RunUpdate(*sim, vine), 0);
	EXPECT_EQ(sim->parts[vine].type, c.expectedType);
	EXPECT_EQ(sim->parts[vine].tmp, 1) << "kept for the plant's own sprouting";
	EXPECT_EQ(sim->parts[vine].tmp2, c.expectedTmp2);
	// Equal generators mean that the update made one draw and no more, even in the cases where
	// nothing grew.
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	uint32_t target = sim->pmap[Y + draw.dy][X + draw.dx];
	if (c.grows)
	{
		// Has to stop the test on failure, because the index taken from this entry is used next.
		ASSERT_EQ(PmapType(target), PT_VINE);
		const Particle& tip = sim->parts[PmapIndex(target)];
		EXPECT_EQ(tip.temp, 400.5f);
		EXPECT_EQ(tip.tmp, 1);
		EXPECT_EQ(tip.tmp2, 0);
	}
	else
	{
		// Nothing was added or lost. PLNT is included because a vine that stops changes its type:
		// one VINE before is one PLNT after. With occupied surroundings the total is 9 both times.
		EXPECT_EQ(support::CountOf(*sim, PT_VINE) + support::CountOf(*sim, PT_DMND) + support::CountOf(*sim, PT_PLNT),
			before);
	}
}

// The vine becomes plant when it stops or has grown, and stays a vine while it has no direction or
// no room. An occupied pixel still lets the heat be recorded in tmp2, but a creation refused by a
// wall ends the update before that, leaving 0.
INSTANTIATE_TEST_SUITE_P(Cases, VineGrowth,
	testing::Values(
		VineCase{ "StillDirectionOnlyRecords", [](const VineDraw& d) { return !d.dx && !d.dy; }, Surroundings::Free,
			PT_VINE, 400, false },
		VineCase{ "StopsAsPlant", [](const VineDraw& d) { return (d.dx || d.dy) && d.stops; }, Surroundings::Free,
			PT_PLNT, 400, false },
		VineCase{ "GrowsIntoAFreePixel", [](const VineDraw& d) { return (d.dx || d.dy) && !d.stops; },
			Surroundings::Free, PT_PLNT, 400, true },
		VineCase{ "WaitsBesideAnOccupiedPixel", [](const VineDraw& d) { return (d.dx || d.dy) && !d.stops; },
			Surroundings::Occupied, PT_VINE, 400, false },
		VineCase{ "RefusedCreationReturnsAtOnce", [](const VineDraw& d) { return (d.dx || d.dy) && !d.stops; },
			Surroundings::Walled, PT_VINE, 0, false }),
	[](const testing::TestParamInfo<VineCase>& info) { return std::string(info.param.name); });

TEST_F(Organic, VineRecordsOnlyAbove350)
{
	int vine = support::Place(*sim, PT_VINE, X, Y);
	sim->parts[vine].temp = 350.0f;
	// With no direction the vine neither grows nor turns into plant, so only the recording of heat
	// is left to observe. Exactly 350 is not enough for it.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) {
		VineDraw d = DrawVine(random);
		return !d.dx && !d.dy;
	}));
	support::RunUpdate(*sim, vine);
	EXPECT_EQ(sim->parts[vine].tmp2, 0);
}

struct YeastCase
{
	const char* name;
	bool legacy;
	float temp;
	bool dies;     // the first of its two DYST neighbours wins its 1/6
	int expectedType;
	bool multiplies;
};

void PrintTo(const YeastCase& c, std::ostream* os)
{
	*os << c.name;
}

class YeastUpdate : public Organic, public testing::WithParamInterface<YeastCase>
{
};

// Dead yeast above and below; a new yeast can go into any of the six free pixels around.
TEST_P(YeastUpdate, DiesBesideDeadYeastAndMultipliesInTheWarmBand)
{
	const YeastCase& c = GetParam();
	sim->legacyEnable = c.legacy;
	int yeast = support::Place(*sim, PT_YEST, X, Y);
	sim->parts[yeast].temp = c.temp;
	support::Place(*sim, PT_DYST, X, Y - 1);
	support::Place(*sim, PT_DYST, X, Y + 1);
	// Both ends are excluded, which the cases at 303 and 317 check.
	bool inBand = c.temp > 303.0f && c.temp < 317.0f;
	// Makes the same draws in the same order as the update, and serves both to find a seed and to
	// advance the replay. The second chance is drawn although its result is dropped, since leaving
	// it out would shift the offsets that follow.
	auto draws = [&c, inBand](RandomGenerator& random) {
		bool first = random.Chance(1, 6);
		random.Chance(1, 6);
		if (first != c.dies)
		{
			return false;
		}
		if (!inBand)
		{
			return true;
		}
		random.Between(-1, 1);  // the vertical offset comes first
		// A horizontal offset of 0 would aim at the yeast itself or at one of the two DYST, where
		// nothing can be placed. Any other offset lands on a free pixel.
		return random.Between(-1, 1) != 0;
	};
	RandomGenerator replay = support::SeedInstance(support::SeedWhere(draws));
	draws(replay);

	EXPECT_EQ(support::RunUpdate(*sim, yeast), 0);
	EXPECT_EQ(sim->parts[yeast].type, c.expectedType);
	// A dead parent no longer counts as YEST, so 1 is added for it. If it dies and still
	// multiplies, the one new yeast plus 1 gives 2, as for a living parent with its offspring.
	EXPECT_EQ(support::CountOf(*sim, PT_YEST) + (c.expectedType == PT_YEST ? 0 : 1), c.multiplies ? 2 : 1);
	EXPECT_EQ(RandomGenerator::Instance(), replay) << "one draw per DYST neighbour, two for a placement";
}

// Dying does not end the update: in the band a yeast that has just become DYST still places a new
// one. Legacy mode prevents the death but not the draw.
INSTANTIATE_TEST_SUITE_P(Cases, YeastUpdate,
	testing::Values(YeastCase{ "DiesBesideDeadYeast", false, 295.15f, true, PT_DYST, false },
		YeastCase{ "SurvivesALostDraw", false, 295.15f, false, PT_YEST, false },
		YeastCase{ "LegacyModeKeepsItThoughTheDrawIsMade", true, 295.15f, true, PT_YEST, false },
		YeastCase{ "MultipliesInTheBand", false, 310.0f, false, PT_YEST, true },
		YeastCase{ "DeadYeastStillPlacesNewYeast", false, 310.0f, true, PT_DYST, true },
		YeastCase{ "NotAt303", false, 303.0f, false, PT_YEST, false },
		YeastCase{ "NotAt317", false, 317.0f, false, PT_YEST, false }),
	[](const testing::TestParamInfo<YeastCase>& info) { return std::string(info.param.name); });

TEST_F(Organic, YeastPlacedOnItsOwnPixelIsRefused)
{
	int yeast = support::Place(*sim, PT_YEST, X, Y);
	sim->parts[yeast].temp = 310.0f;
	// There is no DYST nearby and so no chance is drawn first; the first two draws are the
	// offsets. Both being 0 aims at the yeast's own pixel.
	support::SeedInstance(support::SeedWhere([](RandomGenerator& random) {
		return random.Between(-1, 1) == 0 && random.Between(-1, 1) == 0;
	}));
	support::RunUpdate(*sim, yeast);
	EXPECT_EQ(support::CountOf(*sim, PT_YEST), 1);
}

TEST_F(Organic, BurntOutFireLeavesSmoke)
{
	int fire = support::Place(*sim, PT_FIRE, X, Y);
	sim->parts[fire].life = 1;
	sim->parts[fire].temp = 600.0f;
	RandomGenerator replay = support::SeedInstance(3);
	// Drawn from the copy before the update runs. The smoke's life has to come from the very first
	// draw after seeding, or the two values would differ.
	int life = replay.Between(250, 269);
	support::RunUpdate(*sim, fire, &Element_FIRE::update);
	EXPECT_EQ(sim->parts[fire].type, PT_SMKE);
	EXPECT_EQ(sim->parts[fire].life, life);
	EXPECT_EQ(support::TypeAt(*sim, X, Y), PT_SMKE);
}

// Smoke counts its life down and goes at 0; smoke born with life 0 is kept.
TEST_F(Organic, SmokeFadesWithItsLife)
{
	sim->SetEdgeMode(1);
	int fading = support::Place(*sim, PT_SMKE, 200, 200);
	// One unit is lost per frame, so the three frames below are just enough to remove it.
	sim->parts[fading].life = 3;
	int lasting = support::Place(*sim, PT_SMKE, 300, 200);
	for (int frame = 0; frame < 3; frame++)
	{
		test::Tick(*sim);
	}
	EXPECT_EQ(sim->parts[fading].type, 0);
	EXPECT_EQ(sim->parts[lasting].type, PT_SMKE);
}

// Wood set alight burns into fire, and the flames that cool and burn out leave smoke behind.
TEST_F(Organic, BurningWoodLeavesSmoke)
{
	sim->SetEdgeMode(1);
	// A fixed seed keeps the outcome of 400 random frames repeatable.
	support::SeedInstance(11);
	for (int x = 100; x < 160; x++)
	{
		for (int y = 300; y < 310; y++)
		{
			support::Place(*sim, PT_WOOD, x, y);
		}
	}
	// Fifteen flames in the row directly above the block of 600 wood, which fills rows 300 to 309.
	for (int x = 100; x < 160; x += 4)
	{
		support::Place(*sim, PT_FIRE, x, 299);
	}
	int woodBefore = support::CountOf(*sim, PT_WOOD);
	int mostSmoke = 0;
	for (int frame = 0; frame < 400; frame++)
	{
		test::Tick(*sim);
		// Smoke disappears again, so the highest count over all frames is kept. The count after
		// the last frame alone could be 0.
		mostSmoke = std::max(mostSmoke, support::CountOf(*sim, PT_SMKE));
	}
	EXPECT_LT(support::CountOf(*sim, PT_WOOD), woodBefore);
	EXPECT_GT(mostSmoke, 0);
}
}
