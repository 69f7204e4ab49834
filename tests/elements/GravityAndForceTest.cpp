// Tests of the gravity elements and the force emitter: their records, the masses they write, the pump's switch
// and the beam of FRAY.
#include <cmath>

#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "RandomStates.h"
#include "simulation/MenuSection.h"
#include "simulation/elements/FRAY.h"
#include "simulation/elements/FRME.h"
#include "simulation/elements/GBMB.h"
#include "simulation/elements/GPMP.h"
#include "simulation/elements/GRAV.h"
#include "simulation/elements/GRVT.h"
#include "simulation/elements/SPRK.h"

namespace
{
namespace support = test::element;

// These tests place single particles in an otherwise empty simulation, run one particle's update
// and read back its fields or the mass stored in the gravity map. The Gravity fixture owns the
// simulation, and ForceEmitter extends it with helpers that build an emitter and its spark. Tests
// that loop over rows clear the simulation first wherever leftovers would disturb the next row.
// Where an element draws random numbers, the generator is fixed before the draw, so the expected
// values are exact.
constexpr int X = 200;
constexpr int Y = 100;

TEST(GravityAndForceRecords, MatchTheDefinitionTables)
{
	// FRME is the one row without an update function and GRVT the one with a create function. The
	// 10 near the end of GPMP's row is the life a placed pump starts with, and the pump tests rely
	// on it.
	support::ExpectRecords({
		{ PT_GBMB, &Element::Element_GBMB, "DEFAULT_PT_GBMB", "GBMB",
			"Gravity bomb. Sticks to the first object it touches then produces a strong gravity push.", 0x1144BB,
			SC_FORCE, 1, 1, TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0.6f, 0.01f, 0.98f, 0.95f, 0.0f, 0.1f, 1.0f,
			0.0f, 0.0f, 1, 0, 0, 0, 20, 0x3FFFFFFF, 30, 29, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_GBMB::update,
			&Element_GBMB::graphics, nullptr, 293.15f, 0, 0 },
		{ PT_GPMP, &Element::Element_GPMP, "DEFAULT_PT_GPMP", "GPMP",
			"Gravity pump. Changes gravity to its temp when activated. (use HEAT/COOL)", 0x0A3B3B, SC_POWERED, 1, 1,
			TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT,
			IPH, NT, ITL, NT, ITH, NT, &Element_GPMP::update, &Element_GPMP::graphics, nullptr, 295.15f, 10, 0 },
		{ PT_GRAV, &Element::Element_GRAV, "DEFAULT_PT_GRAV", "GRAV", "Very light dust. Changes colour based on velocity.",
			0x202020, SC_VUZIDOS, 1, 1, TYPE_PART | PROP_LIFE_DEC, 0.7f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
			1, 10, 0, 0, 30, 0x3FFFFFFF, 85, 70, IPL, NT, IPH, NT, ITL, NT, ITH, NT, &Element_GRAV::update,
			&Element_GRAV::graphics, nullptr, 295.15f, 0, 0 },
		{ PT_GRVT, &Element::Element_GRVT, "DEFAULT_PT_GRVT", "GRVT", "Gravitons. Create Newtonian Gravity.", 0x00EE76,
			SC_NUCLEAR, 1, 1, TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC, 0.0f, 0.0f, 1.0f, 1.0f, -0.99f, 0.0f,
			1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, -1, 61, IPL, NT, IPH, NT, ITL, NT, ITH, NT,
			&Element_GRVT::update, &Element_GRVT::graphics, &Element_GRVT::create, 295.15f, 0, 7 },
		{ PT_FRAY, &Element::Element_FRAY, "DEFAULT_PT_FRAY", "FRAY",
			"Force Emitter. Pushes or pulls objects based on its temperature. Use like ARAY.", 0x00BBFF, SC_FORCE, 1, 1,
			TYPE_SOLID, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 1, 0x3FFFFFFF, 100, 0, IPL, NT,
			IPH, NT, ITL, NT, ITH, NT, &Element_FRAY::update, &Element::defaultGraphics, nullptr, 293.15f, 0, 0 },
		{ PT_FRME, &Element::Element_FRME, "DEFAULT_PT_FRME", "FRME",
			"Frame, can be used with pistons to push many particles.", 0x999988, SC_FORCE, 1, 1, TYPE_SOLID, 0.0f, 0.0f,
			0.9f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0x3FFFFFFF, 100, 0, IPL, NT, IPH, NT, ITL, NT, ITH,
			NT, nullptr, &Element_FRME::graphics, nullptr, 295.15f, 0, 0 },
	});
}

// Gives each test a fresh simulation. The two clone elements are defined as solids in SetUp
// because the bomb test places them as neighbours.
class Gravity : public testing::Test
{
protected:
	void SetUp() override
	{
		for (int clone : { PT_CLNE, PT_PCLN })
		{
			test::DefineElement(*sim, clone, TYPE_SOLID, 100);
		}
	}
	// The map is indexed row first and holds one value per CELL by CELL block, so all pixels of a
	// block share the value read here.
	float Mass(int x = X, int y = Y) const
	{
		return sim->gravityMassMap[y / CELL][x / CELL];
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};

// A neighbour of 0 stands for an empty surrounding, in which the bomb must stay idle. Sticking
// shows as life going from 0 to 60, and the same update already writes the pulling mass of 20.
TEST_F(Gravity, GravityBombSticksToAnythingButBombsClonesAndDiamond)
{
	struct Case
	{
		int neighbour;
		bool sticks;
	};
	for (Case row : { Case{ PT_BOMB, false }, Case{ PT_CLNE, false }, Case{ PT_PCLN, false }, Case{ PT_DMND, false },
			 Case{ PT_GBMB, false }, Case{ PT_STNE, true }, Case{ 0, false } })
	{
		SCOPED_TRACE(row.neighbour);
		sim->ClearSim();
		int bomb = support::Place(*sim, PT_GBMB, X, Y);
		if (row.neighbour)
		{
			support::Place(*sim, row.neighbour, X - 1, Y + 1);
		}
		EXPECT_EQ(support::RunUpdate(*sim, bomb), 0);
		EXPECT_EQ(sim->parts[bomb].life, row.sticks ? 60 : 0);
		EXPECT_EQ(Mass(), row.sticks ? 20.0f : 0.0f);
	}
}

// The sign flips between life 21 and 20: above 20 the bomb writes 20, and from 20 down to 1 it
// writes -80.
TEST_F(Gravity, GravityBombPullsThenPushes)
{
	int bomb = support::Place(*sim, PT_GBMB, X, Y);
	for (auto [life, mass] : { std::pair{ 21, 20.0f }, std::pair{ 20, -80.0f }, std::pair{ 1, -80.0f } })
	{
		sim->parts[bomb].life = life;
		// The cell starts at 3 to show that the update overwrites the mass instead of adding to
		// it, which would give 23 in the first row.
		sim->gravityMassMap[Y / CELL][X / CELL] = 3.0f;
		support::RunUpdate(*sim, bomb);
		EXPECT_EQ(Mass(), mass) << life;
	}
}

// The mass is a fifth of the temperature in Celsius, after clamping to 256 degrees either side of
// zero. So 373.15 gives 100 * 0.2 = 20, while 1000 is cut to 529.15 and gives 256 * 0.2 = 51.2.
TEST_F(Gravity, PumpClampsItsTemperatureAndWritesItsMassWhileOn)
{
	struct Case
	{
		float temp, expectedTemp, expectedMass;
	};
	for (Case row : { Case{ 373.15f, 373.15f, 20.0f }, Case{ 1000.0f, 529.15f, 51.200005f },
			 Case{ 10.0f, 17.15f, -51.2f } })
	{
		SCOPED_TRACE(row.temp);
		sim->ClearSim();
		int pump = support::Place(*sim, PT_GPMP, X, Y);
		sim->parts[pump].temp = row.temp;
		support::RunUpdate(*sim, pump);
		EXPECT_FLOAT_EQ(sim->parts[pump].temp, row.expectedTemp);
		EXPECT_NEAR(Mass(), row.expectedMass, 1e-5);
	}
	sim->ClearSim();
	int off = support::Place(*sim, PT_GPMP, X, Y);
	// With life 0 the pump is off: it must neither clamp its temperature nor touch the map.
	sim->parts[off].life = 0;
	sim->parts[off].temp = 1000.0f;
	support::RunUpdate(*sim, off);
	EXPECT_EQ(sim->parts[off].temp, 1000.0f);
	EXPECT_EQ(Mass(), 0.0f);
}

// Only the first pump is updated, so changes in the others come from its scan. It raises the idle
// one from 0 to 10, and the one at life 5 pulls it down to 9 without being changed itself.
TEST_F(Gravity, PumpSwitchesItsNeighboursAndSwitchesOffFromThem)
{
	int pump = support::Place(*sim, PT_GPMP, X, Y);
	int idle = support::Place(*sim, PT_GPMP, X + 2, Y);
	sim->parts[idle].life = 0;
	int fading = support::Place(*sim, PT_GPMP, X - 1, Y - 2);
	sim->parts[fading].life = 5;
	support::RunUpdate(*sim, pump);
	EXPECT_EQ(sim->parts[pump].life, 9);
	EXPECT_EQ(sim->parts[idle].life, 10);
	EXPECT_EQ(sim->parts[fading].life, 5);
	// At 9 the pump is no longer fully on, so the second update simply counts down to 8.
	support::RunUpdate(*sim, pump);
	EXPECT_EQ(sim->parts[pump].life, 8);
}

// The stored tmp itself is limited to the range -100 to 100, and the mass is a fifth of the
// result: 250 becomes 100 and writes 20, while -7 is in range and writes -1.4.
TEST_F(Gravity, GravitonsWriteTheirClampedMass)
{
	struct Case
	{
		int tmp, expectedTmp;
		float mass;
	};
	for (Case row : { Case{ 250, 100, 20.0f }, Case{ -7, -7, -1.4f }, Case{ -300, -100, -20.0f } })
	{
		SCOPED_TRACE(row.tmp);
		sim->ClearSim();
		int graviton = support::Place(*sim, PT_GRVT, X, Y);
		sim->parts[graviton].tmp = row.tmp;
		support::RunUpdate(*sim, graviton);
		EXPECT_EQ(sim->parts[graviton].tmp, row.expectedTmp);
		EXPECT_FLOAT_EQ(Mass(), row.mass);
	}
}

TEST_F(Gravity, NewGravitonFliesAtSpeedTwoForItsLife)
{
	// The copy must be taken before the particle is placed, as creation consumes the draws. The
	// replay then has to follow the same order, angle first and life second, or both values would
	// differ.
	RandomGenerator replay = support::SeedInstance(2);
	int graviton = support::Place(*sim, PT_GRVT, X, Y);
	float angle = float(replay.Between(0, 359)) * 0.017453279f;
	EXPECT_EQ(sim->parts[graviton].life, 250 + replay.Between(0, 199));
	EXPECT_EQ(sim->parts[graviton].vx, 2.0f * std::cos(angle));
	EXPECT_EQ(sim->parts[graviton].vy, 2.0f * std::sin(angle));
}

// The glow needs a squared speed above a threshold of 0.1 as well as a lucky draw: 0.09 + 0.04 =
// 0.13 passes.
TEST_F(Gravity, MovingGravityDustStartsToGlowOnADraw)
{
	int grain = support::Place(*sim, PT_GRAV, X, Y);
	sim->parts[grain].vx = 0.3f;
	sim->parts[grain].vy = 0.2f;
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 512);
	});
	support::RunUpdate(*sim, grain);
	EXPECT_EQ(sim->parts[grain].life, 48);
	sim->parts[grain].vx = 0.2f;
	sim->parts[grain].life = 0;
	// The winning draw is set up again, so that a life of 0 can only be due to the low speed and
	// not to bad luck.
	test::random::UseGeneratorWhere([](RandomGenerator& random) {
		return random.Chance(1, 512);
	});
	support::RunUpdate(*sim, grain);
	EXPECT_EQ(sim->parts[grain].life, 0) << "0.04 + 0.04 is below 0.1";
}

