// Benchmarks of the GUI engine: one frame (tick and draw) of a dialog of twenty components over the darkened
// image of the game screen, with one mouse move dispatched through it, beside one plain copy of the whole
// screen as the yardstick.
#include "graphics/Canvas.h"
#include "graphics/WindowSize.h"
#include "gui/toolkit/Component.h"
#include "gui/toolkit/Engine.h"
#include "gui/toolkit/HeadlessFrontEnd.h"
#include "gui/toolkit/Window.h"

#include <benchmark/benchmark.h>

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

BENCHMARK(BM_DialogFrameOverSavedScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainScreenCopy)->Unit(benchmark::kMicrosecond);
