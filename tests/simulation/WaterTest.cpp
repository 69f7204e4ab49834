// Tests of water, salt water and steam: their records and the reactions of their update callbacks.
#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/WATR.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(WaterRecords, MatchTheDefinitionBlocks)
{
	UpdateCallback waterUpdate = &Element_WATR::update;
	support::ExpectRecords({
		{ PT_WATR, &Element::Element_WATR, "DEFAULT_PT_WATR", "WATR",
			"Water. Conducts electricity, freezes, and extinguishes fires.", 0x2030D0, SC_LIQUID, 1, 1,
			TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f,
			0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 30, 29, -257.0f, NT, 257.0f, NT, 273.15f, PT_ICEI, 373.0f, PT_WTRV,
			waterUpdate, &Element::defaultGraphics, nullptr, 293.15f, 0, 0 },
		{ PT_SLTW, &Element::Element_SLTW, "DEFAULT_PT_SLTW", "SLTW", "Saltwater, conducts electricity, difficult to freeze.",
			0x4050F0, SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.6f, 0.01f,
			0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 35, 75, -257.0f, NT, 257.0f, NT,
			252.05f, PT_ICEI, 383.0f, ST, GetElementTable()[PT_SLTW].Update, &Element::defaultGraphics, nullptr, 295.15f,
			0, 0 },
		{ PT_WTRV, &Element::Element_WTRV, "DEFAULT_PT_WTRV", "WTRV", "Steam. Produced from hot water.", 0xA0A0FF, SC_GAS,
			1, 1, TYPE_GAS, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, -0.1f, 1.0f, 0.75f, 0.0003f, 0, 0, 0, 0, 4, 0x3FFFFFFF, 1,
			48, -257.0f, NT, 257.0f, NT, 371.0f, ST, 10000.0f, NT, GetElementTable()[PT_WTRV].Update,
			&Element::defaultGraphics, nullptr, 395.15f, 0, 0 },
	});
	// The rows above take these two callbacks from the table itself, so these checks are what
	// constrains them: both must be set, and neither may be water's.
	EXPECT_NE(GetElementTable()[PT_SLTW].Update, nullptr);
	EXPECT_NE(GetElementTable()[PT_WTRV].Update, nullptr);
	EXPECT_NE(GetElementTable()[PT_SLTW].Update, waterUpdate);
	EXPECT_NE(GetElementTable()[PT_WTRV].Update, waterUpdate);
}

class WaterReactions : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_LRBD, TYPE_LIQUID, 59);
		test::DefineElement(*sim, PT_PLNT, TYPE_SOLID, 100);
	}

	// A liquid particle of element t at (X, Y) with one neighbour of element n at (X + 1, Y).
	void Pair(int t, int n, float temperature = 295.15f)
	{
		// Places the particle under test first and keeps both indexes for the checks. The default
		// temperature lies above the 285.15 that rubidium needs, so a test of cold water has to
		// pass its own.
		self = support::Place(*sim, t, X, Y);
		sim->parts[self].temp = temperature;
		other = support::Place(*sim, n, X + 1, Y);
	}

	// Returns 1 when the updated particle itself was used up and 0 when it remains, even if it
	// changed its element.
	int Update()
	{
		return support::RunUpdate(*sim, self);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int self = -1;
	int other = -1;
};

// The outcomes of the two draws. Whether the salt is used up is drawn only after the water
// dissolved it, so there is no case with the second flag alone.
struct SaltCase
{
	bool dissolves, saltUsedUp;
};

TEST_F(WaterReactions, WaterDissolvesSaltIntoSaltWater)
{
	for (const SaltCase& row : { SaltCase{ true, true }, SaltCase{ true, false }, SaltCase{ false, false } })
	{
		SCOPED_TRACE(testing::Message() << row.dissolves << row.saltUsedUp);
		sim->ClearSim();
		Pair(PT_WATR, PT_SALT);
		// The condition must draw in the same order and number as the update. It asks for the 1 in
		// 3 draw only when the 1 in 50 draw succeeded; an extra draw would pick a seed for a
		// different sequence.
		RandomGenerator::Instance().Seed(support::SeedWhere([row](RandomGenerator& r) {
			return r.Chance(1, 50) == row.dissolves && (!row.dissolves || r.Chance(1, 3) == row.saltUsedUp);
		}));
		EXPECT_EQ(Update(), 0);
		EXPECT_EQ(sim->parts[self].type, row.dissolves ? PT_SLTW : PT_WATR);
		EXPECT_EQ(sim->parts[other].type, row.saltUsedUp ? PT_SLTW : PT_SALT);
	}
}

