// Shared fixture of the movement tests: element records with the properties the moves depend on, and
// particles placed with a velocity.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"

namespace movement_test
{
// Test-only elements in slots above the defined ones.
constexpr int GRANULAR = 200;
constexpr int LIQUID = 201;
constexpr int BLOCKER = 202;
constexpr int GAS = 203;
constexpr int NEUTRON_ABSORBER = 204;
constexpr int NEUTRON_PENETRABLE = 205;

constexpr float COLLISION = 0.5f;

struct Record
{
	int number;
	int properties;
	int weight;
	int falldown = 0;
};

constexpr int SOLID_WEIGHT = 100;
constexpr int ENERGY_WEIGHT = -1;

// Kinds and weights as the element definitions give them; falldown and collision only where the moves
// read them.
inline const Record RECORDS[] = {
	{GRANULAR, TYPE_PART, 90, 1},
	{LIQUID, TYPE_LIQUID, 30, 2},
	{BLOCKER, TYPE_SOLID, SOLID_WEIGHT},
	{GAS, TYPE_GAS, 1},
	{NEUTRON_ABSORBER, TYPE_SOLID | PROP_NEUTABSORB, SOLID_WEIGHT},
	{NEUTRON_PENETRABLE, TYPE_LIQUID | PROP_NEUTPENETRATE, 30},
	{PT_PHOT, TYPE_ENERGY, ENERGY_WEIGHT},
	{PT_NEUT, TYPE_ENERGY, ENERGY_WEIGHT},
	{PT_ELEC, TYPE_ENERGY, ENERGY_WEIGHT},
	{PT_PROT, TYPE_ENERGY, ENERGY_WEIGHT},
	{PT_GRVT, TYPE_ENERGY, ENERGY_WEIGHT},
	{PT_GLAS, TYPE_SOLID | PROP_NEUTPASS, SOLID_WEIGHT},
	{PT_BGLA, TYPE_PART | PROP_NEUTPASS, 90, 1},
	{PT_METL, TYPE_SOLID | PROP_CONDUCTS, SOLID_WEIGHT},
	{PT_BMTL, TYPE_SOLID | PROP_CONDUCTS, SOLID_WEIGHT},
	{PT_PIPE, TYPE_SOLID, SOLID_WEIGHT},
	{PT_PPIP, TYPE_SOLID, SOLID_WEIGHT},
	{PT_VOID, TYPE_SOLID, SOLID_WEIGHT},
	{PT_PVOD, TYPE_SOLID, SOLID_WEIGHT},
	{PT_BHOL, TYPE_SOLID, SOLID_WEIGHT},
	{PT_NBHL, TYPE_SOLID, SOLID_WEIGHT},
	{PT_WHOL, TYPE_SOLID, SOLID_WEIGHT},
	{PT_ANAR, TYPE_PART, 85, 1},
	{PT_DEUT, TYPE_LIQUID | PROP_NEUTPENETRATE, 31, 2},
	{PT_VIBR, TYPE_SOLID, SOLID_WEIGHT},
	{PT_CNCT, TYPE_PART, 55, 1},
	{PT_GBMB, TYPE_PART, 30, 1},
	{PT_CLNE, TYPE_SOLID, SOLID_WEIGHT},
	{PT_PRTI, TYPE_SOLID, SOLID_WEIGHT},
	{PT_GLOW, TYPE_LIQUID, 40, 2},
	{PT_BIZR, TYPE_LIQUID, 30, 2},
	{PT_FILT, TYPE_SOLID, SOLID_WEIGHT},
	{PT_INVIS, TYPE_SOLID, SOLID_WEIGHT},
	{PT_H2, TYPE_GAS, 1},
	{PT_GPMP, TYPE_SOLID, SOLID_WEIGHT},
	{PT_C5, TYPE_SOLID, SOLID_WEIGHT},
	{PT_WOOD, TYPE_SOLID, SOLID_WEIGHT},
	{PT_COAL, TYPE_SOLID, SOLID_WEIGHT},
	{PT_HSWC, TYPE_SOLID, SOLID_WEIGHT},
	{PT_GEL, TYPE_LIQUID, 35, 2},
	{PT_CRMC, TYPE_SOLID, SOLID_WEIGHT},
	{PT_PSCN, TYPE_SOLID | PROP_CONDUCTS, SOLID_WEIGHT},
	{PT_NSCN, TYPE_SOLID | PROP_CONDUCTS, SOLID_WEIGHT},
	{PT_SPRK, TYPE_SOLID, SOLID_WEIGHT},
	{PT_STKM, 0, 50},
	{PT_FIGH, 0, 50},
};

// Resets the element of each record to the defaults, then gives it the record's kind, weight and falldown.
inline void DefineRecords(Simulation& sim, std::span<const Record> records)
{
	for (const Record& record : records)
	{
		Element& element = sim.elements[record.number];
		element = Element();
		element.Enabled = 1;
		element.Properties = record.properties;
		element.Weight = record.weight;
		element.Falldown = record.falldown;
	}
}

// A generator state from a small number. Seed() gives both state words the same value, which makes the
// first draw of Between(0, 1) or Chance(1, 2) always the same; a second, fixed word avoids that.
inline RandomGenerator GeneratorFor(int32_t seed)
{
	return RandomGenerator(uint64_t(uint32_t(seed)), 0x9E3779B97F4A7C15u);
}

// The simulation's generator set from seed, and a copy that replays its draws.
inline RandomGenerator SeedGenerator(int32_t seed)
{
	RandomGenerator::Instance() = GeneratorFor(seed);
	return RandomGenerator::Instance();
}

// The first seed from 1 on whose first draws, as draws makes them, come out true.
inline int32_t FirstSeedWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	for (int32_t seed = 1; seed < 1000000; seed++)
	{
		RandomGenerator generator = GeneratorFor(seed);
		if (draws(generator))
		{
			return seed;
		}
	}
	ADD_FAILURE() << "no seed gives the wanted draws";
	return 1;
}

