// Soups of the elements whose neighbour scans were tuned for speed end in the particles recorded before they were
// tuned: switches, delays, powered clones, sensors and fuses among sparks, conductors and insulators, and
// antimatter, snow, carbon dioxide, caustic gas and virus among what they react with, each from a seed.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "SimulationScenes.h"
#include "simulation/elements/SPRK.h"

namespace
{
constexpr int32_t SCENE_SEED = 4321;
constexpr int SOUP_LEFT = 60;
constexpr int SOUP_TOP = 60;
constexpr int SOUP_RIGHT = 259;
constexpr int SOUP_BOTTOM = 219;
// Stands for a pixel left empty, and for a spark on a conductor of the spark's ctype.
constexpr int EMPTY = 0;
constexpr int SPARK_ON = -1;

// Each pixel of the soup's rectangle takes a kind drawn from the table, where a kind listed more often comes more
// often; setUp then gives the new particle its fields.
template<typename SetUp>
void FillSoup(Simulation& sim, RandomGenerator& soup, const std::vector<int>& kinds, SetUp setUp)
{
	for (int y = SOUP_TOP; y <= SOUP_BOTTOM; y++)
	{
		for (int x = SOUP_LEFT; x <= SOUP_RIGHT; x++)
		{
			int kind = kinds[size_t(soup.Between(0, int(kinds.size()) - 1))];
			if (kind == EMPTY)
			{
				continue;
			}
			int i = sim.CreatePart(-1, x, y, kind == SPARK_ON ? PT_METL : kind);
			if (i >= 0)
			{
				setUp(i, kind);
			}
		}
	}
}

// Switches, delays, powered clones, sensors of every mode and range and fuses of every state, among metal and
// silicon sparks, conductors, insulators and silicon rays, at temperatures around the sensors'.
void BuildDeviceSoup(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator soup(SCENE_SEED, 11);
	sim.SetEdgeMode(1);
	std::vector<int> kinds{PT_SWCH, PT_SWCH, PT_SWCH, PT_SWCH, PT_DLAY, PT_DLAY, PT_DLAY, PT_DLAY, PT_PCLN, PT_PCLN,
		PT_PCLN, PT_TSNS, PT_TSNS, PT_FSEP, PT_FSEP, PT_FSEP, PT_METL, PT_METL, PT_PSCN, PT_NSCN, PT_INSL, PT_BRAY,
		SPARK_ON, SPARK_ON, EMPTY, EMPTY, EMPTY};
	FillSoup(sim, soup, kinds, [&](int i, int kind) {
		Particle& particle = sim.parts[i];
		particle.temp = float(soup.Between(250, 450));
		switch (kind)
		{
		case PT_SWCH:
			particle.life = soup.Between(0, 14);
			break;
		case PT_DLAY:
			particle.life = soup.Chance(1, 3) ? soup.Between(1, 30) : 0;
			particle.temp = float(soup.Between(273, 320));
			break;
		case PT_PCLN:
			particle.life = soup.Between(0, 10);
			particle.ctype = soup.Chance(1, 3) ? PT_METL : 0;
			break;
		case PT_TSNS:
			particle.tmp = soup.Between(0, 2);
			particle.tmp2 = soup.Between(0, 4);
			particle.life = soup.Chance(1, 4);
			break;
		case PT_FSEP:
			particle.life = soup.Chance(1, 5) ? soup.Between(30, 60) : 50;
			particle.temp = soup.Chance(1, 10) ? 700.0f : 295.0f;
			break;
		case PT_BRAY:
			particle.tmp = soup.Chance(1, 2) ? 2 : 0;
			break;
		case SPARK_ON:
		{
			int ctype = soup.Chance(1, 2) ? PT_METL : soup.Chance(1, 2) ? PT_PSCN : PT_NSCN;
			int x = PixelOf(particle.x);
			int y = PixelOf(particle.y);
			sim.ChangePartType(i, x, y, ctype);
			Element_SPRK::sparkPlain(&sim, i, x, y);
			particle.life = soup.Between(0, 4);
			break;
		}
		default:
			break;
		}
	});
}

// Sensors of every mode, of ranges up to 6, in metal that they neither sense nor skip, among few sensed particles:
// glass of random temperatures and photons, so that what a sensor sees hangs on single pixels at the edge of its box.
void BuildSensorsInMetal(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator soup(SCENE_SEED, 17);
	sim.SetEdgeMode(1);
	std::vector<int> kinds(100, PT_METL);
	for (int k = 0; k < 40; k++)
	{
		kinds[size_t(k)] = PT_TSNS;
	}
	kinds[40] = PT_GLAS;
	kinds[41] = PT_PHOT;
	kinds[42] = EMPTY;
	FillSoup(sim, soup, kinds, [&](int i, int kind) {
		Particle& particle = sim.parts[i];
		particle.temp = float(soup.Between(250, 450));
		if (kind == PT_TSNS)
		{
			particle.tmp = soup.Chance(1, 2) ? 0 : 2;
			particle.tmp2 = soup.Between(1, 6);
		}
	});
}

// Sensors of every mode and of ranges up to 6, spread over empty pixels with a little metal, which they neither
// sense nor skip, among very few sensed particles: glass of random temperatures and photons, so that what a sensor
// sees hangs on single pixels anywhere in its box.
void BuildSparseSensors(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator soup(SCENE_SEED, 17);
	sim.SetEdgeMode(1);
	std::vector<int> kinds(1000, EMPTY);
	std::fill(kinds.begin(), kinds.begin() + 450, PT_TSNS);
	std::fill(kinds.begin() + 450, kinds.begin() + 480, PT_METL);
	std::fill(kinds.begin() + 480, kinds.begin() + 485, PT_GLAS);
	std::fill(kinds.begin() + 485, kinds.begin() + 488, PT_PHOT);
	FillSoup(sim, soup, kinds, [&](int i, int kind) {
		Particle& particle = sim.parts[i];
		particle.temp = float(soup.Between(250, 450));
		if (kind == PT_TSNS)
		{
			particle.tmp = soup.Chance(1, 2) ? 0 : 2;
			particle.tmp2 = soup.Between(1, 6);
		}
	});
}

// Antimatter, snow, carbon dioxide with and without water, caustic gas of every strength and virus with and
// without a cure, among salt, salt water, fire, waters, gas under pressure, clones, glass, diamond and powders.
void BuildGasSoup(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SCENE_SEED);
	RandomGenerator soup(SCENE_SEED, 13);
	sim.SetEdgeMode(1);
	std::vector<int> kinds{PT_AMTR, PT_AMTR, PT_AMTR, PT_SNOW, PT_SNOW, PT_SNOW, PT_CO2, PT_CO2, PT_CO2, PT_CAUS,
		PT_CAUS, PT_CAUS, PT_VIRS, PT_VIRS, PT_SALT, PT_SLTW, PT_FIRE, PT_WATR, PT_DSTW, PT_GAS, PT_PCLN, PT_CLNE,
		PT_GLAS, PT_DMND, PT_DUST, PT_STNE, PT_FRZW, EMPTY, EMPTY, EMPTY, EMPTY};
	FillSoup(sim, soup, kinds, [&](int i, int kind) {
		Particle& particle = sim.parts[i];
		switch (kind)
		{
		case PT_AMTR:
			particle.life = soup.Between(0, 3);
			break;
		case PT_SNOW:
			particle.ctype = soup.Chance(1, 3) ? PT_FRZW : 0;
			break;
		case PT_CO2:
			particle.ctype = soup.Chance(1, 2) ? 5 : 0;
			particle.temp = soup.Chance(1, 20) ? 9800.0f : particle.temp;
			break;
		case PT_CAUS:
			particle.life = soup.Between(0, 100);
			break;
		case PT_VIRS:
			particle.pavg0 = soup.Chance(1, 4) ? float(soup.Between(1, 20)) : 0.0f;
			break;
		default:
			break;
		}
	});
	for (int cy = SOUP_TOP / CELL; cy <= SOUP_BOTTOM / CELL; cy++)
	{
		for (int cx = SOUP_LEFT / CELL; cx <= SOUP_RIGHT / CELL; cx++)
		{
			sim.pressureMap[cy][cx] = float(soup.Between(-5, 250));
		}
	}
}

