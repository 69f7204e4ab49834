// NumberCharacters: the characters a number may be read from, once as bytes and once as code units.
#pragma once

#include "common/String.h"

struct NumberCharacterSet
{
	ByteString bytes;
	String units;
};

// "-.+0123456789ABCDEFXabcdefx": bounds the run that one number read looks at.
extern const NumberCharacterSet NumberCharacters;
