// A field of running wide pipes, every fourth pipe particle loaded, against the field full of DUST in the same
// run, with the ratio of their median frames; and one powered-pipe flood over a field-wide region beside them.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"
#include "simulation/elements/PPIP.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 100;
constexpr int MEASURED_FRAMES = 40;
// Horizontal pipes this many pixels wide, with one empty row between them.
constexpr int PIPE_WIDTH = 8;
constexpr int COLOUR_SHIFT = 18;
constexpr int LOADED_EVERY = 4;
// The marks the flood sets for PSCN, NSCN and INST sparks.
constexpr uint32_t FLOOD_MARKS = 0x80000000u | 0x40000000u | 0x20000000u;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

double FrameSeconds(Simulation& sim)
{
	auto start = Clock::now();
	StepFrame(sim);
	return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times)
{
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

std::unique_ptr<Simulation> WalledField()
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	return sim;
}

void WarmUp(Simulation& sim)
{
	for (int frame = 0; frame < WARM_UP_FRAMES; frame++)
	{
		StepFrame(sim);
	}
}

// Pipes already built and running: the colour pattern runs along each pipe, so loads travel along x. Without
// gaps the whole field is one region of pipe.
std::unique_ptr<Simulation> PipeField(int t, bool gaps)
{
	std::unique_ptr<Simulation> sim = WalledField();
	int placed = 0;
	for (int y = scene::FIELD_FIRST; y <= scene::FIELD_LAST_Y; y++)
	{
		if (gaps && (y - scene::FIELD_FIRST) % (PIPE_WIDTH + 1) == PIPE_WIDTH)
		{
			continue;
		}
		for (int x = scene::FIELD_FIRST; x <= scene::FIELD_LAST_X; x++)
		{
			int i = sim->CreatePart(-1, x, y, t);
			if (i < 0)
			{
				continue;
			}
			Particle& pipe = sim->parts[i];
			pipe.life = 0;
			pipe.tmp = (1 + x % 3) << COLOUR_SHIFT;
			if (placed++ % LOADED_EVERY == 0)
			{
				pipe.ctype = PT_DUST;
				pipe.temp = 300.0f;
			}
		}
	}
	return sim;
}

double dustMedian = 0.0;

double DustFrameSeconds()
{
	if (dustMedian)
	{
		return dustMedian;
	}
	static const double seconds = [] {
		std::unique_ptr<Simulation> sim = WalledField();
		scene::FillField(*sim, PT_DUST);
		WarmUp(*sim);
		std::vector<double> times;
		for (int frame = 0; frame < MEASURED_FRAMES; frame++)
		{
			times.push_back(FrameSeconds(*sim));
		}
		return Median(times);
	}();
	return seconds;
}

void Report(benchmark::State& state, const std::vector<double>& times)
{
	double median = Median(times);
	state.counters["median_ms"] = median * 1e3;
	state.counters["dust_median_ms"] = DustFrameSeconds() * 1e3;
	state.counters["times_dust_frame"] = median / DustFrameSeconds();
}

void BM_FrameFullDust(benchmark::State& state)
{
	std::unique_ptr<Simulation> sim = WalledField();
	scene::FillField(*sim, PT_DUST);
	WarmUp(*sim);
	std::vector<double> times;
	for (auto _ : state)
	{
		double elapsed = FrameSeconds(*sim);
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
	}
	dustMedian = Median(times);
	Report(state, times);
}

void BM_FrameRunningPipes(benchmark::State& state)
{
	std::unique_ptr<Simulation> sim = PipeField(PT_PIPE, true);
	WarmUp(*sim);
	std::vector<double> times;
	for (auto _ : state)
	{
		double elapsed = FrameSeconds(*sim);
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
	}
	Report(state, times);
	state.counters["loads"] = double(sim->elementCount[PT_PIPE]) / LOADED_EVERY;
}

// The marks are cleared, untimed, before each flood, so that every flood covers the whole region; a flood over
// the whole field takes long enough that a few are plenty.
void BM_PoweredPipeFlood(benchmark::State& state)
{
	std::unique_ptr<Simulation> sim = PipeField(PT_PPIP, false);
	std::vector<double> times;
	for (auto _ : state)
	{
		for (int i = 0; i <= sim->lastParticleIndex; i++)
		{
			sim->parts[i].tmp = int32_t(uint32_t(sim->parts[i].tmp) & ~FLOOD_MARKS);
		}
		auto start = Clock::now();
		Element_PPIP::floodPowerState(sim.get(), scene::FIELD_FIRST, scene::FIELD_FIRST, PT_PSCN);
		double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
	}
	Report(state, times);
}
}

BENCHMARK(BM_FrameFullDust)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameRunningPipes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PoweredPipeFlood)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
