// Tests of oxygen, noble gas, oil, nitroglycerin and nitrogen ice: their records, oxygen's ignition and the fusion
// of oxygen and noble gas.
#include <gtest/gtest.h>

#include "MatterRecordRows.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/NBLE.h"
#include "simulation/elements/O2.h"

namespace
{
namespace support = test::element;

constexpr int X = 100;
constexpr int Y = 100;
// Bits kept in the tmp of fire and plasma. They combine, so a flame fed by both gases holds 0x1 |
// 0x2 = 0x3.
constexpr int HYDROGEN_FLAME = 0x1;
constexpr int OXYGEN_FLAME = 0x2;
constexpr int FUSION_PLASMA = 0x4;
constexpr float FIRE_TEMPERATURE = 695.15f;

TEST(OxygenNobleGasAndFuelRecords, MatchTheDefinitionTables)
{
	// The rows are filled by position: after the transitions come the update, graphics and create
	// callbacks, then the default temperature, life, ctype and tmp. Oil, nitroglycerin and
	// nitrogen ice have no update callback, which is why just their records are tested here.
	test::matter::ExpectRecords({
		{ PT_O2, &Element::Element_O2, "DEFAULT_PT_O2", "OXYG", "Oxygen gas. Ignites easily.", 0x80A0FF, SC_GAS, 1, 1,
			TYPE_GAS, 2.0f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 3.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 1, 70, -257.0f,
			NT, 257.0f, NT, 90.0f, PT_LO2, 10000.0f, NT, &Element_O2::update, &Element::defaultGraphics, nullptr,
			295.15f, 0, 0, 0 },
		{ PT_NBLE, &Element::Element_NBLE, "DEFAULT_PT_NBLE", "NBLE",
			"Noble Gas. Diffuses and conductive. Ionizes into plasma when introduced to electricity.", 0xEB4917, SC_GAS,
			1, 1, TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 0.75f, 0.001f,
			0, 0, 0, 0, 1, 0x3FFF8000, 1, 106, -257.0f, NT, 257.0f, NT, -1.0f, NT, 10000.0f, NT, &Element_NBLE::update,
			&Element::defaultGraphics, nullptr, 297.15f, 0, 0, 0 },
		{ PT_OIL, &Element::Element_OIL, "DEFAULT_PT_OIL", "OIL",
			"Flammable, turns into GAS at low pressure or high temperature. Can be formed with NEUT and NITR.",
			0x404010, SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_NEUTPASS, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f,
			0.0f, 2, 20, 0, 0, 5, 0x3FFFFFFF, 20, 42, -257.0f, NT, 257.0f, NT, -1.0f, NT, 333.0f, PT_GAS, nullptr,
			&Element::defaultGraphics, nullptr, 295.15f, 0, 0, 0 },
		{ PT_NITR, &Element::Element_NITR, "DEFAULT_PT_NITR", "NITR",
			"Nitroglycerin. Pressure sensitive explosive. Mix with CLST to make TNT.", 0x20E010, SC_EXPLOSIVE, 1, 1,
			TYPE_LIQUID, 0.5f, 0.02f, 0.92f, 0.97f, 0.0f, 0.2f, 1.0f, 0.0f, 0.0f, 2, 1000, 2, 0, 3, 0x7C000, 23, 50,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 673.0f, PT_FIRE, nullptr, &Element::defaultGraphics, nullptr, 295.15f,
			0, 0, 0 },
		{ PT_NICE, &Element::Element_NICE, "DEFAULT_PT_NICE", "NICE",
			"Nitrogen Ice. Very cold, will melt into LN2 when heated only slightly.", 0xC0E0FF, SC_SOLIDS, 1, 1,
			TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.0005f, 0, 0, 0, 0, 20, 0x3FFFFFFF, 100, 46,
			-257.0f, NT, 257.0f, NT, -1.0f, NT, 63.1f, PT_LNTG, nullptr, &Element::defaultGraphics, nullptr, 35.0f, 0,
			0, 0 },
	});
}

class Oxygen : public testing::Test
{
protected:
	// Defines what the fusions produce. The energy particles get plain definitions, so creating
	// them adds no draws to the generator, and the fusion tests count on that when they compare
	// generator states; a real neutron's launch would take three.
	void SetUp() override
	{
		for (int t : { PT_BRMT })
		{
			test::DefineElement(*sim, t, TYPE_SOLID, 100);
		}
		for (int t : { PT_NEUT, PT_PHOT, PT_GRVT, PT_ELEC })
		{
			test::DefineElement(*sim, t, TYPE_ENERGY, -1);
		}
		oxygen = support::Place(*sim, PT_O2, X, Y);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int oxygen = -1;
};

TEST_F(Oxygen, AHydrogenFlameNearbyBurnsAtTheOxyhydrogenTemperatureAndTheOxygenCatchesFire)
{
	int flame = support::Place(*sim, PT_FIRE, X + 2, Y - 2);
	sim->parts[flame].tmp = HYDROGEN_FLAME;
	sim->parts[flame].temp = 1234.0f;
	// For each flame the update draws the flame's heating, then the new fire's life and its extra
	// heat. The first draw is made here too, although the hydrogen flame is set to 3473 K whatever
	// it was, so the replay has to step over it.
	RandomGenerator replay = support::SeedInstance(7);
	EXPECT_EQ(support::RunUpdate(*sim, oxygen), 0);
	replay.Between(0, 99);
	int life = replay.Between(120, 169);
	float heat = float(replay.Between(0, 99));
	EXPECT_EQ(sim->parts[flame].temp, 3473.0f);
	EXPECT_EQ(sim->parts[flame].tmp, HYDROGEN_FLAME | OXYGEN_FLAME);
	// The oxygen becomes fire in its own slot, so its old index still finds it.
	EXPECT_EQ(sim->parts[oxygen].type, PT_FIRE);
	EXPECT_EQ(sim->parts[oxygen].life, life);
	EXPECT_EQ(sim->parts[oxygen].temp, FIRE_TEMPERATURE + heat);
	EXPECT_EQ(sim->parts[oxygen].tmp, OXYGEN_FLAME);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

TEST_F(Oxygen, APlainFlameIsHeatedByUpTo99Kelvin)
{
	int flame = support::Place(*sim, PT_FIRE, X - 1, Y);
	sim->parts[flame].temp = 1000.0f;
	RandomGenerator replay = support::SeedInstance(11);
	support::RunUpdate(*sim, oxygen);
	// The flame's heating is the first draw of the update, so one replayed number is enough.
	EXPECT_EQ(sim->parts[flame].temp, 1000.0f + float(replay.Between(0, 99)));
	EXPECT_EQ(sim->parts[flame].tmp, OXYGEN_FLAME);
}

// dx and dy place the igniting particle relative to the oxygen, and tmp carries its flame bits.
struct IgnitionCase
{
	const char* what;
	int element, dx, dy, tmp;
	bool ignites;
};

// The reach is two pixels on each axis, corners included. Plasma marked as coming from fusion does
// not ignite oxygen, while unmarked plasma does.
TEST_F(Oxygen, IgnitesFromFlamesAndOrdinaryPlasmaWithinTwoPixels)
{
	for (const IgnitionCase& row : {
			 IgnitionCase{ "fire at a corner of the square", PT_FIRE, -2, 2, 0, true },
			 IgnitionCase{ "fire three pixels away", PT_FIRE, 3, 0, 0, false },
			 IgnitionCase{ "ordinary plasma", PT_PLSM, 0, 1, 0, true },
			 IgnitionCase{ "fusion plasma", PT_PLSM, 0, 1, FUSION_PLASMA, false },
			 IgnitionCase{ "lava", PT_LAVA, 1, 1, 0, false },
		 })
	{
		SCOPED_TRACE(row.what);
		// A new simulation for each row, because an oxygen that caught fire in one row would still
		// be burning in the next. It lacks the fixture's extra definitions, which ignition does
		// not need.
		std::unique_ptr<Simulation> fresh = test::MakeSimulation();
		int i = support::Place(*fresh, PT_O2, X, Y);
		int n = support::Place(*fresh, row.element, X + row.dx, Y + row.dy);
		fresh->parts[n].tmp = row.tmp;
		support::SeedInstance(3);
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(fresh->parts[i].type, row.ignites ? PT_FIRE : PT_O2);
	}
}

TEST_F(Oxygen, AFlameOnAnyPixelOfTheSquareIgnitesIt)
{
	// The centre is left out because the oxygen itself lies there.
	support::ForEachOtherPixelOfTheSquare([&](int dx, int dy) {
		std::unique_ptr<Simulation> fresh = test::MakeSimulation();
		int i = support::Place(*fresh, PT_O2, X, Y);
		support::Place(*fresh, PT_FIRE, X + dx, Y + dy);
		support::SeedInstance(3);
		support::RunUpdate(*fresh, i);
		EXPECT_EQ(fresh->parts[i].type, PT_FIRE);
	});
}

TEST_F(Oxygen, EachFurtherFlameRemakesTheFireAnew)
{
	support::Place(*sim, PT_FIRE, X - 1, Y);
	support::Place(*sim, PT_FIRE, X + 1, Y);
	RandomGenerator replay = support::SeedInstance(13);
	support::RunUpdate(*sim, oxygen);
	// The scan goes on after the oxygen has caught fire, so two flames cost six draws and the life
	// and heat from the second replace those from the first. Stopping at the first flame would
	// leave the generators unequal.
	for (int flame = 0; flame < 2; flame++)
	{
		replay.Between(0, 99);
		replay.Between(120, 169);
		replay.Between(0, 99);
	}
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[oxygen].type, PT_FIRE);
	EXPECT_EQ(sim->parts[oxygen].tmp, OXYGEN_FLAME);
}

class OxygenFusion : public Oxygen
{
protected:
	// Sets the heat, the pressure and the gravity of the oxygen's cell. With the vertical part at
	// zero, the squared gravity is just gravityX squared, so 21 gives 441, above the threshold of
	// 400.
	void Prepare(float gravityX, float pressure)
	{
		sim->parts[oxygen].temp = 9980.0f;
		sim->pressureMap[Y / CELL][X / CELL] = pressure;
		sim->gravityFieldX[Y / CELL][X / CELL] = gravityX;
		sim->gravityFieldY[Y / CELL][X / CELL] = 0.0f;
	}
};

TEST_F(OxygenFusion, MakesMetalANeutronAPhotonPlasmaAndAGravitonAndSetsThePressureTo256)
{
	Prepare(21.0f, 251.0f);
	// The first draw decides on fusion, one in five, and the next two place the plasma, x before
	// y. The seed fixes that place at the pixel to the right, which is where the plasma is looked
	// for below.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		if (!r.Chance(1, 5))
		{
			return false;
		}
		int dx = r.Between(-1, 1);
		int dy = r.Between(-1, 1);
		return dx == 1 && dy == 0;
	});
	RandomGenerator replay = support::SeedInstance(seed);
	EXPECT_EQ(support::RunUpdate(*sim, oxygen), 0);
	replay.Chance(1, 5);
	replay.Between(-1, 1);
	replay.Between(-1, 1);
	int plasmaLife = replay.Between(50, 199);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[oxygen].type, PT_BRMT);
	EXPECT_EQ(sim->parts[oxygen].temp, 9999.0f);
	// Set outright, not added: the pressure was 251 before.
	EXPECT_EQ(sim->pressureMap[Y / CELL][X / CELL], 256.0f);
	for (int t : { PT_NEUT, PT_PHOT, PT_GRVT })
	{
		SCOPED_TRACE(t);
		ASSERT_EQ(support::CountOf(*sim, t), 1);
	}
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& made = sim->parts[i];
		if (made.type == PT_PHOT)
		{
			EXPECT_EQ(made.tmp, 1);
		}
		if (made.type == PT_NEUT || made.type == PT_PHOT || made.type == PT_GRVT || made.type == PT_PLSM)
		{
			EXPECT_EQ(made.temp, 9999.0f);
		}
	}
	ASSERT_EQ(support::TypeAt(*sim, X + 1, Y), PT_PLSM);
	const Particle& plasma = sim->parts[PmapIndex(sim->pmap[Y][X + 1])];
	EXPECT_EQ(plasma.tmp, FUSION_PLASMA);
	EXPECT_EQ(plasma.life, plasmaLife);
}

