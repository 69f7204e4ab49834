// Tests of EMP: its record and look, its triggering by sparks and the pulse's seeded chances.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "common/Binomial.h"
#include "common/Maths.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/EMP.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks the pulse that sparked EMP sends through the field, mostly by calling its routine
// directly with a trigger count. The pulse starts from active electronics and changes both them
// and the particles around them by random draws. To make one outcome certain, a test looks for a
// seed whose first draws meet a condition written in the order in which the pulse draws, seeds the
// shared generator with it and runs the pulse. The conditions therefore depend on that order: an
// added, dropped or moved draw in the pulse breaks them.
TEST(EmpRecord, MatchesTheDefinitionTable)
{
	test::element::ExpectRecords({
		ElementRow{{PT_EMP, &Element::Element_EMP, "DEFAULT_PT_EMP", "EMP",
					   "Electromagnetic pulse. Breaks activated electronics.", 0x66AAFF, SC_ELEC, 1, 1,
					   TYPE_SOLID | PROP_LIFE_DEC, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0x3FFFFFFF, 100, 121, IPL, NT,
					   IPH, NT, ITL, NT, ITH, NT},
			nullptr, &Element_EMP::graphics, nullptr, 295.15f, 0, 0},
	});
}

TEST(EmpGraphics, GlowsWhileItsLifeRunsDown)
{
	// At life 0 the element's own colour stays. Above 0, red and green are one and a half times
	// the life, cut to a whole number, and blue is 200 minus the life: 219 gives 328 and -19, so
	// the values are not clamped here.
	for (auto [life, r, g, b] : {std::tuple{0, 102, 170, 255}, {100, 150, 150, 100}, {219, 328, 328, -19}, {1, 1, 1, 199}})
	{
		Particle particle{};
		particle.life = life;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 102, colg = 170, colb = 255, firea = 0, firer = 0, fireg = 0,
			fireb = 0;
		EXPECT_EQ(Element_EMP::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(colr, r) << life;
		EXPECT_EQ(colg, g) << life;
		EXPECT_EQ(colb, b) << life;
		EXPECT_EQ(pixelMode, PMODE_FLAT);
	}
}

class Pulse : public Circuit
{
protected:
	void SetUp() override
	{
		Circuit::SetUp();
		// The pulse tests place these two types as targets, so both are given a plain solid
		// definition in this simulation first.
		test::DefineElement(*sim, PT_DLAY, TYPE_SOLID, 100);
		test::DefineElement(*sim, PT_ARAY, TYPE_SOLID, 100);
	}
};

TEST_F(Pulse, SparkSetsOffEmpAndTheFrameAppliesThePulse)
{
	Place(PT_METL, X, Y);
	int emp = Place(PT_EMP, X + 1, Y);
	sim->CreatePart(-1, X, Y, PT_SPRK);
	Frames(1);
	EXPECT_EQ(sim->parts[emp].life, 220);
	EXPECT_EQ(sim->empTriggerCount, 0) << "the frame's end hands the count over and clears it";
	EXPECT_EQ(sim->empFlash, 3);
}

TEST_F(Pulse, ActiveConductorIsHeatedAndBrokenBySeededChances)
{
	int spark = PlaceSpark(PT_PSCN, X, Y, 2);
	const BinomialTable heating(1, 0.01f, 4);
	const float breaking = BinomialAtLeastOne(1, 1.0f / 48);
	// The first draw must pick exactly one heating and the second must fall below the chance of
	// breaking.
	int32_t seed = test::circuit::MixedSeedWhere([&](RandomGenerator& random) {
		return heating.Pick(random.Uniform01()) == 1 && random.Uniform01() < breaking;
	});
	RandomGenerator replay = test::circuit::SeedMixed(seed);
	// The replay is a separate copy, so drawing from it leaves the shared generator alone.
	// Skipping the two draws already accounted for brings it to the one that selects the broken
	// type.
	replay.Uniform01();
	replay.Uniform01();
	int broken = replay.Chance(2, 5) ? PT_BREC : PT_NTCT;
	Element_EMP::applyPulse(sim.get(), 1);
	EXPECT_EQ(sim->parts[spark].type, broken);
	// One heating adds 3000 to the starting 295.15.
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 3295.15f);
}

