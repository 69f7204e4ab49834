// Tests of gel, goo, glass, glow, gold and gas: their records and updates.
#include <gtest/gtest.h>

#include "MatterDraws.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/GEL.h"
#include "simulation/elements/GLAS.h"
#include "simulation/elements/GLOW.h"
#include "simulation/elements/GOLD.h"
#include "simulation/elements/GOO.h"

namespace
{
namespace support = test::element;
using test::matter::GeneratorWhere;
using test::matter::InstallWhere;

// Checks the definition rows of six elements and the updates of five; gas has a null update, so
// its row is the whole test. The update tests place a particle at (X, Y), set up neighbours, air
// velocity or pressure around it, run its update and compare fields. Where chance decides,
// InstallWhere or SeedInstance sets the generator, and in several tests a copy stepped through the
// expected draws checks how many were taken. Those copies follow the order in which an update
// draws, so reordering draws breaks such tests even if the odds stay the same.
constexpr int X = 100;
constexpr int Y = 100;

TEST(GelGooGlassGlowGoldAndGasRecords, MatchTheDefinitionTables)
{
	test::matter::ExpectRecords({
		{ PT_GEL, &Element::Element_GEL, "DEFAULT_PT_GEL", "GEL",
			"Gel. A liquid with variable viscosity and heat conductivity.", 0xFF9900, SC_LIQUID, 1, 1,
			TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f,
			2, 0, 0, 0, 20, 0x3FFFFFFF, 35, 29, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_GEL::update,
			&Element_GEL::graphics, nullptr, 293.15f, 0, 0, 0 },
		{ PT_GOO, &Element::Element_GOO, "DEFAULT_PT_GOO", "GOO", "Deforms and disappears under pressure.", 0x804000,
			SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0.0f, 0.0f, 0.97f,
			0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 12, 0x3FFAAA00, 100, 75, -257.0f, NT, 257.0f, NT, -1.0f, NT,
			10000.0f, NT, &Element_GOO::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_GLAS, &Element::Element_GLAS, "DEFAULT_PT_GLAS", "GLAS",
			"Glass. Meltable. Shatters under pressure, and refracts photons.", 0x404040, SC_SOLIDS, 1, 1,
			TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f,
			0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 150, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1973.0f, PT_LAVA,
			&Element_GLAS::update, &Element::defaultGraphics, &Element_GLAS::create, 295.15f, 0, 0, 0 },
		{ PT_GLOW, &Element::Element_GLOW, "DEFAULT_PT_GLOW", "GLOW", "Glow, Glows under pressure.", 0x445464,
			SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_LIFE_DEC, 0.3f, 0.02f, 0.98f, 0.8f, 0.0f, 0.15f, 1.0f, 0.0f, 0.0f, 2, 0,
			0, 0, 2, 0x3FFFFFFF, 40, 44, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_GLOW::update,
			&Element_GLOW::graphics, nullptr, 315.15f, 0, 0, 0 },
		{ PT_GOLD, &Element::Element_GOLD, "DEFAULT_PT_GOLD", "GOLD",
			"Corrosion resistant metal, will reverse corrosion of iron.", 0xDCAD2C, SC_SOLIDS, 1, 1,
			TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f,
			0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 1, 0, 0x3C038100, 100, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 1337.0f,
			PT_LAVA, &Element_GOLD::update, &Element_GOLD::graphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_GAS, &Element::Element_GAS, "DEFAULT_PT_GAS", "GAS",
			"Diffuses quickly and is flammable. Liquefies into OIL under pressure.", 0xE0FF20, SC_GAS, 1, 1,
			TYPE_GAS | PROP_NEUTPASS, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 0.75f, 0.001f, 0, 600, 0, 0, 1,
			0x3FFFFFFF, 1, 42, -257.0f, NT, 6.0f, PT_OIL, -1.0f, NT, 573.0f, PT_FIRE, nullptr,
			&Element::defaultGraphics, nullptr, 297.15f, 0, 0, 0 },
	});
}

std::unique_ptr<Simulation> MakeSimulationWithStandIns()
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_CBNW, TYPE_LIQUID, 30).Falldown = 2;
	test::DefineElement(*sim, PT_SPNG, TYPE_SOLID, 100);
	test::DefineElement(*sim, PT_BMTL, TYPE_SOLID | PROP_CONDUCTS, 100);
	test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
	test::DefineElement(*sim, PT_NEUT, TYPE_ENERGY, -1);
	return sim;
}

