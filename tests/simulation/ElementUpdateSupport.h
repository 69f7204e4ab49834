// Helpers of the element tests: placing particles, running one update callback, finding seeds, and the
// expected element records.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "SimulationTestSupport.h"
#include "common/RandomGenerator.h"

// Kept in a namespace of their own so that they never meet helpers of the same name in other support headers.
namespace test::element
{
// The nine pixels of the square around and under a particle, each inside it, and the pixels two away along each
// axis and beside them, outside it: for rules that look at the square of one and no further.
struct OffsetFromCentre
{
	int dx;
	int dy;
	bool inSquareOfOne;
};
inline constexpr OffsetFromCentre SQUARE_OF_ONE_AND_BEYOND[] = {{-1, -1, true}, {0, -1, true}, {1, -1, true},
	{-1, 0, true}, {0, 0, true}, {1, 0, true}, {-1, 1, true}, {0, 1, true}, {1, 1, true}, {2, 0, false},
	{2, -1, false}, {2, 1, false}, {-2, 0, false}, {0, 2, false}, {0, -2, false}};

// A new particle of element t at (x, y); fails the test when creation refuses.
inline int Place(Simulation& sim, int t, int x, int y, int v = -1)
{
	int i = sim.CreatePart(-1, x, y, t, v);
	EXPECT_GE(i, 0) << "element " << t << " at " << x << ", " << y;
	return i;
}

// The neighbour counts that the particle loop hands to an update: empty pixels, and empty or foreign ones.
inline void NeighbourCounts(const Simulation& sim, int x, int y, int t, int& s, int& nt)
{
	s = 0;
	nt = 0;
	for (int dx = -1; dx <= 1; dx++)
	{
		for (int dy = -1; dy <= 1; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			uint32_t entry = sim.pmap[y + dy][x + dx];
			s += !entry;
			nt += !entry || PmapType(entry) != t;
		}
	}
}

// Runs update on particle i as the particle loop would, with its rounded position and neighbour counts.
inline int RunUpdate(Simulation& sim, int i, UpdateCallback update)
{
	const Particle& particle = sim.parts[i];
	int x = PixelOf(particle.x);
	int y = PixelOf(particle.y);
	int s = 0;
	int nt = 0;
	NeighbourCounts(sim, x, y, particle.type, s, nt);
	return update(&sim, i, x, y, s, nt, sim.parts.get(), sim.pmap.get());
}

// Runs the update callback of particle i's own element.
inline int RunUpdate(Simulation& sim, int i)
{
	return RunUpdate(sim, i, sim.elements[sim.parts[i].type].Update);
}

// The first seed from 1 up whose generator satisfies the draws the predicate makes; the predicate sees a
// generator seeded as RandomGenerator::Instance() will be.
inline int32_t SeedWhere(const std::function<bool(RandomGenerator&)>& draws)
{
	for (int32_t seed = 1;; seed++)
	{
		RandomGenerator random(0, 0);
		random.Seed(seed);
		if (draws(random))
		{
			return seed;
		}
	}
}

// Seeds the simulation's generator and returns a copy that replays its draws.
inline RandomGenerator SeedInstance(int32_t seed)
{
	RandomGenerator::Instance().Seed(seed);
	return RandomGenerator::Instance();
}

inline int CountOf(const Simulation& sim, int t)
{
	int count = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		count += sim.parts[i].type == t;
	}
	return count;
}

inline int TypeAt(const Simulation& sim, int x, int y)
{
	return PmapType(sim.pmap[y][x]);
}

// True when slot i heads the free list, linked to the head before it: a removal that left the list whole.
inline bool HeadsFreeList(const Simulation& sim, int i, int previousHead)
{
	return sim.firstFreeParticle == i && sim.parts[i].type == 0 && sim.parts[i].life == previousHead;
}

// The fields every definition block sets, with the element's number and definition function.
struct DefinitionRow
{
	int number;
	void (Element::*define)();
	const char* identifier;
	const char* name;
	const char* description;
	uint32_t colour;
	int menuSection, menuVisible, enabled, properties;
	float advection, airDrag, airLoss, loss, collision, gravity, newtonianGravity, diffusion, hotAir;
	int falldown, flammable, explosive, meltable, hardness;
	uint32_t photonReflectWavelengths;
	int weight, heatConduct;
	float lowPressure;
	int lowPressureTransition;
	float highPressure;
	int highPressureTransition;
	float lowTemperature;
	int lowTemperatureTransition;
	float highTemperature;
	int highTemperatureTransition;
};

