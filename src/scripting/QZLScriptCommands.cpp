// The command language's commands. Each reads its arguments by evaluating the words after it, acts on the
// simulation or the game, and gives a Number; failures are GeneralExceptions with fixed texts.
#include "scripting/QZLScriptInterface.h"

#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/toolkit/Engine.h"
#include "scripting/GeneralException.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr double CELSIUS_OFFSET = 273.15;
constexpr double FAHRENHEIT_SCALE = 0.5555555555555556;
// Matches 273.15 rounded to a float, so "32F" and "0C" give the same temperature.
constexpr double FAHRENHEIT_OFFSET = 273.1499938964844;

constexpr int BUBBLE_MEMBERS = 31;
constexpr float BUBBLE_RADIUS = 18.0f;
constexpr double BUBBLE_STEP = 0.2;
// Bits 1, 2 and 4 of SOAP's link state: in a bubble, linked through tmp and through tmp2.
constexpr int BUBBLE_LINKED = 7;

// Being noreturn, it can end a switch's default case without a break, as in CommandCreate, where
// number would otherwise be left unset.
[[noreturn]] void Fail(const char *message)
{
	throw GeneralException(ByteString(message).DecodeUtf8(true));
}

bool IsParticleIndex(int32_t index)
{
	return index >= 0 && index < MAX_PARTICLES;
}

bool IsElementNumber(int number)
{
	return number >= 0 && number < PT_NUM;
}

void CheckPosition(ui::Point position)
{
	if (!Simulation::InBounds(position.X, position.Y))
	{
		Fail("Invalid position");
	}
}

// Works on its own copy and changes only the letters A to Z; other bytes, including those of UTF-8
// sequences, stay as they are.
ByteString Lowered(ByteString text)
{
	for (char &c : text)
	{
		if (c >= 'A' && c <= 'Z')
		{
			c = char(c - 'A' + 'a');
		}
	}
	return text;
}

// A temperature with its unit, "C" or "F", as the particle's float.
float ReadTemperature(const String &text)
{
	// The unit is required and must be a capital: "20C" passes and gives 293.15, while "20" and
	// "20c" fail.
	if (text.empty() || (text.back() != 'C' && text.back() != 'F'))
	{
		Fail("Invalid value for assignment");
	}
	String number = text.substr(0, text.size() - 1);
	double degrees = std::strtod(number.EncodeUtf8().c_str(), nullptr);
	if (text.back() == 'C')
	{
		return float(degrees + CELSIUS_OFFSET);
	}
	return float((degrees - 32) * FAHRENHEIT_SCALE + FAHRENHEIT_OFFSET);
}

// Copies the bytes of the value to the given offset. Field must have the type of the member there,
// since its size decides how many bytes are overwritten.
template<class Field>
void WriteField(Particle &particle, size_t offset, Field value)
{
	std::memcpy(reinterpret_cast<char *>(&particle) + offset, &value, sizeof(value));
}
}

