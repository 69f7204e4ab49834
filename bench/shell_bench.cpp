// Benchmarks of the shell: one main-loop iteration without its sleep (an event polled and dispatched, the tick,
// the draw of a dialog over the saved screen, the texture upload and the presentation) under SDL's dummy video
// driver at scale 1 and 3, beside one full frame of a field filled with DUST (the simulation step and its
// rendering) measured in the same run. Each loop benchmark reports its time as a fraction of the DUST frame;
// at scale 1 it should stay at or below 0.25. Run pinned to one core: taskset -c 0 build/release/bench/shell_bench
#include "../tests/simulation/SimulationScenes.h"

#include "SdlFrontEnd.h"
#include "StartUp.h"
#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/toolkit/Engine.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int DUST_WARM_UP_FRAMES = 100;
constexpr int DUST_MEASURED_FRAMES = 30;

void StepAndRender(Simulation &simulation, Renderer &renderer)
{
	simulation.BeginFrame();
	simulation.UpdateParticles(0, MAX_PARTICLES);
	simulation.EndFrame();
	renderer.ClearScreen();
	renderer.RenderSimulation();
}

// The median of a few full DUST frames in their steady state, in seconds; measured once per run.
double DustFrameSeconds()
{
	static double seconds = [] {
		GlobalRandom = RandomGenerator(3, 5);
		auto simulation = std::make_unique<Simulation>();
		auto canvas = std::make_unique<Canvas>();
		Renderer renderer(canvas.get(), simulation.get());
		simulation->SetEdgeMode(1);
		scene::FillField(*simulation, PT_DUST);
		for (int frame = 0; frame < DUST_WARM_UP_FRAMES; ++frame)
		{
			StepAndRender(*simulation, renderer);
		}
		std::vector<double> times;
		for (int frame = 0; frame < DUST_MEASURED_FRAMES; ++frame)
		{
			auto start = Clock::now();
			StepAndRender(*simulation, renderer);
			times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
		}
		std::sort(times.begin(), times.end());
		return times[times.size() / 2];
	}();
	return seconds;
}

// The frame's sleep is left out, and every tick ends the loop after its frame.
class UnpacedFrontEnd : public SdlFrontEnd
{
protected:
	void Delay(uint32_t) override
	{
	}
};

class OneFramePrompt : public ConfirmPrompt
{
public:
	OneFramePrompt() : ConfirmPrompt("Large screen detected", "One loop iteration, measured.", {}, "Confirm")
	{
	}
	void OnTick(float) override
	{
		ui::Engine::Instance().Break();
	}
};

void BM_FullDustFrame(benchmark::State &state)
{
	GlobalRandom = RandomGenerator(3, 5);
	auto simulation = std::make_unique<Simulation>();
	auto canvas = std::make_unique<Canvas>();
	Renderer renderer(canvas.get(), simulation.get());
	simulation->SetEdgeMode(1);
	scene::FillField(*simulation, PT_DUST);
	for (int frame = 0; frame < DUST_WARM_UP_FRAMES; ++frame)
	{
		StepAndRender(*simulation, renderer);
	}
	for (auto _ : state)
	{
		StepAndRender(*simulation, renderer);
		benchmark::DoNotOptimize(canvas->Pixels()[1000]);
	}
}

void BM_LoopIteration(benchmark::State &state)
{
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	double dustFrame = DustFrameSeconds();
	UnpacedFrontEnd frontEnd;
	frontEnd.scale = int(state.range(0));
	if (frontEnd.OpenDisplay() != 0)
	{
		state.SkipWithError("video did not start");
		return;
	}
	Canvas canvas;
	ui::Engine::ResetInstance();
	StartEngine(frontEnd, canvas);
	ui::Engine::Instance().frameRateLimit = 0;
	new OneFramePrompt;
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	auto start = Clock::now();
	for (auto _ : state)
	{
		motion.motion.x = (motion.motion.x + 7) % 629;
		motion.motion.y = (motion.motion.y + 3) % 424;
		SDL_PushEvent(&motion);
		frontEnd.RunMainLoop();
	}
	double perIteration = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
	ui::Engine::ResetInstance();
	state.counters["dust_frame_ms"] = dustFrame * 1e3;
	state.counters["fraction_of_dust_frame"] = perIteration / dustFrame;
}
}

BENCHMARK(BM_FullDustFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopIteration)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
