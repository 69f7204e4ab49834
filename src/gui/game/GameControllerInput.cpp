// Key presses and releases: scripts first, then the stick figures, the keys' second meanings and the overlays.
#include "gui/game/GameController.h"

#include "debug/DebugInfo.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "scripting/CommandInterface.h"
#include "scripting/Event.h"
#include "simulation/Simulation.h"
#include "simulation/elements/StickFigure.h"

namespace
{
// Arrows are matched by key code but letters by scan code, so the letters follow the physical
// position of the key whatever the keyboard layout.
constexpr int KEY_RIGHT = 0x4000004F;
constexpr int KEY_LEFT = 0x40000050;
constexpr int KEY_DOWN = 0x40000051;
constexpr int KEY_UP = 0x40000052;
constexpr int SCAN_A = 4;
constexpr int SCAN_D = 7;
constexpr int SCAN_S = 22;
constexpr int SCAN_W = 26;

// Each command has its own bit, so several held keys add up: left and up together give 1 | 4 = 5.
constexpr uint8_t COMMAND_LEFT = 1;
constexpr uint8_t COMMAND_RIGHT = 2;
constexpr uint8_t COMMAND_UP = 4;
constexpr uint8_t COMMAND_DOWN = 8;

// The command bit of a key for the first figure (by key code) and the second (by scan code); 0 for none.
uint8_t ArrowCommand(int key)
{
	switch (key)
	{
	case KEY_RIGHT:
		return COMMAND_RIGHT;
	case KEY_LEFT:
		return COMMAND_LEFT;
	case KEY_DOWN:
		return COMMAND_DOWN;
	case KEY_UP:
		return COMMAND_UP;
	default:
		// Zero sets no bit when ORed in and clears none on release, so callers need not test for
		// it.
		return 0;
	}
}

uint8_t LetterCommand(int scan)
{
	switch (scan)
	{
	case SCAN_D:
		return COMMAND_RIGHT;
	case SCAN_A:
		return COMMAND_LEFT;
	case SCAN_S:
		return COMMAND_DOWN;
	case SCAN_W:
		return COMMAND_UP;
	default:
		return 0;
	}
}

// A sideways release keeps the last facing in lastControls before both sideways bits go.
void ReleaseCommand(StickFigure &figure, uint8_t command)
{
	if (command & (COMMAND_LEFT | COMMAND_RIGHT))
	{
		// With left and up held (5), releasing left stores 5 in lastControls and leaves 4 in
		// controls.
		figure.lastControls = figure.controls;
		figure.controls &= uint8_t(~(COMMAND_LEFT | COMMAND_RIGHT));
		return;
	}
	figure.controls &= uint8_t(~command);
}
}

bool GameController::KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	KeyEvent event(key, scan, repeat, shift, ctrl, alt);
	bool goOn = interpreter->HandleEvent(int(EventType::keypress), event);
	// Scripts see auto-repeated keys, but nothing below does: a held W would otherwise switch
	// gravity over and over.
	if (repeat || !goOn)
	{
		return goOn;
	}
	Simulation *simulation = model->GetSimulation();
	// During a selection the arrows do not steer the first figure; the second figure's letters
	// still work.
	if (!view->IsSelecting())
	{
		simulation->player.controls |= ArrowCommand(key);
	}
	simulation->player2.controls |= LetterCommand(scan);
	// The letter has already set the second figure's bit, so with Ctrl the key does both.
	if (simulation->elementCount[PT_STKM2] == 0 || ctrl)
	{
		SecondKeyMeaning(scan, shift);
	}
	return OverlaysKeyPress(key, scan, shift, ctrl, alt);
}

void GameController::SecondKeyMeaning(int scan, bool shift)
{
	if (scan == SCAN_W)
	{
		SwitchGravity();
	}
	else if (scan == SCAN_D)
	{
		view->SetDebugHUD(!view->GetDebugHUD());
	}
	else if (scan == SCAN_S && shift)
	{
		SetActiveToolByIdentifier(0, "DEFAULT_UI_STACK");
	}
	else if (scan == SCAN_S)
	{
		view->BeginStampSelection();
	}
}

bool GameController::KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	KeyEvent event(key, scan, repeat, shift, ctrl, alt);
	bool goOn = interpreter->HandleEvent(int(EventType::keyrelease), event);
	if (repeat || !goOn)
	{
		return goOn;
	}
	Simulation *simulation = model->GetSimulation();
	// Releases are not held back by a selection, so an arrow held when one began is still let go.
	ReleaseCommand(simulation->player, ArrowCommand(key));
	ReleaseCommand(simulation->player2, LetterCommand(scan));
	return true;
}
