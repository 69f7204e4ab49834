// Counts the instructions of the frame step of a field filled with one element exactly, where wall-clock time on
// a shared machine cannot: builds and settles the field as the element sweep does, then runs frames under
// callgrind's instrumentation. Compare a run of DUST with the same frame counts.
//
// valgrind --tool=callgrind --instr-atstart=no element_instructions NAME MEASURED
//
// NAME running-pipes counts the pipe benchmark's field of running pipes instead, settled as the benchmark settles it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <valgrind/callgrind.h>

#include "RunningPipeField.h"

namespace
{
constexpr int SETTLING_FRAMES = 100;
constexpr char RUNNING_PIPES[] = "running-pipes";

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

std::unique_ptr<Simulation> SettledRunningPipes()
{
	std::unique_ptr<Simulation> sim = scene::RunningPipeField(PT_PIPE, true);
	for (int frame = 0; frame < SETTLING_FRAMES; frame++)
	{
		StepFrame(*sim);
	}
	return sim;
}
}

int main(int argc, char** argv)
{
	auto sim = std::make_unique<Simulation>();
	bool pipes = argc == 3 && std::strcmp(argv[1], RUNNING_PIPES) == 0;
	int t = argc == 3 && !pipes ? sim->ElementIdByName(argv[1]) : -1;
	int measured = argc == 3 ? std::atoi(argv[2]) : 0;
	if ((t <= 0 && !pipes) || measured <= 0)
	{
		std::fprintf(stderr, "usage: %s ELEMENT|%s MEASURED\n", argv[0], RUNNING_PIPES);
		return 2;
	}
	if (pipes)
	{
		sim = SettledRunningPipes();
	}
	else
	{
		SettleField(*sim, t);
	}
	CALLGRIND_START_INSTRUMENTATION;
	for (int frame = 0; frame < measured; frame++)
	{
		StepFrame(*sim);
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	std::printf("%d particles\n", sim->particleCount);
	return 0;
}
