// Tests of the moves into wall cells and far off the field: which of them the refusal test may call plain, and
// what MoveParticle makes of them.
#include <cmath>
#include <cstring>
#include <limits>

#include "MovementTestSupport.h"
#include "simulation/WallType.h"

using namespace movement_test;

namespace
{
// The mover starts at (FROM_X, Y); the target pixel (FROM_X + 1, Y) lies in the next cell.
constexpr int FROM_X = 103;
constexpr int Y = 100;
constexpr int TARGET_X = FROM_X + 1;
constexpr int OPEN_SWITCH_LIFE = 10;

const Record SWITCH_RECORDS[] = {
	{PT_TRON, TYPE_SOLID, SOLID_WEIGHT},
	{PT_SWCH, TYPE_SOLID, SOLID_WEIGHT},
};

class MoveIntoWallCells : public MovementFixture
{
protected:
	void SetUp() override
	{
		MovementFixture::SetUp();
		DefineRecords(*sim, SWITCH_RECORDS);
		sim->InitCanMove();
	}
};

// A refusal must leave both particles exactly as they were; every other move is left to MoveParticle.
TEST_F(MoveIntoWallCells, RefusalsAndResultsByWallAndMeeting)
{
	struct Case
	{
		const char* name;
		int mover;
		int occupant;  // 0: the target pixel is empty
		int wall;      // of the target's cell
		bool energyByScript;
		bool refused;
		int expected;  // of MoveParticle
	};
	const Case cases[] = {
		{"grain into an empty plain wall", GRANULAR, 0, WL_WALL, false, true, 0},
		{"grain into a grain behind a plain wall", GRANULAR, GRANULAR, WL_WALL, false, true, 0},
		{"grain into an empty conducting wall", GRANULAR, 0, WL_CNDTW, false, true, 0},
		{"photon into an empty plain wall", PT_PHOT, 0, WL_WALL, false, false, 0},
		{"slow grain into wood behind a plain wall", GRANULAR, PT_WOOD, WL_WALL, false, false, 0},
		{"grain made energy into an empty plain wall", GRANULAR, 0, WL_WALL, true, false, 0},
		{"grain into an empty powder wall", GRANULAR, 0, WL_POWDR, false, false, 1},
		{"liquid into an empty powder wall", LIQUID, 0, WL_POWDR, false, true, 0},
		{"tron into an open switch behind a plain wall", PT_TRON, PT_SWCH, WL_WALL, false, false, 1},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int o = c.occupant ? Place(c.occupant, TARGET_X, Y) : -1;
		if (c.occupant == PT_SWCH)
		{
			sim->parts[o].life = OPEN_SWITCH_LIFE;
		}
		int i = Place(c.mover, FROM_X, Y);
		sim->wallMap[Y / CELL][TARGET_X / CELL] = uint8_t(c.wall);
		int properties = sim->elements[c.mover].Properties;
		if (c.energyByScript)
		{
			sim->elements[c.mover].Properties |= TYPE_ENERGY;
		}
		EXPECT_EQ(sim->RefusesMovePlainly(i, FROM_X, Y, float(TARGET_X), float(Y)), c.refused) << c.name;
		Particle mover = sim->parts[i];
		Particle occupant = o >= 0 ? sim->parts[o] : Particle();
		EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, float(TARGET_X), float(Y)), c.expected) << c.name;
		sim->elements[c.mover].Properties = properties;
		if (!c.refused)
		{
			continue;
		}
		EXPECT_EQ(std::memcmp(&sim->parts[i], &mover, sizeof(Particle)), 0) << c.name;
		if (o >= 0)
		{
			EXPECT_EQ(std::memcmp(&sim->parts[o], &occupant, sizeof(Particle)), 0) << c.name;
		}
	}
}

// Positions whose pixel does not even fit 32 bits are off the field like any other: never a plain refusal, and
// the particle leaves the field.
TEST_F(MoveIntoWallCells, PositionsFarOffTheFieldRemoveTheParticle)
{
	const float positions[] = {3.0e9f, -3.0e9f, 1.0e20f, std::numeric_limits<float>::quiet_NaN()};
	for (float nx : positions)
	{
		sim->ClearSim();
		Place(BLOCKER, TARGET_X, Y);
		int i = Place(GRANULAR, FROM_X, Y);
		EXPECT_FALSE(sim->RefusesMovePlainly(i, FROM_X, Y, nx, float(Y))) << nx;
		EXPECT_FALSE(sim->RefusesMovePlainly(i, FROM_X, Y, float(TARGET_X), nx)) << nx;
		EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, nx, float(Y)), -1) << nx;
		EXPECT_EQ(sim->parts[i].type, 0) << nx;
		EXPECT_EQ(sim->pmap[Y][FROM_X], 0u) << nx;
	}
}
}
