// What the layout and drawing tests read and set inside the game view, and how they find its buttons.
#pragma once

#include "gui/game/GameView.h"
#include "gui/game/MenuButton.h"
#include "gui/game/SplitButton.h"
#include "gui/game/ToolButton.h"

#include <vector>

class GameViewScreenTestAccess
{
public:
	static void SetCtrl(GameView &view, bool held)
	{
		view.ctrlBehaviour = held;
		view.UpdateCtrlButtonLook();
	}
	static void SetModifiers(GameView &view, bool shift, bool ctrl, bool alt)
	{
		view.shiftBehaviour = shift;
		view.ctrlBehaviour = ctrl;
		view.altBehaviour = alt;
	}
	static SplitButton &SaveButton(GameView &view)
	{
		return *view.saveSimulationButton;
	}
	static SplitButton &LoginButton(GameView &view)
	{
		return *view.loginButton;
	}
	static ui::Button &Button(GameView &view, int which)
	{
		ui::Button *buttons[] = { view.searchButton, view.upVoteButton, view.downVoteButton, view.tagSimulationButton,
			view.reloadButton, view.scrollBar, view.colourPicker, view.pauseButton };
		return *buttons[which];
	}
	static const std::vector<MenuButton *> &MenuButtons(GameView &view)
	{
		return view.menuButtons;
	}
	static const std::vector<ToolButton *> &ToolButtons(GameView &view)
	{
		return view.toolButtons;
	}
	static const std::vector<ui::Button *> &NotificationButtons(GameView &view)
	{
		return view.notificationComponents;
	}
	static const std::vector<ToolButton *> &ColourPresets(GameView &view)
	{
		return view.colourPresets;
	}
	// Replaces the tool strip by count blank buttons, as a tool list of that length builds it.
	static void FillToolStrip(GameView &view, int count)
	{
		for (ToolButton *button : view.toolButtons)
		{
			view.RemoveComponent(button);
			delete button;
		}
		view.toolButtons.clear();
		for (int k = 0; k < count; k++)
		{
			auto *button = new ToolButton(ui::Point(-31 * k, 385), ui::Point(30, 18), "", "", "");
			view.AddComponent(button);
			view.toolButtons.push_back(button);
		}
	}
	static int DelayedMenu(GameView &view)
	{
		return view.delayedActiveMenu;
	}
	static void SetSelection(GameView &view, int mode, ui::Point first, ui::Point second)
	{
		view.selectMode = mode;
		view.selectPoint1 = first;
		view.selectPoint2 = second;
	}
	static void SetDrawing(GameView &view, bool mouseDown, int mode)
	{
		view.isMouseDown = mouseDown;
		view.drawMode = mode;
	}
	static String ParticleText(GameView &view, const Particle &particle)
	{
		return view.ParticleText(particle);
	}
	// The line the HUD shows for the particle the configurator is configuring.
	static String ConfiguredParticleText(GameView &view, const Particle &particle)
	{
		return view.ParticleText(particle, true);
	}
	static void SetWavelengthMode(GameView &view, unsigned mode)
	{
		view.wavelengthGfx = mode;
	}
	static ui::Point ToolTipPosition(GameView &view)
	{
		return view.toolTipPosition;
	}
	static int ToolTipPresence(GameView &view)
	{
		return view.toolTipPresence;
	}
	static const String &ToolTip(GameView &view)
	{
		return view.toolTip;
	}
	static int InfoTipPresence(GameView &view)
	{
		return view.infoTipPresence;
	}
	static size_t LogSize(GameView &view)
	{
		return view.logEntries.size();
	}
	// A recording whose interval is too long for any frame of the test to be written.
	static void SetRecording(GameView &view, bool recording, int index)
	{
		view.recording = recording;
		view.recordInterval = 1000;
		view.screenshotIndex = index;
	}
};