TEST(RecordedDeviceAndGasScenes, DeviceSoupEndsInTheRecordedParticles)
{
	auto sim = std::make_unique<Simulation>();
	BuildDeviceSoup(*sim);
	EXPECT_GT(sim->elementCount[PT_SWCH], 3000);
	scene::StepFrames(*sim, 30);
	EXPECT_GT(scene::CountSparks(*sim), 100);
	EXPECT_EQ(scene::HashParticles(*sim), 0xd48a066ea61d3c6aull) << std::hex << "got " << scene::HashParticles(*sim);
}

TEST(RecordedDeviceAndGasScenes, GasSoupEndsInTheRecordedParticles)
{
	auto sim = std::make_unique<Simulation>();
	BuildGasSoup(*sim);
	EXPECT_GT(sim->elementCount[PT_CO2], 2000);
	scene::StepFrames(*sim, 30);
	EXPECT_EQ(scene::HashParticles(*sim), 0x86fe68a5ddb0a95cull) << std::hex << "got " << scene::HashParticles(*sim);
}

TEST(RecordedDeviceAndGasScenes, SensorsInMetalEndInTheRecordedParticles)
{
	auto sim = std::make_unique<Simulation>();
	BuildSensorsInMetal(*sim);
	EXPECT_GT(sim->elementCount[PT_TSNS], 10000);
	scene::StepFrames(*sim, 12);
	EXPECT_GT(scene::CountSparks(*sim), 100);
	EXPECT_EQ(scene::HashParticles(*sim), 0xb920b2d6391ebb98ull) << std::hex << "got " << scene::HashParticles(*sim);
}

TEST(RecordedDeviceAndGasScenes, SparseSensorsEndInTheRecordedParticles)
{
	auto sim = std::make_unique<Simulation>();
	BuildSparseSensors(*sim);
	EXPECT_GT(sim->elementCount[PT_TSNS], 10000);
	scene::StepFrames(*sim, 4);
	EXPECT_EQ(scene::HashParticles(*sim), 0x8e86e7cfdfdd873dull) << std::hex << "got " << scene::HashParticles(*sim);
}
}
