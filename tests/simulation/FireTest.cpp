// Tests of FIRE and the burning routine: end of life, ignition, thermite, coal, molten reactions, legacy rules
// and the flame colour.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "ElementUpdateSupport.h"
#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/WallType.h"
#include "simulation/elements/FIRE.h"

namespace
{
namespace support = test::element;

// The burning particle and its neighbours: (98, 100) lies in another cell than (100, 100).
constexpr int X = 100;
constexpr int Y = 100;
// Two pixels left of X, near enough for the burning routine to reach, while its pressure can be
// set and read apart from the burner's.
constexpr int FAR_X = 98;
// Base temperature of freshly ignited fuel; half the fuel's Flammable is added, so wood with 20
// starts at 20 / 2 + 695.15 = 705.15.
constexpr float FIRE_TEMPERATURE = 695.15f;

class Burning : public testing::Test
{
protected:
	// Defines the elements whose flammability, type or melting point the tests rely on. The
	// numbers feed the expected values below, so changing one means reworking the tests that use
	// it.
	void SetUp() override
	{
		test::DefineElement(*sim, PT_SMKE, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_DSTW, TYPE_LIQUID, 30);
		test::DefineElement(*sim, PT_NBLE, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_PLSM, TYPE_GAS, 1).Update = &Element_FIRE::update;
		test::DefineElement(*sim, PT_LAVA, TYPE_LIQUID, 45).Update = &Element_FIRE::update;
		test::DefineElement(*sim, PT_WOOD, TYPE_SOLID, 100).Flammable = 20;
		test::DefineElement(*sim, PT_SPNG, TYPE_SOLID, 100).Flammable = 20;
		test::DefineElement(*sim, PT_INSL, TYPE_SOLID, 100).Flammable = 7;
		Element& lrbd = test::DefineElement(*sim, PT_LRBD, TYPE_LIQUID, 59);
		lrbd.Flammable = 1000;
		lrbd.Explosive = 1;
		test::DefineElement(*sim, PT_SPRK, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_NEUT, TYPE_ENERGY, -1);
		test::DefineElement(*sim, PT_ICEI, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_SNOW, TYPE_PART, 50);
		test::DefineElement(*sim, PT_BCOL, TYPE_PART, 90);
		// The melting point that the heat conductor test probes with neighbours at 1000.0 and
		// 1000.5.
		test::DefineElement(*sim, PT_HEAC, TYPE_SOLID, 100).HighTemperature = 1000.0f;
	}

