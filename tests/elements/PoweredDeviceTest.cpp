// Tests of the powered pump PUMP and the powered void PVOD.
#include <tuple>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/PixelModes.h"
#include "simulation/elements/PUMP.h"
#include "simulation/elements/PVOD.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

TEST(PoweredDeviceRecords, MatchTheDefinitionBlocks)
{
	// The pump's row gives a new particle 273.15 K, which is 0 Celsius, and life 10, while the
	// PVOD's row gives life 0. The tests below lean on this: a freshly placed pump is already on,
	// and a PVOD stays off until its life is set.
	test::element::ExpectRecords({
		ElementRow{{PT_PUMP, &Element::Element_PUMP, "DEFAULT_PT_PUMP", "PUMP",
					   "Pressure pump. Changes pressure to its temp when activated. (use HEAT/COOL).", 0x0A0A3B, SC_POWERED,
					   1, 1, TYPE_SOLID, 0, 0, 0.95f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 10, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT,
					   ITL, NT, ITH, NT},
			&Element_PUMP::update, &Element_PUMP::graphics, nullptr, 273.15f, 10, 0},
		ElementRow{{PT_PVOD, &Element::Element_PVOD, "DEFAULT_PT_PVOD", "PVOD",
					   "Powered VOID. When activated, destroys entering particles.", 0x792020, SC_POWERED, 1, 1, TYPE_SOLID,
					   0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 251, IPL, NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_PVOD::update, &Element_PVOD::graphics, nullptr, 295.15f, 0, 0},
	});
}

using Pump = Circuit;

// From cells at 0, one update moves the pressure by a tenth of the pump's Celsius temperature:
// 373.15 K is 100 Celsius and gives 10, 173.15 K is -100 and gives -10. The pump's own cell and
// its four edge neighbours take part, while the diagonal cell checked stays at 0.
TEST_F(Pump, DrivesFiveCellsTowardItsCelsius)
{
	int pump = Place(PT_PUMP, X, Y);
	int cx = X / CELL;
	int cy = Y / CELL;
	for (auto [temperature, step] : {std::pair{373.15f, 10.0f}, {173.15f, -10.0f}})
	{
		// Clears the plus shape before each pass, because the 10 left by the first pass would
		// spoil the -10 expected from the second.
		for (int k = -1; k <= 1; k++)
		{
			sim->pressureMap[cy + k][cx] = 0;
			sim->pressureMap[cy][cx + k] = 0;
		}
		sim->parts[pump].temp = temperature;
		Update(pump);
		for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}})
		{
			EXPECT_NEAR(sim->pressureMap[cy + dy][cx + dx], step, 1e-4f) << dx << ", " << dy;
		}
		EXPECT_EQ(sim->pressureMap[cy + 1][cx + 1], 0.0f);
	}
}

TEST_F(Pump, KeepsItsTemperatureInRangeWhileOn)
{
	int pump = Place(PT_PUMP, X, Y);
	sim->parts[pump].temp = 600;
	Update(pump);
	EXPECT_EQ(sim->parts[pump].temp, 529.15f);
	sim->parts[pump].temp = 10;
	Update(pump);
	EXPECT_EQ(sim->parts[pump].temp, 17.15f);
	sim->parts[pump].life = 5;
	sim->parts[pump].temp = 600;
	Pressure(X, Y) = 0;
	Update(pump);
	EXPECT_EQ(sim->parts[pump].temp, 600.0f);
	EXPECT_EQ(sim->parts[pump].life, 4);
	EXPECT_EQ(Pressure(X, Y), 0.0f) << "a pump switching off pumps nothing";
}

// Life 10 is on, 0 is off, and the values between count down to off. A neighbour at 0 is lifted to
// 10, but one at 5 is already switching off, so the updated pump joins it and falls from 10 to 9.
TEST_F(Pump, PowerSpreadsToOffPumpsAndSwitchingOffSpreadsBack)
{
	int pump = Place(PT_PUMP, X, Y);
	int off = Place(PT_PUMP, X + 2, Y + 2);
	sim->parts[off].life = 0;
	Update(pump);
	EXPECT_EQ(sim->parts[off].life, 10);
	sim->parts[off].life = 5;
	Update(pump);
	EXPECT_EQ(sim->parts[pump].life, 9);
}

// With tmp 1 the pressure comes from the FILT's ctype: its offset from 0x10000000, less 256. 300
// gives 44, while 513 gives 257, which is out of range and leaves the 7 in place.
TEST_F(Pump, FiltModeCopiesNumbersInRange)
{
	int pump = Place(PT_PUMP, X, Y);
	sim->parts[pump].tmp = 1;
	sim->parts[Place(PT_FILT, X + 1, Y)].ctype = 0x10000000 + 300;
	sim->parts[Place(PT_FILT, X - 1, Y - 1)].ctype = 0x10000000 + 513;
	Pressure(X - 1, Y - 1) = 7;
	Update(pump);
	EXPECT_EQ(Pressure(X + 1, Y), 44.0f);
	EXPECT_EQ(Pressure(X - 1, Y - 1), 7.0f);
}

