// Tests of the eight simulation tools: their records and what each perform callback does to a particle or cell.
#include "SimulationTestSupport.h"

#include "common/GlobalRandom.h"
#include "simulation/AirModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct ToolRow
{
	void (SimulationTool::*define)();
	const char* identifier;
	const char* name;
	uint32_t colour;
	const char* description;
};

const ToolRow TOOL_ROWS[] = {
	{ &SimulationTool::Tool_HEAT, "DEFAULT_TOOL_HEAT", "HEAT", 0xFFDD00, "Heats the targeted element." },
	{ &SimulationTool::Tool_COOL, "DEFAULT_TOOL_COOL", "COOL", 0x00DDFF, "Cools the targeted element." },
	{ &SimulationTool::Tool_AIR, "DEFAULT_TOOL_AIR", "AIR", 0xFFFFFF, "Air, creates airflow and pressure." },
	{ &SimulationTool::Tool_VAC, "DEFAULT_TOOL_VAC", "VAC", 0x303030, "Vacuum, reduces air pressure." },
	{ &SimulationTool::Tool_PGRV, "DEFAULT_TOOL_PGRV", "PGRV", 0xCCCCFF, "Creates a short-lasting gravity well." },
	{ &SimulationTool::Tool_NGRV, "DEFAULT_TOOL_NGRV", "NGRV", 0xAACCFF, "Creates a short-lasting negative gravity well." },
	{ &SimulationTool::Tool_MIX, "DEFAULT_TOOL_MIX", "MIX", 0xFFD090, "Mixes particles." },
	{ &SimulationTool::Tool_CYCL, "DEFAULT_TOOL_CYCL", "CYCL", 0x132F5B, "Cyclone, produces swirling air currents" },
};

SimulationTool MakeTool(void (SimulationTool::*define)())
{
	SimulationTool tool;
	(tool.*define)();
	return tool;
}

TEST(SimulationToolRecords, DefinitionFunctionsFillAllFiveFields)
{
	for (const ToolRow& row : TOOL_ROWS)
	{
		SCOPED_TRACE(row.identifier);
		SimulationTool tool = MakeTool(row.define);
		EXPECT_EQ(tool.Identifier, ByteString(row.identifier));
		EXPECT_EQ(tool.Name, ByteString(row.name).WidenToString());
		EXPECT_EQ(tool.Colour, row.colour);
		EXPECT_EQ(tool.Description, ByteString(row.description).WidenToString());
		EXPECT_NE(tool.Perform, nullptr);
	}
}

class SimulationToolsTest : public ::testing::Test
{
protected:
	static constexpr int SOLID = 1;
	static constexpr int PART = 2;
	static constexpr int LIQUID = 3;
	static constexpr int ENERGY = 4;

	std::unique_ptr<Simulation> sim = test::MakeSimulation();

	void SetUp() override
	{
		test::DefineElement(*sim, SOLID, TYPE_SOLID);
		test::DefineElement(*sim, PART, TYPE_PART);
		test::DefineElement(*sim, LIQUID, TYPE_LIQUID);
		test::DefineElement(*sim, ENERGY, TYPE_ENERGY);
	}

	int Perform(void (SimulationTool::*define)(), Particle* particle, int x, int y, float strength, int relX = 0,
		int relY = 0)
	{
		return MakeTool(define).Perform(sim.get(), particle, x, y, relX, relY, strength);
	}
};

TEST_F(SimulationToolsTest, HeatAndCoolChangeTheTemperatureWithinItsRange)
{
	struct Case
	{
		void (SimulationTool::*tool)();
		int type;
		float start, strength, expected;
	};
	const Case cases[] = {
		{ &SimulationTool::Tool_HEAT, SOLID, 300.0f, 1.0f, 302.0f },
		{ &SimulationTool::Tool_HEAT, SOLID, 300.0f, 10.0f, 320.0f },
		{ &SimulationTool::Tool_HEAT, PT_PUMP, 300.0f, 1.0f, 300.0f + 0.1f },
		{ &SimulationTool::Tool_HEAT, PT_GPMP, 300.0f, 1.0f, 300.0f + 0.1f },
		{ &SimulationTool::Tool_HEAT, SOLID, 9998.0f, 1.0f, 9999.0f },
		{ &SimulationTool::Tool_HEAT, SOLID, 10.0f, -10.0f, 0.0f },
		{ &SimulationTool::Tool_COOL, SOLID, 300.0f, 1.0f, 298.0f },
		{ &SimulationTool::Tool_COOL, PT_PUMP, 300.0f, 1.0f, 300.0f - 0.1f },
		{ &SimulationTool::Tool_COOL, SOLID, 1.0f, 1.0f, 0.0f },
		{ &SimulationTool::Tool_COOL, SOLID, 9990.0f, -10.0f, 9999.0f },
	};
	for (const Case& c : cases)
	{
		Particle particle = {};
		particle.type = c.type;
		particle.temp = c.start;
		EXPECT_EQ(Perform(c.tool, &particle, 50, 50, c.strength), 1);
		EXPECT_EQ(particle.temp, c.expected) << c.type << " " << c.start << " " << c.strength;
	}
}