	// Takes pixel coordinates and returns a reference into the map, so tests both set and read
	// through it. Pixels of one cell share the value.
	float& Pressure(int x, int y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	// Creating SPRK sparks a conductor instead, so a spark caller is made by a type change.
	int PlaceCaller(int t, int x, int y)
	{
		if (t != PT_SPRK)
		{
			return support::Place(*sim, t, x, y);
		}
		// The wood only provides a live particle in the right place; the type change then turns
		// the same slot into the spark.
		int i = support::Place(*sim, PT_WOOD, x, y);
		sim->ChangePartType(i, x, y, PT_SPRK);
		return i;
	}

	// Names the routine explicitly instead of using the particle's own Update, so spark, photon
	// and neutron callers run through the same code as fire. The neighbour counts come from the
	// particle map at the moment of the call.
	int Burn(int i)
	{
		return support::RunUpdate(*sim, i, &Element_FIRE::update);
	}

	// Googletest builds a new fixture for each test, so element changes made in one test don't
	// reach the next. Tests that loop over rows share one simulation and clear it themselves.
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

TEST(FireRecord, MatchesTheDefinitionTable)
{
	support::ExpectRecords({
		{ PT_FIRE, &Element::Element_FIRE, "DEFAULT_PT_FIRE", "FIRE", "Ignites flammable materials. Heats air.",
			0xFF1000, SC_EXPLOSIVE, 1, 1, TYPE_GAS | PROP_LIFE_DEC | PROP_LIFE_KILL, 0.9f, 0.04f, 0.97f, 0.2f, 0.0f,
			-0.1f, 1.0f, 0.0f, 0.001f, 1, 0, 0, 0, 1, 0x3FFFFFFF, 2, 88, -257.0f, NT, 257.0f, NT, -1.0f, NT, 2773.0f,
			PT_PLSM, &Element_FIRE::update, &Element_FIRE::graphics, &Element_FIRE::create, 695.15f, 0, 0 },
	});
}

// The seed is set before the particle is placed, because creation itself draws the life; the
// replay copy then makes the same first draw.
TEST_F(Burning, NewFlameLivesFrom120To169)
{
	RandomGenerator replay = support::SeedInstance(11);
	int i = support::Place(*sim, PT_FIRE, X, Y);
	EXPECT_EQ(sim->parts[i].life, replay.Between(120, 169));
}

// The state of a burning particle before one update, and the element, life and ctype it must have
// afterwards.
struct EndOfLifeCase
{
	const char* name;
	int element, life, tmp, ctype;
	float temp;
	int expectedElement, expectedLife, expectedCtype;
};

// Marks rows whose final life is random; the test replaces it with the replayed draw from 250 to
// 269.
constexpr int SMOKE_LIFE = -1;

// The rows sit on both sides of each limit: life 1 ends a flame and life 2 does not, 624 degrees
// smokes and 625 does not, tmp 3 leaves water and tmp 1 does not. For plasma, a ctype of NBLE
// takes precedence over the water mark in tmp.
const EndOfLifeCase END_OF_LIFE_CASES[] = {
	{ "cool flame turns to smoke", PT_FIRE, 1, 0, 0, 624.0f, PT_SMKE, SMOKE_LIFE, 0 },
	{ "hot flame stays for its last frame", PT_FIRE, 1, 0, 0, 625.0f, PT_FIRE, 1, 0 },
	{ "spent flame turns to smoke", PT_FIRE, 0, 0, 0, 300.0f, PT_SMKE, SMOKE_LIFE, 0 },
	{ "living flame stays", PT_FIRE, 2, 0, 0, 300.0f, PT_FIRE, 2, 0 },
	{ "hydrogen and oxygen flame leaves water", PT_FIRE, 1, 3, 0, 900.0f, PT_DSTW, 0, PT_FIRE },
	{ "hydrogen flame alone leaves no water", PT_FIRE, 1, 1, 0, 900.0f, PT_FIRE, 1, 0 },
	{ "noble plasma returns to NBLE", PT_PLSM, 1, 3, PT_NBLE, 900.0f, PT_NBLE, 0, PT_NBLE },
	{ "marked plasma leaves water", PT_PLSM, 1, 3, 0, 900.0f, PT_DSTW, 0, PT_FIRE },
	{ "cool plasma never smokes", PT_PLSM, 1, 0, 0, 300.0f, PT_PLSM, 1, 0 },
};

TEST_F(Burning, EndOfLifeByElement)
{
	for (const EndOfLifeCase& row : END_OF_LIFE_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = support::Place(*sim, row.element, X, Y);
		// The reference stays valid through the update, since a change of type keeps the particle
		// in its slot.
		Particle& flame = sim->parts[i];
		flame.life = row.life;
		flame.tmp = row.tmp;
		flame.ctype = row.ctype;
		flame.temp = row.temp;
		// Seeded after placing, because creating a flame uses draws of its own and would shift the
		// replay.
		RandomGenerator replay = support::SeedInstance(5);
		EXPECT_EQ(Burn(i), 0);
		EXPECT_EQ(flame.type, row.expectedElement);
		// The replay draws only in the smoke rows, where the smoke's life is the first number
		// taken after seeding.
		EXPECT_EQ(flame.life, row.expectedLife == SMOKE_LIFE ? replay.Between(250, 269) : row.expectedLife);
		EXPECT_EQ(flame.ctype, row.expectedCtype);
	}
}

TEST_F(Burning, FlameEndingInADisabledElementLeavesTheFreeListWhole)
{
	// A default record stands in for a disabled smoke element, so the flame can't become smoke and
	// its slot has to be freed instead.
	sim->elements[PT_SMKE] = Element();
	int i = support::Place(*sim, PT_FIRE, X, Y);
	sim->parts[i].life = 1;
	sim->parts[i].temp = 300.0f;
	// Read after placing, which takes a slot from the list. The freed slot must become the new
	// head and hold this old head in its life.
	int head = sim->firstFreeParticle;
	Burn(i);
	EXPECT_TRUE(support::HeadsFreeList(*sim, i, head));
}

TEST_F(Burning, IgnitedNeighbourBecomesFreshFireWithoutRaisingPressure)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int wood = support::Place(*sim, PT_WOOD, FAR_X, Y);
	// Non-zero leftovers, so that the zeros checked below show that ignition clears both fields.
	sim->parts[wood].ctype = 7;
	sim->parts[wood].tmp = 9;
	// Ten times the pressure is added to Flammable, giving 20 + 10 x 100 = 1020 in 1000, which
	// makes ignition certain.
	Pressure(FAR_X, Y) = 100.0f;
	RandomGenerator replay = support::SeedInstance(3);
	Burn(i);
	const Particle& fire = sim->parts[wood];
	ASSERT_EQ(fire.type, PT_FIRE);
	EXPECT_EQ(fire.temp, 20 / 2 + FIRE_TEMPERATURE);
	// Replayed even though it is certain, because the routine spends this draw before the one for
	// the life.
	EXPECT_TRUE(replay.Chance(1020, 1000));
	EXPECT_EQ(fire.life, replay.Between(180, 259));
	EXPECT_EQ(fire.ctype, 0);
	EXPECT_EQ(fire.tmp, 0);
	EXPECT_EQ(Pressure(X, Y), 0.0f);
	EXPECT_EQ(Pressure(FAR_X, Y), 100.0f);
}

// No pressure is needed here, as a flammability of 1000 in 1000 is already certain. The gain of
// 0.25 goes to the burner's cell and not to the fuel's.
TEST_F(Burning, IgnitedExplosiveRaisesThePressureOfTheBurningCell)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int rubidium = support::Place(*sim, PT_RBDM, FAR_X, Y);
	support::SeedInstance(3);
	Burn(i);
	EXPECT_EQ(sim->parts[rubidium].type, PT_FIRE);
	// The sum is 500 + 695.15 = 1195.15, well inside the clamp's range.
	EXPECT_EQ(sim->parts[rubidium].temp, ClampFloat(1000 / 2 + FIRE_TEMPERATURE, 0.0f, 9999.0f));
	EXPECT_EQ(Pressure(X, Y), 0.25f);
	EXPECT_EQ(Pressure(FAR_X, Y), 0.0f);
}

TEST_F(Burning, EnclosedFlameIgnitesOnlyExplosives)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int wood = support::Place(*sim, PT_WOOD, FAR_X, Y);
	int rubidium = support::Place(*sim, PT_RBDM, X + 2, Y);
	Pressure(FAR_X, Y) = 100.0f;
	support::SeedInstance(3);
	// Called directly with both neighbour counts at 0. Burn would count the eight empty pixels
	// around the flame and pass 8 and 8, so the flame would not be enclosed.
	Element_FIRE::update(sim.get(), i, X, Y, 0, 0, sim->parts.get(), sim->pmap.get());
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD);
	EXPECT_EQ(sim->parts[rubidium].type, PT_FIRE);
}

