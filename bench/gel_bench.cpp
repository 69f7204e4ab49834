// The heaviest element update beside the plainest: a field full of dry GEL, each particle pulling at its 5 x 5
// neighbours, against the field full of DUST, in the same run, with the ratio of their median frames.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Frames a filled field runs, untimed, before it is measured: the first frames from rest do less work than the
// field's steady state.
constexpr int WARM_UP_FRAMES = 100;
constexpr int MEASURED_FRAMES = 40;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// A field filled edge to edge with element t behind walled edges, so that nothing falls out, and warmed up.
std::unique_ptr<Simulation> FullField(int t)
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	scene::FillField(*sim, t);
	for (int frame = 0; frame < WARM_UP_FRAMES; frame++)
	{
		StepFrame(*sim);
	}
	return sim;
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

// The median frame of the full DUST field: the DUST benchmark's latest when it ran first in this run, else
// measured once here.
double dustMedian = 0.0;

double DustFrameSeconds()
{
	if (dustMedian)
	{
		return dustMedian;
	}
	static const double seconds = [] {
		std::unique_ptr<Simulation> sim = FullField(PT_DUST);
		std::vector<double> times;
		for (int frame = 0; frame < MEASURED_FRAMES; frame++)
		{
			times.push_back(FrameSeconds(*sim));
		}
		return Median(times);
	}();
	return seconds;
}

void RunFullField(benchmark::State& state, int t)
{
	std::unique_ptr<Simulation> sim = FullField(t);
	std::vector<double> times;
	for (auto _ : state)
	{
		double elapsed = FrameSeconds(*sim);
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
	}
	double median = Median(times);
	if (t == PT_DUST)
	{
		dustMedian = median;
	}
	state.counters["median_ms"] = median * 1e3;
	state.counters["dust_median_ms"] = DustFrameSeconds() * 1e3;
	state.counters["times_dust_frame"] = median / DustFrameSeconds();
	state.counters["particles"] = sim->particleCount;
}

void BM_FrameFullDust(benchmark::State& state)
{
	RunFullField(state, PT_DUST);
}

void BM_FrameFullDryGel(benchmark::State& state)
{
	RunFullField(state, PT_GEL);
}
}

BENCHMARK(BM_FrameFullDust)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameFullDryGel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
