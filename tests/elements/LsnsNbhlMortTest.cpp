// Tests of the life sensor LSNS, the black hole NBHL and the steam train MORT.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "CircuitTestSupport.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/LSNS.h"
#include "simulation/elements/MORT.h"
#include "simulation/elements/NBHL.h"

namespace
{
using test::circuit::Circuit;
using test::circuit::X;
using test::circuit::Y;
using test::element::ElementRow;

// Checks the records of LSNS, NBHL and MORT and then what a single update of each does to the
// particles and maps around it. Most of the tests concern the sensor, whose tmp selects a mode and
// tmp2 its range: modes 0 and 2 compare a neighbour's life with the temperature and lead to a
// spark, while 1 and 3 carry life into FILT and back. The black hole is checked through the
// gravity mass map, the train through the pixel above it. Particles do not move between steps,
// because the tests update chosen particles rather than run whole frames.
TEST(LsnsNbhlMortRecords, MatchTheDefinitionTables)
{
	test::element::ExpectRecords({
		ElementRow{{PT_NBHL, &Element::Element_NBHL, "DEFAULT_PT_NBHL", "BHOL",
					   "Black hole, sucks in particles using gravity. (Requires Newtonian gravity)", 0x202020, SC_SPECIAL, 1, 1,
					   TYPE_SOLID, 0, 0, 0.9f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 186, IPL, NT, IPH, NT, ITL,
					   NT, ITH, NT},
			&Element_NBHL::update, &Element::defaultGraphics, nullptr, 295.15f, 0, 0},
		ElementRow{{PT_MORT, &Element::Element_MORT, "DEFAULT_PT_MORT", "MORT", "Steam Train.", 0xE0E0E0, 17, 1, 1,
					   TYPE_GAS, 0, 0, 1, 1, -0.99f, 0, 1, 0.01f, 0.002f, 0, 0, 0, 0, 0, 0x3FFFFFFF, -1, 60, IPL, NT, IPH,
					   NT, ITL, NT, ITH, NT},
			&Element_MORT::update, &Element::defaultGraphics, nullptr, 299.15f, 0, 0},
	});
	EXPECT_EQ(GetElementTable()[PT_MORT].DefaultProperties.vx, 2.0f);
	const Element& sensor = GetElementTable()[PT_LSNS];
	test::element::ExpectDefinedFields(sensor,
		{PT_LSNS, &Element::Element_LSNS, "DEFAULT_PT_LSNS", "LSNS",
			"Life sensor, creates a spark when there's a nearby particle with a life higher than its temperature.",
			0x336699, SC_SENSOR, 1, 1, TYPE_SOLID, 0, 0, 0.96f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL,
			NT, IPH, NT, ITL, NT, ITH, NT});
	EXPECT_EQ(sensor.Update, &Element_LSNS::update);
	EXPECT_EQ(sensor.DefaultProperties.temp, 277.15f);
	EXPECT_EQ(sensor.DefaultProperties.tmp2, 2);
	EXPECT_EQ(GetElementTable()[PT_NBHL].Name, String("BHOL"));
}

using LifeSensor = Circuit;

// Detection and spark are one update apart: the first update sets the sensor's life to 1, the
// second sparks the metal beside it. The default temperature of 277.15 is about 4 degrees Celsius,
// so life 4 counts as above and life 3 does not, and mode 2 turns this round.
TEST_F(LifeSensor, DetectsByModeAndFiresTheNextUpdate)
{
	struct Case
	{
		const char* name;
		int mode, element, life;
		bool detects;
	} cases[] = {
		{"life 4 above 4 degrees", 0, PT_DUST, 4, true},
		{"life 3 not above", 0, PT_DUST, 3, false},
		{"metal never counts", 0, PT_METL, 100, false},
		{"another sensor counts", 0, PT_LSNS, 9, true},
		{"mode 2: life 3 or less", 2, PT_DUST, 3, true},
		{"mode 2: life 4", 2, PT_DUST, 4, false},
		{"mode 2: metal", 2, PT_METL, 0, false},
		{"unknown mode acts as 0", 9, PT_DUST, 4, true},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int sensor = Place(PT_LSNS, X, Y);
		sim->parts[sensor].tmp = c.mode;
		sim->parts[Place(c.element, X + 2, Y - 2)].life = c.life;
		// The output metal sits within the sensor's own range with life 0. It would set off mode 2
		// in the row with life 4 if metal were counted.
		int metal = Place(PT_METL, X - 1, Y);
		Update(sensor);
		EXPECT_EQ(sim->parts[sensor].life, c.detects ? 1 : 0) << c.name;
		EXPECT_EQ(sim->parts[metal].type, PT_METL) << c.name;
		// Keeps the metal at rest, so that it is ready to take a spark in the second update.
		sim->parts[metal].life = 0;
		Update(sensor);
		EXPECT_EQ(sim->parts[metal].type, c.detects ? PT_SPRK : PT_METL) << c.name;
	}
}

TEST_F(LifeSensor, RangeIsCappedAndSeesPhotons)
{
	int sensor = Place(PT_LSNS, X, Y);
	// Beyond the limit on purpose: the update writes the range back as 25, and the photon on the
	// far corner of that square is still seen.
	sim->parts[sensor].tmp2 = 40;
	int photon = sim->CreatePart(-3, X + 25, Y + 25, PT_PHOT);
	ASSERT_GE(photon, 0);
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].tmp2, 25);
	EXPECT_EQ(sim->parts[sensor].life, 1);
	// With a negative range nothing is detected, and the life of 1 left by the update before drops
	// back to 0.
	sim->parts[sensor].tmp2 = -1;
	Update(sensor);
	EXPECT_EQ(sim->parts[sensor].life, 0);
}