float& PressureAt(Simulation& sim, int x, int y)
{
	return sim.pressureMap[y / CELL][x / CELL];
}

// soaks and saltWaterKilled are outcomes forced on the draws, not results. saltWaterKilled counts
// for salt water alone, where a second draw of 3 in 4 decides whether the water vanishes or leaves
// salt.
struct SoakingCase
{
	const char* what;
	int neighbour;
	int tmp;
	int numerator;  // the soaking chance over 500 + 10 tmp; 0 when no soaking is drawn
	bool soaks, saltWaterKilled;
	int tmpAfter, neighbourAfter;
};

TEST(Gel, SoaksUpWaterLikeNeighboursByTheirOddsAgainstItsFilling)
{
	for (const SoakingCase& row : {
			 SoakingCase{ "water into dry gel", PT_WATR, 0, 500, true, false, 1, 0 },
			 SoakingCase{ "distilled water", PT_DSTW, 40, 500, true, false, 41, 0 },
			 SoakingCase{ "freeze water", PT_FRZW, 99, 500, true, false, 100, 0 },
			 SoakingCase{ "water refused", PT_WATR, 99, 500, false, false, 99, PT_WATR },
			 SoakingCase{ "salt water used up", PT_SLTW, 10, 50, true, true, 11, 0 },
			 SoakingCase{ "salt water leaving salt", PT_SLTW, 10, 50, true, false, 11, PT_SALT },
			 SoakingCase{ "carbonated water", PT_CBNW, 10, 100, true, false, 11, PT_CO2 },
			 SoakingCase{ "paste", PT_PSTE, 10, 20, true, false, 11, PT_CLST },
			 SoakingCase{ "full gel", PT_WATR, 100, 0, false, false, 100, PT_WATR },
			 SoakingCase{ "overfull gel", PT_WATR, 250, 0, false, false, 100, PT_WATR },
			 SoakingCase{ "gel drier than empty", PT_STNE, -20, 0, false, false, 0, PT_STNE },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int gel = support::Place(*sim, PT_GEL, X, Y);
		sim->parts[gel].tmp = row.tmp;
		int n = support::Place(*sim, row.neighbour, X + 2, Y);
		int clamped = std::clamp(row.tmp, 0, 100);
		// The emptier the gel, the surer it soaks: water has 500 in 500 at tmp 0, 500 in 900 at 40
		// and 500 in 1490 at 99, and salt water 50 in 600 at 10. The value is clamped first
		// because the update also brings tmp into 0 to 100, as the rows with 250 and -20 show.
		uint32_t denominator = uint32_t(500 + 10 * clamped);
		RandomGenerator replay = InstallWhere([&](RandomGenerator& r) {
			if (!row.numerator)
			{
				return true;
			}
			if (r.Chance(row.numerator, denominator) != row.soaks)
			{
				return false;
			}
			return row.neighbour != PT_SLTW || r.Chance(3, 4) == row.saltWaterKilled;
		});
		EXPECT_EQ(support::RunUpdate(*sim, gel), 0);
		if (row.numerator)
		{
			replay.Chance(row.numerator, denominator);
			if (row.neighbour == PT_SLTW && row.soaks)
			{
				replay.Chance(3, 4);
			}
			if (row.neighbour == PT_PSTE && row.soaks)
			{
				// Soaked paste costs one more draw, from 0 to 6. Its result is not looked at, but
				// it has to be replayed or the comparison of the generators would fail.
				replay.Between(0, 6);
			}
		}
		EXPECT_EQ(RandomGenerator::Instance(), replay);
		EXPECT_EQ(sim->parts[gel].tmp, row.tmpAfter);
		EXPECT_EQ(sim->parts[n].type, row.neighbourAfter);
	}
}

// neighbourHolds and neighbourAfter are tmp for a gel and life for a sponge, since the two keep
// their water in different fields.
struct SharingCase
{
	const char* what;
	int neighbour;
	int tmp, neighbourHolds;
	int tmpAfter, neighbourAfter;
};

// One unit moves in an update and the total stays the same. A gel one unit wetter than its
// neighbour keeps that unit, since moving it would only swap the two; from 12 and 10 both end at
// 11. The gel takes from a wetter sponge but not from a wetter gel, which gives in its own update.
TEST(Gel, SharesWaterWithDrierGelAndWithSponges)
{
	for (const SharingCase& row : {
			 SharingCase{ "gel one unit drier", PT_GEL, 11, 10, 11, 10 },
			 SharingCase{ "gel two units drier", PT_GEL, 12, 10, 11, 11 },
			 SharingCase{ "wetter gel", PT_GEL, 10, 12, 10, 12 },
			 SharingCase{ "sponge wetter than the gel", PT_SPNG, 20, 50, 21, 49 },
			 SharingCase{ "sponge drier than the gel", PT_SPNG, 60, 50, 59, 51 },
			 SharingCase{ "sponge one below the gel", PT_SPNG, 51, 50, 51, 50 },
			 SharingCase{ "sponge holding more than 99", PT_SPNG, 99, 150, 100, 149 },
			 SharingCase{ "dry sponge beside dry gel", PT_SPNG, 0, 0, 0, 0 },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int gel = support::Place(*sim, PT_GEL, X, Y);
		int n = support::Place(*sim, row.neighbour, X, Y + 1);
		sim->parts[gel].tmp = row.tmp;
		(row.neighbour == PT_SPNG ? sim->parts[n].life : sim->parts[n].tmp) = row.neighbourHolds;
		support::RunUpdate(*sim, gel);
		EXPECT_EQ(sim->parts[gel].tmp, row.tmpAfter);
		EXPECT_EQ(row.neighbour == PT_SPNG ? sim->parts[n].life : sim->parts[n].tmp, row.neighbourAfter);
	}
}

// The pull's own formula: F = (d2 - 0.5) / (2 d2 - 0.5), p = (F - 0.5) k in double precision, a tenth of it for
// liquids; the gel's velocity gains (its position - the neighbour's) p.
float ExpectedPull(float dx, float dy, int tmp, bool liquid)
{
	float distanceSquared = dx * dx + dy * dy;
	float fraction = (distanceSquared - 0.5f) / (2.0f * distanceSquared - 0.5f);
	// The division is between integers, so strength is 5 for any tmp from 0 to 99 and drops to 0
	// at 100; a gel at 50 pulls as hard as a dry one.
	int strength = 5 - 5 * (tmp / 100);
	// For a neighbour two pixels to the right d2 = 4, F = 3.5 / 7.5 and p is about -0.167; times
	// dx = -2 that adds about 0.333 towards it. The product is formed in double and then rounded
	// to float, and that order has to stay because the test compares for equality.
	float pull = float((double(fraction) - 0.5) * strength);
	return liquid ? float(double(pull) * 0.1) : pull;
}

// dx and dy lead from the gel to the neighbour, the reverse of what ExpectedPull takes. pushedBack
// means the neighbour gets the same velocity with the sign turned.
struct PullCase
{
	const char* what;
	int neighbour, dx, dy, tmp;
	bool pullsGel, pushedBack;
};

TEST(Gel, PullsTowardsItsNeighboursAndPullsGrainsAndGooBack)
{
	for (const PullCase& row : {
			 PullCase{ "gel two pixels away", PT_GEL, 2, 0, 0, true, false },
			 PullCase{ "gel at a corner of the square", PT_GEL, -2, 2, 50, true, false },
			 PullCase{ "dust on the inner ring", PT_DUST, 1, 1, 0, true, true },
			 PullCase{ "dust on the outer ring", PT_DUST, 2, 1, 0, false, false },
			 PullCase{ "water on the outer ring", PT_WATR, -2, 0, 100, false, false },
			 PullCase{ "water on the inner ring", PT_WATR, -1, -1, 100, false, false },
			 PullCase{ "falling stone on the outer ring", PT_STNE, 2, -2, 0, false, false },
			 PullCase{ "diamond on the outer ring", PT_DMND, 2, -2, 0, true, false },
			 PullCase{ "goo on the outer ring", PT_GOO, 0, 2, 0, true, true },
			 PullCase{ "a direct neighbour is too close", PT_STNE, 1, 0, 0, false, false },
			 PullCase{ "a full gel pulls nothing", PT_DMND, 2, 0, 100, true, false },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int gel = support::Place(*sim, PT_GEL, X, Y);
		int n = support::Place(*sim, row.neighbour, X + row.dx, Y + row.dy);
		// The water rows use a full gel, so nothing is soaked up and the neighbour is still there
		// to be measured. The full gel beside diamond is marked as pulling, but its strength of 0
		// makes the expected velocity 0.
		sim->parts[gel].tmp = row.tmp;
		support::SeedInstance(1);
		support::RunUpdate(*sim, gel);
		float dx = float(-row.dx);
		float dy = float(-row.dy);
		bool liquid = sim->elements[row.neighbour].Properties & TYPE_LIQUID;
		float pull = row.pullsGel ? ExpectedPull(dx, dy, row.tmp, liquid) : 0.0f;
		EXPECT_EQ(sim->parts[gel].vx, dx * pull);
		EXPECT_EQ(sim->parts[gel].vy, dy * pull);
		EXPECT_EQ(sim->parts[n].vx, row.pushedBack ? -(dx * pull) : 0.0f);
		EXPECT_EQ(sim->parts[n].vy, row.pushedBack ? -(dy * pull) : 0.0f);
	}
}

TEST(Goo, StartsItsCountdownAbovePressureOneAndThenDriftsWithTheAir)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int goo = support::Place(*sim, PT_GOO, X, Y);
	sim->velocityXMap[Y / CELL][X / CELL] = 2.0f;
	sim->velocityYMap[Y / CELL][X / CELL] = -1.0f;
	PressureAt(*sim, X, Y) = 1.0f;
	RandomGenerator before = support::SeedInstance(3);
	support::RunUpdate(*sim, goo);
	EXPECT_EQ(sim->parts[goo].life, 0);
	EXPECT_EQ(sim->parts[goo].vx, 0.0f);
	EXPECT_EQ(RandomGenerator::Instance(), before);

	// Exactly 1 left the goo still, without a draw. Just above it the countdown starts with one
	// draw, and the same update already adds a tenth of the air's velocity.
	PressureAt(*sim, X, Y) = 1.01f;
	RandomGenerator replay = support::SeedInstance(3);
	support::RunUpdate(*sim, goo);
	EXPECT_EQ(sim->parts[goo].life, replay.Between(300, 379));
	EXPECT_EQ(sim->parts[goo].vx, 2.0f * 0.1f);
	EXPECT_EQ(sim->parts[goo].vy, -1.0f * 0.1f);

	PressureAt(*sim, X, Y) = 0.0f;
	support::RunUpdate(*sim, goo);
	EXPECT_EQ(sim->parts[goo].vx, 2.0f * 0.1f + 2.0f * 0.1f) << "drifts whatever the pressure once deforming";
}

TEST(Glass, ShattersWhenThePressureChangesByMoreThanAQuarterBetweenFrames)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	// The pressure is set before the glass is made so that creation stores 100 in pavg1. Starting
	// from 0, the first update would see a jump of 100 and shatter it.
	PressureAt(*sim, X, Y) = 100.0f;
	int glass = support::Place(*sim, PT_GLAS, X, Y);
	EXPECT_EQ(sim->parts[glass].pavg1, 100.0f) << "made under pressure, it remembers it";
	support::RunUpdate(*sim, glass);
	support::RunUpdate(*sim, glass);
	EXPECT_EQ(sim->parts[glass].type, PT_GLAS);
	// A step of exactly 0.25 holds in both directions; the number is exact in binary, so the limit
	// itself can be tested. The last step, 100 to 99.7, is about 0.3. An update moves the old
	// pavg1 to pavg0 before storing the new pressure, which is why the broken glass holds both
	// values.
	PressureAt(*sim, X, Y) = 100.25f;
	support::RunUpdate(*sim, glass);
	EXPECT_EQ(sim->parts[glass].type, PT_GLAS);
	PressureAt(*sim, X, Y) = 100.0f;
	support::RunUpdate(*sim, glass);
	EXPECT_EQ(sim->parts[glass].type, PT_GLAS);
	PressureAt(*sim, X, Y) = 99.7f;
	support::RunUpdate(*sim, glass);
	EXPECT_EQ(sim->parts[glass].type, PT_BGLA);
	EXPECT_EQ(sim->parts[glass].pavg0, 100.0f);
	EXPECT_EQ(sim->parts[glass].pavg1, 99.7f);
}

TEST(Glow, TurnsTheFirstWaterItDrawsForIntoHeavyWaterAndVanishes)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int glow = support::Place(*sim, PT_GLOW, X, Y);
	std::vector<int> waters;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				waters.push_back(support::Place(*sim, PT_WATR, X + dx, Y + dy));
			}
		}
	}
	// The waters are scanned in the order they were placed, so the third draw belongs to waters[2]
	// at (-1, 1). The update ends with that hit: the remaining five waters cost no draw.
	RandomGenerator replay =
		InstallWhere([](RandomGenerator& r) { return !r.Chance(1, 400) && !r.Chance(1, 400) && r.Chance(1, 400); });
	EXPECT_EQ(support::RunUpdate(*sim, glow), 1);
	for (int k = 0; k < 3; k++)
	{
		replay.Next64();
	}
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[glow].type, 0);
	EXPECT_EQ(sim->parts[waters[2]].type, PT_DEUT);
	EXPECT_EQ(sim->parts[waters[2]].life, 10);
	EXPECT_EQ(support::CountOf(*sim, PT_DEUT), 1);
}

