/*
 * Colours Lua text in one pass from left to right. Run calls Step until the source is used up;
 * Step looks at the character at position, chooses the kind of token, and lets a helper find where
 * it ends. Emit then copies that stretch between colour escapes and moves position past it, while
 * a character of no known kind is copied as it is. Nothing is parsed beyond single tokens, so
 * incomplete code can be coloured too: an unclosed string or long bracket runs to the end of the
 * text.
 */
#include "scripting/LuaHighlight.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
struct Colour
{
	uint8_t red;
	uint8_t green;
	uint8_t blue;
};

constexpr Colour KEYWORD_COLOUR = { 181, 137, 1 };
constexpr Colour CONSTANT_COLOUR = { 203, 75, 22 };
constexpr Colour NAME_COLOUR = { 42, 161, 152 };
constexpr Colour NUMBER_COLOUR = { 211, 54, 130 };
constexpr Colour STRING_COLOUR = { 220, 50, 47 };
constexpr Colour COMMENT_COLOUR = { 133, 153, 1 };

const std::array<const char32_t *, 18> KEYWORDS = { U"and", U"break", U"do", U"else", U"elseif", U"end", U"for",
	U"function", U"if", U"in", U"local", U"not", U"or", U"repeat", U"return", U"then", U"until", U"while" };
const std::array<const char32_t *, 3> CONSTANTS = { U"false", U"nil", U"true" };

bool IsLetter(char32_t c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char32_t c)
{
	return c >= '0' && c <= '9';
}

bool IsHexDigit(char32_t c)
{
	return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template<size_t Size>
bool Contains(const std::array<const char32_t *, Size> &words, const String &word)
{
	for (const char32_t *candidate : words)
	{
		if (word == candidate)
		{
			return true;
		}
	}
	return false;
}

class Highlighter
{
public:
	explicit Highlighter(const String &source) : source(source)
	{
	}

	String Run()
	{
		while (position < source.size())
		{
			Step();
		}
		return result;
	}

private:
	char32_t At(size_t index) const
	{
		// Past the end this gives a zero character, which no token test accepts, so looking ahead
		// needs no length checks.
		return index < source.size() ? source[index] : U'\0';
	}

	// Every caller passes an end beyond position; that progress is what lets Run finish.
	void Emit(size_t end, Colour colour)
	{
		result += char32_t(0x0F);
		result += char32_t(colour.red);
		result += char32_t(colour.green);
		result += char32_t(colour.blue);
		result += source.substr(position, end - position);
		result += char32_t(0x08);
		result += U'w';
		position = end;
	}

	void Step()
	{
		char32_t c = source[position];
		if (IsLetter(c))
		{
			return Name();
		}
		// Tested before the three dots, so ".5" is a number, while ".." matches neither and is
		// copied plainly.
		if (IsDigit(c) || (c == '.' && IsDigit(At(position + 1))))
		{
			return Emit(NumberEnd(position), NUMBER_COLOUR);
		}
		if (c == '.' && At(position + 1) == '.' && At(position + 2) == '.')
		{
			return Emit(position + 3, NAME_COLOUR);
		}
		if (c == '\'' || c == '"')
		{
			return Emit(QuotedEnd(position), STRING_COLOUR);
		}
		if (c == '[' && (At(position + 1) == '[' || At(position + 1) == '='))
		{
			return Emit(LongBracketEnd(position), STRING_COLOUR);
		}
		if (c == '-' && At(position + 1) == '-')
		{
			return Emit(CommentEnd(), COMMENT_COLOUR);
		}
		if (c == '{' || c == '}')
		{
			return Emit(position + 1, CONSTANT_COLOUR);
		}
		result += c;
		++position;
	}

	void Name()
	{
		size_t end = position;
		while (end < source.size() && (IsLetter(source[end]) || IsDigit(source[end])))
		{
			++end;
		}
		String word = source.substr(position, end - position);
		if (Contains(KEYWORDS, word))
		{
			return Emit(end, KEYWORD_COLOUR);
		}
		Emit(end, Contains(CONSTANTS, word) ? CONSTANT_COLOUR : NAME_COLOUR);
	}

	size_t NumberEnd(size_t end) const
	{
		if (At(end) == '0' && At(end + 1) == 'x')
		{
			end += 2;
			while (IsHexDigit(At(end)))
			{
				++end;
			}
			return end;
		}
		// A second point ends the number: "1.2.3" becomes "1.2" and ".3".
		bool pointSeen = false;
		while (IsDigit(At(end)) || (At(end) == '.' && !pointSeen))
		{
			pointSeen = pointSeen || At(end) == '.';
			++end;
		}
		if (At(end) != 'e')
		{
			return end;
		}
		++end;
		if (At(end) == '+' || At(end) == '-')
		{
			++end;
		}
		while (IsDigit(At(end)))
		{
			++end;
		}
		return end;
	}

	size_t QuotedEnd(size_t end) const
	{
		char32_t quote = source[end++];
		while (end < source.size())
		{
			char32_t c = source[end++];
			if (c == '\\')
			{
				// The character after a backslash is skipped, so an escaped quote does not close
				// the string; the minimum keeps end inside the source when the backslash comes
				// last.
				end = std::min(end + 1, source.size());
				continue;
			}
			if (c == quote)
			{
				return end;
			}
		}
		return end;
	}

	// From a "[": the level is the count of "=" after it; the text ends after "]", as many "=" and "]".
	size_t LongBracketEnd(size_t start) const
	{
		size_t level = 0;
		size_t end = start + 1;
		while (At(end) == '=')
		{
			++level;
			++end;
		}
		// After a failed match end moves on by one only, because the bracket that ended the
		// attempt may begin the real close: at level 2, "]=]==]" closes from its second "]".
		for (; end < source.size(); ++end)
		{
			if (source[end] != ']')
			{
				continue;
			}
			size_t close = end + 1;
			size_t equals = 0;
			while (At(close) == '=')
			{
				++equals;
				++close;
			}
			if (equals == level && At(close) == ']')
			{
				return close + 1;
			}
		}
		return source.size();
	}

	size_t CommentEnd() const
	{
		if (At(position + 2) == '[')
		{
			return LongBracketEnd(position + 2);
		}
		size_t end = source.find(U'\n', position);
		// The newline stays outside the comment, and Step copies it uncoloured.
		return end == String::npos ? source.size() : end;
	}

	// Held by reference, so the text must outlive the highlighter.
	const String &source;
	String result;
	size_t position = 0;
};
}

String LuaHighlight(const String &source)
{
	return Highlighter(source).Run();
}
