// Benchmark of a field filled with TNT and lit at one particle: every frame from the lighting to the first frame
// after the last explosion is timed, the field refilled untimed for each run, beside the full DUST frame measured
// in the same run.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"

namespace
{
using Clock = std::chrono::steady_clock;

// The frames after the lighting are bounded: the block goes off within two frames of the flood.
constexpr int MAX_SEQUENCE_FRAMES = 100;
constexpr int DUST_WARM_UP_FRAMES = 100;
constexpr int DUST_MEASURED_FRAMES = 30;

double TimedFrame(Simulation& sim)
{
	auto start = Clock::now();
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median full DUST frame of the run, with walled edges as the simulation benchmark sets it up.
double DustFrameSeconds()
{
	static const double seconds = [] {
		auto sim = std::make_unique<Simulation>();
		RandomGenerator::Instance().Seed(scene::MIXED_SEED);
		sim->SetEdgeMode(1);
		scene::FillField(*sim, PT_DUST);
		for (int frame = 0; frame < DUST_WARM_UP_FRAMES; frame++)
		{
			TimedFrame(*sim);
		}
		std::vector<double> times;
		for (int frame = 0; frame < DUST_MEASURED_FRAMES; frame++)
		{
			times.push_back(TimedFrame(*sim));
		}
		std::sort(times.begin(), times.end());
		return times[times.size() / 2];
	}();
	return seconds;
}

// Where the smoke and ember elements are not in the table yet, the explosion would leave TNT standing; plain
// records of their kind stand in for them then.
void StandInIfMissing(Simulation& sim, int t, int properties, int weight)
{
	Element& element = sim.elements[t];
	if (element.Enabled)
	{
		return;
	}
	element = Element();
	element.Identifier = "DEFAULT_PT_BENCH" + ByteString(std::to_string(t));
	element.Enabled = 1;
	element.Properties = properties;
	element.Weight = weight;
	sim.InitCanMove();
}

std::unique_ptr<Simulation> LitField()
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	StandInIfMissing(*sim, PT_SMKE, TYPE_GAS, 1);
	StandInIfMissing(*sim, PT_EMBR, TYPE_PART, 30);
	sim->SetEdgeMode(1);
	scene::FillField(*sim, PT_BANG);
	sim->parts[PmapIndex(sim->pmap[YRES / 2][XRES / 2])].tmp = 1;
	return sim;
}

int TntLeft(const Simulation& sim)
{
	int left = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		left += sim.parts[i].type == PT_BANG;
	}
	return left;
}

double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// On a shared machine single frames are slowed now and then by other programs, so each frame of the sequence is
// taken as its median over the runs: the slowest of those is the sequence's slowest frame. The slowest single
// frame of all runs is reported beside it.
void BM_LitTntField(benchmark::State& state)
{
	std::vector<std::vector<double>> frameTimes;
	std::vector<double> sequenceTimes;
	double slowestSingle = 0.0;
	int sequenceFrames = 0;
	for (auto _ : state)
	{
		state.PauseTiming();
		std::unique_ptr<Simulation> sim = LitField();
		state.ResumeTiming();
		std::vector<double> times;
		bool exploded = false;
		while (!exploded && int(times.size()) < MAX_SEQUENCE_FRAMES)
		{
			times.push_back(TimedFrame(*sim));
			state.PauseTiming();
			exploded = TntLeft(*sim) == 0;
			state.ResumeTiming();
		}
		times.push_back(TimedFrame(*sim));
		double total = 0.0;
		for (size_t frame = 0; frame < times.size(); frame++)
		{
			if (frameTimes.size() <= frame)
			{
				frameTimes.emplace_back();
			}
			frameTimes[frame].push_back(times[frame]);
			total += times[frame];
			slowestSingle = std::max(slowestSingle, times[frame]);
		}
		state.SetIterationTime(total);
		sequenceTimes.push_back(total);
		sequenceFrames = exploded ? int(times.size()) : -1;
		state.PauseTiming();
		sim.reset();
		state.ResumeTiming();
	}
	double slowest = 0.0;
	for (size_t frame = 0; frame < frameTimes.size(); frame++)
	{
		double median = Median(frameTimes[frame]);
		slowest = std::max(slowest, median);
		state.counters["frame" + std::to_string(frame + 1) + "_ms"] = median * 1e3;
	}
	double dust = DustFrameSeconds();
	state.counters["slowest_frame_ms"] = slowest * 1e3;
	state.counters["slowest_single_frame_ms"] = slowestSingle * 1e3;
	state.counters["dust_frame_ms"] = dust * 1e3;
	state.counters["slowest_per_dust"] = slowest / dust;
	state.counters["sequence_frames"] = sequenceFrames;
	state.counters["sequence_ms"] = Median(sequenceTimes) * 1e3;
}
}

BENCHMARK(BM_LitTntField)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
