// Benchmarks of the scripting interface on the game screen's own Lua state. A field full of WATR steps with a
// Lua update function that only returns, in replace and in after mode, beside the plain full-WATR step measured
// in the same run: each reports its time as a ratio to the plain step, which should stay at or below 3. The
// frame's script tick with ten empty tick handlers is reported as a fraction of one empty-field frame (step and
// rendering), which should stay at or below 0.01. Run pinned to one core: taskset -c 0 build/release/bench/script_bench
#include "../tests/simulation/SimulationScenes.h"

#include "client/Client.h"
#include "common/GlobalRandom.h"
#include "graphics/Renderer.h"
#include "graphics/WindowSize.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessEngine.h"
#include "scripting/CommandInterface.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 20;
constexpr int MEASURED_FRAMES = 15;
constexpr int TICK_HANDLERS = 10;

// One game screen for the whole run, in a folder of its own: the client keeps its files where it runs.
class Game
{
public:
	static Game &Instance()
	{
		static Game game;
		return game;
	}
	Simulation &Sim()
	{
		return *controller->GetModel()->GetSimulation();
	}
	Renderer &Render()
	{
		return *controller->GetModel()->GetRenderer();
	}
	void Run(const std::string &line)
	{
		controller->GetInterpreter()->Command(ByteString(line).DecodeUtf8(false));
	}
	void Step()
	{
		Sim().BeginFrame();
		Sim().UpdateParticles(0, MAX_PARTICLES);
		Sim().EndFrame();
	}
	void Fill(int element)
	{
		GlobalRandom = RandomGenerator(3, 5);
		Sim().ClearSim();
		Sim().SetEdgeMode(1);
		if (element)
		{
			scene::FillField(Sim(), element);
		}
	}
	void FrameTick()
	{
		controller->GetInterpreter()->FrameTick();
	}

private:
	Game()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-script-bench-XXXXXX").string();
		if (mkdtemp(pattern.data()))
		{
			std::filesystem::current_path(pattern);
		}
		headless = std::make_unique<ui::HeadlessEngine>();
		controller = std::make_unique<GameController>();
		ui::Engine::Instance().ShowWindow(controller->GetView());
	}

	std::unique_ptr<ui::HeadlessEngine> headless;
	std::unique_ptr<GameController> controller;
};

template<class Frame>
double MedianSeconds(Frame frame)
{
	for (int i = 0; i < WARM_UP_FRAMES; ++i)
	{
		frame();
	}
	std::vector<double> times;
	for (int i = 0; i < MEASURED_FRAMES; ++i)
	{
		auto start = Clock::now();
		frame();
		times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

// The plain full-WATR step, without any script function; measured once per run.
double PlainWaterSeconds()
{
	static double seconds = [] {
		Game &game = Game::Instance();
		game.Run("qzl.element_func(nil, 2)");
		game.Fill(PT_WATR);
		return MedianSeconds([&game] { game.Step(); });
	}();
	return seconds;
}

double EmptyFrameSeconds()
{
	static double seconds = [] {
		Game &game = Game::Instance();
		game.Fill(PT_NONE);
		return MedianSeconds([&game] {
			game.Step();
			game.Render().ClearScreen();
			game.Render().RenderSimulation();
		});
	}();
	return seconds;
}

// Argument: qzl.element_func's mode, 1 replacing WATR's own update, 0 after it.
void BM_WaterWithLuaUpdate(benchmark::State &state)
{
	double plain = PlainWaterSeconds();
	Game &game = Game::Instance();
	game.Run("qzl.element_func(function() return end, 2, " + std::to_string(state.range(0)) + ")");
	game.Fill(PT_WATR);
	for (int i = 0; i < WARM_UP_FRAMES; ++i)
	{
		game.Step();
	}
	auto start = Clock::now();
	for (auto _ : state)
	{
		game.Step();
	}
	double perFrame = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
	game.Run("qzl.element_func(nil, 2)");
	state.counters["plain_water_ms"] = plain * 1e3;
	state.counters["ratio_to_plain"] = perFrame / plain;
}

void BM_FrameTickWithTenHandlers(benchmark::State &state)
{
	double emptyFrame = EmptyFrameSeconds();
	Game &game = Game::Instance();
	game.Run("handlers = {} for i = 1, " + std::to_string(TICK_HANDLERS) +
		" do handlers[i] = function() end evt.register(evt.tick, handlers[i]) end");
	auto start = Clock::now();
	for (auto _ : state)
	{
		game.FrameTick();
	}
	double perTick = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
	game.Run("for i = 1, #handlers do evt.unregister(evt.tick, handlers[i]) end");
	state.counters["empty_frame_ms"] = emptyFrame * 1e3;
	state.counters["fraction_of_empty_frame"] = perTick / emptyFrame;
}
}

BENCHMARK(BM_WaterWithLuaUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTickWithTenHandlers)->Unit(benchmark::kMicrosecond);
