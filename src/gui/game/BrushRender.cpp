// The brush cursors: rectangle, line, outline and fill cross in the renderer's contrast drawing.
#include "gui/game/Brush.h"

#include "graphics/Renderer.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Draws the brush cursors through the renderer's contrast calls, straight from the given positions
// and the brush's current outline. The rectangle and the cross are split into lines that share no
// pixel, so none is drawn twice.
constexpr int FILL_CROSS_REACH = 5;
}

void Brush::RenderRect(Renderer *renderer, ui::Point position1, ui::Point position2)
{
	int width = std::abs(position2.X - position1.X);
	int height = std::abs(position2.Y - position1.Y);
	int x = std::min(position1.X, position2.X);
	int y = std::min(position1.Y, position2.Y);
	renderer->ContrastLine(x, y, x + width, y);
	if (height == 0)
	{
		return;
	}
	renderer->ContrastLine(x, y + height, x + width, y + height);
	// With two adjacent rows there is nothing between them, and the sides would run backwards over
	// both.
	if (height == 1)
	{
		return;
	}
	renderer->ContrastLine(x + width, y + 1, x + width, y + height - 1);
	// At width 0 the left side is the right one, already drawn.
	if (width != 0)
	{
		renderer->ContrastLine(x, y + 1, x, y + height - 1);
	}
}

void Brush::RenderLine(Renderer *renderer, ui::Point position1, ui::Point position2)
{
	renderer->ContrastLine(position1.X, position1.Y, position2.X, position2.Y);
}

void Brush::RenderPoint(Renderer *renderer, ui::Point position)
{
	// Radius 2 at x = 10 covers columns 8 to 12.
	renderer->ContrastBitmap(outline.data(), position.X - radius.X, position.Y - radius.Y, size.X, size.Y);
}

void Brush::RenderFill(Renderer *renderer, ui::Point position)
{
	int x = position.X, y = position.Y;
	renderer->ContrastLine(x - FILL_CROSS_REACH, y, x - 1, y);
	renderer->ContrastLine(x + FILL_CROSS_REACH, y, x + 1, y);
	renderer->ContrastLine(x, y - FILL_CROSS_REACH, x, y - 1);
	renderer->ContrastLine(x, y + FILL_CROSS_REACH, x, y + 1);
}
