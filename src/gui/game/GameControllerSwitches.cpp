// The controller's pause and stepping, simulation switches, display settings, menus and HUD queries.
#include "gui/game/GameController.h"

#include "graphics/Renderer.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/game/Menu.h"
#include "simulation/AirModel.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// SwitchGravity and SwitchAir wrap at these counts and use the mode as an index into the tip
// tables, so a new mode needs both a higher count and a text at its own position.
constexpr int GRAVITY_MODES = 3;
constexpr int AIR_MODES = 5;
constexpr int GRID_SIZES = 10;
constexpr const char *GRAVITY_TIPS[GRAVITY_MODES] = { "Gravity: Vertical", "Gravity: Off", "Gravity: Radial" };
constexpr const char *AIR_TIPS[AIR_MODES] = {
	"Air: On", "Air: Pressure Off", "Air: Velocity Off", "Air: Off", "Air: No Update"
};
}

void GameController::SetPaused(bool paused)
{
	if (!paused)
	{
		model->GetSimulation()->FinishDebugStep();
		// The order matters: the model's SetDebugStepping pauses a running simulation, so it has
		// to come before SetPaused, or a call to unpause would end in a pause.
		model->SetDebugStepping(false);
	}
	model->SetPaused(paused);
}

void GameController::TogglePaused()
{
	// With debug stepping on, the toggle just leaves that mode and the simulation stays paused; a
	// second call then unpauses it.
	if (model->GetDebugStepping())
	{
		model->SetDebugStepping(false);
		return;
	}
	bool paused = model->GetPaused();
	if (paused)
	{
		model->GetSimulation()->FinishDebugStep();
		model->SetDebugStepping(false);
	}
	model->SetPaused(!paused);
}

void GameController::FrameStep()
{
	model->FrameStep(1);
	model->SetPaused(true);
}

void GameController::SetDebugStepping(bool stepping)
{
	model->SetDebugStepping(stepping);
}

void GameController::ToggleDebugStepping()
{
	model->SetDebugStepping(!model->GetDebugStepping());
}

// Turns each spark back into the element kept in its ctype, so the material under the spark
// survives. The scan covers the whole particle array and does not rely on lastParticleIndex as
// ResetAir does.
void GameController::ResetSpark()
{
	Simulation *simulation = model->GetSimulation();
	for (int i = 0; i < MAX_PARTICLES; i++)
	{
		Particle &particle = simulation->parts[i];
		if (particle.type != PT_SPRK)
		{
			continue;
		}
		// A spark without a valid element beneath it (none included) goes: type 0 would leave the maps stale.
		if (particle.ctype > 0 && particle.ctype < PT_NUM && simulation->elements[particle.ctype].Enabled)
		{
			// The type is taken from ctype before ctype is cleared; the other way round the
			// element would be lost.
			particle.type = particle.ctype;
			particle.life = 0;
			particle.ctype = 0;
		}
		else
		{
			simulation->KillPart(i);
		}
	}
	std::memset(simulation->wireless, 0, sizeof(simulation->wireless));
}

void GameController::ResetAir()
{
	Simulation *simulation = model->GetSimulation();
	simulation->air->Clear();
	for (int i = 0; i <= simulation->lastParticleIndex; i++)
	{
		Particle &particle = simulation->parts[i];
		// Clearing the air alone would leave pavg0 and pavg1 of these three types at values from
		// before the reset, so both are zeroed along with it.
		if (particle.type == PT_QRTZ || particle.type == PT_GLAS || particle.type == PT_TUNG)
		{
			particle.pavg0 = 0;
			particle.pavg1 = 0;
		}
	}
}

void GameController::InvertAirSim()
{
	model->GetSimulation()->air->Invert();
}

void GameController::SwitchGravity()
{
	Simulation *simulation = model->GetSimulation();
	// The mode wraps at the end of the list: 2 (radial) gives 3 % 3 = 0, which is vertical again.
	// The tip is looked up after the step, so it names the new mode.
	simulation->gravityMode = (simulation->gravityMode + 1) % GRAVITY_MODES;
	model->SetInfoTip(ByteString(GRAVITY_TIPS[simulation->gravityMode]).WidenToString());
}

void GameController::SwitchAir()
{
	AirModel &air = *model->GetSimulation()->air;
	air.airMode = (air.airMode + 1) % AIR_MODES;
	model->SetInfoTip(ByteString(AIR_TIPS[air.airMode]).WidenToString());
}

void GameController::ToggleAHeat()
{
	model->SetAHeatEnable(!model->GetAHeatEnable());
}

bool GameController::GetAHeatEnable() const
{
	return model->GetAHeatEnable();
}