TEST_F(SimulationToolsTest, HeatAndCoolWithoutAParticleDoNothing)
{
	EXPECT_EQ(Perform(&SimulationTool::Tool_HEAT, nullptr, 50, 50, 1.0f), 0);
	EXPECT_EQ(Perform(&SimulationTool::Tool_COOL, nullptr, 50, 50, 1.0f), 0);
}

TEST_F(SimulationToolsTest, AirAndVacuumChangeTheCellPressure)
{
	struct Case
	{
		void (SimulationTool::*tool)();
		float start, strength, expected;
	};
	const Case cases[] = {
		{ &SimulationTool::Tool_AIR, 0.0f, 1.0f, 0.05f },
		{ &SimulationTool::Tool_AIR, 255.99f, 1.0f, 256.0f },
		{ &SimulationTool::Tool_AIR, 0.0f, -1.0f, -0.05f },
		{ &SimulationTool::Tool_VAC, 0.0f, 1.0f, -0.05f },
		{ &SimulationTool::Tool_VAC, -255.99f, 1.0f, -256.0f },
		{ &SimulationTool::Tool_VAC, 0.0f, -10.0f, 0.5f },
	};
	for (const Case& c : cases)
	{
		sim->pressureMap[25][12] = c.start;
		EXPECT_EQ(Perform(c.tool, nullptr, 51, 103, c.strength), 1);
		EXPECT_FLOAT_EQ(sim->pressureMap[25][12], c.expected) << c.start << " " << c.strength;
	}
}

TEST_F(SimulationToolsTest, EveryPixelOfACellAddsItsShare)
{
	for (int y = 100; y < 104; y++)
	{
		for (int x = 48; x < 52; x++)
		{
			Perform(&SimulationTool::Tool_AIR, nullptr, x, y, 1.0f);
		}
	}
	EXPECT_NEAR(sim->pressureMap[25][12], 16 * 0.05f, 1e-5f);
}

TEST_F(SimulationToolsTest, GravityToolsSetTheCellMass)
{
	EXPECT_EQ(Perform(&SimulationTool::Tool_PGRV, nullptr, 51, 103, 2.0f), 1);
	EXPECT_EQ(Perform(&SimulationTool::Tool_PGRV, nullptr, 50, 102, 2.0f), 1);
	EXPECT_EQ(sim->gravityMassMap[25][12], 10.0f) << "set, not added";
	EXPECT_EQ(Perform(&SimulationTool::Tool_NGRV, nullptr, 51, 103, 0.5f), 1);
	EXPECT_EQ(sim->gravityMassMap[25][12], -2.5f);
	EXPECT_EQ(sim->gravityMassMap[25][13], 0.0f);
}

TEST_F(SimulationToolsTest, CycloneTurnsTheAirAroundTheCentre)
{
	struct Case
	{
		int x, y;
		float velocityX, velocityY;
	};
	// Centre (100, 100): above it the air turns towards +x, right of it towards +y.
	const Case cases[] = {
		{ 100, 96, 0.0625f, 0.0f },
		{ 104, 100, 0.0f, 0.0625f },
		{ 96, 100, 0.0f, -0.0625f },
		{ 101, 96, 0.0f, 0.0f },
		{ 100, 100, 0.0f, 0.0f },
		{ 104, 104, -0.0625f * 0.70710678f, 0.0625f * 0.70710678f },
	};
	for (const Case& c : cases)
	{
		sim->air->Clear();
		EXPECT_EQ(Perform(&SimulationTool::Tool_CYCL, nullptr, c.x, c.y, 1.0f, 100, 100), 1);
		EXPECT_NEAR(sim->velocityXMap[c.y / 4][c.x / 4], c.velocityX, 1e-6f) << c.x << ", " << c.y;
		EXPECT_NEAR(sim->velocityYMap[c.y / 4][c.x / 4], c.velocityY, 1e-6f) << c.x << ", " << c.y;
	}
}

TEST_F(SimulationToolsTest, CycloneClampsTheVelocity)
{
	sim->velocityXMap[24][25] = 255.99f;
	Perform(&SimulationTool::Tool_CYCL, nullptr, 100, 96, 10.0f, 100, 100);
	EXPECT_EQ(sim->velocityXMap[24][25], 256.0f);
}

