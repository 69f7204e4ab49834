// Tests of heat conduction and the temperature and pressure transitions of the particle loop, with the
// element-specific rules and the legacy heat rules.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "simulation/AirModel.h"
#include "simulation/WallType.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int CONDUCTOR = 300;
// Holds its heat, so it neither gives nor takes any in conduction.
constexpr int INSULATOR = 301;
// Gets its pressure thresholds from each test. It does not conduct, which keeps temperature out of
// those results.
constexpr int PRESSURED = 302;
// Has the same boiling record as PT_LNTG, so a difference between the two under pressure comes
// from the element and not from its numbers.
constexpr int PLAIN_LIQUID = 303;

// X lies on the last pixel column of its cell, so X + 1 is in the next cell.
constexpr int X = 103;
constexpr int Y = 100;
constexpr float UNCHECKED = -1.0f;

// Counts its calls in the particle's own tmp, so a test can tell whether the update of an element
// ran, and how often.
int CountUpdate(Simulation*, int i, int, int, int, int, Particle* parts, PositionMapRows)
{
	parts[i].tmp++;
	return 0;
}

// The element records the rules refer to, with the thresholds the transitions are tested against.
class Heat : public testing::Test
{
protected:
	void SetUp() override
	{
		// A fixed seed, so rolls that a test does not steer come out the same in each run.
		RandomGenerator::Instance().Seed(31);
		Define(CONDUCTOR, TYPE_SOLID);
		Define(INSULATOR, TYPE_SOLID).HeatConduct = 0;
		Define(PRESSURED, TYPE_SOLID).HeatConduct = 0;
		Define(PLAIN_LIQUID, TYPE_LIQUID, 77.0f, PT_STNE);
		Define(PT_WATR, TYPE_LIQUID, 373.0f, PT_WTRV, 273.15f, PT_ICEI);
		// The ST targets name no element. The loop picks the result by its own rules, here rime or
		// distilled water depending on the temperature.
		Define(PT_WTRV, TYPE_GAS, ITH, NT, 371.15f, ST);
		Define(PT_DSTW, TYPE_LIQUID);
		Define(PT_RIME, TYPE_SOLID);
		Define(PT_ICEI, TYPE_SOLID, 252.05f, ST);
		Define(PT_SNOW, TYPE_PART, 252.05f, ST);
		Define(PT_FRZW, TYPE_LIQUID, ITH, NT, 53.0f, PT_ICEI);
		Define(PT_BRMT, TYPE_PART, 1273.15f, ST);
		Define(PT_BMTL, TYPE_SOLID, 1273.15f, PT_LAVA);
		Define(PT_TUNG, TYPE_SOLID, 3895.0f, PT_LAVA);
		// The threshold lies above the temperature of every lava case, so each of them reaches the
		// rule, which then decides by ctype whether the lava solidifies.
		Define(PT_LAVA, TYPE_LIQUID, ITH, NT, 5000.0f, ST);
		Define(PT_STNE, TYPE_PART);
		Define(PT_THRM, TYPE_PART);
		Define(PT_PLUT, TYPE_PART);
		Define(PT_METL, TYPE_SOLID, 1273.15f, PT_LAVA);
		Define(PT_VIBR, TYPE_SOLID);
		Define(PT_CRMC, TYPE_SOLID, 2887.15f, ST);
		// Has a melting point but no target. Lava of this element still uses the number as its
		// point of solidifying.
		Define(PT_HEAC, TYPE_SOLID, 1887.15f, NT);
		Define(PT_SLTW, TYPE_LIQUID, 383.0f, ST);
		Define(PT_SALT, TYPE_PART);
		Define(PT_SAND, TYPE_PART, 1973.15f, PT_LAVA);
		Define(PT_BGLA, TYPE_PART, 1973.15f, PT_LAVA);
		Define(PT_PQRT, TYPE_PART, 2573.15f, PT_LAVA);
		Define(PT_GLAS, TYPE_SOLID);
		Define(PT_QRTZ, TYPE_SOLID);
		Define(PT_OIL, TYPE_LIQUID, 333.0f, PT_FIRE);
		Define(PT_LNTG, TYPE_LIQUID, 77.0f, PT_STNE);
		Define(PT_GAS, TYPE_GAS);
		Define(PT_DESL, TYPE_LIQUID);
		Define(PT_LIFE, TYPE_SOLID);
		Define(PT_GEL, TYPE_LIQUID);
		Define(PT_HSWC, TYPE_SOLID);
		Element& fire = Define(PT_FIRE, TYPE_GAS);
		// Explosions build on this value; the burst test below expects it as part of the fire's
		// temperature.
		fire.DefaultProperties.temp = 422.15f;
	}

	// Thresholds left out default to ITH and ITL with the target NT, so an element makes no
	// temperature transition unless its line asks for one. Returns the record for further changes.
	Element& Define(int t, int properties, float high = ITH, int highTarget = NT, float low = ITL, int lowTarget = NT)
	{
		Element& element = test::DefineElement(*sim, t, properties);
		// High enough that the conduction roll succeeds every time. Transitions depend on this
		// too: an element that does not conduct never changes by temperature.
		element.HeatConduct = 255;
		element.HighTemperature = high;
		element.HighTemperatureTransition = highTarget;
		element.LowTemperature = low;
		element.LowTemperatureTransition = lowTarget;
		return element;
	}

	Particle& Put(int i, int t, int x, int y, float temp)
	{
		Particle& particle = test::PutParticle(*sim, i, t, float(x), float(y));
		particle.temp = temp;
		return particle;
	}

	// A neighbour in a closed stasis cell: it takes part in the exchange but is never processed itself.
	Particle& PutHeldNeighbour(int i, int t, float temp)
	{
		// Closes the whole cell that holds X + 1. The particle at X lies in the cell before it and
		// is processed as usual.
		sim->wallMap[Y / CELL][(X + 1) / CELL] = WL_STASIS;
		return Put(i, t, X + 1, Y, temp);
	}