// The side r = 2 * Between(0, 1) - 1 that the next draw of this generator gives.
inline int NextSide(RandomGenerator generator)
{
	return 2 * generator.Between(0, 1) - 1;
}

class MovementFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		DefineRecords(*sim, RECORDS);
		for (const Record& record : RECORDS)
		{
			sim->elements[record.number].Collision = COLLISION;
		}
		sim->InitCanMove();
		SeedGenerator(1);
	}

	int Place(int t, int x, int y, float vx = 0.0f, float vy = 0.0f)
	{
		int i = sim->CreatePart(-3, x, y, t);
		EXPECT_GE(i, 0) << "no particle at " << x << ", " << y;
		sim->parts[i].vx = vx;
		sim->parts[i].vy = vy;
		return i;
	}

	void PlaceRow(int t, int left, int right, int y)
	{
		for (int x = left; x <= right; x++)
		{
			Place(t, x, y);
		}
	}

	void PlaceBox(int t, int left, int top, int right, int bottom)
	{
		for (int y = top; y <= bottom; y++)
		{
			PlaceRow(t, left, right, y);
		}
	}

	// The movement stage for particle i as the particle loop enters it, with the element of the particle.
	void Step(int i, int nt, float gx = 0.0f, float gy = 0.0f)
	{
		const Particle& p = sim->parts[i];
		sim->UpdateMovement(i, PixelOf(p.x), PixelOf(p.y), p.type, nt, gx, gy);
	}

	int PixelX(int i) const
	{
		return PixelOf(sim->parts[i].x);
	}

	int PixelY(int i) const
	{
		return PixelOf(sim->parts[i].y);
	}

	std::unique_ptr<Simulation> sim = test::MakeSimulation();
};
}
