// The element passes tuned for speed end in the particles recorded before they were tuned: a gel blob soaking,
// sharing and pulling, gel blocks whose water is even, a soup of Life cells of every type, and heat conductors
// among insulators, each from a seed.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"
#include "simulation/LifeRules.h"

namespace
{
constexpr int32_t SCENE_SEED = 1234;

// Gel of every wetness from dry to full, with water poured on one side, salt water and paste on another and a wet
// sponge inside; when pullsBack the gel also pushes gels back, as a script may make it.
void BuildGelBlob(Simulation& sim, bool pullsBack)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator wetness(SCENE_SEED, 7);
	sim.SetEdgeMode(1);
	if (pullsBack)
	{
		sim.elements[PT_GEL].Properties |= TYPE_PART;
	}
	scene::FillRect(sim, PT_GEL, 100, 180, 220, 280);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		if (sim.parts[i].type == PT_GEL)
		{
			sim.parts[i].tmp = wetness.Between(0, 100);
		}
	}
	scene::FillRect(sim, PT_WATR, 120, 140, 200, 170);
	scene::FillRect(sim, PT_SLTW, 230, 200, 250, 280);
	scene::FillRect(sim, PT_PSTE, 70, 200, 90, 280);
	scene::FillRect(sim, PT_SPNG, 180, 200, 200, 220);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		if (sim.parts[i].type == PT_SPNG)
		{
			sim.parts[i].life = 50;
		}
	}
}

// How a scene's gel pulls: as defined, also pushing gels back, as a script may make it, or as a gel that is no
// liquid, whose pull skips the liquid factor.
enum class GelPull
{
	AsDefined,
	PushingBack,
	NotLiquid,
};

// Blocks of gel whose water is even, so that hardly any moves: dry, alternating 40 and 41 units, and full, with
// hand-set water out of range here and there and a little water poured on the dry block.
void BuildSettledGel(Simulation& sim, GelPull pull)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	sim.SetEdgeMode(1);
	if (pull == GelPull::PushingBack)
	{
		sim.elements[PT_GEL].Properties |= TYPE_PART;
	}
	if (pull == GelPull::NotLiquid)
	{
		sim.elements[PT_GEL].Properties &= ~TYPE_LIQUID;
	}
	scene::FillRect(sim, PT_GEL, 100, 200, 160, 260);
	scene::FillRect(sim, PT_GEL, 170, 200, 230, 260);
	scene::FillRect(sim, PT_GEL, 240, 200, 300, 260);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		Particle& gel = sim.parts[i];
		int x = int(gel.x + 0.5f);
		int y = int(gel.y + 0.5f);
		if (x >= 240)
		{
			gel.tmp = 100;
		}
		else if (x >= 170)
		{
			gel.tmp = 40 + (x + y) % 2;
		}
		if (i % 97 == 0)
		{
			gel.tmp = i % 2 ? -20 : 250;
		}
	}
	scene::FillRect(sim, PT_WATR, 110, 190, 150, 195);
}

// Cells of random types at random over most of the field, across the Life area's wrapping edges, among dust that
// neither counts nor gets a cell, and a few cells of types that do not exist.
void BuildLifeSoup(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator soup(SCENE_SEED, 3);
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if ((x < 60 || x > XRES - 60) && soup.Chance(1, 2))
			{
				sim.CreatePartSimple(x, y, PT_LIFE, soup.Between(0, NGOL - 1));
			}
			else if (x >= 300 && x < 320 && soup.Chance(1, 3))
			{
				sim.CreatePartSimple(x, y, PT_DUST);
			}
			else if (x >= 150 && x < 230 && soup.Chance(1, 2))
			{
				sim.CreatePartSimple(x, y, PT_LIFE, soup.Chance(1, 2) ? 0 : soup.Between(0, NGOL - 1));
			}
		}
	}
	for (int i = 0; i <= sim.lastParticleIndex; i += 997)
	{
		if (sim.parts[i].type == PT_LIFE)
		{
			sim.parts[i].ctype = NGOL + 3;
		}
	}
}

// A block of conductors of random temperatures, crossed by insulating glass and by heat switches, some on, beside
// metal and water that carry heat.
void BuildConductorBlock(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator heat(SCENE_SEED, 5);
	sim.SetEdgeMode(1);
	scene::FillRect(sim, PT_HEAC, 100, 100, 200, 200);
	scene::FillRect(sim, PT_GLAS, 140, 100, 141, 180);
	scene::FillRect(sim, PT_HSWC, 100, 150, 200, 151);
	scene::FillRect(sim, PT_METL, 201, 100, 210, 200);
	scene::FillRect(sim, PT_WATR, 120, 60, 180, 90);
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		Particle& particle = sim.parts[i];
		particle.temp = float(heat.Between(0, 6000));
		if (particle.type == PT_HSWC && heat.Chance(1, 2))
		{
			particle.life = 10;
		}
	}
}

uint64_t HashLifeMap(const Simulation& sim)
{
	uint64_t hash = 0xCBF29CE484222325ull;
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			hash = (hash ^ sim.lifeMap[y][x]) * 0x100000001B3ull;
		}
	}
	return hash;
}

TEST(RecordedElementScenes, GelBlobEndsInTheRecordedParticles)
{
	struct Case
	{
		bool pullsBack;
		uint64_t hash;
	};
	for (const Case& run : {Case{false, 0x26613b5f06d88d17ull}, Case{true, 0x7e52a8b03797ec46ull}})
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildGelBlob(*sim, run.pullsBack);
		scene::StepFrames(*sim, 30);
		EXPECT_GT(sim->elementCount[PT_GEL], 10000);
		EXPECT_EQ(scene::HashParticles(*sim), run.hash)
			<< std::hex << "pulls back " << run.pullsBack << " got " << scene::HashParticles(*sim);
	}
}

TEST(RecordedElementScenes, SettledGelEndsInTheRecordedParticles)
{
	struct Case
	{
		GelPull pull;
		uint64_t hash;
	};
	for (const Case& run : {Case{GelPull::AsDefined, 0x42d75b1521ea41f5ull}, Case{GelPull::PushingBack, 0xb77736d70bbe4500ull},
			 Case{GelPull::NotLiquid, 0x529b6f242770b8c7ull}})
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildSettledGel(*sim, run.pull);
		scene::StepFrames(*sim, 20);
		EXPECT_GT(sim->elementCount[PT_GEL], 10000);
		EXPECT_EQ(scene::HashParticles(*sim), run.hash)
			<< std::hex << "pull " << int(run.pull) << " got " << scene::HashParticles(*sim);
	}
}

TEST(RecordedElementScenes, LifeSoupEndsInTheRecordedParticlesAndLifeMap)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildLifeSoup(*sim);
	scene::StepFrames(*sim, 30);
	EXPECT_GT(sim->elementCount[PT_LIFE], 1000);
	EXPECT_EQ(scene::HashParticles(*sim), 0xa0b6f2ada86c2df3ull) << std::hex << "got " << scene::HashParticles(*sim);
	EXPECT_EQ(HashLifeMap(*sim), 0x03a3e33c9129b172ull) << std::hex << "got " << HashLifeMap(*sim);
}

TEST(RecordedElementScenes, ConductorBlockEndsInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildConductorBlock(*sim);
	scene::StepFrames(*sim, 20);
	EXPECT_EQ(scene::HashParticles(*sim), 0xee2404eeb224f264ull) << std::hex << "got " << scene::HashParticles(*sim);
}
}
