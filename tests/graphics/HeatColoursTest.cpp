// The heat colour table: its documented rows and the smooth gradient between them.
#include "graphics/HeatColours.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(HeatColours, DocumentedRowsAreExact)
{
	const int rows[][4] = { { 0, 43, 0, 255 }, { 32, 0, 135, 255 }, { 224, 28, 255, 6 }, { 384, 204, 251, 0 },
		{ 480, 255, 207, 0 }, { 704, 255, 11, 0 }, { 736, 255, 0, 4 }, { 992, 255, 0, 198 }, { 1023, 255, 0, 212 } };
	for (const auto &row : rows)
	{
		for (int channel = 0; channel < 3; ++channel)
		{
			EXPECT_EQ(heatColourTable[3 * row[0] + channel], row[1 + channel]) << row[0] << " " << channel;
		}
	}
}

TEST(HeatColours, NeighbouringEntriesDifferLittle)
{
	for (int entry = 1; entry < HEAT_COLOUR_ENTRIES; ++entry)
	{
		for (int channel = 0; channel < 3; ++channel)
		{
			int step = std::abs(heatColourTable[3 * entry + channel] - heatColourTable[3 * (entry - 1) + channel]);
			// The steepest documented stretch climbs 135 in 32 entries.
			EXPECT_LE(step, 5) << entry << " " << channel;
		}
	}
	// Halfway between rows 0 (43, 0, 255) and 32 (0, 135, 255).
	EXPECT_EQ(heatColourTable[3 * 16], 22);
	EXPECT_EQ(heatColourTable[3 * 16 + 1], 68);
	EXPECT_EQ(heatColourTable[3 * 16 + 2], 255);
}
}
