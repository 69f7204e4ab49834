// Tests of the Simulation's construction and clearing: free list, border walls, stores and copied tables.
#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/WallType.h"

namespace
{
// Counts cells, not pixels, that hold exactly this wall.
int CountWalls(const Simulation& sim, int wall)
{
	int count = 0;
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			count += sim.wallMap[y][x] == wall;
		}
	}
	return count;
}

// Takes cell coordinates; a corner belongs to both a row and a column but is one cell.
bool IsBorderCell(int x, int y)
{
	return x == 0 || y == 0 || x == XCELLS - 1 || y == YCELLS - 1;
}

// An empty field has lastParticleIndex 0, not -1, so a loop up to and including it still visits
// slot 0 and has to check the type.
TEST(SimulationState, ConstructionLeavesAnEmptyFieldWithDefaultSwitches)
{
	auto sim = test::MakeSimulation();
	EXPECT_EQ(sim->firstFreeParticle, 0);
	EXPECT_EQ(sim->lastParticleIndex, 0);
	EXPECT_EQ(sim->gspeed, 1);
	EXPECT_EQ(sim->elementRecount, 1);
	EXPECT_EQ(sim->frameCount, 0);
	EXPECT_EQ(sim->edgeMode, 0);
	EXPECT_EQ(sim->paused, 0);
	EXPECT_EQ(sim->decoSpace, 0);
	EXPECT_EQ(sim->player.controls, 0);
	EXPECT_EQ(sim->player.spawnIndex, -1);
	EXPECT_EQ(sim->player2.spawnIndex, -1);
	EXPECT_EQ(sim->fighterCount, 0);
	// Free slots form a list through their life field: each holds the index of the next free slot,
	// as 1000 holds 1001, and -1 in the last slot ends it.
	EXPECT_EQ(sim->parts[MAX_PARTICLES - 1].life, -1);
	EXPECT_EQ(sim->parts[1000].life, 1001);
	EXPECT_EQ(CountWalls(*sim, WL_ERASE), XCELLS * YCELLS);
}

// Compares addresses, not values: the simulation's maps are the models' own storage, so a write
// through either is seen through the other. Replacing a model's buffer without resetting the view
// would break this.
TEST(SimulationState, ViewsPointAtTheModelsMaps)
{
	auto sim = test::MakeSimulation();
	EXPECT_EQ(&sim->pressureMap[0][0], &sim->air->pressure[0][0]);
	EXPECT_EQ(&sim->velocityXMap[0][0], &sim->air->velocityX[0][0]);
	EXPECT_EQ(&sim->velocityYMap[0][0], &sim->air->velocityY[0][0]);
	EXPECT_EQ(&sim->ambientHeatMap[0][0], &sim->air->ambientHeat[0][0]);
	EXPECT_EQ(sim->gravityMassMap, sim->gravity->massMap.get());
	EXPECT_EQ(sim->gravityFieldX, sim->gravity->fieldX.get());
	EXPECT_EQ(sim->gravityFieldY, sim->gravity->fieldY.get());
	EXPECT_EQ(sim->gravityValueMap, sim->gravity->fieldStrength.get());
	EXPECT_EQ(sim->ambientHeatMap[40][70], sim->air->ambientAirTemp);
}

