// Tests of MoveParticle by what the target pixel holds: the particle's own pixel, a blocking particle, a
// wall cell, a stale map entry, and blocked meetings that still act.
#include <cstring>

#include "MovementTestSupport.h"
#include "simulation/WallType.h"

using namespace movement_test;

namespace
{
constexpr int EDGE_VOID = 0;
constexpr int EDGE_LOOP = 2;

// The mover starts at (FROM_X, Y); the target pixel (FROM_X + 1, Y) lies in the next cell.
constexpr int FROM_X = 103;
constexpr int Y = 100;
constexpr int TARGET_X = FROM_X + 1;

class MoveParticleTargets : public MovementFixture
{
protected:
	void PutWallAtTarget(int wall)
	{
		sim->wallMap[Y / CELL][TARGET_X / CELL] = uint8_t(wall);
	}
};

TEST_F(MoveParticleTargets, ResultAndMapsByWhatTheTargetHolds)
{
	struct Case
	{
		const char* name;
		int edgeMode;
		int mover;
		float nx, ny;
		int occupant;  // 0: the target pixel is empty
		int wall;      // of the target's cell
		int expected;
	};
	const Case cases[] = {
		{"within the own pixel, loop edges", EDGE_LOOP, GRANULAR, FROM_X + 0.4f, Y - 0.4f, 0, WL_ERASE, 1},
		{"into a solid, loop edges", EDGE_LOOP, GRANULAR, float(TARGET_X), float(Y), BLOCKER, WL_ERASE, 0},
		{"into its own element", EDGE_VOID, GRANULAR, float(TARGET_X), float(Y), GRANULAR, WL_ERASE, 0},
		{"into a lighter liquid, loop edges", EDGE_LOOP, GRANULAR, float(TARGET_X), float(Y), LIQUID, WL_ERASE, 1},
		{"into an empty pixel, loop edges", EDGE_LOOP, GRANULAR, float(TARGET_X), float(Y), 0, WL_ERASE, 1},
		{"into an empty wall cell", EDGE_VOID, GRANULAR, float(TARGET_X), float(Y), 0, WL_WALL, 0},
		{"liquid into a liquid wall", EDGE_VOID, LIQUID, float(TARGET_X), float(Y), 0, WL_LIQD, 1},
		{"grain into a liquid wall", EDGE_VOID, GRANULAR, float(TARGET_X), float(Y), 0, WL_LIQD, 0},
		{"grain shares a grain's pixel in a closed energy hole", EDGE_VOID, GRANULAR, float(TARGET_X), float(Y),
			GRANULAR, WL_EHOLE, 1},
		{"solids stay blocked in a closed energy hole", EDGE_VOID, BLOCKER, float(TARGET_X), float(Y), BLOCKER,
			WL_EHOLE, 0},
		{"off the field", EDGE_VOID, GRANULAR, -2.0f, float(Y), 0, WL_ERASE, -1},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->SetEdgeMode(c.edgeMode);
		int i = Place(c.mover, FROM_X, Y);
		int o = c.occupant ? Place(c.occupant, TARGET_X, Y) : -1;
		PutWallAtTarget(c.wall);
		int result = sim->MoveParticle(i, FROM_X, Y, c.nx, c.ny);
		ASSERT_EQ(result, c.expected) << c.name;
		if (result == -1)
		{
			EXPECT_EQ(sim->parts[i].type, 0) << c.name;
			continue;
		}
		float expectedX = result ? c.nx : float(FROM_X);
		float expectedY = result ? c.ny : float(Y);
		EXPECT_EQ(sim->parts[i].x, expectedX) << c.name;
		EXPECT_EQ(sim->parts[i].y, expectedY) << c.name;
		EXPECT_EQ(sim->pmap[PixelY(i)][PixelX(i)], PmapEntry(i, c.mover)) << c.name;
		bool swapped = result == 1 && o >= 0 && c.wall != WL_EHOLE;
		if (swapped)
		{
			EXPECT_EQ(sim->pmap[Y][FROM_X], PmapEntry(o, c.occupant)) << c.name << ": the occupant steps back";
		}
		else if (result == 1 && PixelX(i) != FROM_X)
		{
			EXPECT_EQ(sim->pmap[Y][FROM_X], 0u) << c.name;
		}
		if (result == 0 && o >= 0)
		{
			EXPECT_EQ(sim->pmap[Y][TARGET_X], PmapEntry(o, c.occupant)) << c.name;
		}
	}
}

// Loop edges wrap a position outside 4..607 before it is compared with the particle's pixel.
TEST_F(MoveParticleTargets, OwnPixelOutsideTheInnerAreaIsWrapped)
{
	sim->SetEdgeMode(EDGE_LOOP);
	int i = Place(GRANULAR, 100, Y);
	sim->pmap[Y][100] = 0;
	sim->parts[i].x = 2.0f;
	sim->pmap[Y][2] = PmapEntry(i, GRANULAR);
	EXPECT_EQ(sim->MoveParticle(i, 2, Y, 2.0f, float(Y)), 1);
	EXPECT_EQ(sim->parts[i].x, 606.0f);
	EXPECT_EQ(sim->pmap[Y][606], PmapEntry(i, GRANULAR));
	EXPECT_EQ(sim->pmap[Y][2], 0u);
}

// A map entry whose particle has changed element meets the mover as the new element.
TEST_F(MoveParticleTargets, TheOccupantsElementCountsNotTheMapsTypeBits)
{
	struct Case
	{
		int inTheMap;
		int particle;
		int expected;
	};
	const Case cases[] = {{BLOCKER, LIQUID, 1}, {LIQUID, BLOCKER, 0}};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int i = Place(GRANULAR, FROM_X, Y);
		int o = Place(c.particle, TARGET_X, Y);
		sim->pmap[Y][TARGET_X] = PmapEntry(o, c.inTheMap);
		EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, float(TARGET_X), float(Y)), c.expected)
			<< "map " << c.inTheMap << ", particle " << c.particle;
	}
}