// Works in three stages: convert the value, choose the particles, then write. The checks here all
// come before the first write, so a failure in them leaves the particles unchanged.
ScriptValue QZLScriptInterface::CommandSet(Words &words)
{
	// The three calls must keep this order, because each takes its words from where the last one
	// stopped.
	String property = Evaluate(words).ToString().GetString();
	ScriptValue selector = Evaluate(words);
	ScriptValue value = Evaluate(words);
	Simulation &simulation = GetSimulation();

	FieldKind kind;
	auto offset = FindParticleField(property.EncodeUtf8(), kind);
	if (!offset)
	{
		Fail("Invalid property");
	}

	// A numeric value is kept in both forms, as the kind of the field decides later which one is
	// written.
	int32_t integer = 0;
	float real = 0.0f;
	switch (value.GetKind())
	{
	case ValueKind::Number:
		integer = value.GetNumber();
		real = float(integer);
		break;
	case ValueKind::Float:
		real = value.GetFloat();
		integer = value.ToNumber().GetNumber();
		break;
	case ValueKind::String:
		// Text means a temperature for this property and an element name for the others.
		if (property == U"temp")
		{
			real = ReadTemperature(value.GetString());
			break;
		}
		integer = simulation.ElementIdByName(value.GetString().EncodeUtf8());
		if (!IsElementNumber(integer))
		{
			Fail(Lowered(value.GetString().EncodeUtf8()) == "cake" ? "Cake is a lie, not an element"
																	 : "Invalid element");
		}
		break;
	default:
		Fail("Invalid value for assignment");
	}
	// Stricter than for other fields: a type must also be enabled, while a name stored in another
	// integer field need only exist.
	if (kind == ElementType && (!IsElementNumber(integer) || !simulation.elements[integer].Enabled))
	{
		Fail("Invalid element");
	}

	std::vector<int> chosen;
	switch (selector.GetKind())
	{
	case ValueKind::Number:
	{
		int32_t index = selector.GetNumber();
		if (!IsParticleIndex(index) || !simulation.parts[index].type)
		{
			Fail("Invalid particle");
		}
		chosen.push_back(index);
		break;
	}
	case ValueKind::Point:
	{
		// The ordinary particle at the pixel, else its energy particle.
		ui::Point position = selector.GetPoint();
		CheckPosition(position);
		uint32_t entry = simulation.pmap[position.Y][position.X];
		if (!entry)
		{
			entry = simulation.photons[position.Y][position.X];
		}
		if (!entry)
		{
			Fail("Invalid particle");
		}
		chosen.push_back(PmapIndex(entry));
		break;
	}
	case ValueKind::String:
	{
		// Stays -1 for "all", which the loop below takes as no filter.
		int type = -1;
		if (selector.GetString() != U"all")
		{
			type = simulation.ElementIdByName(selector.GetString().EncodeUtf8());
			if (!IsElementNumber(type))
			{
				Fail("Invalid particle type");
			}
			if (type == PT_NONE)
			{
				Fail("Cannot set properties of particles that do not exist");
			}
		}
		// The indices are gathered before anything is written, so changing types cannot affect
		// which particles are chosen.
		for (int i = 0; i < MAX_PARTICLES; ++i)
		{
			int particleType = simulation.parts[i].type;
			if (particleType && (type < 0 || particleType == type))
			{
				chosen.push_back(i);
			}
		}
		break;
	}
	default:
		Fail("Invalid selector");
	}

	for (int i : chosen)
	{
		Particle &particle = simulation.parts[i];
		switch (kind)
		{
		case ElementType:
			// A type goes through the simulation instead of being written as a raw field. The
			// position is cut to its pixel: 10.7 gives 10.
			simulation.ChangePartType(i, int(particle.x), int(particle.y), integer);
			break;
		case Integer:
			WriteField(particle, *offset, integer);
			break;
		case Float:
			WriteField(particle, *offset, real);
			break;
		}
	}
	// The command's result is the number of particles chosen, which can be 0 for a text selector.
	return ScriptValue(int32_t(chosen.size()));
}

ScriptValue QZLScriptInterface::CommandCreate(Words &words)
{
	ScriptValue element = Evaluate(words);
	ui::Point position = Evaluate(words).ToPoint().GetPoint();
	Simulation &simulation = GetSimulation();
	int number;
	switch (element.GetKind())
	{
	case ValueKind::Number:
		number = element.GetNumber();
		break;
	case ValueKind::String:
		number = simulation.ElementIdByName(element.GetString().EncodeUtf8());
		break;
	default:
		Fail("Invalid type");
	}
	// Catches a name that was not found as well as a literal -1.
	if (number == -1)
	{
		Fail("Invalid particle type");
	}
	CheckPosition(position);
	// A tool identifier: the element in the low bits, an extra value above them.
	int type = number;
	int extra = -1;
	// With 5 in the low PMAPBITS bits and 3 above them, type is 5 and extra is 3. A plain element
	// number has nothing above, so extra stays -1.
	if (number >> PMAPBITS)
	{
		type = number & PMAPMASK;
		extra = number >> PMAPBITS;
	}
	return ScriptValue(int32_t(simulation.CreatePart(-1, position.X, position.Y, type, extra)));
}

