// Elements whose neighbour scans are tuned for speed end in the particles and the generator state recorded before
// they were tuned: sponges soaking, sharing and boiling, electrons among everything they act on, exotic matter
// beside warp and lava and in a body of its own, repellers pushing liquids and photons, and heat conductors that a
// script made insulators.
#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "SimulationTestSupport.h"

namespace
{
constexpr int32_t SCENE_SEED = 4321;

// Each particle of type t within the rectangle gets set(particle) applied.
template<typename Set>
void SetEach(Simulation& sim, int t, Set set)
{
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		if (sim.parts[i].type == t)
		{
			set(sim.parts[i]);
		}
	}
}

// Dry, wet, full and hand-set sponges of every temperature, with water, salt water, bubbly water and paste on
// their sides, fire below and a patch of high pressure.
void BuildSponges(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 11);
	sim.SetEdgeMode(1);
	scene::FillRect(sim, PT_SPNG, 100, 100, 300, 200);
	SetEach(sim, PT_SPNG, [&](Particle& sponge) {
		int kind = values.Between(0, 9);
		sponge.life = kind < 4 ? 0 : kind < 8 ? values.Between(0, 60) : kind == 8 ? -values.Between(1, 5) : 1 << 30;
		sponge.temp = float(values.Between(250, 420));
	});
	scene::FillRect(sim, PT_WATR, 100, 80, 300, 99);
	scene::FillRect(sim, PT_SLTW, 80, 100, 99, 200);
	scene::FillRect(sim, PT_CBNW, 301, 100, 320, 150);
	scene::FillRect(sim, PT_PSTE, 301, 151, 320, 200);
	scene::FillRect(sim, PT_FIRE, 150, 201, 250, 210);
	for (int cy = 140 / CELL; cy < 160 / CELL; cy++)
	{
		for (int cx = 200 / CELL; cx < 240 / CELL; cx++)
		{
			sim.pressureMap[cy][cx] = 5.0f;
		}
	}
}

// Electrons among a field of everything they act on and of things they pass by, and a cloud of electrons alone.
void BuildElectrons(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 13);
	sim.SetEdgeMode(1);
	const int targets[] = {PT_GLAS, PT_NEUT, PT_PROT, PT_DEUT, PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW, PT_LCRY, PT_EXOT,
		PT_METL, PT_NBLE, PT_STNE, PT_DUST, PT_INSL};
	for (int y = 100; y < 220; y++)
	{
		for (int x = 100; x < 300; x++)
		{
			if (values.Chance(1, 3))
			{
				sim.CreatePartSimple(x, y, PT_ELEC);
			}
			else if (values.Chance(1, 4))
			{
				sim.CreatePartSimple(x, y, targets[values.Between(0, int(std::size(targets)) - 1)]);
			}
		}
	}
	scene::FillRect(sim, PT_ELEC, 350, 100, 450, 200);
	SetEach(sim, PT_PROT, [&](Particle& proton) { proton.tmp2 = values.Between(0, 3); });
	SetEach(sim, PT_NBLE, [&](Particle& gas) { gas.temp = float(values.Between(2000, 2600)); });
	SetEach(sim, PT_DEUT, [&](Particle& deut) { deut.life = values.Chance(1, 2) ? 6000 : values.Between(0, 100); });
}

