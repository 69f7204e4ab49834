// Benchmarks of the renderer: whole frames of full fields (dust, water, fire) in the default and other presets.
#include "../tests/renderer/RendererScenes.h"

#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int DEFAULT_MODES = -1;
constexpr int HEAT_DISPLAY = 6;
constexpr int FANCY_DISPLAY = 7;
// Not a preset: the default render modes with blur added, so that water is drawn blurred.
constexpr int DEFAULT_WITH_BLUR = -2;

// One game-screen frame (clear, then the whole frame pass) of a field filled with one element.
void RenderFrame(benchmark::State &state, int element, int modes)
{
	GlobalRandom = RandomGenerator(3, 5);
	auto simulation = std::make_unique<Simulation>();
	auto canvas = std::make_unique<Canvas>();
	Renderer renderer(canvas.get(), simulation.get());
	scenes::FullField(*simulation, element);
	if (modes == DEFAULT_WITH_BLUR)
	{
		renderer.AddRenderMode(RENDER_BLUR);
	}
	else if (modes >= 0)
	{
		const DisplayPreset &preset = renderer.presets[modes];
		renderer.SetRenderModes(preset.renderModes);
		renderer.SetDisplayModes(preset.displayModes);
		renderer.SetColourMode(preset.colourMode);
	}
	for (auto _ : state)
	{
		renderer.ClearScreen();
		renderer.RenderSimulation();
		benchmark::DoNotOptimize(canvas->Pixels()[1000]);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(MAX_PARTICLES));
}

void BM_DustDefault(benchmark::State &state)
{
	RenderFrame(state, PT_DUST, DEFAULT_MODES);
}
void BM_DustHeatDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_DUST, HEAT_DISPLAY);
}
void BM_WaterDefault(benchmark::State &state)
{
	RenderFrame(state, PT_WATR, DEFAULT_MODES);
}
void BM_WaterBlurred(benchmark::State &state)
{
	RenderFrame(state, PT_WATR, DEFAULT_WITH_BLUR);
}
void BM_WaterHeatDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_WATR, HEAT_DISPLAY);
}
void BM_FireDefault(benchmark::State &state)
{
	RenderFrame(state, PT_FIRE, DEFAULT_MODES);
}
void BM_FireHeatDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_FIRE, HEAT_DISPLAY);
}
void BM_FireFancyDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_FIRE, FANCY_DISPLAY);
}

BENCHMARK(BM_DustDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DustHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterBlurred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireFancyDisplay)->Unit(benchmark::kMillisecond);
}
