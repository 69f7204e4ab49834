// One frame of a field filled with each defined element, as a ratio to the frame of a full DUST field; an element
// whose field changes in its first frame (it spreads, explodes, turns into something or vanishes) is measured after
// 100 frames of settling. Prints every element's ratio and the ten slowest.
//
// A shared machine's load comes and goes within a sweep, so each ratio pairs the best of a few rounds on each side:
// every round times the DUST field's frames and then the element's, and a side's round is the median of its frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int SETTLING_FRAMES = 100;
constexpr int TIMED_FRAMES = 5;
constexpr int TIMED_ROUNDS = 4;
constexpr int SLOWEST_SHOWN = 10;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// The median of a few consecutive frames, in seconds.
double FrameSeconds(Simulation& sim)
{
	std::vector<double> times;
	for (int frame = 0; frame < TIMED_FRAMES; frame++)
	{
		auto start = Clock::now();
		StepFrame(sim);
		times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

// A walled field filled with t, run for one frame; then settled when that frame changed the field's count of t.
std::unique_ptr<Simulation> SettledField(int t)
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	scene::FillField(*sim, t);
	int before = sim->elementCount[t];
	StepFrame(*sim);
	sim->elementRecount = 1;
	StepFrame(*sim);
	if (sim->elementCount[t] != before)
	{
		for (int frame = 0; frame < SETTLING_FRAMES; frame++)
		{
			StepFrame(*sim);
		}
	}
	return sim;
}

// A fresh DUST field is built beside each element's, as the element's own is: a DUST field that has stepped through
// the whole sweep runs slower than one at the age DUST is measured at as an element, and would flatter every ratio.
// Its frames are timed in turns with the element's, so that both sides of a ratio see the same spells of load.
double ElementRatio(int t)
{
	std::unique_ptr<Simulation> dust = SettledField(PT_DUST);
	std::unique_ptr<Simulation> sim = SettledField(t);
	double dustSeconds = FrameSeconds(*dust);
	double elementSeconds = FrameSeconds(*sim);
	for (int round = 1; round < TIMED_ROUNDS; round++)
	{
		dustSeconds = std::min(dustSeconds, FrameSeconds(*dust));
		elementSeconds = std::min(elementSeconds, FrameSeconds(*sim));
	}
	return elementSeconds / dustSeconds;
}

void BM_ElementSweep(benchmark::State& state)
{
	const std::vector<Element>& table = GetElementTable();
	std::vector<std::pair<double, int>> ratios;
	for (auto _ : state)
	{
		ratios.clear();
		std::unique_ptr<Simulation> dust = SettledField(PT_DUST);
		state.counters["dust_ms"] = FrameSeconds(*dust) * 1e3;
		for (int t = 1; t < PT_NUM; t++)
		{
			if (table[t].Enabled)
			{
				ratios.emplace_back(ElementRatio(t), t);
			}
		}
	}
	std::sort(ratios.begin(), ratios.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
	std::printf("Frame of a full field, as a ratio to a full DUST field:\n");
	for (const auto& [ratio, t] : ratios)
	{
		std::printf("  %-8s %6.2f\n", table[t].Name.EncodeUtf8().c_str(), ratio);
	}
	std::printf("The ten slowest:");
	for (int k = 0; k < SLOWEST_SHOWN && k < int(ratios.size()); k++)
	{
		std::printf(" %s %.2f%s", table[ratios[k].second].Name.EncodeUtf8().c_str(), ratios[k].first,
			k + 1 < SLOWEST_SHOWN ? "," : "\n");
	}
	state.counters["elements"] = double(ratios.size());
}
}

BENCHMARK(BM_ElementSweep)->Unit(benchmark::kSecond)->Iterations(1);