// One element's record as its definition table gives it.
struct ElementRow : DefinitionRow
{
	UpdateCallback update;
	GraphicsCallback graphics;
	CreateCallback create;
	float temperature;
	int life, tmp;
};

inline void ExpectDefinedFields(const Element& element, const DefinitionRow& row)
{
	EXPECT_EQ(element.Identifier, ByteString(row.identifier));
	EXPECT_EQ(element.Name, ByteString(row.name).WidenToString());
	EXPECT_EQ(element.Description, ByteString(row.description).WidenToString());
	EXPECT_EQ(element.Colour, row.colour);
	EXPECT_EQ(element.MenuSection, row.menuSection);
	EXPECT_EQ(element.MenuVisible, row.menuVisible);
	EXPECT_EQ(element.Enabled, row.enabled);
	EXPECT_EQ(element.Properties, row.properties);
	EXPECT_EQ(element.Advection, row.advection);
	EXPECT_EQ(element.AirDrag, row.airDrag);
	EXPECT_EQ(element.AirLoss, row.airLoss);
	EXPECT_EQ(element.Loss, row.loss);
	EXPECT_EQ(element.Collision, row.collision);
	EXPECT_EQ(element.Gravity, row.gravity);
	EXPECT_EQ(element.NewtonianGravity, row.newtonianGravity);
	EXPECT_EQ(element.Diffusion, row.diffusion);
	EXPECT_EQ(element.HotAir, row.hotAir);
	EXPECT_EQ(element.Falldown, row.falldown);
	EXPECT_EQ(element.Flammable, row.flammable);
	EXPECT_EQ(element.Explosive, row.explosive);
	EXPECT_EQ(element.Meltable, row.meltable);
	EXPECT_EQ(element.Hardness, row.hardness);
	EXPECT_EQ(element.PhotonReflectWavelengths, row.photonReflectWavelengths);
	EXPECT_EQ(element.Weight, row.weight);
	EXPECT_EQ(element.HeatConduct, row.heatConduct);
	EXPECT_EQ(element.LowPressure, row.lowPressure);
	EXPECT_EQ(element.LowPressureTransition, row.lowPressureTransition);
	EXPECT_EQ(element.HighPressure, row.highPressure);
	EXPECT_EQ(element.HighPressureTransition, row.highPressureTransition);
	EXPECT_EQ(element.LowTemperature, row.lowTemperature);
	EXPECT_EQ(element.LowTemperatureTransition, row.lowTemperatureTransition);
	EXPECT_EQ(element.HighTemperature, row.highTemperature);
	EXPECT_EQ(element.HighTemperatureTransition, row.highTemperatureTransition);
}

inline void ExpectRecord(const Element& element, const ElementRow& row)
{
	ExpectDefinedFields(element, row);
	EXPECT_EQ(element.Update, row.update);
	EXPECT_EQ(element.Graphics, row.graphics);
	EXPECT_EQ(element.Create, row.create);
	EXPECT_EQ(element.CreateAllowed, nullptr);
	EXPECT_EQ(element.ChangeType, nullptr);
	EXPECT_EQ(element.CtypeDraw, nullptr);
	EXPECT_EQ(element.IconDraw, nullptr);
	EXPECT_EQ(element.DefaultProperties.temp, row.temperature);
	EXPECT_EQ(element.DefaultProperties.life, row.life);
	EXPECT_EQ(element.DefaultProperties.tmp, row.tmp);
	EXPECT_EQ(element.DefaultProperties.ctype, 0);
	EXPECT_EQ(element.DefaultProperties.tmp2, 0);
}

// Each row against a freshly defined record and against the process-wide table.
inline void ExpectRecords(std::initializer_list<ElementRow> rows)
{
	for (const ElementRow& row : rows)
	{
		SCOPED_TRACE(row.identifier);
		Element element;
		(element.*row.define)();
		ExpectRecord(element, row);
		ExpectRecord(GetElementTable()[row.number], row);
	}
}

// Calls check(dx, dy) for every pixel of the 5 x 5 square around a particle but its own, each traced by its offset.
template<typename Check>
void ForEachOtherPixelOfTheSquare(Check check)
{
	for (int dx = -2; dx <= 2; dx++)
	{
		for (int dy = -2; dy <= 2; dy++)
		{
			if (!dx && !dy)
			{
				continue;
			}
			SCOPED_TRACE(testing::Message() << dx << ", " << dy);
			check(dx, dy);
		}
	}
}
}
