// A field of running wide pipes, every fourth pipe particle loaded, against the field full of DUST, their frames
// taken in turn in the same run, with the ratio of their median frames; and one powered-pipe flood over a
// field-wide region beside them.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "RunningPipeField.h"
#include "simulation/elements/PPIP.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 100;
// Frames of each field per round: a fixed count, so that every round measures the same frames of both fields,
// however fast the machine runs them.
constexpr int MEASURED_FRAMES = 60;
constexpr int LOAD_MASK = 0x1FF;
// The marks the flood sets for PSCN, NSCN and INST sparks.
constexpr uint32_t FLOOD_MARKS = 0x80000000u | 0x40000000u | 0x20000000u;

// A field and the state of the generator its frames draw from. Each field's frames draw from its own state, so
// that taking the two fields' frames in turn changes the course of neither: each runs as it would alone.
struct Field
{
	std::unique_ptr<Simulation> sim;
	RandomGenerator random;
};

double StepFrame(Field& field)
{
	RandomGenerator::Instance() = field.random;
	auto start = Clock::now();
	field.sim->BeginFrame();
	field.sim->UpdateParticles(0, MAX_PARTICLES);
	field.sim->EndFrame();
	double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
	field.random = RandomGenerator::Instance();
	return elapsed;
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

Field WarmedUp(std::unique_ptr<Simulation> sim)
{
	Field field = {std::move(sim), RandomGenerator::Instance()};
	for (int frame = 0; frame < WARM_UP_FRAMES; frame++)
	{
		StepFrame(field);
	}
	return field;
}

Field DustField()
{
	std::unique_ptr<Simulation> sim = WalledField();
	scene::FillField(*sim, PT_DUST);
	return WarmedUp(std::move(sim));
}

// The pipe particles that carry a load now: some loads leave through the gaps and are taken in again.
int LoadedPipes(const Simulation& sim)
{
	int loaded = 0;
	for (int i = 0; i <= sim.lastParticleIndex; i++)
	{
		loaded += sim.parts[i].type == PT_PIPE && (sim.parts[i].ctype & LOAD_MASK);
	}
	return loaded;
}

// The DUST median of the pipe frames' run, else one measured alone.
double dustMedian = 0.0;

double DustFrameSeconds()
{
	if (dustMedian)
	{
		return dustMedian;
	}
	static const double seconds = [] {
		Field dust = DustField();
		std::vector<double> times;
		for (int frame = 0; frame < MEASURED_FRAMES; frame++)
		{
			times.push_back(StepFrame(dust));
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

// A DUST frame and a pipe frame in turn, the first of each pair alternating, so that both meet the same load
// from other work on the machine and neither always runs first.
void BM_FrameRunningPipes(benchmark::State& state)
{
	Field dust = DustField();
	Field pipes = WarmedUp(scene::RunningPipeField(PT_PIPE, true));
	std::vector<double> dustTimes;
	std::vector<double> pipeTimes;
	bool dustFirst = true;
	for (auto _ : state)
	{
		double dustTime = 0.0;
		double pipeTime = 0.0;
		if (dustFirst)
		{
			dustTime = StepFrame(dust);
			pipeTime = StepFrame(pipes);
		}
		else
		{
			pipeTime = StepFrame(pipes);
			dustTime = StepFrame(dust);
		}
		dustFirst = !dustFirst;
		state.SetIterationTime(pipeTime);
		dustTimes.push_back(dustTime);
		pipeTimes.push_back(pipeTime);
	}
	dustMedian = Median(dustTimes);
	Report(state, pipeTimes);
	state.counters["loads"] = LoadedPipes(*pipes.sim);
}

// The marks are cleared, untimed, before each flood, so that every flood covers the whole region; a flood over
// the whole field takes long enough that a few are plenty.
void BM_PoweredPipeFlood(benchmark::State& state)
{
	std::unique_ptr<Simulation> sim = scene::RunningPipeField(PT_PPIP, false);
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

BENCHMARK(BM_FrameRunningPipes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
BENCHMARK(BM_PoweredPipeFlood)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
