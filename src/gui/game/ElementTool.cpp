/*
 * Passes strokes to the simulation as particle creation calls, with toolID naming what to create.
 * The base class covers points, lines, boxes and fills, and the special tools override only the
 * strokes that must differ. An override with an empty body is there to stop the inherited stroke
 * from creating particles.
 */
#include "gui/game/ElementTool.h"

#include "gui/game/Brush.h"
#include "simulation/Simulation.h"

namespace
{
// The simulation's current replace mode.
constexpr int CURRENT_FLAGS = -1;

// Packs the coil size above the element number, which must fit in the low PMAPBITS bits. A radius
// of 4 by 4 gives size 8 * 4 + 7 = 39, and a zero radius still gives 7.
int CoilID(const Brush *brush, int toolID)
{
	ui::Point radius = brush->GetRadius();
	return (((radius.X + radius.Y) * 4 + 7) << PMAPBITS) | toolID;
}
}

void ElementTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	simulation->CreateParts(position.X, position.Y, toolID, brush, CURRENT_FLAGS);
}

void ElementTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
	simulation->CreateLine(position1.X, position1.Y, position2.X, position2.Y, toolID, brush, CURRENT_FLAGS);
}

void ElementTool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	simulation->CreateBox(position1.X, position1.Y, position2.X, position2.Y, toolID, CURRENT_FLAGS);
}

void ElementTool::DrawFill(Simulation *simulation, Brush *, ui::Point position)
{
	simulation->FloodParts(position.X, position.Y, toolID, -1, CURRENT_FLAGS);
}

// Uses only the segment's first point, with the brush radius as the size of the patch; a line
// drawn without dragging creates nothing.
void Element_LIGH_Tool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point,
	bool dragging)
{
	if (!dragging)
	{
		return;
	}
	ui::Point radius = brush->GetRadius();
	simulation->CreatePartsRect(position1.X, position1.Y, radius.X, radius.Y, PT_LIGH, CURRENT_FLAGS);
}

void Element_LIGH_Tool::DrawRect(Simulation *, Brush *, ui::Point, ui::Point)
{
}

void Element_LIGH_Tool::DrawFill(Simulation *, Brush *, ui::Point)
{
}

// Boxes and fills hand no brush to the simulation, so the size has to travel inside the id; points
// and lines keep the base behaviour and pass the brush itself.
void Element_TESC_Tool::DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2)
{
	simulation->CreateBox(position1.X, position1.Y, position2.X, position2.Y, CoilID(brush, toolID), CURRENT_FLAGS);
}

void Element_TESC_Tool::DrawFill(Simulation *simulation, Brush *brush, ui::Point position)
{
	simulation->FloodParts(position.X, position.Y, CoilID(brush, toolID), -1, CURRENT_FLAGS);
}

void PlopTool::Click(Simulation *simulation, Brush *, ui::Point position)
{
	// Splits toolID into the element in its low bits and an extra value above them.
	simulation->CreatePart(-2, position.X, position.Y, toolID & PMAPMASK, toolID >> PMAPBITS);
}

void PlopTool::Draw(Simulation *, Brush *, ui::Point)
{
}

void PlopTool::DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool)
{
}

void PlopTool::DrawRect(Simulation *, Brush *, ui::Point, ui::Point)
{
}

void PlopTool::DrawFill(Simulation *, Brush *, ui::Point)
{
}