	void Run(int frames = 1)
	{
		// Built once from the particles placed by hand; all the frames then run on from there.
		sim->RecalcParticleMaps(false);
		for (int frame = 0; frame < frames; frame++)
		{
			sim->UpdateParticles(0, MAX_PARTICLES);
		}
	}

	// Fills every cell, going through the rows as one block. Pressure below sets a single cell
	// instead, which leaves a difference to its surroundings.
	void SetAllPressure(float pressure)
	{
		std::fill(&sim->pressureMap[0][0], &sim->pressureMap[0][0] + XCELLS * YCELLS, pressure);
	}

	// Returns a reference, so tests both set the pressure at the particle and read what a
	// transition did to it.
	float& Pressure()
	{
		return sim->pressureMap[Y / CELL][X / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// X + 1 lies in the next cell, so the particle at X is in an open cell and its neighbour in the held one.
static_assert(X / CELL != (X + 1) / CELL);

// The mean is (300 + 400 + 500) / 3 = 400. With the insulator it would be 550. Particles processed
// later in the frame find 400 already there and change nothing.
TEST_F(Heat, ConductionAveragesOverTheConductingNeighbours)
{
	Put(0, CONDUCTOR, X, Y, 300.0f);
	Put(1, CONDUCTOR, X - 1, Y - 1, 400.0f);
	Put(2, CONDUCTOR, X, Y + 1, 500.0f);
	Put(3, INSULATOR, X - 1, Y + 1, 1000.0f);
	Run();
	EXPECT_EQ(sim->parts[0].temp, 400.0f);
	EXPECT_EQ(sim->parts[1].temp, 400.0f);
	EXPECT_EQ(sim->parts[2].temp, 400.0f);
	EXPECT_EQ(sim->parts[3].temp, 1000.0f);
}

// The plain mean would be 15000; both particles get the upper limit of 9999 instead.
TEST_F(Heat, ConductionResultIsClampedToTheTemperatureRange)
{
	Put(0, CONDUCTOR, X, Y, 30000.0f);
	PutHeldNeighbour(1, CONDUCTOR, 0.0f);
	Run();
	EXPECT_EQ(sim->parts[0].temp, 9999.0f);
	EXPECT_EQ(sim->parts[1].temp, 9999.0f);
}

// One pair of particles: self is processed by the loop, the neighbour is held. Most pairs appear
// in both orders, because the exclusion has to work whichever of the two is processed.
struct ExchangeCase
{
	const char* name;
	int self;
	int selfTmp;
	int neighbour;
	int neighbourLife;
	int neighbourTmp;
	bool exchanges;
};

class HeatExchange : public Heat, public testing::WithParamInterface<ExchangeCase>
{
};

TEST_P(HeatExchange, FollowsTheExclusions)
{
	const ExchangeCase& c = GetParam();
	for (int t : {PT_ELEC, PT_DEUT, PT_FILT, PT_BIZR, PT_BIZRG, PT_BRAY, PT_PHOT})
	{
		Define(t, TYPE_SOLID);
	}
	Particle& self = Put(0, c.self, X, Y, 300.0f);
	self.tmp = c.selfTmp;
	// A processed switch must be open, or it would exchange with nothing and the filter rule would
	// not be tested. The neighbour's life comes from the case instead.
	self.life = PT_HSWC == c.self ? 10 : 0;
	Particle& neighbour = PutHeldNeighbour(1, c.neighbour, 500.0f);
	neighbour.life = c.neighbourLife;
	neighbour.tmp = c.neighbourTmp;
	Run();
	// An exchange gives both the mean of 300 and 500; an exclusion must leave both as they were.
	EXPECT_EQ(self.temp, c.exchanges ? 400.0f : 300.0f);
	EXPECT_EQ(neighbour.temp, c.exchanges ? 400.0f : 500.0f);
}

// A switch and a filter exclude each other only when the switch has tmp 1. With tmp 0 the same
// pair exchanges, in either order.
INSTANTIATE_TEST_SUITE_P(Loop, HeatExchange,
	testing::Values(ExchangeCase{"Plain", CONDUCTOR, 0, CONDUCTOR, 0, 0, true},
		ExchangeCase{"Insulator", CONDUCTOR, 0, INSULATOR, 0, 0, false},
		ExchangeCase{"OpenHeatSwitch", CONDUCTOR, 0, PT_HSWC, 10, 0, true},
		ExchangeCase{"ClosedHeatSwitch", CONDUCTOR, 0, PT_HSWC, 9, 0, false},
		ExchangeCase{"ElectronDeuterium", PT_ELEC, 0, PT_DEUT, 0, 0, false},
		ExchangeCase{"DeuteriumElectron", PT_DEUT, 0, PT_ELEC, 0, 0, false},
		ExchangeCase{"ElectronOther", PT_ELEC, 0, CONDUCTOR, 0, 0, true},
		ExchangeCase{"FilterBizr", PT_FILT, 0, PT_BIZR, 0, 0, false},
		ExchangeCase{"FilterBizrg", PT_FILT, 0, PT_BIZRG, 0, 0, false},
		ExchangeCase{"FilterBray", PT_FILT, 0, PT_BRAY, 0, 0, false},
		ExchangeCase{"FilterSwitchTmp1", PT_FILT, 0, PT_HSWC, 10, 1, false},
		ExchangeCase{"FilterSwitchTmp0", PT_FILT, 0, PT_HSWC, 10, 0, true},
		ExchangeCase{"FilterOther", PT_FILT, 0, CONDUCTOR, 0, 0, true},
		ExchangeCase{"BrayFilter", PT_BRAY, 0, PT_FILT, 0, 0, false},
		ExchangeCase{"PhotonFilter", PT_PHOT, 0, PT_FILT, 0, 0, false},
		ExchangeCase{"BizrFilter", PT_BIZR, 0, PT_FILT, 0, 0, false},
		ExchangeCase{"BizrgFilter", PT_BIZRG, 0, PT_FILT, 0, 0, false},
		ExchangeCase{"SwitchTmp1Filter", PT_HSWC, 1, PT_FILT, 0, 0, false},
		ExchangeCase{"SwitchTmp0Filter", PT_HSWC, 0, PT_FILT, 0, 0, true},
		ExchangeCase{"OtherFilter", CONDUCTOR, 0, PT_FILT, 0, 0, true}),
	[](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

// The count stops at 8: nine particles in the cell still give 8.
TEST_F(Heat, ParticlesThatHoldTheirHeatCountInTheBlockHeatMap)
{
	struct Case
	{
		int particles;
		int count;
	};
	for (const Case& c : {Case{3, 3}, Case{8, 8}, Case{9, 8}})
	{
		sim->ClearSim();
		// Starts each round from zero, so that the count is that of this round alone.
		sim->air->blockAirHeat[Y / CELL][X / CELL] = 0;
		for (int n = 0; n < c.particles; n++)
		{
			// Four to a row, going left from X, so the ninth stands at X, Y + 2. All of them have
			// to lie in the same cell to be counted together.
			Put(n, INSULATOR, X - n % 4, Y + n / 4, 300.0f);
		}
		Run();
		EXPECT_EQ(sim->air->blockAirHeat[Y / CELL][X / CELL], c.count) << c.particles << " particles";
	}
}

TEST_F(Heat, ClosedHeatSwitchNeitherConductsNorTransitions)
{
	// At 450 the switch is above this threshold, so it would turn to stone if the closed state did
	// not stop the transition too.
	sim->elements[PT_HSWC].HighTemperature = 400.0f;
	sim->elements[PT_HSWC].HighTemperatureTransition = PT_STNE;
	Particle& heatSwitch = Put(0, PT_HSWC, X, Y, 450.0f);
	heatSwitch.life = 9;
	PutHeldNeighbour(1, CONDUCTOR, 600.0f);
	Run();
	EXPECT_EQ(heatSwitch.type, PT_HSWC);
	EXPECT_EQ(heatSwitch.temp, 450.0f);
	// A closed switch counts among the particles that hold their heat.
	EXPECT_EQ(sim->air->blockAirHeat[Y / CELL][X / CELL], 1);
}

// With tmp 0 the gel never conducts. With 100 it does, and the mean of 300 and 500 is 400.
TEST_F(Heat, GelConductsInProportionToItsTmp)
{
	for (int tmp : {0, 100})
	{
		sim->ClearSim();
		Particle& gel = Put(0, PT_GEL, X, Y, 300.0f);
		gel.tmp = tmp;
		PutHeldNeighbour(1, CONDUCTOR, 500.0f);
		Run();
		EXPECT_EQ(gel.temp, tmp ? 400.0f : 300.0f) << "tmp " << tmp;
	}
}

// The difference is 100, so 4 degrees pass from the air to the particle: 304 and 396. Both sides
// work from the difference before the exchange.
TEST_F(Heat, AmbientHeatExchangesFourPercentOfTheDifference)
{
	sim->aheatEnable = 1;
	sim->ambientHeatMap[Y / CELL][X / CELL] = 400.0f;
	const Particle& particle = test::PutParticle(*sim, 0, CONDUCTOR, float(X), float(Y));
	sim->parts[0].temp = 300.0f;
	Run();
	EXPECT_EQ(particle.temp, 304.0f);
	EXPECT_EQ(sim->ambientHeatMap[Y / CELL][X / CELL], 396.0f);

	sim->ClearSim();
	// The property switches the exchange off for both sides, so neither the particle nor the air
	// may change.
	sim->elements[CONDUCTOR].Properties |= PROP_NOAMBHEAT;
	sim->ambientHeatMap[Y / CELL][X / CELL] = 400.0f;
	Put(0, CONDUCTOR, X, Y, 300.0f);
	Run();
	EXPECT_EQ(sim->parts[0].temp, 300.0f);
	EXPECT_EQ(sim->ambientHeatMap[Y / CELL][X / CELL], 400.0f);
}

TEST_F(Heat, LiquidsSwapTemperaturesWithColderLiquidTwoPixelsAbove)
{
	struct Case
	{
		int above;
		float aboveTemp;
		bool swaps;
	};
	// Conduction is off for both liquids, so only the swap can change a temperature.
	sim->elements[PLAIN_LIQUID].HeatConduct = 0;
	sim->elements[PT_DSTW].HeatConduct = 0;
	// The three cases: colder liquid of the same element swaps, hotter liquid stays, and colder
	// liquid of another element stays as well.
	for (const Case& c : {Case{PLAIN_LIQUID, 300.0f, true}, Case{PLAIN_LIQUID, 500.0f, false},
			 Case{PT_DSTW, 300.0f, false}})
	{
		sim->ClearSim();
		Particle& below = Put(0, PLAIN_LIQUID, X, Y, 400.0f);
		Particle& above = Put(1, c.above, X, Y - 2, c.aboveTemp);
		Run();
		EXPECT_EQ(below.temp, c.swaps ? c.aboveTemp : 400.0f);
		EXPECT_EQ(above.temp, c.swaps ? 400.0f : c.aboveTemp);
	}
}

// 500 is far above the boiling point of 373, and several frames rule out that a roll merely failed
// once.
TEST_F(Heat, NonConductorNeverTransitions)
{
	sim->elements[PT_WATR].HeatConduct = 0;
	const Particle& water = Put(0, PT_WATR, X, Y, 500.0f);
	Run(5);
	EXPECT_EQ(water.type, PT_WATR);
}

// Loses 50 degrees a frame: 1000 becomes 900 after two.
TEST_F(Heat, LifeCoolsWhenItHoldsItsHeat)
{
	sim->elements[PT_LIFE].HeatConduct = 0;
	const Particle& cell = Put(0, PT_LIFE, X, Y, 1000.0f);
	Run(2);
	EXPECT_EQ(cell.temp, 900.0f);
}

TEST_F(Heat, LegacyModeCoolsLifeWithoutConduction)
{
	sim->legacyEnable = 1;
	const Particle& cell = Put(0, PT_LIFE, X, Y, 9000.0f);
	const Particle& neighbour = PutHeldNeighbour(1, CONDUCTOR, 500.0f);
	// 179 frames take off 8950 of the 9000 degrees. The next one reaches zero, and the one after
	// shows that cooling stops there.
	Run(179);
	EXPECT_EQ(cell.temp, 50.0f);
	Run();
	EXPECT_EQ(cell.temp, 0.0f);
	Run();
	EXPECT_EQ(cell.temp, 0.0f);
	// The neighbour keeps its 500, since nothing is conducted in legacy mode.
	EXPECT_EQ(neighbour.temp, 500.0f);
}

TEST_F(Heat, LegacyModeMakesNoTemperatureTransition)
{
	sim->legacyEnable = 1;
	const Particle& water = Put(0, PT_WATR, X, Y, 500.0f);
	Run();
	EXPECT_EQ(water.type, PT_WATR);
}

// Start values of one particle followed by what one frame must make of them.
struct TransitionCase
{
	const char* name;
	int type;
	float temp;
	int ctype;
	int tmp;
	float pressure;
	int expectType;
	int expectCtype;
	int expectLife;
	int expectTmp;
	float expectTemp;
};

// Stands for a field the rule must not touch. It is none of the values the table expects, so it
// cannot be mistaken for one.
constexpr int KEEP = -99;

class TemperatureTransitions : public Heat, public testing::WithParamInterface<TransitionCase>
{
};

TEST_P(TemperatureTransitions, FollowTheRules)
{
	const TransitionCase& c = GetParam();
	// Pressure moves some thresholds: water with a boiling point of 373 boils at 372 under -1 and
	// stays liquid at 374 under 1. An ordinary liquid ignores it.
	SetAllPressure(c.pressure);
	Particle& particle = Put(0, c.type, X, Y, c.temp);
	particle.ctype = c.ctype;
	particle.tmp = c.tmp;
	// A start value that no rule produces here, so a life left alone differs from one set to zero
	// or to that of molten matter.
	particle.life = 77;
	Run();
	EXPECT_EQ(particle.type, c.expectType);
	// Lava and ice keep in ctype what they will turn back into: molten sand becomes lava of glass,
	// and frozen water remembers whether it was PT_WATR or PT_FRZW.
	EXPECT_EQ(particle.ctype, c.expectCtype);
	// At 1300 the formula gives 600 x 0.14285715 = 85.7, so 85. At 3896 it would be 456 and is cut
	// to 400, and at 300 it would be negative and becomes 0.
	EXPECT_EQ(particle.life, c.expectLife == KEEP ? 77 : c.expectLife);
	// Burning thermite and plutonium use up one tmp, from 2 to 1, while colder lava of either that
	// changes drops its tmp to 0.
	EXPECT_EQ(particle.tmp, c.expectTmp == KEEP ? c.tmp : c.expectTmp);
	if (c.expectTemp != UNCHECKED)
	{
		EXPECT_EQ(particle.temp, c.expectTemp);
	}
}

// Molten life: (int)((temp - 700) x 0.14285715), at most 400.
INSTANTIATE_TEST_SUITE_P(Loop, TemperatureTransitions,
	testing::Values(
		TransitionCase{"WaterBoilsUnderLowPressure", PT_WATR, 372.0f, 0, 0, -1.0f, PT_WTRV, 0, 0, KEEP, 372.0f},
		TransitionCase{"WaterHeldByHighPressure", PT_WATR, 374.0f, 0, 0, 1.0f, PT_WATR, 0, KEEP, KEEP, 374.0f},
		TransitionCase{"LiquidNitrogenBoilsUnderLowPressure", PT_LNTG, 76.0f, 0, 0, -1.0f, PT_STNE, 0, 0, KEEP,
			76.0f},
		TransitionCase{"OtherLiquidIgnoresPressure", PLAIN_LIQUID, 76.0f, 0, 0, -1.0f, PLAIN_LIQUID, 0, KEEP, KEEP,
			76.0f},
		TransitionCase{"WaterFreezesKeepingItsElement", PT_WATR, 270.0f, 0, 0, 0.0f, PT_ICEI, PT_WATR, 0, KEEP,
			270.0f},
		TransitionCase{"FreezingWaterKeepsLife", PT_FRZW, 50.0f, 0, 0, 0.0f, PT_ICEI, PT_FRZW, KEEP, KEEP, 50.0f},
		TransitionCase{"IceWithoutCtypeMeltsIntoWater", PT_ICEI, 280.0f, 0, 0, 0.0f, PT_WATR, 0, 0, KEEP, 280.0f},
		TransitionCase{"IceBelowWatersFreezingPoint", PT_ICEI, 270.0f, 0, 0, 0.0f, PT_ICEI, PT_WATR, KEEP, KEEP,
			270.0f},
		TransitionCase{"IceOfSnowMeltsIntoWater", PT_ICEI, 280.0f, PT_SNOW, 0, 0.0f, PT_WATR, 0, 0, KEEP, 280.0f},
		TransitionCase{"SnowWithInvalidCtype", PT_SNOW, 280.0f, 600, 0, 0.0f, PT_WATR, 0, 0, KEEP, 280.0f},
		TransitionCase{"SnowWithNegativeCtype", PT_SNOW, 280.0f, -4, 0, 0.0f, PT_WATR, 0, 0, KEEP, 280.0f},
		TransitionCase{"IceOfBrmtBelowMeltingPoint", PT_ICEI, 273.1f, PT_BRMT, 0, 0.0f, PT_ICEI, PT_BRMT, KEEP,
			KEEP, 273.1f},
		TransitionCase{"IceOfBrmtMelts", PT_ICEI, 273.2f, PT_BRMT, 0, 0.0f, PT_BRMT, 0, 0, KEEP, 273.2f},
		TransitionCase{"LavaOfTungstenStaysMolten", PT_LAVA, 3896.0f, PT_TUNG, 0, 0.0f, PT_LAVA, PT_TUNG, 400, KEEP,
			3896.0f},
		TransitionCase{"LavaOfTungstenSolidifies", PT_LAVA, 3894.0f, PT_TUNG, 0, 0.0f, PT_TUNG, 0, 0, KEEP,
			3894.0f},
		TransitionCase{"PlainLavaBecomesStone", PT_LAVA, 972.0f, 0, 0, 0.0f, PT_STNE, 0, KEEP, KEEP, 972.0f},
		TransitionCase{"PlainLavaStaysAbove973", PT_LAVA, 974.0f, 0, 0, 0.0f, PT_LAVA, 0, 39, KEEP, 974.0f},
		TransitionCase{"LavaOfLavaBecomesStone", PT_LAVA, 900.0f, PT_LAVA, 0, 0.0f, PT_STNE, PT_LAVA, KEEP, KEEP,
			900.0f},
		TransitionCase{"LavaOfDisabledBecomesStone", PT_LAVA, 900.0f, 400, 0, 0.0f, PT_STNE, 400, KEEP, KEEP,
			900.0f},
		TransitionCase{"LavaOfThermiteStaysAbove973", PT_LAVA, 1000.0f, PT_THRM, 0, 0.0f, PT_LAVA, PT_THRM, 42,
			KEEP, 1000.0f},
		TransitionCase{"LavaOfThermiteBecomesMetal", PT_LAVA, 900.0f, PT_THRM, 5, 0.0f, PT_BMTL, 0, 0, 0, 900.0f},
		TransitionCase{"MoltenThermiteBurns", PT_LAVA, 1300.0f, PT_THRM, 2, 0.0f, PT_LAVA, PT_THRM, 85, 1,
			3500.0f},
		TransitionCase{"LavaOfVibraniumStaysAboveFreezing", PT_LAVA, 300.0f, PT_VIBR, 0, 0.0f, PT_LAVA, PT_VIBR, 0,
			KEEP, 300.0f},
		TransitionCase{"LavaOfVibraniumSolidifies", PT_LAVA, 272.0f, PT_VIBR, 0, 0.0f, PT_VIBR, 0, 0, KEEP, 272.0f},
		TransitionCase{"LavaOfMetalStaysAtItsMeltingPoint", PT_LAVA, 1300.0f, PT_METL, 0, 0.0f, PT_LAVA, PT_METL,
			85, KEEP, 1300.0f},
		TransitionCase{"LavaOfMetalSolidifies", PT_LAVA, 1200.0f, PT_METL, 0, 0.0f, PT_METL, 0, 0, KEEP, 1200.0f},
		TransitionCase{"LavaOfHeacUsesItsOwnPoint", PT_LAVA, 1900.0f, PT_HEAC, 0, 0.0f, PT_LAVA, PT_HEAC, 171, KEEP,
			1900.0f},
		TransitionCase{"LavaOfHeacSolidifies", PT_LAVA, 1800.0f, PT_HEAC, 0, 0.0f, PT_HEAC, 0, 0, KEEP, 1800.0f},
		TransitionCase{"LavaOfPlutoniumDecays", PT_LAVA, 900.0f, PT_PLUT, 3, 0.0f, PT_LAVA, PT_LAVA, 28, 0,
			900.0f},
		TransitionCase{"MoltenPlutoniumBurns", PT_LAVA, 2000.0f, PT_PLUT, 2, 0.0f, PT_LAVA, PT_PLUT, 185, 1,
			9999.0f},
		TransitionCase{"LavaOfCeramicHeldByPressure", PT_LAVA, 2950.0f, PT_CRMC, 0, 10.0f, PT_CRMC, 0, KEEP, KEEP,
			2950.0f},
		TransitionCase{"LavaOfCeramicStaysAboveThreshold", PT_LAVA, 3000.0f, PT_CRMC, 0, 10.0f, PT_LAVA, PT_CRMC,
			328, KEEP, 3000.0f},
		TransitionCase{"CeramicMelts", PT_CRMC, 2900.0f, 0, 0, 0.0f, PT_LAVA, PT_CRMC, 314, KEEP, 2900.0f},
		TransitionCase{"CeramicHeldByPressure", PT_CRMC, 2900.0f, 0, 0, 10.0f, PT_CRMC, 0, KEEP, KEEP, 2900.0f},
		TransitionCase{"BrokenMetalMeltsIntoMetal", PT_BRMT, 1300.0f, 0, 0, 0.0f, PT_LAVA, PT_BMTL, 85, KEEP,
			1300.0f},
		TransitionCase{"BrokenTungstenMeltsAtTungstensPoint", PT_BRMT, 3900.0f, PT_TUNG, 0, 0.0f, PT_LAVA, PT_TUNG,
			400, KEEP, 3900.0f},
		TransitionCase{"BrokenTungstenBelowTungstensPoint", PT_BRMT, 3000.0f, PT_TUNG, 0, 0.0f, PT_BRMT, PT_TUNG,
			KEEP, KEEP, 3000.0f},
		TransitionCase{"VapourBecomesRime", PT_WTRV, 272.5f, 0, 0, 0.0f, PT_RIME, 0, 0, KEEP, 272.5f},
		TransitionCase{"VapourCondenses", PT_WTRV, 300.0f, 0, 0, 0.0f, PT_DSTW, 0, 0, KEEP, 300.0f},
		TransitionCase{"VapourHeldByLowPressure", PT_WTRV, 372.0f, 0, 0, -1.0f, PT_WTRV, 0, KEEP, KEEP, 372.0f},
		TransitionCase{"VapourCondensesUnderPressure", PT_WTRV, 372.0f, 0, 0, 1.0f, PT_DSTW, 0, 0, KEEP, 372.0f},
		TransitionCase{"SandMeltsIntoGlass", PT_SAND, 2000.0f, 0, 0, 0.0f, PT_LAVA, PT_GLAS, 185, KEEP, 2000.0f},
		TransitionCase{"BrokenGlassMeltsIntoGlass", PT_BGLA, 2000.0f, 0, 0, 0.0f, PT_LAVA, PT_GLAS, 185, KEEP,
			2000.0f},
		TransitionCase{"PowderedQuartzMeltsIntoQuartz", PT_PQRT, 2600.0f, 0, 0, 0.0f, PT_LAVA, PT_QRTZ, 271, KEEP,
			2600.0f}),
	[](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(Heat, BoilingIntoGasRaisesThePressure)
{
	Pressure() = -1.0f;
	Put(0, PT_WATR, X, Y, 372.0f);
	Run();
	// Boiling adds 0.5 to the pressure of the cell, here from -1 to -0.5.
	EXPECT_EQ(Pressure(), -0.5f);
}

TEST_F(Heat, TransitionedParticleIsNotMovedButItsNewElementUpdates)
{
	sim->elements[PT_WTRV].Update = &CountUpdate;
	Particle& water = Put(0, PT_WATR, X, Y, 380.0f);
	// Would carry the particle to X + 1 if the movement still followed the transition.
	water.vx = 1.0f;
	Run();
	EXPECT_EQ(water.type, PT_WTRV);
	EXPECT_EQ(water.x, float(X));
	// Exactly one call, in the same frame as the transition, and made through the new element.
	EXPECT_EQ(water.tmp, 1);
}

TEST_F(Heat, BurningTargetGetsFlameLife)
{
	Particle& oil = Put(0, PT_OIL, X, Y, 400.0f);
	// Given a value so that its reset to zero on catching fire can be seen.
	oil.tmp = 12;
	Run();
	EXPECT_EQ(oil.type, PT_FIRE);
	EXPECT_EQ(oil.tmp, 0);
	EXPECT_GE(oil.life, 120);
	EXPECT_LE(oil.life, 169);
}

TEST_F(Heat, TargetNoneRemovesTheParticle)
{
	sim->elements[CONDUCTOR].HighTemperature = 400.0f;
	// PT_NONE is a real target and not the absence of one, which is NT: the particle is deleted
	// and its type reads 0.
	sim->elements[CONDUCTOR].HighTemperatureTransition = PT_NONE;
	const Particle& particle = Put(0, CONDUCTOR, X, Y, 500.0f);
	Run();
	EXPECT_EQ(particle.type, 0);
}

TEST_F(Heat, SaltWaterBoilsIntoSaltOneTimeInFour)
{
	for (bool salt : {true, false})
	{
		sim->ClearSim();
		// The draws: the conduction roll, then the salt chance.
		RandomGenerator::Instance().Seed(test::SeedMatching([&](RandomGenerator& random) {
			// Uses up the draw that the loop spends on conduction, so the next one stands where
			// the salt chance will be. The result is ignored, as 255 in 250 always succeeds.
			random.Chance(255, 250);
			return random.Chance(1, 4) == salt;
		}));
		// The seed fits only as long as nothing draws between the seeding and these two rolls, so
		// the water is the only particle.
		Particle& water = Put(0, PT_SLTW, X, Y, 390.0f);
		Run();
		EXPECT_EQ(water.type, salt ? PT_SALT : PT_WTRV);
		EXPECT_EQ(water.life, 0);
	}
}

// Thresholds and targets are written into the element record; pressure, gravity and tmp describe
// the surroundings and the particle.
struct PressureCase
{
	const char* name;
	float lowPressure;
	int lowTarget;
	float highPressure;
	int highTarget;
	float pressure;
	float fieldX;
	float fieldY;
	int tmp;
	int expectType;
};

class PressureTransitions : public Heat, public testing::WithParamInterface<PressureCase>
{
};

TEST_P(PressureTransitions, FollowPressureAndGravity)
{
	const PressureCase& c = GetParam();
	// The special target ST is tried on PT_BMTL, because what happens then is a rule of the
	// element. All other cases use the neutral one.
	Element& element = sim->elements[c.highTarget == ST ? PT_BMTL : PRESSURED];
	element.LowPressure = c.lowPressure;
	element.LowPressureTransition = c.lowTarget;
	element.HighPressure = c.highPressure;
	element.HighPressureTransition = c.highTarget;
	element.HeatConduct = 0;
	// Broken metal must not conduct either, so that no heat rule acts on the result.
	sim->elements[PT_BRMT].HeatConduct = 0;
	Pressure() = c.pressure;
	// Gravity counts by its size: -0.6 on one axis passes a high threshold of 2 without any
	// pressure, 0.4 does not. For the low threshold it works the other way and prevents the
	// transition at 0.6, but not yet at 0.25 on both axes.
	sim->gravityFieldX[Y / CELL][X / CELL] = c.fieldX;
	sim->gravityFieldY[Y / CELL][X / CELL] = c.fieldY;
	Particle& particle = Put(0, c.highTarget == ST ? PT_BMTL : PRESSURED, X, Y, 300.0f);
	particle.tmp = c.tmp;
	particle.life = 5;
	Run();
	EXPECT_EQ(particle.type, c.expectType);
	// A removed particle has no life worth checking.
	if (particle.type)
	{
		// A transition sets life to 0; a particle that kept its element must keep its 5 as well.
		EXPECT_EQ(particle.life, particle.type == PT_BMTL || particle.type == PRESSURED ? 5 : 0);
	}
}

// The metal has a record threshold of 1, yet at 1.5 it breaks only with tmp 1; without it, it
// holds there and breaks at 2.6. Gravity behaves alike, with 0.3 breaking only the marked metal
// and 0.7 any. A low threshold below zero never applies, even at -2.
INSTANTIATE_TEST_SUITE_P(Loop, PressureTransitions,
	testing::Values(PressureCase{"High", IPL, NT, 5.0f, PT_STNE, 6.0f, 0.0f, 0.0f, 0, PT_STNE},
		PressureCase{"BelowHigh", IPL, NT, 5.0f, PT_STNE, 4.0f, 0.0f, 0.0f, 0, PRESSURED},
		PressureCase{"Low", 2.0f, PT_STNE, IPH, NT, 1.9f, 0.0f, 0.0f, 0, PT_STNE},
		PressureCase{"LowWithGravityAtTheLimit", 2.0f, PT_STNE, IPH, NT, 1.9f, 0.25f, -0.25f, 0, PT_STNE},
		PressureCase{"LowPreventedByGravity", 2.0f, PT_STNE, IPH, NT, 1.9f, 0.6f, 0.0f, 0, PRESSURED},
		PressureCase{"NegativeLowNeverApplies", -1.0f, PT_STNE, IPH, NT, -2.0f, 0.0f, 0.0f, 0, PRESSURED},
		PressureCase{"SpecialLowDoesNothing", 2.0f, ST, IPH, NT, 1.0f, 0.0f, 0.0f, 0, PRESSURED},
		PressureCase{"HighByGravity", IPL, NT, 2.0f, PT_STNE, 0.0f, 0.0f, -0.6f, 0, PT_STNE},
		PressureCase{"GravityBelowHigh", IPL, NT, 2.0f, PT_STNE, 0.0f, 0.4f, 0.0f, 0, PRESSURED},
		PressureCase{"MetalBreaksUnderPressure", IPL, NT, 1.0f, ST, 2.6f, 0.0f, 0.0f, 0, PT_BRMT},
		PressureCase{"MetalHoldsModeratePressure", IPL, NT, 1.0f, ST, 1.5f, 0.0f, 0.0f, 0, PT_BMTL},
		PressureCase{"WeakMetalBreaksUnderModeratePressure", IPL, NT, 1.0f, ST, 1.5f, 0.0f, 0.0f, 1, PT_BRMT},
		PressureCase{"MetalBreaksUnderGravity", IPL, NT, 1.0f, ST, 0.0f, 0.7f, 0.0f, 0, PT_BRMT},
		PressureCase{"MetalHoldsModerateGravity", IPL, NT, 1.0f, ST, 0.0f, 0.3f, 0.0f, 0, PT_BMTL},
		PressureCase{"WeakMetalBreaksUnderModerateGravity", IPL, NT, 1.0f, ST, 0.0f, 0.3f, 0.0f, 1, PT_BRMT},
		PressureCase{"HighTargetNoneRemoves", IPL, NT, 5.0f, PT_NONE, 6.0f, 0.0f, 0.0f, 0, 0}),
	[](const testing::TestParamInfo<PressureCase>& info) { return std::string(info.param.name); });

// The counterpart to the boiling test: after a pressure transition the particle also stays in
// place, while the update of its new element runs once.
TEST_F(Heat, PressureTransitionStopsTheMovement)
{
	sim->elements[PRESSURED].HighPressure = 5.0f;
	sim->elements[PRESSURED].HighPressureTransition = PT_STNE;
	sim->elements[PT_STNE].Update = &CountUpdate;
	Pressure() = 6.0f;
	Particle& particle = Put(0, PRESSURED, X, Y, 300.0f);
	particle.vx = 1.0f;
	Run();
	EXPECT_EQ(particle.type, PT_STNE);
	EXPECT_EQ(particle.x, float(X));
	EXPECT_EQ(particle.tmp, 1);
}

TEST_F(Heat, ExplosiveBurstsIntoMovingFireUnderPressure)
{
	// The two values lie on either side of 2.5, the pressure at which this explosive goes off.
	for (float pressure : {2.6f, 2.4f})
	{
		sim->ClearSim();
		sim->elements[PRESSURED].Explosive = 2;
		// An odd number on purpose of the rounding: the fire gets half of it in whole numbers, 20,
		// on top of its default temperature.
		sim->elements[PRESSURED].Flammable = 41;
		Pressure() = pressure;
		Particle& particle = Put(0, PRESSURED, X, Y, 300.0f);
		particle.vx = 1.0f;
		Run();
		if (pressure < 2.5f)
		{
			EXPECT_EQ(particle.type, PRESSURED);
			continue;
		}
		EXPECT_EQ(particle.type, PT_FIRE);
		EXPECT_GE(particle.life, 180);
		EXPECT_LE(particle.life, 259);
		EXPECT_EQ(particle.temp, 20.0f + 422.15f);
		// The burst adds 0.25 to the pressure of its cell.
		EXPECT_EQ(Pressure(), 2.6f + 0.25f);
		EXPECT_EQ(particle.x, float(X + 1)) << "an explosion is no transition: the fire moves";
	}
}

// The legacy rules: each case seeds the generator so that the chances named come out as listed.
class LegacyRules : public Heat
{
protected:
	void SetUp() override
	{
		// The base defines the elements and sets a first seed, so it has to run before anything is
		// changed here.
		Heat::SetUp();
		sim->legacyEnable = 1;
	}

	// Finds a seed whose first draws give the outcomes in the order listed. The chances must match
	// those the loop takes, in the same order and with the same odds, or the outcomes fall on
	// other rolls.
	void SeedChances(std::initializer_list<std::pair<int, int>> chances, std::initializer_list<bool> outcomes)
	{
		RandomGenerator::Instance().Seed(test::SeedMatching([&](RandomGenerator& random) {
			auto outcome = outcomes.begin();
			for (auto [numerator, denominator] : chances)
			{
				// Moves through both lists in step, so there must be one outcome for each chance.
				// The first mismatch rejects the seed.
				if (random.Chance(numerator, uint32_t(denominator)) != *outcome++)
				{
					return false;
				}
			}
			return true;
		}));
	}
};

TEST_F(LegacyRules, WaterBoilsNextToFireOneTimeInTen)
{
	for (int t : {PT_WATR, PT_DSTW})
	{
		for (bool boils : {true, false})
		{
			sim->ClearSim();
			SeedChances({{1, 10}}, {boils});
			const Particle& water = Put(0, t, X, Y, 300.0f);
			// Two pixels away on both axes: the rule reaches beyond the direct neighbours. At 300
			// the water is below its boiling point, so only the chance can turn it.
			Put(1, PT_FIRE, X + 2, Y - 2, 300.0f);
			Run();
			EXPECT_EQ(water.type, boils ? PT_WTRV : t) << "element " << t;
		}
	}
}

TEST_F(LegacyRules, SaltWaterBoilsIntoSaltOrVapour)
{
	for (bool salt : {true, false})
	{
		sim->ClearSim();
		// The first draw decides whether the water boils, the second whether salt or vapour
		// remains.
		SeedChances({{1, 10}, {1, 4}}, {true, salt});
		const Particle& water = Put(0, PT_SLTW, X, Y, 300.0f);
		Put(1, PT_LAVA, X - 1, Y, 300.0f);
		Run();
		EXPECT_EQ(water.type, salt ? PT_SALT : PT_WTRV);
	}
}

TEST_F(LegacyRules, VapourCondensesOnWater)
{
	SeedChances({{1, 1000}}, {true});
	const Particle& vapour = Put(0, PT_WTRV, X, Y, 300.0f);
	const Particle& water = Put(1, PT_SLTW, X, Y + 1, 300.0f);
	Run();
	EXPECT_EQ(vapour.type, PT_WATR);
	// Both sides change: the vapour condenses and the salt water it met becomes plain water.
	EXPECT_EQ(water.type, PT_WATR);
}

TEST_F(LegacyRules, VapourMeltsIceItTouches)
{
	// Only the first draw succeeds. The two after it must fail, so that neither particle changes
	// again in this frame.
	SeedChances({{1, 1000}, {1, 1000}, {1, 1000}}, {true, false, false});
	const Particle& vapour = Put(0, PT_WTRV, X, Y, 300.0f);
	const Particle& ice = Put(1, PT_ICEI, X + 1, Y + 1, 300.0f);
	Run();
	EXPECT_EQ(vapour.type, PT_WATR);
	// The ice keeps its type; only the vapour turns into water.
	EXPECT_EQ(ice.type, PT_ICEI);
}

TEST_F(LegacyRules, IceFreezesWater)
{
	SeedChances({{1, 1000}}, {true});
	const Particle& ice = Put(0, PT_ICEI, X, Y, 300.0f);
	// The water stands two pixels below, again out of direct contact, and takes the element of the
	// ice.
	const Particle& water = Put(1, PT_DSTW, X, Y + 2, 300.0f);
	Run();
	EXPECT_EQ(ice.type, PT_ICEI);
	EXPECT_EQ(water.type, PT_ICEI);
}

TEST_F(LegacyRules, SnowMeltsInWater)
{
	// Snow first has its chance to freeze the water, which must fail here, and only then the 3 in
	// 200 chance to melt.
	SeedChances({{1, 1000}, {3, 200}}, {false, true});
	const Particle& snow = Put(0, PT_SNOW, X, Y, 300.0f);
	const Particle& water = Put(1, PT_WATR, X - 2, Y, 300.0f);
	Run();
	EXPECT_EQ(snow.type, PT_WATR);
	EXPECT_EQ(water.type, PT_WATR);
}

TEST_F(LegacyRules, PressureTurnsLiquidsAndGases)
{
	struct Case
	{
		int type;
		float pressure;
		int expectType;
	};
	// Each element appears once beyond its limit and once exactly on it. The limits are exclusive:
	// vapour condenses at 4.5 but not at 4.0.
	const Case cases[] = {{PT_WTRV, 4.5f, PT_DSTW}, {PT_WTRV, 4.0f, PT_WTRV}, {PT_OIL, -6.5f, PT_GAS},
		{PT_OIL, -6.0f, PT_OIL}, {PT_GAS, 6.5f, PT_OIL}, {PT_GAS, 6.0f, PT_GAS}, {PT_DESL, 12.5f, PT_FIRE},
		{PT_DESL, 12.0f, PT_DESL}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		Pressure() = c.pressure;
		const Particle& particle = Put(0, c.type, X, Y, 300.0f);
		Run();
		EXPECT_EQ(particle.type, c.expectType) << "element " << c.type << " at " << c.pressure;
		// Diesel set alight by pressure gets the same range of flame life as oil that catches fire
		// by temperature.
		if (c.expectType == PT_FIRE)
		{
			EXPECT_GE(particle.life, 120);
			EXPECT_LE(particle.life, 169);
		}
	}
}
}
