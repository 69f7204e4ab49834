// OptionsView: the options screen's window, a scroll panel with one control per setting and a grey help line
// beside or below each, a button that opens the data folder, and OK. Every control is set from the model after
// every change.
#pragma once

#include "gui/toolkit/Window.h"

class OptionsController;
class OptionsModel;

namespace ui
{
class Checkbox;
class DropDown;
class ScrollPanel;
}

class OptionsView : public ui::Window
{
public:
	// The controls start unset; the model's first notification fills them.
	OptionsView();

	void AttachController(OptionsController *newController);
	void NotifySettingsChanged(OptionsModel *model);

	void OnDraw() override;
	void OnTryExit(int exitMethod) override;

private:
	// Not owned.
	OptionsController *controller = nullptr;
	ui::Checkbox *heatSimulation;
	ui::Checkbox *ambientHeatSimulation;
	ui::Checkbox *newtonianGravity;
	ui::Checkbox *waterEqualisation;
	ui::DropDown *airMode;
	ui::DropDown *gravityMode;
	ui::DropDown *edgeMode;
	ui::DropDown *scale;
	ui::Checkbox *resizable;
	ui::Checkbox *fullscreen;
	ui::Checkbox *altFullscreen;
	ui::Checkbox *forceIntegerScaling;
	ui::Checkbox *fastQuit;
	ui::DropDown *decoSpace;
	ui::Checkbox *showAvatars;
	ui::Checkbox *mouseClickRequired;
	ui::Checkbox *includePressure;
	ui::Checkbox *perfectCircle;
	ui::ScrollPanel *scrollPanel;

	// Window-relative layout helpers; every control goes into the scroll panel.
	ui::Checkbox *AddCheckbox(int x, int y, const char *text, const char *version, const char *help,
		bool helpBelow, void (OptionsController::*setter)(bool));
	ui::DropDown *AddDropDown(int x, int y, int width, std::vector<std::pair<String, int>> entries,
		void (OptionsController::*setter)(int));
	void AddHelp(int x, int y, int width, const String &text);
	void AddScaleEntries();
	void OpenDataFolder();
};