TEST_F(Burning, NegativeIgnitionNumeratorDrawsNothing)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int wood = support::Place(*sim, PT_WOOD, FAR_X, Y);
	// The numerator becomes 20 + 10 x -100 = -980, and the routine must then leave the generator
	// untouched, not merely fail the chance.
	Pressure(FAR_X, Y) = -100.0f;
	RandomGenerator before = support::SeedInstance(3);
	Burn(i);
	EXPECT_EQ(sim->parts[wood].type, PT_WOOD);
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

// Which element runs the routine, which fuel lies beside it and with what life, and whether the
// fuel catches fire.
struct IgnitionCase
{
	int caller, fuel, fuelLife;
	bool ignites;
};

// Refusal depends on the pair and not on the fuel alone: INSL resists sparks and photons but burns
// for neutrons, and RBDM resists sparks but burns for photons. SPNG resists fire while its life is
// above zero, here 5.
const IgnitionCase IGNITION_CASES[] = {
	{ PT_SPRK, PT_RBDM, 0, false },
	{ PT_SPRK, PT_LRBD, 0, false },
	{ PT_SPRK, PT_INSL, 0, false },
	{ PT_SPRK, PT_WOOD, 0, true },
	{ PT_PHOT, PT_INSL, 0, false },
	{ PT_PHOT, PT_RBDM, 0, true },
	{ PT_NEUT, PT_INSL, 0, true },
	{ PT_FIRE, PT_SPNG, 5, false },
	{ PT_FIRE, PT_SPNG, 0, true },
};