// draws tells whether the update gets as far as its random draw, which happens when all three
// conditions hold.
struct FusionConditionCase
{
	const char* what;
	float temperature, pressure, gravityX;
	bool draws;
};

TEST_F(OxygenFusion, NeedsHeatPressureAndGravityAllBeyondTheirThresholds)
{
	// The comparisons are strict, so pressure 250 and gravity 20, squared 400, do not count.
	// Floats of this size lie 1/1024 apart, so 9973.15f is really 9973.150390625, just above the
	// threshold.
	for (const FusionConditionCase& row : {
			 FusionConditionCase{ "all beyond", 9980.0f, 251.0f, 21.0f, true },
			 FusionConditionCase{ "the float nearest the threshold lies above it", 9973.15f, 251.0f, 21.0f, true },
			 FusionConditionCase{ "temperature below the threshold", 9973.14f, 251.0f, 21.0f, false },
			 FusionConditionCase{ "pressure at the threshold", 9980.0f, 250.0f, 21.0f, false },
			 FusionConditionCase{ "gravity squared at 400", 9980.0f, 251.0f, 20.0f, false },
			 FusionConditionCase{ "no gravity field", 9980.0f, 251.0f, 0.0f, false },
		 })
	{
		SCOPED_TRACE(row.what);
		Prepare(row.gravityX, row.pressure);
		// Has to follow Prepare, which writes its own temperature of 9980.
		sim->parts[oxygen].temp = row.temperature;
		// The seed makes the one in five draw fail, so the oxygen survives each row and can be
		// used again. A changed generator is then the sign that the conditions were met.
		int32_t failing = support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 5); });
		RandomGenerator before = support::SeedInstance(failing);
		support::RunUpdate(*sim, oxygen);
		EXPECT_EQ(sim->parts[oxygen].type, PT_O2);
		EXPECT_EQ(RandomGenerator::Instance() != before, row.draws);
	}
}

