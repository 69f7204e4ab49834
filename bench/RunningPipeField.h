// A field of running wide pipes, the colour pattern along each pipe and every fourth pipe particle loaded, which the
// pipe benchmark times and the instruction counter counts.
#pragma once

#include <memory>

#include "../tests/simulation/SimulationScenes.h"

namespace scene
{
// Horizontal pipes this many pixels wide, with one empty row between them.
constexpr int PIPE_WIDTH = 8;
constexpr int PIPE_COLOUR_SHIFT = 18;
constexpr int PIPE_LOADED_EVERY = 4;

// Pipes of element t already built and running: the colour pattern runs along each pipe, so loads travel along x.
// Without gaps the whole field is one region of pipe. Seeds the generator as the other walled fields do.
inline std::unique_ptr<Simulation> RunningPipeField(int t, bool gaps)
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(MIXED_SEED);
	sim->SetEdgeMode(1);
	int placed = 0;
	for (int y = FIELD_FIRST; y <= FIELD_LAST_Y; y++)
	{
		if (gaps && (y - FIELD_FIRST) % (PIPE_WIDTH + 1) == PIPE_WIDTH)
		{
			continue;
		}
		for (int x = FIELD_FIRST; x <= FIELD_LAST_X; x++)
		{
			int i = sim->CreatePart(-1, x, y, t);
			if (i < 0)
			{
				continue;
			}
			Particle& pipe = sim->parts[i];
			pipe.life = 0;
			pipe.tmp = (1 + x % 3) << PIPE_COLOUR_SHIFT;
			if (placed++ % PIPE_LOADED_EVERY == 0)
			{
				pipe.ctype = PT_DUST;
				pipe.temp = 300.0f;
			}
		}
	}
	return sim;
}
}
