/*
 * Adds velocity to the air under the brush at the stroke's start, in proportion to the stroke's
 * length. Points and rectangles do nothing.
 */
#include "gui/game/WindTool.h"

#include "gui/game/Brush.h"
#include "simulation/Simulation.h"

void WindTool::Draw(Simulation *, Brush *, ui::Point)
{
}

void WindTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
	bool dragging)
{
	// At strength 1, a 20-pixel stroke pushes by 0.2 when dragged and 0.04 as a straight line.
	float factor = (dragging ? 0.01f : 0.002f) * strength;
	float pushX = float(position2.X - position1.X) * factor;
	float pushY = float(position2.Y - position1.Y) * factor;
	ui::Point size = brush->GetSize();
	ui::Point radius = brush->GetRadius();
	auto bitmap = brush->GetBitmap();
	for (int brushY = 0; brushY < size.Y; brushY++)
	{
		for (int brushX = 0; brushX < size.X; brushX++)
		{
			if (!bitmap[brushX + brushY * size.X])
			{
				continue;
			}
			int x = position1.X - radius.X + brushX;
			int y = position1.Y - radius.Y + brushY;
			if (!Simulation::InBounds(x, y))
			{
				continue;
			}
			// Added once per set brush pixel, so a fully covered 4 × 4 cell gets 16 pushes.
			simulation->velocityXMap[y / CELL][x / CELL] += pushX;
			simulation->velocityYMap[y / CELL][x / CELL] += pushY;
		}
	}
}

void WindTool::DrawRect(Simulation *, Brush *, ui::Point, ui::Point)
{
}
