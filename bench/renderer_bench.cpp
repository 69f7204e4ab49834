// Benchmarks of the renderer: whole frames of full fields (dust, water, fire and others) in the default and other
// presets.
#include "../tests/renderer/RendererScenes.h"

#include "common/GlobalRandom.h"
#include "graphics/Canvas.h"
#include "graphics/Renderer.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int DEFAULT_MODES = -1;
constexpr int BLOB_DISPLAY = 5;
constexpr int HEAT_DISPLAY = 6;
constexpr int FANCY_DISPLAY = 7;
// Not a preset: the default render modes with blur added, so that water is drawn blurred.
constexpr int DEFAULT_WITH_BLUR = -2;

void UsePreset(Renderer &renderer, int preset)
{
	const DisplayPreset &modes = renderer.presets[preset];
	renderer.SetRenderModes(modes.renderModes);
	renderer.SetDisplayModes(modes.displayModes);
	renderer.SetColourMode(modes.colourMode);
}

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
		UsePreset(renderer, modes);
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
void BM_FireBlobDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_FIRE, BLOB_DISPLAY);
}
void BM_FireFancyDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_FIRE, FANCY_DISPLAY);
}
void BM_PlasmaFancyDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_PLSM, FANCY_DISPLAY);
}
void BM_GlowFancyDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_GLOW, FANCY_DISPLAY);
}
void BM_GlowBlobDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_GLOW, BLOB_DISPLAY);
}
void BM_GlowHeatDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_GLOW, HEAT_DISPLAY);
}
void BM_LifeHeatDisplay(benchmark::State &state)
{
	RenderFrame(state, PT_LIFE, HEAT_DISPLAY);
}

// The median of a number of frames, in milliseconds.
double MedianFrameMs(Renderer &renderer, Canvas &canvas, int frames)
{
	std::vector<double> times;
	for (int frame = 0; frame < frames; ++frame)
	{
		auto start = std::chrono::steady_clock::now();
		renderer.ClearScreen();
		renderer.RenderSimulation();
		benchmark::DoNotOptimize(canvas.Pixels()[1000]);
		times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

// Every preset on full fields of dust, water, fire, glow, plasma and life, each as a ratio to the full-dust frame in
// the default modes. A busy machine slows frames in bursts, so each case and its reference are measured alike:
// rounds of a median of the reference, then one of the case, and the least median of each side.
void BM_EveryPresetOnFullFields(benchmark::State &state)
{
	constexpr int FRAMES = 15;
	constexpr int ROUNDS = 5;
	const int elements[] = { PT_DUST, PT_WATR, PT_FIRE, PT_GLOW, PT_PLSM, PT_LIFE };
	const char *const names[] = { "dust", "water", "fire", "glow", "plasma", "life" };
	for (auto _ : state)
	{
		GlobalRandom = RandomGenerator(3, 5);
		auto canvas = std::make_unique<Canvas>();
		auto dust = std::make_unique<Simulation>();
		scenes::FullField(*dust, PT_DUST);
		Renderer dustRenderer(canvas.get(), dust.get());
		double dustDefault = 1e9;
		std::vector<std::pair<std::string, double>> ratios;
		for (size_t e = 0; e < std::size(elements); ++e)
		{
			auto simulation = std::make_unique<Simulation>();
			scenes::FullField(*simulation, elements[e]);
			Renderer renderer(canvas.get(), simulation.get());
			for (int preset = 0; preset < PRESET_COUNT; ++preset)
			{
				UsePreset(renderer, preset);
				double reference = 1e9, frame = 1e9;
				for (int round = 0; round < ROUNDS; ++round)
				{
					reference = std::min(reference, MedianFrameMs(dustRenderer, *canvas, FRAMES));
					frame = std::min(frame, MedianFrameMs(renderer, *canvas, FRAMES));
				}
				dustDefault = std::min(dustDefault, reference);
				std::string name = std::string(names[e]) + "_" + (preset < 10 ? "0" : "") + std::to_string(preset);
				ratios.emplace_back(name, frame / reference);
			}
		}
		state.counters["dust_default_ms"] = dustDefault;
		for (const auto &[name, ratio] : ratios)
		{
			state.counters[name] = ratio;
		}
	}
}

BENCHMARK(BM_DustDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DustHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterBlurred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireBlobDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireFancyDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlasmaFancyDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowFancyDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowBlobDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowHeatDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LifeHeatDisplay)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_EveryPresetOnFullFields)->Iterations(1)->Unit(benchmark::kMillisecond);