// Each simulation owns its tables, so a change to one reaches neither another simulation nor the
// static tables that later ones are copied from.
TEST(SimulationState, CopiesTheStaticTablesIntoItsOwn)
{
	auto first = test::MakeSimulation();
	auto second = test::MakeSimulation();
	EXPECT_EQ(first->menuSections.size(), size_t(SC_TOTAL));
	EXPECT_EQ(first->wallTypes.size(), size_t(WL_NUM));
	EXPECT_EQ(first->tools.size(), GetSimToolTable().size());
	EXPECT_EQ(first->lifeTypes.size(), size_t(NGOL));
	// One entry more than lifeTypes, so the two must not be walked with the same bound.
	EXPECT_EQ(first->lifeRules.size(), size_t(NGOL + 1));
	// Fatal, because the lines below index the table.
	ASSERT_EQ(first->elements.size(), size_t(PT_NUM));
	EXPECT_EQ(first->elements[PT_STNE].Identifier, GetElementTable()[PT_STNE].Identifier);

	first->elements[PT_STNE].Weight = 7;
	first->tools[TOOL_AIR].Name = "CHANGED";
	EXPECT_NE(second->elements[PT_STNE].Weight, 7);
	EXPECT_NE(GetElementTable()[PT_STNE].Weight, 7);
	EXPECT_EQ(second->tools[TOOL_AIR].Name, GetSimToolTable()[TOOL_AIR].Name);
}

TEST(SimulationState, InBoundsTakesTheFieldOnly)
{
	struct Case
	{
		int x, y;
		bool inside;
	};
	for (Case c : {Case{611, 383, true}, Case{0, 0, true}, Case{612, 0, false}, Case{0, 384, false},
			 Case{-1, 0, false}, Case{0, -1, false}})
	{
		EXPECT_EQ(Simulation::InBounds(c.x, c.y), c.inside) << c.x << "," << c.y;
	}
}

// Rows grow downwards, so (0, -1) is up. Opposite directions are four apart: 0 is (-1, -1) and 4
// is (1, 1).
TEST(SimulationState, PortalDirectionsRunClockwiseFromTheUpperLeft)
{
	auto sim = test::MakeSimulation();
	const int expected[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
	for (int direction = 0; direction < 8; direction++)
	{
		EXPECT_EQ(sim->portalDirectionX[direction], expected[direction][0]) << direction;
		EXPECT_EQ(sim->portalDirectionY[direction], expected[direction][1]) << direction;
	}
}

TEST(ClearSim, SolidEdgeModeWallsInExactlyTheBorderCells)
{
	auto sim = test::MakeSimulation();
	// Set directly and not through SetEdgeMode, so that the walls can only come from ClearSim.
	sim->edgeMode = 1;
	sim->ClearSim();
	// Two full rows of 153 cells and two columns of 94, the 96 rows less the corners already
	// counted: 494 cells.
	EXPECT_EQ(CountWalls(*sim, WL_WALL), 2 * 153 + 2 * 94);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			EXPECT_EQ(sim->wallMap[y][x], IsBorderCell(x, y) ? WL_WALL : WL_ERASE) << x << "," << y;
		}
	}
	// Clearing again in another mode must also take away the border walls of the first.
	sim->edgeMode = 2;
	sim->ClearSim();
	EXPECT_EQ(CountWalls(*sim, WL_WALL), 0);
}

TEST(ClearSim, UnknownEdgeModeBecomesZeroWithoutBorderWalls)
{
	auto sim = test::MakeSimulation();
	sim->edgeMode = 7;
	sim->ClearSim();
	EXPECT_EQ(sim->edgeMode, 0);
	EXPECT_EQ(CountWalls(*sim, WL_WALL), 0);
}

