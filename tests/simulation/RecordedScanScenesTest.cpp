// Elements whose neighbour scans were cut short end in the particles and the generator state recorded before: flames,
// plasma, lava and sparks among fuels, explosives, coal, thermite and the molten reactions, also after a script has
// changed which materials burn, and life sensors of every mode.
#include <cstdint>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"

namespace
{
constexpr int32_t SCENE_SEED = 4321;

// Sets ctype and temperature of every particle of type t in the rectangle.
void SetMolten(Simulation& sim, int t, int ctype, float temperature, int left, int top, int right, int bottom)
{
	for (int y = top; y <= bottom; y++)
	{
		for (int x = left; x <= right; x++)
		{
			uint32_t entry = sim.pmap[y][x];
			if (entry && PmapType(entry) == t)
			{
				Particle& particle = sim.parts[PmapIndex(entry)];
				particle.ctype = ctype;
				particle.temp = temperature;
			}
		}
	}
}

// Fire over wood and gunpowder, plasma beside coal and nitroglycerine, a packed block of fire and explosives where
// most flames have no empty neighbour, lava poured on dust, thermite, stone and glass, molten iron beside coal, molten
// quartz beside molten clay, molten heat conductor beside hot conductor, and a sparked wire through insulator,
// rubidium and wet sponge.
void BuildBurningScene(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	sim.SetEdgeMode(1);
	scene::FillRect(sim, PT_WOOD, 40, 250, 120, 300);
	scene::FillRect(sim, PT_GUNP, 121, 250, 150, 300);
	scene::FillRect(sim, PT_FIRE, 40, 240, 150, 249);
	scene::FillRect(sim, PT_COAL, 170, 250, 200, 300);
	scene::FillRect(sim, PT_BCOL, 201, 280, 220, 300);
	scene::FillRect(sim, PT_NITR, 221, 280, 230, 300);
	scene::FillRect(sim, PT_PLSM, 170, 240, 230, 249);
	for (int y = 100; y <= 130; y++)
	{
		for (int x = 40; x <= 100; x++)
		{
			sim.CreatePartSimple(x, y, (x + 2 * y) % 5 ? PT_FIRE : PT_GUNP);
		}
	}
	scene::FillRect(sim, PT_DUST, 260, 200, 330, 230);
	scene::FillRect(sim, PT_LAVA, 260, 231, 330, 260);
	scene::FillRect(sim, PT_THRM, 331, 231, 340, 260);
	scene::FillRect(sim, PT_STNE, 260, 261, 300, 280);
	scene::FillRect(sim, PT_GLAS, 301, 261, 340, 280);
	scene::FillRect(sim, PT_LAVA, 360, 250, 400, 300);
	SetMolten(sim, PT_LAVA, PT_IRON, 2500.0f, 360, 250, 400, 300);
	scene::FillRect(sim, PT_COAL, 401, 250, 410, 300);
	scene::FillRect(sim, PT_LAVA, 430, 250, 470, 300);
	SetMolten(sim, PT_LAVA, PT_QRTZ, 3500.0f, 430, 250, 449, 300);
	SetMolten(sim, PT_LAVA, PT_CLST, 3500.0f, 450, 250, 470, 300);
	scene::FillRect(sim, PT_LAVA, 490, 250, 520, 300);
	SetMolten(sim, PT_LAVA, PT_HEAC, 2000.0f, 490, 250, 520, 300);
	scene::FillRect(sim, PT_HEAC, 521, 250, 540, 300);
	SetMolten(sim, PT_HEAC, 0, 1800.0f, 521, 250, 540, 300);
	scene::FillRect(sim, PT_METL, 300, 100, 500, 100);
	scene::FillRect(sim, PT_BTRY, 299, 100, 299, 100);
	scene::FillRect(sim, PT_INSL, 300, 101, 360, 103);
	scene::FillRect(sim, PT_RBDM, 361, 101, 420, 103);
	scene::FillRect(sim, PT_SPNG, 421, 101, 500, 103);
	scene::FillRect(sim, PT_WOOD, 300, 97, 500, 99);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		if (sim.parts[i].type == PT_SPNG)
		{
			sim.parts[i].life = i % 2 ? 30 : 0;
		}
	}
}

