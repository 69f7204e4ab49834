// Counts the instructions of the frame step of a field filled with one element exactly, where wall-clock time on
// a shared machine cannot: builds and settles the field as the element sweep does, then runs frames under
// callgrind's instrumentation. Compare a run of DUST with the same frame counts.
//
// valgrind --tool=callgrind --instr-atstart=no element_instructions NAME MEASURED
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <valgrind/callgrind.h>

#include "../tests/simulation/SimulationScenes.h"

namespace
{
constexpr int SETTLING_FRAMES = 100;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// The same field, seed and settling as the element sweep's, so that its counts explain the sweep's ratios.
void SettleField(Simulation& sim, int t)
{
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim.SetEdgeMode(1);
	scene::FillField(sim, t);
	int before = sim.elementCount[t];
	StepFrame(sim);
	sim.elementRecount = 1;
	StepFrame(sim);
	if (sim.elementCount[t] == before)
	{
		return;
	}
	for (int frame = 0; frame < SETTLING_FRAMES; frame++)
	{
		StepFrame(sim);
	}
}
}

int main(int argc, char** argv)
{
	auto sim = std::make_unique<Simulation>();
	int t = argc == 3 ? sim->ElementIdByName(argv[1]) : -1;
	int measured = argc == 3 ? std::atoi(argv[2]) : 0;
	if (t <= 0 || measured <= 0)
	{
		std::fprintf(stderr, "usage: %s ELEMENT MEASURED\n", argv[0]);
		return 2;
	}
	SettleField(*sim, t);
	CALLGRIND_START_INSTRUMENTATION;
	for (int frame = 0; frame < measured; frame++)
	{
		StepFrame(*sim);
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	std::printf("%d particles\n", sim->particleCount);
	return 0;
}
