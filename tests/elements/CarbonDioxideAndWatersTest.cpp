// Tests of carbon dioxide, dry ice, distilled water, diesel and heavy water: their records and updates.
#include <gtest/gtest.h>

#include "MatterDraws.h"
#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/CO2.h"
#include "simulation/elements/DEUT.h"
#include "simulation/elements/DSTW.h"

namespace
{
namespace support = test::element;

// After the record comparison, each test builds a small neighbourhood around (X, Y), chooses the
// coming random outcomes and runs the update of the middle particle. The outcomes are fixed by
// searching for a generator whose next draws satisfy a predicate, so a predicate has to list the
// draws with the same odds and in the same order as the update takes them. Neighbours are scanned
// column by column from the left and downwards, which decides the neighbour a draw belongs to. The
// heavy water tests also check that the units stored in life are conserved.
constexpr int X = 100;
constexpr int Y = 100;
// The tests put this into the gas's ctype; with it set the gas can leave water behind, and with 0
// it has none to give.
constexpr int CARRIES_WATER = 5;

TEST(CarbonDioxideAndWaterRecords, MatchTheDefinitionTables)
{
	// Carbon dioxide freezes below 194.65 and dry ice turns back above 195.65, so the two rows
	// leave one degree between the changes; keep them in step when editing either.
	test::matter::ExpectRecords({
		{ PT_CO2, &Element::Element_CO2, "DEFAULT_PT_CO2", "CO2",
			"Carbon Dioxide. Heavy gas, drifts downwards. Carbonates water and turns to dry ice when cold.", 0x666666,
			SC_GAS, 1, 1, TYPE_GAS, 2.0f, 0.0f, 0.99f, 0.3f, -0.1f, 0.1f, 1.0f, 1.0f, 0.0f, 1, 0, 0, 0, 0, 0x3FFFFFFF,
			1, 88, -257.0f, NT, 257.0f, NT, 194.65f, PT_DRIC, 10000.0f, NT, &Element_CO2::update,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_DRIC, &Element::Element_DRIC, "DEFAULT_PT_DRIC", "DRIC", "Dry Ice, formed when CO2 is cooled.", 0xE0E0E0,
			SC_SOLIDS, 1, 1, TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.0005f, 0, 0, 0, 0, 20,
			0x3FFFFFFF, 100, 2, -257.0f, NT, 257.0f, NT, -1.0f, NT, 195.65f, PT_CO2, nullptr, &Element::defaultGraphics,
			nullptr, 172.65f, 0, 0, 0 },
		{ PT_DSTW, &Element::Element_DSTW, "DEFAULT_PT_DSTW", "DSTW", "Distilled water, does not conduct electricity.",
			0x1020C0, SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_NEUTPASS, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f,
			0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 30, 23, -257.0f, NT, 257.0f, NT, 273.15f, PT_ICEI, 373.0f, PT_WTRV,
			&Element_DSTW::update, &Element::defaultGraphics, nullptr, 293.15f, 0, 0, 0 },
		{ PT_DESL, &Element::Element_DESL, "DEFAULT_PT_DESL", "DESL",
			"Liquid diesel. Explodes under high pressure and temperatures.", 0x440000, SC_LIQUID, 1, 1, TYPE_LIQUID,
			1.0f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 2, 0, 0, 5, 0x3FFFFFFF, 15, 42, -257.0f, NT,
			5.0f, PT_FIRE, -1.0f, NT, 335.0f, PT_FIRE, nullptr, &Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_DEUT, &Element::Element_DEUT, "DEFAULT_PT_DEUT", "DEUT",
			"Deuterium oxide. Volume changes with temp, radioactive with neutrons.", 0x00153F, SC_NUCLEAR, 1, 1,
			TYPE_LIQUID | PROP_NEUTPASS, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20,
			0x3FFFFFFF, 31, 251, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_DEUT::update,
			&Element_DEUT::graphics, nullptr, 293.15f, 10, 0, 0 },
	});
}

// Fusion releases a neutron and can involve electrons, so both need a record here before an update
// may create them.
std::unique_ptr<Simulation> MakeSimulationWithStandIns()
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	for (int t : { PT_NEUT, PT_ELEC })
	{
		test::DefineElement(*sim, t, TYPE_ENERGY, -1);
	}
	return sim;
}