// Each SALT neighbour draws for itself, and the water rules still apply after the particle became SLTW.
TEST_F(WaterReactions, EverySaltNeighbourOfWaterDrawsOnItsOwn)
{
	self = support::Place(*sim, PT_WATR, X, Y);
	int first = support::Place(*sim, PT_SALT, X - 1, Y);
	int second = support::Place(*sim, PT_SALT, X + 1, Y);
	// The first two draws belong to the salt on the left and the last two to the salt on the
	// right. The second salt still gets water's 1 in 50 and not salt water's 1 in 2000, although
	// the particle is SLTW by then.
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) {
		return r.Chance(1, 50) && !r.Chance(1, 3) && r.Chance(1, 50) && r.Chance(1, 3);
	}));
	Update();
	EXPECT_EQ(sim->parts[self].type, PT_SLTW);
	EXPECT_EQ(sim->parts[first].type, PT_SALT);
	EXPECT_EQ(sim->parts[second].type, PT_SLTW);
}

struct RubidiumCase
{
	int liquid, metal;
	float temperature;
	int legacy;
	bool draws;
};

const RubidiumCase RUBIDIUM_CASES[] = {
	{ PT_WATR, PT_RBDM, 285.15f, 0, false },
	{ PT_WATR, PT_RBDM, 285.2f, 0, true },
	{ PT_WATR, PT_LRBD, 285.2f, 0, true },
	{ PT_WATR, PT_RBDM, 200.0f, 1, true },
	{ PT_SLTW, PT_RBDM, 285.15f, 0, false },
	{ PT_SLTW, PT_LRBD, 290.0f, 0, true },
	{ PT_SLTW, PT_RBDM, 200.0f, 1, true },
	{ PT_WTRV, PT_RBDM, 400.0f, 0, true },
	{ PT_WTRV, PT_RBDM, 285.15f, 0, false },
	{ PT_WTRV, PT_LRBD, 400.0f, 1, false },
};

TEST_F(WaterReactions, RubidiumTurnsTheParticleIntoLastingFire)
{
	for (const RubidiumCase& row : RUBIDIUM_CASES)
	{
		for (bool flares : { true, false })
		{
			SCOPED_TRACE(testing::Message() << "element " << row.liquid << ", metal " << row.metal << ", temp "
											<< row.temperature << ", legacy " << row.legacy << ", flares " << flares);
			sim->ClearSim();
			sim->legacyEnable = row.legacy;
			Pair(row.liquid, row.metal, row.temperature);
			int32_t seed = support::SeedWhere([flares](RandomGenerator& r) { return r.Chance(1, 100) == flares; });
			// This copy of the seeded generator is compared after the update. If the two are still
			// equal, no random number was drawn, which is stricter than seeing that nothing
			// reacted.
			RandomGenerator before = support::SeedInstance(seed);
			EXPECT_EQ(Update(), 0);
			const Particle& particle = sim->parts[self];
			bool reacted = row.draws && flares;
			EXPECT_EQ(particle.type, reacted ? PT_FIRE : row.liquid);
			if (reacted)
			{
				// The ctype sets this fire apart from ordinary fire: RubidiumFireIsNotPutOut shows
				// that water leaves a fire with ctype PT_WATR burning.
				EXPECT_EQ(particle.life, 4);
				EXPECT_EQ(particle.ctype, PT_WATR);
			}
			if (!row.draws)
			{
				EXPECT_EQ(RandomGenerator::Instance(), before);
			}
		}
	}
}

TEST_F(WaterReactions, WaterAndSaltWaterPutOutFireAndMayGoWithIt)
{
	for (int liquid : { PT_WATR, PT_SLTW })
	{
		for (bool usedUp : { true, false })
		{
			SCOPED_TRACE(testing::Message() << "element " << liquid << ", used up " << usedUp);
			sim->ClearSim();
			Pair(liquid, PT_FIRE);
			RandomGenerator::Instance().Seed(
				support::SeedWhere([usedUp](RandomGenerator& r) { return r.Chance(1, 30) == usedUp; }));
			// The fire goes out in both cases; the 1 in 30 draw decides just whether the liquid
			// disappears with it, which the callback reports by returning 1.
			EXPECT_EQ(Update(), usedUp ? 1 : 0);
			EXPECT_EQ(sim->parts[other].type, 0);
			EXPECT_EQ(support::TypeAt(*sim, X + 1, Y), 0);
			EXPECT_EQ(sim->parts[self].type, usedUp ? 0 : liquid);
		}
	}
}