void GameController::ToggleNewtonianGravity()
{
	model->SetNewtonianGravity(!model->GetNewtonianGravity());
}

void GameController::ReloadParticleOrder()
{
	model->ReloadParticleOrder();
}

void GameController::SetDecoration(bool decoration)
{
	model->SetDecoration(decoration);
}

void GameController::ToggleDecoration()
{
	model->SetDecoration(!model->GetDecoration());
}

void GameController::ToggleGravityGrid()
{
	model->SetGravityGrid(!model->GetGravityGrid());
	// The model's SetGravityGrid does not refresh the quick options, unlike its setters for
	// decoration, ambient heat and Newtonian gravity, so the refresh is done here.
	model->UpdateQuickOptions();
}

void GameController::AdjustGridSize(int direction)
{
	Renderer *renderer = model->GetRenderer();
	// Scripts may store any size: the step is taken in 64 bits and brought back into 0 .. GRID_SIZES - 1.
	int64_t stepped = int64_t(renderer->gridSize) + (direction > 0 ? 1 : GRID_SIZES - 1);
	// A step back is nine steps forward: 0 becomes 9, and 9 stepped forward gives 10, which wraps
	// to 0. The added GRID_SIZES handles negative sizes: -3 steps to -2, and -2 + 10 gives 8. A
	// direction of 0 counts as a step back.
	renderer->gridSize = int((stepped % GRID_SIZES + GRID_SIZES) % GRID_SIZES);
}

// The preset must be a valid index into the renderer's presets, since it is used as given.
void GameController::LoadRenderPreset(int preset)
{
	Renderer *renderer = model->GetRenderer();
	const DisplayPreset &record = renderer->presets[preset];
	model->SetInfoTip(record.name);
	renderer->SetRenderModes(record.renderModes);
	renderer->SetDisplayModes(record.displayModes);
	renderer->SetColourMode(record.colourMode);
}

void GameController::SetHudEnable(bool hudState)
{
	view->SetHudEnable(hudState);
}

bool GameController::GetHudEnable() const
{
	return view->GetHudEnable();
}

void GameController::SetDebugHUD(bool mode)
{
	view->SetDebugHUD(mode);
}

bool GameController::GetDebugHUD() const
{
	return view->GetDebugHUD();
}

void GameController::SetActiveMenu(int menu)
{
	model->SetActiveMenu(menu);
	// Every menu change passes through here, so leaving the decoration menu also hides the colour
	// selector.
	model->SetColourSelectorVisibility(menu == GameModel::MENU_DECORATION);
}

std::vector<Menu *> GameController::GetMenuList() const
{
	return model->GetMenuList();
}

int GameController::GetNumMenus(bool onlyVisible) const
{
	std::vector<Menu *> menus = model->GetMenuList();
	if (!onlyVisible)
	{
		return int(menus.size());
	}
	return int(std::count_if(menus.begin(), menus.end(), [](const Menu *menu) { return menu->GetVisible(); }));
}

void GameController::RebuildFavoritesMenu()
{
	model->BuildFavoritesMenu();
}

void GameController::SetColour(ui::Colour colour)
{
	model->SetColourSelectorColour(colour);
	// The selector colour also overwrites the active preset; the model ignores this call while no
	// preset is active.
	model->SetPresetColour(colour);
}

void GameController::SetActiveColourPreset(int preset)
{
	// A preset of -1 survives the trip through unsigned: the model converts it back to int and
	// adds 1, which gives 0, its value for no active preset.
	model->SetActiveColourPreset(unsigned(preset));
}

bool GameController::GetMouseClickRequired() const
{
	return model->GetMouseClickRequired();
}

bool GameController::GetHasUnsavedChanges() const
{
	// Without a save file the answer is false, whatever the model's flag says.
	return model->GetSaveFile() && model->GetHasUnsavedChanges();
}

void GameController::SetHasUnsavedChanges()
{
	model->SetHasUnsavedChanges(true);
}

String GameController::ElementResolve(int type, int ctype) const
{
	return model->GetSimulation()->ElementName(type, ctype);
}

String GameController::BasicParticleInfo(const Particle &particle) const
{
	return model->GetSimulation()->DescribeParticle(particle);
}

bool GameController::IsValidElement(int type) const
{
	// The range tests come first so that the element table is not indexed out of bounds. Type 0,
	// the empty type, is not valid.
	return type > 0 && type < PT_NUM && model->GetSimulation()->elements[type].Enabled;
}

String GameController::WallName(int type) const
{
	const std::vector<WallRecord> &walls = model->GetSimulation()->wallTypes;
	if (type < 0 || type >= int(walls.size()))
	{
		return String();
	}
	return walls[type].Name;
}