// Returns a reference, so tests both set and read the pressure through it. The value is shared by
// the whole CELL × CELL block around the pixel.
float& PressureAt(Simulation& sim, int x, int y)
{
	return sim.pressureMap[y / CELL][x / CELL];
}

class CarbonDioxide : public testing::Test
{
protected:
	void SetUp() override
	{
		gas = support::Place(*sim, PT_CO2, X, Y);
	}

	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int gas = -1;
};

// The flame at the upper left is met first and takes the failing draw, the one at the lower right
// the succeeding draw. Both go out whatever the draw says; the second costs the gas its own
// particle, and the update then returns 1.
TEST_F(CarbonDioxide, AlwaysPutsOutFireAndIsUsedUpOneTimeIn30)
{
	int flame = support::Place(*sim, PT_FIRE, X - 1, Y - 1);
	int other = support::Place(*sim, PT_FIRE, X + 1, Y + 1);
	test::matter::InstallWhere([](RandomGenerator& r) { return !r.Chance(1, 30) && r.Chance(1, 30); });
	EXPECT_EQ(support::RunUpdate(*sim, gas), 1);
	EXPECT_EQ(sim->parts[flame].type, 0);
	EXPECT_EQ(sim->parts[other].type, 0);
	EXPECT_EQ(sim->parts[gas].type, 0);
}

TEST_F(CarbonDioxide, CarbonatesWaterAndGivesBackTheWaterItCarries)
{
	for (int carried : { 0, CARRIES_WATER })
	{
		SCOPED_TRACE(carried);
		// Each pass changes or removes the gas, so it starts from a simulation of its own instead
		// of the fixture's.
		std::unique_ptr<Simulation> fresh = MakeSimulationWithStandIns();
		int c = support::Place(*fresh, PT_CO2, X, Y);
		fresh->parts[c].ctype = carried;
		// Stone fills the surroundings because a gas carrying water takes a 1 in 2000 draw at a
		// free pixel. With no pixel free, the 1 in 50 draw for the water is the first one taken.
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if (dx || dy)
				{
					support::Place(*fresh, PT_STNE, X + dx, Y + dy);
				}
			}
		}
		// The stone on the right has to go before the water can be placed on its pixel.
		fresh->KillPart(PmapIndex(fresh->pmap[Y][X + 1]));
		int water = support::Place(*fresh, PT_DSTW, X + 1, Y);
		test::matter::InstallWhere([](RandomGenerator& r) { return r.Chance(1, 50); });
		// A gas without water is used up and the update returns 1; one that carries water lives on
		// in the same slot as PT_WATR, and the update returns 0.
		EXPECT_EQ(support::RunUpdate(*fresh, c), carried ? 0 : 1);
		EXPECT_EQ(fresh->parts[water].type, PT_CBNW);
		EXPECT_EQ(fresh->parts[c].type, carried ? PT_WATR : 0);
	}
}

TEST_F(CarbonDioxide, CarriedWaterDropsOntoAFreePixelAboutOnceIn2000Tries)
{
	sim->parts[gas].ctype = CARRIES_WATER;
	// The first draw belongs to the upper left pixel and fails, the second to the pixel below it,
	// (X - 1, Y), and succeeds. Dropping the water clears ctype, so the remaining free pixels get
	// none.
	test::matter::InstallWhere([](RandomGenerator& r) { return !r.Chance(1, 2000) && r.Chance(1, 2000); });
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(support::TypeAt(*sim, X - 1, Y), PT_WATR);
	EXPECT_EQ(support::CountOf(*sim, PT_WATR), 1);
	EXPECT_EQ(sim->parts[gas].ctype, 0);
}