struct GlowLookCase
{
	float pressure, airX, airY, vx, vy;
	int ctype, tmp;
};

// The rows fit a ctype of 16 times the pressure, and a tmp that is the absolute sum of 16 times
// the air's two speeds and 64 times the particle's, both cut to whole numbers. The first row gives
// 12 + 19 = 31, the second -16 - 32 = -48 and so 48.
TEST(Glow, RecordsThePressureAndTheSpeedsForItsLook)
{
	for (const GlowLookCase& row : { GlowLookCase{ 2.5f, 0.5f, 0.25f, 0.1f, 0.2f, 40, 31 },
			 GlowLookCase{ -1.0f, -1.0f, 0.0f, -0.5f, 0.0f, -16, 48 }, GlowLookCase{ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0 } })
	{
		SCOPED_TRACE(row.pressure);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int glow = support::Place(*sim, PT_GLOW, X, Y);
		PressureAt(*sim, X, Y) = row.pressure;
		sim->velocityXMap[Y / CELL][X / CELL] = row.airX;
		sim->velocityYMap[Y / CELL][X / CELL] = row.airY;
		sim->parts[glow].vx = row.vx;
		sim->parts[glow].vy = row.vy;
		EXPECT_EQ(support::RunUpdate(*sim, glow), 0);
		EXPECT_EQ(sim->parts[glow].ctype, row.ctype);
		EXPECT_EQ(sim->parts[glow].tmp, row.tmp);
	}
}

