// Tests of the virus in its three forms: records, the cure, ageing, and the neighbour scan with its shared draws.
#include <cmath>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/VIRS.h"

namespace
{
namespace support = test::element;

// Drives single updates of one virus at (X, Y) in a small hand-built scene and checks its fields,
// its neighbours, the return value and often the state of the global random generator. Outcomes
// that hang on chance are forced: SeedWhere finds a seed whose first draws meet a predicate and
// SeedInstance installs it. Where draws are counted, a replay copy stepped by the expected number
// must equal the global generator. X must be the first column of an air cell, as the plasma suite
// needs X - 1 in the cell to its left.
constexpr int X = 100;
constexpr int Y = 100;

TEST(VirusRecords, MatchTheDefinitionBlocks)
{
	support::ExpectRecords({
		{ PT_VIRS, &Element::Element_VIRS, "DEFAULT_PT_VIRS", "VIRS", "Virus. Turns everything it touches into virus.",
			0xFE11F6, SC_LIQUID, 1, 1, TYPE_LIQUID | PROP_DEADLY, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f, 0.0f, 0.0f,
			2, 0, 0, 0, 20, 0x3FFFFFFF, 31, 251, -257.0f, NT, 257.0f, NT, 305.0f, PT_VRSS, 673.0f, PT_VRSG,
			&Element_VIRS::update, &Element_VIRS::graphics, nullptr, 345.15f, 0, 0 },
		{ PT_VRSG, &Element::Element_VRSG, "DEFAULT_PT_VRSG", "VRSG", "Gas Virus. Turns everything it touches into virus.",
			0xFE68FE, SC_GAS, 0, 1, TYPE_GAS | PROP_DEADLY, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0.0f, 1.0f, 0.75f, 0.0f, 0,
			500, 0, 0, 0, 0x3FFFFFFF, 1, 251, -257.0f, NT, 257.0f, NT, 673.0f, PT_VIRS, 10000.0f, NT,
			&Element_VIRS::update, &Element_VRSG::graphics, nullptr, 795.15f, 0, 0 },
		{ PT_VRSS, &Element::Element_VRSS, "DEFAULT_PT_VRSS", "VRSS",
			"Solid Virus. Turns everything it touches into virus.", 0xD408CD, SC_SOLIDS, 0, 1, TYPE_SOLID | PROP_DEADLY,
			0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, -257.0f, NT,
			257.0f, NT, -1.0f, NT, 305.0f, PT_VIRS, &Element_VIRS::update, &Element_VRSS::graphics, nullptr, 295.15f, 0,
			0 },
	});
	for (int t : { PT_VIRS, PT_VRSG, PT_VRSS })
	{
		EXPECT_EQ(GetElementTable()[t].DefaultProperties.pavg1, 250.0f) << t;
		EXPECT_EQ(GetElementTable()[t].DefaultProperties.pavg0, 0.0f) << t;
	}
}

class Virus : public testing::Test
{
protected:
	void SetUp() override
	{
		test::DefineElement(*sim, PT_SOAP, TYPE_LIQUID, 35);
		test::DefineElement(*sim, PT_PLSM, TYPE_GAS, 1);
		test::DefineElement(*sim, PT_PROT, TYPE_ENERGY, -1);
	}

