/*
 * Draws the measuring guides while a line is being dragged out. Both ends go through the
 * controller's TranslatePoint, the moving end may then be snapped, and every guide, label and
 * length is derived from those two points. Nothing is kept between calls.
 */
#include "debug/DebugLines.h"

#include "graphics/Canvas.h"
#include "gui/game/GameController.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Window.h"
#include "simulation/SimulationConfig.h"

#include <cstdlib>

namespace
{
constexpr int LINE_MODE = 1;

String PointLabel(ui::Point point)
{
	return String::Build(point.X, " x ", point.Y);
}

void DrawLabel(Canvas *canvas, int x, int y, const String &text)
{
	canvas->DrawTextOutlined(x, y, text, 255, 255, 255, 200);
}
}

DebugLines::DebugLines(int id, GameView *view, GameController *controller) :
	DebugInfo(id),
	view(view),
	controller(controller)
{
}

void DebugLines::Draw()
{
	if (view->GetDrawMode() != LINE_MODE || !view->IsMouseDown())
	{
		return;
	}
	Canvas *canvas = ui::Window::GetCanvas();
	ui::Point start = controller->TranslatePoint(view->GetDrawPoint1());
	ui::Point end = controller->TranslatePoint(view->GetMousePosition());
	// Snapping comes before the first drawing call, so the guides, labels and lengths all describe
	// the snapped end.
	if (view->GetDrawSnap())
	{
		end = GameView::LineSnapCoords(start, end);
	}

	canvas->DrawLine(0, start.Y, XRES, start.Y, 255, 255, 255, 120);
	canvas->DrawLine(start.X, 0, start.X, YRES, 255, 255, 255, 120);
	canvas->DrawLine(0, end.Y, XRES, end.Y, 255, 255, 255, 120);
	canvas->DrawLine(end.X, 0, end.X, YRES, 255, 255, 255, 120);

	String endLabel = PointLabel(end);
	// Labels sit on the outer side of their end. From start (100, 100) to end (150, 80), the end
	// label starts at (153, 70) and the start label finishes left of x 100 at y 103.
	int endY = end.Y >= start.Y ? end.Y + 3 : end.Y - 10;
	int endX = end.X > start.X ? end.X + 3 : end.X - 3 - Canvas::TextWidth(endLabel);
	DrawLabel(canvas, endX, endY, endLabel);

	String startLabel = PointLabel(start);
	int startY = start.Y >= end.Y ? start.Y + 3 : start.Y - 10;
	int startX = start.X > end.X ? start.X + 3 : start.X - 2 - Canvas::TextWidth(startLabel);
	DrawLabel(canvas, startX, startY, startLabel);

	// The lengths are plain differences: a drag from x 100 to x 150 reads 50.
	String width = String::Build(std::abs(end.X - start.X));
	DrawLabel(canvas, (start.X + end.X) / 2 - Canvas::TextWidth(width) / 2, startY, width);

	String height = String::Build(std::abs(end.Y - start.Y));
	int heightX = start.X > end.X ? start.X + 3 : start.X - 2 - Canvas::TextWidth(height);
	DrawLabel(canvas, heightX, (start.Y + end.Y) / 2 - 3, height);
}
