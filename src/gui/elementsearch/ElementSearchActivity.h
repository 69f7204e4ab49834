// ElementSearchActivity: a small modal window that finds tools by name, description or menu text as the user
// types, ranks the matches, and puts the chosen one into a mouse slot of the game screen or the favourites.
#pragma once

#include "gui/toolkit/WindowActivity.h"

#include <vector>

class GameController;
class Tool;
class ToolButton;

namespace ui
{
class Textbox;
}

class ElementSearchActivity : public WindowActivity
{
public:
	// Shows itself and lists the tools from the start of the list; it deletes itself when it closes.
	ElementSearchActivity(GameController *controller, std::vector<Tool *> tools);

	// Rebuilds the result buttons for the query.
	void searchTools(String query);
	// Hands a chosen tool to the game screen by the held modifiers, then asks to close.
	void SetActiveTool(int selectionState, Tool *tool);

	void ToolTip(ui::Point position, const String &text) override;
	void OnTick(float timeStep) override;
	void OnDraw() override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	const std::vector<ToolButton *> &GetResultButtons() const
	{
		return toolButtons;
	}
	Tool *GetFirstResult() const
	{
		return firstResult;
	}

private:
	// Not owned; null when there is no result.
	Tool *firstResult = nullptr;
	// Not owned.
	GameController *controller;
	// A tool's index is its position here; the tools are not owned.
	std::vector<Tool *> tools;
	ui::Textbox *searchField;
	// Components of the window.
	std::vector<ToolButton *> toolButtons;
	String toolTip;
	// A fade level from 0 upwards.
	int32_t toolTipPresence = 0;
	bool shiftPressed = false;
	bool ctrlPressed = false;
	bool altPressed = false;
	bool isToolTipFadingIn = false;
	bool exitRequested = false;

	void ChooseFirstResult();
	void ChooseWithoutModifiers();
	void AddResultButton(Tool *tool, ui::Point position);
};