	// Sets the three fields the tests turn on: pavg0 counts down a cure (0 means none), pavg1 is
	// the remaining life span (0 means unlimited), and tmp2 holds the element given back when the
	// cure ends. They are written after placing, so they replace defaults such as the 250 in
	// pavg1.
	int PlaceVirus(float pavg0, float pavg1, int tmp2 = 0, int x = X, int y = Y)
	{
		int i = support::Place(*sim, PT_VIRS, x, y);
		sim->parts[i].pavg0 = pavg0;
		sim->parts[i].pavg1 = pavg1;
		sim->parts[i].tmp2 = tmp2;
		return i;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

struct CureCase
{
	const char* name;
	float pavg0;
	int tmp2;
	bool even;  // the first draw
	float expectedPavg0;
	int expectedType;  // 0: removed
};

void PrintTo(const CureCase& c, std::ostream* os)
{
	*os << c.name;
}

class VirusCure : public Virus, public testing::WithParamInterface<CureCase>
{
};

// A sand neighbour shows that a particle being cured infects nothing; only the first draw is made.
TEST_P(VirusCure, CountsDownOnEvenDrawsAndGivesBackTheFormerElement)
{
	const CureCase& c = GetParam();
	int virus = PlaceVirus(c.pavg0, 250.0f, c.tmp2);
	sim->parts[virus].life = 17;
	int sand = support::Place(*sim, PT_SAND, X + 1, Y);
	// A seeded generator's first value is always even, so the state is set directly.
	RandomGenerator::Instance() = c.even ? RandomGenerator(2, 2) : RandomGenerator(1, 2);
	RandomGenerator replay = RandomGenerator::Instance();
	replay();

	// The result is 0 in all four cases, even where the cure removes the particle; death by
	// ageing, tested below, gives 1 instead.
	EXPECT_EQ(support::RunUpdate(*sim, virus), 0);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	EXPECT_EQ(sim->parts[sand].type, PT_SAND);
	EXPECT_EQ(sim->parts[virus].type, c.expectedType);
	if (c.expectedType == PT_VIRS)
	{
		EXPECT_EQ(sim->parts[virus].pavg0, c.expectedPavg0);
		EXPECT_EQ(sim->parts[virus].pavg1, 250.0f);
	}
	else if (c.expectedType)
	{
		EXPECT_EQ(sim->parts[virus].tmp2, 0);
		EXPECT_EQ(sim->parts[virus].pavg0, 0.0f);
		EXPECT_EQ(sim->parts[virus].pavg1, 0.0f);
		EXPECT_EQ(sim->parts[virus].life, 17) << "the other fields come back as they were";
	}
}

// With pavg0 at 2, an even draw leaves 1 and the virus stays. At 1, an odd draw changes nothing,
// while an even one reaches 0 and ends the cure: the particle becomes the element in tmp2, wood
// here, or is removed when tmp2 is 0.
INSTANTIATE_TEST_SUITE_P(Cases, VirusCure,
	testing::Values(CureCase{ "EvenDrawCountsDown", 2.0f, PT_WOOD, true, 1.0f, PT_VIRS },
		CureCase{ "OddDrawWaits", 1.0f, PT_WOOD, false, 1.0f, PT_VIRS },
		CureCase{ "EndGivesBackTheFormerElement", 1.0f, PT_WOOD, true, 0.0f, PT_WOOD },
		CureCase{ "DrawnVirusGoes", 1.0f, 0, true, 0.0f, 0 }),
	[](const testing::TestParamInfo<CureCase>& info) { return std::string(info.param.name); });

struct AgeingCase
{
	float pavg1;
	bool falls;
	float expectedPavg1;
	bool dies;
};

class VirusAgeing : public Virus, public testing::WithParamInterface<AgeingCase>
{
};

// Ageing falls on a draw divisible by 8, so the seed is chosen to make the first draw do so or
// not. With pavg0 at 0, that draw goes to ageing and not to a cure.
TEST_P(VirusAgeing, FallsOneInEightAndDiesFromOneOrLess)
{
	const AgeingCase& c = GetParam();
	int virus = PlaceVirus(0.0f, c.pavg1);
	support::SeedInstance(support::SeedWhere([&c](RandomGenerator& random) { return (random() % 8 == 0) == c.falls; }));
	// Read before the update, because freeing the virus puts its slot at the head of the list.
	int previousHead = sim->firstFreeParticle;
	EXPECT_EQ(support::RunUpdate(*sim, virus), c.dies ? 1 : 0);
	if (c.dies)
	{
		EXPECT_TRUE(support::HeadsFreeList(*sim, virus, previousHead));
		return;
	}
	EXPECT_EQ(sim->parts[virus].pavg1, c.expectedPavg1);
}

// A fall takes 1 off: 250 becomes 249, and 2 becomes 1, which still lives. From 1, 0.5 or -3 the
// fall kills, yet 1 without a fall survives, so a low value alone does not kill. Exactly 0 is the
// unlimited span and is left alone even on a falling draw.
INSTANTIATE_TEST_SUITE_P(Cases, VirusAgeing,
	testing::Values(AgeingCase{ 250.0f, true, 249.0f, false }, AgeingCase{ 250.0f, false, 250.0f, false },
		AgeingCase{ 2.0f, true, 1.0f, false }, AgeingCase{ 1.0f, true, 0.0f, true },
		AgeingCase{ 0.5f, true, 0.0f, true }, AgeingCase{ -3.0f, true, 0.0f, true },
		AgeingCase{ 1.0f, false, 1.0f, false }, AgeingCase{ 0.0f, true, 0.0f, false }));

// The scan's draws: R1 serves the neighbours before the own pixel (after the ageing step's three bits, when the
// virus ages), R2 those after it, three bits per infection attempt.
struct ScanCase
{
	const char* name;
	float pavg1;
	std::function<bool(int32_t r1, int32_t r2)> draws;
	bool infected[3];  // sand at (X - 1, Y - 1) and (X, Y - 1), before the own pixel; (X + 1, Y) after it
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
	*os << c.name;
}

class VirusScan : public Virus, public testing::WithParamInterface<ScanCase>
{
};

TEST_P(VirusScan, NeighboursOnEachSideOfTheOwnPixelShareOneDraw)
{
	const ScanCase& c = GetParam();
	int virus = PlaceVirus(0.0f, c.pavg1);
	// Listed in the order the scan meets them, column by column with y rising inside each, since
	// that order decides which bits each sand gets.
	const int positions[3][2] = { { X - 1, Y - 1 }, { X, Y - 1 }, { X + 1, Y } };
	int sand[3];
	for (int k = 0; k < 3; k++)
	{
		sand[k] = support::Place(*sim, PT_SAND, positions[k][0], positions[k][1]);
	}
	// The first draw is stored in its own statement because C++ leaves the order of evaluating
	// function arguments open; two calls in one argument list could swap r1 and r2.
	RandomGenerator replay = support::SeedInstance(support::SeedWhere([&c](RandomGenerator& random) {
		int32_t r1 = random();
		return c.draws(r1, random());
	}));
	replay();
	replay();

	EXPECT_EQ(support::RunUpdate(*sim, virus), 0);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
	for (int k = 0; k < 3; k++)
	{
		const Particle& p = sim->parts[sand[k]];
		SCOPED_TRACE(k);
		EXPECT_EQ(p.type, c.infected[k] ? PT_VRSS : PT_SAND);
		EXPECT_EQ(p.tmp2, c.infected[k] ? PT_SAND : 0);
		// A limited span is passed on raised by 1: the 250 case gives infected sand 251, its draws
		// being chosen so that the virus itself does not age. A span of 0 is passed on as 0 and so
		// stays unlimited.
		float lifeSpan = sim->parts[virus].pavg1 != 0.0f ? c.pavg1 + 1.0f : 0.0f;
		EXPECT_EQ(p.pavg1, c.infected[k] ? lifeSpan : 0.0f);
	}
}

// Three zero bits infect. In FirstAndLast, bits 0 to 2 of r1 are zero and infect the first sand,
// bits 3 to 5 are not and spare the second, and the low bits of r2 infect the third.
INSTANTIATE_TEST_SUITE_P(Cases, VirusScan,
	testing::Values(
		ScanCase{ "FirstAndLast", 0.0f,
			[](int32_t r1, int32_t r2) { return (r1 & 7) == 0 && ((r1 >> 3) & 7) != 0 && (r2 & 7) == 0; },
			{ true, false, true } },
		ScanCase{ "SecondOnly", 0.0f,
			[](int32_t r1, int32_t r2) { return (r1 & 7) != 0 && ((r1 >> 3) & 7) == 0 && (r2 & 7) != 0; },
			{ false, true, false } },
		ScanCase{ "AgeingTakesTheLowBitsFirst", 250.0f,
			[](int32_t r1, int32_t r2) {
				// Bits 0 to 2 go to ageing and must not be zero, so the span stays 250; bits 3 to
				// 5 and 6 to 8 then serve the two sands before the own pixel.
				return (r1 & 7) != 0 && ((r1 >> 3) & 7) == 0 && ((r1 >> 6) & 7) == 0 && (r2 & 7) != 0;
			},
			{ true, true, false } },
		ScanCase{ "UnlimitedLifeSpanPassesOn", 0.0f,
			[](int32_t r1, int32_t r2) { return (r1 & 7) == 0 && ((r1 >> 3) & 7) == 0 && (r2 & 7) == 0; },
			{ true, true, true } }),
	[](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Both limits belong to the liquid form: 305.0 and 673.0 give VIRS, while 304.9 gives VRSS and
// 673.5 gives VRSG. Infection must leave the temperature as it was.
TEST_F(Virus, InfectedParticlesTakeTheFormOfTheirTemperature)
{
	const float temps[] = { 304.9f, 305.0f, 673.0f, 673.5f };
	const int forms[] = { PT_VRSS, PT_VIRS, PT_VIRS, PT_VRSG };
	for (int k = 0; k < 4; k++)
	{
		sim->ClearSim();
		int virus = PlaceVirus(0.0f, 0.0f);
		int sand = support::Place(*sim, PT_SAND, X - 1, Y);
		sim->parts[sand].temp = temps[k];
		support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) == 0; }));
		support::RunUpdate(*sim, virus);
		EXPECT_EQ(sim->parts[sand].type, forms[k]) << temps[k];
		EXPECT_EQ(sim->parts[sand].temp, temps[k]);
	}
}

struct RuleCase
{
	const char* name;
	int neighbour;       // at (X - 1, Y - 1), met first
	float neighbourCure;  // its pavg0, for a virus neighbour
	bool lowBitsZero;    // R's two (for cures) or three (for infection) low bits
	float expectedPavg0;
	int expectedNeighbour;  // 0: removed
	bool laterSandInfected;  // sand at (X - 1, Y) with a draw that infects
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
	*os << c.name;
}

class VirusRules : public Virus, public testing::WithParamInterface<RuleCase>
{
};

TEST_P(VirusRules, FirstMatchingRuleOfEachNeighbour)
{
	const RuleCase& c = GetParam();
	int virus = PlaceVirus(0.0f, 0.0f);
	int neighbour = support::Place(*sim, c.neighbour, X - 1, Y - 1);
	sim->parts[neighbour].pavg0 = c.neighbourCure;
	int sand = support::Place(*sim, PT_SAND, X - 1, Y);
	support::SeedInstance(support::SeedWhere([&c](RandomGenerator& random) {
		int32_t r = random();
		// A cure attempt reads two bits and an infection three; soap counts with the cures
		// although its pavg0 is 0.
		bool low = c.neighbour == PT_SOAP || c.neighbourCure != 0.0f ? (r & 3) == 0 : (r & 7) == 0;
		// The later sand's attempt: after an infection attempt the bits above the first three.
		int32_t later = c.neighbour == PT_DMND || c.neighbour == PT_VIRS ? r : r >> 3;
		return low == c.lowBitsZero && (later & 7) == 0;
	}));
	EXPECT_EQ(support::RunUpdate(*sim, virus), 0);
	EXPECT_EQ(sim->parts[virus].pavg0, c.expectedPavg0);
	EXPECT_EQ(sim->parts[neighbour].type, c.expectedNeighbour);
	EXPECT_EQ(sim->parts[sand].type, c.laterSandInfected ? PT_VRSS : PT_SAND);
}

// For a cure of 5, two zero bits give 5 + 1 = 6, and other bits 5 + 2 = 7. Soap sets 10 either
// way, and the bits decide whether it is removed. Once a cure has been caught, the later sand is
// not infected. Diamond and healthy virus use up no bits, so the sand after them is infected by
// the low three.
INSTANTIATE_TEST_SUITE_P(Cases, VirusRules,
	testing::Values(RuleCase{ "CureSpreadsPlusOne", PT_VIRS, 5.0f, true, 6.0f, PT_VIRS, false },
		RuleCase{ "CureSpreadsPlusTwo", PT_VRSG, 5.0f, false, 7.0f, PT_VRSG, false },
		RuleCase{ "SoapStartsTheCureAndIsUsedUp", PT_SOAP, 0.0f, true, 10.0f, 0, false },
		RuleCase{ "SoapStartsTheCureAndStays", PT_SOAP, 0.0f, false, 10.0f, PT_SOAP, false },
		RuleCase{ "DiamondIsNeverInfected", PT_DMND, 0.0f, true, 0.0f, PT_DMND, true },
		RuleCase{ "HealthyVirusIsPassedOver", PT_VIRS, 0.0f, true, 0.0f, PT_VIRS, true }),
	[](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

struct PlasmaCase
{
	const char* name;
	float pressure;  // of the plasma's cell
	bool enclosed;   // no empty neighbour
	bool becomesPlasma;
	int draws;       // made by the whole update
};

void PrintTo(const PlasmaCase& c, std::ostream* os)
{
	*os << c.name;
}

class VirusPlasma : public Virus, public testing::WithParamInterface<PlasmaCase>
{
};

// The plasma lies at (X - 2 + 1, Y), in the cell left of the virus's.
TEST_P(VirusPlasma, PlasmaTakesOverByThePressureOfItsCell)
{
	const PlasmaCase& c = GetParam();
	int virus = PlaceVirus(0.0f, 0.0f);
	support::Place(*sim, PT_PLSM, X - 1, Y);
	if (c.enclosed)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				if ((dx || dy) && !(dx == -1 && dy == 0))
				{
					support::Place(*sim, PT_DMND, X + dx, Y + dy);
				}
			}
		}
	}
	sim->pressureMap[Y / CELL][(X - 1) / CELL] = c.pressure;
	// An extreme value in the virus's own cell makes the cases at 90 and -9.5 fail if the update
	// reads the wrong cell.
	sim->pressureMap[Y / CELL][X / CELL] = -1000.0f;
	RandomGenerator replay = support::SeedInstance(5);
	for (int k = 0; k < c.draws; k++)
	{
		replay();
	}
	EXPECT_EQ(support::RunUpdate(*sim, virus), c.becomesPlasma ? 1 : 0);
	EXPECT_EQ(sim->parts[virus].type, c.becomesPlasma ? PT_PLSM : PT_VIRS);
	EXPECT_EQ(RandomGenerator::Instance(), replay);
}

