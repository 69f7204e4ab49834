// RenderView: the render options window over the live field: a strip of icon check boxes for the render,
// display and colour modes and buttons for the renderer's presets, with the hovered control's tip fading in
// above the strip.
#pragma once

#include "gui/toolkit/Window.h"

#include <cstdint>
#include <vector>

class ModeCheckbox;
class RenderController;
class RenderModel;
class Renderer;

class RenderView : public ui::Window
{
public:
	RenderView();

	void AttachController(RenderController *newController);
	void NotifyRendererChanged(RenderModel *model);
	void NotifyRenderChanged(RenderModel *model);
	void NotifyDisplayChanged(RenderModel *model);
	void NotifyColourChanged(RenderModel *model);

	void ToolTip(ui::Point position, const String &text) override;
	void OnTick(float timeStep) override;
	void OnDraw() override;
	void OnMouseDown(int x, int y, int button) override;
	void OnTryExit(int exitMethod) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// 0 to 120: how far the tip has faded in.
	int GetToolTipPresence() const
	{
		return toolTipPresence;
	}

private:
	// Not owned.
	RenderController *controller = nullptr;
	Renderer *renderer = nullptr;
	// Components of the window, in creation order.
	std::vector<ModeCheckbox *> renderModes;
	std::vector<ModeCheckbox *> displayModes;
	std::vector<ModeCheckbox *> colourModes;
	String toolTip;
	int toolTipPresence = 0;
	bool toolTipRequested = false;
	std::vector<int> separatorPositions;

	void AddPresetButton(int preset, ui::Point position, int icon, const char *toolTipText);
	ModeCheckbox *AddModeCheckbox(uint32_t mode, ui::Point position, int icon, const char *toolTipText,
		std::vector<ModeCheckbox *> &list);
};
