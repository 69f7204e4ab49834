// The sign record: a text anchored at a pixel of the field.
#pragma once

#include <cstdint>

#include "common/String.h"

struct Sign
{
	enum Justification : int32_t
	{
		Left = 0,
		Middle = 1,
		Right = 2,
		None = 3,
	};

	int32_t x;
	int32_t y;
	Justification justification;
	String text;

	Sign(String text, int x, int y, Justification justification);
};
