// Tests of the pressure and temperature sensors PSNS and TSNS, and a sensor line read by a PUMP.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/PSNS.h"
#include "simulation/elements/PUMP.h"
#include "simulation/elements/TSNS.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks both sensors by setting pressure or temperatures around one, updating it directly and
// reading the neighbours it sparked or wrote to. The mode is in tmp: 0 fires above the sensor's
// own temperature, 2 fires below it, and 1 writes the reading as a number into the ctype of FILT
// lines. PSNS compares and fires within a single update, whereas TSNS notes a detection in life
// and fires on the next. The last pressure case passes a written number on to a pump, so the
// sensor has to be updated first.
TEST(SensorRecords, MatchTheDefinitionBlocks)
{
	test::element::ExpectRecords({
		ElementRow{{PT_PSNS, &Element::Element_PSNS, "DEFAULT_PT_PSNS", "PSNS",
					   "Pressure sensor, creates a spark when the pressure is greater than its temperature.", 0xDB2020,
					   SC_SENSOR, 1, 1, TYPE_SOLID, 0, 0, 0.96f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL,
					   NT, IPH, NT, ITL, NT, ITH, NT},
			&Element_PSNS::update, &Element::defaultGraphics, nullptr, 277.15f, 0, 0},
	});
	// TSNS's default particle has a range, which the shared record check does not take.
	const Element& tsns = GetElementTable()[PT_TSNS];
	test::element::ExpectDefinedFields(tsns, {PT_TSNS, &Element::Element_TSNS, "DEFAULT_PT_TSNS", "TSNS",
		"Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.", 0xFD00D5,
		SC_SENSOR, 1, 1, TYPE_SOLID, 0, 0, 0.96f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT,
		ITL, NT, ITH, NT});
	EXPECT_EQ(tsns.Update, &Element_TSNS::update);
	EXPECT_EQ(tsns.Graphics, &Element::defaultGraphics);
	EXPECT_EQ(tsns.DefaultProperties.temp, 295.15f);
	// The default reach of 2 is what lets the later cases put a source two pixels away without
	// setting tmp2.
	EXPECT_EQ(tsns.DefaultProperties.tmp2, 2);
}

using PressureSensor = Circuit;

TEST_F(PressureSensor, FiresWhenThePressureExceedsItsCelsius)
{
	int sensor = Place(PT_PSNS, X, Y);
	int corner = Place(PT_METL, X + 2, Y + 2);
	// The default 277.15 K is 4 degrees Celsius, so a pressure of 4 is equal and 4.01 is the first
	// value here to exceed it.
	Pressure(X, Y) = 4.0f;
	Update(sensor);
	EXPECT_EQ(sim->parts[corner].type, PT_METL) << "equality never fires";
	Pressure(X, Y) = 4.01f;
	// A leftover life is planted to show that the update clears it.
	sim->parts[sensor].life = 7;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 0);
	EXPECT_EQ(sim->parts[corner].type, PT_SPRK) << "the sensor's reach includes the corners";
	EXPECT_EQ(sim->parts[corner].life, 4);
	EXPECT_FLOAT_EQ(sim->parts[corner].temp, 295.15f) << "sensors spark without warming";
}

TEST_F(PressureSensor, SmallerModeFiresBelow)
{
	int sensor = Place(PT_PSNS, X, Y);
	sim->parts[sensor].tmp = 2;
	int metal = Place(PT_METL, X - 1, Y);
	Pressure(X, Y) = 4.5f;
	Update(sensor);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);
	Pressure(X, Y) = -1;
	Update(sensor);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
}

TEST_F(PressureSensor, NeverSparksWaterSemiconductorsOrCoolingConductors)
{
	int sensor = Place(PT_PSNS, X, Y);
	Pressure(X, Y) = 10;
	int y = Y - 2;
	// Five types fill the column at X + 2 from Y - 2 to Y + 2, all within reach. On the other side
	// stand a metal whose life is not yet 0 and one with an insulator at the midpoint of its
	// diagonal, so a pressure of 10 finds nothing it may spark.
	for (int t : {PT_WATR, PT_SLTW, PT_NTCT, PT_PTCT, PT_INWR})
	{
		Place(t, X + 2, y++);
	}
	int cooling = Place(PT_METL, X - 2, Y);
	sim->parts[cooling].life = 1;
	int shielded = Place(PT_METL, X - 2, Y + 2);
	Place(PT_INSL, X - 1, Y + 1);
	Update(sensor);
	EXPECT_EQ(test::element::CountOf(*sim, PT_SPRK), 0);
	EXPECT_EQ(sim->parts[shielded].type, PT_METL);
}

TEST_F(PressureSensor, WritesTheRoundedPressureAlongFiltLines)
{
	int sensor = Place(PT_PSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	Line(PT_FILT, X + 1, X + 3, Y);
	int beyond = Place(PT_FILT, X + 5, Y);
	int diagonal = Place(PT_FILT, X + 1, Y + 1);
	int diagonalNext = Place(PT_FILT, X + 2, Y + 2);
	// The number is 0x10000000 + 256 + the rounded pressure, with halves going away from zero: 3.5
	// becomes 4 and gives 0x104, -2.5 becomes -3 and gives 253, or 0xFD. The lowest value, -256,
	// gives 0.
	for (auto [pressure, number] : {std::pair{3.5f, 0x10000104}, {-2.5f, 0x100000FD}, {-256.0f, 0x10000000}})
	{
		Pressure(X, Y) = pressure;
		Update(sensor);
		for (int x = X + 1; x <= X + 3; x++)
		{
			EXPECT_EQ(At(x, Y).ctype, number) << pressure << " at " << x;
		}
		EXPECT_EQ(sim->parts[diagonal].ctype, number);
		EXPECT_EQ(sim->parts[diagonalNext].ctype, number);
		EXPECT_EQ(sim->parts[beyond].ctype, 0) << "the line ends at the first pixel that is not FILT";
	}
}

using TemperatureSensor = Circuit;

TEST_F(TemperatureSensor, FiresOneFrameAfterDetection)
{
	int sensor = Place(PT_TSNS, X, Y);
	int metal = Place(PT_METL, X, Y - 2);
	sim->parts[Place(PT_STNE, X + 2, Y + 2)].temp = 300;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 1);
	EXPECT_EQ(sim->parts[metal].type, PT_METL);
	// This update fires on the life set by the previous one and, as the stone is still warmer,
	// sets life to 1 again.
	Update(sensor);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
	EXPECT_EQ(sim->parts[sensor].life, 1) << "the condition still holds";
}

