// Tests of the cold matter: snow cooling and dissolving, rime turning into fog, and the refrigerant pair.
#include <bit>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/RFRG.h"
#include "simulation/elements/RIME.h"
#include "simulation/elements/SNOW.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;

TEST(ColdMatterRecords, MatchTheDefinitionBlocks)
{
	// The refrigerant rows mirror each other: the gas turns into the liquid above a pressure of 2,
	// and the liquid turns back below 2. Both name the same update function, so a change to it
	// affects both.
	support::ExpectRecords({
		{ PT_SNOW, &Element::Element_SNOW, "DEFAULT_PT_SNOW", "SNOW", "Light particles. Created when ICE breaks under pressure.",
			0xC0E0FF, SC_VUZIDOS, 1, 1, TYPE_PART | PROP_NEUTPASS, 0.7f, 0.01f, 0.96f, 0.9f, -0.1f, 0.05f, 1.0f, 0.01f,
			-5e-05f, 1, 0, 0, 0, 20, 0x3FFFFFF, 50, 46, -257.0f, NT, 257.0f, NT, -1.0f, NT, 252.05f, 512,
			&Element_SNOW::update, &Element::defaultGraphics, nullptr, 265.15f, 0, 0 },
		{ PT_RIME, &Element::Element_RIME, "DEFAULT_PT_RIME", "RIME",
			"Solid, created when steam cools rapidly and goes through sublimation.", 0xCCCCCC, SC_SOLIDS, 1, 1, TYPE_SOLID,
			0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 30, 0x3FFFFFFF, 100, 100, -257.0f, NT,
			257.0f, NT, -1.0f, NT, 273.15f, PT_WATR, &Element_RIME::update, &Element::defaultGraphics, nullptr, 243.15f,
			0, 0 },
		{ PT_RFRG, &Element::Element_RFRG, "DEFAULT_PT_RFRG", "RFRG", "Refrigerant. Heats up and liquefies under pressure.",
			0x72D2D4, SC_GAS, 1, 1, TYPE_GAS | PROP_DEADLY, 1.2f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 1.3f, 0.0001f, 0,
			0, 0, 0, 20, 0x3FFFFFFF, 1, 3, -257.0f, NT, 2.0f, PT_RFGL, -1.0f, NT, 10000.0f, NT, &Element_RFRG::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
		{ PT_RFGL, &Element::Element_RFGL, "DEFAULT_PT_RFGL", "RFGL", "Liquid refrigerant.", 0x84C2CF, SC_LIQUID, 0, 1,
			TYPE_LIQUID | PROP_DEADLY, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF,
			10, 3, 2.0f, PT_RFRG, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_RFRG::update, &Element::defaultGraphics,
			nullptr, 295.15f, 0, 0 },
	});
}

class ColdMatter : public testing::Test
{
protected:
	void SetUp() override
	{
		// Fog and spark are registered by hand because the tests change particles into them, and a
		// change to an element that isn't enabled removes the particle.
		test::DefineElement(*sim, PT_FOG, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
	}

	// Creating SPRK sparks a conductor instead, so a spark is made by a type change.
	int PlaceSpark(int x, int y)
	{
		// Diamond is just a carrier here: it is placed normally and then turned into the spark.
		int i = support::Place(*sim, PT_DMND, x, y);
		sim->ChangePartType(i, x, y, PT_SPRK);
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST_F(ColdMatter, SnowOfFreezeWaterCoolsOneKelvinAFrameDownToZero)
{
	int snow = support::Place(*sim, PT_SNOW, X, Y);
	// The cooling depends on ctype. The plain snow further down lacks it and keeps its starting
	// temperature.
	sim->parts[snow].ctype = PT_FRZW;
	// Starting at half a kelvin, one step would lead to -0.5, so the result shows the clamp at
	// zero. The second update shows that zero holds.
	sim->parts[snow].temp = 0.5f;
	support::RunUpdate(*sim, snow);
	EXPECT_EQ(sim->parts[snow].temp, 0.0f);
	support::RunUpdate(*sim, snow);
	EXPECT_EQ(sim->parts[snow].temp, 0.0f);

	int plain = support::Place(*sim, PT_SNOW, X + 10, Y);
	support::RunUpdate(*sim, plain);
	EXPECT_EQ(sim->parts[plain].temp, 265.15f);
}

TEST_F(ColdMatter, SnowDissolvesWithEachSaltNeighbourThatWinsItsDraw)
{
	// Salt above-left, salt water below-right: one 1/333 draw each; only the second wins.
	int32_t seed = support::SeedWhere([](RandomGenerator& random) {
		return !random.Chance(1, 333) && random.Chance(1, 333);
	});
	int snow = support::Place(*sim, PT_SNOW, X, Y);
	int salt = support::Place(*sim, PT_SALT, X - 1, Y - 1);
	int saltWater = support::Place(*sim, PT_SLTW, X + 1, Y + 1);
	// The seed is set after the three placements, so that nothing drawn during creation can shift
	// the two draws being tested.
	RandomGenerator replay = support::SeedInstance(seed);
	replay.Chance(1, 333);
	replay.Chance(1, 333);

	EXPECT_EQ(support::RunUpdate(*sim, snow), 0);
	EXPECT_EQ(sim->parts[snow].type, PT_SLTW);
	// The salt lost its draw and stays salt. The snow still dissolves, because the salt water's
	// own draw was won.
	EXPECT_EQ(sim->parts[salt].type, PT_SALT);
	EXPECT_EQ(sim->parts[saltWater].type, PT_SLTW);
	// Equal generators mean that the update made exactly two draws, one for each neighbour.
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

// The left salt is met first and turns the snow into salt water. The scan goes on regardless, so
// the right salt gets its own draw and changes as well.
TEST_F(ColdMatter, SnowThatHasDissolvedStillTurnsLaterSaltIntoSaltWater)
{
	int32_t seed = support::SeedWhere([](RandomGenerator& random) {
		return random.Chance(1, 333) && random.Chance(1, 333);
	});
	int snow = support::Place(*sim, PT_SNOW, X, Y);
	int first = support::Place(*sim, PT_SALT, X - 1, Y);
	int second = support::Place(*sim, PT_SALT, X + 1, Y);
	support::SeedInstance(seed);
	support::RunUpdate(*sim, snow);
	EXPECT_EQ(sim->parts[snow].type, PT_SLTW);
	EXPECT_EQ(sim->parts[first].type, PT_SLTW);
	EXPECT_EQ(sim->parts[second].type, PT_SLTW);
}

struct RimeCase
{
	const char* name;
	// The scan runs by column from left to right, so the left neighbour is handled before the
	// right one and a later match overwrites an earlier one.
	int leftElement;  // at (X - 1, Y), met first
	int leftLife;
	int rightElement;  // at (X + 1, Y), met last
	int rightLife;
	int expectedType;
	int expectedLife;  // -1: the spark's fresh draw from 60 to 119
};

class RimeNeighbours : public ColdMatter, public testing::WithParamInterface<RimeCase>
{
protected:
	// The life is ignored for a spark, since the fog's life is then drawn at random rather than
	// copied from the neighbour.
	void PlaceNeighbour(int t, int life, int x)
	{
		if (t == PT_SPRK)
		{
			PlaceSpark(x, Y);
			return;
		}
		int i = support::Place(*sim, t, x, Y);
		sim->parts[i].life = life;
	}
};

TEST_P(RimeNeighbours, LastMatchInScanOrderSetsTheFogsLife)
{
	const RimeCase& c = GetParam();
	int rime = support::Place(*sim, PT_RIME, X, Y);
	PlaceNeighbour(c.leftElement, c.leftLife, X - 1);
	PlaceNeighbour(c.rightElement, c.rightLife, X + 1);
	RandomGenerator replay = support::SeedInstance(7);
	int sparkLife = -1;
	// A spark costs one draw even if a fog met later replaces its value, so the replay draws for a
	// spark on either side. A fog costs none.
	for (int t : { c.leftElement, c.rightElement })
	{
		if (t == PT_SPRK)
		{
			sparkLife = replay.Between(60, 119);
		}
	}

	EXPECT_EQ(support::RunUpdate(*sim, rime), 0);
	EXPECT_EQ(sim->parts[rime].type, c.expectedType);
	// The rows with -1 can't know the drawn life in advance, so it is taken from the replay.
	EXPECT_EQ(sim->parts[rime].life, c.expectedLife == -1 ? sparkLife : c.expectedLife);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

// In the first row fog comes last and its 7 replaces the spark's draw; in the second the draw
// replaces the 7. Fog counts only with a life above zero, so 0 and -3 leave the rime as it is, as
// sand and diamond do despite their life of 5.
INSTANTIATE_TEST_SUITE_P(Cases, RimeNeighbours,
	testing::Values(RimeCase{ "SparkThenFog", PT_SPRK, 0, PT_FOG, 7, PT_FOG, 7 },
		RimeCase{ "FogThenSpark", PT_FOG, 7, PT_SPRK, 0, PT_FOG, -1 },
		RimeCase{ "FogWithoutLife", PT_FOG, 0, PT_FOG, -3, PT_RIME, 0 },
		RimeCase{ "OtherMatter", PT_SAND, 5, PT_DMND, 5, PT_RIME, 0 }),
	[](const testing::TestParamInfo<RimeCase>& info) { return std::string(info.param.name); });

TEST_F(ColdMatter, RimeNextToASparkIsRemovedWhenFogIsDisabled)
{
	// With fog switched off the change of type can't succeed, and the rime must then be freed
	// rather than left half changed.
	sim->elements[PT_FOG].Enabled = 0;
	int rime = support::Place(*sim, PT_RIME, X, Y);
	PlaceSpark(X + 1, Y);
	// The head must be read after both placements, since creating a particle takes a slot from the
	// free list. A freed slot becomes the new head and points to this one.
	int previousHead = sim->firstFreeParticle;
	support::RunUpdate(*sim, rime);
	EXPECT_TRUE(support::HeadsFreeList(*sim, rime, previousHead));
}

TEST_F(ColdMatter, RefrigerantFollowsThePressureRatioBetweenFrames)
{
	for (int t : { PT_RFRG, PT_RFGL })
	{
		SCOPED_TRACE(t);
		sim->ClearSim();
		// The pressure starts at 0 in the particle's memory and is now 2. Shifted by 257, the
		// ratio is 259 / 257, which heats 295.15 K to about 297.45 K.
		sim->pressureMap[Y / CELL][X / CELL] = 2.0f;
		int i = support::Place(*sim, t, X, Y);
		float start = sim->parts[i].temp;
		support::RunUpdate(*sim, i);
		float heated = 259.0f / 257.0f * start;
		EXPECT_EQ(sim->parts[i].temp, heated);
		// tmp holds the bits of a float, namely the pressure seen by the last update. Read as an
		// integer it would be meaningless.
		EXPECT_EQ(std::bit_cast<float>(sim->parts[i].tmp), 2.0f);
		// Under an unchanged pressure the ratio is 1, so a constant pressure must not keep heating
		// the particle.
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].temp, heated);

		// The ratio is taken from the remembered 2 and not from the first 0: (257 - 1) / (257 + 2)
		// = 256 / 259, which cools.
		sim->pressureMap[Y / CELL][X / CELL] = -1.0f;
		support::RunUpdate(*sim, i);
		EXPECT_EQ(sim->parts[i].temp, 256.0f / 259.0f * heated);
	}
}

TEST_F(ColdMatter, RefrigerantHeatingIsClampedAtTheHighestTemperature)
{
	int i = support::Place(*sim, PT_RFRG, X, Y);
	sim->parts[i].temp = 9000.0f;
	// The ratio is (256 + 257) / 257, almost 2, so 9000 K would become nearly 18000 K without the
	// clamp.
	sim->pressureMap[Y / CELL][X / CELL] = 256.0f;
	support::RunUpdate(*sim, i);
	EXPECT_EQ(sim->parts[i].temp, 9999.0f);
}
}
