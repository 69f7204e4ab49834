// Tests of plant and plasma: their records, the plant's drinking, vines, breathing and scorching, and plasma's life.
#include <gtest/gtest.h>

#include "MatterDraws.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FIRE.h"
#include "simulation/elements/PLNT.h"
#include "simulation/elements/PLSM.h"

namespace
{
namespace support = test::element;
using test::matter::GeneratorWhere;
using test::matter::InstallWhere;

constexpr int X = 100;
constexpr int Y = 100;

TEST(PlantAndPlasmaRecords, MatchTheDefinitionTables)
{
	// Plasma's row names fire's update beside its own graphics and create functions; plant has no
	// create function.
	test::matter::ExpectRecords({
		{ PT_PLNT, &Element::Element_PLNT, "DEFAULT_PT_PLNT", "PLNT", "Plant, drinks water and grows.", 0x0CAC00,
			SC_SOLIDS, 1, 1, TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.0f, 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 1.0f,
			0.0f, 0.0f, 0, 20, 0, 0, 10, 0x7C000, 100, 65, -257.0f, NT, 257.0f, NT, -1.0f, NT, 573.0f, PT_FIRE,
			&Element_PLNT::update, &Element_PLNT::graphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_PLSM, &Element::Element_PLSM, "DEFAULT_PT_PLSM", "PLSM", "Plasma, extremely hot.", 0xBB99FF, SC_GAS, 1, 1,
			TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.9f, 0.04f, 0.97f, 0.2f, 0.0f, -0.1f, 1.0f, 0.3f, 0.001f, 0, 0,
			0, 0, 0, 0x3FFFFFFF, 1, 5, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_FIRE::update,
			&Element_PLSM::graphics, &Element_PLSM::create, 9999.0f, 0, 0, 0 },
	});
}

std::unique_ptr<Simulation> MakeSimulationWithStandIns()
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_WOOD, TYPE_SOLID, 100);
	test::DefineElement(*sim, PT_VINE, TYPE_SOLID, 100);
	test::DefineElement(*sim, PT_SMKE, TYPE_GAS, 1);
	return sim;
}

class Plant : public testing::Test
{
protected:
	void SetUp() override
	{
		plant = support::Place(*sim, PT_PLNT, X, Y);
	}

	Particle& Self()
	{
		return sim->parts[plant];
	}

	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int plant = -1;
};

TEST_F(Plant, DrinksWaterIntoNewPlantOneTimeIn50)
{
	int first = support::Place(*sim, PT_WATR, X - 1, Y);
	int second = support::Place(*sim, PT_WATR, X + 1, Y);
	// A life of 9 lets the last check see that turning into plant resets it.
	sim->parts[second].life = 9;
	// The predicate makes its draws in the order the update does: the first fails for the water at
	// X - 1, the second succeeds for the one at X + 1. An added or reordered draw in the update
	// would break this pairing.
	InstallWhere([](RandomGenerator& r) { return !r.Chance(1, 50) && r.Chance(1, 50); });
	EXPECT_EQ(support::RunUpdate(*sim, plant), 0);
	EXPECT_EQ(sim->parts[first].type, PT_WATR);
	EXPECT_EQ(sim->parts[second].type, PT_PLNT);
	EXPECT_EQ(sim->parts[second].life, 0);
}

// One 31-bit draw per wood neighbour; a vine grows only when its two low bits are 0, the plant came from a vine
// (tmp 1) and has an empty neighbour, at the offset the draw's bits 3.. and 5.. give around the wood.
TEST_F(Plant, GrowsVinesAroundWoodOnlyWhenItCameFromAVine)
{
	int wood = support::Place(*sim, PT_WOOD, X + 1, Y);
	Self().temp = 310.0f;
	// An example is v = 64: its two low bits are 0, 64 >> 3 is 8 and 64 >> 5 is 2, both leave 2
	// modulo 3, so both offsets are +1. From the wood at X + 1 that points to (X + 2, Y + 1).
	auto growing = [](RandomGenerator& r) {
		int v = r();
		return (v & 3) == 0 && ((v >> 3) % 3) - 1 == 1 && ((v >> 5) % 3) - 1 == 1;
	};
	RandomGenerator replay = InstallWhere(growing);
	support::RunUpdate(*sim, plant);
	// replay is a copy of the generator from before the update, so one step brings it level with
	// the shared one only if the update made exactly one draw.
	replay();
	EXPECT_EQ(RandomGenerator::Instance(), replay) << "the draw is made whatever follows";
	EXPECT_EQ(support::CountOf(*sim, PT_VINE), 0) << "tmp 0: no vines";

	Self().tmp = 1;
	InstallWhere(growing);
	support::RunUpdate(*sim, plant);
	ASSERT_EQ(support::TypeAt(*sim, X + 2, Y + 1), PT_VINE);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y + 1][X + 2])].temp, 310.0f);
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD);

	// This time both offsets are 0, as with v = 32 (32 >> 3 is 4, 32 >> 5 is 1), and the target is
	// the wood itself.
	InstallWhere([](RandomGenerator& r) {
		int v = r();
		return (v & 3) == 0 && ((v >> 3) % 3) == 1 && ((v >> 5) % 3) == 1;
	});
	support::RunUpdate(*sim, plant);
	EXPECT_EQ(support::CountOf(*sim, PT_VINE), 1) << "never on the wood's own pixel";
}