// Exotic matter of every excitation, charge and life, with and without protons, beside charged and plain warp,
// lava of gold, titanium and vibranium, and solids it may or may not imitate.
void BuildExoticMatter(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 17);
	sim.SetEdgeMode(1);
	scene::FillRect(sim, PT_EXOT, 100, 100, 300, 200);
	SetEach(sim, PT_EXOT, [&](Particle& exotic) {
		exotic.tmp = values.Between(0, 300);
		exotic.tmp2 = values.Chance(1, 4) ? values.Between(5000, 7000) : values.Between(-5, 300);
		exotic.life = values.Chance(1, 3) ? 1500 : values.Between(900, 1600);
		exotic.ctype = values.Chance(1, 8) ? PT_PROT : 0;
		exotic.temp = float(values.Between(10, 400));
	});
	scene::FillRect(sim, PT_WARP, 100, 201, 200, 206);
	SetEach(sim, PT_WARP, [&](Particle& warp) { warp.tmp2 = values.Between(0, 4000); });
	scene::FillRect(sim, PT_LAVA, 201, 201, 300, 206);
	const int melted[] = {PT_GOLD, PT_TTAN, PT_VIBR, PT_STNE};
	SetEach(sim, PT_LAVA, [&](Particle& lava) { lava.ctype = melted[values.Between(0, 3)]; });
	scene::FillRect(sim, PT_DMND, 90, 100, 99, 200);
	scene::FillRect(sim, PT_BRCK, 301, 100, 310, 200);
}

// A body of plain exotic matter, much of it eager to imitate, with a few of its particles excited, and a few holes
// and pixels of warp, lava and solids inside it; beside it, behind diamond, a small body that carries protons (a
// proton's mark spreads through a whole body within a frame).
void BuildExoticBody(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 23);
	sim.SetEdgeMode(1);
	scene::FillRect(sim, PT_EXOT, 100, 100, 400, 250);
	SetEach(sim, PT_EXOT, [&](Particle& exotic) {
		exotic.tmp = values.Chance(1, 2) ? 250 : values.Between(0, 250);
		exotic.life = values.Chance(1, 300) ? 1500 : values.Chance(1, 2) ? 1400 : 1000;
		exotic.tmp2 = values.Chance(1, 50) ? values.Between(5000, 7000) : values.Between(-5, 300);
	});
	const int inside[] = {PT_NONE, PT_WARP, PT_LAVA, PT_DMND, PT_STNE, PT_PCLN};
	for (int n = 0; n < 120; n++)
	{
		int x = values.Between(105, 395);
		int y = values.Between(105, 245);
		sim.KillPart(PmapIndex(sim.pmap[y][x]));
		int t = inside[values.Between(0, int(std::size(inside)) - 1)];
		if (t != PT_NONE)
		{
			int i = sim.CreatePartSimple(x, y, t);
			sim.parts[i].tmp2 = values.Between(0, 4000);
			sim.parts[i].ctype = values.Chance(1, 2) ? PT_GOLD : PT_VIBR;
		}
	}
	scene::FillRect(sim, PT_DMND, 401, 100, 405, 250);
	scene::FillRect(sim, PT_EXOT, 406, 100, 430, 250);
	SetEach(sim, PT_EXOT, [&](Particle& exotic) {
		if (exotic.x > 405.0f && values.Chance(1, 100))
		{
			exotic.ctype = PT_PROT;
		}
	});
}

// Repellers warm and cold, of no ctype and of dust's or water's, among dust, water, solids and photons.
void BuildRepellers(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator values(SCENE_SEED, 19);
	sim.SetEdgeMode(1);
	for (int y = 100; y < 220; y++)
	{
		for (int x = 100; x < 300; x++)
		{
			int kind = values.Between(0, 9);
			int t = kind < 3 ? PT_RPEL : kind < 5 ? PT_DUST : kind < 7 ? PT_WATR : kind == 7 ? PT_STNE : PT_NONE;
			if (t)
			{
				sim.CreatePartSimple(x, y, t);
			}
			else if (values.Chance(1, 2))
			{
				sim.CreatePartSimple(x, y, PT_PHOT);
			}
		}
	}
	scene::FillRect(sim, PT_RPEL, 350, 100, 450, 200);
	const int ctypes[] = {0, 0, PT_DUST, PT_WATR, PT_PHOT};
	SetEach(sim, PT_RPEL, [&](Particle& repeller) {
		repeller.temp = float(values.Between(100, 450));
		repeller.ctype = ctypes[values.Between(0, 4)];
	});
}

