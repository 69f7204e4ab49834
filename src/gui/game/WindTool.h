// The wind tool pushes the air under the brush along the stroke.
#pragma once

#include "gui/game/Tool.h"

class WindTool : public Tool
{
public:
	using Tool::Tool;
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
};
