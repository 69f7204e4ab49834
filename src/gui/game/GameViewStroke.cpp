// Strokes that go on while the mouse is held.
#include "gui/game/GameView.h"

#include "gui/game/GameController.h"

namespace
{
constexpr int POINTS_MODE = 0;
constexpr int LINE_MODE = 1;
constexpr int FILL_MODE = 3;
}

void GameView::ContinueStroke()
{
	if (skipDraw)
	{
		skipDraw = false;
		return;
	}
	if (!StrokeDrawing())
	{
		return;
	}
	if (drawMode == POINTS_MODE)
	{
		// A button held still keeps drawing at the same point.
		c->DrawPoints(toolIndex, lastPoint, currentPoint, true);
		lastPoint = currentPoint;
	}
	else if (drawMode == FILL_MODE)
	{
		c->DrawFill(toolIndex, c->TranslatePoint(currentMouse));
	}
	else if (drawMode == LINE_MODE && windTool)
	{
		// Wind blows along the line every frame, not only when it is released.
		ui::Point start = c->TranslatePoint(drawPoint1);
		c->DrawLine(toolIndex, start, drawSnap ? LineSnapCoords(start, currentMouse) : currentMouse);
	}
}
