// FiltConfigWindow, the configurator's window for a FILT particle: one button per filter mode.
#pragma once

#include "gui/toolkit/Window.h"

class ConfigTool;
class Simulation;

class FiltConfigWindow : public ui::Window
{
public:
	// Shows itself at once; the tool and the simulation must outlive it.
	FiltConfigWindow(ConfigTool *configTool, Simulation *sim);

	void OnTryExit(int exitMethod) override;

private:
	ConfigTool *configTool;
	Simulation *sim;

	// The mode goes into the configured particle while it is still the one that was clicked.
	void SetMode(int mode);
};