TEST_F(CarbonDioxide, FusesIntoHotOxygenWithANeutronAbove200Pressure)
{
	sim->parts[gas].temp = 9800.0f;
	// Exactly 200 is not enough: the gas stays as it is and the untouched generator shows that no
	// chance was even tried.
	PressureAt(*sim, X, Y) = 200.0f;
	RandomGenerator before = support::SeedInstance(1);
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(sim->parts[gas].type, PT_CO2);
	EXPECT_EQ(RandomGenerator::Instance(), before);

	PressureAt(*sim, X, Y) = 250.0f;
	// The 1 in 5 draw lets the fusion happen; the 1 in 50 draw after it fails, and no electron
	// appears. The pressure rises by 100, from 250 to 350, and the oxygen keeps the gas's slot.
	test::matter::InstallWhere([](RandomGenerator& r) { return r.Chance(1, 5) && !r.Chance(1, 50); });
	EXPECT_EQ(support::RunUpdate(*sim, gas), 0);
	EXPECT_EQ(sim->parts[gas].type, PT_O2);
	EXPECT_EQ(sim->parts[gas].temp, 9999.0f);
	EXPECT_EQ(PressureAt(*sim, X, Y), 350.0f);
	// Energy particles are looked up in photons, not pmap. The assertion is fatal because the next
	// line uses this entry as an index, which would mean nothing without a neutron there.
	ASSERT_EQ(PmapType(sim->photons[Y][X]), PT_NEUT);
	EXPECT_EQ(sim->parts[PmapIndex(sim->photons[Y][X])].temp, 9999.0f);
	EXPECT_EQ(support::CountOf(*sim, PT_ELEC), 0);
}

// One neighbour and the result expected for it. In the last two fields 0 means that the particle
// is gone, and the length of draws is also the exact number of draws the update may take.
struct DistilledWaterCase
{
	const char* what;
	int neighbour;
	float temperature;
	int legacy;
	std::vector<bool> draws;  // the outcomes the seed gives, in the order the update draws them
	int becomes, neighbourBecomes;
};