TEST_F(LifeSensor, CopiesLifeIntoFiltLinesAndBackOut)
{
	int sensor = Place(PT_LSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	Line(PT_FILT, X + 1, X + 3, Y);
	sim->parts[Place(PT_DUST, X - 2, Y)].life = 77;
	// The scan goes column by column from the left, so this dust comes after the one with 77; its
	// negative life must not replace the number already found.
	sim->parts[Place(PT_DUST, X, Y + 2)].life = -5;
	Update(sensor);
	for (int x = X + 1; x <= X + 3; x++)
	{
		// The number is stored with 0x10000000 added and passes along the whole line of FILT, not
		// just to the pixel touching the sensor.
		EXPECT_EQ(At(x, Y).ctype, 0x10000000 + 77) << x;
	}

	sim->ClearSim();
	sensor = Place(PT_LSNS, X, Y);
	// Mode 3 goes the other way and takes 0x10000000 off the FILT's number. Of the two FILT at X +
	// 2 the lower is scanned last and holds 0, so the life written is 0 - 0x10000000, and the 12
	// above it has no effect.
	sim->parts[sensor].tmp = 3;
	sim->parts[Place(PT_FILT, X + 2, Y)].ctype = 0x10000000 + 12;
	sim->parts[Place(PT_FILT, X + 2, Y + 1)].ctype = 0;
	int top = Place(PT_DUST, X - 1, Y - 1);
	int belowTop = Place(PT_DUST, X - 1, Y + 1);
	int afterFilt = Place(PT_DUST, X + 1, Y);
	// Stands above the dust in the same column, to show that FILT is passed over when the column's
	// first particle to write to is chosen.
	Place(PT_FILT, X + 1, Y - 1);
	Update(sensor);
	EXPECT_EQ(sim->parts[top].life, -0x10000000) << "the last FILT in scan order holds 0";
	EXPECT_EQ(sim->parts[belowTop].life, 0) << "one per column";
	EXPECT_EQ(sim->parts[afterFilt].life, -0x10000000);
}

TEST_F(LifeSensor, FiltNumbersWrapAroundTheIntRange)
{
	int sensor = Place(PT_LSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	int filt = Place(PT_FILT, X + 1, Y);
	sim->parts[Place(PT_DUST, X - 1, Y)].life = std::numeric_limits<int32_t>::max();
	Update(sensor);
	// The largest life is 0x7FFFFFFF; adding 0x10000000 gives 0x8FFFFFFF, which is negative as a
	// signed number. The sum wraps and is not clamped.
	EXPECT_EQ(sim->parts[filt].ctype, int32_t(0x8FFFFFFFu));
}

TEST_F(LifeSensor, NoWriteWhenEveryLifeIsNegative)
{
	int sensor = Place(PT_LSNS, X, Y);
	sim->parts[sensor].tmp = 1;
	int filt = Place(PT_FILT, X + 1, Y);
	// A marker value that shows whether the sensor wrote to the FILT.
	sim->parts[filt].ctype = 5;
	sim->parts[Place(PT_DUST, X - 1, Y)].life = -1;
	Update(sensor);
	EXPECT_EQ(sim->parts[filt].ctype, 5);
}

using BlackHole = Circuit;

TEST_F(BlackHole, AddsItsMassToTheGravityMap)
{
	struct Case
	{
		int tmp;
		// Mass is a thousandth of tmp, held between 0.1 and 51.2: 500 gives 0.5, 100000 would give
		// 100 and is cut, and 0, 1 and -7 are raised to the minimum.
		float mass;
	} cases[] = {{0, 0.1f}, {1, 0.1f}, {500, 0.5f}, {100000, 51.2f}, {-7, 0.1f}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		float& mass = sim->gravityMassMap[Y / CELL][X / CELL];
		// Updates add to the map, so the cell has to start from zero for the totals to be exact.
		mass = 0.0f;
		int first = Place(PT_NBHL, X, Y);
		// Shares the first hole's map cell, so the second update must double the mass there and
		// not overwrite it.
		int second = Place(PT_NBHL, X + 1, Y);
		sim->parts[first].tmp = c.tmp;
		sim->parts[second].tmp = c.tmp;
		Update(first);
		EXPECT_EQ(mass, c.mass) << c.tmp;
		Update(second);
		EXPECT_EQ(mass, c.mass + c.mass) << c.tmp;
	}
}

using SteamTrain = Circuit;

// The smoke goes to the pixel straight above the train. Metal on that pixel has to stay as it is,
// so smoke does not replace what is already there.
TEST_F(SteamTrain, LeavesSmokeAboveUnlessBlocked)
{
	test::DefineElement(*sim, PT_SMKE, TYPE_GAS, 1);
	int train = Place(PT_MORT, X, Y);
	EXPECT_EQ(sim->parts[train].vx, 2.0f);
	Update(train);
	EXPECT_EQ(TypeAt(X, Y - 1), PT_SMKE);
	int blocked = Place(PT_MORT, X + 5, Y);
	Place(PT_METL, X + 5, Y - 1);
	Update(blocked);
	EXPECT_EQ(TypeAt(X + 5, Y - 1), PT_METL);
}
}
