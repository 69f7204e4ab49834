/*
 * Turns strokes into wall changes, passing the tool id to the simulation as the wall type. The
 * exception is a finished straight line of the fan tool that begins on a fan: it places no wall
 * but sets the velocity of the connected fan area from the line's length and direction.
 */
#include "gui/game/WallTool.h"

#include "simulation/Simulation.h"
#include "simulation/WallType.h"

namespace
{
// Marks the fan cells of one connected area while their velocity is set.
constexpr int FAN_MARKER = 255;
}

WallTool::WallTool(int toolID, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
	ByteString identifier, ToolTextureGenerator textureGen)
	: Tool(toolID, std::move(toolName), std::move(toolDescription), colRed, colGreen, colBlue, std::move(identifier),
		  textureGen)
{
	blocky = true;
}

void WallTool::Draw(Simulation *simulation, Brush *brush, ui::Point position)
{
	simulation->CreateWalls(position.X, position.Y, 1, 1, toolID, brush);
}

void WallTool::DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
	bool dragging)
{
	// Freehand strokes are excluded, so dragging across existing fans still draws walls.
	if (!dragging && toolID == WL_FAN && StartsOnFan(simulation, position1))
	{
		SetFanVelocity(simulation, position1, position2);
		return;
	}
	simulation->CreateWallLine(position1.X, position1.Y, position2.X, position2.Y, 1, 1, toolID, brush);
}

void WallTool::DrawRect(Simulation *simulation, Brush *, ui::Point position1, ui::Point position2)
{
	simulation->CreateWallBox(position1.X, position1.Y, position2.X, position2.Y, toolID);
}

void WallTool::DrawFill(Simulation *simulation, Brush *, ui::Point position)
{
	if (toolID == WL_STRM)
	{
		return;
	}
	simulation->FloodWalls(position.X, position.Y, toolID, -1);
}

bool WallTool::StartsOnFan(const Simulation *simulation, ui::Point position) const
{
	int cellX = position.X / CELL;
	int cellY = position.Y / CELL;
	// Keeps the wallMap read below inside the array.
	if (cellX < 0 || cellX >= XCELLS || cellY < 0 || cellY >= YCELLS)
	{
		return false;
	}
	return simulation->wallMap[cellY][cellX] == WL_FAN;
}

void WallTool::SetFanVelocity(Simulation *simulation, ui::Point position1, ui::Point position2) const
{
	float velocityX = float(position2.X - position1.X) * 0.005f * strength;
	float velocityY = float(position2.Y - position1.Y) * 0.005f * strength;
	// The flood finds the connected fans by marking them, and the sweep below sets their velocity
	// and turns each marked cell back into a fan. This relies on no other cell holding the marker
	// value.
	simulation->FloodWalls(position1.X, position1.Y, FAN_MARKER, WL_FAN);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			if (simulation->wallMap[y][x] != FAN_MARKER)
			{
				continue;
			}
			simulation->fanVelocityX[y][x] = velocityX;
			simulation->fanVelocityY[y][x] = velocityY;
			simulation->wallMap[y][x] = WL_FAN;
		}
	}
}
