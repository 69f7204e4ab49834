/*
 * Holds the command history and the position within it, and tells the observing views of each
 * change. The history is read from the preferences on construction and handed back on destruction.
 * Observers are plain pointers that the model does not own.
 */
#include "gui/console/ConsoleModel.h"

#include "client/Client.h"
#include "gui/console/ConsoleView.h"

namespace
{
const char HISTORY_KEY[] = "Console.History";
}

ConsoleModel::ConsoleModel()
{
	std::vector<String> texts = Client::Instance().LookUpPrefStringArray(HISTORY_KEY);
	// Walks from the newest text back and pushes to the front, which restores the order; of 30
	// stored texts the last 25 stay.
	for (auto text = texts.rbegin(); text != texts.rend() && previousCommands.size() < HISTORY_LENGTH; ++text)
	{
		previousCommands.push_front(ConsoleCommand{ *text, 0, String() });
	}
	currentCommandIndex = int(previousCommands.size());
}

ConsoleModel::~ConsoleModel()
{
	std::vector<Json::Value> texts;
	for (const ConsoleCommand &command : previousCommands)
	{
		texts.emplace_back(command.command.EncodeUtf8());
	}
	Client::Instance().StorePrefArray(HISTORY_KEY, texts);
}

void ConsoleModel::AddObserver(ConsoleView *view)
{
	observers.push_back(view);
	view->NotifyPreviousCommandsChanged(this);
}

void ConsoleModel::SetCurrentCommandIndex(int index)
{
	currentCommandIndex = index;
	for (ConsoleView *view : observers)
	{
		view->NotifyCurrentCommandChanged(this);
	}
}

ConsoleCommand ConsoleModel::GetCurrentCommand() const
{
	if (currentCommandIndex < 0 || size_t(currentCommandIndex) >= previousCommands.size())
	{
		return ConsoleCommand();
	}
	return previousCommands[size_t(currentCommandIndex)];
}

void ConsoleModel::AddLastCommand(ConsoleCommand command)
{
	previousCommands.push_back(std::move(command));
	if (previousCommands.size() > HISTORY_LENGTH)
	{
		previousCommands.pop_front();
	}
	// Set after the trimming and before the views are told: a full history stays at 25 commands,
	// so the index becomes 25.
	currentCommandIndex = int(previousCommands.size());
	for (ConsoleView *view : observers)
	{
		view->NotifyPreviousCommandsChanged(this);
	}
}
