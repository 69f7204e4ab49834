// Counts the instructions of the frame step exactly, where wall-clock time on a shared machine cannot: runs a
// filled field for some frames uninstrumented, then frames under callgrind's instrumentation. Run it through
// tools/count-frame-instructions.sh.
//
// frame_instructions dust|water|mixed|empty WARM MEASURED
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <valgrind/callgrind.h>

#include "../tests/simulation/SimulationScenes.h"

int main(int argc, char** argv)
{
	bool dust = argc == 4 && std::strcmp(argv[1], "dust") == 0;
	bool water = argc == 4 && std::strcmp(argv[1], "water") == 0;
	bool mixed = argc == 4 && std::strcmp(argv[1], "mixed") == 0;
	bool empty = argc == 4 && std::strcmp(argv[1], "empty") == 0;
	if (!dust && !water && !mixed && !empty)
	{
		std::fprintf(stderr, "usage: %s dust|water|mixed|empty WARM MEASURED\n", argv[0]);
		return 2;
	}
	int warm = std::atoi(argv[2]);
	int measured = std::atoi(argv[3]);
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	if (mixed)
	{
		scene::BuildMixedScene(*sim);
	}
	else if (!empty)
	{
		scene::FillField(*sim, dust ? PT_DUST : PT_WATR);
	}
	for (int frame = 0; frame < warm + measured; frame++)
	{
		if (frame == warm)
		{
			CALLGRIND_START_INSTRUMENTATION;
		}
		sim->BeginFrame();
		sim->UpdateParticles(0, MAX_PARTICLES);
		sim->EndFrame();
	}
	CALLGRIND_STOP_INSTRUMENTATION;
	std::printf("%d particles\n", sim->particleCount);
	return 0;
}
