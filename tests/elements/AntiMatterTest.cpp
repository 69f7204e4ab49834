// Tests of anti-matter annihilating its neighbours and of anti-air turning into cold flame.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/AMTR.h"
#include "simulation/elements/ANAR.h"

namespace
{
namespace support = test::element;

// Runs single updates of anti-matter and anti-air and checks what they leave behind. Each
// behaviour test places a particle at (X, Y) among chosen neighbours, seeds the shared generator
// so that the draws come out as wanted, runs the update and reads slots, counts and pressure.
// SeedWhere supplies a seed that meets a condition, and the generator returned by SeedInstance
// starts level with the shared one, so repeating the expected draws on it shows how many the
// update took. Seeding comes after placing, so that draws made while placing cannot shift the
// sequence.
constexpr int X = 100;
constexpr int Y = 100;

TEST(AntiMatterRecords, MatchTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_AMTR, &Element::Element_AMTR, "DEFAULT_PT_AMTR", "AMTR", "Anti-Matter, destroys a majority of particles.",
			0x808080, SC_NUCLEAR, 1, 1, TYPE_GAS, 0.7f, 0.02f, 0.96f, 0.8f, 0.0f, 0.1f, 1.0f, 1.0f, 0.0f, 0, 0, 0, 0, 0,
			0x3FFFFFFF, 100, 70, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_AMTR::update,
			&Element_AMTR::graphics, nullptr, 295.15f, 0, 0 },
		{ PT_ANAR, &Element::Element_ANAR, "DEFAULT_PT_ANAR", "ANAR",
			"Anti-air. Very light dust, which behaves opposite gravity.", 0xFFFFEE, SC_VUZIDOS, 1, 1, TYPE_PART, -0.7f,
			-0.02f, 0.96f, 0.8f, 0.1f, -0.1f, -1.0f, 0.0f, 0.0f, 1, 0, 0, 0, 30, 0x3FFFFFFF, 85, 70, -257.0f, NT, 257.0f,
			NT, -1.0f, NT, 10000.0f, NT, &Element_ANAR::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0 },
	});
}

class AntiMatter : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_HFLM, TYPE_GAS, 1);
		for (int t : { PT_PCLN, PT_CLNE, PT_BHOL, PT_NBHL, PT_PRTI, PT_PRTO })
		{
			test::DefineElement(*sim, t, TYPE_SOLID, 100);
		}
	}

	float& Pressure()
	{
		// Pixel (100, 100) falls in cell (25, 25), while column 99 already belongs to cell 24.
		return sim->pressureMap[Y / CELL][X / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// Sand on the four sides, met in the order left, up, down, right; the left one lies in the next cell.
TEST_F(AntiMatter, RemovesThreeAndVanishesOnTheFourthContact)
{
	int antimatter = support::Place(*sim, PT_AMTR, X, Y);
	int sand[4] = { support::Place(*sim, PT_SAND, X - 1, Y), support::Place(*sim, PT_SAND, X, Y - 1),
		support::Place(*sim, PT_SAND, X, Y + 1), support::Place(*sim, PT_SAND, X + 1, Y) };
	RandomGenerator replay = support::SeedInstance(support::SeedWhere([](RandomGenerator& r) {
		// All three draws must lose, since a won draw would leave a photon where the test expects
		// an empty slot.
		return !r.Chance(1, 10) && !r.Chance(1, 10) && !r.Chance(1, 10);
	}));
	for (int k = 0; k < 3; k++)
	{
		// Three draws are repeated and not four: the last contact ends the anti-matter before a
		// draw is made and leaves that sand alone.
		replay.Chance(1, 10);
	}
	int previousHead = sim->firstFreeParticle;
	EXPECT_EQ(support::RunUpdate(*sim, antimatter), 1);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	for (int k = 0; k < 3; k++)
	{
		EXPECT_EQ(sim->parts[sand[k]].type, 0) << k;
	}
	EXPECT_EQ(sim->parts[sand[3]].type, PT_SAND);
	EXPECT_EQ(sim->parts[antimatter].type, 0);
	EXPECT_EQ(sim->firstFreeParticle, antimatter);
	// Keeps the check above meaningful: the slot heads the free list because it was freed last,
	// not because it stood there before.
	EXPECT_NE(previousHead, antimatter);
	// Three removals at -2 each give -6, charged to the cell of the anti-matter and not to the
	// cell of the removed sand.
	EXPECT_EQ(Pressure(), -6.0f) << "all three in the anti-matter's own cell";
	EXPECT_EQ(sim->pressureMap[Y / CELL][(X - 1) / CELL], 0.0f);
}

TEST_F(AntiMatter, OneInTenAnnihilationsLeavesAPhotonInTheSameSlot)
{
	int antimatter = support::Place(*sim, PT_AMTR, X, Y);
	int sand = support::Place(*sim, PT_SAND, X + 1, Y + 1);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 10); }));
	// The two counts are added up, so a change in place, one sand less and one photon more, must
	// leave the sum alone.
	int before = sim->elementCount[PT_SAND] + sim->elementCount[PT_PHOT];
	EXPECT_EQ(support::RunUpdate(*sim, antimatter), 0);
	EXPECT_EQ(sim->parts[sand].type, PT_PHOT);
	EXPECT_EQ(PmapIndex(sim->photons[Y + 1][X + 1]), sand);
	// The slot has to leave pmap when it enters the photon map, or the pixel would still show
	// solid matter.
	EXPECT_EQ(sim->pmap[Y + 1][X + 1], 0u);
	EXPECT_EQ(sim->elementCount[PT_SAND] + sim->elementCount[PT_PHOT], before);
	EXPECT_EQ(sim->parts[antimatter].life, 1);
}