TEST_F(WaterReactions, RubidiumFireIsNotPutOut)
{
	for (int liquid : { PT_WATR, PT_SLTW })
	{
		sim->ClearSim();
		Pair(liquid, PT_FIRE);
		// This mark alone protects the fire. It is tested before the 1 in 30 draw, so the
		// generator must stay untouched and any seed would do.
		sim->parts[other].ctype = PT_WATR;
		RandomGenerator before = support::SeedInstance(4);
		EXPECT_EQ(Update(), 0);
		EXPECT_EQ(sim->parts[other].type, PT_FIRE);
		EXPECT_EQ(sim->parts[self].type, liquid);
		EXPECT_EQ(RandomGenerator::Instance(), before);
	}
}

// A water particle turned into FIRE in the scan still puts out a later FIRE neighbour.
TEST_F(WaterReactions, WaterThatFlaredUpStillQuenchesLaterFire)
{
	self = support::Place(*sim, PT_WATR, X, Y);
	sim->parts[self].temp = 300.0f;
	// The metal is on the left because that side is scanned first. The water turns into fire on
	// the 1 in 100 draw, then meets the fire on the right and misses the 1 in 30 draw, so it
	// stays.
	support::Place(*sim, PT_RBDM, X - 1, Y);
	int fire = support::Place(*sim, PT_FIRE, X + 1, Y);
	RandomGenerator::Instance().Seed(
		support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 100) && !r.Chance(1, 30); }));
	EXPECT_EQ(Update(), 0);
	EXPECT_EQ(sim->parts[self].type, PT_FIRE);
	EXPECT_EQ(sim->parts[fire].type, 0);
}

struct MixingCase
{
	int liquid, neighbour, denominator;
	int expectedSelf, expectedNeighbour;
};

// In the first row the water itself changes, in the second the salt beside it, and in the third
// the plant is removed. The denominator gives the odds, such as 1 in 40 for the plant.
const MixingCase MIXING_CASES[] = {
	{ PT_WATR, PT_SLTW, 2000, PT_SLTW, PT_SLTW },
	{ PT_SLTW, PT_SALT, 2000, PT_SLTW, PT_SLTW },
	{ PT_SLTW, PT_PLNT, 40, PT_SLTW, 0 },
};

TEST_F(WaterReactions, SlowMixingAndPlantKilling)
{
	for (const MixingCase& row : MIXING_CASES)
	{
		for (bool happens : { true, false })
		{
			SCOPED_TRACE(testing::Message() << "element " << row.liquid << ", neighbour " << row.neighbour << ", "
											<< happens);
			sim->ClearSim();
			Pair(row.liquid, row.neighbour);
			int denominator = row.denominator;
			RandomGenerator::Instance().Seed(support::SeedWhere(
				[happens, denominator](RandomGenerator& r) { return r.Chance(1, uint32_t(denominator)) == happens; }));
			EXPECT_EQ(Update(), 0);
			EXPECT_EQ(sim->parts[self].type, happens ? row.expectedSelf : row.liquid);
			EXPECT_EQ(sim->parts[other].type, happens ? row.expectedNeighbour : row.neighbour);
		}
	}
}

struct SteamCoolingCase
{
	int ctype;
	float temperature, expected;
};

TEST_F(WaterReactions, SteamCarryingFlameCoolsAbove1273Kelvin)
{
	// Cooling needs both a ctype of PT_FIRE and a temperature above 1273: 2000 drops by a
	// thousandth to about 1998, while 1273 itself and steam without the ctype keep their heat.
	for (const SteamCoolingCase& row : { SteamCoolingCase{ PT_FIRE, 2000.0f, 2000.0f * 0.999f },
			 SteamCoolingCase{ PT_FIRE, 1273.0f, 1273.0f }, SteamCoolingCase{ 0, 2000.0f, 2000.0f } })
	{
		SCOPED_TRACE(testing::Message() << row.ctype << " at " << row.temperature);
		sim->ClearSim();
		self = support::Place(*sim, PT_WTRV, X, Y);
		sim->parts[self].ctype = row.ctype;
		sim->parts[self].temp = row.temperature;
		EXPECT_EQ(Update(), 0);
		EXPECT_EQ(sim->parts[self].temp, row.expected);
	}
}

TEST_F(WaterReactions, FlareIntoADisabledFireLeavesTheFreeListWhole)
{
	sim->elements[PT_FIRE] = Element();
	Pair(PT_WATR, PT_RBDM, 300.0f);
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 100); }));
	// Read before the update, because turning into an element that is not enabled removes the
	// particle. It must then be the new head of the free list, with this old head behind it.
	int head = sim->firstFreeParticle;
	Update();
	EXPECT_TRUE(support::HeadsFreeList(*sim, self, head));
}
}
