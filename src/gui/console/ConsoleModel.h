// ConsoleModel: the console's earlier commands, newest last, kept in the preferences between runs, and which
// of them the input line shows.
#pragma once

#include "gui/console/ConsoleCommand.h"

#include <deque>
#include <vector>

class ConsoleView;

class ConsoleModel
{
public:
	static constexpr size_t HISTORY_LENGTH = 25;

	// Loads the newest HISTORY_LENGTH texts of "Console.History".
	ConsoleModel();
	// Stores the texts of the commands in "Console.History".
	virtual ~ConsoleModel();
	ConsoleModel(const ConsoleModel &) = delete;
	ConsoleModel &operator=(const ConsoleModel &) = delete;

	void AddObserver(ConsoleView *view);
	int GetCurrentCommandIndex() const
	{
		return currentCommandIndex;
	}
	void SetCurrentCommandIndex(int index);
	// An empty command while the index is on the new line.
	ConsoleCommand GetCurrentCommand() const;
	std::deque<ConsoleCommand> GetPreviousCommands() const
	{
		return previousCommands;
	}
	// Appends the command, dropping the oldest beyond HISTORY_LENGTH, and moves to the new line.
	void AddLastCommand(ConsoleCommand command);

private:
	// Equal to the number of commands while the input line is the new line.
	int currentCommandIndex = 0;
	std::vector<ConsoleView *> observers;
	std::deque<ConsoleCommand> previousCommands;
};
