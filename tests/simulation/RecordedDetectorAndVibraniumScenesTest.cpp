// Elements whose own updates were cut short for speed end in the particles and the generator state recorded
// before: detectors of every element and range among what they look for and what they pass by, out to the field's
// edges, and vibranium of every charge, warm, cold and under pressure, sharing its energy and counting down among
// what breaks, defuses and turns it.
#include <cstdint>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"

namespace
{
constexpr int32_t SCENE_SEED = 4321;

// Detectors looking for nothing, for dust, light, rays, Life cells of a rule or of any, other detectors and water,
// mostly at the usual range, among dust, glass, metal that they spark, rays that light or erase, Life cells, filter
// lines and photons; blocks of them fill two corners of a field without border walls, out to its last pixels.
void BuildDetectors(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator pick(SCENE_SEED, 19);
	sim.SetEdgeMode(2);
	const int wanted[] = {0, 0, PT_DUST, PT_PHOT, PT_BRAY, PT_LIFE, PT_LIFE, PT_DTEC, PT_WATR, PT_GLAS};
	const int ranges[] = {2, 2, 2, 2, 2, 0, 1, 3, 25, -1};
	const int around[] = {PT_DTEC, PT_DTEC, PT_DTEC, PT_DTEC, PT_DTEC, PT_DTEC, PT_DUST, PT_GLAS, PT_BRAY, PT_LIFE,
		PT_FILT, PT_METL, 0, 0, 0};
	scene::FillRect(sim, PT_DTEC, 0, 0, 30, 20);
	scene::FillRect(sim, PT_DTEC, XRES - 20, YRES - 12, XRES - 1, YRES - 1);
	for (int y = 40; y < 200; y++)
	{
		for (int x = 40; x < 300; x++)
		{
			int t = around[pick.Between(0, int(std::size(around)) - 1)];
			if (t)
			{
				sim.CreatePartSimple(x, y, t);
			}
		}
	}
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		Particle& particle = sim.parts[i];
		switch (particle.type)
		{
		case PT_DTEC:
			particle.ctype = wanted[pick.Between(0, int(std::size(wanted)) - 1)];
			particle.tmp = particle.ctype == PT_LIFE ? pick.Between(0, 3) : 0;
			particle.tmp2 = ranges[pick.Between(0, int(std::size(ranges)) - 1)];
			break;
		case PT_BRAY:
			particle.tmp = pick.Between(0, 2);
			particle.ctype = pick.Between(1, 0x3FFFFFFF);
			particle.life = pick.Between(5, 40);
			break;
		case PT_LIFE:
			particle.ctype = pick.Between(0, 4);
			break;
		default:
			break;
		}
	}
	for (int k = 0; k < 400; k++)
	{
		int x = pick.Between(0, XRES - 1);
		int y = pick.Between(0, YRES - 1);
		int photon = sim.CreatePartSimple(x, y, PT_PHOT);
		if (photon >= 0)
		{
			sim.parts[photon].ctype = pick.Between(1, 0x3FFFFFFF);
		}
	}
}

// Vibranium and broken vibranium of random energy (some of it below none, as a save may hold) and temperature, a
// few counting down or defused, in blocks of high and low pressure, with heat conductors, metal, flames, exotic
// matter and anti-air among them and a loose edge of empty pixels.
void BuildVibranium(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator pick(SCENE_SEED, 23);
	sim.SetEdgeMode(1);
	const int kinds[] = {PT_VIBR, PT_VIBR, PT_VIBR, PT_VIBR, PT_VIBR, PT_VIBR, PT_BVBR, PT_BVBR, PT_BVBR, PT_HSWC,
		PT_METL, PT_HFLM, PT_EXOT, PT_ANAR, PT_GLAS, 0, 0};
	for (int y = 60; y < 240; y++)
	{
		for (int x = 60; x < 320; x++)
		{
			int t = (x < 70 || y > 230) && pick.Chance(1, 2) ? 0 : kinds[pick.Between(0, int(std::size(kinds)) - 1)];
			int i = t ? sim.CreatePartSimple(x, y, t) : -1;
			if (i < 0 || (t != PT_VIBR && t != PT_BVBR))
			{
				continue;
			}
			Particle& vibranium = sim.parts[i];
			vibranium.tmp = pick.Chance(1, 8) ? -pick.Between(1, 50) : pick.Between(0, 1200);
			vibranium.temp = float(pick.Between(265, 280));
			vibranium.life = pick.Chance(1, 20) ? pick.Between(1, 750) : 0;
			vibranium.tmp2 = pick.Chance(1, 4);
		}
	}
	for (int cy = 60 / CELL; cy < 240 / CELL; cy++)
	{
		for (int cx = 60 / CELL; cx < 320 / CELL; cx++)
		{
			sim.pressureMap[cy][cx] = float(pick.Between(-4, 4));
		}
	}
}

TEST(RecordedDetectorAndVibraniumScenes, VibraniumEndsInTheRecordedParticlesAndDraws)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildVibranium(*sim);
	EXPECT_GT(sim->elementCount[PT_VIBR], 10000);
	scene::StepFrames(*sim, 20);
	uint64_t hash = scene::HashParticles(*sim);
	uint64_t nextDraw = RandomGenerator::Instance().Next64();
	EXPECT_EQ(hash, 0xf3ddf9969a07cc00ull) << std::hex << "got " << hash;
	EXPECT_EQ(nextDraw, 0xe2e3f889699ac62dull) << std::hex << "got " << nextDraw;
}

TEST(RecordedDetectorAndVibraniumScenes, DetectorsEndInTheRecordedParticlesAndDraws)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildDetectors(*sim);
	EXPECT_GT(sim->elementCount[PT_DTEC], 10000);
	scene::StepFrames(*sim, 12);
	EXPECT_GT(scene::CountSparks(*sim), 10);
	uint64_t hash = scene::HashParticles(*sim);
	uint64_t nextDraw = RandomGenerator::Instance().Next64();
	EXPECT_EQ(hash, 0x2bef82b5d1eb68f2ull) << std::hex << "got " << hash;
	EXPECT_EQ(nextDraw, 0xa10dd650bcfafa5eull) << std::hex << "got " << nextDraw;
}
}
