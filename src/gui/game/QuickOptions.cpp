/*
 * Connects quick buttons to settings that live elsewhere: Perform flips the setting and GetToggle
 * reads it back from its owner, so no option holds a copy that could go stale. Four options go
 * through the model's getters and setters, while the sand effect changes the simulation's flag
 * directly. The console option has no setting and asks the controller to open the console.
 */
#include "gui/game/QuickOptions.h"

#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "simulation/Simulation.h"

// "\bg" greys the key hint that follows.
SandEffectOption::SandEffectOption(GameModel *model) : QuickOption("P", "Sand effect", model)
{
}

bool SandEffectOption::GetToggle() const
{
	return model->GetSimulation()->prettyVuzidos != 0;
}

void SandEffectOption::Perform()
{
	// The reference makes the assignment land in the simulation. Any non-zero value counts as on,
	// so 2 becomes 0, and 0 becomes 1.
	int32_t &flag = model->GetSimulation()->prettyVuzidos;
	flag = flag == 0 ? 1 : 0;
}

DrawGravOption::DrawGravOption(GameModel *model) : QuickOption("G", "Draw gravity field \bg(ctrl+g)", model)
{
}

bool DrawGravOption::GetToggle() const
{
	return model->GetGravityGrid();
}

void DrawGravOption::Perform()
{
	model->SetGravityGrid(!model->GetGravityGrid());
}

DecorationsOption::DecorationsOption(GameModel *model) : QuickOption("D", "Draw decorations \bg(ctrl+b)", model)
{
}

bool DecorationsOption::GetToggle() const
{
	return model->GetDecoration();
}

void DecorationsOption::Perform()
{
	model->SetDecoration(!model->GetDecoration());
}

NGravityOption::NGravityOption(GameModel *model) : QuickOption("N", "Newtonian Gravity \bg(n)", model)
{
}

bool NGravityOption::GetToggle() const
{
	return model->GetNewtonianGravity();
}

void NGravityOption::Perform()
{
	model->SetNewtonianGravity(!model->GetNewtonianGravity());
}

AHeatOption::AHeatOption(GameModel *model) : QuickOption("A", "Ambient heat \bg(u)", model)
{
}

bool AHeatOption::GetToggle() const
{
	return model->GetAHeatEnable();
}

void AHeatOption::Perform()
{
	model->SetAHeatEnable(!model->GetAHeatEnable());
}

ConsoleShowOption::ConsoleShowOption(GameModel *model, GameController *controller)
	: QuickOption("C", "Show Console \bg(~)", model), controller(controller)
{
}

bool ConsoleShowOption::GetToggle() const
{
	return false;
}

void ConsoleShowOption::Perform()
{
	controller->ShowConsole();
}
