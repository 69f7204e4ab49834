// Element tools: draw particles of one element (or Game-of-Life rule), and the three elements that draw in
// a way of their own: lightning, the Tesla coil and the stick figures.
#pragma once

#include "gui/game/Tool.h"

class ElementTool : public Tool
{
public:
	using Tool::Tool;
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;
};

// Lightning strikes only from a dragged stroke, at each segment's first point.
class Element_LIGH_Tool : public ElementTool
{
public:
	using ElementTool::ElementTool;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;
};

// Rectangles and fills carry the coil size taken from the brush radius.
class Element_TESC_Tool : public ElementTool
{
public:
	using ElementTool::ElementTool;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;
};

// Stick figures and fighters: one particle per click, nothing from any stroke.
class PlopTool : public ElementTool
{
public:
	using ElementTool::ElementTool;
	void Click(Simulation *simulation, Brush *brush, ui::Point position) override;
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;
};