int PlaceSpark(Simulation& sim, int x, int y, int life)
{
	int spark = support::Place(sim, PT_STNE, x, y);
	sim.ChangePartType(spark, x, y, PT_SPRK);
	sim.parts[spark].life = life;
	return spark;
}

struct SparkJumpCase
{
	const char* what;
	int dx, dy, sparkLife, goldLife;
	bool jumps;
};

// A spark jumps at life 2 or 3 but not at 4 or 0. The gold it reaches becomes a spark with life 4
// itself, so that spark has to age before gold another four pixels on can take it.
TEST(Gold, CarriesASparkFourPixelsStraightAcross)
{
	for (const SparkJumpCase& row : {
			 SparkJumpCase{ "four to the left", -4, 0, 2, 0, true },
			 SparkJumpCase{ "four below", 0, 4, 3, 0, true },
			 SparkJumpCase{ "three away", -3, 0, 2, 0, false },
			 SparkJumpCase{ "five away", 5, 0, 2, 0, false },
			 SparkJumpCase{ "diagonal", 4, 4, 2, 0, false },
			 SparkJumpCase{ "a fresh spark", 4, 0, 4, 0, false },
			 SparkJumpCase{ "a spent spark", 4, 0, 0, 0, false },
			 SparkJumpCase{ "gold still recovering", 0, -4, 2, 3, false },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int gold = support::Place(*sim, PT_GOLD, X, Y);
		sim->parts[gold].life = row.goldLife;
		PlaceSpark(*sim, X + row.dx, Y + row.dy, row.sparkLife);
		support::SeedInstance(5);
		support::RunUpdate(*sim, gold);
		EXPECT_EQ(sim->parts[gold].type, row.jumps ? PT_SPRK : PT_GOLD);
		if (row.jumps)
		{
			EXPECT_EQ(sim->parts[gold].life, 4);
			EXPECT_EQ(sim->parts[gold].ctype, PT_GOLD);
		}
	}
}

TEST(Gold, TurnsCorrodedIronStraightAwayBackIntoIron)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int gold = support::Place(*sim, PT_GOLD, X, Y);
	int corroded = support::Place(*sim, PT_BMTL, X + 3, Y);
	int plain = support::Place(*sim, PT_BMTL, X, Y - 2);
	int diagonal = support::Place(*sim, PT_BMTL, X + 1, Y + 1);
	sim->parts[corroded].tmp = 25;
	sim->parts[diagonal].tmp = 25;
	// One random number picks both offsets, from -4 to 4: 70 gives 70 % 9 - 4 = 3 and (70 >> 4) %
	// 9 - 4 = 0, which is where the corroded metal lies.
	auto hits = [](int r, int dx, int dy) { return r % 9 - 4 == dx && (r >> 4) % 9 - 4 == dy; };
	RandomGenerator replay = InstallWhere([&](RandomGenerator& r) {
		bool corrodedHit = false, plainHit = false, diagonalHit = false;
		for (int k = 0; k < 8; k++)
		{
			int v = r();
			corrodedHit |= hits(v, 3, 0);
			plainHit |= hits(v, 0, -2);
			diagonalHit |= hits(v, 1, 1);
		}
		// The three metals must all be hit among the eight numbers. Then plain is spared because
		// it is not corroded and diagonal because it lies off the straight lines, not because the
		// tries missed them.
		return corrodedHit && plainHit && diagonalHit;
	});
	support::RunUpdate(*sim, gold);
	for (int k = 0; k < 8; k++)
	{
		replay();
	}
	EXPECT_EQ(RandomGenerator::Instance(), replay) << "eight tries and nothing else";
	EXPECT_EQ(sim->parts[corroded].type, PT_IRON);
	EXPECT_EQ(sim->parts[corroded].tmp, 0);
	EXPECT_EQ(sim->parts[plain].type, PT_BMTL);
	EXPECT_EQ(sim->parts[diagonal].type, PT_BMTL);
	EXPECT_EQ(sim->parts[diagonal].tmp, 25);
}

TEST(Gold, AbsorbsANeutronOnItsPixelOneTimeInSeven)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int gold = support::Place(*sim, PT_GOLD, X, Y);
	int neutron = sim->CreatePart(-3, X, Y, PT_NEUT);
	ASSERT_GE(neutron, 0);
	InstallWhere([](RandomGenerator& r) {
		// The eight tries for corroded metal come first, so the 1 in 7 draw is the ninth. The
		// second update below gets a newly chosen generator, so its outcome does not depend on the
		// draws made here.
		for (int k = 0; k < 8; k++)
		{
			r();
		}
		return !r.Chance(1, 7);
	});
	support::RunUpdate(*sim, gold);
	EXPECT_EQ(sim->parts[neutron].type, PT_NEUT);
	InstallWhere([](RandomGenerator& r) {
		for (int k = 0; k < 8; k++)
		{
			r();
		}
		return r.Chance(1, 7);
	});
	support::RunUpdate(*sim, gold);
	EXPECT_EQ(sim->parts[neutron].type, 0);
}
}
