// The command language's interpreter: splitting a line into words, classifying and reading each word, running
// the line and colouring it. The commands themselves are in QZLScriptCommands.cpp.
#include "scripting/QZLScriptInterface.h"

#include "gui/game/GameModel.h"
#include "scripting/GeneralException.h"

#include <cstdlib>
#include <exception>

namespace
{
bool IsDigit(char32_t c)
{
	return c >= '0' && c <= '9';
}

// -1 for a character that is no hexadecimal digit.
int HexValue(char32_t c)
{
	if (IsDigit(c))
	{
		return int(c - '0');
	}
	if (c >= 'a' && c <= 'f')
	{
		return int(c - 'a') + 10;
	}
	if (c >= 'A' && c <= 'F')
	{
		return int(c - 'A') + 10;
	}
	return -1;
}

// Whether at least one character follows position and every one of them passes test.
template<class Test>
bool RestIsMadeOf(const String &word, size_t position, Test test)
{
	if (position + 1 >= word.size())
	{
		return false;
	}
	for (size_t i = position + 1; i < word.size(); ++i)
	{
		if (!test(word[i]))
		{
			return false;
		}
	}
	return true;
}

bool IsHexDigit(char32_t c)
{
	return HexValue(c) >= 0;
}

const char32_t *const COMMAND_WORDS[] = { U"set", U"create", U"delete", U"kill", U"load", U"reset", U"bubble",
	U"quit" };

bool IsCommandWord(const String &word)
{
	for (const char32_t *name : COMMAND_WORDS)
	{
		if (word == name)
		{
			return true;
		}
	}
	return false;
}

QZLScriptInterface::Words SplitWords(const String &line)
{
	std::vector<String> pieces = line.SplitAll(U' ', false);
	return QZLScriptInterface::Words(pieces.begin(), pieces.end());
}

// X,Y as a word gives it; a part that cannot be read gives the point (0, 0).
ScriptValue ReadPointWord(const String &word)
{
	long long x = 0, y = 0;
	auto first = word.SplitNumber(x);
	if (!first || first.posBefore >= word.size() || word[first.posBefore] != ',')
	{
		return ScriptValue(0, 0);
	}
	if (!word.SplitNumber(y, first.posBefore + 1))
	{
		return ScriptValue(0, 0);
	}
	return ScriptValue(int32_t(uint32_t(x)), int32_t(uint32_t(y)));
}
}

QZLScriptInterface::QZLScriptInterface(GameController *controller, GameModel *model)
	: CommandInterface(controller, model)
{
}

Simulation &QZLScriptInterface::GetSimulation() const
{
	return *model->GetSimulation();
}

// Only the first value is the line's result; the later ones ran for their effects.
int QZLScriptInterface::Command(String command)
{
	lastError.clear();
	Words words = SplitWords(command);
	std::deque<ScriptValue> values;
	try
	{
		while (!words.empty())
		{
			values.push_back(Evaluate(words));
		}
	}
	catch (const GeneralException &exception)
	{
		lastError = exception.GetMessage();
	}
	if (values.empty())
	{
		return -1;
	}
	try
	{
		lastError = values.front().ToString().GetString();
		return 0;
	}
	catch (const GeneralException &exception)
	{
		lastError = exception.GetMessage();
		return -1;
	}
}

ScriptValue QZLScriptInterface::Evaluate(Words &words)
{
	if (words.empty())
	{
		return ScriptValue::Null();
	}
	String word = words.front();
	words.pop_front();
	switch (ClassifyWord(word))
	{
	case ValueKind::Number:
		return ScriptValue(ParseNumber(word));
	case ValueKind::Float:
		return ScriptValue(float(std::strtod(word.EncodeUtf8().c_str(), nullptr)));
	case ValueKind::Point:
		return ReadPointWord(word);
	case ValueKind::Function:
		break;
	default:
		return ScriptValue(word);
	}
	if (word == U"set")
	{
		return CommandSet(words);
	}
	if (word == U"create")
	{
		return CommandCreate(words);
	}
	if (word == U"delete" || word == U"kill")
	{
		return CommandDelete(words);
	}
	if (word == U"load")
	{
		return CommandLoad(words);
	}
	if (word == U"reset")
	{
		return CommandReset(words);
	}
	if (word == U"bubble")
	{
		return CommandBubble(words);
	}
	return CommandQuit(words);
}

// Digits, with a "-" first, make a number; the first other character decides the rest.
int QZLScriptInterface::ClassifyWord(const String &word)
{
	if (IsCommandWord(word))
	{
		return ValueKind::Function;
	}
	size_t position = 0;
	while (position < word.size() && (IsDigit(word[position]) || (position == 0 && word[position] == '-')))
	{
		++position;
	}
	if (position == word.size())
	{
		return ValueKind::Number;
	}
	switch (word[position])
	{
	case '.':
		return RestIsMadeOf(word, position, IsDigit) ? ValueKind::Float : ValueKind::String;
	case ',':
		return RestIsMadeOf(word, position, IsDigit) ? ValueKind::Point : ValueKind::String;
	case '#':
		return RestIsMadeOf(word, position, IsHexDigit) ? ValueKind::Number : ValueKind::String;
	case 'x':
		if (position > 0 && word[position - 1] == '0')
		{
			return RestIsMadeOf(word, position, IsHexDigit) ? ValueKind::Number : ValueKind::String;
		}
		return ValueKind::String;
	default:
		return ValueKind::String;
	}
}

// Hexadecimal after "#" or "0x", multiplying in 32 bits; otherwise a decimal 64-bit integer of which the low
// 32 bits count.
int32_t QZLScriptInterface::ParseNumber(const String &word)
{
	size_t start = String::npos;
	if (!word.empty() && word[0] == '#')
	{
		start = 1;
	}
	else if (word.size() >= 2 && word[0] == '0' && word[1] == 'x')
	{
		start = 2;
	}
	if (start != String::npos)
	{
		uint32_t value = 0;
		for (size_t i = start; i < word.size(); ++i)
		{
			value *= 16;
			int digit = HexValue(word[i]);
			if (digit < 0)
			{
				break;
			}
			value += uint32_t(digit);
		}
		return int32_t(value);
	}
	try
	{
		return int32_t(uint32_t(word.ToNumber<long long>()));
	}
	catch (const std::exception &exception)
	{
		throw GeneralException(ByteString(exception.what()).DecodeUtf8(true));
	}
}

String QZLScriptInterface::FormatCommand(String command)
{
	String formatted;
	for (const String &word : SplitWords(command))
	{
		char32_t letter;
		switch (ClassifyWord(word))
		{
		case ValueKind::Number:
		case ValueKind::Point:
			letter = 'o';
			break;
		case ValueKind::String:
			letter = 'g';
			break;
		case ValueKind::Function:
			letter = 't';
			break;
		default:
			letter = 'w';
			break;
		}
		formatted += char32_t(8);
		formatted += letter;
		formatted += word;
		formatted += char32_t(' ');
	}
	return formatted;
}
