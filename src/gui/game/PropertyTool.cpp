// The property tool: writes one chosen field of the particle record on every particle it is drawn over.
#include "gui/game/InterfaceTools.h"
#include "gui/game/Brush.h"
#include "gui/game/LineWalk.h"
#include "gui/game/PropertyWindow.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
// Byte offset that marks the chosen field as the ctype in SetProperty; it has to match the layout
// of Particle.
constexpr int CTYPE_OFFSET = 8;
// PHOT, FILT and BRAY keep a wavelength in the ctype's low 30 bits.
constexpr uint32_t WAVELENGTH_MASK = 0x3FFFFFFF;

bool InField(ui::Point position)
{
	return position.X >= 0 && position.X < XRES && position.Y >= 0 && position.Y < YRES;
}

// SetProperty copies four bytes whatever the field, so only the kinds listed here may reach that
// copy.
bool WritesWholeField(int propType)
{
	auto kind = PropertyType(propType);
	return kind == PropertyType::ParticleType || kind == PropertyType::Integer || kind == PropertyType::UInteger ||
		kind == PropertyType::Float;
}
}

PropertyTool::PropertyTool()
	: Tool(0, "PROP", "Property Drawing Tool. Use to alter the properties of elements in the field.", 254, 169, 0,
		  "DEFAULT_UI_PROPERTY")
{
}

void PropertyTool::OpenWindow(Simulation *simulation)
{
	new PropertyWindow(this, simulation);
}

void PropertyTool::SetProperty(Simulation *simulation, ui::Point position)
{
	if (!hasProperty || !InField(position))
	{
		return;
	}
	// The photon map is read only where pmap is empty, so at a pixel holding both, just the pmap
	// particle is changed.
	uint32_t entry = simulation->pmap[position.Y][position.X];
	if (!entry)
	{
		entry = simulation->photons[position.Y][position.X];
	}
	if (!entry)
	{
		return;
	}
	int index = PmapIndex(entry);
	Particle &particle = simulation->parts[index];
	if (changeType)
	{
		// A type goes through the simulation instead of the raw copy below, at the particle's
		// rounded position: x = 10.6 gives int(11.1) = 11.
		simulation->ChangePartType(index, int(particle.x + 0.5f), int(particle.y + 0.5f), int32_t(propValue));
		return;
	}
	if (!WritesWholeField(propType))
	{
		return;
	}
	if (propOffset == CTYPE_OFFSET &&
		(particle.type == PT_PHOT || particle.type == PT_FILT || particle.type == PT_BRAY))
	{
		// Kept reduced for the pixels that follow, whatever their element.
		propValue &= WAVELENGTH_MASK;
	}
	// Copying bytes serves integer and float fields alike, because the window has already stored a
	// float as its bit pattern.
	std::memcpy(reinterpret_cast<char *>(&particle) + propOffset, &propValue, sizeof(propValue));
}

void PropertyTool::Click(Simulation *, Brush *, ui::Point)
{
}

// The bitmap is stored row by row, size.X cells to a row, and its centre lies at the radius: with
// a radius of 2, cell 0 lands two pixels left of the position. Cells that fall outside the field
// are dropped by SetProperty.
void PropertyTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	if (!brush)
	{
		return;
	}
	ui::Point radius = brush->GetRadius();
	ui::Point size = brush->GetSize();
	auto bitmap = brush->GetBitmap();
	for (int by = 0; by < size.Y; by++)
	{
		for (int bx = 0; bx < size.X; bx++)
		{
			if (bitmap[bx + by * size.X])
			{
				SetProperty(simulation, ui::Point(position.X - radius.X + bx, position.Y - radius.Y + by));
			}
		}
	}
}

void PropertyTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
	bool singlePixel = brush && brush->GetRadius().X == 0 && brush->GetRadius().Y == 0;
	for (ui::Point point : LineWalk(position1, position2, singlePixel))
	{
		Draw(simulation, brush, point);
	}
}

void PropertyTool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	// The corners may come in either order and both are included: X values 7 and 3 cover columns 3
	// to 7, five in all.
	int left = std::min(position1.X, position2.X), right = std::max(position1.X, position2.X);
	int top = std::min(position1.Y, position2.Y), bottom = std::max(position1.Y, position2.Y);
	for (int y = top; y <= bottom; y++)
	{
		for (int x = left; x <= right; x++)
		{
			SetProperty(simulation, ui::Point(x, y));
		}
	}
}

// Hands the stored offset, value and kind to the simulation's flood instead of calling SetProperty
// for each pixel, so the check for a chosen property has to be repeated here.
void PropertyTool::DrawFill(Simulation *simulation, Brush *, ui::Point position)
{
	if (!hasProperty)
	{
		return;
	}
	simulation->FloodProperty(position.X, position.Y, propOffset, int32_t(propValue), propType);
}