// Adds an emitter at the fixed position and a sparked metal pixel to trigger it.
class ForceEmitter : public Gravity
{
protected:
	int Emitter(float temp, int tmp = 0)
	{
		int i = support::Place(*sim, PT_FRAY, X, Y);
		sim->parts[i].temp = temp;
		sim->parts[i].tmp = tmp;
		return i;
	}
	void Spark(int x, int y)
	{
		Element_SPRK::sparkPlain(sim.get(), support::Place(*sim, PT_METL, x, y), x, y);
	}
};

// The beam leaves opposite the spark: a spark at (-1, +1) sends it along (+1, -1). The push is a
// tenth of the Celsius temperature, so 373.15 gives 10, 173.15 pulls with -10 and freezing point
// does nothing.
TEST_F(ForceEmitter, BeamPushesNonSolidsAwayFromTheSparkByTemperature)
{
	struct Case
	{
		float temp, push;
	};
	for (Case row : { Case{ 373.15f, 10.0f }, Case{ 173.15f, -10.0f }, Case{ 273.15f, 0.0f } })
	{
		SCOPED_TRACE(row.temp);
		sim->ClearSim();
		int emitter = Emitter(row.temp);
		Spark(X - 1, Y + 1);
		int near = support::Place(*sim, PT_SAND, X + 1, Y - 1);
		// The diamond is a solid: it isn't moved, and it doesn't stop the beam either, since the
		// water behind it is still pushed.
		int wall = support::Place(*sim, PT_DMND, X + 2, Y - 2);
		int last = support::Place(*sim, PT_WATR, X + 11, Y - 11);
		int beyond = support::Place(*sim, PT_SAND, X + 12, Y - 12);
		support::RunUpdate(*sim, emitter);
		EXPECT_NEAR(sim->parts[near].vx, row.push, 1e-4);
		EXPECT_NEAR(sim->parts[near].vy, -row.push, 1e-4);
		EXPECT_NEAR(sim->parts[last].vx, row.push, 1e-4) << "the beam covers len + 1 pixels";
		EXPECT_EQ(sim->parts[wall].vx, 0.0f);
		EXPECT_EQ(sim->parts[beyond].vx, 0.0f);
	}
}

// A tmp of 3 replaces the default length of 10, and the beam covers one pixel more, so X + 4 is
// pushed and X + 5 is not.
TEST_F(ForceEmitter, BeamLengthComesFromTmpAndPhotonsArePushedWhereNoParticleStands)
{
	int emitter = Emitter(373.15f, 3);
	Spark(X - 1, Y);
	int photon = support::Place(*sim, PT_PHOT, X + 2, Y);
	// The photon's velocity is zeroed so that what is read afterwards is the push alone.
	sim->parts[photon].vx = 0.0f;
	sim->parts[photon].vy = 0.0f;
	int fourth = support::Place(*sim, PT_SAND, X + 4, Y);
	int fifth = support::Place(*sim, PT_SAND, X + 5, Y);
	support::RunUpdate(*sim, emitter);
	EXPECT_NEAR(sim->parts[photon].vx, 10.0f, 1e-4);
	EXPECT_NEAR(sim->parts[fourth].vx, 10.0f, 1e-4);
	EXPECT_EQ(sim->parts[fifth].vx, 0.0f);
}
}
