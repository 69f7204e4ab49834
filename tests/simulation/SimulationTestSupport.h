// Shared helpers of the simulation tests: a heap-allocated simulation and element records the tests define.
#pragma once

#include <memory>

#include "simulation/Simulation.h"

namespace test
{
inline std::unique_ptr<Simulation> MakeSimulation()
{
	return std::make_unique<Simulation>();
}

// Gives element t of the simulation's own table an enabled record with these properties and weight,
// then rebuilds the move matrix.
inline Element& DefineElement(Simulation& sim, int t, int properties, int weight = 50)
{
	Element& element = sim.elements[t];
	element = Element();
	element.Identifier = "DEFAULT_PT_TEST" + ByteString(std::to_string(t));
	element.Enabled = 1;
	element.Properties = properties;
	element.Weight = weight;
	sim.InitCanMove();
	return element;
}
}
