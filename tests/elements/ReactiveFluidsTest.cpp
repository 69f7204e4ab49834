// Tests of BOYL, caustic gas and carbonated water: their records, the pressure BOYL drives, what CAUS dissolves
// and how CBNW fizzes.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/BOYL.h"
#include "simulation/elements/CAUS.h"
#include "simulation/elements/CBNW.h"

namespace
{
namespace support = test::element;

constexpr int X = 201;
constexpr int Y = 101;

TEST(ReactiveFluidRecords, MatchTheDefinitionTables)
{
	// Later tests depend on two starting values in these rows: BOYL's 297.15 K, from which the
	// oxygen test gets its 2.9715, and the life of 75 that caustic gas still has behind the glass.
	support::ExpectRecords({
		{ PT_BOYL, &Element::Element_BOYL, "DEFAULT_PT_BOYL", "BOYL", "Boyle, variable pressure gas. Expands when heated.",
			0x0A3200, SC_GAS, 1, 1, TYPE_GAS, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 0.18f, 0.0f, 0, 0, 0, 0, 1,
			0x3FFFFFFF, 1, 42, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_BOYL::update, &Element::defaultGraphics,
			nullptr, 297.15f, 0, 0 },
		{ PT_CAUS, &Element::Element_CAUS, "DEFAULT_PT_CAUS", "CAUS", "Caustic Gas, acts like ACID.", 0x80FFA0, SC_GAS, 1,
			1, TYPE_GAS | PROP_DEADLY, 2.0f, 0.0f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 1.5f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF,
			1, 70, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_CAUS::update, &Element::defaultGraphics, nullptr, 295.15f,
			75, 0 },
		{ PT_CBNW, &Element::Element_CBNW, "DEFAULT_PT_CBNW", "BUBW", "Carbonated water. Slowly releases CO2.", 0x2030D0,
			SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC, 0.6f, 0.01f, 0.98f, 0.95f,
			0.0f, 0.1f, 1.0f, 0.0f, 0.0f, 2, 0, 0, 0, 20, 0x3FFFFFFF, 30, 29, IPL, NT, IPH, NT, 273.15f, PT_ICEI, 373.0f,
			PT_WTRV, &Element_CBNW::update, &Element_CBNW::graphics, nullptr, 293.15f, 0, 0 },
	});
}

class Fluids : public testing::Test
{
protected:
	void SetUp() override
	{
		// The caustic gas tests place PT_CLNE beside the gas, so it gets its definition before the
		// test body runs.
		test::DefineElement(*sim, PT_CLNE, TYPE_SOLID, 100);
	}
	float& Pressure(int x = X, int y = Y)
	{
		return sim->pressureMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// The limit is a hundredth of the temperature, 10 at 1000 K, and a cell moves a thousandth of the
// way to it per update. The centre and the cell below stay at 20 because they are not lowered, the
// cell above rises from 0 to 0.01, and four more drop to 19.99. The upper right and lower left
// corners are left out, which makes seven.
TEST_F(Fluids, BoylDrivesSevenCellsTowardsItsTemperatureLimit)
{
	int gas = support::Place(*sim, PT_BOYL, X, Y);
	sim->parts[gas].temp = 1000.0f;
	int cx = X / CELL;
	int cy = Y / CELL;
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			sim->pressureMap[cy + dy][cx + dx] = 20.0f;
		}
	}
	// One cell starts below the limit to show the rise; at 20 it would not show that this cell is
	// driven at all.
	sim->pressureMap[cy - 1][cx] = 0.0f;
	support::RunUpdate(*sim, gas);
	// Worked out in single precision, in the form of the step itself, because the results are
	// compared exactly.
	float lowered = 20.0f + (10.0f - 20.0f) * 0.001f;
	EXPECT_EQ(sim->pressureMap[cy][cx], 20.0f) << "raised only";
	EXPECT_EQ(sim->pressureMap[cy + 1][cx], 20.0f);
	EXPECT_EQ(sim->pressureMap[cy - 1][cx], 10.0f * 0.001f);
	EXPECT_EQ(sim->pressureMap[cy][cx + 1], lowered);
	EXPECT_EQ(sim->pressureMap[cy + 1][cx + 1], lowered);
	EXPECT_EQ(sim->pressureMap[cy][cx - 1], lowered);
	EXPECT_EQ(sim->pressureMap[cy - 1][cx - 1], lowered);
	EXPECT_EQ(sim->pressureMap[cy - 1][cx + 1], 20.0f);
	EXPECT_EQ(sim->pressureMap[cy + 1][cx - 1], 20.0f);
}

TEST_F(Fluids, BoylFogsWaterAndTurnsIntoWaterWithOxygen)
{
	int gas = support::Place(*sim, PT_BOYL, X, Y);
	int water = support::Place(*sim, PT_WATR, X - 1, Y);
	int oxygen = support::Place(*sim, PT_O2, X + 1, Y);
	// The draws come in scan order: the water on the left first, then the oxygen on the right.
	// Swapping the two chances would describe a different run.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 30) && random.Chance(1, 9);
	});
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(sim->parts[water].type, PT_FOG);
	EXPECT_EQ(sim->parts[oxygen].type, 0);
	EXPECT_EQ(sim->parts[gas].type, PT_WATR);
	// The oxygen reaction adds 4 and the gas's own drive adds a thousandth of 2.9715. The drive
	// has to come first: with the cell already at 4, above the limit, it would add nothing.
	EXPECT_NEAR(Pressure(), 4.0f + 2.9715f * 0.001f, 1e-5);
}

