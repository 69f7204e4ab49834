/*
 * Supplies the default behaviour of a tool. Points, lines and rectangles go to the simulation with
 * the tool's id and current strength, so one class serves many tools that differ only in those
 * values. Clicks and fills do nothing unless a derived tool overrides them.
 */
#include "gui/game/Tool.h"

#include "graphics/PixelBuffer.h"
#include "simulation/Simulation.h"

Tool::Tool(int toolID, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
	ByteString identifier, ToolTextureGenerator textureGen)
	: textureGen(textureGen), toolID(toolID), toolName(std::move(toolName)),
	  toolDescription(std::move(toolDescription)), identifier(std::move(identifier)), colRed(colRed),
	  colGreen(colGreen), colBlue(colBlue)
{
}

void Tool::Click(Simulation *, Brush *, ui::Point)
{
}

void Tool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	simulation->ApplyToolBrush(position.X, position.Y, toolID, brush, strength);
}

void Tool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
	simulation->ApplyToolLine(position1.X, position1.Y, position2.X, position2.Y, toolID, brush, strength);
}

void Tool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	simulation->ApplyToolBox(position1.X, position1.Y, position2.X, position2.Y, toolID, strength);
}

void Tool::DrawFill(Simulation *, Brush *, ui::Point)
{
}

// The generator gets the tool id, so one function can serve several tools; each call asks it for a
// new icon.
std::unique_ptr<PixelBuffer> Tool::GetTexture(int width, int height) const
{
	if (!textureGen)
	{
		return nullptr;
	}
	return textureGen(toolID, width, height);
}
