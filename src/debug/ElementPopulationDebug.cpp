/*
 * Draws one column per enabled element, its height being the element's count relative to a
 * smoothed maximum. The first pass finds the largest count and moves maxAverage, which lives on
 * between calls; the second pass draws with the scale taken from it. The average moves once per
 * Draw, so its pace follows the frames drawn.
 */
#include "debug/ElementPopulationDebug.h"

#include "common/StringBuilder.h"
#include "graphics/Canvas.h"
#include "graphics/Pixel.h"
#include "gui/toolkit/Window.h"
#include "simulation/Simulation.h"

#include <algorithm>

ElementPopulationDebug::ElementPopulationDebug(int id, Simulation *sim) :
	DebugInfo(id),
	sim(sim)
{
}

void ElementPopulationDebug::Draw()
{
	Canvas *canvas = ui::Window::GetCanvas();
	int enabledCount = 0;
	// Starting at 255 keeps the average from sinking towards zero, which would break the division
	// below.
	float maximum = 255.0f;
	for (int type = 0; type < PT_NUM; type++)
	{
		if (sim->elements[type].Enabled)
		{
			enabledCount++;
			maximum = std::max(maximum, float(sim->elementCount[type]));
		}
	}
	// Closes 1.5% of the gap per draw: a jump from 255 to 10255 lifts the average to 405 at first.
	maxAverage = maxAverage * 0.985f + maximum * 0.015f;
	float scale = 255.0f / maxAverage;

	String topLabel = (StringBuilder() << maxAverage).Build();
	String middleLabel = (StringBuilder() << maxAverage * 0.5f).Build();
	canvas->FillRect(5, 111, enabledCount + Canvas::TextWidth(topLabel) + 20, 268, 0, 0, 0, 180);

	int x = 10;
	for (int type = 0; type < PT_NUM; type++)
	{
		const Element &element = sim->elements[type];
		if (!element.Enabled)
		{
			continue;
		}
		int red = PixelRed(element.Colour);
		int green = PixelGreen(element.Colour);
		int blue = PixelBlue(element.Colour);
		canvas->DrawLine(x, 377, x, 376, red, green, blue, 255);
		int count = sim->elementCount[type];
		if (count)
		{
			// A count equal to the average gives 254.5, cut to 254; twice the average gives 509
			// and takes the off-scale branch.
			int height = int(count * scale - 0.5f);
			int top = 118;
			if (height <= 256)
			{
				canvas->DrawLine(x, 371 - height, x, 372 - height, 255, 255, 255, 180);
				top = 374 - height;
			}
			else
			{
				canvas->BlendPixel(x, 115, red, green, blue, 255);
				canvas->BlendPixel(x, 113, red, green, blue, 255);
				canvas->BlendPixel(x, 111, red, green, blue, 255);
			}
			canvas->DrawLine(x, top, x, 374, red, green, blue, 255);
		}
		x++;
	}

	int labelX = enabledCount + 15;
	canvas->DrawText(labelX, 369, "0", 255, 255, 255, 255);
	canvas->DrawText(labelX, 242, middleLabel, 255, 255, 255, 255);
	canvas->DrawText(labelX, 114, topLabel, 255, 255, 255, 255);
}
