// Text cleaning: colour escapes, line breaks, non-ASCII and non-digit units.
#include "common/CleanText.h"

#include <algorithm>

namespace
{
constexpr char32_t NamedColourEscape = 8;
constexpr char32_t DefaultColourEscape = 14;
constexpr char32_t RgbColourEscape = 15;
// Both lengths count the escape unit itself, so 4 is the unit 15 plus the three it carries.
constexpr size_t NamedColourEscapeLength = 2;
constexpr size_t RgbColourEscapeLength = 4;

// Removes the escape at index or steps over it whole, so the units it carries are never examined.
void HandleEscape(String &text, size_t &index, size_t length, bool removeColour)
{
	if (removeColour)
	{
		// After the erase, index already points at the next unit to examine. An escape cut short
		// by the end of the text loses only what is there: 15 at index 3 of 5 units removes 2.
		text.erase(index, std::min(length, text.size() - index));
		return;
	}
	// For a cut-short escape this may pass the end, here 3 + 4 = 7 of 5, which the caller's loop
	// condition absorbs.
	index += length;
}

bool IsFilteredOut(char32_t unit, bool asciiOnly, bool digitsOnly)
{
	// digitsOnly decides alone, whatever asciiOnly says.
	if (digitsOnly)
	{
		return unit < U'0' || unit > U'9';
	}
	return asciiOnly && (unit < 32 || unit > 126);
}
}

String CleanText(String text, bool asciiOnly, bool removeColour, bool newlinesToSpaces, bool digitsOnly)
{
	size_t index = 0;
	while (index < text.size())
	{
		char32_t unit = text[index];
		if (unit == NamedColourEscape)
		{
			HandleEscape(text, index, NamedColourEscapeLength, removeColour);
		}
		else if (unit == RgbColourEscape)
		{
			HandleEscape(text, index, RgbColourEscapeLength, removeColour);
		}
		else if (unit == DefaultColourEscape)
		{
			HandleEscape(text, index, 1, removeColour);
		}
		else if (unit == U'\n' || unit == U'\r')
		{
			// Each unit is replaced by itself, so a CR LF pair becomes two spaces.
			if (newlinesToSpaces)
			{
				text[index] = U' ';
			}
			++index;
		}
		else if (IsFilteredOut(unit, asciiOnly, digitsOnly))
		{
			// index stays put, because the following unit has moved into this place.
			text.erase(index, 1);
		}
		else
		{
			++index;
		}
	}
	return text;
}
