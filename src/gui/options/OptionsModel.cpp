// The options model: where each setting is read and written, and the views told after every change, even one
// that changed nothing.
#include "gui/options/OptionsModel.h"

#include "client/Client.h"
#include "gui/game/GameModel.h"
#include "gui/options/OptionsView.h"
#include "gui/toolkit/Engine.h"
#include "simulation/AirModel.h"
#include "simulation/Gravity.h"
#include "simulation/Simulation.h"

namespace
{
ui::Engine &Engine()
{
	return ui::Engine::Instance();
}

Client &TheClient()
{
	return Client::Instance();
}
}

// The simulation pointer is fetched once and kept, so the game model must be non-null and its
// simulation must outlive this object.
OptionsModel::OptionsModel(GameModel *gameModel) : gameModel(gameModel), simulation(gameModel->GetSimulation())
{
}

void OptionsModel::AddObserver(OptionsView *view)
{
	observers.push_back(view);
	// Only the new view is told; those registered earlier have seen no change.
	view->NotifySettingsChanged(this);
}

void OptionsModel::Notify()
{
	// Indexing with a fresh size on each round stays valid when a view registers another during
	// the loop, where push_back could invalidate iterators. Such a view is told twice, by
	// AddObserver and then by this loop.
	for (size_t index = 0; index < observers.size(); index++)
	{
		observers[index]->NotifySettingsChanged(this);
	}
}

// The simulation keeps the switch the other way round: 1 means the legacy model without heat.
bool OptionsModel::GetHeatSimulation() const
{
	return simulation->legacyEnable == 0;
}

void OptionsModel::SetHeatSimulation(bool enabled)
{
	// Inverted like the getter: ticking the box stores 0, clearing it stores 1.
	simulation->legacyEnable = enabled ? 0 : 1;
	Notify();
}

bool OptionsModel::GetAmbientHeatSimulation() const
{
	// Any non-zero value counts as on, while the setter stores exactly 1 or 0.
	return simulation->aheatEnable != 0;
}

void OptionsModel::SetAmbientHeatSimulation(bool enabled)
{
	// The simulation settings are changed in place and no preference is stored for them here,
	// unlike the display settings further down.
	simulation->aheatEnable = enabled ? 1 : 0;
	Notify();
}

bool OptionsModel::GetNewtonianGravity() const
{
	// Asks the gravity object itself instead of keeping a flag, so the box shows the state that
	// object reports after a start or stop.
	return simulation->gravity->IsEnabled();
}

void OptionsModel::SetNewtonianGravity(bool enabled)
{
	if (enabled)
	{
		simulation->gravity->start_grav_async();
	}
	else
	{
		simulation->gravity->stop_grav_async();
	}
	Notify();
}

bool OptionsModel::GetWaterEqualisation() const
{
	return simulation->waterEqualisation != 0;
}

void OptionsModel::SetWaterEqualisation(bool enabled)
{
	simulation->waterEqualisation = enabled ? 1 : 0;
	Notify();
}

int OptionsModel::GetAirMode() const
{
	return simulation->air->airMode;
}

void OptionsModel::SetAirMode(int mode)
{
	// Stored without a range check; the window's drop-down offers 0 to 4.
	simulation->air->airMode = mode;
	Notify();
}

int OptionsModel::GetGravityMode() const
{
	return simulation->gravityMode;
}

void OptionsModel::SetGravityMode(int mode)
{
	// Also unchecked, with 0 to 2 on offer in the window.
	simulation->gravityMode = mode;
	Notify();
}

int OptionsModel::GetEdgeMode() const
{
	return simulation->edgeMode;
}

void OptionsModel::SetEdgeMode(int mode)
{
	// Written through the game model but read from the simulation, so the window shows the new
	// mode only once the game model has passed it on.
	gameModel->SetEdgeMode(mode);
	Notify();
}

int OptionsModel::GetScale() const
{
	return Engine().scale;
}