// Puts a value that differs from the cleared one into the stores and options, clears once, and
// then checks which values went and which stayed.
TEST(ClearSim, EmptiesTheFieldAndTheStoresButKeepsOptionsAndTables)
{
	auto sim = test::MakeSimulation();
	// Changes the element's properties in this simulation; the last check expects them to outlive
	// the clearing.
	test::DefineElement(*sim, PT_DUST, TYPE_PART);
	for (int x = 10; x < 20; x++)
	{
		ASSERT_GE(sim->CreatePart(-1, x, 10, PT_DUST), 0);
	}
	sim->wallMap[5][5] = WL_WALL;
	sim->electricityMap[5][5] = 9;
	sim->fanVelocityX[6][6] = 1.5f;
	sim->photons[3][3] = 77;
	sim->wireless[100][1] = 1;
	sim->lifeNeighbourCounts[9][9][4] = 3;
	sim->portalParticles[100][7][79].type = PT_DUST;
	sim->fighters[99].present = 1;
	sim->fighterCount = 1;
	sim->player.present = 1;
	sim->player.rocketBoots = 1;
	sim->player2.fan = 1;
	sim->player.spawnIndex = 12;
	sim->signs.emplace_back("sign", 5, 5, Sign::Left);
	sim->debugNextParticle = 4;
	sim->particleOrderDirty = 1;
	sim->empFlash = 20;
	sim->empTriggerCount = 2;
	// Written through the models and read back below through the simulation's views, so the test
	// also fails if clearing detaches the two.
	sim->air->pressure[10][10] = 50.0f;
	sim->gravity->massMap[10][10] = 5.0f;
	// This value and the three after it must survive: clearing empties the field but does not
	// reset the frame counter or the options.
	sim->stackCount[7][7] = 4;
	sim->frameCount = 33;
	sim->gspeed = 3;
	sim->legacyEnable = 1;

	sim->ClearSim();

	EXPECT_EQ(sim->firstFreeParticle, 0);
	EXPECT_EQ(sim->lastParticleIndex, 0);
	EXPECT_EQ(sim->parts[5].type, 0);
	EXPECT_EQ(sim->pmap[10][12], 0u);
	EXPECT_EQ(sim->photons[3][3], 0u);
	EXPECT_EQ(sim->elementCount[PT_DUST], 0);
	// Goes back to 1, its value after construction, and not to 0.
	EXPECT_EQ(sim->elementRecount, 1);
	EXPECT_EQ(sim->wallMap[5][5], 0);
	EXPECT_EQ(sim->electricityMap[5][5], 0);
	EXPECT_EQ(sim->fanVelocityX[6][6], 0.0f);
	EXPECT_EQ(sim->wireless[100][1], 0);
	EXPECT_EQ(sim->lifeNeighbourCounts[9][9][4], 0);
	EXPECT_EQ(sim->portalParticles[100][7][79].type, 0);
	EXPECT_EQ(sim->fighters[99].present, 0);
	EXPECT_EQ(sim->fighterCount, 0);
	EXPECT_EQ(sim->player.present, 0);
	EXPECT_EQ(sim->player.rocketBoots, 0);
	EXPECT_EQ(sim->player2.fan, 0);
	// Returns to -1 as after construction, unlike the other player fields checked here, which go
	// to zero.
	EXPECT_EQ(sim->player.spawnIndex, -1);
	EXPECT_TRUE(sim->signs.empty());
	EXPECT_EQ(sim->debugNextParticle, 0);
	EXPECT_EQ(sim->particleOrderDirty, 0);
	EXPECT_EQ(sim->empFlash, 0);
	EXPECT_EQ(sim->empTriggerCount, 0);
	EXPECT_EQ(sim->pressureMap[10][10], 0.0f);
	EXPECT_EQ(sim->gravityMassMap[10][10], 0.0f);

	EXPECT_EQ(sim->stackCount[7][7], 4);
	EXPECT_EQ(sim->frameCount, 33);
	EXPECT_EQ(sim->gspeed, 3);
	EXPECT_EQ(sim->legacyEnable, 1);
	EXPECT_EQ(sim->elements[PT_DUST].Properties, TYPE_PART);
}

// The particle made before clearing takes a slot off the free list. Getting 0 and then 1
// afterwards shows that the list was rebuilt from the start and in ascending order.
TEST(ClearSim, FirstCreationsTakeSlotsZeroAndOne)
{
	auto sim = test::MakeSimulation();
	test::DefineElement(*sim, PT_DUST, TYPE_PART);
	ASSERT_GE(sim->CreatePart(-1, 50, 50, PT_DUST), 0);
	sim->ClearSim();
	EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_DUST), 0);
	EXPECT_EQ(sim->CreatePart(-1, 11, 10, PT_DUST), 1);
}
}