TEST_F(MoveParticleTargets, BlockedMeetingsThatStillAct)
{
	// A photon blocked by metal shares its heat; a fast grain saws wood, also behind a wall; a grain that a
	// script made an energy element after the matrix was built is stored by a portal.
	struct Case
	{
		const char* name;
		int mover;
		int occupant;
		int wall;
		bool energyByScript;
		int expectedOccupantType;
		float expectedOccupantTemp;
		int expectedMoverType;
	};
	const Case cases[] = {
		{"photon into metal", PT_PHOT, PT_METL, WL_ERASE, false, PT_METL, 400.0f, PT_PHOT},
		{"fast grain into wood", GRANULAR, PT_WOOD, WL_ERASE, false, PT_SAWD, 300.0f, GRANULAR},
		{"fast grain into walled wood", GRANULAR, PT_WOOD, WL_WALL, false, PT_SAWD, 300.0f, GRANULAR},
		{"grain made energy into a portal", GRANULAR, PT_PRTI, WL_ERASE, true, PT_PRTI, 373.15f, 0},
	};
	sim->elements[PT_PRTI].HeatConduct = 0;
	for (const Case& c : cases)
	{
		sim->ClearSim();
		int o = Place(c.occupant, TARGET_X, Y);
		sim->parts[o].temp = c.occupant == PT_PRTI ? 373.15f : 300.0f;
		int i = Place(c.mover, FROM_X, Y, 4.1f, 3.0f);
		sim->parts[i].temp = 500.0f;
		PutWallAtTarget(c.wall);
		int properties = sim->elements[c.mover].Properties;
		if (c.energyByScript)
		{
			sim->elements[c.mover].Properties |= TYPE_ENERGY;
		}
		EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, float(TARGET_X), float(Y)), 0) << c.name;
		sim->elements[c.mover].Properties = properties;
		EXPECT_EQ(sim->parts[o].type, c.expectedOccupantType) << c.name;
		EXPECT_EQ(sim->parts[o].temp, c.expectedOccupantTemp) << c.name;
		EXPECT_EQ(sim->parts[i].type, c.expectedMoverType) << c.name;
	}
	// (373.15 - 73.15) * 0.01 + 1 = channel 4; coming from the left is direction 7.
	EXPECT_EQ(sim->portalParticles[4][7][0].type, GRANULAR);
}