class MixToolTest : public SimulationToolsTest
{
protected:
	// A generator state whose first draw lets MIX act and whose two offset draws are not both zero.
	RandomGenerator ActingGenerator(int spread)
	{
		for (uint64_t seed = 1;; seed++)
		{
			RandomGenerator candidate(seed, 614);
			RandomGenerator probe = candidate;
			if (probe.Next32() % 100)
			{
				continue;
			}
			int offsetX = int(probe.Next32() % uint32_t(spread)) - spread / 2;
			int offsetY = int(probe.Next32() % uint32_t(spread)) - spread / 2;
			if (offsetX || offsetY)
			{
				return candidate;
			}
		}
	}

	// Fills the square of pixels around (100, 100) that a spread of 10 reaches.
	void FillAround(int type)
	{
		for (int y = 95; y <= 105; y++)
		{
			for (int x = 95; x <= 105; x++)
			{
				ASSERT_GE(sim->CreatePart(-3, x, y, type), 0);
			}
		}
	}

	int MixAtCentre(float strength)
	{
		return Perform(&SimulationTool::Tool_MIX, nullptr, 100, 100, strength);
	}
};

TEST_F(MixToolTest, SwapsWithAParticleOfTheSameState)
{
	FillAround(PART);
	RandomGenerator generator = ActingGenerator(10);
	RandomGenerator probe = generator;
	probe.Next32();
	int partnerX = 100 + int(probe.Next32() % 10u) - 5;
	int partnerY = 100 + int(probe.Next32() % 10u) - 5;
	uint32_t centre = sim->pmap[100][100];
	uint32_t partner = sim->pmap[partnerY][partnerX];
	GlobalRandom = generator;

	EXPECT_EQ(MixAtCentre(1.0f), 1);

	EXPECT_EQ(sim->pmap[100][100], partner);
	EXPECT_EQ(sim->pmap[partnerY][partnerX], centre);
	EXPECT_EQ(sim->parts[PmapIndex(centre)].x, float(partnerX));
	EXPECT_EQ(sim->parts[PmapIndex(centre)].y, float(partnerY));
	EXPECT_EQ(sim->parts[PmapIndex(partner)].x, 100.0f);
	EXPECT_EQ(sim->parts[PmapIndex(partner)].y, 100.0f);
}

TEST_F(MixToolTest, DoesNothingWithoutASpread)
{
	FillAround(PART);
	uint32_t centre = sim->pmap[100][100];
	for (float strength : { 0.001f, 0.0f, -1.0f, std::numeric_limits<float>::infinity() })
	{
		GlobalRandom = ActingGenerator(10);
		EXPECT_EQ(MixAtCentre(strength), 0) << strength;
		EXPECT_EQ(sim->pmap[100][100], centre);
		EXPECT_EQ(sim->parts[PmapIndex(centre)].x, 100.0f);
	}
}

TEST_F(MixToolTest, NeverMovesSolidsOrMixesStates)
{
	struct Case
	{
		int centreType, otherType;
	};
	const Case cases[] = { { SOLID, SOLID }, { PART, LIQUID }, { LIQUID, PART } };
	for (const Case& c : cases)
	{
		sim->ClearSim();
		FillAround(c.otherType);
		int centre = PmapIndex(sim->pmap[100][100]);
		sim->parts[centre].type = c.centreType;
		sim->pmap[100][100] = PmapEntry(centre, c.centreType);
		GlobalRandom = ActingGenerator(10);
		EXPECT_EQ(MixAtCentre(1.0f), 0) << c.centreType << " among " << c.otherType;
		EXPECT_EQ(sim->pmap[100][100], PmapEntry(centre, c.centreType));
	}
}

TEST_F(MixToolTest, IgnoresEnergyParticles)
{
	ASSERT_GE(sim->CreatePart(-3, 100, 100, ENERGY), 0);
	GlobalRandom = ActingGenerator(10);
	EXPECT_EQ(MixAtCentre(1.0f), 0);
}

TEST_F(MixToolTest, ActsInOneCallOutOfAHundred)
{
	FillAround(PART);
	for (uint64_t seed = 1;; seed++)
	{
		RandomGenerator candidate(seed, 614);
		RandomGenerator probe = candidate;
		if (probe.Next32() % 100)
		{
			GlobalRandom = candidate;
			uint32_t centre = sim->pmap[100][100];
			EXPECT_EQ(MixAtCentre(1.0f), 0);
			EXPECT_EQ(sim->pmap[100][100], centre);
			return;
		}
	}
}
}
