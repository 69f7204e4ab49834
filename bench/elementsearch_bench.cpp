// Benchmark of the element search: one search over the game's full tool list with a one-letter query, the
// ranking and the rebuilt result buttons together. It should stay within 2 ms in a Release build on one core:
// taskset -c 0 build/release/bench/elementsearch_bench
#include "graphics/WindowSize.h"
#include "gui/elementsearch/ElementSearchActivity.h"
#include "gui/game/GameController.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
// The game reads and writes its preferences in the working folder: the benchmark runs in a fresh one.
class ScratchFolder
{
public:
	ScratchFolder()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "quarzel-bench-XXXXXX").string();
		if (mkdtemp(pattern.data()))
		{
			folder = pattern;
			std::filesystem::current_path(folder);
		}
	}
	~ScratchFolder()
	{
		if (!folder.empty())
		{
			std::filesystem::current_path(std::filesystem::temp_directory_path());
			std::filesystem::remove_all(folder);
		}
	}

private:
	std::filesystem::path folder;
};

void BM_SearchToolsOneLetter(benchmark::State &state)
{
	ScratchFolder scratch;
	ui::HeadlessEngine headless;
	ui::Engine &engine = ui::Engine::Instance();
	{
		auto controller = std::make_unique<GameController>();
		engine.ShowWindow(controller->GetView());
		std::vector<Tool *> tools = controller->ElementSearchTools();
		auto *search = new ElementSearchActivity(controller.get(), tools);
		for (auto _ : state)
		{
			search->searchTools("s");
			benchmark::DoNotOptimize(search->GetFirstResult());
		}
		state.counters["tools"] = double(tools.size());
		state.counters["results"] = double(search->GetResultButtons().size());
	}
	// The game's view goes with its controller above; the engine then deletes the search window.
	ui::Engine::ResetInstance();
}
BENCHMARK(BM_SearchToolsOneLetter)->Unit(benchmark::kMicrosecond);
}
