// The heaviest element update beside the plainest: a field full of dry GEL, each particle pulling at its 5 x 5
// neighbours, against the field full of DUST, with the ratio of their median frames. The GEL benchmark steps a
// DUST field between its own frames and times both, so that the ratio compares frames run under the same load of
// a shared machine.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Frames a filled field runs, untimed, before it is measured: the first frames from rest do less work than the
// field's steady state.
constexpr int WARM_UP_FRAMES = 100;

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

// A field stepped with a generator of its own, so that two fields stepped in turn each draw what it would alone.
struct Field
{
	std::unique_ptr<Simulation> sim;
	RandomGenerator random;
};

Field OwnField(int t)
{
	std::unique_ptr<Simulation> sim = FullField(t);
	return {std::move(sim), RandomGenerator::Instance()};
}

double FrameSeconds(Field& field)
{
	std::swap(RandomGenerator::Instance(), field.random);
	double elapsed = FrameSeconds(*field.sim);
	std::swap(RandomGenerator::Instance(), field.random);
	return elapsed;
}

double Median(std::vector<double> times)
{
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

double Fastest(const std::vector<double>& times)
{
	return *std::min_element(times.begin(), times.end());
}

void BM_FrameFullDust(benchmark::State& state)
{
	std::unique_ptr<Simulation> sim = FullField(PT_DUST);
	std::vector<double> times;
	for (auto _ : state)
	{
		double elapsed = FrameSeconds(*sim);
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
	}
	state.counters["median_ms"] = Median(times) * 1e3;
	state.counters["particles"] = sim->particleCount;
}

// Each iteration times a DUST frame and then the GEL frame, which alone is the iteration's time.
void BM_FrameFullDryGel(benchmark::State& state)
{
	Field dust = OwnField(PT_DUST);
	Field gel = OwnField(PT_GEL);
	std::vector<double> dustTimes;
	std::vector<double> gelTimes;
	for (auto _ : state)
	{
		dustTimes.push_back(FrameSeconds(dust));
		double elapsed = FrameSeconds(gel);
		state.SetIterationTime(elapsed);
		gelTimes.push_back(elapsed);
	}
	state.counters["median_ms"] = Median(gelTimes) * 1e3;
	state.counters["dust_median_ms"] = Median(dustTimes) * 1e3;
	state.counters["times_dust_frame"] = Median(gelTimes) / Median(dustTimes);
	state.counters["fastest_times_dust_frame"] = Fastest(gelTimes) / Fastest(dustTimes);
	state.counters["particles"] = gel.sim->particleCount;
}
}

BENCHMARK(BM_FrameFullDust)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameFullDryGel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