// A won draw at life 75 costs the gas one life, heats it by 210 and removes the dust. At life 50 a
// lost draw kills the gas, as does a clone or diamond beside it, and at 49 even a won draw kills
// it and leaves the dust. Acid has no such effect, even at life 10.
TEST_F(Fluids, CausticGasDissolvesByHardnessAndDiesOnceWeak)
{
	struct Case
	{
		const char* name;
		int neighbour;
		int life;
		bool succeeds;
		bool gasSurvives, neighbourSurvives;
		// Read for surviving gas alone, so the 0 in the other rows is a filler.
		int expectedLife;
		float heat;
	};
	for (Case row : {
			 Case{ "dust dissolves", PT_DUST, 75, true, true, false, 74, 210.0f },
			 Case{ "dust resists the draw", PT_DUST, 75, false, true, true, 75, 0.0f },
			 Case{ "weak gas fails and dies", PT_DUST, 50, false, false, true, 0, 0.0f },
			 Case{ "weakest gas dies on success", PT_DUST, 49, true, false, true, 0, 0.0f },
			 Case{ "diamond is never dissolved", PT_DMND, 75, true, true, true, 75, 0.0f },
			 Case{ "weak gas dies beside diamond", PT_DMND, 50, true, false, true, 0, 0.0f },
			 Case{ "clone kills weak gas", PT_CLNE, 50, true, false, true, 0, 0.0f },
			 Case{ "clone spared by strong gas", PT_CLNE, 51, true, true, true, 51, 0.0f },
			 Case{ "acid is left alone", PT_ACID, 10, true, true, true, 10, 0.0f },
		 })
	{
		SCOPED_TRACE(row.name);
		sim->ClearSim();
		int gas = support::Place(*sim, PT_CAUS, X, Y);
		sim->parts[gas].life = row.life;
		// Taken before the update because the table gives the heat as a rise, not as a final
		// temperature.
		float temp = sim->parts[gas].temp;
		int n = support::Place(*sim, row.neighbour, X + 2, Y + 1);
		int hardness = sim->elements[row.neighbour].Hardness;
		bool succeeds = row.succeeds;
		test::random::UseGeneratorWhere([&](RandomGenerator& random) {
			// Hardness is the chance in a thousand of dissolving. At 0 the draw cannot succeed, so
			// a search for a success would run forever; such elements accept the first state
			// instead.
			return hardness <= 0 || random.Chance(hardness, 1000) == succeeds;
		});
		support::RunUpdate(*sim, gas);
		EXPECT_EQ(sim->parts[gas].type == PT_CAUS, row.gasSurvives);
		EXPECT_EQ(sim->parts[n].type == row.neighbour, row.neighbourSurvives);
		if (row.gasSurvives)
		{
			EXPECT_EQ(sim->parts[gas].life, row.expectedLife);
			EXPECT_EQ(sim->parts[gas].temp, temp + row.heat);
		}
	}
}

// Weak caustic gas amid its own kind and empty pixels lives on and draws nothing; a clone at any one place of the
// square of radius 2 kills it.
TEST_F(Fluids, WeakCausticGasAmidItsOwnKindDiesOnlyBesideAClone)
{
	// The round at -1 has no clone and is the one the gas survives. The others walk the square row
	// by row, k = 7 being offset (0, -1) and k = 12 the gas itself.
	for (int cloneAt = -1; cloneAt < 25; cloneAt++)
	{
		if (cloneAt == 12)
		{
			continue;  // the own pixel
		}
		SCOPED_TRACE(testing::Message() << "clone at " << cloneAt);
		sim->ClearSim();
		int gas = support::Place(*sim, PT_CAUS, X, Y);
		sim->parts[gas].life = 50;
		for (int k = 0; k < 25; k++)
		{
			int dx = k % 5 - 2;
			int dy = k / 5 - 2;
			// Every third pixel is left empty; the others hold caustic gas, or the clone at the row's place.
			int t = k == cloneAt ? PT_CLNE : k % 3 == 1 ? PT_NONE : PT_CAUS;
			// A clone is placed even where the pattern would leave the pixel empty, since its
			// place is tested first when t is chosen.
			if (k != 12 && t)
			{
				support::Place(*sim, t, X + dx, Y + dy);
			}
		}
		RandomGenerator replay = support::SeedInstance(3);
		// The update reports 1 when the gas has died and 0 when it lives on.
		EXPECT_EQ(support::RunUpdate(*sim, gas), cloneAt >= 0 ? 1 : 0);
		EXPECT_EQ(sim->parts[gas].type, cloneAt >= 0 ? PT_NONE : PT_CAUS);
		EXPECT_EQ(RandomGenerator::Instance(), replay) << "no draws";
	}
}