TEST_F(Pulse, MetalSparkIsActiveButNoConductor)
{
	int spark = PlaceSpark(PT_METL, X, Y, 2);
	int right = Place(PT_DLAY, X + 3, Y);
	int left = Place(PT_DLAY, X - 3, Y);
	const float scrambling = BinomialAtLeastOne(1, 1.0f / 70);
	// Sparked metal makes no draws for itself, and the left particle is out of reach, so the first
	// draw belongs to the right one.
	int32_t seed = test::circuit::MixedSeedWhere([&](RandomGenerator& random) { return random.Uniform01() < scrambling; });
	RandomGenerator replay = test::circuit::SeedMixed(seed);
	replay.Uniform01();
	// The second draw sets the new temperature, between 273.15 and 528.15.
	float temperature = float(replay.Between(0, 255)) + 273.15f;
	Element_EMP::applyPulse(sim.get(), 1);
	EXPECT_EQ(sim->parts[spark].type, PT_SPRK);
	EXPECT_FLOAT_EQ(sim->parts[spark].temp, 295.15f);
	EXPECT_EQ(sim->parts[right].temp, temperature) << "the area reaches three pixels to the right";
	EXPECT_FLOAT_EQ(sim->parts[left].temp, 295.15f) << "and two to the left";
}

TEST_F(Pulse, MetalAroundAConductorHeatsAndWeakens)
{
	PlaceSpark(PT_INST, X, Y, 2);
	int metal = Place(PT_METL, X + 1, Y);
	const BinomialTable conductorHeating(1, 0.01f, 4);
	const float conductorBreaking = BinomialAtLeastOne(1, 1.0f / 48);
	const BinomialTable metalHeating(1, 1.0f / 280, 4);
	const float weakening = BinomialAtLeastOne(1, 1.0f / 300);
	int32_t seed = test::circuit::MixedSeedWhere([&](RandomGenerator& random) {
		// The conductor draws first and has to come through unheated and unbroken: a break would
		// take a further draw for the replacement type and shift the draws meant for the metal.
		return conductorHeating.Pick(random.Uniform01()) == 0 && random.Uniform01() >= conductorBreaking &&
			metalHeating.Pick(random.Uniform01()) == 0 && random.Uniform01() < weakening;
	});
	test::circuit::SeedMixed(seed);
	Element_EMP::applyPulse(sim.get(), 1);
	EXPECT_EQ(sim->parts[metal].type, PT_BMTL) << "one trigger's half count is 0, so it goes no further";
	EXPECT_FLOAT_EQ(sim->parts[metal].temp, 295.15f);
}

TEST_F(Pulse, OnlySwitchesInTransitionAreActive)
{
	// These are the two resting states of a switch; a life between them, such as the 5 used below,
	// makes it active.
	for (int life : {0, 10})
	{
		int idle = Place(PT_SWCH, X, Y);
		sim->parts[idle].life = life;
		int dlay = Place(PT_DLAY, X + 1, Y);
		RandomGenerator::Instance().Seed(1);
		// A copy taken before the pulse gives the same next number as the shared generator only if
		// the pulse has drawn nothing.
		RandomGenerator before = RandomGenerator::Instance();
		Element_EMP::applyPulse(sim.get(), 5);
		EXPECT_EQ(RandomGenerator::Instance().Uniform01(), before.Uniform01()) << "nothing was drawn at life " << life;
		sim->KillPart(idle);
		sim->KillPart(dlay);
	}
	int active = Place(PT_SWCH, X, Y);
	sim->parts[active].life = 5;
	const BinomialTable heating(1, 0.01f, 4);
	const float breaking = BinomialAtLeastOne(1, 1.0f / 48);
	const float switchBreaking = BinomialAtLeastOne(1, 0.01f);
	const BinomialTable switchHeating(1, 0.01f, 5);
	int32_t seed = test::circuit::MixedSeedWhere([&](RandomGenerator& random) {
		// The switch is drawn for twice, first as an active conductor, heating before breaking,
		// and then as a particle in its own area, breaking before heating. Only the last draw
		// succeeds, which adds 2000 to 295.15.
		return heating.Pick(random.Uniform01()) == 0 && random.Uniform01() >= breaking &&
			random.Uniform01() >= switchBreaking && switchHeating.Pick(random.Uniform01()) == 1;
	});
	test::circuit::SeedMixed(seed);
	Element_EMP::applyPulse(sim.get(), 1);
	EXPECT_EQ(sim->parts[active].type, PT_SWCH);
	EXPECT_FLOAT_EQ(sim->parts[active].temp, 2295.15f) << "the switch's own pixel lies in its area";
}

TEST_F(Pulse, RayEmitterIsReplacedByHotBrokenElectronics)
{
	PlaceSpark(PT_METL, X, Y, 2);
	int ray = Place(PT_ARAY, X, Y + 2);
	const float breaking = BinomialAtLeastOne(1, 1.0f / 60);
	test::circuit::SeedMixed(test::circuit::MixedSeedWhere([&](RandomGenerator& random) { return random.Uniform01() < breaking; }));
	Element_EMP::applyPulse(sim.get(), 1);
	EXPECT_EQ(sim->parts[ray].type, PT_BREC);
	// The replacement is 1000 hotter than the emitter was, 295.15 + 1000.
	EXPECT_FLOAT_EQ(sim->parts[ray].temp, 1295.15f);
}
}
