// One whole frame of the game screen on a field full of DUST, headless: the view's tick with the controller's
// simulation step, its draw with the field, the brush outline and the HUD, the buttons, and the after-draw step;
// beside it, in the same run, the simulation step and RenderSimulation alone on the same field. The game frame
// reports its median as a fraction of the bare step and render ("of_step_and_render"), which should stay at or
// below 1.15. Run pinned to one core: taskset -c 0 build/release/bench/game_bench
#include "../tests/simulation/SimulationScenes.h"

#include "client/Client.h"
#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 100;
// Over the field, so that the HUD describes a particle and the brush outline is drawn.
constexpr int MOUSE_X = 300;
constexpr int MOUSE_Y = 200;

void StepAndRender(Simulation &simulation, Renderer &renderer)
{
	simulation.BeginFrame();
	simulation.UpdateParticles(0, MAX_PARTICLES);
	simulation.EndFrame();
	renderer.ClearScreen();
	renderer.RenderSimulation();
}

double Median(std::vector<double> times)
{
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

// A bare simulation and renderer on a field full of DUST, warmed up to its steady state.
struct BareField
{
	BareField()
	{
		simulation->SetEdgeMode(1);
		scene::FillField(*simulation, PT_DUST);
		for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
		{
			StepAndRender(*simulation, renderer);
		}
	}
	std::unique_ptr<Simulation> simulation = std::make_unique<Simulation>();
	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	Renderer renderer{ canvas.get(), simulation.get() };
};

// The game keeps its preferences in the working folder: the benchmark runs in a fresh one, with a preferences
// file so that no first-run offer opens over the game screen.
void EnterScratchFolder()
{
	static bool entered = [] {
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-game-bench-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
		{
			return false;
		}
		std::filesystem::current_path(pattern);
		std::ofstream("quarzel.pref") << "{}\n";
		return true;
	}();
	(void)entered;
}

void GameFrame(ui::Engine &engine)
{
	engine.Tick();
	engine.Draw();
}

void BM_StepAndRender(benchmark::State &state)
{
	GlobalRandom = RandomGenerator(3, 5);
	BareField bare;
	for (auto _ : state)
	{
		StepAndRender(*bare.simulation, bare.renderer);
		benchmark::DoNotOptimize(bare.canvas->Pixels()[1000]);
	}
}

void BM_GameFrame(benchmark::State &state)
{
	EnterScratchFolder();
	GlobalRandom = RandomGenerator(3, 5);
	BareField bare;
	auto canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	ui::Engine::ResetInstance();
	ui::Engine &engine = ui::Engine::Instance();
	engine.canvas = canvas.get();
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);
	{
		auto controller = std::make_unique<GameController>();
		engine.ShowWindow(controller->GetView());
		Simulation &simulation = *controller->GetModel()->GetSimulation();
		simulation.SetEdgeMode(1);
		scene::FillField(simulation, PT_DUST);
		controller->GetView()->SetIntroText(0);
		GameFrame(engine);
		engine.onMouseMove(MOUSE_X, MOUSE_Y);
		for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
		{
			GameFrame(engine);
		}
		// Each game frame is followed by a bare frame outside the timing, so that a busy machine slows both
		// alike and the fraction compares like with like.
		std::vector<double> gameTimes;
		std::vector<double> bareTimes;
		for (auto _ : state)
		{
			auto start = Clock::now();
			GameFrame(engine);
			gameTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
			benchmark::DoNotOptimize(canvas->Pixels()[1000]);
			state.PauseTiming();
			start = Clock::now();
			StepAndRender(*bare.simulation, bare.renderer);
			bareTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
			state.ResumeTiming();
		}
		state.counters["of_step_and_render"] = Median(gameTimes) / Median(bareTimes);
		engine.CloseWindow();
	}
	ui::Engine::ResetInstance();
}
}

BENCHMARK(BM_StepAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);