// The dust is within reach and its draw succeeds, yet it stays and the gas keeps its full life of
// 75, so the glass between them must be what stops the reaction.
TEST_F(Fluids, CausticGasBehindGlassLeavesTheParticle)
{
	int gas = support::Place(*sim, PT_CAUS, X, Y);
	support::Place(*sim, PT_GLAS, X + 1, Y);
	int dust = support::Place(*sim, PT_DUST, X + 2, Y);
	// The glass draws first and never dissolves; the dust's draw succeeds.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		// Uses up the glass's draw, which comes first because the glass is nearer on the scan from
		// left to right. Without it the 30 in 1000 would be matched against the wrong draw.
		random.Chance(0, 1000);
		return random.Chance(30, 1000);
	});
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(sim->parts[dust].type, PT_DUST);
	EXPECT_EQ(sim->parts[gas].life, 75);
}

// No generator state is chosen here: at a pressure of 3.5 both particles must turn in the same
// update, whatever would be drawn.
TEST_F(Fluids, CausticGasAndGasTurnToRefrigerantUnderPressure)
{
	int gas = support::Place(*sim, PT_CAUS, X, Y);
	int fuel = support::Place(*sim, PT_GAS, X + 1, Y + 1);
	Pressure(X + 1, Y + 1) = 3.5f;
	support::RunUpdate(*sim, gas);
	EXPECT_EQ(sim->parts[fuel].type, PT_RFRG);
	EXPECT_EQ(sim->parts[gas].type, PT_RFRG);
}

// Turning into CO2 adds 0.5 to the pressure, which brings -0.5 up to 0. The ctype of 5 is also
// what the fizz countdown leaves behind.
TEST_F(Fluids, CarbonatedWaterTurnsIntoCo2AtLowPressure)
{
	int water = support::Place(*sim, PT_CBNW, X, Y);
	Pressure() = -0.5f;
	support::RunUpdate(*sim, water);
	EXPECT_EQ(sim->parts[water].type, PT_CO2);
	EXPECT_EQ(sim->parts[water].ctype, 5);
	EXPECT_FLOAT_EQ(Pressure(), 0.0f);
}

TEST_F(Fluids, CarbonatedWaterSpeckleDriftsBackToTwenty)
{
	int water = support::Place(*sim, PT_CBNW, X, Y);
	// Keeps the water from turning into CO2, as it does at the low pressure of the test before.
	Pressure() = 5.0f;
	// One step per update towards 20, from either side.
	for (auto [before, after] : { std::pair{ 3, 4 }, std::pair{ 39, 38 } })
	{
		sim->parts[water].tmp2 = before;
		support::RunUpdate(*sim, water);
		EXPECT_EQ(sim->parts[water].tmp2, after);
	}
}

// The updated water counts from 10 to 9 and hands its neighbours 10. Their own turn in the same
// frame then takes them to 9 as well, so the connected water stays in step. A countdown at 1 ends
// with this update: on a won 3 in 4 draw the water becomes CO2 and adds 0.2 to the pressure.
TEST_F(Fluids, FizzCountdownSpreadsThroughConnectedWaterAndEndsInCo2)
{
	int first = support::Place(*sim, PT_CBNW, X, Y);
	int later = support::Place(*sim, PT_CBNW, X + 1, Y);
	// Earlier refers to its place on the left, not to its slot, which is the highest of the three
	// because it is placed last.
	int earlier = support::Place(*sim, PT_CBNW, X - 1, Y);
	Pressure() = 5.0f;
	sim->parts[first].tmp = 10;
	// Both neighbours sit at higher slots and have not counted down yet this frame: they take the count plus one.
	support::RunUpdate(*sim, first);
	EXPECT_EQ(sim->parts[first].tmp, 9);
	EXPECT_EQ(sim->parts[later].tmp, 10);
	EXPECT_EQ(sim->parts[earlier].tmp, 10);

	sim->parts[first].tmp = 1;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(3, 4);
	});
	support::RunUpdate(*sim, first);
	EXPECT_EQ(sim->parts[first].type, PT_CO2);
	EXPECT_EQ(sim->parts[first].ctype, 5);
	EXPECT_FLOAT_EQ(Pressure(), 5.2f);
}

// The fire goes out, and on the 1 in 50 draw the water is used up too; the update then returns 1
// because its own particle is gone.
TEST_F(Fluids, CarbonatedWaterPutsOutFireAndMayGoWithIt)
{
	int water = support::Place(*sim, PT_CBNW, X, Y);
	int fire = support::Place(*sim, PT_FIRE, X, Y - 1);
	Pressure() = 5.0f;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 50);
	});
	EXPECT_EQ(support::RunUpdate(*sim, water), 1);
	EXPECT_EQ(sim->parts[fire].type, 0);
	EXPECT_EQ(sim->parts[water].type, 0);
}
}
