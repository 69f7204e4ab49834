// ConsoleController: the console screen, which runs the lines typed into it through the game's interpreter and
// keeps them in its model. The game controller creates it once and shows its view on request.
#pragma once

#include "gui/ChildScreen.h"
#include "common/String.h"

#include <memory>

class CommandInterface;
class ConsoleModel;
class ConsoleView;

class ConsoleController : public ChildScreen
{
public:
	explicit ConsoleController(CommandInterface *commandInterface);
	~ConsoleController() override;
	ConsoleController(const ConsoleController &) = delete;
	ConsoleController &operator=(const ConsoleController &) = delete;

	// An empty line closes the console; a line loading a save closes it before it runs.
	void EvaluateCommand(String command);
	void NextCommand();
	void PreviousCommand();
	String FormatCommand(String command);
	void CloseConsole();
	ui::Window *GetView() const override;

private:
	// Destroyed after the model, which the view observes.
	std::unique_ptr<ConsoleView> consoleView;
	std::unique_ptr<ConsoleModel> consoleModel;
	CommandInterface *commandInterface;
};