// The draw count separates cases with the same outcome. Two draws are the scan's; a third is made
// for the takeover at -9.5 and for NaN, but not at 90, at -20 or when enclosed.
INSTANTIATE_TEST_SUITE_P(Cases, VirusPlasma,
	testing::Values(PlasmaCase{ "AlwaysFrom90", 90.0f, false, true, 2 },
		PlasmaCase{ "NeverBelowMinus9", -9.5f, false, false, 3 },
		PlasmaCase{ "NoDrawForANegativeChance", -20.0f, false, false, 2 },
		PlasmaCase{ "NotWhenEnclosed", 90.0f, true, false, 2 },
		PlasmaCase{ "NaNPressureGivesNoChance", std::nanf(""), false, false, 3 }),
	[](const testing::TestParamInfo<PlasmaCase>& info) { return std::string(info.param.name); });

TEST_F(Virus, ProtonsOverDiamondOrVirusStopTheAgeing)
{
	for (int t : { PT_DMND, PT_VRSS, 0 })
	{
		SCOPED_TRACE(t);
		sim->ClearSim();
		int virus = PlaceVirus(0.0f, 250.0f);
		support::Place(*sim, PT_PROT, X + 1, Y + 1);
		if (t)
		{
			int neighbour = support::Place(*sim, t, X + 1, Y + 1);
			sim->parts[neighbour].pavg1 = 0.0f;
		}
		// Ageing must not fall in this frame, or the round without a particle under the proton
		// would end at 249 instead of 250.
		support::SeedInstance(support::SeedWhere([](RandomGenerator& random) { return (random() & 7) != 0; }));
		support::RunUpdate(*sim, virus);
		EXPECT_EQ(sim->parts[virus].pavg1, t ? 0.0f : 250.0f);
	}
}