TEST_F(Plant, WithNoEmptyNeighbourItGrowsNoVine)
{
	Self().tmp = 1;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				support::Place(*sim, PT_WOOD, X + dx, Y + dy);
			}
		}
	}
	// For the wood at (X - 1, Y - 1) the offsets of -1 lead to the empty pixel (X - 2, Y - 2), so
	// an occupied target is not what stops the vine there.
	InstallWhere([](RandomGenerator& r) {
		int v = r();
		return (v & 3) == 0 && ((v >> 3) % 3) == 0 && ((v >> 5) % 3) == 0;
	});
	int s = 0, nt = 0;
	support::NeighbourCounts(*sim, X, Y, PT_PLNT, s, nt);
	ASSERT_EQ(s, 0);
	support::RunUpdate(*sim, plant);
	EXPECT_EQ(support::CountOf(*sim, PT_VINE), 0);
}

TEST_F(Plant, CatchesFireFromLavaAndGoesOnWithTheRest)
{
	support::Place(*sim, PT_LAVA, X - 1, Y - 1);
	int water = support::Place(*sim, PT_WATR, X + 1, Y + 1);
	// The first draw lights the plant at the lava and the second lets it drink, which shows the
	// update going on after its own type has changed.
	InstallWhere([](RandomGenerator& r) { return r.Chance(1, 50) && r.Chance(1, 50); });
	EXPECT_EQ(support::RunUpdate(*sim, plant), 0);
	EXPECT_EQ(Self().type, PT_FIRE);
	EXPECT_EQ(Self().life, 4);
	EXPECT_EQ(sim->parts[water].type, PT_PLNT);
}

TEST_F(Plant, EatsSmokeAndCarbonDioxideAndLaterBreathesOutOxygen)
{
	for (int food : { PT_SMKE, PT_CO2 })
	{
		SCOPED_TRACE(food);
		std::unique_ptr<Simulation> fresh = MakeSimulationWithStandIns();
		int i = support::Place(*fresh, PT_PLNT, X, Y);
		int eaten = support::Place(*fresh, food, X, Y - 1);
		// Eight neighbours less this diamond leave seven pixels for oxygen, the eaten particle's
		// pixel among them.
		support::Place(*fresh, PT_DMND, X + 1, Y + 1);
		RandomGenerator replay = InstallWhere([](RandomGenerator& r) { return r.Chance(1, 50); });
		support::RunUpdate(*fresh, i);
		// Skips the draw that let the plant eat, so that the next one is the draw for its life.
		replay.Chance(1, 50);
		EXPECT_EQ(fresh->parts[eaten].type, 0);
		EXPECT_EQ(fresh->parts[i].life, replay.Between(60, 119));

		// Set by hand to reach the end of the countdown, which starts at 60 or more.
		fresh->parts[i].life = 2;
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(fresh->parts[i].life, 0);
		EXPECT_EQ(support::CountOf(*fresh, PT_O2), 7) << "every free neighbour pixel";
		EXPECT_EQ(support::TypeAt(*fresh, X + 1, Y + 1), PT_DMND);
	}
}

struct ScorchCase
{
	float temperature;
	int tmp2, tmp2After;
};

TEST_F(Plant, RemembersTheHottestWholeKelvinAbove350)
{
	// The rows share one plant, so each sets both fields. 400.7 is stored as 400, and a later 380
	// does not lower a stored 400.
	for (const ScorchCase& row : { ScorchCase{ 340.0f, 0, 0 }, ScorchCase{ 400.7f, 0, 400 },
			 ScorchCase{ 380.0f, 400, 400 }, ScorchCase{ 450.2f, 400, 450 } })
	{
		SCOPED_TRACE(row.temperature);
		Self().temp = row.temperature;
		Self().tmp2 = row.tmp2;
		support::RunUpdate(*sim, plant);
		EXPECT_EQ(Self().tmp2, row.tmp2After);
	}
}

TEST(Plasma, NewPlasmaLivesFrom50To199Frames)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int32_t seed : { 1, 2, 3, 4 })
	{
		RandomGenerator replay = support::SeedInstance(seed);
		int plasma = support::Place(*sim, PT_PLSM, X, Y);
		// The life is the first draw after seeding, so the copy yields the same number.
		EXPECT_EQ(sim->parts[plasma].life, replay.Between(50, 199));
		sim->KillPart(plasma);
	}
}
}