class NobleGas : public Oxygen
{
protected:
	void SetUp() override
	{
		// Runs first because it defines the energy particles that the gas's fusion produces. The
		// gas stands 20 pixels from the oxygen, beyond its reach of two.
		Oxygen::SetUp();
		gas = support::Place(*sim, PT_NBLE, X + 20, Y);
	}

	int gas = -1;
};

TEST_F(NobleGas, AtTheThresholdsNothingHappens)
{
	// Each pass holds one quantity at its threshold and the other well beyond it: 5273.15 K with
	// pressure 200, then 6000 K with pressure 100. Either one is enough to prevent both the mark
	// and the draw.
	for (float temperature : { 5273.15f, 6000.0f })
	{
		float pressure = temperature == 5273.15f ? 200.0f : 100.0f;
		sim->parts[gas].temp = temperature;
		sim->pressureMap[Y / CELL][(X + 20) / CELL] = pressure;
		RandomGenerator before = support::SeedInstance(1);
		support::RunUpdate(*sim, gas);
		EXPECT_EQ(sim->parts[gas].tmp, 0);
		EXPECT_EQ(RandomGenerator::Instance(), before);
	}
}

TEST_F(NobleGas, BeyondThemItMarksItselfEveryFrameAndFusesOneTimeInFive)
{
	sim->parts[gas].temp = 6000.0f;
	sim->pressureMap[Y / CELL][(X + 20) / CELL] = 120.0f;
	int32_t failing = support::SeedWhere([](RandomGenerator& r) { return !r.Chance(1, 5); });
	// With the fusion draw lost, the gas still gets its mark in tmp. Heat and pressure are
	// unchanged, so the second update starts from the same conditions.
	support::SeedInstance(failing);
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(sim->parts[gas].type, PT_NBLE);
	EXPECT_EQ(sim->parts[gas].tmp, 1);

	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		// The && operators run left to right, so the draws come in the update's order: fusion, the
		// electron at one in 25, then the plasma's x and y offsets.
		return r.Chance(1, 5) && r.Chance(1, 25) && r.Between(-1, 1) == -1 && r.Between(-1, 1) == -1;
	});
	RandomGenerator replay = support::SeedInstance(seed);
	support::RunUpdate(*sim, gas);
	replay.Chance(1, 5);
	replay.Chance(1, 25);
	replay.Between(-1, 1);
	replay.Between(-1, 1);
	// The plasma's life, drawn but not checked here; leaving it out would shift the draw for the
	// extra heat.
	replay.Between(50, 199);
	int extra = replay.Between(0, 499);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[gas].type, PT_CO2);
	// The carbon dioxide gets 1750 K plus 0 to 499 on top of the gas's 6000, while the other
	// products keep the 6000 it had before. The pressure rises by 50, from 120 to 170, where
	// oxygen's fusion sets a fixed value.
	EXPECT_EQ(sim->parts[gas].temp, (6000.0f + 1750.0f) + float(extra));
	EXPECT_EQ(sim->pressureMap[Y / CELL][(X + 20) / CELL], 170.0f);
	ASSERT_EQ(support::TypeAt(*sim, X + 19, Y - 1), PT_PLSM);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y - 1][X + 19])].tmp, FUSION_PLASMA);
	EXPECT_EQ(sim->parts[PmapIndex(sim->pmap[Y - 1][X + 19])].temp, 6000.0f);
	for (int i = 0; i <= sim->lastParticleIndex; i++)
	{
		const Particle& made = sim->parts[i];
		if (made.type == PT_NEUT || made.type == PT_ELEC || made.type == PT_PHOT)
		{
			EXPECT_EQ(made.temp, 6000.0f);
		}
		if (made.type == PT_PHOT)
		{
			EXPECT_EQ(made.ctype, 0xF800000);
			EXPECT_EQ(made.tmp, 1);
		}
	}
	EXPECT_EQ(support::CountOf(*sim, PT_ELEC), 1);
}

TEST_F(NobleGas, FusionPlasmaStaysOffAPixelPlasmaMayNotEnter)
{
	support::Place(*sim, PT_DMND, X + 21, Y);
	sim->parts[gas].temp = 6000.0f;
	sim->pressureMap[Y / CELL][(X + 20) / CELL] = 120.0f;
	// The seed wins the fusion, loses the electron and aims the plasma at the diamond. No other
	// pixel is tried when the chosen one is closed, so no plasma appears at all.
	int32_t seed = support::SeedWhere([](RandomGenerator& r) {
		return r.Chance(1, 5) && !r.Chance(1, 25) && r.Between(-1, 1) == 1 && r.Between(-1, 1) == 0;
	});
	support::SeedInstance(seed);
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(support::CountOf(*sim, PT_PLSM), 0);
	EXPECT_EQ(support::TypeAt(*sim, X + 21, Y), PT_DMND);
}
}
