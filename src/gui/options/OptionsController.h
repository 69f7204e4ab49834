// OptionsController: the options screen's controller. It owns the model and the window, passes the window's
// changes on to the model unchanged and closes the screen.
#pragma once

#include "gui/ChildScreen.h"

#include <functional>

class GameModel;
class OptionsModel;
class OptionsView;

class OptionsController : public ChildScreen
{
public:
	// Builds the window and fills it from the model; the caller shows it.
	OptionsController(GameModel *gameModel, std::function<void()> onDone);
	// Closes the window if it is still on top, then deletes the model and the window.
	~OptionsController() override;
	OptionsController(const OptionsController &) = delete;
	OptionsController &operator=(const OptionsController &) = delete;

	ui::Window *GetView() const override;

	void SetHeatSimulation(bool enabled);
	void SetAmbientHeatSimulation(bool enabled);
	void SetNewtonianGravity(bool enabled);
	void SetWaterEqualisation(bool enabled);
	void SetAirMode(int mode);
	void SetGravityMode(int mode);
	void SetEdgeMode(int mode);
	void SetScale(int scale);
	void SetResizable(bool resizable);
	void SetFullscreen(bool fullscreen);
	void SetAltFullscreen(bool altFullscreen);
	void SetForceIntegerScaling(bool forceIntegerScaling);
	void SetFastQuit(bool fastQuit);
	void SetDecoSpace(int space);
	void SetShowAvatars(bool showAvatars);
	void SetMouseClickRequired(bool required);
	void SetIncludePressure(bool include);
	void SetPerfectCircle(bool perfect);

	// Closes the window and runs the on-done callback; later calls do nothing, as one press can reach both the
	// OK button and the window's exit handler.
	void Exit();

private:
	// Not owned.
	GameModel *gameModel;
	OptionsView *view;
	OptionsModel *model;
	std::function<void()> onDone;
};