// A cure on any neighbour is caught; among viruses without one and diamond, nothing changes and only the two draws
// of the scan are made.
TEST_F(Virus, ACureIsCaughtFromAnyNeighbourAndCalmNeighboursOnlyDraw)
{
	const int around[8][2] = { { -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 }, { 1, 1 } };
	for (int cured = -1; cured < 8; cured++)
	{
		SCOPED_TRACE(cured);
		sim->ClearSim();
		int virus = PlaceVirus(0.0f, 0.0f);
		for (int k = 0; k < 8; k++)
		{
			int x = X + around[k][0];
			int y = Y + around[k][1];
			if (k == 2)
			{
				support::Place(*sim, PT_DMND, x, y);
				continue;
			}
			PlaceVirus(k == cured ? 5.0f : 0.0f, 0.0f, 0, x, y);
		}
		RandomGenerator replay = support::SeedInstance(11);
		replay();
		replay();
		EXPECT_EQ(support::RunUpdate(*sim, virus), 0);
		// With cured at 2 the diamond takes the place of the cured virus, so that round has no
		// cure either, like -1.
		if (cured < 0 || cured == 2)
		{
			EXPECT_EQ(sim->parts[virus].pavg0, 0.0f);
			EXPECT_EQ(RandomGenerator::Instance(), replay);
			continue;
		}
		float caught = sim->parts[virus].pavg0;
		EXPECT_TRUE(caught == 6.0f || caught == 7.0f) << caught;
	}
}
}
