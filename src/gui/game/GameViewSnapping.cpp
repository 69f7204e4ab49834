// Snapping of a line's end to 0, 45 or 90 degrees and of a rectangle's corner to a square.
#include "gui/game/GameView.h"

#include <cstdlib>

ui::Point GameView::LineSnapCoords(ui::Point point1, ui::Point point2)
{
	int dx = point2.X - point1.X;
	int dy = point2.Y - point1.Y;
	if (std::abs(dx / 2) > std::abs(dy))
	{
		return ui::Point(point2.X, point1.Y);
	}
	if (std::abs(dx) < std::abs(dy / 2))
	{
		return ui::Point(point1.X, point2.Y);
	}
	return RectSnapCoords(point1, point2);
}

ui::Point GameView::RectSnapCoords(ui::Point point1, ui::Point point2)
{
	int dx = point2.X - point1.X;
	int dy = point2.Y - point1.Y;
	if (dx * dy <= 0)
	{
		return ui::Point(point1.X + (dx - dy) / 2, point1.Y + (dy - dx) / 2);
	}
	int m = (dx + dy) / 2;
	return ui::Point(point1.X + m, point1.Y + m);
}
