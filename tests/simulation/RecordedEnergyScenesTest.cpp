// The energy particles' moves, tuned for speed, end in the particles and the generator state recorded before they
// were tuned: photons, protons, neutrons and electrons of every speed, slow to beyond the speed limit, crossing
// a field of walls of every kind, electrified or not, and of the elements they pass, share, swap with, bounce off
// or are absorbed by, under each edge mode.
#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"

namespace
{
constexpr int32_t SCENE_SEED = 8642;
constexpr int SCENE_FRAMES = 25;

constexpr int WALLS[] = {WL_WALL, WL_EWALL, WL_DTECT, WL_STRM, WL_LIQD, WL_ABSRB, WL_POWDR, WL_EHOLE, WL_EHOLE,
	WL_EHOLE, WL_GAS, WL_ENRGY, WL_ENRGY, WL_CNDTW, WL_AIR, WL_NOAIR};
constexpr int OCCUPANTS[] = {PT_GLAS, PT_BGLA, PT_WATR, PT_VOID, PT_PVOD, PT_INVIS, PT_LCRY, PT_GPMP, PT_BHOL,
	PT_WHOL, PT_VIBR, PT_BVBR, PT_FILT, PT_C5, PT_H2, PT_BMTL, PT_CLNE, PT_PRTI, PT_PRTO, PT_WOOD, PT_DEUT, PT_ISOZ,
	PT_QRTZ, PT_GLOW, PT_BIZR, PT_COAL, PT_HSWC, PT_METL, PT_DMND, PT_INSL, PT_PIPE, PT_CRMC, PT_DUST, PT_EXOT,
	PT_TTAN};
constexpr int MOVERS[] = {PT_PHOT, PT_PHOT, PT_PHOT, PT_PROT, PT_NEUT, PT_ELEC, PT_EMBR, PT_GRVT};
// Speeds in tenths of a pixel a frame: below the trace step, just at it, above, and far above the limit.
constexpr int SPEEDS[] = {5, 15, 20, 30, 30, 30, 45, 80, 200, 2000000};

// Walls in one cell of twelve, a fifth of them electrified; an occupant on one pixel of eight and an energy
// particle on one of six, heading anywhere.
void BuildEnergyField(Simulation& sim, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 29);
	sim.SetEdgeMode(edgeMode);
	for (int cy = 1; cy < YCELLS - 1; cy++)
	{
		for (int cx = 1; cx < XCELLS - 1; cx++)
		{
			if (values.Chance(1, 12))
			{
				sim.wallMap[cy][cx] = uint8_t(WALLS[values.Between(0, int(std::size(WALLS)) - 1)]);
				sim.electricityMap[cy][cx] = uint8_t(values.Chance(1, 5) ? values.Between(1, 12) : 0);
			}
		}
	}
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (values.Chance(1, 8))
			{
				sim.CreatePartSimple(x, y, OCCUPANTS[values.Between(0, int(std::size(OCCUPANTS)) - 1)]);
			}
			if (!values.Chance(1, 6))
			{
				continue;
			}
			int i = sim.CreatePartSimple(x, y, MOVERS[values.Between(0, int(std::size(MOVERS)) - 1)]);
			if (i < 0)
			{
				continue;
			}
			float speed = float(SPEEDS[values.Between(0, int(std::size(SPEEDS)) - 1)]) * 0.1f;
			float cosine = float(values.Between(-100, 100)) * 0.01f;
			float sine = float(values.Between(-100, 100)) * 0.01f;
			sim.parts[i].vx = speed * cosine;
			sim.parts[i].vy = speed * sine;
		}
	}
}

TEST(RecordedEnergyScenes, EnergyFieldEndsInTheRecordedParticlesAndDraws)
{
	struct Case
	{
		int edgeMode;
		uint64_t particles;
		uint64_t nextDraw;
	};
	const Case cases[] = {
		{0, 0x6b8e4bb5627e955dull, 0x5a6e1342ee6276edull},
		{1, 0x0fefe41931fedd03ull, 0x7c62622906d36088ull},
		{2, 0x3901491bdc533f91ull, 0x760ed595d19863b2ull},
	};
	for (const Case& run : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildEnergyField(*sim, run.edgeMode);
		scene::StepFrames(*sim, SCENE_FRAMES);
		EXPECT_GT(sim->elementCount[PT_PHOT], 1000) << "edge mode " << run.edgeMode;
		uint64_t particles = scene::HashParticles(*sim);
		uint64_t nextDraw = RandomGenerator::Instance().Next64();
		EXPECT_EQ(particles, run.particles) << "edge mode " << run.edgeMode << std::hex << " particles " << particles;
		EXPECT_EQ(nextDraw, run.nextDraw) << "edge mode " << run.edgeMode << std::hex << " next draw " << nextDraw;
	}
}
}