// A refused ignition still takes its chance draw, and only a granted one draws the new life.
TEST_F(Burning, CallersThatNeverIgniteSomeFuels)
{
	for (const IgnitionCase& row : IGNITION_CASES)
	{
		SCOPED_TRACE(testing::Message() << "caller " << row.caller << ", fuel " << row.fuel << ", life " << row.fuelLife);
		sim->ClearSim();
		int i = PlaceCaller(row.caller, X, Y);
		int fuel = support::Place(*sim, row.fuel, FAR_X, Y);
		sim->parts[fuel].life = row.fuelLife;
		// Adds 1000 to the numerator, so even INSL with 7 reaches 1007 in 1000. A fuel that stays
		// unlit was therefore refused and not just unlucky.
		Pressure(FAR_X, Y) = 100.0f;
		RandomGenerator replay = support::SeedInstance(9);
		Burn(i);
		EXPECT_EQ(sim->parts[fuel].type, row.ignites ? PT_FIRE : row.fuel);
		// The chance draw, taken in refused rows as well.
		replay.Next64();
		if (row.ignites)
		{
			// The draw for the new fire's life.
			replay.Next64();
		}
		EXPECT_EQ(RandomGenerator::Instance(), replay);
	}
}

TEST_F(Burning, ThermiteBlastMakesMoltenMetalAndPressure)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int thermite = support::Place(*sim, PT_THRM, FAR_X, Y);
	// Seeding comes after both placements, so the first draw the update makes is the 1 in 500
	// chance that the seed was chosen for.
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 500); }));
	Burn(i);
	const Particle& lava = sim->parts[thermite];
	EXPECT_EQ(lava.type, PT_LAVA);
	EXPECT_EQ(lava.temp, 3500.0f);
	EXPECT_EQ(lava.ctype, PT_BMTL);
	// The blast raises the thermite's own cell, unlike an ignited explosive, which raises the
	// burner's.
	EXPECT_EQ(Pressure(FAR_X, Y), 50.0f);
	EXPECT_EQ(Pressure(X, Y), 0.0f);
}

// The common outcome, when the 1 in 500 draw fails: the thermite turns into lava that remembers
// THRM in its ctype, and the pressure stays as it was. Lava is the burner here, so both callers of
// the thermite rule are covered.
TEST_F(Burning, QuietThermiteBecomesBurningLava)
{
	int i = support::Place(*sim, PT_LAVA, X, Y);
	int thermite = support::Place(*sim, PT_THRM, FAR_X, Y);
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 500); }));
	Burn(i);
	const Particle& lava = sim->parts[thermite];
	EXPECT_EQ(lava.type, PT_LAVA);
	EXPECT_EQ(lava.life, 400);
	EXPECT_EQ(lava.ctype, PT_THRM);
	EXPECT_EQ(lava.temp, 3500.0f);
	EXPECT_EQ(lava.tmp, 20);
	EXPECT_EQ(Pressure(FAR_X, Y), 0.0f);
}

