// The interface tools of the tools menu: property drawing, stacking, the configurator with its release tool,
// signs and sampling.
#pragma once

#include "gui/game/Tool.h"
#include "simulation/Particle.h"
#include "simulation/SimulationSample.h"

#include <cstdint>
#include <vector>

class GameModel;
class Renderer;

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

// Interface tools that are given the game model; their strokes draw nothing unless the kind says otherwise.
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

// Stacks the selected particles onto one pixel, or spreads a stack downwards, as the selection calls for.
class StackTool : public ModelTool
{
public:
	explicit StackTool(GameModel *model);
	void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
	void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
		bool dragging) override;
	void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;

private:
	// The selection: particle indices in increasing order.
	void ProcessSelection(Simulation *simulation, const std::vector<int> &selection);
	void Unstack(Simulation *simulation, const std::vector<int> &selection, int column, int row);
	void Stack(Simulation *simulation, const std::vector<int> &selection, int left, int top);
};

// A click on a sign opens it for editing; a click elsewhere opens a new sign there.
class SignTool : public ModelTool
{
public:
	explicit SignTool(GameModel *model);
	void Click(Simulation *simulation, Brush *brush, ui::Point position) override;
	static std::unique_ptr<PixelBuffer> GetIcon(int toolID, int width, int height);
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

// The configurator: points out the settings of the configurable elements, one field per step, shown live until a
// click fixes them; FILT's mode comes from a window of its own.
class ConfigTool : public ModelTool
{
public:
	// The right-button tool of the configuration toolset: cancels a configuration, or else erases single pixels.
	class ReleaseTool : public Tool
	{
	public:
		explicit ReleaseTool(ConfigTool *configTool);
		void Click(Simulation *simulation, Brush *brush, ui::Point position) override;
		void Draw(Simulation *simulation, Brush *brush, ui::Point position) override;
		void DrawLine(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2,
			bool dragging) override;
		void DrawRect(Simulation *simulation, Brush *brush, ui::Point position1, ui::Point position2) override;
		void DrawFill(Simulation *simulation, Brush *brush, ui::Point position) override;

		ConfigTool *configTool;
		// The eraser ("DEFAULT_PT_NONE"), set by the model once it has built the tools.
		Tool *clearTool = nullptr;

	private:
		// Runs the operation with the clear tool through a single-pixel brush, the brush's radius kept.
		template<class Operation>
		void Erase(Brush *brush, Operation &&operation);
	};

	enum State
	{
		Idle = 0,
		DrayTmp = 1,
		DrayTmp2 = 2,
		CrayTmp = 3,
		CrayTmp2 = 4,
		DtecTmp2 = 5,
		TsnsTmp2 = 6,
		LsnsTmp2 = 7,
		ConvTmp = 8,
		LdtcTmp = 9,
		LdtcLife = 10,
	};

	explicit ConfigTool(GameModel *model);
	void Click(Simulation *simulation, Brush *brush, ui::Point position) override;
	// Every frame while the configurator is the left tool: the cursor and what lies under it.
	void Update(ui::Point cursor, const Particle &sampledPart, int sampledId);
	void UpdateFromSample(const SimulationSample &frameSample);
	// The guides, drawn instead of the brush.
	void DrawSelection(Renderer *renderer);
	// Back to the idle state.
	void Reset();

	bool IsConfiguring() const
	{
		return configState != Idle;
	}
	int GetId() const
	{
		return configPartId;
	}
	Particle GetPart() const
	{
		return configPart;
	}
	static bool IsConfigurableType(int type);
	bool IsConfiguringTemp() const
	{
		return false;
	}
	bool IsConfiguringLife() const;
	bool IsConfiguringTmp() const;
	bool IsConfiguringTmp2() const;
	// Whether the particle at configPartId is still the one being configured: same type, same pixel.
	bool IsSameParticle(const Simulation &simulation) const;
	ReleaseTool *GetReleaseTool()
	{
		return &releaseTool;
	}

	// -1 for none.
	int configPartId = -1;
	// The configured particle as shown: the values previewed and set during the configuration.
	Particle configPart = {};
	// The last sample taken while idle.
	SimulationSample sample;
	// Each -1, 0 or 1: the direction from the particle in which the cursor lies.
	int dirX = 0;
	int dirY = 0;
	ui::Point cursorPos = ui::Point(0, 0);
	int configState = Idle;

private:
	// Sets the direction towards the point and returns the distance along it.
	int32_t Project(ui::Point point);
	// The current state's field in configPart from a distance (or, for CONV, the element under the cursor).
	void PreviewValue(int32_t distance, int sampledType);
	// The current state's field copied from configPart into the simulation's particle.
	void WriteValue(Simulation *simulation) const;
	void NextState();
	void Start(Simulation *simulation);
	void DrawRays(Renderer *renderer, int32_t a, int32_t b, bool first, bool third) const;
	void DrawIdleGuides(Renderer *renderer);
	void DrawRadiusSquare(Renderer *renderer) const;

	ReleaseTool releaseTool;
};
