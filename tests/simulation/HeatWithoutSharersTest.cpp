// Tests of a conducting particle that finds no neighbour to share its heat with: it takes the mean of itself
// alone, its own temperature clamped into the range, with a negative zero made positive, whether its neighbour
// pixels are empty, hold particles that do not conduct or hold energy particles, which are not in the position map.
#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "FrameTestSupport.h"

namespace
{
// Test-only element numbers, above the defined elements.
constexpr int CONDUCTOR = 300;
constexpr int INSULATOR = 301;
constexpr int GLOWING = 302;

constexpr int X = 100;
constexpr int Y = 100;
constexpr float NEIGHBOUR_TEMP = 300.0f;
constexpr float INFINITE = std::numeric_limits<float>::infinity();

constexpr int OFFSETS[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

struct TemperatureCase
{
	float own;
	float alone;  // the temperature it keeps with nobody to share with
	float withOneConductor;  // after sharing with one neighbour at NEIGHBOUR_TEMP
};

constexpr TemperatureCase TEMPERATURES[] = {
	{-0.0f, 0.0f, 150.0f},
	{0.0f, 0.0f, 150.0f},
	{-50.0f, 0.0f, 125.0f},
	{-1.0e-40f, 0.0f, 150.0f},
	{1.0e-40f, 1.0e-40f, 150.0f},
	{273.5f, 273.5f, 286.75f},
	{MAX_TEMP, MAX_TEMP, 5149.5f},
	{12000.0f, MAX_TEMP, 6150.0f},
	{-12000.0f, 0.0f, 0.0f},
	{INFINITE, MAX_TEMP, MAX_TEMP},
	{-INFINITE, 0.0f, 0.0f},
};

// Neighbours of the particle under test, all of one kind.
enum class Around
{
	NOTHING,
	INSULATORS,
	ENERGY_PARTICLES,
	ONE_CONDUCTOR,
};

// The particle in slot 0 at (X, Y) with its neighbours, after one frame of the particle loop. Among energy
// particles it is one itself, as a photon among photons.
std::unique_ptr<Simulation> RunFrame(float own, Around around)
{
	std::unique_ptr<Simulation> sim = test::MakeSimulation();
	RandomGenerator::Instance().Seed(11);
	// Above the range of the roll, so every particle conducts.
	test::DefineElement(*sim, CONDUCTOR, TYPE_SOLID).HeatConduct = 255;
	test::DefineElement(*sim, INSULATOR, TYPE_SOLID).HeatConduct = 0;
	test::DefineElement(*sim, GLOWING, TYPE_ENERGY).HeatConduct = 255;
	int self = around == Around::ENERGY_PARTICLES ? GLOWING : CONDUCTOR;
	test::PutParticle(*sim, 0, self, float(X), float(Y)).temp = own;
	int slot = 1;
	for (const auto& offset : OFFSETS)
	{
		float x = float(X + offset[0]);
		float y = float(Y + offset[1]);
		if (around == Around::INSULATORS)
		{
			test::PutParticle(*sim, slot++, INSULATOR, x, y).temp = NEIGHBOUR_TEMP;
		}
		else if (around == Around::ENERGY_PARTICLES)
		{
			test::PutParticle(*sim, slot++, GLOWING, x, y).temp = NEIGHBOUR_TEMP;
		}
	}
	if (around == Around::ONE_CONDUCTOR)
	{
		test::PutParticle(*sim, slot, CONDUCTOR, float(X + 1), float(Y + 1)).temp = NEIGHBOUR_TEMP;
	}
	sim->RecalcParticleMaps(false);
	sim->UpdateParticles(0, 0);
	return sim;
}

uint32_t Bits(float value)
{
	return std::bit_cast<uint32_t>(value);
}

TEST(HeatWithoutSharers, KeepsItsOwnTemperatureClampedAndWithoutNegativeZero)
{
	for (const TemperatureCase& c : TEMPERATURES)
	{
		for (Around around : {Around::NOTHING, Around::INSULATORS, Around::ENERGY_PARTICLES})
		{
			float temp = RunFrame(c.own, around)->parts[0].temp;
			EXPECT_EQ(Bits(temp), Bits(c.alone)) << "own " << c.own << ", neighbours of kind " << int(around)
												 << ": " << temp;
		}
	}
}

// The shortcut for a particle alone must not take one that has a neighbour to share with.
TEST(HeatWithoutSharers, SharesWithASingleConductingNeighbour)
{
	for (const TemperatureCase& c : TEMPERATURES)
	{
		std::unique_ptr<Simulation> sim = RunFrame(c.own, Around::ONE_CONDUCTOR);
		EXPECT_EQ(Bits(sim->parts[0].temp), Bits(c.withOneConductor)) << "own " << c.own << ": " << sim->parts[0].temp;
		EXPECT_EQ(Bits(sim->parts[1].temp), Bits(c.withOneConductor)) << "own " << c.own << ": " << sim->parts[1].temp;
	}
}
}