// Needs no fixed seed: either result of the thermite draw would turn the particle into lava, so an
// unchanged type shows the refusal for any generator state.
TEST_F(Burning, SparkLeavesThermiteAlone)
{
	int i = PlaceCaller(PT_SPRK, X, Y);
	int thermite = support::Place(*sim, PT_THRM, FAR_X, Y);
	Burn(i);
	EXPECT_EQ(sim->parts[thermite].type, PT_THRM);
}

TEST_F(Burning, ThermiteMeltingIntoADisabledLavaLeavesTheFreeListWhole)
{
	sim->elements[PT_LAVA] = Element();
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int thermite = support::Place(*sim, PT_THRM, FAR_X, Y);
	// The losing draw selects the quiet branch, which tries to turn the thermite into the lava
	// disabled above.
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 500); }));
	int head = sim->firstFreeParticle;
	Burn(i);
	// The slot freed is the thermite's, not the flame's.
	EXPECT_TRUE(support::HeadsFreeList(*sim, thermite, head));
}

// One seed wins the draw and one loses it. Lit coal drops from its idle life of 110 to 99.
TEST_F(Burning, FlameLightsIdleCoalWithChanceOneIn500)
{
	for (bool lit : { true, false })
	{
		sim->ClearSim();
		int i = support::Place(*sim, PT_FIRE, X, Y);
		int coal = support::Place(*sim, PT_COAL, FAR_X, Y);
		RandomGenerator::Instance().Seed(support::SeedWhere([lit](RandomGenerator& r) { return r.Chance(1, 500) == lit; }));
		Burn(i);
		EXPECT_EQ(sim->parts[coal].life, lit ? 99 : 110);
	}
}

