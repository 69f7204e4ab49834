/*
 * Paints the particle array as a picture, slot by slot in rows of XRES pixels, then marks
 * sim->lastParticleIndex with a cross and a line of text. It reads the simulation afresh on every
 * call and changes nothing in it.
 */
#include "debug/DebugParts.h"

#include "common/Format.h"
#include "common/StringBuilder.h"
#include "graphics/Canvas.h"
#include "gui/toolkit/Window.h"
#include "simulation/SimulationConfig.h"
#include "simulation/Simulation.h"

DebugParts::DebugParts(int id, Simulation *sim) :
	DebugInfo(id),
	sim(sim)
{
}

void DebugParts::Draw()
{
	Canvas *canvas = ui::Window::GetCanvas();
	int highest = sim->lastParticleIndex;
	StringBuilder info;
	// The percentage is that of the highest index, so empty slots below it count as well.
	info << highest << "/" << MAX_PARTICLES << " (" << Format::Fixed(Format::Precision(highest * 100 / float(MAX_PARTICLES), 2)) << "%)";

	for (int slot = 0; slot < MAX_PARTICLES; slot++)
	{
		// Slot XRES + 5 lands in column 5 of row 1.
		int x = slot % XRES;
		int y = slot / XRES;
		if (sim->parts[slot].type)
		{
			canvas->AddPixel(x, y, 255, 255, 255, 180);
		}
		else
		{
			canvas->AddPixel(x, y, 0, 0, 0, 180);
		}
	}

	// An index outside the array leaves the cross at the origin.
	int crossX = 0;
	int crossY = 0;
	if (highest >= 0 && highest < MAX_PARTICLES)
	{
		crossX = highest % XRES;
		crossY = highest / XRES;
	}
	canvas->DrawLine(0, crossY, XRES, crossY, 0, 255, 120, 255);
	canvas->DrawLine(crossX, 0, crossX, YRES, 0, 255, 120, 255);
	canvas->AddPixel(crossX, crossY, 255, 50, 50, 220);
	canvas->AddPixel(crossX + 1, crossY, 255, 50, 50, 120);
	canvas->AddPixel(crossX - 1, crossY, 255, 50, 50, 120);
	canvas->AddPixel(crossX, crossY + 1, 255, 50, 50, 120);
	canvas->AddPixel(crossX, crossY - 1, 255, 50, 50, 120);

	String text = info.Build();
	canvas->FillRect(7, 358, Canvas::TextWidth(text) + 5, 14, 0, 0, 0, 180);
	canvas->DrawText(10, 362, text, 255, 255, 255, 255);
}
