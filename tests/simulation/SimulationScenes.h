// Canned scenes that the determinism test and the simulation benchmark run: a mixed scene of dust, water,
// fire, walls and moving air, fields filled edge to edge with one element, and battery-fed metal wires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/RandomGenerator.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

namespace scene
{
constexpr int FIELD_FIRST = 4;
constexpr int FIELD_LAST_X = XRES - 5;
constexpr int FIELD_LAST_Y = YRES - 5;
constexpr int32_t MIXED_SEED = 42;
constexpr int MIXED_FRAMES = 300;

inline void FillRect(Simulation& sim, int t, int left, int top, int right, int bottom)
{
	for (int y = top; y <= bottom; y++)
	{
		for (int x = left; x <= right; x++)
		{
			sim.CreatePartSimple(x, y, t);
		}
	}
}

inline void WallRect(Simulation& sim, int wall, int left, int top, int right, int bottom)
{
	for (int cy = top; cy <= bottom; cy++)
	{
		for (int cx = left; cx <= right; cx++)
		{
			sim.wallMap[cy][cx] = uint8_t(wall);
		}
	}
}

// Every pixel where particles live holds one particle of t.
inline void FillField(Simulation& sim, int t)
{
	FillRect(sim, t, FIELD_FIRST, FIELD_FIRST, FIELD_LAST_X, FIELD_LAST_Y);
}

// A basin of walls with dust and water poured into it, fire between them and a gust of air with a pressure
// blob; ambient heat is on.
inline void BuildMixedScene(Simulation& sim)
{
	sim.aheatEnable = 1;
	WallRect(sim, WL_WALL, 10, 85, 140, 86);
	WallRect(sim, WL_WALL, 10, 50, 11, 84);
	WallRect(sim, WL_WALL, 139, 50, 140, 84);
	WallRect(sim, WL_WALL, 74, 70, 75, 84);
	FillRect(sim, PT_DUST, 80, 60, 160, 120);
	FillRect(sim, PT_WATR, 360, 60, 450, 120);
	FillRect(sim, PT_FIRE, 250, 260, 280, 275);
	FillRect(sim, PT_DUST, 250, 276, 280, 295);
	for (int cy = 20; cy < 40; cy++)
	{
		for (int cx = 90; cx < 120; cx++)
		{
			sim.pressureMap[cy][cx] = 30.0f;
			sim.velocityXMap[cy][cx] = -3.0f;
		}
	}
}

// A cloud from the top left corner of the field to (right, bottom), so that its particles meet the edges, driven
// by gusts of air: cells walled at random from walls, one in wallOneIn, with random air and pressure, and a
// particle of a kind drawn from kinds (0 for none) in each pixel, at a random velocity of up to speed per axis.
struct Cloud
{
	int32_t seed;
	int32_t stream;
	int right;
	int bottom;
	std::vector<int> walls;
	int wallOneIn;
	float gust;
	std::vector<int> kinds;
	float speed;
};

inline void BuildCloud(Simulation& sim, int edgeMode, const Cloud& c)
{
	RandomGenerator::Instance().Seed(c.seed);
	RandomGenerator cloud(c.seed, c.stream);
	sim.SetEdgeMode(edgeMode);
	for (int cy = 1; cy <= c.bottom / CELL; cy++)
	{
		for (int cx = 1; cx <= c.right / CELL; cx++)
		{
			if (cloud.Chance(1, c.wallOneIn))
			{
				sim.wallMap[cy][cx] = uint8_t(c.walls[size_t(cloud.Between(0, int(c.walls.size()) - 1))]);
			}
			sim.velocityXMap[cy][cx] = cloud.Uniform01() * 2.0f * c.gust - c.gust;
			sim.velocityYMap[cy][cx] = cloud.Uniform01() * 2.0f * c.gust - c.gust;
			sim.pressureMap[cy][cx] = float(cloud.Between(-20, 20));
		}
	}
	for (int y = FIELD_FIRST; y <= c.bottom; y++)
	{
		for (int x = FIELD_FIRST; x <= c.right; x++)
		{
			int kind = c.kinds[size_t(cloud.Between(0, int(c.kinds.size()) - 1))];
			if (kind == 0)
			{
				continue;
			}
			int i = sim.CreatePart(-1, x, y, kind);
			if (i < 0)
			{
				continue;
			}
			Particle& particle = sim.parts[i];
			particle.vx = cloud.Uniform01() * (2.0f * c.speed) - c.speed;
			particle.vy = cloud.Uniform01() * (2.0f * c.speed) - c.speed;
		}
	}
}

// The particles of element t among the records.
inline int CountOf(const Simulation& sim, int t)
{
	int n = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		n += sim.parts[i].type == t;
	}
	return n;
}

// Whole frames as the game steps them, without drawing.
inline void StepFrames(Simulation& sim, int frames)
{
	for (int frame = 0; frame < frames; frame++)
	{
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
	}
}

// The mixed scene after its canned number of frames from its seed.
inline void RunMixedScene(Simulation& sim, int frames = MIXED_FRAMES)
{
	RandomGenerator::Instance().Seed(MIXED_SEED);
	BuildMixedScene(sim);
	StepFrames(sim, frames);
}

constexpr int SPARKED_WIRE_WARM_UP_FRAMES = 400;

// One-pixel METL wires on every other row of the field, each fed at its left end by a BTRY.
inline void BuildSparkedWires(Simulation& sim)
{
	for (int y = FIELD_FIRST; y <= FIELD_LAST_Y; y += 2)
	{
		sim.CreatePartSimple(FIELD_FIRST, y, PT_BTRY);
		FillRect(sim, PT_METL, FIELD_FIRST + 1, y, FIELD_LAST_X, y);
	}
}

// The sparked wires after their warm-up from the mixed scene's seed: about half the metal is a spark then.
inline void RunSparkedWires(Simulation& sim, int frames = SPARKED_WIRE_WARM_UP_FRAMES)
{
	RandomGenerator::Instance().Seed(MIXED_SEED);
	BuildSparkedWires(sim);
	StepFrames(sim, frames);
}

inline int CountSparks(const Simulation& sim)
{
	int count = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		count += sim.parts[i].type == PT_SPRK;
	}
	return count;
}

// FNV-1a over the bytes of every slot; Particle has no padding.
inline uint64_t HashParticles(const Simulation& sim)
{
	static_assert(sizeof(Particle) == 14 * 4);
	const auto* bytes = reinterpret_cast<const unsigned char*>(sim.parts.get());
	uint64_t hash = 0xCBF29CE484222325ull;
	for (size_t n = 0; n < sizeof(Particle) * MAX_PARTICLES; n++)
	{
		hash = (hash ^ bytes[n]) * 0x100000001B3ull;
	}
	return hash;
}
}