TEST_F(Burning, CoalAtItsIdleLimitIsNotTouched)
{
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int coal = support::Place(*sim, PT_BCOL, FAR_X, Y);
	// COAL at 110 takes a draw in the test above; at 100 the routine must skip the coal without
	// drawing.
	sim->parts[coal].life = 100;
	RandomGenerator before = support::SeedInstance(3);
	Burn(i);
	EXPECT_EQ(sim->parts[coal].life, 100);
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

// On a winning 1 in 500 draw the iron's ctype changes and the coal is used up, so both its slot
// and its entry in the particle map must be empty.
TEST_F(Burning, MoltenIronSmeltedByCoalBecomesMoltenMetal)
{
	int i = support::Place(*sim, PT_LAVA, X, Y);
	sim->parts[i].ctype = PT_IRON;
	int coal = support::Place(*sim, PT_COAL, FAR_X, Y);
	RandomGenerator::Instance().Seed(support::SeedWhere([](RandomGenerator& r) { return r.Chance(1, 500); }));
	Burn(i);
	EXPECT_EQ(sim->parts[i].ctype, PT_METL);
	EXPECT_EQ(sim->parts[coal].type, 0);
	EXPECT_EQ(support::TypeAt(*sim, FAR_X, Y), 0);
}

// The lava's ctype is not iron here, so the coal rule must pass over it before drawing; an equal
// generator proves that, where unchanged coal alone could be luck.
TEST_F(Burning, OtherLavaDrawsNothingForCoal)
{
	int i = support::Place(*sim, PT_LAVA, X, Y);
	int coal = support::Place(*sim, PT_COAL, FAR_X, Y);
	RandomGenerator before = support::SeedInstance(3);
	Burn(i);
	EXPECT_EQ(sim->parts[coal].type, PT_COAL);
	EXPECT_EQ(sim->parts[coal].life, 110);
	EXPECT_EQ(RandomGenerator::Instance(), before);
}

// The pressure of the cell, and whether the quartz sits exactly on the threshold or one float step
// below it.
struct CeramicCase
{
	float pressure;
	bool atThreshold;
};

// The threshold is max(10 x pressure, 0) + CRMC's melting point + 50; negative pressure does not lower it.
TEST_F(Burning, MoltenQuartzAndClayFireIntoCeramicFromTheThreshold)
{
	for (const CeramicCase& row : { CeramicCase{ 0.0f, true }, CeramicCase{ 0.0f, false }, CeramicCase{ 2.0f, true },
			 CeramicCase{ 2.0f, false }, CeramicCase{ -5.0f, true }, CeramicCase{ -5.0f, false } })
	{
		SCOPED_TRACE(testing::Message() << "pressure " << row.pressure << (row.atThreshold ? " at" : " below"));
		sim->ClearSim();
		// Pressure 0 gives 2937.15, pressure 2 gives 2957.15, and pressure -5 gives 2937.15 again
		// because its -50 is raised to 0. The rows differ by one float step, so this sum must
		// round as the routine's does.
		float threshold = std::max(10.0f * row.pressure, 0.0f) + 2887.15f + 50.0f;
		int i = support::Place(*sim, PT_LAVA, X, Y);
		sim->parts[i].ctype = PT_QRTZ;
		// The largest float below the threshold, which pins the comparison as inclusive.
		sim->parts[i].temp = row.atThreshold ? threshold : std::nextafter(threshold, 0.0f);
		// Only the quartz is given a temperature, yet both particles must turn to ceramic together
		// or not at all.
		int clay = support::Place(*sim, PT_LAVA, X + 1, Y);
		sim->parts[clay].ctype = PT_CLST;
		Pressure(X, Y) = row.pressure;
		Burn(i);
		int expected = row.atThreshold ? PT_CRMC : PT_QRTZ;
		EXPECT_EQ(sim->parts[i].ctype, expected);
		EXPECT_EQ(sim->parts[clay].ctype, row.atThreshold ? PT_CRMC : PT_CLST);
	}
}

TEST_F(Burning, MoltenHeatConductorMeltsHeatConductorAboveItsMeltingPoint)
{
	// Exactly at the melting point nothing happens; the comparison is strict, so 1000.5 melts.
	for (float neighbourTemperature : { 1000.0f, 1000.5f })
	{
		sim->ClearSim();
		int i = support::Place(*sim, PT_LAVA, X, Y);
		sim->parts[i].ctype = PT_HEAC;
		int conductor = support::Place(*sim, PT_HEAC, FAR_X, Y);
		sim->parts[conductor].temp = neighbourTemperature;
		Burn(i);
		bool melts = neighbourTemperature > 1000.0f;
		EXPECT_EQ(sim->parts[conductor].type, melts ? PT_LAVA : PT_HEAC);
		EXPECT_EQ(sim->parts[conductor].ctype, melts ? PT_HEAC : 0);
	}
}

// The same elements with the legacy rules switched on, under which water quenches fire and flames
// melt their neighbours.
class LegacyBurning : public Burning
{
protected:
	void SetUp() override
	{
		// The override replaces the base version, so it has to be called here or the elements
		// would stay undefined.
		Burning::SetUp();
		sim->legacyEnable = 1;
	}
};

TEST_F(Burning, WithoutLegacyWaterNeverPutsFireOut)
{
	// A new flame has a life of at least 120, so it cannot end by age and hide the result.
	int i = support::Place(*sim, PT_FIRE, X, Y);
	int water = support::Place(*sim, PT_WATR, X + 1, Y);
	Burn(i);
	EXPECT_EQ(sim->parts[i].type, PT_FIRE);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
}

// The burning particle and the quencher beside it, before and after one update. An expected
// element of 0 means that the particle was removed.
struct QuenchCase
{
	const char* name;
	int burning, lavaCtype, quencher;
	int expectedBurning, expectedCtype, expectedQuencher;
};

// Water is used up, while ice and snow turn into water. Lava cooled by water loses its ctype, but
// lava cooled by ice keeps it.
const QuenchCase QUENCH_CASES[] = {
	{ "water removes fire", PT_FIRE, 0, PT_WATR, 0, 0, 0 },
	{ "salt water removes fire", PT_FIRE, 0, PT_SLTW, 0, 0, 0 },
	{ "distilled water removes fire", PT_FIRE, 0, PT_DSTW, 0, 0, 0 },
	{ "ice melts and removes fire", PT_FIRE, 0, PT_ICEI, 0, 0, PT_WATR },
	{ "snow melts and removes fire", PT_FIRE, 0, PT_SNOW, 0, 0, PT_WATR },
	{ "water cools lava to plain stone", PT_LAVA, PT_IRON, PT_WATR, PT_STNE, 0, 0 },
	{ "ice cools lava to stone that keeps its ctype", PT_LAVA, PT_IRON, PT_ICEI, PT_STNE, PT_IRON, PT_WATR },
};

TEST_F(LegacyBurning, WaterAndIceQuenchFireAndLava)
{
	for (const QuenchCase& row : QUENCH_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = support::Place(*sim, row.burning, X, Y);
		// Keeps the burner clear of its end of life, so that the change comes from the quencher;
		// spent lava would turn to stone without one.
		sim->parts[i].life = 50;
		sim->parts[i].ctype = row.lavaCtype;
		int quencher = support::Place(*sim, row.quencher, X + 1, Y);
		EXPECT_EQ(Burn(i), 0);
		EXPECT_EQ(sim->parts[i].type, row.expectedBurning);
		// A removed particle has no life to check, since the free list stores its link in that
		// field.
		if (row.expectedBurning)
		{
			EXPECT_EQ(sim->parts[i].life, 0);
			EXPECT_EQ(sim->parts[i].ctype, row.expectedCtype);
		}
		EXPECT_EQ(sim->parts[quencher].type, row.expectedQuencher);
	}
}

// The same spark and water as legacy rules would act on for a flame; neither particle may change.
TEST_F(LegacyBurning, SparkCallerSkipsTheLegacyRules)
{
	int i = PlaceCaller(PT_SPRK, X, Y);
	int water = support::Place(*sim, PT_WATR, X + 1, Y);
	Burn(i);
	EXPECT_EQ(sim->parts[i].type, PT_SPRK);
	EXPECT_EQ(sim->parts[water].type, PT_WATR);
}

// The wall is put in the neighbour's cell, not the burner's. The expected values describe the
// neighbour after the update.
struct MeltingCase
{
	const char* name;
	int burning, meltable, wall;
	int expectedElement, expectedCtype;
};

// Pressure 300 makes the chance 300 x Meltable in 1000: certain for SAND and SALT (Meltable 5).
const MeltingCase MELTING_CASES[] = {
	{ "fire melts sand into molten glass", PT_FIRE, PT_SAND, WL_ERASE, PT_LAVA, PT_GLAS },
	{ "fire melts stone into molten stone", PT_FIRE, PT_STNE, WL_ERASE, PT_LAVA, PT_STNE },
	{ "fire never melts salt", PT_FIRE, PT_SALT, WL_ERASE, PT_SALT, 0 },
	{ "lava melts salt", PT_LAVA, PT_SALT, WL_ERASE, PT_LAVA, PT_SALT },
	{ "a wall shields the neighbour", PT_FIRE, PT_SAND, WL_WALL, PT_SAND, 0 },
	{ "a stream wall lets the heat through", PT_FIRE, PT_SAND, WL_STRM, PT_LAVA, PT_GLAS },
};

TEST_F(LegacyBurning, MeltsMeltableNeighboursIntoLava)
{
	for (const MeltingCase& row : MELTING_CASES)
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int i = support::Place(*sim, row.burning, X, Y);
		sim->parts[i].life = 50;
		int neighbour = support::Place(*sim, row.meltable, FAR_X, Y);
		// Walls are stored per cell, so both pixel coordinates are divided. Rows with WL_ERASE
		// write too, which leaves the cell without a wall.
		sim->wallMap[Y / CELL][FAR_X / CELL] = uint8_t(row.wall);
		Pressure(FAR_X, Y) = 300.0f;
		RandomGenerator replay = support::SeedInstance(21);
		Burn(i);
		const Particle& melted = sim->parts[neighbour];
		EXPECT_EQ(melted.type, row.expectedElement);
		EXPECT_EQ(melted.ctype, row.expectedCtype);
		if (row.expectedElement == PT_LAVA)
		{
			// Skips the melting chance, which the routine draws before the life of the new lava.
			replay.Next64();
			EXPECT_EQ(melted.life, replay.Between(240, 359));
		}
	}
}

