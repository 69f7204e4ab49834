// ConsoleView: the console's strip across the top of the game window, with the input line at its bottom and the
// latest commands with their results above it.
#pragma once

#include "gui/toolkit/Window.h"

#include <vector>

class ConsoleController;
class ConsoleModel;

namespace ui
{
class Label;
class Textbox;
}

class ConsoleView : public ui::Window
{
public:
	static constexpr int WIDTH = 629;
	static constexpr int HEIGHT = 150;
	static constexpr int ROW_HEIGHT = 16;

	ConsoleView();

	void AttachController(ConsoleController *controller)
	{
		consoleController = controller;
	}
	void NotifyPreviousCommandsChanged(ConsoleModel *model);
	void NotifyCurrentCommandChanged(ConsoleModel *model);

	void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void DispatchTextInput(const String &text) override;
	void OnTick(float timeStep) override;
	void OnDraw() override;

private:
	// Puts the text into the input line and shows it coloured.
	void ShowLine(const String &text);

	ConsoleController *consoleController = nullptr;
	ui::Textbox *commandField;
	std::vector<ui::Label *> commandList;
	// Set by the close key, acted on at the next tick, so that the same press's text is still swallowed.
	bool doClose = false;
	// What the user was typing before stepping back into the list.
	String savedLine;
	bool atNewLine = true;
};