TEST_F(AntiMatter, SpareTheElementsThatWithstandIt)
{
	// Eight elements for the eight neighbouring pixels, handed out by k; PT_PRTO does not fit and
	// gets its own run below.
	const int withstanding[] = { PT_AMTR, PT_PCLN, PT_CLNE, PT_DMND, PT_BHOL, PT_VOID, PT_NBHL, PT_PRTI };
	int antimatter = support::Place(*sim, PT_AMTR, X, Y);
	int k = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				support::Place(*sim, withstanding[k++], X + dx, Y + dy);
			}
		}
	}
	RandomGenerator replay = support::SeedInstance(2);
	EXPECT_EQ(support::RunUpdate(*sim, antimatter), 0);
	EXPECT_EQ(sim->parts[antimatter].life, 0);
	EXPECT_EQ(Pressure(), 0.0f);
	// An untouched generator shows that withstanding neighbours are skipped before the draw, not
	// spared by luck.
	EXPECT_EQ(RandomGenerator::Instance(), replay);

	sim->ClearSim();
	// ClearSim dropped the first anti-matter, so its index has to be taken anew.
	antimatter = support::Place(*sim, PT_AMTR, X, Y);
	int portal = support::Place(*sim, PT_PRTO, X, Y + 1);
	support::RunUpdate(*sim, antimatter);
	EXPECT_EQ(sim->parts[portal].type, PT_PRTO);
}

TEST_F(AntiMatter, ACountPastFourNeverEndsTheAnnihilation)
{
	int antimatter = support::Place(*sim, PT_AMTR, X, Y);
	// The end comes when the count reaches exactly 4. Starting at 4, three contacts give 5, 6 and
	// 7, which step past it.
	sim->parts[antimatter].life = 4;
	for (int dy = -1; dy <= 1; dy++)
	{
		support::Place(*sim, PT_SAND, X - 1, Y + dy);
	}
	// Any seed serves, because a contact counts whether it leaves a photon or nothing.
	support::SeedInstance(1);
	support::RunUpdate(*sim, antimatter);
	EXPECT_EQ(sim->parts[antimatter].type, PT_AMTR);
	EXPECT_EQ(sim->parts[antimatter].life, 7);
}

// Eight cold-flame neighbours; the conversions of those that win their draws, each a fresh life and half a unit of
// pressure.
TEST_F(AntiMatter, AntiAirTurnsIntoColdFlameWithEachWonDraw)
{
	int antiair = support::Place(*sim, PT_ANAR, X, Y);
	int flames[8];
	int k = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (dx || dy)
			{
				flames[k] = support::Place(*sim, PT_HFLM, X + dx, Y + dy);
				sim->parts[flames[k++]].temp = 500.0f;
			}
		}
	}
	// Wins at the second and the seventh flame.
	auto draws = [](RandomGenerator& r) {
		bool wins[8] = {};
		for (int n = 0; n < 8; n++)
		{
			wins[n] = r.Chance(1, 4);
			if (wins[n])
			{
				// A win also draws a life, which moves the generator on; without this call the
				// later chances would be read from the wrong place.
				r.Between(50, 199);
			}
		}
		return !wins[0] && wins[1] && !wins[2] && !wins[3] && !wins[4] && !wins[5] && wins[6] && !wins[7];
	};
	RandomGenerator replay = support::SeedInstance(support::SeedWhere(draws));
	int life = 0;
	for (int n = 0; n < 8; n++)
	{
		if (replay.Chance(1, 4))
		{
			// Later wins overwrite earlier ones, so the life from the seventh flame is the one
			// that remains.
			life = replay.Between(50, 199);
		}
	}
	EXPECT_EQ(support::RunUpdate(*sim, antiair), 0);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[antiair].type, PT_HFLM);
	EXPECT_EQ(sim->parts[antiair].life, life);
	EXPECT_EQ(sim->parts[antiair].temp, 0.0f);
	// Two wins at -0.5 each.
	EXPECT_EQ(Pressure(), -1.0f);
	for (int n = 0; n < 8; n++)
	{
		EXPECT_EQ(sim->parts[flames[n]].temp, n == 1 || n == 6 ? 0.0f : 500.0f) << n;
	}
}

TEST_F(AntiMatter, AntiAirThatLosesEveryDrawStaysAsItWas)
{
	int antiair = support::Place(*sim, PT_ANAR, X, Y);
	// Differs from the default 295.15 K, so a reset to the default would show up as well as a drop
	// to 0.
	sim->parts[antiair].temp = 300.0f;
	support::Place(*sim, PT_HFLM, X + 1, Y);
	support::SeedInstance(support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 4); }));
	support::RunUpdate(*sim, antiair);
	EXPECT_EQ(sim->parts[antiair].type, PT_ANAR);
	EXPECT_EQ(sim->parts[antiair].temp, 300.0f);
	EXPECT_EQ(Pressure(), 0.0f);
}
}