// The lava's life is left as created instead of being raised to 50, so it cools before any
// neighbour is handled. At pressure 300 the sand would be certain to melt, so its survival shows
// the early stop.
TEST_F(LegacyBurning, SpentLavaCoolsToStoneInsteadOfMelting)
{
	int i = support::Place(*sim, PT_LAVA, X, Y);
	sim->parts[i].ctype = PT_IRON;
	int sand = support::Place(*sim, PT_SAND, FAR_X, Y);
	int water = support::Place(*sim, PT_WATR, X + 2, Y);
	Pressure(FAR_X, Y) = 300.0f;
	Burn(i);
	EXPECT_EQ(sim->parts[i].type, PT_STNE);
	EXPECT_EQ(sim->parts[i].ctype, 0);
	EXPECT_EQ(sim->parts[sand].type, PT_SAND);
	EXPECT_EQ(sim->parts[water].type, PT_WATR) << "the routine stops after cooling";
}

// Holds 200 colours of three bytes each, in the order red, green, blue.
std::array<uint8_t, 600> flameTable;

// Ignores the renderer, which lets the test pass a null one to the graphics callback.
const uint8_t* TestFlameTable(Renderer*)
{
	return flameTable.data();
}

// A life and the byte offset of the colour it must select.
struct FlameColourCase
{
	int life, offset;
};