TEST(DistilledWater, ReactsWithEachNeighbourByItsOwnChances)
{
	for (const DistilledWaterCase& row : {
			 // Salt shows how draws chain: { true, false } passes the 1 in 50 that makes the water
			 // salty and fails the 1 in 3 that would use up the salt. A failed first draw there
			 // ends the matter, while for salt water it leads on to the second draw. Cold rubidium
			 // takes no draw at all unless legacy mode is on.
			 DistilledWaterCase{ "fire put out", PT_FIRE, 293.15f, 0, { false }, PT_DSTW, 0 },
			 DistilledWaterCase{ "fire put out at a cost", PT_FIRE, 293.15f, 0, { true }, 0, 0 },
			 DistilledWaterCase{ "salt dissolved", PT_SALT, 293.15f, 0, { true, false }, PT_SLTW, PT_SALT },
			 DistilledWaterCase{ "salt used up", PT_SALT, 293.15f, 0, { true, true }, PT_SLTW, PT_SLTW },
			 DistilledWaterCase{ "salt left alone", PT_SALT, 293.15f, 0, { false }, PT_DSTW, PT_SALT },
			 DistilledWaterCase{ "salt water mixed in", PT_SLTW, 293.15f, 0, { true }, PT_SLTW, PT_SLTW },
			 DistilledWaterCase{ "salt water diluted", PT_SLTW, 293.15f, 0, { false, true }, PT_WATR, PT_SLTW },
			 DistilledWaterCase{ "salt water left", PT_SLTW, 293.15f, 0, { false, false }, PT_DSTW, PT_SLTW },
			 DistilledWaterCase{ "water mixed in", PT_WATR, 293.15f, 0, { true }, PT_WATR, PT_WATR },
			 DistilledWaterCase{ "rubidium flare", PT_RBDM, 293.15f, 0, { true }, PT_FIRE, PT_RBDM },
			 DistilledWaterCase{ "rubidium too cold", PT_RBDM, 10.0f, 0, {}, PT_DSTW, PT_RBDM },
			 DistilledWaterCase{ "rubidium cold in legacy mode", PT_RBDM, 10.0f, 1, { true }, PT_FIRE, PT_RBDM },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
		int water = support::Place(*sim, PT_DSTW, X, Y);
		// A single neighbour, so the draws counted below can come from nothing else.
		int n = support::Place(*sim, row.neighbour, X - 1, Y + 1);
		sim->parts[water].temp = row.temperature;
		sim->legacyEnable = row.legacy;
		std::vector<bool> draws = row.draws;
		RandomGenerator chosen = test::matter::GeneratorWhere([&](RandomGenerator& r) {
			// Odds of the first and second draw for this neighbour. An entry left at 0 is not
			// reached, because the loop below stops at the length of draws.
			uint32_t denominators[] = { 0, 0 };
			if (row.neighbour == PT_FIRE)
			{
				denominators[0] = 30;
			}
			else if (row.neighbour == PT_SALT)
			{
				denominators[0] = 50;
				denominators[1] = 3;
			}
			else if (row.neighbour == PT_SLTW)
			{
				denominators[0] = 2000;
				denominators[1] = 100;
			}
			else
			{
				// Water and rubidium share the same odds, 1 in 100.
				denominators[0] = 100;
			}
			// Each Chance call moves the candidate on by one draw, so the outcomes are tested in
			// sequence. With no draws named, the first candidate is accepted.
			for (size_t k = 0; k < draws.size(); k++)
			{
				if (r.Chance(1, denominators[k]) != draws[k])
				{
					return false;
				}
			}
			return true;
		});
		RandomGenerator::Instance() = chosen;
		// The copy is moved on by one Next64 for each named draw. It matches the simulation's
		// generator only if the update took exactly that many, so an extra or a missing draw fails
		// the case even when the types are right.
		RandomGenerator replay = chosen;
		support::RunUpdate(*sim, water);
		for (size_t k = 0; k < draws.size(); k++)
		{
			replay.Next64();
		}
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "the draws the case names, and no more";
		EXPECT_EQ(sim->parts[water].type, row.becomes);
		EXPECT_EQ(sim->parts[n].type, row.neighbourBecomes);
		if (row.becomes == PT_FIRE)
		{
			EXPECT_EQ(sim->parts[water].life, 4);
		}
	}
}

// The salt on the left is met first: 1 in 50 makes the middle particle salt water and 1 in 3 does
// the same to the salt. The water on the right then still gets its 1 in 100 draw and overwrites
// the first change.
TEST(DistilledWater, GoesOnWithItsNeighboursAfterChangingItself)
{
	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int water = support::Place(*sim, PT_DSTW, X, Y);
	int salt = support::Place(*sim, PT_SALT, X - 1, Y);
	support::Place(*sim, PT_WATR, X + 1, Y);
	test::matter::InstallWhere(([](RandomGenerator& r) {
		return r.Chance(1, 50) && r.Chance(1, 3) && r.Chance(1, 100);
	}));
	support::RunUpdate(*sim, water);
	EXPECT_EQ(sim->parts[salt].type, PT_SLTW);
	EXPECT_EQ(sim->parts[water].type, PT_WATR) << "salt water first, then plain water";
}

class HeavyWater : public testing::Test
{
protected:
	void SetUp() override
	{
		water = support::Place(*sim, PT_DEUT, X, Y);
	}

	// Looks the particle up by its slot on each call, so it works only after SetUp has placed the
	// water.
	Particle& Self()
	{
		return sim->parts[water];
	}

	std::unique_ptr<Simulation> sim = MakeSimulationWithStandIns();
	int water = -1;
};

// The life a particle starts with and the number of new particles expected from it. roundedUp
// picks the outcome of the balance's rounding draw.
struct BalanceCase
{
	const char* what;
	float temperature, gravity;
	int life;
	bool roundedUp;
	int released;
};

// The balance at temperature T is (10000 / (T + 2) - 1) truncated, one more with chance (10000 mod (T + 2)) / (T + 2)
// (4999 at 0 K or below), scaled by 5 - 8 / (g + 2) for the gravity g; a lone particle with empty neighbours
// spreads down to it, one unit into each new particle, which the levelling may then top up.
TEST_F(HeavyWater, SpreadsIntoFreePixelsDownToItsBalance)
{
	// At 293.15 the divisor is 295: 10000 / 295 - 1 truncates to 32, so 40 releases 8, or 7 when
	// rounded up to 33. At 50 the excess is 18, but there are just eight free pixels. At 998 the
	// divisor is 1000 and the balance 9; a gravity of 6 scales it by 5 - 8 / 8 = 4 to 36, so 40
	// releases 4.
	for (const BalanceCase& row : {
			 BalanceCase{ "room temperature", 293.15f, 0.0f, 40, false, 8 },
			 BalanceCase{ "room temperature rounded up", 293.15f, 0.0f, 40, true, 7 },
			 BalanceCase{ "more than eight over", 293.15f, 0.0f, 50, false, 8 },
			 BalanceCase{ "hot", 998.0f, 0.0f, 12, false, 3 },
			 BalanceCase{ "under gravity", 998.0f, 6.0f, 40, false, 4 },
			 BalanceCase{ "at balance", 998.0f, 0.0f, 9, false, 0 },
		 })
	{
		SCOPED_TRACE(row.what);
		std::unique_ptr<Simulation> fresh = MakeSimulationWithStandIns();
		int i = support::Place(*fresh, PT_DEUT, X, Y);
		fresh->parts[i].temp = row.temperature;
		fresh->parts[i].life = row.life;
		fresh->gravityFieldX[Y / CELL][X / CELL] = row.gravity;
		// With the other component at zero, the strength of the gravity is simply the row's
		// number.
		fresh->gravityFieldY[Y / CELL][X / CELL] = 0.0f;
		int floored = int(row.temperature + 2.0f);
		bool roundedUp = row.roundedUp;
		// At 295 the remainder is 265, so rounding up is the likely outcome and the plain row
		// needs a generator that misses it. At 1000 the remainder is 0 and the draw cannot
		// succeed.
		test::matter::InstallWhere((
			[=](RandomGenerator& r) { return r.Chance(10000 % floored, uint32_t(floored)) == roundedUp; }));
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(support::CountOf(*fresh, PT_DEUT), 1 + row.released);
		int units = 0;
		for (int k = 0; k <= fresh->lastParticleIndex; k++)
		{
			if (fresh->parts[k].type == PT_DEUT)
			{
				// A particle stands for life + 1 units, so a new one with life 0 already holds
				// one. From life 40, 41 units become 33 in the middle and 8 around it; levelling
				// may move them about but must keep the sum.
				units += fresh->parts[k].life + 1;
				EXPECT_EQ(fresh->parts[k].temp, row.temperature);
			}
		}
		EXPECT_EQ(units, row.life + 1);
	}
}

TEST_F(HeavyWater, AtZeroKelvinTheBalanceIs4999AndTheRoundingStillDraws)
{
	Self().temp = 0.0f;
	// One below the balance of 10000 / 2 - 1 = 4999, the highest life that can still take in a
	// neighbour of life 0. The merge adds that neighbour's life plus 1 and lands exactly on the
	// balance.
	Self().life = 4998;
	int n = support::Place(*sim, PT_DEUT, X, Y + 1);
	sim->parts[n].life = 0;
	test::matter::InstallWhere(([](RandomGenerator& r) {
		// The result is thrown away, since a chance of 0 in 2 cannot succeed; the call is there to
		// step past the rounding draw so that the next one is the merge's.
		r.Chance(0, 2);
		return r.Chance(1, 3);
	}));
	support::RunUpdate(*sim, water);
	EXPECT_EQ(sim->parts[n].type, 0) << "4998 + 0 stays below 4999: merged";
	EXPECT_EQ(Self().life, 4999);
}

// The balance is 9. The left neighbour merges because 3 + 2 = 5 is below it, which leaves 3 + 2 +
// 1 = 6; the right one would make 10 and stays.
TEST_F(HeavyWater, MergesWithNeighboursOnlyWhileTheSumStaysBelowTheBalance)
{
	Self().temp = 998.0f;
	Self().life = 3;
	int first = support::Place(*sim, PT_DEUT, X - 1, Y);
	int second = support::Place(*sim, PT_DEUT, X + 1, Y);
	sim->parts[first].life = 2;
	sim->parts[second].life = 4;
	// The first term cannot fail and just uses up the rounding draw. Both 1 in 3 draws succeed, so
	// bad luck cannot be what keeps the second neighbour apart.
	test::matter::InstallWhere(([](RandomGenerator& r) {
		return !r.Chance(0, 1000) && r.Chance(1, 3) && r.Chance(1, 3);
	}));
	support::RunUpdate(*sim, water);
	EXPECT_EQ(sim->parts[first].type, 0);
	EXPECT_EQ(sim->parts[second].type, PT_DEUT) << "6 + 4 would pass the balance of 9";
	// Levelling may shift units between the two that remain, so their sum is checked and not each
	// life.
	EXPECT_EQ(Self().life + sim->parts[second].life, 3 + 2 + 1 + 4);
}
}
