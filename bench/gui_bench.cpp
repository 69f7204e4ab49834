// Benchmarks of the GUI engine: one frame (tick and draw) of a dialog of twenty components over the darkened
// image of the game screen, with one mouse move dispatched through it, beside one plain copy of the whole
// screen as the yardstick; a scroll panel of forty labels ticked and drawn; and the save thumbnail task, its
// start on the GUI thread beside one frame of a field full of dust, and its whole work beside a plain render.
#include "../tests/simulation/SimulationScenes.h"
#include "client/GameSave.h"
#include "graphics/Canvas.h"
#include "graphics/PixelBuffer.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Component.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "gui/toolkit/Label.h"
#include "gui/toolkit/ScrollPanel.h"
#include "gui/toolkit/Window.h"
#include "simulation/SaveRenderer.h"
#include "tasks/ThumbnailRendererTask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int COLUMNS = 4;
constexpr int ROWS = 5;
constexpr int CELL_WIDTH = 95;
constexpr int CELL_HEIGHT = 28;

// Drawn as a button is: background, outline and its laid-out text.
class Tile : public ui::Component
{
public:
	Tile(ui::Point position, ui::Point size, String text) : ui::Component(position, size), text(std::move(text))
	{
		LayoutText(this->text);
	}
	void OnMouseEnter(int, int) override
	{
		hovered = true;
	}
	void OnMouseLeave(int, int) override
	{
		hovered = false;
	}
	void Draw(const ui::Point &screenPosition) override
	{
		Component::Draw(screenPosition);
		Canvas *canvas = GetCanvas();
		ui::Colour background = hovered ? style.backgroundHover : style.backgroundNormal;
		ui::Colour border = hovered ? style.borderHover : style.borderNormal;
		canvas->FillRect(screenPosition.X, screenPosition.Y, size.X, size.Y, background.Red, background.Green,
			background.Blue, background.Alpha);
		canvas->DrawRect(screenPosition.X, screenPosition.Y, size.X, size.Y, border.Red, border.Green, border.Blue,
			border.Alpha);
		ui::Point at = screenPosition + textPosition;
		canvas->DrawText(at.X, at.Y, text, style.textNormal.Red, style.textNormal.Green, style.textNormal.Blue, 255);
	}

private:
	String text;
	bool hovered = false;
};

class Screen : public ui::Window
{
public:
	Screen(ui::Point position, ui::Point size) : ui::Window(position, size)
	{
	}
	void OnDraw() override
	{
		Canvas *canvas = GetCanvas();
		canvas->ClearRect(position.X - 1, position.Y - 1, size.X + 2, size.Y + 2);
		canvas->DrawRect(position.X, position.Y, size.X, size.Y, 255, 255, 255, 255);
	}
};

void BM_DialogFrameOverSavedScreen(benchmark::State &state)
{
	ui::Engine::ResetInstance();
	ui::Engine &engine = ui::Engine::Instance();
	auto canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	engine.canvas = canvas.get();
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);

	auto *game = new Screen(ui::Point(0, 0), ui::Point(WINDOWW, WINDOWH));
	game->AddComponent(new Tile(ui::Point(10, 10), ui::Point(200, 100), "The game screen"));
	engine.ShowWindow(game);
	engine.Draw();
	auto *dialog = new Screen(ui::Point(-1, -1), ui::Point(COLUMNS * CELL_WIDTH + 10, ROWS * CELL_HEIGHT + 10));
	for (int i = 0; i < COLUMNS * ROWS; ++i)
	{
		ui::Point cell(5 + (i % COLUMNS) * CELL_WIDTH, 5 + (i / COLUMNS) * CELL_HEIGHT);
		dialog->AddComponent(new Tile(cell, ui::Point(CELL_WIDTH - 5, CELL_HEIGHT - 5), String::Build("Button ", i)));
	}
	engine.ShowWindow(dialog);
	engine.Tick();
	// The mouse wanders across the tiles so that enter and leave happen along the way.
	std::vector<ui::Point> path;
	for (int i = 0; i < 64; ++i)
	{
		path.push_back(dialog->position + ui::Point(i * 6, (i * 7) % (ROWS * CELL_HEIGHT)));
	}
	size_t step = 0;
	for (auto _ : state)
	{
		ui::Point mouse = path[step++ % path.size()];
		engine.onMouseMove(mouse.X, mouse.Y);
		engine.Tick();
		engine.Draw();
		benchmark::DoNotOptimize(canvas->Pixels()[1000]);
	}
	ui::Engine::ResetInstance();
}

void BM_PlainScreenCopy(benchmark::State &state)
{
	std::vector<uint32_t> source(size_t(WINDOWW) * WINDOWH, 0x123456);
	std::vector<uint32_t> destination(source.size());
	for (auto _ : state)
	{
		std::memcpy(destination.data(), source.data(), source.size() * sizeof(uint32_t));
		benchmark::DoNotOptimize(destination.data());
		benchmark::ClobberMemory();
	}
}
}