TEST_F(TemperatureSensor, IgnoresMetalAndOtherSensors)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[Place(PT_METL, X + 1, Y)].temp = 600;
	sim->parts[Place(PT_TSNS, X - 1, Y)].temp = 600;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 0);
}

TEST_F(TemperatureSensor, SmallerModeSeesColderParticles)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[sensor].tmp = 2;
	sim->parts[Place(PT_STNE, X + 1, Y)].temp = 290;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 1);
}

TEST_F(TemperatureSensor, RangeIsCutToTwentyFive)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[sensor].tmp2 = 30;
	int far = Place(PT_STNE, X + 26, Y);
	sim->parts[far].temp = 400;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].tmp2, 25);
	EXPECT_EQ(sim->parts[sensor].life, 0);
	// The stored range itself is cut from 30 to 25, which leaves the stone at 26 unseen. This one
	// is 25 away along both axes, so the searched area is a square and not a circle.
	sim->parts[Place(PT_STNE, X - 25, Y + 25)].temp = 400;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 1);
}

TEST_F(TemperatureSensor, ZeroRangeSeesNothingAndNegativeOnlyFires)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[Place(PT_STNE, X + 1, Y)].temp = 400;
	int metal = Place(PT_METL, X - 1, Y);
	sim->parts[sensor].tmp2 = 0;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 0);
	// With a negative range nothing is detected, yet a life left at 1 is still spent on a spark.
	// Firing therefore depends on life alone, and its reach does not come from tmp2.
	sim->parts[sensor].tmp2 = -1;
	sim->parts[sensor].life = 1;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 0);
	EXPECT_EQ(sim->parts[metal].type, PT_SPRK);
}

TEST_F(TemperatureSensor, SeesEnergyParticlesOnFreePixels)
{
	test::DefineElement(*sim, PT_PHOT, TYPE_ENERGY, -1);
	int sensor = Place(PT_TSNS, X, Y);
	int photon = sim->CreatePart(-3, X + 2, Y, PT_PHOT);
	// Creation can return a negative number, which must not be used as an index below.
	ASSERT_GE(photon, 0);
	sim->parts[photon].temp = 900;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 1);
}

TEST_F(TemperatureSensor, WritesTheTruncatedTemperatureIntoFilt)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	int near = Place(PT_FILT, X - 1, Y - 1);
	int next = Place(PT_FILT, X - 2, Y - 2);
	int source = Place(PT_STNE, X + 2, Y);
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// A plain cast of NaN or 1e10 to int is undefined, so both outcomes are fixed here: NaN counts
	// as 0, and 1e10 is held at 0x7FFFFFFF, giving 0x8FFFFFFF after the offset. The comparison is
	// unsigned because that sum is negative as an int.
	for (auto [temperature, number] : {std::pair{450.9f, 0x10000000u + 450}, {nan, 0x10000000u}, {1e10f, 0x8FFFFFFFu}})
	{
		sim->parts[source].temp = temperature;
		Update(sensor);
		EXPECT_EQ(uint32_t(sim->parts[near].ctype), number) << temperature;
		EXPECT_EQ(uint32_t(sim->parts[next].ctype), number) << temperature;
	}
}

TEST_F(TemperatureSensor, WritesTheTemperatureOfTheLastParticleByColumnThenRow)
{
	int sensor = Place(PT_TSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	int filter = Place(PT_FILT, X, Y - 1);
	// With columns outermost, the stone at (2, -1) comes after those at (1, 2) and (2, -2), so 300
	// is written although it is the coldest stone. Going row by row would end on 500. The sensor
	// at (2, 2) comes later still and is skipped.
	sim->parts[Place(PT_STNE, X + 1, Y + 2)].temp = 500.0f;
	sim->parts[Place(PT_STNE, X + 2, Y - 2)].temp = 400.0f;
	sim->parts[Place(PT_STNE, X + 2, Y - 1)].temp = 300.0f;
	sim->parts[Place(PT_TSNS, X + 2, Y + 2)].temp = 200.0f;
	Update(sensor);
	EXPECT_EQ(uint32_t(sim->parts[filter].ctype), 0x10000000u + 300) << "sensors are passed over";
}

TEST_F(PressureSensor, SensedPressureReachesAPumpThroughAFiltLine)
{
	int sensor = Place(PT_PSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	Line(PT_FILT, X + 1, X + 12, Y);
	int pump = Place(PT_PUMP, X + 13, Y);
	sim->parts[pump].tmp = 1;
	Pressure(X, Y) = 10;
	Update(sensor);
	Update(pump);
	EXPECT_EQ(Pressure(X + 12, Y), 10.0f);
	// Guards the expectation above: sensor and pump side lie in different air cells, so the 10
	// found there is not the pressure that was set at the sensor.
	EXPECT_NE(X / CELL, (X + 12) / CELL);
}
}