// The movement stage skips a second try at a pixel that refused the particle with nothing happening, so the
// test must never say so of a meeting that acts or a move that succeeds.
TEST_F(MoveParticleTargets, PlainRefusalsAreExactlyTheMovesThatFailWithNothingHappening)
{
	struct Case
	{
		const char* name;
		int edgeMode;
		int mover;
		float nx;
		int occupant;  // 0: the target pixel is empty
		int wall;      // of the target's cell
		bool refused;
	};
	const Case cases[] = {
		{"within the own pixel", EDGE_LOOP, GRANULAR, FROM_X + 0.4f, 0, WL_ERASE, false},
		{"into a solid", EDGE_LOOP, GRANULAR, float(TARGET_X), BLOCKER, WL_ERASE, true},
		{"into its own element", EDGE_VOID, GRANULAR, float(TARGET_X), GRANULAR, WL_ERASE, true},
		{"into a lighter liquid", EDGE_VOID, GRANULAR, float(TARGET_X), LIQUID, WL_ERASE, false},
		{"into an empty pixel", EDGE_VOID, GRANULAR, float(TARGET_X), 0, WL_ERASE, false},
		{"into an empty wall cell", EDGE_VOID, GRANULAR, float(TARGET_X), 0, WL_WALL, true},
		{"grain into a liquid wall", EDGE_VOID, GRANULAR, float(TARGET_X), 0, WL_LIQD, true},
		{"liquid into a liquid wall", EDGE_VOID, LIQUID, float(TARGET_X), 0, WL_LIQD, false},
		{"off the field", EDGE_VOID, GRANULAR, -2.0f, 0, WL_ERASE, false},
		{"wrapped by loop edges", EDGE_LOOP, GRANULAR, -2.0f, 0, WL_ERASE, false},
		{"photon into metal", EDGE_VOID, PT_PHOT, float(TARGET_X), PT_METL, WL_ERASE, false},
		{"fast grain into wood", EDGE_VOID, GRANULAR, float(TARGET_X), PT_WOOD, WL_ERASE, false},
	};
	for (const Case& c : cases)
	{
		sim->ClearSim();
		sim->SetEdgeMode(c.edgeMode);
		int o = c.occupant ? Place(c.occupant, TARGET_X, Y) : -1;
		int i = Place(c.mover, FROM_X, Y, 4.1f, 3.0f);
		sim->parts[i].temp = 500.0f;
		PutWallAtTarget(c.wall);
		EXPECT_EQ(sim->RefusesMovePlainly(i, FROM_X, Y, c.nx, float(Y)), c.refused) << c.name;
		if (!c.refused)
		{
			continue;
		}
		Particle mover = sim->parts[i];
		Particle occupant = o >= 0 ? sim->parts[o] : Particle();
		EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, c.nx, float(Y)), 0) << c.name;
		EXPECT_EQ(std::memcmp(&sim->parts[i], &mover, sizeof(Particle)), 0) << c.name;
		if (o >= 0)
		{
			EXPECT_EQ(std::memcmp(&sim->parts[o], &occupant, sizeof(Particle)), 0) << c.name;
		}
	}
}

// A type written past the element table (a script may write any number) has no record to read: the mover is
// blocked with nothing happening.
TEST_F(MoveParticleTargets, TypeOutsideTheTableIsBlockedWithoutReadingARecord)
{
	int i = Place(GRANULAR, FROM_X, Y);
	Place(BLOCKER, TARGET_X, Y);
	sim->parts[i].type = PT_NUM + 88;
	EXPECT_EQ(sim->MoveParticle(i, FROM_X, Y, float(TARGET_X), float(Y)), 0);
	EXPECT_EQ(sim->parts[i].x, float(FROM_X));
}
}
