// The options controller: construction in the order the window needs (its controls are filled by the model's
// first notification), the forwarders, and closing.
#include "gui/options/OptionsController.h"

#include "gui/options/OptionsModel.h"
#include "gui/options/OptionsView.h"

// The view is built first because the model's observer registration needs it; the model follows in
// the body.
OptionsController::OptionsController(GameModel *gameModel, std::function<void()> onDone)
	: gameModel(gameModel), view(new OptionsView()), model(nullptr), onDone(std::move(onDone))
{
	model = new OptionsModel(gameModel);
	// This fills the controls at once through NotifySettingsChanged, which reads the model and
	// does not itself use the controller attached on the next line.
	model->AddObserver(view);
	view->AttachController(this);
}

OptionsController::~OptionsController()
{
	// The window is closed while it still exists. The model is deleted before the view because it
	// holds a plain pointer to the view as its observer.
	view->CloseActiveWindow();
	delete model;
	delete view;
}

ui::Window *OptionsController::GetView() const
{
	return view;
}

// As with the other setters below, the model notifies the view before this call returns, so a
// pressed control is refreshed from the stored setting within its own callback.
void OptionsController::SetHeatSimulation(bool enabled)
{
	model->SetHeatSimulation(enabled);
}

void OptionsController::SetAmbientHeatSimulation(bool enabled)
{
	model->SetAmbientHeatSimulation(enabled);
}

void OptionsController::SetNewtonianGravity(bool enabled)
{
	model->SetNewtonianGravity(enabled);
}

void OptionsController::SetWaterEqualisation(bool enabled)
{
	model->SetWaterEqualisation(enabled);
}

void OptionsController::SetAirMode(int mode)
{
	model->SetAirMode(mode);
}

void OptionsController::SetGravityMode(int mode)
{
	model->SetGravityMode(mode);
}

void OptionsController::SetEdgeMode(int mode)
{
	model->SetEdgeMode(mode);
}

void OptionsController::SetScale(int scale)
{
	model->SetScale(scale);
}

void OptionsController::SetResizable(bool resizable)
{
	model->SetResizable(resizable);
}

void OptionsController::SetFullscreen(bool fullscreen)
{
	model->SetFullscreen(fullscreen);
}

void OptionsController::SetAltFullscreen(bool altFullscreen)
{
	model->SetAltFullscreen(altFullscreen);
}

void OptionsController::SetForceIntegerScaling(bool forceIntegerScaling)
{
	model->SetForceIntegerScaling(forceIntegerScaling);
}

void OptionsController::SetFastQuit(bool fastQuit)
{
	model->SetFastQuit(fastQuit);
}

void OptionsController::SetDecoSpace(int space)
{
	model->SetDecoSpace(space);
}

void OptionsController::SetShowAvatars(bool showAvatars)
{
	model->SetShowAvatars(showAvatars);
}

void OptionsController::SetMouseClickRequired(bool required)
{
	model->SetMouseClickRequired(required);
}

void OptionsController::SetIncludePressure(bool include)
{
	model->SetIncludePressure(include);
}

void OptionsController::SetPerfectCircle(bool perfect)
{
	model->SetPerfectCircle(perfect);
}

void OptionsController::Exit()
{
	// Without this test a second call would close whichever window is then active and run onDone
	// twice.
	if (HasExited)
	{
		return;
	}
	view->CloseActiveWindow();
	if (onDone)
	{
		onDone();
	}
	// Set last, so onDone still sees the screen as not exited.
	HasExited = true;
}