namespace
{
constexpr int LABELS = 40;

// A dialog whose scroll panel holds forty labels, scrolled by the wheel while it is ticked and drawn.
void BM_ScrollPanelOfFortyLabels(benchmark::State &state)
{
	ui::Engine::ResetInstance();
	ui::Engine &engine = ui::Engine::Instance();
	auto canvas = std::make_unique<Canvas>();
	ui::HeadlessFrontEnd frontEnd;
	engine.canvas = canvas.get();
	engine.frontEnd = &frontEnd;
	engine.Begin(WINDOWW, WINDOWH);
	auto *dialog = new Screen(ui::Point(-1, -1), ui::Point(300, 300));
	auto *panel = new ui::ScrollPanel(ui::Point(5, 5), ui::Point(290, 290));
	dialog->AddComponent(panel);
	for (int i = 0; i < LABELS; ++i)
	{
		panel->AddChild(new ui::Label(ui::Point(4, 16 * i), ui::Point(270, 16), String::Build("Label number ", i)));
	}
	panel->innerSize = ui::Point(290, 16 * LABELS);
	engine.ShowWindow(dialog);
	engine.Tick();
	ui::Point inside = dialog->position + ui::Point(100, 100);
	engine.onMouseMove(inside.X, inside.Y);
	int step = 0;
	for (auto _ : state)
	{
		if (step++ % 60 == 0)
		{
			engine.onMouseWheel(inside.X, inside.Y, (step / 60) % 2 ? 3 : -3);
		}
		engine.Tick();
		engine.Draw();
		benchmark::DoNotOptimize(canvas->Pixels()[1000]);
	}
	ui::Engine::ResetInstance();
}

std::unique_ptr<GameSave> FullDustSave()
{
	Simulation sim;
	sim.SetEdgeMode(1);
	scene::FillField(sim, PT_DUST);
	return sim.Save(true);
}

double Seconds(std::chrono::steady_clock::time_point from)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The median of a few frames of a field full of dust, the yardstick of work that may stall the GUI thread.
double DustFrameSeconds()
{
	Simulation sim;
	sim.SetEdgeMode(1);
	scene::FillField(sim, PT_DUST);
	std::vector<double> times;
	for (int frame = 0; frame < 9; ++frame)
	{
		auto start = std::chrono::steady_clock::now();
		sim.BeginFrame();
		sim.UpdateParticles(0, MAX_PARTICLES);
		sim.EndFrame();
		times.push_back(Seconds(start));
	}
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

// What the GUI thread spends on a thumbnail: the task's copy of the save and its start. The task is waited for
// outside the timed part.
void BM_ThumbnailTaskStart(benchmark::State &state)
{
	std::unique_ptr<GameSave> save = FullDustSave();
	std::vector<double> times;
	for (auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		auto *task = new ThumbnailRendererTask(save.get(), 210, -1, false, true, false);
		task->Start();
		double seconds = Seconds(start);
		state.SetIterationTime(seconds);
		times.push_back(seconds);
		benchmark::DoNotOptimize(task->Finish());
	}
	std::sort(times.begin(), times.end());
	double frame = DustFrameSeconds();
	state.counters["median_ms"] = times[times.size() / 2] * 1e3;
	state.counters["dust_frame_ms"] = frame * 1e3;
	state.counters["start_per_frame"] = times[times.size() / 2] / frame;
}

// The task's whole work, from its start until the picture is out, beside the save renderer alone; and the two
// parts of the task beyond that render, each on its own: the copy of the save and the resampling of the picture.
void BM_ThumbnailTaskWork(benchmark::State &state)
{
	std::unique_ptr<GameSave> save = FullDustSave();
	std::vector<double> taskTimes;
	std::vector<double> renderTimes;
	std::vector<double> copyTimes;
	std::vector<double> resizeTimes;
	for (auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		auto *task = new ThumbnailRendererTask(save.get(), 210, -1, false, true, false);
		task->Start();
		benchmark::DoNotOptimize(task->Finish());
		double seconds = Seconds(start);
		state.SetIterationTime(seconds);
		taskTimes.push_back(seconds);
		start = std::chrono::steady_clock::now();
		SaveRenderer &renderer = SaveRenderer::Instance();
		renderer.ResetModes();
		std::unique_ptr<PixelBuffer> picture = renderer.Render(save.get(), true, false);
		renderTimes.push_back(Seconds(start));
		start = std::chrono::steady_clock::now();
		benchmark::DoNotOptimize(std::make_unique<GameSave>(*save));
		copyTimes.push_back(Seconds(start));
		start = std::chrono::steady_clock::now();
		picture->Resize(210, -1, true, true);
		resizeTimes.push_back(Seconds(start));
	}
	auto median = [](std::vector<double> &times) {
		std::sort(times.begin(), times.end());
		return times[times.size() / 2];
	};
	double task = median(taskTimes);
	double render = median(renderTimes);
	state.counters["task_ms"] = task * 1e3;
	state.counters["render_ms"] = render * 1e3;
	state.counters["task_per_render"] = task / render;
	state.counters["copy_ms"] = median(copyTimes) * 1e3;
	state.counters["resize_ms"] = median(resizeTimes) * 1e3;
}
}

namespace
{
// The resampling of a full field's picture to a save tile's width alone, the part of the task's work beyond the
// render that the resampler decides.
void BM_ThumbnailResize(benchmark::State &state)
{
	std::unique_ptr<GameSave> save = FullDustSave();
	SaveRenderer &renderer = SaveRenderer::Instance();
	renderer.ResetModes();
	std::unique_ptr<PixelBuffer> picture = renderer.Render(save.get(), true, false);
	for (auto _ : state)
	{
		PixelBuffer resized(*picture);
		resized.Resize(210, -1, true, true);
		benchmark::DoNotOptimize(resized.Pixels()[100]);
	}
}
}

BENCHMARK(BM_DialogFrameOverSavedScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPanelOfFortyLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThumbnailTaskStart)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailTaskWork)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailResize)->Unit(benchmark::kMillisecond);
