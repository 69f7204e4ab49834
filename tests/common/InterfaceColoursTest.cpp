// Tests of the shared interface colours.
#include "common/InterfaceColours.h"

#include <gtest/gtest.h>

namespace
{
TEST(InterfaceColours, HoldTheirComponentsWithFullAlpha)
{
	struct Case
	{
		ui::Colour colour;
		// The top byte of each expected word is 0xFF, so a colour that lost its full alpha fails
		// even when its other components are right.
		uint32_t packed;
	};
	const Case cases[] = {
		{ InformationTitleColour, 0xFF8C8CFF },
		{ PromptTitleColour, 0xFFFFD820 },
		{ ErrorTitleColour, 0xFFFF4020 },
		{ SignInButtonColour, 0xFFFFFF32 },
		{ CopyButtonColour, 0xFF000000 },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.colour.Pack(), c.packed);
	}
}
}
