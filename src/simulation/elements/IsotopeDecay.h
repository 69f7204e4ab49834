// The decay into a photon that both forms of isotope Z share.
#pragma once

#include <cmath>

#include "common/RandomGenerator.h"
#include "common/Truncation.h"
#include "simulation/Simulation.h"

namespace isotope
{
constexpr int DECAY_CHANCE_DENOMINATOR = 200;
constexpr float SUCTION_FACTOR = -4.0f;
constexpr int SUCTION_CHANCE_DENOMINATOR = 1000;
constexpr int SPEED_MIN = 128;
constexpr int SPEED_MAX = 355;
constexpr float SPEED_UNIT = 0.007874016f;
constexpr int FULL_TURN_DEGREES = 359;
// 3.14159 / 180, a little below a true degree.
constexpr float RADIANS_PER_DEGREE = 0.01745328f;

// Now and then, under negative pressure, particle i at (x, y) becomes a photon flying off in a random direction.
inline void Decay(Simulation* sim, int i, int x, int y)
{
	RandomGenerator& random = RandomGenerator::Instance();
	if (!random.Chance(1, DECAY_CHANCE_DENOMINATOR))
	{
		return;
	}
	int suction = TruncateToInt(sim->pressureMap[y / CELL][x / CELL] * SUCTION_FACTOR);
	if (!random.Chance(suction, SUCTION_CHANCE_DENOMINATOR))
	{
		return;
	}
	sim->CreatePart(i, x, y, PT_PHOT);
	float speed = float(random.Between(SPEED_MIN, SPEED_MAX)) * SPEED_UNIT;
	float angle = float(random.Between(0, FULL_TURN_DEGREES)) * RADIANS_PER_DEGREE;
	sim->parts[i].vx = speed * std::cos(angle);
	sim->parts[i].vy = speed * std::sin(angle);
}
}
