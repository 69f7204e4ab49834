// The interface tools of the tools menu: property drawing, stacking, the configurator with its release tool,
// signs and sampling. Each is built with its identifier, name, description and colour; what they do in the
// field is their own business, added as they grow their windows, and until then they draw nothing.
#pragma once

#include "gui/game/Tool.h"

#include <cstdint>

class GameModel;

class PropertyTool : public Tool
{
public:
	PropertyTool();
	// Opens the window in which the property and value to draw are chosen.
	virtual void OpenWindow(Simulation *simulation);
	// Writes the chosen field of the particle at one field pixel; positions outside the field are ignored.
	virtual void SetProperty(Simulation *simulation, ui::Point position);
	void Click(Simulation *simulation, Brush *brush, ui::Point position) override;
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
	void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;

	// A PropertyType; meaningful only once hasProperty is set.
	int propType = 0;
	// The value's 32 bits: a signed int, an unsigned int or a float, by propType.
	uint32_t propValue = 0;
	bool changeType = false;
	// Byte offset of the field in the particle record.
	int propOffset = 0;
	// False until the window has accepted a value: until then every drawing operation does nothing.
	bool hasProperty = false;
};

// Interface tools that act only on a click through the model; strokes draw nothing.
class ModelTool : public Tool
{
public:
	ModelTool(GameModel *model, String toolName, String toolDescription, int colRed, int colGreen, int colBlue,
		ByteString identifier, ToolTextureGenerator textureGen = nullptr);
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
	// Puts what lies under the position into the left slot, or the screen colour into the decoration colour.
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	static std::unique_ptr<PixelBuffer> GetIcon(int toolID, int width, int height);

private:
	void SelectLifeRule(int rule);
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
