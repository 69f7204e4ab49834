// QZLScriptInterface: the console's small command language, whose lines are words separated by spaces. Each
// word yields a value; a command word runs its command, which takes its arguments from the words after it.
#pragma once

#include "scripting/CommandInterface.h"
#include "scripting/ScriptValue.h"

#include <deque>

class Simulation;

class QZLScriptInterface : public CommandInterface
{
public:
	using Words = std::deque<String>;

	QZLScriptInterface(GameController *controller, GameModel *model);

	// 0 with the first value's text in the last-error text, or -1 with the error there (empty for no words).
	int Command(String command) override;
	// Each word after a colour escape of its class, followed by one space.
	String FormatCommand(String command) override;

	// Takes the next word and gives its value; Null when no word is left.
	ScriptValue Evaluate(Words &words);
	// The class of a word, numbered as the value kinds.
	static int ClassifyWord(const String &word);
	// The value of a word of class Number; throws GeneralException("Not a number").
	static int32_t ParseNumber(const String &word);

private:
	ScriptValue CommandSet(Words &words);
	ScriptValue CommandCreate(Words &words);
	ScriptValue CommandDelete(Words &words);
	ScriptValue CommandLoad(Words &words);
	ScriptValue CommandReset(Words &words);
	ScriptValue CommandBubble(Words &words);
	ScriptValue CommandQuit(Words &words);

	Simulation &GetSimulation() const;
};
