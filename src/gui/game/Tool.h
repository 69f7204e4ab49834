// Tool: what the user draws with. The plain class serves the simulation tools (heat, cool, air and the like);
// the other kinds derive from it. The game model owns every tool and builds them with its menus.
#pragma once

#include "common/Point.h"
#include "common/String.h"

#include <memory>

class Brush;
class PixelBuffer;
class Simulation;

// (tool id, width, height) -> a new icon of that size.
using ToolTextureGenerator = std::unique_ptr<PixelBuffer> (*)(int toolID, int width, int height);

class Tool
{
public:
	Tool(int toolID, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
		ByteString identifier, ToolTextureGenerator textureGen = nullptr);
	virtual ~Tool() = default;
	Tool(const Tool &) = delete;
	Tool &operator=(const Tool &) = delete;

	// Positions are field pixels, passed on as they are: the simulation clips.
	virtual void Click(Simulation *simulation, Brush *brush, ui::Point position);
	virtual void Draw(Simulation *simulation, Brush *brush, ui::Point position);
	// dragging: a freehand stroke drawn tick by tick, rather than a finished straight line.
	virtual void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging);
	virtual void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2);
	virtual void DrawFill(Simulation *simulation, Brush *brush, ui::Point position);

	// Null when the tool has no icon; the caller owns the buffer.
	std::unique_ptr<PixelBuffer> GetTexture(int width, int height) const;
	ByteString GetIdentifier() const
	{
		return identifier;
	}
	String GetName() const
	{
		return toolName;
	}
	String GetDescription() const
	{
		return toolDescription;
	}

	ToolTextureGenerator textureGen;
	int toolID;
	String toolName;
	String toolDescription;
	// A factor for simulation tools, fans and wind; the controller sets it before each use.
	float strength = 1.0f;
	// The tool acts on whole wall cells; the view snaps its cursor to the cell grid.
	bool blocky = false;
	ByteString identifier;
	int colRed;
	int colGreen;
	int colBlue;
};
