// Tests of the rapid heat conductor HEAC and the heat switch HSWC.
#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/HEAC.h"
#include "simulation/elements/HSWC.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// These tests cover how HEAC averages its temperature with things four pixels away, what blocks
// that exchange, and how HSWC switches on, off and into its FILT mode. Most place particles, set
// temperature or life by hand and update only the one under test, so any change elsewhere was made
// by that update. The rows of some tests build their own simulation, so that no particle carries
// over.
TEST(HeatConductorRecords, MatchTheDefinitionTables)
{
	test::element::ExpectRecords({
		ElementRow{{PT_HEAC, &Element::Element_HEAC, "DEFAULT_PT_HEAC", "HEAC", "Rapid heat conductor.", 0xCB6351,
					   SC_SOLIDS, 1, 1, TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0x3FFFFFFF, 100, 251, IPL,
					   NT, IPH, NT, ITL, NT, 1887.15f, NT},
			&Element_HEAC::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_HSWC, &Element::Element_HSWC, "DEFAULT_PT_HSWC", "HSWC",
					   "Heat switch. Conducts heat only when activated.", 0x3B0A0A, SC_POWERED, 1, 1, TYPE_SOLID, 0, 0, 0.9f,
					   0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_HSWC::update, &Element_HSWC::graphics, nullptr, 295.15f, 0, 0},
	});
}

using HeatConductor = Circuit;

TEST_F(HeatConductor, LoneConductorKeepsItsTemperature)
{
	int i = Place(PT_HEAC, X, Y);
	sim->parts[i].temp = 500;
	Update(i);
	EXPECT_EQ(sim->parts[i].temp, 500.0f);
}

// The conductor looks at points four pixels away and includes itself in the mean. Here that is
// 1500 / 3 = 500, its own starting value, so the exchange shows in the partners, which move from
// 300 and 700.
TEST_F(HeatConductor, AveragesWithPartnersInSight)
{
	int i = Place(PT_HEAC, X, Y);
	sim->parts[i].temp = 500;
	int partner = Place(PT_HEAC, X + 4, Y);
	sim->parts[partner].temp = 300;
	int diagonal = Place(PT_STNE, X - 4, Y + 4);
	sim->parts[diagonal].temp = 700;
	// This stone lies on the line to the partner but not on a sampled point, so it neither blocks
	// the exchange nor joins it.
	int besideThePoints = Place(PT_STNE, X + 1, Y);
	Update(i);
	float average = (500.0f + 300.0f + 700.0f) / 3.0f;
	EXPECT_EQ(sim->parts[i].temp, average);
	EXPECT_EQ(sim->parts[partner].temp, average);
	EXPECT_EQ(sim->parts[diagonal].temp, average);
	EXPECT_FLOAT_EQ(sim->parts[besideThePoints].temp, 295.15f);
}

TEST_F(HeatConductor, InsulatorOnTheLineBlocksWaterDoesNot)
{
	for (auto [between, shared] : {std::pair{PT_INSL, false}, {PT_WATR, true}})
	{
		auto field = test::MakeSimulation();
		int i = test::element::Place(*field, PT_HEAC, X, Y);
		field->parts[i].temp = 500;
		int partner = test::element::Place(*field, PT_HEAC, X + 4, Y);
		field->parts[partner].temp = 300;
		test::element::Place(*field, between, X + 2, Y);
		test::element::RunUpdate(*field, i);
		// With the path open both ends become (500 + 300) / 2 = 400. The water at X + 2 is not at
		// a sampled distance and so adds nothing to the mean.
		EXPECT_EQ(field->parts[partner].temp, shared ? 400.0f : 300.0f) << between;
	}
}

// The line to (+4, +4) first steps from the conductor's pixel to the one below it, which the line to (0, +4)
// crosses too: an insulator there hides both points and no other.
TEST_F(HeatConductor, InsulatorOnAPixelOfTwoLinesHidesBothPoints)
{
	int i = Place(PT_HEAC, X, Y);
	sim->parts[i].temp = 500;
	int diagonal = Place(PT_STNE, X + 4, Y + 4);
	sim->parts[diagonal].temp = 700;
	int below = Place(PT_STNE, X, Y + 4);
	sim->parts[below].temp = 100;
	int beside = Place(PT_STNE, X + 4, Y);
	sim->parts[beside].temp = 300;
	Place(PT_INSL, X, Y + 1);
	Update(i);
	// Only the stone to the right is left in sight, giving (500 + 300) / 2.
	EXPECT_EQ(sim->parts[i].temp, 400.0f);
	EXPECT_EQ(sim->parts[beside].temp, 400.0f);
	EXPECT_EQ(sim->parts[diagonal].temp, 700.0f);
	EXPECT_EQ(sim->parts[below].temp, 100.0f);
}

// A switch takes part at life 10 only; at life 5 it is skipped although it still counts down. Its
// own update isn't run, so its life stays as set.
TEST_F(HeatConductor, SwitchTakesPartOnlyWhileOn)
{
	int i = Place(PT_HEAC, X, Y);
	sim->parts[i].temp = 500;
	int heatSwitch = Place(PT_HSWC, X, Y + 4);
	sim->parts[heatSwitch].life = 5;
	sim->parts[heatSwitch].temp = 300;
	Update(i);
	EXPECT_EQ(sim->parts[i].temp, 500.0f);
	sim->parts[heatSwitch].life = 10;
	Update(i);
	EXPECT_EQ(sim->parts[i].temp, 400.0f);
}