TEST(FireGraphics, ColourComesFromTheFlameTableEntryOfTheLife)
{
	for (size_t k = 0; k < flameTable.size(); k++)
	{
		// Neighbouring bytes differ, so a swapped channel or an offset wrong by one shows up.
		// Entry 199, for example, holds 95, 96 and 97.
		flameTable[k] = uint8_t(k % 251);
	}
	Element_FIRE::flameTableOf = &TestFlameTable;
	// The offset is three times the life held within 0 to 199: -5 gives 0, 50 gives 150, and both
	// 200 and 250 give 597, the last full entry.
	for (const FlameColourCase& row : { FlameColourCase{ -5, 0 }, FlameColourCase{ 0, 0 }, FlameColourCase{ 50, 150 },
			 FlameColourCase{ 199, 597 }, FlameColourCase{ 200, 597 }, FlameColourCase{ 250, 597 } })
	{
		SCOPED_TRACE(row.life);
		Particle particle = {};
		particle.type = PT_FIRE;
		particle.life = row.life;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 255, colg = 16, colb = 0, firea = 0, firer = 0, fireg = 0,
			fireb = 0;
		EXPECT_EQ(Element_FIRE::graphics(nullptr, &particle, X, Y, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(colr, flameTable[row.offset]);
		EXPECT_EQ(colg, flameTable[row.offset + 1]);
		EXPECT_EQ(colb, flameTable[row.offset + 2]);
		EXPECT_EQ(firea, 255);
		EXPECT_EQ(firer, colr);
		EXPECT_EQ(fireg, colg);
		EXPECT_EQ(fireb, colb);
		// The mode started as PMODE_FLAT, so the callback must replace it and not add to it.
		EXPECT_EQ(pixelMode, FIRE_ADD);
		EXPECT_EQ(cola, 255);
	}
	// The pointer is static and outlives this test, so it is cleared to keep the test table out of
	// later ones.
	Element_FIRE::flameTableOf = nullptr;
}
}
