// The interface tools of the tools menu: property drawing, stacking, the configurator with its release tool,
// signs and sampling. Each is built with its identifier, name, description and colour; what they do in the
// field is their own business, added as they grow their windows, and until then they draw nothing.
#pragma once

#include "gui/game/Tool.h"

class GameModel;

class PropertyTool : public Tool
{
public:
	PropertyTool();
	// Opens the window in which the property and value to draw are chosen.
	virtual void OpenWindow(Simulation *simulation);
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
};

// Interface tools that act only on a click through the model; strokes draw nothing.
class ModelTool : public Tool
{
public:
	ModelTool(GameModel *model, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
		ByteString identifier);
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;

	GameModel *gameModel;
};

class StackTool : public ModelTool
{
public:
	explicit StackTool(GameModel *model);
};

class SignTool : public ModelTool
{
public:
	explicit SignTool(GameModel *model);
};

class SampleTool : public ModelTool
{
public:
	explicit SampleTool(GameModel *model);
};

class ConfigTool : public ModelTool
{
public:
	// The right-button tool of the configuration toolset: applies the tool it is given.
	class ReleaseTool : public Tool
	{
	public:
		ReleaseTool();
		void SetToolTool(Tool *tool)
		{
			applied = tool;
		}
		Tool *GetToolTool() const
		{
			return applied;
		}

	private:
		Tool *applied = nullptr;
	};

	explicit ConfigTool(GameModel *model);
	// Back to the idle state: no particle chosen, nothing being configured.
	void Reset();
	ReleaseTool *GetReleaseTool()
	{
		return &releaseTool;
	}

private:
	ReleaseTool releaseTool;
};
