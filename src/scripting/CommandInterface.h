// CommandInterface: the one interface through which the game reaches an interpreter. The base class answers
// as a game without scripts would: no event is cancelled and no console line runs.
#pragma once

#include "common/String.h"

#include <cstddef>
#include <optional>

class Event;
class GameController;
class GameModel;

class CommandInterface
{
public:
	enum LogKind
	{
		Error = 0,
		Note = 1,
		Output = 2,
	};
	enum FieldKind
	{
		Integer,
		Float,
		ElementType,
	};

	CommandInterface(GameController *controller, GameModel *model);
	virtual ~CommandInterface() = default;
	CommandInterface(const CommandInterface &) = delete;
	CommandInterface &operator=(const CommandInterface &) = delete;

	// Once a frame, after the game screen has drawn.
	virtual void FrameTick();
	// False when a script cancelled the event.
	virtual bool HandleEvent(int eventType, Event &event);
	virtual int Command(String command);
	// The line as the console shows it, with colour escapes.
	virtual String FormatCommand(String command);

	// One line of the game's log; errors and output also go to standard output.
	void Log(LogKind kind, String message);
	String GetLastError() const
	{
		return lastError;
	}
	// The byte offset of the named field within Particle, or none; names are compared exactly.
	static std::optional<size_t> FindParticleField(const ByteString &name, FieldKind &kind);

protected:
	String lastError;
	GameModel *model;
	GameController *controller;
};