// Conductors, crossed by glass and heat switches and beside metal, of random temperatures; when insulating, a
// script has made the conductor itself carry no heat.
void BuildConductors(Simulation& sim, bool insulating)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator heat(SCENE_SEED, 23);
	sim.SetEdgeMode(1);
	if (insulating)
	{
		sim.elements[PT_HEAC].HeatConduct = 0;
	}
	scene::FillRect(sim, PT_HEAC, 100, 100, 200, 200);
	scene::FillRect(sim, PT_GLAS, 150, 110, 150, 190);
	scene::FillRect(sim, PT_HSWC, 110, 160, 190, 161);
	scene::FillRect(sim, PT_METL, 120, 120, 130, 130);
	for (int y = 170; y < 200; y++)
	{
		for (int x = 100 + y % 3; x < 200; x += 3)
		{
			sim.KillPart(PmapIndex(sim.pmap[y][x]));
		}
	}
	scene::FillRect(sim, PT_PHOT, 160, 175, 180, 185);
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

struct Recorded
{
	uint64_t particles;
	uint64_t nextDraw;
};

void ExpectRecorded(Simulation& sim, const Recorded& recorded, const char* scene)
{
	uint64_t particles = scene::HashParticles(sim);
	uint64_t nextDraw = RandomGenerator::Instance().Next64();
	EXPECT_EQ(particles, recorded.particles) << scene << std::hex << " particles " << particles;
	EXPECT_EQ(nextDraw, recorded.nextDraw) << scene << std::hex << " next draw " << nextDraw;
}

TEST(RecordedNeighbourScans, SpongesEndInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildSponges(*sim);
	scene::StepFrames(*sim, 25);
	EXPECT_GT(sim->elementCount[PT_SPNG], 15000);
	ExpectRecorded(*sim, {0xda23bb7bb1e22ce9ull, 0x9acb74cfd2710d54ull}, "sponges");
}

TEST(RecordedNeighbourScans, ElectronsEndInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildElectrons(*sim);
	scene::StepFrames(*sim, 25);
	EXPECT_GT(sim->elementCount[PT_ELEC], 5000);
	ExpectRecorded(*sim, {0xcf229527bebd9e11ull, 0xffe5cc3023914493ull}, "electrons");
}

TEST(RecordedNeighbourScans, ExoticMatterEndsInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildExoticMatter(*sim);
	scene::StepFrames(*sim, 25);
	EXPECT_GT(sim->elementCount[PT_EXOT], 1000);
	ExpectRecorded(*sim, {0xd651eae41af16253ull, 0x8532309d7debe388ull}, "exotic matter");
}

TEST(RecordedNeighbourScans, ExoticBodyEndsInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildExoticBody(*sim);
	scene::StepFrames(*sim, 25);
	EXPECT_GT(sim->elementCount[PT_EXOT], 30000);
	ExpectRecorded(*sim, {0x5c99a2dc60eec895ull, 0x3a69219588ecfc8aull}, "exotic body");
}

TEST(RecordedNeighbourScans, RepellersEndInTheRecordedParticles)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	BuildRepellers(*sim);
	scene::StepFrames(*sim, 25);
	EXPECT_GT(sim->elementCount[PT_RPEL], 5000);
	ExpectRecorded(*sim, {0x1c2c4305864932e6ull, 0xb407cc5308e10f48ull}, "repellers");
}

TEST(RecordedNeighbourScans, ConductorsEndInTheRecordedParticles)
{
	for (bool insulating : {false, true})
	{
		std::unique_ptr<Simulation> sim = test::MakeSimulation();
		BuildConductors(*sim, insulating);
		scene::StepFrames(*sim, 20);
		Recorded recorded = insulating ? Recorded{0x0280e2eca5edd775ull, 0x7801525dc0cfeda0ull}
									   : Recorded{0x23f530a624cccc1dull, 0xe16f824511835699ull};
		ExpectRecorded(*sim, recorded, insulating ? "insulating" : "conducting");
	}
}
}