void OptionsModel::SetScale(int scale)
{
	// The engine holds the live value, which the getter reads, and the preference is a stored
	// copy. The same pair of writes follows in the other display setters, and both must stay
	// together or the two drift apart.
	Engine().scale = scale;
	TheClient().StorePref("Scale", Json::Value(scale));
	Notify();
}

bool OptionsModel::GetResizable() const
{
	return Engine().resizable;
}

void OptionsModel::SetResizable(bool resizable)
{
	Engine().resizable = resizable;
	TheClient().StorePref("Resizable", Json::Value(resizable));
	Notify();
}

bool OptionsModel::GetFullscreen() const
{
	return Engine().fullscreen;
}

void OptionsModel::SetFullscreen(bool fullscreen)
{
	// This flag and altFullscreen are independent here: setting one leaves the other as it was.
	Engine().fullscreen = fullscreen;
	TheClient().StorePref("Fullscreen", Json::Value(fullscreen));
	Notify();
}

bool OptionsModel::GetAltFullscreen() const
{
	return Engine().altFullscreen;
}

void OptionsModel::SetAltFullscreen(bool altFullscreen)
{
	Engine().altFullscreen = altFullscreen;
	TheClient().StorePref("AltFullscreen", Json::Value(altFullscreen));
	Notify();
}

bool OptionsModel::GetForceIntegerScaling() const
{
	return Engine().forceIntegerScaling;
}

void OptionsModel::SetForceIntegerScaling(bool forceIntegerScaling)
{
	Engine().forceIntegerScaling = forceIntegerScaling;
	TheClient().StorePref("ForceIntegerScaling", Json::Value(forceIntegerScaling));
	Notify();
}

bool OptionsModel::GetFastQuit() const
{
	return Engine().fastQuit;
}

void OptionsModel::SetFastQuit(bool fastQuit)
{
	Engine().fastQuit = fastQuit;
	TheClient().StorePref("FastQuit", Json::Value(fastQuit));
	Notify();
}

int OptionsModel::GetDecoSpace() const
{
	// The game model both holds and answers this setting, so nothing is cached or stored as a
	// preference here.
	return gameModel->GetDecoSpace();
}

void OptionsModel::SetDecoSpace(int space)
{
	gameModel->SetDecoSpace(space);
	Notify();
}

// The last four live only in the preferences, so the window always shows what is stored.
bool OptionsModel::GetShowAvatars() const
{
	// The second argument is the value taken while no preference is stored, so avatars start out
	// shown.
	return TheClient().LookUpPrefBool("ShowAvatars", true);
}

void OptionsModel::SetShowAvatars(bool showAvatars)
{
	// This setting has no live copy to update, whereas the three after it also hand the new value
	// to the game model.
	TheClient().StorePref("ShowAvatars", Json::Value(showAvatars));
	Notify();
}

bool OptionsModel::GetMouseClickRequired() const
{
	return TheClient().LookUpPrefBool("MouseClickRequired", false);
}

void OptionsModel::SetMouseClickRequired(bool required)
{
	// The store has to come before Notify, because the getter reads the preference: told any
	// earlier, the window would put the old tick back.
	TheClient().StorePref("MouseClickRequired", Json::Value(required));
	gameModel->SetMouseClickRequired(required);
	Notify();
}

bool OptionsModel::GetIncludePressure() const
{
	return TheClient().LookUpPrefBool("Simulation.IncludePressure", true);
}

void OptionsModel::SetIncludePressure(bool include)
{
	// The key must match the getter's letter for letter, prefix included, or the box would go on
	// showing the default.
	TheClient().StorePref("Simulation.IncludePressure", Json::Value(include));
	gameModel->SetIncludePressure(include);
	Notify();
}

bool OptionsModel::GetPerfectCircle() const
{
	return TheClient().LookUpPrefBool("PerfectCircleBrush", true);
}

void OptionsModel::SetPerfectCircle(bool perfect)
{
	// The key is longer than the method's name suggests; the getter uses the same one.
	TheClient().StorePref("PerfectCircleBrush", Json::Value(perfect));
	gameModel->SetPerfectCircle(perfect);
	Notify();
}
