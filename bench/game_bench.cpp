// One whole frame of the game screen on a field full of DUST, headless: the view's tick with the controller's
// simulation step, its draw with the field, the brush outline and the HUD, the buttons, and the after-draw step;
// beside it, in the same run, the simulation step and RenderSimulation alone on the same field. The game frame
// reports its median as a fraction of the bare step and render ("of_step_and_render"), which should stay at or
// below 1.15; and the game frame in the "Fancy Display" preset, whose median should stay within 16.7 ms. On a
// shared machine the Fancy frame's steady figures are "quiet_median_ms", the median of the frames that ran at the
// core's full speed, and "of_step_and_render", its median over that of bare Fancy frames ("bare_median_ms") timed
// in turn with it, which neighbours that share the memory rather than the core slow alike. Run pinned to one
// core: taskset -c 0 build/release/bench/game_bench
#include "../tests/simulation/SimulationScenes.h"
#include "ThroughputProbe.h"

#include "client/Client.h"
#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessEngine.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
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

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// The display modes of the named preset; no change when there is none of that name.
void LoadPreset(Renderer &renderer, const String &name)
{
	for (const DisplayPreset &preset : renderer.presets)
	{
		if (preset.name == name)
		{
			renderer.SetRenderModes(preset.renderModes);
			renderer.SetDisplayModes(preset.displayModes);
			renderer.SetColourMode(preset.colourMode);
		}
	}
}

// A bare simulation and renderer on a field full of DUST, in the named display preset (the default one when
// none is given), warmed up to its steady state.
struct BareField
{
	explicit BareField(const String &preset = "")
	{
		LoadPreset(renderer, preset);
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
// file so that no first-run offer opens over the game screen. False when no folder could be made.
bool EnterScratchFolder()
{
	static const bool entered = [] {
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-game-bench-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
		{
			return false;
		}
		std::filesystem::current_path(pattern);
		std::ofstream("quarzel.pref") << "{}\n";
		return true;
	}();
	return entered;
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

// The game screen over a field full of DUST, headless, warmed up with the mouse over the field.
class GameScreen
{
public:
	GameScreen()
	{
		ui::Engine &engine = ui::Engine::Instance();
		controller = std::make_unique<GameController>();
		engine.ShowWindow(controller->GetView());
		Simulation &simulation = *controller->GetModel()->GetSimulation();
		simulation.SetEdgeMode(1);
		scene::FillField(simulation, PT_DUST);
		controller->GetView()->SetIntroText(0);
		GameFrame(engine);
		engine.onMouseMove(MOUSE_X, MOUSE_Y);
	}
	~GameScreen()
	{
		ui::Engine::Instance().CloseWindow();
		controller.reset();
		ui::Engine::ResetInstance();
	}
	void WarmUp()
	{
		for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
		{
			GameFrame(ui::Engine::Instance());
		}
	}
	// One game frame, in seconds.
	double TimedFrame()
	{
		auto start = Clock::now();
		GameFrame(ui::Engine::Instance());
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		benchmark::DoNotOptimize(headless.canvas->Pixels()[1000]);
		return seconds;
	}
	void LoadPreset(const String &name)
	{
		const auto &presets = controller->GetModel()->GetRenderer()->presets;
		for (size_t index = 0; index < presets.size(); ++index)
		{
			if (presets[index].name == name)
			{
				controller->LoadRenderPreset(int(index));
			}
		}
	}

private:
	bool inScratchFolder = EnterScratchFolder();
	ui::HeadlessEngine headless;
	std::unique_ptr<GameController> controller;
};

void BM_GameFrame(benchmark::State &state)
{
	GlobalRandom = RandomGenerator(3, 5);
	BareField bare;
	GameScreen screen;
	screen.WarmUp();
	// Each game frame is followed by a bare frame outside the timing, so that a busy machine slows both alike and
	// the fraction compares like with like.
	std::vector<double> gameTimes;
	std::vector<double> bareTimes;
	for (auto _ : state)
	{
		gameTimes.push_back(screen.TimedFrame());
		state.PauseTiming();
		auto start = Clock::now();
		StepAndRender(*bare.simulation, bare.renderer);
		bareTimes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
		state.ResumeTiming();
	}
	state.counters["of_step_and_render"] = Median(gameTimes) / Median(bareTimes);
}

// The same frame in the "Fancy Display" preset, whose median must stay within a 60 Hz frame (16.7 ms). Each frame
// is probed before and after for the quiet median, and followed by a bare frame, all outside the timing.
void BM_GameFrameFancy(benchmark::State &state)
{
	GlobalRandom = RandomGenerator(3, 5);
	BareField bare("Fancy Display");
	GameScreen screen;
	screen.LoadPreset("Fancy Display");
	screen.WarmUp();
	std::vector<throughput::ProbedFrame> frames;
	std::vector<double> gameTimes;
	std::vector<double> bareTimes;
	for (auto _ : state)
	{
		double probeBefore = throughput::ProbeSeconds();
		double seconds = screen.TimedFrame();
		frames.push_back({ seconds, probeBefore, throughput::ProbeSeconds() });
		gameTimes.push_back(seconds);
		state.SetIterationTime(seconds);
		auto start = Clock::now();
		StepAndRender(*bare.simulation, bare.renderer);
		bareTimes.push_back(SecondsSince(start));
	}
	auto [quietMedian, quietFrames] = throughput::QuietMedian(frames);
	state.counters["median_ms"] = Median(gameTimes) * 1000.0;
	state.counters["quiet_median_ms"] = quietMedian * 1000.0;
	state.counters["quiet_frames"] = double(quietFrames);
	state.counters["bare_median_ms"] = Median(bareTimes) * 1000.0;
	state.counters["of_step_and_render"] = Median(gameTimes) / Median(bareTimes);
}
}

BENCHMARK(BM_StepAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameFancy)->UseManualTime()->Iterations(61)->Unit(benchmark::kMillisecond);
