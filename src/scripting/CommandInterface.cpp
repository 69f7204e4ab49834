/*
 * Supplies the behaviour of a game without an interpreter, which subclasses override, together
 * with two services they share: logging to the game model and looking up particle fields by name.
 * The lookup yields a byte offset and a kind, and a caller needs both to read or write the field
 * correctly.
 */
#include "scripting/CommandInterface.h"

#include "gui/game/GameModel.h"
#include "simulation/Particle.h"

#include <array>

namespace
{
struct ParticleField
{
	const char *name;
	size_t offset;
	CommandInterface::FieldKind kind;
};

// "flags" has no name: scripts cannot reach it this way.
const std::array<ParticleField, 14> PARTICLE_FIELDS = { {
	{ "type", offsetof(Particle, type), CommandInterface::ElementType },
	{ "life", offsetof(Particle, life), CommandInterface::Integer },
	{ "ctype", offsetof(Particle, ctype), CommandInterface::Integer },
	{ "x", offsetof(Particle, x), CommandInterface::Float },
	{ "y", offsetof(Particle, y), CommandInterface::Float },
	{ "vx", offsetof(Particle, vx), CommandInterface::Float },
	{ "vy", offsetof(Particle, vy), CommandInterface::Float },
	{ "temp", offsetof(Particle, temp), CommandInterface::Float },
	{ "pavg0", offsetof(Particle, pavg0), CommandInterface::Float },
	{ "pavg1", offsetof(Particle, pavg1), CommandInterface::Float },
	{ "tmp", offsetof(Particle, tmp), CommandInterface::Integer },
	{ "tmp2", offsetof(Particle, tmp2), CommandInterface::Integer },
	{ "dcolour", offsetof(Particle, dcolour), CommandInterface::Integer },
	{ "dcolor", offsetof(Particle, dcolour), CommandInterface::Integer },
} };
}

CommandInterface::CommandInterface(GameController *controller, GameModel *model)
	: model(model), controller(controller)
{
}

void CommandInterface::FrameTick()
{
}

bool CommandInterface::HandleEvent(int, Event &)
{
	return true;
}

int CommandInterface::Command(String)
{
	// The reason is left in lastError, where GetLastError finds it after the -1.
	lastError = "No interpreter";
	return -1;
}

String CommandInterface::FormatCommand(String command)
{
	return command;
}

void CommandInterface::Log(LogKind kind, String message)
{
	// The flag is true for errors and output and false for notes.
	model->Log(std::move(message), kind == Error || kind == Output);
}

// A linear search of the table, in which "dcolour" and "dcolor" share one offset. When no name
// matches, kind is left as it was, so test the result before using it.
std::optional<size_t> CommandInterface::FindParticleField(const ByteString &name, FieldKind &kind)
{
	for (const ParticleField &field : PARTICLE_FIELDS)
	{
		if (name == field.name)
		{
			kind = field.kind;
			return field.offset;
		}
	}
	return std::nullopt;
}