// A script's change of what burns: stone catches fire, wood and coal no longer do, and glass counts as explosive
// without burning.
void ChangeWhatBurns(Simulation& sim)
{
	sim.elements[PT_STNE].Flammable = 30;
	sim.elements[PT_WOOD].Flammable = 0;
	sim.elements[PT_COAL].Flammable = 0;
	sim.elements[PT_GLAS].Explosive = 1;
}

// Life sensors of every mode (and one out of range), range and temperature at random, packed in a block and spread
// over the field up to its edges, among dust and metal of random lives, filter lines of random numbers, wires they
// spark, and photons.
void BuildSensorScene(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator pick(SCENE_SEED, 11);
	constexpr int MODES[] = {0, 0, 0, 1, 2, 3, 7};
	constexpr int RANGES[] = {2, 2, 2, 0, 1, 3, 5, 30, -1};
	scene::FillRect(sim, PT_LSNS, 40, 40, 140, 100);
	scene::FillRect(sim, PT_METL, 40, 101, 140, 101);
	for (int y = 0; y < YRES; y += 3)
	{
		for (int x = 0; x < XRES; x += 3)
		{
			int roll = pick.Between(0, 9);
			int t = roll < 3 ? PT_LSNS : roll < 5 ? PT_DUST : roll < 6 ? PT_FILT : roll < 7 ? PT_METL : 0;
			if (t && !sim.pmap[y][x])
			{
				sim.CreatePartSimple(x, y, t);
			}
		}
	}
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		Particle& particle = sim.parts[i];
		if (particle.type == PT_LSNS)
		{
			particle.tmp = MODES[pick.Between(0, 6)];
			particle.tmp2 = RANGES[pick.Between(0, 8)];
			particle.temp = float(pick.Between(26000, 30000)) / 100.0f;
		}
		else if (particle.type == PT_FILT)
		{
			particle.ctype = pick.Between(0x10000000, 0x10000040);
		}
		else if (particle.type != 0)
		{
			particle.life = pick.Between(-5, 40);
		}
	}
	for (int k = 0; k < 300; k++)
	{
		int x = pick.Between(10, XRES - 11);
		int y = pick.Between(10, YRES - 11);
		if (!sim.pmap[y][x])
		{
			sim.CreatePartSimple(x, y, PT_PHOT);
		}
	}
}

TEST(RecordedScanScenes, SensorSceneEndsInTheRecordedParticlesAndDraws)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildSensorScene(*sim);
	scene::StepFrames(*sim, 12);
	EXPECT_GT(sim->elementCount[PT_LSNS], 10000);
	uint64_t hash = scene::HashParticles(*sim);
	uint64_t nextDraw = RandomGenerator::Instance().Next64();
	EXPECT_EQ(hash, 0x8b85763a25c8de30ull) << std::hex << "got " << hash;
	EXPECT_EQ(nextDraw, 0xcf713e5eddf06222ull) << std::hex << "got " << nextDraw;
}

TEST(RecordedScanScenes, BurningSceneEndsInTheRecordedParticlesAndDraws)
{
	struct Case
	{
		bool changesWhatBurns;
		uint64_t hash;
		uint64_t nextDraw;
	};
	for (const Case& run : {Case{false, 0xa059f4520193a856ull, 0x039b6e8150768f81ull},
			 Case{true, 0x975e41f5c1c18ee5ull, 0x715d0b771c60d599ull}})
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildBurningScene(*sim);
		scene::StepFrames(*sim, 12);
		if (run.changesWhatBurns)
		{
			ChangeWhatBurns(*sim);
		}
		scene::StepFrames(*sim, 18);
		EXPECT_GT(sim->elementCount[PT_FIRE], 1000);
		EXPECT_GT(sim->elementCount[PT_LAVA], 1000);
		uint64_t hash = scene::HashParticles(*sim);
		uint64_t nextDraw = RandomGenerator::Instance().Next64();
		EXPECT_EQ(hash, run.hash) << std::hex << "changes what burns " << run.changesWhatBurns << " got " << hash;
		EXPECT_EQ(nextDraw, run.nextDraw) << std::hex << "changes what burns " << run.changesWhatBurns << " got "
										  << nextDraw;
	}
}
}