TEST_F(HeatConductor, EnergyParticleOnAFreePixelCountsButNotUnderAnInsulator)
{
	// The photon is given a heat conductivity so that it can take part in the exchange.
	test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1).HeatConduct = 251;
	int i = Place(PT_HEAC, X, Y);
	sim->parts[i].temp = 500;
	int free = sim->CreatePart(-3, X - 4, Y, PT_PHOT);
	sim->parts[free].temp = 300;
	Place(PT_INSL, X + 4, Y);
	int covered = sim->CreatePart(-3, X + 4, Y, PT_PHOT);
	sim->parts[covered].temp = 100;
	Update(i);
	// Just the photon on the free pixel joins: (500 + 300) / 2. Counting the covered one too would
	// give 300.
	EXPECT_EQ(sim->parts[i].temp, 400.0f);
	EXPECT_EQ(sim->parts[covered].temp, 100.0f);
}

// From (2, 2) the points to the left and above have coordinates of -2 and must be skipped, while
// (6, 6) is inside and still shares.
TEST_F(HeatConductor, NearTheEdgeSkipsPointsOutsideTheField)
{
	int i = sim->CreatePart(-3, 2, 2, PT_HEAC);
	// A negative index means that creation failed, and it must not reach the array access below.
	ASSERT_GE(i, 0);
	sim->parts[i].temp = 500;
	int partner = Place(PT_HEAC, 6, 6);
	sim->parts[partner].temp = 300;
	Element_HEAC::update(sim.get(), i, 2, 2, 0, 0, sim->parts.get(), sim->pmap.get());
	EXPECT_EQ(sim->parts[i].temp, 400.0f);
}

// The insulator sits one pixel before the far end, where the slightly sloped line has already
// stepped down. Both directions must find it, and a path of a single pixel must still test that
// pixel.
TEST_F(HeatConductor, PathTestLooksAtBothEndsWhicheverComesFirst)
{
	Place(PT_INSL, X + 3, Y + 1);
	EXPECT_TRUE(Element_HEAC::isPathBlocked(sim.get(), X, Y, X + 4, Y + 1));
	EXPECT_TRUE(Element_HEAC::isPathBlocked(sim.get(), X + 4, Y + 1, X, Y));
	EXPECT_FALSE(Element_HEAC::isPathBlocked(sim.get(), X, Y, X + 4, Y - 1));
	EXPECT_TRUE(Element_HEAC::isPathBlocked(sim.get(), X + 3, Y + 1, X + 3, Y + 1));
}

using HeatSwitch = Circuit;

// The neighbour at life 4 makes the switch start its own countdown, from 10 to 9, yet the idle one
// at the far corner must still be switched on in the same update.
TEST_F(HeatSwitch, OnSwitchSpreadsAndFollowsSwitchingOff)
{
	int i = Place(PT_HSWC, X, Y);
	sim->parts[i].life = 10;
	int off = Place(PT_HSWC, X + 2, Y + 2);
	int switchingOff = Place(PT_HSWC, X - 2, Y);
	sim->parts[switchingOff].life = 4;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, 9);
	EXPECT_EQ(sim->parts[off].life, 10) << "the scan goes on after the switch's own life dropped";
}

TEST_F(HeatSwitch, CountsDownWhileNotOn)
{
	int i = Place(PT_HSWC, X, Y);
	sim->parts[i].life = 5;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, 4);
	sim->parts[i].life = 0;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, 0);
}

// With tmp at 1 the switch takes its temperature from the ctype of a touching FILT, less
// 0x10000000: 0x10000000 + 500 gives 500. A FILT two pixels away, an offset of 10000 and a number
// below the base all leave 295.15.
TEST_F(HeatSwitch, FiltModeTakesTheNumberOfAnAdjacentFilt)
{
	for (auto [offset, number, temperature] : {std::tuple{1, 0x10000000 + 500, 500.0f}, {2, 0x10000000 + 500, 295.15f},
			 {1, 0x10000000 + 10000, 295.15f}, {1, 0x10000000 - 1, 295.15f}})
	{
		auto field = test::MakeSimulation();
		test::circuit::DefineStandIns(*field);
		int i = test::element::Place(*field, PT_HSWC, X, Y);
		field->parts[i].life = 10;
		field->parts[i].tmp = 1;
		field->parts[test::element::Place(*field, PT_FILT, X + offset, Y)].ctype = number;
		test::element::RunUpdate(*field, i);
		EXPECT_FLOAT_EQ(field->parts[i].temp, temperature) << offset << " " << number;
	}
}

// The sparks are updated here, not the switch, so both changes are made by the spark: PSCN sets
// life to 10, and NSCN sets it to 9, from where the switch counts down by itself.
TEST_F(HeatSwitch, SiliconSparksSwitchIt)
{
	int i = Place(PT_HSWC, X, Y);
	Update(PlaceSpark(PT_PSCN, X + 1, Y, 3));
	EXPECT_EQ(sim->parts[i].life, 10);
	Update(PlaceSpark(PT_NSCN, X - 1, Y, 3));
	EXPECT_EQ(sim->parts[i].life, 9);
}

// Red is the base 59 plus 19 for each step of life, capped at 10 steps: life 5 gives 59 + 95 =
// 154, and both 10 and 20 give 249.
TEST(HeatSwitchGraphics, RedGrowsWithTheLifeUpToOn)
{
	for (auto [life, red] : {std::pair{10, 249}, {20, 249}, {5, 154}, {0, 59}})
	{
		Particle particle{};
		particle.life = life;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 59, colg = 10, colb = 10, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_HSWC::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer,
					  fireg, fireb),
			0);
		EXPECT_EQ(colr, red) << life;
		EXPECT_EQ(colg, 10);
		EXPECT_EQ(pixelMode, PMODE_FLAT);
	}
}
}