ScriptValue QZLScriptInterface::CommandDelete(Words &words)
{
	ScriptValue particle = Evaluate(words);
	Simulation &simulation = GetSimulation();
	switch (particle.GetKind())
	{
	case ValueKind::Point:
	{
		ui::Point position = particle.GetPoint();
		CheckPosition(position);
		simulation.DeletePartAt(position.X, position.Y);
		break;
	}
	case ValueKind::Number:
		if (!IsParticleIndex(particle.GetNumber()))
		{
			Fail("Invalid particle index");
		}
		simulation.KillPart(particle.GetNumber());
		break;
	default:
		Fail("Invalid particle reference");
	}
	return ScriptValue(int32_t(0));
}

ScriptValue QZLScriptInterface::CommandLoad(Words &words)
{
	int32_t id = Evaluate(words).ToNumber().GetNumber();
	if (id < 1)
	{
		Fail("Invalid save ID");
	}
	controller->OpenSavePreview(id, 0, false);
	return ScriptValue(int32_t(0));
}

ScriptValue QZLScriptInterface::CommandReset(Words &words)
{
	String what = Evaluate(words).ToString().GetString();
	Simulation &simulation = GetSimulation();
	if (what == U"pressure")
	{
		// The map is one continuous block of floats, so it can be filled from its first cell.
		std::fill_n(&simulation.pressureMap[0][0], XCELLS * YCELLS, 0.0f);
	}
	else if (what == U"velocity")
	{
		std::fill_n(&simulation.velocityXMap[0][0], XCELLS * YCELLS, 0.0f);
		std::fill_n(&simulation.velocityYMap[0][0], XCELLS * YCELLS, 0.0f);
	}
	else if (what == U"sparks")
	{
		controller->ResetSpark();
	}
	else if (what == U"temp")
	{
		for (int i = 0; i < MAX_PARTICLES; ++i)
		{
			Particle &particle = simulation.parts[i];
			// Type 0 marks an unused slot, which has no element default to take.
			if (particle.type)
			{
				particle.temp = simulation.elements[particle.type].DefaultProperties.temp;
			}
		}
	}
	else
	{
		Fail("Unknown reset command");
	}
	return ScriptValue(int32_t(0));
}

// A ring of SOAP, each member linked through tmp to the next and through tmp2 to the previous one. Members
// that cannot be made are left out of the ring, which closes over the rest.
ScriptValue QZLScriptInterface::CommandBubble(Words &words)
{
	ui::Point centre = Evaluate(words).ToPoint().GetPoint();
	// Only the centre is checked; a member that CreatePart refuses is skipped in the loop.
	CheckPosition(centre);
	Simulation &simulation = GetSimulation();
	std::vector<int> members;
	for (int i = 0; i < BUBBLE_MEMBERS; ++i)
	{
		// The last angle is 30 * 0.2 = 6.0 radians, just short of a full turn (about 6.28), so the
		// ring does not overlap its start.
		float angle = float(i * BUBBLE_STEP);
		int x = int(float(centre.X) + BUBBLE_RADIUS * std::cos(angle));
		int y = int(float(centre.Y) + BUBBLE_RADIUS * std::sin(angle));
		int member = simulation.CreatePart(-1, x, y, PT_SOAP, -1);
		if (member >= 0)
		{
			members.push_back(member);
		}
	}
	// A single member would have only itself to link to, so it is left unlinked.
	if (members.size() < 2)
	{
		return ScriptValue(int32_t(0));
	}
	// A second pass, because a member's next neighbour is known only when all have been made.
	for (size_t i = 0; i < members.size(); ++i)
	{
		Particle &member = simulation.parts[members[i]];
		member.ctype = BUBBLE_LINKED;
		member.tmp = members[(i + 1) % members.size()];
		// Adding the size first keeps the unsigned index from going below zero: with 31 members,
		// member 0 gets (0 + 31 - 1) % 31 = 30.
		member.tmp2 = members[(i + members.size() - 1) % members.size()];
	}
	return ScriptValue(int32_t(0));
}

// Takes no arguments, so the words are left unread.
ScriptValue QZLScriptInterface::CommandQuit(Words &)
{
	ui::Engine::Instance().Exit();
	return ScriptValue(int32_t(0));
}
