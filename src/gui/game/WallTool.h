// Wall tools act on whole 4 × 4 cells; a straight line started on a fan sets the fan's blowing velocity.
#pragma once

#include "gui/game/Tool.h"

class WallTool : public Tool
{
public:
	WallTool(int toolID, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
		ByteString identifier, ToolTextureGenerator textureGen = nullptr);
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;

private:
	bool StartsOnFan(const Simulation *simulation, ui::Point position) const;
	void SetFanVelocity(Simulation *simulation, ui::Point position1, ui::Point position2) const;
};