TEST_F(Pump, SiliconSparksSwitchItEvenThroughAnInsulator)
{
	int pump = Place(PT_PUMP, X, Y);
	sim->parts[pump].life = 0;
	Place(PT_INSL, X + 1, Y);
	int spark = PlaceSpark(PT_PSCN, X + 2, Y, 3);
	// The spark is updated here, not the pump, so the switching is done from the spark's side.
	Update(spark);
	EXPECT_EQ(sim->parts[pump].life, 10);
}

struct VoidCase
{
	const char* name;
	int life;
	int neighbour;
	// Names the conductor under a spark; rows with another neighbour leave it 0, since it is read
	// for PT_SPRK alone.
	int neighbourCtype;
	int neighbourLife;
	int expectedLife;
};

class PoweredVoid : public Circuit, public testing::WithParamInterface<VoidCase>
{
};

TEST_P(PoweredVoid, FollowsItsSwitchingRules)
{
	const VoidCase& c = GetParam();
	int i = Place(PT_PVOD, X, Y);
	sim->parts[i].life = c.life;
	Place(PT_INSL, X + 1, Y);
	int n = c.neighbour == PT_SPRK ? PlaceSpark(c.neighbourCtype, X + 2, Y, c.neighbourLife) : Place(c.neighbour, X + 2, Y);
	// Needed for a PVOD neighbour, which is placed with life 0; a spark merely gets the same value
	// again.
	sim->parts[n].life = c.neighbourLife;
	Update(i);
	EXPECT_EQ(sim->parts[i].life, c.expectedLife);
}

// A spark counts at life 2 or 3 but not when fresh at 4. Leaving 10 for 9 starts the countdown,
// whether an NSCN spark or a neighbour partway down causes it. The names become part of the test
// names, so they must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Table, PoweredVoid,
	testing::Values(VoidCase{"PscnSwitchesOn", 0, PT_SPRK, PT_PSCN, 2, 10},
		VoidCase{"NscnSwitchesOff", 10, PT_SPRK, PT_NSCN, 3, 9},
		VoidCase{"FreshSparkDoesNothing", 0, PT_SPRK, PT_PSCN, 4, 0},
		VoidCase{"MetalSparkDoesNothing", 0, PT_SPRK, PT_METL, 2, 0},
		VoidCase{"OnSpreadsIntoOff", 0, PT_PVOD, 0, 10, 10},
		VoidCase{"SwitchingOffSpreads", 10, PT_PVOD, 0, 4, 9},
		VoidCase{"SwitchingOffCountsDown", 5, PT_PVOD, 0, 0, 4}),
	[](const testing::TestParamInfo<VoidCase>& info) { return std::string(info.param.name); });

using PoweredVoidMoves = Circuit;

// EvalMove gives 0 when the particle may not enter. With no ctype set, a PVOD that is on lets dust
// in; ctype PT_WATR narrows that to water, and tmp 1 turns the choice round, so water is refused
// and dust enters.
TEST_F(PoweredVoidMoves, PoweredVoidDestroysWhatItsCtypeSelects)
{
	int i = Place(PT_PVOD, X, Y);
	EXPECT_EQ(sim->EvalMove(PT_DUST, X, Y), 0) << "a new PVOD is off";
	sim->parts[i].life = 10;
	EXPECT_NE(sim->EvalMove(PT_DUST, X, Y), 0);
	sim->parts[i].ctype = PT_WATR;
	EXPECT_NE(sim->EvalMove(PT_WATR, X, Y), 0);
	EXPECT_EQ(sim->EvalMove(PT_DUST, X, Y), 0);
	sim->parts[i].tmp = 1;
	EXPECT_EQ(sim->EvalMove(PT_WATR, X, Y), 0);
	EXPECT_NE(sim->EvalMove(PT_DUST, X, Y), 0);
}

// Among voids that are all off, or all on, one neighbour anywhere in the square switching decides.
TEST_F(PoweredVoidMoves, PoweredVoidAmongVoidsFollowsTheOneOnAnyPixelOfTheSquare)
{
	ExpectCentreFollowsAnyPixelOfTheSquare(PT_PVOD);
}

TEST(PoweredDeviceGraphics, BrightenWithTheirPower)
{
	// Brightness follows life up to 10, so life 25 gives the same step as 10: blue 59 + 19 * 10 =
	// 249 for the pump, red 10 + 16 * 10 = 170 for the void.
	for (auto [life, step] : {std::pair{10, 10}, {25, 10}, {3, 3}, {0, 0}})
	{
		Particle particle{};
		particle.life = life;
		int pixelMode = PMODE_FLAT, cola = 255, colr = 10, colg = 10, colb = 59, firea = 0, firer = 0, fireg = 0, fireb = 0;
		EXPECT_EQ(Element_PUMP::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
					  fireb),
			0);
		EXPECT_EQ(colb, 59 + 19 * step);
		EXPECT_EQ(Element_PVOD::graphics(nullptr, &particle, 0, 0, pixelMode, cola, colr, colg, colb, firea, firer, fireg,
					  fireb),
			0);
		EXPECT_EQ(colr, 10 + 16 * step);
		EXPECT_EQ(colg, 10);
	}
}
}
