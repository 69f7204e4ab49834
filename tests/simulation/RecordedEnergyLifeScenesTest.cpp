// The map rebuild's handling of energy particles whose life counts down ends in the particles, maps, counts and
// generator state recorded before it was tuned: photons, neutrons, electrons, embers and protons with lives of 0,
// 1, 2 and more, in stasis cells closed and opened by charge, on the field's edges and off the field, among plain
// particles, through frames that recount the elements and frames that are paused.
#include <cstdint>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "SimulationScenes.h"

namespace
{
constexpr int32_t SCENE_SEED = 5173;
constexpr int SCENE_FRAMES = 30;
constexpr int RECOUNT_FRAME = 11;
constexpr int PAUSED_FRAME = 17;

constexpr int ENERGY[] = {PT_PHOT, PT_PHOT, PT_NEUT, PT_ELEC, PT_EMBR, PT_PROT};
constexpr int LIVES[] = {0, 1, 1, 2, 2, 3, 4, 40, 1000};
// Charges of stasis cells on either side of the charge that opens them.
constexpr int STASIS_CHARGES[] = {0, 0, 1, 6, 7, 8, 12};
constexpr int OFF_FIELD_EVERY = 97;

uint64_t HashBytes(uint64_t hash, const void* data, size_t size)
{
	const auto* bytes = static_cast<const unsigned char*>(data);
	for (size_t n = 0; n < size; n++)
	{
		hash = (hash ^ bytes[n]) * 0x100000001B3ull;
	}
	return hash;
}

uint64_t HashMaps(const Simulation& sim)
{
	uint64_t hash = 0xCBF29CE484222325ull;
	hash = HashBytes(hash, sim.photons.get(), sizeof(uint32_t) * XRES * YRES);
	hash = HashBytes(hash, sim.pmap.get(), sizeof(uint32_t) * XRES * YRES);
	return HashBytes(hash, sim.stackCount.get(), sizeof(int32_t) * XRES * YRES);
}

uint64_t HashBookkeeping(const Simulation& sim)
{
	uint64_t hash = 0xCBF29CE484222325ull;
	hash = HashBytes(hash, sim.elementCount, sizeof sim.elementCount);
	for (int value : {sim.particleCount, sim.lastParticleIndex, sim.firstFreeParticle})
	{
		hash = HashBytes(hash, &value, sizeof value);
	}
	return hash;
}

bool OnTheEdge(int x, int y)
{
	return x <= 1 || y <= 1 || x >= XRES - 2 || y >= YRES - 2;
}

// Stasis in one cell of five, an energy particle on one pixel of four (one of two on the edges), a DUST particle
// on one of twelve; every so often an energy particle is put off the field.
void BuildEnergyLifeField(Simulation& sim, int edgeMode)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 31);
	sim.SetEdgeMode(edgeMode);
	for (int cy = 1; cy < YCELLS - 1; cy++)
	{
		for (int cx = 1; cx < XCELLS - 1; cx++)
		{
			if (values.Chance(1, 5))
			{
				sim.wallMap[cy][cx] = WL_STASIS;
				sim.electricityMap[cy][cx] =
					uint8_t(STASIS_CHARGES[values.Between(0, int(std::size(STASIS_CHARGES)) - 1)]);
			}
		}
	}
	int placed = 0;
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (values.Chance(1, 12))
			{
				sim.CreatePartSimple(x, y, PT_DUST);
			}
			if (!values.Chance(1, OnTheEdge(x, y) ? 2 : 4))
			{
				continue;
			}
			int i = sim.CreatePartSimple(x, y, ENERGY[values.Between(0, int(std::size(ENERGY)) - 1)]);
			if (i < 0)
			{
				continue;
			}
			Particle& particle = sim.parts[i];
			particle.life =
				values.Chance(1, 3) ? values.Between(0, 60) : LIVES[values.Between(0, int(std::size(LIVES)) - 1)];
			particle.vx = float(values.Between(-30, 30)) * 0.1f;
			particle.vy = float(values.Between(-30, 30)) * 0.1f;
			if (++placed % OFF_FIELD_EVERY == 0)
			{
				particle.x = values.Chance(1, 2) ? -3.0f : float(XRES + 2);
			}
		}
	}
}

// The particle loop's frames, or (without it) rebuilds alone, which count lives down to 0 and past.
void RunScene(Simulation& sim, bool particleLoop)
{
	for (int frame = 0; frame < SCENE_FRAMES; frame++)
	{
		if (frame == RECOUNT_FRAME)
		{
			sim.elementRecount = 1;
		}
		sim.paused = frame == PAUSED_FRAME;
		if (particleLoop)
		{
			test::Tick(sim);
		}
		else
		{
			sim.RecalcParticleMaps(true);
		}
	}
}

TEST(RecordedEnergyLifeScenes, EnergyLifeFieldEndsInTheRecordedState)
{
	struct Case
	{
		int edgeMode;
		bool particleLoop;
		uint64_t particles;
		uint64_t maps;
		uint64_t bookkeeping;
		uint64_t nextDraw;
	};
	const Case cases[] = {
		{0, true, 0xb17a09c9eac6c2aaull, 0x3c4eb5ea964a4cf9ull, 0x31a2aa73e89a7abeull, 0xaa5018bd2a0c4ca4ull},
		{1, true, 0x12b4cc5e1fb4786bull, 0x6dc3d58c06724c49ull, 0x3c7f8c517f565db7ull, 0x799dc36d00187407ull},
		{2, true, 0xede2513683be5644ull, 0xcff04b836fa47611ull, 0xba56ba04871db121ull, 0xa07f0601d900de33ull},
		{1, false, 0x6510484a0dcea596ull, 0x89f1684c654a65d9ull, 0xc7d230031a7f0c73ull, 0x66dcd7d1cba48421ull},
	};
	for (const Case& run : cases)
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildEnergyLifeField(*sim, run.edgeMode);
		RunScene(*sim, run.particleLoop);
		EXPECT_GT(sim->elementCount[PT_PHOT], 1000) << "edge mode " << run.edgeMode;
		uint64_t particles = scene::HashParticles(*sim);
		uint64_t maps = HashMaps(*sim);
		uint64_t bookkeeping = HashBookkeeping(*sim);
		uint64_t nextDraw = RandomGenerator::Instance().Next64();
		std::string where = "edge mode " + std::to_string(run.edgeMode) + (run.particleLoop ? " frames" : " rebuilds");
		EXPECT_EQ(particles, run.particles) << where << std::hex << " particles 0x" << particles;
		EXPECT_EQ(maps, run.maps) << where << std::hex << " maps 0x" << maps;
		EXPECT_EQ(bookkeeping, run.bookkeeping) << where << std::hex << " bookkeeping 0x" << bookkeeping;
		EXPECT_EQ(nextDraw, run.nextDraw) << where << std::hex << " next draw 0x" << nextDraw;
	}
}
}
