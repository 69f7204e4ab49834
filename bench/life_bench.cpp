// Game-of-Life cost beside plain dust: one frame, and one render in the default preset, of a field half filled with
// random GOL cells, each as a ratio to a full DUST field measured in the same run.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"
#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Dust frames run before dust is measured, from rest to its steady state.
constexpr int DUST_WARM_UP_FRAMES = 100;
constexpr int32_t SOUP_SEED = 78;

void StepFrame(Simulation& sim)
{
	sim.BeginFrame();
	sim.UpdateParticles(0, MAX_PARTICLES);
	sim.EndFrame();
}

// Every pixel where particles live holds a GOL cell with chance one half.
void BuildSoup(Simulation& sim)
{
	RandomGenerator::Instance().Seed(SOUP_SEED);
	RandomGenerator soup(SOUP_SEED, 1);
	for (int y = scene::FIELD_FIRST; y <= scene::FIELD_LAST_Y; y++)
	{
		for (int x = scene::FIELD_FIRST; x <= scene::FIELD_LAST_X; x++)
		{
			if (soup.Chance(1, 2))
			{
				sim.CreatePartSimple(x, y, PT_LIFE, 0);
			}
		}
	}
}

std::unique_ptr<Simulation> SettledDust()
{
	auto sim = std::make_unique<Simulation>();
	RandomGenerator::Instance().Seed(scene::MIXED_SEED);
	sim->SetEdgeMode(1);
	scene::FillField(*sim, PT_DUST);
	for (int frame = 0; frame < DUST_WARM_UP_FRAMES; frame++)
	{
		StepFrame(*sim);
	}
	return sim;
}

double Seconds(const std::function<void()>& work)
{
	auto start = Clock::now();
	work();
	return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// Each iteration times the first frame of a fresh soup and then one frame of the settled dust; the reported time
// is the soup's, and the ratio is of the two medians.
void BM_LifeHalfFieldFrame(benchmark::State& state)
{
	std::unique_ptr<Simulation> dust = SettledDust();
	std::vector<double> life, plain;
	for (auto _ : state)
	{
		state.PauseTiming();
		auto soup = std::make_unique<Simulation>();
		BuildSoup(*soup);
		state.ResumeTiming();
		double seconds = Seconds([&] { StepFrame(*soup); });
		state.SetIterationTime(seconds);
		life.push_back(seconds);
		plain.push_back(Seconds([&] { StepFrame(*dust); }));
	}
	state.counters["life_ms"] = Median(life) * 1e3;
	state.counters["dust_ms"] = Median(plain) * 1e3;
	state.counters["life_per_dust"] = Median(life) / Median(plain);
}

// The same for whole game-screen frames of the renderer in its default modes.
void BM_LifeHalfFieldRender(benchmark::State& state)
{
	GlobalRandom = RandomGenerator(3, 5);
	std::unique_ptr<Simulation> dust = SettledDust();
	auto soup = std::make_unique<Simulation>();
	BuildSoup(*soup);
	auto canvas = std::make_unique<Canvas>();
	Renderer soupRenderer(canvas.get(), soup.get());
	Renderer dustRenderer(canvas.get(), dust.get());
	std::vector<double> life, plain;
	for (auto _ : state)
	{
		double seconds = Seconds([&] {
			soupRenderer.ClearScreen();
			soupRenderer.RenderSimulation();
		});
		state.SetIterationTime(seconds);
		life.push_back(seconds);
		plain.push_back(Seconds([&] {
			dustRenderer.ClearScreen();
			dustRenderer.RenderSimulation();
		}));
		benchmark::DoNotOptimize(canvas->Pixels()[1000]);
	}
	state.counters["life_ms"] = Median(life) * 1e3;
	state.counters["dust_ms"] = Median(plain) * 1e3;
	state.counters["life_per_dust"] = Median(life) / Median(plain);
}
}

BENCHMARK(BM_LifeHalfFieldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_LifeHalfFieldRender)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
