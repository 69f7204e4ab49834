// The order in which input reaches the game screen: the controller (and through it scripts) first, then the
// window's components and the view's own handlers; and the held modifiers that steer drawing.
#include "gui/game/GameView.h"

#include "gui/game/GameController.h"

#include <algorithm>

namespace
{
constexpr int POINTS_MODE = 0;
// Input cuts the intro short: it fades out over these frames.
constexpr int INTRO_SHORTENED = 50;
constexpr float STRONG = 10.0f;
constexpr float WEAK = 0.1f;
constexpr float NORMAL = 1.0f;
}

void GameView::DispatchMouseMove(int x, int y, int dx, int dy)
{
	// A false answer from the controller ends the event here, and neither the components nor the
	// view's own handlers get it. The other mouse, text and key dispatches keep the same rule.
	if (c->MouseMove(x, y, dx, dy))
	{
		ui::Window::DispatchMouseMove(x, y, dx, dy);
	}
}

void GameView::DispatchMouseDown(int x, int y, int button)
{
	// Taking the smaller value means a click can only shorten the intro: 2048 becomes 50, 30 stays
	// 30, and a finished intro at 0 is not started again. It happens even when the controller then
	// keeps the click.
	introText = std::min(introText, INTRO_SHORTENED);
	if (c->MouseDown(x, y, button))
	{
		ui::Window::DispatchMouseDown(x, y, button);
	}
}

void GameView::DispatchMouseUp(int x, int y, int button)
{
	if (c->MouseUp(x, y, button, 0))
	{
		ui::Window::DispatchMouseUp(x, y, button);
	}
}

void GameView::DispatchMouseWheel(int x, int y, int delta)
{
	if (c->MouseWheel(x, y, delta))
	{
		ui::Window::DispatchMouseWheel(x, y, delta);
	}
}

void GameView::DispatchTextInput(const String &text)
{
	if (c->TextInput(text))
	{
		ui::Window::DispatchTextInput(text);
	}
}

// The flags are brought up to date before the controller is asked, so whatever it reads from the
// view already matches the event. A repeated key finds its flag set and changes nothing.
void GameView::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	// The modifiers follow every key event, whatever scripts answer.
	if (shift && !shiftBehaviour)
	{
		EnableShiftBehaviour();
	}
	if (ctrl && !ctrlBehaviour)
	{
		EnableCtrlBehaviour();
	}
	if (alt && !altBehaviour)
	{
		EnableAltBehaviour();
	}
	if (c->KeyPress(key, scan, repeat, shift, ctrl, alt))
	{
		ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
	}
}

void GameView::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
	if (!shift && shiftBehaviour)
	{
		DisableShiftBehaviour();
	}
	if (!ctrl && ctrlBehaviour)
	{
		DisableCtrlBehaviour();
	}
	if (!alt && altBehaviour)
	{
		DisableAltBehaviour();
	}
	if (c->KeyRelease(key, scan, repeat, shift, ctrl, alt))
	{
		ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
	}
}

void GameView::DispatchExit()
{
	// Leaving cannot be refused by the controller, which is told only after the window has handled
	// it.
	ui::Window::DispatchExit();
	c->Exit();
}

void GameView::DispatchDraw()
{
	ui::Window::DispatchDraw();
	if (c)
	{
		c->AfterDraw();
	}
}

// The release of a held key may never arrive once focus is lost, so all modifiers are dropped and
// the stroke is abandoned. With Shift and Ctrl both held, the strength goes 10, then 1. The draw
// mode is reset by hand because the Disable calls leave it alone during a stroke.
void GameView::OnBlur()
{
	DisableAltBehaviour();
	DisableCtrlBehaviour();
	DisableShiftBehaviour();
	isMouseDown = false;
	drawMode = POINTS_MODE;
	c->Blur();
}

void GameView::UpdateToolStrength()
{
	// Shift wins when both are held: the strength is then 10, not a product of the two.
	c->SetToolStrength(shiftBehaviour ? STRONG : ctrlBehaviour ? WEAK : NORMAL);
}

void GameView::EnableShiftBehaviour()
{
	if (shiftBehaviour)
	{
		return;
	}
	shiftBehaviour = true;
	// A stroke keeps the mode it began with, so a modifier pressed halfway does not turn a line
	// into something else. The strength below changes at once, even during a stroke.
	if (!StrokeDrawing())
	{
		UpdateDrawMode();
	}
	c->SetToolStrength(STRONG);
}

void GameView::DisableShiftBehaviour()
{
	if (!shiftBehaviour)
	{
		return;
	}
	shiftBehaviour = false;
	if (!StrokeDrawing())
	{
		UpdateDrawMode();
	}
	// Ctrl may still be down, in which case its weak strength takes over again.
	c->SetToolStrength(ctrlBehaviour ? WEAK : NORMAL);
}

void GameView::EnableCtrlBehaviour()
{
	if (ctrlBehaviour)
	{
		return;
	}
	ctrlBehaviour = true;
	if (!StrokeDrawing())
	{
		UpdateDrawMode();
	}
	c->SetToolStrength(shiftBehaviour ? STRONG : WEAK);
	// This comes after the flag is set, since the look is taken from it.
	UpdateCtrlButtonLook();
}

void GameView::DisableCtrlBehaviour()
{
	if (!ctrlBehaviour)
	{
		return;
	}
	ctrlBehaviour = false;
	if (!StrokeDrawing())
	{
		UpdateDrawMode();
	}
	c->SetToolStrength(shiftBehaviour ? STRONG : NORMAL);
	UpdateCtrlButtonLook();
}

// Alt affects neither mode nor strength, only snapping. The overlay reads drawSnap at every draw,
// so a line or rectangle under way snaps or unsnaps immediately.
void GameView::EnableAltBehaviour()
{
	altBehaviour = true;
	drawSnap = true;
}

void GameView::DisableAltBehaviour()
{
	altBehaviour = false;
	drawSnap = false;
}
