// Benchmarks of the frame step: fields filled with DUST or WATR, the mixed scene, battery-fed sparked wires, the
// empty field, the map rebuild of a full DUST field, and one plain read-and-write pass over the particle array as
// the yardstick; also the mixed scene's hash after its frames.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"
#include "ThroughputProbe.h"

namespace
{
using Clock = std::chrono::steady_clock;

void PlainPass(Simulation& sim)
{
	Particle* parts = sim.parts.get();
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		parts[i].vx = parts[i].vx * 0.5f + parts[i].x;
	}
	benchmark::ClobberMemory();
}

// Seconds of one plain pass over the whole particle array, the best of a few, measured once per run.
double PlainPassSeconds()
{
	static const double seconds = [] {
		auto sim = std::make_unique<Simulation>();
		double best = 1e9;
		for (int repeat = 0; repeat < 50; repeat++)
		{
			auto start = Clock::now();
			PlainPass(*sim);
			best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
		}
		return best;
	}();
	return seconds;
}

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// Frames a filled field runs, untimed, before it is measured: the first frames from rest do less work than
// the field's steady state.
constexpr int WARM_UP_FRAMES = 100;

// Runs frames of a scene, built afresh (untimed) every rebuildEvery frames so that a scene that burns and
// drains away is measured as it plays, or once and then warmed up to its steady state; reports milliseconds
// per frame (mean, median, fastest and the median of the quiet frames) and the ratio to one plain pass.
template<typename Build>
std::unique_ptr<Simulation> RunFrames(benchmark::State& state, Build build, int64_t rebuildEvery = 0, int warmUpFrames = 0)
{
	std::unique_ptr<Simulation> sim;
	auto rebuild = [&] {
		sim = std::make_unique<Simulation>();
		RandomGenerator::Instance().Seed(scene::MIXED_SEED);
		build(*sim);
	};
	rebuild();
	for (int frame = 0; frame < warmUpFrames; frame++)
	{
		StepFrame(*sim);
	}
	std::vector<double> times;
	std::vector<throughput::ProbedFrame> timedFrames;
	int64_t frames = 0;
	for (auto _ : state)
	{
		if (rebuildEvery && frames++ == rebuildEvery)
		{
			rebuild();
			frames = 1;
		}
		double probeBefore = throughput::ProbeSeconds();
		auto start = Clock::now();
		StepFrame(*sim);
		double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
		timedFrames.push_back({elapsed, probeBefore, throughput::ProbeSeconds()});
	}
	double perFrame = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
	std::sort(times.begin(), times.end());
	state.counters["ms_per_frame"] = perFrame * 1e3;
	// On a shared machine the mean takes in other programs' time; the median and the fastest frame come
	// closer to the code's own.
	state.counters["median_ms"] = times[times.size() / 2] * 1e3;
	state.counters["fastest_ms"] = times.front() * 1e3;
	auto [quietMedian, quietFrames] = throughput::QuietMedian(timedFrames);
	state.counters["quiet_median_ms"] = quietMedian * 1e3;
	state.counters["quiet_frames"] = double(quietFrames);
	state.counters["fastest_probe_ms"] = throughput::FastestProbe(timedFrames) * 1e3;
	state.counters["pass_ms"] = PlainPassSeconds() * 1e3;
	state.counters["frame_per_pass"] = perFrame / PlainPassSeconds();
	state.counters["particles"] = sim->particleCount;
	return sim;
}

// Walled edges keep a filled field full: nothing falls out at the bottom.
void FillWalledField(Simulation& sim, int t)
{
	sim.SetEdgeMode(1);
	scene::FillField(sim, t);
}

void BM_FrameFullDust(benchmark::State& state)
{
	RunFrames(state, [](Simulation& sim) { FillWalledField(sim, PT_DUST); }, 0, WARM_UP_FRAMES);
}

void BM_FrameFullWater(benchmark::State& state)
{
	RunFrames(state, [](Simulation& sim) { FillWalledField(sim, PT_WATR); }, 0, WARM_UP_FRAMES);
}

void BM_FrameMixed(benchmark::State& state)
{
	RunFrames(state, [](Simulation& sim) { scene::BuildMixedScene(sim); }, scene::MIXED_FRAMES);
}

// The battery-fed wires after their warm-up, when about half the metal is a spark; labelled with the field's hash
// after the warm-up, which the determinism test pins.
void BM_FrameSparkedWires(benchmark::State& state)
{
	uint64_t hash = 0;
	int sparksAfterWarmUp = 0;
	auto sim = RunFrames(state, [&](Simulation& field) {
		scene::RunSparkedWires(field);
		hash = scene::HashParticles(field);
		sparksAfterWarmUp = scene::CountSparks(field);
	});
	state.counters["sparks"] = sparksAfterWarmUp;
	state.counters["sparks_at_end"] = scene::CountSparks(*sim);
	char label[64];
	std::snprintf(label, sizeof(label), "hash after %d frames: %016" PRIx64, scene::SPARKED_WIRE_WARM_UP_FRAMES, hash);
	state.SetLabel(label);
}

void BM_FrameEmpty(benchmark::State& state)
{
	RunFrames(state, [](Simulation&) {});
}

// The map rebuild alone in frames of a full DUST field, the particle loop run untimed between rebuilds, so that the
// caches hold what they hold when a frame's rebuild starts.
void BM_RebuildFullDust(benchmark::State& state)
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	FillWalledField(*sim, PT_DUST);
	for (int frame = 0; frame < WARM_UP_FRAMES; frame++)
	{
		StepFrame(*sim);
	}
	std::vector<double> times;
	for (auto _ : state)
	{
		auto start = Clock::now();
		sim->RecalcParticleMaps(true);
		double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(elapsed);
		times.push_back(elapsed);
		sim->UpdateParticles(0, MAX_PARTICLES);
	}
	std::sort(times.begin(), times.end());
	state.counters["median_ms"] = times[times.size() / 2] * 1e3;
	state.counters["fastest_ms"] = times.front() * 1e3;
}

void BM_PlainParticlePass(benchmark::State& state)
{
	auto sim = std::make_unique<Simulation>();
	for (auto _ : state)
	{
		PlainPass(*sim);
	}
}

// The hash to compare with the determinism test of the test build.
void BM_MixedSceneHash(benchmark::State& state)
{
	uint64_t hash = 0;
	for (auto _ : state)
	{
		auto sim = std::make_unique<Simulation>();
		scene::RunMixedScene(*sim);
		hash = scene::HashParticles(*sim);
	}
	char label[64];
	std::snprintf(label, sizeof(label), "hash after %d frames: %016" PRIx64, scene::MIXED_FRAMES, hash);
	state.SetLabel(label);
}
}

BENCHMARK(BM_FrameFullDust)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameFullWater)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameMixed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameSparkedWires)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RebuildFullDust)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PlainParticlePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedSceneHash)->Iterations(1)->Unit(benchmark::kMillisecond);
