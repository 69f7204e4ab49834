/*
 * Carries entered lines from the view to the interpreter and stores each with its result in the
 * model, which then notifies the view. Stepping through the history only moves the model's index,
 * and the view follows by the same notification.
 */
#include "gui/console/ConsoleController.h"

#include "gui/console/ConsoleModel.h"
#include "gui/console/ConsoleView.h"
#include "scripting/CommandInterface.h"

namespace
{
const char32_t LOAD_PREFIX[] = U"!load ";
}

ConsoleController::ConsoleController(CommandInterface *commandInterface)
	: consoleModel(std::make_unique<ConsoleModel>()), commandInterface(commandInterface)
{
	consoleView = std::make_unique<ConsoleView>();
	consoleView->AttachController(this);
	// AddObserver calls the view back at once, which lists the loaded commands.
	consoleModel->AddObserver(consoleView.get());
}

ConsoleController::~ConsoleController()
{
	consoleView->CloseActiveWindow();
	// The model goes first, as it holds a plain pointer to the view.
	consoleModel.reset();
	consoleView.reset();
}

void ConsoleController::EvaluateCommand(String command)
{
	if (command.empty())
	{
		CloseConsole();
		return;
	}
	// Loading a save replaces the field behind the console.
	if (command.starts_with(LOAD_PREFIX))
	{
		CloseConsole();
	}
	int result = commandInterface->Command(command);
	// The error text belongs to the command just run, so it is read only after Command has
	// returned.
	consoleModel->AddLastCommand(ConsoleCommand{ command, result, commandInterface->GetLastError() });
}

void ConsoleController::NextCommand()
{
	int index = consoleModel->GetCurrentCommandIndex();
	// The index may reach the command count, which stands for the new line, but not pass it.
	if (size_t(index) < consoleModel->GetPreviousCommands().size())
	{
		consoleModel->SetCurrentCommandIndex(index + 1);
	}
}

void ConsoleController::PreviousCommand()
{
	int index = consoleModel->GetCurrentCommandIndex();
	if (index > 0)
	{
		consoleModel->SetCurrentCommandIndex(index - 1);
	}
}

String ConsoleController::FormatCommand(String command)
{
	return commandInterface->FormatCommand(command);
}

void ConsoleController::CloseConsole()
{
	consoleView->CloseActiveWindow();
}

ui::Window *ConsoleController::GetView() const
{
	return consoleView.get();
}
