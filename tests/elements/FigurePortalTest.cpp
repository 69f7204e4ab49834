// Figures that walk into a portal entrance come out of an exit of the same channel with their own records.
#include <gtest/gtest.h>

#include "../simulation/ElementUpdateSupport.h"
#include "../simulation/SimulationTestSupport.h"

namespace
{
namespace support = test::element;

constexpr int FIGURE_X = 100;
constexpr int FIGURE_Y = 100;
constexpr int EXIT_X = 300;
constexpr int EXIT_Y = 200;
// 323.15 K is the middle of channel 3, so heat exchanged on the way cannot move either end to another channel.
constexpr float PORTAL_TEMPERATURE = 323.15f;
constexpr int CHANNEL = 3;
constexpr int UPPER_SIDE = 1;
constexpr int FRAMES_TO_COME_OUT = 300;

struct FigureCase
{
	const char* name;
	int type;
};

class FigurePortal : public testing::TestWithParam<FigureCase>
{
protected:
	void SetUp() override
	{
		RandomGenerator::Instance().Seed(34);
		// The exit comes first, so it runs before the entrance in every frame and the figure waits at least one.
		BuildExitOpenOnlyBelow();
		int entrance = sim->CreatePart(-1, FIGURE_X + 1, FIGURE_Y, PT_PRTI);
		sim->parts[entrance].temp = PORTAL_TEMPERATURE;
		figure = sim->CreatePart(-1, FIGURE_X, FIGURE_Y, GetParam().type);
		ASSERT_GE(figure, 0);
		// The ctype carries the emitted element through the portal, as it does through a save.
		Record().emitElement = PT_WATR;
		sim->parts[figure].ctype = PT_WATR;
	}

	void BuildExitOpenOnlyBelow()
	{
		int exit = sim->CreatePart(-1, EXIT_X, EXIT_Y, PT_PRTO);
		sim->parts[exit].temp = PORTAL_TEMPERATURE;
		for (int dy = -1; dy <= 1; dy++)
		{
			for (int dx = -1; dx <= 1; dx++)
			{
				if ((dx == 0 && dy == 0) || (dx == 0 && dy == 1))
				{
					continue;
				}
				int wall = sim->CreatePart(-1, EXIT_X + dx, EXIT_Y + dy, PT_DMND);
				sim->parts[wall].temp = PORTAL_TEMPERATURE;
			}
		}
	}

	StickFigure& Record()
	{
		return GetParam().type == PT_FIGH ? sim->fighters[0] : sim->player;
	}

	void Frame()
	{
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}

	int FindFigure() const
	{
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			if (sim->parts[i].type == GetParam().type)
			{
				return i;
			}
		}
		return -1;
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	int figure = -1;
};

TEST_P(FigurePortal, EntersTheEntranceAndComesOutBelowTheExit)
{
	Frame();
	ASSERT_EQ(sim->parts[figure].type, 0) << "the figure touching the entrance is taken in";
	const Particle stored = sim->portalParticles[CHANNEL][UPPER_SIDE][0];
	ASSERT_EQ(stored.type, GetParam().type);
	EXPECT_EQ(stored.ctype, PT_WATR);
	EXPECT_EQ(Record().present, 1) << "a figure waiting in a portal cannot be drawn again";
	EXPECT_EQ(sim->fighterCount, GetParam().type == PT_FIGH ? 1 : 0);

	int out = -1;
	for (int frame = 0; frame < FRAMES_TO_COME_OUT && out < 0; frame++)
	{
		Frame();
		out = FindFigure();
	}
	ASSERT_GE(out, 0) << "the figure never came out";
	const Particle& released = sim->parts[out];
	EXPECT_GT(released.y, float(EXIT_Y)) << "it leaves on the far side of the upper side it entered";
	EXPECT_NEAR(released.x, float(EXIT_X), 2.0f);
	EXPECT_EQ(sim->portalParticles[CHANNEL][UPPER_SIDE][0].type, 0);
	EXPECT_EQ(released.tmp, stored.tmp);
	EXPECT_EQ(released.ctype, PT_WATR);
	EXPECT_EQ(Record().present, 1);
	EXPECT_EQ(Record().emitElement, PT_WATR);
	EXPECT_EQ(support::CountOf(*sim, GetParam().type), 1);
	EXPECT_EQ(sim->fighterCount, GetParam().type == PT_FIGH ? 1 : 0);
	if (GetParam().type == PT_FIGH)
	{
		EXPECT_EQ(released.tmp, 0) << "the fighter takes back its own record";
		for (int slot = 1; slot < MAX_FIGHTERS; slot++)
		{
			EXPECT_EQ(sim->fighters[slot].present, 0) << slot;
		}
	}
	// The legs were reset around the new position, not left at the entrance.
	EXPECT_NEAR(Record().joints[12], released.x, 8.0f);
	EXPECT_NEAR(Record().joints[13], released.y + 12.0f, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Figures, FigurePortal,
	testing::Values(FigureCase{ "Stickman", PT_STKM }, FigureCase{ "Fighter", PT_FIGH }),
	[](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });
}
